#pragma once

// A company for the transfer tests (the invoice tests' company: own currency "TL", USD and EUR),
// with the transfer screen's flag set for the test's lifetime, and helpers to read its rows.

#include <QDir>
#include <QFile>
#include <QString>

#include "../invoices/invoice_fixture.h"
#include "core/rule_context.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "transfer/transfer_state.h"

namespace kvtest {

class TransferTest : public InvoiceTest {
protected:
    // The transfer screen is shown for the guard's lifetime: the rules and the invoice screens work
    // the transfer's way.
    struct ScreenShown {
        platform::ScopedValue<bool> rules;
    };
    static ScreenShown screenShown()
    {
        return {platform::ScopedValue<bool>(core::ruleContext().branchTransfer, true)};
    }

    // Adds a company, makes it active, opens its tables and gives it the invoice tests' settings.
    void switchToNewCompany(const QString& code, const QString& name);

    // Runs `sql` on the active company with `values` bound.
    void exec(const QString& sql, const QVariantList& values = {});
    QString text(const QString& sql, const QVariantList& values = {});

    QString programPath(const QString& name) const { return QDir(program.programFolder()).filePath(name); }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeReceived(const QByteArray& bytes);

    // The stored balances agree with the movements, for accounts and stock.
    void expectBalancesMatchMovements();

    // The active company's database (the fixture's own follows only the company it made first).
    db::Database active() { return data().cari().database(); }
    double number(const QString& sql, const QVariantList& values = {});
    int rows(const QString& sql, const QVariantList& values = {}) { return int(number(sql, values)); }

    // An account movement and a stock movement through their views, as the movement screens write.
    void addAccountMovement(const QString& accountCode, const QString& code, double amount, bool debit);
    void addStockMovement(const QString& cardCode, const QString& code, double quantity, bool out, int depot = 0,
                          const QString& colour = {});
};

} // namespace kvtest
