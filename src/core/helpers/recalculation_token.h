#pragma once

// Who asked for the running recalculation of a document in the buffers (an invoice, a production).
// A rule that may set off other rules opens a RecalculationToken; the first one opened (nothing
// running) owns it, and only the owner computes the totals when it finishes. Rules started inside
// another rule do their own field work and leave the totals to the owner, so one user action
// recalculates once. An owner that does not finish (a refusal, an error) releases ownership when it
// goes out of scope without computing anything.
//
// `Requester` is a subsystem's enum of requesters whose zero value is `None`; each enum has its own
// token, so an invoice and a production recalculating at once do not see each other.

#include <functional>

namespace core {

template <typename Requester> class RecalculationToken {
public:
    explicit RecalculationToken(Requester who) : who_(who)
    {
        if (owner() == Requester::None) {
            owner() = who;
            owns_ = true;
        }
    }
    ~RecalculationToken()
    {
        if (owns_ && owner() == who_)
            owner() = Requester::None;
    }
    RecalculationToken(const RecalculationToken&) = delete;
    RecalculationToken& operator=(const RecalculationToken&) = delete;

    bool owns() const { return owns_; }

    // The owner runs `totals` with itself as the requester and releases ownership; anyone else
    // does nothing, and so does an owner forgotten by reset() in the meantime. The token stays
    // with the owner while the totals run (a rule they set off finds it taken) and is freed after
    // them, also when they fail.
    void finish(const std::function<void(Requester)>& totals)
    {
        if (!owns_)
            return;
        owns_ = false;
        if (owner() != who_)
            return;
        struct Release {
            Requester who;
            ~Release()
            {
                if (owner() == who)
                    owner() = Requester::None;
            }
        } release{who_};
        totals(who_);
    }

    // The owner of the running recalculation (None when idle).
    static Requester current() { return owner(); }
    // Forgets any owner (the buffer engine, at the start of a load and at the end of a save).
    static void reset() { owner() = Requester::None; }

private:
    static Requester& owner()
    {
        static Requester current = Requester::None;
        return current;
    }

    Requester who_;
    bool owns_ = false;
};

} // namespace core
