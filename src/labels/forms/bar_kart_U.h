#pragma once

// The label card Tbar_kart_F: the editor of the label print list (one bar_bilgi row: the number,
// its symbology, the group and the ten texts) beside the current sheet design with a live preview
// of one label; the validity warning that blinks while the number cannot be encoded in its
// symbology; the exact searches Tarama_F (numbers) and Tdzyn_ara_F (designs); "YAZDIR" through the
// range dialog; the import of label rows from a spreadsheet (its own mode of the card); the help
// form Tdizayn_yardimi_F. The card expects the label group "BC_YAZDIR" to be open.

#include <QSizeF>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "labels/label_card.h"

#include "ui/designer_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace core {
class TData;
}
namespace db {
class DataSource;
class Table;
} // namespace db
namespace ui {
class DbGrid;
}

namespace labels {

class LabelPreview;
class Tbar_dzyn_detay_F;
class PagePreview;
struct LabelRecord;

// How an opener shows the label card.
struct LabelCardOpening {
    qint64 labelNo = 0;      // the label row (AUTO_BARBILGI_NO) it opens on; below 1 none
    bool importMode = false; // the spreadsheet import
};

class Tbar_kart_F : public ui::DesignerWindow {
    Q_OBJECT
public:
    // `opening.labelNo`: the label row (AUTO_BARBILGI_NO) the card opens on; below 1 none (the list
    // stays where it is). `opening.importMode`: the card opens on the spreadsheet import.
    explicit Tbar_kart_F(core::TData& data, LabelCardOpening opening = {}, QWidget* parent = nullptr);
    ~Tbar_kart_F() override;

    // The opening sequence (run once, when the card is first shown).
    void opening();

    QLineEdit* numberEdit() const { return number_; }
    QComboBox* symbologyBox() const { return symbology_; }
    QComboBox* groupBox() const { return group_; }
    QLineEdit* textEdit(int n) const { return texts_[static_cast<size_t>(n - 1)]; }
    QComboBox* designChooser() const { return designs_; }
    QLabel* warning() const { return warning_; }
    QTimer& warningTimer() { return blink_; }
    LabelPreview* preview() const { return preview_; }
    QWidget* importPanel() const { return importPanel_; }
    // In the spreadsheet import: no sample record is made for an empty list.
    bool inImportMode() const { return importMode_; }
    QWidget* commandBar() const { return commandBar_; }
    QTabWidget* designPages() const { return pages_; }
    PagePreview* pagePreview() const { return pagePreview_; }

    // The validity check of the current record: the warning blinks while the number cannot be
    // encoded in the symbology.
    void checkValidity();
    void blinkTick();

    // Record commands.
    void newRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord();
    // "Barkod Bul" and "Dizayn Bul"; the dialogs are shown through `searchRunner` (tests answer
    // them without a modal run).
    void findRecord();
    void findDesign();
    std::function<void(QDialog&)> searchRunner;
    // "Aktif Dizayn :": the design of that name becomes current.
    void chooseDesign(const QString& name);
    // "YAZDIR": the range dialog over the current record.
    void print();
    std::function<void(QDialog&)> rangeRunner;
    // "Dizayn Nasıl Yapılır?"
    void showHelp();
    // "Barkodun Altındaki Yazının Fontu" (through `chooseFont`, a font dialog when empty) and
    // "Varsayılan Değerleri Geri Yükle" (asked first; the design stays unsaved).
    void editNumberFont();
    void restoreBarcodeDefaults();
    std::function<std::optional<ItemFont>(const ItemFont&)> chooseFont;
    // The paper guidance of "Bilgi..".
    static QString paperGuidance();
    // The settings of text item n (the row beside it, or a right click on it in the preview).
    void editItem(int n);
    std::function<void(Tbar_dzyn_detay_F&)> itemRunner;

    // The import mode: the notice, then the panel over the card.
    void enterImportMode();
    QComboBox* firstRowBox() const { return firstRow_; }
    QComboBox* lastRowBox() const { return lastRow_; }
    QComboBox* importNumberColumn() const { return importColumns_[0]; }
    QComboBox* importTextColumn(int n) const { return importColumns_[static_cast<size_t>(n)]; }
    QComboBox* importSymbology() const { return importSymbology_; }
    // "EXCELDEN BİLGİ GİRİŞİNİ BAŞLAT"; the file is chosen through `chooseFile` (a dialog when empty).
    void runImport();
    std::function<QString()> chooseFile;

    // Shows the current record and design in the controls and the live preview.
    void refresh();
    // "Göster / Yenile": the live preview, then the page preview (with no design yet, one is made
    // and saved first). The page preview is also built when a design is chosen and at the opening;
    // a change of the number or the symbology and a move to another record clear its labels.
    void showPagePreview();
    // "YAZI EKLE" shows the record's text rows, "DİZAYN" the design pages (and runs the hints
    // "sürükle - bırak" and "sağ tıklayıp" over the live preview once, 200 ms a step).
    void showTextsPanel();
    void showDesignPanel();
    // The right button on the live preview: on the symbol the design pages open on the label's
    // content, on text n the text rows show and the settings of item n open.
    void previewRightClicked(int item);
    bool textsPanelShown() const;
    QGroupBox* designPanel() const { return designPanel_; }
    QTimer& hintTimer() { return hintTimer_; }
    void hintTick();
    QLabel* dragHint() const { return dragHint_; }
    QLabel* clickHint() const { return clickHint_; }

protected:
    void firstShown() override;
    bool saveBeforeClose() override;

private:
    void build();
    QWidget* buildRecordSide();
    QWidget* buildDesignSide();
    QWidget* buildImportPanel();
    void fillDesignChooser();
    void writeField(const QString& field, const QString& text);
    void writeTextOnExit(int n);
    void loadRecord();
    // Shows the design in the boxes; the live preview follows unless `rebuildPreview` is false.
    void loadDesign(bool rebuildPreview = true);
    // The paper named in the design: a standard paper writes its size (the design goes into edit
    // only when the size differs); the paper's own-size group follows.
    void applyPaper();
    void saveDesign();
    void newDesign();
    void cancelDesign();
    void deleteDesign();
    void designEdited();
    // The boxes of `fields` show what the design holds now (no edit follows from it).
    void showDesignFields(const QStringList& fields);
    // The own-size group of the paper: its colours, lock and the paper's name above it.
    void showPaperSize();
    LabelRecord shownRecord() const;

    core::TData& data_;
    qint64 labelNo_ = 0;
    bool importMode_ = false;
    db::Table& list_;
    db::Table& design_;
    std::unique_ptr<db::DataSource> listSource_;
    std::unique_ptr<db::DataSource> designSource_;
    bool opened_ = false;
    bool loading_ = false;

    QLineEdit* number_ = nullptr;
    QComboBox* symbology_ = nullptr;
    QComboBox* group_ = nullptr;
    std::array<QLineEdit*, 10> texts_{};
    std::array<QPushButton*, 10> settingsButtons_{};
    QLabel* warning_ = nullptr;
    QTimer blink_;
    QComboBox* designs_ = nullptr;
    QTabWidget* pages_ = nullptr;
    LabelPreview* preview_ = nullptr;
    PagePreview* pagePreview_ = nullptr;
    QStackedWidget* panels_ = nullptr;
    QGroupBox* designPanel_ = nullptr;
    QPushButton* textsTab_ = nullptr;
    QPushButton* designTab_ = nullptr;
    QLabel* dragHint_ = nullptr;
    QLabel* clickHint_ = nullptr;
    QTimer hintTimer_;
    int hintTicks_ = 0;
    qint64 shownKey_ = -1; // the record the page preview was built with
    QPushButton* numberFont_ = nullptr;
    QGroupBox* paperSizeGroup_ = nullptr;
    QLabel* paperName_ = nullptr;
    bool warningShown_ = false;
    QSizeF lastPaper_{210, 297};
    QWidget* mainArea_ = nullptr;
    QWidget* commandBar_ = nullptr;

    // Design settings shown on the pages.
    struct DesignBox;
    std::vector<std::unique_ptr<DesignBox>> designBoxes_;

    QWidget* importPanel_ = nullptr;
    QComboBox* firstRow_ = nullptr;
    QComboBox* lastRow_ = nullptr;
    std::array<QComboBox*, 11> importColumns_{};
    std::array<QLabel*, 10> importCaptions_{};
    QComboBox* importSymbology_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressTotal_ = nullptr;
    QLabel* progressRow_ = nullptr;
};

// The search dialogs: a search box that locates its view on the whole typed text (exact, case
// sensitive) at every key, and a read-only grid that follows.
class LabelSearchDialog : public ui::Screen {
    Q_OBJECT
public:
    LabelSearchDialog(db::Table& view, const QString& field, const QString& header, const QString& prompt,
                      const QString& okText, const QString& cancelText, QWidget* parent = nullptr);
    ~LabelSearchDialog() override;

    QLineEdit* searchBox() const { return search_; }
    ui::DbGrid* grid() const { return grid_; }
    bool chosen() const { return chosen_; }
    void typed(const QString& text);
    void choose();

private:
    db::Table& view_;
    QString field_;
    std::unique_ptr<db::DataSource> source_;
    QLineEdit* search_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    bool chosen_ = false;
};

class Tarama_F : public LabelSearchDialog {
    Q_OBJECT
public:
    Tarama_F(core::TData& data, QWidget* parent = nullptr);
};

class Tdzyn_ara_F : public LabelSearchDialog {
    Q_OBJECT
public:
    Tdzyn_ara_F(core::TData& data, QWidget* parent = nullptr);
};

// The settings of text item n: its text on the current label row, its place in whole millimetres
// from the label's corner, what happens when it does not fit, its alignment and its font. Typed
// values go into the rows at once; F2 saves both rows, F3 cancels both, the font is saved at once.
class Tbar_dzyn_detay_F : public ui::Screen {
    Q_OBJECT
public:
    Tbar_dzyn_detay_F(core::TData& data, int item, QWidget* parent = nullptr);

    int item() const { return item_; }
    QLineEdit* textEdit() const { return text_; }
    QLineEdit* leftEdit() const { return left_; }
    QLineEdit* topEdit() const { return top_; }
    QComboBox* overflowBox() const { return overflow_; }
    QComboBox* alignmentBox() const { return alignment_; }

    // The font button: `chooseFont` (a font dialog when empty) gets the item's font and gives the
    // chosen one, or nothing when cancelled.
    std::function<std::optional<ItemFont>(const ItemFont&)> chooseFont;
    void editFont();
    void save();
    void cancel();

private:
    void write(db::Table& table, const QString& field, const QVariant& value);
    void load();

    core::TData& data_;
    int item_;
    QLineEdit* text_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* top_ = nullptr;
    QComboBox* overflow_ = nullptr;
    QComboBox* alignment_ = nullptr;
};

// "Dizayn Nasıl Yapılır?"
class Tdizayn_yardimi_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tdizayn_yardimi_F(QWidget* parent = nullptr);
};

// The label card as the openers show it: modal, on the label row asked for (or where the list
// stands), on the first design.
void showLabelCard(core::TData& data, QWidget* parent, LabelCardOpening opening = {});

} // namespace labels
