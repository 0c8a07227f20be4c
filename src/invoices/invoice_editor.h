#pragma once

// The editing cycle of one invoice as the sales and purchase screens drive it, without a window:
// the document editor (documents/document_editor.h) over the invoice. Its commands by the screen's
// buttons:
//
//   "Yeni Kayıt (F4)"  startNew()      open(New): a new invoice in the buffers ("EKLE")
//   "Düzenle"          editCurrent()   open(Edit): the current invoice in the buffers ("DUZENLE")
//   "Kaydet (F2)"      save()          finish(Save)
//   "İptal (F3)"       cancel()        finish(Cancel)
//   "Sil (Ctrl+F3)"    remove()        finish(Delete): the invoice in the buffers, or the saved one
//
// Which side a new invoice is on, and what it is for, follow the open screen (screen_hooks.h).

#include "documents/document_editor.h"

namespace invoices {

class InvoiceEditor : public documents::DocumentEditor {
public:
    explicit InvoiceEditor(core::TData& data);

    bool startNew() { return open(documents::DocumentMode::New); }
    bool editCurrent() { return open(documents::DocumentMode::Edit); }
    bool save() { return finish(documents::SaveAction::Save); }
    bool cancel() { return finish(documents::SaveAction::Cancel); }
    bool remove() { return finish(documents::SaveAction::Delete); }

    // True while the buffers hold a new invoice ("EKLE") with neither an account (no account
    // chosen, no name typed) nor a line (a line being added that names no stock and no item does
    // not count): there is nothing in it to save, and leaving it uses up no number.
    bool holdsEmptyNewInvoice() const;
};

} // namespace invoices
