/*
 * Keeps a list of the live PendingValue objects, which enter and leave it in their constructor and
 * destructor, and commits them in order of creation.
 */
#include "ui/pending_value.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

std::vector<PendingValue*>& registry()
{
    static std::vector<PendingValue*> live;
    return live;
}

} // namespace

PendingValue::PendingValue()
{
    registry().push_back(this);
}

PendingValue::~PendingValue()
{
    auto& live = registry();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool commitPendingValues()
{
    // Copy: a commit may run rules that create or destroy controls.
    const std::vector<PendingValue*> live = registry();
    bool ok = true;
    for (PendingValue* p : live) {
        // Only the address is compared, so a control destroyed by an earlier commit is skipped
        // without being touched.
        const auto& now = registry();
        if (std::find(now.begin(), now.end(), p) == now.end())
            continue;
        // A refusal does not stop the loop; the remaining controls still get their commit.
        if (p->hasPendingValue() && !p->commitValue())
            ok = false;
    }
    return ok;
}

} // namespace ui
