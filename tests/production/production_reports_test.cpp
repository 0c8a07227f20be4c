// The production reports: the production list in its three modes (criteria, the state box, the
// subtotals per currency, the order picker's hand-over and its refusal of a split, the print read
// back from its PDF), the production inputs report (criteria, VAT-inclusive subtotals, hand-over)
// and the order completion (ordered, received and outstanding against a fixture worked out by
// hand, the percentage choice, a failure said and nothing shown).

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "core/rights/rights.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "production/forms/Tek_raporlar_F.h"
#include "production/forms/Tru_hrk_F.h"
#include "production/forms/Tru_lst_F.h"
#include "production/forms/Tyu_lst_F.h"
#include "production/list_state.h"
#include "production/order_completion.h"
#include "production/production_flags.h"
#include "production/report_subtotals.h"
#include "production_fixture.h"
#include "report/output.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using production::ProductionSubtotal;

// Fills uretim and u_hrkt with plain inserts, so a test can set up combinations without going
// through the entry rules, then opens the report screens over them. Inserts bypass the tables that
// are already open, so a test refreshes those before it reads them.
class ProductionReports : public ProductionTest {
protected:
    // The folder member exists before this body runs. Sending user settings there keeps saved
    // screen layouts out of the real profile and starts each test without any.
    ProductionReports() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    struct Record {
        QString hesap = QStringLiteral("Tamamlandı");
        bool production = true; // UR_TURU
        double stock = 0;
        QString orderNo = {};
        double quantity = 0; // UR_STOKMIKTARI
        double waste = 0;    // UR_STOKFIRESI
        // A QVariant, so that "no subcontractor" can be stored as NULL as well as 0; both occur in
        // the order completion data.
        QVariant subcontractor = {};
        double kpb = 0, kdv = 0, dvz = 0;
        bool priced = false; // DVZ_FYTLNDRMS
        bool held = false;   // C_HESAP
        QString symbol = {};
        bool subcontracted = false;
        QString name = {};
    };
    // A saved production as it lies in the file, without the production rules.
    double addRecord(const Record& r)
    {
        db::Query q(database(),
                    "INSERT INTO uretim (HESAP, UR_TURU, UR_STOKAUTONO, UR_EVRAKNO, UR_STOKMIKTARI, UR_STOKFIRESI, "
                    "FASONCU_AUTO_NO, UR_KPB_GENELMALIYET, UR_KPB_KDVTUTAR, UR_DVZ_GENELMALIYET, DVZ_FYTLNDRMS, "
                    "C_HESAP, DVZ_SIMGE, FASON_URETIM, UR_STOKCINSI, UR_KODU) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The order must follow the column list above. The name goes in twice, as product name and
        // as production code, which is why tests can filter on Edit_ur_kodu by a record's name.
        for (const QVariant& v :
             QVariantList{r.hesap, r.production, r.stock, r.orderNo, r.quantity, r.waste, r.subcontractor, r.kpb, r.kdv,
                          r.dvz, r.priced, r.held, r.symbol, r.subcontracted, r.name, r.name})
            q.addBindValue(v);
        q.exec();
        // The highest key is that of the row just inserted.
        return scalar("SELECT MAX(AUTO_URNO) FROM uretim");
    }

    // The defaults describe a part of a real production, priced in the own currency, with 18 % VAT
    // not yet included.
    struct PartRow {
        bool production = true;  // UR_TURU
        double kpb = 0, dvz = 0; // KPB_STR_TOP, DVZ_STR_TOP
        double vat = 18;
        bool vatIncluded = false;
        bool held = false; // HESAP
        QString symbol = {};
        bool order = false;   // LOGICAL5
        bool ownPrice = true; // ISLEM
        double urno = 1;
    };
    // Each part is stored under stock number 1, with no card behind it.
    double addPart(const PartRow& p)
    {
        db::Query q(database(),
                    "INSERT INTO u_hrkt (UR_TURU, KPB_STR_TOP, DVZ_STR_TOP, KDV_YUZDE, KDV_DHL_HRC, HESAP, DVZ_SMG, "
                    "LOGICAL5, ISLEM, URNO, STOKNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        for (const QVariant& v : QVariantList{p.production, p.kpb, p.dvz, p.vat, p.vatIncluded, p.held, p.symbol,
                                              p.order, p.ownPrice, p.urno})
            q.addBindValue(v);
        q.exec();
        return scalar("SELECT MAX(AUTO_UHNO) FROM u_hrkt");
    }

    // A standOn of 0 asks for no particular record; otherwise it is the key of the production the
    // list should stand on.
    std::unique_ptr<Tru_lst_F> openList(Tru_lst_F::Mode mode, int standOn = 0)
    {
        auto screen = std::make_unique<Tru_lst_F>(data(), mode, Tru_lst_F::Hooks{}, standOn);
        screen->show();
        return screen;
    }

    QTemporaryDir layouts;
};

// Compares row by row, so the order of the currencies matters too.
void expectRows(const std::vector<ProductionSubtotal>& got, const std::vector<ProductionSubtotal>& want)
{
    // Leaves this helper before the loop can index past the shorter list; the calling test still
    // goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].hesap.toStdString());
        EXPECT_EQ(got[i].hesap, want[i].hesap);
        EXPECT_NEAR(got[i].alis, want[i].alis, 1e-9);
        EXPECT_NEAR(got[i].satis, want[i].satis, 1e-9);
        EXPECT_NEAR(got[i].alisKpb, want[i].alisKpb, 1e-9);
        EXPECT_NEAR(got[i].satisKpb, want[i].satisKpb, 1e-9);
        EXPECT_NEAR(got[i].splitVat, want[i].splitVat, 1e-9);
        EXPECT_NEAR(got[i].productionVat, want[i].productionVat, 1e-9);
    }
}

// Both sides are compared with only a to z raised. "sipariş" and "Sipariş" both become "SIPARIş"
// and match, while "SİPARİŞ" keeps its İ. In the same way "TAMAMLANDI" differs from "TAMAMLANDı".
// The whole word has to match, so "Sip" finds nothing.
TEST_F(ProductionReports, TheStateBoxStandsForTheFirstWordItEqualsInAToZCapitals)
{
    const struct {
        const char* typed;
        const char* word;
    } cases[] = {
        {"sipariş", "Sipariş"}, // the word goes in as the file spells it
        {"SİPARİŞ", ""},        // İ is no capital of i here
        {"açık", "Açık"},
        {"Tamamlandı", "Tamamlandı"},
        {"TAMAMLANDI", ""}, // nor I of ı
        {"teklif", "Teklif"},
        {"İade", ""}, // the return word stands for nothing
        {"", ""},
        {"Sip", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(production::listStateWord(QString::fromUtf8(c.typed)), QString::fromUtf8(c.word));
    }
    EXPECT_EQ(production::listStateItems().last(), QStringLiteral("Tamamlandı"));
    EXPECT_EQ(production::listStateItems().size(), 8);
}

// The own-currency symbol is passed in, and its row comes first and is present even when nothing
// is listed.
TEST_F(ProductionReports, TheListSubtotalsPerCurrencyAndInTheOwnCurrency)
{
    db::Table& list = data().uretim();
    expectRows(production::productionListSubtotals(list, "TL", false), {{"TL"}}); // nothing listed: one zero row
    addRecord({.kpb = 100, .kdv = 18});
    addRecord({.production = false, .kpb = 50, .kdv = 9}); // a split
    addRecord({.kpb = 300, .kdv = 45, .dvz = 10, .priced = true, .held = true, .symbol = "USD"});
    // Priced in dollars, held in the own currency: counted in the TL row with its own-currency cost.
    addRecord({.kpb = 600, .kdv = 90, .dvz = 20, .priced = true, .held = false, .symbol = "USD"});
    list.refresh();
    // TL takes 100 + 600 = 700 for productions and 50 for the split, with VAT 18 + 90 = 108 and 9.
    // Only the record both priced and held in dollars goes to the USD row: 10, worth 300 TL, with
    // VAT 45.
    expectRows(production::productionListSubtotals(list, "TL", false),
               {{"TL", 700, 50, 700, 50, 9, 108}, {"USD", 10, 0, 300, 0, 0, 45}});
    // In the own currency all three productions add up, 100 + 300 + 600 = 1000 with VAT 18 + 45 +
    // 90 = 153, and the counter-value columns stay 0.
    expectRows(production::productionListSubtotals(list, "TL", true), {{"TL", 1000, 50, 0, 0, 9, 153}});

    // Through the screen: its filter narrows them, ru_tmp gets the rows in order, and the own
    // currency mode leaves one row.
    auto s = openList(Tru_lst_F::Mode::List);
    // No record has this code, so the two rows below can only appear if showAll drops the
    // criterion again.
    s->edit("Edit_ur_kodu")->setText("x");
    s->showAll();
    db::Table& ru = data().ru_tmp();
    ASSERT_EQ(ru.recordCount(), 2);
    ru.first();
    EXPECT_EQ(ru.fieldByName("HESAP").asString(), "TL");
    EXPECT_DOUBLE_EQ(ru.fieldByName("ALIS_TUTARLARI_TOPLAMI").asFloat(), 700);
    // NUMBER1 carries the VAT of the splits, here 9.
    EXPECT_DOUBLE_EQ(ru.fieldByName("NUMBER1").asFloat(), 9);
    ru.next();
    EXPECT_EQ(ru.fieldByName("HESAP").asString(), "USD");
    EXPECT_DOUBLE_EQ(ru.fieldByName("ALIS_KPB_KARSILIGI").asFloat(), 300);
}

// Five records, of which A2 is an order and B1 a quote. With orders hidden, as at the start, four
// remain, and the row counts below follow from that.
TEST_F(ProductionReports, TheListCriteria)
{
    const double account = addAccount("Fason Atölyesi");
    addRecord({.name = "A1"});
    addRecord({.hesap = "Sipariş", .orderNo = "SP-1", .name = "A2"});
    addRecord({.hesap = "Teklif", .name = "B1"});
    addRecord({.hesap = "Kapalı", .subcontractor = account, .subcontracted = true, .name = "B2"});
    addRecord({.hesap = "İade", .held = true, .name = "C1"});
    data().uretim().refresh();

    struct Case {
        const char* what;
        const char* criterion; // an edit or a combo by its name
        const char* typed;
        const char* shown; // what the combo shows after the filter ("" for an edit)
        int rows;
        bool hideOrders = true; // "Siparişleri Gösterme"
        bool hideQuotes = false;
    };
    // A recognised state word overrides both hide boxes: "Teklif" finds its record although quotes
    // are hidden. A word that is not recognised empties its combo and filters nothing, which gives
    // the 4 rows of "İade" and "Fason". In-house gives 3 because A2 is hidden as an order and B2
    // is subcontracted.
    const Case cases[] = {
        {"nothing: orders hidden at start", "Edit_ur_kodu", "", "", 4},
        {"orders unticked", "Edit_ur_kodu", "", "", 5, false},
        {"quotes hidden too", "Edit_ur_kodu", "", "", 3, true, true},
        {"the order word typed small", "ComboBox_hesap", "sipariş", "Sipariş", 1},
        {"a chosen state hides the boxes", "ComboBox_hesap", "Teklif", "Teklif", 1, true, true},
        {"the return word empties the box", "ComboBox_hesap", "İade", "", 4},
        {"the completed word", "ComboBox_hesap", "tamamlandı", "Tamamlandı", 1},
        {"subcontracted", "ComboBox_uretici", "fasoncu", "Fasoncu", 1},
        {"in-house", "ComboBox_uretici", "işyeri", "İşyeri", 3},
        {"an unknown producer word", "ComboBox_uretici", "Fason", "", 4},
        {"held in a currency", "ComboBox_c_hesap", "DVZ", "Dvz", 1},
        {"production code begins with", "Edit_ur_kodu", "B", "", 2},
        {"a quote in a criterion is data", "Edit_ur_kodu", "B'", "", 0},
    };
    auto s = openList(Tru_lst_F::Mode::List);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the criteria of the previous case but not the two boxes, so those are set
        // explicitly afterwards.
        s->showAll();
        s->hideOrdersBox()->setChecked(c.hideOrders);
        s->hideQuotesBox()->setChecked(c.hideQuotes);
        // A case names either a combo or an edit. The combo lookup gives null for an edit's name,
        // and that decides which kind is filled.
        if (QComboBox* box = s->combo(QLatin1String(c.criterion)))
            box->setEditText(QString::fromUtf8(c.typed));
        else
            s->edit(QLatin1String(c.criterion))->setText(QString::fromUtf8(c.typed));
        s->filterClicked();
        if (QComboBox* box = s->combo(QLatin1String(c.criterion))) {
            EXPECT_EQ(box->currentText(), QString::fromUtf8(c.shown));
        }
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
    }
    s->showAll();
    // The subcontractor is typed as its account key, not as its name; only B2 carries it.
    s->edit("Edit_fasoncu")->setText(QString::number(account));
    s->filterClicked();
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 1"));

    // A click on a box lists at once; the boxes keep their state through "TÜMÜ".
    s->showAll();
    // The last case left the box ticked, so this click unticks it and all five records are listed.
    s->hideOrdersBox()->click();
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 5"));
    s->showAll();
    EXPECT_FALSE(s->hideOrdersBox()->isChecked());
}

// Orders and Picker share the fixed state word and differ in whether subtotals are shown.
TEST_F(ProductionReports, TheOrderModesHoldTheStateBoxOnTheOrderWord)
{
    addRecord({.name = "A1"});
    addRecord({.hesap = "Sipariş", .orderNo = "SP-1", .name = "A2"});
    addRecord({.hesap = "Sipariş", .orderNo = "SP-2", .name = "A3"});
    data().uretim().refresh();
    for (Tru_lst_F::Mode mode : {Tru_lst_F::Mode::Orders, Tru_lst_F::Mode::Picker}) {
        auto s = openList(mode);
        QComboBox* state = s->combo("ComboBox_hesap");
        EXPECT_EQ(state->currentText(), "Sipariş");
        EXPECT_FALSE(state->isEnabled());
        EXPECT_FALSE(s->hideOrdersBox()->isVisible());
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));
        // The typed code narrows the orders; it does not replace the state criterion.
        s->edit("Edit_ur_kodu")->setText("A3");
        s->filterClicked();
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 1"));
        s->showAll();
        EXPECT_EQ(state->currentText(), "Sipariş") << "TÜMÜ keeps the order word";
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));
        EXPECT_EQ(s->subtotalGrid()->isVisible(), mode != Tru_lst_F::Mode::Picker) << "the picker has no subtotals";
        // Both passes filter the same uretim table, so this list is closed before the next one
        // opens.
        s->close();
    }
    auto list = openList(Tru_lst_F::Mode::List);
    EXPECT_EQ(list->title(), "ÜRETİM LİSTESİ");
    EXPECT_EQ(Tru_lst_F::titleOf(Tru_lst_F::Mode::Picker), "ÜRETİM SİPARİŞİNİ SEÇİNİZ..");
}

TEST_F(ProductionReports, TheOpenButtonHandsOverAndThePickerRefusesASplit)
{
    const double order = addRecord({.hesap = "Sipariş", .orderNo = "SP-1", .name = "A1"});
    const double split = addRecord({.hesap = "Sipariş", .production = false, .orderNo = "SP-2", .name = "A2"});
    data().uretim().refresh();
    // One case for each way the open button can end. Picking an order asks for a partial
    // production; opening the same record from the plain list does not.
    struct Case {
        const char* what;
        Tru_lst_F::Mode mode;
        double record;
        core::ProductionHandOff code; // None: refused, the list stays
        bool partial;
    };
    const Case cases[] = {
        {"a production from the list", Tru_lst_F::Mode::List, order, core::ProductionHandOff::Production, false},
        {"a split from the list opens the split code", Tru_lst_F::Mode::Orders, split,
         core::ProductionHandOff::ProductionSplit, false},
        {"an order picked", Tru_lst_F::Mode::Picker, order, core::ProductionHandOff::Production, true},
        {"a split picked is refused", Tru_lst_F::Mode::Picker, split, core::ProductionHandOff::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = openList(c.mode);
        // Both records are orders, so the plain list would hide them while this box is ticked.
        s->hideOrdersBox()->setChecked(false);
        s->edit("Edit_urno")->setText(QString::number(c.record));
        s->filterClicked();
        // The warning is queued for the refusal alone, since the other cases hand over without a
        // question.
        if (c.code == core::ProductionHandOff::None)
            boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
        s->openButton()->click();
        EXPECT_EQ(s->handOff().code, c.code);
        // A refusal leaves the request at 0, so a caller cannot mistake it for a chosen
        // production.
        EXPECT_EQ(s->handOff().request.production, c.code != core::ProductionHandOff::None ? int(c.record) : 0);
        EXPECT_EQ(s->handOff().request.partialProduction, c.partial);
        // Handing over hides the list. After a refusal it stays open so that the user can pick
        // another order.
        EXPECT_EQ(s->isVisible(), c.code == core::ProductionHandOff::None);
        s->close();
    }
    EXPECT_FALSE(ui::isShown(stock::uretim_listesi_ekrani)) << "lowered when the list closed";
}

TEST_F(ProductionReports, SentBackFromTheProductionScreenTheListStandsOnThatProduction)
{
    addRecord({.name = "A1"});
    const double order = addRecord({.hesap = "Sipariş", .orderNo = "SP-1", .name = "A2"});
    const double done = addRecord({.name = "A3"});
    addRecord({.name = "A4"});
    data().uretim().refresh();
    // With this setting a list opens empty, so the filled rows below come from the record handed
    // over.
    setCompany("LOGICAL12", true); // "Açılışında İçeriği Boş Gelsin"
    const struct {
        const char* what;
        double handedOver;
        bool ordersHidden;
        // Four records, one of them an order: 3 are listed while orders are hidden, 4 once they
        // are shown.
        int rows;
    } cases[] = {
        {"a production", done, true, 3},
        {"an order: listed with the orders", order, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = openList(Tru_lst_F::Mode::List, int(c.handedOver));
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows)) << "filled, not empty";
        // The list stands on a record by moving the shared uretim table, so that table's current
        // row is what gets checked.
        EXPECT_EQ(data().uretim().fieldByName("AUTO_URNO").asFloat(), c.handedOver);
        // The box is unticked for an order, since the record to stand on would otherwise be
        // filtered out.
        EXPECT_EQ(s->hideOrdersBox()->isChecked(), c.ordersHidden);
        EXPECT_EQ(s->handOff().code, core::ProductionHandOff::None);
        s->close();
    }
}

TEST_F(ProductionReports, TheListPrintsItsRecordsAndSubtotalsReadBackFromThePdf)
{
    addRecord({.kpb = 250, .name = "Masa Takımı"});
    addRecord({.kpb = 300, .dvz = 10, .priced = true, .held = true, .symbol = "USD", .name = "Sandalye"});
    data().uretim().refresh();
    QTemporaryDir dir;
    for (bool own : {false, true}) {
        SCOPED_TRACE(own ? "own currency" : "per currency");
        auto s = openList(Tru_lst_F::Mode::List);
        // Opening the list has already filled ru_tmp in its own mode. It is written again here,
        // before the layout is built, so that the printed subtotals match the mode being tested.
        production::writeProductionSubtotals(data().ru_tmp(),
                                             production::productionListSubtotals(data().uretim(), "TL", own));
        Tyu_lst_F layout(data(), s->title(), true, own);
        const QString pdf = dir.filePath(own ? "own.pdf" : "per.pdf");
        report::exportPdf(layout.report(), pdf);
        const testsupport::ToolResult text = testsupport::pdfText(pdf);
        // Stops here if the text tool failed, as each later check would then fail on empty text.
        ASSERT_TRUE(text.ok()) << text.describe("pdftotext").toStdString();
        const QString out = QString::fromUtf8(text.out);
        for (const char* expected : {"ÜRETİM LİSTESİ", "Ür.Tarihi", "Üretilen Ürün Adı", "Genel Maliyeti",
                                     "Masa Takımı", "Sandalye", "Genel Maliyetler Alt Toplamı"})
            EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_EQ(out.contains("Alt Toplam TL Karşılığı"), !own);
        // "USD" can come only from the subtotal block: in the own-currency mode it has to be gone
        // even though the dollar record itself is still listed.
        EXPECT_EQ(out.contains("USD"), !own) << "the dollar row only per currency";
        EXPECT_FALSE(out.contains("Sayfa")) << "one page prints no page number";
        s->close();
    }
}

TEST_F(ProductionReports, ThePartRowsCountWithTheirVatInTheSubtotals)
{
    db::Table& parts = data().u_hrkt3();
    // Not counted on to be open after the fixture's setup, so it is opened here if needed.
    if (!parts.isActive())
        parts.open();
    addPart({.kpb = 100, .vat = 18});                                           // 118 with its VAT on top
    addPart({.kpb = 100, .vat = 18, .vatIncluded = true});                      // 100 as it is
    addPart({.production = false, .kpb = 50, .vat = 8});                        // a split's part: 54
    addPart({.kpb = 300, .dvz = 10, .vat = 18, .held = true, .symbol = "USD"}); // 11.8 USD, 354 TL
    parts.refresh();
    // TL holds 118 + 100 = 218 for production parts and 50 × 1.08 = 54 for the split. The sides
    // are the reverse of the production list: here the split's amount comes first and the
    // production's second.
    expectRows(production::partReportSubtotals(parts, "TL", false),
               {{"TL", 54, 218, 54, 218}, {"USD", 0, 11.8, 0, 354}});
    // The dollar part joins with its own-currency value: 118 + 100 + 354 = 572.
    expectRows(production::partReportSubtotals(parts, "TL", true), {{"TL", 54, 572, 0, 0}});
}

TEST_F(ProductionReports, TheInputsReportCriteriaAndItsHandOver)
{
    db::Table& parts = data().u_hrkt3();
    if (!parts.isActive())
        parts.open();
    // The parts belong to productions 7, 8 and 9, numbers unlike the parts' own keys, so the
    // hand-over check at the end can tell the two apart.
    const double first = addPart({.kpb = 100, .urno = 7});
    addPart({.kpb = 50, .order = true, .urno = 8});
    addPart({.production = false, .kpb = 20, .ownPrice = false, .urno = 9});
    parts.refresh();
    auto s = std::make_unique<Tru_hrk_F>(data(), Tru_hrk_F::Hooks{});
    s->show();
    // The part of production 8 is the order row.
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2")) << "orders hidden at start";
    const struct {
        const char* what;
        const char* combo;
        const char* typed;
        int rows;
    } cases[] = {
        {"prices entered in the own currency", "ComboBox_islem", "kpb", 1},
        {"prices entered in a currency", "ComboBox_islem", "Dvz", 1},
        {"an unknown word lists all", "ComboBox_islem", "TL", 2},
    };
    // The order part stays hidden throughout, so "kpb" finds only the first part although the
    // order part was priced that way too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s->showAll();
        s->combo(QLatin1String(c.combo))->setEditText(QString::fromUtf8(c.typed));
        s->filterClicked();
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
    }
    s->showAll();
    s->hideOrdersBox()->click();
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 3"));
    db::Table& ruh = data().ruh_tmp();
    ruh.first();
    // The two production parts with their VAT: 118 + 59 = 177.
    EXPECT_DOUBLE_EQ(ruh.fieldByName("SATIS_TUTARLARI_TOPLAMI").asFloat(), 177);
    // The split's part: 20 × 1.18 = 23.6.
    EXPECT_DOUBLE_EQ(ruh.fieldByName("ALIS_TUTARLARI_TOPLAMI").asFloat(), 23.6);

    // Without the production menu's right nothing is handed over.
    s->edit("Edit_uhno")->setText(QString::number(first));
    s->filterClicked();
    {
        // Refuses every right it is asked about, and only within this block, so the second click
        // below runs under the usual rights.
        const core::RightsScope rights([](const QString&) { return false; });
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = "YETKİNİZ YOK!", .text = "Üretim Kartı Görme İşlemi İçin Yetkilendirilmemişsiniz."});
        s->productionButton()->click();
        EXPECT_EQ(s->handOff().code, core::ProductionHandOff::None);
        // A refusal for lack of the right leaves the report open, with its filter as it was.
        EXPECT_TRUE(s->isVisible());
    }
    s->productionButton()->click();
    EXPECT_EQ(s->handOff().code, core::ProductionHandOff::Production);
    // The production's number from URNO is handed over, not the key of the part that was clicked.
    EXPECT_EQ(s->handOff().request.production, 7);
    EXPECT_FALSE(s->isVisible());
}

// ---- the order completion ----------------------------------------------------------------------

class OrderCompletion : public ProductionReports {
protected:
    // Worked out by hand:
    //   S1's order SP-1 of the table: 100 + 20 ordered (2 orders); 40 (waste 2) and 35 (waste 1.5)
    //     delivered: 75 received in 2 parties, 3.5 scrap, 45 outstanding, 62.5 %.
    //   S2's order SP-1 of the table: 50 ordered, 50 delivered: 100 %, nothing outstanding.
    //   In-house SP-2 of the chair, 10.5 ordered; 2.25 (no subcontractor) and 1.25 (subcontractor 0)
    //     delivered: one in-house delivery of 3.5 in 2 parties, 7 outstanding, 33.33 %; 7 and 9
    //     with no state are no deliveries.
    //   SP-3 of the lamp ordered with 0: 0 %.
    //   SP-4 of the lamp by S1: 5 ordered, nothing yet: 0 received, 5 outstanding.
    // Splits count neither way; a delivery without an order is left out.
    void addFixture()
    {
        // The names also fix the expected order of the rows, which sorts by subcontractor, then
        // product, then order number.
        s1 = addAccount("Birinci Fason");
        s2 = addAccount("İkinci Atölye");
        table = addCard("Masa");
        chair = addCard("Sandalye");
        lamp = addCard("Lamba");
        const QString order = QStringLiteral("Sipariş");
        addRecord({.hesap = order, .stock = table, .orderNo = "SP-1", .quantity = 100, .subcontractor = s1});
        addRecord({.hesap = order, .stock = table, .orderNo = "SP-1", .quantity = 20, .subcontractor = s1});
        addRecord({.stock = table, .orderNo = "SP-1", .quantity = 40, .waste = 2, .subcontractor = s1});
        addRecord(
            {.hesap = "Kapalı", .stock = table, .orderNo = "SP-1", .quantity = 35, .waste = 1.5, .subcontractor = s1});
        addRecord({.hesap = order, .stock = table, .orderNo = "SP-1", .quantity = 50, .subcontractor = s2});
        addRecord({.stock = table, .orderNo = "SP-1", .quantity = 50, .subcontractor = s2});
        addRecord({.hesap = order, .stock = chair, .orderNo = "SP-2", .quantity = 10.5});
        addRecord({.stock = chair, .orderNo = "SP-2", .quantity = 2.25});
        // One delivery has no subcontractor and this one has 0; both have to fall into the same
        // in-house group for 2.25 + 1.25 = 3.5.
        addRecord({.stock = chair, .orderNo = "SP-2", .quantity = 1.25, .subcontractor = 0.0});
        // A record with no state is neither an order nor a delivery, whether empty or blank.
        addRecord({.hesap = QString(), .stock = chair, .orderNo = "SP-2", .quantity = 7, .subcontractor = 0.0});
        const double unset = addRecord({.hesap = QString(), .stock = chair, .orderNo = "SP-2", .quantity = 9});
        // Makes the state a true NULL, whatever the null string above was bound as, so that the
        // empty and the NULL case are both present.
        db::Query blank(database(), "UPDATE uretim SET HESAP = NULL WHERE AUTO_URNO = ?");
        blank.addBindValue(unset);
        blank.exec();
        // Nothing ordered but 4 delivered: the percentage must not divide by zero, and the
        // outstanding amount becomes 0 − 4 = −4.
        addRecord({.hesap = order, .stock = lamp, .orderNo = "SP-3", .quantity = 0});
        addRecord({.stock = lamp, .orderNo = "SP-3", .quantity = 4});
        addRecord({.hesap = order, .stock = lamp, .orderNo = "SP-4", .quantity = 5, .subcontractor = s1});
        // A quantity of 99 would show at once in the ordered total of SP-4 if splits were counted.
        addRecord({.hesap = order,
                   .production = false,
                   .stock = lamp,
                   .orderNo = "SP-4",
                   .quantity = 99,
                   .subcontractor = s1});
        addRecord({.production = false, .stock = lamp, .orderNo = "SP-4", .quantity = 3, .subcontractor = s1});
        addRecord({.stock = lamp, .orderNo = "SP-9", .quantity = 8, .subcontractor = s1}); // no such order
    }

    // Keys given out by addFixture; they are 0 until it has run.
    double s1 = 0, s2 = 0, table = 0, chair = 0, lamp = 0;
};

// Follows the figures the whole way: computed rows, work table, percentage filter, exported sheet,
// and the choice a second showing starts with.
TEST_F(OrderCompletion, OrderedReceivedAndOutstandingAgainstTheFixture)
{
    addFixture();
    const std::vector<production::OrderCompletionRow> rows =
        production::orderCompletionRows(database(), QStringLiteral("Sipariş"));
    struct Want {
        const char* subcontractor;
        const char* stock;
        const char* orderNo;
        double ordered;
        int orders;
        double received;
        int deliveries;
        double scrap;
        double outstanding;
        double percent;
    };
    // By subcontractor name, product name and order number (in-house first, with no name).
    const Want want[] = {
        {"", "Lamba", "SP-3", 0, 1, 4, 1, 0, -4, 0},
        {"", "Sandalye", "SP-2", 10.5, 1, 3.5, 2, 0, 7, 33.33},
        {"Birinci Fason Birinci ", "Lamba", "SP-4", 5, 1, 0, 0, 0, 5, 0},
        {"Birinci Fason Birinci ", "Masa", "SP-1", 120, 2, 75, 2, 3.5, 45, 62.5},
        {"İkinci Atölye İkinci ", "Masa", "SP-1", 50, 1, 50, 1, 0, 0, 100},
    };
    // Has to stop the test on a mismatch, since the loop indexes the expected rows by the computed
    // ones.
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const production::OrderCompletionRow& r = rows[i];
        const Want& w = want[i];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(r.stockName, r.orderNo).toStdString());
        // The name is the title followed by ADI, the title's first word, and a blank: "Birinci
        // Fason" becomes "Birinci Fason Birinci ".
        EXPECT_EQ(r.subcontractorName, QString::fromUtf8(w.subcontractor));
        EXPECT_EQ(r.stockName, QString::fromUtf8(w.stock));
        EXPECT_EQ(r.unit, "Adet");
        EXPECT_EQ(r.orderNo, QString::fromUtf8(w.orderNo));
        EXPECT_DOUBLE_EQ(r.ordered, w.ordered);
        EXPECT_EQ(r.orders, w.orders);
        EXPECT_DOUBLE_EQ(r.received, w.received);
        EXPECT_EQ(r.deliveries, w.deliveries);
        EXPECT_DOUBLE_EQ(r.scrap, w.scrap);
        // Ordered less received, with scrap left out: 120 − 75 = 45 although 3.5 was scrapped. It
        // is not cut off at zero, as the lamp's −4 shows.
        EXPECT_DOUBLE_EQ(r.outstanding, w.outstanding);
        // Rounded to two decimals before it is compared: 3.5 of 10.5 is 33.333… and has to come
        // out as 33.33.
        EXPECT_DOUBLE_EQ(r.percent, w.percent);
    }

    // Written into the work table in that order; the report narrows it by the percentage, strictly.
    production::writeOrderCompletion(data().table_2(), rows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM table_2"), 5);
    // NUMBER8 holds the outstanding amount: 10.5 − 3.5.
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMBER8 FROM table_2 WHERE ALPHA32 = 'SP-2'"), 7);
    Tek_raporlar_F report(data());
    report.show();
    // The five percentages are 0, 33.33, 0, 62.5 and 100. Above 50 leaves 62.5 and 100, below 50
    // leaves the other three, and below 0 leaves nothing.
    const struct {
        Tek_raporlar_F::Range range;
        int percent;
        int rows;
    } ranges[] = {
        {Tek_raporlar_F::Range::All, 50, 5},
        {Tek_raporlar_F::Range::Above, 50, 2},
        {Tek_raporlar_F::Range::Below, 50, 3},
        {Tek_raporlar_F::Range::Above, 100, 0}, // exactly the percentage is in neither list
        {Tek_raporlar_F::Range::Below, 100, 4},
        {Tek_raporlar_F::Range::Below, 0, 0},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.percent);
        report.setRange(r.range, r.percent);
        // The range is a filter on the shared work table itself, so its record count is what the
        // report shows.
        EXPECT_EQ(data().table_2().recordCount(), r.rows);
    }
    // The export: the title, the moment in H1 and I1, the column titles in row 3, the rows from row 4.
    report.setRange(Tek_raporlar_F::Range::All, 50);
    const platform::Sheet sheet = report.exportSheet();
    EXPECT_EQ(sheet.text(1, 1), report.title());
    EXPECT_EQ(sheet.text(1, 8), QDate::currentDate().toString("dd.MM.yyyy"));
    // Only the length is checked, because the time of day changes from run to run.
    EXPECT_EQ(sheet.text(1, 9).size(), 8);
    EXPECT_EQ(sheet.text(3, 1), "FASONCU BİLGİSİ");
    EXPECT_EQ(sheet.text(3, 12), "BIRIMI");
    // Sheet row 5 is the second data row, the chair's; row 8 further down is the fifth and last.
    EXPECT_EQ(sheet.text(5, 2), "Sandalye");
    EXPECT_EQ(sheet.text(8, 3), "SP-1");

    // The choice is kept for the next showing.
    report.setRange(Tek_raporlar_F::Range::Above, 60);
    report.close();
    Tek_raporlar_F again(data());
    again.show();
    EXPECT_EQ(again.range(), Tek_raporlar_F::Range::Above);
    EXPECT_EQ(again.percent(), 60);
    // Above 60 leaves 62.5 and 100, which shows that the kept choice is applied to the rows and
    // not just displayed.
    EXPECT_EQ(data().table_2().recordCount(), 2);
}

TEST_F(OrderCompletion, TheConfiguredOrderWordIsAValue)
{
    addFixture();
    // A company whose order word is another one: the records of the old word are deliveries now.
    core::StateWords words = core::defaultStateWords();
    // Entry 4 of the state words is the order word. The apostrophe would break a query that pasted
    // the word into its text.
    words.byKey[4] = QStringLiteral("Sip'ariş");
    core::setHesapKelimeleri(words);
    // Only SP-2's order takes the new word, its quote doubled for SQL. The other old orders now
    // count as deliveries with no order to belong to, so they drop out.
    db::Query(database(), "UPDATE uretim SET HESAP = 'Sip''ariş' WHERE UR_EVRAKNO = 'SP-2' AND HESAP = 'Sipariş'")
        .exec();
    // Takes the word from the settings instead of a parameter and writes its result straight into
    // table_2.
    ASSERT_TRUE(production::siparis_sonuclarini_hazirla(data()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM table_2"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMBER3 FROM table_2"), 10.5);
    // Still 2.25 + 1.25; the two records without a state remain outside the count.
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMBER6 FROM table_2"), 3.5);
    production::emptyOrderCompletion(data().table_2());
    EXPECT_EQ(count("SELECT COUNT(*) FROM table_2"), 0);
}

TEST_F(OrderCompletion, AFailureIsSaidAndLeavesNoRowsBehind)
{
    addFixture();
    production::OrderCompletionRow old;
    old.orderNo = QStringLiteral("old");
    // A row left from an earlier run, to show that a failed run does not leave old figures
    // standing.
    production::writeOrderCompletion(data().table_2(), {old});
    ASSERT_EQ(count("SELECT COUNT(*) FROM table_2"), 1);
    // The productions cannot be read: nothing is shown as if it were the result.
    db::Query(database(), "ALTER TABLE uretim RENAME COLUMN UR_STOKFIRESI TO UR_STOKFIRESI_X").exec();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Hata"});
    EXPECT_FALSE(production::siparis_sonuclarini_hazirla(data()));
    // The old row is gone as well: the work table ends up empty, not merely unchanged.
    EXPECT_EQ(count("SELECT COUNT(*) FROM table_2"), 0);
}

} // namespace
} // namespace kvtest
