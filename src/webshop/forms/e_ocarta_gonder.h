#pragma once

// Te_ocarta_gonder_F: "Siteye Bilgi Gönder". The pages "Aktarım Ayarları" (what to send, the web
// path of pictures, the criteria), "Kayıt Monitörü" (the program rows of the last pass beside the
// shop's products), "Araçlar" (the cards that share a code; emptying the shop's products) and
// "Sorgu Detayı" (the last product update's statement). The pass itself is webshop::runSendPass.

#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace core {
class TData;
}

namespace webshop {

struct SendOptions;

class Te_ocarta_gonder_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Te_ocarta_gonder_F(core::TData& data, QWidget* parent = nullptr);
    ~Te_ocarta_gonder_F() override;

    SendOptions optionsFromFields() const;
    // "Sanal Mağazaya Bilgi Gönder".
    void oxButton_sm_gonderClick();
    // "Stok Kodu Aynı Olan Ürünleri Bul": true when cards share a code.
    bool Button_stokkodu_ayni_olanlarClick();
    // "Sanal Mağazadaki Stokları Sil".
    void Button1Click();

    QCheckBox* check(const QString& name) const;
    QTabWidget* pages() const { return pages_; }
    QTableWidget* programList() const { return programList_; }
    QTableWidget* shopList() const { return shopList_; }

private:
    QWidget* settingsPage();
    QWidget* monitorPage();
    QWidget* toolsPage();
    void storeSettings() const;
    void restoreSettings();

    core::TData& data_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* webPath_ = nullptr;
    QCheckBox* allLastChange_ = nullptr;
    QDateEdit* lastChangeFrom_ = nullptr;
    QDateEdit* lastChangeTo_ = nullptr;
    QCheckBox* allRecorded_ = nullptr;
    QDateEdit* recordedFrom_ = nullptr;
    QDateEdit* recordedTo_ = nullptr;
    QCheckBox* allCode_ = nullptr;
    QLineEdit* code_ = nullptr;
    QCheckBox* allGroup_ = nullptr;
    QComboBox* group_ = nullptr;
    QTableWidget* programList_ = nullptr;
    QTableWidget* shopList_ = nullptr;
    QTableWidget* sharedList_ = nullptr;
    QPlainTextEdit* statement_ = nullptr;
    QLabel* warning_ = nullptr;
    QLabel* step_ = nullptr;
    QLabel* item_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* send_ = nullptr;
};

} // namespace webshop
