#pragma once

// Set-based comparisons of a document's line buffer with its saved lines, so that a save back
// touches only the lines that differ: one statement each instead of a locate and a field-by-field
// comparison per line.

#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Table;
}

namespace documents {

struct DocumentKeys;

// The buffer keys of the lines that hold, field for field, what their saved twins under the saved
// header `headerKey` hold (every data field of the buffer line that the saved line has too, but
// `skip`). A line is listed only where sameValues() finds it the same: every compared field has
// the same type and size in both views and both columns hold the same stored value of the same
// storage class, compared byte for byte. A saved line that two buffer lines point at is never
// listed. Nothing (compare line by line) when the saved view lists other rows than its header's
// (a filter or a range) or a compared field differs in type or size between the two views.
std::optional<QSet<qint64>> linesAsSaved(const db::Table& bufferLines, const db::Table& savedLines,
                                         const DocumentKeys& keys, const QSet<QString>& skip,
                                         const QVariant& headerKey);

// True when every saved line under `headerKey` still has a buffer line pointing at it (a save
// back then deletes no line). False also when the saved view lists other rows than its header's.
bool everySavedLineKept(const db::Table& bufferLines, const db::Table& savedLines, const DocumentKeys& keys,
                        const QVariant& headerKey);

} // namespace documents
