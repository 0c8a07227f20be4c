#pragma once

// The editing cycle of one invoice as the sales and purchase screens drive it, without a window:
// each command is the dataset operation the screen's button performs, so the rights, the buffer
// hand-off, the checks and the save engine run exactly as behind the screen. A command that a
// rule refused or the user cancelled answers false; the rule has already said why.
//
//   "Yeni Kayıt (F4)"  startNew()      insert on fatura: a new invoice in the buffers ("EKLE")
//   "Düzenle"          editCurrent()   edit on fatura: the current invoice in the buffers ("DUZENLE")
//   "Kaydet (F2)"      save()          post of the header buffer ("KAYDET")
//   "İptal (F3)"       cancel()        cancel of the header buffer ("IPTAL")
//   "Sil (Ctrl+F3)"    remove()        delete of the header buffer ("SIL"), or of the saved invoice
//
// Which side a new invoice is on follows the open screen (satis_faturasi_acik, alis_faturasi_acik).

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace invoices {

class InvoiceEditor {
public:
    explicit InvoiceEditor(core::TData& data);

    // True while the buffers hold an invoice.
    bool isEditing() const;
    // The header and the lines as the screen shows them (the buffers while editing).
    db::Table& header() const;
    db::Table& lines() const;

    bool startNew();
    bool editCurrent();
    bool save();
    bool cancel();
    bool remove();

    // A new line in the line buffer (the line buffer's insert right applies), and the current
    // line's delete (its right and question apply).
    bool addLine();
    bool deleteLine();

    // True while the buffers hold a new invoice ("EKLE") with neither an account (no account
    // chosen, no name typed) nor a line (a line being added that names no stock and no item does
    // not count): there is nothing in it to save, and leaving it uses up no number.
    bool holdsEmptyNewInvoice() const;

private:
    core::TData& data_;
};

} // namespace invoices
