#pragma once

// A view reading only some fields (Table::setReadFields) for a scope, then what it read before: for
// a walk over many rows that reads a few fields of each (a list written out, a document's lines
// deleted one after another).

#include <QStringList>

#include "db/table.h"

namespace db {

class ReadFieldsHeld {
public:
    ReadFieldsHeld(Table& view, const QStringList& fields) : view_(view), before_(view.readFields())
    {
        view_.setReadFields(fields);
    }
    ~ReadFieldsHeld() { view_.setReadFields(before_); }
    ReadFieldsHeld(const ReadFieldsHeld&) = delete;
    ReadFieldsHeld& operator=(const ReadFieldsHeld&) = delete;

private:
    Table& view_;
    QStringList before_;
};

} // namespace db
