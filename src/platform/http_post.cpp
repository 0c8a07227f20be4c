#include "platform/http_post.h"

#include <curl/curl.h>

#include "platform/curl_support.h"

namespace platform {

HttpPostResult httpPost(const HttpPostRequest& request)
{
    detail::initialiseCurl();
    HttpPostResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("HTTP istemcisi başlatılamadı.");
        return result;
    }
    const QByteArray url = request.url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).constData());
    // An empty Expect header keeps curl from waiting for "100 Continue" on large bodies.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray authorities = request.trustedCertificates.toLocal8Bit();
    if (!authorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.constData());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.transferTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &detail::appendToBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.answered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        const QString detail = QString::fromUtf8(errorText).trimmed();
        result.error = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
        if (code == CURLE_OPERATION_TIMEDOUT)
            result.error = QStringLiteral("Zaman aşımı: ") + result.error;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace platform
