/*
 * Pairs each sort criterion's caption with its index name in one fixed table, so that a position
 * picked from the captions switches the table to the matching index.
 */
#include "accounts/contact_lists.h"

#include "accounts/account_flags.h"
#include "db/table.h"

namespace accounts {

namespace {

struct Criterion {
    const char* caption;
    const char* index;
};

// A stored position is an offset into this array and shorter lists take its leading rows, so
// inserting or reordering entries changes what stored positions select.
constexpr Criterion kCriteria[] = {
    {"Adı", "i_adi"},     {"Soyadı", "i_soyadi"}, {"Ticari Ünvanı", "i_ticunv"}, {"Cari  Kodu", "i_carikodu"},
    {"Grubu", "i_grubu"},
};

int limited(int count)
{
    // Caps a count of 9 at 5; a negative count passes through, giving no captions and refusing
    // every position.
    return std::min(count, int(std::size(kCriteria)));
}

} // namespace

QStringList contactListCriteria(int count)
{
    QStringList captions;
    for (int i = 0; i < limited(count); ++i)
        captions << QString::fromUtf8(kCriteria[i].caption);
    return captions;
}

bool applyContactListCriterion(db::Table& cari2, int position, int count)
{
    if (position < 0 || position >= limited(count))
        return false;
    cari2.setIndexName(QLatin1String(kCriteria[position].index));
    return true;
}

int storedContactListCriterion(db::Table& dty_ayar)
{
    if (!dty_ayar.isActive() || dty_ayar.isEmpty())
        return -1;
    return dty_ayar.fieldByName("C_BUL_DEFAULTINDEXI").asInteger();
}

void setPhoneSearchText(const QString& digits)
{
    platform::appState().setValue(telefon_arama_metni, digits);
}

} // namespace accounts
