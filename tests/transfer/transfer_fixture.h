#pragma once

// A company for the transfer tests (the invoice tests' company: own currency "TL", USD and EUR),
// with the transfer screen's flag set for the test's lifetime, and helpers to read its rows.

#include <QDir>
#include <QFile>
#include <QString>

#include "../invoices/invoice_fixture.h"
#include "platform/app_state.h"
#include "transfer/transfer_state.h"

namespace kvtest {

class TransferTest : public InvoiceTest {
protected:
    TransferTest() : screenOpen_(transfer::transfer_ekrani_acik) {}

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

private:
    platform::FlagGuard screenOpen_;
};

} // namespace kvtest
