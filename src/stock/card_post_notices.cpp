#include "stock/card_post_notices.h"

#include <cstdlib>

#include "db/query.h"
#include "db/table.h"
#include "db/turkish.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

const db::Field& F(const db::Table& t, const char* name) { return t.fieldByName(QLatin1String(name)); }

// A stored card is left out of its own duplicates; a card being inserted is not stored yet.
QVariant ownNumber(const db::Table& card)
{
    if (card.state() == db::DataSetState::Insert)
        return {};
    return F(card, "AUTO_STOKNO").value();
}

int count(const db::Table& card, const QString& sql, const QVariantList& values)
{
    db::Query q(card.database(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? 0 : int(q.field(0).asInteger());
}

} // namespace

void cardWarnings(const db::Table& card, const QDate& today)
{
    const QString name = F(card, "CINSI").asString();
    const auto warn = [&name](const QString& text) {
        ui::messages().warning(QStringLiteral("Uyarı"), name + QLatin1Char('\r') + text);
    };
    const double remaining = F(card, "KALAN_MIKTAR").asFloat();
    if (F(card, "EKSIYEDUSME_UYARISI").asBoolean() && remaining < 0.0)
        warn(QStringLiteral("Ürününün,  Stokta Bulunan Miktarı Eksi(-) ye Düştü!"));
    if (F(card, "LIMITSINIRLARI_UYARISI").asBoolean()) {
        const db::Field& lower = F(card, "ALTLIMIT");
        const db::Field& upper = F(card, "USTLIMIT");
        if (!lower.isNull() && lower.asFloat() > remaining)
            warn(QStringLiteral("Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Min.Miktarın Altına Düştü!"));
        if (!upper.isNull() && remaining > upper.asFloat())
            warn(QStringLiteral("Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Max.Miktarın Üstünde!"));
    }
    const QDate expiry = F(card, "SONKULTARIHI").asDate();
    if (!expiry.isValid())
        return;
    const bool expiredWarning = F(card, "SONKULLANMATARIH_UYARISI").asBoolean();
    if (expiredWarning && today > expiry)
        warn(QStringLiteral("Ürününün, Son Kullanma Tarihi Geçmiş"));
    if (!F(card, "LOGICAL2").asBoolean() || F(card, "NUMBER2").isNull())
        return;
    const qint64 days = std::llabs(today.daysTo(expiry));
    if (expiry == today)
        warn(QStringLiteral("Ürününün, Son Kullanma Tarihi Bugün Doluyor!"));
    else if (expiry < today && !expiredWarning)
        warn(QStringLiteral("Ürününün, Son Kullanma Tarihi %1 Gün Önce Bitti!").arg(days));
    else if (expiry > today && double(days) <= F(card, "NUMBER2").asFloat())
        warn(QStringLiteral("Ürününün, Son Kullanma Tarihine %1 Gün Kaldı!").arg(days));
}

int cardsWithSameName(const db::Table& card)
{
    const QString name = F(card, "CINSI").asString();
    if (name.isEmpty())
        return count(card, QStringLiteral("SELECT COUNT(*) FROM stok WHERE (CINSI IS NULL OR CINSI = '') "
                                          "AND AUTO_STOKNO IS NOT ?1"),
                     {ownNumber(card)});
    // Seeks on the case-insensitive name index.
    return count(card,
                 QStringLiteral("SELECT COUNT(*) FROM stok WHERE CINSI = ?1 COLLATE TR_NOCASE AND AUTO_STOKNO IS NOT ?2"),
                 {name, ownNumber(card)});
}

int cardsWithSameCode(const db::Table& card)
{
    // Texts equal under Turkish folding lie together in the order of the code index (COLLATE TR,
    // where case decides last, upper case first): between the all-upper and the all-lower form.
    const QString code = F(card, "STOKKODU").asString();
    return count(card,
                 QStringLiteral("SELECT COUNT(*) FROM stok WHERE STOKKODU COLLATE TR >= ?2 AND STOKKODU COLLATE TR <= ?3 "
                                "AND STOKKODU = ?1 COLLATE TR_NOCASE AND AUTO_STOKNO IS NOT ?4"),
                 {code, db::turkish::upper(code), db::turkish::lower(code), ownNumber(card)});
}

void cardPostNotices(const db::Table& card)
{
    if (!isSet(devir_islemi_acik) && !isSet(toplu_fiyat_guncelleniyor) && !isSet(bakiye_onarimi_suruyor))
        cardWarnings(card, QDate::currentDate());
    if (!isSet(stok_karti_acik))
        return;
    const QString title = QStringLiteral("Bilginiz Olsun");
    if (const int same = cardsWithSameName(card); same > 0)
        ui::messages().information(title, QStringLiteral("Adı/Cinsi Aynı Olan %1 Adet Daha Stok Kaydınız Var!").arg(same));
    if (F(card, "STOKKODU").isNull())
        return;
    if (const int same = cardsWithSameCode(card); same > 0)
        ui::messages().information(title, QStringLiteral("STOK KODU Aynı Olan %1 Adet Daha Stok Kaydınız Var!").arg(same));
}

} // namespace stock
