#pragma once

// The close protocol's view of a data source: pending while the dataset behind it is in edit or
// insert state; Yes posts it, No cancels it (only tables are edited).

#include "ui/screen.h"

namespace db {
class DataSource;
}

namespace ui {

EditedSource editedSource(db::DataSource& source, const QString& question = QString());

} // namespace ui
