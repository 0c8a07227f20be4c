// Saving an edited invoice back writes only the lines that changed, were added or were removed,
// and every line a changed header value reaches; what it leaves in every table is what writing
// every line again leaves, byte for byte.

#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <map>
#include <sqlite3.h>

#include "../support/statement_log.h"
#include "db/transaction.h"
#include "documents/buffer_engine.h"
#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Every row of every table of a database, each value with its storage class and, for a real, all
// its bits: two dumps are equal only when the tables are equal byte for byte, but for the moment of
// the latest post a card's own rules stamp from the clock (to the second): two saves made a second
// apart stamp two moments, and a card whose line is left alone keeps the moment of its last post.
using Dump = std::map<QString, QStringList>;

bool clockStamp(const QString& table, const char* column)
{
    return (table == QLatin1String("stok") || table == QLatin1String("cari"))
        && (qstrcmp(column, "DATE1") == 0 || qstrcmp(column, "TIME1") == 0);
}

Dump dumpTables(sqlite3* db)
{
    Dump dump;
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_stat%'", -1,
                       &tables, nullptr);
    QStringList names;
    while (sqlite3_step(tables) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
    sqlite3_finalize(tables);
    for (const QString& name : names) {
        sqlite3_stmt* rows = nullptr;
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(name).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr) != SQLITE_OK)
            continue;
        QStringList& lines = dump[name];
        while (sqlite3_step(rows) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                if (clockStamp(name, sqlite3_column_name(rows, i))) {
                    values << QStringLiteral("stamp");
                    continue;
                }
                switch (sqlite3_column_type(rows, i)) {
                case SQLITE_NULL: values << QStringLiteral("null"); break;
                case SQLITE_INTEGER: values << QStringLiteral("i%1").arg(sqlite3_column_int64(rows, i)); break;
                case SQLITE_FLOAT: {
                    const double d = sqlite3_column_double(rows, i);
                    quint64 bits = 0;
                    std::memcpy(&bits, &d, sizeof bits);
                    values << QStringLiteral("r%1").arg(bits, 16, 16, QLatin1Char('0'));
                    break;
                }
                default:
                    values << QStringLiteral("t")
                            + QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(rows, i)),
                                                           sqlite3_column_bytes(rows, i))
                                                    .toHex());
                }
            }
            lines << values.join(QLatin1Char('|'));
        }
        sqlite3_finalize(rows);
        lines.sort();
    }
    return dump;
}

// The INSERT, UPDATE and DELETE statements of a log that write the table.
int writesOn(const kvtest::StatementLog& log, const QString& table)
{
    static const QRegularExpression write(
        QStringLiteral(
            R"re(^\s*(?:INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+"?(\w+))re"),
        QRegularExpression::CaseInsensitiveOption);
    int writes = 0;
    for (const QString& sql : log.statements)
        if (const auto match = write.match(sql); match.hasMatch() && match.captured(1).toLower() == table)
            ++writes;
    return writes;
}

class SaveBack : public InvoiceTest {
protected:
    SaveBack() : editor(data()) { }

    db::Table& header() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }
    sqlite3* handle() { return database().handle(); }

    void setLine(const QString& name, const char* field, double value)
    {
        ASSERT_TRUE(lines().locate("CINSI", {name}));
        lines().edit();
        lines().fieldByName(QLatin1String(field)).setAsFloat(value);
        lines().post();
    }

    struct Outcome {
        Dump tables;
        int lineWrites = 0;
        int movementWrites = 0;
    };

    // The invoice opened, `edit` made on its buffers and the save back run inside a transaction that
    // is rolled back afterwards: the tables it left, and its writes of lines and stock movements.
    Outcome saveBack(double fatno, const std::function<void()>& edit)
    {
        Outcome outcome;
        db::Transaction undone(database());
        EXPECT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        EXPECT_TRUE(editor.editCurrent());
        edit();
        {
            kvtest::StatementLog log(handle());
            EXPECT_TRUE(editor.save());
            outcome.lineWrites = writesOn(log, "f_hrkt");
            outcome.movementWrites = writesOn(log, "s_hrkt");
        }
        outcome.tables = dumpTables(handle());
        undone.rollback();
        return outcome;
    }

    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    kvtest::InvoiceScreenShown purchaseScreen{invoices::Side::Purchase};
    invoices::InvoiceEditor editor;
};

void expectSameTables(const Dump& saved, const Dump& rewritten)
{
    for (const auto& [table, rows] : rewritten) {
        const auto it = saved.find(table);
        ASSERT_NE(it, saved.end()) << table.toStdString();
        if (it->second == rows)
            continue;
        QStringList only;
        for (const QString& row : it->second)
            if (!rows.contains(row))
                only << QStringLiteral("saved:     ") + row;
        for (const QString& row : rows)
            if (!it->second.contains(row))
                only << QStringLiteral("rewritten: ") + row;
        ADD_FAILURE() << table.toStdString() << " differs:\n" << only.join(QLatin1Char('\n')).left(4000).toStdString();
    }
    EXPECT_EQ(saved.size(), rewritten.size());
}

TEST_F(SaveBack, WritesOnlyWhatChangedAndLeavesWhatWritingEveryLineLeaves)
{
    const double ali = addAccount("Ali Bakkal");
    const double veli = addAccount("Veli Market");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");
    const double civata = addCard("Cıvata");
    const double pul = addCard("Pul");
    const auto invoiceOf = [&](const QString& currency, bool sale) {
        Invoice invoice{.sale = sale,
                        .carino = ali,
                        .lines = {{.stokno = vida, .miktar = 1, .price = 10, .cinsi = "A"},
                                  {.stokno = somun, .miktar = 2, .price = 7.35, .isk = 5, .cinsi = "B"},
                                  {.stokno = civata, .miktar = 3, .price = 1.1, .cinsi = "C"}}};
        if (!currency.isEmpty()) {
            invoice.currency = currency;
            invoice.rate = 31.25;
            for (Line& line : invoice.lines)
                line.foreign = true;
        }
        return invoice;
    };

    struct Edit {
        const char* what;
        QString currency;
        bool sale;
        std::function<void()> make;
        int lineWrites; // statements on the saved lines
    };
    const Edit edits[] = {
        {"nothing changed", {}, true, [] {}, 0},
        {"one line's quantity", {}, true, [&] { setLine("B", "MIKTAR", 5); }, 1},
        {"one line's price", {}, true, [&] { setLine("C", "KPB_FIYATI", 1.45); }, 1},
        {"a line added",
         {},
         true,
         [&] {
             ASSERT_TRUE(editor.addLine());
             lines().fieldByName("STOKNO").setAsFloat(pul);
             lines().fieldByName("CINSI").setAsString("D");
             lines().fieldByName("MIKTAR").setAsFloat(4);
             lines().fieldByName("KPB_FIYATI").setAsFloat(0.3);
             lines().post();
         },
         1},
        {"a line removed",
         {},
         true,
         [&] {
             ASSERT_TRUE(lines().locate("CINSI", {"B"}));
             boxes->expectMessage(ui::Answer::Yes,
                                  {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
             ASSERT_TRUE(editor.deleteLine());
         },
         1},
        {"the header's special code (no line reads it)",
         {},
         true,
         [&] { header().fieldByName("OZKOD1").setAsString("Bayi"); },
         0},
        // A purchase sets its cards' purchase price from its lines; a save that writes no line sets
        // it as writing every line would.
        {"a purchase invoice's special code",
         {},
         false,
         [&] { header().fieldByName("OZKOD1").setAsString("Bayi"); },
         0},
        {"the header's date", {}, true, [&] { header().fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 9)); }, 3},
        {"the header's account",
         {},
         true,
         [&] {
             ASSERT_TRUE(data().cari().locate("AUTO_CARINO", {veli}));
             header().fieldByName("CARINO").setAsFloat(veli);
             header().fieldByName("CARIKODU").setAsString(data().cari().fieldByName("CARIKODU").asString());
             header().fieldByName("ADI").setAsString(data().cari().fieldByName("ADI").asString());
         },
         3},
        {"the rate", "USD", true, [&] { header().fieldByName("SATIS_KURU").setAsFloat(32.5); }, 3},
        // The footer discount lives in the header's totals: no line row or movement carries it.
        {"the footer discount",
         {},
         true,
         [&] {
             header().fieldByName("FAT_ALTI_ISK").setAsBoolean(true);
             header().fieldByName("FAT_ALTI_ISK_YUZDE").setAsFloat(10);
         },
         0},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const double fatno = saveInvoice(invoiceOf(edit.currency, edit.sale));
        const Outcome saved = saveBack(fatno, edit.make);
        Outcome rewritten;
        {
            FlagGuard everyLine(documents::writeEveryLine);
            rewritten = saveBack(fatno, edit.make);
        }
        expectSameTables(saved.tables, rewritten.tables);
        EXPECT_EQ(saved.lineWrites, edit.lineWrites);
        EXPECT_EQ(saved.movementWrites, edit.lineWrites) << "each line written moves its stock movement";
        EXPECT_GE(rewritten.lineWrites, 3) << "the reference writes every line";
    }
}

} // namespace
} // namespace kvtest
