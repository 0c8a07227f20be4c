// Rules of the account cards (`cari`): rights, defaults, codes, name hygiene, duplicate hints,
// the own-currency balance row, the names copied into the movements and the delete guard.

#include <QDateTime>
#include <tuple>

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/record_changed.h"
#include "accounts/rule_context.h"
#include "accounts/rules/rules.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "core/rights/rights.h"
#include "core/settings/auto_code_engine.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;

// The names copied into the movements, as they were when the edit began.
struct CopiedNames {
    // A field added here must also be filled in currentNames, in the same order, and written by
    // propagateNames, or its change will not reach the movements.
    QString adiSoyadi, carikodu, ticariUnvani, ozkod1, ozkod2, grubu;
    bool operator==(const CopiedNames&) const = default;
};

// The two name parts are joined with a blank even when one is empty, so the first value is never
// an empty text.
CopiedNames currentNames(db::Table& t)
{
    return {t.fieldByName("ADI").asString() + QStringLiteral(" ") + t.fieldByName("SOYADI").asString(),
            t.fieldByName("CARIKODU").asString(),
            t.fieldByName("TICARIUNVANI").asString(),
            t.fieldByName("OZKOD1").asString(),
            t.fieldByName("OZKOD2").asString(),
            t.fieldByName("GRUBU").asString()};
}

CopiedNames rememberedNames;
// True from beforeEdit until the edit is posted or cancelled. It stays false for a new card, which
// makes propagateNames return at once.
bool namesRemembered = false;

void afterInsert(db::Table& t)
{
    db::Table& settings = core::Data().i_ayar();
    t.fieldByName(fields::kBlackList).setAsBoolean(false);
    t.fieldByName(fields::kLastMovementDate).setAsDate(QDate::currentDate());
    // Without a settings row the card starts with no offered code and its photo options are not
    // set here.
    if (!settings.isEmpty()) {
        // The code is only offered here; the number behind it is raised in beforePost, when the
        // new card is really posted.
        core::takeOfferedCode(settings, core::CodeBlock::C, t.fieldByName("CARIKODU"));
        t.fieldByName("FOTO_TRANSPARENT").setAsBoolean(settings.fieldByName("FOTO/LOGO_TRANSPARENT").asBoolean());
        t.fieldByName("FOTO_ORTALA_UZAT").setAsBoolean(settings.fieldByName("FOTO/LOGO_ORTALA_UZAT").asBoolean());
    }
    namesRemembered = false;
}

void beforeEdit(db::Table& t)
{
    requireRight(QStringLiteral("C_D"), t, db::Write::Edit);
    // Taken before the user types, since both later comparisons need the old values:
    // propagateNames after the post and accountRecordChangedCheck before it.
    rememberedNames = currentNames(t);
    namesRemembered = true;
    rememberAccountGeneralInformation(t);
}

// Tells how many other cards share the full name or the code. It runs only for the card form, so
// imports and other program posts cause no messages.
void duplicateHints(db::Table& t, bool inserting)
{
    if (!ruleContext().cardForm)
        return;
    // Counted by query with bound values: a quote in a name or code is data.
    const QString notThis = inserting ? QString() : QStringLiteral(" AND AUTO_CARINO <> ?");
    QVariantList values{t.fieldByName("ADI").asString(), t.fieldByName("SOYADI").asString(),
                        t.fieldByName("TICARIUNVANI").asString()};
    // The key belongs to the extra condition at the end of the statement, so it is bound last. An
    // edited card is already stored and would otherwise count itself.
    if (!inserting)
        values << t.fieldByName("AUTO_CARINO").value();
    const qint64 sameNames =
        scalar(QStringLiteral("SELECT COUNT(*) FROM cari WHERE COALESCE(ADI,'') = ? AND COALESCE(SOYADI,'') = ? "
                              "AND COALESCE(TICARIUNVANI,'') = ?")
                   + notThis,
               values)
            .toLongLong();
    if (sameNames > 0)
        tell(QStringLiteral("Bilginiz Olsun"),
             QStringLiteral("Adı,Soyadı ve Ticari Ünvanı Aynı Olan \r") + QString::number(sameNames)
                 + QStringLiteral(" Adet Daha Cari Kaydınız Var!"));
    const QString code = t.fieldByName("CARIKODU").asString();
    // Cards without a code are not treated as duplicates of one another.
    if (code.isEmpty())
        return;
    QVariantList codeValues{code};
    if (!inserting)
        codeValues << t.fieldByName("AUTO_CARINO").value();
    const qint64 sameCode =
        scalar(QStringLiteral("SELECT COUNT(*) FROM cari WHERE CARIKODU = ?") + notThis, codeValues).toLongLong();
    if (sameCode > 0)
        tell(QStringLiteral("Bilginiz Olsun"),
             QStringLiteral("Cari Kodu Aynı Olan \r") + QString::number(sameCode)
                 + QStringLiteral(" Adet Daha Cari Kaydınız Var!"));
}

// Puts the record in its final form first and compares it afterwards, so the duplicate counts and
// the record-changed question work on the texts that will be stored.
void beforePost(db::Table& t)
{
    const bool inserting = t.state() == db::DataSetState::Insert;
    t.fieldByName(inserting ? fields::kCardSavedBy : fields::kCardChangedBy).setAsString(core::loggedInUserName());
    for (const char* f : {"TICARIUNVANI", "ADI", "SOYADI"}) {
        db::Field& field = t.fieldByName(QString::fromLatin1(f));
        const QString text = field.asString();
        // Each apostrophe becomes a blank: A'B is stored as A B. The field is written only when it
        // contains one.
        if (text.contains(QLatin1Char('\'')))
            field.setAsString(QString(text).replace(QLatin1Char('\''), QLatin1Char(' ')));
    }
    const QDateTime now = QDateTime::currentDateTime();
    db::Field& date = t.fieldByName(fields::kCardChangedOn);
    db::Field& time = t.fieldByName(fields::kCardChangedAt);
    // A missing time counts as midnight. The stamp moves to the present when there is no date or
    // the stored moment is not in the future; a later moment is kept as it is.
    const QDateTime stored(date.asDate(), time.isNull() ? QTime(0, 0) : time.asTime());
    if (date.isNull() || stored <= now) {
        date.setAsDate(now.date());
        time.setAsTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    }
    db::Field& level = t.fieldByName(fields::kPriceLevel);
    // Keeps the level between 1 and 4: 0 or 5 becomes 1, while 4 stays.
    if (level.asFloat() > 4 || level.asFloat() < 1)
        level.setAsFloat(1);
    // For a new card only. The record-changed check further down acts on edits alone, so it cannot
    // stop an insert whose number has just been raised.
    if (inserting)
        core::raiseCodeNumber(core::Data().i_ayar(), core::CodeBlock::C);
    duplicateHints(t, inserting);
    accountRecordChangedCheck(t);
    db::Field& performance = t.fieldByName(fields::kPerformance);
    // Filled only while NULL: a value already on the card stays, even if the black-list mark has
    // changed since.
    if (performance.isNull())
        performance.setAsString(t.fieldByName(fields::kBlackList).asBoolean() ? QStringLiteral("Sorunlu")
                                                                              : QStringLiteral("Normal"));
}

// Copies changed names into the account's movements after an edit. Empty texts are written as
// NULL, except the joined name, which always holds at least its blank and is cut to 40 characters.
void propagateNames(db::Table& t)
{
    const CopiedNames now = currentNames(t);
    if (!namesRemembered || now == rememberedNames)
        return;
    // One statement for all the account's movements, no movement rules, no balance change.
    const qint64 changed =
        execute(QStringLiteral("UPDATE c_hrkt SET CARIKODU = ?, CARIOZKOD1 = ?, CARIOZKOD2 = ?, CARIGRUBU = ?, "
                               "CARIADISOYADI = ?, CARITICUNVANI = ? WHERE CARINO = ?"),
                {now.carikodu.isEmpty() ? QVariant() : now.carikodu, now.ozkod1.isEmpty() ? QVariant() : now.ozkod1,
                 now.ozkod2.isEmpty() ? QVariant() : now.ozkod2, now.grubu.isEmpty() ? QVariant() : now.grubu,
                 now.adiSoyadi.left(40), now.ticariUnvani.isEmpty() ? QVariant() : now.ticariUnvani,
                 t.fieldByName("AUTO_CARINO").value()});
    // The update went to the database by SQL and not through the movement tables, so they are
    // reread to show the new names, but only if a row was changed.
    if (changed > 0) {
        core::Data().c_hrkt().refresh();
        if (core::Data().c_hrkt_2().isActive())
            core::Data().c_hrkt_2().refresh();
    }
}

// Runs once the card is stored, so AUTO_CARINO can be used for the balance lookup, the movements
// and the finder.
void afterPost(db::Table& t)
{
    core::TData& data = core::Data();
    if (data.cari_2().isActive() && !appState().flag(cari_excelden_aktariliyor))
        data.cari_2().refresh();
    if (ownCurrencySymbol().isEmpty()) {
        tell(QStringLiteral("Uyarı"), QStringLiteral("Lütfen Kendi Para Biriminizin Simgesini Giriniz."));
        // The company settings in first-setup mode; the screen lowers the flag when it closes.
        appState().setFlag(core::isyeri_ayarlari_zorunlu, true);
        // The function is copied before the call, so it stays alive even if the context's field is
        // replaced while it runs.
        if (const std::function<void()> open = ruleContext().companySettings)
            open();
    }
    const QVariant key = t.fieldByName("AUTO_CARINO").value();
    const bool hasBalance =
        scalar(QStringLiteral("SELECT 1 FROM bakiye WHERE CARINO = ? LIMIT 1"), {key.toDouble()}).isValid();
    // A balance row in any currency is enough; only an account with none gets a row in its own
    // currency.
    if (!hasBalance) {
        // The flag and the write permit are set up ahead of the append, so that they cover both it
        // and the post.
        platform::FlagGuard recompute(bakiye_yeniden_hesaplaniyor);
        db::Table& b = data.bakiye();
        db::WritePermit program(b, db::Write::Insert);
        b.append();
        b.fieldByName("PARASIMGE").setAsString(ownCurrencySymbol());
        b.post();
    }
    // Must come before the flag is cleared, because propagateNames does nothing without it.
    propagateNames(t);
    namesRemembered = false;
    // Handed over last, when the account already has its balance row.
    if (ruleContext().cardForm && ruleContext().newAccountForFinder)
        ruleContext().newAccountForFinder(key.toDouble());
}

// The right, the movements and the two questions come in that order, and nothing is deleted until
// all of them are passed.
void beforeDelete(db::Table& t)
{
    requireRight(QStringLiteral("C_S"));
    const QVariant key = t.fieldByName("AUTO_CARINO").value();
    if (scalar(QStringLiteral("SELECT 1 FROM c_hrkt WHERE CARINO = ? LIMIT 1"), {key.toDouble()}).isValid())
        refuse(QStringLiteral("Dikkat"),
               QStringLiteral("Bu Cariye Ait Hareketler Var!\rCariyi Silmek İstiyorsanız, "
                              "Önce Hareketlerini Silmelisiniz."));
    // No and Cancel are treated alike: anything other than Yes aborts the deletion.
    if (ui::messages().question(QStringLiteral("Onayla"), QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        throw db::Abort();
    // Looks for a row in any currency whose word is not SIFIR. A NULL word is read as empty and so
    // also counts as a balance, which brings up the second question.
    const bool hasBalance =
        scalar(QStringLiteral("SELECT 1 FROM bakiye WHERE CARINO = ? AND COALESCE(TOPLAM_BAKIYETUR,'') <> 'SIFIR' "
                              "LIMIT 1"),
               {key.toDouble()})
            .isValid();
    if (hasBalance
        && ui::messages().question(QStringLiteral("Onayla"),
                                   QStringLiteral("BU CARİYE AİT BAKİYE BULUNMAKTADIR! Silme İşlemine Devam Ederseniz "
                                                  "Cari Bakiyesi de Silinecektir.\r\rSilme İşlemine Devam Etmek "
                                                  "İstediğinizden Emin Misiniz?"),
                                   ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        throw db::Abort();
    // Removes the account's balance rows in every currency ahead of the card itself. The statement
    // bypasses the bakiye table, which afterDelete then refreshes.
    execute(QStringLiteral("DELETE FROM bakiye WHERE CARINO = ?"), {key.toDouble()});
}

// Adds a group missing from c_grup. An import of movements adds it unasked, while the card form
// and the account import ask first. In any other context the field keeps its text and the list is
// left alone.
void groupChanged(db::Field& field)
{
    const QString group = field.asString();
    if (group.isEmpty())
        return;
    if (scalar(QStringLiteral("SELECT 1 FROM c_grup WHERE GRUPADI = ? LIMIT 1"), {group}).isValid())
        return;
    bool add = false;
    if (ruleContext().movementImport)
        add = true;
    else if (ruleContext().cardForm || ruleContext().accountImport) {
        // The account import offers each group once per run: a "no" holds for its other rows.
        core::RunAnswers* answers = core::RunAnswers::current();
        const QString list = QStringLiteral("c_grup");
        // Outside a run there may be no answer store; the question is then asked each time and a
        // refusal is not kept.
        if (answers && answers->declined(list, group))
            return;
        add = ui::messages().question(QStringLiteral("Soru"),
                                      QStringLiteral("Bu Cari Grubu, Cari Grup Kayıtlarınızda Mevcut Değil!\rŞimdi "
                                                     "Eklemek İster Misiniz?"),
                                      ui::Buttons::YesNoCancel)
            == ui::Answer::Yes;
        if (!add && answers)
            answers->decline(list, group);
    }
    if (!add)
        return;
    execute(QStringLiteral("INSERT INTO c_grup (GRUPADI) VALUES (?)"), {group});
    if (core::Data().c_grup().isActive())
        core::Data().c_grup().refresh();
}

// The converted balances shown by the balances list: the own-currency total balance and, when
// the list names a currency, that currency's.
void calcFields(db::Table& t)
{
    if (!ruleContext().balancesList)
        return;
    const double key = t.fieldByName("AUTO_CARINO").asFloat();
    // Each call runs one query, so a calculated row costs one or two of them. The first element
    // tells whether a balance row was found; the other three are empty variants when it was not.
    auto balance = [key](const QString& symbol) {
        db::Query q(companyDatabase(),
                    QStringLiteral("SELECT TOPLAM_BAKIYE, TOPLAM_BAKIYETUR, PARASIMGE FROM bakiye "
                                   "WHERE CARINO = ? AND PARASIMGE = ? ORDER BY AUTO_BAKIYENO LIMIT 1"));
        q.addBindValue(key);
        q.addBindValue(symbol);
        q.open();
        return std::make_tuple(!q.isEmpty(), q.isEmpty() ? QVariant() : q.field(0).value(),
                               q.isEmpty() ? QVariant() : q.field(1).value(),
                               q.isEmpty() ? QVariant() : q.field(2).value());
    };
    const auto [ownFound, ownAmount, ownWord, ownSymbol] = balance(ownCurrencySymbol());
    if (ownFound) {
        t.fieldByName("TL_BAKIYESI").setValue(ownAmount);
        t.fieldByName("TL_BAKIYE_TURU").setValue(ownWord);
    }
    const QString shown = appState().value(bakiyeler_listesi_doviz_simgesi);
    if (shown.isEmpty())
        return;
    const auto [found, amount, word, symbol] = balance(shown);
    // Written even when nothing was found, so the three fields are emptied and cannot show an
    // earlier value.
    t.fieldByName("DVZ_BAKIYESI").setValue(found ? amount : QVariant());
    t.fieldByName("DVZ_BAKIYE_TURU").setValue(found ? word : QVariant());
    t.fieldByName("DVZ_SIMGE").setValue(found ? symbol : QVariant());
}

} // namespace

// Hooks the rules to the card table, where they share the remembered names: an edit stores them,
// and the post or cancel that ends it drops them. The afterDelete hook holds data by reference, so
// data must live as long as the hooks can be called.
void installAccountCardRules(core::TData& data)
{
    db::Table& c = data.cari();
    c.beforeInsert = [](db::Table&) { requireRight(QStringLiteral("C_E")); };
    c.afterInsert = afterInsert;
    c.beforeEdit = beforeEdit;
    c.beforePost = beforePost;
    c.afterPost = afterPost;
    // A cancelled edit has nothing to copy, so its remembered names are dropped.
    c.afterCancel = [](db::Table&) { namesRemembered = false; };
    c.beforeDelete = beforeDelete;
    c.afterDelete = [&data](db::Table&) {
        if (data.cari_2().isActive())
            data.cari_2().refresh();
        data.bakiye().refresh();
    };
    c.onCalcFields = calcFields;
    if (db::Field* grubu = c.findField("GRUBU"))
        grubu->onChange = groupChanged;
}

} // namespace accounts
