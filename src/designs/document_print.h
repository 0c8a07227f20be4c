#pragma once

// The print commands of the invoice screens: an invoice, waybill, quote or information sheet of the
// current invoice through the active design of its kind, to the preview, the printer or a PDF file.

#include <QString>
#include <functional>

class QWidget;

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace designs {

enum class DocumentOutput {
    Print,   // the preview, or straight to the printer when the company prints without preview
    Pdf,     // a PDF file in a folder the user chooses
    Printer, // straight to the printer, whatever the preview settings (the sheet after a saved sale)
};

// What the print commands open; an empty one is not offered.
struct PrintServices {
    std::function<void(int kind)> openDesigner;       // the designer of the kind
    std::function<void(int kind)> chooseActiveDesign; // the active design chooser over the kind's designs
    // The folder for PDF files, offered the last one chosen; empty when the user gives none.
    std::function<QString(const QString& remembered)> pdfFolder;
};

// Prints the current invoice of `fatura` as a document of `kind` (0 invoice, 40 waybill, 60 quote,
// 80 information sheet). `sales` says which screen asks: the purchase screen always previews.
// A company without any design gets the default ones first. Returns true when printed.
bool printDocument(core::TData& data, int kind, DocumentOutput output, bool sales, QWidget* parent,
                   const PrintServices& services);

// The PDF file's name for the current invoice: "fatura_" and the trade title, or when that is
// shorter than 2 characters the name, "_" and the surname; made safe, with ".pdf".
QString pdfFileName(const db::Table& invoice);
// A file name that stays a file name in any folder: separators, "..", control and reserved
// characters go, reserved device names are prefixed, the length is bounded; never empty.
QString safeFileName(const QString& name, const QString& fallback = QStringLiteral("fatura"));

// The folder the last PDF went to.
QString rememberedPdfFolder();
void rememberPdfFolder(const QString& folder);

} // namespace designs
