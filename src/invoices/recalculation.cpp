/*
 * Lets the first token created while no requester is recorded own the recalculation, so nested
 * tokens skip the footer.
 */
#include "invoices/recalculation.h"

namespace invoices {

namespace {

Requester& owner()
{
    static Requester current = Requester::None;
    return current;
}

} // namespace

Recalculation::Recalculation(Requester who) : who_(who)
{
    if (owner() == Requester::None) {
        owner() = who;
        owns_ = true;
    }
}

Recalculation::~Recalculation()
{
    // After a reset, a different requester may be the owner by now; its claim must stay.
    if (owns_ && owner() == who_)
        owner() = Requester::None;
}

void Recalculation::finish(const std::function<void(Requester)>& footer)
{
    if (!owns_)
        return;
    // Ownership is still held here, so tokens created inside the footer stay passive.
    footer(who_);
    owns_ = false;
    if (owner() == who_)
        owner() = Requester::None;
}

Requester currentRequester()
{
    return owner();
}

void resetRecalculation()
{
    owner() = Requester::None;
}

} // namespace invoices
