#include "accounts/account_finder.h"

#include "accounts/account_flags.h"
#include "accounts/finder_text.h"
#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "db/turkish.h"

namespace accounts {

namespace {

using platform::appState;

const FinderCriterion* criterionOfIndex(const QString& index)
{
    for (const FinderCriterion& c : kFinderCriteria)
        if (index == QLatin1String(c.index))
            return &c;
    return nullptr;
}

// Whether the key of the current row (the criterion's field) begins with the text under the
// Turkish case folding.
bool fieldBeginsWith(db::Table& cari2, const QString& field, const QString& text)
{
    return db::turkish::fold(cari2.fieldByName(field).asString()).startsWith(db::turkish::fold(text));
}

bool keyBeginsWith(db::Table& cari2, const FinderCriterion& criterion, const QString& text)
{
    return fieldBeginsWith(cari2, QLatin1String(criterion.field), text);
}

// The two names of an account stand for each other: a firm entered with its trade name only (or
// a person with a name only) is found by what the user knows it by, under either criterion.
QString otherNameField(const FinderCriterion& criterion)
{
    const QString field = QLatin1String(criterion.field);
    if (field == QLatin1String("ADI"))
        return QStringLiteral("TICARIUNVANI");
    if (field == QLatin1String("TICARIUNVANI"))
        return QStringLiteral("ADI");
    return {};
}

void setFinderCheck(db::Table& cari2)
{
    cari2.setOnFilterRecord(cari_2FilterRecord,
                            {QStringLiteral("ISTEL"), QStringLiteral("CEPTEL"), QStringLiteral("EVTEL"),
                             QStringLiteral("CARIKODU"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                             QStringLiteral("TICARIUNVANI"), QStringLiteral("GRUBU")});
}

} // namespace

QStringList finderCriterionCaptions()
{
    QStringList captions;
    for (const FinderCriterion& c : kFinderCriteria)
        captions << QString::fromUtf8(c.caption);
    return captions;
}

void applyFinderCriterion(db::Table& cari2, int position)
{
    if (position < 0 || position >= int(std::size(kFinderCriteria)))
        return;
    cari2.setIndexName(QLatin1String(kFinderCriteria[position].index));
}

void positionFinder(db::Table& cari2, const QString& text)
{
    const FinderCriterion* criterion = criterionOfIndex(cari2.indexName());
    if (!criterion) {
        cari2.first();
        return;
    }
    cari2.findNearest({text});
    // The key search compares case-insensitively, also over an index that orders by case (the
    // account code's): when the nearest key does not begin with the text, the first account in the
    // index order whose key does under the folding is the one found; with none, the nearest stays.
    if (text.isEmpty() || cari2.isEmpty() || keyBeginsWith(cari2, *criterion, text))
        return;
    if (cari2.locate(QLatin1String(criterion->field), {text},
                     db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey))
        return;
    // No account's key begins with the text: the first whose other name does.
    const QString other = otherNameField(*criterion);
    if (!other.isEmpty())
        cari2.locate(other, {text}, db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey);
}

void filterFinder(db::Table& cari2, const QString& text)
{
    appState().setValue(cari_arama_metni, text);
    appState().setFlag(c_bul_filtreli, true);
    if (cari2.isFiltered())
        cari2.setFiltered(false); // a changed text is applied anew
    // While narrowed, the typed text alone decides (cari_2FilterRecord says the same), so the
    // check is the search stated in SQL; endFinderFilter puts the function back.
    cari2.setRecordCheck(finderSearchCondition(text));
    cari2.setFiltered(true);
    cari2.first();
}

bool finderRowMatches(db::Table& cari2, const QString& text)
{
    if (cari2.isEmpty())
        return false;
    if (text.isEmpty())
        return true;
    const FinderCriterion* criterion = criterionOfIndex(cari2.indexName());
    if (!criterion || appState().flag(c_bul_filtreli))
        return finderTextMatches(
            finderRowText({cari2.fieldByName("CARIKODU").asString(), cari2.fieldByName("ADI").asString(),
                           cari2.fieldByName("SOYADI").asString(), cari2.fieldByName("TICARIUNVANI").asString(),
                           cari2.fieldByName("GRUBU").asString()}),
            text);
    if (keyBeginsWith(cari2, *criterion, text))
        return true;
    const QString other = otherNameField(*criterion);
    return !other.isEmpty() && fieldBeginsWith(cari2, other, text);
}

QString finderNoMatchText(const QString& text)
{
    return QStringLiteral("\"%1\" İle Eşleşen Bir Cari Bulunamadı.\rHiçbir Cari Seçilmedi.").arg(text);
}

bool confirmFinderChoice(db::Table& cari2)
{
    if (cari2.isEmpty())
        return false;
    const QVariant chosen = cari2.fieldByName("AUTO_CARINO").value();
    if (appState().flag(c_bul_filtreli)) {
        endFinderFilter(cari2);
        cari2.locate(QStringLiteral("AUTO_CARINO"), {chosen});
    }
    return true;
}

void endFinderFilter(db::Table& cari2)
{
    appState().setFlag(c_bul_filtreli, false);
    if (cari2.isActive() && cari2.isFiltered())
        cari2.setFiltered(false);
    setFinderCheck(cari2);
}

bool cari_2FilterRecord(db::Table& cari2)
{
    bool accepted = true;
    const QString phone = appState().value(telefon_arama_metni);
    if (ruleContext().phoneBook && !phone.isEmpty())
        accepted = cari2.fieldByName("ISTEL").asString().contains(phone)
            || cari2.fieldByName("CEPTEL").asString().contains(phone)
            || cari2.fieldByName("EVTEL").asString().contains(phone);
    if (ruleContext().finder && appState().flag(c_bul_filtreli)) {
        const QString row =
            finderRowText({cari2.fieldByName("CARIKODU").asString(), cari2.fieldByName("ADI").asString(),
                           cari2.fieldByName("SOYADI").asString(), cari2.fieldByName("TICARIUNVANI").asString(),
                           cari2.fieldByName("GRUBU").asString()});
        accepted = finderTextMatches(row, appState().value(cari_arama_metni));
    }
    return accepted;
}

void installFinderFilter(core::TData& data)
{
    setFinderCheck(data.cari_2());
}

} // namespace accounts
