#pragma once

// The class name of an exception as the error forms show it ("db::FieldNotFoundError").

#include <QString>
#include <exception>

namespace core {

QString exceptionClassName(const std::exception& e);

} // namespace core
