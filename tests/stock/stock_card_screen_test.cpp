// The stock card form, its code-table forms and the barcodes form, driven through their widgets
// and keys with scripted message boxes, on a company of the test program folder: also how the card
// opens on its name, its open orders, and Enter in the new-barcode boxes.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../support/external_tool.h"
#include "../support/scripted_record_change_scope.h"
#include "core/forms/Menu_U.h"
#include "stock/forms/s_brkd_U.h"
#include "stock/forms/s_brm_U.h"
#include "stock/forms/s_grup_U.h"
#include "stock/forms/s_kart_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "screen_test_support.h"
#include "stock_test_support.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/db_radio_group.h"
#include "core/settings/program_options.h"
#include "ui/navigator.h"

namespace kvtest {
namespace {

using platform::appState;

// Closes the modal window that the next command opens, once it shows.
void closeNextModal()
{
    // The timer fires once the event loop runs again, which is inside the modal window's own loop.
    // Call this just before the command that opens the window, as that command doesn't return
    // until the window closes. With no modal window up it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Fixture for tests that drive the real forms. A message box or record-changed question is
// scripted before the key or click that raises it, because that call blocks until it is answered.
// Most checks then compare three things: the widget, the state of the open table, and the stored
// row read by separate SQL.
class StockCardScreen : public StockTest {
protected:
    // These two rows are the groups that the list and count checks below rely on.
    StockCardScreen() { db::Query(database(), "INSERT INTO s_grup (ADI) VALUES ('Giyim'), ('Gıda')").exec(); }
    QString nameOf(double stockNo) { return stringValue("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?", {stockNo}); }
    // Binds the values in order and returns the first column of the first row. No row gives an
    // empty string, the same as an empty text, so a test expecting "" does not prove that the row
    // exists.
    QString stringValue(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(database(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    // Holds the scripted answers to the record-changed question for the length of a test. An
    // answer is queued with expect before the save that asks for it.
    ScriptedRecordChangeScope guard;
};

TEST_F(StockCardScreen, ACardIsCreatedEditedAndRefusedDeletionWithTheKeyboard)
{
    Ts_kart_F card(data());
    showActive(card);
    EXPECT_TRUE(ui::isShown(stock::stok_karti_ekrani));
    // The card hides scrap depots while it is open by way of this shared flag, which has to be off
    // again after the close at the end of this test.
    EXPECT_TRUE(appState().flag(stock::fire_depolarini_gizle));
    auto* group = qobject_cast<ui::DbComboBox*>(card.control("GRUBU"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->count(), 2);
    EXPECT_FALSE(data().s_grup().isActive()); // read for the list, then closed again
    // No stockFinder hook was given, so the finder button has nothing to call and stays disabled.
    EXPECT_FALSE(card.button("Button_stok_bul")->isEnabled());

    // F4: a new card, the name focused.
    press(card, Qt::Key_F4);
    ASSERT_EQ(data().stok().state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), card.control("CINSI"));
    // Typed in lower case on purpose, so that the case button further down has something to
    // change.
    keys(QApplication::focusWidget(), "kırmızı kazak");
    press(card, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), card.control("STOKKODU"));
    keys(QApplication::focusWidget(), "KZK-1");
    press(card, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), card.control("GRUBU"));
    keys(QApplication::focusWidget(), "Giyim");
    press(card, Qt::Key_Return);
    press(card, Qt::Key_Return); // "Türü" stays empty
    EXPECT_EQ(QApplication::focusWidget(), card.control("BIRIMI"));
    // A unit that the unit list lacks is offered for adding when the field is left.
    keys(QApplication::focusWidget(), "Paket");
    // Scripted before Return, since leaving the field is what raises the question. Answering Yes
    // must both store the unit and put it into the list of the open card.
    boxes->expectMessage(
        ui::Answer::Yes,
        {.title = "Soru",
         .text = "Bu Stok Birimi, Stok Birim Kayıtlarınızda Mevcut Değil!\rŞimdi Eklemek İster Misiniz?"});
    press(card, Qt::Key_Return);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_birim WHERE ADI = 'Paket'"), 1);
    EXPECT_GE(qobject_cast<QComboBox*>(card.control("BIRIMI"))->findText("Paket"), 0);

    // The case button: "A" makes the name upper case with the Turkish letters.
    QTest::mouseClick(card.caseButton(), Qt::LeftButton);
    EXPECT_EQ(card.caseButton()->text(), QStringLiteral("a"));
    press(card, Qt::Key_F2);
    ASSERT_EQ(data().stok().state(), db::DataSetState::Browse);
    const double stockNo = data().stok().fieldByName("AUTO_STOKNO").asFloat();
    EXPECT_EQ(nameOf(stockNo), QStringLiteral("KIRMIZI KAZAK"));
    // No WHERE is needed because this is the only card so far. In SQL a null part would make the
    // whole joined text null, so the match also shows that the three fields are filled.
    EXPECT_EQ(stringValue("SELECT GRUBU || '/' || BIRIMI || '/' || STOKKODU FROM stok"),
              QStringLiteral("Giyim/Paket/KZK-1"));
    EXPECT_TRUE(card.button("Button_siparisler")->isVisible());

    // Edit: the name changes; the record-changed question lets the save go on.
    card.control("CINSI")->setFocus();
    // End puts the caret behind the name, so the X is appended and does not land inside it. Typing
    // alone must take the table from Browse to Edit.
    QTest::keyClick(card.control("CINSI"), Qt::Key_End);
    keys(card.control("CINSI"), "X");
    EXPECT_EQ(data().stok().state(), db::DataSetState::Edit);
    guard->expect(core::RecordChangeAnswer::Edited);
    press(card, Qt::Key_F2);
    EXPECT_EQ(data().stok().state(), db::DataSetState::Browse);
    EXPECT_EQ(nameOf(stockNo), QStringLiteral("KIRMIZI KAZAKX"));

    // Ctrl+F3 on a card with movements is refused.
    post(stockNo, {.miktar = 2});
    card.control("CINSI")->setFocus();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Dikkat",
                          .text = "Bu Stoğa Ait Hareketler Var!\rStoğu Silmek İstiyorsanız, Önce "
                                  "Hareketlerini Silmelisiniz."});
    press(card, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok"), 1);
    EXPECT_EQ(data().stok().state(), db::DataSetState::Browse);

    // A card without movements goes after the confirmation.
    makeCard("Silinecek");
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
    press(card, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok"), 1);
    card.reject();
    EXPECT_FALSE(card.isVisible());
    EXPECT_FALSE(ui::isShown(stock::stok_karti_ekrani));
    EXPECT_FALSE(appState().flag(stock::fire_depolarini_gizle));
    // The card filters the variant rows while it is open. A filter left on would hide rows from
    // the next user of sh_bky.
    EXPECT_FALSE(data().sh_bky().isFiltered());
}

// "Alış Fiyatı" emptied on the card shows 0 as soon as the box is left, before any save.
TEST_F(StockCardScreen, AnEmptiedPurchasePriceShowsZeroAtOnce)
{
    const double stockNo = makeCard("Defter");
    // Starts from a price other than 0, so the 0 checked later can only come from emptying the
    // box.
    updateCard(stockNo, QStringLiteral("KPB_ALIS = 12.5"), {});
    Ts_kart_F card(data());
    showActive(card);
    standOn(stockNo);
    auto* price = qobject_cast<QLineEdit*>(card.control("KPB_ALIS"));
    ASSERT_TRUE(price);
    price->setFocus();
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Delete);
    ASSERT_TRUE(price->text().isEmpty());
    // Moving the focus is what hands the empty text to the field. The row must still be in edit
    // afterwards, which shows that the 0 did not come from a save.
    card.control("CINSI")->setFocus();
    EXPECT_TRUE(data().stok().isEditing());
    EXPECT_FALSE(data().stok().fieldByName("KPB_ALIS").isNull());
    EXPECT_EQ(data().stok().fieldByName("KPB_ALIS").asFloat(), 0);
    EXPECT_FALSE(price->text().isEmpty()) << "the box shows the 0";
    // Cancelled first, because closing a card with unsaved changes would ask a question that is
    // not scripted here.
    data().stok().cancel();
    card.reject();
}

TEST_F(StockCardScreen, ClosingAnUnsavedCardAsksOnceForTheCardAndItsBarcode)
{
    const double stockNo = makeCard("Gömlek");
    db::Table& c = data().stok();
    db::Table& barcodes = data().s_barkod();
    struct Case {
        ui::Answer answer;
        bool staysOpen;
        const char* storedPlace;
        int storedBarcodes;
    };
    // The order matters because the rounds share one card: Cancel and No store nothing, so each
    // next round starts from the same data, and Yes, which does store, comes last.
    const Case cases[] = {
        {ui::Answer::Cancel, true, "", 0}, {ui::Answer::No, false, "", 0}, {ui::Answer::Yes, false, "R-12", 1}};
    for (const Case& k : cases) {
        standOn(stockNo);
        Ts_kart_F card(data());
        showActive(card);
        // Leaves two tables unsaved at once, the card in Edit and a barcode in Insert. One
        // question is scripted for the close, and its answer has to settle both.
        c.edit();
        c.fieldByName("RAFNO").setAsString("R-12");
        barcodes.insert();
        barcodes.fieldByName("BARKOD_NUMARASI").setAsString("8691234");
        boxes->expectMessage(
            k.answer,
            {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?", .buttons = ui::Buttons::YesNoCancel});
        card.reject();
        EXPECT_EQ(card.isVisible(), k.staysOpen);
        if (k.staysOpen) {
            // Both rows are as they were.
            EXPECT_EQ(c.state(), db::DataSetState::Edit);
            EXPECT_EQ(barcodes.state(), db::DataSetState::Insert);
            EXPECT_EQ(barcodes.fieldByName("BARKOD_NUMARASI").asString(), QStringLiteral("8691234"));
            // The form is still open after Cancel. Closing it again with No drops both changes, so
            // the next round begins with nothing pending.
            boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
            card.reject();
            EXPECT_FALSE(card.isVisible());
        }
        EXPECT_FALSE(c.isEditing());
        EXPECT_FALSE(barcodes.isEditing());
        // RAFNO is still null when nothing was saved, and COALESCE turns that into the empty text
        // the case expects.
        EXPECT_EQ(stringValue("SELECT COALESCE(RAFNO, '') FROM stok WHERE AUTO_STOKNO = ?", {stockNo}),
                  QString::fromUtf8(k.storedPlace));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), k.storedBarcodes);
    }
}

TEST_F(StockCardScreen, CommandsAreRefusedOnAnUnsavedCardAndTheCodeListsFollowTheirForms)
{
    makeCard("Kalem");
    Ts_kart_F card(data());
    showActive(card);
    // An edit with nothing changed already counts as unsaved and is enough to make the command
    // refuse.
    data().stok().edit();
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Uyarı", .text = "Stok Kartındaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."});
    card.openCodeTable("s_grup");
    EXPECT_FALSE(ui::isShown(stock::stok_grup_formu_ekrani));
    data().stok().cancel();

    // The group form opens; what it added is in the card's list afterwards.
    db::Query(database(), "INSERT INTO s_grup (ADI) VALUES ('Kırtasiye')").exec();
    closeNextModal();
    card.openCodeTable("s_grup");
    EXPECT_FALSE(data().s_grup().isActive());
    EXPECT_GE(qobject_cast<QComboBox*>(card.control("GRUBU"))->findText("Kırtasiye"), 0);

    // The units form refills "1. Birimi" only.
    db::Query(database(), "INSERT INTO s_birim (ADI) VALUES ('Koli')").exec();
    closeNextModal();
    card.openCodeTable("s_birim");
    EXPECT_GE(qobject_cast<QComboBox*>(card.control("BIRIMI"))->findText("Koli"), 0);
    // findText gives -1 for a missing text. The second unit's list keeps its old contents, so
    // "Koli" must not be in it yet.
    EXPECT_LT(qobject_cast<QComboBox*>(card.control("BIRIM2"))->findText("Koli"), 0);
    card.reject();
}

TEST_F(StockCardScreen, ForeignPricesWithoutACurrencyCard)
{
    const double stockNo = makeCard("Saat");
    // Stores a card that uses USD prices although no such currency card exists, a state the form
    // itself would not let the user reach.
    db::Query q(database(),
                "UPDATE stok SET DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'USD' WHERE AUTO_STOKNO = ?");
    q.addBindValue(stockNo);
    q.exec();
    data().stok().refresh();
    Ts_kart_F card(data());
    showActive(card);
    card.pages()->setCurrentIndex(Ts_kart_F::PricePage);
    EXPECT_TRUE(card.currencyPanel()->isVisible());
    // The first run of the rule clears the switch and leaves the card unsaved.
    card.updateCurrencyControls();
    EXPECT_FALSE(card.currencyPanel()->isVisible());
    EXPECT_EQ(data().stok().state(), db::DataSetState::Edit);
    EXPECT_FALSE(data().stok().fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean());
    data().stok().cancel();

    // Ticking the box without a currency card: No takes the tick back at once.
    db::Query(database(), "UPDATE stok SET DOVIZFIYATLARINI_KULLAN = 0").exec();
    data().stok().refresh();
    auto* box = qobject_cast<QCheckBox*>(card.control("DOVIZFIYATLARINI_KULLAN"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    boxes->expectMessage(ui::Answer::No,
                         {.title = "Uyarı",
                          .text = "Hiç Döviz Kaydınız Yok!\r\rDöviz Fiyatlandırmasını "
                                  "Kullanabilmeniz İçin\rDöviz Kaydı Yapmalısınız.\r\r"
                                  "Döviz Kaydını Şimdi Yapmak İster Misiniz?"});
    // Clicks near the left edge at half height, where the tick mark is. The box can be wider than
    // its mark and caption, and a click in the empty part would not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(data().stok().fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean());
    EXPECT_FALSE(card.currencyPanel()->isVisible());

    // With a currency card the tick shows the panel and the symbol list has it.
    data().stok().cancel();
    // The same click as before now finds a currency card, so no message is scripted and the tick
    // has to stay.
    addCurrency("EUR");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_TRUE(card.currencyPanel()->isVisible());
    data().stok().cancel();
    card.reject();
}

TEST_F(StockCardScreen, ProductionButtonAndTheBarcodeLabelButton)
{
    makeCard("Masa");
    // Marks the production form as open without creating it. This has to come before the card is
    // built, which is then expected to hide the barcode label button even though its hook is set.
    ui::setShown(stock::uretim_formu_ekrani, true);
    Ts_kart_F::Hooks hooks;
    int labels = 0;
    hooks.barcodeLabel = [&labels] { ++labels; };
    // The body is empty because the button is not clicked here; having the hook at all is what
    // lets the production button be enabled.
    hooks.billOfMaterials = [] {};
    Ts_kart_F card(data(), hooks);
    showActive(card);
    // While the production form shows there is no barcode label.
    EXPECT_FALSE(card.button("Button_barkod_yazdir")->isVisible());
    QPushButton* production = card.button("oxButton_uretim");
    EXPECT_FALSE(production->isVisible());
    auto* kind = qobject_cast<ui::DbRadioGroup*>(card.control("LOGICAL3"));
    ASSERT_TRUE(kind);
    // Choosing the second kind shows the production button at once, from the unsaved row.
    // Cancelling puts the kind back, and the button has to follow.
    QTest::mouseClick(kind->item(1), Qt::LeftButton, {}, QPoint(5, kind->item(1)->height() / 2));
    EXPECT_EQ(kind->checkedIndex(), 1);
    EXPECT_TRUE(production->isVisible());
    EXPECT_TRUE(production->isEnabled());
    data().stok().cancel();
    EXPECT_FALSE(production->isVisible());
    card.reject();

    // A second card is opened with the form no longer marked as shown. The hooks are the same, so
    // the difference in the label button comes from that mark alone.
    ui::setShown(stock::uretim_formu_ekrani, false);
    Ts_kart_F second(data(), hooks);
    showActive(second);
    EXPECT_TRUE(second.button("Button_barkod_yazdir")->isVisible());
    EXPECT_TRUE(second.button("Button_barkod_yazdir")->isEnabled());
    second.button("Button_barkod_yazdir")->click();
    EXPECT_EQ(labels, 1);
    // A screen the program does not offer leaves its button disabled.
    EXPECT_FALSE(second.button("Button_yeni_hareket")->isEnabled());
    EXPECT_FALSE(second.button("Button_raf_etiketi")->isEnabled());
    second.reject();
}

TEST_F(StockCardScreen, ThePhotoIsShownFromItsPathAndItsCommandsLeaveTheCardUnsaved)
{
    const double stockNo = makeCard("Vazo");
    const QString picture = QDir(program.programFolder()).filePath("vazo.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    Ts_kart_F::Hooks hooks;
    // Takes the place of the file dialog, which would otherwise wait for a user.
    hooks.pickPicture = [picture] { return picture; };
    Ts_kart_F card(data(), hooks);
    showActive(card);
    EXPECT_EQ(card.photoCaption()->text(), QStringLiteral("Foto"));
    card.loadPhoto();
    EXPECT_TRUE(card.photo()->hasPicture());
    EXPECT_TRUE(card.photoCaption()->text().isEmpty());
    EXPECT_EQ(data().stok().state(), db::DataSetState::Edit);
    // Saved now so that the path is in the database before the file is removed; the next step
    // checks that it stays there.
    data().stok().post();
    card.updatePhotoMenu();
    EXPECT_TRUE(card.action("FotoyuKaldir1")->isEnabled());

    // A file that is gone: the empty panel with "Foto", the path kept.
    ASSERT_TRUE(QFile::remove(picture));
    // Nothing tells the card that the file is gone. The refresh and cardScrolled make it read the
    // path again, as moving to the record would.
    data().stok().refresh();
    card.cardScrolled();
    EXPECT_FALSE(card.photo()->hasPicture());
    EXPECT_EQ(card.photoCaption()->text(), QStringLiteral("Foto"));
    EXPECT_EQ(stringValue("SELECT FOTO_YOLU FROM stok WHERE AUTO_STOKNO = ?", {stockNo}), picture);
    // Removing a photo is offered only when a picture is showing, so the command is off here
    // although a path is still stored. Loading another stays possible.
    card.updatePhotoMenu();
    EXPECT_FALSE(card.action("FotoyuKaldir1")->isEnabled());
    EXPECT_TRUE(card.action("FotoYukle1")->isEnabled());

    // A path naming a program is only ever read as a picture: nothing runs.
    const QString script = QDir(program.programFolder()).filePath("foto.sh");
    const QString marker = QDir(program.programFolder()).filePath("calisti");
    // The script would create the marker file if it were ever run, so the missing marker at the
    // end proves that the path was not executed.
    ASSERT_TRUE(testsupport::writeMarkerScript(script, marker));
    db::Query(database(), QStringLiteral("UPDATE stok SET FOTO_YOLU = '%1'").arg(script)).exec();
    data().stok().refresh();
    card.cardScrolled();
    card.photoClicked(); // no click choice stored: nothing
    EXPECT_FALSE(card.photo()->hasPicture());
    EXPECT_FALSE(QFile::exists(marker));

    // The click choice is one setting for logos and photos.
    if (data().g_ayar().isEmpty()) {
        data().g_ayar().insert();
        data().g_ayar().post();
    }
    card.action("FotoAdresiniGoruntule1")->trigger();
    // With "show the address" chosen, a click on the photo gives the stored path in a message box,
    // and for the script too that is all it does.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = script});
    card.photoClicked();
    card.reject();
}

TEST_F(StockCardScreen, TheFinderPositionsTheCardAndMovementButtonsGoBackToTheScreenThatOpenedIt)
{
    const double first = makeCard("Birinci");
    const double second = makeCard("İkinci");
    // makeCard leaves the table on the newest card, so without this step the card would already be
    // on the one the finder picks and the move would prove nothing.
    standOn(first);
    Ts_kart_F::Hooks hooks;
    int finderRuns = 0;
    hooks.stockFinder = [&] {
        ++finderRuns;
        // The finder moves stok_2 and returns whether it found something. The card then has to
        // bring its own table, stok, to the same number.
        return data().stok_2().locate("AUTO_STOKNO", {second});
    };
    Ts_kart_F card(data(), hooks);
    showActive(card);
    EXPECT_TRUE(card.button("Button_stok_bul")->isEnabled());
    press(card, Qt::Key_F5);
    EXPECT_EQ(finderRuns, 1);
    EXPECT_EQ(data().stok().fieldByName("AUTO_STOKNO").asFloat(), second);

    // Unsaved: refused, the finder is not opened.
    data().stok().edit();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
    press(card, Qt::Key_F5);
    EXPECT_EQ(finderRuns, 1);
    data().stok().cancel();

    // Opened from the movement form: "&Yeni S.Hrkt." closes the card and leaves the request.
    ui::setShown(stock::stok_hareket_formu_ekrani, true);
    card.updateButtonStates();
    ASSERT_TRUE(card.button("Button_yeni_hareket")->isEnabled());
    card.button("Button_yeni_hareket")->click();
    EXPECT_FALSE(card.isVisible());
    EXPECT_TRUE(card.newMovementRequested());
}

TEST_F(StockCardScreen, TheFinderRequestInsertsANewCardAndLeavesItsNumber)
{
    // Started this way, the form is already in Insert when it shows, with no F4 needed.
    Ts_kart_F card(data(), {}, nullptr, Ts_kart_F::Start::NewCardForFinder);
    showActive(card);
    ASSERT_EQ(data().stok().state(), db::DataSetState::Insert);
    data().stok().fieldByName("CINSI").setAsString("Yeni Ürün");
    // Posts on the table and not through the form's save key, so the form must pick up the new
    // number from the table itself for cardForFinder to return it.
    data().stok().post();
    EXPECT_EQ(card.cardForFinder(), data().stok().fieldByName("AUTO_STOKNO").asInteger());
    card.reject();
}

TEST_F(StockCardScreen, TheVariantGridListsOrdinaryDepotsWithTheProgramsCaptions)
{
    const double stockNo = makeCard("Çorap");
    // One ordinary depot and one scrap depot give two variant rows. The open card must list just
    // the first, and both are back once it has closed.
    post(stockNo, {.miktar = 3, .variant = {.depono = "Depo1"}});
    post(stockNo, {.miktar = 1, .variant = {.depono = "FİRE-1"}, .scrap = true});
    {
        // The options are copied, changed and set back as a whole before the card is built, so the
        // grid has the new caption from its first display.
        core::ProgramOptions options = core::programOptions();
        options.captions.depot = QStringLiteral("Depo Adı");
        core::setProgramOptions(options);
    }
    // With the inventory report marked as open, the command that updates the variant quantities
    // must be hidden from the card's menu.
    ui::setShown(stock::envanter_raporu_ekrani, true);
    Ts_kart_F card(data());
    showActive(card);
    EXPECT_EQ(data().sh_bky().recordCount(), 1);
    EXPECT_EQ(card.variantGrid()->dataModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Depo Adı"));
    EXPECT_FALSE(card.action("TumAltKrmlarnMiktarBilgisiniGncelle1")->isVisible());
    card.reject();
    EXPECT_EQ(data().sh_bky().recordCount(), 2);
}

TEST_F(StockCardScreen, TheBarcodesFormWithAndWithoutVariantRows)
{
    const double stockNo = makeCard("Gömlek");
    standOn(stockNo);
    {
        // The block ends the life of the form, so the check after it sees the barcodeForm flag
        // switched off again.
        Ts_barkod_F form(data());
        showActive(form);
        EXPECT_TRUE(stock::ruleContext().barcodeForm);
        EXPECT_FALSE(form.variantButton()->isEnabled());
        EXPECT_FALSE(form.variantGroup()->isVisible());
        EXPECT_FALSE(form.fieldChoice()->isVisible());
        EXPECT_TRUE(form.note()->text().startsWith("Bu üründe alt kırımlar henüz oluşturulmamış."));
        // An empty edit gives a general barcode with an empty number; a typed barcode becomes a
        // general one.
        form.generalButton()->click();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod WHERE COALESCE(BARKOD_NUMARASI, '') = ''"), 1);
        type(form.generalEdit(), "869000111");
        EXPECT_EQ(form.variantEdit()->text(), QStringLiteral("869000111")); // one scan serves both
        form.generalButton()->click();
        EXPECT_TRUE(form.generalEdit()->text().isEmpty());
        form.reject();
    }
    EXPECT_FALSE(stock::ruleContext().barcodeForm);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod WHERE NUMBER1 = -1 AND ALPHA3 = 'GENEL BARKOD'"), 2);

    post(stockNo, {.miktar = 3, .variant = {.depono = "Depo1", .renk = "Beyaz", .bedenno = "L"}});
    // The movement has just created a variant row. Standing on the card again before the form is
    // built lets it offer the variant barcode.
    standOn(stockNo);
    Ts_barkod_F form(data());
    showActive(form);
    EXPECT_TRUE(form.variantButton()->isEnabled());
    EXPECT_TRUE(form.variantGroup()->isVisible());
    EXPECT_EQ(form.fieldChoice()->currentText(), QStringLiteral("BEDEN, RENK"));
    // The text decides which fields describe the variant and in what order. "RENK, DEPO" gives " -
    // Beyaz - Depo1": each value follows its own " - ", the size L is left out, and the colour
    // comes first as typed.
    form.fieldChoice()->setEditText("RENK, DEPO");
    // Typed into the general box, yet added with the variant button. This works because the two
    // boxes mirror each other while a number is entered.
    type(form.generalEdit(), "869000222");
    form.variantButton()->click();
    EXPECT_EQ(stringValue("SELECT ALPHA3 FROM s_barkod WHERE BARKOD_NUMARASI = '869000222'"),
              QStringLiteral(" - Beyaz - Depo1"));
    // Deleting a barcode on this form asks first.
    form.barcodeGrid()->setFocus();
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    press(form, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), 3);
    form.reject();
}

// Enter in a new-barcode box adds the barcode as its button does, and the form stays open for the
// next one.
TEST_F(StockCardScreen, EnterInANewBarcodeBoxAddsTheBarcode)
{
    const double stockNo = makeCard("Gömlek");
    post(stockNo, {.miktar = 3, .variant = {.depono = "Depo1", .renk = "Beyaz", .bedenno = "L"}});
    standOn(stockNo);
    Ts_barkod_F form(data());
    showActive(form);
    ASSERT_EQ(QApplication::focusWidget(), form.generalEdit());

    type(form.generalEdit(), "869000333");
    QTest::keyClick(form.generalEdit(), Qt::Key_Return);
    // NUMBER1 tells the kinds apart: -1 is a general barcode, and a value above 0 is the key of
    // the variant row the barcode belongs to.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_NUMARASI = '869000333' AND NUMBER1 = -1"), 1);
    EXPECT_TRUE(form.generalEdit()->text().isEmpty());
    // The box has to be empty and keep the focus, so the next scan can follow without touching the
    // mouse.
    EXPECT_EQ(QApplication::focusWidget(), form.generalEdit());
    EXPECT_TRUE(form.isVisible());

    type(form.variantEdit(), "869000444");
    QTest::keyClick(form.variantEdit(), Qt::Key_Return);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_NUMARASI = '869000444' AND NUMBER1 > 0"), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), 2);

    // "Alt" names the general barcode in words and shows a variant barcode's row number.
    QAbstractItemModel* model = form.barcodeGrid()->model();
    QStringList alt;
    // Column 2 is "Alt". The rows are expected in the order they were added, the general barcode
    // first and the variant one second.
    for (int row = 0; row < model->rowCount(); ++row)
        alt << model->index(row, 2).data().toString();
    ASSERT_EQ(alt.size(), 2);
    EXPECT_EQ(alt.at(0), QStringLiteral("Genel"));
    const double variantNo = scalar("SELECT NUMBER1 FROM s_barkod WHERE BARKOD_NUMARASI = '869000444'");
    EXPECT_GT(variantNo, 0);
    EXPECT_TRUE(alt.at(1).startsWith(QString::number(variantNo))) << alt.at(1).toStdString();
    // The column shows words made from NUMBER1, so it must not accept typing.
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    form.reject();
}

// The card opens with the caret in its name and nothing selected: the first key typed does not
// wipe the name out.
TEST_F(StockCardScreen, TheCardOpensOnItsNameWithoutSelectingIt)
{
    const double stockNo = makeCard("Gömlek");
    standOn(stockNo);
    Ts_kart_F card(data());
    showActive(card);
    // Showing the window can leave focus work in the event queue, and a late select-all would slip
    // past checks made straight away.
    QTest::qWait(20); // whatever the activation queues has run
    auto* name = qobject_cast<QLineEdit*>(card.control("CINSI"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_FALSE(name->hasSelectedText()) << name->selectedText().toStdString();
    EXPECT_EQ(name->cursorPosition(), name->text().size());
    card.reject();
    // Opening and closing the card without typing must leave the stored name as it was, and no
    // save question is scripted for the close.
    EXPECT_EQ(nameOf(stockNo), "Gömlek");
}

// A page opened with its Alt letter starts on its first field: after F4 on a card left on
// "Satış Fiyatı-2", Alt+F puts the cursor on "Alış Kdvsi %", whichever keyboard types the letter.
TEST_F(StockCardScreen, APageOpenedWithItsLetterStartsOnItsFirstField)
{
    standOn(makeCard("Gömlek"));
    for (Keyboard keyboard : {Keyboard::TurkishQ, Keyboard::Us}) {
        SCOPED_TRACE(keyboardName(keyboard));
        Ts_kart_F card(data());
        showActive(card);
        QTabWidget* pages = card.pages();
        ASSERT_TRUE(pages);
        pages->setCurrentIndex(Ts_kart_F::PricePage);
        // Leaves the price page on a field other than its first. Returning by letter must not
        // simply go back to this one, the last to have had the focus there.
        card.control("KPB_SATIS_2")->setFocus();
        press(card, Qt::Key_F4);
        ASSERT_EQ(data().stok().state(), db::DataSetState::Insert);
        ASSERT_EQ(QApplication::focusWidget(), card.control("CINSI"));
        pressAltLetter(card, u'F', keyboard);
        EXPECT_EQ(pages->currentIndex(), int(Ts_kart_F::PricePage));
        EXPECT_EQ(QApplication::focusWidget(), card.control("A_KDV"));
        // Drops the new row, so the close asks nothing and the second keyboard starts from the
        // same single card.
        data().stok().cancel();
        card.reject();
    }
}

// The card's "&Siparişler" opens the card's open orders in the composition of the stock screens.
TEST_F(StockCardScreen, TheOrdersButtonOpensTheOpenOrdersOfTheCard)
{
    const double stockNo = makeCard("Gömlek");
    standOn(stockNo);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"}); // the exit question when the menu closes
    Tmenu_F menu;
    stock::installStockScreens(menu);
    QString opened;
    bool enabled = false;
    // The timers are nested because each window runs its own loop inside the previous one. The
    // outer one fires in the card's loop; the inner one, queued before the click, fires in the
    // loop of the orders window, notes its class and closes it. Then click returns and the card
    // can be closed.
    QTimer::singleShot(0, [&] {
        auto* card = qobject_cast<Ts_kart_F*>(QApplication::activeModalWidget());
        if (!card)
            return;
        QPushButton* orders = card->button("Button_siparisler");
        enabled = orders->isEnabled();
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        orders->click();
        card->close();
    });
    // Returns once the card has been closed by the timer. If no card had come up, enabled and
    // opened would keep their starting values and the checks below would fail.
    menu.runItem("StokKartKaydi1");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(opened, "Ts_siparisler_F");
    menu.close();
}

TEST_F(StockCardScreen, CodeTableFormsCountTheirRowsAskBeforeClosingAndCloseTheirTable)
{
    data().s_birim().open(); // open before: closed after all the same
    Ts_brm_F form(data());
    showActive(form);
    EXPECT_TRUE(ui::isShown(stock::stok_birim_formu_ekrani));
    // The test data already has two units. The count must follow each save, so it reads 3 after
    // "Metre".
    EXPECT_EQ(form.countPanel()->text(), QStringLiteral("Listelenen Kayıt Sayısı=2"));
    EXPECT_EQ(form.pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form.control("ADI"));
    EXPECT_FALSE(form.control("ALPHA4")->isVisible()); // "E - Birim Adı" is on the page but hidden

    press(form, Qt::Key_F4);
    type(form.control("ADI"), "Metre");
    // Return moves on from the name to the next field, and the hidden "E - Birim Adı" must not get
    // in the way of filling ALPHA3.
    press(form, Qt::Key_Return);
    type(form.control("ALPHA3"), "MTR");
    press(form, Qt::Key_F2);
    EXPECT_EQ(form.countPanel()->text(), QStringLiteral("Listelenen Kayıt Sayısı=3"));
    EXPECT_EQ(stringValue("SELECT ALPHA3 FROM s_birim WHERE ADI = 'Metre'"), QStringLiteral("MTR"));

    press(form, Qt::Key_F4);
    type(form.control("ADI"), "Litre");
    // Escape on an unsaved row asks first. Cancel keeps the form and the new row, so the second
    // Escape can answer Yes and save "Litre", making four units in all.
    boxes->expectMessage(ui::Answer::Cancel, {.title = "Soru", .text = "Değişiklikleri Kaydetmek İster Misiniz?"});
    press(form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(ui::isShown(stock::stok_birim_formu_ekrani));
    EXPECT_FALSE(data().s_birim().isActive());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_birim"), 4);

    // The group form writes its count only while its grid's source is switched on.
    Ts_grup_F groups(data());
    showActive(groups);
    EXPECT_EQ(groups.countPanel()->text(), QStringLiteral("Listelenen Kayıt Sayısı=2"));
    {
        QStringList titles;
        for (int i = 0; i < groups.grid()->model()->columnCount(); ++i)
            titles << groups.grid()->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{QStringLiteral("Grup Adı"), QStringLiteral("Açıklama"),
                                       QStringLiteral("Opencard_ID")}));
    }
    // With the source switched off, the count panel must be emptied and not keep the old number.
    // It is switched on again before the form closes.
    groups.grid()->dataSource()->setEnabled(false);
    groups.updateCount();
    EXPECT_TRUE(groups.countPanel()->text().isEmpty());
    groups.grid()->dataSource()->setEnabled(true);
    groups.reject();
}

TEST_F(StockCardScreen, TheMenuOpensTheCardAndTheCodeTables)
{
    // Scripted here because it is asked by menu.close at the end of the block. The windows opened
    // in between have nothing unsaved and need no answers.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"}); // the exit question when the menu closes
    {
        Tmenu_F menu;
        stock::installStockScreens(menu);
        for (const char* item : {"StokKartKaydi1", "StokGrupKayd1", "StokBirimleri1", "Stok2", "Stok3", "optanclar1",
                                 "StokArama1", "Barkodlar1"})
            EXPECT_TRUE(menu.action(QString::fromLatin1(item))->isEnabled()) << item;
        bool cardShown = false;
        // Reads the shown mark from inside the card's loop, before closing it. By the time runItem
        // returns the mark has been cleared, so a check made afterwards would come too late.
        QTimer::singleShot(0, [&cardShown] {
            cardShown = ui::isShown(stock::stok_karti_ekrani);
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        menu.runItem("StokKartKaydi1");
        EXPECT_TRUE(cardShown);
        bool groupsShown = false;
        QTimer::singleShot(0, [&groupsShown] {
            groupsShown = ui::isShown(stock::stok_grup_formu_ekrani);
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        menu.runItem("StokGrupKayd1");
        EXPECT_TRUE(groupsShown);
        menu.close();
    }
}

} // namespace
} // namespace kvtest
