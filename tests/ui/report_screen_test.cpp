// The report screen: FİLTRELE and TÜMÜ with their status texts, the record count, the refusal of an
// over-long filter, opening empty, sorting, the sliding criteria and what closing leaves behind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>

#include "../support/scripted_messages_scope.h"
#include "../support/temp_database.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/report_screen.h"
#include "ui/resize_watch.h"

using testsupport::alpha;
using testsupport::column;
using testsupport::index;

namespace {

// Describes the one table these tests use. NO is auto-incremented and is the primary key, so the
// fixture never sets it when appending, and i_adi gives a second order, by ADI, that the sort
// items can switch to.
db::TableDef cardTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("kart.db");
    def.columns = {column("NO", db::FieldType::AutoInc), alpha("KODU", 20), alpha("ADI", 30),
                   column("FIYAT", db::FieldType::Number)};
    def.primaryKey = {QStringLiteral("NO")};
    def.indexes = {index("i_adi", {"ADI"}, true)};
    return def;
}

// Sets up a report screen over four real records in a temporary database. Member order matters:
// view is built from store and source from view, and because screen is declared after them it is
// destroyed before the table and data source it was given by reference.
struct Fixture {
    explicit Fixture(ui::ReportScreen::Options options = {})
        : store({cardTable()}), view(store.database(), QStringLiteral("kart")), source(&view)
    {
        // Redirects user-scope INI settings into the temporary directory. QSettings applies a new
        // path only to objects created afterwards, so this has to run before the screen is
        // constructed.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        // Lets the lower-case "b" and "a1" typed by the tests match codes stored as B1, B2 and A1.
        view.setFilterCaseInsensitive(true);
        view.open();
        // Entry order gives the codes prices of 10, 20, 30 and 40, and the names are deliberately
        // not alphabetical, so sorting by ADI moves Armut (B1) from third place to first.
        const char* names[][2] = {{"A1", "Zeytin"}, {"A2", "Elma"}, {"B1", "Armut"}, {"B2", "Çilek"}};
        double price = 10;
        for (const auto& n : names) {
            view.append();
            view.fieldByName(QStringLiteral("KODU")).setValue(QString::fromUtf8(n[0]));
            view.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(n[1]));
            view.fieldByName(QStringLiteral("FIYAT")).setValue(price);
            price += 10;
            view.post();
        }
        screen = std::make_unique<ui::ReportScreen>(QStringLiteral("KART LİSTESİ"), view, source, options);
        screen->setColumns({{QStringLiteral("KODU"), QStringLiteral("Kodu")},
                            {QStringLiteral("ADI"), QStringLiteral("Adı")},
                            {QStringLiteral("FIYAT"), QStringLiteral("Fiyat")}});
        // The second argument, 1, picks the default item, so a fresh screen is ordered by i_adi.
        // The first item has an empty index name, which stands for the primary key order.
        screen->setSortItems({{QStringLiteral("Auto.No"), QString()}, {QStringLiteral("Adı"), QStringLiteral("i_adi")}},
                             1);
        code = new QLineEdit;
        price1 = new QLineEdit;
        screen->addCriterion(0, QStringLiteral("Kodu"), code);
        screen->addCriterion(1, QStringLiteral("Fiyat Aralığı"), price1);
        ui::ReportScreen::watchAmountEdit(price1);
        // The edits are read when the criteria are built, not when this lambda is registered, so a
        // test only has to change the text and filter again. It captures the fixture itself, which
        // must therefore stay at the same address while the screen exists.
        screen->setCriteria([this](ui::CriteriaBuilder& b) {
            b.prefix(QStringLiteral("KODU"), code->text());
            b.amountFrom(QStringLiteral("FIYAT"), ui::ReportScreen::amountValue(price1));
        });
    }

    QTemporaryDir layouts;
    kvtest::ScriptedMessagesScope boxes;
    testsupport::TempDatabase store;
    db::Table view;
    db::DataSource source;
    std::unique_ptr<ui::ReportScreen> screen;
    QLineEdit* code = nullptr;
    QLineEdit* price1 = nullptr;
};

// The trailing spaces belong to the status texts. The tests compare whole strings, so trimming
// them here would break the comparisons.
const QString kAll = QStringLiteral("Tüm Kayıtlar Listelendi     ");
const QString kFiltered = QStringLiteral("Filtrelenmiş Kayıtlar Listelendi     ");

} // namespace

TEST(ReportScreen, FilterAndAllWithTheirStatusAndCount)
{
    Fixture f;
    f.screen->show();
    EXPECT_EQ(f.screen->statusText(2), kAll);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 4"));
    EXPECT_EQ(f.view.indexName(), QStringLiteral("i_adi")); // the default sort item
    EXPECT_EQ(f.view.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Armut"));

    // The prefix b keeps B1 and B2 out of four records, hence the count of 2 and the filter
    // KODU='b*' below. The empty amount contributes no condition.
    f.code->setText(QStringLiteral("b"));
    f.screen->filterButton()->click();
    EXPECT_EQ(f.screen->statusText(2), kFiltered);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));
    EXPECT_EQ(f.view.filter(), QStringLiteral("KODU='b*'"));

    // A typed amount counts; a cleared amount edit is white and adds nothing.
    f.price1->setText(QStringLiteral("35"));
    ui::ReportScreen::watchAmountEdit(f.price1);
    f.screen->filterClicked();
    // Both criteria apply together: of the two b codes, B1 costs 30 and drops out, while B2 costs
    // 40 and passes the lower bound of 35.
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 1"));

    // This button resets more than the view's filter: it also empties the criterion edits, so the
    // next filtering does not bring back the old conditions.
    f.screen->allButton()->click();
    EXPECT_TRUE(f.code->text().isEmpty());
    EXPECT_TRUE(f.price1->text().isEmpty());
    EXPECT_EQ(f.screen->statusText(2), kAll);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 4"));
    EXPECT_TRUE(f.view.filter().isEmpty());
}

TEST(ReportScreen, EnterFiltersFromTheCriteriaThatAskForIt)
{
    Fixture f;
    f.screen->show();
    f.screen->activateWindow();
    EXPECT_TRUE(f.screen->filtersOnEnter(f.code)); // every criterion by default
    f.code->setText(QStringLiteral("b"));
    QTest::keyClick(f.code, Qt::Key_Return);
    EXPECT_EQ(f.screen->statusText(2), kFiltered);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));

    // Only the amount filters now: Enter in the code moves on and lists nothing new.
    f.screen->showAll();
    f.screen->setFiltersOnEnterOnly({f.price1});
    EXPECT_FALSE(f.screen->filtersOnEnter(f.code));
    EXPECT_TRUE(f.screen->filtersOnEnter(f.price1));
    f.code->setText(QStringLiteral("b"));
    QTest::keyClick(f.code, Qt::Key_Return);
    // The code edit holds b, so a filtering would have given the other status and a count of 2.
    // Unchanged values show that Enter did not filter.
    EXPECT_EQ(f.screen->statusText(2), kAll);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 4"));
    // The amount is empty, yet the count falls to 2, because Enter in one edit applies the whole
    // set of criteria, including the b still in the code edit.
    QTest::keyClick(f.price1, Qt::Key_Return);
    EXPECT_EQ(f.screen->statusText(2), kFiltered);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));

    // And back on.
    f.screen->setFiltersOnEnter(f.code, true);
    f.code->setText(QStringLiteral("a1"));
    QTest::keyClick(f.code, Qt::Key_Return);
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 1"));
}

TEST(ReportScreen, AnOverLongFilterIsRefusedAndTheListStays)
{
    Fixture f;
    f.screen->show();
    f.code->setText(QStringLiteral("a"));
    f.screen->filterClicked();
    // The rest of the test checks that this accepted filter survives a refusal, so it stops here
    // if the starting state is wrong.
    ASSERT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));

    // The filter text wraps the value in KODU=' (6 characters) and *' (2 characters), so 248 + 8 =
    // 256, one over the accepted length.
    f.code->setText(QString(248, QLatin1Char('x'))); // 256 characters of filter
    // The expected warning and its answer are scripted before filtrele() is called, since the
    // message comes up during that call.
    f.boxes->expectMessage(ui::Answer::Ok,
                           {QStringLiteral("Uyarı"),
                            QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Kriteri Girdiniz."), ui::Icon::Warning});
    EXPECT_FALSE(f.screen->filtrele());
    // A refusal returns false before touching the view: the earlier filter and its two records, A1
    // and A2, are still in place.
    EXPECT_EQ(f.view.filter(), QStringLiteral("KODU='a*'"));
    EXPECT_EQ(f.view.recordCount(), 2);

    // 247 + 8 = 255 characters is the longest filter accepted. No code starts with that run of x,
    // so success here means an empty list, not a refusal.
    f.code->setText(QString(247, QLatin1Char('x'))); // exactly 255: applied
    EXPECT_TRUE(f.screen->filtrele());
    EXPECT_EQ(f.view.recordCount(), 0);
}

TEST(ReportScreen, OpensEmptyWhenTheCompanySaysSo)
{
    Fixture f({.maximised = false, .openEmpty = true});
    f.screen->show();
    // Opening empty works by disabling the data source rather than by filtering: the four records
    // remain in the view, but the grid has no rows and the count text is blank.
    EXPECT_FALSE(f.source.isEnabled());
    EXPECT_TRUE(f.screen->statusText(0).isEmpty());
    EXPECT_FALSE(f.screen->exportButton()->isEnabled());
    EXPECT_FALSE(f.screen->printButton()->isEnabled());
    EXPECT_EQ(f.screen->grid()->model()->rowCount(), 0);

    // With no criteria filled in, filtering lists everything. It is also what enables the source
    // again, and the export button with it.
    f.screen->filterClicked();
    EXPECT_TRUE(f.source.isEnabled());
    EXPECT_EQ(f.screen->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 4"));
    EXPECT_TRUE(f.screen->exportButton()->isEnabled());
}

TEST(ReportScreen, SlidingCriteria)
{
    using S = ui::ReportScreen::SlideState;
    Fixture f;
    f.screen->show();
    // The two slides nest: slideFirst() switches between Conditions and Ranges1, and slideSecond()
    // between Ranges1 and Ranges2, so the way back retraces the way in.
    EXPECT_EQ(f.screen->slideState(), S::Conditions);
    f.screen->slideFirst();
    EXPECT_EQ(f.screen->slideState(), S::Ranges1);
    f.screen->slideSecond();
    EXPECT_EQ(f.screen->slideState(), S::Ranges2);
    f.screen->slideSecond();
    EXPECT_EQ(f.screen->slideState(), S::Ranges1);
    f.screen->slideFirst();
    EXPECT_EQ(f.screen->slideState(), S::Conditions);

    f.screen->setTwoGroups(true);
    f.screen->slideFirst();
    f.screen->slideSecond();
    EXPECT_EQ(f.screen->slideState(), S::Ranges1); // no second ranges group

    f.screen->hideCriteria();
    EXPECT_TRUE(f.screen->criteriaHidden());
    f.screen->showCriteria();
    EXPECT_FALSE(f.screen->criteriaHidden());
}

TEST(ReportScreen, ClosingLeavesTheViewUnfilteredOnItsPrimaryOrder)
{
    Fixture f({.maximised = false, .openEmpty = true});
    f.screen->show();
    f.code->setText(QStringLiteral("a"));
    f.screen->filterClicked();
    // Item 1 is the i_adi order, so the view is both filtered and off its primary order just
    // before closing, and closing has something to undo.
    f.screen->sortBy(1);
    f.screen->close();
    // The view belongs to the fixture and outlives the closed screen, so whoever uses it next must
    // find it clean. An empty index name means primary key order, and the count is back from 2 to
    // 4.
    EXPECT_TRUE(f.view.indexName().isEmpty());
    EXPECT_TRUE(f.view.filter().isEmpty());
    EXPECT_FALSE(f.view.isFiltered());
    EXPECT_TRUE(f.source.isEnabled());
    EXPECT_EQ(f.view.recordCount(), 4);
}

TEST(ReportScreen, ListedKeysAreASnapshotInTheListedOrder)
{
    Fixture f;
    f.screen->show();
    f.code->setText(QStringLiteral("b"));
    f.screen->filterClicked();
    const std::vector<QVariant> keys = f.screen->listedKeys(QStringLiteral("KODU"));
    // Asserted rather than expected, because the lines below index the vector and would read past
    // its end if fewer keys came back.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].toString(), QStringLiteral("B1")); // Armut before Çilek
    EXPECT_EQ(keys[1].toString(), QStringLiteral("B2"));
}

TEST(ReportScreen, ADoubleClickOnTheListClicksTheOpenButtonOnlyWhileItIsEnabled)
{
    Fixture f;
    QPushButton* open =
        f.screen->addActionButton(QStringLiteral("Kartını Aç"), QStringLiteral("oxButton_kartini_ac"), QString());
    int clicks = 0;
    QObject::connect(open, &QPushButton::clicked, [&clicks] { ++clicks; });
    f.screen->setDoubleClickButton(open);
    // The screen calls this rule with whether the list has rows, so the button's enabled state
    // follows the outcome of a filtering without the test setting it.
    f.screen->setButtonRule([open](bool hasRows) { open->setEnabled(hasRows); });
    f.screen->show();
    const QModelIndex row = f.screen->grid()->model()->index(0, 0);
    // The grid's signal is emitted directly, which tests the link from the list to the button
    // without depending on mouse positions.
    emit f.screen->grid()->doubleClicked(row);
    EXPECT_EQ(clicks, 1);
    f.code->setText(QStringLiteral("X")); // lists nothing: the button is disabled
    f.screen->filterClicked();
    ASSERT_FALSE(open->isEnabled());
    emit f.screen->grid()->doubleClicked(row);
    EXPECT_EQ(clicks, 1);
}

TEST(ReportScreen, ALayoutByAGridsWidthFollowsEveryResizeUntilItsWatchEnds)
{
    QWidget grid;
    grid.resize(300, 80);
    // A visible widget gets its resize event immediately, while a hidden one gets it only before
    // being shown. Showing the grid before the watch starts also keeps the initial sizing out of
    // the count.
    grid.show();
    int layouts = 0;
    QObject* watch = ui::whenResized(&grid, [&layouts] { ++layouts; });
    grid.resize(400, 80);
    EXPECT_EQ(layouts, 1);
    grid.resize(500, 80);
    EXPECT_EQ(layouts, 2);
    // The returned object is the watch itself. Deleting it ends the callbacks, so the resize to
    // 600 leaves the count at 2.
    delete watch;
    grid.resize(600, 80);
    EXPECT_EQ(layouts, 2);
}

TEST(ReportScreen, CoversASmallMainWindowWithItsButtonColumnInside)
{
    // At 1024 x 768 a report would leave slivers of the main window (cut letters) around itself.
    QMainWindow main;
    main.setGeometry(0, 0, 1024, 700);
    main.show();
    Fixture f;
    f.screen->addActionButton(QStringLiteral("Kartını Aç"), QStringLiteral("oxButton_kartini_ac"), QString());
    f.screen->show();
    EXPECT_EQ(f.screen->geometry(), main.geometry());
    for (QPushButton* b : f.screen->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        // A button's own position is relative to its parent, so it is mapped into the screen's
        // coordinates before being compared with the screen's width.
        const QRect at(b->mapTo(f.screen.get(), QPoint(0, 0)), b->size());
        EXPECT_LE(at.right(), f.screen->width()) << b->text().toStdString();
    }
    f.screen->close();

    // On a large main window it stays a dialog of its own size.
    main.setGeometry(0, 0, 1600, 1000);
    Fixture large;
    large.screen->show();
    // Covering the main window again would have made the screen 1600 wide, so a width under 1200
    // shows that it kept its own size.
    EXPECT_LT(large.screen->width(), 1200);
}

TEST(ReportScreen, OpensWithTheFocusInTheListUnlessTheReportPutItElsewhere)
{
    for (const bool ownFocus : {false, true}) {
        SCOPED_TRACE(ownFocus ? "the report's own focus" : "the default");
        Fixture f;
        if (ownFocus)
            f.code->setFocus();
        f.screen->show();
        QApplication::setActiveWindow(f.screen.get());
        // QApplication reports no focus widget of this screen until its window is active, so the
        // check has to wait for activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.screen.get()));
        // The cast gives both branches of the conditional a common type, since a line edit pointer
        // and a grid pointer do not convert to each other.
        EXPECT_EQ(QApplication::focusWidget(), ownFocus ? static_cast<QWidget*>(f.code) : f.screen->grid());
    }
}

TEST(ReportScreen, AFilteredListShowsItsSeparatorWithoutWideningTheScreen)
{
    // At 1024 pixels a wider minimum would push the button column off the screen.
    Fixture f;
    f.screen->show();
    // Measured before filtering, this width is the reference for both later states: filtered with
    // the separator visible, and listing everything again.
    const int shown = f.screen->minimumSizeHint().width();
    f.code->setText(QStringLiteral("b"));
    f.screen->filterClicked();
    EXPECT_TRUE(f.screen->findChild<QWidget*>(QStringLiteral("Separator_Sag"))->isVisible());
    EXPECT_EQ(f.screen->minimumSizeHint().width(), shown);
    f.screen->showAll();
    EXPECT_EQ(f.screen->minimumSizeHint().width(), shown);
}

TEST(ReportScreen, ATitleTooWideForItsColumnTakesASecondLineInTheListTheSubtotalsAndAnyOtherGrid)
{
    Fixture f;
    testsupport::TempDatabase totals({cardTable()});
    db::Table table(totals.database(), QStringLiteral("kart"));
    table.open();
    db::DataSource source(&table);
    f.screen->enableSubtotals(source,
                              {{QStringLiteral("KODU"), QStringLiteral("Hesap"), 60},
                               {QStringLiteral("FIYAT"), QStringLiteral("Toplam"), 200}},
                              [] {});
    // A grid of another screen, whose titles nobody asked to wrap.
    auto* other = new ui::DbGrid(f.screen.get());
    other->setObjectName(QStringLiteral("other"));
    other->setDataSource(&source);
    other->setColumns(
        {{.field = "KODU", .title = "Hesap", .width = 60}, {.field = "FIYAT", .title = "Toplam", .width = 200}});
    f.screen->show();
    for (ui::DbGrid* grid : {f.screen->grid(), f.screen->subtotalGrid(), other}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QHeaderView* header = grid->horizontalHeader();
        // Taken while the titles are still short. The header's minimum height then stands in for
        // the number of title lines.
        const int oneLine = header->minimumHeight();
        grid->setColumnTitle(1, QStringLiteral("Kar - Zarar Tutarları Toplamı (Kdv Dahil)"));
        grid->setColumnWidth(1, 150);
        EXPECT_GT(header->minimumHeight(), oneLine);
        // At 600 pixels the long title fits on one line again, so the header must shrink back to
        // its first height and not just grow.
        grid->setColumnWidth(1, 600);
        EXPECT_EQ(header->minimumHeight(), oneLine);

        // A single word is not broken: its column grows to hold it.
        grid->setColumnTitle(0, QStringLiteral("Bakiyeleriniztoplamı"));
        // The requested 40 pixels are overridden: the section ends up wider than the measured
        // word.
        grid->setColumnWidth(0, 40);
        EXPECT_GT(header->sectionSize(0),
                  QFontMetrics(header->font()).horizontalAdvance(QStringLiteral("Bakiyeleriniztoplamı")));
    }
}
