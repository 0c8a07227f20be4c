/*
 * Works out what a stock card's post has to report and shows it, without changing the card.
 * cardPostNotices is the entry: it first sends the card through the warnings, where the fields are
 * copied into CardWarningFacts, turned into texts by comparisons alone, and then collected or
 * shown. After that, with the card form showing, it counts other cards of the same name and code
 * through SQL on stok. Keeping the facts apart from the table lets the same texts be made for a
 * card without a db::Table at hand.
 */
#include "stock/card_post_notices.h"

#include <cstdlib>

#include "core/helpers/run_notices.h"
#include "db/query.h"
#include "db/table.h"
#include "db/turkish.h"
#include "stock/field_names.h"
#include "stock/quantity.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

// A stored card is left out of its own duplicates; a card being inserted is not stored yet.
QVariant ownNumber(const db::Table& card)
{
    // The empty value binds as NULL, and the queries compare with IS NOT: "AUTO_STOKNO IS NOT
    // NULL" keeps every numbered card, where "<> NULL" would match no row.
    if (card.state() == db::DataSetState::Insert)
        return {};
    return card.fieldByName("AUTO_STOKNO").value();
}

// The values are bound in list order, so the first is ?1, whatever order the SQL text uses the
// numbers in.
int count(const db::Table& card, const QString& sql, const QVariantList& values)
{
    db::Query q(card.database(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? 0 : int(q.field(0).asInteger());
}

} // namespace

CardWarningFacts cardWarningFacts(const db::Table& card)
{
    CardWarningFacts f;
    f.name = card.fieldByName("CINSI").asString();
    f.remaining = card.fieldByName("KALAN_MIKTAR").asFloat();
    f.negativeWarning = card.fieldByName("EKSIYEDUSME_UYARISI").asBoolean();
    f.limitWarning = card.fieldByName("LIMITSINIRLARI_UYARISI").asBoolean();
    // A null limit stays unset and is skipped later, while a stored 0 is a real limit: with a
    // lower limit of 0, a remaining quantity of -1 warns.
    if (!card.fieldByName("ALTLIMIT").isNull())
        f.lower = card.fieldByName("ALTLIMIT").asFloat();
    if (!card.fieldByName("USTLIMIT").isNull())
        f.upper = card.fieldByName("USTLIMIT").asFloat();
    f.expiry = card.fieldByName("SONKULTARIHI").asDate();
    f.expiredWarning = card.fieldByName("SONKULLANMATARIH_UYARISI").asBoolean();
    f.earlyWarning = card.fieldByName(fields::kEarlyExpiryWarning).asBoolean();
    if (!card.fieldByName(fields::kEarlyExpiryDays).isNull())
        f.earlyDays = card.fieldByName(fields::kEarlyExpiryDays).asFloat();
    return f;
}

QStringList cardWarningTexts(const CardWarningFacts& card, const QDate& today)
{
    QStringList texts;
    if (card.negativeWarning && compareQuantities(card.remaining, 0.0) < 0)
        texts << QStringLiteral("Ürününün,  Stokta Bulunan Miktarı Eksi(-) ye Düştü!");
    // Independent of the check above: with both switches on, a card at -3 with a lower limit of 5
    // gets both texts. A quantity equal to a limit gives none.
    if (card.limitWarning) {
        if (card.lower && compareQuantities(*card.lower, card.remaining) > 0)
            texts << QStringLiteral("Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Min.Miktarın Altına Düştü!");
        if (card.upper && compareQuantities(card.remaining, *card.upper) > 0)
            texts << QStringLiteral("Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Max.Miktarın Üstünde!");
    }
    const QDate expiry = card.expiry;
    // An invalid QDate sorts before every valid one, so without this return a card with no expiry
    // date would count as expired. The quantity texts already gathered are still returned.
    if (!expiry.isValid())
        return texts;
    if (card.expiredWarning && today > expiry)
        texts << QStringLiteral("Ürününün, Son Kullanma Tarihi Geçmiş");
    // Blank early days switch off all three texts below, even the one for a card expiring today.
    if (!card.earlyWarning || !card.earlyDays)
        return texts;
    // daysTo is negative for a past date; an expiry three days ago gives -3 and is shown as 3.
    const qint64 days = std::llabs(today.daysTo(expiry));
    // Only the last branch looks at the number of days: with 5 early days, an expiry 5 days ahead
    // warns and one 6 days ahead does not. A past expiry is left out here when the expired warning
    // has already reported it.
    if (expiry == today)
        texts << QStringLiteral("Ürününün, Son Kullanma Tarihi Bugün Doluyor!");
    else if (expiry < today && !card.expiredWarning)
        texts << QStringLiteral("Ürününün, Son Kullanma Tarihi %1 Gün Önce Bitti!").arg(days);
    else if (expiry > today && double(days) <= *card.earlyDays)
        texts << QStringLiteral("Ürününün, Son Kullanma Tarihine %1 Gün Kaldı!").arg(days);
    return texts;
}

void cardWarnings(const CardWarningFacts& card, const QDate& today)
{
    for (const QString& text : cardWarningTexts(card, today)) {
        // Looked up for each text, so a card with two warnings makes two entries or two messages.
        if (core::RunWarnings* summary = core::RunWarnings::current())
            summary->add(card.name, text);
        else
            ui::messages().warning(QStringLiteral("Uyarı"), card.name + QLatin1Char('\r') + text);
    }
}

void cardWarnings(const db::Table& card, const QDate& today)
{
    // Every warning needs one of the card's four warning switches: without them nothing is read.
    if (!card.fieldByName("EKSIYEDUSME_UYARISI").asBoolean() && !card.fieldByName("LIMITSINIRLARI_UYARISI").asBoolean()
        && !card.fieldByName("SONKULLANMATARIH_UYARISI").asBoolean() && !card.fieldByName(fields::kEarlyExpiryWarning).asBoolean())
        return;
    cardWarnings(cardWarningFacts(card), today);
}

int cardsWithSameName(const db::Table& card)
{
    const QString name = card.fieldByName("CINSI").asString();
    // NULL equals nothing in SQL, so nameless cards need their own query to count NULL and empty
    // names together.
    if (name.isEmpty())
        return count(card,
                     QStringLiteral("SELECT COUNT(*) FROM stok WHERE (CINSI IS NULL OR CINSI = '') "
                                    "AND AUTO_STOKNO IS NOT ?1"),
                     {ownNumber(card)});
    // Seeks on the case-insensitive name index.
    return count(
        card, QStringLiteral("SELECT COUNT(*) FROM stok WHERE CINSI = ?1 COLLATE TR_NOCASE AND AUTO_STOKNO IS NOT ?2"),
        {name, ownNumber(card)});
}

int cardsWithSameCode(const db::Table& card)
{
    // Texts equal under Turkish folding lie together in the order of the code index (COLLATE TR,
    // where case decides last, upper case first): between the all-upper and the all-lower form.
    const QString code = card.fieldByName("STOKKODU").asString();
    // The bounds only narrow the search; the folded equality decides. For "Ab" they are "AB" and
    // "ab", and "aB" lies between them.
    return count(
        card,
        QStringLiteral("SELECT COUNT(*) FROM stok WHERE STOKKODU COLLATE TR >= ?2 AND STOKKODU COLLATE TR <= ?3 "
                       "AND STOKKODU = ?1 COLLATE TR_NOCASE AND AUTO_STOKNO IS NOT ?4"),
        {code, db::turkish::upper(code), db::turkish::lower(code), ownNumber(card)});
}

void cardPostNotices(const db::Table& card, const QDate& today)
{
    // Any one of these silences the warnings, but the name and code notices below still run.
    if (!ruleContext().carryOver && !isSet(toplu_fiyat_guncelleniyor) && !isSet(bakiye_onarimi_suruyor))
        cardWarnings(card, today);
    if (!ruleContext().cardForm)
        return;
    const QString title = QStringLiteral("Bilginiz Olsun");
    if (const int same = cardsWithSameName(card); same > 0)
        ui::messages().information(title,
                                   QStringLiteral("Adı/Cinsi Aynı Olan %1 Adet Daha Stok Kaydınız Var!").arg(same));
    // Unlike a missing name, a null code is not compared with other cards.
    if (card.fieldByName("STOKKODU").isNull())
        return;
    if (const int same = cardsWithSameCode(card); same > 0)
        ui::messages().information(title,
                                   QStringLiteral("STOK KODU Aynı Olan %1 Adet Daha Stok Kaydınız Var!").arg(same));
}

} // namespace stock
