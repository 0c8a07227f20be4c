#pragma once

// The rules behind the label list "TOPLU BARKOD İŞLEMLERİ" and its batch tools, apart from the
// screens: the list's filter (typed terms with their text, values bound), the labels of the listed
// rows, the bulk ticks, copies, symbology and texts, the serial creation and the bulk delete.
// "Listed" always means the rows bar_bilgi shows under its current filter.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "labels/sheet_builder.h"

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace ui {
class CriteriaBuilder;
}

namespace labels {

// The list's criteria as typed (an empty one adds nothing).
struct LabelListCriteria {
    QString autoFrom, autoTo;      // AUTO_BARBILGI_NO bounds, digits only
    QString symbology;             // Formati, exactly
    QString group;                 // Grubu, exactly
    QString number;                // Numarasi begins with
    std::array<QString, 10> texts; // YAZI_METNI_n begins with
    QString stockNo;               // NUMBER10, exactly
    int selection = 0;             // 0 any, 1 "Seçilenler", 2 "Seçilmeyenler"
};

// The criteria as filter terms, in the list's order (text comparisons follow the view's case rule).
void buildLabelFilter(ui::CriteriaBuilder& builder, const LabelListCriteria& criteria);

// The listed rows from the first, each walked once by its key (`work` may move the view).
void forEachListed(db::Table& list, const std::function<void(db::Table&)>& work);

// Bulk changes of the listed rows, in one transaction; the two other
// views of the list are refreshed once afterwards (also after a failure).
void tickListed(core::TData& data, bool ticked);
void setListedCopies(core::TData& data, int copies);
// Copies of 1 where the copies field is empty (a stored 0 stays 0).
void fillEmptyCopies(core::TData& data);
void setListedSymbology(core::TData& data, const QString& symbology);
// Text n (1..10) of every listed row; an empty value empties it.
void setListedText(core::TData& data, int n, const QString& value);

// "Stok Kartından Otomatik Güncelle": every listed row made from a stock card (NUMBER10 names an
// existing card) takes the card's texts again: the card's first barcode (empty without one), the
// company's label name, the name, both sales prices with their currency, the plain purchase price,
// code, group, type, special code 1 and the company's web address. Rows typed by hand stay as they
// are. The rows written.
int refreshListedFromStock(core::TData& data);

// The labels of the listed rows in order, each for its copies (an empty copies field counts 1),
// and their sum.
std::vector<LabelRecord> listedLabels(db::Table& list);
int labelTotal(const std::vector<LabelRecord>& records);

// Serial creation: record i's number is start + step × i in its shortest decimal form, padded on
// the left with "0" to `digits` characters (a longer number is never cut), between prefix and
// suffix.
struct SerialRun {
    QString prefix = QStringLiteral("C");
    double start = 10001;
    int digits = 5;
    QString suffix;
    double step = 1;
    int count = 20;
    QString symbology; // empty: the new rows keep "Code 128"
    std::array<QString, 10> texts;
    int copies = 1;
    QString batch; // Grubu of every new row
};
QString serialNumber(const SerialRun& run, int index);
// The first number as the user typed the start ("1. Barkod No", the batch label).
QString firstSerialNumber(const QString& prefix, const QString& typedStart, int digits, const QString& suffix);
// Writes the run (one transaction); `progress` is told each row's ordinal from 1. The rows written.
int createSerialLabels(core::TData& data, const SerialRun& run, const std::function<void(int)>& progress = {});

// Bulk delete asking no question per row, in one transaction: every listed row, or the ticked ones. The
// rows deleted.
int deleteListed(core::TData& data, bool tickedOnly);

} // namespace labels
