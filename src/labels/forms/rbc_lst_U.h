#pragma once

// The label list "TOPLU BARKOD İŞLEMLERİ" (Trbc_lst_F) on the report-screen pattern: the rows of
// the print list in an editable grid ("Seç", "Baskı Adedi", ...), the criteria (typed terms,
// values bound; a filter text of 256 characters or more is refused with the list's message), the
// design chooser whose captions title the text columns, the print of the listed or the ticked
// rows through the range dialog, the bulk ticks and copies, the spreadsheet export, the label
// card and the three batch tools.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "labels/label_list.h"
#include "ui/report_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace core {
class TData;
}

namespace labels {

class Trbc_lst_F : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit Trbc_lst_F(core::TData& data, QWidget* parent = nullptr);
    ~Trbc_lst_F() override;

    QLineEdit* autoFromEdit() const { return autoFrom_; }
    QLineEdit* autoToEdit() const { return autoTo_; }
    QComboBox* symbologyBox() const { return symbology_; }
    QComboBox* groupBox() const { return group_; }
    QLineEdit* numberEdit() const { return number_; }
    QLineEdit* textEdit(int n) const { return texts_[static_cast<size_t>(n - 1)]; }
    QLabel* textCaption(int n) const { return textCaptions_[static_cast<size_t>(n - 1)]; }
    QLineEdit* stockEdit() const { return stock_; }
    QComboBox* selectionBox() const { return selection_; }
    QComboBox* designChooser() const { return designs_; }
    QSpinBox* copiesBox() const { return copies_; }
    QPushButton* cardButton() const { return card_; }
    QPushButton* printListedButton() const { return printListed_; }
    QPushButton* printTickedButton() const { return printTicked_; }

    LabelListCriteria criteria() const;
    void chooseDesign();
    void printListed();
    void printTicked();
    void tickAll(bool ticked);
    void applyCopies();
    void fillEmptyCopies();
    void exportList();
    void openCard();
    void openSerialTool();
    void openUpdateTool();
    void openDeleteTool();

    // How the range dialog, the card and the tools are shown (tests answer them without a modal run).
    std::function<void(QDialog&)> runDialog;
    std::function<void(qint64 labelNo)> showCard; // the label card on that row (0: the list is empty)
    std::function<bool()> findStock; // the stock finder; true when a stock was chosen
    // The design captions of the ten texts ("1- Firma Adı").
    QString textCaptionText(int n) const;

private:
    void printRows();
    void run(QDialog& dialog);
    void fillDesigns();

    core::TData& data_;
    std::unique_ptr<db::DataSource> source_;
    QLineEdit* autoFrom_ = nullptr;
    QLineEdit* autoTo_ = nullptr;
    QComboBox* symbology_ = nullptr;
    QComboBox* group_ = nullptr;
    QLineEdit* number_ = nullptr;
    std::array<QLineEdit*, 10> texts_{};
    std::array<QLabel*, 10> textCaptions_{};
    QLineEdit* stock_ = nullptr;
    QComboBox* selection_ = nullptr;
    QComboBox* designs_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* printListed_ = nullptr;
    QPushButton* printTicked_ = nullptr;
    QPushButton* deleteTool_ = nullptr;
};

// "Seri Barkod Oluştur": a run of rows with consecutive numbers.
class Tbc_toplu_ekle_F : public ui::Screen {
    Q_OBJECT
public:
    Tbc_toplu_ekle_F(core::TData& data, const std::array<QString, 10>& captions, QWidget* parent = nullptr);
    ~Tbc_toplu_ekle_F() override;

    QLineEdit* prefixEdit() const { return prefix_; }
    QLineEdit* startEdit() const { return start_; }
    QSpinBox* digitsBox() const { return digits_; }
    QLineEdit* suffixEdit() const { return suffix_; }
    QSpinBox* stepBox() const { return step_; }
    QSpinBox* countBox() const { return count_; }
    QComboBox* symbologyBox() const { return symbology_; }
    QLineEdit* textEdit(int n) const { return texts_[static_cast<size_t>(n - 1)]; }
    QSpinBox* copiesBox() const { return copies_; }
    QLineEdit* batchEdit() const { return batch_; }
    QString firstText() const;
    QString secondText() const;
    QString lastText() const;

    void preview();
    // "SERİ BARKOD OLUŞTUR": asks, writes, tells; the dialog closes whatever the answer.
    void create();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<SerialRun> serialRun(bool report);
    void showSymbology(const QString& name);

    core::TData& data_;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* start_ = nullptr;
    QSpinBox* digits_ = nullptr;
    QLineEdit* suffix_ = nullptr;
    QSpinBox* step_ = nullptr;
    QSpinBox* count_ = nullptr;
    QComboBox* symbology_ = nullptr;
    bool symbologyPicked_ = false;
    std::array<QLineEdit*, 10> texts_{};
    QSpinBox* copies_ = nullptr;
    QLineEdit* batch_ = nullptr;
    QLabel* first_ = nullptr;
    QLabel* second_ = nullptr;
    QLabel* last_ = nullptr;
};

// "Toplu Güncelle": the symbology or one text of every listed row.
class Trbc_toplu_F : public ui::Screen {
    Q_OBJECT
public:
    Trbc_toplu_F(core::TData& data, const std::array<QString, 10>& captions, QWidget* parent = nullptr);

    QComboBox* symbologyBox() const { return symbology_; }
    QLineEdit* textEdit(int n) const { return texts_[static_cast<size_t>(n - 1)]; }
    void applySymbology();
    void applyText(int n);
    // "Stok Kartından Otomatik Güncelle"; the dialog closes.
    void refreshFromStock();

private:
    core::TData& data_;
    QComboBox* symbology_ = nullptr;
    bool symbologyPicked_ = false;
    std::array<QLineEdit*, 10> texts_{};
};

// "Toplu Barkod Sil": the listed or the ticked rows.
class Tbarkodsil_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tbarkodsil_F(core::TData& data, QWidget* parent = nullptr);
    void deleteListed();
    void deleteTicked();

private:
    core::TData& data_;
};

// Stok > "Çoklu Barkod Yazdır": the label group open around the list.
void openLabelList(core::TData& data, QWidget* parent, std::function<void(qint64 labelNo)> showCard,
                   std::function<bool()> findStock);

} // namespace labels
