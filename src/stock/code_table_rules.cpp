// Rules of the code tables of the stock card (groups, units, types, wholesalers, qualities), the
// card fields that name them, and the report buffers sh_tmp and sb_tmp.

#include "stock/rules.h"

#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "db/errors.h"
#include "db/query.h"
#include "stock/card_view.h"
#include "stock/field_names.h"
#include "ui/messages.h"

namespace stock {

namespace {

struct CodeField {
    const char* field;
    const char* table; // physical table of the code table
    const char* view;  // its view in Data
    const char* question;
};

const CodeField kCodeFields[] = {
    {"TURU", "s_tur", "s_tur", "Bu Stok Türü, Stok Tür Kayıtlarınızda Mevcut Değil!"},
    {"BIRIMI", "s_birim", "s_birim", "Bu Stok Birimi, Stok Birim Kayıtlarınızda Mevcut Değil!"},
    {"BIRIM2", "s_birim", "s_birim", "Bu Stok 2.Birimi, Stok Birim Kayıtlarınızda Mevcut Değil!"},
    {"GRUBU", "s_grup", "s_grup", "Bu Stok Grubu, Stok Grup Kayıtlarınızda Mevcut Değil!"},
    {"KALITE", "s_kalite", "s_kalite", "Bu Stok Kalitesi, Stok Kalite Kayıtlarınızda Mevcut Değil!"},
    {"TOPTANCISI", "s_tptnc", "s_toptanci", "Bu Stok Toptancısı, Toptancı Kayıtlarınızda Mevcut Değil!"},
};

// Small letters as a Turkish reader folds them: "I" is the capital of "ı" and "İ" of "i".
QString turkishFolded(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('I'), QChar(0x0131));
    t.replace(QChar(0x0130), QLatin1Char('i'));
    return t.toLower();
}

// The code table's own spelling of a name that differs only in letter case ("ürün" for "Ürün");
// empty when the table has no such name.
QString storedSpelling(const db::Database& database, const CodeField& code, const QString& name)
{
    db::Query names(database, QStringLiteral("SELECT ADI FROM %1").arg(QLatin1String(code.table)));
    names.open();
    const QString wanted = turkishFolded(name);
    for (; !names.eof(); names.next()) {
        const QString stored = names.fieldByName(QStringLiteral("ADI")).asString();
        if (turkishFolded(stored) == wanted)
            return stored;
    }
    return {};
}

// A name typed on the card that its code table lacks is added on request. A name the table holds
// in other letter case is no new name: the card takes the table's spelling and nothing is asked.
void offerCodeName(core::TData& data, const CodeField& code, db::Field& field)
{
    const QString name = field.asString();
    if (name.isEmpty())
        return;
    const db::Database database = static_cast<const db::Table&>(field.dataSet()).database();
    db::Query found(database, QStringLiteral("SELECT 1 FROM %1 WHERE ADI = ? LIMIT 1").arg(QLatin1String(code.table)));
    found.addBindValue(name);
    found.open();
    if (!found.isEmpty())
        return;
    const QString stored = storedSpelling(database, code, name);
    if (!stored.isEmpty()) {
        field.setAsString(stored);
        return;
    }
    // Asked once per name in a run of many posts: a "no" holds for the rest of the run.
    core::RunAnswers* answers = core::RunAnswers::current();
    const QString table = QLatin1String(code.table);
    if (answers && answers->declined(table, name))
        return;
    if (ui::messages().question(QStringLiteral("Soru"),
                                QString::fromUtf8(code.question) + QStringLiteral("\rŞimdi Eklemek İster Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes) {
        if (answers)
            answers->decline(table, name);
        return;
    }
    db::Query add(database, QStringLiteral("INSERT INTO %1 (ADI) VALUES (?)").arg(QLatin1String(code.table)));
    add.addBindValue(name);
    add.exec();
    db::Table& view = data.table(QLatin1String(code.view));
    if (view.isActive() && !view.isEditing())
        view.refresh();
    if (StockCardView* card = stockCardView())
        card->codeNameAdded(QLatin1String(code.field), name);
}

void confirmDelete(db::Table&)
{
    if (ui::messages().question(QStringLiteral("Onayla"), QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        db::abort();
}

void zero(db::Table& t, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        t.fieldByName(name).setAsFloat(0.0);
}

} // namespace

void installCodeTableRules(core::TData& data)
{
    for (const CodeField& code : kCodeFields)
        data.stok().fieldByName(code.field).onChange = [&data, &code](db::Field& f) { offerCodeName(data, code, f); };
    for (db::Table* table : {&data.s_grup(), &data.s_birim(), &data.s_tur(), &data.s_toptanci(), &data.s_kalite()})
        table->beforeDelete = confirmDelete;
    data.sh_tmp().afterInsert = [](db::Table& t) {
        zero(t,
             {"TOPGIREN", "TOPCIKAN", fields::kSubtotalSecondUnitIn, fields::kSubtotalSecondUnitOut,
              "GIRENTUTARLARTOPLAMI", "CIKANTUTARLARTOPLAMI"});
    };
    data.sb_tmp().afterInsert = [](db::Table& t) {
        zero(t, {"TOPGIREN", "TOPCIKAN", "KPB_GIRENTUTARLARTOPLAMI", "KPB_CIKANTUTARLARTOPLAMI"});
    };
}

} // namespace stock
