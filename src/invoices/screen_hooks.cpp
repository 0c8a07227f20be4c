#include "invoices/screen_hooks.h"

#include "invoices/invoice_flags.h"

namespace invoices {

namespace {

InvoiceScreenHooks*& registered(Side side)
{
    static InvoiceScreenHooks* sales = nullptr;
    static InvoiceScreenHooks* purchase = nullptr;
    return side == Side::Sales ? sales : purchase;
}

platform::Flag openFlag(Side side)
{
    return side == Side::Sales ? satis_faturasi_acik : alis_faturasi_acik;
}

} // namespace

InvoiceScreenHooks::~InvoiceScreenHooks() = default;

InvoiceScreenHooks* screenHooks(Side side)
{
    return isSet(openFlag(side)) ? registered(side) : nullptr;
}

void forEachOpenScreen(const std::function<void(InvoiceScreenHooks&)>& call)
{
    for (Side side : {Side::Sales, Side::Purchase})
        if (InvoiceScreenHooks* hooks = screenHooks(side))
            call(*hooks);
}

ScreenHooksScope::ScreenHooksScope(Side side, InvoiceScreenHooks& hooks)
    : side_(side), previous_(registered(side)), previousFlag_(isSet(openFlag(side)))
{
    registered(side) = &hooks;
    platform::appState().setFlag(openFlag(side), true);
}

ScreenHooksScope::~ScreenHooksScope()
{
    registered(side_) = previous_;
    platform::appState().setFlag(openFlag(side_), previousFlag_);
}

} // namespace invoices
