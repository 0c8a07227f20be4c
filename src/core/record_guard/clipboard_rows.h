#pragma once

// One row of a clipboard document, as the record clipboard and the invoice line clipboard write
// it: an element with one child per data field of the current record, named by the field name in
// lower case and holding its clipboard text (nothing for a blank field).

#include <QByteArray>
#include <pugixml.hpp>

namespace db {
class Table;
}

namespace core {

void appendClipboardRow(pugi::xml_node root, const char* element, const db::Table& rows);

// The document as UTF-8 text, saved with `indent` and the pugixml `format` flags.
QByteArray clipboardBytes(const pugi::xml_document& document, const char* indent, unsigned format);

} // namespace core
