/*
 * Gives libcurl transfers their shared setup and body sink, and turns a failed result code into
 * Turkish text. A client makes the global state first, then passes the append callback together
 * with a QByteArray that collects the response. After a failure, the message is built from two
 * halves: a cause chosen by code, with advice for the user, and libcurl's own wording for
 * diagnosis. The text functions keep no state and start no transfer.
 */
#include "platform/curl_support.h"

#include <curl/curl.h>

#include <mutex>

namespace platform::detail {

void initialiseCurl()
{
    static std::once_flag once;
    // Callers that arrive while the first is still inside wait for it to finish, so none goes on
    // with half-made global state; later calls return at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t appendToBytes(char* data, std::size_t size, std::size_t count, void* bytes)
{
    // `bytes` must point to a QByteArray that outlives the transfer. The data has no terminating
    // zero, so its length is passed explicitly.
    static_cast<QByteArray*>(bytes)->append(data, qsizetype(size * count));
    // libcurl compares this with the number of bytes it delivered; a different number would end
    // the transfer with CURLE_WRITE_ERROR.
    return size * count;
}

} // namespace platform::detail

namespace platform {

QString curlFailureCause(int code)
{
    QString text;
    switch (static_cast<CURLcode>(code)) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        text = QStringLiteral("Adresin protokolü desteklenmiyor: adres http:// ya da https:// ile başlamalıdır.");
        break;
    case CURLE_URL_MALFORMAT:
        text = QStringLiteral("Adres geçersiz: ayarlardaki adresi kontrol ediniz.");
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
        text = QStringLiteral("Vekil sunucunun (proxy) adı çözülemedi: proxy ayarlarını kontrol ediniz.");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        text = QStringLiteral("Sunucunun adı bulunamadı: internet bağlantınızı, DNS ayarlarınızı ve adresin doğru "
                              "yazıldığını kontrol ediniz.");
        break;
    case CURLE_COULDNT_CONNECT:
        text = QStringLiteral("Sunucuya bağlanılamadı: adresi ve bağlantı noktasını, sunucunun çalıştığını ve "
                              "güvenlik duvarı ayarlarını kontrol ediniz.");
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        text = QStringLiteral("Sunucu erişimi reddetti: kullanıcının yetkilerini kontrol ediniz.");
        break;
    // libcurl gives this code only when asked to fail on HTTP errors (CURLOPT_FAILONERROR);
    // otherwise a 404 counts as a finished transfer and never arrives here.
    case CURLE_HTTP_RETURNED_ERROR:
        text = QStringLiteral("Sunucu isteği hata ile yanıtladı: adresi ve sunucunun durumunu kontrol ediniz.");
        break;
    case CURLE_WRITE_ERROR:
        text = QStringLiteral("Gelen veri yazılamadı: diskteki boş yeri ve klasörün yazma iznini kontrol ediniz.");
        break;
    case CURLE_READ_ERROR:
        text = QStringLiteral("Gönderilecek veri okunamadı.");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        text = QStringLiteral("Zaman aşımı: sunucu belirlenen süre içinde yanıt vermedi. İnternet bağlantınızı ve "
                              "sunucunun çalıştığını kontrol ediniz.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        text = QStringLiteral("Güvenli bağlantı (SSL/TLS) kurulamadı: adresi ve bilgisayarın tarih ve saatini kontrol "
                              "ediniz.");
        break;
    // The result when a callback, such as the progress callback, asks libcurl to stop, so the text
    // speaks of a cancel and gives no advice.
    case CURLE_ABORTED_BY_CALLBACK:
        text = QStringLiteral("İşlem iptal edildi.");
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        text = QStringLiteral("Sunucu isteği çok kez başka adrese yönlendirdi: adresi kontrol ediniz.");
        break;
    case CURLE_GOT_NOTHING:
        text = QStringLiteral("Sunucu yanıt vermeden bağlantıyı kapattı: sunucunun durumunu kontrol ediniz.");
        break;
    case CURLE_SEND_ERROR:
        text = QStringLiteral("Veri gönderilirken bağlantı kesildi: internet bağlantınızı kontrol ediniz.");
        break;
    case CURLE_RECV_ERROR:
        text = QStringLiteral("Yanıt alınırken bağlantı kesildi: internet bağlantınızı kontrol ediniz.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        text = QStringLiteral("Sunucunun sertifikası doğrulanamadı: adresin doğru olduğunu, bilgisayarın tarih ve "
                              "saatini ve güvenilen sertifikalar ayarını kontrol ediniz.");
        break;
    case CURLE_SSL_CACERT_BADFILE:
        text = QStringLiteral("Güvenilen sertifikalar dosyası okunamadı: ayarlardaki dosya yolunu kontrol ediniz.");
        break;
    case CURLE_LOGIN_DENIED:
        text = QStringLiteral("Sunucu kullanıcı adını ya da şifreyi kabul etmedi: giriş bilgilerini kontrol ediniz.");
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        text = QStringLiteral("İstenen dosya sunucuda bulunamadı: adresi kontrol ediniz.");
        break;
    // Codes without a case of their own keep their number in the text, so that the failure can
    // still be told apart.
    default:
        text = QStringLiteral("Ağ işlemi yapılamadı (hata kodu %1): internet bağlantınızı ve adresi kontrol ediniz.")
                   .arg(code);
        break;
    }
    return text;
}

QString curlFailureDetail(int code, const QString& detail)
{
    // A detail of blanks or line ends alone counts as empty. For code 28 the library's text,
    // "Timeout was reached", then takes its place.
    return detail.trimmed().isEmpty() ? QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)))
                                      : detail.trimmed();
}

QString curlFailureText(int code, const QString& detail)
{
    // Code 42 with no detail gives "İşlem iptal edildi. (Ayrıntı: " followed by libcurl's text for
    // 42 and the closing bracket.
    return curlFailureCause(code) + QStringLiteral(" (Ayrıntı: ") + curlFailureDetail(code, detail) + QLatin1Char(')');
}

} // namespace platform
