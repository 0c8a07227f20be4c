#pragma once

// What the spreadsheet-import screens of the account card, the account movements and the stock
// card share beside the column boxes of ui::SheetImportScreen:
// - RecordImportScreen: the batch number of the opening and the end of a run — the rows' warnings
//   gathered and shown in one box once it is over, a name missing from its list offered once per
//   run, the mapping stored, a failed or cancelled run told ("UYARI" / "Bilgi", naming where the
//   batch is listed), the screen closed; the rows written kept for the opener.
// - CardImportScreen: the two passes of a card import — "... EKLEME İşlemini BAŞLAT" (row range,
//   mapped columns) and "... GÜNCELLEME İşlemini BAŞLAT" (mapped columns, update key, row range),
//   in that order of checks, then the file — over the rows written by the screen's own cards.

#include <functional>
#include <map>
#include <optional>

#include "core/helpers/sheet_import.h"
#include "ui/sheet_import_screen.h"

class QPushButton;

namespace core {

class RecordImportScreen : public ui::SheetImportScreen {
    Q_OBJECT
public:
    // Rows written by the last run.
    int written() const { return written_; }

protected:
    RecordImportScreen(const QString& objectName, const QString& title, int batchNumber, QWidget* parent = nullptr);

    int batchNumber() const { return batchNumber_; }

    // The checks before a run that adds: the row range, then the column letters. The mapped
    // columns, or nothing (the failed check's message shown).
    std::optional<std::map<QString, int>> rangeAndColumns();

    // Runs `pass` and ends the run as above; `listedIn` says where the batch is listed
    // ("Stok Listesinde").
    void finishRun(const std::function<ImportOutcome()>& pass, const QString& listedIn);

private:
    int batchNumber_;
    int written_ = 0;
};

// What a card pass reads from its screen.
struct CardImportPass {
    std::map<QString, int> columns; // field -> column number (from 1)
    int firstRow = 1;
    int lastRow = 0;
    int batchNumber = 0;
    // Update pass only: the chosen key word and the two insert boxes.
    QString keyWord;
    bool addMissing = true;
    bool addEmptyKey = true;

    // A card kind's own settings with these (the key word is the kind's to read).
    template <class Settings> Settings settings() const
    {
        Settings s;
        s.columns = columns;
        s.firstRow = firstRow;
        s.lastRow = lastRow;
        s.batchNumber = batchNumber;
        s.addMissing = addMissing;
        s.addEmptyKey = addEmptyKey;
        return s;
    }
};

class CardImportScreen : public RecordImportScreen {
    Q_OBJECT
public:
    QPushButton* createButton() const { return create_; }
    QPushButton* updateButton() const { return update_; }

    // The two passes (the buttons' clicks).
    void startCreation();
    void startUpdate();

protected:
    // The texts of one kind of card.
    struct Texts {
        QString keyGroupTitle; // "Stok Güncelleme Kriteri"
        QString createName;    // object name of the creation button
        QString createText;
        QString updateName;
        QString updateText;
        QString batchNote;  // beside the batch number
        QString createFile; // the information before the file dialog of each pass
        QString updateFile;
        QString listedIn; // where the batch is listed ("Stok Listesinde")
    };

    CardImportScreen(const QString& objectName, const QString& title, int batchNumber, QWidget* parent = nullptr);

    // After the column pages: the update key group, the two start buttons, the row range, the exit
    // button and the batch number.
    void addPassControls(Texts texts);

    // The update key words: all of them, and those whose field is mapped.
    virtual QStringList keyWords() const = 0;
    virtual QStringList keyWords(const std::map<QString, int>& columns) const = 0;
    // Writes the rows of a pass.
    virtual ImportOutcome importRows(platform::SpreadsheetRowReader& sheet, const CardImportPass& pass,
                                     bool update) = 0;

private:
    void run(bool update, const std::map<QString, int>& columns, const QString& information);

    Texts texts_;
    QPushButton* create_ = nullptr;
    QPushButton* update_ = nullptr;
};

} // namespace core
