#pragma once

// The screen of a spreadsheet import: pages of column boxes (one per target field, the letters "A"
// to "Z" and "AA" to "CG", typed or picked; empty means the field is not read), each followed by
// "Sütunundan"; the row range "Başlangıç Satırı" / "Bitiş Satırı"; the batch number with its note;
// a button column the screen fills with its start buttons and "ÇIKIŞ". The letters and the first
// row are stored with the screen's layout when it closes and restored when it is shown.
//
// What a run needs before it starts is checked here with the users' own messages: the row range,
// the column letters (a letter outside "A" to "CG" is refused naming its field, before anything is
// read), the file (chosen in a dialog and read through once; a file that cannot be read is
// reported). The run then reads the rows one by one as it writes them. The
// run itself shows its progress, with a cancel button, on the program's progress window.

#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "platform/spreadsheet_rows.h"
#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace ui {

struct ImportColumnBox {
    QString field;   // the target field (the key of the mapping)
    QString caption; // shown before the box
    int page = 0;
};

class SheetImportScreen : public Screen {
    Q_OBJECT
public:
    // The 85 column letters "A" .. "CG".
    static QStringList columnLetters();
    // The notice shown when an import screen opens ("LÜTFEN DİKKAT !").
    static QString openingNotice();

    SheetImportScreen(const QString& objectName, const QString& title, QWidget* parent = nullptr);
    ~SheetImportScreen() override;

    // Builds the pages (one tab per title; a single empty title: no tabs) with their "Sütun Bilgisi"
    // groups, boxes laid out in columns of at most rowsPerColumn.
    void buildColumnPages(const QStringList& pageTitles, const std::vector<ImportColumnBox>& boxes,
                          int rowsPerColumn = 12);

    QComboBox* columnBox(const QString& field) const { return boxes_.value(field); }
    QComboBox* firstRowBox() const { return firstRow_; }
    QComboBox* lastRowBox() const { return lastRow_; }
    QTabWidget* pages() const { return pages_; }
    QLabel* batchLabel() const { return batch_; }
    // The right-hand column: the screen adds its start buttons, then the row range and "ÇIKIŞ"
    // follow (addRowRange / addExitButton).
    QVBoxLayout* buttonColumn() const { return buttons_; }
    QPushButton* addStartButton(const QString& objectName, const QString& text);
    void addRowRange(const QString& groupTitle);
    QPushButton* addExitButton(const QString& text = QStringLiteral("ÇIKIŞ"));
    // Space above the pages for a screen's own controls (the update key group, a key mode).
    QVBoxLayout* topArea() const { return top_; }

    void setBatchNumber(int number, const QString& note);

    // The update key group above the pages (hidden until an update pass asks for it): the key box
    // "Konumlanılacak Alan" and the two insert boxes, ticked; with a key chosen they read key + " aynı
    // olan kayıt programda yoksa, eklensin." and "Exceldeki, " + key + " alanı boş kayıtlar da
    // eklensin", the second shown only while the first is ticked; with no key both are hidden.
    void addUpdateKeyGroup(const QString& title);
    QGroupBox* keyGroup() const { return keyGroup_; }
    QComboBox* keyBox() const { return key_; }
    QCheckBox* addMissingBox() const { return addMissing_; }
    QCheckBox* addEmptyKeyBox() const { return addEmptyKey_; }
    void keyChanged();
    // The update pass's key checks, with the users' messages (each focuses the key box): no key yet
    // (the list is refilled with the given words of mapped fields and the user asked to pick), a
    // key outside the list, a key whose own column box is empty. The key word, or nothing.
    std::optional<QString> updateKey(const QStringList& allWords, const QStringList& mappedWords);

    // Checks before a run (each shows its message and returns nothing when it fails).
    std::optional<std::pair<int, int>> rowRange();
    // The mapped fields with their column numbers; a box with letters outside "A".."CG" is refused.
    std::optional<std::map<QString, int>> mappedColumns();
    // The information box, then the file dialog (.xls, .xlsx, .csv); the rows of the first sheet of
    // the chosen file (platform::openSpreadsheetRows), or null (cancelled, or the file could not be
    // read: its message is shown).
    std::unique_ptr<platform::SpreadsheetRowReader> chooseAndRead(const QString& information);
    // Tests choose the file here instead of the dialog.
    void setFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }

    // Stores the letters and the first row with the screen's layout.
    void storeMapping();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    // The notice "LÜTFEN DİKKAT !", once, over the screen once it shows (at once when the screen
    // is not visible, as in tests). Showing the screen asks for it after its first paint.
    void showNoticeOnce();

private:
    void restoreMapping();

    QMap<QString, QComboBox*> boxes_;
    QMap<QString, QString> captions_;
    QTabWidget* pages_ = nullptr;
    QVBoxLayout* top_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    QComboBox* firstRow_ = nullptr;
    QComboBox* lastRow_ = nullptr;
    QLabel* batch_ = nullptr;
    std::function<QString()> chooseFile_;
    QGroupBox* keyGroup_ = nullptr;
    QComboBox* key_ = nullptr;
    QCheckBox* addMissing_ = nullptr;
    QCheckBox* addEmptyKey_ = nullptr;
    bool restored_ = false;
    bool noticeShown_ = false;
};

} // namespace ui
