#pragma once

// The e-document screen as the sales invoice screen reaches it: the program installs the two
// openers (the e-document subsystem's); while none is installed the commands stay disabled.

#include <QString>
#include <QStringList>
#include <QVariantMap>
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
    // The checks on the invoice's content as the screen shows it (lines and their e-unit codes,
    // tax number, title or name, internet-sale fields), run before the command asks to save:
    // `header` holds the header's fields as texts, `units` and `unitNames` the lines' E_BIRIM_KOD
    // and BIRIM in the lines' order.
    std::function<Refusal(const QVariantMap& header, const QStringList& units, const QStringList& unitNames)>
        checkContent;
    // Sends the invoice: the e-document screen; `invoiceChanged` refreshes the invoice shown.
    std::function<void(double fatno, QWidget* parent, const std::function<void()>& invoiceChanged)> send;
    // "E-Fatura Kullanıcı Mı ? Sorgula..": asks about the invoice's tax number.
    std::function<void(double fatno, QWidget* parent)> userQuery;
};

void setEDocumentCommands(EDocumentCommands commands);
const EDocumentCommands& eDocumentCommands();

} // namespace invoices
