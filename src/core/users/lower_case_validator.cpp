#include "core/users/lower_case_validator.h"

#include <QLocale>

namespace core {

QValidator::State LowerCaseValidator::validate(QString& input, int& position) const
{
    Q_UNUSED(position);
    input = QLocale(QLocale::Turkish).toLower(input);
    return Acceptable;
}

} // namespace core
