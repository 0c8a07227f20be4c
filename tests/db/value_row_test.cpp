// A row of values copies, moves, grows and drops every kind of value a view holds as QVariant
// would: numbers, dates and times by their bytes, texts and the rest shared with the copy and let
// go when the last holder drops them (none kept alive, none freed while held).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

#include "db/value_row.h"

namespace {

using db::detail::ValueRow;

// A text on the heap, so that whether anyone else holds it shows.
QString heapText(const char* text)
{
    QString s = QString::fromUtf8(text);
    s.detach();
    return s;
}

bool heldElsewhere(const QString& s)
{
    return !const_cast<QString&>(s).isDetached();
}

std::vector<QVariant> mixedValues(const QString& text)
{
    return {QVariant(),
            QVariant(QString()),
            QVariant(2.5),
            QVariant(qlonglong(1) << 40),
            QVariant(7),
            QVariant(true),
            QVariant(QDate(2026, 12, 16)),
            QVariant(QTime(23, 59, 58)),
            QVariant(QDate()),
            QVariant(text),
            QVariant(QByteArray("a\0b", 3)),
            QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))};
}

ValueRow rowOf(const std::vector<QVariant>& values)
{
    ValueRow row(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        row[i] = values[i];
    return row;
}

void expectRow(const ValueRow& row, const std::vector<QVariant>& values, const char* what)
{
    ASSERT_EQ(row.size(), values.size()) << what;
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(row[i].metaType(), values[i].metaType()) << what << " value " << i;
        EXPECT_EQ(row[i].isNull(), values[i].isNull()) << what << " value " << i;
        EXPECT_EQ(row[i], values[i]) << what << " value " << i;
    }
}

TEST(ValueRow, CopiesMovesAndGrowsEveryKindOfValue)
{
    const QString text = heapText("Çıkış İşlemi");
    const std::vector<QVariant> values = mixedValues(text);
    ValueRow row = rowOf(values);
    expectRow(row, values, "filled");

    ValueRow copy(row);
    expectRow(copy, values, "copied");
    ValueRow assigned(3);
    assigned[0] = QVariant(heapText("eski"));
    assigned = row;
    expectRow(assigned, values, "copy-assigned over values");
    assigned = assigned;
    expectRow(assigned, values, "assigned to itself");

    // A change to the copy's text leaves the row's as it was.
    copy[9] = QVariant(copy[9].toString() + QStringLiteral(" değişti"));
    EXPECT_EQ(row[9], QVariant(text));

    ValueRow moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved[9].toString(), text + QStringLiteral(" değişti"));

    // Growing moves the values to a wider block as they are; shrinking drops the last ones.
    row.resize(40);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(row[i], values[i]) << "after growing, value " << i;
    for (std::size_t i = values.size(); i < 40; ++i)
        EXPECT_FALSE(row[i].isValid()) << "new value " << i;
    row.resize(2);
    EXPECT_EQ(row.size(), 2u);
    row.reset(5);
    for (const QVariant& v : row)
        EXPECT_FALSE(v.isValid());
}

// The text a row holds is held by each copy and by nothing once every row holding it is gone,
// through copies, moves, growth, resets and the blocks the rows hand on to the next rows.
TEST(ValueRow, HeldTextsAreLetGoWithTheLastRow)
{
    const QString text = heapText("Depo Ürünü");
    ASSERT_FALSE(heldElsewhere(text));
    {
        ValueRow row(4);
        row[1] = QVariant(text);
        row[2] = QVariant(3.0);
        EXPECT_TRUE(heldElsewhere(text));
        {
            ValueRow copy = row;
            ValueRow other;
            other = std::move(copy);
            other.resize(100);
            row.reset(4);
            EXPECT_TRUE(heldElsewhere(text)) << "the grown copy still holds it";
        }
        EXPECT_FALSE(heldElsewhere(text)) << "the reset row and the dropped copy let it go";
        row[3] = QVariant(text);
        row.resize(3);
        EXPECT_FALSE(heldElsewhere(text)) << "shrinking drops it";
        row[0] = QVariant(text);
    }
    EXPECT_FALSE(heldElsewhere(text));

    // Many rows of several widths one after another: each takes a block, kept or new, and the
    // values stay its own.
    for (int round = 0; round < 50; ++round) {
        std::vector<ValueRow> rows;
        for (std::size_t width : {49u, 12u, 49u, 300u, 600u, 1u})
            rows.emplace_back(width).operator[](width - 1) = QVariant(text);
        for (const ValueRow& r : rows)
            EXPECT_EQ(r[r.size() - 1].toString(), text);
        EXPECT_TRUE(heldElsewhere(text));
    }
    EXPECT_FALSE(heldElsewhere(text));
}

} // namespace
