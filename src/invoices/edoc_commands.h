#pragma once

// The e-document screen as the sales invoice screen reaches it: the program installs the two
// openers (the e-document subsystem's); while none is installed the commands stay disabled.

#include <QString>
#include <functional>

class QWidget;

namespace invoices {

struct EDocumentCommands {
    // The e-document command's checks on the stored invoice: the refusal's title and text, the line
    // to make current (-1 none) and whether the header is to show its special panel; nullopt-like
    // empty text when the invoice may go.
    struct Refusal {
        QString title, text;
        int line = -1;
        bool showSpecialPanel = false;
    };
    std::function<Refusal(double fatno)> check;
    // Sends the invoice: the e-document screen; `invoiceChanged` refreshes the invoice shown.
    std::function<void(double fatno, QWidget* parent, const std::function<void()>& invoiceChanged)> send;
    // "E-Fatura Kullanıcı Mı ? Sorgula..": asks about the invoice's tax number.
    std::function<void(double fatno, QWidget* parent)> userQuery;
};

void setEDocumentCommands(EDocumentCommands commands);
const EDocumentCommands& eDocumentCommands();

} // namespace invoices
