#pragma once

// Sales invoices made without a user typing them, from the invoice elements of a web shop's
// transfer file: the transfer hands the elements over as texts, opens the sales invoice screen for
// them (documents::Purpose::Automatic), and the screen makes one invoice per pair of timer ticks
// through the
// edit buffers and the save engine (makeAutomaticInvoice), closing itself after the last.

#include <QHash>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace core {
class TData;
}

namespace invoices {

class InvoiceEditor;

// One element's children: the lower-cased field name and its text (a child absent from the
// element is absent here).
using ElementTexts = QHash<QString, QString>;

struct AutomaticInvoice {
    ElementTexts header;             // fat_kodu, carikodu, fat_tar, fat_saat, ...
    std::vector<ElementTexts> lines; // the row_f_hrkt<code> children, in order
};

// The invoices waiting for the sales screen, and whether their lines are to be read ("Fatura
// Hareketi" of the transfer screen).
struct AutomaticInvoiceQueue {
    std::deque<AutomaticInvoice> invoices;
    bool withLines = true;
};
AutomaticInvoiceQueue& automaticInvoices();

enum class AutomaticOutcome {
    Made,   // saved
    Exists, // an invoice of that FAT_KODU is there: nothing made
    Failed, // a rule refused (it said why) or the save did not end
};

// Makes one sales invoice of the element: refused (core::FieldTextError, nothing made) when its
// fat_kodu, carikodu or a line's s_kodu is longer than its field; nothing when an invoice with its
// fat_kodu exists;
// otherwise a new invoice in the buffers with the account of carikodu (name, title, group,
// address, tax office and number copied from the local account of that code), fat_tar, fat_saat
// and fat_kodu, and (withLines) one line per line element — its fields read from the element as
// the transfer file writes them (an absent element keeps the line's default), the stock found by
// S_KODU — then every line completed from its local stock card (codes, name, group, unit, special
// codes, currency flag and symbol, type, purchase prices and unit, discount, VAT — the header's
// standard VAT when the card has none — and the unit price: in the header's currency when the
// header is priced in the card's currency, else in own currency, the card's purchase price turned
// between VAT included and excluded when the card and the invoice differ), and saved through the
// save engine. A text a field cannot read stops the invoice (nothing of it is saved).
AutomaticOutcome makeAutomaticInvoice(core::TData& data, InvoiceEditor& editor, const AutomaticInvoice& invoice,
                                      bool withLines);

} // namespace invoices
