#pragma once

// The merges of a received transfer file ("son_alinan.xml" in the program folder) into the active
// company, through the views of the data module and their rules (the stock, account and invoice
// rules behave as the transfer screen asks of them while core::transfer_ekrani_acik is set).
//
// Before anything is written the file is read (no DTD, no external entity: platform/xml) and
// checked: a root element, each kind's records standing together, every record with its code,
// every value readable as its field's type (stock cards are checked as they merge: a stock card
// that fails is skipped and the merge goes on). Then the kinds merge in the order accounts, stock
// cards, account movements, stock movements, invoices, each when its box is ticked, records
// matched by their codes (exact, case counts), all in one transaction: a failure leaves the
// company as it was.
//
// Fields: an element that is present sets its field (an empty one empties it; an empty Boolean
// leaves it as it is); an element the file lacks leaves the field as it is, so a new row keeps its
// defaults and a movement keeps its depot, batch, colour, size and second unit, which the file
// never carries. Elements the receiving view has no field for are ignored.

#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

#include "invoices/automatic_invoice.h"
#include "transfer/transfer_file.h"

namespace core {
class TData;
}

namespace transfer {

struct MergeResult {
    bool ok = false;
    QString error;    // why nothing was merged
    int accounts = 0; // records written, by kind
    int cards = 0;
    int accountMovements = 0;
    int stockMovements = 0;
    int invoices = 0;
    QStringList skippedCards; // "<code>: <reason>" of the stock cards left out
};

// Makes the sales invoices of a shop file, starting at its first row_fatura element (the sales
// invoice screen's automatic mode). Called after the other kinds have been committed.
using ShopInvoiceMaker = std::function<void(const pugi::xml_node& firstInvoice)>;

// A branch's file: invoices found by FAT_KODU are replaced (the old one, its lines and postings
// deleted and the new one written, together), the account and the lines' stock cards re-linked by
// code.
MergeResult Subeden_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds);

// A web shop's file: the same for accounts, stock cards and movements; its invoices go to
// `makeInvoices` (none made when it is empty or the file has no row_fatura).
MergeResult Magazadan_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds,
                                     const ShopInvoiceMaker& makeInvoices);

// The invoice elements of a shop file from `first` on (each row_fatura sibling in a row) as the
// sales invoice screen's automatic mode takes them: the header's and each line's child texts.
std::deque<invoices::AutomaticInvoice> shopInvoicesOf(const pugi::xml_node& first);

} // namespace transfer
