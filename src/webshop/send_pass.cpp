/*
 * Carries the program's stock cards into the database of an OpenCart shop. A pass stops at once
 * when cards share a stock code; otherwise it links stock groups with shop categories, then turns
 * size names into option values, reads both sides into the result, and goes over the shop's
 * products, the missing ones and the descriptions. The later steps rest on the earlier ones: new
 * ids are counted up from maxima read at the start of the stock step, and products can only be
 * written once the size values and the unreceived sales are known.
 */
#include "webshop/send_pass.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <exception>

#include "core/data/table_walk.h"
#include "db/row_walk.h"
#include "db/turkish.h"
#include "webshop/shop_connection.h"
#include "webshop/unreceived_sales.h"

namespace webshop {

namespace {

// Observer callbacks are optional; calling an empty std::function would throw, so an unset one is
// passed over.
void tell(const std::function<void(const QString&)>& f, const QString& text)
{
    if (f)
        f(text);
}

// Expects a SELECT MAX(...) of an id column. An empty table answers NULL, which reads as 0 and
// gives 1 as the first id; a largest id of 41 gives 42.
qint64 nextId(ShopConnection& shop, const QString& sql)
{
    const qint64 largest = shop.scalar(sql).toLongLong();
    return largest > 0 ? largest + 1 : 1;
}

// Quantities of the shop are whole numbers: a fractional quantity is rounded to the nearest.
qint64 shopQuantity(double quantity)
{
    // Halves go away from zero: 2.5 becomes 3 and 2.4 becomes 2.
    return std::llround(quantity);
}

// Prices of the shop keep four decimals.
double shopPrice(double price)
{
    // 12.34567 is scaled to 123456.7, rounded to 123457 and becomes 12.3457. updateProduct rounds
    // both the program's and the shop's price this way before comparing them, so digits beyond the
    // fourth do not count as a change.
    return std::round(price * 10000.0) / 10000.0;
}

// OpenCart's "subtract" flag of a size: always 1, so that the shop's cart checks the size's own
// quantity and an order takes it down (with 0 the cart sells any number of the size).
constexpr int kSubtract = 1;

// The name of the shop's select option that holds the sizes.
const QString kSizeOptionName = QStringLiteral("Beden");

// The quantity of one shop product (one card in one colour): the sum of its balance rows, all
// sizes and depots of that colour.
double colourQuantity(const std::vector<ProgramRow>& rows, const QString& key)
{
    // Scans the whole list instead of stopping at the first other key, because rows are ordered by
    // name, colour and size and those of one key need not stand together.
    double sum = 0;
    for (const ProgramRow& r : rows)
        if (r.key == key)
            sum += r.quantity;
    return sum;
}

// Year first with padded month and day, so that comparing the texts also compares the dates, as
// the range conditions of readProgramRows need.
QString isoDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Looks a size up by its exact name. A name the option does not have gives nullopt, which
// updateProduct and writeSize take as a reason to leave that size out.
struct SizeValues {
    // name -> option_value_id of the select option, the first row of each name
    QHash<QString, qint64> byName;

    std::optional<qint64> find(const QString& name) const
    {
        const auto it = byName.constFind(name);
        if (it == byName.cend())
            return std::nullopt;
        return *it;
    }
};

SizeValues readSizeValues(ShopConnection& shop, qint64 optionId)
{
    SizeValues values;
    QSqlQuery q = shop.run(QStringLiteral("SELECT option_value_id, name FROM oc_option_value_description "
                                          "WHERE option_id = ? ORDER BY option_value_id"),
                           {optionId});
    while (q.next()) {
        const QString name = q.value(1).toString();
        // Rows come in order of id, so the lowest id keeps a name that occurs more than once: with
        // 7 and 9 both called "M", "M" stands for 7. The same rule holds for a value named alike
        // in several languages.
        if (!values.byName.contains(name))
            values.byName.insert(name, q.value(0).toLongLong());
    }
    return values;
}

// The sizes of one product's rows with their quantities: rows of the same size (the same size in
// several depots) are one size of the shop with their quantities summed, in the order the sizes
// first appear. Rows without a size are left out. Every row of the key from `first` on counts,
// also one that another card's rows separate from the others (two cards of one name and colour
// whose sizes interleave): each size of the colour carries its own quantity in the one product.
struct SizeQuantity {
    QString size;
    double quantity = 0;
};

// Rows "M" 2, "L" 1, "M" 3 of one key give "M" 5 and "L" 1. The linear search keeps the order of
// first appearance, which a hash would lose. Quantities are summed unrounded; rounding to whole
// numbers is left to the callers, after the depots are added up.
std::vector<SizeQuantity> foldSizes(std::vector<ProgramRow>::const_iterator first,
                                    std::vector<ProgramRow>::const_iterator end, const QString& key)
{
    std::vector<SizeQuantity> sizes;
    for (auto it = first; it != end; ++it) {
        if (it->key != key || it->size.isEmpty())
            continue;
        auto same = std::find_if(sizes.begin(), sizes.end(), [&](const SizeQuantity& s) { return s.size == it->size; });
        if (same == sizes.end())
            sizes.push_back({it->size, it->quantity});
        else
            same->quantity += it->quantity;
    }
    return sizes;
}

// One run of the send: the steps share the counters, the size map and the result kept here, so
// they work only in the order run and stockStep call them. The constructor stores references, so
// the databases, options and observer must outlive the object.
class Pass {
public:
    Pass(const db::Database& company, ShopConnection& shop, const SendOptions& options, const SendObserver& observer)
        : company_(company), shop_(shop), options_(options), observer_(observer)
    {
    }

    SendResult run();

private:
    void groupStep();
    bool stockStep();
    qint64 sizeOption();
    void sizeValues();
    void readShopProducts();
    void updatePass();
    void addPass();
    void descriptionPass();
    void updateProduct(const ShopProduct& product);
    void deleteProduct(qint64 productId);
    void addProduct(const std::vector<const ProgramRow*>& rows);
    std::optional<qint64> productOptionOf(qint64 productId);
    void writeSize(qint64 productId, const SizeQuantity& size);
    // Empty for a card without a picture, which updateProduct reads as "keep the shop's image".
    QString picturePath(const ProgramRow& row) const { return webPicturePath(options_.webPath, row.picture); }
    void advance()
    {
        if (observer_.advance)
            observer_.advance();
    }
    void maximum(int n)
    {
        if (observer_.maximum)
            observer_.maximum(n);
    }

    const db::Database& company_;
    ShopConnection& shop_;
    const SendOptions& options_;
    const SendObserver& observer_;
    // Also the working store of the pass: programRows and shopProducts are filled by stockStep and
    // then read by the update and add passes.
    SendResult result_;
    // The shop's option that holds the sizes; set by stockStep before sizeValues, which files new
    // values under it.
    qint64 optionId_ = 0;
    // The next free ids, read from the shop once at the start of stockStep and counted up here as
    // rows are made, so that a new row needs no further query for its id.
    qint64 nextProductId_ = 1;
    qint64 nextOptionValueId_ = 1;
    qint64 nextProductOptionId_ = 1;
    // Read after sizeValues has run, so that values made in this pass are in it.
    SizeValues sizes_;
    UnreceivedSales unreceived_; // sold by the shop, not yet received by the program
};

SendResult Pass::run()
{
    // Nothing has been written yet at this point. updatePass finds a product's card by stock code
    // alone and could not tell two cards with the same code apart.
    if (!sharedStockCodes(company_).empty()) {
        result_.outcome = SendOutcome::SharedCodes;
        return result_;
    }
    if (options_.groups)
        groupStep();
    if (options_.stock && !stockStep())
        return result_;
    return result_;
}

// Works in two halves: first a category is made for each unlinked group whose name the shop does
// not have, then the category ids are written back into the groups. Groups that already carry a
// NUMBER4 are left out of both.
void Pass::groupStep()
{
    qint64 next = nextId(shop_, QStringLiteral("SELECT MAX(category_id) FROM oc_category"));
    QSet<QString> shopNames;
    {
        QSqlQuery q = shop_.run(QStringLiteral("SELECT name FROM oc_category_description"));
        while (q.next())
            shopNames.insert(q.value(0).toString());
    }
    struct Group {
        QString name;
        QString description;
    };
    std::vector<Group> groups;
    db::walkRows(company_, QStringLiteral("SELECT ADI, ACIKLAMA FROM s_grup WHERE NUMBER4 IS NULL ORDER BY rowid"), {},
                 [&](const db::RowReader& r) {
                     groups.push_back({r.text(0), r.text(1)});
                 });
    maximum(int(groups.size()));
    tell(observer_.step, QStringLiteral("Stok Grupları Ekleniyor/Güncelleniyor.."));
    for (const Group& g : groups) {
        // A group without a name gets no category; one whose name the shop already has is only
        // linked, in the second half.
        if (!g.name.isEmpty() && !shopNames.contains(g.name)) {
            tell(observer_.item, g.name);
            // The four inserts make one category between them, so they are committed together
            // after the last one.
            ShopTransaction t(shop_);
            shop_.execute(
                QStringLiteral("INSERT INTO oc_category (category_id, parent_id, top, status) VALUES (?, 0, 1, 1)"),
                {next});
            shop_.execute(
                QStringLiteral("INSERT INTO oc_category_description (category_id, language_id, name, description, "
                               "meta_title, meta_description, meta_keyword) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                {next, g.name, g.description, g.name, g.description, g.name});
            // A top-level category has a path of a single step: itself, at level 0.
            shop_.execute(QStringLiteral("INSERT INTO oc_category_path (category_id, path_id, level) VALUES (?, ?, 0)"),
                          {next, next});
            shop_.execute(QStringLiteral("INSERT INTO oc_category_to_store (category_id, store_id) VALUES (?, 0)"),
                          {next});
            t.commit();
            // Without this, a second group of the same name would make a second category.
            shopNames.insert(g.name);
            ++result_.categoriesAdded;
            ++next;
        }
        advance();
    }
    tell(observer_.step, QStringLiteral("Stok Grupları Programa Kaydediliyor.."));
    // Read again from the shop rather than remembered from the loop above, so that categories
    // which were there before are linked as well as the new ones.
    std::vector<std::pair<qint64, QString>> categories;
    {
        QSqlQuery q = shop_.run(QStringLiteral("SELECT category_id, name FROM oc_category_description"));
        while (q.next())
            categories.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    }
    // Each category row links at most one group, the earliest still unlinked one of exactly that
    // name; COLLATE BINARY keeps names that differ only in case apart. If categories 5 and 8 share
    // a name and a single unlinked group has it, the one read first takes the group and the other
    // changes nothing. The statement's row count, 0 or 1, feeds the total.
    for (const auto& [id, name] : categories) {
        result_.groupsLinked +=
            db::runStatement(company_,
                             QStringLiteral("UPDATE s_grup SET NUMBER4 = ? WHERE rowid = (SELECT rowid FROM s_grup "
                                            "WHERE ADI = ? COLLATE BINARY AND NUMBER4 IS NULL ORDER BY rowid LIMIT 1)"),
                             {double(id), name});
    }
}

// Prepares in a fixed order: the id counters, the link columns that later statements name, the
// size option, its values, and then the rows of both sides. Only after that do the passes that
// change products run.
bool Pass::stockStep()
{
    nextProductId_ = nextId(shop_, QStringLiteral("SELECT MAX(product_id) FROM oc_product"));
    // Has to be read before sizeValues, which takes its new ids from this counter.
    nextOptionValueId_ = nextId(shop_, QStringLiteral("SELECT MAX(option_value_id) FROM oc_option_value"));
    nextProductOptionId_ = nextId(shop_, QStringLiteral("SELECT MAX(product_option_id) FROM oc_product_option"));
    // A shop without the link columns gets them here and the pass goes on.
    addMissingProductLinkColumns(shop_);
    optionId_ = sizeOption();
    sizeValues();
    {
        // The program's tables stay closed only while its rows are read. The explicit reopen lets
        // a failure to open them reach the caller, whereas the destructor would swallow it.
        LocalTablesClosed closed;
        result_.programRows = readProgramRows(company_, options_.criteria);
        closed.reopen();
    }
    readShopProducts();
    // Must follow sizeValues: a map read earlier would lack the values just made, and their sizes
    // would be left out of the products.
    sizes_ = readSizeValues(shop_, optionId_);
    unreceived_ = readUnreceivedSales(shop_);
    updatePass();
    addPass();
    if (options_.descriptions)
        descriptionPass();
    return true;
}

// The select option named "Beden" (language 1), made when the shop has none: sizes never go into
// another option.
qint64 Pass::sizeOption()
{
    const QVariant found = shop_.scalar(
        QStringLiteral("SELECT o.option_id FROM oc_option o JOIN oc_option_description d USING (option_id) WHERE "
                       "o.type = ? AND d.language_id = 1 AND d.name = ? ORDER BY o.option_id LIMIT 1"),
        {QStringLiteral("select"), kSizeOptionName});
    // No row gives an invalid value, which leads on to making the option.
    if (found.isValid() && found.toLongLong() > 0)
        return found.toLongLong();
    const qint64 id = nextId(shop_, QStringLiteral("SELECT MAX(option_id) FROM oc_option"));
    // The lookup above joins the option with its name, so an option without its description row
    // would not be found and the next pass would make another. Both rows are therefore committed
    // together.
    ShopTransaction t(shop_);
    shop_.execute(QStringLiteral("INSERT INTO oc_option (option_id, type, sort_order) VALUES (?, ?, 0)"),
                  {id, QStringLiteral("select")});
    shop_.execute(QStringLiteral("INSERT INTO oc_option_description (option_id, language_id, name) VALUES (?, 1, ?)"),
                  {id, kSizeOptionName});
    t.commit();
    return id;
}

// Every size name of the program (c_grup.ALPHA1) as a value of the size option: a link
// (NUMBER5) to a value of another option is moved to the size option's value of that name, made
// when it has none.
void Pass::sizeValues()
{
    struct Size {
        qint64 rowid;
        QString name;
        std::optional<qint64> link;
    };
    // Collected in full first, because the loop below updates the same c_grup rows.
    std::vector<Size> sizes;
    db::walkRows(company_,
                 QStringLiteral("SELECT rowid, ALPHA1, NUMBER5 FROM c_grup WHERE ALPHA1 <> '' ORDER BY rowid"), {},
                 [&](const db::RowReader& r) {
                     sizes.push_back(
                         {r.integer(0), r.text(1), r.isNull(2) ? std::nullopt : std::optional<qint64>(r.integer(2))});
                 });
    SizeValues own = readSizeValues(shop_, optionId_);
    // Holds only the ids that won their name in readSizeValues. A size linked to a second value of
    // the same name counts as not linked and moves to the first: with 7 and 9 both "M", a link to
    // 9 becomes 7.
    QSet<qint64> ownIds;
    for (const qint64 id : std::as_const(own.byName))
        ownIds.insert(id);
    for (const Size& s : sizes) {
        if (s.link && ownIds.contains(*s.link))
            continue;
        // The value exists already, so only the program's link changes and the shop is not written
        // to.
        if (const std::optional<qint64> same = own.find(s.name)) {
            db::runStatement(company_, QStringLiteral("UPDATE c_grup SET NUMBER5 = ? WHERE rowid = ?"),
                             {double(*same), s.rowid});
            continue;
        }
        const qint64 v = nextOptionValueId_++;
        ShopTransaction t(shop_);
        shop_.execute(QStringLiteral("INSERT INTO oc_option_value (option_value_id, option_id) VALUES (?, ?)"),
                      {v, optionId_});
        shop_.execute(
            QStringLiteral("INSERT INTO oc_option_value_description (option_value_id, language_id, option_id, "
                           "name) VALUES (?, 1, ?, ?)"),
            {v, optionId_, s.name});
        t.commit();
        // Written after the shop's commit, so the link never names a value that was not saved.
        // Should this statement fail, the next pass finds the value by its name and only sets the
        // link.
        db::runStatement(company_, QStringLiteral("UPDATE c_grup SET NUMBER5 = ? WHERE rowid = ?"),
                         {double(v), s.rowid});
        // Lets a later c_grup row of the same name take this value instead of making another.
        own.byName.insert(s.name, v);
        ownIds.insert(v);
        ++result_.sizeValuesAdded;
    }
}

// The joins give a product once for each pairing of description and category: two languages and
// two categories make four entries, the lowest language and category first. Only products with a
// VK_WEB_STOKKODU are read, so those the shop entered on its own are left alone by the update
// pass.
void Pass::readShopProducts()
{
    QSqlQuery q = shop_.run(QStringLiteral(
        "SELECT p.VK_STOKKODU, p.VK_WEB_STOKKODU, pd.name, p.VK_RENK, p.quantity, p.price, p.product_id, "
        "p.image, pc.category_id FROM oc_product p, oc_product_description pd, oc_product_to_category pc "
        "WHERE p.product_id = pd.product_id AND p.product_id = pc.product_id AND p.VK_WEB_STOKKODU <> '' "
        "ORDER BY p.product_id, pd.language_id, pc.category_id"));
    while (q.next()) {
        ShopProduct p;
        p.stockCode = q.value(0).toString();
        p.key = q.value(1).toString();
        p.name = q.value(2).toString();
        p.colour = q.value(3).toString();
        p.quantity = q.value(4).toLongLong();
        p.price = q.value(5).toDouble();
        p.productId = q.value(6).toLongLong();
        p.image = q.value(7).toString();
        p.categoryId = q.value(8).toLongLong();
        result_.shopProducts.push_back(std::move(p));
    }
}

void Pass::updatePass()
{
    const std::vector<ShopProduct>& products = result_.shopProducts;
    if (products.empty())
        return;
    tell(observer_.step,
         QStringLiteral("Sitedeki (%1 adet stokta) miktar fiyat varyant vb. güncelleniyor..").arg(products.size()));
    maximum(int(products.size()));
    if (!options_.updateExisting)
        return;
    // A product can stand in the list several times, once per language and category. It is handled
    // at its first entry only, while the progress still moves for each entry to match the
    // announced maximum.
    QSet<qint64> done;
    for (const ShopProduct& product : products) {
        tell(observer_.item, product.key + QStringLiteral(" - ") + product.name);
        if (!done.contains(product.productId)) {
            done.insert(product.productId);
            const auto& rows = result_.programRows;
            // Matched by stock code, as the hidden flag belongs to the card and is the same on all
            // its rows. A card the criteria left out is not found, and its product stays as it is.
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const ProgramRow& r) { return r.stockCode == product.stockCode; });
            if (row != rows.end()) {
                if (row->hidden)
                    deleteProduct(product.productId);
                else
                    updateProduct(product);
            }
        }
        advance();
    }
}

// Compares before it writes, so a product that already agrees with the program costs no update and
// is not counted. The product's first program row gives price, name, picture and category;
// quantities come from all rows of the key.
void Pass::updateProduct(const ShopProduct& product)
{
    const auto& rows = result_.programRows;
    // Matched by key, that is by code and colour: the card may still exist without this colour,
    // and then the product is left untouched.
    auto first = std::find_if(rows.begin(), rows.end(), [&](const ProgramRow& r) { return r.key == product.key; });
    if (first == rows.end())
        return;
    const ProgramRow& row = *first;
    const qint64 p = product.productId;
    const QString picture = options_.pictures ? picturePath(row) : QString();
    // The shop keeps what it sold since: the program's quantity less the orders it has not
    // received (their stock is still counted here but already gone from the shop).
    const qint64 quantity = shopQuantity(colourQuantity(rows, product.key)) - unreceived_.ofProduct(p);
    const double price = shopPrice(row.price);
    bool changed = false;

    ShopTransaction t(shop_);
    // An empty picture, because pictures are switched off or the card has none, neither triggers
    // the update nor clears the shop's image.
    if (quantity != product.quantity || price != shopPrice(product.price)
        || (!picture.isEmpty() && picture != product.image)) {
        QString sql = QStringLiteral("UPDATE oc_product SET quantity = ?, price = ?, minimum = 1, status = 1");
        QVariantList binds{quantity, price};
        if (!picture.isEmpty()) {
            sql += QStringLiteral(", image = ?");
            binds << picture;
        }
        sql += QStringLiteral(" WHERE product_id = ?");
        binds << p;
        tell(observer_.statement, sql);
        shop_.execute(sql, binds);
        changed = true;
    }
    // Built the same way as in addProduct, so that a product made by an earlier pass compares
    // equal while the card's name has not changed.
    const QString name = row.name + QLatin1Char(' ') + product.colour;
    if (name != product.name) {
        shop_.execute(QStringLiteral("UPDATE oc_product_description SET name = ?, meta_title = ? WHERE product_id = ? "
                                     "AND language_id = 1"),
                      {name, name, p});
        changed = true;
    }
    // Changes the row with sort_order 0, the one addProduct writes; further pictures with another
    // sort order stay.
    if (!picture.isEmpty() && picture != product.image) {
        shop_.execute(QStringLiteral("UPDATE oc_product_image SET image = ?, sort_order = 0 WHERE product_id = ? AND "
                                     "sort_order = 0 LIMIT 1"),
                      {picture, p});
        changed = true;
    }
    // product.categoryId is just one of the categories a product may have, so the count asks
    // whether the wanted one is linked already before inserting it. Existing links stay: a card
    // that moves to another group gains a category and loses none.
    if (row.categoryId && *row.categoryId != product.categoryId) {
        const QVariant linked = shop_.scalar(
            QStringLiteral("SELECT COUNT(*) FROM oc_product_to_category WHERE category_id = ? AND product_id = ?"),
            {*row.categoryId, p});
        if (linked.toInt() == 0) {
            shop_.execute(QStringLiteral("INSERT INTO oc_product_to_category (product_id, category_id) VALUES (?, ?)"),
                          {p, *row.categoryId});
            changed = true;
        }
    }
    // Starting at the first row of the key misses nothing, since rows before it belong to other
    // keys.
    for (const SizeQuantity& size : foldSizes(first, rows.end(), product.key)) {
        if (!sizes_.find(size.size))
            continue;
        const qint64 v = *sizes_.find(size.size);
        // The same deduction as for the whole product, made per size: 4 in the program with 1 sold
        // but not yet received leaves 3.
        const qint64 q = shopQuantity(size.quantity) - unreceived_.ofSize(p, v);
        const int s = kSubtract;
        QSqlQuery existing = shop_.run(QStringLiteral("SELECT quantity, subtract FROM oc_product_option_value WHERE "
                                                      "product_id = ? AND option_value_id = ? ORDER BY "
                                                      "product_option_value_id LIMIT 1"),
                                       {p, v});
        // A size the product already has is changed in place, and only if its quantity or subtract
        // flag differs; an unknown one is inserted.
        if (existing.next()) {
            if (existing.value(0).toLongLong() != q || existing.value(1).toInt() != s) {
                shop_.execute(QStringLiteral("UPDATE oc_product_option_value SET quantity = ?, subtract = ? WHERE "
                                             "product_id = ? AND option_value_id = ?"),
                              {q, s, p, v});
                changed = true;
            }
        } else {
            writeSize(p, size);
            changed = true;
        }
    }
    t.commit();
    if (changed)
        ++result_.productsUpdated;
}

// The row that ties the product to the size option, or nullopt while the product has no sizes. The
// lowest id is taken when there are several, so repeated calls agree.
std::optional<qint64> Pass::productOptionOf(qint64 productId)
{
    const QVariant id =
        shop_.scalar(QStringLiteral("SELECT product_option_id FROM oc_product_option WHERE product_id = ? "
                                    "AND option_id = ? ORDER BY product_option_id LIMIT 1"),
                     {productId, optionId_});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

// Only inserts, so the caller must know that the product does not have this size yet. It opens no
// transaction of its own; both callers hold one, which keeps the option row and its values
// together.
void Pass::writeSize(qint64 productId, const SizeQuantity& size)
{
    // Tested before the option row is made, so that an unknown size does not leave the product
    // with a required option that has no values.
    const std::optional<qint64> v = sizes_.find(size.size);
    if (!v)
        return;
    std::optional<qint64> option = productOptionOf(productId);
    // The first size of a product makes the option row and later ones find it: S, M and L give one
    // row here and three value rows below.
    if (!option) {
        option = nextProductOptionId_++;
        shop_.execute(
            QStringLiteral("INSERT INTO oc_product_option (product_option_id, product_id, option_id, required) "
                           "VALUES (?, ?, ?, 1)"),
            {*option, productId, optionId_});
    }
    const qint64 q = shopQuantity(size.quantity);
    shop_.execute(QStringLiteral("INSERT INTO oc_product_option_value (product_option_id, product_id, option_id, "
                                 "option_value_id, quantity, subtract) VALUES (?, ?, ?, ?, ?, ?)"),
                  {*option, productId, optionId_, *v, q, kSubtract});
}

// Removes the product from each table that addProduct and writeSize fill, with oc_product last. A
// table name cannot be a bound value, so the names come from this fixed list and only the id is
// bound.
void Pass::deleteProduct(qint64 productId)
{
    static const char* const tables[] = {"oc_product_description",  "oc_product_image",  "oc_product_option",
                                         "oc_product_option_value", "oc_product_reward", "oc_product_to_category",
                                         "oc_product_to_store",     "oc_product"};
    ShopTransaction t(shop_);
    for (const char* table : tables)
        shop_.execute(QStringLiteral("DELETE FROM %1 WHERE product_id = ?").arg(QLatin1String(table)), {productId});
    t.commit();
    ++result_.productsDeleted;
}

// Expects at least one row, all of the same key, in program order: the first one supplies name,
// price, picture and category. Like updateProduct it joins card name and colour, so "Gömlek" in
// "Mavi" is listed as "Gömlek Mavi".
void Pass::addProduct(const std::vector<const ProgramRow*>& rows)
{
    const ProgramRow& row = *rows.front();
    const qint64 n = nextProductId_++;
    const QString picture = picturePath(row);
    const QString name = row.name + QLatin1Char(' ') + row.colour;
    ShopTransaction t(shop_);
    // The key and the stock code stored here are how later passes recognise the product: addPass
    // and updateProduct go by VK_WEB_STOKKODU, updatePass and descriptionPass by VK_STOKKODU.
    shop_.execute(QStringLiteral("INSERT INTO oc_product (product_id, model, quantity, image, price, minimum, status, "
                                 "VK_WEB_STOKKODU, VK_STOKKODU, VK_RENK, date_added, date_modified) "
                                 "VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, ?, NOW(), NOW())"),
                  {n, row.key, shopQuantity(colourQuantity(result_.programRows, row.key)), picture,
                   shopPrice(row.price), row.key, row.stockCode, row.colour});
    shop_.execute(QStringLiteral("INSERT INTO oc_product_description (product_id, language_id, name, meta_title) "
                                 "VALUES (?, 1, ?, ?)"),
                  {n, name, name});
    shop_.execute(QStringLiteral("INSERT INTO oc_product_image (product_id, image, sort_order) VALUES (?, ?, 0)"),
                  {n, picture});
    shop_.execute(
        QStringLiteral("INSERT INTO oc_product_reward (product_id, customer_group_id, points) VALUES (?, 1, 0)"), {n});
    // A row is written even when the group has no category, with 0 as its id: readShopProducts
    // joins on this table, and without the row the next pass would take the product for missing
    // and add it again.
    shop_.execute(QStringLiteral("INSERT INTO oc_product_to_category (product_id, category_id) VALUES (?, ?)"),
                  {n, row.categoryId.value_or(0)});
    shop_.execute(QStringLiteral("INSERT INTO oc_product_to_store (product_id, store_id) VALUES (?, 0)"), {n});
    // foldSizes walks a vector of rows, while this method is handed pointers, so the rows are
    // copied into one first.
    std::vector<ProgramRow> run;
    for (const ProgramRow* r : rows)
        run.push_back(*r);
    for (const SizeQuantity& size : foldSizes(run.cbegin(), run.cend(), row.key))
        writeSize(n, size);
    t.commit();
    ++result_.productsAdded;
}

void Pass::addPass()
{
    const auto& rows = result_.programRows;
    tell(observer_.step,
         QStringLiteral("Programdaki %1 kayıt kontol ediliyor\rSitede Olmayan Stoklar Ekleniyor..").arg(rows.size()));
    maximum(int(rows.size()));
    if (!options_.addMissing)
        return;
    // Keys the shop already has. They were read before the update pass, so products deleted there
    // are still among them; that changes nothing, as hidden rows are skipped below in any case.
    QSet<QString> listed;
    for (const ShopProduct& p : result_.shopProducts)
        listed.insert(p.key);
    // The rows of one key (a card in one colour) make one product, at the key's first row: its
    // first row gives the product, every row (the first too) one of its sizes. Rows of the key that
    // another card's rows separate in the order by name, colour and size still go to that one
    // product, so a colour's quantity is never offered twice.
    QHash<QString, std::vector<const ProgramRow*>> productRows;
    // The stored pointers stay valid because programRows is not changed any more once the passes
    // have begun.
    for (const ProgramRow& row : rows)
        if (!row.hidden && !listed.contains(row.key))
            productRows[row.key].push_back(&row);
    for (const ProgramRow& row : rows) {
        tell(observer_.item, row.key + QStringLiteral(" - ") + row.name);
        const auto it = productRows.constFind(row.key);
        // Compares addresses, not contents: for rows A/M, B/M, A/L the product A is made at the
        // first row with both sizes, and at the third row the front is still the first, so nothing
        // is added twice.
        if (it != productRows.cend() && it->front() == &row)
            addProduct(*it);
        advance();
    }
}

// Goes by stock code and not by key, so all colours of a card receive the same description. The
// send criteria play no part here: each card that is not hidden is read, whatever the dates, code
// or group chosen. A product whose card is missing or hidden keeps its text.
void Pass::descriptionPass()
{
    tell(observer_.step, QStringLiteral("Stok Açıklamaları Güncellenecek.."));
    QHash<QString, QString> descriptions;
    {
        LocalTablesClosed closed;
        // COALESCE counts a card whose LOGICAL5 was never set as not hidden.
        db::walkRows(company_,
                     QStringLiteral("SELECT STOKKODU, ACIKLAMA FROM stok WHERE COALESCE(LOGICAL5, 0) = 0 AND "
                                    "STOKKODU <> '' ORDER BY STOKKODU"),
                     {}, [&](const db::RowReader& r) {
                         const QString code = r.text(0);
                         if (!descriptions.contains(code))
                             descriptions.insert(code, r.text(1));
                     });
        closed.reopen();
    }
    struct Row {
        qint64 productId;
        QString code;
        QString description;
    };
    std::vector<Row> shopRows;
    {
        QSqlQuery q = shop_.run(QStringLiteral("SELECT p.product_id, p.VK_STOKKODU, pd.description FROM oc_product p, "
                                               "oc_product_description pd WHERE p.product_id = pd.product_id AND "
                                               "p.VK_STOKKODU <> '' ORDER BY p.product_id, pd.language_id"));
        while (q.next())
            shopRows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    }
    tell(observer_.step, QStringLiteral("Sitedeki %1 kayıt kontol ediliyor").arg(shopRows.size()));
    maximum(int(shopRows.size()));
    for (const Row& row : shopRows) {
        const auto it = descriptions.constFind(row.code);
        // Only a differing text is written. An empty description in the program is a difference
        // too and clears the one in the shop.
        if (it != descriptions.cend() && *it != row.description) {
            shop_.execute(QStringLiteral("UPDATE oc_product_description SET description = ? WHERE product_id = ?"),
                          {*it, row.productId});
            ++result_.descriptionsUpdated;
        }
        advance();
    }
}

} // namespace

// Code "K1" in colour "Mavi" gives "k1vmavi". addProduct stores this text in VK_WEB_STOKKODU and
// later passes compare it with freshly built keys, so any change to its form would cut existing
// products off from their cards and have them added anew.
QString variantKey(const QString& stockCode, const QString& colour)
{
    return db::turkish::lower(stockCode + QLatin1Char('v') + colour);
}

// With the web path "catalog/foto", "C:\resim\K1.jpg" becomes "catalog/foto/K1.jpg". Where there
// is no separator the cut is -1 and the whole text is taken as the file name.
QString webPicturePath(const QString& webPath, const QString& localPath)
{
    if (localPath.isEmpty())
        return {};
    const int cut = std::max(localPath.lastIndexOf(QLatin1Char('\\')), localPath.lastIndexOf(QLatin1Char('/')));
    return webPath + QLatin1Char('/') + localPath.mid(cut + 1);
}

// Takes off a single closing slash, since webPicturePath puts its own in between: "catalog/"
// becomes "catalog". A lone "/" and a text ending in two slashes are returned unchanged.
QString tidyWebPath(const QString& text)
{
    auto slash = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    if (text.size() > 1 && slash(text.back()) && !slash(text.at(text.size() - 2)))
        return text.left(text.size() - 1);
    return text;
}

// Closes the program's tables for the life of the object. Normal flow ends with reopen; the
// destructor opens them when an exception leaves the scope earlier.
LocalTablesClosed::LocalTablesClosed()
{
    core::tum_tablolari_kapat();
    open_ = false;
}

LocalTablesClosed::~LocalTablesClosed()
{
    if (open_)
        return;
    // An exception that left a destructor while another is being handled would end the program, so
    // it is held back here.
    try {
        core::tablolari_isyerine_gore_ac();
    } catch (...) {
        // An error is already on its way out; the next reopen (the start of any screen) tells.
    }
}

void LocalTablesClosed::reopen()
{
    // Set before the call, so that when opening throws, the destructor does not try a second time
    // and the caller gets the exception.
    open_ = true;
    core::tablolari_isyerine_gore_ac();
}

// Joins the cards with themselves, so each card is listed once per other card of its code: two
// cards give two rows, three give six. Callers that only need to know whether codes are shared
// test for an empty list.
std::vector<std::pair<QString, QString>> sharedStockCodes(const db::Database& company)
{
    std::vector<std::pair<QString, QString>> rows;
    db::walkRows(company,
                 QStringLiteral("SELECT s1.STOKKODU, s1.CINSI FROM stok s1, stok s2 WHERE s1.AUTO_STOKNO <> "
                                "s2.AUTO_STOKNO AND s1.STOKKODU = s2.STOKKODU ORDER BY s1.STOKKODU"),
                 {}, [&](const db::RowReader& r) { rows.emplace_back(r.text(0), r.text(1)); });
    return rows;
}

// Gives one row per balance row of a card, so a card appears once for each colour, size and depot
// it has. The joins leave out cards without a balance row, without a code, or whose group is not
// in s_grup. The last sort field settles ties, so the first row of a key, which supplies the
// product's data, does not vary between runs.
std::vector<ProgramRow> readProgramRows(const db::Database& company, const SendCriteria& c)
{
    QString sql = QStringLiteral(
        "SELECT s.STOKKODU, s.CINSI, shb.RENK, shb.BEDENNO, s.KALAN_MIKTAR, shb.KALAN_MIKTAR, s.KPB_SATIS_1, sg.ADI, "
        "s.FOTO_YOLU, sg.NUMBER4, s.LOGICAL5 FROM stok s, sh_bky shb, s_grup sg "
        "WHERE s.AUTO_STOKNO = shb.STOKNO AND sg.ADI = s.GRUBU AND sg.ADI <> '' AND s.STOKKODU <> ''");
    QVariantList binds;
    // Appends a condition and its value in one go, which keeps the placeholders and the bound
    // values in the same order whichever criteria are set.
    auto add = [&](const char* condition, const QVariant& value) {
        sql += QLatin1String(condition);
        binds << value;
    };
    // Both ends of the date ranges are inclusive, and each end can be given without the other.
    if (c.lastChangeFrom)
        add(" AND s.DATE1 >= ?", isoDate(*c.lastChangeFrom));
    if (c.lastChangeTo)
        add(" AND s.DATE1 <= ?", isoDate(*c.lastChangeTo));
    if (c.recordedFrom)
        add(" AND s.KAYITTARIHI >= ?", isoDate(*c.recordedFrom));
    if (c.recordedTo)
        add(" AND s.KAYITTARIHI <= ?", isoDate(*c.recordedTo));
    if (!c.stockCode.isEmpty())
        add(" AND s.STOKKODU = ?", c.stockCode);
    if (!c.groupName.isEmpty())
        add(" AND s.GRUBU = ?", c.groupName);
    // In the Turkish alphabet's order, as the program lists names.
    sql += QStringLiteral(" ORDER BY s.CINSI COLLATE TR, shb.RENK COLLATE TR, shb.BEDENNO COLLATE TR, "
                          "shb.AUTO_SH_AYRINTINO");
    std::vector<ProgramRow> rows;
    db::walkRows(company, sql, binds, [&](const db::RowReader& r) {
        ProgramRow row;
        row.stockCode = r.text(0);
        row.name = r.text(1);
        row.colour = r.text(2);
        row.key = variantKey(row.stockCode, row.colour);
        row.size = r.text(3);
        row.cardQuantity = r.number(4);
        row.quantity = r.number(5);
        row.price = r.number(6);
        row.group = r.text(7);
        row.picture = r.text(8);
        // An unlinked group stays nullopt: updateProduct then leaves the categories alone and
        // addProduct writes 0.
        if (!r.isNull(9))
            row.categoryId = r.integer(9);
        row.hidden = r.boolean(10);
        rows.push_back(std::move(row));
    });
    return rows;
}

SendResult runSendPass(const db::Database& company, ShopConnection& shop, const SendOptions& options,
                       const SendObserver& observer)
{
    // A fresh Pass for each call, so that counters and results do not carry over from an earlier
    // run.
    return Pass(company, shop, options, observer).run();
}

// Names what was asked for, not what was changed: adding and updating together give "   Stok
// Ekleme   Stok Güncelleme İşlemi Tamamlandı". With none of the three chosen, even if groups were
// sent, it reads "Test İşlemi Tamamlandı".
QString sendReport(const SendOptions& options)
{
    QString text;
    if (options.addMissing)
        text += QStringLiteral("   Stok Ekleme");
    if (options.updateExisting)
        text += QStringLiteral("   Stok Güncelleme");
    if (options.descriptions)
        text += QStringLiteral("   Stok Açıklama Güncelleme");
    if (text.isEmpty())
        text = QStringLiteral("Test");
    return text + QStringLiteral(" İşlemi Tamamlandı");
}

// Clears the product tables entirely, including products the shop entered itself. Categories,
// options and option values stay, so the links kept in s_grup and c_grup still hold, and a later
// pass that adds missing products builds the list again, with ids from 1.
void emptyShopProducts(ShopConnection& shop)
{
    static const char* const tables[] = {"oc_product",        "oc_product_description", "oc_product_image",
                                         "oc_product_reward", "oc_product_to_category", "oc_product_to_store",
                                         "oc_product_option", "oc_product_option_value"};
    for (const char* table : tables)
        shop.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

} // namespace webshop
