/*
 * Exercises the label list through its forms and free functions: serial numbering, filtering, bulk
 * update and delete, refresh from stock cards, and the copy counts that decide how many labels
 * print. The helpers write rows straight into the table that the forms read and change, and the
 * tests walk that table afterwards to see what was stored. Message boxes are answered from a
 * script, so answers are queued before the call that raises them. The table's filter and cursor
 * are shared state: a filter stays on until it is changed, and reading the rows moves the cursor.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "core/data/table_groups.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "labels/forms/range_print.h"
#include "labels/forms/rbc_lst_U.h"
#include "labels/label_list.h"
#include "labels/label_state.h"
#include "labels/sheet_builder.h"
#include "ui/criteria_builder.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"

namespace {

using platform::appState;

// One label row as add() writes it. An invalid QVariant in copies leaves that field unset, which
// is a different case from a stored 0, and a stock of 0 leaves NUMBER10 unset, so the row has no
// stock card.
struct Row {
    const char* number;
    const char* symbology;
    const char* group;
    const char* text2;
    QVariant copies;
    bool ticked;
    double stock;
};

// GoogleTest builds the fixture anew for each test, so a test starts with an empty list and the
// keys written in the cases hold.
class LabelListTest : public ::testing::Test {
protected:
    void SetUp() override { core::modul_tablolarini_ac(program.data(), QString::fromUtf8(core::kGroupLabels)); }

    db::Table& list() { return program.data().bar_bilgi(); }

    void add(const Row& r)
    {
        list().append();
        list().fieldByName(QStringLiteral("Numarasi")).setAsString(QString::fromUtf8(r.number));
        list().fieldByName(QStringLiteral("Formati")).setAsString(QString::fromUtf8(r.symbology));
        list().fieldByName(QStringLiteral("Grubu")).setAsString(QString::fromUtf8(r.group));
        list().fieldByName(QStringLiteral("YAZI_METNI_2")).setAsString(QString::fromUtf8(r.text2));
        // Skipping the write keeps the field empty rather than 0. fillEmptyCopies() tells the two
        // apart: it turns empty into 1 and keeps 0.
        if (r.copies.isValid())
            list().fieldByName(QStringLiteral("BASKI_ADEDI")).setAsFloat(r.copies.toDouble());
        list().fieldByName(QStringLiteral("SECILDI")).setAsBoolean(r.ticked);
        if (r.stock > 0)
            list().fieldByName(QStringLiteral("NUMBER10")).setAsFloat(r.stock);
        list().post();
    }

    // The five rows (keys 1 to 5) the filter cases run on.
    void addFive()
    {
        // Insertion order gives the keys, so the Auto No range 2 to 4 means 8690002, 5901234 and
        // C00001.
        add({"8690001", "EAN 13", "A", "Kalem", 3, true, 0});
        add({"8690002", "EAN 13", "B", "kalemlik", {}, false, 0});
        add({"5901234", "Code 128", "B", "Silgi", 0, true, 42});
        add({"C00001", "Code 39", "Ç", "Defter", 2, false, 0});
        add({"869X", "Code 128", "A", "Kalem Ucu", 1, false, 42});
    }

    // Collects the numbers the current filter lets through, in table order. It leaves the cursor
    // past the last row, so callers use first() or locate() before they read a field.
    QStringList listed()
    {
        QStringList numbers;
        for (list().first(); !list().eof(); list().next())
            numbers << list().fieldByName(QStringLiteral("Numarasi")).asString();
        return numbers;
    }

    // Lets the builder turn the criteria into a filter and switches it on. The filter outlives the
    // call, so a test that wants the rows outside it calls setFiltered(false) first.
    void applyFilter(const labels::LabelListCriteria& c)
    {
        ui::CriteriaBuilder b;
        labels::buildLabelFilter(b, c);
        list().setFilter(b.filter());
        list().setFiltered(true);
    }

    kvtest::ProgramFolderFixture program;
};

} // namespace

// Number i is start + i * step, so start 7 with step 5 gives 7, 12, 17. The digit count is a
// minimum width: 100000 is kept whole at five digits. The zeros go in front of the whole number
// text, sign and decimal comma included, so -1 at width 3 reads 0-1 and 1.5 at width 4 reads 01,5.
TEST(LabelSerialNumbers, NumbersArePaddedButNeverCut)
{
    const struct {
        const char* prefix;
        double start;
        int digits;
        const char* suffix;
        double step;
        int count;
        QStringList numbers;
    } cases[] = {
        {"C", 1, 5, "", 1, 3, {"C00001", "C00002", "C00003"}},
        {"C", 99998, 5, "", 1, 3, {"C99998", "C99999", "C100000"}},
        {"", 10, 1, "", -1, 3, {"10", "9", "8"}},
        {"", 2, 3, "", -1, 4, {"002", "001", "000", "0-1"}},
        {"R-", 7, 3, "/TR", 5, 3, {"R-007/TR", "R-012/TR", "R-017/TR"}},
        {"", 1.5, 4, "", 0.25, 3, {"01,5", "1,75", "0002"}},
        {"X", 123456789012, 5, "", 1, 2, {"X123456789012", "X123456789013"}},
    };
    for (const auto& c : cases) {
        labels::SerialRun run;
        run.prefix = QString::fromUtf8(c.prefix);
        run.start = c.start;
        run.digits = c.digits;
        run.suffix = QString::fromUtf8(c.suffix);
        run.step = c.step;
        QStringList got;
        for (int i = 0; i < c.count; ++i)
            got << labels::serialNumber(run, i);
        EXPECT_EQ(got, c.numbers) << c.prefix << c.start;
    }
    // This form takes the start as typed text. Prefix and suffix lie outside the counted width, so
    // C and 1 at width 5 give five digits after the C.
    EXPECT_EQ(labels::firstSerialNumber(QStringLiteral("C"), QStringLiteral("1"), 5, QString()),
              QStringLiteral("C00001"));
    EXPECT_EQ(labels::firstSerialNumber(QStringLiteral("C"), QStringLiteral("123456"), 5, QStringLiteral("Z")),
              QStringLiteral("C123456Z"));
}

TEST_F(LabelListTest, SerialCreationWritesTheRunWithItsBatchLabel)
{
    kvtest::ScriptedMessagesScope boxes;
    labels::Tbc_toplu_ekle_F tool(program.data(), {});
    tool.prefixEdit()->setText(QStringLiteral("C"));
    tool.startEdit()->setText(QStringLiteral("99998"));
    tool.digitsBox()->setValue(5);
    tool.countBox()->setValue(1);
    EXPECT_EQ(tool.firstText(), QStringLiteral("C99998"));
    EXPECT_EQ(tool.secondText(), QString()) << "no second number for a run of one";
    tool.countBox()->setValue(3);
    EXPECT_EQ(tool.secondText(), QStringLiteral("C99999"));
    EXPECT_EQ(tool.lastText(), QStringLiteral("C100000"));
    // The batch label follows the first number of the run without being typed; the rows get it in
    // Grubu.
    EXPECT_EQ(tool.batchEdit()->text(), QStringLiteral("C99998"));
    tool.textEdit(2)->setText(QStringLiteral("Çikolata"));
    tool.copiesBox()->setValue(2);

    // No: nothing is written, and the dialog closes.
    boxes->expectMessage(
        ui::Answer::No,
        {.title = QStringLiteral("Onayla"),
         .text = QStringLiteral("3 Adet Barkod Kaydı Otomatik Oluşturulacaktır.\r\rDevam Edilsin Mi?")});
    tool.create();
    // A No also ends in Accepted, so the result code does not tell whether rows were written. The
    // empty list does.
    EXPECT_EQ(tool.result(), QDialog::Accepted);
    EXPECT_TRUE(list().isEmpty());

    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Bilgi"), .text = QStringLiteral(" Seri Barkod Oluşturma İşlemi Tamamlandı.")});
    tool.create();
    EXPECT_EQ(listed(), (QStringList{"C99998", "C99999", "C100000"}));
    for (list().first(); !list().eof(); list().next()) {
        EXPECT_EQ(list().fieldByName(QStringLiteral("Grubu")).asString(), QStringLiteral("C99998"));
        // The symbology box was not used, so the rows fall back to Code 128, whatever text the box
        // shows.
        EXPECT_EQ(list().fieldByName(QStringLiteral("Formati")).asString(), QStringLiteral("Code 128"))
            << "no symbology picked";
        EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_2")).asString(), QStringLiteral("Çikolata"));
        EXPECT_EQ(list().fieldByName(QStringLiteral("BASKI_ADEDI")).asFloat(), 2);
    }

    // A start that is no number: told, nothing written.
    tool.startEdit()->setText(QStringLiteral("12a"));
    EXPECT_EQ(tool.lastText(), QString());
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("HATA")});
    tool.create();
    EXPECT_EQ(listed().size(), 3);

    // The start is read by the program's number rule: the dot groups thousands.
    tool.startEdit()->setText(QStringLiteral("1.000"));
    tool.countBox()->setValue(2);
    // 1.000 is read as 1000, not as 1. With two numbers and step 1 the last is 1001, padded to
    // five digits as 01001.
    EXPECT_EQ(tool.lastText(), QStringLiteral("C01001"));
}

// Passing through the symbology box picks nothing; a name picked from the list applies. The inputs
// of a run, symbology included, are shown again at the next opening.
TEST_F(LabelListTest, SerialCreationAppliesOnlyAPickedSymbologyAndKeepsItsInputs)
{
    QTemporaryDir layouts;
    // User-scope INI settings go to a folder that is removed at the end, so settings already on
    // the machine are neither read nor changed. setPath() does not affect QSettings objects that
    // already exist, so it comes before the first dialog.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
    kvtest::ScriptedMessagesScope boxes;
    const struct {
        const char* pick; // nullptr: the box is only passed through with Tab
        const char* written;
    } cases[] = {{nullptr, "Code 128"}, {"EAN 128", "EAN 128"}, {"Code 39", "Code 39"}};
    // Numbers the passes and is mixed into the inputs. Pass 1 enters prefix K1, start 501, five
    // digits, suffix /1 and step 3, and pass 2 must find exactly these when its dialog opens.
    int run = 0;
    QString shown = QStringLiteral("EAN 128"); // the box's first text, then the last run's
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        labels::Tbc_toplu_ekle_F tool(program.data(), {});
        tool.show();
        QApplication::setActiveWindow(&tool);
        // Keyboard focus needs an active window. Without one the Tab step below would prove
        // nothing, so the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
        EXPECT_EQ(tool.symbologyBox()->currentText(), shown);
        if (run > 0) {
            // The previous run's inputs.
            EXPECT_EQ(tool.prefixEdit()->text(), QStringLiteral("K%1").arg(run - 1));
            EXPECT_EQ(tool.startEdit()->text(), QStringLiteral("%1").arg(500 + run - 1));
            EXPECT_EQ(tool.digitsBox()->value(), 4 + run - 1);
            EXPECT_EQ(tool.suffixEdit()->text(), QStringLiteral("/%1").arg(run - 1));
            EXPECT_EQ(tool.stepBox()->value(), 2 + run - 1);
            EXPECT_EQ(tool.countBox()->value(), 2);
        }
        tool.prefixEdit()->setText(QStringLiteral("K%1").arg(run));
        tool.startEdit()->setText(QStringLiteral("%1").arg(500 + run));
        tool.digitsBox()->setValue(4 + run);
        tool.suffixEdit()->setText(QStringLiteral("/%1").arg(run));
        tool.stepBox()->setValue(2 + run);
        tool.countBox()->setValue(2);
        if (c.pick) {
            const int index = tool.symbologyBox()->findText(QString::fromUtf8(c.pick));
            ASSERT_GE(index, 0);
            // setCurrentIndex() changes the shown text but does not emit activated(), which Qt
            // keeps for picks by the user. The signal therefore has to be emitted by hand, or the
            // name would count as not picked.
            tool.symbologyBox()->setCurrentIndex(index);
            emit tool.symbologyBox()->activated(index); // as a pick from the list does
            shown = QString::fromUtf8(c.pick);
        } else {
            tool.symbologyBox()->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(tool.symbologyBox()->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_FALSE(tool.symbologyBox()->hasFocus());
        }
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        tool.create();
        EXPECT_FALSE(tool.isVisible());
        int written = 0;
        for (list().first(); !list().eof(); list().next()) {
            // Rows of earlier passes stay in the table, so rows are told apart by their group,
            // which is the first number of their run: K00500/0 in pass 0.
            if (!list().fieldByName(QStringLiteral("Grubu")).asString().startsWith(QStringLiteral("K%1").arg(run)))
                continue;
            ++written;
            EXPECT_EQ(list().fieldByName(QStringLiteral("Formati")).asString(), QString::fromUtf8(c.written));
        }
        EXPECT_EQ(written, 2);
        ++run;
    }
}

// Criteria left at their defaults add no condition, so "none" lists all five rows. Number and text
// match from the beginning, symbology matches exactly, and both ends of the Auto No range are
// included. Selection 1 keeps the ticked rows and 2 the others. Quotes and stars in the input are
// plain characters, so those two cases find nothing.
TEST_F(LabelListTest, CriteriaFilterTheList)
{
    addFive();
    const struct {
        const char* name;
        std::function<void(labels::LabelListCriteria&)> set;
        QStringList numbers;
    } cases[] = {
        {"none", [](auto&) {}, {"8690001", "8690002", "5901234", "C00001", "869X"}},
        {"number begins with", [](auto& c) { c.number = "869"; }, {"8690001", "8690002", "869X"}},
        {"auto range, both ends",
         [](auto& c) {
             c.autoFrom = "2";
             c.autoTo = "4";
         },
         {"8690002", "5901234", "C00001"}},
        {"auto from only", [](auto& c) { c.autoFrom = "5"; }, {"869X"}},
        {"symbology exactly", [](auto& c) { c.symbology = "Code 128"; }, {"5901234", "869X"}},
        {"group", [](auto& c) { c.group = "B"; }, {"8690002", "5901234"}},
        {"group with a Turkish letter", [](auto& c) { c.group = "Ç"; }, {"C00001"}},
        {"text begins with, any case", [](auto& c) { c.texts[1] = "KALEM"; }, {"8690001", "8690002", "869X"}},
        {"stock", [](auto& c) { c.stockNo = "42"; }, {"5901234", "869X"}},
        {"ticked", [](auto& c) { c.selection = 1; }, {"8690001", "5901234"}},
        {"not ticked", [](auto& c) { c.selection = 2; }, {"8690002", "C00001", "869X"}},
        {"together",
         [](auto& c) {
             // The conditions are joined by AND: 869 leaves keys 1, 2 and 5, group A drops key 2,
             // and "not ticked" drops key 1, so 869X remains.
             c.number = "869";
             c.group = "A";
             c.selection = 2;
         },
         {"869X"}},
        {"a quote is a value, not SQL", [](auto& c) { c.number = "x' OR '1'='1"; }, {}},
        {"a star is a character", [](auto& c) { c.texts[1] = "*"; }, {}},
    };
    for (const auto& c : cases) {
        labels::LabelListCriteria criteria;
        c.set(criteria);
        applyFilter(criteria);
        EXPECT_EQ(listed(), c.numbers) << c.name;
    }
    // The builder's readable text is checked apart from the filter given to the table. Auto No
    // comes first although the number is set first here, because buildLabelFilter() fixes the
    // order. The star after 869 marks a match from the beginning.
    ui::CriteriaBuilder b;
    labels::LabelListCriteria c;
    c.number = "869";
    c.autoFrom = "10";
    c.selection = 2;
    labels::buildLabelFilter(b, c);
    EXPECT_EQ(b.text(), QStringLiteral("AUTO_BARBILGI_NO>='10' AND Numarasi='869*' AND SECILDI <>True"));
}

TEST_F(LabelListTest, TheListScreenFiltersRefusesTooLongAFilterAndPrintsTheListedRows)
{
    addFive();
    kvtest::ScriptedMessagesScope boxes;
    labels::Trbc_lst_F screen(program.data());
    screen.show();
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(screen.textCaption(2)->text(), QStringLiteral("2- Ürün Adı"));

    // Letters never reach the Auto No edits.
    screen.autoFromEdit()->setText(QString());
    // insert() asks the edit's validator as typing does, while setText() bypasses it, so setText()
    // could not show that letters are kept out.
    screen.autoFromEdit()->insert(QStringLiteral("1a2"));
    EXPECT_NE(screen.autoFromEdit()->text(), QStringLiteral("1a2"));
    screen.autoFromEdit()->clear();

    screen.numberEdit()->setText(QStringLiteral("869"));
    screen.filtrele();
    EXPECT_EQ(listed(), (QStringList{"8690001", "8690002", "869X"}));

    // A filter text of 256 characters: refused, the list stays as it was.
    for (int n = 1; n <= 10; ++n)
        screen.textEdit(n)->setText(QString(20, QLatin1Char('k')));
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz.")});
    // A refusal is reported by the return value, and the table keeps the filter it had, so the
    // three 869 rows are still listed.
    EXPECT_FALSE(screen.filtrele());
    EXPECT_EQ(listed(), (QStringList{"8690001", "8690002", "869X"}));
    for (int n = 1; n <= 10; ++n)
        screen.textEdit(n)->clear();

    // Copies 3, empty and 1 listed: the empty one becomes 1, five labels.
    int offered = -1;
    // runDialog stands in for the modal run of a dialog: the test reads the label count and
    // returns instead of blocking. The cast relies on printListed() opening the range dialog.
    screen.runDialog = [&](QDialog& d) { offered = static_cast<labels::Tkactan_kaca_F&>(d).countText().toInt(); };
    screen.printListed();
    EXPECT_EQ(offered, 5);
    // The 1 is stored in the row and not merely counted; 3 + 1 + 1 gives the five labels offered.
    list().locate(QStringLiteral("Numarasi"), {QStringLiteral("8690002")});
    EXPECT_EQ(list().fieldByName(QStringLiteral("BASKI_ADEDI")).asFloat(), 1);
    EXPECT_TRUE(screen.printListedButton()->isEnabled());

    // The ticked ones of a list where none is ticked: nothing to print.
    screen.numberEdit()->setText(QStringLiteral("869X"));
    screen.filtrele();
    // -1 is no possible count, so finding it again afterwards proves that no range dialog was
    // opened.
    offered = -1;
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("UYARI"),
         .text = QStringLiteral("Listenizde yazdırılmak için seçilen etiket veya baskı adedi mevcut değil..")});
    screen.printTicked();
    EXPECT_EQ(offered, -1);
    // The early exit must leave nothing of the ticked-only print behind: the flag is off, and the
    // list shows 869X again although that row is not ticked.
    EXPECT_FALSE(appState().flag(labels::sadece_secilenler));
    EXPECT_EQ(listed(), (QStringList{"869X"}));

    // Ticking all ticks only the listed rows; the copies go to the listed rows only.
    screen.tickAll(true);
    screen.copiesBox()->setValue(7);
    screen.applyCopies();
    // Lifting the filter brings the other rows back into view. 8690001 and 5901234 were ticked
    // from the start and 869X joins them, which makes three, while 869X alone has 7 copies.
    list().setFiltered(false);
    int ticked = 0;
    int seven = 0;
    for (list().first(); !list().eof(); list().next()) {
        ticked += list().fieldByName(QStringLiteral("SECILDI")).asBoolean();
        seven += list().fieldByName(QStringLiteral("BASKI_ADEDI")).asFloat() == 7;
    }
    EXPECT_EQ(ticked, 3);
    EXPECT_EQ(seven, 1);
    screen.reject();
}

TEST_F(LabelListTest, TheListsCountFollowsASerialRun)
{
    add({"8690001", "EAN 13", "A", "Kalem", 1, false, 0});
    add({"8690002", "EAN 13", "B", "Silgi", 1, false, 0});
    kvtest::ScriptedMessagesScope boxes;
    labels::Trbc_lst_F screen(program.data());
    screen.show();
    EXPECT_EQ(screen.statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));

    // A run of three made from the list's own button: the count shows five at once.
    screen.runDialog = [&](QDialog& d) {
        auto* tool = dynamic_cast<labels::Tbc_toplu_ekle_F*>(&d);
        // A failed ASSERT leaves this lambda and not the whole test. No rows are then written, so
        // the checks after openSerialTool() fail as well.
        ASSERT_NE(tool, nullptr);
        tool->startEdit()->setText(QStringLiteral("500"));
        tool->countBox()->setValue(3);
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        tool->create();
    };
    screen.openSerialTool();
    EXPECT_EQ(listed().size(), 5);
    // Nothing is called on the screen between the run and this check, so openSerialTool() itself
    // has to renew the count: 2 + 3 = 5.
    EXPECT_EQ(screen.statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 5"));
    screen.reject();
}

TEST_F(LabelListTest, RecordsWithCopiesThreeEmptyAndZeroPrintFourLabels)
{
    add({"1", "Code 128", "A", "", 3, false, 0});
    add({"2", "Code 128", "A", "", {}, false, 0});
    add({"3", "Code 128", "A", "", 0, false, 0});
    // Must come before listedLabels(), which copies the rows into records; a later change to the
    // table would not reach them. The total is 3 + 1 + 0 = 4.
    labels::fillEmptyCopies(program.data());
    const std::vector<labels::LabelRecord> records = labels::listedLabels(list());
    EXPECT_EQ(labels::labelTotal(records), 4);
    list().last();
    EXPECT_EQ(list().fieldByName(QStringLiteral("BASKI_ADEDI")).asFloat(), 0) << "a stored 0 stays 0";
}

TEST_F(LabelListTest, BulkUpdateAndDeleteWorkOnTheListedRows)
{
    addFive();
    kvtest::ScriptedMessagesScope boxes;
    // Group B lists 8690002, which is not ticked, and 5901234, which is. The filter stays on for
    // both forms below and is what limits them to these rows.
    applyFilter([] {
        labels::LabelListCriteria c;
        c.group = "B";
        return c;
    }());
    labels::Trbc_toplu_F update(program.data(), {});
    // Empty text is a value here and not a request to do nothing: the question shows it as "" and
    // Yes clears the field in the listed rows.
    update.textEdit(2)->setText(QString());
    boxes->expectMessage(
        ui::Answer::Yes,
        {.title = QStringLiteral("Onayla"),
         .text = QStringLiteral("Aşağıdaki Tüm Kayıtların, YAZI-2 alanı : \"\" Olarak  Güncellensin Mi ?")});
    update.applyText(2);
    for (list().first(); !list().eof(); list().next())
        EXPECT_TRUE(list().fieldByName(QStringLiteral("YAZI_METNI_2")).asString().isEmpty());

    labels::Tbarkodsil_F remove(program.data());
    // Ticked ones: one of the two listed rows is ticked.
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Seçilen kayıtların silme işlemi gerçekleştirildi.")});
    remove.deleteTicked();
    // 5901234 was ticked and is gone. 8690001 is ticked too but lies outside group B, so it must
    // survive, as the last check of this test shows.
    EXPECT_EQ(listed(), (QStringList{"8690002"}));
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    boxes->expectMessage(ui::Answer::Ok,
                         {.text = QStringLiteral("Seçilen kayıt olmadığından, silme işlemi yapılmadı.")});
    remove.deleteTicked();
    // Every listed row, after both questions; a No to the second deletes nothing.
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    boxes->expectMessage(ui::Answer::No, {.text = QStringLiteral("Toplu kayıt silme işlemini onaylıyor musunuz?")});
    remove.deleteListed();
    EXPECT_EQ(listed(), (QStringList{"8690002"}));
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Toplu kayıt silme işlemi gerçekleştirildi.")});
    remove.deleteListed();
    EXPECT_TRUE(listed().isEmpty());
    list().setFiltered(false);
    EXPECT_EQ(listed(), (QStringList{"8690001", "C00001", "869X"}));
}

// A label row is tied to its stock card by the card's AUTO_STOKNO in NUMBER10. The three rows
// cover a card that exists, no card number at all, and number 99999 with no card behind it. The
// first alone is refreshed, so the returned count is 1.
TEST_F(LabelListTest, RowsFromStockCardsTakeTheCardsTextsAgainAndHandMadeRowsStay)
{
    const db::Database database = program.companyDatabase();
    {
        db::Query card(database,
                       QStringLiteral("INSERT INTO stok (CINSI, STOKKODU, GRUBU, TURU, OZKOD1, KPB_SATIS_1, "
                                      "KPB_SATIS_2, KPB_ALIS) VALUES ('Çay 1 kg', 'ST-9', 'İçecek', 'Kuru', "
                                      "'Özel', 12.5, 11, 8.25)"));
        card.exec();
    }
    // The INSERT leaves AUTO_STOKNO to the database, so the key is read back by stock code. Both
    // the barcode and the label row need it.
    const double stockNo = [&] {
        db::Query q(database, QStringLiteral("SELECT AUTO_STOKNO FROM stok WHERE STOKKODU = 'ST-9'"));
        q.open();
        return q.field(0).asFloat();
    }();
    {
        db::Query barcode(
            database,
            QStringLiteral(
                "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, '8690000000029', -1)"));
        barcode.addBindValue(stockNo);
        barcode.exec();
    }
    add({"eski", "Code 128", "A", "Eski Ad", 1, false, stockNo});
    add({"el yazısı", "Code 128", "A", "Elle", 1, false, 0});
    add({"kayıp kart", "Code 128", "A", "Yok", 1, false, 99999});
    EXPECT_EQ(labels::refreshListedFromStock(program.data()), 1);
    list().first();
    // The barcode from s_barkod replaces the old number, and card columns replace the texts: CINSI
    // goes to text 2, STOKKODU to 5 and OZKOD1 to 8.
    EXPECT_EQ(list().fieldByName(QStringLiteral("Numarasi")).asString(), QStringLiteral("8690000000029"));
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_2")).asString(), QStringLiteral("Çay 1 kg"));
    // 12.5 is written with a comma and two decimals. Whatever follows the first space is left out
    // of the comparison, while text 9 below must match whole.
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_3")).asString().section(QLatin1Char(' '), 0, 0),
              QStringLiteral("12,50"));
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_9")).asString(), QStringLiteral("8,25"))
        << "plain, without a mark";
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_8")).asString(), QStringLiteral("Özel"));
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_5")).asString(), QStringLiteral("ST-9"));
    list().next();
    EXPECT_EQ(list().fieldByName(QStringLiteral("Numarasi")).asString(), QStringLiteral("el yazısı"));
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_2")).asString(), QStringLiteral("Elle"));
    list().next();
    EXPECT_EQ(list().fieldByName(QStringLiteral("YAZI_METNI_2")).asString(), QStringLiteral("Yok"))
        << "its card is gone";
}

// The limit itself is still allowed. The check runs when the field is set, not at post(): a value
// above it raises the message, and db::Abort then leaves setAsFloat().
TEST_F(LabelListTest, CopiesBeyondTheLimitAreRefusedAsTheyAreTyped)
{
    kvtest::ScriptedMessagesScope boxes;
    add({"8690001", "EAN 13", "A", "Kalem", 3, false, 0});
    const struct {
        double copies;
        bool refused;
    } cases[] = {{labels::kMaxCopies, false}, {labels::kMaxCopies + 1, true}, {1e9, true}, {0, false}};
    for (const auto& c : cases) {
        list().edit();
        if (c.refused) {
            boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = labels::tooManyCopiesText()});
            EXPECT_THROW(list().fieldByName(QStringLiteral("BASKI_ADEDI")).setAsFloat(c.copies), db::Abort) << c.copies;
        } else {
            list().fieldByName(QStringLiteral("BASKI_ADEDI")).setAsFloat(c.copies);
        }
        // post() follows a refusal too. The abort stops the assignment but not the edit, so the
        // row can still be posted and must hold a count within the limit.
        list().post();
        EXPECT_EQ(list().fieldByName(QStringLiteral("BASKI_ADEDI")).asFloat() <= labels::kMaxCopies, true);
    }
    EXPECT_EQ(labels::tooManyCopiesText(), QStringLiteral("Baskı Adedi En Fazla 100.000 Olabilir."));
}
