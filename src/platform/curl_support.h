#pragma once

// What the platform's libcurl clients (http_post, remote_files) share.

#include <QByteArray>

#include <cstddef>

namespace platform::detail {

// The library's global state, made once for the process before the first transfer.
void initialiseCurl();
// A write callback that appends what arrives to the QByteArray given as its user data.
std::size_t appendToBytes(char* data, std::size_t size, std::size_t count, void* bytes);

} // namespace platform::detail
