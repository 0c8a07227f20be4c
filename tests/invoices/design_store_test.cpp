// The design store's rules on f_dzyn and fd_nesne: the kind filter, the defaults of a new design by
// kind, the name and file name at the second post, the change stamp and its silent mode, the only
// design becoming active with a designer open, and the delete question with its cascade.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "../support/sql_values.h"
#include "db/errors.h"
#include "db/table.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "designs/design_store.h"
#include "designs/forms/f_c_dzyn_U.h"

namespace kvtest {
namespace {

// Takes the place of the designer window. It keeps what the store tells it, so tests can check the
// calls, and its data reference must outlive it.
class FakeDesigner : public designs::DesignerHost {
public:
    explicit FakeDesigner(core::TData& data, Designer which = Designer::Document) : data_(data), which_(which) { }
    Designer designer() const override { return which_; }
    void showActive(bool active) override { shownActive = active; }
    // Adds a single label and sets only its type and parent. The number of the owning design is
    // not set here, so it is left to the table's own handling. The post matters as much as the
    // row: it is what leads the store to name the design.
    void addDefaultObjects() override
    {
        ++defaultRuns;
        db::Table& objects = data_.fd_nesne();
        objects.append();
        objects.fieldByName("TURU").setAsString(QStringLiteral("ETIKET"));
        objects.fieldByName("PARENTI").setAsString(QStringLiteral("FAT_UST"));
        objects.post();
    }
    // Holds the last value passed to showActive. It starts false, so a true value proves that the
    // store made the call.
    bool shownActive = false;
    int defaultRuns = 0;

private:
    core::TData& data_;
    Designer which_;
};

// Drives the real tables through a designer double and a scripted message box. The helpers write
// through the f_dzyn dataset, while count() reads the stored rows with SQL, so a test can tell
// what was saved from what the dataset holds.
class DesignStoreTest : public ::testing::Test {
protected:
    core::TData& data() { return program.data(); }
    int count(const QString& sql, const QVariantList& values = {})
    {
        return int(testsupport::firstNumber(program.companyDatabase(), sql, values));
    }
    // A new design under the kind selector, with the designer open.
    qint64 newDesign(int tag)
    {
        // The kind is passed nowhere else, so the new design takes it from this selection, which
        // must be in place before the insert. The scope below likewise has to be open first, or
        // the fake would not be there to add its objects.
        designs::KindSelection selection(data().f_dzyn(), tag);
        designs::DesignerScope scope(designer);
        data().f_dzyn().insert();
        // The insert can set off posts of its own through the default objects, so a post is made
        // here only if the row is still being edited.
        if (data().f_dzyn().isEditing())
            data().f_dzyn().post();
        // The number is read before the two scopes above end, while the new row is still the
        // current one.
        return designs::numberOf(data().f_dzyn());
    }
    double value(qint64 design, const char* field)
    {
        db::Table& t = data().f_dzyn();
        // Code 30 lists designs of every kind, so the locate does not depend on the kind asked
        // for. It also moves the table's cursor to that design. A failed locate is reported, but
        // the read goes on with whatever row is current, since ASSERT_TRUE cannot be used in a
        // function that returns a value.
        designs::KindSelection all(t, 30);
        EXPECT_TRUE(t.locate(QStringLiteral("AUTO_F_DZYNNO"), {design}));
        return t.fieldByName(field).asFloat();
    }
    QString text(qint64 design, const char* field)
    {
        db::Table& t = data().f_dzyn();
        designs::KindSelection all(t, 30);
        EXPECT_TRUE(t.locate(QStringLiteral("AUTO_F_DZYNNO"), {design}));
        return t.fieldByName(field).asString();
    }

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;
    // Declared after program because it is built from program's data; members are destroyed in
    // reverse order, so the data outlives it.
    FakeDesigner designer{program.data()};
};

TEST(DesignNames, KindWordsAndFileNames)
{
    // The last four codes are no kind of design and share one fallback word. Among them is 30,
    // which the kind filter uses for listing everything.
    const std::pair<int, const char*> words[] = {
        {0, "fatura"},           {10, "tahsilat_makbuzu"}, {20, "tediye_makbuzu"}, {40, "irsaliye"},
        {50, "adres_etiket"},    {60, "teklif"},           {70, "raf_etiketi"},    {80, "bilgi_fisi"},
        {30, "tanimsiz_dizayn"}, {-1, "tanimsiz_dizayn"},  {1, "tanimsiz_dizayn"}, {90, "tanimsiz_dizayn"},
    };
    for (const auto& [kind, word] : words)
        EXPECT_EQ(designs::kindWord(kind), QString::fromLatin1(word)) << kind;

    // A design's file name joins the prefix, the kind's word and the number, so kind 40 and number
    // 7 give fr3_irsaliye_7.fr3. The template name leaves the number out.
    EXPECT_EQ(designs::dizayn_dosya_adi(40, 7), QStringLiteral("fr3_irsaliye_7.fr3"));
    EXPECT_EQ(designs::fr3_sablon_dosya_adi(30), QStringLiteral("fr3_tanimsiz_dizayn.fr3"));
    EXPECT_EQ(designs::fr3_sablon_dosya_adi(0), QStringLiteral("fr3_fatura.fr3"));
    EXPECT_EQ(designs::dizayn_adi_olustur(10, 3), QStringLiteral("tahsilat_makbuzu_3"));
    EXPECT_EQ(designs::dizayn_adi_olustur(80, 0), QStringLiteral("bilgi_fisi_0"));
    // This number does not fit in 32 bits, so it would come out changed if the key were narrowed
    // anywhere on the way to the name.
    EXPECT_EQ(designs::dizayn_dosya_adi(70, 123456789012), QStringLiteral("fr3_raf_etiketi_123456789012.fr3"));
}

TEST(DesignKinds, WordsNamesAndTheKindFilter)
{
    EXPECT_EQ(designs::dizayn_adi_olustur(40, 7), QStringLiteral("irsaliye_7"));
    EXPECT_EQ(designs::dizayn_adi_olustur(30, 2), QStringLiteral("tanimsiz_dizayn_2"));
    EXPECT_EQ(designs::dizayn_dosya_adi(0, 12), QStringLiteral("fr3_fatura_12.fr3"));
    EXPECT_EQ(designs::fr3_sablon_dosya_adi(80), QStringLiteral("fr3_bilgi_fisi.fr3"));
    // An absent kind counts as an invoice: tag 0 accepts both null and 0, while tag 40 refuses
    // null and takes only 40. Tag 30 accepts whatever it is given.
    const struct {
        int tag;
        std::optional<double> kind;
        bool listed;
    } cases[] = {{0, std::nullopt, true},   {0, 0.0, true},   {0, 40.0, false},  {40, 40.0, true},
                 {40, std::nullopt, false}, {70, 70.0, true}, {60, 80.0, false}, {30, 40.0, true},
                 {30, std::nullopt, true}};
    for (const auto& c : cases)
        EXPECT_EQ(designs::kindFilterAccepts(c.tag, c.kind), c.listed) << c.tag;
}

TEST_F(DesignStoreTest, NewDesignsTakeTheirKindsDefaultsAndTheFirstOneBecomesActive)
{
    const qint64 sheet = newDesign(designs::kInfoSheet);
    EXPECT_EQ(value(sheet, "ANADIZAYN_NO"), 80);
    EXPECT_EQ(text(sheet, "ALPHA7"), QStringLiteral("Custom"));
    EXPECT_EQ(value(sheet, "KAGIT_BOYU"), 140);
    EXPECT_EQ(value(sheet, "KAGIT_ENI"), 80);
    EXPECT_EQ(value(sheet, "USTPANEL_YUKSEKLIK"), 190);
    // The default object's post brought about the second post: name and file name.
    EXPECT_EQ(text(sheet, "DIZAYN_ADI"), designs::dizayn_adi_olustur(80, sheet));
    EXPECT_EQ(text(sheet, "ALPHA10"), designs::dizayn_dosya_adi(80, sheet));
    // The design is posted twice, yet the default objects must be added once; a run at each post
    // would make this 2.
    EXPECT_EQ(designer.defaultRuns, 1);
    EXPECT_EQ(designs::activeDesign(data(), designs::kInfoSheet), sheet) << "the only design of its kind";
    EXPECT_TRUE(designer.shownActive);

    const qint64 second = newDesign(designs::kInfoSheet);
    EXPECT_EQ(designs::activeDesign(data(), designs::kInfoSheet), sheet) << "a later design does not take over";
    const qint64 invoice = newDesign(designs::kInvoice);
    // An invoice design stores its kind as NULL and not as 0. This is asked in SQL because value()
    // returns a plain double, which has no separate null.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE AUTO_F_DZYNNO = ? AND ANADIZAYN_NO IS NULL", {invoice}), 1);
    EXPECT_EQ(text(invoice, "ALPHA7"), QStringLiteral("A4"));
    EXPECT_EQ(text(invoice, "ALPHA8"), QStringLiteral("Dikey"));
    // The active design is kept per kind, so the first invoice design becomes active although two
    // info sheets already exist.
    EXPECT_EQ(designs::activeDesign(data(), designs::kInvoice), invoice);
    EXPECT_GT(second, sheet);

    // The kind selector lists the kind; a code outside the list every design.
    db::Table& t = data().f_dzyn();
    {
        designs::KindSelection invoices(t, designs::kInvoice);
        EXPECT_EQ(t.recordCount(), 1);
    }
    {
        designs::KindSelection sheets(t, designs::kInfoSheet);
        EXPECT_EQ(t.recordCount(), 2);
    }
    {
        designs::KindSelection all(t, 30);
        EXPECT_EQ(t.recordCount(), 3);
    }
}

TEST_F(DesignStoreTest, ObjectChangesStampTheDesignUnlessSilent)
{
    const qint64 design = newDesign(designs::kInvoice);
    // The first post stamps the new design; its default objects add no stamp of their own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE DATE1 IS NOT NULL"), 1);
    // Clears the stamp with plain SQL, so that a date found later can only come from the object
    // edits below.
    program.companyDatabase().execute(QStringLiteral("UPDATE f_dzyn SET DATE1 = NULL, TIME1 = NULL"));
    designs::KindSelection selection(data().f_dzyn(), designs::kInvoice);
    db::Table& objects = data().fd_nesne();
    {
        // The flag is raised for this block only. The same kind of edit after the block runs
        // without it and must stamp the design.
        platform::FlagGuard quiet(designs::sessiz_nesne_kaydi);
        objects.edit();
        objects.fieldByName("SOL").setAsFloat(40); // a dragged position
        objects.post();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE DATE1 IS NOT NULL"), 0);
    objects.edit();
    objects.fieldByName("ALAN_TITLE_MEMO").setAsString(QStringLiteral("Yeni metin"));
    objects.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE AUTO_F_DZYNNO = ? AND DATE1 IS NOT NULL", {design}), 1);
}

TEST_F(DesignStoreTest, DeletingADesignAsksThenTakesItsObjectsAndClearsTheSettingsThatNameIt)
{
    // No designer is open in this test; the two designs come with the store's own default objects,
    // 31 of them for the invoice.
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kInvoice));
    ASSERT_TRUE(designs::ensureDefaultDocumentDesign(data(), designs::kWaybill));
    const qint64 invoice = designs::activeDesign(data(), designs::kInvoice);
    const qint64 waybill = designs::activeDesign(data(), designs::kWaybill);
    db::Table& t = data().f_dzyn();
    designs::KindSelection all(t, 30);

    ASSERT_TRUE(t.locate(QStringLiteral("AUTO_F_DZYNNO"), {invoice}));
    // The answer has to be queued before remove(), which asks the question while it runs.
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = designs::kDeleteQuestion});
    EXPECT_THROW(t.remove(), db::Abort); // the silent abort
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?", {invoice}), 31) << "No keeps everything";

    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    t.remove();
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_dzyn WHERE AUTO_F_DZYNNO = ?", {invoice}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fd_nesne WHERE F_DZYNNO = ?", {invoice}), 0);
    // Zero means that the kind has no active design: deleting the invoice design also cleared the
    // setting that pointed to it.
    EXPECT_EQ(designs::activeDesign(data(), designs::kInvoice), 0);
    EXPECT_EQ(data().i_ayar().fieldByName("F_AKTIFDIZAYN_ADI").asString(), QString());

    // The waybill setting keeps its number; its design stays.
    ASSERT_TRUE(t.locate(QStringLiteral("AUTO_F_DZYNNO"), {waybill}));
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    t.remove();
    EXPECT_EQ(designs::activeDesign(data(), designs::kWaybill), waybill);
    // Keys are never given again.
    designs::ensureDefaultDocumentDesign(data(), designs::kInvoice);
    EXPECT_GT(designs::activeDesign(data(), designs::kInvoice), waybill);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST_F(DesignStoreTest, TheChooserMakesThePickedDesignOfTheListedKindActive)
{
    const qint64 first = newDesign(designs::kWaybill);
    const qint64 second = newDesign(designs::kWaybill);
    // Gives the invoice kind an active design of its own, so the test can show that choosing a
    // waybill leaves that setting alone.
    newDesign(designs::kInvoice);
    const qint64 invoice = designs::activeDesign(data(), designs::kInvoice);
    ASSERT_EQ(designs::activeDesign(data(), designs::kWaybill), first);

    // The chooser lists what the table shows, so the kind must be selected before it is built. Two
    // of the three designs remain.
    designs::KindSelection waybills(data().f_dzyn(), designs::kWaybill);
    designs::Tf_c_dzyn_F chooser(data());
    ASSERT_EQ(chooser.list()->count(), 2) << "only the waybill designs";
    EXPECT_EQ(chooser.activeName()->text(), designs::dizayn_adi_olustur(0, invoice)) << "the invoice kind's name shows";
    // Row 1 is the second waybill design. The first is already active, so picking row 0 would
    // prove nothing.
    chooser.list()->setCurrentRow(1);
    // Calls the handler directly, so the test needs neither a shown window nor an event loop.
    chooser.tamamClick();
    EXPECT_EQ(designs::activeDesign(data(), designs::kWaybill), second);
    EXPECT_EQ(designs::activeDesign(data(), designs::kInvoice), invoice) << "only the listed kind's setting is written";
}

} // namespace
} // namespace kvtest
