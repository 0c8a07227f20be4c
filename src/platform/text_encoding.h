#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1254 (Turkish) to Unicode and back. Characters without a 1254 code become '?'.
QString decodeWindows1254(const QByteArray& bytes);
QByteArray encodeWindows1254(const QString& text);

// Files written by older programs are Windows-1254, ours UTF-8: text that is valid UTF-8 (with or
// without a byte-order mark) is read as UTF-8, anything else as Windows-1254.
QString decodeUtf8OrWindows1254(const QByteArray& bytes);

} // namespace platform
