#pragma once

// The range dialog "from which slot to which slot" (Tkactan_kaca_F) and the many-sheet printer
// (Tseri_baski_F). The dialog prints one sheet through the preview; a print that does not fit one
// sheet goes to the many-sheet printer, which previews the sheets one after the other, sends them
// to the printer at once, or one every few seconds.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "labels/sheet_builder.h"
#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace core {
class TData;
}

namespace labels {

// How a sheet leaves the program; tests put their own in place.
class Tseri_baski_F;
struct SheetOutput {
    std::function<void(report::Report&, QWidget*)> preview; // modal preview (the user prints from it)
    std::function<void(report::Report&)> print;             // straight to the default printer
    std::function<void(Tseri_baski_F&)> showSeries;         // the many-sheet printer, modal
};
SheetOutput& sheetOutput();

class Tkactan_kaca_F : public ui::Screen {
public:
    // A list print hands the records (each for its copies); a single print one record that every
    // slot repeats.
    Tkactan_kaca_F(core::TData& data, std::vector<LabelRecord> records, bool listPrint, QWidget* parent = nullptr);

    QSpinBox* firstSlot() const { return first_; }
    QSpinBox* lastSlot() const { return last_; }
    QComboBox* designChooser() const { return designs_; }
    QCheckBox* frames() const { return frames_; }
    QPushButton* okButton() const { return ok_; }
    QString countText() const;

    // "TAMAM": one sheet, or the many-sheet printer.
    void print();
    // The barcode card that opened the dialog hands the length of its preview symbol: the fit
    // check then also weighs the symbol's width against the label.
    void setCardSymbolWidthMm(double mm) { cardSymbolWidthMm_ = mm; }
    // The slots of the one sheet the last "TAMAM" sent (a run of many sheets goes to the many-sheet
    // printer instead and leaves this as it was).
    SheetSlots printed() const { return printed_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstChanged();
    void lastChanged();
    void designChosen();
    void showCount();
    int totalLabels() const;

    core::TData& data_;
    std::vector<LabelRecord> records_;
    bool listPrint_;
    std::optional<double> cardSymbolWidthMm_;
    SheetSlots printed_{1, 0};
    int capacity_ = 24;
    QSpinBox* first_ = nullptr;
    QSpinBox* last_ = nullptr;
    QLabel* count_ = nullptr;
    QComboBox* designs_ = nullptr;
    QCheckBox* frames_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool shown_ = false;
};

class Tseri_baski_F : public ui::Screen {
public:
    // `range` is the first and last slot as the range dialog left them.
    Tseri_baski_F(Design design, PrintRun run, SheetSlots range, QWidget* parent = nullptr);

    QPushButton* previewedButton() const { return previewed_; }
    QPushButton* timedButton() const { return timed_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* directButton() const { return direct_; }
    QTimer& timer() { return timer_; }
    int sheetsSent() const { return sent_; }
    const PrintRun& run() const { return run_; }

    void printPreviewed();
    void printDirect();
    void startTimed();
    void tick();
    void cancelSeries();

private:
    Design design_;
    PrintRun run_;
    QTimer timer_;
    int counter_ = 0;
    int sent_ = 0;
    QPushButton* previewed_ = nullptr;
    QPushButton* timed_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* direct_ = nullptr;
    QSpinBox* seconds_ = nullptr;
};

// "Çoklu Barkod Yazdır": the label group opened, every row of the print list for its copies (an
// empty count prints one) through the range dialog; the group closed however it ends.
void printLabelList(core::TData& data, QWidget* parent);

} // namespace labels
