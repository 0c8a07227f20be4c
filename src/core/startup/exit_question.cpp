/*
 * Asks the exit question through ui::messages() and folds the three-way answer into a bool,
 * setting no flag itself.
 */
#include "core/startup/exit_question.h"

#include "ui/messages.h"

namespace core {

bool exitConfirmed()
{
    return ui::messages().show({QStringLiteral("Onayla"), QStringLiteral("Programdan Çıkmak İstiyor Musunuz?"),
                                ui::Icon::Question, ui::Buttons::YesNoCancel})
        == ui::Answer::Yes;
}

} // namespace core
