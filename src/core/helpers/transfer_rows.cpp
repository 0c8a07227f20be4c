/*
 * Reads the time of a transfer and writes its two movement rows as one unit. writeTransferPair
 * parses the time and passes both row writes to writeTransferRows, which holds the transaction and
 * turns a failure into a message and false.
 */
#include "core/helpers/transfer_rows.h"

#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/messages.h"

namespace core {

std::optional<QTime> transferTime(const QString& text)
{
    QString typed = text;
    // Unfilled mask places become blanks, so "__:__" reaches the parser with only its colon.
    typed.replace(QLatin1Char('_'), QLatin1Char(' '));
    bool blank = false;
    const std::optional<QTime> time = db::format::parseTime(typed.trimmed(), &blank);
    if (blank)
        return std::nullopt;
    return time;
}

QString transferTimeRefusalText(const QDate& date, const QString& timeText)
{
    return date.isValid() ? QStringLiteral("'%1' geçerli bir saat değil.").arg(timeText.trimmed())
                          : QStringLiteral("Hareketin İşlem Tarihini Girmediniz! ");
}

bool writeTransferRows(db::Table& movements, const std::function<void()>& writeRows, const QString& nothingWritten)
{
    try {
        db::Transaction transaction(movements.database());
        try {
            writeRows();
            // Inside the try, so a commit that fails is told to the user like a failed row.
            transaction.commit();
            return true;
        } catch (...) {
            // The row being written is given up before the transaction rolls the other back.
            if (movements.isEditing())
                movements.cancel();
            // The inner handler runs while the transaction is still alive. Rethrowing then
            // destroys it, and the outer handlers show their box after the rollback.
            throw;
        }
    } catch (const db::Abort&) {
        ui::messages().warning(QStringLiteral("Uyarı"), nothingWritten);
    } catch (const std::exception& e) {
        ui::messages().error(QStringLiteral("Hata"),
                             QString::fromUtf8(e.what()) + QStringLiteral("\r\r") + nothingWritten);
    }
    return false;
}

bool writeTransferPair(db::Table& movements, const QString& timeText,
                       const std::function<void(const QTime& time, bool exit)>& writeRow, const QString& nothingWritten)
{
    // Done before the transaction starts, so an edit left open from earlier is not mixed with the
    // transfer's own rows.
    if (movements.isEditing())
        movements.cancel();
    const QTime time = *transferTime(timeText);
    return writeTransferRows(
        movements,
        [&] {
            writeRow(time, true);
            writeRow(time, false);
        },
        nothingWritten);
}

} // namespace core
