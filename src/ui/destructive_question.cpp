/*
 * Keeps a flag raised while a destructive question is shown, so that code drawing the message box
 * can ask for it.
 */
#include "ui/destructive_question.h"

#include "platform/app_state.h"

namespace ui {

namespace {

KV_FLAG(yikici_soru_soruluyor);

} // namespace

Answer askDestructive(const Message& message)
{
    platform::FlagGuard showing(yikici_soru_soruluyor);
    return messages().show(message);
}

bool destructiveQuestionShowing()
{
    return platform::appState().flag(yikici_soru_soruluyor);
}

} // namespace ui
