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
//   lineChangeAsked  a change of a saved line asked for (a grid on the saved lines): the line's
//                 right, then the document opens in the buffers on the same line, where the
//                 change goes on
//
// The table events keep the rights of each operation of the buffers and the line buffer's delete
// question; the saved header's own insert and edit are plain writes (the engine's, a carry-over's,
// a transfer's), and so is a write of a saved line: a kind's saved-line rules let through only
// the engine's writes and those of a document written as it is (requireWriteInPlace), never a
// user's change, which comes by lineChangeAsked. The document editor (documents/document_editor.h) and the kinds' rules run a
// document's life by these calls.

#include <QString>
#include <optional>

#include "db/write_permit.h"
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

// The user's rights of a kind's tables ("F_E"): asked unless the program holds a permit for the
// operation on the table (db::WritePermit), as it does around its own writes.
struct KindGuards {
    const char* newDocument;                                            // insert of the saved header
    const char* changeDocument;                                         // edit of the saved header
    const char *bufferInsert, *bufferEdit, *bufferDelete;               // on the header buffer
    const char *lineBufferInsert, *lineBufferEdit, *lineBufferDelete;   // on the line buffer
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
    // The user's rights of a change of a saved line (the engine holds its permit on the saved
    // lines while it writes them); null: no right asked.
    const char* savedLineInsert = nullptr;
    const char* savedLineEdit = nullptr;
    const char* savedLineDelete = nullptr;
    // True where a change of a saved line opens the document without the header's add or edit
    // right (the line's right is the user's right for it).
    bool linesOpenWithoutHeaderRight = false;
};

// The user's right of the operation on the table unless the program holds a permit for it there
// (db::WritePermit); throws db::Abort after telling the user.
void requireUnlessPermitted(const db::Table& table, db::Write operation, const char* right);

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

// A change of a saved line, as a user asks for it on the saved lines shown.
enum class LineChange {
    Insert,
    Edit,
    Delete,
};

// A change of the saved line current in the kind's saved lines asked for by the user (a grid on
// the saved lines, a line command, while no document is open): the line's right, then the
// document opens in the buffers (openAsked: a new one where no saved header is current) standing
// on the same line, where the change goes on (nothing of it is made in the saved line). A refusal
// throws db::Abort after telling the user. AsIs where the saved header is written as it is (a
// carry-over, a transfer): the saved header is put into insert or edit, and the caller makes the
// line's change in place.
OpenAnswer lineChangeAsked(const DocumentDescription& kind, core::TData& data, LineChange change);

// A line the program is about to write for the user (a variant chosen in the picker for the line
// a document screen stands on): where the kind's lines source shows its saved lines, the document
// opens in the buffers on that line first (lineChangeAsked, as a key typed into the line does), so
// the write lands in the line buffer; nothing where the buffers are shown already.
void openSavedLineForWrite(const DocumentDescription& kind, core::TData& data);

// The rule of every write of a saved line outside the engine (a kind's saved-line events call it
// where the engine holds no permit): it goes on only while the saved document is written
// as it is (a carry-over, a transfer); anything else is refused with a db::Error naming the saved
// lines, as a user's change must come by lineChangeAsked.
void requireWriteInPlace(const DocumentDescription& kind, core::TData& data);

// The record rules on the kind's buffers of the data module: the rights of their inserts, edits
// and deletes, the line buffer's delete question.
void installEditGuards(const DocumentDescription& kind, core::TData& data);

} // namespace documents
