// Sending and receiving through real peers on 127.0.0.1: an FTP server and a web server over one
// folder (tests/transfer/fixtures/transfer_servers.py), the settings with the password in the
// secret store, and every failure said as such.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "core/data/active_company.h"
#include "platform/file_secret_store.h"
#include "platform/remote_files.h"
#include "transfer/transfer_exchange.h"
#include "transfer/transfer_settings.h"
#include "transfer_fixture.h"

namespace kvtest {
namespace {

using namespace std::chrono_literals;

// The first python3 (the system's first) that has pyftpdlib.
QString pythonWithFtpServer()
{
    QStringList candidates{QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString& python : candidates) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

class Servers {
public:
    Servers()
    {
        const QString python = pythonWithFtpServer();
        if (python.isEmpty()) {
            problem = "python3 with pyftpdlib is needed";
            return;
        }
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(python, {QStringLiteral(KALVEROS_TRANSFER_FIXTURES "/transfer_servers.py"), root_.path()});
        QByteArray line;
        QElapsedTimer clock;
        clock.start();
        while (!line.endsWith('\n') && clock.elapsed() < 30000 && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(1000);
            line += process_.readAll();
        }
        const QList<QByteArray> ports = line.trimmed().split(' ');
        problem = "the servers did not start: \"" + line.toStdString() + "\" " + process_.errorString().toStdString();
        if (ports.size() == 3) {
            ftp = ports[0].toInt();
            http = ports[1].toInt();
            silent = ports[2].toInt();
        }
    }
    ~Servers()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool running() const { return ftp > 0; }
    QString folder(const QString& name) const
    {
        QDir(root_.path()).mkpath(name);
        return QDir(root_.path()).filePath(name);
    }
    // The server's copy of a stored file once it is whole (the server may close the file a moment
    // after it acknowledged the store).
    QByteArray stored(const QString& path, const QByteArray& expected) const
    {
        const QString file = QDir(root_.path()).filePath(path);
        QElapsedTimer clock;
        clock.start();
        QByteArray bytes;
        do {
            QFile f(file);
            bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (bytes == expected)
                break;
            QThread::msleep(20);
        } while (clock.elapsed() < 5000);
        return bytes;
    }
    QString web(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(http).arg(path); }

    int ftp = 0, http = 0, silent = 0;
    std::string problem;

private:
    QTemporaryDir root_;
    QProcess process_;
};

class TransferExchange : public TransferTest {
protected:
    TransferExchange() : store(secrets.filePath("secrets.json"))
    {
        transfer::setFtpSecretStore([this] { return &store; });
        env.data = &data();
        env.programFolder = program.programFolder();
        env.dataRoot = program.dataRoot();
        env.openSettings = [this] { ++settingsOpened; };
        env.online = [] { return true; };
        env.limits = {3000ms, 15000ms};
    }
    ~TransferExchange() override { transfer::setFtpSecretStore({}); }

    transfer::FtpSettings account(const QString& password = QStringLiteral("s3cret"))
    {
        transfer::FtpSettings s;
        s.account.host = QStringLiteral(" 127.0.0.1 ");
        s.account.port = QString::number(servers.ftp);
        s.account.user = QStringLiteral("kalveros");
        s.account.password = password;
        s.account.passive = QStringLiteral("True");
        return s;
    }

    void setBranchFolders(const QString& send, const QString& receive)
    {
        ASSERT_TRUE(core::locateActiveCompany(data()));
        db::Table& isyeri = data().isyeri();
        isyeri.edit();
        isyeri.fieldByName("ALPHA14").setAsString(send);
        isyeri.fieldByName("ALPHA15").setAsString(receive);
        isyeri.post();
    }

    transfer::SendRequest branchSend()
    {
        transfer::SendRequest r;
        r.from = QDate(2026, 1, 1);
        r.to = QDate::currentDate().addDays(1);
        return r;
    }

    void expectSaid(const QString& title, const QString& beginning)
    {
        ASSERT_FALSE(boxes->shown().empty());
        const ui::Message& m = boxes->shown().back().message;
        EXPECT_EQ(m.title.toStdString(), title.toStdString());
        EXPECT_TRUE(m.text.startsWith(beginning)) << m.text.toStdString();
    }

    Servers servers;
    QTemporaryDir secrets;
    platform::FileSecretStore store;
    transfer::ExchangeEnvironment env;
    int settingsOpened = 0;
};

const QString kSent = QStringLiteral("Gönderim İşlemi BAŞARIYLA Gerçekleştirildi ! ");
const QString kReceived = QStringLiteral("Dosya alma İşlemi BAŞARIYLA Gerçekleştirildi ! ");

TEST_F(TransferExchange, ABranchSendsByFtpAndTheOtherReceivesByHttpAndMerges)
{
    ASSERT_TRUE(servers.running()) << servers.problem;
    const auto shown = screenShown();
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), account()));
    const double carino = addAccount("Ayşe Yılmaz");
    const double tea = addCard(Card{"Çay", 40, {100, 0, 0, 0}});
    Invoice sale;
    sale.carino = carino;
    sale.lines = {Line{tea, 3, 100, 18, 0, "Çay"}};
    exec("UPDATE fatura SET FAT_KODU = 'FT0001' WHERE AUTO_FATNO = ?", {saveInvoice(sale)});
    addAccountMovement("Ayşe Yılmaz", "CH-1", 250, true);
    // Entered by hand with the default settings (no automatic codes): no code.
    addAccountMovement("Ayşe Yılmaz", "", 40, false);
    servers.folder("www/A");
    setBranchFolders("www/A", QString());

    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kSent});
    ASSERT_TRUE(transfer::sendTransfer(env, branchSend()));
    EXPECT_EQ(servers.stored("www/A/son_gon.xml", readFile(programPath("son_gon.xml"))),
              readFile(programPath("son_gon.xml")));

    switchToNewCompany("FIRMA2", "Şube 2");
    addAccount("Önceki");
    setBranchFolders("www/B", servers.web("www/A/"));
    // The downloaded file is read by the screen's reader (a thread of its own in the program).
    QThread* readerThread = nullptr;
    env.mergeReading = [&](const transfer::ReadingWork& read) {
        QThread* reader = QThread::create([&] {
            readerThread = QThread::currentThread();
            read([] { return false; });
        });
        reader->start();
        reader->wait();
        delete reader;
        return true;
    };
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReceived});
    ASSERT_TRUE(transfer::receiveTransfer(env, transfer::Mode::Branch, {}));
    EXPECT_NE(readerThread, nullptr);
    EXPECT_NE(readerThread, QThread::currentThread());
    EXPECT_EQ(readFile(programPath("son_alinan.xml")), readFile(programPath("son_gon.xml")));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura WHERE FAT_KODU = 'FT0001' AND CARINO = 2"), 1);
    EXPECT_DOUBLE_EQ(number("SELECT TOTAL(KPB_TUTAR) FROM c_hrkt WHERE CARINO = 2 AND TUTAR_TUR = 1"), 550);
    EXPECT_DOUBLE_EQ(number("SELECT HRKT_CIKAN FROM stok WHERE STOKKODU = 'Çay'"), 3);
    EXPECT_DOUBLE_EQ(number("SELECT TOTAL(KPB_TUTAR) FROM c_hrkt WHERE CARINO = 2 AND TUTAR_TUR = 0"), 40);
    expectBalancesMatchMovements();
    EXPECT_EQ(settingsOpened, 0);

    // The same file received again changes nothing.
    const int movements = rows("SELECT COUNT(*) FROM c_hrkt");
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReceived});
    ASSERT_TRUE(transfer::receiveTransfer(env, transfer::Mode::Branch, {}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM c_hrkt"), movements);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura"), 1);
    EXPECT_DOUBLE_EQ(number("SELECT TOTAL(KPB_TUTAR) FROM c_hrkt WHERE CARINO = 2 AND TUTAR_TUR = 0"), 40);
    expectBalancesMatchMovements();
}

TEST_F(TransferExchange, ADownloadThatIsNoTransferFileOrTooLargeIsRefusedNotReportedAsDone)
{
    ASSERT_TRUE(servers.running()) << servers.problem;
    const auto shown = screenShown();
    transfer::FtpSettings settings = account();
    settings.maxFileMegabytes = 1;
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), settings));
    ASSERT_EQ(transfer::readSettings(program.dataRoot())->maxFileMegabytes, 1);
    const auto serve = [&](const QString& folder, const QByteArray& bytes) {
        QFile f(QDir(servers.folder(folder)).filePath(QStringLiteral("son_gon.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A host's page answered with 200 instead of the file.
    serve(QStringLiteral("H"), "<html><head><title>Sayfa</title></head><body>Bakımdayız</body></html>");
    setBranchFolders(QString(), servers.web("H"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::receiveTransfer(env, transfer::Mode::Branch, {}));
    expectSaid("HATA", "Alınan dosya programa entegre edilirken Hata Oluştu !");
    EXPECT_TRUE(boxes->shown().back().message.text.contains("bir transfer dosyası değil"))
        << boxes->shown().back().message.text.toStdString();

    // Over the limit: the download stops, nothing is merged.
    serve(QStringLiteral("B"),
          "<son_gon><row_cari><carikodu>BÜYÜK</carikodu></row_cari>" + QByteArray(2 * 1024 * 1024, ' ') + "</son_gon>");
    setBranchFolders(QString(), servers.web("B"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::receiveTransfer(env, transfer::Mode::Branch, {}));
    expectSaid("HATA", "Ftp den dosya alma anında Hata Oluştu !");
    EXPECT_TRUE(boxes->shown().back().message.text.contains("1 MB sınırından büyük"))
        << boxes->shown().back().message.text.toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cari"), 0);
}

TEST_F(TransferExchange, EveryFailureOfASendIsSaidAndTheNextSendSucceeds)
{
    ASSERT_TRUE(servers.running()) << servers.problem;
    addAccount("Ayşe Yılmaz");
    const auto shown = screenShown();
    servers.folder("A");

    // No folder: asked for, the settings opened once, nothing more said.
    setBranchFolders(QString(), QString());
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"),
                          .text = QStringLiteral("Lütfen, \"Bilgilerin Gönderileceği URL Adresi\" ni giriniz..")});
    EXPECT_FALSE(transfer::sendTransfer(env, branchSend()));
    EXPECT_EQ(settingsOpened, 1);

    // No date.
    setBranchFolders("A", QString());
    transfer::SendRequest undated = branchSend();
    undated.from = QDate();
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("BİLGİ"), .text = QStringLiteral("Lütfen Başlangıç ve Bitiş Tarihlerini Giriniz!")});
    EXPECT_FALSE(transfer::sendTransfer(env, undated));

    // No fns.xml, and the settings form closed without one: a failure, not a success.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::sendTransfer(env, branchSend()));
    expectSaid("HATA", "Ftp ye bağlanırken Hata Oluştu !\rGönderim Yapılamadı..");
    EXPECT_EQ(settingsOpened, 2);

    // A wrong password; the same offline.
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), account("yanlış")));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::sendTransfer(env, branchSend()));
    expectSaid("HATA", "Ftp ye bağlanırken Hata Oluştu !");
    env.online = [] { return false; };
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("İnternete Bağlı Değilsiniz!")});
    EXPECT_FALSE(transfer::sendTransfer(env, branchSend()));
    env.online = [] { return true; };

    // A folder the server does not have: the store fails.
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), account()));
    setBranchFolders("YOK", QString());
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::sendTransfer(env, branchSend()));
    expectSaid("HATA", "Dosya Gönderimi esnasında Hata Oluştu !");

    // A folder that climbs out, or starts at the root: refused before any connection.
    for (const char* folder : {"../A", "/A", "A/../../etc", "A\\B", "A//B", "A/"}) {
        setBranchFolders(QString::fromUtf8(folder), QString());
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
        EXPECT_FALSE(transfer::sendTransfer(env, branchSend())) << folder;
        expectSaid("HATA", "Klasör adı kullanılamaz");
    }

    // Once it can, the next send succeeds: nothing of the failures lingers. Passive off (active mode).
    transfer::FtpSettings active = account();
    active.account.passive = QStringLiteral("False");
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), active));
    setBranchFolders("A", QString());
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kSent});
    EXPECT_TRUE(transfer::sendTransfer(env, branchSend()));
    EXPECT_EQ(servers.stored("A/son_gon.xml", readFile(programPath("son_gon.xml"))),
              readFile(programPath("son_gon.xml")));
}

TEST_F(TransferExchange, AFailedDownloadSaysSoAndMergesNothingAndEveryTransferHasATimeLimit)
{
    ASSERT_TRUE(servers.running()) << servers.problem;
    const auto shown = screenShown();
    // An older received file lies in the program folder: it is not merged again.
    writeReceived("<son_gon><row_cari><carikodu>ESKİ</carikodu></row_cari></son_gon>");
    setBranchFolders(QString(), servers.web("YOK"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::receiveTransfer(env, transfer::Mode::Branch, {}));
    expectSaid("HATA", "Ftp den dosya alma anında Hata Oluştu !\rDosya Alımı Yapılamadı..");
    EXPECT_TRUE(boxes->shown().back().message.text.contains("HTTP 404"))
        << boxes->shown().back().message.text.toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cari"), 0);

    // A server that never answers: the limit ends the wait.
    setBranchFolders(QString(), QStringLiteral("http://127.0.0.1:%1/A").arg(servers.silent));
    env.limits = {1000ms, 1500ms};
    QElapsedTimer clock;
    clock.start();
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    EXPECT_FALSE(transfer::receiveTransfer(env, transfer::Mode::Branch, {}));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(boxes->shown().back().message.text.contains("Zaman aşımı"))
        << boxes->shown().back().message.text.toStdString();

    // Addresses that are no web address are refused.
    for (const char* address :
         {"ftp://127.0.0.1/A", "file:///etc", "127.0.0.1/A", "http://kullanici:sifre@127.0.0.1/A"}) {
        setBranchFolders(QString(), QString::fromUtf8(address));
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
        EXPECT_FALSE(transfer::receiveTransfer(env, transfer::Mode::Branch, {})) << address;
        expectSaid("HATA", "Adres kullanılamaz");
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cari"), 0);
}

TEST_F(TransferExchange, TheShopFolderComesFromTheSettingsAndTheFileCarriesBalances)
{
    ASSERT_TRUE(servers.running()) << servers.problem;
    const auto shown = screenShown();
    addAccount("Ayşe Yılmaz");
    transfer::FtpSettings s = account();
    s.shopSendFolder = QStringLiteral("B2C");
    s.shopReceiveUrl = servers.web("B2C");
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), s));
    servers.folder("B2C");
    transfer::SendRequest shop = branchSend();
    shop.mode = transfer::Mode::Shop;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kSent});
    ASSERT_TRUE(transfer::sendTransfer(env, shop));
    EXPECT_TRUE(servers.stored("B2C/son_gon.xml", readFile(programPath("son_gon.xml"))).contains("<son_bakiyesi>"));

    // The shop's answer (here: the same file) merges back; its balance texts are ignored.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi"), .text = kReceived});
    ASSERT_TRUE(transfer::receiveTransfer(env, transfer::Mode::Shop, {}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cari"), 1);
}

TEST_F(TransferExchange, ThePasswordIsKeptInTheSecretStoreNotInTheSettingsFile)
{
    transfer::FtpSettings s;
    s.account.host = QStringLiteral("ftp.ornek.com.tr");
    s.account.user = QStringLiteral("kullanıcı");
    s.account.password = QStringLiteral("çok gizli <&>");
    s.account.secure = true;
    s.shopSendFolder = QStringLiteral("www/TRANSFER/B2C");
    s.shopReceiveUrl = QStringLiteral("https://ornek.com.tr/TRANSFER/B2C");
    ASSERT_TRUE(transfer::writeSettings(program.dataRoot(), s));
    const QByteArray file = readFile(transfer::settingsFilePath(program.dataRoot()));
    EXPECT_FALSE(file.contains("gizli"));
    EXPECT_TRUE(file.startsWith("<fns><upload_bilgileri><host>ftp.ornek.com.tr</host><port>21</port>"
                                "<username>kullanıcı</username><password/><passive>False</passive>"))
        << file.toStdString();
    const std::optional<transfer::FtpSettings> back = transfer::readSettings(program.dataRoot());
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == s);

    // An older file with the password in clear is still read.
    QFile old(transfer::settingsFilePath(program.dataRoot()));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("<fns><upload_bilgileri><host>h</host><port>21</port><username>u</username><password>eski</password>"
              "<passive>True</passive><sm_gon_yolu/><sm_al_yolu/></upload_bilgileri></fns>");
    old.close();
    ASSERT_TRUE(store.remove(transfer::kFtpSecretService, transfer::kFtpSecretKey));
    EXPECT_EQ(transfer::readSettings(program.dataRoot())->account.password, "eski");

    // A missing file is no settings.
    QFile::remove(transfer::settingsFilePath(program.dataRoot()));
    QString why;
    EXPECT_FALSE(transfer::readSettings(program.dataRoot(), &why));
    EXPECT_TRUE(why.contains("fns.xml"));
}

TEST_F(TransferExchange, TheSettingsTestsStoreAndFetchBackATestFile)
{
    ASSERT_TRUE(servers.running()) << servers.problem;
    servers.folder("A");
    const platform::FtpAccount right = account().account;

    boxes->expectMessage(
        ui::Answer::Ok, {.title = QStringLiteral("TEBRİKLER!"), .text = QStringLiteral("FTP Bağlantısı: BAŞARILI !!")});
    EXPECT_TRUE(transfer::testConnection(env, right));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bağlantı BAŞARISIZ!")});
    EXPECT_FALSE(transfer::testConnection(env, account("yanlış").account));
    // FTPS asked of a server without TLS: nothing goes in clear, the login fails.
    platform::FtpAccount secure = right;
    secure.secure = true;
    EXPECT_FALSE(platform::ftpLogin(secure, env.limits).ok);
    // A port or passive text the account cannot use is a failed connection, before any connection.
    for (const auto& [port, passive] :
         {std::pair{"yirmi bir", "True"}, std::pair{"0", "True"}, std::pair{"21", "Evet"}}) {
        platform::FtpAccount odd = right;
        odd.port = QString::fromUtf8(port);
        odd.passive = QString::fromUtf8(passive);
        const platform::RemoteResult r = platform::ftpLogin(odd, env.limits);
        EXPECT_FALSE(r.ok) << port << " " << passive;
        EXPECT_FALSE(r.error.isEmpty());
    }

    const QDateTime at(QDate(2026, 12, 13), QTime(9, 5, 7, 123));
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("TEBRİKLER!"),
                          .text = QStringLiteral("Bilgilerin Gönderilmesi:  Test İşlemi BAŞARILI !!")});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("TEBRİKLER!"),
                          .text = QStringLiteral("Bilgilerin Alınması:  Test İşlemi BAŞARILI !!")});
    EXPECT_TRUE(transfer::testFolders(env, right, "A", servers.web("A"), transfer::Mode::Branch, at));
    EXPECT_TRUE(QFile::exists(programPath("test2612130957123.xml")));
    EXPECT_EQ(readFile(programPath("test2612130957123_alim.xml")), readFile(programPath("test2612130957123.xml")));
    EXPECT_TRUE(readFile(programPath("test2612130957123.xml"))
                    .startsWith("<test2612130957123><upload_bilgileri><host>Test</host>"));

    // The shop's wording; a receive address where the file is not: sent, then not fetched.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("TEBRİKLER!"),
                          .text = QStringLiteral("Bilgilerin Gönderilmesi :  Test İşlemi BAŞARILI !!")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Test BAŞARISIZ")});
    EXPECT_FALSE(transfer::testFolders(env, right, "A", servers.web("YOK"), transfer::Mode::Shop, at.addSecs(1)));
    expectSaid("Test BAŞARISIZ", "Bilgilerin Alınması :  Test İşlemi BAŞARISIZ !!");
    EXPECT_TRUE(boxes->shown().back().message.text.contains("Muhtemel Hata Nedenleri:\r-Dosyanın"));

    // A folder the server lacks: the store fails.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Test BAŞARISIZ")});
    EXPECT_FALSE(transfer::testFolders(env, right, "YOK", servers.web("A"), transfer::Mode::Branch, at.addSecs(2)));
    expectSaid("Test BAŞARISIZ", "Bilgilerin Gönderilmesi:  Test İşlemi BAŞARISIZ !!");
}

TEST_F(TransferExchange, TestFileNames)
{
    EXPECT_EQ(transfer::testName(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7, 123))), "test2612130957123");
    EXPECT_EQ(transfer::testName(QDateTime(QDate(2027, 1, 2), QTime(23, 0, 0, 0))), "test27010223000");
}

} // namespace
} // namespace kvtest
