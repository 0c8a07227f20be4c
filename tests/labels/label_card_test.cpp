/*
 * Drives the label card, its search, print and text dialogs, the spreadsheet import and both
 * previews, and compares what they show with what the tables and the company's file hold. Tests
 * built on the fixture share one set of tables with the card: they write rows, open a card by
 * opening() or show(), act on its widgets, then read the live dataset or query the file to tell an
 * edit from a saved value. Dialogs are answered by callbacks and message boxes by queued
 * expectations, so both must be set before the call that raises them. The plain tests take
 * functions and preview widgets alone, mostly at a fixed 96 pixels an inch so that positions can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/data/table_groups.h"
#include "db/query.h"
#include "db/table.h"
#include "labels/forms/bar_kart_U.h"
#include "labels/forms/label_preview.h"
#include "labels/forms/page_preview.h"
#include "labels/forms/range_print.h"
#include "labels/label_card.h"
#include "labels/label_state.h"
#include "labels/sheet_builder.h"
#include "platform/spreadsheet_reader.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"

namespace {


QString fixture(const char* name)
{
    // KALVEROS_LABEL_FIXTURES has to expand to a string literal holding the folder of the sample
    // files, because QStringLiteral takes nothing else. The build must define it or this file does
    // not compile.
    return QDir(QStringLiteral(KALVEROS_LABEL_FIXTURES)).filePath(QLatin1String(name));
}

// GoogleTest makes a new object of this class for each test, so rows, designs and settings written
// by one test do not reach the next. The card works on the same datasets that list() and designs()
// return: moving their cursor moves the row a card stands on, and an edit begun in a card shows
// here as isEditing().
class LabelCardTest : public ::testing::Test {
protected:
    // Opens the label group's tables before the test body runs; the helpers below and the cards
    // then work on these open tables.
    void SetUp() override { core::modul_tablolarini_ac(program.data(), QString::fromUtf8(core::kGroupLabels)); }

    db::Table& list() { return program.data().bar_bilgi(); }
    db::Table& designs() { return program.data().bar_dzyn(); }
    QString text(db::Table& t, const QString& field) { return t.fieldByName(field).asString(); }

    // Posts one row and returns its key, AUTO_BARBILGI_NO, which is not the printed number in
    // Numarasi: a card's labelNo and locate() take this key. The cursor is left on the new row, so
    // a test that needs a known start calls list().first() afterwards. Posting a row also brings
    // the first design into being when there is none, which the paper test relies on.
    qint64 addRow(const QString& number, const QString& symbology = QStringLiteral("Code 128"))
    {
        list().append();
        list().fieldByName(QStringLiteral("Numarasi")).setAsString(number);
        list().fieldByName(QStringLiteral("Formati")).setAsString(symbology);
        list().post();
        return list().fieldByName(QStringLiteral("AUTO_BARBILGI_NO")).asInteger();
    }

    // Counts by walking the table, so the cursor ends at the end of it. Call first() or locate()
    // before reading a field afterwards, and remember that a walk through list() or designs() also
    // moves a card that is open on them.
    int count(db::Table& t)
    {
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            ++n;
        return n;
    }

    // A field of the current design as the company's file holds it.
    QString storedDesign(const QString& field)
    {
        // The query goes to the database itself and not to the dataset, so a value that is typed
        // but not yet posted does not show in it. The column name is put in by arg() because SQL
        // cannot bind an identifier; the key is bound. The dataset must stand on the design in
        // question, as the key is taken from its current row.
        db::Query stored(program.companyDatabase(),
                         QStringLiteral("SELECT %1 FROM bardzyn WHERE AUTO_BARDZYN_NO = ?").arg(field));
        stored.addBindValue(designs().fieldByName(QStringLiteral("AUTO_BARDZYN_NO")).asInteger());
        stored.open();
        // A missing row gives "(none)" so that it cannot pass for a row whose field is empty.
        return stored.isEmpty() ? QStringLiteral("(none)") : stored.field(0).asString();
    }

    // As a member it outlives the cards, which are locals of the test bodies and keep working on
    // program.data() until they are destroyed.
    kvtest::ProgramFolderFixture program;
};

} // namespace

TEST_F(LabelCardTest, OpeningOnAnEmptyListWritesTheSampleRecordAndTheFirstDesign)
{
    db::Table& settings = program.data().g_ayar();
    // LOGICAL35 is read from this table at the end, so it must hold a row before the card opens. A
    // row that is there already is kept.
    if (settings.isEmpty()) {
        settings.append();
        settings.post();
    }
    labels::Tbar_kart_F card(program.data());
    card.opening();
    ASSERT_EQ(count(list()), 1);
    list().first();
    EXPECT_EQ(text(list(), QStringLiteral("Numarasi")), QStringLiteral("12345"));
    EXPECT_EQ(text(list(), QStringLiteral("Formati")), QStringLiteral("Code 128"));
    EXPECT_EQ(text(list(), QStringLiteral("Grubu")), QStringLiteral("A"));
    // The fields count from 1 and the sample texts from 0, so YAZI_METNI_1 holds sampleTexts()[0]
    // and YAZI_METNI_10 holds sampleTexts()[9].
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_%1").arg(n)), labels::sampleTexts()[size_t(n - 1)]) << n;
    EXPECT_FALSE(list().isEditing());
    ASSERT_EQ(count(designs()), 1);
    designs().first();
    EXPECT_EQ(text(designs(), QStringLiteral("DIZAYN_ADI")), QStringLiteral("Dizayn-1"));
    EXPECT_EQ(card.numberEdit()->text(), QStringLiteral("12345"));
    EXPECT_EQ(card.designChooser()->currentText(), QStringLiteral("Dizayn-1"));
    EXPECT_TRUE(program.data().g_ayar().fieldByName(QStringLiteral("LOGICAL35")).asBoolean())
        << "the samples were offered";
    card.reject();
}

// The list is empty but a design is there, so the opening must add its sample row without adding a
// second design or writing "Dizayn-1" over the user's name. The row and the design are thus
// decided separately, each by whether its own table is empty.
TEST_F(LabelCardTest, TheSampleRecordNeverRenamesTheUsersDesign)
{
    designs().insert();
    designs().fieldByName(QStringLiteral("DIZAYN_ADI")).setAsString(QStringLiteral("Raf Etiketi 40x20"));
    designs().post();
    labels::Tbar_kart_F card(program.data());
    card.opening();
    EXPECT_EQ(count(list()), 1);
    ASSERT_EQ(count(designs()), 1);
    designs().first();
    EXPECT_EQ(text(designs(), QStringLiteral("DIZAYN_ADI")), QStringLiteral("Raf Etiketi 40x20"));
    // A list that holds a row gets no sample.
    EXPECT_FALSE(labels::addSampleRecord(program.data()));
    EXPECT_EQ(count(list()), 1);
}

TEST_F(LabelCardTest, TheCardOpensOnTheRowAskedForOnlyInThatOpening)
{
    addRow(QStringLiteral("111"));
    const qint64 second = addRow(QStringLiteral("222"));
    addRow(QStringLiteral("333"));
    // The list is set on 111, so that standing on 222 after the opening can come only from labelNo
    // and not from where the cursor happened to be.
    list().first();
    {
        // The inner block destroys this card before the next one is made, so the two are never
        // open on the list together.
        labels::Tbar_kart_F card(program.data(), {.labelNo = second});
        card.opening();
        EXPECT_EQ(card.numberEdit()->text(), QStringLiteral("222"));
        card.reject();
    }
    // The row asked for served that opening only: a card opened without one stands where the list
    // stands.
    list().first();
    labels::Tbar_kart_F card(program.data());
    card.opening();
    EXPECT_EQ(card.numberEdit()->text(), QStringLiteral("111"));
    EXPECT_EQ(count(list()), 3); // no sample into a list that has rows
}

// "ABC" cannot be an EAN 13 number, so the card opens with its warning timer running. The second,
// valid row is there to give the cursor somewhere to go: the warning is judged again when the card
// comes back to the record, so the test needs a row to leave for.
TEST_F(LabelCardTest, AnInvalidNumberBlinksTheWarningUntilTheRecordIsValid)
{
    const qint64 bad = addRow(QStringLiteral("ABC"), QStringLiteral("EAN 13"));
    addRow(QStringLiteral("5901234123457"), QStringLiteral("EAN 13"));
    labels::Tbar_kart_F card(program.data(), {.labelNo = bad});
    card.opening();
    ASSERT_TRUE(card.warningTimer().isActive());
    EXPECT_EQ(card.warningTimer().interval(), 300);
    EXPECT_EQ(card.warning()->text(), QStringLiteral("Barkod Numarası Belirtilen Formata Uygun Değil..!!"));
    // The tick is called by hand, so the test does not wait 300 ms. Only the difference between
    // two ticks is checked, since whether the first tick shows or hides the label depends on the
    // state the opening left it in.
    card.blinkTick();
    const bool first = !card.warning()->isHidden();
    card.blinkTick();
    EXPECT_NE(first, !card.warning()->isHidden()) << "the warning flips at every tick";

    // The symbology changed to one that takes letters, then away and back: the warning stops.
    card.symbologyBox()->setCurrentText(QStringLiteral("Code 128"));
    EXPECT_TRUE(list().isEditing());
    // The changed symbology is posted first, so that last() and locate() leave and re-enter a
    // record that already holds Code 128, under which "ABC" is valid.
    list().post();
    list().last();
    list().locate(QStringLiteral("AUTO_BARBILGI_NO"), {bad});
    EXPECT_FALSE(card.warningTimer().isActive());
    EXPECT_TRUE(card.warning()->isHidden());
}

// EAN 13 is proposed only for exactly thirteen digits with a right check digit, and only while the
// current symbology is empty or Code 128. The check digit weighs the first twelve digits 1, 3, 1,
// 3 and so on: 590123412345 gives 17 + 3 × 22 = 83, and 7 brings that to 90, so ...457 qualifies
// and ...458 does not. For 869000000000 the sum is 17 + 3 × 6 = 35, hence 5. In the other cases
// the current symbology is returned unchanged.
TEST(LabelSymbologyTest, AThirteenDigitNumberWithItsCheckDigitProposesEan13)
{
    const struct {
        const char* number;
        const char* current;
        const char* proposed;
    } cases[] = {
        {"5901234123457", "Code 128", "EAN 13"},   // valid check digit
        {"8690000000005", "", "EAN 13"},           // no symbology yet
        {"8690000000001", "Code 128", "Code 128"}, // 5 would be its check digit
        {"4006381333931", "Code 128", "EAN 13"},
        {"5901234123458", "Code 128", "Code 128"}, // wrong check digit
        {"590123412345", "Code 128", "Code 128"},  // twelve digits
        {"59012341234570", "Code 128", "Code 128"},
        {"59012341234A7", "Code 128", "Code 128"},
        {"5901234123457", "Code 39", "Code 39"}, // a symbology the user chose stays
        {"5901234123457", "EAN 13", "EAN 13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labels::proposedSymbology(QLatin1String(c.number), QLatin1String(c.current)),
                  QLatin1String(c.proposed))
            << c.number << " / " << c.current;
}

TEST_F(LabelCardTest, ANewRowTypedWithAnEan13NumberTakesEan13AndAnOldRowKeepsItsSymbology)
{
    const qint64 old = addRow(QStringLiteral("111"));
    labels::Tbar_kart_F card(program.data(), {.labelNo = old});
    card.opening();
    // With the old text selected the first key replaces "111"; otherwise the digits would be added
    // to it, the number would have sixteen characters, and the unchanged symbology would prove
    // nothing about existing rows.
    card.numberEdit()->selectAll();
    QTest::keyClicks(card.numberEdit(), QStringLiteral("5901234123457"));
    EXPECT_EQ(card.symbologyBox()->currentText(), QStringLiteral("Code 128")) << "an existing row is the user's";
    // Drops the typing on the old row, so that the new record starts from a row that is not being
    // edited.
    card.cancelRecord();

    card.newRecord();
    EXPECT_EQ(card.symbologyBox()->currentText(), QStringLiteral("Code 128"));
    // keyClicks sends one character at a time, as a user would. The number becomes a valid EAN 13
    // only with its thirteenth digit, and Code 128, which the new row started with, gives way at
    // that point.
    QTest::keyClicks(card.numberEdit(), QStringLiteral("5901234123457"));
    EXPECT_EQ(card.symbologyBox()->currentText(), QStringLiteral("EAN 13"));
    card.saveRecord();
    EXPECT_EQ(text(list(), QStringLiteral("Numarasi")), QStringLiteral("5901234123457"));
    EXPECT_EQ(text(list(), QStringLiteral("Formati")), QStringLiteral("EAN 13"));
    EXPECT_FALSE(card.warningTimer().isActive());
}

// A search that finds nothing leaves the view where it stood. 99999 is added first and the view is
// set on its first row, so a result of "99999" means no match, while the other two numbers can be
// reached only by a full, case-sensitive match.
TEST_F(LabelCardTest, SearchesMatchTheWholeTextExactly)
{
    addRow(QStringLiteral("99999"));
    addRow(QStringLiteral("12345"));
    addRow(QStringLiteral("ABC-1"));
    const struct {
        const char* typed;
        const char* standsOn;
    } cases[] = {
        {"1234", "99999"},   // a beginning is no match
        {"12345 ", "99999"}, // nor a trailing blank
        {"abc-1", "99999"},  // nor another case
        {"12345", "12345"},  {"ABC-1", "ABC-1"},
    };
    for (const auto& c : cases) {
        labels::Tarama_F dialog(program.data());
        db::Table& view = program.data().bar_bilgi_arama();
        // The dialog searches bar_bilgi_arama, a dataset apart from the bar_bilgi that addRow
        // writes to, so it has to be read again before it holds the new rows.
        view.refresh();
        view.first();
        dialog.typed(QString::fromUtf8(c.typed));
        EXPECT_EQ(text(view, QStringLiteral("Numarasi")), QString::fromUtf8(c.standsOn)) << c.typed;
    }

    // Through the card: TAMAM moves the card's row; İPTAL leaves it.
    list().first();
    labels::Tbar_kart_F card(program.data());
    card.opening();
    // findRecord() hands its dialog to this callback in place of showing it. The cast holds
    // because the dialog passed is a LabelSearchDialog; a callback that chooses moves the card,
    // and one that rejects must not.
    card.searchRunner = [](QDialog& d) {
        auto& search = static_cast<labels::LabelSearchDialog&>(d);
        search.typed(QStringLiteral("ABC-1"));
        search.choose();
    };
    card.findRecord();
    EXPECT_EQ(card.numberEdit()->text(), QStringLiteral("ABC-1"));
    // The search itself finds 12345 here, so its own view has moved by the time of reject(). The
    // card still stands on ABC-1, which shows that its row follows the choice and not the typing.
    card.searchRunner = [](QDialog& d) {
        static_cast<labels::LabelSearchDialog&>(d).typed(QStringLiteral("12345"));
        d.reject();
    };
    card.findRecord();
    EXPECT_EQ(card.numberEdit()->text(), QStringLiteral("ABC-1"));
}

// Letters count as in a spreadsheet, in base 26 with A as 1: BA is 2 × 26 + 1 = 53 and CG is 3 ×
// 26 + 7 = 85. CG is the last column taken; CH, which would be 86, gives 0 like the unusable
// entries. Capitals only, at most two, with no blanks or digits, so a caller can take 0 to mean no
// column.
TEST_F(LabelCardTest, ColumnLettersOfTheImportBoxes)
{
    const struct {
        const char* letters;
        int column;
    } cases[] = {{"A", 1},  {"Z", 26}, {"AA", 27}, {"AZ", 52}, {"BA", 53}, {"CG", 85}, {"CH", 0},
                 {"ZZ", 0}, {"a", 0},  {"", 0},    {" B", 0},  {"1", 0},   {"AAA", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(labels::labelColumnNumber(QString::fromUtf8(c.letters)), c.column) << c.letters;
}

// The same four label rows in files LibreOffice made from label-records.csv (headless conversion):
// row 1 heads the columns; A the product, B the number, C the price (empty in row 3), D the code.
TEST_F(LabelCardTest, ImportReadsLabelRowsFromFilesAnOfficeSuiteSaved)
{
    for (const char* file : {"label-records.xlsx", "label-records.xls", "label-records.csv"}) {
        SCOPED_TRACE(file);
        list().first();
        // The rows of the file read before are removed, without a question to the user, so that
        // the count of 3 and the order of the rows below belong to the present file alone.
        while (!list().isEmpty()) {
            list().remove(db::DeleteQuestion::None);
        }
        const platform::SpreadsheetTable sheet = platform::readSpreadsheet(fixture(file));
        labels::LabelImport request;
        // Rows are numbered from 1 as in the sheet: 2 skips the headings and 4 is itself imported,
        // which makes 3 rows. The fifth row of the sheet is left out by this limit.
        request.firstRow = 2;
        request.lastRow = 4;
        request.numberColumn = QStringLiteral("B");
        request.symbology = QStringLiteral("EAN 13");
        // textColumns counts from 0 while the fields count from 1, so index 1 fills YAZI_METNI_2
        // and index 4 fills YAZI_METNI_5. Index 0 is left unset, and YAZI_METNI_1 therefore stays
        // empty in the imported rows.
        request.textColumns[1] = QStringLiteral("A");
        request.textColumns[2] = QStringLiteral("C");
        request.textColumns[4] = QStringLiteral("D");
        std::vector<int> progress;
        EXPECT_EQ(labels::importLabelRows(program.data(), sheet, request, [&](int n) { progress.push_back(n); }), 3);
        // The callback gets the running number of imported rows, 1 to 3, and not the sheet's row
        // numbers 2 to 4.
        EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(count(list()), 3);
        // The symbology is the one in the request and is not checked against the number: ABC-99
        // comes in as EAN 13 too. The Turkish letters show that the three formats are decoded
        // alike, the empty price that a blank cell gives an empty text, and "12,50 TL" that the
        // price arrives as written.
        const struct {
            const char* number;
            const char* name;
            const char* price;
            const char* code;
        } rows[] = {{"8690526012341", "Çay Bardağı", "12,50 TL", "ST-001"},
                    {"8690000000012", "Şeker 1 kg", "", "ST-002"},
                    {"ABC-99", "İpek Eşarp", "149,90 TL", "ST-003"}};
        list().first();
        for (const auto& r : rows) {
            EXPECT_EQ(text(list(), QStringLiteral("Numarasi")), QString::fromUtf8(r.number));
            EXPECT_EQ(text(list(), QStringLiteral("Formati")), QStringLiteral("EAN 13"));
            EXPECT_EQ(text(list(), QStringLiteral("Grubu")), QStringLiteral("A"));
            EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_1")), QString());
            EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_2")), QString::fromUtf8(r.name));
            EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_3")), QString::fromUtf8(r.price));
            EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_5")), QString::fromUtf8(r.code));
            list().next();
        }
    }
}

TEST_F(LabelCardTest, TheCardImportsOnlyTheNumberColumnAndCloses)
{
    kvtest::ScriptedMessagesScope boxes;
    // The opening in import mode shows this box, so the answer is queued before opening() is
    // called. Leaving out the text matches the box on its title alone.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("KISA BİR BİLGİLENDİRME !")});
    labels::Tbar_kart_F card(program.data(), {.importMode = true});
    card.opening();
    EXPECT_EQ(count(list()), 0) << "no sample record in import mode";
    EXPECT_FALSE(card.commandBar()->isVisibleTo(&card));

    // The start row missing: told, nothing read.
    card.lastRowBox()->setCurrentText(QStringLiteral("4"));
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("UYARI"),
                          .text = QStringLiteral("Excel Dosyasındaki Kayıt Başlangıcı Satırını Belirtmeniz Gerekir!")});
    // The missing start row must be found before a file is asked for, so being called at all fails
    // the test. The empty name it returns lets the run go on without a file.
    card.chooseFile = [] {
        ADD_FAILURE() << "no file is asked for without the rows";
        return QString();
    };
    card.runImport();

    // The end row 4 is still in its box from the first try, so completing the start row gives rows
    // 2 to 4, three records. The number column is the only one the card passes on, which is why
    // the ten texts stay empty below.
    card.firstRowBox()->setCurrentText(QStringLiteral("2"));
    card.importNumberColumn()->setCurrentText(QStringLiteral("B"));
    card.importSymbology()->setCurrentText(QStringLiteral("Code 39"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
    // Replaces the failing callback from above; this run has its rows and must get as far as
    // asking for the file.
    card.chooseFile = [] { return fixture("label-records.xlsx"); };
    card.runImport();
    EXPECT_EQ(card.result(), QDialog::Accepted);
    ASSERT_EQ(count(list()), 3);
    for (list().first(); !list().eof(); list().next()) {
        EXPECT_EQ(text(list(), QStringLiteral("Formati")), QStringLiteral("Code 39"));
        for (int n = 1; n <= 10; ++n)
            EXPECT_TRUE(text(list(), QStringLiteral("YAZI_METNI_%1").arg(n)).isEmpty());
    }
    // Import mode comes from the options given to the constructor, so a card made without them
    // must not inherit it from the one before.
    EXPECT_FALSE(labels::Tbar_kart_F(program.data()).inImportMode()) << "a later card opens as usual";
}

// The rows run from the start to the end row, both included, and the end is cut to the last row of
// the sheet. An end above the start is an empty range that gives 0 and not an error. For 3 to
// 20000 on a sheet of 5 rows the end becomes 5, and rows 3, 4 and 5 are written.
TEST_F(LabelCardTest, AnImportWhoseEndRowIsAboveItsStartCreatesNothing)
{
    const platform::SpreadsheetTable sheet = platform::readSpreadsheet(fixture("label-records.csv"));
    labels::LabelImport request;
    request.firstRow = 4;
    request.lastRow = 2;
    request.numberColumn = QStringLiteral("B");
    EXPECT_EQ(labels::importLabelRows(program.data(), sheet, request), 0);
    EXPECT_EQ(count(list()), 0);
    // The end row stops at the sheet's last row (5): rows past it are never written.
    request.firstRow = 3;
    request.lastRow = 20000;
    EXPECT_EQ(labels::importEndRow(sheet, request), sheet.rowCount());
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(labels::importLabelRows(program.data(), sheet, request), 3);
    // Row 6 is past the end of the sheet, so the range 6 to 5 is empty. The three rows imported
    // just before must be left as they are, hence the unchanged count.
    request.firstRow = 6;
    EXPECT_EQ(labels::importLabelRows(program.data(), sheet, request), 0);
    EXPECT_EQ(count(list()), 3);
}

TEST_F(LabelCardTest, AnImportTellsTheCellsCutToTheirFieldAndLeavesOutTheRowsTheReaderRefused)
{
    // The limit is taken from the field itself, so the test keeps up with a change of the column's
    // width.
    const int width = list().fieldByName("YAZI_METNI_1").size();
    ASSERT_GT(width, 0);
    platform::SpreadsheetTable sheet(QStringLiteral("etiket.xlsx"), QStringLiteral("Sayfa1"));
    const auto textCell = [](const QString& t) { return platform::SpreadsheetCell{platform::CellType::Text, t}; };
    sheet.setCell(1, 1, textCell(QStringLiteral("111")));
    sheet.setCell(1, 2, textCell(QStringLiteral("Kısa")));
    sheet.setCell(2, 1, textCell(QStringLiteral("222")));
    // Five characters too many, all of them "Ç", which takes two bytes in UTF-8. Exactly width
    // characters are expected back, so the cut has to count characters and not bytes.
    sheet.setCell(2, 2, textCell(QStringLiteral("Ç").repeated(width + 5)));
    sheet.setCell(3, 1, textCell(QStringLiteral("333")));
    // Column C is not mapped to any field in this request, yet one refused cell in it is enough to
    // keep the whole of row 3 out of the list.
    sheet.setCell(3, 3, {platform::CellType::Refused, QStringLiteral("C3 hücresindeki tarih 1900'den önce")});
    labels::LabelImport request;
    request.firstRow = 1;
    // 20 is past the three rows of the sheet; the end is cut to 3, and the empty rows behind it
    // add neither records nor notes.
    request.lastRow = 20;
    request.numberColumn = QStringLiteral("A");
    request.textColumns[0] = QStringLiteral("B");
    labels::LabelImportNotes notes;
    // The empty braces stand for no progress callback. The two kinds of note differ in effect: a
    // cut cell is reported but its row is still imported, a refused row is reported and left out,
    // so 3 rows give 2 records.
    EXPECT_EQ(labels::importLabelRows(program.data(), sheet, request, {}, &notes), 2);
    EXPECT_EQ(count(list()), 2) << "the refused row 3 is not imported";
    ASSERT_EQ(notes.cutCells.size(), 1);
    EXPECT_EQ(notes.cutCells.front(),
              QStringLiteral("2. satır, B sütunu (Yazı Ekle -1): en çok %1 karakter alınır, kısaltıldı.").arg(width));
    ASSERT_EQ(notes.refusedRows.size(), 1);
    EXPECT_TRUE(notes.refusedRows.front().startsWith(QStringLiteral("3. satır: C3 hücresindeki")))
        << notes.refusedRows.front().toStdString();
    list().last();
    EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_1")), QStringLiteral("Ç").repeated(width));
}

TEST_F(LabelCardTest, DraggingAnItemStoresWholeMillimetres)
{
    labels::Tbar_kart_F card(program.data());
    card.opening();
    labels::LabelPreview* preview = card.preview();
    preview->setPpi(96); // 3.7795 pixels a millimetre
    preview->resize(400, 300);
    // Text 1 of the default design stands at 5/3 mm, the symbol at 3/10 mm.
    const struct {
        // Item 0 is the symbol and 1 upwards are the texts. dx and dy are pixels the mouse
        // travels, left and top the whole millimetres expected in the design. The drag is added to
        // the drawn pixel place and the sum turned into millimetres, so a press without movement
        // must bring back the place it started from.
        int item;
        int dx, dy;
        int left, top;
    } cases[] = {
        {1, 0, 0, 5, 3},           // 19/11 px back to 5/3 mm
        {1, 40, 0, 16, 3},         // 59 px is 15.6 mm
        {1, 2, 0, 6, 3},           // 21 px is 5.56 mm
        {1, 1, 8, 5, 5},           // 20 px is 5.29 mm, 19 px 5.03 mm
        {1, -100, -100, -21, -24}, // left of and above the label: -81/-89 px
        {0, 10, 4, 6, 11},         // the symbol: 21/42 px
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The fields were put back straight in the dataset after the last case, so the preview has
        // to be rebuilt before its rectangles are read.
        card.refresh();
        const QRect r = preview->itemRect(c.item);
        ASSERT_FALSE(r.isEmpty());
        // Two pixels inside the corner, so that the press falls on the item and not on its edge.
        // Only the distance from press to release counts, so this offset does not enter the
        // result; itemAt() makes sure that no neighbour lies on top there.
        const QPoint press = r.topLeft() + QPoint(2, 2);
        ASSERT_EQ(preview->itemAt(press), c.item);
        QTest::mousePress(preview, Qt::LeftButton, {}, press);
        QTest::mouseMove(preview, press + QPoint(c.dx, c.dy));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, press + QPoint(c.dx, c.dy));
        // The symbol's place has its own pair of fields, while a text's fields carry its number.
        const QString left = c.item == 0 ? QStringLiteral("BARKOD_SOL_MESAFE") : QStringLiteral("SOL_%1").arg(c.item);
        const QString top = c.item == 0 ? QStringLiteral("BARKOD_UST_MESAFE") : QStringLiteral("UST_%1").arg(c.item);
        EXPECT_EQ(designs().fieldByName(left).asFloat(), c.left) << c.dx;
        EXPECT_EQ(designs().fieldByName(top).asFloat(), c.top) << c.dy;
        card.saveRecord();
        designs().post();
        // Put the item back for the next case.
        designs().edit();
        designs().fieldByName(left).setAsFloat(c.item == 0 ? 3 : 5);
        designs().fieldByName(top).setAsFloat(c.item == 0 ? 10 : 3);
        designs().post();
    }
}

TEST_F(LabelCardTest, ADropSavesTheDesignAndIptalEtAfterItKeepsThePlace)
{
    kvtest::ScriptedMessagesScope boxes;
    labels::Tbar_kart_F card(program.data());
    card.show();
    // Lets the events queued by show() run before the preview is measured.
    QApplication::processEvents();
    labels::LabelPreview* preview = card.preview();
    preview->setPpi(96);
    card.refresh();
    // Something typed in a box before the drag is saved with the drop.
    auto* across = card.findChild<QComboBox*>(QStringLiteral("Syf_Etiket_Sayisi_Yatayda"));
    ASSERT_NE(across, nullptr);
    // Set without the signal a user's choice would send, so the 2 is at this point only in the
    // box. Finding it in the file after the drop shows that the drop also takes over pending
    // input.
    across->setCurrentText(QStringLiteral("2"));
    // Worked at 96 pixels an inch: text 1 goes from 19/11 px to 59/19 px, which is 15.6/5.03 mm
    // and is stored as 16/5. The symbol goes from 11/38 px to -19/42 px, which is -5.03/11.1 mm
    // and is stored as -5/11. The item then settles on the stored value: 16 mm is drawn at 60 px,
    // one pixel from where it was dropped.
    const struct {
        int item;
        QString left, top;
        QPoint by;
        const char *leftMm, *topMm;
    } drops[] = {
        {1, QStringLiteral("SOL_1"), QStringLiteral("UST_1"), {40, 8}, "16", "5"},
        {0, QStringLiteral("BARKOD_SOL_MESAFE"), QStringLiteral("BARKOD_UST_MESAFE"), {-30, 4}, "-5", "11"},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.item);
        const QPoint press = preview->itemRect(d.item).topLeft() + QPoint(2, 2);
        ASSERT_EQ(preview->itemAt(press), d.item);
        QTest::mousePress(preview, Qt::LeftButton, {}, press);
        QTest::mouseMove(preview, press + d.by);
        QTest::mouseRelease(preview, Qt::LeftButton, {}, press + d.by);
        EXPECT_FALSE(designs().isEditing());
        // Read from the file and not from the dataset, since the point is that the drop has saved
        // the place without Kaydet being pressed.
        EXPECT_EQ(storedDesign(d.left), QLatin1String(d.leftMm));
        EXPECT_EQ(storedDesign(d.top), QLatin1String(d.topMm));
        EXPECT_EQ(storedDesign(QStringLiteral("Syf_Etiket_Sayisi_Yatayda")), QStringLiteral("2"));
        // "İptal Et" has nothing left to throw away.
        card.findChild<QPushButton*>(QStringLiteral("Button_dizayn_iptal"))->click();
        EXPECT_EQ(designs().fieldByName(d.left).asString(), QLatin1String(d.leftMm));
        if (d.item == 0) // the symbol's place has its boxes on the content page
            EXPECT_EQ(card.findChild<QLineEdit*>(d.left)->text(), QLatin1String(d.leftMm));
        // The next rebuild stands the item on its whole millimetres.
        EXPECT_EQ(preview->itemRect(d.item).topLeft(),
                  QPoint(labels::LabelPreview::kOrigin + labels::mmToPx(QString::fromLatin1(d.leftMm).toInt(), 96),
                         labels::LabelPreview::kOrigin + labels::mmToPx(QString::fromLatin1(d.topMm).toInt(), 96)));
    }
    card.reject();
}

TEST_F(LabelCardTest, TheRightButtonOnTheSymbolOpensTheContentPageAndOnATextItsSettings)
{
    labels::Tbar_kart_F card(program.data());
    card.show();
    QApplication::processEvents();
    labels::LabelPreview* preview = card.preview();
    card.refresh();
    int opened = 0;
    bool rowsShown = false;
    // Called in place of showing the text's dialog. The panel's state is noted inside the callback
    // because the order matters: the text rows have to be back before the dialog opens, and a
    // check after the click could not tell that.
    card.itemRunner = [&](labels::Tbar_dzyn_detay_F& dialog) {
        opened = dialog.item();
        rowsShown = card.textsPanelShown();
    };
    ASSERT_TRUE(card.textsPanelShown());
    QTest::mouseClick(preview, Qt::RightButton, {}, preview->itemRect(0).center());
    EXPECT_FALSE(card.textsPanelShown()) << "the design pages";
    EXPECT_EQ(card.designPages()->currentIndex(), 2) << "on the label's content";
    EXPECT_EQ(opened, 0);
    const QRect text2 = preview->itemRect(2);
    ASSERT_FALSE(text2.isEmpty());
    // The first click left the card on its design pages, so this one also has to switch the panel
    // back to the text rows.
    QTest::mouseClick(preview, Qt::RightButton, {}, text2.topLeft() + QPoint(2, 2));
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(rowsShown) << "the text rows show before the dialog";
    card.reject();
}

// Each box is found by its field's name, its caption by "caption_" and the field, its unit by
// "suffix_" and the field; renaming a widget breaks the lookup. Captions and titles are compared
// exactly, including the blanks before a colon and the one that ends "Sayfa Genel Boyutu Değerleri
// ".
TEST_F(LabelCardTest, TheDesignPagesCarryTheirCaptionsUnitsAndGroups)
{
    labels::Tbar_kart_F card(program.data());
    card.opening();
    const QString none;
    const struct {
        const char* field;
        QString caption, unit, group;
    } boxes[] = {
        {"DIZAYN_ADI", QStringLiteral("DİZAYN ADI : "), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"Kagit_Boyutu", QStringLiteral("Kağıt Boyutu :"), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"Kagit_Cikis_Birimi", QStringLiteral("Çıkış Birimi :"), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"KAGIT_YONU", QStringLiteral("Kağıt Yönü :"), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"Sayfa_Kenar_Bosluk_Ust", QStringLiteral("Üst Boşluk :"), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"Sayfa_Kenar_Bosluk_Sol", QStringLiteral("Sol Boşluk :"), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"KAGIT_ENI", QStringLiteral("Kağıt Eni :"), none, QStringLiteral("Sayfa Genel Boyutu Değerleri ")},
        {"KAGIT_BOYU", QStringLiteral("Kağıt Boyu :"), none, QStringLiteral("Sayfa Genel Boyutu Değerleri ")},
        {"Syf_Etiket_Sayisi_Yatayda", QStringLiteral("Yatayda :"), QStringLiteral("adet"),
         QStringLiteral("Etiket Sayfası Bilgisi")},
        {"Syf_Etiket_Sayisi_Dikeyde", QStringLiteral("Dikeyde :"), QStringLiteral("adet"),
         QStringLiteral("Etiket Sayfası Bilgisi")},
        {"Etiketlerin_Arasi_Yatayda", QStringLiteral("Yatayda :"), none, QStringLiteral("Etiketler Arası Boşluk")},
        {"Etiketlerin_Arasi_Dikeyde", QStringLiteral("Dikeyde :"), none, QStringLiteral("Etiketler Arası Boşluk")},
        {"ETIKET_ENI", QStringLiteral("Genişlik :"), none, QStringLiteral("Bir Etiketinin Ölçüsü")},
        {"ETIKET_BOYU", QStringLiteral("Yükseklik :"), none, QStringLiteral("Bir Etiketinin Ölçüsü")},
        {"BARKOD_SOL_MESAFE", QStringLiteral("Soldan Boşluk Mesafe:"), none, QStringLiteral("Etiket Sayfası Bilgisi")},
        {"BARKOD_UST_MESAFE", QStringLiteral("Üstten Boşluk Mesafesi :"), none,
         QStringLiteral("Etiket Sayfası Bilgisi")},
        {"BARKOD_ACI", QStringLiteral("Baskı Açısı :"), QStringLiteral("derece"),
         QStringLiteral("Etiket Sayfası Bilgisi")},
        {"BAR_BOYU", QStringLiteral("Çizgilerinin Boyu:"), QStringLiteral("px."),
         QStringLiteral("Etiket Sayfası Bilgisi")},
        {"BARKOD_SOL_MARGIN", QStringLiteral("SOL:"), none, QStringLiteral("Marjin (İhtiyat Payı) Değerleri")},
        {"BARKOD_UST_MARGIN", QStringLiteral("ÜST:"), none, QStringLiteral("Marjin (İhtiyat Payı) Değerleri")},
        {"BARKOD_ALT_MARGIN", QStringLiteral("ALT:"), none, QStringLiteral("Marjin (İhtiyat Payı) Değerleri")},
        {"BARKOD_SAG_MARGIN", QStringLiteral("SAĞ:"), none, QStringLiteral("Marjin (İhtiyat Payı) Değerleri")},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.field);
        const QString field = QLatin1String(b.field);
        auto* caption = card.findChild<QLabel*>(QStringLiteral("caption_") + field);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), b.caption);
        auto* unit = card.findChild<QLabel*>(QStringLiteral("suffix_") + field);
        // A box without a unit label counts the same as an empty unit, so the table can say none
        // for both.
        EXPECT_EQ(unit ? unit->text() : QString(), b.unit);
        QWidget* box = card.findChild<QWidget*>(field);
        ASSERT_NE(box, nullptr);
        QGroupBox* group = nullptr;
        // Climbs from the box through plain containers to the nearest group box, so the title
        // checked is that of the innermost group however deeply the box is laid out.
        for (QWidget* w = box->parentWidget(); w && !group; w = w->parentWidget())
            group = qobject_cast<QGroupBox*>(w);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), b.group);
    }
    const struct {
        const char* name;
        QString text;
    } ticks[] = {{"BAR_CIZGILERINI_GOSTERME", QStringLiteral("Barkod Çizgilerinin Baskısını Yapma")}};
    for (const auto& t : ticks)
        EXPECT_EQ(card.findChild<QCheckBox*>(QLatin1String(t.name))->text(), t.text);
    const struct {
        const char* name;
        QString text;
    } buttons[] = {{"oxButton_barkod_yazi_fontu", QStringLiteral("Barkodun Altındaki Yazının Fontu")},
                   {"oxButton26", QStringLiteral("Varsayılan Değerleri Geri Yükle")},
                   {"SpeedButton1", QStringLiteral("Bilgi..")},
                   {"buton_onizleme", QStringLiteral("Göster / Yenile")}};
    for (const auto& b : buttons)
        EXPECT_EQ(card.findChild<QPushButton*>(QLatin1String(b.name))->text(), b.text);
}

TEST_F(LabelCardTest, DefaultPaperAtTheOpeningWritesA4sSizeAndOnlyAnOwnPaperUnlocksTheYellowGroup)
{
    kvtest::ScriptedMessagesScope boxes;
    addRow(QStringLiteral("12345")); // and with it the first design
    ASSERT_EQ(text(designs(), QStringLiteral("Kagit_Boyutu")), QStringLiteral("Default"));
    // The size is empty before the card opens, so the 210 × 297 found below was written by the
    // opening and did not come with the design.
    ASSERT_TRUE(designs().fieldByName(QStringLiteral("KAGIT_ENI")).isNull());
    labels::Tbar_kart_F card(program.data());
    card.show();
    QApplication::processEvents();
    auto* width = card.findChild<QLineEdit*>(QStringLiteral("KAGIT_ENI"));
    auto* length = card.findChild<QLineEdit*>(QStringLiteral("KAGIT_BOYU"));
    auto* group = card.findChild<QGroupBox*>(QStringLiteral("GroupBox_ozel_kagit"));
    auto* paper = card.findChild<QComboBox*>(QStringLiteral("Kagit_Boyutu"));
    ASSERT_TRUE(width && length && group && paper);
    EXPECT_EQ(width->text(), QStringLiteral("210"));
    EXPECT_EQ(length->text(), QStringLiteral("297"));
    EXPECT_EQ(designs().fieldByName(QStringLiteral("KAGIT_ENI")).asFloat(), 210);
    EXPECT_EQ(designs().fieldByName(QStringLiteral("KAGIT_BOYU")).asFloat(), 297);

    const QColor face = QApplication::palette().color(QPalette::Button);
    // The choices run in order on one card, each starting from the size the last one left. A5
    // writes 148, Custom and an unknown name keep it while unlocking the boxes, and Default then
    // gives 148 and not the 210 of the opening, because it takes the size last applied.
    const struct {
        const char* what;
        int index; // in the list, or -1 for the typed name
        QString typed;
        bool own;
        QString width;
    } choices[] = {
        {"A5 locks the size", paper->findText(QStringLiteral("A5")), {}, false, QStringLiteral("148")},
        {"the own paper unlocks it", paper->findText(QStringLiteral("Custom")), {}, true, QStringLiteral("148")},
        {"a name the list lacks unlocks it", -1, QStringLiteral("Etiket 100"), true, QStringLiteral("148")},
        {"Default locks it with the size last applied", paper->findText(QStringLiteral("Default")), {}, false,
         QStringLiteral("148")},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.what);
        if (c.index >= 0) {
            // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(),
            // so it is emitted by hand to reach the card's handler. The same goes for
            // editingFinished() after a name set by setCurrentText().
            paper->setCurrentIndex(c.index);
            emit paper->activated(c.index);
        } else {
            paper->setCurrentText(c.typed);
            emit paper->lineEdit()->editingFinished();
        }
        EXPECT_EQ(group->isEnabled(), c.own);
        EXPECT_EQ(width->isEnabled(), c.own);
        EXPECT_EQ(group->palette().color(QPalette::Window), c.own ? QColor(0xFF, 0xFF, 0x79) : face);
        EXPECT_EQ(width->palette().color(QPalette::Base), c.own ? QColor(Qt::white) : face);
        EXPECT_EQ(width->text(), c.width);
    }
    card.reject();
}

TEST_F(LabelCardTest, KaydetKeepsADraggedPlaceAndTheChosenPaper)
{
    // Any message box is answered at once (and fails the test), so nothing can wait for a user.
    kvtest::ScriptedMessagesScope boxes;
    // The first card lives inside this lambda, so it is gone before the file is read back and a
    // second card opens. The lambda returns a value, which the ASSERT macros do not allow;
    // failures are therefore noted without stopping, and 0 is returned when a widget is missing so
    // that the assertion after it ends the test.
    const qint64 designNo = [&] {
        labels::Tbar_kart_F card(program.data());
        card.show();
        QApplication::processEvents();
        labels::LabelPreview* preview = card.preview();
        preview->setPpi(96);
        preview->resize(400, 300);
        card.refresh();
        auto* save = card.findChild<QPushButton*>(QStringLiteral("Button_dizayn_kaydet"));
        if (!save)
            ADD_FAILURE() << "no Kaydet";

        // Text 2 dragged 40 px right (from 5 to 16 mm) and 8 px down (from 7 to 9 mm).
        const QRect r = preview->itemRect(2);
        EXPECT_FALSE(r.isEmpty());
        const QPoint press = r.topLeft() + QPoint(2, 2);
        QTest::mousePress(preview, Qt::LeftButton, {}, press);
        // Two moves in one drag: the offset counts from the press and is not added up from move to
        // move. Down, 7 mm is 26 px and 26 + 8 = 34 px is 9 mm; adding both moves would give 38
        // px, or 10 mm.
        QTest::mouseMove(preview, press + QPoint(20, 4));
        QTest::mouseMove(preview, press + QPoint(40, 8));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, press + QPoint(40, 8));

        // A5 chosen from the paper list, as the user picks it.
        auto* paper = card.findChild<QComboBox*>(QStringLiteral("Kagit_Boyutu"));
        EXPECT_NE(paper, nullptr);
        if (!save || !paper)
            return qint64(0);
        const int a5 = paper->findText(QStringLiteral("A5"));
        EXPECT_GE(a5, 0);
        // The paper is chosen after the drag and before Kaydet, so one save has to hold both: the
        // new place must survive the refresh a paper choice causes, and the paper must reach the
        // file with it.
        paper->setCurrentIndex(a5);
        emit paper->activated(a5);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(designs().isEditing()) << "Kaydet posts the design";
        const qint64 key = designs().fieldByName(QStringLiteral("AUTO_BARDZYN_NO")).asInteger();
        card.reject();
        return key;
    }();
    ASSERT_GT(designNo, 0);

    // Read back from the file, then through a card opened afresh.
    db::Query stored(program.companyDatabase(),
                     QStringLiteral("SELECT SOL_2, UST_2, Kagit_Boyutu, KAGIT_ENI, KAGIT_BOYU, SOL_1 FROM bardzyn "
                                    "WHERE AUTO_BARDZYN_NO = ?"));
    stored.addBindValue(designNo);
    stored.open();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.field(0).asFloat(), 16) << "the drag is kept";
    EXPECT_EQ(stored.field(1).asFloat(), 9);
    EXPECT_EQ(stored.field(2).asString(), QStringLiteral("A5"));
    EXPECT_DOUBLE_EQ(stored.field(3).asFloat(), 148);
    EXPECT_DOUBLE_EQ(stored.field(4).asFloat(), 210);
    EXPECT_EQ(stored.field(5).asFloat(), 5) << "the other items stay";

    // Reads the designs again from the file, so that the second card shows what was stored and not
    // what the dataset still held.
    designs().refresh();
    labels::Tbar_kart_F again(program.data());
    again.opening();
    auto* paper = again.findChild<QComboBox*>(QStringLiteral("Kagit_Boyutu"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->currentText(), QStringLiteral("A5"));
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("KAGIT_ENI"))->text(), QStringLiteral("148"));
    const labels::Design design = labels::readDesign(designs());
    // The items of a read design count from 0, so items[1] is text 2, the one that was dragged,
    // with its SOL_2 and UST_2.
    EXPECT_EQ(design.items[1].left, 16);
    EXPECT_EQ(design.items[1].top, 9);
    again.reject();
}

// The paper and bin lists show the names as the printer knows them, in the order given; so do the
// paper's name above its size, the guidance message and the paper box's hint.
TEST_F(LabelCardTest, PaperAndBinListsShowTheNamesAsGivenAndStoreThem)
{
    kvtest::ScriptedMessagesScope boxes;
    labels::Tbar_kart_F card(program.data());
    card.show();
    QApplication::processEvents();
    auto* paper = card.findChild<QComboBox*>(QStringLiteral("Kagit_Boyutu"));
    auto* bin = card.findChild<QComboBox*>(QStringLiteral("Kagit_Cikis_Birimi"));
    auto* save = card.findChild<QPushButton*>(QStringLiteral("Button_dizayn_kaydet"));
    auto* info = card.findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    auto* paperName = card.findChild<QLabel*>(QStringLiteral("Label_kagit_adi"));
    ASSERT_TRUE(paper && bin && save && info && paperName);
    // Collects the entries in list order. The comparison is of whole lists, so an entry moved,
    // added or spelt in another case fails, just as a missing one does.
    auto items = [](QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    const QStringList papers = QStringLiteral("A3 A4 A4Small A5 B4 B5 CSheet Custom Default DSheet Env10 Env11 Env12 "
                                              "Env14 Env9 ESheet Executive Folio Ledger Legal Letter LetterSmall Note "
                                              "qr10x14 qr11x17 Quarto Statement Tabloid")
                                   .split(QLatin1Char(' '));
    const QStringList bins = QStringLiteral("Auto Cassette Envelope EnvManual First LargeCapacity LargeFormat Last "
                                            "Lower Manual Middle SmallFormat Tractor Upper")
                                 .split(QLatin1Char(' '));
    EXPECT_EQ(items(paper), papers);
    EXPECT_EQ(items(bin), bins);
    EXPECT_EQ(bin->currentText(), QStringLiteral("Auto")) << "the new design's bin";
    EXPECT_EQ(paperName->text(), designs().fieldByName(QStringLiteral("Kagit_Boyutu")).asString());

    const QString guidance = QStringLiteral(
        "Normal Kağıt Boyutu İçin: \"A4\" seçiniz..\rÖzel Kağıt Boyutu İçin: \"Custom\" seçiniz..\r"
        "Mevcut Kağıda Baskı İçin: \"Default\" seçiniz..\rEbadını Bildiğiniz farklı bir Kağıtsa listeden "
        "seçiniz..\rYazıcınızın desteklediği farklı isimde bir kağıtsa listeye yazabilirsiniz..");
    // The hint has the wording of the message with line feeds in place of its carriage returns.
    // replace() changes the string it is called on, hence the copy of the constant guidance.
    EXPECT_EQ(paper->toolTip(), QString(guidance).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Queued before the click, since the box is raised and answered while the click is being
    // handled.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = guidance});
    QTest::mouseClick(info, Qt::LeftButton);

    const int custom = paper->findText(QStringLiteral("Custom"));
    const int manual = bin->findText(QStringLiteral("Manual"));
    ASSERT_GE(custom, 0);
    ASSERT_GE(manual, 0);
    paper->setCurrentIndex(custom);
    emit paper->activated(custom);
    bin->setCurrentIndex(manual);
    emit bin->activated(manual);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(designs().isEditing());
    EXPECT_EQ(designs().fieldByName(QStringLiteral("Kagit_Boyutu")).asString(), QStringLiteral("Custom"));
    EXPECT_EQ(designs().fieldByName(QStringLiteral("Kagit_Cikis_Birimi")).asString(), QStringLiteral("Manual"));
    EXPECT_EQ(paperName->text(), QStringLiteral("Custom"));
    card.reject();
}

TEST_F(LabelCardTest, ClosingKeepsWhatWasTypedAndPrintOffersTheDesignsSheet)
{
    labels::Tbar_kart_F card(program.data());
    card.opening();
    // Clears the sample number, so that the stored result is the six typed digits alone. The key
    // clicks, not this call, are what must put the record into edit.
    card.numberEdit()->setText(QString());
    QTest::keyClicks(card.numberEdit(), QStringLiteral("869123"));
    EXPECT_TRUE(list().isEditing());
    card.textEdit(2)->setText(QStringLiteral("Kırmızı Kalem"));

    int offered = 0;
    // print() passes the range dialog here in place of showing it. The highest slot offered is the
    // number of labels on the current design's sheet: the default 3 across × 8 down gives 24.
    card.rangeRunner = [&](QDialog& d) {
        auto& range = static_cast<labels::Tkactan_kaca_F&>(d);
        offered = range.lastSlot()->maximum();
        EXPECT_EQ(range.designChooser()->currentText(), QStringLiteral("Dizayn-1"));
    };
    card.print();
    EXPECT_EQ(offered, 24);

    // Closing the card this way posts the open record and does not cancel it, although reject() is
    // the dialog's cancelling exit. The text set in row 2 is stored along with the typed number.
    card.reject();
    EXPECT_FALSE(list().isEditing());
    list().first();
    EXPECT_EQ(text(list(), QStringLiteral("Numarasi")), QStringLiteral("869123"));
    EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_2")), QStringLiteral("Kırmızı Kalem"));
}

TEST_F(LabelCardTest, AStandardPaperWritesItsSizeAndAnotherKeepsTheTypedOne)
{
    designs().insert();
    designs().post();
    // The size last applied, handed to applyPaperChoice() on each turn and starting as A4. The
    // cases depend on their order: after A5, Default gives 148 × 210 and not the starting 210 ×
    // 297, and Custom keeps the size of the Letter before it. "a4" keeps it too, because paper
    // names are matched by case and so this is not the standard A4.
    QSizeF last(210, 297);
    const struct {
        const char* paper;
        double width, length;
    } cases[] = {{"A5", 148, 210},         {"Default", 148, 210}, {"Letter", 215.9, 279.4},
                 {"Custom", 215.9, 279.4}, {"a4", 215.9, 279.4},  {"A3", 297, 420}};
    for (const auto& c : cases) {
        designs().edit();
        designs().fieldByName(QStringLiteral("Kagit_Boyutu")).setAsString(QString::fromUtf8(c.paper));
        labels::applyPaperChoice(designs(), last);
        EXPECT_DOUBLE_EQ(designs().fieldByName(QStringLiteral("KAGIT_ENI")).asFloat(), c.width) << c.paper;
        EXPECT_DOUBLE_EQ(designs().fieldByName(QStringLiteral("KAGIT_BOYU")).asFloat(), c.length) << c.paper;
        designs().post();
    }
}

TEST_F(LabelCardTest, TheTextItemDialogEditsTheTextOnTheRowAndThePlaceFontAndRulesOnTheDesign)
{
    labels::Tbar_kart_F card(program.data());
    card.opening();
    // A row being inserted is saved before the dialog edits its text.
    card.newRecord();
    ASSERT_EQ(list().state(), db::DataSetState::Insert);
    card.numberEdit()->setText(QString());
    QTest::keyClicks(card.numberEdit(), QStringLiteral("777"));
    // Runs while editItem() is still under way, in place of the dialog being shown. The new row
    // must already be saved on entry; what is typed here is checked after editItem() returns, both
    // in the tables and in the card's own box.
    card.itemRunner = [&](labels::Tbar_dzyn_detay_F& dialog) {
        EXPECT_EQ(dialog.item(), 3);
        // A second dataset over the same rows. After its refresh it holds two, the sample of the
        // opening and the row just saved, without moving the cursor of the list the dialog is
        // working on.
        db::Table& stored = program.data().bar_bilgi2();
        stored.refresh();
        EXPECT_EQ(count(stored), 2) << "the new row was saved first";
        dialog.textEdit()->setText(QString());
        QTest::keyClicks(dialog.textEdit(), QStringLiteral("Özel Fiyat"));
        // Typed with the decimal comma of the user's locale and stored as 12.5. A typed place
        // keeps its fraction, unlike a dragged one, which is stored in whole millimetres.
        dialog.leftEdit()->setText(QStringLiteral("12,5"));
        emit dialog.leftEdit()->editingFinished();
        dialog.overflowBox()->setCurrentIndex(2);
        emit dialog.overflowBox()->activated(2);
        dialog.alignmentBox()->setCurrentIndex(1);
        emit dialog.alignmentBox()->activated(1);

        // Cancelling the font leaves the font fields and saves nothing.
        dialog.chooseFont = [](const labels::ItemFont&) { return std::optional<labels::ItemFont>(); };
        dialog.editFont();
        EXPECT_TRUE(designs().isEditing()) << "the typed place is not saved by a cancelled font";
        // Bold and italic chosen: the four styles written and the design saved.
        dialog.chooseFont = [](const labels::ItemFont& f) {
            labels::ItemFont chosen = f;
            chosen.bold = true;
            chosen.italic = true;
            chosen.underline = false;
            chosen.strikeOut = false;
            chosen.size = 11;
            chosen.color = QColor(0, 0, 128);
            return std::optional<labels::ItemFont>(chosen);
        };
        // Accepting a font posts the whole design, so the place, the overflow rule and the
        // alignment entered above are saved with it. The text belongs to the label's row and still
        // needs the save() that follows.
        dialog.editFont();
        EXPECT_FALSE(designs().isEditing());
        dialog.save();
    };
    card.editItem(3);
    EXPECT_FALSE(list().isEditing());
    EXPECT_EQ(text(list(), QStringLiteral("Numarasi")), QStringLiteral("777"));
    EXPECT_EQ(text(list(), QStringLiteral("YAZI_METNI_3")), QStringLiteral("Özel Fiyat"));
    EXPECT_EQ(card.textEdit(3)->text(), QStringLiteral("Özel Fiyat"));
    EXPECT_EQ(designs().fieldByName(QStringLiteral("SOL_3")).asFloat(), 12.5);
    EXPECT_EQ(designs().fieldByName(QStringLiteral("SIGMAYINCA_3")).asInteger(), 2);
    EXPECT_EQ(designs().fieldByName(QStringLiteral("HIZALAMA_3")).asInteger(), 1);
    // readItemFont() takes the item's number from 1, as the field names do, not the index from 0
    // used in Design::items.
    const labels::ItemFont f = labels::readItemFont(designs(), 3);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.underline);
    EXPECT_FALSE(f.strikeOut);
    EXPECT_EQ(f.size, 11);
    // The colour is stored as one number with blue in the third byte: 128 × 65536 = 8388608. With
    // red in that place the same number would read back as dark red.
    EXPECT_EQ(text(designs(), QStringLiteral("F_COLOR_3")), QStringLiteral("8388608")) << "navy as its colour value";
}

TEST_F(LabelCardTest, TheNumberLineFontAndTheBarcodeDefaults)
{
    kvtest::ScriptedMessagesScope boxes;
    labels::Tbar_kart_F card(program.data());
    card.opening();
    // The callback is given the font now in the design, so its checks show that the dialog would
    // start from Arial 8 and not from a fixed choice.
    card.chooseFont = [](const labels::ItemFont& f) {
        EXPECT_EQ(f.family, QStringLiteral("Arial"));
        EXPECT_EQ(f.size, 8);
        labels::ItemFont chosen = f;
        chosen.family = QStringLiteral("Courier New");
        chosen.size = 9;
        chosen.bold = true;
        return std::optional<labels::ItemFont>(chosen);
    };
    card.editNumberFont();
    // The chosen font is saved, then the design is left in edit.
    EXPECT_TRUE(designs().isEditing());
    // Taken from the file while the dataset is in edit: the font was posted first and the edit
    // opened afterwards, so the open edit holds nothing unsaved yet.
    EXPECT_EQ(storedDesign(QStringLiteral("BAR_F_NAME")), QStringLiteral("Courier New"));
    EXPECT_EQ(text(designs(), QStringLiteral("BAR_F_NAME")), QStringLiteral("Courier New"));
    EXPECT_EQ(designs().fieldByName(QStringLiteral("BAR_F_SIZE")).asFloat(), 9);
    EXPECT_TRUE(designs().fieldByName(QStringLiteral("BAR_F_BOLD")).asBoolean());
    EXPECT_FALSE(designs().fieldByName(QStringLiteral("BAR_F_ITALIC")).asBoolean());
    // Ends that edit, so that the cancelled choice below starts from a design at rest and its own
    // effect on the state can be seen.
    designs().post();

    // A cancelled font dialog changes nothing and saves nothing, and leaves the design in edit too.
    card.chooseFont = [](const labels::ItemFont&) { return std::optional<labels::ItemFont>(); };
    card.editNumberFont();
    EXPECT_TRUE(designs().isEditing());
    EXPECT_EQ(text(designs(), QStringLiteral("BAR_F_NAME")), QStringLiteral("Courier New"));
    designs().cancel();

    // The defaults: only after Yes, and left unsaved.
    boxes->expectMessage(ui::Answer::No,
                         {.title = QStringLiteral("Onayla"),
                          .text = QStringLiteral("Barkodun Default Dizayn Değerleri Yüklenecek. Devam Edilsin Mi?")});
    // After No the design is not even put into edit. The 10 read next is the place a new design
    // starts with, which differs from the 0 the barcode defaults bring, so the two sets of values
    // must not be merged.
    card.restoreBarcodeDefaults();
    EXPECT_FALSE(designs().isEditing());
    EXPECT_EQ(designs().fieldByName(QStringLiteral("BARKOD_UST_MESAFE")).asFloat(), 10);
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    card.restoreBarcodeDefaults();
    EXPECT_TRUE(designs().isEditing());
    EXPECT_EQ(designs().fieldByName(QStringLiteral("BARKOD_UST_MESAFE")).asFloat(), 0);
    EXPECT_EQ(designs().fieldByName(QStringLiteral("BAR_BOYU")).asFloat(), 45);
    EXPECT_EQ(text(designs(), QStringLiteral("BAR_F_NAME")), QStringLiteral("Tahoma"));
    EXPECT_FALSE(designs().fieldByName(QStringLiteral("BAR_F_BOLD")).asBoolean());
    // The dataset already says 0 while the file still says 10, so the user can yet give up the
    // defaults by cancelling the edit.
    EXPECT_EQ(storedDesign(QStringLiteral("BARKOD_UST_MESAFE")), QStringLiteral("10"));
    // The boxes show the defaults; the preview is not rebuilt.
    EXPECT_EQ(card.findChild<QLineEdit*>(QStringLiteral("BARKOD_UST_MESAFE"))->text(), QStringLiteral("0"));
    // The preview still holds the design it was last built from, with the symbol at 10 mm and the
    // font chosen above, until something asks for a rebuild.
    EXPECT_EQ(card.preview()->design().grid.barcodeTop, 10);
    EXPECT_EQ(card.preview()->design().barFont.family, QStringLiteral("Courier New"));
    designs().cancel();
}

// The "YAZI EKLE" rows hold each item's tick box "Etikete Yazı Ekle -n" and its caption; the
// record's text and the settings button of a row show only while its item is ticked. A tick or a
// typed caption goes into the design.
TEST_F(LabelCardTest, TheYaziEkleRowsHoldTheTickBoxesAndCaptionsAndHideAnUntickedRowsText)
{
    labels::Tbar_kart_F card(program.data());
    // isVisible() is true only when the parents are shown as well, so the card has to be on screen
    // for the row checks below to mean anything.
    card.show();
    card.opening();
    QApplication::processEvents();
    ASSERT_TRUE(card.textsPanelShown());
    auto* rows = card.findChild<QGroupBox*>(QStringLiteral("Panel_YAZIEKLE"));
    ASSERT_NE(rows, nullptr);
    // The new design switches items 1 to 5 on.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        // The search starts at the panel and not at the card, which proves that the widgets sit in
        // it. The single count after the loop searches the whole card, so a second tick box for
        // item 1 on another page would be found there.
        auto* tick = rows->findChild<QCheckBox*>(QStringLiteral("Yazi_Ekle_%1").arg(n));
        auto* caption = rows->findChild<QLineEdit*>(QStringLiteral("Yazi_%1_Tanim").arg(n));
        auto* recordText = rows->findChild<QLineEdit*>(QStringLiteral("dbe%1").arg(n));
        auto* settings = rows->findChild<QPushButton*>(QStringLiteral("btn%1").arg(n));
        ASSERT_TRUE(tick && caption && recordText && settings);
        EXPECT_EQ(tick->text(), QStringLiteral("Etikete Yazı Ekle -%1").arg(n));
        EXPECT_EQ(tick->isChecked(), n <= 5);
        EXPECT_TRUE(tick->isVisible());
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->text(), text(designs(), QStringLiteral("Yazi_%1_Tanim").arg(n)));
        EXPECT_EQ(recordText->isVisible(), n <= 5);
        EXPECT_EQ(settings->isVisible(), n <= 5);
    }
    EXPECT_EQ(card.findChildren<QCheckBox*>(QStringLiteral("Yazi_Ekle_1")).size(), 1) << "one tick box per item";

    // Ticking row 7 shows its text and button; unticking row 2 hides them; the design follows.
    auto* seven = rows->findChild<QCheckBox*>(QStringLiteral("Yazi_Ekle_7"));
    auto* two = rows->findChild<QCheckBox*>(QStringLiteral("Yazi_Ekle_2"));
    // click() toggles and sends the signals of a real click. Items 1 to 5 start ticked, so this
    // turns 7 on and the next line turns 2 off.
    seven->click();
    two->click();
    EXPECT_TRUE(designs().isEditing());
    EXPECT_TRUE(designs().fieldByName(QStringLiteral("Yazi_Ekle_7")).asBoolean());
    EXPECT_FALSE(designs().fieldByName(QStringLiteral("Yazi_Ekle_2")).asBoolean());
    EXPECT_TRUE(rows->findChild<QLineEdit*>(QStringLiteral("dbe7"))->isVisible());
    EXPECT_TRUE(rows->findChild<QPushButton*>(QStringLiteral("btn7"))->isVisible());
    EXPECT_FALSE(rows->findChild<QLineEdit*>(QStringLiteral("dbe2"))->isVisible());
    EXPECT_FALSE(rows->findChild<QPushButton*>(QStringLiteral("btn2"))->isVisible());
    // The caption of an unticked row stays in view and can still be edited, as the lines below do
    // with row 2.
    EXPECT_TRUE(rows->findChild<QLineEdit*>(QStringLiteral("Yazi_2_Tanim"))->isVisible());

    auto* caption = rows->findChild<QLineEdit*>(QStringLiteral("Yazi_2_Tanim"));
    caption->setText(QStringLiteral("Ürünün Adı"));
    // setText() does not send editingFinished(), which is what carries the caption into the
    // design.
    emit caption->editingFinished();
    EXPECT_EQ(text(designs(), QStringLiteral("Yazi_2_Tanim")), QStringLiteral("Ürünün Adı"));
    designs().cancel();
}

namespace {

// The default design (3 × 8 labels of 60 × 30 mm, gaps 5, margins 10, A4) with a few changes.
labels::Design sheetDesign(int across, double width, double gap, const QString& orientation)
{
    labels::Design d;
    d.paper = QStringLiteral("A4");
    d.orientation = orientation;
    d.grid.across = across;
    d.grid.labelWidth = width;
    d.grid.gapAcross = gap;
    return d;
}

// Counts the pixels with a grey value below 200 of 255, each comparison adding 0 or 1. It tells a
// drawn symbol from a blank picture; without it two empty images would count as equal and pass.
int darkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 200;
    return n;
}

} // namespace

TEST(PagePreviewTest, SlotsStandAtTheSheetsPlacesScaledToThePanel)
{
    // At 96 pixels an inch the panel's scale is panel / paper in millimetres: upright 223 / 210
    // across and 365 / 297 down, lying 365 / 297 across and 223 / 210 down, each over the paper's
    // display pixels. The symbol of "12345" on the live preview (110 × 46 px) shrinks to 31 × 15
    // upright and 36 × 13 lying.
    const struct {
        const char* what;
        labels::Design design;
        int shown;
        // Worked for the upright sheet: the first label stands at 10 mm, 10 × 223 / 210 = 10.6 →
        // 11 across and 10 × 365 / 297 = 12.3 → 12 down. The second is at 10 + 60 + 5 = 75 mm →
        // 79.6 → 80. The last is in column 3, row 8, at 140 and 10 + 7 × 35 = 255 mm → 148.7 and
        // 313.4 → 149 and 313.
        QPoint first, second, last;
        QSize symbol;
    } cases[] = {
        {"upright 3 × 8: all fit", sheetDesign(3, 60, 5, QStringLiteral("DİKEY")), 24, {11, 12}, {80, 12}, {149, 313},
         {31, 15}},
        {"a fourth column's symbol crosses the right edge and is left out",
         sheetDesign(4, 60, 5, QStringLiteral("DİKEY")), 24, {11, 12}, {80, 12}, {149, 313}, {31, 15}},
        {"lying: rows 7 and 8 cross the bottom edge", sheetDesign(3, 60, 5, QStringLiteral("YATAY")), 18, {12, 11},
         {92, 11}, {172, 196}, {36, 13}},
        {"size and gap taken as whole millimetres (60.5 → 60, 5.5 → 6)",
         sheetDesign(3, 60.5, 5.5, QStringLiteral("DİKEY")), 24, {11, 12}, {81, 12}, {151, 313}, {31, 15}},
    };
    // A slot is shown only if its symbol lies wholly on the panel. A fourth column starts at 205
    // mm → 218 px, and 218 + 31 passes the width of 223; on the lying sheet row 7 starts at 220
    // mm, below the paper's 210. In the last case halves go to the even number: 60.5 → 60 but 5.5
    // → 6, so the columns are 66 mm apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        labels::PagePreview preview;
        preview.setPpi(96);
        labels::LabelRecord record;
        record.number = QStringLiteral("12345");
        record.symbology = QStringLiteral("Code 128");
        preview.setContent(c.design, record);
        const QList<QRect> placed = preview.slotRects();
        ASSERT_EQ(placed.size(), c.shown);
        EXPECT_EQ(placed.front().topLeft(), c.first);
        EXPECT_EQ(placed.at(1).topLeft(), c.second);
        EXPECT_EQ(placed.back().topLeft(), c.last);
        for (const QRect& r : placed) {
            EXPECT_TRUE(QRect(QPoint(0, 0), preview.panelSize()).contains(r));
            EXPECT_EQ(r.size(), c.symbol);
        }
        EXPECT_EQ(preview.slotImage().size(), c.symbol);
    }
}

TEST(PagePreviewTest, EachSlotShowsTheTemplateSymbolAtTheLiveSymbolsSize)
{
    labels::Design design = sheetDesign(2, 100, 5, QStringLiteral("DİKEY"));
    design.grid.labelHeight = 60;
    // With the first text switched on, "WWWWWW" would change the picture if the slots drew the
    // record. The equality of the two images below would show less without it.
    design.items[0].printed = true;
    labels::PagePreview preview;
    preview.setPpi(96);
    // The design is captured by reference, so a change made to it between calls takes effect in
    // the next one. Every call also checks the size rule: the live symbol's pixels times the
    // panel's scale, across and down separately, rounded with halves going to the even number.
    auto slotOf = [&](const QString& number, const QString& text) {
        labels::LabelRecord record;
        record.number = number;
        record.symbology = QStringLiteral("Code 128");
        record.texts[0] = text;
        preview.setContent(design, record);
        const QSize live = labels::previewSymbolPx(design, record, 96);
        // Read after setContent(), since the scale depends on the paper and its orientation, which
        // come with the design.
        const QSizeF scale = preview.scale();
        EXPECT_EQ(preview.slotImage().size(),
                  QSize(int(labels::roundHalfEven(live.width() * scale.width())),
                        int(labels::roundHalfEven(live.height() * scale.height()))))
            << number.toStdString();
        return preview.slotImage();
    };
    // The slots draw the template, never the record: numbers of one length give the same picture.
    const QImage first = slotOf(QStringLiteral("12345678"), QStringLiteral("WWWWWW"));
    const QImage other = slotOf(QStringLiteral("87654321"), QString());
    EXPECT_GT(darkPixels(first), 0);
    EXPECT_EQ(first, other);
    // A longer number makes a longer live symbol, and so a longer template.
    EXPECT_GT(slotOf(QStringLiteral("1234567890123456"), QString()).width(), first.width());
    // A higher symbol (BAR_BOYU) a higher one.
    design.barHeightPx = 90;
    EXPECT_GT(slotOf(QStringLiteral("12345678"), QString()).height(), first.height());
    // Clearing drops the slots themselves and not just their picture, so hasLabels() and
    // slotRects() agree.
    preview.clearLabels();
    EXPECT_TRUE(preview.slotRects().isEmpty());
    EXPECT_FALSE(preview.hasLabels());
}

TEST_F(LabelCardTest, ThePagePreviewIsBuiltOnShowAndClearedByANewNumberOrAnotherRecord)
{
    const qint64 first = addRow(QStringLiteral("111"));
    const qint64 second = addRow(QStringLiteral("222"));
    labels::Tbar_kart_F card(program.data());
    card.opening();
    labels::PagePreview* page = card.pagePreview();
    // The opening shows the first design's sheet: 3 × 8 labels.
    EXPECT_EQ(page->slotRects().size(), 24);

    auto* show = card.findChild<QPushButton*>(QStringLiteral("buton_onizleme"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Göster / Yenile"));
    // What has to clear the page: changes to the record it was drawn for. The changes run one
    // after another on the same card, so the record is still in edit from the typed number and the
    // symbology when the move comes.
    const struct {
        const char* what;
        std::function<void()> change;
    } clearing[] = {
        {"a typed number", [&] { QTest::keyClick(card.numberEdit(), Qt::Key_5); }},
        {"another symbology", [&] { card.symbologyBox()->setCurrentText(QStringLiteral("EAN 13")); }},
        {"a move to another record",
         [&] {
             // Saves what the two changes before left open, then goes to whichever of the two
             // records the card is not on. Locating the record it already stands on would be no
             // move and would clear nothing.
             card.saveRecord();
             const bool onFirst = list().fieldByName(QStringLiteral("AUTO_BARBILGI_NO")).asInteger() == first;
             list().locate(QStringLiteral("AUTO_BARBILGI_NO"), {onFirst ? second : first});
         }},
    };
    for (const auto& c : clearing) {
        SCOPED_TRACE(c.what);
        // Builds the page anew on each turn, because the change before has cleared it.
        show->click();
        ASSERT_TRUE(page->hasLabels());
        c.change();
        EXPECT_FALSE(page->hasLabels());
    }

    // A design change shows on the page at the next "Göster / Yenile".
    card.saveRecord();
    designs().edit();
    designs().fieldByName(QStringLiteral("Syf_Etiket_Sayisi_Yatayda")).setAsFloat(2);
    designs().post();
    show->click();
    // 2 across × 8 down. The posted design alone does not alter the page; the button reads it.
    EXPECT_EQ(page->slotRects().size(), 16);
}

TEST_F(LabelCardTest, YaziEkleAndDizaynSwitchThePanelAndDizaynRunsTheHintsOnce)
{
    labels::Tbar_kart_F card(program.data());
    card.opening();
    // The card opens on the text rows.
    EXPECT_TRUE(card.textsPanelShown());
    auto* texts = card.findChild<QPushButton*>(QStringLiteral("Panel_YAZIEKLE_dugme"));
    auto* design = card.findChild<QPushButton*>(QStringLiteral("Panel_DIZAYN"));
    ASSERT_TRUE(texts && design);
    // The two buttons and the panel go together: after each switch exactly one button is down, and
    // it names the panel on view.
    EXPECT_TRUE(texts->isChecked());

    design->click();
    EXPECT_FALSE(card.textsPanelShown());
    EXPECT_TRUE(design->isChecked());
    EXPECT_FALSE(texts->isChecked());
    EXPECT_TRUE(card.hintTimer().isActive());
    EXPECT_EQ(card.hintTimer().interval(), 200);

    // Steps 1-19 move the first hint up and left, 20-32 the second down, 33 puts both back.
    QLabel* drag = card.dragHint();
    QLabel* click = card.clickHint();
    // The ticks are called by hand, as 33 of them at 200 ms would take more than six seconds. A
    // tick moves a hint by 3 px: after 19 the first has gone 57 left and 57 up from 70/98, and
    // after 13 more the second has gone 39 down from 83/3. The checks come after the tick, so at
    // 20 the first hint is already hidden and the second shown.
    for (int tick = 1; tick <= 33; ++tick) {
        card.hintTick();
        SCOPED_TRACE(tick);
        if (tick == 19) {
            EXPECT_EQ(drag->pos(), QPoint(70 - 57, 98 - 57));
        }
        if (tick == 32) {
            EXPECT_EQ(click->pos(), QPoint(83, 3 + 39));
        }
        if (tick == 20) {
            EXPECT_TRUE(drag->isHidden());
            EXPECT_FALSE(click->isHidden());
        }
    }
    // The last step has to stop the timer as well as put the hints back, or the sequence would
    // start over.
    EXPECT_FALSE(card.hintTimer().isActive());
    EXPECT_TRUE(drag->isHidden() && click->isHidden());
    EXPECT_EQ(drag->pos(), QPoint(70, 98));
    EXPECT_EQ(click->pos(), QPoint(83, 3));

    texts->click();
    EXPECT_TRUE(card.textsPanelShown());
    EXPECT_TRUE(texts->isChecked());
    EXPECT_FALSE(design->isChecked());
}

TEST(LabelPreviewTest, TheLabelAreaAndItsPlaceInTheColumn)
{
    // At 96 pixels an inch: 50 × 30 mm is an outline of 189 × 113, in the smallest area 235 × 114.
    const struct {
        // Sizes are turned into pixels without rounding to whole millimetres first: 30.5 mm is
        // 115.3 → 115 px, where 30 mm would give 113. The smallest area applies while the outline
        // is below it, and only then is 2 added: 234 px stays at 235 and does not become 236,
        // while 236 becomes 238. Width and height are decided separately.
        double width, height;
        QSize outline, area;
    } sizes[] = {
        {50, 30, {189, 113}, {235, 114}},
        {62, 30.5, {234, 115}, {235, 117}}, // 115 high is no longer the smallest area
        {62.5, 20, {236, 76}, {238, 114}},  // 236 wide: the outline + 2
        {100, 60, {378, 227}, {380, 229}},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.width);
        labels::LabelPreview preview;
        preview.setPpi(96);
        labels::Design d;
        d.grid.labelWidth = c.width;
        d.grid.labelHeight = c.height;
        preview.setContent(d, {});
        EXPECT_EQ(preview.outlineSize(), c.outline);
        EXPECT_EQ(labels::LabelPreview::areaFor(preview.outlineSize()), c.area);
    }
    // Half of the spare width: 400 - 235 = 165 gives 82, with the half pixel dropped, and 401
    // gives 83. A column narrower than the area would give a negative place, so it is held at 0
    // and the label's left edge stays in view.
    const struct {
        int column, area, left;
    } places[] = {{400, 235, 82}, {401, 235, 83}, {235, 235, 0}, {200, 235, 0}};
    for (const auto& c : places)
        EXPECT_EQ(labels::LabelPreview::centredLeft(c.column, c.area), c.left) << c.column;

    // The area follows the column's width.
    labels::LabelArea column;
    column.preview()->setPpi(96);
    column.preview()->setContent(labels::Design{}, {});
    column.show();
    // The resize comes after the content is set and the column shown, so the place read next
    // results from the column laying out its preview again.
    column.resize(600, 300);
    const QRect at = column.preview()->geometry();
    EXPECT_EQ(at.left(), (600 - at.width()) / 2);
    EXPECT_EQ(at.top(), 0);
}

// Places are rounded twice, first to whole millimetres with halves to the even number, then to
// pixels. At one go 2.5 mm would be 9 px and 3.5 mm 13 px, where 8 and 15 are expected. The same
// rule holds for negative places, which put an item left of or above the label. The pixels count
// from kOrigin, the label's corner inside the preview.
TEST(LabelPreviewTest, ItemsStandAtWholeMillimetres)
{
    // 10 mm is 37.8 px (38); 2.5 is taken as 2 mm (8 px), 3.5 as 4 mm (15 px), -2.5 as -2 (-8 px).
    const struct {
        double mm;
        int px;
    } cases[] = {{10, 38}, {2.5, 8}, {3.5, 15}, {0, 0}, {-2.5, -8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm);
        labels::LabelPreview preview;
        preview.setPpi(96);
        labels::Design d;
        d.grid.barcodeLeft = c.mm;
        d.grid.barcodeTop = c.mm;
        labels::LabelRecord r;
        r.number = QStringLiteral("12345");
        r.symbology = QStringLiteral("Code 128");
        preview.setContent(d, r);
        EXPECT_EQ(preview.itemRect(0).topLeft(),
                  QPoint(labels::LabelPreview::kOrigin + c.px, labels::LabelPreview::kOrigin + c.px));
    }
}
