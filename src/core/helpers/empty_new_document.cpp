/*
 * Decides whether a new document is still blank, testing the header first and the lines after it;
 * the first sign of content ends the test with false.
 */
#include "core/helpers/empty_new_document.h"

#include <QLatin1String>

#include "db/dataset.h"
#include "db/field.h"

namespace core {

bool holdsNothingYet(const db::DataSet& header, const NewDocumentFields& fields, db::DataSet& lines)
{
    for (const char* key : fields.keys)
        if (header.fieldByName(QLatin1String(key)).asFloat() > 0)
            return false;
    for (const char* name : fields.names)
        if (!header.fieldByName(QLatin1String(name)).asString().trimmed().isEmpty())
            return false;
    // With lines present, a single unposted one may still count as blank; a posted line does not,
    // whatever it holds.
    if (lines.isEmpty())
        return true;
    // Only a line just begun, with nothing in it yet.
    return lines.state() == db::DataSetState::Insert && lines.recordCount() <= 1
        && lines.fieldByName("STOKNO").asFloat() <= 0 && lines.fieldByName("CINSI").asString().trimmed().isEmpty();
}

} // namespace core
