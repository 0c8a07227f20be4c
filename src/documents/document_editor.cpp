/*
 * Turns a screen's commands into calls on the edit guards and on the data module's tables. The
 * commands branch on isEditing, which asks the engine whether the buffers are shown; the class
 * keeps no state of its own beyond references to the data and the description. A refusal arrives
 * as db::Abort and is swallowed by attempt, so open and finish read their answer from the buffers
 * afterwards.
 */
#include "documents/document_editor.h"

#include <functional>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/table.h"
#include "documents/buffer_engine.h"
#include "documents/document_session.h"
#include "documents/edit_guards.h"

namespace documents {

namespace {

// Runs a dataset command; a silent refusal answers false.
bool attempt(const std::function<void()>& command)
{
    // Only db::Abort becomes false; an exception of another type goes on to the caller.
    try {
        command();
        return true;
    } catch (const db::Abort&) {
        return false;
    }
}

} // namespace

DocumentEditor::DocumentEditor(core::TData& data, const DocumentDescription& document)
    : data_(data), document_(document)
{
}

bool DocumentEditor::isEditing() const
{
    return buffersOpen(document_, data_);
}

DocumentMode DocumentEditor::mode() const
{
    return isEditing() ? openMode(document_) : DocumentMode::None;
}

db::Table& DocumentEditor::header() const
{
    // Follows whatever the screens' data source shows, so no mode test is needed; the saved table
    // answers when the source holds no db::Table.
    if (auto* table = dynamic_cast<db::Table*>(data_.source(document_.tables.headerSource).dataSet()))
        return *table;
    return (data_.*document_.tables.saved)();
}

db::Table& DocumentEditor::lines() const
{
    return isEditing() ? (data_.*document_.tables.bufferLines)() : (data_.*document_.tables.savedLines)();
}

bool DocumentEditor::open(DocumentMode mode)
{
    db::Table& saved = (data_.*document_.tables.saved)();
    if (mode == DocumentMode::New) {
        if (isEditing())
            return false;
        // The result of attempt is dropped: an AsIs answer edits the saved table itself, and the
        // return value still reports only whether the buffers hold a document.
        attempt([&] {
            if (openAsked(document_, data_, mode) == OpenAnswer::AsIs)
                saved.insert();
        });
    } else if (mode == DocumentMode::Edit) {
        if (isEditing())
            return true;
        if (saved.isEmpty())
            return false;
        attempt([&] {
            if (openAsked(document_, data_, mode) == OpenAnswer::AsIs)
                saved.edit();
        });
    }
    return isEditing();
}

bool DocumentEditor::finish(SaveAction action)
{
    db::Table& buffer = (data_.*document_.tables.buffer)();
    if (!isEditing()) {
        db::Table& saved = (data_.*document_.tables.saved)();
        if (action != SaveAction::Delete || saved.isEmpty())
            return false;
        return attempt([&] { saved.remove(); });
    }
    switch (action) {
    case SaveAction::Save:
        editHeaderBuffer();
        attempt([&] { saveAsked(document_, data_); });
        break;
    case SaveAction::Cancel:
        cancelLine();
        editHeaderBuffer();
        attempt([&] { cancelAsked(document_, data_); });
        break;
    case SaveAction::Delete:
        cancelLine();
        attempt([&] {
            // removeAsked answers false while the busy flag is up; then just the header buffer's
            // row is removed, with no session run.
            if (!removeAsked(document_, data_))
                buffer.remove();
        });
        break;
    }
    // A failed save leaves the buffers open, so it answers false here without the exception having
    // to be passed on.
    return !isEditing();
}

OpenAnswer DocumentEditor::openForLine(LineChange change)
{
    if (isEditing())
        return OpenAnswer::Opened;
    OpenAnswer answer = OpenAnswer::NotOpened;
    // An abort leaves the answer at its initial NotOpened, and an Opened that the buffers do not
    // bear out is lowered to NotOpened below.
    attempt([&] { answer = lineChangeAsked(document_, data_, change); });
    if (answer == OpenAnswer::Opened && !isEditing())
        return OpenAnswer::NotOpened;
    return answer;
}

bool DocumentEditor::addLine()
{
    if (!isEditing())
        return false;
    return attempt([&] { (data_.*document_.tables.bufferLines)().append(); });
}

bool DocumentEditor::deleteLine(db::DeleteQuestion question)
{
    db::Table& lines = (data_.*document_.tables.bufferLines)();
    if (!isEditing() || lines.isEmpty())
        return false;
    return attempt([&] { lines.remove(question); });
}

// The header buffer put into edit (with the program's permit of the edit): a save or cancel of a
// header that is not being edited still ends the cycle.
void DocumentEditor::editHeaderBuffer()
{
    db::Table& buffer = (data_.*document_.tables.buffer)();
    if (buffer.isEditing())
        return;
    // The permit must be held while edit() runs, because the buffer's beforeEdit rule checks the
    // user's right without it.
    db::WritePermit mayEdit(buffer, db::Write::Edit);
    buffer.edit();
}

void DocumentEditor::cancelLine()
{
    db::Table& lines = (data_.*document_.tables.bufferLines)();
    if (lines.isEditing())
        lines.cancel();
}

} // namespace documents
