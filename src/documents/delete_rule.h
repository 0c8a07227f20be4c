#pragma once

// The start of a saved document's delete rule, the same for every kind: the user needs the kind's
// delete right unless the engine waives it for its own delete, and confirms the delete unless the
// engine deletes silently. A refusal or any answer but "Yes" ends the delete with db::Abort.

#include <QString>

#include "platform/app_state.h"

namespace documents {

struct DeleteRule {
    platform::Flag waiver; // the delete right is waived (the engine deletes)
    QString right;         // the delete right ("F_S")
    platform::Flag silent; // no question (the engine deletes)
    QString question;      // "Faturayı Silmek İstediğinizden Emin Misiniz?"
};

void confirmDelete(const DeleteRule& rule);

} // namespace documents
