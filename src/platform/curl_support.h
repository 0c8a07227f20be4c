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

// The text a user reads for a transfer that failed with libcurl's result `code` (a CURLcode):
// in Turkish, what went wrong and what to check ("Zaman aşımı: …" for a time limit), followed by
// the library's own words `detail` (its error buffer, may be empty) as "(Ayrıntı: …)".
QString curlFailureText(int code, const QString& detail = {});

} // namespace platform
