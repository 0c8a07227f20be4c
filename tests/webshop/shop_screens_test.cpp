// The web-shop screens driven as a user would: the settings screen keeps the connection (the
// password only in the secret store) and adds the link columns; the send screen runs the pass.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/qt_print.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/data_modules.h"
#include "db/row_walk.h"
#include "db/table.h"
#include "platform/file_secret_store.h"
#include "shop_server.h"
#include "ui/db_grid.h"
#include "webshop/forms/e_entegre_ayar_U.h"
#include "webshop/forms/e_ocarta_gonder.h"
#include "webshop/send_pass.h"
#include "webshop/shop_connection.h"

namespace {

using kvtest::ShopServer;

// Fixture for the tests that need a real shop. Before each test it prepares a file-backed secret
// store in a temporary folder, hands it to the webshop code through a provider function, and takes
// the connection settings of a fresh shop. The tests build their screens on the program data from
// the fixture, queue the message-box answers, press the buttons through their click handlers, and
// then read the result back from the local database, the secret store or a newly opened shop
// connection. The provider points into the fixture, so it has to be removed before the fixture
// goes away.
class ShopScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KV_REQUIRE_SHOP_SERVER();
        store = std::make_unique<platform::FileSecretStore>(secrets.filePath(QStringLiteral("secrets.json")));
        // The provider captures the fixture and calls store.get() each time it is asked, so it
        // must not outlive this object; TearDown replaces it with an empty one.
        webshop::setShopSecretStore([this] { return store.get(); });
        settings = ShopServer::instance().freshShop();
    }
    // Runs before the members are destroyed, so the provider is gone while the store still exists.
    // GoogleTest also calls this when SetUp ended early, and clearing works then too.
    void TearDown() override { webshop::setShopSecretStore({}); }

    // Fills the connection boxes as a user would, finding them by object name. findChild gives
    // null for an unknown name, so renaming one of these widgets in the screen crashes the tests
    // here. The password comes from the server helper rather than from the settings.
    void typeConnection(webshop::Te_entegre_ayar_F& screen)
    {
        screen.findChild<QLineEdit*>(QStringLiteral("Edit_soket"))->setText(settings.socket);
        screen.findChild<QLineEdit*>(QStringLiteral("Edit_veritabani"))->setText(settings.database);
        screen.findChild<QLineEdit*>(QStringLiteral("Edit_kullanici"))->setText(settings.user);
        screen.findChild<QLineEdit*>(QStringLiteral("Edit_sifre"))->setText(ShopServer::password());
    }

    kvtest::ProgramFolderFixture program;
    // Declared ahead of the store because members are destroyed in reverse order: the store is
    // released first, then the folder that holds its file.
    QTemporaryDir secrets;
    std::unique_ptr<platform::FileSecretStore> store;
    webshop::ShopSettings settings;
};

TEST_F(ShopScreensTest, TheSettingsKeepThePasswordInTheSecretStoreAndAddTheLinkColumnsOnce)
{
    kvtest::ScriptedMessagesScope boxes;
    webshop::Te_entegre_ayar_F screen(program.data());
    EXPECT_EQ(screen.pages()->tabText(screen.pages()->currentIndex()), QStringLiteral("Resim Ayarları"));
    typeConnection(screen);
    // The answer is queued before the call that raises the box, here and in the other tests,
    // because the click handler needs it while it is still running.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgilendirme"), .text = QStringLiteral("Bağlantı Başarılı")});
    screen.testConnection();
    // The password is in the store, never in the settings file.
    const platform::SecretReadResult read =
        store->read(QString::fromLatin1(webshop::kShopSecretService), settings.secretKey());
    EXPECT_EQ(read.status, platform::SecretStatus::Ok);
    EXPECT_EQ(read.secret, ShopServer::password());
    // Built only to learn the path of the settings file. The file is then read as raw text, so the
    // word is found under whatever group or key it might stand.
    QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kalveros-tests"),
                   QStringLiteral("ayarlar"));
    QFile ini(file.fileName());
    // Opening read-only does not create a file, so this stops the test when no settings file has
    // been written.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("parola")));
    EXPECT_EQ(webshop::ShopSettings::load().database, settings.database);

    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Bilgilendirme"), .text = QStringLiteral("Alanlar ekleme işlemi tamamlandı")});
    screen.Button3Click();
    // Opens the shop from what the screen saved, not from the typed values, so it also shows that
    // the stored settings and password are enough to connect.
    webshop::ShopConnection shop = webshop::openSavedShop();
    EXPECT_TRUE(webshop::shopHasColumn(shop, QStringLiteral("oc_product"), QStringLiteral("VK_RENK")));
    // A second press fails on the first column, which is there already: told in Turkish, with
    // the server's text under it.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata"), .icon = ui::Icon::Error});
    screen.Button3Click();
    // An assertion rather than an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(boxes->shown().empty());
    const QString told = boxes->shown().back().message.text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Bağlantılı alanlar daha önce eklenmiş"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\r\rVeritabanının mesajı: "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("VK_WEB_STOKKODU"))) << "the server's text names the column";
}

// The mapping page's filter row: drop-downs with the program tables, the shop fields and the two
// required-field answers; on show the boxes are empty, the filter applied and the shop-table box
// offers nothing.
TEST(ShopSettingsMappingTest, TheFilterBoxesOfferTheirChoicesAndStartEmpty)
{
    kvtest::ProgramFolderFixture program;
    webshop::Te_entegre_ayar_F screen(program.data());
    // Text set before the show, so that finding the box empty afterwards proves the screen cleared
    // it.
    screen.filterBox(0)->setText(QStringLiteral("stok"));
    screen.show();
    // Lets the events posted by the show be handled before anything is checked.
    QApplication::processEvents();
    // Joins the choices of drop-down i with commas, so one comparison covers content, order and
    // count; a box without choices gives an empty string.
    const auto items = [&](int i) {
        QStringList list;
        for (int k = 0; k < screen.filterChoices(i)->count(); ++k)
            list << screen.filterChoices(i)->itemText(k);
        return list.join(QLatin1Char(','));
    };
    EXPECT_EQ(items(0), QStringLiteral("cari,c_hrkt,c_grup,stok,s_hrkt,s_grup,fatura,f_hrkt"));
    EXPECT_EQ(items(1), QString());
    EXPECT_EQ(items(2), QString()) << "the shop-table box is emptied on show";
    EXPECT_EQ(items(3), QStringLiteral("oc_product,oc_product_description,oc_category,oc_category_description,oc_order"));
    EXPECT_EQ(items(4), QString());
    EXPECT_EQ(items(5), QStringLiteral("Evet,Hayır"));
    EXPECT_EQ(items(6), QStringLiteral("Evet,Hayır"));
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(screen.filterBox(i)->text().isEmpty()) << i;
    EXPECT_TRUE(program.data().e_entegre().isFiltered());
    // With all seven boxes empty, only the fixed project condition is left in the filter.
    EXPECT_EQ(program.data().e_entegre().filter(), QStringLiteral("PROJE_ADI='opencart'"));
    screen.close();
}

// The mapping page needs no shop: its rows' defaults and "Alan Listele".
TEST(ShopSettingsMappingTest, NewRowsTakeTheScreensDefaultsAndAlanListeleOffersTheProgramTablesFields)
{
    kvtest::ProgramFolderFixture program;
    // The same table object the screen works on, so rows appended here get the defaults the open
    // screen supplies.
    db::Table& mapping = program.data().e_entegre();
    {
        // Lives in its own block so that the screen is destroyed before the last part checks a row
        // appended without it.
        webshop::Te_entegre_ayar_F screen(program.data());
        ASSERT_TRUE(mapping.isActive());
        auto* list = screen.findChild<QPushButton*>(QStringLiteral("Button1"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text(), QStringLiteral("Alan Listele"));
        // Order matters: the empty pair comes first, and "stok" last, so that the row left current
        // after the loop is the one Button1Click needs.
        const struct {
            QString programTable, shopTable;
        } filters[] = {{QString(), QString()}, {QStringLiteral("stok"), QStringLiteral("oc_product")}};
        for (const auto& f : filters) {
            SCOPED_TRACE(f.programTable.toStdString());
            screen.filterBox(0)->setText(f.programTable);
            screen.filterBox(2)->setText(f.shopTable);
            mapping.append();
            EXPECT_EQ(mapping.fieldByName("PROJE_ADI").asString(), QStringLiteral("opencart"));
            EXPECT_EQ(mapping.fieldByName("PROJE_ALAN_TIPI").asString(), QStringLiteral("String"));
            EXPECT_EQ(mapping.fieldByName("ALAN_KAYIT_TARIHI").asDate(), QDate::currentDate());
            // Checked apart from the value, so that a field nobody filled in is not mistaken for a
            // stored false.
            EXPECT_FALSE(mapping.fieldByName("PROJE_ZORUNLU_ALANMI").isNull());
            EXPECT_FALSE(mapping.fieldByName("PROJE_ZORUNLU_ALANMI").asBoolean());
            EXPECT_FALSE(mapping.fieldByName("VORKANTIS_ZORUNLU_ALANMI").isNull());
            EXPECT_EQ(mapping.fieldByName("VORKANTIS_TABLO").asString(), f.programTable);
            EXPECT_EQ(mapping.fieldByName("PROJE_TABLO").asString(), f.shopTable);
            mapping.post();
        }
        // The current row maps "stok": its fields become the program-field column's choices. The
        // page takes no input (nothing reads the mapping yet), so the command is run directly.
        EXPECT_FALSE(list->isEnabled());
        screen.Button1Click();
        // Stays empty if no grid column is bound to VORKANTIS_ALAN, and then the two positive
        // checks below fail.
        QStringList offered;
        for (const ui::GridColumn& c : screen.mappingGrid()->columns())
            if (c.field == QLatin1String("VORKANTIS_ALAN"))
                offered = c.pickList;
        EXPECT_TRUE(offered.contains(QStringLiteral("STOKKODU")));
        EXPECT_TRUE(offered.contains(QStringLiteral("CINSI")));
        EXPECT_FALSE(offered.contains(QStringLiteral("AUTO_CARINO")));
    }
    // With the screen closed a new row takes none of them.
    mapping.open();
    mapping.append();
    EXPECT_TRUE(mapping.fieldByName("PROJE_ADI").asString().isEmpty());
    EXPECT_TRUE(mapping.fieldByName("PROJE_ALAN_TIPI").asString().isEmpty());
    // Drops the appended row, which was needed only to look at its initial values.
    mapping.cancel();
}

TEST_F(ShopScreensTest, PicturesAreRenamedAfterTheirCodesAndUnsafeCodesAreRefused)
{
    QTemporaryDir pictures;
    // Creates a one-byte file in the temporary folder and returns its full path. The cards call it
    // in their initialisers, so the pictures exist before the rows that point to them.
    auto file = [&](const QString& name) {
        QFile f(pictures.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return pictures.filePath(name);
    };
    const struct {
        const char* code;
        QString path;
        const char* expected; // the new name, or "" when the card stays as it is
    } cards[] = {
        {"GMK-1", file(QStringLiteral("mavi gömlek.jpg")), "GMK-1.jpg"},
        {"PNT", file(QStringLiteral("PNT.png")), ""},       // already named after its code: not counted
        {"BOS", file(QStringLiteral("uzantisiz")), "BOS."}, // no extension: ends in "."
        {"../x", file(QStringLiteral("kaçak.jpg")), ""},    // no way out of the folder
    };
    for (const auto& c : cards)
        db::runStatement(program.companyDatabase(),
                         QStringLiteral("INSERT INTO stok (STOKKODU, FOTO_YOLU) VALUES (?, ?)"),
                         {QString::fromUtf8(c.code), c.path});
    // The rows were inserted by direct SQL, so the table object has to read them again before the
    // screen uses it.
    program.data().stok().refresh();
    kvtest::ScriptedMessagesScope boxes;
    webshop::Te_entegre_ayar_F screen(program.data());
    // Two boxes are expected in this order: the question, answered Yes so the renaming goes ahead,
    // then a warning.
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Uyarı"), .buttons = ui::Buttons::YesNoCancel});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    screen.Button4Click();
    EXPECT_TRUE(screen.resultBox()->toPlainText().contains(QStringLiteral("kaçak.jpg  >>başarısız<<  ")));
    // Two of the four cards count: GMK-1 and BOS. PNT already has its name, and "../x" is reported
    // as failed.
    EXPECT_TRUE(screen.resultBox()->toPlainText().endsWith(QStringLiteral("2 adet resim ismi değiştirildi.")));
    QStringList stored;
    // Ordered by the record number so the names come back in the order the cards were inserted;
    // only the file name is kept, as the folder differs on each run.
    db::walkRows(program.companyDatabase(), QStringLiteral("SELECT FOTO_YOLU FROM stok ORDER BY AUTO_STOKNO"), {},
                 [&](const db::RowReader& r) { stored << QFileInfo(r.text(0)).fileName(); });
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("GMK-1.jpg"), QStringLiteral("PNT.png"), QStringLiteral("BOS."),
                           QStringLiteral("kaçak.jpg")}));
    EXPECT_TRUE(QFile::exists(pictures.filePath(QStringLiteral("GMK-1.jpg"))));
    EXPECT_TRUE(QFile::exists(pictures.filePath(QStringLiteral("kaçak.jpg"))));
    // The place the refused code would lead to: "../x" plus ".jpg", one level above the pictures
    // folder.
    EXPECT_FALSE(QFile::exists(QDir(pictures.path()).absoluteFilePath(QStringLiteral("../x.jpg"))));
}

TEST_F(ShopScreensTest, TheSendScreenRunsThePassAndShowsBothSides)
{
    // Saves the connection and the password directly instead of going through the settings screen,
    // since openSavedShop needs both.
    settings.save();
    store->write(QString::fromLatin1(webshop::kShopSecretService), settings.secretKey(), ShopServer::password());
    {
        // A connection just for preparation, closed with its block before the pass runs. The
        // emptied product tables let the later query expect a single product.
        webshop::ShopConnection shop = webshop::openSavedShop();
        webshop::emptyShopProducts(shop);
        webshop::addProductLinkColumns(shop);
    }
    const db::Database company = program.companyDatabase();
    db::runStatement(company, QStringLiteral("INSERT INTO s_grup (ADI) VALUES ('Çanta')"), {});
    db::runStatement(company,
                     QStringLiteral("INSERT INTO stok (STOKKODU, CINSI, GRUBU, KPB_SATIS_1, KALAN_MIKTAR) VALUES "
                                    "('CNT', 'Deri Çanta', 'Çanta', 300, 2)"),
                     {});
    // STOKNO 1 ties this colour to the card inserted just above, so it relies on that being the
    // first row of stok.
    db::runStatement(company, QStringLiteral("INSERT INTO sh_bky (STOKNO, RENK, KALAN_MIKTAR) VALUES (1, 'Siyah', 2)"),
                     {});

    kvtest::ScriptedMessagesScope boxes;
    webshop::Te_ocarta_gonder_F screen(program.data());
    screen.check(QStringLiteral("CheckBox_stok_ekle"))->setChecked(true);
    screen.check(QStringLiteral("CheckBox_stok_guncelle"))->setChecked(true);
    // The text names both ticked steps, in the order they are listed, each led by three spaces.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("BİLGİLENDİRME"),
                          .text = QStringLiteral("   Stok Ekleme   Stok Güncelleme İşlemi Tamamlandı")});
    screen.oxButton_sm_gonderClick();
    EXPECT_EQ(screen.programList()->rowCount(), 1);
    // The code is built from the card and its colour in lower case with a "v" between: CNT and
    // Siyah give "cntvsiyah".
    EXPECT_EQ(screen.programList()->item(0, 1)->text(), QStringLiteral("cntvsiyah"));
    webshop::ShopConnection shop = webshop::openSavedShop();
    // No WHERE is needed because this pass sent the only product. Its name joins the card's CINSI
    // and the colour: "Deri Çanta" and "Siyah" give "Deri Çanta Siyah".
    EXPECT_EQ(shop.scalar(QStringLiteral("SELECT name FROM oc_product_description")).toString(),
              QStringLiteral("Deri Çanta Siyah"));
    screen.resize(1024, 768);
    screen.pages()->setCurrentIndex(0);
    // Pictures of both screens are written only when the variable is set; its value is the folder,
    // to which the file names are appended.
    if (qEnvironmentVariableIsSet("KALVEROS_SHOTS")) {
        screen.grab().save(qEnvironmentVariable("KALVEROS_SHOTS") + QStringLiteral("/gonder.png"));
        webshop::Te_entegre_ayar_F settingsScreen(program.data());
        settingsScreen.resize(1024, 768);
        settingsScreen.pages()->setCurrentIndex(0);
        settingsScreen.grab().save(qEnvironmentVariable("KALVEROS_SHOTS") + QStringLiteral("/ayar.png"));
    }
}

} // namespace
