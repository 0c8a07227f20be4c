#pragma once

// The edits of a report screen's criteria, as every report makes them: a text edit with its most
// characters, a digits-only edit, date and time edits with the empty masks "  .  .    " and
// "  :  :  ", an amount edit with the black/white rule, a combo box (typing allowed or not).

#include <QString>

class QComboBox;
class QLineEdit;

namespace ui {

QLineEdit* textCriterion(const QString& objectName, int maxLength);
QLineEdit* digitsCriterion(const QString& objectName, int maxLength);
QLineEdit* dateCriterion(const QString& objectName);
QLineEdit* timeCriterion(const QString& objectName);
QLineEdit* amountCriterion(const QString& objectName, const QString& hint);
QComboBox* comboCriterion(const QString& objectName, bool editable, int maxLength = 0);

} // namespace ui
