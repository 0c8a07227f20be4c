/*
 * Resolves a paper name to a page size through a fixed table, ignoring case. PageSetup tries a
 * usable custom size first, then the printer's paper for "Default", then the table, and ends at A4
 * when none of them fits, so a layout has a paper whatever the name says. Orientation plays no
 * part in the lookup; paperSizeMm applies it last.
 */
#include "report/page_setup.h"

#include <array>

namespace report {

namespace {

struct Paper {
    const char* name;
    double width;
    double height;
    QPageSize::Unit unit;
};

// Sizes as the Windows paper codes of the same names define them.
constexpr std::array<Paper, 25> kPapers = {{
    {"Letter", 8.5, 11, QPageSize::Inch},       {"LetterSmall", 8.5, 11, QPageSize::Inch},
    {"Tabloid", 11, 17, QPageSize::Inch},       {"Ledger", 17, 11, QPageSize::Inch},
    {"Legal", 8.5, 14, QPageSize::Inch},        {"Statement", 5.5, 8.5, QPageSize::Inch},
    {"Executive", 7.25, 10.5, QPageSize::Inch}, {"A3", 297, 420, QPageSize::Millimeter},
    {"A4", 210, 297, QPageSize::Millimeter},    {"A4Small", 210, 297, QPageSize::Millimeter},
    {"A5", 148, 210, QPageSize::Millimeter},    {"B4", 257, 364, QPageSize::Millimeter}, // JIS
    {"B5", 182, 257, QPageSize::Millimeter},                                             // JIS
    {"Folio", 8.5, 13, QPageSize::Inch},        {"Quarto", 215, 275, QPageSize::Millimeter},
    {"qr10x14", 10, 14, QPageSize::Inch},       {"qr11x17", 11, 17, QPageSize::Inch},
    {"Note", 8.5, 11, QPageSize::Inch},         {"Env9", 3.875, 8.875, QPageSize::Inch},
    {"Env10", 4.125, 9.5, QPageSize::Inch},     {"Env11", 4.5, 10.375, QPageSize::Inch},
    {"Env12", 4.75, 11, QPageSize::Inch},       {"Env14", 5, 11.5, QPageSize::Inch},
    {"CSheet", 17, 22, QPageSize::Inch},        {"DSheet", 22, 34, QPageSize::Inch},
}};

// Stands outside kPapers, so code that walks the array has to deal with it separately, as
// findPaper and standardPaperNames do.
constexpr Paper kESheet = {"ESheet", 34, 44, QPageSize::Inch};

const Paper* findPaper(const QString& name)
{
    for (const Paper& p : kPapers)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    if (name.compare(QLatin1String(kESheet.name), Qt::CaseInsensitive) == 0)
        return &kESheet;
    return nullptr;
}

QPageSize a4()
{
    return QPageSize(QPageSize::A4);
}

} // namespace

QStringList standardPaperNames()
{
    QStringList names;
    for (const Paper& p : kPapers)
        names << QLatin1String(p.name);
    // "Default" is added by hand because it has no size of its own; "Custom" is not listed.
    names << QLatin1String(kESheet.name) << QStringLiteral("Default");
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::optional<QPageSize> standardPaperSize(const QString& name)
{
    const Paper* p = findPaper(name);
    if (!p)
        return std::nullopt;
    // Compares the table's spelling, not the caller's, so "a4" arrives here as "A4". Both names
    // give Qt's predefined A4 instead of a size built from numbers.
    if (QLatin1String(p->name) == QLatin1String("A4") || QLatin1String(p->name) == QLatin1String("A4Small"))
        return a4();
    // ExactMatch keeps Qt from replacing the size with a standard one that is merely close.
    return QPageSize(QSizeF(p->width, p->height), p->unit, QLatin1String(p->name), QPageSize::ExactMatch);
}

bool PageSetup::isCustom() const
{
    return paperName.compare(QStringLiteral("Custom"), Qt::CaseInsensitive) == 0;
}

bool PageSetup::usesPrinterPaper() const
{
    return paperName.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0;
}

QPageSize PageSetup::pageSize(const std::optional<QPageSize>& printerPaper) const
{
    // A "Custom" paper with a zero or negative side falls through: it is not "Default" and not in
    // the table, so it ends as A4.
    if (isCustom() && customSizeMm.width() > 0 && customSizeMm.height() > 0)
        return QPageSize(customSizeMm, QPageSize::Millimeter, QStringLiteral("Custom"), QPageSize::ExactMatch);
    if (usesPrinterPaper())
        return printerPaper && printerPaper->isValid() ? *printerPaper : a4();
    return standardPaperSize(paperName).value_or(a4());
}

QSizeF PageSetup::paperSizeMm(const std::optional<QPageSize>& printerPaper) const
{
    const QSizeF size = pageSize(printerPaper).size(QPageSize::Millimeter);
    // A4 in landscape gives 297 × 210.
    return orientation == Orientation::Landscape ? size.transposed() : size;
}

} // namespace report
