// What a user reads when a network transfer fails: Turkish, with what to check, the library's own
// words kept as the detail.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/curl_support.h"
#include "platform/http_post.h"

namespace {

TEST(NetworkFailureText, CommonFailuresAreToldInTurkishWithWhatToCheck)
{
    // libcurl's result codes (CURLcode), as numbers.
    enum : int {
        CURLE_COULDNT_RESOLVE_HOST = 6,
        CURLE_COULDNT_CONNECT = 7,
        CURLE_FTP_WEIRD_227_FORMAT = 14,
        CURLE_OPERATION_TIMEDOUT = 28,
        CURLE_GOT_NOTHING = 52,
        CURLE_PEER_FAILED_VERIFICATION = 60,
        CURLE_SSL_CACERT_BADFILE = 77,
    };
    const struct {
        int code;
        const char* detail;
        const char* says;
    } cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: entegrator.example", "Sunucunun adı bulunamadı"},
        {CURLE_COULDNT_CONNECT, "Failed to connect to 127.0.0.1 port 1", "Sunucuya bağlanılamadı"},
        {CURLE_OPERATION_TIMEDOUT, "Operation timed out after 1500 milliseconds", "Zaman aşımı: "},
        {CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem: self-signed certificate", "sertifikası doğrulanamadı"},
        {CURLE_SSL_CACERT_BADFILE, "", "Güvenilen sertifikalar dosyası okunamadı"},
        {CURLE_GOT_NOTHING, "Empty reply from server", "yanıt vermeden bağlantıyı kapattı"},
        {CURLE_FTP_WEIRD_227_FORMAT, "", "Ağ işlemi yapılamadı (hata kodu 14)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const QString text = platform::curlFailureText(c.code, QString::fromUtf8(c.detail));
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.says)) || text.contains(QString::fromUtf8(c.says)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("kontrol ediniz")) || c.code == CURLE_SSL_CACERT_BADFILE
                    || c.code == CURLE_GOT_NOTHING)
            << text.toStdString();
        // The library's words stay as the detail (its own text when no detail was given).
        if (*c.detail)
            EXPECT_TRUE(text.endsWith(QStringLiteral("(Ayrıntı: ") + QString::fromUtf8(c.detail) + QLatin1Char(')')))
                << text.toStdString();
        else
            EXPECT_TRUE(text.contains(QStringLiteral(" (Ayrıntı: "))) << text.toStdString();
    }
}

// A refused connection: Turkish text without the library's words, which come apart, and nothing
// had gone out.
TEST(NetworkFailureText, AFailedPostSaysWhyAndWhetherTheRequestWentOut)
{
    // A port that was free a moment ago: bound, read, closed, so nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    ::close(probe);

    platform::HttpPostRequest request;
    request.url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    request.body = "<a/>";
    request.connectTimeout = std::chrono::milliseconds(2000);
    request.transferTimeout = std::chrono::milliseconds(3000);
    const platform::HttpPostResult result = platform::httpPost(request);
    EXPECT_FALSE(result.answered);
    EXPECT_FALSE(result.requestSent);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Sunucuya bağlanılamadı"))) << result.error.toStdString();
    // The cause alone for the user; the library's English words kept apart, for a log.
    EXPECT_FALSE(result.error.contains(QStringLiteral("Ayrıntı"))) << result.error.toStdString();
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_FALSE(result.error.contains(result.detail));
}

} // namespace
