/*
 * Prepares the company, currencies, cards and accounts the invoice tests stand on, and makes
 * invoices in two ways. The typed way goes through the invoice editor and its buffers f_tmp and
 * fh_tmp, whose rules work out the amounts. The direct way writes fatura and f_hrkt itself,
 * computes lines and footer with the program's own arithmetic, and runs the posting inside one
 * transaction. Both ways share the tables of data() and their current records, so a locate or
 * insert on one of them changes what the next step reads. The counting methods then look at the
 * resulting movements by SQL.
 */
#include "invoice_fixture.h"

#include <cmath>

#include "../support/sql_values.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "invoices/footer_totals.h"
#include "invoices/invoice_flags.h"
#include "invoices/line_arithmetic.h"
#include "invoices/posting.h"
#include "platform/app_state.h"
#include "ui/shown_screens.h"

namespace kvtest {

using platform::FlagGuard;

// The right check is replaced in the initializer, before any table is written, and the former one
// is kept for the destructor to put back.
InvoiceTest::InvoiceTest() : previousRights_(stock::setRightCheck({}))
{
    core::setHesapKelimeleri(core::defaultStateWords());
    db::Query units(database(), "INSERT INTO s_birim (ADI, ALPHA3) VALUES ('Adet', 'C62'), ('Kg', 'KGM')");
    units.exec();
    db::Table& settings = data().i_ayar();
    // The settings table must end up with one row to work on, whether or not the database came
    // with one; setCompany later edits that row without checking.
    if (settings.isEmpty())
        settings.append();
    else
        settings.edit();
    settings.fieldByName("KPBSIMGE").setAsString("TL");
    settings.fieldByName("ALPHA5").setAsString("Kr");
    settings.fieldByName("F_STANDARTKDV").setAsFloat(18);
    // saveInvoice passes the same word to foreignDocumentRate as a literal, so a change here has
    // to be made there too.
    settings.fieldByName("FATURADA_DOVIZ_KURU").setAsString("SATIS");
    settings.post();
    addCurrency("USD");
    addCurrency("EUR");
}

// The right check, the application state and the shown screens outlive the fixture object, so they
// are reset here to keep one test from affecting the next.
InvoiceTest::~InvoiceTest()
{
    stock::setRightCheck(previousRights_);
    platform::appState().clear();
    ui::forgetShownScreens();
}

void InvoiceTest::setCompany(const char* field, const QVariant& value)
{
    db::Table& settings = data().i_ayar();
    settings.edit();
    settings.fieldByName(QLatin1String(field)).setValue(value);
    settings.post();
}

// Returns the new card's AUTO_STOKNO, which is read back from the same record once it is posted.
// The card's code is the first 20 characters of its name, so longer names that begin alike share a
// code.
double InvoiceTest::addCard(const Card& c)
{
    db::Table& card = data().stok();
    card.insert();
    card.fieldByName("CINSI").setAsString(c.name);
    card.fieldByName("STOKKODU").setAsString(c.name.left(20));
    card.fieldByName("BIRIMI").setAsString("Adet");
    card.fieldByName("EKSIYEDUSME_UYARISI").setAsBoolean(false);
    card.fieldByName("KPB_ALIS").setAsFloat(c.kpbAlis);
    card.fieldByName("DOVIZ_ALIS").setAsFloat(c.dovizAlis);
    for (int i = 0; i < 4; ++i) {
        // The arrays count from 0 and the fields from 1: sales[0] goes to KPB_SATIS_1 and
        // foreignSales[3] to DOVIZ_SATIS_4.
        card.fieldByName(QStringLiteral("KPB_SATIS_%1").arg(i + 1)).setAsFloat(c.sales[i]);
        card.fieldByName(QStringLiteral("DOVIZ_SATIS_%1").arg(i + 1)).setAsFloat(c.foreignSales[i]);
    }
    card.fieldByName("FIYATLARA_KDV_DHL_HRC").setAsBoolean(c.pricesIncludeVat);
    // A card without a VAT rate gets null, not 0, so a test can tell "no rate on the card" from a
    // rate of 0 %. A_KDV below is treated the same way, while S_ISK is simply left alone when not
    // given.
    if (c.sKdv)
        card.fieldByName("S_KDV").setAsFloat(*c.sKdv);
    else
        card.fieldByName("S_KDV").clear();
    if (c.sIsk)
        card.fieldByName("S_ISK").setAsFloat(*c.sIsk);
    if (c.aKdv)
        card.fieldByName("A_KDV").setAsFloat(*c.aKdv);
    else
        card.fieldByName("A_KDV").clear();
    if (!c.currency.isEmpty()) {
        card.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(true);
        card.fieldByName("DOVIZ_PARASIMGE").setAsString(c.currency);
    }
    card.post();
    return card.fieldByName("AUTO_STOKNO").asFloat();
}

// The short name is the title's first word: "Ali Bakkal" gives ADI "Ali", while TICARIUNVANI keeps
// the whole title. An empty usualCurrency leaves that field untouched.
double InvoiceTest::addAccount(const QString& title, int priceLevel, const QString& usualCurrency)
{
    db::Table& cari = data().cari();
    cari.append();
    cari.fieldByName("TICARIUNVANI").setAsString(title);
    cari.fieldByName("CARIKODU").setAsString(title.left(20));
    cari.fieldByName("ADI").setAsString(title.section(' ', 0, 0));
    cari.fieldByName("KAYITTARIHI").setAsDate(QDate(2026, 1, 2));
    cari.fieldByName("NUMBER2").setAsFloat(priceLevel);
    if (!usualCurrency.isEmpty())
        cari.fieldByName("COK_KULLANDIGI_DVZ_BIRIMI").setAsString(usualCurrency);
    cari.post();
    return cari.fieldByName("AUTO_CARINO").asFloat();
}

void InvoiceTest::addCurrency(const QString& symbol)
{
    db::Table& c = data().dvz_brm();
    c.append();
    c.fieldByName("SIMGESI").setAsString(symbol);
    c.fieldByName("ADI").setAsString(symbol);
    c.post();
}

void InvoiceTest::addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling)
{
    testsupport::insertRate(database(), symbol, date, time, buying, selling);
}

double InvoiceTest::scalar(const QString& sql, const QVariantList& values)
{
    return testsupport::firstNumber(database(), sql, values);
}

// Writes one line with its posting. The caller must hold the write permit for f_hrkt and have the
// invoice's header posted and current in fatura, as saveInvoice does; FATNO is not set here.
void InvoiceTest::writeLine(const Line& l, const Invoice& invoice)
{
    db::Table& line = data().f_hrkt();
    line.insert();
    const bool listed = !invoice.currency.isEmpty();
    const invoices::DocumentCurrency currency{listed, invoice.rate, invoice.rate};
    // The price fills one of two slots and the last argument says which one leads. A foreign line
    // priced 20 passes no own price, 20 as the foreign price and ForeignPrice; an own line passes
    // 20 and then nothing, with OwnPrice. Slot and argument must change together.
    const invoices::LineValues v =
        invoices::computeLine({l.miktar, l.foreign ? std::optional<double>() : l.price,
                               l.foreign ? std::optional<double>(l.price) : std::nullopt, l.isk, l.kdv},
                              currency, l.foreign ? invoices::LineInput::ForeignPrice : invoices::LineInput::OwnPrice);
    line.fieldByName("STOKNO").setAsFloat(l.stokno);
    line.fieldByName("S_KODU").setAsString(l.cinsi.left(20));
    line.fieldByName("CINSI").setAsString(l.cinsi);
    line.fieldByName("MIKTAR").setAsFloat(v.quantity);
    line.fieldByName("KPB_FIYATI").setAsFloat(v.ownPrice);
    line.fieldByName("DVZ_FIYATI").setAsFloat(v.foreignPrice);
    line.fieldByName("ISK_YUZDE").setAsFloat(v.discount);
    line.fieldByName("KDV_YUZDE").setAsFloat(v.vat);
    line.fieldByName("KPB_TUTARI").setAsFloat(v.ownGross);
    line.fieldByName("DVZ_TUTARI").setAsFloat(v.foreignGross);
    line.fieldByName("KPB_STR_TOP").setAsFloat(v.ownNet);
    line.fieldByName("DVZ_STR_TOP").setAsFloat(v.foreignNet);
    // On a line HESAP is a flag, set when the price was given in the currency; on the header the
    // field of that name holds a state word.
    line.fieldByName("HESAP").setAsBoolean(l.foreign);
    line.fieldByName("MIKTAR_BRUT").setAsFloat(l.brut);
    line.fieldByName("LOGICAL1").setAsBoolean(l.returnLine);
    // The same 100 that saveInvoice puts into each footer line; the two have to agree for the
    // saved line to match its footer.
    line.fieldByName("NUMBER5").setAsFloat(100);
    stock::writeVariant(line, l.variant);
    // The posting is handed to post() instead of being called after it, as the header's is in
    // saveInvoice.
    line.post([&] { invoices::postWrittenInvoiceLine(data(), data().fatura(), line); });
}

// The account must be located before its code and title are copied, since both are read from the
// current cari record. The date is fixed, so results don't depend on the day the tests run.
void InvoiceTest::startTypedInvoice(invoices::InvoiceEditor& editor, double account, const QString& vatMode)
{
    db::Table& header = data().f_tmp();
    EXPECT_TRUE(editor.startNew());
    EXPECT_TRUE(data().cari().locate("AUTO_CARINO", {account}));
    header.fieldByName("CARINO").setAsFloat(account);
    header.fieldByName("CARIKODU").setAsString(data().cari().fieldByName("CARIKODU").asString());
    header.fieldByName("TICUNV").setAsString(data().cari().fieldByName("TICARIUNVANI").asString());
    header.fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
    header.fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
    header.fieldByName("KDV_DHL_HRC").setAsString(vatMode);
}

// Sets only what a user would type and leaves the line open, not posted; typeAndPostLine is the
// one that posts. The price goes to DVZ_FIYATI or KPB_FIYATI by inCurrency, and the other is not
// touched.
void InvoiceTest::typeLine(invoices::InvoiceEditor& editor, double card, const QString& name, double quantity,
    double vat, double price, bool inCurrency)
{
    db::Table& lines = data().fh_tmp();
    EXPECT_TRUE(editor.addLine());
    lines.fieldByName("STOKNO").setAsFloat(card);
    lines.fieldByName("CINSI").setAsString(name);
    lines.fieldByName("MIKTAR").setAsFloat(quantity);
    lines.fieldByName("KDV_YUZDE").setAsFloat(vat);
    lines.fieldByName(inCurrency ? "DVZ_FIYATI" : "KPB_FIYATI").setAsFloat(price);
}

// If the account isn't found, the assertion leaves this method with the header unchanged, but the
// calling test runs on unless it checks for the failure. Unlike startTypedInvoice it copies ADI
// and not the title.
void InvoiceTest::putAccount(double carino)
{
    db::Table& header = data().f_tmp();
    ASSERT_TRUE(data().cari().locate("AUTO_CARINO", {carino}));
    header.fieldByName("CARINO").setAsFloat(carino);
    header.fieldByName("CARIKODU").setAsString(data().cari().fieldByName("CARIKODU").asString());
    header.fieldByName("ADI").setAsString(data().cari().fieldByName("ADI").asString());
}

// No VAT rate is typed here, so the line keeps the one it has from the buffer; use typeLine to set
// a rate.
void InvoiceTest::typeAndPostLine(invoices::InvoiceEditor& editor, double stokno, const QString& name,
    double quantity, double price)
{
    db::Table& lines = data().fh_tmp();
    ASSERT_TRUE(editor.addLine());
    lines.fieldByName("STOKNO").setAsFloat(stokno);
    lines.fieldByName("CINSI").setAsString(name);
    lines.fieldByName("MIKTAR").setAsFloat(quantity);
    lines.fieldByName("KPB_FIYATI").setAsFloat(price);
    lines.post();
}

// The saved invoice is taken to be the one with the highest number, which suits new invoices only.
// EXPECT is used because ASSERT can't return from a method with a result, so after a failed save
// the number belongs to an earlier invoice.
double InvoiceTest::saveTypedInvoice(invoices::InvoiceEditor& editor)
{
    EXPECT_TRUE(editor.save());
    return scalar("SELECT MAX(AUTO_FATNO) FROM fatura");
}

// The header is posted first to get its AUTO_FATNO, then the lines, then the header again with the
// line names. Everything is committed together at the end. Returns the invoice's number.
double InvoiceTest::saveInvoice(const Invoice& inv)
{
    // The saved tables written as the program's own (the lines with the engine's permit) and
    // posted as the engine posts them.
    db::WritePermit mayWriteLines(data().f_hrkt(), {db::Write::Insert, db::Write::Edit});
    invoices::PostingNotesScope notes;
    db::Transaction transaction(database());
    db::Table& h = data().fatura();
    h.insert();
    h.fieldByName("FAT_TURU").setAsBoolean(inv.sale);
    h.fieldByName("HESAP").setAsString(inv.hesap);
    h.fieldByName("LOGICAL3").setAsBoolean(inv.l3);
    h.fieldByName("LOGICAL4").setAsBoolean(inv.l4);
    // A carino of 0 means an invoice without an account: number, code, title and name all stay
    // unset.
    if (inv.carino > 0) {
        data().cari().locate("AUTO_CARINO", {inv.carino});
        h.fieldByName("CARINO").setAsFloat(inv.carino);
        h.fieldByName("CARIKODU").setAsString(data().cari().fieldByName("CARIKODU").asString());
        h.fieldByName("TICUNV").setAsString(data().cari().fieldByName("TICARIUNVANI").asString());
        h.fieldByName("ADI").setAsString(data().cari().fieldByName("ADI").asString());
    }
    h.fieldByName("FAT_TAR").setAsDate(inv.date);
    h.fieldByName("FAT_SAAT").setAsTime(inv.time);
    h.fieldByName("KDV_DHL_HRC").setAsString(inv.kdvMode);
    h.fieldByName("GIRIS_TURU").setAsString(inv.giris);
    h.fieldByName("FAT_NO").setAsString(inv.fatNo);
    h.fieldByName("IRS_NO").setAsString(inv.irsNo);
    h.fieldByName("ISL_TUR").setAsString(inv.islTur);
    if (!inv.currency.isEmpty()) {
        h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        h.fieldByName("DVZ_SMG").setAsString(inv.currency);
        h.fieldByName("ALIS_KURU").setAsFloat(inv.rate);
        h.fieldByName("SATIS_KURU").setAsFloat(inv.rate);
        h.fieldByName("C_HESAP").setAsBoolean(inv.accountInCurrency);
    }
    // The footer the buffers would carry.
    std::vector<invoices::FooterLine> lines;
    QStringList names;
    // The footer goes into the header before any line is written, so the lines are computed here
    // from the input and once more in writeLine. Both calls need the same arguments, or the totals
    // will not fit the saved lines.
    for (const Line& l : inv.lines) {
        const invoices::DocumentCurrency currency{!inv.currency.isEmpty(), inv.rate, inv.rate};
        const invoices::LineValues v = invoices::computeLine(
            {l.miktar, l.foreign ? std::optional<double>() : l.price,
             l.foreign ? std::optional<double>(l.price) : std::nullopt, l.isk, l.kdv},
            currency, l.foreign ? invoices::LineInput::ForeignPrice : invoices::LineInput::OwnPrice);
        lines.push_back({v.ownGross, v.foreignGross, v.discount, v.vat, v.ownNet, v.foreignNet, 100, v.quantity});
        names << l.cinsi;
    }
    // Only the exact word "Dahil" counts as VAT included. One rate stands for both buying and
    // selling, so the choice between them makes no difference to the result.
    const invoices::Footer f =
        invoices::computeFooter(lines, std::nullopt,
                                {.vatIncluded = inv.kdvMode == QStringLiteral("Dahil"),
                                 .foreignRate = invoices::foreignDocumentRate(!inv.currency.isEmpty(), true, inv.rate,
                                                                              inv.rate, QStringLiteral("SATIS"))});
    h.fieldByName("KPB_ARATOPLAM").setAsFloat(f.ownGross);
    h.fieldByName("KPB_KDVTUTAR").setAsFloat(f.ownVat);
    h.fieldByName("KPB_GENTOP").setAsFloat(f.ownTotal);
    h.fieldByName("DVZ_GENTOP").setAsFloat(f.foreignTotal);
    const auto posted = [&h, this] { invoices::postWrittenInvoice(data(), h); };
    h.post(posted);
    const double fatno = h.fieldByName("AUTO_FATNO").asFloat();
    for (const Line& l : inv.lines)
        writeLine(l, inv);
    // The names are joined with commas and closed with two dots: lines "Vida" and "Somun" give
    // "Vida,Somun..", and no lines give "..". This second post runs the invoice's posting again,
    // now with its lines in place.
    h.edit();
    h.fieldByName("ALPHA8").setAsString(names.join(",") + "..");
    h.post(posted);
    transaction.commit();
    return fatno;
}

// Edits a saved invoice's header through change and posts its lines again. The callback gets the
// header already in edit and should leave it so, as it is posted here at the end. The footer is
// not computed again, so a change that affects the totals must set them itself.
void InvoiceTest::resaveInvoice(double fatno, const std::function<void(db::Table&)>& change)
{
    // The saved tables written as the program's own (the lines with the engine's permit) and
    // posted as the engine posts them.
    db::WritePermit mayWriteLines(data().f_hrkt(), {db::Write::Insert, db::Write::Edit});
    invoices::PostingNotesScope notes;
    db::Transaction transaction(database());
    db::Table& h = data().fatura();
    ASSERT_TRUE(h.locate("AUTO_FATNO", {fatno}));
    h.edit();
    change(h);
    db::Table& lines = data().f_hrkt();
    // The lines' own values are not altered; edit and post serve to run their posting against the
    // changed header, which is still unposted. No filter is set, so the loop relies on f_hrkt
    // following the invoice located in fatura.
    for (lines.first(); !lines.eof(); lines.next()) {
        lines.edit();
        lines.post([&] { invoices::postWrittenInvoiceLine(data(), h, lines); });
    }
    h.post([&] { invoices::postWrittenInvoice(data(), h); });
    transaction.commit();
}

void InvoiceTest::deleteInvoice(double fatno)
{
    db::Table& h = data().fatura();
    ASSERT_TRUE(h.locate("AUTO_FATNO", {fatno}));
    // The permit covers only deletes on the header table and ends with this method. The removal
    // asks no question, so no message box has to be expected.
    db::WritePermit mayDelete(h, db::Write::Delete);
    db::Transaction transaction(database());
    h.remove(db::DeleteQuestion::None);
    transaction.commit();
}

// Without a value for debit both directions are counted; true counts rows with TUTAR_TUR 1 and
// false those with 0.
int InvoiceTest::accountMovements(double fatno, std::optional<bool> debit)
{
    if (!debit)
        return count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'", {fatno});
    return count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F' AND TUTAR_TUR = ?",
                 {fatno, *debit ? 1 : 0});
}

// A stock movement carries the number of its line, not of the invoice, so the lines in f_hrkt are
// the way to it. Once they are gone the count is 0, whatever s_hrkt holds.
int InvoiceTest::stockMovements(double fatno)
{
    return count("SELECT COUNT(*) FROM s_hrkt WHERE ISLENDIGI_YER = 'F' AND FAT_HAREKETIYSE_AUTO_FHNO IN "
                 "(SELECT AUTO_FHNO FROM f_hrkt WHERE FATNO = ?)",
                 {fatno});
}

// LOGICAL11 and LOGICAL12 are the switches behind opensWithNewInvoice for sales and purchases.
// Both are written as false, in a new row if there is none yet.
void noAutomaticNewInvoice(core::TData& data)
{
    db::Table& defaults = data.dty_ayar();
    if (defaults.isEmpty())
        defaults.append();
    else
        defaults.edit();
    for (const char* field : {"LOGICAL11", "LOGICAL12"})
        defaults.fieldByName(QLatin1String(field)).setAsBoolean(false);
    defaults.post();
}

} // namespace kvtest
