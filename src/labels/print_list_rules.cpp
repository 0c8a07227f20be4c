#include "labels/rules.h"

#include "core/data/data_modules.h"
#include "db/table.h"

namespace labels {

void installLabelRules(core::TData& data)
{
    db::Table& list = data.bar_bilgi();
    list.afterInsert = [](db::Table& t) {
        t.fieldByName(QStringLiteral("Grubu")).setAsString(QStringLiteral("A"));
        t.fieldByName(QStringLiteral("Formati")).setAsString(QStringLiteral("Code 128"));
    };
    list.beforePost = [](db::Table& t) {
        // No text may break a filter expression that quotes it.
        for (int i = 1; i <= 10; ++i) {
            db::Field& text = t.fieldByName(QStringLiteral("YAZI_METNI_%1").arg(i));
            const QString value = text.asString();
            if (value.contains(QLatin1Char('\'')))
                text.setAsString(QString(value).replace(QLatin1Char('\''), QLatin1Char(' ')));
        }
    };
}

} // namespace labels
