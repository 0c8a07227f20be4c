#pragma once

// UTF-8 bytes read into a text the view keeps. Internal to db.

#include <QString>

namespace db::detail {

// The bytes (not none) written over `text`, which nothing else shares, keeping its buffer when it
// is large enough: the text QString::fromUtf8 gives for them (bad bytes replaced, a byte-order
// mark dropped at the start of the text only).
void overwriteUtf8(QString& text, const char* data, int bytes);

} // namespace db::detail
