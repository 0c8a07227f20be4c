#pragma once

// The quick barcode panel "Panel_BarkodNumarasindenStokBul" of a document screen: "Barkod
// Numarası :", the edit "Edit_barkod" (Enter stays in it and finds) and "Bul && Ekle", in one row
// the screen may add its own buttons to. Its switch "Label_barkod_paneli" in the status bar shows
// or hides it on a click, as F12 does (`toggle`): hidden, the switch reads "Barkod Okuyucu (F12)";
// shown again, the panel comes to the front, the switch reads its shown text and the edit has the
// focus.

#include <QFrame>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace documents {

class BarcodePanel : public QFrame {
public:
    // `find` runs for Enter in the edit and for "Bul && Ekle", its errors reported.
    explicit BarcodePanel(std::function<void()> find, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QPushButton* findButton() const { return find_; }
    QHBoxLayout* row() const { return row_; }

    // The switch for the status bar, reading `shownText` while the panel shows.
    QLabel* newSwitch(const QString& shownText = QStringLiteral("Paneli Gizle (F12) "));
    QLabel* switchLabel() const { return switch_; }

    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* row_;
    QLineEdit* edit_;
    QPushButton* find_;
    QLabel* switch_ = nullptr;
    QString shownText_;
};

} // namespace documents
