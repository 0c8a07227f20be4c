/*
 * Recognises scrap depots by how their names begin, with one prefix list serving both decoded and
 * raw UTF-8 names.
 */
#include "accounts/depot_names.h"

#include <algorithm>
#include <array>

namespace accounts {

namespace {

// How a scrap depot's name begins (UTF-8).
constexpr std::array<const char*, 5> kScrapBeginnings = {"F-", "FR-", "FİRE", "Fire", "fire"};

} // namespace

bool fire_deposu_mu(const QString& depotName)
{
    // Decoded once, on the first call, and reused by later ones.
    static const auto beginnings = [] {
        std::array<QString, kScrapBeginnings.size()> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromUtf8(kScrapBeginnings[i]);
        return texts;
    }();
    return std::any_of(beginnings.begin(), beginnings.end(), [&](const QString& b) { return depotName.startsWith(b); });
}

bool isScrapDepotName(QByteArrayView utf8)
{
    // The list is UTF-8 itself, so bytes compare directly; "FİRE" takes five bytes here, not four.
    return std::any_of(kScrapBeginnings.begin(), kScrapBeginnings.end(),
                       [&](const char* b) { return utf8.startsWith(QByteArrayView(b)); });
}

} // namespace accounts
