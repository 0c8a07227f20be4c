#pragma once

// Te_entegre_ayar_F: the web-shop settings ("OpenCart Ayarları"). Under the upper page "opencart":
// "Genel Ayarlar" (the shop database's connection: server, port or socket, database, user, the
// password kept in the secret store, TLS files; the connection test; "Alan Ekleyin" for the link
// columns of oc_product), "Resim Ayarları" (shown first; renames the stock cards' picture files
// after their codes) and "Alan Eşleştirme" (the mapping table e_entegre, shown read-only; "Alan
// Listele" offers the fields of the row's program table in its program-field column). While the
// screen is open on "opencart", a new mapping row starts as an "opencart" row of today, a "String"
// shop field, neither side required, in the tables chosen in the filter row.

#include <functional>
#include <vector>

#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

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
    // "Alan Listele": the field names of the current row's program table become the choices of
    // the program-field column.
    void Button1Click();

    ui::DbGrid* mappingGrid() const { return mappingGrid_; }
    QLineEdit* filterBox(int i) const { return filters_[static_cast<size_t>(i)]; }

    QTabWidget* pages() const { return pages_; }
    QPlainTextEdit* resultBox() const { return result_; }
    QComboBox* filterChoices(int i) const { return filterBoxes_[static_cast<size_t>(i)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* generalPage();
    QWidget* picturePage();
    QWidget* mappingPage();
    void loadFields();
    void newMappingRow(db::Table& table);

    core::TData& data_;
    db::DataSource* mappingSource_ = nullptr;
    QTabWidget* upper_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* mappingGrid_ = nullptr;
    std::function<void(db::Table&)> previousAfterInsert_;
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
    std::vector<QLineEdit*> filters_;   // the line edits of the filter boxes
    std::vector<QComboBox*> filterBoxes_;
};

} // namespace webshop
