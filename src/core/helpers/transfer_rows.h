#pragma once

// What the two transfer screens (between stock cards, between accounts) share when they write: the
// time typed in their masked time edit and the write of the transfer's two movement rows.

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace db {
class Table;
}

namespace core {

// The time in a masked time edit's text, whose empty places show as "_"; nullopt when it is blank
// or not a time.
std::optional<QTime> transferTime(const QString& text);

// Why a transfer's date and time were refused: no date ("Hareketin İşlem Tarihini Girmediniz! "),
// else the typed time is not a time ("'<time>' geçerli bir saat değil.").
QString transferTimeRefusalText(const QDate& date, const QString& timeText);

// Writes a transfer's two rows into `movements` in one transaction: `writeRows` inserts and posts
// both. Anything refused (db::Abort) or failing gives up the row being written and rolls the other
// back; the user is told `nothingWritten` ("Uyarı"; after a failure "Hata" with its text first).
// True when both rows were written.
bool writeTransferRows(db::Table& movements, const std::function<void()>& writeRows, const QString& nothingWritten);

// The write of a checked transfer: gives up a row being edited in `movements`, then writes the
// exit (credited) row, `writeRow(time, true)`, and the entry row, `writeRow(time, false)`, through
// writeTransferRows at the time typed in `timeText` (a time: the transfer's check refuses others).
bool writeTransferPair(db::Table& movements, const QString& timeText,
                       const std::function<void(const QTime& time, bool exit)>& writeRow,
                       const QString& nothingWritten);

} // namespace core
