// The stock card form's import mode as a user meets it: the notice at opening, the column boxes
// and the row range, the creation pass from a chosen file closing the screen, the update pass's
// key requests, a refused column letter, and the letters kept for the next opening.

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "core/helpers/sheet_import.h"
#include "stock/forms/s_kart_import_U.h"
#include "stock_test_support.h"

namespace {

class CardImportScreen : public kvtest::StockTest {
protected:
    CardImportScreen() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    std::unique_ptr<StockCardImportScreen> open(int batch = 1001)
    {
        boxes->expectMessage(ui::Answer::Ok, {.title = "LÜTFEN DİKKAT !"});
        auto screen = std::make_unique<StockCardImportScreen>(data(), batch);
        screen->show();
        QCoreApplication::processEvents();
        screen->setFileChooser([this] { return file; });
        return screen;
    }

    void writeCsv(const QByteArray& bytes)
    {
        file = dir.filePath(QStringLiteral("kartlar.csv"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir layouts;
    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(CardImportScreen, CreationPassFromTheChosenFile)
{
    writeCsv(QStringLiteral("Adı;Fiyat\nÇay;12,5\nŞeker;\"1.250,50\"\n").toUtf8());
    auto screen = open(1001);
    EXPECT_EQ(screen->batchLabel()->text().left(26), QStringLiteral("Toplu İşlem Numası : 1001 "));
    EXPECT_EQ(screen->pages()->count(), 3);
    EXPECT_EQ(screen->focusWidget(), screen->columnBox("CINSI")) << "the letters of the first box are typed first";
    screen->columnBox("CINSI")->setCurrentText("A");
    screen->columnBox("KPB_SATIS_1")->setCurrentText("B");
    screen->firstRowBox()->setCurrentText("2");
    screen->lastRowBox()->setCurrentText("3");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi", .text = "Stok Listesinin Bulunduğu Excel Dosyasını Seçiniz.."});
    screen->createButton()->click();
    EXPECT_EQ(screen->written(), 2);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT KPB_SATIS_1 FROM stok WHERE CINSI = ? AND NUMBER5 = 1001", {QStringLiteral("Şeker")}), 1250.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE NUMBER5 = 1001"), 2);

    // The letters and the first row come back at the next opening.
    screen.reset();
    auto again = open(1002);
    EXPECT_EQ(again->columnBox("CINSI")->currentText(), QStringLiteral("A"));
    EXPECT_EQ(again->columnBox("KPB_SATIS_1")->currentText(), QStringLiteral("B"));
    EXPECT_EQ(again->firstRowBox()->currentText(), QStringLiteral("2"));
}

TEST_F(CardImportScreen, ChecksBeforeAnythingIsRead)
{
    auto screen = open();
    // No rows.
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "UYARI", .text = "Excel Dosyasındaki Kayıt Başlangıcı Satırını Belirtmeniz Gerekir!"});
    screen->createButton()->click();
    screen->firstRowBox()->setCurrentText("1");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "UYARI", .text = "Excel Dosyasındaki Kayıt Bitiş Satırını Belirtmeniz Gerekir!"});
    screen->createButton()->click();
    screen->lastRowBox()->setCurrentText("5");
    // A column letter beyond "CG".
    screen->columnBox("GRUBU")->setCurrentText("CH");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI"});
    screen->createButton()->click();
    EXPECT_TRUE(boxes->shown().back().message.text.contains(QStringLiteral("\"Grubu\"")));
    screen->columnBox("GRUBU")->setCurrentText("");

    // The update pass: no key mapped, then the key list from the mapped fields.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "UYARI", .text = "Lütfen, öncelikle hangi sütunların alınacağını işaretleyiniz."});
    screen->updateButton()->click();
    EXPECT_TRUE(screen->keyGroup()->isVisibleTo(screen.get()));
    screen->columnBox("OZKOD1")->setCurrentText("C");
    screen->columnBox("STOKKODU")->setCurrentText("A");
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "UYARI", .text = "Lütfen, hangi alan baz alınarak güncelleme yapılacağını belirtiniz."});
    screen->updateButton()->click();
    QStringList offered;
    for (int i = 0; i < screen->keyBox()->count(); ++i)
        offered << screen->keyBox()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"STOKKODU", "OZKOD1"}));
    // A key whose column box is empty is refused before the file is asked for.
    screen->keyBox()->setCurrentText("CINSI");
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "UYARI", .text = "Seçtiğiniz alan, excelden alınacak sütunlar içerisinde belirtilmemiş"});
    screen->updateButton()->click();
    screen->keyBox()->setCurrentText("FIYAT");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = "Konumlanılacak alanı lütfen listeden seçiniz"});
    screen->updateButton()->click();
    // The two boxes follow the key.
    screen->keyBox()->setCurrentText("STOKKODU");
    EXPECT_EQ(screen->addMissingBox()->text(), QStringLiteral("STOKKODU aynı olan kayıt programda yoksa, eklensin."));
    EXPECT_EQ(screen->addEmptyKeyBox()->text(), QStringLiteral("Exceldeki, STOKKODU alanı boş kayıtlar da eklensin"));
    EXPECT_TRUE(screen->addEmptyKeyBox()->isVisibleTo(screen.get()));
    screen->addMissingBox()->setChecked(false);
    EXPECT_FALSE(screen->addEmptyKeyBox()->isVisibleTo(screen.get()));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok"), 0);
    EXPECT_EQ(screen->result(), 0);
}

// A failing row: the message names it, the screen closes, the rows before it stay.
TEST_F(CardImportScreen, AFailingRowIsReportedAndTheRowsBeforeItStay)
{
    writeCsv(QByteArray("Bir;5\nIki;x\nUc;7\n"));
    auto screen = open(1500);
    screen->columnBox("CINSI")->setCurrentText("A");
    screen->columnBox("KPB_ALIS")->setCurrentText("B");
    screen->firstRowBox()->setCurrentText("1");
    screen->lastRowBox()->setCurrentText("3");
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI"});
    screen->createButton()->click();
    const QString told = boxes->shown().back().message.text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Excel dosyasının 2. satırı, B sütunu aktarılamadı.")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("1 kayıt, Toplu İşlem Numarası 1500"))) << told.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE NUMBER5 = 1500"), 1);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
}

// Every row of an update pass raises warnings (the minimum above the quantity on a card with the
// limit warning on, a barcode another card carries) and names a quality missing from its list:
// the quality is offered once, and the warnings come in one box at the end naming each card.
TEST_F(CardImportScreen, TheRowsWarningsComeInOneBoxAtTheEnd)
{
    for (const char* name : {"Elma", "Armut", "Kiraz"})
        makeCard(QLatin1String(name));
    const double other = makeCard(QStringLiteral("Diğer"));
    database().execute(QStringLiteral("UPDATE stok SET LIMITSINIRLARI_UYARISI = 1 WHERE CINSI <> 'Diğer'"));
    db::Query used(
        database(),
        QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, '999', -1)"));
    used.addBindValue(other);
    used.exec();
    data().stok().refresh();
    writeCsv(QByteArray("Elma;5;Birinci;999\nArmut;5;Birinci;\nKiraz;5;Birinci;999\n"));

    auto screen = open(1700);
    screen->columnBox("STOKKODU")->setCurrentText("A");
    screen->columnBox("ALTLIMIT")->setCurrentText("B");
    screen->columnBox("KALITE")->setCurrentText("C");
    screen->columnBox("BARKOD_NUMARASI")->setCurrentText("D");
    screen->firstRowBox()->setCurrentText("1");
    screen->lastRowBox()->setCurrentText("3");
    screen->keyBox()->setCurrentText("STOKKODU");
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi", .text = "Stok Girişinin Yapılacağı Excel Dosyasını Seçiniz.."});
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
    screen->updateButton()->click();
    EXPECT_EQ(boxes->pending(), 0u);
    EXPECT_EQ(screen->written(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE NUMBER5 = 1700 AND ALTLIMIT = 5 AND KALITE = 'Birinci'"), 3);

    const QString told = boxes->shown().back().message.text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("İşlem sırasında 5 uyarı oluştu:"))) << told.toStdString();
    for (const char* name : {"Elma", "Armut", "Kiraz"})
        EXPECT_TRUE(told.contains(QLatin1String(name)
                                  + QStringLiteral(" Ürününün, Stokta Bulunan Miktarı Bulunması "
                                                   "Gereken Min.Miktarın Altına Düştü!")))
            << name;
    EXPECT_TRUE(told.contains(QStringLiteral("Barkod 999 başka üründe de kullanılıyor: 1 kayıt daha, örneğin Diğer.")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Barkod 999 başka üründe de kullanılıyor: 2 kayıt daha, örneğin Diğer.")))
        << told.toStdString();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
}
