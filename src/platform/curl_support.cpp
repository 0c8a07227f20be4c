#include "platform/curl_support.h"

#include <curl/curl.h>

#include <mutex>

namespace platform::detail {

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t appendToBytes(char* data, std::size_t size, std::size_t count, void* bytes)
{
    static_cast<QByteArray*>(bytes)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace platform::detail
