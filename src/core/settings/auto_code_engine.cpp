#include "core/settings/auto_code_engine.h"

#include "core/settings/settings_globals.h"
#include "db/table.h"

namespace core {

namespace {

bool transferRunning()
{
    return platform::appState().flag(transfer_ekrani_acik);
}

db::Field& field(db::Table& table, const char* name)
{
    return table.fieldByName(QString::fromLatin1(name));
}

} // namespace

bool codeBlockOn(db::Table& i_ayar, CodeBlock block)
{
    return i_ayar.isActive() && !i_ayar.isEmpty() && field(i_ayar, codeBlockFields(block).onOff).asBoolean();
}

bool takeOfferedCode(db::Table& i_ayar, CodeBlock block, db::Field& receiving)
{
    if (transferRunning() || !codeBlockOn(i_ayar, block))
        return false;
    receiving.setAsString(field(i_ayar, codeBlockFields(block).offeredCode).asString());
    return true;
}

bool raiseCodeNumber(db::Table& i_ayar, CodeBlock block)
{
    if (transferRunning() || !codeBlockOn(i_ayar, block))
        return false;
    db::Field& number = field(i_ayar, codeBlockFields(block).nextNumber);
    if (number.isNull())
        return false;
    i_ayar.edit();
    number.setAsFloat(number.asFloat() + 1);
    i_ayar.post();
    return true;
}

bool takeCodeAtPost(db::Table& i_ayar, CodeBlock block, db::Field& receiving)
{
    if (!receiving.asString().isEmpty())
        return false;
    if (!takeOfferedCode(i_ayar, block, receiving))
        return false;
    raiseCodeNumber(i_ayar, block);
    return true;
}

} // namespace core
