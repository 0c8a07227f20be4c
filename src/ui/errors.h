#pragma once

// Reporting of an exception that reaches a screen's top level (a command, the close protocol).
// A silent abort (db::Abort) is not reported: the rule that raised it has told the user already.
// Anything else is shown as an error box, or handed to the handler the program installs.

#include <exception>
#include <functional>

namespace ui {

void reportError(const std::exception& error);

// Replaces how errors are shown (the program's advice for known engine messages); an empty
// handler gives back the default error box.
void setErrorHandler(std::function<void(const std::exception&)> handler);
bool hasErrorHandler();

// Runs a command of a screen's button, key or menu item: an error it raises is reported and goes
// no further.
template <typename Command> void runReported(Command&& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

} // namespace ui
