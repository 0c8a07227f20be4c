// Rules of the currency cards (dvz_brm) and their rate rows (dvz_dty).

#include <QDateTime>

#include "accounts/account_flags.h"
#include "accounts/currency_use.h"
#include "accounts/field_names.h"
#include "accounts/rules/rules.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/settings/invoice_side_defaults.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;

// Reads the state to choose the field, so it has to run in a before-post hook, while an insert can
// still be told from an edit. An insert fills kSavedBy, an edit kChangedBy.
void stamp(db::Table& t)
{
    const bool inserting = t.state() == db::DataSetState::Insert;
    t.fieldByName(inserting ? fields::kSavedBy : fields::kChangedBy)
        .setAsString(core::loggedInUserName());
}

// The own currency is only a symbol of the settings; a card with that symbol (or none) would
// make two balance rows of one currency, so both are refused wherever the card is written.
void currencyBeforePost(db::Table& t)
{
    const QString symbol = t.fieldByName("SIMGESI").asString();
    if (symbol.isEmpty())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Döviz Simgesini Belirtmediniz! "));
    const QString own = ownCurrencySymbol();
    // The comparison ignores case: with TL as own symbol, tl is refused too. When the settings
    // hold no own symbol there is nothing to clash with and the test is skipped.
    if (!own.isEmpty() && (symbol == own || symbol.toUpper() == own.toUpper()))
        refuse(QStringLiteral("Uyarı"),
               QStringLiteral("Kendi Para Birimi Simgenizi , Döviz Simgesi Olarak Tanımlayamazsınız.  "));
    // The name is written after the refusals, so a refused card keeps its earlier value.
    stamp(t);
}

// The sales and purchase invoice currency defaults: a default that is empty or no longer a currency
// switches its currency pricing off.
void checkInvoiceCurrencyDefaults()
{
    db::Table& d = core::Data().dty_ayar();
    if (!d.isActive() || d.isEmpty())
        return;
    for (const core::InvoiceSide side : {core::InvoiceSide::Sales, core::InvoiceSide::Purchase}) {
        const core::InvoiceDefaultsFields& fields = core::invoiceDefaultsFields(side);
        db::Field& onOff = d.fieldByName(fields.currency);
        // A side is left alone when its symbol is known or its switch is already off, so the
        // settings row is posted just where something changes. If the sales default is € and the €
        // card has been deleted, the sales switch goes off while the symbol itself stays.
        if (isKnownCurrency(d.fieldByName(fields.symbol).asString()) || !onOff.asBoolean())
            continue;
        d.edit();
        onOff.setAsBoolean(false);
        d.post();
    }
}

// Runs once the card is written: it refreshes the second card view, carries symbol and name into
// the rate rows, then tests the invoice defaults, which may still hold the old symbol.
void currencyAfterPost(db::Table& t)
{
    core::TData& data = core::Data();
    if (data.dvz_brm_2().isActive())
        data.dvz_brm_2().refresh();
    // The rate rows follow a renamed currency: one statement with bound values.
    const QVariant key = t.fieldByName("AUTO_DVZ_BRMNO").value();
    const QString symbol = t.fieldByName("SIMGESI").asString();
    const QString name = t.fieldByName("ADI").asString();
    // IS NOT compares NULL as a value, so a rate row with a NULL name is found when the card now
    // has one. Empty texts are bound as NULL, on both the writing and the comparing side. Rows
    // that already match are not touched; a post that changes neither field gives 0 and spares the
    // refresh of the rate views.
    const qint64 renamed =
        execute(QStringLiteral("UPDATE dvz_dty SET SIMGESI = ?, ADI = ? WHERE DVZ_BRMNO = ? "
                               "AND (SIMGESI IS NOT ? OR ADI IS NOT ?)"),
                {symbol.isEmpty() ? QVariant() : symbol, name.isEmpty() ? QVariant() : name, key.toDouble(),
                 symbol.isEmpty() ? QVariant() : symbol, name.isEmpty() ? QVariant() : name});
    if (renamed > 0) {
        for (db::Table* view : {&data.dvz_dty(), &data.dvz_dty_2(), &data.aktif_kur()})
            if (view->isActive())
                view->refresh();
    }
    checkInvoiceCurrencyDefaults();
}

// The tests run from right to use to rate rows, and the question comes last, so the user is not
// asked to confirm a delete that would then be refused.
void currencyBeforeDelete(db::Table& t)
{
    requireRight(QStringLiteral("D_S"));
    const QString symbol = t.fieldByName("SIMGESI").asString();
    const CurrencyUse use = currencyUse(symbol);
    const QString lines = use.lines();
    if (!lines.isEmpty())
        refuse(QString(),
               QStringLiteral("Döviz Kaydını Silemezsiniz!\r\r\rÇünkü Bu Döviz Kaydı;\r") + lines + QStringLiteral("\r")
                   + QStringLiteral("Kullanılıyor."));
    // The query returns at most one row, and a valid result means that a rate row exists. Its
    // value is not used.
    if (scalar(QStringLiteral("SELECT 1 FROM dvz_dty WHERE DVZ_BRMNO = ? LIMIT 1"),
               {t.fieldByName("AUTO_DVZ_BRMNO").asFloat()})
            .isValid())
        refuse(QStringLiteral("Dikkat"),
               QStringLiteral("Bu Dövize Ait Hareketler Var!\rDövizi Silmek "
                              "İstiyorsanız, Önce Hareketlerini Silmelisiniz."));
    if (ui::messages().question(QStringLiteral("Onayla"), QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        throw db::Abort();
}

void rateBeforePost(db::Table& t)
{
    if (t.fieldByName("TARIH").isNull())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Tarih Belirtmediniz!"));
    if (t.fieldByName("SAAT").isNull())
        refuse(QStringLiteral("Uyarı"), QStringLiteral("Saat Belirtmediniz!"));
    db::Table& currency = core::Data().dvz_brm();
    // Symbol and name are copied from the card that dvz_brm stands on, replacing what the rate row
    // held, so that card must be the one the rate belongs to. With no card loaded the row keeps
    // its own texts.
    if (!currency.isEmpty()) {
        t.fieldByName("SIMGESI").setAsString(currency.fieldByName("SIMGESI").asString());
        t.fieldByName("ADI").setAsString(currency.fieldByName("ADI").asString());
    }
    stamp(t);
}

// Serves both post and delete of a rate row. dvz_dty is not in the list, because it is the table
// that was just written; views that are not open are skipped.
void refreshRateViews(db::Table&)
{
    core::TData& data = core::Data();
    for (db::Table* view : {&data.dvz_dty_2(), &data.aktif_kur()})
        if (view->isActive())
            view->refresh();
}

} // namespace

void installCurrencyRules(core::TData& data)
{
    db::Table& c = data.dvz_brm();
    c.beforeInsert = [](db::Table&) { requireRight(QStringLiteral("D_E")); };
    c.beforeEdit = [](db::Table&) { requireRight(QStringLiteral("D_D")); };
    c.beforePost = currencyBeforePost;
    c.afterPost = currencyAfterPost;
    c.beforeDelete = currencyBeforeDelete;
    c.afterDelete = [&data](db::Table&) {
        if (data.dvz_brm_2().isActive())
            data.dvz_brm_2().refresh();
        // The deleted card may have been an invoice default, so the defaults are tested again now
        // that the card is gone.
        checkInvoiceCurrencyDefaults();
    };
    // The two card tables keep each other current: a write through dvz_brm refreshes dvz_brm_2,
    // and this hook does the same the other way round. A refresh is no post, so the two do not
    // call each other in a circle.
    auto refreshCards = [&data](db::Table&) {
        if (data.dvz_brm().isActive())
            data.dvz_brm().refresh();
    };
    data.dvz_brm_2().afterPost = refreshCards;
    data.dvz_brm_2().afterDelete = refreshCards;

    db::Table& r = data.dvz_dty();
    r.beforeInsert = [](db::Table&) { requireRight(QStringLiteral("DH_E")); };
    r.afterInsert = [](db::Table& t) {
        // The clock is read once, so hour, minute and second belong to the same moment.
        // Milliseconds are dropped: 14:05:09.730 is entered as 14:05:09.
        const QTime now = QTime::currentTime();
        t.fieldByName("TARIH").setAsDate(QDate::currentDate());
        t.fieldByName("SAAT").setAsTime(QTime(now.hour(), now.minute(), now.second()));
    };
    r.beforeEdit = [](db::Table&) { requireRight(QStringLiteral("DH_D")); };
    r.beforePost = rateBeforePost;
    r.afterPost = refreshRateViews;
    r.beforeDelete = [](db::Table&) {
        requireRight(QStringLiteral("DH_S"));
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            throw db::Abort();
    };
    r.afterDelete = refreshRateViews;
}

} // namespace accounts
