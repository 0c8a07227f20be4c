// Rules of the account movements (c_hrkt): insert defaults, the edit guards, the checks and
// derived fields before a post, the balance recompute, currency use counts and last-movement
// date after a post, and the delete guard.

#include <QDateTime>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "accounts/counter_values.h"
#include "accounts/field_names.h"
#include "accounts/movement_memory.h"
#include "accounts/movement_post.h"
#include "accounts/movement_words.h"
#include "accounts/record_changed.h"
#include "accounts/rule_context.h"
#include "accounts/rules/rules.h"

#include <utility>
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/money_rounding.h"
#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/company_settings.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/transaction.h"
#include "platform/scoped_value.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;
using platform::FlagGuard;

// Drops the milliseconds, so 09:15:42.870 becomes 09:15:42. The movement time and the collection
// time are both cut this way.
QTime wholeSeconds(const QTime& time)
{
    return QTime(time.hour(), time.minute(), time.second());
}

// Stops an edit or delete of a movement that another section made, told by ISLENDIGI_YER, and
// names the section to use. It acts only while the movement form is open, so program code working
// without the form can still change such rows. Other origins pass.
void originGuard(db::Table& t)
{
    if (!ruleContext().movementForm)
        return;
    const QString origin = t.fieldByName("ISLENDIGI_YER").asString();
    const QString tail = QStringLiteral("İşlenmiştir.\r\rVerilerde Tutarsızlık Olmaması İçin Düzenleme ve \rSilme "
                                        "İşleminizi ");
    if (origin == QStringLiteral("F"))
        refuse(QStringLiteral("Bilgi"),
               QStringLiteral("Bu Hareket Faturadan ") + tail + QStringLiteral("Fatura Bölümünden Yapmalısınız."));
    if (origin == QStringLiteral("T"))
        refuse(QStringLiteral("Bilgi"),
               QStringLiteral("Bu Hareket Taksitten ") + tail + QStringLiteral("Taksit Bölümünden Yapmalısınız."));
    if (origin == QStringLiteral("U") || origin == QStringLiteral("Ü"))
        refuse(QStringLiteral("Bilgi"),
               QStringLiteral("Bu Hareket Üretimden ") + tail + QStringLiteral("Üretim Bölümünden Yapmalısınız."));
}

// Takes a copy of the row in beforeEdit, before a field can change. afterPostWork compares its
// symbol with the new one for the use counts, and beforeDelete reads the symbol from here when a
// row is deleted during an edit.
void remember(db::Table& t)
{
    RememberedMovement& r = rememberedMovement();
    r = {};
    r.symbol = t.fieldByName("DOVIZ_SIMGE").asString();
    r.buying = t.fieldByName("DVZ_ALIS").asFloat();
    r.selling = t.fieldByName("DVZ_SATIS").asFloat();
    r.balanceSymbol = t.fieldByName("H_PARABIRIMI").asString();
    r.direction = t.fieldByName("TUTAR_TUR").displayText();
    r.kind = t.fieldByName("ISL_TUR").asString();
    r.date = t.fieldByName("ISL_TRH").value();
    r.time = t.fieldByName("ISL_SAAT").value();
    r.amount = t.fieldByName("H_TUTAR").value();
    r.account = t.fieldByName("CARINO").asFloat();
}

db::Table& settings()
{
    return core::Data().i_ayar();
}

void afterInsert(db::Table& t)
{
    {
        // Both flags are raised for this block, which sets ISL_TRH, ISL_SAAT, DVZ_ALIS and
        // DVZ_SATIS, fields whose onChange hooks deal with rates. They end at the closing brace,
        // so the DOVIZ_SIMGE set further down runs its hook without them.
        FlagGuard quietCounter(karsilik_hesabini_durdur);
        FlagGuard quietRates(kur_aramasini_durdur);
        t.fieldByName("TUTAR_TUR").setAsBoolean(true);
        t.fieldByName("ISL_TRH").setAsDate(QDate::currentDate());
        t.fieldByName("ISL_SAAT").setAsTime(wholeSeconds(QTime::currentTime()));
        t.fieldByName("ISL_TUR").setAsString(QStringLiteral("Nakit"));
        t.fieldByName("ISLEM").setAsBoolean(true);
        t.fieldByName("DVZ_ALIS").setAsFloat(0.0);
        t.fieldByName("DVZ_SATIS").setAsFloat(0.0);
        t.fieldByName(fields::kCollected).setAsBoolean(false);
    }
    t.fieldByName("HESAP").setAsBoolean(false);
    // The new row gets the offered code here, while the number is raised in beforePost. An insert
    // that is cancelled does not get that far.
    core::takeOfferedCode(settings(), core::CodeBlock::CH, t.fieldByName("HRKT_KODU"));
    const QString usual = core::Data().cari().isEmpty()
        ? QString()
        : core::Data().cari().fieldByName("COK_KULLANDIGI_DVZ_BIRIMI").asString();
    t.fieldByName("DOVIZ_SIMGE").setAsString(usual);
    // With a usual currency the movement starts as a foreign one: HESAP on makes balanceAmount
    // take DOVIZ_TUTAR and DOVIZ_SIMGE. Without one, HESAP stays off and KPB_TUTAR counts in the
    // own currency.
    if (!usual.isEmpty()) {
        t.fieldByName("DOVIZLI_ISLEM").setAsBoolean(true);
        t.fieldByName("ISLEM").setAsBoolean(false);
        t.fieldByName("HESAP").setAsBoolean(true);
    }
}

// Steps 1 and 2: a foreign amount, and a movement that counts in a foreign balance, need a known
// currency symbol.
void checkCurrency(db::Table& t)
{
    const QString symbol = t.fieldByName("DOVIZ_SIMGE").asString();
    if (t.fieldByName("DOVIZ_TUTAR").asFloat() > 0) {
        if (symbol.isEmpty())
            refuse(QStringLiteral("Dikkat"), QStringLiteral("Döviz Simgesini Girmediniz! "));
        if (!isKnownCurrency(symbol))
            refuse(QStringLiteral("Uyarı"),
                   QStringLiteral("Belirttiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "));
    }
    // Needed beside the first test because that one looks only at amounts above zero. With a
    // DOVIZ_TUTAR of 0 and HESAP on, the symbol still becomes H_PARABIRIMI and so selects the
    // balance row.
    if (t.fieldByName("HESAP").asBoolean()) {
        if (symbol.isEmpty())
            refuse(QStringLiteral("Dikkat"),
                   QStringLiteral("Tutarın Döviz Hesabına İşlenebilmesi İçin Döviz Simgesini Giriniz! "));
        if (!isKnownCurrency(symbol))
            refuse(QStringLiteral("Uyarı"),
                   QStringLiteral("Tutarın Döviz Hesabına İşlenebilmesi İçin,\rDöviz "
                                  "Kayıtlarınızda Varolan Bir Döviz Simgesi Seçiniz! "));
    }
}

void checkRequired(db::Table& t)
{
    if (t.fieldByName("ISL_TUR").isNull())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Hareketin İşlem Türünü Girmediniz! "));
    if (t.fieldByName("ISL_TRH").isNull())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Hareketin İşlem Tarihini Girmediniz! "));
    if (t.fieldByName("ISL_SAAT").isNull())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Hareketin İşlem Saatini Girmediniz! "));
}

// Step 6: cheques and bonds need their document number.
void checkDocumentNumber(db::Table& t)
{
    const QString kind = core::upperAsciiOnly(t.fieldByName("ISL_TUR").asString());
    if ((kind != QStringLiteral("ÇEK") && kind != QStringLiteral("SENET")) || !t.fieldByName("EVRAKNO").isNull())
        return;
    tell(QStringLiteral("Uyarı"),
         QStringLiteral("Çek - Senet Kayıtlarında \"Evrak Numarası\" Alanı Doldurulmalıdır ! "));
    // A bond without a number gets further help on the movement form. For a debit the user is
    // advised to pick the bond from the list; for a credit a number can be drawn from the counter.
    if (ruleContext().movementForm && kind == QStringLiteral("SENET")) {
        if (t.fieldByName("TUTAR_TUR").asBoolean()) {
            tell(
                QStringLiteral("Bilgi"),
                QStringLiteral("Başkasına vereceğimiz bu senedi; SEÇ butonu aracılığıyla seçmenizi "
                               "öneririz!\r\rEğer bu senet \"Verebileceğimiz Senetler\" bölümünde görünmüyorsa;\r- "
                               "Programa Girişi Yapılmamış Olabilir. (Alacaklandırılmamıştır)\r- Girişi Yapılmış "
                               "Ancak, Evrak Numarası Girilememiş Olabilir.\r\rSenedin Girişinin Yapılıp-Yapılmadığını "
                               "Kontol Etmenizi Öneririz.."));
        } else if (ui::messages().question(QStringLiteral("Onayla"),
                                           QStringLiteral("Gelen bu senede otomatik \"Evrak Numarası\" vermek ister "
                                                          "misiniz ? "),
                                           ui::Buttons::YesNoCancel)
                   == ui::Answer::Yes) {
            db::Table& d = core::Data().dty_ayar();
            d.edit();
            db::Field& counter = d.fieldByName(core::invoice_default_fields::kNoteNumberCounter);
            // A counter at zero or below starts at 1, otherwise it goes up by one: 0 gives 1, 41
            // gives 42. The settings row is posted before the number goes into the movement.
            counter.setAsInteger(counter.asInteger() <= 0 ? 1 : counter.asInteger() + 1);
            d.post();
            t.fieldByName("EVRAKNO").setAsString(QString::number(counter.asInteger()));
        }
    }
    // The post stops even when a number has just been filled in. EVRAKNO is then no longer null,
    // so the next post of the same row passes this step.
    throw db::Abort();
}

// Step 7: another movement of the same direction with the same document number (information).
void duplicateDocumentHint(db::Table& t)
{
    const QString number = t.fieldByName("EVRAKNO").asString();
    if (!core::invoiceSettings(settings()).repeatedDocumentNumberNotice || number.isEmpty())
        return;
    const bool debit = t.fieldByName("TUTAR_TUR").asBoolean();
    // A stored blank direction is searched as credit, in line with shareOf. The IS NOT on the key
    // leaves out the movement being posted and still works for a new row whose key is NULL, where
    // a plain <> would match nothing.
    const bool found = scalar(QStringLiteral("SELECT 1 FROM c_hrkt WHERE COALESCE(TUTAR_TUR, 0) = ? AND EVRAKNO = ? "
                                             "AND AUTO_CHAREKETNO IS NOT ? LIMIT 1"),
                              {debit ? 1 : 0, number, t.fieldByName("AUTO_CHAREKETNO").value()})
                           .isValid();
    if (!found)
        return;
    tell(QStringLiteral("Bilgi"),
         QStringLiteral("Evrak Numarası: ") + QStringLiteral("'") + number + QStringLiteral("'") + QStringLiteral("\r")
             + (debit ? QStringLiteral(" olan başka bir borçlanma kaydının daha olduğu tespit edilmiştir!")
                      : QStringLiteral(" olan başka bir alacaklanma kaydının daha olduğu tespit edilmiştir!"))
             + QStringLiteral("\r\r") + QStringLiteral("Cari > Cari Hareket Raporu bölümünde;") + QStringLiteral("\r")
             + QStringLiteral("Evrak No alanına ") + number + QStringLiteral(" yazarak,") + QStringLiteral("\r")
             + QStringLiteral("hangi kayıtlarda kullanıldığını filtreleyebilirsiniz.."));
}

// Keeps kCollectedAt in step with kCollected. A collected movement without VADE_TRH gets today and
// the present time; one with a date but no time gets the time alone; one with both is left as it
// is. When the mark is off the time is cleared, but VADE_TRH stays.
void collection(db::Table& t)
{
    const QTime now = wholeSeconds(QTime::currentTime());
    db::Field& time = t.fieldByName(fields::kCollectedAt);
    if (t.fieldByName(fields::kCollected).asBoolean()) {
        db::Field& due = t.fieldByName("VADE_TRH");
        if (due.isNull()) {
            due.setAsDate(QDate::currentDate());
            time.setAsTime(now);
        } else if (time.isNull()) {
            time.setAsTime(now);
        }
    } else if (!time.isNull()) {
        time.clear();
    }
}

void normaliseAndCopy(db::Table& t)
{
    // Filling DVZ_ALIS or DVZ_SATIS below fires their onChange hooks, so the flag is up for the
    // whole function.
    FlagGuard quiet(karsilik_hesabini_durdur);
    if (t.fieldByName("ISLEM").isNull())
        t.fieldByName("ISLEM").setAsBoolean(true);
    if (t.fieldByName("HESAP").isNull())
        t.fieldByName("HESAP").setAsBoolean(false);
    // A blank direction becomes debit at this point, so after a post the row has a definite side.
    if (t.fieldByName("TUTAR_TUR").isNull())
        t.fieldByName("TUTAR_TUR").setAsBoolean(true);
    if (t.fieldByName("DVZ_ALIS").isNull())
        t.fieldByName("DVZ_ALIS").setAsFloat(0.0);
    if (t.fieldByName("DVZ_SATIS").isNull())
        t.fieldByName("DVZ_SATIS").setAsFloat(0.0);
    // The account texts are copied from the record cari stands on, which therefore has to be the
    // account of this movement. With cari empty the movement keeps the texts it has.
    db::Table& cari = core::Data().cari();
    if (cari.isEmpty())
        return;
    t.fieldByName("CARIKODU").setAsString(cari.fieldByName("CARIKODU").asString());
    t.fieldByName("CARIOZKOD1").setAsString(cari.fieldByName("OZKOD1").asString());
    t.fieldByName("CARIOZKOD2").setAsString(cari.fieldByName("OZKOD2").asString());
    t.fieldByName("CARIGRUBU").setAsString(cari.fieldByName("GRUBU").asString());
    t.fieldByName("CARIADISOYADI")
        .setAsString(cari.fieldByName("ADI").asString() + QStringLiteral(" ") + cari.fieldByName("SOYADI").asString());
    t.fieldByName("CARITICUNVANI").setAsString(cari.fieldByName("TICARIUNVANI").asString());
}

void balanceAmount(db::Table& t)
{
    // The amounts are stored as they show, at the decimals the company keeps their currency at: a
    // typed or copied amount with more decimals keeps none of them in the balance.
    const core::MoneyDecimals decimals = moneyDecimals();
    for (const auto& [name, places] : {std::pair{"KPB_TUTAR", decimals.own}, std::pair{"DOVIZ_TUTAR", decimals.foreign}}) {
        db::Field& f = t.fieldByName(QString::fromLatin1(name));
        // A field is written only when rounding changes it, which spares needless change events,
        // and a null amount stays null instead of turning into 0. At two decimals 12.3456 becomes
        // 12.35.
        if (const double shown = core::roundedMoney(f.asFloat(), places); !f.isNull() && shown != f.asFloat())
            f.setAsFloat(shown);
    }
    // Comes after the rounding, so the balance gets the rounded amount. With HESAP on, a
    // DOVIZ_TUTAR of 100 in $ gives an H_TUTAR of 100 and an H_PARABIRIMI of $; with HESAP off,
    // KPB_TUTAR and the own symbol are taken.
    if (t.fieldByName("HESAP").asBoolean()) {
        t.fieldByName("H_TUTAR").setValue(t.fieldByName("DOVIZ_TUTAR").value());
        t.fieldByName("H_PARABIRIMI").setAsString(t.fieldByName("DOVIZ_SIMGE").asString());
    } else {
        t.fieldByName("H_TUTAR").setValue(t.fieldByName("KPB_TUTAR").value());
        t.fieldByName("H_PARABIRIMI").setAsString(ownCurrencySymbol());
    }
}

// The wording is made from the display text of the copy field, whose two-decimal format is set in
// installMovementRules, and not from the raw number. It needs H_TUTAR and H_PARABIRIMI, so
// balanceAmount must have run.
void words(db::Table& t)
{
    db::Field& copy = t.fieldByName(fields::kAmountCopy);
    copy.setValue(t.fieldByName("H_TUTAR").value());
    t.fieldByName(fields::kAmountInWords).setAsString(
        amountInWordsText(copy.displayText(), t.fieldByName("H_PARABIRIMI").asString()));
}

// A movement's debit and credit in its balance row, as stored (the values read when its edit
// began) or as it is now. A blank direction counts as credit.
struct Share {
    // False in a default Share, which stands for a new movement: there is no earlier amount to
    // take back from a balance.
    bool stored = false;
    double account = 0.0;
    QString symbol;
    MovementSums sums;
};

// The amount goes to one side and the other is zero: 250 as debit gives debit 250 and credit 0.
// With stored set, the values from before the edit are read, so unsaved typing does not affect
// what is taken back.
Share shareOf(db::Table& t, bool stored)
{
    auto value = [&](const char* name) {
        return stored ? t.fieldByName(name).oldValue() : t.fieldByName(name).value();
    };
    const double amount = value("H_TUTAR").toDouble();
    const bool debit = value("TUTAR_TUR").toBool();
    return {true,
            value("CARINO").toDouble(),
            value("H_PARABIRIMI").toString(),
            {debit ? amount : 0.0, debit ? 0.0 : amount}};
}

// What the stored row held before this post or delete: its balance moves by the difference.
Share& storedShare()
{
    // There is one slot for the whole program. A before hook fills it and the matching after hook
    // empties it, so the writes of two movements must not be interleaved.
    static Share share;
    return share;
}

// Subtracting from an empty MovementSums turns the sign, which is how an old movement is taken
// back: debit 250 and credit 0 become -250 and 0.
MovementSums operator-(const MovementSums& a, const MovementSums& b)
{
    return {a.debit - b.debit, a.credit - b.credit};
}

// A share without a symbol belongs to no balance row and is passed over.
void moveBalance(const Share& share, const MovementSums& change)
{
    if (!share.symbol.isEmpty())
        moveAccountBalance(share.symbol, share.account, change);
}

// The order is part of the rule. The checks that can refuse come first, blank rates are filled
// before the counter value is derived from the row, and balanceAmount copies the amounts after
// that. words needs the copied amount. counterValue lets postMovement skip the deriving step when
// the caller brings its own value.
void beforePost(db::Table& t, CounterValue counterValue)
{
    const bool inserting = t.state() == db::DataSetState::Insert;
    checkCurrency(t);
    checkRequired(t);
    checkDocumentNumber(t);
    duplicateDocumentHint(t);
    t.fieldByName(inserting ? fields::kMovementSavedBy : fields::kMovementChangedBy).setAsString(core::loggedInUserName());
    collection(t);
    normaliseAndCopy(t);
    if (counterValue == CounterValue::Derived)
        ch_karsilik_tutarini_hesapla(t);
    balanceAmount(t);
    movementRecordChangedCheck(t);
    words(t);
    // Raised for new rows only, and after the checks, so a movement they refuse does not use up a
    // code number.
    if (inserting)
        core::raiseCodeNumber(settings(), core::CodeBlock::CH);
    // What the stored row held: its balance moves by the difference after the write.
    storedShare() = inserting ? Share{} : shareOf(t, true);
}

// Adds to the use counter of a currency card, taking a NULL counter as 0. COLLATE BINARY keeps the
// match exact, so usd does not count for USD. A blank symbol is ignored, which lets callers pass
// the old symbol of a new movement; the card views are refreshed just when a card was changed.
void countUse(const QString& symbol, int change)
{
    if (symbol.isEmpty())
        return;
    const qint64 changed =
        execute(QStringLiteral("UPDATE dvz_brm SET KULLANILDIGI_CH_SAYISI = COALESCE(KULLANILDIGI_CH_SAYISI, 0) + ? "
                               "WHERE SIMGESI = ? COLLATE BINARY"),
                {change, symbol});
    if (changed > 0) {
        for (db::Table* view : {&core::Data().dvz_brm(), &core::Data().dvz_brm_2()})
            if (view->isActive())
                view->refresh();
    }
}

// Writes to the record cari stands on and does not look at the account itself. Callers must first
// compare AUTO_CARINO with the account of the movement.
void setLastMovementDate(const QDate& date)
{
    db::Table& cari = core::Data().cari();
    db::WritePermit program(cari, db::Write::Edit);
    cari.edit();
    cari.fieldByName(fields::kLastMovementDate).setAsDate(date);
    cari.post();
}

void refreshViews()
{
    if (appState().flag(cari_excelden_aktariliyor))
        return; // the import refreshes them once when it ends
    for (db::Table* view : {&core::Data().c_hrkt_2(), &core::Data().c_hrkt_3()})
        if (view->isActive())
            view->refreshLater();
}

void afterPostWork(db::Table& t, const RememberedMovement& old)
{
    const double account = t.fieldByName("CARINO").asFloat();
    const QString balanceSymbol = t.fieldByName("H_PARABIRIMI").asString();
    const QString symbol = t.fieldByName("DOVIZ_SIMGE").asString();
    const QDate date = t.fieldByName("ISL_TRH").asDate();

    // Taking the share out empties the slot, so it cannot be applied a second time. If this work
    // fails, the beforePost of the next attempt fills the slot again.
    const Share before = std::exchange(storedShare(), {});
    // Balance, use counts and last movement date belong to one transaction. An exception on the
    // way leaves before the commit at the end, so they are not committed half done.
    db::Transaction transaction(companyDatabase(), db::Transaction::Kind::Joined);
    if (!appState().flag(bakiye_guncellemesini_durdur)) {
        refreshViews();
        // The balance rows move by the difference of the old and the new movement.
        const Share now = shareOf(t, false);
        // Within one balance row the difference is enough: debit 100 changed to debit 150 moves it
        // by 50. If the account or currency changed, the new row gets the full new amount and the
        // old row gives back the full old one: from 100 $ to 80 €, € goes up by 80 and $ down by
        // 100. An insert has just the first half.
        if (before.stored && before.account == now.account && before.symbol == now.symbol) {
            moveBalance(now, now.sums - before.sums);
        } else {
            moveBalance(now, now.sums);
            if (before.stored)
                moveBalance(before, MovementSums{} - before.sums);
        }
    }
    // For a new movement the remembered symbol is empty, so the -1 does nothing and only the +1
    // counts. An edit that keeps its symbol changes neither counter.
    if (old.symbol != symbol) {
        countUse(old.symbol, -1);
        countUse(symbol, +1);
    }
    db::Table& cari = core::Data().cari();
    // The date is moved here only when cari stands on the account of this movement, and only
    // forward. A movement dated before the present last date leaves it as it is.
    if (!cari.isEmpty() && cari.fieldByName("AUTO_CARINO").asFloat() == account) {
        db::Field& last = cari.fieldByName(fields::kLastMovementDate);
        if (date.isValid() && (last.isNull() || last.asDate() < date))
            setLastMovementDate(date);
    }
    transaction.commit();
}

// The memory of the edit is emptied; a failure rolls the post back and leaves the row in edit, so
// the memory comes back for the next post of the same edit.
void afterPost(db::Table& t)
{
    const RememberedMovement old = rememberedMovement();
    rememberedMovement() = {};
    try {
        afterPostWork(t, old);
    } catch (...) {
        rememberedMovement() = old;
        throw;
    }
}

void beforeDelete(db::Table& t)
{
    requireRight(QStringLiteral("CH_S"), t, db::Write::Delete);
    originGuard(t);
    if (t.deletesAsking()
        && ui::messages().question(QStringLiteral("Onayla"),
                                   QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                   ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        throw db::Abort();
    // A delete can come in the middle of an edit. The fields then hold unsaved input, so symbol,
    // balance currency and date are taken from the values the edit started with.
    const bool editing = t.state() == db::DataSetState::Edit;
    const QString storedSymbol = editing ? rememberedMovement().symbol : t.fieldByName("DOVIZ_SIMGE").asString();
    RememberedMovement& r = rememberedMovement();
    r.balanceSymbol =
        editing ? t.fieldByName("H_PARABIRIMI").oldValue().toString() : t.fieldByName("H_PARABIRIMI").asString();
    r.date = editing ? t.fieldByName("ISL_TRH").oldValue() : t.fieldByName("ISL_TRH").value();
    r.account = t.fieldByName("CARINO").asFloat();
    storedShare() = shareOf(t, editing);
    // The use count falls here, while the symbol is still at hand; the balance follows in
    // afterDelete, after the row is gone.
    countUse(storedSymbol, -1);
}

// Finishes what beforeDelete prepared. Both memories are emptied before the flag is tested, so a
// delete that skips the balance work leaves nothing behind for the next movement.
void afterDelete(db::Table&)
{
    const RememberedMovement old = rememberedMovement();
    rememberedMovement() = {};
    const Share deleted = std::exchange(storedShare(), {});
    if (appState().flag(bakiye_guncellemesini_durdur))
        return;
    db::Transaction transaction(companyDatabase(), db::Transaction::Kind::Joined);
    refreshViews();
    // The movement is taken back by its negative: a deleted credit of 80 moves the credit side by
    // -80.
    if (deleted.stored)
        moveBalance(deleted, MovementSums{} - deleted.sums);
    db::Table& cari = core::Data().cari();
    if (!cari.isEmpty() && cari.fieldByName("AUTO_CARINO").asFloat() == old.account) {
        db::Field& last = cari.fieldByName(fields::kLastMovementDate);
        const QDate deleted = old.date.toDate();
        // The last date needs a new look only if the deleted movement carried it. With another
        // date, the movement that set the last date is untouched.
        if (deleted.isValid() && last.asDate() == deleted) {
            const QVariant latest =
                scalar(QStringLiteral("SELECT MAX(ISL_TRH) FROM c_hrkt WHERE CARINO = ?"), {old.account});
            // An empty maximum has two causes. If the account has no movement left, the date falls
            // back to KAYITTARIHI; if movements remain but none has a date, the last date is left
            // as it is.
            if (!latest.isValid() || latest.toString().isEmpty()) {
                if (!scalar(QStringLiteral("SELECT 1 FROM c_hrkt WHERE CARINO = ? LIMIT 1"), {old.account}).isValid())
                    setLastMovementDate(cari.fieldByName("KAYITTARIHI").asDate());
            } else {
                setLastMovementDate(QDate::fromString(latest.toString(), QStringLiteral("yyyy-MM-dd")));
            }
        }
    }
    transaction.commit();
}

// A bank name typed on the open movement screen that is not in the bank list may be added to it.
void bankNameChanged(db::Field& field)
{
    const QString bank = field.asString();
    if (!ruleContext().movementForm || bank.isEmpty())
        return;
    if (scalar(QStringLiteral("SELECT 1 FROM c_grup WHERE ALPHA4 = ? LIMIT 1"), {bank}).isValid())
        return;
    if (ui::messages().question(QStringLiteral("Soru"),
                                QStringLiteral("Bu Banka Adı, Banka Adı Kayıtlarınızda Mevcut Değil!\rŞimdi Eklemek "
                                               "İster Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // The new c_grup row carries the bank name in ALPHA4 and nothing else. If c_grup is open, it
    // is read again so that the name shows up there.
    execute(QStringLiteral("INSERT INTO c_grup (ALPHA4) VALUES (?)"), {bank});
    if (core::Data().c_grup().isActive())
        core::Data().c_grup().refresh();
}

} // namespace

void installMovementRules(core::TData& data)
{
    db::Table& c = data.c_hrkt();
    c.beforeInsert = [](db::Table& t) {
        requireRight(QStringLiteral("CH_E"), t, db::Write::Insert);
        // Emptying the memory keeps values of an earlier edit away from the new row. afterPostWork
        // then sees an empty old symbol and counts the currency of the new movement once.
        rememberedMovement() = {};
    };
    c.afterInsert = afterInsert;
    c.beforeEdit = [](db::Table& t) {
        requireRight(QStringLiteral("CH_D"), t, db::Write::Edit);
        originGuard(t);
        remember(t);
    };
    c.beforePost = [](db::Table& t) { beforePost(t, CounterValue::Derived); };
    c.afterPost = afterPost;
    c.beforeDelete = beforeDelete;
    c.afterDelete = afterDelete;

    // words reads the display text of this field, so changing the format also changes the text
    // handed to amountInWordsText.
    c.fieldByName(fields::kAmountCopy).setDisplayFormat(QStringLiteral("0.00;-0.00"));
    auto rateCheck = [&c](db::Field&) { ch_bu_harekete_ait_dovizkuru_ILE_islem_ani_gecerli_dovizkuru_kontrolu(c); };
    for (const char* name : {"DOVIZ_SIMGE", "ISL_TRH", "ISL_SAAT"})
        c.fieldByName(name).onChange = rateCheck;
    c.fieldByName(fields::kBankName).onChange = bankNameChanged;

    // The transfer reads the movements of its date range while its screen is open.
    data.c_hrkt_wtransfer().setOnFilterRecord(
        [](db::Table& t) {
            // Outside a transfer the filter lets the whole table through. During one, both end
            // dates are included, and a movement without a valid date is left out.
            if (!core::ruleContext().branchTransfer)
                return true;
            const QDate date = t.fieldByName("ISL_TRH").asDate();
            return date.isValid() && date >= core::ruleContext().transferFrom
                && date <= core::ruleContext().transferTo;
        },
        {QStringLiteral("ISL_TRH")});
    // The flag tells rateChanged which rate was edited: true for DVZ_ALIS, false for DVZ_SATIS.
    c.fieldByName("DVZ_ALIS").onChange = [&c](db::Field&) { rateChanged(c, true); };
    c.fieldByName("DVZ_SATIS").onChange = [&c](db::Field&) { rateChanged(c, false); };
}

void postMovement(db::Table& c_hrkt, CounterValue counterValue)
{
    // db::Table::post takes no arguments: the one post runs the movement rules with the
    // counter-value step as asked, the view's own rule (every other writer's post derives it) is
    // back in place after it, also when the post fails. A view without the rules posts as it is.
    if (!c_hrkt.beforePost) {
        c_hrkt.post();
        return;
    }
    const platform::ScopedValue<std::function<void(db::Table&)>> rules(
        c_hrkt.beforePost, [counterValue](db::Table& t) { beforePost(t, counterValue); });
    c_hrkt.post();
}

} // namespace accounts
