/*
 * Runs the import of sheet rows into records. RecordImportScreen wraps a pass with the collected
 * warnings, the stored mapping and the closing message; CardImportScreen adds two starts, creation
 * and update, which both end in run(). addPassControls() must come before either start, since it
 * fills `texts_` and makes the buttons.
 */
#include "core/forms/record_import_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/helpers/run_notices.h"
#include "ui/messages.h"

namespace core {

RecordImportScreen::RecordImportScreen(const QString& objectName, const QString& title, int batchNumber,
                                       QWidget* parent)
    : ui::SheetImportScreen(objectName, title, parent), batchNumber_(batchNumber)
{
}

std::optional<std::map<QString, int>> RecordImportScreen::rangeAndColumns()
{
    // Only a gate: the range itself is dropped here and run() reads it again.
    if (!rowRange())
        return std::nullopt;
    return mappedColumns();
}

void RecordImportScreen::finishRun(const std::function<ImportOutcome()>& pass, const QString& listedIn)
{
    // The warnings of the rows come in one box once the run is over; a name missing from its list
    // is offered once per run.
    RunWarnings warnings;
    // Never read; it only has to stay alive while the pass runs.
    const RunAnswers once;
    // If the pass throws, the mapping is not stored and the window stays open.
    const ImportOutcome outcome = pass();
    written_ = outcome.written;
    storeMapping();
    const QString told = importOutcomeText(outcome, batchNumber_, listedIn);
    warnings.show();
    // A run that is neither faulty nor cancelled shows no closing message. The window is accepted
    // in all three cases.
    if (!outcome.ok())
        ui::messages().warning(QStringLiteral("UYARI"), told);
    else if (outcome.cancelled)
        ui::messages().information(QStringLiteral("Bilgi"), told);
    accept();
}

CardImportScreen::CardImportScreen(const QString& objectName, const QString& title, int batchNumber, QWidget* parent)
    : RecordImportScreen(objectName, title, batchNumber, parent)
{
}

void CardImportScreen::addPassControls(Texts texts)
{
    texts_ = std::move(texts);
    addUpdateKeyGroup(texts_.keyGroupTitle);
    create_ = addStartButton(texts_.createName, texts_.createText);
    update_ = addStartButton(texts_.updateName, texts_.updateText);
    connect(create_, &QPushButton::clicked, this, [this] { startCreation(); });
    connect(update_, &QPushButton::clicked, this, [this] { startUpdate(); });
    addRowRange(QStringLiteral("Satır Bilgisi Aralığı"));
    addExitButton();
    setBatchNumber(batchNumber(), texts_.batchNote);
}

void CardImportScreen::startCreation()
{
    if (const auto columns = rangeAndColumns())
        run(false, *columns, texts_.createFile);
}

void CardImportScreen::startUpdate()
{
    // Columns come before the key, because updateKey() needs the key words of the mapped columns.
    const auto columns = mappedColumns();
    if (!columns)
        return;
    if (!updateKey(keyWords(), keyWords(*columns)))
        return;
    if (!rowRange())
        return;
    run(true, *columns, texts_.updateFile);
}

void CardImportScreen::run(bool update, const std::map<QString, int>& columns, const QString& information)
{
    const auto rows = rowRange();
    const auto sheet = chooseAndRead(information);
    if (!rows || !sheet)
        return;
    CardImportPass pass;
    pass.columns = columns;
    pass.firstRow = rows->first;
    pass.lastRow = rows->second;
    pass.batchNumber = batchNumber();
    // A creation leaves the key settings at the defaults of CardImportPass.
    if (update) {
        pass.keyWord = keyBox()->currentText().trimmed();
        pass.addMissing = addMissingBox()->isChecked();
        // Its tick counts while it is hidden too.
        pass.addEmptyKey = addEmptyKeyBox()->isChecked();
    }
    // Capturing by reference works because finishRun() calls the pass before it returns.
    finishRun([&] { return importRows(*sheet, pass, update); }, texts_.listedIn);
}

} // namespace core
