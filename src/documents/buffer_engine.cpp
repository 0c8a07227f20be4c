#include "documents/buffer_engine.h"

#include <QSet>
#include <exception>
#include <memory>
#include <optional>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "documents/buffer_copy.h"
#include "documents/engine_progress.h"
#include "documents/line_comparison.h"
#include "ui/messages.h"

namespace documents {

namespace {

using platform::FlagGuard;

db::DataSource& headerSource(const DocumentKind& kind, core::TData& data)
{
    return data.source(kind.tables.headerSource);
}

db::DataSource& lineSource(const DocumentKind& kind, core::TData& data)
{
    return data.source(kind.tables.lineSource);
}

// The flags of a run over the buffers: the engine is busy (the buffers' deletes ask nothing) and
// no per-line rule follows the engine's walk. A save run raises the kind's writing flags besides.
class RunFlags {
public:
    RunFlags(const DocumentFlags& f, bool saving)
        : busy_(f.busy), walk_(f.bufferLinesWalk)
    {
        if (!saving)
            return;
        writing_.reserve(f.writing.size());
        for (platform::Flag flag : f.writing)
            writing_.push_back(std::make_unique<FlagGuard>(flag));
    }
    RunFlags(const RunFlags&) = delete;
    RunFlags& operator=(const RunFlags&) = delete;

private:
    FlagGuard busy_, walk_;
    std::vector<std::unique_ptr<FlagGuard>> writing_;
};

void emptyBuffers(const DocumentKind& kind, core::TData& data)
{
    {
        db::WritePermit mayDelete(kind.buffer(data), db::Write::Delete);
        emptyBuffer(kind.buffer(data));
    }
    db::WritePermit mayDelete(kind.bufferLines(data), db::Write::Delete);
    emptyBuffer(kind.bufferLines(data));
}

// ---- opening ---------------------------------------------------------------------------------

void newHeader(DocumentKind& kind, core::TData& data)
{
    db::Table& header = kind.buffer(data);
    {
        db::WritePermit mayInsert(header, db::Write::Insert);
        header.insert();
    }
    if (!kind.fillNewHeader(data))
        return;
    try {
        header.post();
    } catch (const db::Abort&) {
        // A check of the header refused the post: the header stays open for the user to mend.
    }
}

void savedIntoBuffers(const DocumentKind& kind, core::TData& data)
{
    db::Table& saved = kind.saved(data);
    db::Table& savedLines = kind.savedLines(data);
    db::Table& header = kind.buffer(data);
    db::Table& lines = kind.bufferLines(data);
    const int count = savedLines.recordCount();
    EngineProgress progress(kind.texts.loading, count + 1);
    {
        db::WritePermit mayInsert(header, db::Write::Insert);
        header.insert();
    }
    copyFields(saved, header, {});
    try {
        header.post();
    } catch (const db::Abort&) {
    }
    const QSet<QString> ownKey{kind.keys.bufferLine};
    db::WritePermit mayInsert(lines, db::Write::Insert);
    for (savedLines.first(); !savedLines.eof(); savedLines.next()) {
        lines.insert();
        copyFields(savedLines, lines, ownKey);
        lines.post();
        progress.step();
    }
    if (count < 9)
        progress.hideAfter(600);
    lines.first();
}

// ---- saving ----------------------------------------------------------------------------------

// The document being saved back is no longer in its saved table.
struct MissingDocument { };

// The flags and data sources of a save run: the sources show the saved tables while the engine
// writes, and no grid follows the line writes.
class SaveRun {
public:
    SaveRun(const DocumentKind& kind, core::TData& data) : kind_(kind), data_(data), flags_(kind.flags, true)
    {
        headerSource(kind, data).setDataSet(&kind.saved(data));
        lineSource(kind, data).setDataSet(&kind.savedLines(data));
        lineSource(kind, data).setEnabled(false);
    }
    ~SaveRun() { lineSource(kind_, data_).setEnabled(true); }
    SaveRun(const SaveRun&) = delete;
    SaveRun& operator=(const SaveRun&) = delete;

private:
    const DocumentKind& kind_;
    core::TData& data_;
    RunFlags flags_;
};

class SaveEngine {
public:
    SaveEngine(DocumentKind& kind, core::TData& data, const DocumentRequest& request)
        : kind_(kind), data_(data), request_(request), saved_(kind.saved(data)), savedLines_(kind.savedLines(data)),
          buffer_(kind.buffer(data)), lines_(kind.bufferLines(data))
    {
    }

    void run(SaveAction action)
    {
        {
            SaveRun run(kind_, data_);
            cancelPending();
            if (action == SaveAction::Save && request_.document == DocumentMode::Edit)
                saveExisting();
            else if (action == SaveAction::Save)
                saveNew();
            else if (action == SaveAction::Delete)
                deleteSaved();
            end();
        }
        // The header's final post, after all its lines and outside the engine's flags: it is
        // posted once more as the complete document.
        if (savedLines_.isEditing())
            postLine(true);
        if (saved_.isEditing())
            postHeader(true);
    }

private:
    // The saved header, then a saved line, written with what the kind posts for them (in the
    // write's own transaction level: a failed posting leaves the row in edit as it was).
    void postHeader(bool complete)
    {
        saved_.post([this, complete] { kind_.description.postings.header(context(complete)); });
    }

    void postLine(bool complete)
    {
        savedLines_.post([this, complete] { kind_.description.postings.line(context(complete), savedLines_); });
    }

    PostingContext context(bool complete) const { return {data_, saved_, request_, complete}; }

    void cancelPending()
    {
        if (savedLines_.isEditing())
            savedLines_.cancel();
        if (saved_.isEditing())
            saved_.cancel();
    }

    bool locateSaved()
    {
        const double key = buffer_.fieldByName(kind_.keys.saved).asFloat();
        return key > 0 && saved_.locate(kind_.keys.saved, {key});
    }

    void saveExisting()
    {
        kind_.beforeWritingSaved(data_);
        if (!locateSaved())
            throw MissingDocument{};
        kind_.savedHeaderChanging(data_, saved_, buffer_);
        EngineProgress progress(kind_.texts.saving, lines_.recordCount() + savedLines_.recordCount() + 1);
        if (!locateSaved())
            throw MissingDocument{};
        // A header whose values that reach the lines are saved back as they were leaves its
        // unchanged lines and their postings as they are.
        QSet<QString> notCompared = kind_.keys.notCompared;
        notCompared << kind_.keys.buffer << kind_.keys.saved << kind_.keys.changedBy;
        if (!kind_.keys.readByLines.isEmpty())
            for (int i = 0; i < buffer_.fieldCount(); ++i)
                if (!kind_.keys.readByLines.contains(buffer_.field(i).name()))
                    notCompared << buffer_.field(i).name();
        linesHeaderUnchanged_ = !platform::appState().flag(writeEveryLine) && sameValues(buffer_, saved_, notCompared);
        {
            db::WritePermit mayEdit(saved_, db::Write::Edit);
            saved_.edit();
        }
        copyFields(buffer_, saved_, {kind_.keys.saved});
        saved_.fieldByName(kind_.keys.changedBy).setAsString(core::loggedInUserName());

        // Saved lines the buffer no longer has are deleted with their movements; one statement
        // tells when there are none, and the saved lines are not walked then.
        if (everySavedLineKept(lines_, savedLines_, kind_.keys, saved_.fieldByName(kind_.keys.saved).value()))
            progress.step(savedLines_.recordCount());
        else
            deleteLinesNotInBuffer(progress);
        writeLines(progress, true);
    }

    void deleteLinesNotInBuffer(EngineProgress& progress)
    {
        QSet<qint64> kept;
        {
            db::Query q(lines_.database(),
                        QStringLiteral("SELECT %1 FROM %2 WHERE %1 > 0")
                            .arg(kind_.keys.savedLine, kind_.tables.bufferLinesName));
            q.open();
            for (q.first(); !q.eof(); q.next())
                kept.insert(q.field(0).asInteger());
        }
        {
            db::WritePermit mayDelete(savedLines_, db::Write::Delete);
            savedLines_.first();
            while (!savedLines_.eof() && !savedLines_.isEmpty()) {
                if (kept.contains(qint64(savedLines_.fieldByName(kind_.keys.savedLine).asFloat()))) {
                    savedLines_.next();
                } else {
                    savedLines_.remove(db::DeleteQuestion::None);
                    if (savedLines_.isEmpty())
                        break;
                }
                progress.step();
            }
        }
    }

    void saveNew()
    {
        EngineProgress progress(kind_.texts.saving, lines_.recordCount() + 1);
        {
            db::WritePermit mayInsert(saved_, db::Write::Insert);
            saved_.insert();
        }
        copyFields(buffer_, saved_, {kind_.keys.saved});
        saved_.fieldByName(kind_.keys.savedBy).setAsString(core::loggedInUserName());
        postHeader(false);
        kind_.newHeaderSaved(data_);
        writeLines(progress, false);
    }

    // Every buffer line into the saved lines: a line with a saved twin rewrites it (a changed stock
    // first loses the old stock's movement), any other line is inserted under the header.
    void writeLines(EngineProgress& progress, bool existing)
    {
        const QSet<QString> bufferKeys{kind_.keys.bufferLine, kind_.keys.savedLine, kind_.keys.lineParent};
        const QString& stock = kind_.keys.lineStock;
        db::WritePermit mayWrite(savedLines_, {db::Write::Insert, db::Write::Edit});
        lines_.first();
        // Under a header saved back as it was, the lines that are as they were are found by one
        // statement; the others are compared one by one below.
        std::optional<QSet<qint64>> asSaved;
        if (existing && linesHeaderUnchanged_)
            asSaved =
                linesAsSaved(lines_, savedLines_, kind_.keys, bufferKeys, saved_.fieldByName(kind_.keys.saved).value());
        // The saved line of the last buffer line left alone without a locate: the saved view ends
        // on it, as on every line written or compared.
        double lastLeftAlone = 0;
        FieldCopy lineCopy(lines_, savedLines_, bufferKeys);
        for (; !lines_.eof(); lines_.next()) {
            const double savedKey = lines_.fieldByName(kind_.keys.savedLine).asFloat();
            lastLeftAlone = 0;
            if (asSaved && savedKey > 0 && asSaved->contains(lines_.fieldByName(kind_.keys.bufferLine).asInteger())) {
                kind_.lineSaved(lines_);
                progress.step(2);
                lastLeftAlone = savedKey;
                continue;
            }
            if (existing && savedKey > 0 && savedLines_.locate(kind_.keys.savedLine, {savedKey})) {
                // A line that is as it was under a header that is as it was would be written again
                // with the same values and the same movement: it is left alone.
                if (linesHeaderUnchanged_ && sameValues(lines_, savedLines_, bufferKeys)) {
                    kind_.lineSaved(lines_);
                    progress.step(2);
                    continue;
                }
                if (savedLines_.fieldByName(stock).value() != lines_.fieldByName(stock).value())
                    kind_.lineStockChanging(data_, savedLines_);
                progress.step(2);
                savedLines_.edit();
            } else {
                savedLines_.insert();
                progress.step();
            }
            lineCopy.copy();
            kind_.lineSaved(lines_);
            postLine(false);
        }
        if (lastLeftAlone > 0)
            savedLines_.locate(kind_.keys.savedLine, {lastLeftAlone});
        kind_.linesSaved(data_);
    }

    void deleteSaved()
    {
        kind_.beforeWritingSaved(data_);
        if (!locateSaved())
            return; // a document never saved: nothing to delete
        db::WritePermit mayDelete(saved_, db::Write::Delete);
        saved_.remove(db::DeleteQuestion::None);
    }

    void end()
    {
        emptyBuffers(kind_, data_);
        kind_.closed(data_);
        refreshIfOpen((data_.*kind_.tables.bufferLinesView)());
        refreshIfOpen((data_.*kind_.tables.savedLinesView)());
        kind_.resetRecalculation();
    }

    DocumentKind& kind_;
    core::TData& data_;
    const DocumentRequest request_;
    db::Table& saved_;
    db::Table& savedLines_;
    db::Table& buffer_;
    db::Table& lines_;
    bool linesHeaderUnchanged_ = false;
};

} // namespace

QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral("\r\r") + reason;
}

bool buffersOpen(const DocumentDescription& document, core::TData& data)
{
    return data.source(document.tables.headerSource).dataSet() == &(data.*document.tables.buffer)();
}

void prepareBuffers(DocumentKind& kind, core::TData& data, DocumentMode mode)
{
    db::Table& header = kind.buffer(data);
    {
        RunFlags flags(kind.flags, false);
        kind.resetRecalculation();
        db::Transaction transaction(header.database());
        emptyBuffers(kind, data);
        if (mode == DocumentMode::Edit)
            savedIntoBuffers(kind, data);
        else
            newHeader(kind, data);
        if (!kind.bufferStaysPosted() && !header.isEditing()) {
            db::WritePermit mayEdit(header, db::Write::Edit);
            header.edit();
        }
        transaction.commit();
        headerSource(kind, data).setDataSet(&header);
        lineSource(kind, data).setDataSet(&kind.bufferLines(data));
        kind.opened(data);
    }
    refreshIfOpen((data.*kind.tables.bufferLinesView)());
    kind.afterOpened(data);
}

void saveBuffers(DocumentKind& kind, core::TData& data, SaveAction action, const DocumentRequest& request)
{
    // A failed run leaves the buffers as the rollback restored them, shown again.
    const auto keepEditing = [&] {
        headerSource(kind, data).setDataSet(&kind.buffer(data));
        lineSource(kind, data).setDataSet(&kind.bufferLines(data));
        lineSource(kind, data).setEnabled(true);
        kind.resetRecalculation();
    };
    try {
        kind.saveWithin(data, [&] {
            // The document is saved whole or not at all: the posts of its header, lines and
            // movements share this level and open no savepoints of their own.
            db::Transaction transaction(kind.buffer(data).database(), db::Transaction::Kind::Joined);
            SaveEngine(kind, data, request).run(action);
            transaction.commit();
        });
    } catch (const MissingDocument&) {
        keepEditing();
        ui::messages().warning(QStringLiteral("Uyarı"), kind.missingText());
        db::abort();
    } catch (const db::Abort&) {
        keepEditing();
        if (action == SaveAction::Save)
            ui::messages().warning(QStringLiteral("Uyarı"), kind.saveFailedText({}));
        throw;
    } catch (const std::exception& e) {
        keepEditing();
        const QString reason = QString::fromUtf8(e.what());
        ui::messages().warning(QStringLiteral("Uyarı"),
                               action == SaveAction::Save ? kind.saveFailedText(reason) : reason);
        db::abort();
    }
    kind.committed(data, action);
}

} // namespace documents
