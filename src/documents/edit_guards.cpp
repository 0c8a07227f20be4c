/*
 * Stands between a user's change and the engine: checks the right, asks where needed, then hands
 * the document to its session. openAsked is the way in, and lineChangeAsked goes through it for a
 * change that starts on a saved line; saveAsked, cancelAsked and removeAsked end the cycle through
 * the open session or one adopted over the buffers. The kind's busy flag keeps the engine's own
 * posts, cancels and deletes from starting another run, and a write permit on a table lifts the
 * user's right for it.
 */
#include "documents/edit_guards.h"

#include <QVariant>
#include <optional>
#include <utility>

#include "core/data/data_modules.h"
#include "core/rights/rights_table.h"
#include "db/errors.h"
#include "db/table.h"
#include "documents/document_kind.h"
#include "ui/messages.h"

namespace documents {

namespace {

const QString kSureDeleteRecord = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?");

void cancelIfEditing(db::Table& view)
{
    if (view.isEditing())
        view.cancel();
}

// The open session of the kind, or one over the buffers as the header buffer holds them.
DocumentSession& sessionOver(const DocumentDescription& kind, core::TData& data, const db::Table& buffer)
{
    // The request, with its side read from the buffer, is used only when no session is open; an
    // open session keeps its own.
    return sessionOrAdopt(kind, data, {DocumentMode::None, kind.guards->sideOf(buffer), Purpose::Normal});
}

} // namespace

void requireUnlessPermitted(const db::Table& table, db::Write operation, const char* right)
{
    if (!table.permits(operation))
        core::requireRight(QLatin1String(right));
}

void askOrAbort(const QString& text)
{
    if (ui::messages().question(QStringLiteral("Onayla"), text, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        db::abort();
}

OpenAnswer openAsked(const DocumentDescription& kind, core::TData& data, DocumentMode asked)
{
    const KindGuards& g = *kind.guards;
    // Tested before the right, so a kind that stands aside gets AsIs with nothing checked or
    // cancelled here.
    if (g.standsAside(asked))
        return OpenAnswer::AsIs;
    db::Table& saved = (data.*kind.tables.saved)();
    if (asked == DocumentMode::New)
        requireUnlessPermitted(saved, db::Write::Insert, g.newDocument);
    else
        requireUnlessPermitted(saved, db::Write::Edit, g.changeDocument);
    // The request is taken while the saved header still stands on the asked row, before the
    // cancels below touch it.
    const std::optional<DocumentRequest> request = g.requestOf(asked, saved);
    if (request)
        open(kind, data, *request);
    // The change goes on in the buffers, so pending edits of the saved rows are dropped, also when
    // the kind gave no request.
    cancelIfEditing((data.*kind.tables.savedLines)());
    cancelIfEditing(saved);
    if (!request)
        return OpenAnswer::NotOpened;
    if (asked == DocumentMode::New && g.newOpened)
        g.newOpened(data);
    return OpenAnswer::Opened;
}

namespace {

// The mode a document asked for on the saved header opens in: a new one where none is current.
DocumentMode askedOn(db::Table& saved)
{
    return saved.isEmpty() ? DocumentMode::New : DocumentMode::Edit;
}

// The user's right of a change of a saved line, unless the program holds its permit on the saved
// lines.
void requireLineRight(const DocumentDescription& kind, core::TData& data, LineChange change)
{
    const KindGuards& g = *kind.guards;
    const auto [operation, right] = change == LineChange::Insert ? std::pair{db::Write::Insert, g.savedLineInsert}
        : change == LineChange::Edit                             ? std::pair{db::Write::Edit, g.savedLineEdit}
                                                                 : std::pair{db::Write::Delete, g.savedLineDelete};
    // A null right in the kind's guards means this change of a saved line is not checked here.
    if (right)
        requireUnlessPermitted((data.*kind.tables.savedLines)(), operation, right);
}

} // namespace

OpenAnswer lineChangeAsked(const DocumentDescription& kind, core::TData& data, LineChange change)
{
    requireLineRight(kind, data, change);
    db::Table& lines = (data.*kind.tables.savedLines)();
    db::Table& saved = (data.*kind.tables.saved)();
    // The key is read before the cancel, which can move the table off this row. It stays null when
    // the lines are closed or empty.
    const QVariant line = lines.isActive() && !lines.isEmpty() ? lines.fieldByName(kind.keys.savedLine).value()
                                                               : QVariant();
    cancelIfEditing(lines);
    const DocumentMode asked = askedOn(saved);
    OpenAnswer answer;
    {
        // The header's right permitted for the hand-off where the kind opens for a line's right
        // alone.
        std::optional<db::WritePermit> headerRight;
        // The permit ends with this block, so the insert or edit of the saved header further down
        // runs without it.
        if (kind.guards->linesOpenWithoutHeaderRight)
            headerRight.emplace(saved, asked == DocumentMode::New ? db::Write::Insert : db::Write::Edit);
        answer = openAsked(kind, data, asked);
    }
    // The kind stood aside, so the saved header itself is put into insert or edit and the buffers
    // are not touched.
    if (answer == OpenAnswer::AsIs) {
        if (asked == DocumentMode::New)
            saved.insert();
        else
            saved.edit();
        return answer;
    }
    db::Table& buffer = (data.*kind.tables.bufferLines)();
    if (answer == OpenAnswer::Opened && !line.isNull() && buffer.isActive())
        buffer.locate(kind.keys.savedLine, {line});
    return answer;
}

void openSavedLineForWrite(const DocumentDescription& kind, core::TData& data)
{
    db::Table& lines = (data.*kind.tables.savedLines)();
    // Acts only when the screens show the saved lines and a row is being browsed; a row already in
    // insert or edit is left alone. A refusal in the call below reaches the caller as db::Abort.
    if (data.source(kind.tables.lineSource).dataSet() != &lines || !lines.isActive() || lines.isEmpty()
        || lines.state() != db::DataSetState::Browse)
        return;
    lineChangeAsked(kind, data, LineChange::Edit);
}

void requireWriteInPlace(const DocumentDescription& kind, core::TData& data)
{
    // Uses the same mode and test as openAsked, so a write in place passes exactly where opening
    // would answer AsIs.
    if (kind.guards->standsAside(askedOn((data.*kind.tables.saved)())))
        return;
    throw db::Error(QStringLiteral("%1: Kayıtlı satır yerinde değiştirilemez; değişiklik belge açılarak yapılır.")
                        .arg((data.*kind.tables.savedLines)().name()));
}

void saveAsked(const DocumentDescription& kind, core::TData& data)
{
    db::Table& buffer = (data.*kind.tables.buffer)();
    // The save shares the post's level: a failed save leaves the buffer in edit with the user's
    // values, as a refused check does.
    buffer.post([&kind, &data, &buffer] {
        // The engine can post this buffer during its own run; the flag keeps that post from
        // starting a second save inside the first.
        if (!isSet(kind.flags.busy))
            sessionOver(kind, data, buffer).save();
    });
}

void cancelAsked(const DocumentDescription& kind, core::TData& data)
{
    db::Table& buffer = (data.*kind.tables.buffer)();
    buffer.cancel();
    if (isSet(kind.flags.busy))
        return;
    // Read before the session's cancel empties the buffers, because the cancelled hook still needs
    // the side afterwards.
    const Side side = kind.guards->sideOf(buffer);
    sessionOver(kind, data, buffer).cancel();
    if (kind.guards->cancelled)
        kind.guards->cancelled(data, side);
}

bool removeAsked(const DocumentDescription& kind, core::TData& data)
{
    db::Table& buffer = (data.*kind.tables.buffer)();
    // The right is checked even while the engine is busy; the flag below skips only the question
    // and the session.
    requireUnlessPermitted(buffer, db::Write::Delete, kind.guards->bufferDelete);
    // While the engine runs, the header buffer's row goes without a question or a session.
    if (isSet(kind.flags.busy))
        return false;
    askOrAbort(kind.guards->deleteQuestion);
    sessionOver(kind, data, buffer).remove();
    return true;
}

void installEditGuards(const DocumentDescription& kind, core::TData& data)
{
    const KindGuards& g = *kind.guards;
    db::Table& buffer = (data.*kind.tables.buffer)();
    // The handlers capture the guards and the kind by reference, so both must live as long as
    // these tables can call them.
    buffer.beforeInsert = [&g](db::Table& t) { requireUnlessPermitted(t, db::Write::Insert, g.bufferInsert); };
    buffer.beforeEdit = [&g](db::Table& t) { requireUnlessPermitted(t, db::Write::Edit, g.bufferEdit); };
    buffer.beforeDelete = [&g](db::Table& t) { requireUnlessPermitted(t, db::Write::Delete, g.bufferDelete); };

    db::Table& lines = (data.*kind.tables.bufferLines)();
    lines.beforeInsert = [&g](db::Table& t) { requireUnlessPermitted(t, db::Write::Insert, g.lineBufferInsert); };
    lines.beforeEdit = [&g](db::Table& t) { requireUnlessPermitted(t, db::Write::Edit, g.lineBufferEdit); };
    lines.beforeDelete = [&kind](db::Table& t) {
        // Needed for a delete that asks nothing as well; only a permit on the line buffer lifts
        // it.
        requireUnlessPermitted(t, db::Write::Delete, kind.guards->lineBufferDelete);
        // The question, unless the delete asks none or the engine's run deletes.
        if (t.deletesAsking() && !isSet(kind.flags.busy))
            askOrAbort(kSureDeleteRecord);
    };
}

} // namespace documents
