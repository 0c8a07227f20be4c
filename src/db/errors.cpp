#include "db/errors.h"

namespace db {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

FieldNotFoundError::FieldNotFoundError(const QString& dataSet, const QString& field)
    : Error(QStringLiteral("%1: Field '%2' not found").arg(dataSet, field)), dataSet_(dataSet),
      field_(field)
{
}

void abort()
{
    throw Abort();
}

} // namespace db
