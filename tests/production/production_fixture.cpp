/*
 * Builds a small company in a fresh program folder and drives productions through the same
 * document calls the screen uses. The constructor writes settings, a currency with its rate and
 * the name lists, then opens the production tables; cards and accounts are added per test and
 * return their keys. A production is entered by opening the buffers, filling the header, adding
 * part rows and saving, after which its movements are counted by SQL. Several switches it touches,
 * such as the right check, the state words and the application state, live outside the fixture, so
 * the destructor puts back or clears what would reach the next test.
 */
#include "production_fixture.h"

#include "../support/sql_values.h"
#include "core/data/table_groups.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "platform/app_state.h"
#include "ui/shown_screens.h"
#include "production/engine.h"
#include "production/production_document.h"
#include "production/production_flags.h"
#include "platform/scoped_value.h"
#include "production/rule_context.h"

namespace kvtest {

using platform::FlagGuard;

// The empty right check replaces the one in force, which is kept here so that the destructor can
// restore it.
ProductionTest::ProductionTest() : previousRights_(stock::setRightCheck({}))
{
    // Set again for each test, since a test may put its own words in place and leave them there.
    core::setHesapKelimeleri(core::defaultStateWords());
    db::Query units(database(), "INSERT INTO s_birim (ADI, ALPHA3) VALUES ('Adet', 'C62')");
    units.exec();
    db::Table& settings = data().i_ayar();
    // The settings table is used as a single row: it is created if the company has none and edited
    // otherwise, so no second row appears.
    if (settings.isEmpty())
        settings.append();
    else
        settings.edit();
    settings.fieldByName("KPBSIMGE").setAsString("TL");
    settings.fieldByName("F_STANDARTKDV").setAsFloat(18);
    settings.fieldByName("FATURADA_DOVIZ_KURU").setAsString("ALIS");
    settings.post();
    db::Table& c = data().dvz_brm();
    c.append();
    c.fieldByName("SIMGESI").setAsString("USD");
    c.fieldByName("ADI").setAsString("USD");
    c.post();
    // Buying 29 and selling 30, valid from the start of 2026. saveProduction dates its documents 2
    // March 2026, so this rate is already in force for them.
    testsupport::insertRate(database(), "USD", QDate(2026, 1, 1), QTime(0, 0), 29, 30);
    // The names the productions below use are in the name lists (no question to add them).
    db::Query names(database(),
                    "INSERT INTO c_grup (ALPHA3, LOGICAL5) VALUES ('Depo1', 0), ('Depo2', 0), "
                    "('FR-Depo', 1), ('FR-Yan', 1)");
    // LOGICAL5 is 0 for ordinary depots and 1 for scrap depots. A name missing here would raise a
    // question that the saving helpers do not queue an answer for.
    names.exec();
    core::modul_tablolarini_ac(data(), QString::fromUtf8(core::kGroupProduction));
}

// This body runs before the program and message members are destroyed, so the company is still
// there while the global state is reset.
ProductionTest::~ProductionTest()
{
    stock::setRightCheck(previousRights_);
    platform::appState().clear();
    ui::forgetShownScreens();
}

// Relies on the settings row the constructor made sure of.
void ProductionTest::setCompany(const char* field, const QVariant& value)
{
    db::Table& settings = data().i_ayar();
    settings.edit();
    settings.fieldByName(QLatin1String(field)).setValue(value);
    settings.post();
}

void ProductionTest::addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling)
{
    testsupport::insertRate(database(), symbol, date, time, buying, selling);
}

// Returns the key that the other helpers take as a product or part number. The stock code is the
// first 20 characters of the name, so names that agree that far share a code.
double ProductionTest::addCard(const Card& c)
{
    db::Table& card = data().stok();
    card.insert();
    card.fieldByName("CINSI").setAsString(c.name);
    card.fieldByName("STOKKODU").setAsString(c.name.left(20));
    card.fieldByName("BIRIMI").setAsString("Adet");
    card.fieldByName("EKSIYEDUSME_UYARISI").setAsBoolean(false);
    card.fieldByName("KPB_ALIS").setAsFloat(c.kpbAlis);
    card.fieldByName("DOVIZ_ALIS").setAsFloat(c.dovizAlis);
    card.fieldByName("FIYATLARA_KDV_DHL_HRC").setAsBoolean(c.pricesIncludeVat);
    // Without a value the field is not touched, so the card keeps whatever rate the table gives a
    // new row.
    if (c.aKdv)
        card.fieldByName("A_KDV").setAsFloat(*c.aKdv);
    if (!c.currency.isEmpty()) {
        card.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(true);
        card.fieldByName("DOVIZ_PARASIMGE").setAsString(c.currency);
    }
    card.post();
    // Read after the post, while the new card is still the current row.
    return card.fieldByName("AUTO_STOKNO").asFloat();
}

double ProductionTest::addAccount(const QString& title, const QString& usualCurrency)
{
    db::Table& cari = data().cari();
    cari.append();
    cari.fieldByName("TICARIUNVANI").setAsString(title);
    cari.fieldByName("CARIKODU").setAsString(title.left(20));
    // The part before the first blank: "Atölye Usta" gives "Atölye". Tests that check composed
    // account names depend on this.
    cari.fieldByName("ADI").setAsString(title.section(' ', 0, 0));
    cari.fieldByName("KAYITTARIHI").setAsDate(QDate(2026, 1, 2));
    if (!usualCurrency.isEmpty())
        cari.fieldByName("COK_KULLANDIGI_DVZ_BIRIMI").setAsString(usualCurrency);
    cari.post();
    return cari.fieldByName("AUTO_CARINO").asFloat();
}

double ProductionTest::scalar(const QString& sql, const QVariantList& values)
{
    return testsupport::firstNumber(database(), sql, values);
}

documents::OpenAnswer askProduction(core::TData& data, documents::DocumentMode asked)
{
    return documents::openAsked(production::productionDocument(), data, asked);
}

void saveProductionBuffers(core::TData& data)
{
    documents::saveAsked(production::productionDocument(), data);
}

void cancelProductionBuffers(core::TData& data)
{
    documents::cancelAsked(production::productionDocument(), data);
}

bool removeProductionBuffers(core::TData& data)
{
    return documents::removeAsked(production::productionDocument(), data);
}

namespace {

// Works on the current row and leaves it unposted; the caller posts it. It overwrites whatever the
// adding rule took from the stock card with the values of the test.
void fillRow(db::Table& rows, const ProductionTest::Part& p)
{
    rows.fieldByName("MIKTAR").setAsFloat(p.miktar);
    rows.fieldByName("KDV_YUZDE").setAsFloat(p.kdv);
    rows.fieldByName("ISK_YUZDE").setAsFloat(p.isk);
    rows.fieldByName("KPB_FIYATI").setAsFloat(p.price);
    stock::writeVariant(rows, p.variant);
}

} // namespace

double ProductionTest::saveProduction(const Production& p)
{
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
// EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns nothing
// and this one returns a key.
EXPECT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    EXPECT_TRUE(production::productionInBuffers(data()));
    db::Table& h = data().u_tmp();
    // The product is assigned before the header values are set, so quantities, depots and labour
    // from the test are written over anything the assignment filled in.
    EXPECT_TRUE(production::uretilecek_stogu_ata(data(), p.product));
    // Zero means that the production has no subcontractor.
    if (p.subcontractor > 0) {
        EXPECT_TRUE(production::fasoncuyu_uretime_ata(data(), p.subcontractor));
    }
    h.fieldByName("UR_TARIHI").setAsDate(QDate(2026, 3, 2));
    h.fieldByName("UR_SAATI").setAsTime(QTime(10, 0));
    h.fieldByName("KDV_DHL_HRC").setAsString(p.kdvMode);
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(p.produced);
    h.fieldByName("UR_STOKFIRESI").setAsFloat(p.waste);
    h.fieldByName("DEPONO").setAsString(p.depot);
    h.fieldByName("DEPONO_FIRE").setAsString(p.scrapDepot);
    h.fieldByName("KPB_ISCILIK_FIYAT").setAsFloat(p.labour);
    h.fieldByName("MALIYETE_ISCILIK_DAHIL").setAsBoolean(p.labourInCost);
    h.fieldByName("LOGICAL10").setAsBoolean(p.wasteExcluded);
    h.fieldByName("HESAP").setAsString(p.hesap);
    db::Table& rows = data().uh_tmp();
    for (const Part& part : p.parts) {
        // Adds the row and makes it current; fillRow and post below work on that same row.
        EXPECT_TRUE(production::stogu_uretime_ekle(data(), part.stokno));
        fillRow(rows, part);
        rows.post();
    }
    saveProductionBuffers(data());
    EXPECT_FALSE(production::productionInBuffers(data()));
    // The key is taken as the highest in the table, which holds as long as keys grow and nothing
    // else adds productions in between.
    return scalar("SELECT MAX(AUTO_URNO) FROM uretim");
}

// An edit opens the record the uretim table stands on, so the locate has to come first. This
// helper does not raise the productionScreen flag; editProduction and deleteProduction do so
// before calling it.
void ProductionTest::openProduction(double urno)
{
    EXPECT_TRUE(data().uretim().locate("AUTO_URNO", {urno}));
    EXPECT_EQ(askProduction(data(), documents::DocumentMode::Edit), documents::OpenAnswer::Opened);
    EXPECT_TRUE(production::productionInBuffers(data()));
}

void ProductionTest::editProduction(double urno, const std::function<void(db::Table&, db::Table&)>& change)
{
    // Held until the function returns, so it covers the opening, the change and the save alike.
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    openProduction(urno);
    change(data().u_tmp(), data().uh_tmp());
    saveProductionBuffers(data());
}

void ProductionTest::deleteProduction(double urno)
{
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    openProduction(urno);
    // Queued before the removal that asks it.
    boxes->expectMessage(ui::Answer::Yes, {.text = QStringLiteral("Üretim Silmek İstediğinizden Emin Misiniz?")});
    EXPECT_TRUE(removeProductionBuffers(data()));
}

// Product and waste movements differ only in LOGICAL5, and a NULL there counts as product.
int ProductionTest::productMovements(double urno, bool waste)
{
    return count("SELECT COUNT(*) FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND ISLENDIGI_YER = 'U' "
                 "AND COALESCE(LOGICAL5, 0) = ?",
                 {urno, waste ? 1 : 0});
}

// These movements carry the key of the part row, not of the production, hence the join through
// u_hrkt. A movement whose part row no longer exists is not counted.
int ProductionTest::partMovements(double urno)
{
    return count("SELECT COUNT(*) FROM s_hrkt m JOIN u_hrkt r ON m.FAT_HAREKETIYSE_AUTO_FHNO = r.AUTO_UHNO "
                 "WHERE m.ISLENDIGI_YER = 'Ü' AND r.URNO = ?",
                 {urno});
}

int ProductionTest::labourMovements(double urno)
{
    return count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'U'", {urno});
}

// Zero means that balances and movements agree. A balance row counts once even if both its sides
// are wrong, and a variant with movements but no balance row counts once however many movements it
// has.
int ProductionTest::disagreements()
{
    // IS is used on the variant columns because they may be NULL, which = would never match. TOTAL
    // gives 0 where SUM would give NULL for no rows. TUTAR_TUR 1 is the outgoing side for stock
    // and the debit side for accounts; 0 or NULL is the other side. The 1e-6 allows for
    // floating-point sums.
    const char* checks[] = {
        "SELECT COUNT(*) FROM sh_bky b WHERE "
        "abs(COALESCE(b.TOPGIREN, 0) - (SELECT TOTAL(MIKTAR) FROM s_hrkt m WHERE m.STOKNO = b.STOKNO "
        "AND m.DEPONO IS b.DEPONO AND m.PARTINO IS b.PARTINO AND m.RENK IS b.RENK AND m.RENKKODU IS b.RENKKODU "
        "AND m.BEDENNO IS b.BEDENNO AND COALESCE(m.TUTAR_TUR, 0) = 0)) > 1e-6 OR "
        "abs(COALESCE(b.TOPCIKAN, 0) - (SELECT TOTAL(MIKTAR) FROM s_hrkt m WHERE m.STOKNO = b.STOKNO "
        "AND m.DEPONO IS b.DEPONO AND m.PARTINO IS b.PARTINO AND m.RENK IS b.RENK AND m.RENKKODU IS b.RENKKODU "
        "AND m.BEDENNO IS b.BEDENNO AND m.TUTAR_TUR = 1)) > 1e-6",
        "SELECT COUNT(*) FROM (SELECT DISTINCT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO FROM s_hrkt) m "
        "WHERE NOT EXISTS (SELECT 1 FROM sh_bky b WHERE m.STOKNO = b.STOKNO AND m.DEPONO IS b.DEPONO "
        "AND m.PARTINO IS b.PARTINO AND m.RENK IS b.RENK AND m.RENKKODU IS b.RENKKODU AND m.BEDENNO IS b.BEDENNO)",
        "SELECT COUNT(*) FROM bakiye b WHERE "
        "abs(COALESCE(b.HAREKET_BORC, 0) - (SELECT TOTAL(H_TUTAR) FROM c_hrkt m WHERE m.CARINO = b.CARINO "
        "AND m.H_PARABIRIMI = b.PARASIMGE AND m.TUTAR_TUR = 1)) > 1e-6 OR "
        "abs(COALESCE(b.HAREKET_ALACAK, 0) - (SELECT TOTAL(H_TUTAR) FROM c_hrkt m WHERE m.CARINO = b.CARINO "
        "AND m.H_PARABIRIMI = b.PARASIMGE AND COALESCE(m.TUTAR_TUR, 0) = 0)) > 1e-6",
    };
    int total = 0;
    for (const char* sql : checks)
        total += count(QString::fromUtf8(sql));
    return total;
}

} // namespace kvtest
