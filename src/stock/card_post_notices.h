#pragma once

// What a stock card's post tells the user and then goes on with: the warnings about its remaining
// quantity and expiry, and, while the stock card form is showing, the notices that other cards
// carry the same name or code. None of them stops the post. The card's post rule calls
// cardPostNotices after the foreign-price check.

#include <QDate>
#include <QStringList>
#include <optional>

namespace db {
class Table;
}

namespace stock {

// What the warnings of a card read.
struct CardWarningFacts {
    QString name;                    // CINSI
    double remaining = 0;            // KALAN_MIKTAR
    bool negativeWarning = false;    // EKSIYEDUSME_UYARISI
    bool limitWarning = false;       // LIMITSINIRLARI_UYARISI
    std::optional<double> lower;     // ALTLIMIT
    std::optional<double> upper;     // USTLIMIT
    QDate expiry;                    // SONKULTARIHI
    bool expiredWarning = false;     // SONKULLANMATARIH_UYARISI
    bool earlyWarning = false;       // LOGICAL2
    std::optional<double> earlyDays; // NUMBER2
};
CardWarningFacts cardWarningFacts(const db::Table& card);

// The texts of the warnings (without the name): remaining quantity below zero
// (EKSIYEDUSME_UYARISI), below the lower or above the upper limit (LIMITSINIRLARI_UYARISI), expiry
// passed (SONKULLANMATARIH_UYARISI), and with the early expiry warning (LOGICAL2, NUMBER2 days):
// expiry today, d days ago (when the expired warning is off) or d days ahead with d at most NUMBER2.
QStringList cardWarningTexts(const CardWarningFacts& card, const QDate& today);

// The warnings of the card being posted, each a message titled "Uyarı" made of the card's name, a
// line break and the text; while a core::RunWarnings is collecting (a bulk walk, an import), they
// go into it instead.
void cardWarnings(const db::Table& card, const QDate& today);
void cardWarnings(const CardWarningFacts& card, const QDate& today);

// The other cards whose name (CINSI), respectively code (STOKKODU, when not empty), equals the
// card's, compared with Turkish case folding; the card itself is left out when it is stored.
int cardsWithSameName(const db::Table& card);
int cardsWithSameCode(const db::Table& card);

// The warnings (not during the year-end carry-over or the bulk price update) and, while the stock
// card form is showing, the "Bilginiz Olsun" notices of the same name and the same code. `today`
// is the date of the post's moment (the clock is read once per post).
void cardPostNotices(const db::Table& card, const QDate& today);

} // namespace stock
