#pragma once

// What the account card screen decides without widgets: the quality light and the black-list box,
// the note stamp, the address its web button opens, and whether the card's commands have an
// account to work on.

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace core {
class TData;
}
namespace db {
class DataSet;
}

namespace accounts {

enum class QualityLight { Red, Lime, Yellow };

struct Indicator {
    QualityLight light = QualityLight::Yellow;
    bool blackListBoxShown = false; // "Bu Cari Kara Listede"
};
// Black-listed (LOGICAL1): red; otherwise "Kaliteli" lime, "Sorunlu" red, anything else yellow.
// The box shows for a black-listed or "Sorunlu" account.
Indicator indicatorOf(bool blackListed, const QString& performance);

// The note with a new stamp in front: "dd.mm.yyyy hh:mm:ss[user]: ", two line breaks, the old note.
QString stampedNote(const QDateTime& now, const QString& user, const QString& previous);

// The web address of a card as an http or https address: a bare address gets "http://"; any other
// scheme (file, javascript, a program) or an address without a host gives an invalid QUrl.
QUrl webAddressUrl(const QString& web);

// Whether cari has at least one account (the card's commands need one).
bool accountsExist(core::TData& data);

// "Hiç Cari Kaydınız Yok! ..." when there is no account: true when refused.
bool refusedWithoutAccounts(core::TData& data);

} // namespace accounts
