#include "production/recalculation.h"

namespace production {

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
    if (owns_ && owner() == who_)
        owner() = Requester::None;
}

void Recalculation::finish(const std::function<void(Requester)>& totals)
{
    if (!owns_ || owner() != who_)
        return;
    owns_ = false;
    // The token stays with the owner while the totals run (a rule they set off finds it taken) and
    // is freed after them, also when they fail.
    struct Release {
        ~Release() { owner() = Requester::None; }
    } release;
    totals(who_);
}

Requester currentRequester()
{
    return owner();
}

void resetRecalculation()
{
    owner() = Requester::None;
}

} // namespace production
