#pragma once

// The transfer file "son_gon.xml" that branches (and a web shop) exchange: the root element named
// by the file's name, then every account (row_cari), stock card (row_stok), invoice (row_fatura,
// its lines inside as row_f_hrkt<FAT_KODU>), account movement (row_c_hrkt) and stock movement
// (row_s_hrkt) of the date range, each kind together and in that order. A record has one child
// per field of the view it is read from, in the view's field order, named by the lower-cased
// field name; values as the Turkish settings write them (see valueText). UTF-8, no declaration,
// no indentation, no attributes.
//
// The writer reads the views of the data module with the transfer's date filters: accounts and
// cards by their last-change date DATE1, invoices by FAT_TAR, movements by ISL_TRH (both days
// included; a row without its date never goes). Invoice lines go with their invoice.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace core {
class TData;
}
namespace db {
class Field;
class Database;
} // namespace db

namespace transfer {

inline constexpr const char* kSentFileName = "son_gon"; // + ".xml"
inline constexpr const char* kReceivedFileName = "son_alinan.xml";

// The six kinds, as the screen's check boxes of one group choose them.
struct Kinds {
    bool cari = true;
    bool stok = true;
    bool fatura = true;
    bool faturaHareketi = true;
    bool cariHareketi = true;
    bool stokHareketi = true;

    static Kinds none() { return {false, false, false, false, false, false}; }
};

struct WriteRequest {
    QDate from, to;
    Kinds kinds;
    bool shop = false; // adds son_bakiyesi to accounts, "Borç"/"Alacak" in tutar_tur of movements
    // The moment written into son_bakiyesi (the current time when invalid).
    QDateTime now;
};

struct WriteResult {
    bool ok = false;
    QString error; // why the file was not written
};

// The text of a field's value: text as stored; whole numbers in decimal digits; floating numbers
// in the shortest general form (up to 15 significant digits, decimal comma, no grouping); Booleans
// "True"/"False"; dates dd.mm.yyyy; times hh:mm:ss; a blank field "".
QString valueText(const db::Field& field);

// The account's balance text of a shop file: "dd.mm.yyyy hh:mm:ss itibarıyla: " then, per balance
// row of the account (in the balance view's order), "<TOPLAM_BAKIYE> <PARASIMGE> <TOPLAM_BAKIYETUR>"
// with "LU" after "BORÇ" and "LI" after "ALACAK" (only a..z compared without regard to case),
// and a blank.
QString balanceText(const db::Database& company, qint64 carino, const QDateTime& now);

// The document the writer would save, root named `name`. Throws std::runtime_error on a failure
// (the text says what). core::ruleContext().branchTransfer must be set (the movement views filter
// by it).
QByteArray buildTransferFile(core::TData& data, const QString& name, const WriteRequest& request);

// Writes <programFolder>/<name>.xml, replacing an older file only when the whole document was
// built and written; the views' filters are switched off afterwards.
WriteResult Transfer_Xml_Olustur(core::TData& data, const QString& programFolder, const QString& name,
                                 const WriteRequest& request);

} // namespace transfer
