#include "ui/criteria_edits.h"

#include <QComboBox>
#include <QLineEdit>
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
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QLineEdit* dateCriterion(const QString& objectName)
{
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setInputMask(QStringLiteral("99.99.9999; "));  // empty: "  .  .    "
    e->setFixedWidth(78);
    return e;
}

QLineEdit* timeCriterion(const QString& objectName)
{
    auto* e = new QLineEdit;
    e->setObjectName(objectName);
    e->setInputMask(QStringLiteral("99:99:99; "));  // empty: "  :  :  "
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
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    ReportScreen::watchAmountEdit(e);
    return e;
}

QComboBox* comboCriterion(const QString& objectName, bool editable, int maxLength)
{
    auto* c = new QComboBox;
    c->setObjectName(objectName);
    c->setEditable(editable);
    if (editable && maxLength > 0)
        c->lineEdit()->setMaxLength(maxLength);
    c->setMinimumContentsLength(5);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setCurrentIndex(-1);
    return c;
}

} // namespace ui
