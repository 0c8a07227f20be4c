/*
 * Binds a kind's hooks to its description and finds its tables by applying the stored member
 * pointers to the data module passed in. The description is held by reference, so it must outlive
 * the kind.
 */
#include "documents/document_kind.h"

#include "core/data/data_modules.h"

namespace documents {

DocumentKind::DocumentKind(const DocumentDescription& of)
    : description(of), tables(of.tables), keys(of.keys), flags(of.flags), texts(of.texts)
{
}

DocumentKind::~DocumentKind() = default;

db::Table& DocumentKind::saved(core::TData& data) const
{
    return (data.*tables.saved)();
}

db::Table& DocumentKind::savedLines(core::TData& data) const
{
    return (data.*tables.savedLines)();
}

db::Table& DocumentKind::buffer(core::TData& data) const
{
    return (data.*tables.buffer)();
}

db::Table& DocumentKind::bufferLines(core::TData& data) const
{
    return (data.*tables.bufferLines)();
}

} // namespace documents
