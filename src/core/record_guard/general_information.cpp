/*
 * Remembers the texts of a fixed list of fields and later reports which of them changed.
 * remember() has to run before the edit, and changes() compares against it by position in the
 * list.
 */
#include "core/record_guard/general_information.h"

#include "db/table.h"

namespace core {

void appendChange(RecordChangeTexts& texts, const QString& before, const QString& after)
{
    texts.ilkHali2 += QStringLiteral(" - ") + before;
    texts.sonHali2 += QStringLiteral(" - ") + after;
}

// Sized with empty texts, so changes() can index it even before the first remember().
GeneralInformationMemory::GeneralInformationMemory(std::initializer_list<const char*> fields)
    : fields_(fields), remembered_(qsizetype(fields.size()))
{
}

QStringList GeneralInformationMemory::textsOf(const db::Table& card) const
{
    QStringList texts;
    texts.reserve(qsizetype(fields_.size()));
    for (const char* name : fields_)
        texts.append(card.fieldByName(QLatin1String(name)).asString());
    return texts;
}

void GeneralInformationMemory::remember(const db::Table& card)
{
    remembered_ = textsOf(card);
}

std::optional<RecordChangeTexts> GeneralInformationMemory::changes(const QString& key, const db::Table& card) const
{
    const QStringList now = textsOf(card);
    const QStringList& before = remembered_;
    if (before == now)
        return std::nullopt;
    // The first field is given even when unchanged; later ones only if they differ. An empty field
    // list has already returned above, so front() has an element.
    RecordChangeTexts texts{key, before.front(), now.front(), {}, {}};
    for (qsizetype i = 1; i < now.size(); ++i)
        if (before[i] != now[i])
            appendChange(texts, before[i], now[i]);
    return texts;
}

} // namespace core
