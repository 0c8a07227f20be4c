/*
 * Turns the short calls for notices and questions into a Message handed to the virtual show(), so
 * an implementation supplies only the dialogs themselves. messages() picks that implementation
 * through one shared pointer, which MessagesInstaller sets and puts back.
 */
#include "ui/messages.h"

#include "ui/qt_messages.h"

namespace ui {

namespace {

// Returned by reference so that the installer can assign through the call; null means that nothing
// is installed.
Messages*& installed()
{
    static Messages* current = nullptr;
    return current;
}

} // namespace

Messages::~Messages() = default;

void Messages::information(const QString& title, const QString& text)
{
    show({title, text, Icon::Information, Buttons::Ok});
}

void Messages::warning(const QString& title, const QString& text)
{
    show({title, text, Icon::Warning, Buttons::Ok});
}

void Messages::error(const QString& title, const QString& text)
{
    show({title, text, Icon::Error, Buttons::Ok});
}

Answer Messages::question(const QString& title, const QString& text, Buttons buttons)
{
    return show({title, text, Icon::Question, buttons});
}

void Messages::plain(const QString& text)
{
    show({QString(), text, Icon::None, Buttons::Ok});
}

bool Messages::confirm(const QString& title, const QString& text)
{
    return question(title, text, Buttons::YesNo) == Answer::Yes;
}

Messages& messages()
{
    if (Messages* m = installed())
        return *m;
    static QtMessages real;
    return real;
}

// Installers nest like a stack: the pointer found is saved before it is replaced, so they must be
// destroyed in reverse order of creation.
MessagesInstaller::MessagesInstaller(Messages& messages) : previous_(installed())
{
    installed() = &messages;
}

MessagesInstaller::~MessagesInstaller()
{
    installed() = previous_;
}

Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

QString messageText(const QString& text)
{
    QString out = text;
    // The pair goes first; in the other order "a\r\nb" would become "a\n\nb", two breaks instead
    // of one.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace ui
