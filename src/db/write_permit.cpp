/*
 * Raises the table's count of permits for each operation covered, and lowers it again on
 * destruction.
 */
#include "db/write_permit.h"

#include "db/table.h"

namespace db {

WritePermit::WritePermit(Table& table, std::initializer_list<Write> operations) : table_(table)
{
    for (Write operation : operations) {
        const int i = int(operation);
        // {Edit, Edit} must count once, because the destructor gives back one per operation.
        if (covers_[i])
            continue;
        covers_[i] = true;
        ++table_.permits_[i];
    }
}

WritePermit::~WritePermit()
{
    for (int i = 0; i < 3; ++i)
        if (covers_[i])
            --table_.permits_[i];
}

} // namespace db
