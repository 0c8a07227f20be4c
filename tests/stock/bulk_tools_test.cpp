// The stock list's bulk overwrite (Ts_topf_F) and its transfer into the barcode print list: the
// walk over the snapshot when the change takes cards out of the filter, the checks before it,
// the stock code as a barcode, one print row per card or variant, refreshed on a second run.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "accounts/store.h"
#include "core/data/table_groups.h"
#include "core/helpers/run_notices.h"
#include "db/table.h"
#include "ui/screen.h"
#include "db/transaction.h"
#include "stock/bulk_overwrite.h"
#include "stock/forms/rs_lst_U.h"
#include "stock/forms/s_topf_U.h"
#include "stock/label_transfer.h"
#include "stock_test_support.h"

namespace {

// The cases share one fixture: cards are written with a known code, quality and price, the code
// under test runs either through the list form or through the stock functions directly, and the
// outcome is read back with SQL rather than through the view that was just changed.
class BulkTools : public kvtest::StockTest {
protected:
    // QSettings::setPath is process-wide and does not reach QSettings objects that exist already,
    // so it is called before a case builds its list form. The layouts member is constructed before
    // this body runs, which makes its path valid here.
    BulkTools() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // Creates the card under its name, then sets code, quality and the sale price 12.5 with plain
    // SQL. The returned key is the AUTO_STOKNO that the cases use for barcodes, movements and
    // queries.
    double card(const QString& name, const QString& code, const QString& quality)
    {
        const double key = makeCard(name);
        db::Query q(
            database(),
            QStringLiteral("UPDATE stok SET STOKKODU = ?, KALITE = ?, KPB_SATIS_1 = 12.5 WHERE AUTO_STOKNO = ?"));
        q.addBindValue(code);
        q.addBindValue(quality);
        q.addBindValue(key);
        q.exec();
        // The UPDATE went past the open view, so it is re-read; otherwise the code under test
        // could work on the card as it was before the code and quality were set.
        data().stok().refresh();
        return key;
    }

    // Returns the first field of the first row. The values are bound in the order of the question
    // marks, so the list must match the statement.
    QString text(const QString& sql, const QVariantList& values)
    {
        db::Query q(database(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        return q.isEmpty() ? QStringLiteral("<none>") : q.field(0).asString();
    }

    // Holds the settings files for one case; QTemporaryDir removes the directory when the fixture
    // is destroyed.
    QTemporaryDir layouts;
};

// Three cards match the list's filter and the run rewrites the very field the filter tests. The
// form's refusals are gone through first on the same open form, then the real run.
TEST_F(BulkTools, OverwriteWalksEveryListedCardThoughTheChangeTakesThemOutOfTheFilter)
{
    // The four cards cover the barcode outcomes: a has a code that is no barcode yet, b has one
    // that is, c has no code, and other lies outside the filter with quality K3.
    const double a = card(QStringLiteral("Ayva"), QStringLiteral("A1"), QStringLiteral("K1"));
    const double b = card(QStringLiteral("Bal"), QStringLiteral("B1"), QStringLiteral("K1"));
    const double c = card(QStringLiteral("Ceviz"), QString(), QStringLiteral("K1"));
    const double other = card(QStringLiteral("Dut"), QStringLiteral("D1"), QStringLiteral("K3"));
    // NUMBER1 = -1 is the value of a barcode row that belongs to the card as a whole and not to
    // one of its variant rows.
    db::Query code(
        database(),
        QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, 'B1', -1)"));
    code.addBindValue(b);
    code.exec(); // Bal already carries its code as a barcode

    // Set before the forms are built, because the bulk form is expected to carry the same title.
    ui::setProgramCaption(QStringLiteral("KALVEROS PROGRAMI - Deneme"));
    auto list = std::make_unique<Trs_lst_F>(data(), Trs_lst_F::Hooks{});
    list->show();
    list->combo(QStringLiteral("ComboBox_kalitesi"))->setEditText(QStringLiteral("K1"));
    list->filterClicked();
    // An assertion, since the rest depends on exactly Ayva, Bal and Ceviz being listed.
    ASSERT_EQ(list->statusText(0), QStringLiteral(" Listelenen Kayıt Sayısı = 3"));

    // The hook has to be in place before the bulk button's handler is called below; it receives
    // the form and plays the user. Its captures by reference hold because the list is used within
    // this same scope.
    list->setBulkFormHook([&](Ts_topf_F& form) {
        // Titled as the main window.
        EXPECT_EQ(form.windowTitle(), QStringLiteral("KALVEROS PROGRAMI - Deneme"));
        // Nothing ticked.
        boxes->expectMessage(ui::Answer::Ok,
                             {QStringLiteral("Uyarı"), QStringLiteral("Değiştirilmesi İçin Hiçbir Alan Seçmediniz!")});
        // The expected box is queued before each press, as the press itself brings up the message
        // and needs the answer at once.
        form.oxButton1Click();
        // Foreign prices on without a symbol, then an unknown symbol.
        form.valueBox(QStringLiteral("DOVIZFIYATLARINI_KULLAN"))->click();
        EXPECT_TRUE(form.applyBox(QStringLiteral("DOVIZFIYATLARINI_KULLAN"))->isChecked())
            << "choosing a value ticks its box";
        boxes->expectMessage(ui::Answer::Ok,
                             {QStringLiteral("Uyarı"),
                              QStringLiteral("Döviz Fiyatları kullanılacaksa, Döviz simgesi belirtilmelidir.")});
        form.oxButton1Click();
        form.combo(QStringLiteral("DOVIZ_PARASIMGE"))->setEditText(QStringLiteral("XYZ"));
        boxes->expectMessage(ui::Answer::Ok,
                             {QStringLiteral("Uyarı"),
                              QStringLiteral("Belirttiğiniz döviz simgesi döviz kayıtlarınızda mevcut değil.")});
        form.oxButton1Click();
        // Both currency fields are taken out of the run again; left ticked, the unknown symbol XYZ
        // would stop the next press as it stopped the last one.
        form.applyBox(QStringLiteral("DOVIZFIYATLARINI_KULLAN"))->setChecked(false);
        form.applyBox(QStringLiteral("DOVIZ_PARASIMGE"))->setChecked(false);

        // The quality that takes every card out of the list's filter, a price and the code as barcode.
        form.combo(QStringLiteral("KALITE"))->setEditText(QStringLiteral("K2"));
        // The price is typed with a decimal comma and must arrive in the table as 7.25.
        form.edit(QStringLiteral("KPB_ALIS"))->setText(QStringLiteral("7,25"));
        form.applyBox(QStringLiteral("KPB_ALIS"))->setChecked(true);
        form.barcodeBox()->setChecked(true);
        // The confirmation comes first and the question about K2 second; the two expectations are
        // queued in that order. Only their titles are compared.
        boxes->expectMessage(ui::Answer::Yes, {QStringLiteral("Uyarı")});
        // KALITE "K2" is not in its code table: asked once for the whole run, not per card; No
        // keeps the text on every card.
        boxes->expectMessage(ui::Answer::No, {QStringLiteral("Soru")});
        form.oxButton1Click();
        EXPECT_TRUE(form.isVisible()) << "the form stays open";
    });
    list->SpeedButton_topluislemyapClick();

    // After Ayva turns to K2, a filter on K1 lists just Bal and Ceviz. A walk stepping to the next
    // record of that shrinking view would pass over Bal, so the three cards are checked one by
    // one.
    for (double k : {a, b, c}) {
        EXPECT_EQ(text(QStringLiteral("SELECT KALITE FROM stok WHERE AUTO_STOKNO = ?"), {k}), QStringLiteral("K2"));
        EXPECT_DOUBLE_EQ(cardValue(k, "KPB_ALIS"), 7.25);
    }
    // The run is bound to the listed cards: Dut was not listed and keeps K3.
    EXPECT_EQ(text(QStringLiteral("SELECT KALITE FROM stok WHERE AUTO_STOKNO = ?"), {other}), QStringLiteral("K3"));
    // The stock code A1 has become a barcode row of its own card.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ? AND BARKOD_NUMARASI = 'A1'"), {a}),
        1);
    // The count would be 2 if the run added B1 without looking for the row inserted above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ?"), {b}), 1)
        << "its code was its barcode already";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ?"), {c}), 0)
        << "no code, no barcode";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ?"), {other}), 0);
}

// The refused card stands between two good ones, so the result shows both halves of the rule: what
// was stored before it stays, and what comes after it is not reached.
TEST_F(BulkTools, ARefusedCardStopsTheOverwriteAndTheCardsBeforeItKeepTheirValues)
{
    const double a = card(QStringLiteral("Ayva"), QStringLiteral("A1"), QString());
    const double b = card(QStringLiteral("Bal"), QStringLiteral("B1"), QString());
    const double c = card(QStringLiteral("Ceviz"), QStringLiteral("C1"), QString());
    // Written with SQL because the card's own rules refuse foreign prices with an unknown symbol,
    // and that refusal is what the run must meet when it saves b.
    db::Query foreign(database(),
                      QStringLiteral("UPDATE stok SET DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'XYZ' "
                                     "WHERE AUTO_STOKNO = ?"));
    foreign.addBindValue(b);
    foreign.exec();
    data().stok().refresh();
    // The overwrite is built by hand, without the form, so the form's checks do not run and the
    // message comes from saving the card.
    stock::CardOverwrite o;
    o.fields.emplace_back(QStringLiteral("KPB_ALIS"), 3.5);
    boxes->expectMessage(ui::Answer::Ok,
                         {QStringLiteral("Uyarı"),
                          QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz "
                                         "Kayıtlarınızda Mevcut Değil! ")});
    // The keys are walked in the order given, which is why a is stored, b refused and c left
    // alone.
    const stock::BulkResult result = stock::overwriteCards(data(), data().stok(), {a, b, c}, o);
    EXPECT_TRUE(result.refused);
    // Counts stored cards only: a makes 1, the refused b is not included.
    EXPECT_EQ(result.changed, 1);
    EXPECT_DOUBLE_EQ(cardValue(a, "KPB_ALIS"), 3.5) << "kept, though in the same batch as the refused card";
    EXPECT_DOUBLE_EQ(cardValue(b, "KPB_ALIS"), 0);
    EXPECT_DOUBLE_EQ(cardValue(c, "KPB_ALIS"), 0) << "the walk stops at the refused card";
    // The refused edit has to be dropped; a table left in edit state would still hold the new
    // price for b.
    EXPECT_FALSE(data().stok().isEditing());
}

// The code given as a barcode while another card carries it: one line per card in the run's
// summary, no box per card.
TEST_F(BulkTools, CodesUsedAsBarcodesElsewhereGoIntoTheRunsSummary)
{
    const double a = card(QStringLiteral("Ayva"), QStringLiteral("X1"), QString());
    const double b = card(QStringLiteral("Bal"), QStringLiteral("X2"), QString());
    const double other = card(QStringLiteral("Dut"), QStringLiteral("D1"), QString());
    // Dut carries both numbers as barcodes, so the codes of a and b each clash with one other
    // card.
    for (const char* number : {"X1", "X2"}) {
        db::Query used(
            database(),
            QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, ?, -1)"));
        used.addBindValue(other);
        used.addBindValue(QLatin1String(number));
        used.exec();
    }
    stock::CardOverwrite o;
    // No field is listed, so the run has nothing to do but write the codes as barcodes.
    o.codeAsBarcode = true;
    // The collector is not handed to the run, yet it holds the run's warnings afterwards; it must
    // therefore exist before the call.
    core::RunWarnings warnings;
    const stock::BulkResult result = stock::overwriteCards(data(), data().stok(), {a, b}, o);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // In a bulk run a clash warns but does not refuse: a and b each get their row. Dut's two rows
    // are outside this count.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO IN (?, ?)"), {a, b}), 2);
    // One line per clashing code, in the order of the cards. The 1 counts the other records with
    // that number, and Dut is named as the example.
    EXPECT_EQ(warnings.warnings(),
              (QStringList{QStringLiteral("Barkod X1 başka üründe de kullanılıyor: 1 kayıt daha, örneğin Dut."),
                           QStringLiteral("Barkod X2 başka üründe de kullanılıyor: 1 kayıt daha, örneğin Dut.")}));
    // The expected text comes from the same function that builds the box, so this proves one
    // joined box; the heading with the number 2 is checked separately below.
    boxes->expectMessage(ui::Answer::Ok, {QStringLiteral("Uyarı"), core::runWarningsText(warnings.warnings())});
    warnings.show();
    EXPECT_TRUE(
        core::runWarningsText(warnings.warnings()).startsWith(QStringLiteral("İşlem sırasında 2 uyarı oluştu:")));
}

// Card a has a barcode and no variant, card b has a variant and no barcode. The same keys are sent
// twice as cards and once as variants.
TEST_F(BulkTools, LabelTransferWritesOneRowPerCardOrVariantAndRefreshesIt)
{
    const double a = card(QStringLiteral("Ayva'lı"), QStringLiteral("A1"), QString());
    const double b = card(QStringLiteral("Bal"), QStringLiteral("B1"), QString());
    // The posted movement gives b its one variant row. Its quantity 3 and its colour and size come
    // back below as the print count and the text of the label.
    kvtest::Movement in;
    in.miktar = 3;
    in.variant.renk = QStringLiteral("Kırmızı");
    in.variant.bedenno = QStringLiteral("42");
    post(b, in);
    // The number differs from the stock code A1, so the label's number shows that a barcode of the
    // card goes before its code.
    db::Query code(
        database(),
        QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (?, '8690001', -1)"));
    code.addBindValue(a);
    code.exec();
    const std::vector<QVariant> keys = {a, b};

    // Opens the tables of the label group for the transfers; the closing call at the end of the
    // case is its counterpart.
    core::modul_tablolarini_ac(data(), QString::fromLatin1(core::kGroupLabels));
    // The second pass meets the rows of the first. Plain inserting would leave 4 rows for the two
    // cards instead of 2.
    for (int run = 0; run < 2; ++run) {
        const stock::BulkResult result = stock::transferToLabels(data(), data().stok(), keys, false);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
    }
    // NUMBER9 = -1 marks a row for the card as a whole, another value a row for a variant;
    // NUMBER10 holds the card's key in both.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM barbilgi WHERE NUMBER9 = -1")), 2)
        << "twice gives one row per card";
    EXPECT_EQ(text(QStringLiteral("SELECT Numarasi FROM barbilgi WHERE NUMBER10 = ?"), {a}), QStringLiteral("8690001"));
    EXPECT_EQ(text(QStringLiteral("SELECT YAZI_METNI_2 FROM barbilgi WHERE NUMBER10 = ?"), {a}),
              QStringLiteral("Ayva lı"))
        << "the print list's rule takes the apostrophe out";
    // The price 12.5 set by the fixture is printed with two decimals, a comma and the own currency
    // symbol.
    EXPECT_EQ(text(QStringLiteral("SELECT YAZI_METNI_3 FROM barbilgi WHERE NUMBER10 = ?"), {a}),
              QStringLiteral("12,50 ") + accounts::ownCurrencySymbol());
    EXPECT_EQ(text(QStringLiteral("SELECT Formati FROM barbilgi WHERE NUMBER10 = ?"), {a}), QStringLiteral("Code 128"));

    const stock::BulkResult variants = stock::transferToLabels(data(), data().stok(), keys, true);
    ASSERT_TRUE(variants.ok());
    EXPECT_EQ(variants.changed, 1) << "a card without variant rows gives nothing in variant mode";
    // The card row of b from the first two passes is still in the table, so the condition on
    // NUMBER9 is needed to count the variant row alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM barbilgi WHERE NUMBER10 = ? AND NUMBER9 <> -1"), {b}), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT YAZI_METNI_8 FROM barbilgi WHERE NUMBER10 = ? AND NUMBER9 <> -1"), {b}),
              QStringLiteral("Kırmızı 42"));
    // The print count follows the variant's quantity: 3 pieces came in, so 3 labels.
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT BASKI_ADEDI FROM barbilgi WHERE NUMBER10 = ? AND NUMBER9 <> -1"), {b}), 3);
    core::barkod_tablolarini_kapat(data());
}

// The limit is tried from both sides: exactly 200 cards pass without the extra question, 201 bring
// it up.
TEST_F(BulkTools, LabelTransferAsksAboveTwoHundredCardsAndOpensTheListAfterwards)
{
    {
        // The recursive query starts at 1 and goes on while i is below 200, so 199 yields the last
        // row, 200. The block closes the query and the transaction before the view is re-read.
        db::Transaction t(database());
        db::Query q(database(),
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                   "INSERT INTO stok (CINSI, KPB_SATIS_1) SELECT 'Kart ' || i, 1 FROM n"));
        q.exec();
        t.commit();
    }
    data().stok().refresh();
    int listsOpened = 0;
    Trs_lst_F::Hooks hooks;
    // The hooks are passed to the constructor, so the counter is wired up before the list exists.
    hooks.barcodeList = [&] { ++listsOpened; };
    auto list = std::make_unique<Trs_lst_F>(data(), hooks);
    list->show();
    // The handler is called directly below, which a disabled button would not prevent; its state
    // is therefore checked by itself.
    ASSERT_TRUE(list->labelsButton()->isEnabled());

    // 200 cards: no question before the variants question.
    boxes->expectMessage(ui::Answer::No,
                         {QStringLiteral("Uyarı"), QStringLiteral("Varyantlar (Alt Kırım Bilgileri) Gönderilsin Mi?")});
    // No to the variants question still transfers, with one row per card: 200 rows.
    list->oxButton_barkoda_aktarClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM barbilgi")), 200);
    EXPECT_EQ(listsOpened, 1);

    // 201 cards: asked first, without an icon; No stops before anything is written.
    db::Query one(database(), QStringLiteral("INSERT INTO stok (CINSI) VALUES ('Kart 201')"));
    one.exec();
    // Applies the filter again so that the card just inserted is listed and counted as the 201st.
    list->filterClicked();
    // The nullopt leaves the text uncompared; title, icon and the three buttons are what is
    // checked.
    boxes->expectMessage(ui::Answer::No,
                         {QStringLiteral("Uyarı"), std::nullopt, ui::Icon::None, ui::Buttons::YesNoCancel});
    list->oxButton_barkoda_aktarClick();
    // Still 200 rows and one opened list: the refusal ends the run before the variants question,
    // for which no box is queued either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM barbilgi")), 200);
    EXPECT_EQ(listsOpened, 1);
}

} // namespace
