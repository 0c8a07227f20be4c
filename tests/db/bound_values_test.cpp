// Values bound to statements read back exactly: NULL stays NULL and an empty or null text stays an
// empty text, texts keep their UTF-8 bytes whether they fit the statement's buffer of bound texts
// or not, a text is taken when it is bound, not when the statement runs, and a value bound again
// in a later lease reads back as bound whether it changed or not.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <sqlite3.h>

#include "db/connection.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

struct Bound {
    const char* name;
    QVariant value;
    QString type;     // typeof() of the bound value
    QByteArray bytes; // its stored bytes
};

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::vector<Bound> boundValues()
{
    const QString turkish = QStringLiteral("İĞÜŞÇÖ ığüşçö");
    const QString emoji = QString::fromUcs4(U"\U0001F600 ok");
    const QString nonCharacter(QChar(0xFFFF));
    const QString loneHigh = QString(QChar(0xD83D)) + "x";
    const QString loneLow = "x" + QString(QChar(0xDE00));
    const QString longText = repeated(turkish, 2000); // more than any statement's buffer keeps
    return {
        {"invalid", QVariant(), "null", {}},
        {"null text", QVariant(QString()), "text", {}},
        {"empty text", QVariant(QString("")), "text", {}},
        {"ascii", QVariant(QString("Depo1")), "text", "Depo1"},
        {"turkish", QVariant(turkish), "text", turkish.toUtf8()},
        {"surrogate pair", QVariant(emoji), "text", emoji.toUtf8()},
        {"non-character", QVariant(nonCharacter), "text", nonCharacter.toUtf8()},
        {"lone high surrogate", QVariant(loneHigh), "text", loneHigh.toUtf8()},
        {"lone low surrogate", QVariant(loneLow), "text", loneLow.toUtf8()},
        {"long", QVariant(longText), "text", longText.toUtf8()},
        {"date", QVariant(QDate(2024, 1, 5)), "text", "2024-01-05"},
        {"time", QVariant(QTime(9, 5, 7)), "text", "09:05:07"},
        {"invalid date", QVariant(QDate()), "text", {}},
        {"number", QVariant(2.5), "real", "2.5"},
        {"blob", QVariant(QByteArray("a\0b", 3)), "blob", QByteArray("a\0b", 3)},
    };
}

// Every value bound at once in one statement, twice (the second lease of the statement has a buffer
// grown for the first one's texts), and each value alone.
TEST(BoundValues, ReadBackExactly)
{
    testsupport::TempDatabase temp({cardTable()});
    const std::vector<Bound> values = boundValues();
    QStringList columns;
    for (std::size_t i = 1; i <= values.size(); ++i)
        columns << QStringLiteral("typeof(?%1), hex(?%1)").arg(i);
    const QString all = "SELECT " + columns.join(", ");
    for (int round = 0; round < 2; ++round) {
        db::Query query(temp.database(), all);
        for (const Bound& value : values)
            query.addBindValue(value.value);
        query.open();
        ASSERT_EQ(query.recordCount(), 1);
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(query.field(int(2 * i)).asString(), values[i].type) << values[i].name << " round " << round;
            EXPECT_EQ(query.field(int(2 * i + 1)).asString().toLatin1(), values[i].bytes.toHex().toUpper())
                << values[i].name << " round " << round;
        }
    }
    for (const Bound& value : values) {
        db::Query query(temp.database(), "SELECT typeof(?), hex(?1)");
        query.addBindValue(value.value);
        query.open();
        EXPECT_EQ(query.field(0).asString(), value.type) << value.name;
        EXPECT_EQ(query.field(1).asString().toLatin1(), value.bytes.toHex().toUpper()) << value.name;
    }
}

// A value as a view's record keeps it binds as the QVariant it was made from and gives that QVariant
// back, type and all; a null QVariant of any type is kept as a blank value.
TEST(BoundValues, RecordValuesBindAndReadBackAsTheirVariants)
{
    testsupport::TempDatabase temp({cardTable()});
    auto& connection = *temp.database().connection();
    std::vector<QVariant> variants;
    for (const Bound& bound : boundValues())
        variants.push_back(bound.value);
    variants.insert(variants.end(), {QVariant(qlonglong(-7)), QVariant(int(42)), QVariant(true), QVariant(false),
                                     QVariant(-0.0), QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7)))});
    const auto readBack = [&](auto bindOne) {
        db::detail::Statement statement = connection.prepare(QStringLiteral("SELECT typeof(?1), hex(?1)"));
        bindOne(statement);
        EXPECT_TRUE(statement.step());
        return statement.text(0) + QLatin1Char(' ') + statement.text(1);
    };
    for (const QVariant& variant : variants) {
        const db::detail::Value value(variant);
        const QString name = variant.isNull() ? QStringLiteral("null") : variant.toString();
        EXPECT_EQ(value.isNull(), variant.isNull()) << name.toStdString();
        EXPECT_EQ(readBack([&](auto& s) { s.bind(1, value); }), readBack([&](auto& s) { s.bind(1, variant); }))
            << name.toStdString();
        if (variant.isNull())
            continue;
        EXPECT_EQ(value.typeId(), variant.typeId()) << name.toStdString();
        EXPECT_EQ(value.toVariant().typeId(), variant.typeId()) << name.toStdString();
        EXPECT_EQ(value.toVariant(), variant) << name.toStdString();
    }
    const db::detail::Value typedNull{QVariant(QMetaType::fromType<QDate>())};
    EXPECT_TRUE(typedNull.isNull());
    EXPECT_FALSE(typedNull.toVariant().isValid());
    EXPECT_EQ(readBack([&](auto& s) { s.bind(1, typedNull); }), QStringLiteral("null "));
}

// The text is the one given at binding: changing the string before the statement runs changes
// nothing, and two leases of the same statement text open at once keep their own texts.
TEST(BoundValues, TextIsTakenWhenBound)
{
    testsupport::TempDatabase temp({cardTable()});
    auto& connection = *temp.database().connection();
    const QString sql = QStringLiteral("SELECT ?1");
    QString text = QStringLiteral("ışık");
    db::detail::Statement first = connection.prepare(sql);
    first.bindText(1, text);
    text[0] = QChar('X');
    text.append(QStringLiteral(" and more"));
    db::detail::Statement second = connection.prepare(sql);
    second.bindText(1, QStringLiteral("Ölçü"));
    ASSERT_TRUE(first.step());
    ASSERT_TRUE(second.step());
    EXPECT_EQ(first.text(0), QStringLiteral("ışık"));
    EXPECT_EQ(second.text(0), QStringLiteral("Ölçü"));
}

// A statement text in a buffer that is reused for another text is not mistaken for the first.
TEST(BoundValues, ReusedTextBufferIsNotMistaken)
{
    testsupport::TempDatabase temp({cardTable()});
    auto& connection = *temp.database().connection();
    QString sql = QStringLiteral("SELECT 1");
    sql.reserve(64);
    const QChar* address = sql.constData();
    EXPECT_EQ(connection.prepare(sql).step() ? 1 : 0, 1);
    {
        db::detail::Statement statement = connection.prepare(sql);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.int64(0), 1);
    }
    sql[7] = QChar('2');
    ASSERT_EQ(sql.constData(), address) << "the same buffer holds the new text";
    db::detail::Statement statement = connection.prepare(sql);
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.int64(0), 2);

    QByteArray utf8("SELECT 3");
    EXPECT_EQ(connection.prepare(utf8).step() ? 1 : 0, 1);
    utf8[7] = '4';
    db::detail::Statement bytes = connection.prepare(utf8);
    ASSERT_TRUE(bytes.step());
    EXPECT_EQ(bytes.int64(0), 4);
}

// A lease that leaves positions unbound steps with NULL there, never with a value of a lease
// before it: a number, or a text whose buffer the new lease has written over. The same for a
// statement of more parameters than the statement keeps track of, and for a second step.
TEST(BoundValues, PositionsLeftUnboundAreNull)
{
    testsupport::TempDatabase temp({cardTable()});
    auto& connection = *temp.database().connection();
    for (const int parameters : {3, 64, 70}) {
        QStringList columns;
        for (int i = 1; i <= parameters; ++i)
            columns << QStringLiteral("quote(?%1)").arg(i);
        const QString sql = "SELECT " + columns.join(", ");
        {
            db::detail::Statement all = connection.prepare(sql);
            for (int i = 1; i <= parameters; ++i)
                i % 2 ? all.bindText(i, QStringLiteral("eski %1").arg(i)) : all.bindDouble(i, i);
            ASSERT_TRUE(all.step());
            EXPECT_EQ(all.text(0), QStringLiteral("'eski 1'"));
            EXPECT_EQ(all.text(1), QStringLiteral("2.0"));
        }
        db::detail::Statement some = connection.prepare(sql);
        some.bindText(2, QStringLiteral("yeni"));
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(some.step()) << parameters;
            for (int i = 1; i <= parameters; ++i)
                EXPECT_EQ(some.text(i - 1), i == 2 ? QStringLiteral("'yeni'") : QStringLiteral("NULL"))
                    << parameters << " parameters, position " << i << " round " << round;
            sqlite3_reset(some.handle());
        }
    }
}

// A value bound again unchanged is left bound, so every kind of change from one lease to the next
// must still reach SQLite: a number to the same bits of another kind, a text to another of the same
// length, a value to NULL and back, a position left unbound. Many leases of one statement, so that
// its buffer of texts runs out and is emptied (and grown) along the way, each checked position by
// position against what it bound.
TEST(BoundValues, ValuesBoundAgainAcrossLeasesReadBackAsBound)
{
    testsupport::TempDatabase temp({cardTable()});
    auto& connection = *temp.database().connection();
    constexpr int kPositions = 8;
    QStringList columns;
    for (int i = 1; i <= kPositions; ++i)
        columns << QStringLiteral("quote(?%1)").arg(i);
    const QString sql = "SELECT " + columns.join(", ");
    const QString longText = repeated(QStringLiteral("Çiğdem "), 150);
    // What each choice binds, and how quote() shows it.
    const std::vector<std::pair<QVariant, QString>> choices = {
        {QVariant(), "NULL"},
        {QVariant(1), "1"},
        {QVariant(1.0), "1.0"},
        {QVariant(2.5), "2.5"},
        {QVariant(qint64(0x4000000000000000)), "4611686018427387904"}, // the bits of 2.0
        {QVariant(2.0), "2.0"},
        {QVariant(QString("Depo1")), "'Depo1'"},
        {QVariant(QString("Depo2")), "'Depo2'"},
        {QVariant(QString("ığdır")), "'ığdır'"},
        {QVariant(QString("")), "''"},
        {QVariant(longText), "'" + longText + "'"},
        {QVariant(QDate(2026, 12, 16)), "'2026-12-16'"},
        {QVariant(QDate(2026, 12, 17)), "'2026-12-17'"},
        {QVariant(QTime(10, 0, 0)), "'10:00:00'"},
    };
    std::uint32_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % std::uint32_t(below));
    };
    std::vector<int> last(kPositions, 0);
    for (int lease = 0; lease < 400; ++lease) {
        db::detail::Statement statement = connection.prepare(sql);
        std::vector<QString> expected(kPositions, QStringLiteral("NULL"));
        for (int i = 0; i < kPositions; ++i) {
            const int roll = next(10);
            if (roll < 2)
                continue; // left unbound: NULL
            // Mostly the value of the lease before, as rows of one document bind them.
            const int choice = roll < 7 ? last[std::size_t(i)] : next(int(choices.size()));
            last[std::size_t(i)] = choice;
            statement.bind(i + 1, choices[std::size_t(choice)].first);
            expected[std::size_t(i)] = choices[std::size_t(choice)].second;
        }
        ASSERT_TRUE(statement.step());
        for (int i = 0; i < kPositions; ++i)
            ASSERT_EQ(statement.text(i), expected[std::size_t(i)]) << "lease " << lease << ", position " << i + 1;
    }
}

// Rows walked read NULL as 0 and as a null text, and an empty text as an empty one.
TEST(BoundValues, WalkedRowsReadNullsAsBefore)
{
    testsupport::TempDatabase temp({cardTable()});
    int rows = 0;
    db::walkRows(temp.database(), "SELECT NULL, '', 'ağ', 2.5, 0, '7'", {}, [&](const db::RowReader& row) {
        ++rows;
        EXPECT_TRUE(row.isNull(0));
        EXPECT_EQ(row.number(0), 0.0);
        EXPECT_EQ(row.integer(0), 0);
        EXPECT_FALSE(row.boolean(0));
        EXPECT_TRUE(row.text(0).isNull());
        EXPECT_FALSE(row.isNull(1));
        EXPECT_TRUE(row.text(1).isEmpty());
        EXPECT_FALSE(row.text(1).isNull());
        EXPECT_EQ(row.text(2), QStringLiteral("ağ"));
        EXPECT_EQ(row.number(3), 2.5);
        EXPECT_TRUE(row.boolean(3));
        EXPECT_FALSE(row.boolean(4));
        EXPECT_EQ(row.integer(5), 7);
    });
    EXPECT_EQ(rows, 1);
}

} // namespace
