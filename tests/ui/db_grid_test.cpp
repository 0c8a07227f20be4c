/*
 * Checks the data grid as a two-way view of a dataset, and then how little it reads from a large
 * one. The first tests share six cards and check that cursor and current cell follow each other,
 * that cell editors write through the fields, that refusals leave grid and record as they were,
 * and that a column layout is stored on request. Editors commit through the event loop, so these
 * tests wait briefly before they look at a field. The DbGridLazy tests generate their own tables
 * and measure the work by rows stepped, statements logged or calls of the record check. In them
 * the point at which the event loop first runs matters, since counting is left to it.
 */
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../support/qt_print.h"
#include "../support/scripted_messages_scope.h"
#include "../support/statement_log.h"
#include "bound_controls_fixture.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/query.h"
#include "db/table.h"
#include "sample_data.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/screen.h"

using uitest::SampleData;

namespace {

// A grid over six cards, K1 to K6, priced 10 to 60. They show in the order they were added, so
// unfiltered row r holds card K(r+1); rows count from 0 while the table's record numbers count
// from 1.
class DbGridTest : public uitest::SampleScreenTest {
protected:
    // Created without a parent; adding it to the layout in SetUp() gives it to the screen, which
    // deletes it.
    ui::DbGrid* grid = new ui::DbGrid;

    void SetUp() override
    {
        layout->addWidget(grid);
        const char* names[] = {"Elma", "Armut", "Erik", "Ayva", "Dut", "Elma Kurusu"};
        int i = 0;
        for (const char* n : names) {
            ++i;
            data.addCard(QStringLiteral("K%1").arg(i), QString::fromUtf8(n), i * 10.0);
        }
        grid->setDataSource(data.source.get());
        // ADI has no title and so shows its field name in the header; FIYAT has no width, so tests
        // read that width from the grid instead of assuming one.
        grid->setColumns({
            {.field = "KODU", .title = "Kod", .width = 50},
            {.field = "ADI", .width = 120},
            {.field = "FIYAT", .title = "Fiyat"},
        });
    }
    // The text the grid shows in a cell, formatted as for the user and read without moving the
    // table's cursor.
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    int gridRow() const { return grid->currentIndex().row(); }
};

TEST_F(DbGridTest, OverAFilteredViewFollowsAndMovesTheCursor)
{
    // Three of the six names begin with E: Elma, Erik and Elma Kurusu. Grid rows count only these,
    // so row 2 is Elma Kurusu with its price of 60.
    data.cards->setFilter(QStringLiteral("ADI='E*'"));
    data.cards->setFiltered(true);
    data.cards->first();
    uitest::showActive(screen);

    EXPECT_EQ(grid->model()->rowCount(), 3) << "the filtered view's count";
    EXPECT_EQ(data.cards->recordCount(), 3);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Elma"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Erik"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("60,00"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kod"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ADI"));
    EXPECT_EQ(grid->columnWidth(0), 50);

    EXPECT_EQ(gridRow(), 0);
    data.cards->next();
    EXPECT_EQ(gridRow(), 1) << "the grid follows the table";
    data.cards->last();
    EXPECT_EQ(gridRow(), 2);

    // From here the direction is reversed: the grid's cell moves and the table has to follow, grid
    // row 0 being record 1.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(data.cards->recNo(), 1) << "the table follows the grid";
    EXPECT_EQ(data.cards->fieldByName("ADI").asString(), QStringLiteral("Elma"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(data.cards->fieldByName("ADI").asString(), QStringLiteral("Erik"));

    // The filter is changed while it is in force, so the grid has to take over the new row set
    // (Armut and Ayva) at once.
    data.cards->setFilter(QStringLiteral("ADI='A*'"));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Armut"));
    data.cards->setFiltered(false);
    EXPECT_EQ(grid->model()->rowCount(), 6);

    data.source->setEnabled(false);
    EXPECT_EQ(grid->model()->rowCount(), 0) << "a switched-off source shows nothing";
    data.source->setEnabled(true);
    EXPECT_EQ(grid->model()->rowCount(), 6);
}

// A Logical column shows "Evet" or "Hayır" (a mark of -1 or 1 left by older data included), or the
// field's own words when it has them; never "True", "False" or "-1".
TEST_F(DbGridTest, LogicalColumnsShowEvetHayirOrTheFieldsOwnWords)
{
    // Written with SQL, past the fields, so that the columns hold exactly these stored marks: 1,
    // -1, 0 and a null.
    for (const char* sql : {"UPDATE kart SET AKTIF = 1, BORC = 1 WHERE KODU = 'K1'",
                            "UPDATE kart SET AKTIF = -1, BORC = 0 WHERE KODU = 'K2'",
                            "UPDATE kart SET AKTIF = 0, BORC = NULL WHERE KODU = 'K3'"}) {
        db::Query update(data.database, QString::fromLatin1(sql));
        update.exec();
    }
    // The updates went around the open table, which has to read its records again before the grid
    // can show them.
    data.cards->refresh();
    // The word for true comes first: 1 shows "Borç" and 0 "Alacak", while a null stays empty
    // rather than taking the word for false.
    data.cards->fieldByName(QStringLiteral("BORC")).setDisplayValues(QStringLiteral("Borç;Alacak"));
    grid->setColumns({{.field = "KODU"}, {.field = "AKTIF"}, {.field = "BORC"}});
    uitest::showActive(screen);

    const std::vector<std::array<const char*, 3>> rows = {
        {"K1", "Evet", "Borç"}, {"K2", "Evet", "Alacak"}, {"K3", "Hayır", ""}};
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(r, c), QString::fromUtf8(rows[std::size_t(r)][std::size_t(c)])) << r << "," << c;
}

TEST_F(DbGridTest, EditableGridWritesCellsAndEnterMovesToTheNextColumnAndWraps)
{
    grid->setEditable(true);
    // The hidden key column is index 1, so the visible columns are 0, 2 and 3, and Enter goes 0,
    // 2, 3 and back to 0.
    grid->setColumns({
        {.field = "KODU"},
        {.field = "AUTO_KARTNO", .visible = false},
        {.field = "ADI"},
        {.field = "FIYAT"},
    });
    data.cards->first();
    uitest::showActive(screen);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));

    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 2) << "the hidden column is passed over";
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 3);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 0) << "back to the first column of the same row";
    EXPECT_EQ(gridRow(), 0);

    // Typing opens the cell editor and puts the table into edit; Enter writes and moves on.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    // The key that opens the editor must not get lost: "Y" goes to the grid, "eni" to the editor,
    // and the field has to receive "Yeni".
    QTest::keyClick(grid, 'Y');
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
    // The editor belongs to the grid's inner workings, so it is found as the widget that now has
    // the focus.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, QStringLiteral("eni"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(1); // the editor commits through a queued call
    EXPECT_EQ(data.cards->fieldByName("ADI").asString(), QStringLiteral("Yeni"));
    EXPECT_EQ(grid->currentIndex().column(), 3);
    EXPECT_EQ(cell(0, 2), QStringLiteral("Yeni"));

    // Moving to another row posts the row, as the table does.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(data.cards->state(), db::DataSetState::Browse);
    // Read through a newly opened table, so the name must have been stored and not only kept in
    // the edited record.
    EXPECT_EQ(data.openCards()->fieldByName("ADI").asString(), QStringLiteral("Yeni"));
}

// A key typed on a cell replaces its value, in a cell with a pick list as in a plain text cell
// (numbers are typed over in the test below).
TEST_F(DbGridTest, TypingOnACellReplacesItsValue)
{
    grid->setEditable(true);
    grid->setColumns({
        {.field = "KODU"},
        {.field = "ADI", .pickList = {QStringLiteral("Siyah"), QStringLiteral("Mavi")}},
        {.field = "FIYAT"},
    });
    data.cards->first();
    uitest::showActive(screen);
    grid->setFocus();
    // The cases build on each other: each one types over what the one before it stored, which
    // shows that the old text is replaced and not extended.
    const struct {
        int column;
        const char* typed;
        const char* field;
    } cases[] = {
        {1, "Mavi", "ADI"},  // a pick-list item over "Elma"
        {1, "Kara", "ADI"},  // a text outside the list over "Mavi"
        {1, "Siyah", "ADI"}, // and back to an item
        {0, "X9", "KODU"},   // plain text cell over "K1"
    };
    for (const auto& c : cases) {
        grid->setCurrentIndex(grid->model()->index(0, c.column));
        const QString typed = QString::fromLatin1(c.typed);
        // Only the first letter goes to the grid. It opens the editor, which has the focus from
        // then on and gets the rest of the text.
        QTest::keyClick(grid, typed.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << c.typed;
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The commit is queued, so the field is looked at only after the event loop has run.
        QTest::qWait(1);
        EXPECT_EQ(data.cards->fieldByName(c.field).asString(), typed) << c.typed;
    }
}

// A number typed into a cell is read the Turkish way; a refused one (too large, or refused by what
// its change sets off once stored) leaves the field and the cell as they were, and is told with the
// column's title.
TEST_F(DbGridTest, ARefusedCellValueLeavesTheFieldAsItWas)
{
    grid->setEditable(true);
    data.cards->first();
    uitest::showActive(screen);
    db::Field& price = data.cards->fieldByName("FIYAT");
    // What a quantity's change sets off: an amount that would be too large refuses the quantity.
    price.onChange = [](db::Field& f) {
        if (f.asFloat() > 5000)
            throw db::ValueError(f.name(), QStringLiteral("tutar çok büyük"));
    };
    // Types a text into the price cell of the first row the way a user does, from the opening key
    // to Enter, and waits for the queued commit.
    const auto type = [&](const QString& text) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(1);
    };
    // An accepted value first: the 1000 stored here is what every refusal below has to leave in
    // place.
    type(QStringLiteral("1.000"));
    EXPECT_EQ(price.asFloat(), 1000.0);
    EXPECT_EQ(cell(0, 2), QStringLiteral("1.000,00"));
    struct Case {
        const char* typed;
        const char* message;
    };
    // Three kinds of refusal: a number above the limit, a malformed one whose last group has two
    // digits, and a well-formed one that the change handler turns down. A null message means the
    // wording is not compared.
    const Case cases[] = {
        {"1e308", "\"Fiyat\" alanına yazılan \"1e308\" çok büyük: bir sayı en çok 999.999.999.999.999 olabilir."},
        {"1.00", nullptr},
        {"6.000", "tutar çok büyük"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The box has to be announced before the typing, since it comes up while the editor
        // commits. Its text names the column's title "Fiyat", not the field.
        if (c.message)
            boxes->expectMessage(ui::Answer::Ok, {.text = QString::fromUtf8(c.message)});
        else
            boxes->expectMessage(ui::Answer::Ok);
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(price.asFloat(), 1000.0);
        EXPECT_EQ(cell(0, 2), QStringLiteral("1.000,00"));
    }
    price.onChange = nullptr;
    data.cards->post();
    // After the post the database holds the last accepted price, so none of the refused values got
    // through with the row.
    EXPECT_EQ(data.openCards()->fieldByName("FIYAT").asFloat(), 1000.0);
}

// BackSpace or Delete on a cell opens its editor empty: Enter writes the empty cell, Esc gives the
// value back; a read-only column opens nothing.
TEST_F(DbGridTest, BackSpaceOrDeleteOnACellEmptiesIt)
{
    grid->setEditable(true);
    data.cards->first();
    uitest::showActive(screen);
    const struct {
        Qt::Key key;
        Qt::Key leave;
        const char* kept; // the code afterwards
    } cases[] = {
        {Qt::Key_Backspace, Qt::Key_Escape, "K1"},
        {Qt::Key_Delete, Qt::Key_Escape, "K1"},
        {Qt::Key_Backspace, Qt::Key_Return, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, c.key);
        // The cast gives null when the focus is still on the grid, that is, when no line editor
        // was opened.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "the cell's editor opens";
        EXPECT_TRUE(editor->text().isEmpty());
        QTest::keyClick(editor, c.leave);
        QTest::qWait(1);
        EXPECT_EQ(data.cards->fieldByName("KODU").asString(), QString::fromLatin1(c.kept));
    }
    // On a read-only column the key is passed over: the focus stays on the grid.
    grid->setColumnReadOnly(0, true);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// The handler asked before a cell's editor opens: refusing leaves the row out of edit with no
// editor, whatever started the edit; going on opens the editor with the key that asked; a handler
// that shows another dataset has the edit go on in the same column of that dataset's current row.
TEST_F(DbGridTest, AnEditAskedIsRefusedOrGoesOnWhereTheHandlerPutIt)
{
    grid->setEditable(true);
    // A second table over the same cards with a cursor of its own, to which the handler can lead
    // the edit.
    std::unique_ptr<db::Table> other = data.openCards();
    uitest::showActive(screen);
    std::vector<std::pair<int, int>> asked;
    enum class Answer { Refuse, GoOn, ShowOther };
    Answer answer = Answer::Refuse;
    // Notes each question with its row and column, then answers as the test has set. In the
    // ShowOther case it replaces the source's dataset while the grid is still waiting for the
    // answer.
    grid->setEditAsked([&](int row, int column) {
        asked.emplace_back(row, column);
        if (answer == Answer::ShowOther) {
            other->moveTo(5);
            data.source->setDataSet(other.get());
        }
        return answer != Answer::Refuse;
    });
    const auto startAt = [&](int row, int column) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
    };
    // A plain click comes first, as a real double click begins with one. The point is taken from
    // the current cell, so startAt() has to run before it.
    const auto doubleClick = [&] {
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    };
    // Every way of starting an edit that is tried here has to pass through the handler.
    const std::pair<const char*, std::function<void()>> starts[] = {
        {"a typed key", [&] { QTest::keyClick(grid, 'x'); }},
        {"BackSpace", [&] { QTest::keyClick(grid, Qt::Key_Backspace); }},
        {"F2", [&] { QTest::keyClick(grid, Qt::Key_F2); }},
        {"a double click", doubleClick},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        asked.clear();
        startAt(2, 1);
        start();
        // Comparing the whole list also shows that the handler was asked exactly once, with the
        // cell where the edit was started.
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 1}}));
        EXPECT_EQ(QApplication::focusWidget(), grid) << "no editor opens";
        EXPECT_FALSE(data.cards->isEditing());
    }

    answer = Answer::GoOn;
    startAt(2, 1);
    QTest::keyClick(grid, 'x');
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "x") << "the key that asked is typed into the editor";
    // Esc closes the editor only; the table is taken out of edit by the cancel() that follows.
    QTest::keyClick(editor, Qt::Key_Escape);
    data.cards->cancel();

    answer = Answer::ShowOther;
    asked.clear();
    // The edit is asked for at row 1, but the handler moves the other table to record 5, so the
    // editor has to open at row 4, in the same column 1.
    startAt(1, 1);
    QTest::keyClick(grid, 'y');
    // Going on in the other dataset must not ask the handler a second time.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 1}}));
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(other->recNo() - 1, 1)) << "on the other dataset's row";
    EXPECT_EQ(other->recNo(), 5);
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit is queued, so the test waits until the other table's field holds the typed key.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other->fieldByName("ADI").asString() == "y"; }));
    EXPECT_FALSE(data.cards->isEditing()) << "the first dataset's row is left alone";
    other->cancel();
    // The other table is local to this test and goes before the fixture does, so the source is
    // pointed back to the fixture's own table.
    data.source->setDataSet(data.cards.get());
}

// A row added by append() shows after the last row wherever the cursor stood; one by insert()
// where the cursor stood.
TEST_F(DbGridTest, AnAppendedRowShowsAfterTheLastRow)
{
    // The cursor stands on the second card to show that append() does not depend on it: the new
    // row is row 6, below the six existing ones.
    data.cards->moveTo(2);
    uitest::showActive(screen);
    data.cards->append();
    EXPECT_EQ(grid->model()->rowCount(), 7);
    EXPECT_EQ(gridRow(), 6);
    // The row is not posted yet; the grid shows the values of the record being entered.
    data.cards->fieldByName("ADI").setAsString(QStringLiteral("Kiraz"));
    EXPECT_EQ(cell(6, 1), QStringLiteral("Kiraz"));
    data.cards->cancel();
    EXPECT_EQ(grid->model()->rowCount(), 6);
}

TEST_F(DbGridTest, ARowBeingInsertedShowsWhereTheCursorStood)
{
    // Record 3 is Erik on grid row 2. The inserted row takes that place and Erik moves to row 3
    // until cancel() brings it back.
    data.cards->moveTo(3);
    uitest::showActive(screen);
    data.cards->insert();
    EXPECT_EQ(grid->model()->rowCount(), 7);
    EXPECT_EQ(gridRow(), 2);
    data.cards->fieldByName("ADI").setAsString(QStringLiteral("Kiraz"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("Kiraz"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("Erik")) << "the rows after it move down by one";
    data.cards->cancel();
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(cell(2, 1), QStringLiteral("Erik"));
}

TEST_F(DbGridTest, ARefusedMoveIsReportedAndTheGridStaysOnTheCursor)
{
    data.cards->first();
    // A rule that refuses to post a card without a name. It is the post that a move away from an
    // edited row sets off.
    data.cards->beforePost = [](db::Table& t) {
        if (t.fieldByName("ADI").asString().isEmpty())
            throw db::Error(QStringLiteral("Adı Boş Olamaz"));
    };
    uitest::showActive(screen);
    data.cards->edit();
    data.cards->fieldByName("ADI").clear();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Hata", .text = "Adı Boş Olamaz"});
    // Moving to row 4 first has to post the edited card, which the rule refuses. The grid must
    // return to row 0 instead of showing a cell the table is not on.
    grid->setCurrentIndex(grid->model()->index(4, 1));
    EXPECT_EQ(data.cards->recNo(), 1);
    EXPECT_EQ(gridRow(), 0);
    // The record stays in edit, so the user can fill in the name and try again.
    EXPECT_EQ(data.cards->state(), db::DataSetState::Edit);
}

TEST_F(DbGridTest, MultiSelectGivesTheSelectedRecords)
{
    grid->setRowSelect(true);
    grid->setMultiSelect(true);
    uitest::showActive(screen);
    auto* sel = grid->selectionModel();
    // The rows are selected through the selection model, so the table's cursor is not what picks
    // them.
    sel->select(grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(grid->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer is in record numbers: grid rows 1 and 4 are records 2 and 5.
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{2, 5}));
    data.cards->next();
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{2, 5})) << "moving the cursor keeps the selection";
}

TEST_F(DbGridTest, ColumnLayoutIsStoredOnlyWhenTheScreenAsks)
{
    QTemporaryDir settings;
    // Sends the user's ini files to a temporary directory, so the test neither reads nor changes
    // real settings. It has to come before anything here opens the layout store.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // The screen's name and the grid's name together say where a layout is stored, so the name is
    // set before the layout is attached.
    screen.setObjectName(QStringLiteral("Tkart_lst_F"));
    grid->attachLayout(screen, QStringLiteral("DBGrid1"));
    QAction* save = grid->addLayoutSaveCommand(screen);
    EXPECT_EQ(save->text(), QStringLiteral("Izgara Şablonunu Kaydet"));
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu) << "offered on the grid's context menu";
    uitest::showActive(screen);

    // Dragging changes only the visual order. The columns keep their own indexes, so the next two
    // lines still mean ADI with 1 and KODU with 0.
    grid->horizontalHeader()->moveSection(2, 0); // the user drags "Fiyat" to the front
    grid->setColumnWidth(1, 77);
    grid->setColumnVisible(0, false);
    // In visual order. The hidden KODU still reports its width of 50, so it can come back at its
    // old size.
    const std::vector<ui::ColumnLayout> expected = {
        {"FIYAT", "Fiyat", grid->columnWidth(2), true},
        {"KODU", "Kod", 50, false},
        {"ADI", "ADI", 77, true},
    };
    EXPECT_EQ(grid->columnLayouts(), expected);
    screen.close();
    // Closing the screen with a changed layout has stored nothing; only the command below does.
    EXPECT_TRUE(ui::LayoutStore(QStringLiteral("Tkart_lst_F")).columns(QStringLiteral("DBGrid1")).empty());

    save->trigger(); // "Izgara Şablonunu Kaydet"
    EXPECT_EQ(ui::LayoutStore(QStringLiteral("Tkart_lst_F")).columns(QStringLiteral("DBGrid1")), expected);

    // A new screen with the grid's columns in their design order takes the stored layout at show.
    ui::Screen next;
    // The same screen name leads to the layout stored above.
    next.setObjectName(QStringLiteral("Tkart_lst_F"));
    auto* again = new ui::DbGrid(&next);
    again->setDataSource(data.source.get());
    // The columns are given in design order, with one that the stored layout has never seen, so
    // the result shows both the reordering and the place of a new column.
    again->setColumns({{.field = "KODU", .title = "Kod"},
                       {.field = "ADI"},
                       {.field = "FIYAT", .title = "Fiyat"},
                       {.field = "BIRIMI"}});
    again->attachLayout(next, QStringLiteral("DBGrid1"));
    next.show();
    const auto shown = again->columnLayouts();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].field, QStringLiteral("FIYAT"));
    EXPECT_EQ(shown[1].field, QStringLiteral("KODU"));
    EXPECT_FALSE(shown[1].visible);
    EXPECT_EQ(shown[2].width, 77);
    EXPECT_EQ(shown[3].field, QStringLiteral("BIRIMI")) << "a column the layout does not know comes last";
}

TEST_F(DbGridTest, WrappedTitlesLeaveNoGapWhereAColumnIsHidden)
{
    // A hidden column keeps no room in the header, whether hidden by its definition or later.
    grid->setWrappedTitles(true);
    grid->setColumns({
        {.field = "KODU", .title = "Kod", .width = 50},
        {.field = "ADI", .title = "Adı Soyadı", .width = 20, .visible = false},
        {.field = "FIYAT", .title = "Fiyat", .width = 60},
    });
    uitest::showActive(screen);
    const QHeaderView* header = grid->horizontalHeader();
    // Column 2 has to begin exactly where column 0 ends, with nothing left for the hidden column
    // between them.
    EXPECT_EQ(header->sectionViewportPosition(2), header->sectionViewportPosition(0) + header->sectionSize(0));
    grid->setColumnVisible(1, true);
    // The defined width of 20 cannot hold "Soyadı", and a wrapped title breaks between words only,
    // so the column has to widen when it is shown.
    EXPECT_GT(header->sectionSize(1), 20) << "a shown column grows to hold its longest word";
    grid->setColumnVisible(0, false);
    grid->setColumnVisible(1, false);
    // With both columns before it hidden, the third one starts at the left edge.
    EXPECT_EQ(header->sectionViewportPosition(2), 0);
}

// Counts the rows SQLite hands out on a connection (every statement, every row stepped).
class RowCounter {
public:
    explicit RowCounter(sqlite3* handle) : handle_(handle)
    {
        // Asks for row events only and passes this object as the context that trace() gets back.
        // SQLite keeps one trace callback per connection, so registering another one would replace
        // this one.
        sqlite3_trace_v2(handle_, SQLITE_TRACE_ROW, &RowCounter::trace, this);
    }
    // SQLite holds a plain pointer to this object, so the callback must be removed before the
    // object goes and while the connection is still open; declare a counter after its database.
    ~RowCounter() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    long rows = 0;

private:
    // Called by SQLite once per row; the second argument is the counter given at registration.
    static int trace(unsigned, void* self, void*, void*)
    {
        ++static_cast<RowCounter*>(self)->rows;
        return 0;
    }
    sqlite3* handle_;
};

TEST(DbGridLazy, AMillionRowViewOpensAtOnceAndReadsOnlyWhatIsShown)
{
    kvtest::ScriptedMessagesScope boxes;
    QTemporaryDir dir;
    db::Database database = db::Database::create(dir.path());
    db::TableDef def;
    def.fileName = QStringLiteral("hareket.DB");
    def.columns = {{QStringLiteral("AUTO_HAREKETNO"), db::FieldType::AutoInc, 0},
                   {QStringLiteral("ACIKLAMA"), db::FieldType::Alpha, 20},
                   {QStringLiteral("TUTAR"), db::FieldType::Money, 0}};
    def.primaryKey = {QStringLiteral("AUTO_HAREKETNO")};
    database.createTable(def);
    constexpr int kRows = 1000000;
    // One statement makes all the rows: the recursive part counts from 1 to kRows, and row i gets
    // the text "satır i", by which a row can be recognized later.
    database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO hareket (ACIKLAMA, TUTAR) SELECT 'satır ' || i, i * 1.5 FROM n")
                         .arg(kRows));

    // Created after the table is filled, so the figures contain only what opening and showing the
    // table read.
    RowCounter counter(database.handle());
    db::Table moves(database, QStringLiteral("hareket.DB"), QStringLiteral("hareket"));
    moves.open();
    db::DataSource source(&moves);
    ui::Screen screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* grid = new ui::DbGrid;
    layout->addWidget(grid);
    // No columns are set, so the grid takes the table's fields in order; column 1 is ACIKLAMA.
    grid->setDataSource(&source);
    screen.resize(600, 400);
    uitest::showActive(screen);
    QTest::qWait(10);

    EXPECT_EQ(grid->model()->rowCount(), kRows);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("satır 1"));
    // The counter is never reset: this figure covers opening and the first paint, and the later
    // limit of 3000 covers the whole test.
    const long afterOpen = counter.rows;
    EXPECT_LT(afterOpen, 1000) << "opening must not read the view";

    // A jump to the far end must find the last rows directly; walking there would step through a
    // million rows and break the limit below.
    moves.last();
    QTest::qWait(10);
    EXPECT_EQ(grid->currentIndex().row(), kRows - 1);
    EXPECT_EQ(grid->model()->index(kRows - 1, 1).data().toString(), QStringLiteral("satır 1000000"));
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QTest::qWait(10);
    // Paints at once, so the rows read for the middle of the view are in the counter before it is
    // checked.
    grid->viewport()->repaint();
    EXPECT_LT(counter.rows, 3000) << "only rows near the shown ones are read";
}

// The statements of a log that count rows without a bound on how many (a whole view's count).
QStringList wholeCounts(const kvtest::StatementLog& log)
{
    QStringList out;
    // A count with a LIMIT looks at a bounded number of rows and is allowed. The rest are
    // returned, cut to 120 characters, so that a failing comparison shows which statements ran.
    for (const QString& s : log.statements)
        if (s.contains(QLatin1String("COUNT("), Qt::CaseInsensitive) && !s.contains(QLatin1String("LIMIT")))
            out << s.left(120);
    return out;
}

// A grid over a view narrowed by a record check shows its first rows without counting the view:
// the count follows once the event loop runs after the paint. Both for a check the program runs
// per row (called for no more rows than the first screenfuls) and for a text search stated in SQL.
TEST(DbGridLazy, TheFirstPaintUnderARecordCheckRunsNoCount)
{
    kvtest::ScriptedMessagesScope boxes;
    QTemporaryDir dir;
    db::Database database = db::Database::create(dir.path());
    db::TableDef def;
    def.fileName = QStringLiteral("kart.DB");
    def.columns = {{QStringLiteral("AUTO_NO"), db::FieldType::AutoInc, 0},
                   {QStringLiteral("KODU"), db::FieldType::Alpha, 20},
                   {QStringLiteral("ADI"), db::FieldType::Alpha, 40}};
    def.primaryKey = {QStringLiteral("AUTO_NO")};
    def.indexes = {{QStringLiteral("i_adi"), {QStringLiteral("ADI")}}};
    database.createTable(def);
    constexpr int kRows = 60000;
    // Even numbers get "Işık i" and odd ones "kalem i", so half of the rows, 30,000, pass either
    // form of the check.
    database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO kart (KODU, ADI) SELECT 'K' || i, CASE i % 2 WHEN 0 THEN 'Işık ' "
                                    "ELSE 'kalem ' END || i FROM n")
                         .arg(kRows));
    int calls = 0;
    // The check run by the program; its calls are counted to show how many rows the first paint
    // asked about.
    const auto perRow = [&calls](db::Table& t) {
        ++calls;
        return t.fieldByName("ADI").asString().startsWith(QStringLiteral("Işık"));
    };
    // The same narrowing stated as a text search. The word is given in capitals and still has to
    // find "Işık".
    db::TextSearch inSql;
    inSql.fields = {QStringLiteral("KODU"), QStringLiteral("ADI")};
    inSql.separator = QStringLiteral(" ");
    inSql.anyOf = {QStringLiteral("IŞIK")};
    for (const bool sqlSearch : {false, true}) {
        SCOPED_TRACE(sqlSearch ? "text search in SQL" : "check run per row");
        db::Table cards(database, QStringLiteral("kart.DB"), QStringLiteral("kart"));
        cards.setIndexName(QStringLiteral("i_adi"));
        if (sqlSearch)
            cards.setRecordCheck(db::Filter::textSearch(inSql));
        else
            cards.setOnFilterRecord(perRow, {QStringLiteral("ADI")});
        cards.setFiltered(true);
        calls = 0;
        // The log starts before open(), so a count made while opening would be caught as well.
        kvtest::StatementLog log(database.handle());
        cards.open();
        db::DataSource source(&cards);
        ui::Screen screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* grid = new ui::DbGrid;
        layout->addWidget(grid);
        grid->setDataSource(&source);
        screen.resize(600, 400);
        screen.show();
        // Paints without running the event loop. Counting is left to that loop, so the checks
        // below see the grid before it has counted anything.
        grid->viewport()->repaint();
        // The index sorts by text, so "Işık 10" comes before "Işık 2"; "Işık 1" does not exist
        // because 1 is odd.
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("Işık 10"));
        EXPECT_EQ(wholeCounts(log), QStringList()) << "the first paint waits for no count";
        // The view has not been counted yet, so the grid offers fewer rows than the 30,000 that
        // pass.
        EXPECT_LT(grid->model()->rowCount(), kRows / 2);
        EXPECT_LT(calls, 2000) << "the check ran on the first rows only";
        if (sqlSearch) {
            EXPECT_EQ(calls, 0);
        }
        // Lets the event loop run in steps of 10 ms until the count is complete, giving up after
        // about 20 seconds so that a count that never comes fails instead of hanging.
        for (int waited = 0; grid->model()->rowCount() < kRows / 2 && waited < 20000; waited += 10)
            QTest::qWait(10);
        EXPECT_EQ(grid->model()->rowCount(), kRows / 2) << "the count follows the paint";
        // The grid lets go of the source before the table, the source and the screen of this round
        // are destroyed.
        grid->setDataSource(nullptr);
    }
}

// Under a check that few rows pass SQLite reads a hundred rows for each one it lists: the first
// paint reads about a grid block of passing rows, and the count follows in steps after it.
TEST(DbGridLazy, ACheckFewRowsPassPaintsItsFirstBlockBeforeCounting)
{
    kvtest::ScriptedMessagesScope boxes;
    QTemporaryDir dir;
    db::Database database = db::Database::create(dir.path());
    db::TableDef def;
    def.fileName = QStringLiteral("hareket.DB");
    def.columns = {{QStringLiteral("AUTO_HAREKETNO"), db::FieldType::AutoInc, 0},
                   {QStringLiteral("ACIKLAMA"), db::FieldType::Alpha, 20}};
    def.primaryKey = {QStringLiteral("AUTO_HAREKETNO")};
    database.createTable(def);
    constexpr int kRows = 100000;
    // One record in a hundred passes, so the view has 1,000 rows out of 100,000 and its first row
    // is record 100.
    constexpr int kOneIn = 100;
    database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO hareket (ACIKLAMA) SELECT 'satır ' || i FROM n")
                         .arg(kRows));
    int calls = 0;
    db::Table moves(database, QStringLiteral("hareket.DB"), QStringLiteral("hareket"));
    // The check is a function of the program, so each row it looks at costs one call; the calls
    // therefore measure how far the table was read.
    moves.setOnFilterRecord(
        [&calls](db::Table& t) {
            ++calls;
            return t.fieldByName("AUTO_HAREKETNO").asInteger() % kOneIn == 0;
        },
        {QStringLiteral("AUTO_HAREKETNO")});
    moves.setFiltered(true);
    moves.open();
    db::DataSource source(&moves);
    ui::Screen screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* grid = new ui::DbGrid;
    layout->addWidget(grid);
    screen.resize(600, 400);
    screen.show();
    // Opening the table and showing the still empty grid are left out of the figure; only what
    // attaching the source and painting cause is counted.
    calls = 0;
    grid->setDataSource(&source);
    grid->viewport()->repaint();
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("satır 100"));
    // A grid block of 64 passing rows is about 6,400 rows read; counting 256 first read 25,600.
    EXPECT_LT(calls, 16000) << "the first paint reads no more than its first rows need";
    // The paint must not have settled the number of rows; that is left to the steps that follow
    // once the event loop runs.
    EXPECT_FALSE(moves.isCountKnown());

    // Each wait lets the counting go on, up to about 20 seconds. The loop ends when all 1,000
    // passing rows are listed.
    for (int waited = 0; grid->model()->rowCount() < kRows / kOneIn && waited < 20000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(grid->model()->rowCount(), kRows / kOneIn) << "the steps grow to the whole view";
    EXPECT_TRUE(moves.isCountKnown());
    grid->setDataSource(nullptr);
}

} // namespace
