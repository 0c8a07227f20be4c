// The account card, driven through its widgets and keys: the round trip of a new account, the
// quality light, the note stamp, the close question, the web address and the photo, the rights at
// the write, and the balance card with its currency list.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "../support/recording_opener.h"
#include "../support/screen_test_support.h"
#include "accounts/account_flags.h"
#include "accounts/card_form_rules.h"
#include "accounts/forms/c_bky_U.h"
#include "accounts/forms/c_kart_U.h"
#include "accounts/rule_context.h"
#include "accounts_fixture.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "platform/file_opener.h"
#include "core/forms/picture_panel.h"
#include "ui/db_combo_box.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/open_file.h"
#include "ui/page_focus.h"
#include "ui/alt_letters.h"

namespace kvtest {
namespace {

using platform::appState;

using kvtest::RecordingOpener;

// Joins the GoogleTest fixture with AccountsFixture, so that the tests can use its tables, message
// boxes and helper calls as their own members.
class AccountCardScreen : public ::testing::Test, public AccountsFixture {
protected:
    // Reads the first field of the first row from the database itself, so a check sees what was
    // stored and not what a dataset still holds in its edit buffer. The values are bound to the
    // question marks in order. No row gives an empty string, just as an empty field does.
    QString text(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(program.companyDatabase(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
};

TEST_F(AccountCardScreen, ANewAccountIsTypedSavedAndFoundWithItsOwnBalanceRow)
{
    // The groups have to exist before the card is built, because its group list is expected to
    // hold both as soon as it is shown.
    db::Query(program.companyDatabase(), "INSERT INTO c_grup (GRUPADI) VALUES ('Toptancı'), ('Müşteri')").exec();
    Tc_kart_F::Hooks hooks;
    // An empty hook takes the place of the balance card, so that this test opens no second window.
    hooks.balanceCard = [] {};
    Tc_kart_F card(data(), hooks);
    showActive(card);
    EXPECT_TRUE(ui::isShown(accounts::c_kart_F_ekrani));
    EXPECT_EQ(card.pages()->currentIndex(), Tc_kart_F::GeneralPage);
    // No account yet: the commands that need one are off.
    EXPECT_FALSE(card.button("ToolButtonBAKIYESI")->isEnabled());
    EXPECT_EQ(qobject_cast<ui::DbComboBox*>(card.control("GRUBU"))->count(), 2);
    EXPECT_GE(qobject_cast<ui::DbComboBox*>(card.control("COK_KULLANDIGI_DVZ_BIRIMI"))->findText("USD"), 0);

    // F4 starts a record and puts the focus on the trade title, which is why the first text can go
    // to whichever widget has the focus.
    press(card, Qt::Key_F4);
    ASSERT_EQ(cari().state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), card.control("TICARIUNVANI"));
    keys(QApplication::focusWidget(), "Işık Gıda'nın Deposu");
    type(card.control("ADI"), "Ayşe");
    type(card.control("SOYADI"), "Yıldız");
    type(card.control("GRUBU"), "Toptancı");
    type(card.control("ISTEL"), "0212 555 44 33");
    press(card, Qt::Key_F2);
    ASSERT_EQ(cari().state(), db::DataSetState::Browse);

    // The key is taken once the record is saved; the checks that follow use it to read the stored
    // row and its balance row.
    const double key = cari().fieldByName("AUTO_CARINO").asFloat();
    // The quote is stored as a blank; the group and the own-currency balance row come with it.
    EXPECT_EQ(text("SELECT TICARIUNVANI FROM cari WHERE AUTO_CARINO = ?", {key}),
              QStringLiteral("Işık Gıda nın Deposu"));
    EXPECT_EQ(text("SELECT GRUBU || '/' || ADI || '/' || SOYADI FROM cari WHERE AUTO_CARINO = ?", {key}),
              QStringLiteral("Toptancı/Ayşe/Yıldız"));
    EXPECT_EQ(text("SELECT PARASIMGE FROM bakiye WHERE CARINO = ?", {key}), QStringLiteral("TL"));
    EXPECT_TRUE(card.button("ToolButtonBAKIYESI")->isEnabled());
    EXPECT_EQ(text("SELECT ALPHA7 FROM cari WHERE AUTO_CARINO = ?", {key}), QStringLiteral("Normal"));

    // Closing with an unsaved change: Cancel keeps the card open and the row in edit.
    card.pages()->setCurrentIndex(Tc_kart_F::PrivatePage);
    // Typing into the bound field is enough to put the saved row into edit; nothing here calls
    // edit().
    type(card.control("MESLEGI"), "Mühendis");
    EXPECT_EQ(cari().state(), db::DataSetState::Edit);
    boxes->expectMessage(ui::Answer::Cancel, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    card.reject();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(cari().state(), db::DataSetState::Edit);
    // A command that leaves the record is refused while it is unsaved.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Uyarı", .text = "Cari Karttaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
    card.openBalanceCard();
    // The same question again, this time with Yes: reject() then saves the change first and
    // closes, which the stored profession confirms.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    card.reject();
    EXPECT_FALSE(card.isVisible());
    // The shown flag has to fall together with the window, otherwise the program would go on
    // taking the card for open.
    EXPECT_FALSE(ui::isShown(accounts::c_kart_F_ekrani));
    EXPECT_EQ(text("SELECT MESLEGI FROM cari WHERE AUTO_CARINO = ?", {key}), QStringLiteral("Mühendis"));
}

// The card opens with the caret at the end of the trade title, nothing selected, so a stray key
// does not wipe it; a page brought into view by its Alt letter takes the focus on its first field,
// not on the field used last, on a saved card as on a new one.
TEST_F(AccountCardScreen, TheFocusStartsOnTheTitleAndEachPageOnItsFirstField)
{
    addAccount(QStringLiteral("Deniz Ticaret"));
    ASSERT_TRUE(cari().locate(QStringLiteral("TICARIUNVANI"), {QStringLiteral("Deniz Ticaret")}));
    Tc_kart_F card(data());
    showActive(card);
    auto* title = qobject_cast<QLineEdit*>(card.control("TICARIUNVANI"));
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), title);
    EXPECT_FALSE(title->hasSelectedText());
    EXPECT_EQ(title->cursorPosition(), title->text().size());
    // The text lands behind the title only because the caret stands at its end with nothing
    // selected; with the title selected, the typing would replace it.
    keys(title, QStringLiteral(" A.Ş."));
    EXPECT_EQ(title->text(), QStringLiteral("Deniz Ticaret A.Ş."));
    // Drops the typed ending, so the first round below runs on a saved card without changes.
    cari().cancel();

    QTabWidget* pages = card.pages();
    // Presses the Alt letter found in the page's own caption, so a changed caption needs no change
    // here. The key goes out as a char, hence the check for the ASCII range. A failed ASSERT
    // leaves only this lambda and not the test, so the loop checks the current page itself.
    const auto bringIn = [&](int page) {
        const int key = ui::altKey(pages->tabText(page));
        ASSERT_TRUE(key > 0 && key < 128) << pages->tabText(page).toStdString();
        QTest::keyClick(QApplication::focusWidget(), char(QChar(key).toLower().unicode()), Qt::AltModifier);
    };
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "a new card" : "a saved card");
        if (fresh)
            press(card, Qt::Key_F4);
        // The general page comes last because the card starts on it. Each of the four steps is
        // then a real change of page, which is what moves the focus.
        for (const int page :
             {Tc_kart_F::PrivatePage, Tc_kart_F::AccountPage, Tc_kart_F::EDocumentPage, Tc_kart_F::GeneralPage}) {
            SCOPED_TRACE(ui::plainCaption(pages->tabText(page)).toStdString());
            bringIn(page);
            ASSERT_EQ(pages->currentIndex(), page);
            QWidget* first = ui::firstField(pages->widget(page));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(QApplication::focusWidget(), first);
            // A later field used, the page left and brought in again: its first field again.
            QWidget* later = first->nextInFocusChain();
            later->setFocus();
            // The detour needs a page other than the one under test: the general page serves the
            // other three, and the account page serves the general page.
            bringIn(page == Tc_kart_F::GeneralPage ? Tc_kart_F::AccountPage : Tc_kart_F::GeneralPage);
            bringIn(page);
            EXPECT_EQ(QApplication::focusWidget(), first);
        }
        // The new record was never saved; it is dropped so that no open insert is left behind when
        // the card goes away.
        if (fresh)
            cari().cancel();
    }
}

TEST_F(AccountCardScreen, TheQualityLightAndTheBlackListBoxFollowTheRecord)
{
    struct Case {
        bool blackListed;
        QString performance;
        accounts::QualityLight light;
        bool box;
    };
    // The black-list mark outweighs the performance word: a listed account is red even when it is
    // "Kaliteli". Without the mark, "Sorunlu" alone gives red and shows the box, and an empty word
    // is treated like "Normal".
    const Case cases[] = {{true, "Kaliteli", accounts::QualityLight::Red, true},
                          {false, "Kaliteli", accounts::QualityLight::Lime, false},
                          {false, "Normal", accounts::QualityLight::Yellow, false},
                          {false, "", accounts::QualityLight::Yellow, false},
                          {false, "Sorunlu", accounts::QualityLight::Red, true}};
    for (const Case& c : cases) {
        const accounts::Indicator i = accounts::indicatorOf(c.blackListed, c.performance);
        EXPECT_EQ(i.light, c.light) << c.performance.toStdString();
        EXPECT_EQ(i.blackListBoxShown, c.box) << c.performance.toStdString();
    }

    addAccount("Normal Ticaret");
    Tc_kart_F card(data());
    // The added account has the performance word "Normal", so the card is expected to start with a
    // yellow light.
    showActive(card);
    EXPECT_FALSE(card.control("LOGICAL1")->isVisible());
    EXPECT_TRUE(card.qualityLight()->styleSheet().contains("yellow"));
    // The radio buttons are on this page, and it must be in view before a mouse click can reach
    // them.
    card.pages()->setCurrentIndex(Tc_kart_F::PrivatePage);
    // "Sorunlu" turns the light red and shows the box at once.
    QTest::mouseClick(qobject_cast<ui::DbRadioGroup*>(card.control("ALPHA7"))->item(2), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(card.qualityLight()->styleSheet().contains("red"));
    EXPECT_TRUE(card.control("LOGICAL1")->isVisible());
    // The click has put the row into edit. Without the cancel, reject() would ask whether to save,
    // and no answer is queued for that.
    data().cari().cancel();
    card.reject();
}

TEST_F(AccountCardScreen, TheNoteStampPutsTheNewestEntryFirst)
{
    // A fixed time makes the whole stamp comparable: day, month and time parts are padded to two
    // digits, as in 01.03.2026 09:05:07. An earlier note follows after the blank line.
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 5, 7));
    EXPECT_EQ(accounts::stampedNote(now, "Ali", ""), QStringLiteral("01.03.2026 09:05:07[Ali]: \n\n"));
    EXPECT_EQ(accounts::stampedNote(now, "Ali", "eski not"), QStringLiteral("01.03.2026 09:05:07[Ali]: \n\neski not"));

    addAccount("Not Ticaret");
    Tc_kart_F card(data());
    showActive(card);
    card.pages()->setCurrentIndex(Tc_kart_F::PrivatePage);
    QTest::mouseClick(card.button("oxButton1"), Qt::LeftButton);
    EXPECT_EQ(cari().state(), db::DataSetState::Edit);
    // Only the end is compared because the beginning holds the current time and the user. The
    // account has no earlier note, so nothing follows the blank line.
    EXPECT_TRUE(cari().fieldByName("NOT").asString().endsWith("]: \n\n"));
    data().cari().cancel();
    card.reject();
}

TEST_F(AccountCardScreen, OnlyAnHttpOrHttpsWebAddressGoesToTheBrowser)
{
    struct Case {
        QString web;
        QString url; // empty: nothing is opened
    };
    const Case cases[] = {{"www.ornek.com.tr", "http://www.ornek.com.tr"},
                          {"https://ornek.com/sayfa?a=1", "https://ornek.com/sayfa?a=1"},
                          {"HTTP://ornek.com", "http://ornek.com"},
                          {"", ""},
                          {"file:///etc/passwd", ""},
                          {"javascript:alert(1)", ""},
                          {"ftp://ornek.com", ""},
                          {"/usr/bin/xterm", ""}};
    for (const Case& c : cases) {
        const QUrl url = accounts::webAddressUrl(c.web);
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), c.url) << c.web.toStdString();
    }

    addAccount("Web Ticaret");
    // This update goes past the open table, so refresh() has to follow before the card can see the
    // new address. The later changes of WEB work the same way.
    db::Query(program.companyDatabase(), "UPDATE cari SET WEB = 'www.ornek.com.tr'").exec();
    cari().refresh();
    // Stands in for the desktop and notes each address instead of starting a browser. It must live
    // as long as the scoped opener that refers to it.
    RecordingOpener opener;
    platform::ScopedFileOpener use(opener);
    Tc_kart_F card(data());
    showActive(card);
    card.pages()->setCurrentIndex(Tc_kart_F::PrivatePage);
    QTest::mouseClick(card.button("oxGraphicButton1"), Qt::LeftButton);
    db::Query(program.companyDatabase(), "UPDATE cari SET WEB = 'file:///etc/passwd'").exec();
    cari().refresh();
    QTest::mouseClick(card.button("oxGraphicButton1"), Qt::LeftButton);
    // The button has been clicked twice by now. One entry means that the click on the file address
    // opened nothing, and the next line shows that the entry came from the first click.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl("http://www.ornek.com.tr"));

    // A desktop without a browser: the address is named in a Turkish warning.
    db::Query(program.companyDatabase(), "UPDATE cari SET WEB = 'www.ornek.com.tr'").exec();
    cari().refresh();
    // Makes the opener report failure for a valid address, which leads to the warning; this is a
    // different case from an address that is refused before the opener is asked.
    opener.answer = false;
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Uyarı", .text = ui::noProgramText("http://www.ornek.com.tr"), .icon = ui::Icon::Warning});
    QTest::mouseClick(card.button("oxGraphicButton1"), Qt::LeftButton);
    EXPECT_TRUE(ui::noProgramText("http://www.ornek.com.tr").contains("açacak bir program bulunamadı"));
    card.reject();
}

TEST_F(AccountCardScreen, ThePhotoIsOnlyEverReadAsAPicture)
{
    addAccount("Foto Ticaret");
    const QString picture = QDir(program.programFolder()).filePath("yuz.png");
    // A real image of 8 by 8 pixels, so that loading can succeed and the later failure is due to
    // the file's content.
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    Tc_kart_F::Hooks hooks;
    // Takes the place of the file dialog and hands back the path at once, so load() runs without
    // anyone choosing a file.
    hooks.pickPicture = [picture] { return picture; };
    Tc_kart_F card(data(), hooks);
    showActive(card);
    // The caption serves as a placeholder: it reads "Foto" while there is no picture and is
    // emptied once one is loaded.
    EXPECT_EQ(card.photo()->caption()->text(), QStringLiteral("Foto"));
    card.photo()->load();
    EXPECT_TRUE(card.photo()->image()->hasPicture());
    EXPECT_TRUE(card.photo()->caption()->text().isEmpty());
    // Saves the chosen picture and ends the edit, so that the update and refresh() below meet a
    // row that is not being changed.
    cari().post();

    // A path naming a program: no picture, the caption, and nothing runs.
    const QString script = QDir(program.programFolder()).filePath("foto.sh");
    const QString marker = QDir(program.programFolder()).filePath("calisti");
    // If the script ran, it would leave the marker file behind, so a missing marker shows that it
    // was not started. The test stops if the script cannot be written, because the checks below
    // would then pass without proving anything.
    ASSERT_TRUE(testsupport::writeMarkerScript(script, marker));
    RecordingOpener opener;
    platform::ScopedFileOpener use(opener);
    db::Query q(program.companyDatabase(), "UPDATE cari SET FOTO_YOLU = ?");
    q.addBindValue(script);
    q.exec();
    cari().refresh();
    // The path is changed behind the card's back, so the photo is asked for again. The click that
    // follows covers the second way in which the path could be used.
    card.showPhoto();
    card.photo()->clicked();
    EXPECT_FALSE(card.photo()->image()->hasPicture());
    EXPECT_EQ(card.photo()->caption()->text(), QStringLiteral("Foto"));
    EXPECT_FALSE(QFile::exists(marker));
    // The marker covers a direct start of the script; the empty list covers handing it to the
    // desktop.
    EXPECT_TRUE(opener.opened.empty());
    card.reject();
}

TEST_F(AccountCardScreen, AddingWithoutTheRightIsRefusedAtTheWrite)
{
    // Refuses the single right C_E and grants all others, so the refusal below can only come from
    // adding an account.
    core::RightsScope rights([](const QString& right) { return right != QStringLiteral("C_E"); });
    Tc_kart_F card(data());
    showActive(card);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "YETKİNİZ YOK!", .text = "Cari Ekleme İşlemi İçin Yetkilendirilmemişsiniz."});
    press(card, Qt::Key_F4);
    // The card may be opened without the right; only the new record is refused. The table is back
    // in Browse and no row was written.
    EXPECT_EQ(cari().state(), db::DataSetState::Browse);
    EXPECT_EQ(text("SELECT COUNT(*) FROM cari"), QStringLiteral("0"));
    card.reject();
}

// F4 on a new card where nothing was entered drops that card instead of saving an empty account;
// F4 on a card with a name saves it and starts the next one.
TEST_F(AccountCardScreen, F4OnAnEmptyNewCardSavesNoAccount)
{
    Tc_kart_F card(data());
    showActive(card);
    press(card, Qt::Key_F4);
    ASSERT_EQ(cari().state(), db::DataSetState::Insert);
    // The state is Insert before and after this key, so it cannot tell a dropped card from a saved
    // one; the row count in the database does.
    press(card, Qt::Key_F4);
    EXPECT_EQ(cari().state(), db::DataSetState::Insert);
    EXPECT_EQ(text("SELECT COUNT(*) FROM cari"), QStringLiteral("0"));

    keys(card.control("TICARIUNVANI"), "Deniz Ticaret");
    // This time a title was entered: the count rises to 1, while the state is Insert again because
    // the next card has already been started.
    press(card, Qt::Key_F4);
    EXPECT_EQ(cari().state(), db::DataSetState::Insert);
    EXPECT_EQ(text("SELECT COUNT(*) FROM cari"), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), card.control("TICARIUNVANI"));
    // Two more presses on empty cards, so the count must stay at 1 and the only title must still
    // be the one typed above.
    press(card, Qt::Key_F4);
    press(card, Qt::Key_F4);
    EXPECT_EQ(text("SELECT COUNT(*) FROM cari"), QStringLiteral("1"));
    EXPECT_EQ(text("SELECT TICARIUNVANI FROM cari"), QStringLiteral("Deniz Ticaret"));
    cari().cancel();
    card.reject();
}

// Adds nothing to its base; the separate name lets GoogleTest list the balance card's tests as a
// group of their own.
class BalanceCardScreen : public AccountCardScreen { };

TEST_F(BalanceCardScreen, ANewRowIsOfferedOnlyTheCurrenciesTheAccountLacks)
{
    // Adding the account also creates its TL balance row, so the counts of balance rows below
    // start at 1 and not at 0.
    const double key = addAccount("Bakiye Ticaret");
    Tc_bky_F card(data());
    showActive(card);
    EXPECT_TRUE(ui::isShown(accounts::c_bky_F_ekrani));
    // The currency box is only there for a new row: hidden at the start, shown after F4 and hidden
    // again once the row is saved.
    EXPECT_FALSE(card.currencyBox()->isVisible());
    EXPECT_FALSE(card.limitGroup()->isVisible());

    press(card, Qt::Key_F4);
    ASSERT_EQ(bakiye().state(), db::DataSetState::Insert);
    EXPECT_TRUE(card.currencyBox()->isVisible());
    EXPECT_EQ(card.currencyBox()->count(), 2); // USD and EUR, not the own TL

    // A symbol that is not offered is refused.
    type(card.currencyBox(), "GBP");
    type(card.control("DEVIR_BORC"), "100");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Belirttiğiniz Döviz Simgesi Açılır Liste de Mevcut Değil!\rLütfen "
                                  "Döviz Seçiminizi Açılır Listeden Yapınız."});
    // The refused save keeps the row in Insert with its debit of 100, so only the symbol has to be
    // replaced before the next F2.
    press(card, Qt::Key_F2);
    EXPECT_EQ(bakiye().state(), db::DataSetState::Insert);
    EXPECT_EQ(text("SELECT COUNT(*) FROM bakiye WHERE CARINO = ?", {key}), QStringLiteral("1"));

    // USD with a carried-over debit is kept, its balance computed.
    card.currencyBox()->lineEdit()->selectAll();
    // The old symbol was selected just before, so these letters replace GBP instead of being added
    // to it.
    type(card.currencyBox(), "USD");
    press(card, Qt::Key_F2);
    ASSERT_EQ(bakiye().state(), db::DataSetState::Browse);
    EXPECT_FALSE(card.currencyBox()->isVisible());
    // No movement exists in USD, so the carried-over debit of 100 alone decides the type of the
    // balance.
    EXPECT_EQ(text("SELECT TOPLAM_BAKIYETUR FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'USD'", {key}),
              QStringLiteral("BORÇ"));

    // Only EUR is left; once it is used too, a new row is refused.
    press(card, Qt::Key_F4);
    EXPECT_EQ(card.currencyBox()->count(), 1);
    type(card.currencyBox(), "EUR");
    type(card.control("DEVIR_ALACAK"), "5");
    press(card, Qt::Key_F2);
    ASSERT_EQ(bakiye().state(), db::DataSetState::Browse);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi",
                          .text = "Tüm Döviz Kayıtlarınızı Carinin Bakiyesinde Kullanıyorsunuz.\rEğer "
                                  "Başka Döviz Hesapları da Kullanmak İstiyorsanız Önce Döviz Kaydınızı "
                                  "Yapınız."});
    // TL, USD and EUR are all in use, so the warning comes instead of an empty row and the table
    // never enters Insert.
    press(card, Qt::Key_F4);
    EXPECT_EQ(bakiye().state(), db::DataSetState::Browse);

    // "Bakiye Güncelle" recomputes and shows all rows.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Cari Bakiye Güncelleme İşlemi Tamamlandı."});
    QTest::mouseClick(card.button("Button_bakiye_guncelle"), Qt::LeftButton);
    EXPECT_EQ(card.pages()->currentIndex(), Tc_bky_F::AllPage);
    // Still the three rows for TL, USD and EUR: the recalculation neither adds a row nor drops
    // one.
    EXPECT_EQ(text("SELECT COUNT(*) FROM bakiye WHERE CARINO = ?", {key}), QStringLiteral("3"));
    card.reject();
    EXPECT_FALSE(ui::isShown(accounts::c_bky_F_ekrani));
}

TEST_F(BalanceCardScreen, ASecondOwnCurrencyRowIsNeverAdded)
{
    const double key = addAccount("Çift Ticaret");
    // No window is built in this test; setting the flag by hand switches on the rules that
    // otherwise belong to the open balance card.
    accounts::ruleContext().balanceCard = true;
    bakiye().append();
    bakiye().fieldByName("PARASIMGE").setAsString("TL");
    bakiye().fieldByName("DEVIR_BORC").setAsFloat(10);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Bu cari kaydı için bir TL hesabı otomatik zaten mevcuttur. Yeni ekleme "
                                  "işleminiz iptal edilecek.."});
    EXPECT_THROW(bakiye().post(), db::Abort);
    // The rule context is shared beyond this test, so the flag is put back by hand. The EXPECT
    // before it does not end the test on failure, so this line is still reached.
    accounts::ruleContext().balanceCard = false;
    EXPECT_EQ(text("SELECT COUNT(*) FROM bakiye WHERE CARINO = ?", {key}), QStringLiteral("1"));
}

} // namespace
} // namespace kvtest
