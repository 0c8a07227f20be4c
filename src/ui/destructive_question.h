#pragma once

// Questions whose Yes destroys or gives away data (delete a company, use another company's
// folder): "Hayır" is their default button, so that Enter alone never says Yes.

#include "ui/messages.h"

namespace ui {

// Shows the question through ui::messages() with "Hayır" as the default button.
Answer askDestructive(const Message& message);

// True while such a question is being shown (the message box implementations read it).
bool destructiveQuestionShowing();

} // namespace ui
