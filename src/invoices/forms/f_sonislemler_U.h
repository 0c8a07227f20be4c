#pragma once

// Tf_sonislemler_F, "ESKİ İŞLEMLER - TARİH SIRALI LİSTE": every sales document of the company, the
// highest invoice number first (numbers compared as text), and the next numbers to be given —
// the invoice and waybill counters of the company settings, or, when the active company is found
// in the company list, the running numbers of its e-invoice and e-archive series. A number is
// changed only with the settings right (AYAR_G): without it the boxes are read-only and "&Kaydet"
// writes nothing.

#include <vector>

#include "ui/screen.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace ui {
class DbGrid;
}

namespace invoices {

class Tf_sonislemler_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tf_sonislemler_F(core::TData& data, QWidget* parent = nullptr);
    ~Tf_sonislemler_F() override;

    ui::DbGrid* grid() const { return grid_; }
    QWidget* plainPanel() const { return plain_; }
    QWidget* eDocumentPanel() const { return eDocument_; }
    QWidget* numberBox(const QString& field) const;
    QPushButton* plainSave() const { return plainSave_; }
    QPushButton* eDocumentSave() const { return eDocumentSave_; }

    // "&Kaydet" of a panel: the numbers typed into `table` (i_ayar or isyeri) are posted when the
    // user holds the settings right, else dropped with the refusal; the form closes when saved.
    void saveNumbers(db::Table& table);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill();
    void dropUnsaved();

    core::TData& data_;
    ui::DbGrid* grid_ = nullptr;
    QGroupBox* numbers_ = nullptr;
    QWidget* plain_ = nullptr;
    QWidget* eDocument_ = nullptr;
    QPushButton* plainSave_ = nullptr;
    QPushButton* eDocumentSave_ = nullptr;
    std::vector<db::Table*> heldElsewhere_; // in edit before the form showed: left alone
    bool prepared_ = false;
};

} // namespace invoices
