#include "transfer/transfer_exchange.h"

#include <QDir>

#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "transfer/transfer_settings.h"
#include "transfer/transfer_state.h"
#include "ui/messages.h"

namespace transfer {

namespace {

const QString kInfo = QStringLiteral("Bilgi");
const QString kError = QStringLiteral("HATA");

void tell(const QString& title, const QString& text, ui::Icon icon = ui::Icon::Information)
{
    ui::messages().show({title, text, icon, ui::Buttons::Ok});
}

QString withDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral("\r\r") + detail;
}

void at(const ExchangeEnvironment& env, Stage s)
{
    if (env.stage)
        env.stage(s);
}

QString companyField(const ExchangeEnvironment& env, const char* name)
{
    if (!env.data || !core::locateActiveCompany(*env.data))
        return {};
    return env.data->isyeri().fieldByName(name).asString().trimmed();
}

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
    return read();
}

} // namespace

QString sendFolder(const ExchangeEnvironment& env, Mode mode)
{
    if (mode == Mode::Branch)
        return companyField(env, "ALPHA14");
    const std::optional<FtpSettings> s = readSettings(env.dataRoot);
    return s ? s->shopSendFolder.trimmed() : QString();
}

QString receiveAddress(const ExchangeEnvironment& env, Mode mode)
{
    if (mode == Mode::Branch)
        return companyField(env, "ALPHA15");
    const std::optional<FtpSettings> s = readSettings(env.dataRoot);
    return s ? s->shopReceiveUrl.trimmed() : QString();
}

QString fileAddress(const QString& folderAddress, const QString& fileName)
{
    QString base = folderAddress.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + fileName;
}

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
    if (!request.from.isValid() || !request.to.isValid()) {
        tell(QStringLiteral("BİLGİ"), QStringLiteral("Lütfen Başlangıç ve Bitiş Tarihlerini Giriniz!"));
        return false;
    }

    at(env, Stage::Writing);
    WriteRequest write;
    write.from = request.from;
    write.to = request.to;
    write.kinds = request.kinds;
    write.shop = request.mode == Mode::Shop;
    const WriteResult written =
        Transfer_Xml_Olustur(*env.data, env.programFolder, QString::fromLatin1(kSentFileName), write);
    if (!written.ok) {
        tell(kError, withDetail(QStringLiteral("Dosya oluşturma anında Hata Oluştu !\rGönderim İşlemi Yapılamadı.."),
                                written.error));
        return false;
    }
    at(env, Stage::Written);

    at(env, Stage::Uploading);
    QString problem;
    std::optional<FtpSettings> settings = readSettings(env.dataRoot, &problem);
    if (!settings && env.openSettings) {
        env.openSettings();
        settings = readSettings(env.dataRoot, &problem);
    }
    platform::RemoteResult connected{false, problem};
    if (settings)
        connected = platform::ftpLogin(settings->account, env.limits);
    if (!connected.ok) {
        if (settings && env.online && !env.online())
            tellOffline();
        else
            tell(kError, withDetail(QStringLiteral("Ftp ye bağlanırken Hata Oluştu !\rGönderim Yapılamadı.."),
                                    connected.error));
        return false;
    }
    const QString local = QDir(env.programFolder).filePath(QString::fromLatin1(kSentFileName) + QStringLiteral(".xml"));
    const platform::RemoteResult stored = platform::ftpStore(
        settings->account, folder.trimmed() + QStringLiteral("/son_gon.xml"), local, env.limits);
    if (!stored.ok) {
        tell(kError, withDetail(QStringLiteral("Dosya Gönderimi esnasında Hata Oluştu !\rGönderim İşlemi Yapılamadı..\r\r"
                                               "Muhtemel Hata Nedenleri:\r"
                                               "-Dosyanın gönderileceği adres bilgisi yanlış girilmiş olabilir.\r"
                                               "-Hostinginiz ilgili klasöre \"yazma izni\" vermemiş olabilir."),
                                stored.error));
        return false;
    }
    at(env, Stage::Uploaded);
    tell(kInfo, QStringLiteral("Gönderim İşlemi BAŞARIYLA Gerçekleştirildi ! "));
    return true;
}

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
    const QString local = QDir(env.programFolder).filePath(QString::fromLatin1(kReceivedFileName));
    const platform::RemoteResult downloaded =
        platform::downloadUrl(fileAddress(address, QStringLiteral("son_gon.xml")), local, env.limits);
    if (!downloaded.ok) {
        if (env.online && !env.online())
            tellOffline();
        else
            tell(kError, withDetail(QStringLiteral("Ftp den dosya alma anında Hata Oluştu !\rDosya Alımı Yapılamadı..\r\r"
                                                   "Muhtemel Hata Nedenleri:\r"
                                                   "-Dosyanın alınacağı adres bilgisi yanlış girilmiş olabilir.(kontrol ediniz)\r"
                                                   "-Hostinginiz ilgili klasöre erişimi kısıtlamış olabilir.(hosting firmanızla görüşünüz)"),
                                    downloaded.error));
        return false;
    }
    at(env, Stage::Downloaded);

    at(env, Stage::Merging);
    const MergeResult merged =
        mode == Mode::Branch ? Subeden_Gelen_Xml_Isle(*env.data, env.programFolder, kinds)
                             : Magazadan_Gelen_Xml_Isle(*env.data, env.programFolder, kinds, env.makeShopInvoices);
    if (!merged.ok) {
        tell(kError, withDetail(QStringLiteral("Alınan dosya programa entegre edilirken Hata Oluştu !\rEntegrasyon Yapılamadı.."),
                                merged.error));
        return false;
    }
    at(env, Stage::Merged);
    if (!merged.skippedCards.isEmpty())
        tell(QStringLiteral("UYARI"),
             QStringLiteral("Aşağıdaki stok kartları alınamadı:\r") + merged.skippedCards.join(QLatin1Char('\r')),
             ui::Icon::Warning);
    tell(kInfo, QStringLiteral("Dosya alma İşlemi BAŞARIYLA Gerçekleştirildi ! "));
    return true;
}

} // namespace transfer
