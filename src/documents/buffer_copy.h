#pragma once

// Copying and comparing a document between its saved tables and its buffers. The engine and the
// kinds' pickers use them; nothing here knows which document it is.

#include <QSet>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace db {
class DataSet;
class Field;
class Table;
} // namespace db

namespace documents {

// Copies the data fields of `from` into the fields of the same name of `to`, leaving out `to`'s
// own key and the names in `skip`. Only values that differ are assigned (an edit then writes only
// what changed); a blank stays blank.
void copyFields(const db::DataSet& from, db::DataSet& to, const QSet<QString>& skip);

// copyFields for many rows of the same two datasets (a document's lines): the pairs of fields are
// found once, and again only when either dataset's fields are made anew.
class FieldCopy {
public:
    FieldCopy(const db::DataSet& from, db::DataSet& to, QSet<QString> skip);
    void copy();

private:
    void findPairs();

    const db::DataSet& from_;
    db::DataSet& to_;
    QSet<QString> skip_;
    std::uint64_t fromFields_ = 0;
    std::uint64_t toFields_ = 0;
    std::vector<std::pair<const db::Field*, db::Field*>> pairs_;
};

// The fields sameValues compares: each data field of `a` not named in `skip`, with the data field
// of the same name in `b` unless that is `b`'s own key.
std::vector<std::pair<const db::Field*, const db::Field*>> comparedFields(const db::DataSet& a, const db::DataSet& b,
                                                                          const QSet<QString>& skip);

// True when every data field of `a` that `b` has holds the same value in both (names in `skip`
// and `b`'s own key aside).
bool sameValues(const db::DataSet& a, const db::DataSet& b, const QSet<QString>& skip);

// Deletes every row of a buffer table (a pending edit is cancelled first); a closed table is left.
void emptyBuffer(db::Table& buffer);

// Refreshes a view unless it is closed or being edited.
void refreshIfOpen(db::Table& view);

} // namespace documents
