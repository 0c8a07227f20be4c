/*
 * Keeps one registered screen and one purpose per side, which the lookups read and
 * ScreenHooksScope writes. A scope puts its screen in the slot and restores the previous entry
 * when it ends, so scopes on one side must end in reverse order of creation.
 */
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

documents::Purpose& registeredPurpose(Side side)
{
    static documents::Purpose sales = documents::Purpose::Normal;
    static documents::Purpose purchase = documents::Purpose::Normal;
    return side == Side::Sales ? sales : purchase;
}

ui::ScreenName screenName(Side side)
{
    return side == Side::Sales ? satis_faturasi_ekrani : alis_faturasi_ekrani;
}

} // namespace

InvoiceScreenHooks::~InvoiceScreenHooks() = default;

InvoiceScreenHooks* screenHooks(Side side)
{
    return registered(side);
}

documents::Purpose screenPurpose(Side side)
{
    return screenHooks(side) ? registeredPurpose(side) : documents::Purpose::Normal;
}

documents::Purpose purposeForSide(Side side)
{
    const Side other = side == Side::Sales ? Side::Purchase : Side::Sales;
    // With only a purchase screen open for ShopOrder, asking for Sales gives ShopOrder; with both
    // open, the asked side wins.
    if (screenHooks(side))
        return registeredPurpose(side);
    return screenPurpose(other);
}

void forEachOpenScreen(const std::function<void(InvoiceScreenHooks&)>& call)
{
    // Each side is looked up at its turn, so a purchase screen closed during the sales call is
    // skipped.
    for (Side side : {Side::Sales, Side::Purchase})
        if (InvoiceScreenHooks* hooks = screenHooks(side))
            call(*hooks);
}

ScreenHooksScope::ScreenHooksScope(Side side, InvoiceScreenHooks& hooks, documents::Purpose purpose)
    : side_(side), previous_(registered(side)), previousPurpose_(registeredPurpose(side)), shown_(screenName(side))
{
    // The initializers have already saved the old entries that these lines overwrite.
    registered(side) = &hooks;
    registeredPurpose(side) = purpose;
}

ScreenHooksScope::~ScreenHooksScope()
{
    registered(side_) = previous_;
    registeredPurpose(side_) = previousPurpose_;
}

} // namespace invoices
