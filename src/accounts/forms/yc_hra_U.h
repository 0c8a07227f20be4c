#pragma once

// The statement print Tyc_hra_F: the detailed statement as the statement lists it (`c_hrkt_4` as
// filtered and sorted, with the running balance of the listing), A4 portrait. Title band with the
// company line, the account's name and trade title; the carry-over rows with their caption
// ("dd.mm.yyyy Tarihine ; Saat hh:mm:ss İtibarıyla ;"); one row per movement (debit and credit in
// separate columns when the company asks for it), the description or the invoice's footer discount
// and rate, and the invoice's lines under an invoice movement unless the print is made without them
// (`invoiceLines` false: the user declined them); the general totals per currency at the end. The same layout is
// printed by the serial print. The statement's preview and PDF go through the statement's layout
// file instead (accounts/statement_layout.h): the company's working copy, filled the same way.

#include <QString>
#include <memory>

#include "report/dataset_row_source.h"
#include "report/report.h"

namespace core {
class TData;
}

// What the statement's last listing was: its account and its start moment (dd.MM.yyyy and
// HH:mm:ss, empty when none), which the print's title and carry-over caption show.
struct StatementListing {
    double account = 0;
    QString startDate;
    QString startTime;
};

class Tyc_hra_F {
public:
    enum class Engine {
        BuiltIn,    // the layout built here (serial printing)
        LayoutFile, // the company's statement layout file (preview, PDF)
    };
    Tyc_hra_F(core::TData& data, StatementListing listing, Engine engine = Engine::BuiltIn, bool invoiceLines = true);
    ~Tyc_hra_F();

    report::Report& report() { return report_; }
    // False when the layout file could not be had; the user has been told and nothing prints.
    bool ready() const { return ready_; }

private:
    void buildBuiltIn();
    void buildFromLayoutFile();

    core::TData& data_;
    StatementListing listing_;
    bool invoiceLines_ = true;
    bool ready_ = true;
    report::Report report_;
    std::unique_ptr<report::DataSetRowSource> rows_;
    bool openedLines_ = false;
};

// The balance word as the statement prints it: "BORÇ" → "BORÇLU", "ALACAK" → "ALACAKLI", any
// other word unchanged (compared upper-cased).
QString printedBalanceWord(const QString& word);

// The caption of the carry-over: "<date> Tarihine ; Saat <time> İtibarıyla ;", "<date> Tarihine ;"
// or empty.
QString carryOverCaption(const QString& startDate, const QString& startTime);
