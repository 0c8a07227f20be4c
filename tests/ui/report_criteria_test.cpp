// The report screens' criteria builder: each criterion's text, the typed filter the table store
// runs, and the rows it lists — hostile text stays data and the empty masks add nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "../support/temp_database.h"
#include "db/table.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"

using testsupport::alpha;
using testsupport::column;

namespace {

// Drives the report criteria helpers and checks both what they show and what they select. For each
// case the main test builds criteria, compares their readable text, and hands the typed filter to
// a table of six prepared rows to see which names come back. Text and filter are checked apart,
// because the text shows quotes and stars unescaped and could not itself be run as a condition.
// The remaining tests need no database: they cover the length limit and the combo and edit widgets
// that feed the criteria.
db::TableDef logTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("kayit.db");
    def.columns = {column("NO", db::FieldType::AutoInc),   alpha("ADI", 25),
                   column("TARIH", db::FieldType::Date),   column("SAAT", db::FieldType::Time),
                   column("TUTAR", db::FieldType::Number), column("DURUM", db::FieldType::Logical)};
    def.primaryKey = {QStringLiteral("NO")};
    return def;
}

struct Fixture {
    Fixture() : store({logTable()}), view(store.database(), QStringLiteral("kayit"))
    {
        // Set before any filter is applied: the prefix "al" is expected to find both "Ali" and
        // "ali'nin".
        view.setFilterCaseInsensitive(true);
        view.open();
        // The rows sit on the edges the cases probe: names holding a quote, a star, a percent sign
        // or an underscore, dates on 31 December, 31 January and 1 February, and times just
        // before, at and after noon.
        const struct {
            const char* name;
            const char* date;
            const char* time;
            double amount;
            bool state;
        } rows[] = {
            {"Ali", "2024-01-05", "09:30:00", 10, true},   {"ali'nin", "2024-01-20", "13:00:00", 20, false},
            {"Ayşe*", "2024-02-01", "11:59:59", 30, true}, {"A%B_C", "2024-01-31", "12:00:00", 40, false},
            {"İpek", "2023-12-31", "08:00:00", 50, true},  {"x' OR ADI<>'", "2024-01-10", "10:00:00", 60, false},
        };
        for (const auto& r : rows) {
            view.append();
            // The names hold Turkish letters and are decoded as UTF-8; the dates and times below
            // are plain ASCII, so Latin-1 is enough for them.
            view.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(r.name));
            view.fieldByName(QStringLiteral("TARIH")).setValue(QDate::fromString(QLatin1String(r.date), Qt::ISODate));
            view.fieldByName(QStringLiteral("SAAT")).setValue(QTime::fromString(QLatin1String(r.time), Qt::ISODate));
            view.fieldByName(QStringLiteral("TUTAR")).setValue(r.amount);
            view.fieldByName(QStringLiteral("DURUM")).setValue(r.state);
            view.post();
        }
    }

    // Replaces the view's filter with the builder's and walks what is left. The callers compare
    // whole lists, so the order counts too: it is the order in which the constructor appended the
    // rows.
    QStringList names(const ui::CriteriaBuilder& b)
    {
        view.setFilter(b.filter());
        view.setFiltered(true);
        QStringList out;
        for (view.first(); !view.eof(); view.next())
            out << view.fieldByName(QStringLiteral("ADI")).asString();
        return out;
    }

    // Must stay declared before view: view is constructed from store.database(), and members are
    // destroyed in reverse order, so the table goes before its database.
    testsupport::TempDatabase store;
    db::Table view;
};

} // namespace

TEST(ReportCriteria, CriterionToFilterToRows)
{
    using B = ui::CriteriaBuilder;
    struct Case {
        const char* what;
        // Fills a fresh builder; doing nothing is a valid case and must give an empty text and all
        // six rows.
        std::function<void(B&)> build;
        QString text;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"no criteria lists everything",
         [](B&) {},
         QString(),
         {"Ali", "ali'nin", "Ayşe*", "A%B_C", "İpek", "x' OR ADI<>'"}},
        {"prefix ignores case", [](B& b) { b.prefix("ADI", "al"); }, "ADI='al*'", {"Ali", "ali'nin"}},
        {"prefix folds the Turkish i", [](B& b) { b.prefix("ADI", "ip"); }, "ADI='ip*'", {"İpek"}},
        {"a quote is data", [](B& b) { b.prefix("ADI", "ali'"); }, "ADI='ali'*'", {"ali'nin"}},
        {"a star is data, not a wildcard", [](B& b) { b.exact("ADI", "Ayşe*"); }, "ADI='Ayşe*'", {"Ayşe*"}},
        {"a star inside a prefix is data", [](B& b) { b.prefix("ADI", "*"); }, "ADI='**'", {}},
        {"percent and underscore are data", [](B& b) { b.prefix("ADI", "A%B_"); }, "ADI='A%B_*'", {"A%B_C"}},
        {"an underscore matches no other letter", [](B& b) { b.prefix("ADI", "A_"); }, "ADI='A_*'", {}},
        {"injected syntax stays one value",
         [](B& b) { b.exact("ADI", "x' OR ADI<>'"); },
         "ADI='x' OR ADI<>''",
         {"x' OR ADI<>'"}},
        {"date range",
         [](B& b) {
             // Both ends belong to the range: "A%B_C" on 31 January is listed, while 31 December
             // 2023 and 1 February 2024 fall just outside.
             b.dateFrom("TARIH", "01.01.2024");
             b.dateTo("TARIH", "31.01.2024");
         },
         "TARIH>='01.01.2024' AND TARIH<='31.01.2024'",
         {"Ali", "ali'nin", "A%B_C", "x' OR ADI<>'"}},
        {"empty date masks add nothing",
         [](B& b) {
             // A mask nobody typed into counts as empty in either form, the constant or dots with
             // blanks between them.
             b.dateFrom("TARIH", ui::kEmptyDateMask);
             b.dateTo("TARIH", "  .  .    ");
         },
         QString(),
         {"Ali", "ali'nin", "Ayşe*", "A%B_C", "İpek", "x' OR ADI<>'"}},
        {"dates and times together",
         [](B& b) {
             // The bounds combine with AND. "A%B_C" at exactly 12:00:00 stays in, "ali'nin" at
             // 13:00:00 drops out on time, and "Ayşe*" at 11:59:59 passes the time but drops out
             // on its February date.
             b.dateFrom("TARIH", "01.01.2024");
             b.dateTo("TARIH", "31.01.2024");
             b.timeFrom("SAAT", "09:00:00");
             b.timeTo("SAAT", "12:00:00");
         },
         "TARIH>='01.01.2024' AND TARIH<='31.01.2024' AND SAAT>='09:00:00' AND SAAT<='12:00:00'",
         {"Ali", "A%B_C", "x' OR ADI<>'"}},
        {"empty time mask adds nothing",
         [](B& b) {
             // Bare separators without blanks, ".." and "::", are treated as empty as well.
             b.timeTo("SAAT", ui::kEmptyTimeMask);
             b.dateTo("TARIH", "..");
             b.timeFrom("SAAT", "::");
         },
         QString(),
         {"Ali", "ali'nin", "Ayşe*", "A%B_C", "İpek", "x' OR ADI<>'"}},
        {"amount bounds",
         [](B& b) {
             // Inclusive bounds again: 20, 30 and 40 are listed, 10, 50 and 60 are not.
             b.amountFrom("TUTAR", 20.0);
             b.amountTo("TUTAR", 40.0);
         },
         "TUTAR>='20' AND TUTAR<='40'",
         {"ali'nin", "Ayşe*", "A%B_C"}},
        {"no amount adds nothing",
         [](B& b) { b.amountFrom("TUTAR", std::nullopt); },
         QString(),
         {"Ali", "ali'nin", "Ayşe*", "A%B_C", "İpek", "x' OR ADI<>'"}},
        {"Boolean word", [](B& b) { b.boolean("DURUM", true); }, "DURUM=True", {"Ali", "Ayşe*", "İpek"}},
        {"fixed condition",
         [](B& b) {
             // The text and the filter terms are given separately here, so the text appears
             // exactly as written, spaces included, while the terms choose the rows: 10 and 20 are
             // below 25.
             b.fixed("TUTAR < 25", {{"TUTAR", db::FilterTerm::Op::Less, 25.0}});
         },
         "TUTAR < 25",
         {"Ali", "ali'nin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database and view for each case, so no filter or cursor position carries over from
        // the one before.
        Fixture f;
        B b;
        c.build(b);
        EXPECT_EQ(b.text(), c.text);
        // The joining word belongs between criteria; a skipped empty mask must not leave one at
        // the end.
        EXPECT_FALSE(b.text().endsWith(QStringLiteral(" AND ")));
        EXPECT_EQ(f.names(b), c.rows);
    }
}

TEST(ReportCriteria, TheLimitIsMeasuredOnTheText)
{
    // "ADI='" + value + "*'" is 7 characters around the value.
    ui::CriteriaBuilder exactly;
    // 5 characters before the value, 248 in it and 2 after make 255, the longest text still
    // accepted.
    exactly.prefix(QStringLiteral("ADI"), QString(248, QLatin1Char('a')));
    EXPECT_EQ(exactly.text().size(), 255);
    EXPECT_FALSE(exactly.tooLong());
    ui::CriteriaBuilder over;
    // One letter more gives 256 and crosses the limit.
    over.prefix(QStringLiteral("ADI"), QString(249, QLatin1Char('a')));
    EXPECT_TRUE(over.tooLong());
}

// The optional result has three states: true for the first word, false for the second, and no
// value when the typed text is neither.
TEST(ReportCriteria, ComboWordsCompareInTurkishUpperCase)
{
    EXPECT_EQ(ui::comboWord(QStringLiteral("çıkış"), QStringLiteral("Çıkış"), QStringLiteral("Giriş")), true);
    EXPECT_EQ(ui::comboWord(QStringLiteral("GİRİŞ"), QStringLiteral("Çıkış"), QStringLiteral("Giriş")), false);
    // Turkish keeps dotted and dotless i apart, and S is not Ş, so "GIRIS" does not match "GİRİŞ".
    EXPECT_EQ(ui::comboWord(QStringLiteral("GIRIS"), QStringLiteral("Çıkış"), QStringLiteral("Giriş")), std::nullopt);

    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")});
    combo.setEditText(QStringLiteral("başka"));
    EXPECT_EQ(ui::comboWord(&combo, QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")), std::nullopt);
    EXPECT_TRUE(combo.currentText().isEmpty()); // an unknown word is cleared
}

TEST(ReportCriteria, WordCriterionShowsTheWordAsSpeltOrNothing)
{
    const struct {
        const char* typed;
        std::optional<bool> value;
        // What the combo holds after the call: the listed spelling on a match, nothing otherwise.
        const char* shown;
    } cases[] = {
        {"satış", true, "Satış"},
        {"ALIŞ", false, "Alış"},
        {"Satis", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({QStringLiteral("Satış"), QStringLiteral("Alış")});
        combo.setEditText(QString::fromUtf8(c.typed));
        // The call returns the value and also rewrites the edit text, which the next line checks:
        // "ALIŞ" gives false and becomes "Alış".
        EXPECT_EQ(ui::shownComboWord(&combo, QStringLiteral("Satış"), QStringLiteral("Alış")), c.value) << c.typed;
        EXPECT_EQ(combo.currentText(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(ReportCriteria, ComboListsStartWithNoneChosenAndKeepTypedTextOnlyWhenAsked)
{
    std::unique_ptr<QComboBox> combo(
        ui::comboCriterion(QStringLiteral("ComboBox_x"), true, 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->currentText().isEmpty());

    // "Ev" is not an item of the new list, so finding it afterwards shows that typed text survives
    // on request and without selecting anything.
    combo->setEditText(QStringLiteral("Ev"));
    ui::refillCombo(combo.get(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Ev"));
    // Without the last argument the refill drops the typed text.
    ui::refillCombo(combo.get(), {QStringLiteral("A")});
    EXPECT_EQ(combo->count(), 1);
    EXPECT_TRUE(combo->currentText().isEmpty());
}

TEST(ReportCriteria, PickButtonBesideAnEditRunsItsFinder)
{
    QObject owner;
    int runs = 0;
    // A plain pointer is enough: the box becomes the edit's parent, as checked below, and deletes
    // it.
    auto* edit = ui::textCriterion(QStringLiteral("Edit_x"), 10);
    std::unique_ptr<QWidget> box(
        ui::withPickButton(edit, QStringLiteral("BitBtn_x"), QStringLiteral("Bul (F9)"), &owner, [&runs] { ++runs; }));
    auto* button = box->findChild<QPushButton*>(QStringLiteral("BitBtn_x"));
    // Stops the test here, since the lines below dereference the button.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(edit->parentWidget(), box.get());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Bul (F9)"));
    // In a dialog, Enter can press an auto-default button, which would run the finder while
    // someone is typing in the edit.
    EXPECT_FALSE(button->autoDefault());
    button->click();
    EXPECT_EQ(runs, 1);
}
