#pragma once

// One stream of an OLE compound file (the container of .xls workbooks), read whole through libgsf.
// Kept apart from Qt: the GLib headers behind it and Qt's keywords do not mix.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

struct OleStream {
    enum class Status { Ok, NotCompoundFile, NoSuchStream, TooLarge, Failed };
    Status status = Status::Failed;
    std::vector<std::uint8_t> data; // Ok: the stream's bytes
    std::string name;               // Ok: the name found; TooLarge: the stream's size
    std::string detail;             // the library's words for a failure
};

// The first of the named streams at the root of the file, if it is at most maxBytes long.
OleStream readOleStream(const std::string& path, const std::vector<std::string>& names, std::int64_t maxBytes);

} // namespace platform::detail
