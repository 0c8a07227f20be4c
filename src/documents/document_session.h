#pragma once

// A document open in its kind's buffers, and what it was opened for. open(kind, request) empties
// the buffers and fills them for the request: a new document or the saved one current in the
// kind's saved table, on a side, for a purpose. The session is what the kind's rules ask while the
// document is open (is it new, which side, is it a return); save, cancel and remove end it through
// the engine (documents/buffer_engine.h). A run that fails leaves the session open with the
// user's document, as the engine leaves the buffers.
//
// One session per kind is open at a time, as a kind has one pair of buffers.

#include <memory>

#include "documents/document_mode.h"

namespace core {
class TData;
}

namespace documents {

struct DocumentDescription;
class DocumentKind;

// The direction of a document that has two: an invoice's sales or purchase side, a production's
// making (Sales) or taking apart (Purchase) as its header's UR_TURU says.
enum class Side {
    Sales,
    Purchase,
};

// What a document is opened for, as its opener (a menu, a form, a transfer) asks for it.
enum class Purpose {
    Normal,
    Return,    // a return: a new invoice takes the return state word, the finder its return box
    Batch,     // the invoice a batch invoice form builds from its waybills
    Order,     // the purchase invoice of an order of marked stock cards
    ShopOrder, // the invoices of web-shop orders
    Automatic, // the invoices of a transfer file
};

struct DocumentRequest {
    DocumentMode document = DocumentMode::New; // New, or Edit: the saved document current in the saved table
    Side side = Side::Sales;
    Purpose purpose = Purpose::Normal;
};

class DocumentSession {
public:
    DocumentSession(std::unique_ptr<DocumentKind> kind, core::TData& data, const DocumentRequest& request);
    ~DocumentSession();
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    const DocumentRequest& request() const { return request_; }
    // New or Edit; None for a session adopting buffers filled without an open (see adopt).
    DocumentMode mode() const { return request_.document; }
    bool sales() const { return request_.side == Side::Sales; }
    bool isFor(Purpose purpose) const { return request_.purpose == purpose; }
    DocumentKind& kind() const { return *kind_; }

    // The buffers written back as one document.
    void save();
    // The buffers dropped; the saved document stays as it was.
    void cancel();
    // The saved document deleted (a new one never saved leaves nothing to delete), the buffers
    // emptied.
    void remove();

private:
    void finish(SaveAction action);

    std::unique_ptr<DocumentKind> kind_;
    core::TData& data_;
    DocumentRequest request_;
};

// Opens a document of the kind for the request into its buffers. An open session of the kind is
// replaced. The session is registered before the buffers are filled: the kind's rules that run
// while they are filled read it.
DocumentSession& open(const DocumentDescription& kind, core::TData& data, const DocumentRequest& request);

// The kind's open session; nullptr while none is open.
DocumentSession* session(const DocumentDescription& kind);

// The kind's open session, or a session over the buffers as they are (filled by a caller without
// an open) for the request: what a run over the buffers is a call on.
DocumentSession& sessionOrAdopt(const DocumentDescription& kind, core::TData& data, const DocumentRequest& request);

// The mode of the kind's open session (None while none is open).
DocumentMode openMode(const DocumentDescription& kind);

// True while the kind's open session is for the purpose.
bool openFor(const DocumentDescription& kind, Purpose purpose);

} // namespace documents
