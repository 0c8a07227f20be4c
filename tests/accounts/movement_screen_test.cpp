// The account movement screen and its rules: the row it starts for each request, the buttons and
// required document number of each kind, the amounts typed in either currency, the cheques and
// bonds in hand the picker offers and what it copies, and a quote in a document number.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "accounts/account_flags.h"
#include "accounts/cheque_picker.h"
#include "accounts/forms/c_hrkt_U.h"
#include "accounts/forms/cek_senet_sorgu_U.h"
#include "accounts/movement_entry.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/query.h"
#include "ui/db_combo_box.h"

namespace kvtest {
namespace {

using platform::appState;
using platform::FlagGuard;

db::Field& fld(const db::DataSet& t, const char* name)
{
    return t.fieldByName(QLatin1String(name));
}

class MovementScreen : public ::testing::Test, public AccountsFixture {
protected:
    // A posted movement of the current account with the given kind, direction and document.
    void addDocument(const QString& kind, bool debit, const QString& number, bool collected = false,
                     double amount = 100)
    {
        db::WritePermit mayAdd(c_hrkt(), db::Write::Insert);
        c_hrkt().append();
        fld(c_hrkt(), "TUTAR_TUR").setAsBoolean(debit);
        fld(c_hrkt(), "ISL_TUR").setAsString(kind);
        fld(c_hrkt(), "EVRAKNO").setAsString(number);
        fld(c_hrkt(), "LOGICAL1").setAsBoolean(collected);
        fld(c_hrkt(), "KPB_TUTAR").setAsFloat(amount);
        fld(c_hrkt(), "ACIKLAMA").setAsString("Not");
        c_hrkt().post();
    }
    int movements() { return accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(); }
};

// Each request of an opener, on an account with or without movements and with or without CH_E:
// the row the screen starts and its direction.
TEST_F(MovementScreen, TheRowStartedForEachRequest)
{
    using accounts::MovementRequest;
    struct Case {
        const char* what;
        MovementRequest request;
        bool hasMovements;
        bool mayAdd;
        accounts::StartedMovement started;
        bool debit; // of the started row
    };
    const std::vector<Case> cases = {
        {"collection", MovementRequest::Collection, true, true, accounts::StartedMovement::Collection, false},
        {"payment", MovementRequest::Payment, true, true, accounts::StartedMovement::Payment, true},
        {"new movement", MovementRequest::NewMovement, true, true, accounts::StartedMovement::NewMovement, true},
        {"no request, no movements", MovementRequest::None, false, true, accounts::StartedMovement::FirstMovement,
         true},
        {"no request, movements", MovementRequest::None, true, true, accounts::StartedMovement::None, false},
        {"collection without CH_E", MovementRequest::Collection, true, false, accounts::StartedMovement::None, false},
        {"no movements without CH_E", MovementRequest::None, false, false, accounts::StartedMovement::None, false},
    };
    const double withMovements = addAccount("Dolu Ticaret");
    addDocument("Nakit", true, {});
    const double empty = addAccount("Boş Ticaret");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cari().locate("AUTO_CARINO", {c.hasMovements ? withMovements : empty}));
        core::RightsScope rights([&c](const QString& right) { return right != "CH_E" || c.mayAdd; });
        EXPECT_EQ(accounts::startRequestedMovement(data(), c.request), c.started);
        if (c.started == accounts::StartedMovement::None) {
            EXPECT_EQ(c_hrkt().state(), db::DataSetState::Browse);
            continue;
        }
        ASSERT_EQ(c_hrkt().state(), db::DataSetState::Insert);
        EXPECT_EQ(fld(c_hrkt(), "TUTAR_TUR").asBoolean(), c.debit);
        EXPECT_EQ(fld(c_hrkt(), "ISL_TUR").asString(), "Nakit");
        EXPECT_EQ(fld(c_hrkt(), "CARINO").asFloat(), cari().fieldByName("AUTO_CARINO").asFloat());
        c_hrkt().cancel();
    }
}

// Each kind: the button beside it, the bank panel, and whether a save without a document number is
// refused by the movement rules.
TEST_F(MovementScreen, KindsTheirButtonsAndTheirRequiredDocumentNumber)
{
    struct Case {
        QString kind;
        bool debit;
        bool pickShown;
        QString caption;
        bool bankPanel;
        bool needsNumber;
    };
    const std::vector<Case> cases = {
        {"Nakit", true, false, "SEÇ", false, false},      {"Çek", true, true, "SEÇ", false, true},
        {"Çek", false, false, "SEÇ", false, true},        {"Senet", true, true, "SEÇ", false, true},
        {"senet", false, false, "SEÇ", false, true},      {"Taksit", true, true, "TAKSİT", false, false},
        {"Taksit", false, true, "TAKSİT", false, false},  {"Banka", false, false, "SEÇ", true, false},
        {"Kredi Kartı", true, false, "SEÇ", true, false}, {"Dekont", false, false, "SEÇ", false, false},
    };
    addAccount("Ali Ticaret");
    Tc_hrkt_F screen(data());
    showActive(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + (c.debit ? " borç" : " alacak")).toStdString());
        const accounts::KindButtons buttons = accounts::kindButtons(c.debit, c.kind);
        EXPECT_EQ(buttons.pickShown, c.pickShown);
        EXPECT_EQ(buttons.bankPanel, c.bankPanel);

        db::WritePermit mayAdd(c_hrkt(), db::Write::Insert);
        c_hrkt().append();
        fld(c_hrkt(), "TUTAR_TUR").setAsBoolean(c.debit);
        // The hint of "Taksit" comes once per showing, as the kind is typed.
        if (c.kind == "Taksit" && !appState().flag(accounts::taksit_bilgisi_gosterildi))
            boxes->expectMessage(ui::Answer::Ok, {.title = "BİLGİ"});
        fld(c_hrkt(), "ISL_TUR").setAsString(c.kind);
        fld(c_hrkt(), "KPB_TUTAR").setAsFloat(50);
        screen.applyKindRules();
        QPushButton* pick = screen.button("oxButton_cek_senet_sec");
        EXPECT_EQ(pick->isVisibleTo(&screen), c.pickShown);
        EXPECT_EQ(pick->text(), c.caption);
        EXPECT_EQ(screen.bankPanel()->isVisibleTo(&screen), c.bankPanel);
        EXPECT_EQ(screen.button("SpeedButton_makbuz")->text(), accounts::receiptCaption(c.debit));
        if (c.needsNumber) {
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "Uyarı", .text = "Çek - Senet Kayıtlarında \"Evrak Numarası\" Alanı Doldurulmalıdır ! "});
            // On the open screen a bond adds its advice: a given bond is picked, a received one may
            // take the next automatic number.
            if (c.kind.toUpper() == "SENET" && c.debit)
                boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
            if (c.kind.toUpper() == "SENET" && !c.debit)
                boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
            EXPECT_THROW(c_hrkt().post(), db::Abort);
            fld(c_hrkt(), "EVRAKNO").setAsString("N-1");
        }
        c_hrkt().post();
    }
    // The "Taksit" hint is shown once per showing.
    EXPECT_TRUE(appState().flag(accounts::taksit_bilgisi_gosterildi));
}

// The amounts typed in either currency, the entry-mode switch and the currency choice.
TEST_F(MovementScreen, TypedAmountsFollowTheRatesOfTheRow)
{
    addAccount("Döviz Ticaret");
    db::Table& t = c_hrkt();
    db::WritePermit mayAdd(t, db::Write::Insert);
    const auto fresh = [&](const QString& symbol, double buying, double selling) {
        if (t.isEditing())
            t.cancel();
        t.append();
        const FlagGuard quiet(accounts::kur_aramasini_durdur);
        fld(t, "DOVIZ_SIMGE").setAsString(symbol);
        fld(t, "DVZ_ALIS").setAsFloat(buying);
        fld(t, "DVZ_SATIS").setAsFloat(selling);
    };
    struct Typed {
        const char* what;
        QString symbol;
        double buying, selling;
        bool own; // typed in the own-amount edit
        QString text;
        const char* other;              // the field that follows
        std::optional<double> expected; // nullopt: left as it was
    };
    const std::vector<Typed> cases = {
        {"own, zero selling rate", "USD", 34, 0, true, "100", "DOVIZ_TUTAR", 0.0},
        {"own, known currency", "USD", 34, 40, true, "100", "DOVIZ_TUTAR", 2.5},
        {"own, unknown currency", "GBP", 34, 40, true, "100", "DOVIZ_TUTAR", 0.0},
        {"own, emptied", "USD", 34, 40, true, "", "DOVIZ_TUTAR", 0.0},
        {"own, a lone minus is no value yet", "USD", 34, 40, true, "-", "DOVIZ_TUTAR", std::nullopt},
        {"own, a lone comma is no value yet", "USD", 34, 40, true, ",", "DOVIZ_TUTAR", std::nullopt},
        {"foreign, buying rate", "USD", 34, 40, false, "10", "KPB_TUTAR", 340.0},
        {"foreign, decimal comma", "USD", 34, 40, false, "2,5", "KPB_TUTAR", 85.0},
        {"foreign, unknown currency", "", 34, 40, false, "10", "KPB_TUTAR", 0.0},
        {"foreign, unfinished", "USD", 34, 40, false, "-,", "KPB_TUTAR", std::nullopt},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.what);
        fresh(c.symbol, c.buying, c.selling);
        fld(t, c.other).setAsFloat(7);
        if (c.own)
            accounts::ownAmountTyped(data(), c.text);
        else
            accounts::foreignAmountTyped(data(), c.text);
        if (c.expected)
            EXPECT_DOUBLE_EQ(fld(t, c.other).asFloat(), *c.expected);
        else
            EXPECT_DOUBLE_EQ(fld(t, c.other).asFloat(), 7);
    }

    // Switching "İşlem" from "Dvz" to "Kpb" with 10 foreign at a selling rate of 35,5: 355.
    fresh("USD", 34, 35.5);
    fld(t, "ISLEM").setAsBoolean(false);
    fld(t, "DOVIZ_TUTAR").setAsFloat(10);
    fld(t, "ISLEM").setAsBoolean(true);
    accounts::entryModeClicked(data());
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 355);
    // And back to "Dvz": the buying rate.
    fld(t, "ISLEM").setAsBoolean(false);
    accounts::entryModeClicked(data());
    EXPECT_DOUBLE_EQ(fld(t, "KPB_TUTAR").asFloat(), 340);
    t.cancel();
}

// "Döviz Karşılığı", worked out from the own amount typed, shows as the program writes amounts: a
// decimal comma ("0,00", "2,50"), never the engine's point.
TEST_F(MovementScreen, TheForeignCounterValueShowsWithADecimalComma)
{
    addAccount("Döviz Ticaret");
    Tc_hrkt_F screen(data());
    showActive(screen);
    db::Table& t = c_hrkt();
    db::WritePermit mayAdd(t, db::Write::Insert);
    if (t.isEditing())
        t.cancel();
    t.append();
    {
        const FlagGuard quiet(accounts::kur_aramasini_durdur);
        fld(t, "DOVIZLI_ISLEM").setAsBoolean(true);
        fld(t, "DOVIZ_SIMGE").setAsString("USD");
        fld(t, "DVZ_ALIS").setAsFloat(34);
        fld(t, "DVZ_SATIS").setAsFloat(40);
    }
    auto* foreign = qobject_cast<QLineEdit*>(screen.control(QStringLiteral("DOVIZ_TUTAR")));
    ASSERT_TRUE(foreign);
    for (const auto& [typed, shown] : {std::pair<const char*, const char*>{"", "0,00"}, {"100", "2,50"}}) {
        SCOPED_TRACE(typed);
        accounts::ownAmountTyped(data(), QString::fromLatin1(typed));
        QApplication::processEvents();
        EXPECT_EQ(foreign->text(), QString::fromLatin1(shown))
            << fld(t, "DOVIZ_TUTAR").displayFormat().toStdString() << " / "
            << fld(t, "DOVIZ_TUTAR").editFormat().toStdString();
    }
    t.cancel();
}

// A user without CH_D cannot change the amounts of a stored movement by typing.
TEST_F(MovementScreen, TypingOnAStoredRowNeedsTheEditRight)
{
    addAccount("Ali Ticaret");
    addDocument("Nakit", true, {});
    core::RightsScope rights([](const QString& right) { return right != "CH_D"; });
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "YETKİNİZ YOK!", .text = "Cari Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."});
    EXPECT_THROW(accounts::ownAmountTyped(data(), "5"), db::Abort);
    EXPECT_EQ(c_hrkt().state(), db::DataSetState::Browse);
}

// Choosing back the symbol the row had when its edit began restores its stored rates.
TEST_F(MovementScreen, ChoosingBackTheStoredSymbolRestoresItsRates)
{
    addAccount("Döviz Ticaret");
    addRate("USD", QDate(2026, 1, 1), QTime(9, 0), 30, 31);
    addRate("EUR", QDate(2026, 1, 1), QTime(9, 0), 40, 41);
    {
        db::WritePermit mayAdd(c_hrkt(), db::Write::Insert);
        c_hrkt().append();
        fld(c_hrkt(), "ISL_TRH").setAsDate(QDate(2026, 2, 1));
        fld(c_hrkt(), "DOVIZLI_ISLEM").setAsBoolean(true);
        fld(c_hrkt(), "ISLEM").setAsBoolean(false);
        fld(c_hrkt(), "DOVIZ_SIMGE").setAsString("USD");
        fld(c_hrkt(), "DVZ_ALIS").setAsFloat(25);
        fld(c_hrkt(), "DVZ_SATIS").setAsFloat(26);
        fld(c_hrkt(), "DOVIZ_TUTAR").setAsFloat(2);
        c_hrkt().post();
    }
    c_hrkt().edit();
    accounts::currencySymbolChosen(data(), "EUR", "2");
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "DVZ_ALIS").asFloat(), 40);
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "KPB_TUTAR").asFloat(), 80);
    accounts::currencySymbolChosen(data(), "USD", "2");
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "DVZ_ALIS").asFloat(), 25);
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "DVZ_SATIS").asFloat(), 26);
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "KPB_TUTAR").asFloat(), 50);
    accounts::currencySymbolChosen(data(), "XXX", "2");
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "DVZ_ALIS").asFloat(), 0);
    EXPECT_DOUBLE_EQ(fld(c_hrkt(), "KPB_TUTAR").asFloat(), 0);
    c_hrkt().cancel();
}

TEST(PassedOnDescription, TitlesOfSeventeenCharactersOrMoreAreCut)
{
    struct Case {
        QString title;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Yıldız İnşaat Taahhüt A.Ş.", "Elden\\\\Yıldız İnşaat T..-Ali Can tarafından verilen Senet"},
        {"Yıldız Gıda Ltd.", "Elden\\\\Yıldız Gıda Ltd.-Ali Can tarafından verilen Senet"},
        {"Yıldız Gıda Ltd.X", "Elden\\\\Yıldız Gıda Ltd..-Ali Can tarafından verilen Senet"},
        {"", "Elden\\\\-Ali Can tarafından verilen Senet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accounts::passedOnDescription("Elden", c.title, "Ali Can", "Senet"), c.expected)
            << c.title.toStdString();
}

// The picker offers the received documents still in hand: not collected and not given out.
TEST_F(MovementScreen, ThePickerOffersTheDocumentsInHandAndCopiesTheChosenOne)
{
    const double from = addAccount("Yıldız İnşaat Taahhüt A.Ş.");
    cari().edit();
    cari().fieldByName("ADI").setAsString("Ali");
    cari().fieldByName("SOYADI").setAsString("Can");
    cari().post();
    addDocument("Senet", false, "S-1", false, 500); // in hand
    addDocument("Senet", false, "S-2", true);       // collected
    addDocument("Senet", false, "S-3");             // given out below
    addDocument("Çek", false, "C-1");               // another kind
    addDocument("Senet", false, "S'4", false, 70);  // a quote in the number
    addAccount("Alıcı Ltd");
    addDocument("Senet", true, "S-3"); // S-3 given to this account

    db::Query& q = data().ceksenet_sorgu_Q();
    accounts::openChequeQuery(q, "SENET", 2);
    QStringList numbers;
    for (q.first(); !q.eof(); q.next())
        numbers << q.fieldByName("EVRAKNO").asString();
    EXPECT_EQ(numbers, (QStringList{"S'4", "S-1"}));
    EXPECT_TRUE(accounts::locateChequePrefix(q, 2, "s-"));
    EXPECT_EQ(q.fieldByName("EVRAKNO").asString(), "S-1");
    EXPECT_TRUE(accounts::locateChequePrefix(q, 1, "yıldız"));
    EXPECT_FALSE(accounts::locateChequePrefix(q, 4, "S"));
    q.close();

    // On the screen: a new debit bond row, "SEÇ", the picker, "&TAMAM" on S-1.
    {
        Tc_hrkt_F screen(data(), {}, nullptr, accounts::MovementRequest::Payment);
        showActive(screen);
        ASSERT_EQ(c_hrkt().state(), db::DataSetState::Insert);
        fld(c_hrkt(), "ISL_TUR").setAsString("Senet");
        Tcek_senet_sorgu_F picker(data(), "SENET", &screen);
        EXPECT_EQ(picker.heading()->text(), "Verilebilecek Senetler");
        picker.setCriterion(2);
        picker.reorder();
        type(picker.searchEdit(), "S-");
        picker.confirm();
        EXPECT_FALSE(q.isActive());
        EXPECT_EQ(fld(c_hrkt(), "EVRAKNO").asString(), "S-1");
        EXPECT_DOUBLE_EQ(fld(c_hrkt(), "KPB_TUTAR").asFloat(), 500);
        EXPECT_TRUE(fld(c_hrkt(), "TUTAR_TUR").asBoolean());
        EXPECT_EQ(fld(c_hrkt(), "ACIKLAMA").asString(), "Not\\\\Yıldız İnşaat T..-Ali Can tarafından verilen Senet");
        EXPECT_EQ(c_hrkt().state(), db::DataSetState::Insert); // the user saves it
        c_hrkt().post();
        screen.reject();
    }
    accounts::openChequeQuery(q, "SENET", 0);
    EXPECT_EQ(q.recordCount(), 1); // only S'4 is left in hand
    q.close();
    (void)from;
}

// A quote in a document number is data: stored, found by the duplicate notice and named in it.
TEST_F(MovementScreen, AQuoteInADocumentNumberIsData)
{
    data().i_ayar().edit();
    data().i_ayar().fieldByName("LOGICAL34").setAsBoolean(true);
    data().i_ayar().post();
    addAccount("Ali Ticaret");
    addDocument("Dekont", true, "12'A OR '1'='1");
    addDocument("Dekont", false, "12'A OR '1'='1"); // other direction: no notice
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    addDocument("Dekont", true, "12'A OR '1'='1");
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_TRUE(boxes->shown().back().message.text.contains("'12'A OR '1'='1'"));
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt WHERE EVRAKNO = ?", {"12'A OR '1'='1"}).toInt(), 3);
    addDocument("Dekont", true, "99"); // a number nobody else has: no notice
}

// The screen from the menu's point of view: a new debit row on an account without movements, the
// cash caption, the currency controls following the row and the close question.
TEST_F(MovementScreen, TheScreenStartsFollowsAndClosesWithTheQuestion)
{
    addAccount("Yeni Ticaret", "USD");
    Tc_hrkt_F screen(data());
    screen.setCashMode();
    showActive(screen);
    EXPECT_TRUE(ui::isShown(accounts::c_hrkt_F_ekrani));
    EXPECT_EQ(screen.heading()->text(), "Kasa Hareket Formu");
    EXPECT_EQ(screen.pages()->tabText(0), "         KASA HAREKET &KAYDI         ");
    ASSERT_EQ(c_hrkt().state(), db::DataSetState::Insert);
    // The account's usual currency: a foreign entry, so the foreign side is the typed one.
    EXPECT_TRUE(screen.currencyLine()->isVisibleTo(&screen));
    EXPECT_EQ(screen.foreignGroup()->title(), "İşlem Tutarı");
    EXPECT_EQ(screen.ownGroup()->title(), "Kpb Karşılığı");
    EXPECT_FALSE(screen.control("KPB_TUTAR")->isEnabled());
    EXPECT_EQ(screen.button("SpeedButton_makbuz")->text(), "Tediye &Yazdır");

    // Unticking "Dövizli İşlem ": own entry, own balance, controls hidden.
    screen.control("DOVIZLI_ISLEM")->setFocus();
    static_cast<QAbstractButton*>(screen.control("DOVIZLI_ISLEM"))->click();
    EXPECT_TRUE(fld(c_hrkt(), "ISLEM").asBoolean());
    EXPECT_FALSE(fld(c_hrkt(), "HESAP").asBoolean());
    EXPECT_FALSE(screen.currencyLine()->isVisibleTo(&screen));
    EXPECT_TRUE(screen.control("KPB_TUTAR")->isEnabled());
    EXPECT_EQ(screen.ownGroup()->title(), "İşlem Tutarı");

    type(screen.control("KPB_TUTAR"), "250");
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    screen.reject();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(ui::isShown(accounts::c_hrkt_F_ekrani));
    EXPECT_EQ(movements(), 1);
    EXPECT_DOUBLE_EQ(balanceRow(cari().fieldByName("AUTO_CARINO").asFloat(), "TL").hareketBorc, 250);
}

// The rate button's refusals, in order.
TEST_F(MovementScreen, TheRateButtonRefusesWithoutACurrencyDateAndTime)
{
    struct Case {
        QString symbol;
        bool date, time;
        QString text;
    };
    const std::vector<Case> cases = {
        {"", true, true, "Lütfen Önce Döviz Biriminizi Giriniz"},
        {"GBP", true, true, "Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "},
        {"USD", false, true, "Hareketin İşlem Tarihini Girmediniz! "},
        {"USD", true, false, "Hareketin İşlem Saatini Girmediniz! "},
    };
    addAccount("Ali Ticaret");
    db::WritePermit mayAdd(c_hrkt(), db::Write::Insert);
    for (const Case& c : cases) {
        c_hrkt().append();
        fld(c_hrkt(), "DOVIZ_SIMGE").setAsString(c.symbol);
        if (!c.date)
            fld(c_hrkt(), "ISL_TRH").clear();
        if (!c.time)
            fld(c_hrkt(), "ISL_SAAT").clear();
        const auto refusal = accounts::rateWindowRefusal(c_hrkt());
        ASSERT_TRUE(refusal.has_value()) << c.text.toStdString();
        boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = c.text});
        accounts::tellRateRefusal(*refusal);
        c_hrkt().cancel();
    }
}

// A bank name that is not in the bank list is added on Yes and offered by the bank box at once.
TEST_F(MovementScreen, ANewBankNameJoinsTheBankList)
{
    addAccount("Ali Ticaret");
    Tc_hrkt_F screen(data(), {}, nullptr, accounts::MovementRequest::Payment);
    showActive(screen);
    ASSERT_EQ(c_hrkt().state(), db::DataSetState::Insert);
    auto* bank = qobject_cast<ui::DbComboBox*>(screen.control("ALPHA7"));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->findText("Ziraat Bankası"), -1);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    fld(c_hrkt(), "ALPHA7").setAsString("Ziraat Bankası");
    QCoreApplication::processEvents();
    EXPECT_GE(bank->findText("Ziraat Bankası"), 0);
    EXPECT_EQ(bank->currentText(), "Ziraat Bankası");
    c_hrkt().cancel();
}

} // namespace
} // namespace kvtest
