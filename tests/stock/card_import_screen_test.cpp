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
    screen->columnBox("CINSI")->setCurrentText("A");
    screen->columnBox("KPB_SATIS_1")->setCurrentText("B");
    screen->firstRowBox()->setCurrentText("2");
    screen->lastRowBox()->setCurrentText("3");
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Stok Listesinin Bulunduğu Excel Dosyasını Seçiniz.."});
    screen->createButton()->click();
    EXPECT_EQ(screen->written(), 2);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_SATIS_1 FROM stok WHERE CINSI = ? AND NUMBER5 = 1001", {QStringLiteral("Şeker")}), 1250.5);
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
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = "Excel Dosyasındaki Kayıt Başlangıcı Satırını Belirtmeniz Gerekir!"});
    screen->createButton()->click();
    screen->firstRowBox()->setCurrentText("1");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = "Excel Dosyasındaki Kayıt Bitiş Satırını Belirtmeniz Gerekir!"});
    screen->createButton()->click();
    screen->lastRowBox()->setCurrentText("5");
    // A column letter beyond "CG".
    screen->columnBox("GRUBU")->setCurrentText("CH");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI"});
    screen->createButton()->click();
    EXPECT_TRUE(boxes->shown().back().message.text.contains(QStringLiteral("\"Grubu\"")));
    screen->columnBox("GRUBU")->setCurrentText("");

    // The update pass: no key mapped, then the key list from the mapped fields.
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = "Lütfen, öncelikle hangi sütunların alınacağını işaretleyiniz."});
    screen->updateButton()->click();
    EXPECT_TRUE(screen->keyGroup()->isVisibleTo(screen.get()));
    screen->columnBox("OZKOD1")->setCurrentText("C");
    screen->columnBox("STOKKODU")->setCurrentText("A");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = "Lütfen, hangi alan baz alınarak güncelleme yapılacağını belirtiniz."});
    screen->updateButton()->click();
    QStringList offered;
    for (int i = 0; i < screen->keyBox()->count(); ++i)
        offered << screen->keyBox()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"STOKKODU", "OZKOD1"}));
    // A key whose column box is empty is refused before the file is asked for.
    screen->keyBox()->setCurrentText("CINSI");
    boxes->expectMessage(ui::Answer::Ok, {.title = "UYARI", .text = "Seçtiğiniz alan, excelden alınacak sütunlar içerisinde belirtilmemiş"});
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
    EXPECT_TRUE(told.startsWith(QStringLiteral("Excel dosyasının 2. satırı, B sütunu aktarılamadı."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("1 kayıt, Toplu İşlem Numarası 1500"))) << told.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE NUMBER5 = 1500"), 1);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
}
