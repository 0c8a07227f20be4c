#pragma once

// Fields of a dataset found by their names once and taken again by pointer while the dataset's
// field list is the one they were found in (DataSet::fieldsGeneration, a number no other field
// list has had): for rules that go through the same fields of a view at every post, which then
// look up no name. A name the list lacks is found as nullptr.

#include <array>
#include <cstddef>
#include <cstdint>

#include "db/dataset.h"

namespace db {

template <std::size_t N> class KeptFields {
public:
    explicit KeptFields(const std::array<const char*, N>& names) : names_(names) { }

    // The fields named, in the names' order, of the field list `dataSet` has now.
    const std::array<Field*, N>& of(const DataSet& dataSet)
    {
        if (generation_ != dataSet.fieldsGeneration()) [[unlikely]] {
            for (std::size_t i = 0; i < N; ++i)
                fields_[i] = dataSet.findField(names_[i]);
            generation_ = dataSet.fieldsGeneration();
        }
        return fields_;
    }
    // The field at `index` as fieldByName gives it (a name the list lacks throws as there).
    Field& field(const DataSet& dataSet, std::size_t index)
    {
        Field* found = of(dataSet)[index];
        return found ? *found : dataSet.fieldByName(names_[index]);
    }

private:
    std::array<const char*, N> names_;
    std::uint64_t generation_ = 0;
    std::array<Field*, N> fields_{};
};

} // namespace db
