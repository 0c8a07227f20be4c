#pragma once

// The floor of the stock balance check a start makes after an unclean close, by the sqlite3 C API
// on the company's file: the movements read once and summed by variant in a hash map, the balance
// rows read once and compared with those sums, the cards' totals compared with the balance rows
// summed by card (the bench fills have no scrap depot, so the scrap test is left out). Returns the
// number of disagreements found (0 on a consistent company).

#include <algorithm>
#include <array>
#include <cmath>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace bench {

inline int balanceCheckFloor(sqlite3* company)
{
    const auto keyOf = [](sqlite3_stmt* s, std::string& key) {
        key.clear();
        const sqlite3_int64 stockNo = sqlite3_column_int64(s, 0);
        key.append(reinterpret_cast<const char*>(&stockNo), sizeof stockNo);
        for (int c = 1; c <= 5; ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                key.push_back('\0');
                continue;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            const int length = sqlite3_column_bytes(s, c);
            key.push_back('\1');
            key.append(reinterpret_cast<const char*>(&length), sizeof length);
            key.append(text, std::size_t(length));
        }
    };
    const auto differs = [](double a, double b) { return std::abs(a - b) > 1e-6 * std::max(1.0, std::abs(a)); };
    int faults = 0;
    std::unordered_map<std::string, std::array<double, 6>> moved;
    std::unordered_map<sqlite3_int64, std::array<double, 2>> cards;
    std::string key;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(company,
                       "SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TUTAR_TUR, MIKTAR, "
                       "BIRIM2_MIKTARI, KPB_TUTARI FROM s_hrkt WHERE STOKNO IS NOT NULL",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        keyOf(s, key);
        std::array<double, 6>& sums = moved[key];
        const int side = sqlite3_column_double(s, 6) != 0 ? 0 : 1; // an exit, else an entry
        for (int i = 0; i < 3; ++i)
            sums[std::size_t(2 * i + side)] += sqlite3_column_double(s, 7 + i);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(company,
                       "SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, TOPCIKAN, TOPGIREN, "
                       "BIRIM2_MIKTARI_CIKAN, BIRIM2_MIKTARI_GIREN, KPB_TOPCIKISTUTARI, KPB_TOPGIRISTUTARI "
                       "FROM sh_bky WHERE STOKNO IS NOT NULL",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        keyOf(s, key);
        const auto found = moved.find(key);
        for (int i = 0; i < 6; ++i)
            if (found == moved.end() || differs(found->second[std::size_t(i)], sqlite3_column_double(s, 6 + i)))
                ++faults;
        std::array<double, 2>& card = cards[sqlite3_column_int64(s, 0)];
        card[0] += sqlite3_column_double(s, 7);
        card[1] += sqlite3_column_double(s, 6);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(company, "SELECT AUTO_STOKNO, HRKT_GIREN, HRKT_CIKAN FROM stok", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::array<double, 2> card = cards[sqlite3_column_int64(s, 0)];
        if (differs(card[0], sqlite3_column_double(s, 1)))
            ++faults;
    }
    sqlite3_finalize(s);
    return faults;
}

} // namespace bench
