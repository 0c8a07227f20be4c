/*
 * Points the views and queries of both data modules at the data root or at the active company's
 * folder, opens the views whose tag asks for it and gives the float fields their formats. The
 * settings behind the formats are read from i_ayar and prg_ayar before the walk, because each view
 * takes its formats as soon as it has been handled. One CompanyDatabase serves the whole walk, so
 * the company folder is not opened anew for each view.
 */
#include "core/data/table_walk.h"

#include <QDir>

#include "core/catalogue/datasets.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/settings/company_settings.h"
#include "core/settings/decimal_formats.h"
#include "core/settings/program_options.h"
#include "db/database.h"

namespace core {

namespace {

using catalogue::DatasetTag::CompanyOnDemand;
using catalogue::DatasetTag::RootClosed;
using catalogue::DatasetTag::RootOpen;

bool isRootTag(int tag)
{
    return tag == RootOpen || tag == RootClosed;
}

// Keeps null apart from zero, so that a setting never filled in is not taken for 0 decimals.
std::optional<double> optionalNumber(const db::Field& field)
{
    return field.isNull() ? std::nullopt : std::optional<double>(field.asFloat());
}

db::Database dataRootDatabase()
{
    return db::Database::open(programFolders().data_klasoru);
}

// The folder of the active company, checked: an empty or unsafe code is refused.
QString checkedCompanyFolder(const QString& code)
{
    if (code.isEmpty())
        throw NoActiveCompanyError(QStringLiteral("Çalışılan işyeri seçilmemiş; işyeri tabloları açılamaz."));
    const QString folder = programFolders().companyFolder(code);
    if (folder.isEmpty())
        throw NoActiveCompanyError(QStringLiteral("Çalışılan işyerinin klasör adı geçersiz: \"%1\"").arg(code));
    return folder;
}

// The company database of the current active company, opened again only when the code changes.
class CompanyDatabase {
public:
    explicit CompanyDatabase(TData& data) : data_(data) { }

    // Reads aktif on every call, even during the walk that closes and re-points aktif itself;
    // activeCompanyCode opens it again when it finds it closed.
    const db::Database& get()
    {
        const QString code = activeCompanyCode(data_);
        if (!database_.isValid() || code != code_) {
            // The code is stored only after the open has succeeded, so a failure leaves the
            // previous code and database paired.
            database_ = db::Database::open(checkedCompanyFolder(code));
            code_ = code;
        }
        return database_;
    }

private:
    TData& data_;
    QString code_;
    db::Database database_;
};

void pointAt(db::Table& table, const db::Database& database)
{
    table.close();
    table.setDatabase(database);
}

DecimalSettings decimalSettings(TData& data, int quantityDecimals)
{
    DecimalSettings s;
    db::Table& settings = data.i_ayar();
    // With i_ayar closed or empty, these three settings keep the defaults of DecimalSettings.
    if (settings.isActive() && !settings.isEmpty()) {
        s.ownAmountDecimals = optionalNumber(settings.fieldByName(company_fields::kOwnDecimals));
        s.foreignAmountDecimals = optionalNumber(settings.fieldByName(company_fields::kForeignDecimals));
        s.decimalQuantities = settings.fieldByName(company_fields::kDecimalQuantities).asBoolean();
    }
    s.quantityDecimals = quantityDecimals;
    s.secondUnitDecimals = programOptions().secondUnitDecimals;
    return s;
}

void applyFormats(const DataModule& module, const db::Table* onlyTable, const DecimalSettings& settings)
{
    for (const DataModule::FloatField& f : module.floatFields()) {
        // A null onlyTable means all float fields of the module; the walk passes one view at a
        // time instead.
        if (onlyTable && f.table != onlyTable)
            continue;
        // A tag without a format pair leaves the field's formats as they are.
        if (const std::optional<FormatPair> pair = formatPairForTag(f.tag, settings)) {
            f.field->setEditFormat(pair->editFormat);
            f.field->setDisplayFormat(pair->displayFormat);
        }
    }
}

void applyTwoDecimalTotals(TData& data)
{
    for (const FixedTotal& total : kTwoDecimalTotals)
        data.table(QString::fromLatin1(total.dataset))
            .fieldByName(QString::fromLatin1(total.field))
            .setDisplayFormat(QString::fromLatin1(kTwoDecimalDisplay));
}

// Closes, points and (by its Tag) opens every view of a module, each followed by its formats;
// then points its queries.
void walkModule(DataModule& module, const db::Database& root, CompanyDatabase& company, const DecimalSettings& settings)
{
    for (db::Table* table : module.tables()) {
        const int tag = table->tag();
        pointAt(*table, isRootTag(tag) ? root : company.get());
        // An unlisted tag counts as a company view to open: 0 is neither a root tag nor
        // CompanyOnDemand, so that view opens, while RootClosed and CompanyOnDemand views are only
        // pointed.
        if (tag == RootOpen || (!isRootTag(tag) && tag != CompanyOnDemand))
            table->open();
        applyFormats(module, table, settings);
    }
    for (db::Query* query : module.queries()) {
        query->close();
        // Only RootOpen sends a query to the data root; RootClosed, which keeps a view there,
        // means the company folder for a query.
        query->setDatabase(query->tag() == RootOpen ? root : company.get());
    }
}

int walkQuantityDecimals(db::Table& options)
{
    const db::Field& integer9 = options.fieldByName("INTEGER9");
    if (options.isEmpty() || integer9.isNull())
        return 0;
    const qint64 value = integer9.asInteger();
    // A stored -1 gives 2, 0 gives 0 and 3 gives 3.
    return value < 0 ? 2 : int(value);
}

} // namespace

QString activeCompanyCode(TData& data)
{
    db::Table& aktif = data.aktif();
    // The active company must be readable before any company folder is known, so aktif is opened
    // from the data root alone.
    if (!aktif.isActive()) {
        aktif.setDatabase(dataRootDatabase());
        aktif.open();
    }
    if (aktif.isEmpty())
        return {};
    return aktif.fieldByName("KODU").asString();
}

void tablolari_isyerine_gore_ac(TData& data, TData2& data2)
{
    CompanyDatabase company(data);
    company.get(); // refuses an empty or unsafe company code before anything is touched
    const db::Database root = dataRootDatabase();

    pointAt(data.i_ayar(), company.get());
    data.i_ayar().open();

    db::Table& options = data2.prg_ayar();
    pointAt(options, company.get());
    options.open();
    const int quantityDecimals = walkQuantityDecimals(options);
    // Closed again because the walk over Data2 points and opens prg_ayar in its turn.
    options.close();

    const DecimalSettings settings = decimalSettings(data, quantityDecimals);
    walkModule(data, root, company, settings);
    walkModule(data2, root, company, settings);
    // Comes after the walk, whose tag formats on fatura and f_hrkt could otherwise replace the
    // fixed display.
    applyTwoDecimalTotals(data);
}

void tablolari_isyerine_gore_ac()
{
    tablolari_isyerine_gore_ac(Data(), Data2());
}

void tum_tablolari_kapat(TData& data, TData2& data2)
{
    for (DataModule* module : {static_cast<DataModule*>(&data), static_cast<DataModule*>(&data2)}) {
        for (db::Table* table : module->tables())
            table->close();
        for (db::Query* query : module->queries())
            query->close();
    }
}

void tum_tablolari_kapat()
{
    tum_tablolari_kapat(Data(), Data2());
}

void ondalik_formatlarini_uygula(TData& data, TData2& data2)
{
    const int option = programOptions().quantityDecimals;
    const int quantityDecimals = option < 0 ? 2 : option;
    db::Table& settings = data.i_ayar();
    if (!settings.isActive()) {
        settings.setDatabase(db::Database::open(checkedCompanyFolder(activeCompanyCode(data))));
        settings.open();
    }
    const DecimalSettings decimals = decimalSettings(data, quantityDecimals);
    // Formats go to the fields of open and closed views alike, and the fixed totals again come
    // last.
    applyFormats(data, nullptr, decimals);
    applyFormats(data2, nullptr, decimals);
    applyTwoDecimalTotals(data);
}

void ondalik_formatlarini_uygula()
{
    ondalik_formatlarini_uygula(Data(), Data2());
}

} // namespace core
