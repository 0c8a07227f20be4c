#pragma once

// What the platform's libcurl clients (http_post, remote_files) share, and the Turkish text of a
// failed transfer that every network user shows.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace platform::detail {

// The library's global state, made once for the process before the first transfer.
void initialiseCurl();
// A write callback that appends what arrives to the QByteArray given as its user data.
std::size_t appendToBytes(char* data, std::size_t size, std::size_t count, void* bytes);

} // namespace platform::detail

namespace platform {

// What went wrong in a transfer that failed with libcurl's result `code` (a CURLcode), in
// Turkish, with what to check ("Zaman aşımı: …" for a time limit, "İşlem iptal edildi." for a cancel).
QString curlFailureCause(int code);
// The library's own words for the failure: its error buffer `detail`, or its text for the code when
// that is empty. For a log, not for the user.
QString curlFailureDetail(int code, const QString& detail);
// The cause followed by the library's words as "(Ayrıntı: …)".
QString curlFailureText(int code, const QString& detail = {});

} // namespace platform
