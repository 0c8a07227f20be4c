// Rules of the balance rows (`bakiye`) and of the carry-over view (`bakiye_devir`).

#include "accounts/account_flags.h"
#include "accounts/balance_arithmetic.h"
#include "accounts/field_names.h"
#include "accounts/rule_context.h"
#include "accounts/rules/rules.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/run_notices.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;

// A row counts as empty when DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC and HAREKET_ALACAK are exactly
// zero, LIMIT_KULLAN is off and PARASIMGE is not the own currency. A HAREKET_BORC of 5, or a limit
// switched on over four zeros, is enough to keep the row. The own-currency row can never pass this
// test, so dropEmptyForeignRow leaves it alone even when its amounts are zero.
bool isEmptyForeignRow(db::Table& t)
{
    return t.fieldByName("DEVIR_BORC").asFloat() == 0.0 && t.fieldByName("DEVIR_ALACAK").asFloat() == 0.0
        && t.fieldByName("HAREKET_BORC").asFloat() == 0.0 && t.fieldByName("HAREKET_ALACAK").asFloat() == 0.0
        && !t.fieldByName("LIMIT_KULLAN").asBoolean() && t.fieldByName("PARASIMGE").asString() != ownCurrencySymbol();
}

// A foreign row without any criterion is not kept: the pending edit is dropped and a stored
// row deleted. On the open balance card the user may keep editing it instead.
bool dropEmptyForeignRow(db::Table& t)
{
    if (!isEmptyForeignRow(t))
        return false;
    const QString symbol = t.fieldByName("PARASIMGE").asString();
    // The question is put while the balance card is open and no recompute is running. Otherwise
    // the row is dropped without asking, so a recompute does not stop to wait for an answer.
    if (ruleContext().balanceCard && !appState().flag(bakiye_yeniden_hesaplaniyor)) {
        const ui::Answer answer = ui::messages().question(
            QStringLiteral("Soru"),
            QStringLiteral("Carinin ") + symbol + QStringLiteral(" Bakiyesi ile ilgili bir kriter belirtmediniz!")
                + QStringLiteral("\r") + QStringLiteral("Bir kriteri olmayan döviz bakiyeleri sistem tarafından")
                + QStringLiteral("\r") + QStringLiteral("otomatik olarak silinir.") + QStringLiteral("\r\r")
                + QStringLiteral("Carinin ") + symbol
                + QStringLiteral(" Bakiyesi ile ilgili şimdi bir kriter belirtmek ister misiniz?"));
        // Yes means that the user wants to enter a criterion. Leaving here, before the cancel
        // below, keeps the pending edit with its values; another answer goes on to drop the row.
        if (answer == ui::Answer::Yes)
            throw db::Abort();
    }
    // The state must be read before the cancel, which ends the edit and with it the difference
    // between a stored row and a new one. A new row is gone with the cancel alone; a stored one
    // still has to be removed.
    const bool stored = t.state() == db::DataSetState::Edit;
    t.cancel();
    if (stored) {
        // The permit is for Delete and ends with this block, so it is held around this one remove
        // and no longer.
        db::WritePermit program(t, db::Write::Delete);
        t.remove();
    }
    // True tells beforePost that the row is gone. Its checks, arithmetic and limit warnings would
    // otherwise run on a row that is no longer being edited.
    return true;
}

// Compares TOPLAM_BAKIYE with the limit of the side that TOPLAM_BAKIYETUR names. It informs and
// does not stop the post. With BORÇ, a limit of 1000 and a total of 1200 the warning appears; a
// total of exactly 1000 gives none, because the comparison is strict.
void limitWarnings(db::Table& t)
{
    if (ruleContext().carryOver || appState().flag(bakiye_onarimi_suruyor)
        || !t.fieldByName("LIMIT_KULLAN").asBoolean())
        return;
    const QString symbol = t.fieldByName("PARASIMGE").asString();
    const QString word = t.fieldByName("TOPLAM_BAKIYETUR").asString();
    db::Field& total = t.fieldByName("TOPLAM_BAKIYE");
    const QString blanks(12, QLatin1Char(' '));
    // One text builder serves both sides: the caller passes the wording and the limit field of its
    // side. It holds the surrounding variables by reference, so it must not outlive this call.
    auto warn = [&](const QString& side, const QString& limitCaption, const QString& sideWord, db::Field& limit) {
        const QString text = QStringLiteral("Carinin ") + symbol + QStringLiteral(" Hesabı Toplam Bakiyesi ") + side
            + QStringLiteral(" Limitini Aştı!") + QStringLiteral("\r\r\r") + blanks + symbol + limitCaption
            + limit.editText() + QStringLiteral(" ") + symbol + sideWord + QStringLiteral("\r") + blanks + symbol
            + QStringLiteral(" Hesabı Toplam Bakiyesi : ") + total.editText() + QStringLiteral(" ") + symbol + sideWord
            + QStringLiteral("\r\r");
        // A run of many posts (the movement import) tells them once, naming the account.
        if (core::RunWarnings* summary = core::RunWarnings::current()) {
            // The account is named by TICARIUNVANI, or by ADI and SOYADI when that is empty.
            // NULLIF turns an empty text into NULL so that the outer COALESCE moves on. The inner
            // COALESCE calls are needed because joining with NULL gives NULL, and TRIM removes the
            // blank left over when one of the two is missing.
            const QString title =
                scalar(QStringLiteral("SELECT COALESCE(NULLIF(TICARIUNVANI, ''), TRIM(COALESCE(ADI, '') "
                                      "|| ' ' || COALESCE(SOYADI, ''))) FROM cari WHERE AUTO_CARINO = ?"),
                       {t.fieldByName("CARINO").value()})
                    .toString();
            // The summary takes the warning as a single line, so simplified() folds the run of
            // blanks that pads the caption for the message window into one.
            summary->add(title,
                         QStringLiteral("Carinin ") + symbol + QStringLiteral(" Hesabı Toplam Bakiyesi ") + side
                             + QStringLiteral(" Limitini Aştı! (") + symbol + QLatin1Char(' ')
                             + limitCaption.simplified() + QLatin1Char(' ') + limit.editText() + sideWord
                             + QStringLiteral(", Toplam Bakiye : ") + total.editText() + sideWord + QLatin1Char(')'));
            return;
        }
        ui::messages().show({.title = QStringLiteral("Uyarı"), .text = text, .icon = ui::Icon::Warning});
    };
    db::Field& debitLimit = t.fieldByName("BORC_BAKIYESI_LIMITI");
    db::Field& creditLimit = t.fieldByName("ALACAK_BAKIYESI_LIMITI");
    if (t.fieldByName("BORC_LIMIT_UYARISI_VAR").asBoolean() && word == QStringLiteral("BORÇ")
        && total.asFloat() > debitLimit.asFloat()) {
        warn(QStringLiteral("BORÇ"), QStringLiteral(" Hesabı Borç Limiti           : "), QStringLiteral(" Borç"),
             debitLimit);
        return;
    }
    if (t.fieldByName("ALACAK_LIMIT_UYARISI_VAR").asBoolean() && word == QStringLiteral("ALACAK")
        && total.asFloat() > creditLimit.asFloat())
        warn(QStringLiteral("ALACAK"), QStringLiteral(" Hesabı Alacak Limiti       : "), QStringLiteral(" Alacak"),
             creditLimit);
}

// Checks of the open balance card that need no widget: the own-currency row exists once, and a
// limit switched on has its limit.
void cardChecks(db::Table& t)
{
    // Rows written by a recompute, or while the card is closed, pass without these checks and
    // without the count query further down.
    if (!ruleContext().balanceCard || appState().flag(bakiye_yeniden_hesaplaniyor))
        return;
    const QString own = ownCurrencySymbol();
    const QString symbol = t.fieldByName("PARASIMGE").asString();
    if (symbol.isEmpty())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Döviz Simgesini Belirtmediniz"));
    // A new row of the card takes its currency from the offered list only.
    const QStringList offered = appState().value(bakiye_doviz_secenekleri);
    if (t.state() == db::DataSetState::Insert && !offered.isEmpty() && symbol != own && !offered.contains(symbol))
        refuse(QStringLiteral("Uyarı"),
               QStringLiteral("Belirttiğiniz Döviz Simgesi Açılır Liste de Mevcut Değil!\rLütfen "
                              "Döviz Seçiminizi Açılır Listeden Yapınız."));
    if (symbol == own) {
        // The count reads the stored rows, so a row still being inserted is not part of it.
        const qint64 rows = scalar(QStringLiteral("SELECT COUNT(*) FROM bakiye WHERE CARINO = ? AND PARASIMGE = ?"),
                                   {t.fieldByName("CARINO").value(), symbol})
                                .toLongLong();
        // A new row of the own currency beside the stored one would make two rows of one currency.
        const qint64 allowed = t.state() == db::DataSetState::Insert ? 0 : 1;
        // Editing the stored own-currency row finds that row itself: 1 found, 1 allowed, accepted.
        // Inserting another beside it finds 1 with 0 allowed and is rejected.
        if (rows > allowed) {
            tell(QStringLiteral("Uyarı"),
                 QStringLiteral("Bu cari kaydı için bir ") + own
                     + QStringLiteral(" hesabı otomatik zaten mevcuttur. Yeni ekleme işleminiz iptal edilecek.."));
            // The cancel throws the pending row away and the exception then stops the post.
            // Without the cancel the rejected row would still be waiting to be posted.
            t.cancel();
            throw db::Abort();
        }
    }
    // One limit is enough to pass the first test, but a warning that is switched on needs the
    // limit of its own side. With a BORC_BAKIYESI_LIMITI of 0, an ALACAK_BAKIYESI_LIMITI of 500
    // and BORC_LIMIT_UYARISI_VAR on, the first test passes and the second refuses.
    if (t.fieldByName("LIMIT_KULLAN").asBoolean()) {
        if (t.fieldByName("BORC_BAKIYESI_LIMITI").asFloat() == 0.0
            && t.fieldByName("ALACAK_BAKIYESI_LIMITI").asFloat() == 0.0)
            refuse(QStringLiteral("Uyarı"),
                   QStringLiteral("Toplam bakiye için limit kullan seçeneğini işaretlediniz fakat limit girmediniz."));
        if (t.fieldByName("BORC_LIMIT_UYARISI_VAR").asBoolean()
            && t.fieldByName("BORC_BAKIYESI_LIMITI").asFloat() == 0.0)
            refuse(QStringLiteral("Uyarı"), QStringLiteral("Aşıldığında uyarı verilecek borç limitini girmediniz."));
        if (t.fieldByName("ALACAK_LIMIT_UYARISI_VAR").asBoolean()
            && t.fieldByName("ALACAK_BAKIYESI_LIMITI").asFloat() == 0.0)
            refuse(QStringLiteral("Uyarı"), QStringLiteral("Aşıldığında uyarı verilecek alacak limitini girmediniz."));
    }
}

// On the open balance card a new row is offered the currencies the account has no row of; with
// none left the insert is refused.
void offerCurrencies(db::Table& t)
{
    // Cleared ahead of the early return and the refusals, so that a list made for an earlier
    // insert cannot restrict this one in cardChecks.
    appState().clearValue(bakiye_doviz_secenekleri);
    if (!ruleContext().balanceCard || t.permits(db::Write::Insert) || t.isEmpty())
        return;
    const QVariant account = core::Data().cari().fieldByName("AUTO_CARINO").value();
    // The subquery must leave out NULL symbols: NOT IN against a list holding a NULL is not true
    // for a single row, and nothing would be offered. With cards $, € and £ and an account that
    // has a € row, the list becomes $ and £.
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT SIMGESI FROM dvz_brm WHERE SIMGESI IS NOT NULL AND SIMGESI <> '' "
                               "AND SIMGESI NOT IN (SELECT PARASIMGE FROM bakiye WHERE CARINO = ? "
                               "AND PARASIMGE IS NOT NULL) ORDER BY AUTO_DVZ_BRMNO"));
    q.addBindValue(account.toDouble());
    q.open();
    QStringList symbols;
    for (; !q.eof(); q.next())
        symbols << q.field(0).asString();
    if (symbols.isEmpty()) {
        // An empty list has three causes, told apart by the number of currency cards: none exists,
        // the single one is in use, or several exist and are used up. This relies on refuse not
        // returning, as the empty list would otherwise be stored below.
        const qint64 currencies = scalar(QStringLiteral("SELECT COUNT(*) FROM dvz_brm")).toLongLong();
        if (currencies == 0)
            refuse(QStringLiteral("Uyarı"), QStringLiteral("Hesap Olarak Kullanacağınız Hiç Döviz Kaydınız Yok!"));
        if (currencies == 1)
            refuse(
                QStringLiteral("Bilgi"),
                QStringLiteral("Tek Döviz Kaydınız Var.Onu da Zaten Carinin Bakiyesinde Kullanıyorsunuz.\rEğer Başka "
                               "Döviz Hesapları da Kullanmak İstiyorsanız Önce Döviz Kaydınızı Yapınız."));
        refuse(QStringLiteral("Bilgi"),
               QStringLiteral("Tüm Döviz Kayıtlarınızı Carinin Bakiyesinde Kullanıyorsunuz.\rEğer Başka Döviz "
                              "Hesapları da Kullanmak İstiyorsanız Önce Döviz Kaydınızı Yapınız."));
    }
    appState().setValue(bakiye_doviz_secenekleri, symbols);
}

// The order of the steps matters. An empty foreign row is dropped before cardChecks could refuse
// it, the arithmetic runs on a row that passed the checks, and the limits are compared last, after
// the arithmetic has been applied.
void beforePost(db::Table& t)
{
    // A recompute is no user change, so it leaves both name fields as they are.
    if (!appState().flag(bakiye_yeniden_hesaplaniyor)) {
        const bool inserting = t.state() == db::DataSetState::Insert;
        t.fieldByName(inserting ? fields::kSavedBy : fields::kChangedBy)
            .setAsString(core::loggedInUserName());
    }
    if (dropEmptyForeignRow(t))
        return;
    cardChecks(t);
    applyBalanceArithmetic(t);
    limitWarnings(t);
}

// Cancelling the edit of a stored foreign row deletes that row when its stored values carry no
// criterion. The test is stricter than isEmptyForeignRow, as TOPLAM_BORC and TOPLAM_ALACAK must be
// zero too, and it reads old values, so what was typed during the edit has no influence.
void beforeCancel(db::Table& t)
{
    if (t.state() != db::DataSetState::Edit)
        return;
    // The values as stored: the edit is being thrown away.
    auto stored = [&t](const char* f) { return t.fieldByName(QString::fromLatin1(f)).oldValue().toDouble(); };
    const QString symbol = t.fieldByName("PARASIMGE").oldValue().toString();
    const bool empty = stored("TOPLAM_BORC") == 0.0 && stored("TOPLAM_ALACAK") == 0.0 && stored("DEVIR_BORC") == 0.0
        && stored("DEVIR_ALACAK") == 0.0 && stored("HAREKET_BORC") == 0.0 && stored("HAREKET_ALACAK") == 0.0
        && !t.fieldByName("LIMIT_KULLAN").oldValue().toBool();
    if (!empty || symbol.isEmpty() || symbol == ownCurrencySymbol())
        return;
    const QVariant key = t.fieldByName("AUTO_BAKIYENO").value();
    // The row is deleted by its key with a direct statement, so the beforeDelete hook of the table
    // does not run for it. The table still shows the row until afterCancel refreshes it.
    execute(QStringLiteral("DELETE FROM bakiye WHERE AUTO_BAKIYENO = ?"), {key});
    tell(QStringLiteral("Bilgi"),
         symbol + QStringLiteral(" Bakiyesi ile ilgili bir kriter belirtmediğiniz için, ") + QStringLiteral("\r")
             + QStringLiteral("carinin ") + symbol + QStringLiteral(" bakiyesi silinmiştir"));
}

void afterCancel(db::Table& t)
{
    // A row removed by the cancel rule leaves the view on a deleted record: read again.
    t.refresh();
}

} // namespace

// Ties the functions above to the tables as hooks. The refresh hook keeps a reference to data,
// which therefore has to live as long as the tables may call it.
void installBalanceRules(core::TData& data)
{
    db::Table& b = data.bakiye();
    b.beforeInsert = [](db::Table& t) {
        requireRight(QStringLiteral("CB_E"), t, db::Write::Insert);
        offerCurrencies(t);
    };
    b.beforeEdit = [](db::Table& t) { requireRight(QStringLiteral("CB_D"), t, db::Write::Edit); };
    b.beforeDelete = [](db::Table& t) { requireRight(QStringLiteral("CB_S"), t, db::Write::Delete); };
    b.beforePost = beforePost;
    b.beforeCancel = beforeCancel;
    b.afterCancel = afterCancel;
    auto refreshList = [&data](db::Table&) {
        if (data.bakiye_2().isActive())
            data.bakiye_2().refreshLater();
    };
    b.afterPost = refreshList;
    b.afterDelete = refreshList;

    // The movement report's subtotal buffer starts every row at zero.
    data.ch_tmp().afterInsert = [](db::Table& t) {
        for (const char* f : {"TOPLAMBORC", "TOPLAMALACAK", "TOPLAMBAKIYE"})
            t.fieldByName(QString::fromLatin1(f)).setAsFloat(0.0);
        t.fieldByName("BAKIYETUR").setAsString(QStringLiteral("SIFIR"));
    };

    // The carry-over view: the arithmetic only.
    data.bakiye_devir().beforePost = [](db::Table& t) { applyBalanceArithmetic(t); };
}

} // namespace accounts
