#pragma once

// A new document in the buffers (an invoice, a production) that holds nothing of the user's yet:
// none of its chosen keys is above 0, none of its name fields holds more than blanks, and it has no
// line but, at most, one just begun that names no stock and no item. Leaving such a document asks
// nothing: there is nothing in it to save, and dropping it uses up no number.

#include <initializer_list>

namespace db {
class DataSet;
}

namespace core {

struct NewDocumentFields {
    std::initializer_list<const char*> keys;  // numbers: a choice made when above 0
    std::initializer_list<const char*> names; // texts typed or chosen
};

// The lines are judged by STOKNO and CINSI.
bool holdsNothingYet(const db::DataSet& header, const NewDocumentFields& fields, db::DataSet& lines);

} // namespace core
