#pragma once

// The pass that sends stock to the web shop: stock groups become shop categories, size names
// values of the shop's select option, every stock card and colour one shop product whose sizes are
// its option values; products already in the shop are brought up to date (or removed when their
// card is marked "Sitede Gösterme"), and descriptions are copied.
//
// The program side is read with bound values from the company's database; the shop side through
// ShopConnection (prepared statements, numbers as numbers). New shop ids are the largest id read
// at the start of a step plus one. Each category, size value, product (with its sizes) and removal
// is written in one shop transaction. The tables of the data modules are closed while the program
// rows are read and reopened by a guard whatever happens (see LocalTablesClosed).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "db/database.h"

namespace webshop {

class ShopConnection;

// The variant key of a shop product: the stock code, "v" and the colour, lower-cased by the
// Turkish case pairs; a blank colour adds nothing after the "v".
QString variantKey(const QString& stockCode, const QString& colour);

// The web path of a picture: the path field, "/" and the file name of `localPath` (after its last
// "\" or "/", the whole text when it has neither). Empty when there is no picture.
QString webPicturePath(const QString& webPath, const QString& localPath);

// The web path field as it is kept: a text longer than one character that ends in one "/" or "\"
// (but not two) loses that last character.
QString tidyWebPath(const QString& text);

struct SendCriteria {
    std::optional<QDate> lastChangeFrom = std::nullopt; // stok.DATE1
    std::optional<QDate> lastChangeTo = std::nullopt;
    std::optional<QDate> recordedFrom = std::nullopt; // stok.KAYITTARIHI
    std::optional<QDate> recordedTo = std::nullopt;
    QString stockCode = QString(); // stok.STOKKODU
    QString groupName = QString(); // stok.GRUBU
};

struct SendOptions {
    bool groups = true;          // "Stok Grupları"
    bool stock = true;           // "Stoklar"
    bool addMissing = false;     // "Sitede Olmayan Stokları Ekle"
    bool updateExisting = false; // "Sitedeki Stokları Güncelle"
    bool descriptions = false;   // "Sitedeki Stok Açıklamalarını Güncelle"
    bool pictures = false;       // "Sitedeki Stok Resimlerini Güncelle"
    QString webPath = QStringLiteral("catalog/demo");
    SendCriteria criteria;
};

// What the screen shows while a pass runs; every member may be left empty.
struct SendObserver {
    std::function<void(const QString&)> step;      // the step line
    std::function<void(const QString&)> item;      // the current item line
    std::function<void(int)> maximum;              // the progress bar's maximum (its position to 0)
    std::function<void()> advance;                 // the progress bar, one step on
    std::function<void(const QString&)> statement; // the text of a product update's statement
};

// One program row of the pass (a balance row of a card with a code and a group).
struct ProgramRow {
    QString stockCode;
    QString key;
    QString name; // CINSI
    QString colour;
    QString size;
    double cardQuantity = 0; // the card's remaining quantity
    double quantity = 0;     // the balance row's
    double price = 0;        // KPB_SATIS_1
    QString group;
    QString picture;                  // FOTO_YOLU
    std::optional<qint64> categoryId; // s_grup.NUMBER4
    bool hidden = false;              // LOGICAL5 set; an empty flag shows the card
};

// One product the program made in the shop, as listed at the start of the stock step.
struct ShopProduct {
    QString stockCode;
    QString key;
    QString name;
    QString colour;
    qint64 quantity = 0;
    double price = 0;
    qint64 productId = 0;
    QString image;
    qint64 categoryId = 0;
};

enum class SendOutcome {
    Done,
    SharedCodes, // stock cards share a code: nothing was sent
};

struct SendResult {
    SendOutcome outcome = SendOutcome::Done;
    int categoriesAdded = 0;
    int groupsLinked = 0;
    int sizeValuesAdded = 0;
    int productsAdded = 0;
    int productsUpdated = 0; // products whose rows a statement changed
    int productsDeleted = 0;
    int descriptionsUpdated = 0;
    std::vector<ProgramRow> programRows;
    std::vector<ShopProduct> shopProducts;
};

// The tables of both data modules closed for the scope and reopened by their folder rule when it
// ends, also when it ends by an error (a failure to reopen is then swallowed, as an error is already
// on its way; reopen() raises it when called on the normal path).
class LocalTablesClosed {
public:
    LocalTablesClosed();
    ~LocalTablesClosed();
    LocalTablesClosed(const LocalTablesClosed&) = delete;
    LocalTablesClosed& operator=(const LocalTablesClosed&) = delete;
    void reopen();

private:
    bool open_ = false;
};

// Stock cards that share a code with another card: (code, name), once per other card.
std::vector<std::pair<QString, QString>> sharedStockCodes(const db::Database& company);

// The program rows of the pass, in the order name, colour, size.
std::vector<ProgramRow> readProgramRows(const db::Database& company, const SendCriteria& criteria);

// The whole pass. `company` is the active company's database. Shop errors raise ShopError,
// program-side ones db::Error; what was written before stays.
SendResult runSendPass(const db::Database& company, ShopConnection& shop, const SendOptions& options,
                       const SendObserver& observer = {});

// The closing message of a pass: "   Stok Ekleme", "   Stok Güncelleme", "   Stok Açıklama
// Güncelleme" for the options on (or "Test" for none), then " İşlemi Tamamlandı".
QString sendReport(const SendOptions& options);

// "Sanal Mağazadaki Stokları Sil": the shop's product tables emptied; categories and options stay.
void emptyShopProducts(ShopConnection& shop);

} // namespace webshop
