/*
 * Takes a transfer from its configured address to its closing message, one step after another,
 * where a failed step ends the run with false. Sending checks the folder and dates, has the XML
 * file written, logs in and uploads it; receiving checks the address, downloads the partner's file
 * and hands it to the merge of the mode. The two settings tests at the end make the same remote
 * calls, but with the account and texts their caller passes in. The functions keep no state of
 * their own: they read the settings again on each call and reach the screen only through the
 * callbacks of ExchangeEnvironment.
 */
#include "transfer/transfer_exchange.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "transfer/field_names.h"
#include "transfer/transfer_settings.h"
#include "transfer/transfer_state.h"
#include "ui/messages.h"

namespace transfer {

namespace {

const QString kInfo = QStringLiteral("Bilgi");
const QString kError = QStringLiteral("HATA");

// The box offers OK alone, so there is no answer to evaluate and callers simply go on after it.
void tell(const QString& title, const QString& text, ui::Icon icon = ui::Icon::Information)
{
    ui::messages().show({title, text, icon, ui::Buttons::Ok});
}

// An empty detail leaves the text as it is, so the box does not end in blank lines.
QString withDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral("\r\r") + detail;
}

// The callback is optional, and calling an empty std::function would throw, hence the test.
void at(const ExchangeEnvironment& env, Stage s)
{
    if (env.stage)
        env.stage(s);
}

// The field is read only after locateActiveCompany has succeeded. Without data or an active
// company the result is empty, which requireSetting treats like a setting nobody has filled in.
QString companyField(const ExchangeEnvironment& env, const char* name)
{
    if (!env.data || !core::locateActiveCompany(*env.data))
        return {};
    return env.data->isyeri().fieldByName(name).asString().trimmed();
}

// Shared by sendTransfer and receiveTransfer; the settings tests show the same sentence under
// titles of their own.
void tellOffline()
{
    tell(QStringLiteral("İnternete Bağlı Değilsiniz!"),
         QStringLiteral("Bilgisayarınız şu an internete bağlı değil! Lütfen kontrol ediniz.."), ui::Icon::Warning);
}

// The folder or address, asking for the settings once when it is empty; empty when still unset.
QString requireSetting(const ExchangeEnvironment& env, const std::function<QString()>& read, const QString& prompt)
{
    QString value = read();
    if (!value.isEmpty())
        return value;
    tell(kInfo, prompt);
    if (env.openSettings)
        env.openSettings();
    // Calls read again because the settings form may just have stored a value; this is why the
    // setting comes in as a function and not as a string. There is no loop: if it is still empty,
    // the caller stops without a further message.
    return read();
}

} // namespace

// Reads the company record or the settings at the time of the call, so a value changed in the
// settings form counts at once. Settings that cannot be read give an empty folder here, without an
// error.
QString sendFolder(const ExchangeEnvironment& env, Mode mode)
{
    if (mode == Mode::Branch)
        return companyField(env, fields::kBranchSendFolder);
    const std::optional<FtpSettings> s = readSettings(env.dataRoot);
    return s ? s->shopSendFolder.trimmed() : QString();
}

QString receiveAddress(const ExchangeEnvironment& env, Mode mode)
{
    if (mode == Mode::Branch)
        return companyField(env, fields::kBranchReceiveAddress);
    const std::optional<FtpSettings> s = readSettings(env.dataRoot);
    return s ? s->shopReceiveUrl.trimmed() : QString();
}

// Strips all trailing slashes before adding one: "host/sube//" and "son_gon.xml" give
// "host/sube/son_gon.xml". An empty folder would give "/son_gon.xml", so callers must rule that
// out first.
QString fileAddress(const QString& folderAddress, const QString& fileName)
{
    QString base = folderAddress.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + fileName;
}

// Folder and dates are checked before the XML file is written, so a refusal leaves the file of the
// previous send as it was. The company data is dereferenced for the writing, so env.data must be
// set in both modes.
bool sendTransfer(const ExchangeEnvironment& env, const SendRequest& request)
{
    const QString folder = requireSetting(
        env, [&] { return sendFolder(env, request.mode); },
        QStringLiteral("Lütfen, \"Bilgilerin Gönderileceği URL Adresi\" ni giriniz.."));
    if (folder.isEmpty())
        return false;
    if (const std::optional<QString> refusal = folderRefusal(folder)) {
        tell(kError, *refusal, ui::Icon::Warning);
        return false;
    }
    // Only a missing date stops the send here. A start after the end passes, and buildTransferFile
    // then produces a root element without records.
    if (!request.from.isValid() || !request.to.isValid()) {
        tell(QStringLiteral("BİLGİ"), QStringLiteral("Lütfen Başlangıç ve Bitiş Tarihlerini Giriniz!"));
        return false;
    }

    at(env, Stage::Writing);
    WriteRequest write;
    write.from = request.from;
    write.to = request.to;
    write.kinds = request.kinds;
    // The flag changes the content of records, not their selection: accounts get a son_bakiyesi
    // element, and TUTAR_TUR in row_c_hrkt is written as a word.
    write.shop = request.mode == Mode::Shop;
    const WriteResult written =
        Transfer_Xml_Olustur(*env.data, env.programFolder, QString::fromLatin1(kSentFileName), write);
    if (!written.ok) {
        tell(kError,
             withDetail(QStringLiteral("Dosya oluşturma anında Hata Oluştu !\rGönderim İşlemi Yapılamadı.."),
                        written.error));
        return false;
    }
    at(env, Stage::Written);

    at(env, Stage::Uploading);
    QString problem;
    std::optional<FtpSettings> settings = readSettings(env.dataRoot, &problem);
    // Unreadable settings get one more chance through the settings form. The folder of branch mode
    // comes from the company record, so this can be the first point at which the missing FTP
    // settings show.
    if (!settings && env.openSettings) {
        env.openSettings();
        settings = readSettings(env.dataRoot, &problem);
    }
    // Starts as a failure carrying the text of the settings problem, so missing settings and a
    // refused login share the error branch below.
    platform::RemoteResult connected{false, problem};
    if (settings)
        connected = platform::ftpLogin(settings->account, env.limits);
    if (!connected.ok) {
        // The network is checked only after a login was really tried; with no settings, the
        // connection is not what failed.
        if (settings && env.online && !env.online())
            tellOffline();
        else
            tell(
                kError,
                withDetail(QStringLiteral("Ftp ye bağlanırken Hata Oluştu !\rGönderim Yapılamadı.."), connected.error));
        return false;
    }
    // Must name the same file that Transfer_Xml_Olustur wrote: programFolder, kSentFileName and
    // ".xml".
    const QString local = QDir(env.programFolder).filePath(QString::fromLatin1(kSentFileName) + QStringLiteral(".xml"));
    // settings holds a value here, since connected stays false without it. The remote name has to
    // remain the one receiveTransfer asks for, because the partner fetches the file by that name.
    const platform::RemoteResult stored =
        platform::ftpStore(settings->account, folder.trimmed() + QStringLiteral("/son_gon.xml"), local, env.limits);
    if (!stored.ok) {
        tell(kError,
             withDetail(QStringLiteral("Dosya Gönderimi esnasında Hata Oluştu !\rGönderim İşlemi Yapılamadı..\r\r"
                                       "Muhtemel Hata Nedenleri:\r"
                                       "-Dosyanın gönderileceği adres bilgisi yanlış girilmiş olabilir.\r"
                                       "-Hostinginiz ilgili klasöre \"yazma izni\" vermemiş olabilir."),
                        stored.error));
        return false;
    }
    at(env, Stage::Uploaded);
    at(env, Stage::Finished);
    tell(kInfo, QStringLiteral("Gönderim İşlemi BAŞARIYLA Gerçekleştirildi ! "));
    return true;
}

// Works in two phases, a download into a local file and a merge from it. A failure in the first
// returns before a merge function is called.
bool receiveTransfer(const ExchangeEnvironment& env, Mode mode, const Kinds& kinds)
{
    const QString address = requireSetting(
        env, [&] { return receiveAddress(env, mode); },
        QStringLiteral("Lütfen, \"Bilgilerin Alınacağı URL Adresi\" ni giriniz.."));
    if (address.isEmpty())
        return false;
    if (const std::optional<QString> refusal = addressRefusal(address)) {
        tell(kError, *refusal, ui::Icon::Warning);
        return false;
    }

    at(env, Stage::Downloading);
    const std::optional<FtpSettings> settings = readSettings(env.dataRoot);
    // Missing settings do not stop a receipt, as the download needs an address and no account; the
    // default limit then applies. This matters for branch mode, since the shop address itself
    // comes from the settings.
    const qint64 maxBytes = settings ? settings->maxFileBytes() : FtpSettings{}.maxFileBytes();
    // The limit goes into a copy, so it holds for this download and leaves env.limits unchanged.
    platform::TransferLimits limits = env.limits;
    limits.maxDownloadBytes = maxBytes;
    // The merge gets programFolder and not this path, so the name used here has to be the one it
    // reads.
    const QString local = QDir(env.programFolder).filePath(QString::fromLatin1(kReceivedFileName));
    const platform::RemoteResult downloaded =
        platform::downloadUrl(fileAddress(address, QStringLiteral("son_gon.xml")), local, limits);
    if (!downloaded.ok) {
        if (env.online && !env.online())
            tellOffline();
        else
            tell(kError,
                 withDetail(
                     QStringLiteral(
                         "Ftp den dosya alma anında Hata Oluştu !\rDosya Alımı Yapılamadı..\r\r"
                         "Muhtemel Hata Nedenleri:\r"
                         "-Dosyanın alınacağı adres bilgisi yanlış girilmiş olabilir.(kontrol ediniz)\r"
                         "-Hostinginiz ilgili klasöre erişimi kısıtlamış olabilir.(hosting firmanızla görüşünüz)"),
                     downloaded.error));
        return false;
    }
    at(env, Stage::Downloaded);

    at(env, Stage::Merging);
    MergeOptions options;
    // The limit of the download is passed on, so the reading of the file is bound by the same
    // size.
    options.maxFileBytes = maxBytes;
    options.step = env.mergeStep;
    options.runReading = env.mergeReading;
    const MergeResult merged = mode == Mode::Branch
        ? Subeden_Gelen_Xml_Isle(*env.data, env.programFolder, kinds, options)
        : Magazadan_Gelen_Xml_Isle(*env.data, env.programFolder, kinds, env.makeShopInvoices, options);
    // Tested before ok, so that a receipt the user stopped is shown as information and not under
    // the error title.
    if (merged.cancelled) {
        tell(kInfo, merged.error);
        return false;
    }
    if (!merged.ok) {
        tell(kError,
             withDetail(
                 QStringLiteral("Alınan dosya programa entegre edilirken Hata Oluştu !\rEntegrasyon Yapılamadı.."),
                 merged.error));
        return false;
    }
    at(env, Stage::Merged);
    // Skipped stock cards do not make the receipt fail: they are listed one per line in a warning,
    // and the success message still follows.
    if (!merged.skippedCards.isEmpty())
        tell(QStringLiteral("UYARI"),
             QStringLiteral("Aşağıdaki stok kartları alınamadı:\r") + merged.skippedCards.join(QLatin1Char('\r')),
             ui::Icon::Warning);
    at(env, Stage::Finished);
    tell(kInfo, QStringLiteral("Dosya alma İşlemi BAŞARIYLA Gerçekleştirildi ! "));
    return true;
}

} // namespace transfer

namespace transfer {

// Takes the account as a parameter, so values not yet stored can be tried. It only logs in and
// transfers no file.
bool testConnection(const ExchangeEnvironment& env, const platform::FtpAccount& account)
{
    const platform::RemoteResult r = platform::ftpLogin(account, env.limits);
    if (!r.ok) {
        if (env.online && !env.online())
            tell(QStringLiteral("Bağlantı BAŞARISIZ"),
                 QStringLiteral("Bilgisayarınız şu an internete bağlı değil! Lütfen kontrol ediniz.."),
                 ui::Icon::Warning);
        else
            tell(QStringLiteral("Bağlantı BAŞARISIZ!"),
                 withDetail(
                     QStringLiteral("FTP ye bağlanırken Hata Oluştu! Lütfen FTP bağlantı bilgilerini kontrol ediniz.."),
                     r.error),
                 ui::Icon::Warning);
        return false;
    }
    tell(QStringLiteral("TEBRİKLER!"), QStringLiteral("FTP Bağlantısı: BAŞARILI !!"));
    return true;
}

// Makes a round trip: the file stored under the send folder is requested under the receive
// address. Both texts are checked before any file is written.
bool testFolders(const ExchangeEnvironment& env, const platform::FtpAccount& account, const QString& sendFolderText,
                 const QString& receiveAddressText, Mode mode, const QDateTime& now)
{
    const bool shop = mode == Mode::Shop;
    // Within this function the local name hides the sendFolder function above, so the text passed
    // in is tested and not the stored setting.
    const QString sendFolder = sendFolderText.trimmed();
    const QString receive = receiveAddressText.trimmed();
    if (sendFolder.isEmpty()) {
        tell(kInfo, QStringLiteral("Lütfen, \"Bilgilerin Gönderileceği URL Adresini\" giriniz.."));
        return false;
    }
    if (receive.isEmpty()) {
        tell(kInfo, QStringLiteral("Lütfen, \"Bilgilerin Alınacağı URL Adresini\" giriniz.."));
        return false;
    }
    if (const std::optional<QString> refusal = folderRefusal(sendFolder)) {
        tell(kError, *refusal, ui::Icon::Warning);
        return false;
    }
    if (const std::optional<QString> refusal = addressRefusal(receive)) {
        tell(kError, *refusal, ui::Icon::Warning);
        return false;
    }

    // One name ties the steps together. For a name N the root element is N, N.xml is written and
    // uploaded, and N.xml is then requested from the receive address.
    const QString name = testName(now);
    const QString local = QDir(env.programFolder).filePath(name + QStringLiteral(".xml"));
    {
        QString body = QStringLiteral("<%1><upload_bilgileri>").arg(name);
        // arg() replaces both places of %1, so "host" becomes <host>Test</host>. The fixed word
        // Test stands in each element; the real account data does not enter the file.
        for (const char* child : {"host", "port", "username", "password", "passive"})
            body += QStringLiteral("<%1>Test</%1>").arg(QLatin1String(child));
        body += QStringLiteral("</upload_bilgileri></%1>").arg(name);
        // The block ends the life of this QFile, which flushes and closes it before ftpStore reads
        // it from disk.
        QFile file(local);
        if (!file.open(QIODevice::WriteOnly) || file.write(body.toUtf8()) < 0) {
            tell(kError, QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(local));
            return false;
        }
    }

    const platform::RemoteResult connected = platform::ftpLogin(account, env.limits);
    if (!connected.ok) {
        if (env.online && !env.online())
            tell(QStringLiteral("Test BAŞARISIZ"),
                 QStringLiteral("Bilgisayarınız şu an internete bağlı değil! Lütfen kontrol ediniz.."),
                 ui::Icon::Warning);
        else
            tell(QStringLiteral("Test Gönderimi BAŞARISIZ!"),
                 withDetail(
                     QStringLiteral("FTP ye bağlanırken Hata Oluştu! Lütfen FTP bağlantı bilgilerini kontrol ediniz.."),
                     connected.error),
                 ui::Icon::Warning);
        return false;
    }
    const QString sent = shop ? QStringLiteral("Bilgilerin Gönderilmesi :  Test İşlemi ")
                              : QStringLiteral("Bilgilerin Gönderilmesi:  Test İşlemi ");
    const platform::RemoteResult stored =
        platform::ftpStore(account, sendFolder + QLatin1Char('/') + name + QStringLiteral(".xml"), local, env.limits);
    if (!stored.ok) {
        tell(QStringLiteral("Test BAŞARISIZ"),
             withDetail(sent
                            + QStringLiteral(
                                "BAŞARISIZ !! Lütfen, \"Bilgilerin Gönderilecegi Url\" bilgilerini kontrol "
                                "ediniz..\r\rMuhtemel Hata Nedenleri:\r"
                                "-Dosyanın gönderileceği adres bilgisi yanlış girilmiş olabilir.(kontrol ediniz)\r"
                                "-Hostinginiz ilgili klasöre \"yazma izni\" vermemiş olabilir.(hosting firmanızla "
                                "görüşünüz)"),
                        stored.error),
             ui::Icon::Warning);
        return false;
    }
    // Sending is confirmed on its own, before the download is tried, so a later failure message
    // concerns the receive address alone.
    tell(QStringLiteral("TEBRİKLER!"), sent + QStringLiteral("BAŞARILI !!"));

    const QString received = shop ? QStringLiteral("Bilgilerin Alınması :  Test İşlemi ")
                                  : QStringLiteral("Bilgilerin Alınması:  Test İşlemi ");
    // The suffix keeps the returned copy apart from the file that was sent. Under the same name,
    // the existence test below would find the sent file even when nothing had come back.
    const QString back = QDir(env.programFolder).filePath(name + QStringLiteral("_alim.xml"));
    const platform::RemoteResult downloaded =
        platform::downloadUrl(fileAddress(receive, name + QStringLiteral(".xml")), back, env.limits);
    // Tells two failures apart: with no file at all, the message adds that differing folders can
    // be the cause; with a file present but an unsuccessful result, the shorter message below is
    // shown.
    if (!QFile::exists(back)) {
        tell(QStringLiteral("Test BAŞARISIZ"),
             withDetail(
                 received
                     + QStringLiteral("BAŞARISIZ !! Lütfen, \"Bilgilerin Alınacağı Url\" bilgilerini kontrol "
                                      "ediniz..\r\rMuhtemel Hata Nedenleri:\r")
                     + (shop ? QString() : QStringLiteral("\r"))
                     + QStringLiteral("-Dosyanın alınacağı adres bilgisi yanlış girilmiş olabilir.(kontrol ediniz)\r"
                                      "-Hostinginiz ilgili klasöre erişimi kısıtlamış olabilir.(hosting firmanızla "
                                      "görüşünüz)\r\rNot:Bilgilerin gönderileceği ve alınacağı klasörler birbirinden "
                                      "farklıysa,\r   eğer \"Bilgilerin Alınacağı\" adresin doğruluğundan eminseniz bu "
                                      "uyarıyı dikkate almayınız."),
                 downloaded.error),
             ui::Icon::Warning);
        return false;
    }
    if (!downloaded.ok) {
        tell(QStringLiteral("Test BAŞARISIZ"),
             QStringLiteral(
                 "Bilgilerin Alınması :  Test İşlemi BAŞARISIZ !! Lütfen, \"Bilgilerin Alınacağı Url\" bilgilerini "
                 "kontrol ediniz..\r\rMuhtemel Hata Nedenleri:\r"
                 "-Dosyanın alınacağı adres bilgisi yanlış girilmiş olabilir.(kontrol ediniz)\r"
                 "-Hostinginiz ilgili klasöre erişimi kısıtlamış olabilir.(hosting firmanızla görüşünüz)"),
             ui::Icon::Warning);
        return false;
    }
    tell(QStringLiteral("TEBRİKLER!"), received + QStringLiteral("BAŞARILI !!"));
    return true;
}

} // namespace transfer
