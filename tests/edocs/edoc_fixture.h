#pragma once

// A program folder whose active company is set up for e-documents (identity, address, own currency
// "TL"), the two envelope templates installed beside the program as the build installs them, and
// helpers to store accounts and saved invoices whose totals the invoice arithmetic computed.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <vector>

#include "../support/program_folder_fixture.h"
#include "edocs/invoice_document.h"

namespace kvtest {

struct EdocLine {
    QString name;
    double quantity = 1;
    double price = 0; // own price, or the foreign price when the invoice is priced in a currency
    double vat = 20;
    double discount = 0;
    QString unit = QStringLiteral("C62");
    QString exemptionCode = {};
    QString exemptionReason = {};
    QString note = {};
};

struct EdocInvoice {
    QString entryType = QStringLiteral("E - Fatura");
    QString type = QStringLiteral("SATIS");
    QString vatMode = QStringLiteral("Hariç");
    QString eId;
    QString uuid;
    QDate date = QDate(2026, 3, 2);
    QTime time = QTime(10, 15, 0);
    double footerPercent = 0; // bottom-of-invoice discount, on when not 0
    QString withholding = {}; // withholding % text, on when not empty
    QString currency = {};    // priced in this currency when set
    double rate = 0;
    QString person = QStringLiteral("Şirket");
    QString taxNumber = QStringLiteral("1234567801");
    QString email = {};
    QString evrakNo = {};
    QString waybillNo = {};
    QDate waybillDate = {};
    double account = 0;     // CARINO
    QVariantMap extra = {}; // further header fields
    int decimals = 2;       // the company's own and foreign amount decimals (NUMBER12, NUMBER13)
    std::vector<EdocLine> lines;
};

class EdocTest : public ::testing::Test {
protected:
    EdocTest();

    db::Database company() { return program.companyDatabase(); }
    db::Database root() { return program.rootDatabase(); }

    // Sets fields of the active company's row.
    void setCompany(const QVariantMap& fields);
    double addAccount(const QVariantMap& fields);
    // Stores a saved invoice with its lines; its totals come from the invoice arithmetic. Returns its key.
    double addInvoice(const EdocInvoice& invoice);
    // One stored column of an invoice.
    QVariant invoiceValue(double fatno, const QString& column);

    ProgramFolderFixture program;
};

// The stored folder of peers (the official UBL-TR package) and of this folder's fixtures.
QString peersFolder();
QString edocFixtures();

} // namespace kvtest
