#pragma once

// Message boxes and the one-line input box of the program. Code calls ui::messages(), which answers
// with the installed implementation: QtMessages in the running program (the default), a
// ScriptedMessages in tests (installed with MessagesInstaller).
//
// Titles and texts are passed as the program writes them; a "\r" in a text is a line break.

#include <QString>
#include <optional>

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

struct InputRequest {
    QString title;
    QString prompt;
    QString initial;
    bool password = false; // typed characters are not shown
};

// The save-file dialog: where a file the program writes (an exported sheet) goes.
struct SaveFileRequest {
    QString title;
    QString suggestedPath; // the folder and file name offered
    QString filter;        // "Excel Dosyası (*.xlsx)"
};

class Messages {
public:
    virtual ~Messages();

    // Shows the message modally and gives the button pressed. Closing the box without a button
    // gives the box's escape answer (Cancel, No or Ok by its buttons).
    virtual Answer show(const Message& message) = 0;
    // The one-line input box; nullopt when the user cancels.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // The save-file dialog (an existing file is confirmed there); nullopt when the user cancels.
    virtual std::optional<QString> saveFile(const SaveFileRequest& request) = 0;

    void information(const QString& title, const QString& text);
    void warning(const QString& title, const QString& text);
    void error(const QString& title, const QString& text);
    // A question; Yes/No unless told otherwise.
    Answer question(const QString& title, const QString& text, Buttons buttons = Buttons::YesNo);
    // An untitled box with the text and an OK button only.
    void plain(const QString& text);
    // Shorthand for a Yes/No question that goes on only with Yes.
    bool confirm(const QString& title, const QString& text);
};

// The installed implementation (QtMessages when nothing is installed).
Messages& messages();

// Installs an implementation for its lifetime and gives back the previous one after.
class MessagesInstaller {
public:
    explicit MessagesInstaller(Messages& messages);
    ~MessagesInstaller();
    MessagesInstaller(const MessagesInstaller&) = delete;
    MessagesInstaller& operator=(const MessagesInstaller&) = delete;

private:
    Messages* previous_;
};

// The answer a box gives when it is closed without a button (Esc, the title bar): Cancel where
// there is one, else No, else Ok.
Answer escapeAnswer(Buttons buttons);

// "\r\n" and "\r" as line breaks ("\n").
QString messageText(const QString& text);

} // namespace ui
