/*
 * Prepares company data for instalment tests and offers helpers that write plans, payments and
 * accounts through the same tables the program uses. The constructor seeds the currency settings
 * before opening the instalment group's tables, so the helpers can rely on both. A typical test
 * adds an account, passes the returned number in a plan, then adds payments. The plan helpers
 * share one table cursor, so parameters go to whichever plan row is current. Results are read back
 * with SQL against the company database.
 */
#include "instalments_fixture.h"

#include <gtest/gtest.h>

#include "core/data/table_groups.h"
#include "db/query.h"

namespace kvtest {

InstalmentsFixture::InstalmentsFixture()
{
    // The settings table is treated as a single row: it is created when absent and edited
    // otherwise, so no second row appears.
    db::Table& settings = data().i_ayar();
    if (settings.isEmpty())
        settings.append();
    else
        settings.edit();
    settings.fieldByName("KPBSIMGE").setAsString(QStringLiteral("TL"));
    settings.post();
    db::Table& c = data().dvz_brm();
    c.append();
    c.fieldByName("SIMGESI").setAsString(QStringLiteral("USD"));
    c.fieldByName("ADI").setAsString(QStringLiteral("Amerikan Doları"));
    c.post();
    core::modul_tablolarini_ac(data(), QString::fromUtf8(core::kGroupInstalments));
}

double InstalmentsFixture::addAccount(const QString& name, const QString& surname)
{
    db::Table& cari = data().cari();
    cari.append();
    cari.fieldByName("ADI").setAsString(name);
    cari.fieldByName("SOYADI").setAsString(surname);
    cari.fieldByName("TICARIUNVANI").setAsString(name + QStringLiteral(" ") + surname);
    cari.fieldByName("CARIKODU").setAsString(name.toUpper());
    cari.post();
    return cari.fieldByName("AUTO_CARINO").asFloat();
}

namespace {

// An empty optional clears the field, while 0 is stored as a real value, so tests can tell the two
// apart.
void setOrClear(db::Field& f, std::optional<int> v)
{
    if (v)
        f.setAsFloat(*v);
    else
        f.clear();
}

} // namespace

void InstalmentsFixture::setParameters(const Plan& p)
{
    db::Table& t = plan();
    // newPlan arrives here with its appended row still unposted; the post below then saves both
    // sets of fields together.
    if (!t.isEditing())
        t.edit();
    t.fieldByName("PARA_BIRIMI").setAsString(p.currency);
    t.fieldByName("TAKSIT_BSLM_TRH").setAsDate(p.first);
    setOrClear(t.fieldByName("TAKSIT_AY_ARALIGI"), p.months);
    setOrClear(t.fieldByName("TAKSIT_GUN_ARALIGI"), p.days);
    setOrClear(t.fieldByName("KUSURAT_HASSASIYETI"), p.digit);
    setOrClear(t.fieldByName("KUSURATIN_EKLENECEGI_TKST"), p.remainderAt);
    t.fieldByName("TAKSITLENECEK_TUTAR").setAsFloat(p.total);
    t.fieldByName("TAKSIT_PESINAT").setAsFloat(p.down);
    t.fieldByName("TAKSIT_ADEDI").setAsFloat(p.count);
    t.post();
}

double InstalmentsFixture::newPlan(const Plan& p)
{
    db::Table& t = plan();
    t.append();
    t.fieldByName("TAKSIT_TURU").setAsBoolean(p.sale);
    t.fieldByName("ISL_TRH").setAsDate(p.operation);
    t.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0));
    if (p.carino > 0) {
        db::Table& cari = data().cari();
        // A failed lookup is recorded but does not stop the helper, so the copying below still
        // runs.
        EXPECT_TRUE(cari.locate("AUTO_CARINO", {p.carino}));
        t.fieldByName("CARIADI").setAsString(cari.fieldByName("ADI").asString());
        t.fieldByName("CARISOYADI").setAsString(cari.fieldByName("SOYADI").asString());
        t.fieldByName("CARIKODU").setAsString(cari.fieldByName("CARIKODU").asString());
        t.fieldByName("CARINO").setAsFloat(p.carino);
    }
    setParameters(p);
    return t.fieldByName("AUTO_TAKSIT_NO").asFloat();
}

double InstalmentsFixture::addPayment(double amount, const QDate& date, const QString& kind)
{
    db::Table& t = payments();
    t.append();
    t.fieldByName("TAKSIT_TARIHI").setAsDate(date);
    t.fieldByName("ISL_TUR").setAsString(kind);
    t.fieldByName("TAKSITLENEN_TUTAR").setAsFloat(amount);
    t.post();
    return t.fieldByName("AUTO_THRKT_NO").asFloat();
}

double InstalmentsFixture::scalar(const QString& sql, const QVariantList& binds)
{
    db::Query q(program.companyDatabase(), sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    q.open();
    // No rows and a genuine zero both give 0.0.
    return q.isEmpty() ? 0.0 : q.field(0).asFloat();
}

int InstalmentsFixture::count(const QString& sql, const QVariantList& binds)
{
    // The cast drops any fraction, so 2.9 becomes 2.
    return static_cast<int>(scalar(sql, binds));
}

} // namespace kvtest
