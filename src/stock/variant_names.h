#pragma once

// The name lists the movement entry and the transfer offer for a variant's texts: the depots
// (ordinary ones, then the scrap depots), the colours and the sizes, each taken through the name
// list filter of c_grup (its depot, scrap-depot, colour and size modes) in the view's index order,
// duplicates kept.

#include <QStringList>

namespace core {
class TData;
}
namespace db {
class Field;
}

namespace stock {

struct VariantNames {
    QStringList depots;
    QStringList colours;
    QStringList sizes;
};

// Walks Data.c_grup once per mode; its filter and position are given back afterwards.
VariantNames variantNames(core::TData& data);

// A colour, depot or size typed on a document line (`f`) that the name list's `column` lacks:
// the user is asked `question` (Yes/No/Cancel) and, on Yes, the name is added to c_grup. A blank
// text, a scrap depot's name (DEPONO) and a name the list has are left without a question.
// True when the name was added.
bool offerMissingName(core::TData& data, const db::Field& f, const char* column, const QString& question);

} // namespace stock
