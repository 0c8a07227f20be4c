#pragma once

// The one set of guards every document kind's tables run under, installed by installEditGuards
// with what the kind gives (KindGuards): its rights, its texts and the few things only it knows.
//
//   saved header   insert / edit: the right, then the document opens in the buffers (a session,
//                  documents/document_session.h) instead; the table's own insert or edit ends
//                  there with a silent abort
//   header buffer  insert / edit: the right; post: the session saves; cancel: the session
//                  cancels; delete: the right, the question, the session removes the document
//   line buffer    insert / edit: the right; delete: the right and the question
//
// The document editor (documents/document_editor.h) opens and deletes documents through the same
// decisions (openAsked, removeAsked), by a call.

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
    platform::Flag savedWriting; // the engine writes the saved tables: their inserts and edits are its own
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

// What an insert (New) or edit (Edit) of the saved header asked by the user does: the right (a
// refusal throws db::Abort), then the document opens in the buffers.
OpenAnswer openAsked(const DocumentDescription& kind, core::TData& data, DocumentMode asked);

// What a delete of the header buffer asked by the user does: the right and the question (a
// refusal throws db::Abort), then the session removes the document. False where the buffer row's
// own delete goes ahead (the program's silent deletes, the engine's own).
bool removeAsked(const DocumentDescription& kind, core::TData& data);

// The guards on the kind's saved header and buffers of the data module.
void installEditGuards(const DocumentDescription& kind, core::TData& data);

} // namespace documents
