#pragma once

// The merges of a received transfer file ("son_alinan.xml" in the program folder) into the active
// company, through the views of the data module and their rules (the stock, account and invoice
// rules behave as the transfer asks of them while core::ruleContext().branchTransfer is set).
//
// Before anything is written the file's size is checked against the limit, the file is read as
// outside XML (its declared encoding, no document type declaration, no entity but the predefined
// ones: platform/xml_received.h; a fault is told with its line and column and the record and field
// reached) and checked: the root element son_gon, each kind's records standing together, every
// account, card and invoice with its code, every value readable as its field's type (stock cards
// are checked as they merge: a stock card that fails is skipped and the merge goes on). Then the
// kinds merge in the order accounts, stock cards, account movements, stock movements, invoices,
// each when its box is ticked, records matched by their codes (exact, case counts; a code longer
// than its field refuses the file, since cut it would stand for another record), all in one
// transaction: a failure or a cancel leaves the company as it
// was. A movement without a code (entered by hand while automatic codes are off) is matched by its
// date, time, direction, amounts, document number and note among the movements without a code,
// so that the same file received twice writes nothing twice.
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
    bool cancelled = false;   // the user stopped it (nothing merged)
};

// The default largest transfer file received, in megabytes.
inline constexpr int kDefaultMaxFileMegabytes = 100;

// The reading of a received file; `stopAsked` answers true once the user wants it stopped (it may
// be called from the reading's thread).
using ReadingWork = std::function<void(const std::function<bool()>& stopAsked)>;

struct MergeOptions {
    // A larger file is refused before it is read; 0 takes any size.
    qint64 maxFileBytes = qint64(kDefaultMaxFileMegabytes) * 1024 * 1024;
    // Called after each record checked and each record written, with the steps done and all the
    // steps (every record of the ticked kinds is checked, then written: twice their number);
    // false stops the merge, which then rolls back whole.
    std::function<bool(int done, int total)> step;
    // Runs `read` (the file's reading, decoding and parsing, which touch only the file and memory)
    // and returns when it has ended; false when the user stopped the receipt meanwhile (nothing is
    // merged then). `read` is given what tells it that the user asked to stop: it asks every few
    // tens of kilobytes (from its own thread) and then ends at once. The screen runs it on a thread
    // of its own and keeps its windows answering. Empty: read on the caller's thread.
    std::function<bool(const ReadingWork& read)> runReading;
};

// Makes the sales invoices of a shop file, starting at its first row_fatura element (the sales
// invoice screen's automatic mode). Called after the other kinds have been committed.
using ShopInvoiceMaker = std::function<void(const pugi::xml_node& firstInvoice)>;

// A branch's file: invoices found by FAT_KODU are replaced (the old one, its lines and postings
// deleted and the new one written, together), the account and the lines' stock cards re-linked by
// code.
MergeResult Subeden_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds,
                                   const MergeOptions& options = {});

// A web shop's file: the same for accounts, stock cards and movements; its invoices go to
// `makeInvoices` (none made when it is empty or the file has no row_fatura).
MergeResult Magazadan_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds,
                                     const ShopInvoiceMaker& makeInvoices, const MergeOptions& options = {});

// The invoice elements of a shop file from `first` on (each row_fatura sibling in a row) as the
// sales invoice screen's automatic mode takes them: the header's and each line's child texts.
std::deque<invoices::AutomaticInvoice> shopInvoicesOf(const pugi::xml_node& first);

} // namespace transfer
