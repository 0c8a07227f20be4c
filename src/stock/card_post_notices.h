#pragma once

// What a stock card's post tells the user and then goes on with: the warnings about its remaining
// quantity and expiry, and, while the stock card form is showing, the notices that other cards
// carry the same name or code. None of them stops the post. The card's post rule calls
// cardPostNotices after the foreign-price check.

#include <QDate>

namespace db {
class Table;
}

namespace stock {

// The warnings of the card being posted, each a message titled "Uyarı" made of the card's name, a
// line break and the text: remaining quantity below zero (EKSIYEDUSME_UYARISI), below the lower or
// above the upper limit (LIMITSINIRLARI_UYARISI), expiry passed (SONKULLANMATARIH_UYARISI), and with
// the early expiry warning (LOGICAL2, NUMBER2 days): expiry today, d days ago (when the expired
// warning is off) or d days ahead with d at most NUMBER2.
void cardWarnings(const db::Table& card, const QDate& today);

// The other cards whose name (CINSI), respectively code (STOKKODU, when not empty), equals the
// card's, compared with Turkish case folding; the card itself is left out when it is stored.
int cardsWithSameName(const db::Table& card);
int cardsWithSameCode(const db::Table& card);

// The warnings (not during the year-end carry-over or the bulk price update) and, while the stock
// card form is showing, the "Bilginiz Olsun" notices of the same name and the same code.
void cardPostNotices(const db::Table& card);

} // namespace stock
