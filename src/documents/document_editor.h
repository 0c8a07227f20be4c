#pragma once

// The editing cycle of one document as its screen drives it, without a window: each command runs
// the rights, the questions, the checks and the engine exactly as behind the screen's button. A
// command that a rule refused or the user cancelled answers false; the rule has already said why.
//
//   open(New)          a new document in the buffers (documents::open, after the right)
//   open(Edit)         the document current in the saved table in the buffers
//   finish(Save)       saveAsked: the header buffer posted (its checks), then the session saves
//   finish(Cancel)     cancelAsked: the header buffer cancelled, then the session cancels
//   finish(Delete)     the open document's session removes it (after the right and the question),
//                      or the saved document is deleted when none is open
//   openForLine(change) a change of the saved line current (lineChangeAsked): the document opens
//                      on that line, where the change goes on

#include "documents/document_kind.h"
#include "documents/edit_guards.h"

namespace documents {

class DocumentEditor {
public:
    DocumentEditor(core::TData& data, const DocumentDescription& document);

    // True while the buffers hold a document.
    bool isEditing() const;
    // The mode the open document was opened in (None when none is open).
    DocumentMode mode() const;
    // The header and the lines as the screen shows them (the buffers while editing).
    db::Table& header() const;
    db::Table& lines() const;

    // New: false while a document is open. Edit: true while one is open, false without a saved
    // document. Otherwise true when the buffers hold the document afterwards.
    bool open(DocumentMode mode);
    // False when no document is open; else true when the buffers are closed afterwards (Delete
    // without an open document: true when the saved document was deleted).
    bool finish(SaveAction action);

    // A change of the saved line current asked for by the user: Opened when the buffers hold the
    // document afterwards standing on that line (also while it was open already), AsIs where the
    // change is made in the saved line as it is (a carry-over, a transfer), NotOpened where it was
    // refused (the rule has said why) or nothing could show the document.
    OpenAnswer openForLine(LineChange change);

    // A new line in the line buffer (the line buffer's insert right applies), and the current
    // line's delete (its right applies, and its question unless `question` is None: the program
    // deletes the lines for the user).
    bool addLine();
    bool deleteLine(db::DeleteQuestion question = db::DeleteQuestion::Ask);

protected:
    core::TData& data_;
    const DocumentDescription& document_;

private:
    void editHeaderBuffer();
    void cancelLine();
};

} // namespace documents
