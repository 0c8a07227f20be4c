/*
 * Words the store's failures and keeps the parts a refusal was made from. A refused value passes
 * through refusedValueText once for the exception's message, while ValueError holds on to the
 * text, kind and limit so that messageWith can run the same wording again under another caption.
 * Messages travel as UTF-8 inside std::runtime_error and are turned back into QString by
 * message().
 */
#include "db/errors.h"

namespace db {

Error::Error(const QString& message) : std::runtime_error(message.toStdString())
{
}

FieldNotFoundError::FieldNotFoundError(const QString& dataSet, const QString& field)
    : Error(QStringLiteral("%1: Field '%2' not found").arg(dataSet, field)), dataSet_(dataSet), field_(field)
{
}

ValueError::ValueError(const QString& field, const QString& message) : Error(message), field_(field)
{
}

ValueError::ValueError(const QString& field, const QString& caption, const QString& text, RefusedAs what, int limit)
    : Error(refusedValueText(caption, text, what, limit)), field_(field), text_(text), what_(what), limit_(limit)
{
}

QString ValueError::messageWith(const QString& caption) const
{
    // what_ is empty when the error was built from a finished message; the caption is then
    // ignored, since there are no parts to word again.
    return what_ ? refusedValueText(caption, text_, *what_, limit_) : message();
}

QString refusedValueText(const QString& caption, const QString& text, RefusedAs what, int limit)
{
    constexpr qsizetype kShown = 40;
    // A text of exactly 40 characters is shown whole; one of 45 becomes its first 40 and an
    // ellipsis.
    QString shown = text.trimmed();
    if (shown.size() > kShown)
        shown = shown.left(kShown) + QChar(0x2026);
    QString label = caption.trimmed();
    while (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    // Trimmed a second time because a blank may stand before the colon: "Miktar :" loses the
    // colon, then the blank.
    label = label.trimmed();
    const QString typed = label.isEmpty() ? QStringLiteral("Yazılan \"%1\" ").arg(shown)
                                          : QStringLiteral("\"%1\" alanına yazılan \"%2\" ").arg(label, shown);
    switch (what) {
    case RefusedAs::Number:
        return typed
            + QStringLiteral("bir sayı değil. Sayılar 1.234,56 biçiminde yazılır: nokta binlikleri "
                             "ayırır, virgül ondalık işaretidir.");
    case RefusedAs::WholeNumber: return typed + QStringLiteral("bir tam sayı değil.");
    case RefusedAs::TooLarge: return typed + QStringLiteral("çok büyük: bir sayı en çok 999.999.999.999.999 olabilir.");
    case RefusedAs::Date: return typed + QStringLiteral("geçerli bir tarih değil (gün.ay.yıl, örneğin 05.03.2024).");
    case RefusedAs::Time:
        return typed + QStringLiteral("geçerli bir saat değil (saat:dakika:saniye, örneğin 09:30:00).");
    case RefusedAs::DateTime:
        return typed + QStringLiteral("geçerli bir tarih ve saat değil (örneğin 05.03.2024 09:30:00).");
    case RefusedAs::Choice: return typed + QStringLiteral("bu alanın seçeneklerinden biri değil.");
    case RefusedAs::TooLong:
        return typed + QStringLiteral("çok uzun: bu alana en çok %1 karakter yazılabilir.").arg(limit);
    }
    return typed;
}

void abort()
{
    throw Abort();
}

} // namespace db
