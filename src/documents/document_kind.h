#pragma once

// A document kind as the engine sees it: which saved tables and buffers hold it, the keys that tie
// its header and lines together, the program-wide flags its rules read while the engine works,
// the texts of its runs, its postings, and hooks for what only this kind does (its defaults, its
// screens). Invoices and productions each describe themselves by one; the engine
// (documents/buffer_engine.h) runs the rest the same way for both.

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "documents/document_mode.h"
#include "documents/document_session.h"
#include "platform/app_state.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace documents {

// A table of the data module (core::TData::fatura, …).
using TableOf = db::Table& (core::TData::*)() const;

struct DocumentTables {
    TableOf saved;           // the saved headers (fatura)
    TableOf savedLines;      // the saved lines (f_hrkt)
    TableOf buffer;          // the header buffer (f_tmp)
    TableOf bufferLines;     // the line buffer (fh_tmp)
    TableOf bufferLinesView; // a second view of the line buffer, refreshed after each run (fh_tmp2)
    TableOf savedLinesView;  // a second view of the saved lines, refreshed after a save (f_hrkt3)
    QString bufferLinesName; // the line buffer's table in SQL (fh_tmp)
    QString headerSource;    // the data source the screens show the header through (fatura_S)
    QString lineSource;      // and the lines (f_hrkt_S)
};

struct DocumentKeys {
    QString saved;      // the saved header's key (AUTO_FATNO), also kept in the header buffer
    QString buffer;     // the header buffer's own key (AUTO_FTMPNO)
    QString savedLine;  // the saved line's key (AUTO_FHNO), also kept in the line buffer
    QString bufferLine; // the line buffer's own key (AUTO_FHTMPNO)
    QString lineParent; // the line's header key (FATNO)
    QString lineStock;  // the line's stock (STOKNO): a changed stock loses its old movement
    QString savedBy;    // who saved a new header (ALPHA1)
    QString changedBy;  // who saved it last (ALPHA2)
    // Header fields left out when the engine decides whether a header is saved back as it was.
    QSet<QString> notCompared;
    // The header fields a saved line's rules copy into the line or its postings, or decide its
    // postings by: while these are saved back as they were, a line that is as it was is left alone
    // whatever else of the header changed. Empty: every header field (but notCompared) counts.
    QSet<QString> readByLines;
};

struct DocumentFlags {
    platform::Flag busy;                 // the engine prepares or saves: field rules stand aside
    platform::Flag bufferLinesWalk;      // the engine walks the line buffer: no per-line refresh
    std::vector<platform::Flag> writing; // raised for the whole save run besides the four above
};

struct DocumentTexts {
    QString loading; // the progress while a saved document is taken into the buffers
    QString saving;  // the progress of a save
};

class DocumentKind;
struct KindGuards;

// One write of a kind's saved document as its posting is given it: the saved header (standing on
// the document, just written), what the document is (its request: new, or the saved document it
// replaces; its side and purpose), and whether the write completes it. While the engine writes
// the parts of a document (its header before its lines, each line) `complete` is false, and what
// follows a finished write (the line view refreshed, the information sheet printed) waits for the
// header's last write; a writer whose writes each stand alone passes true.
struct PostingContext {
    core::TData& data;
    const db::Table& header;
    DocumentRequest request;
    bool complete = true;
};

// A kind's bookkeeping of its saved tables: what a write of the saved header and of a saved line
// posts (movements, prices, counters). The engine calls them after each write of the saved
// tables, within the write's transaction level (a failure rolls the write back too); a writer of
// the saved tables other than the engine (a transfer merge) calls them the same way. The saved
// tables' events keep their checks and completions only.
struct KindPostings {
    void (*header)(const PostingContext& document);
    void (*line)(const PostingContext& document, const db::Table& line);
};

// The kind's hooks for one opened document (documents/document_session.h).
using KindMaker = std::unique_ptr<DocumentKind> (*)(const DocumentRequest& request);

// What the engine reads of a kind: one of these per kind, for the program's life.
struct DocumentDescription {
    DocumentTables tables;
    DocumentKeys keys;
    DocumentFlags flags;
    DocumentTexts texts;
    KindMaker makeKind;
    const KindGuards* guards; // what the kind gives the guards of its tables (documents/edit_guards.h)
    KindPostings postings;    // the bookkeeping of a write of its saved tables
};

// A kind's description with its hooks; a kind makes one for each opened document (it may keep what
// a run gathers, such as an item list).
class DocumentKind {
public:
    explicit DocumentKind(const DocumentDescription& of);
    virtual ~DocumentKind();
    DocumentKind(const DocumentKind&) = delete;
    DocumentKind& operator=(const DocumentKind&) = delete;

    const DocumentDescription& description;
    const DocumentTables& tables;
    const DocumentKeys& keys;
    const DocumentFlags& flags;
    const DocumentTexts& texts;

    db::Table& saved(core::TData& data) const;
    db::Table& savedLines(core::TData& data) const;
    db::Table& buffer(core::TData& data) const;
    db::Table& bufferLines(core::TData& data) const;

    // ---- opening ------------------------------------------------------------------------------

    // Fills the new header just inserted into the header buffer; false leaves it unposted (a
    // caller that fills and posts it itself).
    virtual bool fillNewHeader(core::TData& data) = 0;
    // True when the header buffer is left as it is after opening (else it is put into edit).
    virtual bool bufferStaysPosted() const { return false; }
    // Inside the engine's flags, once the screens show the buffers.
    virtual void opened(core::TData&) { }
    // After the engine's flags are down and the line view is refreshed.
    virtual void afterOpened(core::TData&) { }

    // ---- saving -------------------------------------------------------------------------------

    // The save run of this kind, around its transaction (a scope the kind's postings need).
    virtual void saveWithin(core::TData&, const std::function<void()>& save) { save(); }
    // Before a saved document is written back or deleted (the saved header is not yet located).
    virtual void beforeWritingSaved(core::TData&) { }
    // The saved header, located, before the buffer is copied over it: what the kind's postings
    // must undo for values that change (an account, a product).
    virtual void savedHeaderChanging(core::TData&, db::Table& /*saved*/, db::Table& /*buffer*/) { }
    // A new header is saved (its key is known), before its lines.
    virtual void newHeaderSaved(core::TData&) { }
    // A saved line whose stock the buffer line changes, before it is rewritten.
    virtual void lineStockChanging(core::TData&, db::Table& /*savedLine*/) { }
    // Every buffer line, in order, once it is saved or left as it was.
    virtual void lineSaved(const db::Table& /*bufferLine*/) { }
    // Every line is saved; the saved header is still current.
    virtual void linesSaved(core::TData&) { }
    // The buffers are emptied: what the kind's screens and rules hear.
    virtual void closed(core::TData&) { }
    // The kind's pending recalculation is dropped (after a run, and when a run fails).
    virtual void resetRecalculation() { }
    // A save run committed.
    virtual void committed(core::TData&, SaveAction) { }

    // ---- texts --------------------------------------------------------------------------------

    // The warning of a save that could not be made, with its reason when there is one.
    virtual QString saveFailedText(const QString& reason) const = 0;
    // The warning when the saved document being written back is no longer there.
    virtual QString missingText() const = 0;
};

} // namespace documents
