/*
 * Brings accounts and account movements from a spreadsheet into the tables. Each import turns the
 * chosen columns into field pointers once, then hands core::runImport a set of callbacks, of which
 * writeRow does the work for one row. An account is looked up with a query and the cari table is
 * then moved to it, so the current record of cari is state that the later steps of a row depend
 * on. In each record the cells are assigned first, then readingDone() is called, then the batch
 * number is set where there is one, then the record is posted. ImportScope surrounds the whole run
 * and puts the views in order at its end.
 */
#include "accounts/account_import.h"

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"

namespace accounts {

namespace {

using core::CellKind;

const QString kAccountNo = QStringLiteral("AUTO_CARINO");

// A key by which a row can find its account. The word is what the settings carry and the field is
// the column in cari; they are kept apart because they can differ, as for KIMLIKNO.
struct KeyInfo {
    const char* word;
    const char* field;
    const char* collation; // of the field's index; empty: none
};

// The order here is the order in which accountImportKeyWords() returns the words. A collation has
// to be the one of the field's index, or SQLite cannot use that index for the lookup.
constexpr KeyInfo kKeys[] = {
    {"CARIKODU", "CARIKODU", "TR"},
    {"TICARIUNVANI", "TICARIUNVANI", "TR_NOCASE"},
    {"KIMLIKNO", fields::kIdentityNumber, ""},
    {"VERGINO", "VERGINO", ""},
};

// Null for an unknown or empty word, which the callers treat as having no key. The comparison is
// case-sensitive.
const KeyInfo* keyInfo(const QString& word)
{
    for (const KeyInfo& k : kKeys)
        if (word == QLatin1String(k.word))
            return &k;
    return nullptr;
}

// The first account (in key order) whose field holds exactly the text. A collated term lets the
// field's index find the candidates; the plain one keeps the comparison exact.
QVariant accountWith(const db::Database& database, const QString& field, const char* collation, const QString& text)
{
    // Field and collation become part of the SQL text, so they have to come from the fixed names
    // in this file; the cell's text is bound as a value.
    QString sql = QStringLiteral("SELECT AUTO_CARINO FROM cari WHERE ");
    // With TR_NOCASE this term lets a name differing only in case through as a candidate, and the
    // plain term after it rejects it.
    if (*collation)
        sql += QStringLiteral("%1 COLLATE %2 = ? AND ").arg(field, QLatin1String(collation));
    sql += QStringLiteral("%1 = ? ORDER BY AUTO_CARINO LIMIT 1").arg(field);
    db::Query q(database, sql);
    // The collated form has two placeholders for the same text, hence the second bind.
    if (*collation)
        q.addBindValue(text);
    q.addBindValue(text);
    q.open();
    // An invalid QVariant means no account. Callers test isValid(), not the number.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// 0 stands for a field without a column, so real columns count from 1.
int columnOf(const std::map<QString, int>& columns, const QString& field)
{
    const auto at = columns.find(field);
    return at == columns.end() ? 0 : at->second;
}

// Drops half-filled records and leaves tables that are not being edited alone.
void cancelEditing(std::initializer_list<db::Table*> tables)
{
    for (db::Table* t : tables)
        if (t->isEditing())
            t->cancel();
}

// An open table is left as it is. Nothing here closes the tables again after the import.
void openAll(std::initializer_list<db::Table*> tables)
{
    for (db::Table* t : tables)
        if (!t->isActive())
            t->open();
}

// The run of an import: its rows written with the account's detail views following once the run
// is over (not at every row; a detail the rules use follows at that use), and the finder and
// movement list views refreshed once at the end instead of after every account and movement.
class ImportScope {
public:
    // Raises the import flag for the life of the scope and detaches the controls from cari; the
    // destructor undoes both, also when the import throws.
    explicit ImportScope(core::TData& data) : data_(data), importing_(cari_excelden_aktariliyor)
    {
        data_.cari().disableControls();
    }
    // The flag is still set while the views are refreshed, because members are destroyed after
    // this body. A view that is closed or being edited is skipped. Nothing may escape from here:
    // an exception leaving a destructor ends the program, and this one can run while another
    // exception is on its way.
    ~ImportScope()
    {
        try {
            data_.cari().enableControls();
            for (db::Table* view : {&data_.cari_2(), &data_.c_hrkt_2(), &data_.c_hrkt_3()})
                if (view->isActive() && !view->isEditing())
                    view->refresh();
        } catch (...) {
            // A view that cannot be read now is read again at its next use.
        }
    }
    // A copy would enable the controls a second time.
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

private:
    core::TData& data_;
    platform::FlagGuard importing_;
};

// The scope is a local here, so its closing refresh comes after runImport has returned or thrown.
core::ImportOutcome runImportOf(core::TData& data, platform::SpreadsheetRowReader& sheet, const core::ImportRun& run)
{
    const db::Database database = data.cari().database();
    const ImportScope scope(data);
    return core::runImport(database, sheet, run);
}

// A mapped field with its column, looked up once per run.
struct Mapped {
    // Not owned: it points into the table, which has to stay open during the run.
    db::Field* field;
    const char* name;
    CellKind kind;
    // Greater than 0, as unmapped fields get no entry.
    int column;
    QString caption; // of its box on the import screen
};

// An amount cell of the movement import: a number cell as it is; a text with its dots and blanks
// taken out as thousands marks (a dot that groups no thousands is refused, not dropped). nullopt
// for a cell with nothing left. A refusal names the amount's caption.
std::optional<double> amountOf(const core::ImportRow& row, int column, const QString& caption)
{
    // Three results: nullopt for an empty cell or a text of blanks, a number for what row.number()
    // accepts, and an ImportCellError naming row, column and caption for other cell types.
    const platform::SpreadsheetCell& cell = row.cell(column);
    if (cell.type == platform::CellType::Text) {
        // This copy serves the emptiness test alone, and row.number() reads the cell itself. 0xA0
        // is the no-break space, common as a thousands separator in spreadsheets.
        QString left = cell.text();
        left.remove(QLatin1Char(' ')).remove(QChar(0xA0));
        if (left.trimmed().isEmpty())
            return std::nullopt;
    }
    if (cell.type == platform::CellType::Empty)
        return std::nullopt;
    if (cell.type != platform::CellType::Number && cell.type != platform::CellType::Text)
        throw core::ImportCellError(row.row(), column,
                                    db::refusedValueText(caption, cell.text(), db::RefusedAs::Number));
    return row.number(column, caption);
}

} // namespace

const std::vector<AccountImportField>& accountImportFields()
{
    // Built at the first call and kept, so the returned reference stays valid. The order matters:
    // importAccounts() assigns the cells of a row in this order.
    static const std::vector<AccountImportField> fields = {
        {"TICARIUNVANI", "Tic. Ünvanı  ", CellKind::Text, 0},
        {"ADI", "Adı  ", CellKind::Text, 0},
        {"SOYADI", "Soyadı  ", CellKind::Text, 0},
        {"ISTEL", "İş Tel  ", CellKind::Text, 0},
        {"CEPTEL", "Cep Tel  ", CellKind::Text, 0},
        {"EVTEL", "Ev Tel  ", CellKind::Text, 0},
        {"EV_ADRESI", "Ev Adresi  ", CellKind::Text, 0},
        {"CARIKODU", "Cari Kodu  ", CellKind::Text, 0},
        {"GRUBU", "Cari Grubu  ", CellKind::Text, 0},
        {"FAX", "Fax No  ", CellKind::Text, 0},
        {"VERGIDAIRESI", "Vergi Dairesi  ", CellKind::Text, 0},
        {"VERGINO", "Vergi No  ", CellKind::Text, 0},
        {"IS_ADRESI", "İş Adresi  ", CellKind::Text, 0},
        {"NOT", "Açıklama ve Görüşler", CellKind::Text, 0},
        {"MAIL", "E-Mail Adresi  ", CellKind::Text, 1},
        {"ALPHA3", "TC.Kimlik No  ", CellKind::Text, 1},
        {"DOGUMYERI", "Doğum Yeri  ", CellKind::Text, 1},
        {"DOGUMTARIHI", "Doğum Trh.  ", CellKind::Date, 1},
        {"BABAADI", "Baba Adı  ", CellKind::Text, 1},
        {"MESLEGI", "Mesleği  ", CellKind::Text, 1},
        {"WEB", "Web  ", CellKind::Text, 1},
        {"OZKOD1", "Özel Kod1  ", CellKind::Text, 1},
        {"OZKOD2", "Özel Kod2  ", CellKind::Text, 1},
        {"KAYITTARIHI", "Kayıt Tarihi  ", CellKind::Date, 1},
        {"BANKA1", "Banka Adı 1 ", CellKind::Text, 2},
        {"ALPHA4", "/ Hesap No ", CellKind::Text, 2},
        {"BANKA2", "Banka Adı 2 ", CellKind::Text, 2},
        {"ALPHA5", "/ Hesap No ", CellKind::Text, 2},
        {"NUMBER2", "Satış Faturası İşlemlerinde Bu Cari İçin Stokların . Fiyatlarını Kullan", CellKind::Number, 2},
        {"NUMBER1", "Alış Faturasında (%)", CellKind::Number, 2},
        {"ISKONTO", "Satış Faturasında (%)", CellKind::Number, 2},
        {"COK_KULLANDIGI_DVZ_BIRIMI", "Carinin En Sık Kullandığı Döviz Birimi  ", CellKind::Text, 2},
    };
    return fields;
}

QStringList accountImportKeyWords()
{
    QStringList words;
    for (const KeyInfo& k : kKeys)
        words << QLatin1String(k.word);
    return words;
}

// Empty for an unknown word.
QString accountImportKeyField(const QString& keyWord)
{
    const KeyInfo* k = keyInfo(keyWord);
    return k ? QLatin1String(k->field) : QString();
}

// Lists the keys whose field has a column. With columns for CARIKODU, ADI and VERGINO the result
// is CARIKODU and VERGINO.
QStringList accountImportKeyWords(const std::map<QString, int>& columns)
{
    QStringList words;
    for (const KeyInfo& k : kKeys)
        if (columns.count(QLatin1String(k.field)))
            words << QLatin1String(k.word);
    return words;
}

// Without update, or with a key word that is not known, every row that is read becomes a new
// account. With both, the key cell decides between changing an account, adding one and skipping
// the row.
core::ImportOutcome importAccounts(core::TData& data, platform::SpreadsheetRowReader& sheet,
                                   const AccountImportSettings& settings, bool update,
                                   const std::function<bool(int done)>& progress)
{
    db::Table& cari = data.cari();
    // Opened before its fields are looked up below.
    openAll({&cari});
    const db::Database database = cari.database();
    std::vector<Mapped> mapped;
    for (const AccountImportField& f : accountImportFields())
        if (const int column = columnOf(settings.columns, QLatin1String(f.field)))
            mapped.push_back(
                {&cari.fieldByName(QLatin1String(f.field)), f.field, f.kind, column, QString::fromUtf8(f.caption)});
    db::Field& footerDiscountField = cari.fieldByName("FAT_ALTI_ISK_VAR");
    db::Field& batchField = cari.fieldByName(fields::kCardImportBatch);
    // Depends on the columns, not on the cells: once either discount column is mapped, every
    // written account gets the footer discount flag, even if its own cell is empty.
    const bool footerDiscount = settings.columns.count(QLatin1String(fields::kPurchaseDiscount))
        || settings.columns.count(QStringLiteral("ISKONTO"));
    const KeyInfo* key = keyInfo(settings.keyWord);
    const int keyColumn = key ? columnOf(settings.columns, QLatin1String(key->field)) : 0;

    core::ImportRun run;
    run.title = QStringLiteral("LÜTFEN BEKLEYİN..   EXCELDEN CARİ LİSTESİ ALINIYOR..");
    run.firstRow = settings.firstRow;
    run.lastRow = settings.lastRow;
    run.batchSize = settings.transactionRows;
    run.progress = progress;
    run.codeSettings = &data.i_ayar();
    run.cancelRow = [&cari] { cancelEditing({&cari}); };
    // Captures the locals by reference, which holds because runImportOf() finishes the run before
    // this function returns.
    run.writeRow = [&](core::ImportRow& row) {
        bool editing = false;
        if (update && key) {
            const QString text = row.text(keyColumn);
            // An empty key cannot identify an account, so the row is added as a new one or
            // skipped, as settings.addEmptyKey says.
            if (text.isEmpty()) {
                if (!settings.addEmptyKey)
                    return false;
            } else {
                const QVariant found = accountWith(database, QLatin1String(key->field), key->collation, text);
                if (found.isValid()) {
                    // The query found the number, but the edit acts on the current record of cari,
                    // so the table has to stand on that account first. Going on after a failed
                    // locate would overwrite whichever account happens to be current.
                    if (!cari.locate(kAccountNo, {found}))
                        throw std::runtime_error("account not found");
                    cari.edit();
                    editing = true;
                } else if (!settings.addMissing) {
                    // False means that the row was not written. With addMissing on and addEmptyKey
                    // off, an unknown code adds an account while a blank one skips the row.
                    return false;
                }
            }
        }
        // Reached without editing by rows without a match and by every row when there is no
        // update.
        if (!editing)
            cari.insert();
        for (const Mapped& m : mapped)
            row.assign(*m.field, m.column, m.kind, m.caption);
        row.readingDone();
        if (footerDiscount)
            footerDiscountField.setAsBoolean(true);
        // Changed accounts are stamped as well as new ones, so a batch number covers both.
        batchField.setAsFloat(settings.batchNumber);
        cari.post();
        return true;
    };
    return runImportOf(data, sheet, run);
}

const std::vector<MovementImportField>& movementImportFields()
{
    // The last value tells the fields of the account card (true) from those of the movement
    // (false). BORC and ALACAK are not written under their names: each becomes a movement of its
    // own, with the amount in KPB_TUTAR and the side in TUTAR_TUR.
    static const std::vector<MovementImportField> fields = {
        {"ADI", "Adı  ", CellKind::Text, true},
        {"SOYADI", "Soyadı  ", CellKind::Text, true},
        {"TICARIUNVANI", "Tic. Ünvanı  ", CellKind::Text, true},
        {"VERGINO", "Vergi No  ", CellKind::Text, true},
        {"CARIKODU", "Cari Kodu  ", CellKind::Text, true},
        {"GRUBU", "Grubu  ", CellKind::Text, true},
        {"BORC", "Borç Tutarı  ", CellKind::Number, false},
        {"ALACAK", "Alacak Tutarı  ", CellKind::Number, false},
        {"HRKT_KODU", "Hrkt.Kodu  ", CellKind::Text, false},
        {"OZELKODU", "Özel Kodu  ", CellKind::Text, false},
        {"ACIKLAMA", "Açıklama  ", CellKind::Text, false},
        {"ISL_TRH", "İşlem Tarihi  ", CellKind::Date, false},
        {"ISL_SAAT", "İşlem Saati  ", CellKind::Time, false},
        {"VADE_TRH", "Vade Tarihi  ", CellKind::Date, false},
        {"ISL_TUR", "İşlem Türü  ", CellKind::Text, false},
        {"EVRAKNO", "Evrak No  ", CellKind::Text, false},
        {"ALPHA7", "Banka Adı  ", CellKind::Text, false},
    };
    return fields;
}

// Returns the text to show, or an empty string when the import can run. importMovements() does not
// repeat these checks, so they belong before it.
QString movementImportRefusal(const MovementImportSettings& settings)
{
    bool anyAccountField = false;
    for (const MovementImportField& f : movementImportFields())
        if (f.account && settings.columns.count(QLatin1String(f.field)))
            anyAccountField = true;
    if (!anyAccountField)
        return QStringLiteral("Cari Kartı Kaydı olmadan, Cari Hareketi eklenemez. Cariye Kart Kaydına ait en az bir "
                              "adet alan bilgisi girilmelidir. ");
    if (settings.accountKey == MovementAccountKey::Code && !settings.columns.count(QStringLiteral("CARIKODU")))
        return QStringLiteral("Cari Kodu alanından konumlanılacak; \"Cari Kodu\" sütununu belirtiniz.");
    if (settings.accountKey == MovementAccountKey::TaxNumber && !settings.columns.count(QStringLiteral("VERGINO")))
        return QStringLiteral("Vergi No alanından konumlanılacak; \"Vergi No\" sütununu belirtiniz.");
    return {};
}

// Each row first settles its account, found or newly added, and then writes up to two movements. A
// row with 100 under BORC and 40 under ALACAK gives one movement of 100 with TUTAR_TUR true and
// one of 40 with it false.
core::ImportOutcome importMovements(core::TData& data, platform::SpreadsheetRowReader& sheet,
                                    const MovementImportSettings& settings,
                                    const std::function<bool(int done)>& progress)
{
    db::Table& cari = data.cari();
    db::Table& movements = data.c_hrkt();
    openAll({&cari, &movements});
    const db::Database database = cari.database();
    // Unknown account groups are added to the group list without asking.
    const platform::ScopedValue<bool> importing(ruleContext().movementImport, true);

    // The columns and fields, looked up once per run.
    const auto column = [&](const char* field) { return columnOf(settings.columns, QLatin1String(field)); };
    const auto fieldOf = [](const char* field) -> const MovementImportField& {
        for (const MovementImportField& f : movementImportFields())
            if (qstrcmp(f.field, field) == 0)
                return f;
        // Reached only if a name used below is absent from movementImportFields(); the two lists
        // have to be kept in step.
        throw std::logic_error("movement import field missing");
    };
    // Does not check for a missing column, so the callers test column(field) > 0 first.
    const auto mappedOf = [&](db::Table& table, const char* field, CellKind kind) {
        return Mapped{&table.fieldByName(QLatin1String(field)), field, kind, column(field),
                      QString::fromUtf8(fieldOf(field).caption)};
    };
    std::vector<Mapped> accountFields;
    // Cells are assigned in the order of this list, not in that of movementImportFields().
    for (const char* field : {"TICARIUNVANI", "ADI", "SOYADI", "CARIKODU", "VERGINO", "GRUBU"})
        if (column(field) > 0)
            accountFields.push_back(mappedOf(cari, field, CellKind::Text));
    std::vector<Mapped> movementFields;
    for (const char* field :
         {"HRKT_KODU", "OZELKODU", "ACIKLAMA", "ISL_TRH", "ISL_SAAT", "VADE_TRH", "ISL_TUR", "EVRAKNO", "ALPHA7"})
        if (column(field) > 0)
            movementFields.push_back(mappedOf(movements, field, fieldOf(field).kind));
    struct Amount {
        int column;
        bool debit;
        QString caption;
    };
    std::vector<Amount> amounts; // debit, then credit
    for (const auto& [field, debit] : {std::pair{"BORC", true}, std::pair{"ALACAK", false}})
        if (const int c = column(field); c > 0)
            amounts.push_back({c, debit, QString::fromUtf8(fieldOf(field).caption)});
    // Without an account key this still names VERGINO, but writeRow tests accountKey before it
    // reads the column.
    const char* keyField = settings.accountKey == MovementAccountKey::Code ? "CARIKODU" : "VERGINO";
    const int keyColumn = column(keyField);
    db::Field& amountField = movements.fieldByName("KPB_TUTAR");
    db::Field& debitField = movements.fieldByName("TUTAR_TUR");
    db::Field& batchField = movements.fieldByName(fields::kMovementImportBatch);
    // Skips the field named by except. The names are compared as text, since equal literals need
    // not share an address.
    const auto setAccountFields = [&](core::ImportRow& row, const char* except) {
        for (const Mapped& m : accountFields)
            if (qstrcmp(m.name, except) != 0)
                row.assign(*m.field, m.column, CellKind::Text, m.caption);
    };

    core::ImportRun run;
    run.title = QStringLiteral("LÜTFEN BEKLEYİN.. Excelden Cari Hareket Girişi Yapılıyor..");
    run.firstRow = settings.firstRow;
    run.lastRow = settings.lastRow;
    run.batchSize = settings.transactionRows;
    run.progress = progress;
    run.codeSettings = &data.i_ayar();
    run.cancelRow = [&] { cancelEditing({&movements, &cari}); };
    run.writeRow = [&](core::ImportRow& row) {
        // The account of the row.
        QVariant found;
        // Without an account key, or with an empty key cell, nothing is found and the row adds an
        // account of its own: ten such rows make ten accounts.
        if (settings.accountKey != MovementAccountKey::None) {
            const QString key = row.text(keyColumn);
            if (!key.isEmpty())
                found = accountWith(database, QLatin1String(keyField),
                                    settings.accountKey == MovementAccountKey::Code ? "TR" : "", key);
        }
        if (found.isValid()) {
            if (!cari.locate(kAccountNo, {found}))
                throw std::runtime_error("account not found");
            // With updateAccounts off the card stays untouched and just serves as the account of
            // the movements below.
            if (settings.updateAccounts) {
                cari.edit();
                // The key field is left out because the account was found by exactly this text.
                setAccountFields(row, keyField);
                row.readingDone();
                cari.post();
            }
        } else {
            cari.insert();
            // An empty name matches no field, so a new account gets the key as well.
            setAccountFields(row, "");
            row.readingDone();
            cari.post();
        }
        // Its movements: debit, then credit.
        for (const Amount& a : amounts) {
            // Read before movements.insert(), so a refused or empty amount leaves no movement
            // open. The test below is for a missing value, not for zero: a number cell holding 0
            // still writes a movement.
            const std::optional<double> amount = amountOf(row, a.column, a.caption);
            if (!amount)
                continue;
            // No account number is assigned here, so cari has to be standing on the row's account
            // by now.
            movements.insert();
            amountField.setAsFloat(*amount);
            debitField.setAsBoolean(a.debit);
            // Debit and credit of one row get the same code, dates, description and document
            // number.
            for (const Mapped& m : movementFields)
                row.assign(*m.field, m.column, m.kind, m.caption);
            row.readingDone();
            batchField.setAsFloat(settings.batchNumber);
            movements.post();
        }
        // Also true when both amounts are empty: the row then counts for its account alone.
        return true;
    };
    return runImportOf(data, sheet, run);
}

} // namespace accounts
