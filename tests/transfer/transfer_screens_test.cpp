// The transfer screen and the FTP settings form, driven through their widgets offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/data/active_company.h"
#include "core/rule_context.h"
#include "platform/file_secret_store.h"
#include "transfer/forms/ftp_bilgileri_U.h"
#include "transfer/forms/webtransfer_U.h"
#include "transfer_fixture.h"

namespace kvtest {
namespace {

// Clicks and types into the transfer screen and the FTP settings form as a user would, then checks
// the widgets, the rule context, the company record and the stored settings. Both windows get an
// environment built on the fixture's temporary program, with the connection reported as up. FTP
// passwords go to a secret store owned by the fixture. Each message box has its answer queued
// before the action that raises it.
template <class T> T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QLatin1String(name));
    // A function that returns a value cannot use ASSERT, so a missing widget is recorded with its
    // name and null goes back to the caller.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class TransferScreens : public TransferTest {
protected:
    TransferScreens() : store(secrets.filePath("secrets.json"))
    {
        // The hook is global and hands out a pointer into this fixture, so the destructor must
        // replace it with an empty one before the store goes away.
        transfer::setFtpSecretStore([this] { return &store; });
    }
    ~TransferScreens() override { transfer::setFtpSecretStore({}); }

    Twebtransfer_F::Environment screenEnvironment()
    {
        Twebtransfer_F::Environment env;
        env.programFolder = program.programFolder();
        env.dataRoot = program.dataRoot();
        // Counts the request instead of opening the settings form, so a test can check that the
        // screen asked for it.
        env.openSettings = [this](QWidget*) { ++settingsOpened; };
        env.online = [] { return true; };
        return env;
    }
    Tftp_bilgileri_F::Environment formEnvironment()
    {
        Tftp_bilgileri_F::Environment env;
        env.programFolder = program.programFolder();
        env.dataRoot = program.dataRoot();
        env.online = [] { return true; };
        return env;
    }

    // Must stay declared before the store: members are built in this order, and the store's path
    // comes from this folder, which also outlives it.
    QTemporaryDir secrets;
    platform::FileSecretStore store;
    int settingsOpened = 0;
};

TEST_F(TransferScreens, TheScreenTellsTheRulesWhileShownAndItsBoxesDependOnEachOther)
{
    Twebtransfer_F screen(data(), screenEnvironment());
    screen.show();
    EXPECT_TRUE(core::ruleContext().branchTransfer);

    // click() toggles, so the steps rely on the boxes starting ticked. Inside the loop this name
    // hides the one used below to queue messages.
    for (const Twebtransfer_F::Boxes* boxes : {&screen.sendBoxes(), &screen.receiveBoxes()}) {
        // "Fatura" holds the four it needs; "Fatura Hareketi" holds "Fatura".
        boxes->cari->click();
        EXPECT_TRUE(boxes->cari->isChecked());
        boxes->faturaHareketi->click(); // off
        boxes->fatura->click();         // off
        boxes->cari->click();           // now it can go
        EXPECT_FALSE(boxes->cari->isChecked());
        boxes->faturaHareketi->click(); // on: ticks Fatura and the four
        EXPECT_TRUE(boxes->fatura->isChecked());
        EXPECT_TRUE(boxes->cari->isChecked());
        EXPECT_TRUE(boxes->stokHareketi->isChecked());
        boxes->fatura->click();
        EXPECT_TRUE(boxes->fatura->isChecked());
        // "Fatura" alone does not tick "Fatura Hareketi".
        boxes->faturaHareketi->click();
        // With both boxes off, the first click ticks "Fatura" and the next would clear it, so the
        // pair is off then on only because it was still ticked here.
        boxes->fatura->click();
        boxes->fatura->click();
        EXPECT_FALSE(boxes->faturaHareketi->isChecked());
    }

    // A send with the start date emptied writes nothing.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")}); // the folder is asked for
    child<QPushButton>(screen, "Btn_GONDER")->click();
    EXPECT_EQ(settingsOpened, 1);
    ASSERT_TRUE(core::locateActiveCompany(data()));
    data().isyeri().edit();
    // With a folder in ALPHA14 the second click gets past the folder question and reaches the date
    // check.
    data().isyeri().fieldByName("ALPHA14").setAsString("A");
    data().isyeri().post();
    // This is the text a date mask shows when no digits are filled in, not an empty string.
    child<QLineEdit>(screen, "DateEdit_gon_baslangic")->setText(QStringLiteral("  .  .    "));
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("BİLGİ"), .text = QStringLiteral("Lütfen Başlangıç ve Bitiş Tarihlerini Giriniz!")});
    child<QPushButton>(screen, "Btn_GONDER")->click();
    EXPECT_FALSE(QFile::exists(programPath("son_gon.xml")));

    screen.reject();
    EXPECT_FALSE(core::ruleContext().branchTransfer);
}

TEST_F(TransferScreens, TheSettingsFormSavesOnlyChangesAndAsksOnClosing)
{
    transfer::FtpSettings s;
    s.account.host = QStringLiteral("ftp.ornek.com.tr");
    s.account.user = QStringLiteral("kalveros");
    s.account.password = QStringLiteral("eski");
    // Written before the form is built, so "eski" is the saved value that later edits are compared
    // with.
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), s));

    Tftp_bilgileri_F form(data(), formEnvironment());
    form.show();
    QPushButton* save = child<QPushButton>(form, "btn_kaydet");
    QPushButton* cancel = child<QPushButton>(form, "btn_iptal");
    QLineEdit* password = child<QLineEdit>(form, "Edit_password");
    EXPECT_EQ(password->text(), "eski");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(save->isEnabled());
    password->setText(QStringLiteral("yeni"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // Typing the saved value back turns both buttons off again: they follow the difference from
    // what is saved, not whether an edit took place.
    password->setText(QStringLiteral("eski"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    // Closing with a change asks; Cancel keeps the form and the change.
    child<QLineEdit>(form, "DBEdit_alpha14")->setText(QStringLiteral("www/TRANSFER/A"));
    boxes->expectMessage(
        ui::Answer::Cancel,
        {.title = QStringLiteral("Soru"), .text = QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?")});
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "DBEdit_alpha14")->text(), "www/TRANSFER/A");

    // A folder that climbs out is not saved.
    child<QLineEdit>(form, "Edit_SM_Gon_Yolu")->setText(QStringLiteral("../B2C"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(form.btn_kaydetClick());
    child<QLineEdit>(form, "Edit_SM_Gon_Yolu")->setText(QStringLiteral("www/B2C"));
    password->setText(QStringLiteral("yeni"));
    // This save also carries the "www/TRANSFER/A" kept by the Cancel above, which is why ALPHA14
    // is checked below.
    EXPECT_TRUE(form.btn_kaydetClick());
    EXPECT_FALSE(save->isEnabled());
    // The password must not appear in the settings file as plain text, yet readSettings has to
    // return it.
    EXPECT_FALSE(readFile(transfer::settingsFilePath(program.dataRoot())).contains("yeni"));
    EXPECT_EQ(transfer::readSettings(program.dataRoot())->account.password, "yeni");
    ASSERT_TRUE(core::locateActiveCompany(data()));
    EXPECT_EQ(data().isyeri().fieldByName("ALPHA14").asString(), "www/TRANSFER/A");

    // The shop folder test with an empty receive address stops before writing a test file.
    child<QLineEdit>(form, "Edit_SM_Al_Yolu")->clear();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"),
                          .text = QStringLiteral("Lütfen, \"Bilgilerin Alınacağı URL Adresini\" giriniz..")});
    EXPECT_FALSE(form.oxButton3Click());
    EXPECT_TRUE(QDir(program.programFolder()).entryList({QStringLiteral("test*.xml")}).isEmpty());

    // Closing with a change: No leaves the saved values.
    child<QLineEdit>(form, "Edit_SM_Al_Yolu")->setText(QStringLiteral("https://ornek.com.tr/B2C"));
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    form.close();
    EXPECT_FALSE(form.isVisible());
    // Read back from the data root, not the form, so the check covers what was stored.
    EXPECT_EQ(transfer::readSettings(program.dataRoot())->shopReceiveUrl, "");
}

} // namespace
} // namespace kvtest
