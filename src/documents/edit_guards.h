#pragma once

// What a user's command on a document runs, by a call that answers what it did, and the record
// rules every kind's buffers keep (installEditGuards), with what the kind gives (KindGuards): its
// rights, its texts and the few things only it knows.
//
//   openAsked     a new document, or the saved one current, asked for: the right, then the
//                 document opens in the buffers (a session, documents/document_session.h)
//   saveAsked     the header buffer posted (its checks), then the session saves
//   cancelAsked   the header buffer's changes dropped, then the session cancels
//   removeAsked   the right and the question, then the session removes the document
//
// The table events keep the rights of each operation of the buffers and the line buffer's delete
// question; the saved header's own insert and edit are plain writes (the engine's, a carry-over's,
// a transfer's). The document editor (documents/document_editor.h) and the kinds' rules run a
// document's life by these calls.

#include <QString>
#include <optional>

#include "documents/document_session.h"
#include "platform/app_state.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace documents {

struct DocumentDescription;

// A right of the user on a table ("F_E"), and the waiver the program's own writes raise around it.
struct GuardedRight {
    platform::Flag waiver;
    const char* right;
};

struct KindGuards {
    GuardedRight newDocument, changeDocument;                         // on the saved header
    GuardedRight bufferInsert, bufferEdit, bufferDelete;              // on the header buffer
    GuardedRight lineBufferInsert, lineBufferEdit, lineBufferDelete;  // on the line buffer
    QString deleteQuestion;      // before the document open in the buffers is deleted
    // True where an insert or edit of the saved header is written as it is, outside the buffers
    // and without the right (a carry-over, a transfer).
    bool (*standsAside)(DocumentMode asked);
    // The request of a document asked for on the saved header (a new one, or the saved header
    // current in it); nullopt where no screen of the kind is open to show it (nothing opens).
    std::optional<DocumentRequest> (*requestOf)(DocumentMode asked, const db::Table& saved);
    // The side a header buffer is on.
    Side (*sideOf)(const db::Table& header);
    // A new document was opened for an insert asked on the saved header (may be null).
    void (*newOpened)(core::TData& data);
    // The document open in the buffers on the side was cancelled by the header buffer's cancel
    // (may be null).
    void (*cancelled)(core::TData& data, Side side);
};

// The user's right unless the program raised the waiver; throws db::Abort after telling the user.
void requireUnlessWaived(const GuardedRight& right);

// The question "Onayla"; anything but Yes ends the command with db::Abort.
void askOrAbort(const QString& text);

enum class OpenAnswer {
    Opened,   // the document is open in the buffers
    NotOpened, // nothing opened (no screen to show a new one)
    AsIs,     // the saved header is written as it is (outside the buffers)
};

// A new document (New) or the saved one current (Edit) asked for by the user: the right (a
// refusal throws db::Abort), then the document opens in the buffers. AsIs where the caller writes
// the saved header as it is instead (a carry-over, a transfer).
OpenAnswer openAsked(const DocumentDescription& kind, core::TData& data, DocumentMode asked);

// The save of the document open in the buffers asked for by the user: the header buffer is posted
// with its checks (a refusal throws db::Abort and leaves it in edit), then the session writes the
// document back (a failed run throws db::Abort and leaves the buffers open). While the engine is
// busy only the post is made.
void saveAsked(const DocumentDescription& kind, core::TData& data);

// The cancel of the document open in the buffers asked for by the user: the header buffer's
// changes are dropped, then the session drops the buffers and the kind hears it (its cancelled
// hook). While the engine is busy only the buffer's changes are dropped.
void cancelAsked(const DocumentDescription& kind, core::TData& data);

// The delete of the document open in the buffers asked for by the user: the right and the
// question (a refusal throws db::Abort), then the session removes the document. False where the
// buffer row's own delete goes ahead instead (the program's silent deletes, the engine's own).
bool removeAsked(const DocumentDescription& kind, core::TData& data);

// The record rules on the kind's buffers of the data module: the rights of their inserts, edits
// and deletes, the line buffer's delete question.
void installEditGuards(const DocumentDescription& kind, core::TData& data);

} // namespace documents
