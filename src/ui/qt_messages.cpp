/*
 * Turns the program's messages, text prompts and save-file requests into modal Qt dialogs and
 * brings the user's choice back as a plain value. show() has buildBox() make the box, runs it and
 * reads the result with answerOf(); input() does the same with buildInput(). The link between
 * building and reading is a property on each button that holds its Answer, so captions can change
 * without touching the mapping. Each dialog is opened over the window found by dialogParent().
 */
#include "ui/qt_messages.h"

#include "ui/destructive_question.h"
#include "ui/screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace ui {

namespace {

// addButton() writes this property and answerOf() reads it, so both must use the same name.
const char* const kAnswerProperty = "kvAnswer";

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    // Leaves the switch for the NoIcon return below, which also serves a value outside the enum.
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QPushButton* addButton(QMessageBox& box, Answer answer, QMessageBox::ButtonRole role)
{
    QPushButton* button = box.addButton(QtMessages::buttonText(answer), role);
    button->setProperty(kAnswerProperty, static_cast<int>(answer));
    return button;
}

// The box is centred over the screen in front, else the active window, else the program's main
// window (no window is active while the window system has not given one the focus yet).
QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QMainWindow*>(top))
            return top;
    return nullptr;
}

} // namespace

QString QtMessages::buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QStringLiteral("Tamam");
    case Answer::Yes: return QStringLiteral("Evet");
    case Answer::No: return QStringLiteral("Hayır");
    case Answer::Cancel: return QStringLiteral("İptal");
    }
    return QString();
}

std::unique_ptr<QMessageBox> QtMessages::buildBox(const Message& message, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    // A box without a title of its own takes the program's caption (the window system would show
    // the executable's name).
    box->setWindowTitle(message.title.isEmpty() ? programCaption() : message.title);
    box->setText(messageText(message.text));
    // Plain text stops Qt from guessing at rich text: a message holding "<b>" shows those
    // characters instead of turning bold.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(boxIcon(message.icon));
    switch (message.buttons) {
    case Buttons::Ok: {
        QPushButton* ok = addButton(*box, Answer::Ok, QMessageBox::AcceptRole);
        // The only button is both default and escape button, so Enter, Esc and closing the box
        // give the same answer, Ok.
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
        break;
    }
    case Buttons::YesNo: {
        QPushButton* yes = addButton(*box, Answer::Yes, QMessageBox::YesRole);
        QPushButton* no = addButton(*box, Answer::No, QMessageBox::NoRole);
        // While destructiveQuestionShowing() is true, Enter lands on No, so a hasty key press does
        // not confirm. Esc means No in either case.
        box->setDefaultButton(destructiveQuestionShowing() ? no : yes);
        box->setEscapeButton(no);
        break;
    }
    case Buttons::YesNoCancel: {
        QPushButton* yes = addButton(*box, Answer::Yes, QMessageBox::YesRole);
        QPushButton* no = addButton(*box, Answer::No, QMessageBox::NoRole);
        QPushButton* cancel = addButton(*box, Answer::Cancel, QMessageBox::RejectRole);
        box->setDefaultButton(destructiveQuestionShowing() ? no : yes);
        // With three buttons Esc means Cancel, so leaving the box is told apart from answering No.
        box->setEscapeButton(cancel);
        break;
    }
    }
    return box;
}

Answer QtMessages::answerOf(const QMessageBox& box)
{
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked) {
        const QVariant v = clicked->property(kAnswerProperty);
        // A button that did not come from addButton() has no such property; the escape button's
        // answer is used then.
        if (v.isValid())
            return static_cast<Answer>(v.toInt());
    }
    // No button: the escape button's answer, or Ok for a box without one.
    const QAbstractButton* esc = box.escapeButton();
    if (esc)
        return static_cast<Answer>(esc->property(kAnswerProperty).toInt());
    return Answer::Ok;
}

Answer QtMessages::show(const Message& message)
{
    // The box must outlive answerOf(), which reads its buttons after exec() has returned. It is
    // destroyed on leaving, not kept until its parent goes.
    auto box = buildBox(message, dialogParent());
    box->exec();
    return answerOf(*box);
}

std::unique_ptr<QInputDialog> QtMessages::buildInput(const InputRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(request.title.isEmpty() ? programCaption() : request.title);
    dialog->setLabelText(messageText(request.prompt));
    dialog->setTextValue(request.initial);
    dialog->setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setOkButtonText(buttonText(Answer::Ok));
    dialog->setCancelButtonText(buttonText(Answer::Cancel));
    return dialog;
}

std::optional<QString> QtMessages::input(const InputRequest& request)
{
    auto dialog = buildInput(request, dialogParent());
    // Cancelling gives no value, while OK on an empty line gives an empty string; callers can tell
    // the two apart.
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

std::optional<QString> QtMessages::saveFile(const SaveFileRequest& request)
{
    const QString path =
        QFileDialog::getSaveFileName(dialogParent(), request.title, request.suggestedPath, request.filter);
    // Qt returns an empty path when the user cancels the dialog.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace ui
