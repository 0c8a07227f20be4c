#pragma once

// The fill of the whole-company benchmarks (start-up walk, backup): 100,000 stock cards and
// 1,000,000 stock movements spread over them (five years of dates, two stores), written on a
// company database's handle in one transaction, then analysed.

#include <QDate>
#include <QString>
#include <sqlite3.h>

#include "sqlite_statement.h"

namespace bench {

inline constexpr int kFillCards = 100'000;
inline constexpr int kFillMovements = 1'000'000;

// `description`: every movement's ACIKLAMA; nullptr leaves the column out.
inline void fillCardsAndMovements(sqlite3* db, const char* description)
{
    // A cache large enough for the ten movement indexes, so that the load does not spill pages
    // (and sync the journal) while it runs.
    exec(db, "PRAGMA cache_size=-1000000; BEGIN");
    sqlite3_stmt* card = prepare(db, "INSERT INTO stok (STOKKODU, CINSI, GRUBU, KPB_ALIS) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= kFillCards; ++i) {
        const QByteArray code = QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray name = QStringLiteral("Ürün %1").arg(i).toUtf8();
        sqlite3_bind_text(card, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 3, i % 2 ? "GIDA" : "TEMİZLİK", -1, SQLITE_STATIC);
        sqlite3_bind_double(card, 4, 10.0 + i % 50);
        sqlite3_step(card);
        sqlite3_reset(card);
    }
    sqlite3_finalize(card);
    sqlite3_stmt* movement = prepare(
        db,
        description ? "INSERT INTO s_hrkt (STOKNO, STOKKODU, MIKTAR, KPB_FIYATI, KPB_TUTARI, TUTAR_TUR, ISL_TRH, "
                      "ISL_SAAT, DEPONO, ACIKLAMA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                    : "INSERT INTO s_hrkt (STOKNO, STOKKODU, MIKTAR, KPB_FIYATI, KPB_TUTARI, TUTAR_TUR, ISL_TRH, "
                      "ISL_SAAT, DEPONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate start(2020, 1, 1);
    for (int i = 0; i < kFillMovements; ++i) {
        const int stock = int(1 + (qint64(i) * 7919) % kFillCards);
        const QByteArray code = QStringLiteral("S%1").arg(stock, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray date = start.addDays(i % 1800).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_double(movement, 1, stock);
        sqlite3_bind_text(movement, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(movement, 3, 1 + i % 9);
        sqlite3_bind_double(movement, 4, 12.5);
        sqlite3_bind_double(movement, 5, 12.5 * (1 + i % 9));
        sqlite3_bind_int(movement, 6, i % 3 == 0);
        sqlite3_bind_text(movement, 7, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(movement, 8, "10:15:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(movement, 9, i % 4 ? "MERKEZ" : "DEPO2", -1, SQLITE_STATIC);
        if (description)
            sqlite3_bind_text(movement, 10, description, -1, SQLITE_STATIC);
        sqlite3_step(movement);
        sqlite3_reset(movement);
    }
    sqlite3_finalize(movement);
    exec(db, "COMMIT; ANALYZE;");
}

} // namespace bench
