#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1254 (Turkish) to Unicode and back. Characters without a 1254 code become '?'.
QString decodeWindows1254(const QByteArray& bytes);
QByteArray encodeWindows1254(const QString& text);
// The offset of the first byte Windows-1254 leaves unused (0x81, 0x8D..0x90, 0x9D, 0x9E); -1 when none.
qsizetype firstInvalidWindows1254(const QByteArray& bytes);

// ISO-8859-9 (Latin-5) to Unicode: Windows-1254 but 0x80..0x9F, which are the C1 control codes.
QString decodeIso8859_9(const QByteArray& bytes);

// Files written by older programs are Windows-1254, ours UTF-8: text that is valid UTF-8 (with or
// without a byte-order mark) is read as UTF-8, anything else as Windows-1254.
QString decodeUtf8OrWindows1254(const QByteArray& bytes);

// Whether `bytes` are not valid UTF-8 yet hold well-formed UTF-8 sequences of two or more bytes
// besides: a text pieced together from UTF-8 and a one-byte code page, which no single decoding
// reads right.
bool isMixedUtf8AndCodePage(const QByteArray& bytes);

// A file read piece by piece: cuts the pieces where no UTF-8 sequence is split, so that each cut
// piece decodes alone. add() gives the bytes up to the last sequence that may still go on in the
// next piece (kept back); end() what was kept back.
class Utf8Pieces {
public:
    QByteArray add(QByteArrayView piece);
    QByteArray end();

private:
    QByteArray carry_;
};

// Whether bytes given in pieces cut by Utf8Pieces are valid UTF-8, and whether they hold
// well-formed sequences of two or more bytes (both together: isMixedUtf8AndCodePage).
class Utf8Scan {
public:
    void feed(QByteArrayView piece);
    bool valid() const { return valid_; }
    bool mixed() const { return !valid_ && multibyte_; }

private:
    bool valid_ = true;
    bool multibyte_ = false;
};

} // namespace platform
