/*
 * Sends one POST through a curl easy handle that is created for the call and released at its end
 * together with the header list. The options hand curl pointers into the request, the result and
 * local buffers, so all of these must outlive curl_easy_perform. A completed transfer fills in the
 * status; a failed one fills in the error, the detail and whether the request had already gone
 * out.
 */
#include "platform/http_post.h"

#include <curl/curl.h>

#include "platform/curl_support.h"

namespace platform {

namespace {

// Stops the transfer once the caller's cancel flag is set.
int cancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes curl abort the transfer, so a cancelled call ends on the failure
    // path of httpPost.
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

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
    // Keeps curl from using signals for its timeouts; signals concern the whole process and do not
    // suit a call made from a secondary thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray authorities = request.trustedCertificates.toLocal8Bit();
    if (!authorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.constData());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy this buffer. The explicit size on the next line lets the body contain
    // zero bytes, since curl would otherwise measure it with strlen.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.transferTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &detail::appendToBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    if (request.cancel) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &cancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
        // curl calls the progress function only when NOPROGRESS is 0, so without this line the
        // cancel flag would never be looked at.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(curl);
    // A 404 or 500 lands here too, because curl is not told to treat HTTP error statuses as
    // failures.
    if (code == CURLE_OK) {
        result.answered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.error = curlFailureCause(code);
        result.detail = curlFailureDetail(code, QString::fromUtf8(errorText));
        // Whether the whole request had gone out before the transfer failed: the service may then
        // have acted on it although no answer came back.
        curl_off_t uploaded = 0;
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
        // With a body of 2000 bytes, a timeout after 500 uploaded gives false and one after all
        // 2000 gives true. For an empty body 0 >= 0 holds from the start, so failures to resolve
        // or connect are ruled out by their codes.
        result.requestSent = uploaded >= curl_off_t(request.body.size()) && code != CURLE_COULDNT_CONNECT
            && code != CURLE_COULDNT_RESOLVE_HOST && code != CURLE_COULDNT_RESOLVE_PROXY;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace platform
