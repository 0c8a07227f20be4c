#pragma once

// The criteria the invoice reports share. The two line reports (the invoice-line report and the
// profit and loss report) offer the same sixteen line conditions with the same edits, lists and
// clauses, and sort by the same fourteen orders; each places the conditions in its own order and
// adds its own. All three invoice reports end with the same six ranges: two amounts, the invoice
// date and time, the delivery-note date and the due date.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/report_screen.h"

class QLineEdit;
class QObject;
class QWidget;

namespace core {
class TData;
}

namespace invoices {

// "Fatura Karşılığı": what an invoice was settled with (the invoice list adds "Mahsup").
QStringList settlementKinds();

// The line reports' orders, by the invoice date unless chosen otherwise.
std::vector<ui::ReportScreen::SortItem> lineReportSortItems();
inline constexpr int kLineReportDefaultSort = 4;

struct ReportCriterion {
    QString caption;
    QWidget* widget = nullptr;
};

// The line conditions, each with its caption; the account and stock numbers carry their finder
// buttons ("BitBtn_caribul", "Cari Bul (F9)"; "buton_stok_bul", "Stok Bul (F5)").
struct LineConditions {
    ReportCriterion movementNo;   // Edit_fhno
    ReportCriterion movementCode; // Edit_fh_kodu
    ReportCriterion invoiceNo;    // Edit_fatno
    ReportCriterion account;      // Edit_carino
    ReportCriterion accountGroup; // ComboBox_cari_grubu
    ReportCriterion kind;         // ComboBox_fat_turu: Satış, Alış
    ReportCriterion stock;        // Edit_stokno
    ReportCriterion stockGroup;   // ComboBox_stok_grubu
    ReportCriterion stockKind;    // ComboBox_stok_turu
    ReportCriterion settlement;   // ComboBox_isl_tur
    ReportCriterion documentNo;   // Edit_evrak_no
    ReportCriterion posted;       // ComboBox_muhasebelendi: Evet, Hayır
    ReportCriterion priceEntry;   // ComboBox_islem: Dvz, Kpb
    ReportCriterion accountSide;  // ComboBox_hesap: Dvz, Kpb
    ReportCriterion currency;     // ComboBox_dvz_smg
    ReportCriterion specialCode;  // Edit_ozkod1
};
LineConditions makeLineConditions(QObject* context, std::function<void()> findAccount, std::function<void()> findStock);

// The clauses of the line conditions in the order the filter text shows them: the document part
// (movement number up to the settlement), then the entry part (document number up to the
// special code). A report's own clauses go before, between or after them.
void addLineDocumentClauses(ui::CriteriaBuilder& b, const QWidget& screen);
void addLineEntryClauses(ui::CriteriaBuilder& b, const QWidget& screen);

// The lists of the line conditions: account groups, stock groups, stock kinds and currency symbols;
// `keepTyped` keeps what each combo showed.
void fillLineLists(const QWidget& screen, core::TData& data, bool keepTyped);

// The six ranges in a group of two columns: the own-currency and foreign amounts (CurrencyEdit_kpb1/2,
// CurrencyEdit_dvz1/2), the invoice date and time, the delivery-note date and the due date.
struct AmountRanges {
    QString ownCaption;     // "Kpb Fiyat Aralığı"
    QString foreignCaption; // "Dvz. Fiyat Aralığı"
    QString fromHint;       // "Belirtilen Fiyattan İtibaren.."
    QString toHint;         // "Belirtilen Fiyata Kadar.."
};
void addInvoiceRanges(ui::ReportScreen& screen, int group, const AmountRanges& amounts);
// Their clauses: the amounts on the two fields given, then the dates and times.
void addInvoiceRangeClauses(ui::CriteriaBuilder& b, const QWidget& screen, const QString& ownAmountField,
                            const QString& foreignAmountField);

// The finder's choice written to the criterion: the number of the account (Data.cari_2) or of the
// stock (Data.stok_2) chosen; nothing when the finder was left without a choice.
void takeFoundAccount(core::TData& data, const std::function<bool()>& finder, QLineEdit* edit);
void takeFoundStock(core::TData& data, const std::function<bool()>& finder, QLineEdit* edit);

} // namespace invoices
