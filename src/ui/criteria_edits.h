#pragma once

// The edits of a report screen's criteria, as every report makes them: a text edit with its most
// characters, a digits-only edit, date and time edits with the empty masks "  .  .    " and
// "  :  :  ", an amount edit with the black/white rule, a combo box (typing allowed or not), and
// the small pieces around them: an edit with its ".." finder button, a combo list filled afresh,
// a caption label named for the texts written to it later.

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QObject;
class QWidget;

namespace ui {

QLineEdit* textCriterion(const QString& objectName, int maxLength);
QLineEdit* digitsCriterion(const QString& objectName, int maxLength);
QLineEdit* dateCriterion(const QString& objectName);
QLineEdit* timeCriterion(const QString& objectName);
QLineEdit* amountCriterion(const QString& objectName, const QString& hint);
// A combo box whose list the screen fills with data (symbols, groups, units) matched from the
// beginning: typing completes nothing, so "U" stays "U" and lists every U currency.
QComboBox* comboCriterion(const QString& objectName, bool editable, int maxLength = 0);
// A combo box of fixed words (state words, kinds), none of them chosen; typing completes a word.
QComboBox* comboCriterion(const QString& objectName, bool editable, int maxLength, const QStringList& items);

// The edit with a 24-pixel ".." button at its right (named `buttonName`, never the default button,
// `hint` as its tool tip); a click runs `run` (owned by `context`). The box holding both is what
// the criterion places.
QWidget* withPickButton(QLineEdit* edit, const QString& buttonName, const QString& hint, QObject* context,
                        std::function<void()> run);

// The combo's list replaced by `items` with none of them chosen; `keepTyped` writes the text it
// showed before back into its edit.
void refillCombo(QComboBox* combo, const QStringList& items, bool keepTyped = false);

// Names the caption label of a criteria group that reads `caption` and has no name yet, so that a
// text chosen later (a variant's caption from the program options) can be written to it.
void nameCriterionCaption(QGridLayout* group, const QString& caption, const QString& objectName);

} // namespace ui
