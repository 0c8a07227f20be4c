#pragma once

// Turns what is typed into lower case (the recovery answer is kept and compared in lower case).

#include <QValidator>

namespace core {

class LowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace core
