/*
 * Makes the edits and combo boxes of report criteria as parentless widgets with an object name,
 * for the caller to place. The digits edit builds on the text edit, and both combo variants share
 * one helper, differing in completion and in who supplies the list. The remaining functions work
 * on widgets that already exist.
 */
#include "ui/criteria_edits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/report_screen.h"

namespace ui {

QLineEdit* textCriterion(const QString& objectName, int maxLength)
{
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    e->setMinimumWidth(60);
    return e;
}

QLineEdit* digitsCriterion(const QString& objectName, int maxLength)
{
    QLineEdit* e = textCriterion(objectName, maxLength);
    e->setMinimumWidth(56);
    // The pattern also matches an empty text, so the edit can be cleared; the edit owns the
    // validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QLineEdit* dateCriterion(const QString& objectName)
{
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    // A "9" in the mask permits a digit without requiring one, so the date may stay empty or
    // partly filled.
    e->setInputMask(QStringLiteral("99.99.9999; ")); // empty: "  .  .    "
    e->setFixedWidth(78);
    return e;
}

QLineEdit* timeCriterion(const QString& objectName)
{
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setInputMask(QStringLiteral("99:99:99; ")); // empty: "  :  :  "
    e->setFixedWidth(72);
    return e;
}

QLineEdit* amountCriterion(const QString& objectName, const QString& hint)
{
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setToolTip(hint);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(60);
    // The pattern limits the characters, not their order: "1,,2" is accepted, so the reader of the
    // text must still parse it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    ReportScreen::watchAmountEdit(e);
    return e;
}

namespace {

QComboBox* newComboCriterion(const QString& objectName, bool editable, int maxLength)
{
    auto* c = new QComboBox;
    c->setObjectName(objectName);
    c->setEditable(editable);
    // A combo that is not editable has no line edit, hence the first test; a maxLength of 0 sets
    // no limit.
    if (editable && maxLength > 0)
        c->lineEdit()->setMaxLength(maxLength);
    c->setMinimumContentsLength(5);
    // The width follows the five characters set above instead of the longest item, so a long entry
    // cannot stretch the criteria.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setCurrentIndex(-1);
    return c;
}

} // namespace

QComboBox* comboCriterion(const QString& objectName, bool editable, int maxLength)
{
    QComboBox* c = newComboCriterion(objectName, editable, maxLength);
    // Its list is data (symbols, groups, units) that the criterion matches from the beginning:
    // what is typed stays as typed ("U" lists every U currency), the list only drops down.
    if (editable)
        c->setCompleter(nullptr);
    return c;
}

QComboBox* comboCriterion(const QString& objectName, bool editable, int maxLength, const QStringList& items)
{
    QComboBox* c = newComboCriterion(objectName, editable, maxLength);
    c->addItems(items);
    // Adding items to an empty combo selects the first one, so the helper's -1 has to be set
    // again.
    c->setCurrentIndex(-1);
    return c;
}

QWidget* withPickButton(QLineEdit* edit, const QString& buttonName, const QString& hint, QObject* context,
                        std::function<void()> run)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    auto* b = new QPushButton(QStringLiteral(".."));
    b->setObjectName(buttonName);
    b->setFixedWidth(24);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    row->addWidget(b);
    // The connection ends when `context` is destroyed, so `context` must not outlive what `run`
    // uses.
    QObject::connect(b, &QPushButton::clicked, context, std::move(run));
    return box;
}

void refillCombo(QComboBox* combo, const QStringList& items, bool keepTyped)
{
    // Read before clear(), which empties the edit along with the list.
    const QString kept = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // This comes before the text is written back, because choosing no item also blanks the edit.
    combo->setCurrentIndex(-1);
    if (keepTyped)
        combo->setEditText(kept);
}

void nameCriterionCaption(QGridLayout* group, const QString& caption, const QString& objectName)
{
    // Each unnamed label with exactly this text gets the name, not just the first; layout items
    // without a label are passed over.
    for (int i = 0; i < group->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(group->itemAt(i)->widget());
            l && l->objectName().isEmpty() && l->text() == caption)
            l->setObjectName(objectName);
}

} // namespace ui
