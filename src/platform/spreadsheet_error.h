#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A spreadsheet that cannot be written or read. The message is meant for the user and names the file
// where there is one.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) { }
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace platform
