#pragma once

// What the phone book (Trc_tlf_F) and the black list (Tr_kara_F) decide over the account view
// cari_2: their sort criteria (a position stored in dty_ayar.C_BUL_DEFAULTINDEXI, read in their own
// order: "Adı", "Soyadı", "Ticari Ünvanı", "Cari  Kodu" and, in the phone book only, "Grubu"), the
// key-search positioning and the phone search by a digit sequence (the phone part of the cari_2
// record filter).

#include <QString>
#include <QStringList>

namespace db {
class Table;
}

namespace accounts {

// The captions of the first `count` criteria (5 for the phone book, 4 for the black list).
QStringList contactListCriteria(int count);
// Switches cari_2 to the index of the criterion at `position` among the first `count`; a position
// naming none leaves the index as it is (false).
bool applyContactListCriterion(db::Table& cari2, int position, int count);
// The stored criterion position of dty_ayar (-1 when there is no settings row).
int storedContactListCriterion(db::Table& dty_ayar);

// The phone book's phone search: the text the cari_2 record filter looks for in ISTEL, CEPTEL and
// EVTEL while the phone book is open (empty lists every account).
void setPhoneSearchText(const QString& digits);

} // namespace accounts
