#pragma once

// Te_entegre_ayar_F: the web-shop settings ("OpenCart Ayarları"). Under the upper page "opencart":
// "Genel Ayarlar" (the shop database's connection: server, port or socket, database, user, the
// password kept in the secret store, TLS files; the connection test; "Alan Ekleyin" for the link
// columns of oc_product), "Resim Ayarları" (shown first; renames the stock cards' picture files
// after their codes) and "Alan Eşleştirme" (the mapping table e_entegre, shown read-only).

#include "ui/screen.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace core {
class TData;
}
namespace db {
class DataSource;
}

namespace webshop {

struct ShopSettings;

class Te_entegre_ayar_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Te_entegre_ayar_F(core::TData& data, QWidget* parent = nullptr);
    ~Te_entegre_ayar_F() override;

    ShopSettings settingsFromFields() const;
    // "Kaydet": the settings and, when typed, the password (into the secret store).
    bool saveSettings();
    // "Test": opens the connection with the fields' values.
    void testConnection();
    // "Alan Ekleyin".
    void Button3Click();
    // "Resim Dosyalarının İsmini Stok kodu Olarak Güncelle".
    void Button4Click();
    // "Filtrele"; "Tümü" empties the boxes first.
    void filterMapping();

    QTabWidget* pages() const { return pages_; }
    QPlainTextEdit* resultBox() const { return result_; }

private:
    QWidget* generalPage();
    QWidget* picturePage();
    QWidget* mappingPage();
    void loadFields();

    core::TData& data_;
    db::DataSource* mappingSource_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* socket_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* tls_ = nullptr;
    QLineEdit* tlsCa_ = nullptr;
    QLineEdit* tlsCert_ = nullptr;
    QLineEdit* tlsKey_ = nullptr;
    QLineEdit* orderStatuses_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    std::vector<QLineEdit*> filters_;
};

} // namespace webshop
