#pragma once

// Field access of the invoice rules: fields by their ASCII names, and the common reads.

#include <QLatin1String>
#include <QString>

#include "db/dataset.h"
#include "db/field.h"

namespace invoices {

inline db::Field& fld(const db::DataSet& dataSet, const char* name)
{
    return dataSet.fieldByName(QLatin1String(name));
}
inline QString text(const db::DataSet& dataSet, const char* name)
{
    return fld(dataSet, name).asString();
}
inline double number(const db::DataSet& dataSet, const char* name)
{
    return fld(dataSet, name).asFloat();
}
inline bool flagOf(const db::DataSet& dataSet, const char* name)
{
    return fld(dataSet, name).asBoolean();
}

} // namespace invoices
