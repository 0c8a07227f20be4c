#pragma once

// A company for the invoice rules: own currency "TL" (small unit "Kr"), standard VAT 18, invoices
// following the selling rate, the currencies USD and EUR, the default state words, and helpers to
// add accounts and stock cards and to write saved invoices into fatura and f_hrkt through their
// views, as the save engine does.

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <functional>
#include <vector>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "documents/document_session.h"
#include "invoices/invoice_editor.h"
#include "invoices/screen_hooks.h"
#include "stock/permissions.h"
#include "stock/variant.h"

namespace kvtest {

class InvoiceTest : public ::testing::Test {
protected:
    InvoiceTest();
    ~InvoiceTest() override;

    core::TData& data() { return program.data(); }
    db::Database database() { return program.companyDatabase(); }

    struct Card {
        QString name;
        double kpbAlis = 0;
        double sales[4] = {0, 0, 0, 0}; // KPB_SATIS_1..4
        bool pricesIncludeVat = true;   // FIYATLARA_KDV_DHL_HRC
        std::optional<double> sKdv = std::nullopt;
        std::optional<double> sIsk = std::nullopt;
        std::optional<double> aKdv = std::nullopt;
        QString currency = {}; // DOVIZ_PARASIMGE with DOVIZFIYATLARINI_KULLAN
        double foreignSales[4] = {0, 0, 0, 0};
        double dovizAlis = 0;
    };
    double addCard(const Card& card);
    double addCard(const QString& name) { return addCard(Card{name}); }
    double addAccount(const QString& title, int priceLevel = 1, const QString& usualCurrency = {});
    void addCurrency(const QString& symbol);
    void addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling);
    void setCompany(const char* field, const QVariant& value);

    double scalar(const QString& sql, const QVariantList& values = {});
    int count(const QString& sql, const QVariantList& values = {}) { return int(scalar(sql, values)); }

    struct Line {
        double stokno = 0;
        double miktar = 1;
        double price = 0; // KPB_FIYATI (DVZ_FIYATI for a line held in the currency)
        double kdv = 18;
        double isk = 0;
        QString cinsi = {};
        double brut = 0;
        bool returnLine = false;
        bool foreign = false; // held in the document's currency
        stock::Variant variant = {};
    };
    struct Invoice {
        bool sale = true;
        QString hesap = QStringLiteral("Açık");
        bool l3 = true;
        bool l4 = true;
        double carino = 0;
        QDate date = QDate(2026, 3, 2);
        QTime time = QTime(10, 0);
        QString kdvMode = QStringLiteral("Dahil");
        QString giris = QStringLiteral("Fatura");
        QString fatNo = {};
        QString irsNo = {};
        QString islTur = {};
        QString currency = {}; // priced in this currency when set
        double rate = 0;
        bool accountInCurrency = false; // C_HESAP
        std::vector<Line> lines = {};
    };
    // Writes a new invoice: header, lines, final header post (in one transaction). Returns its key.
    double saveInvoice(const Invoice& invoice);
    // Opens a saved invoice's header, lets `change` edit it, reposts every line and the header.
    void resaveInvoice(double fatno, const std::function<void(db::Table&)>& change);
    void deleteInvoice(double fatno);

    // Movements an invoice wrote.
    int accountMovements(double fatno, std::optional<bool> debit = std::nullopt);
    int stockMovements(double fatno);

    // Typing through the invoice editor as the screen does. startTypedInvoice begins a new invoice
    // on the account (its number, code and title), dated 02.03.2026 10:00, with the VAT mode;
    // typeLine adds a line of the card and fills it (the price in TL, or in the invoice's currency
    // when `inCurrency`), leaving it for the caller to post; saveTypedInvoice saves and returns the
    // invoice's key.
    void startTypedInvoice(invoices::InvoiceEditor& editor, double account, const QString& vatMode);
    void typeLine(invoices::InvoiceEditor& editor, double card, const QString& name, double quantity, double vat,
        double price, bool inCurrency);
    double saveTypedInvoice(invoices::InvoiceEditor& editor);
    // The account put into the invoice buffer's header as the finder puts it: its number, code and
    // name.
    void putAccount(double carino);
    // A line of the card typed with its name, quantity and TL price, and posted.
    void typeAndPostLine(invoices::InvoiceEditor& editor, double stokno, const QString& name, double quantity,
        double price);

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;

private:
    void writeLine(const Line& line, const Invoice& invoice);
    stock::RightCheck previousRights_;
};

// Only a company without invoices of the side starts a new one when an invoice screen shows: this
// switches the automatic new invoice off for both sides.
void noAutomaticNewInvoice(core::TData& data);

// An invoice screen of the side is shown for the guard's lifetime, as the invoice rules see it: its
// hooks (which do nothing) registered, opened for the purpose.
class InvoiceScreenShown {
public:
    explicit InvoiceScreenShown(invoices::Side side, documents::Purpose purpose = documents::Purpose::Normal)
        : scope_(side, hooks_, purpose)
    {
    }

private:
    invoices::InvoiceScreenHooks hooks_;
    invoices::ScreenHooksScope scope_;
};

} // namespace kvtest
