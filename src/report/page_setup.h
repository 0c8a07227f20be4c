#pragma once

// The paper a report is laid out on: a standard paper by name or a custom size, the orientation and
// the margins, all in millimetres.

#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace report {

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

// The standard paper names (compared without regard to case): A3, A4, A4Small, A5, B4, B5, CSheet,
// Default, DSheet, Env9, Env10, Env11, Env12, Env14, ESheet, Executive, Folio, Ledger, Legal, Letter,
// LetterSmall, Note, qr10x14, qr11x17, Quarto, Statement, Tabloid; and "Custom" for a size of one's own.
// "Default" is the printer's current paper (A4 where there is no printer, as for PDF files).
QStringList standardPaperNames();

// The paper of a standard name; nullopt for "Default", "Custom" and names not in the list.
std::optional<QPageSize> standardPaperSize(const QString& name);

// The part of its page setup a printer did not take.
enum class PageRefusal { PaperSize, PaperSource, Orientation };

struct PageSetup {
    QString paperName = QStringLiteral("A4"); // a standard name, "Custom" or "Default"; unknown: A4
    QSizeF customSizeMm;                      // width × height of a "Custom" paper
    Orientation orientation = Orientation::Portrait;
    Margins marginsMm;
    // The printer's paper source (bin) by name, applied where the printer offers it (outputs.h,
    // paperSourceOf); a PDF file has no paper source.
    QString paperSource = QStringLiteral("Auto");
    // Told, once for each part, when the printer of a preview or a print does not take the paper
    // size, the paper source or the orientation; the output goes on with the printer's own. Empty:
    // nothing is told.
    std::function<void(PageRefusal)> refused;

    bool isCustom() const;
    bool usesPrinterPaper() const; // "Default"

    // The paper; printerPaper stands for "Default" (A4 when not given).
    QPageSize pageSize(const std::optional<QPageSize>& printerPaper = std::nullopt) const;
    // Width × height as printed, the orientation applied.
    QSizeF paperSizeMm(const std::optional<QPageSize>& printerPaper = std::nullopt) const;
};

} // namespace report
