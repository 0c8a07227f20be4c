#include "production/fields.h"

#include "core/data/data_modules.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/table.h"

namespace production {

namespace {

const db::Field* fieldOf(db::Table& table, const char* field)
{
    if (!table.isActive() || table.isEmpty())
        return nullptr;
    return &fld(table, field);
}

} // namespace

QString companyText(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.i_ayar(), field);
    return f ? f->asString() : QString();
}

std::optional<double> companyNumber(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.i_ayar(), field);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

bool companyOn(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.i_ayar(), field);
    return f && f->asBoolean();
}

QString defaultsText(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.dty_ayar(), field);
    return f ? f->asString() : QString();
}

bool defaultsOn(core::TData& data, const char* field)
{
    const db::Field* f = fieldOf(data.dty_ayar(), field);
    return f && f->asBoolean();
}

std::function<QString(int)> stateWords()
{
    return [](int key) { return core::hesap_kelimeleri().word(key); };
}

QString asciiUpper(const QString& text)
{
    return core::upperAsciiOnly(text);
}

bool rowsIncludeVat(const QString& mode)
{
    return asciiUpper(mode) != asciiUpper(QStringLiteral("Hariç"));
}

bool totalsIncludeVat(const QString& mode)
{
    return asciiUpper(mode) == asciiUpper(QStringLiteral("Dahil"));
}

} // namespace production
