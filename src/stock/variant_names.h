#pragma once

// The name lists the movement entry and the transfer offer for a variant's texts: the depots
// (ordinary ones, then the scrap depots), the colours and the sizes, each taken through the name
// list filter of c_grup (its depot, scrap-depot, colour and size modes) in the view's index order,
// duplicates kept.

#include <QStringList>

namespace core {
class TData;
}

namespace stock {

struct VariantNames {
    QStringList depots;
    QStringList colours;
    QStringList sizes;
};

// Walks Data.c_grup once per mode; its filter and position are given back afterwards.
VariantNames variantNames(core::TData& data);

} // namespace stock
