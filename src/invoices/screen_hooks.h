#pragma once

// What the invoice rules ask of an open invoice screen. The rules know the screens only through
// this interface: a screen registers its hooks and what it was opened for when it shows
// (ScreenHooksScope, which also registers its name among the shown screens) and the rules call them while it is open. Every
// hook has an empty default.

#include <QString>
#include <functional>

#include "documents/document_session.h"
#include "ui/shown_screens.h"

namespace invoices {

enum class Side { Sales, Purchase };

class InvoiceScreenHooks {
public:
    virtual ~InvoiceScreenHooks();

    virtual void stateControlsChanged() { }    // the state word of the header changed
    virtual void footerDiscountChanged() { }   // footer discount switch, percentage or amounts
    virtual void currencyControlsChanged() { } // currency pricing, symbol, rates
    virtual void returnModeChanged() { }       // return switches and titles
    virtual void eDocumentControlsChanged(const QString& entryType) { (void)entryType; }
    virtual void instalmentCommandChanged() { } // instalment or collection command by state word
    virtual void statusTextChanged(const QString& text) { (void)text; }
    virtual void groupAdded(const QString& name) { (void)name; }
    // The name list of RENK, DEPONO or BEDENNO gained a name: refill the line grid's pick list.
    virtual void pickListChanged(const QString& field) { (void)field; }
    virtual void variantPickerRequested() { } // the line's variant has no balance row
    virtual void previousLinesChanged() { }   // the account changed: reload the earlier lines
    virtual void blackListWarning() { }       // the account put on the invoice is black-listed
    virtual void printInformationSheet() { }  // print the information sheet without preview
    // A header check refused the post: show the field ("FAT_TAR", "FAT_SAAT", "ISL_TUR", "DVZ_SMG").
    virtual void focusHeaderField(const QString& field) { (void)field; }
    // The buffers hold an invoice: no other invoice can be reached until it is saved or dropped.
    virtual void editingChanged(bool editing) { (void)editing; }
    // A save of the buffers ended and was committed: the saved invoice's number.
    virtual void invoiceSaved(double fatno) { (void)fatno; }
};

// The hooks of the open screen of a side; nullptr when that screen is not open.
InvoiceScreenHooks* screenHooks(Side side);
// True while the side's screen is open (shown).
inline bool screenOpen(Side side)
{
    return screenHooks(side) != nullptr;
}
// Calls `call` on the open sales screen, then on the open purchase screen.
void forEachOpenScreen(const std::function<void(InvoiceScreenHooks&)>& call);
// The open screen of the document's kind (sales for a sales document).
inline InvoiceScreenHooks* screenOfKind(bool sales)
{
    return screenHooks(sales ? Side::Sales : Side::Purchase);
}

// What the open screen of a side was opened for (its opener's purpose); Normal while it is not open.
documents::Purpose screenPurpose(Side side);
// The purpose of the open screen of the side, else of the other side's open screen, else Normal:
// what an invoice opened on the side is for.
documents::Purpose purposeForSide(Side side);

// Registers a screen's hooks and its purpose, and its name among the shown screens
// (satis_faturasi_ekrani or alis_faturasi_ekrani), for the scope's lifetime.
class ScreenHooksScope {
public:
    ScreenHooksScope(Side side, InvoiceScreenHooks& hooks, documents::Purpose purpose = documents::Purpose::Normal);
    ~ScreenHooksScope();
    ScreenHooksScope(const ScreenHooksScope&) = delete;
    ScreenHooksScope& operator=(const ScreenHooksScope&) = delete;

private:
    Side side_;
    InvoiceScreenHooks* previous_;
    documents::Purpose previousPurpose_;
    ui::ShownScreen shown_;
};

} // namespace invoices
