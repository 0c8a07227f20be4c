// The send pass against a real OpenCart database on a private MariaDB server: the shop's rows are
// read back with SQL.

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "db/row_walk.h"
#include "../support/program_folder_fixture.h"
#include "../support/qt_print.h"
#include "shop_server.h"
#include "webshop/order_receipt.h"
#include "webshop/send_pass.h"
#include "webshop/shop_connection.h"

namespace {

using kvtest::ShopServer;

// Pairs a company database of the program with a shop database that has its products emptied. A
// test fills the program side through sql, card and balance, runs the pass, and reads the shop
// back as text through rows or snapshot. Orders placed in between go straight into the shop's
// tables through placeShopOrder.
class SendPassTest : public ::testing::Test {
protected:
    // The connection must exist before the products are emptied and the link columns added. The
    // two maxima are read last but still before a pass, because they mark where the shop's earlier
    // rows end.
    void SetUp() override
    {
        KV_REQUIRE_SHOP_SERVER();
        settings = ShopServer::instance().freshShop();
        shop = std::make_unique<webshop::ShopConnection>(settings, ShopServer::password());
        webshop::emptyShopProducts(*shop);
        webshop::addProductLinkColumns(*shop);
        company = program.companyDatabase();
        // The shop keeps categories and option values of its own. Tests select only ids above
        // these maxima and expect new rows at maximum plus 1, plus 2 and so on, so reading them
        // after a pass would shift each expected id.
        largestCategory = shop->scalar(QStringLiteral("SELECT MAX(category_id) FROM oc_category")).toLongLong();
        largestValue = shop->scalar(QStringLiteral("SELECT MAX(option_value_id) FROM oc_option_value")).toLongLong();
    }

    void sql(const QString& statement, const QVariantList& binds = {}) { db::runStatement(company, statement, binds); }

    // Adds one card and returns its key. An empty code is stored as NULL, and a missing hidden
    // argument leaves LOGICAL5 NULL, which must count as shown just as 0 does. The text in
    // ACIKLAMA is built from the name, and the description checks rely on that form.
    qint64 card(const QString& code, const QString& name, const QString& group, double price, QVariant hidden = {})
    {
        sql(QStringLiteral(
                "INSERT INTO stok (STOKKODU, CINSI, GRUBU, KPB_SATIS_1, LOGICAL5, ACIKLAMA) VALUES (?, ?, ?, ?, ?, ?)"),
            {code.isEmpty() ? QVariant() : code, name, group, price, hidden, QStringLiteral("Açıklama ") + name});
        // The key is read back as the largest one, which holds because keys grow and nothing else
        // adds cards between the two statements.
        qint64 id = 0;
        db::walkRows(company, QStringLiteral("SELECT MAX(AUTO_STOKNO) FROM stok"), {},
                     [&](const db::RowReader& r) { id = r.integer(0); });
        return id;
    }
    // Adds a balance row and never changes an existing one, so two calls for the same colour and
    // size stand for two depots. An empty colour or size becomes NULL. A test that updates sh_bky
    // directly does not pass through the sum below.
    void balance(qint64 stokno, const QString& colour, const QString& size, double quantity)
    {
        sql(QStringLiteral("INSERT INTO sh_bky (STOKNO, RENK, BEDENNO, KALAN_MIKTAR) VALUES (?, ?, ?, ?)"),
            {double(stokno), colour.isEmpty() ? QVariant() : colour, size.isEmpty() ? QVariant() : size, quantity});
        // Keeps the card's own total equal to the sum of its balance rows. For GMK-1 in the
        // standard company that is 3 + 0 + 2 = 5, a figure that belongs to neither of its two shop
        // products.
        sql(QStringLiteral("UPDATE stok SET KALAN_MIKTAR = (SELECT SUM(KALAN_MIKTAR) FROM sh_bky WHERE STOKNO = ?) "
                           "WHERE AUTO_STOKNO = ?"),
            {double(stokno), stokno});
    }

    // Two groups, three sizes, a card in two colours with sizes, a card without colour and size, a
    // card without a code, a hidden one, and one whose "show" flag is empty.
    void standardCompany()
    {
        // The second group name holds quotes and ends in a backslash to prove that names reach the
        // shop unchanged. The literal needs a database that takes a backslash as a plain
        // character; otherwise it would escape the closing quote.
        sql(QStringLiteral("INSERT INTO s_grup (ADI, ACIKLAMA) VALUES ('Gömlek', 'Erkek gömlekleri'), "
                           "('Pantolon ''Kot'' \\', NULL)"));
        sql(QStringLiteral("INSERT INTO c_grup (ALPHA1) VALUES ('S'), ('M'), ('L')"));
        // GMK-1 becomes two shop products: Mavi with S 3 and M 0, and Kırmızı with L 2. The size
        // at 0 matters, since it must still arrive in the shop as a size that cannot be ordered.
        const qint64 g =
            card(QStringLiteral("GMK-1"), QStringLiteral("Gömlek İnce"), QStringLiteral("Gömlek"), 149.9, 0);
        balance(g, QStringLiteral("Mavi"), QStringLiteral("S"), 3);
        balance(g, QStringLiteral("Mavi"), QStringLiteral("M"), 0);
        balance(g, QStringLiteral("Kırmızı"), QStringLiteral("L"), 2);
        const qint64 p =
            card(QStringLiteral("PNT"), QStringLiteral("Kot Pantolon"), QStringLiteral("Pantolon 'Kot' \\"), 1250.5);
        // A fractional stock shows the rounding: 5.6 reaches the shop as 6. With neither colour
        // nor size, the card makes one product without an option row.
        balance(p, QString(), QString(), 5.6);
        // This card and the hidden one below have stock, so only the missing code and the flag can
        // keep them out. Both would raise the expected count of three products if they slipped
        // through.
        const qint64 none = card(QString(), QStringLiteral("Kodsuz"), QStringLiteral("Gömlek"), 10);
        balance(none, QStringLiteral("Mavi"), QStringLiteral("S"), 1);
        const qint64 hidden =
            card(QStringLiteral("GZL"), QStringLiteral("Gizli Ürün"), QStringLiteral("Gömlek"), 10, 1);
        balance(hidden, QStringLiteral("Mavi"), QStringLiteral("S"), 1);
    }

    // All passes of this fixture run with these options. Repeated passes therefore have updating
    // switched on, and an unchanged shop means that nothing differed, not that the step was off.
    webshop::SendOptions everything() const
    {
        webshop::SendOptions o;
        o.addMissing = o.updateExisting = o.descriptions = o.pictures = true;
        return o;
    }

    // Turns a result into one string, with | between cells and a line break between rows. NULL and
    // an empty text look the same, and no row at all looks like one row with a single empty cell.
    // A statement that can give several rows needs an ORDER BY to compare reliably.
    QString rows(const QString& statement, const QVariantList& binds = {})
    {
        QSqlQuery q = shop->run(statement, binds);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }

    // The select option that holds the sizes ("" when the shop has none).
    QString sizeOptionId()
    {
        // Two matching options would come back as two lines, so comparing the result with a single
        // id also proves that no second size option was made.
        return rows(QStringLiteral("SELECT o.option_id FROM oc_option o JOIN oc_option_description d USING "
                                   "(option_id) WHERE o.type = 'select' AND d.language_id = 1 AND d.name = 'Beden'"));
    }

    // Whether the shop's cart lets `wanted` of the product (its model) in the size be ordered, by
    // the test OpenCart's cart makes: the product's quantity must cover it, and so must the size's
    // quantity when the size's subtract is on.
    bool cartAccepts(const QString& model, const QString& size, int wanted)
    {
        // The join gives a row only when the product has that size. A size it lacks therefore ends
        // in the refusal below, as for size M of ts-avmavi.
        QSqlQuery q = shop->run(
            QStringLiteral("SELECT p.quantity, pov.quantity, pov.subtract FROM oc_product p JOIN "
                           "oc_product_option_value pov USING (product_id) JOIN oc_option_value_description ovd "
                           "ON ovd.option_value_id = pov.option_value_id AND ovd.language_id = 1 "
                           "WHERE p.model = ? AND ovd.name = ?"),
            {model, size});
        if (!q.next())
            return false;
        const qint64 product = q.value(0).toLongLong(), option = q.value(1).toLongLong();
        const bool subtract = q.value(2).toBool();
        // The product's quantity is tested first and for the whole product. With gmk-1vmavi at 3,
        // asking for 4 of S stops here, while asking for 1 of M passes and is refused only by the
        // size's 0 below.
        if (product == 0 || product < wanted)
            return false;
        // With subtract off the size's quantity is ignored and only the product's total limits the
        // order. That is why the tests also check that subtract is 1 on the size rows.
        return !(subtract && (option == 0 || option < wanted));
    }

    // One question to cartAccepts with its expected answer. The texts are read as UTF-8 because
    // models such as gmk-1vkırmızı hold letters outside Latin-1.
    struct CartCase {
        const char* product;
        const char* size;
        int wanted;
        bool accepted;
    };
    // Uses EXPECT, so one wrong answer does not hide the others; the product, size and quantity
    // are printed with it.
    void expectCarts(std::initializer_list<CartCase> cases)
    {
        for (const CartCase& c : cases)
            EXPECT_EQ(cartAccepts(QString::fromUtf8(c.product), QString::fromUtf8(c.size), c.wanted), c.accepted)
                << c.product << ' ' << c.size << ' ' << c.wanted;
    }

    // An order placed in the shop as OpenCart places it: the order, its product line and the chosen
    // size; at a status that takes the stock (the shop's processing and complete statuses, 2 and 5
    // here) OpenCart's order history then takes the line's quantity off the product and off the
    // size, where their subtract is on. A guest's order has customer 0.
    void placeShopOrder(qint64 orderId, qint64 customerId, qint64 status, const QString& model, const QString& size,
                        int quantity)
    {
        const qint64 product =
            shop->scalar(QStringLiteral("SELECT product_id FROM oc_product WHERE model = ?"), {model}).toLongLong();
        shop->execute(QStringLiteral("INSERT INTO oc_order (order_id, customer_id, order_status_id, total, "
                                     "currency_code, date_added, date_modified) VALUES (?, ?, ?, 0, 'TRY', NOW(), NOW())"),
                      {orderId, customerId, status});
        // The order's id also serves as the id of its product line. This works because a placed
        // order has exactly one line, and it means a test must give each order its own id.
        shop->execute(QStringLiteral("INSERT INTO oc_order_product (order_product_id, order_id, product_id, name, model, "
                                     "quantity, price, total, tax, reward) VALUES (?, ?, ?, ?, ?, ?, 1, 1, 0, 0)"),
                      {orderId, orderId, product, model, model, quantity});
        // Stays invalid for a product without sizes. The last step reads that as having no size
        // quantity to lower.
        QVariant sizeRow;
        if (!size.isEmpty()) {
            QSqlQuery q = shop->run(
                QStringLiteral("SELECT pov.product_option_value_id, pov.product_option_id FROM oc_product_option_value pov "
                               "JOIN oc_option_value_description d ON d.option_value_id = pov.option_value_id AND "
                               "d.language_id = 1 WHERE pov.product_id = ? AND d.name = ?"),
                {product, size});
            // A failed ASSERT here leaves only this helper, not the calling test, and the order
            // and its line are already written by then.
            ASSERT_TRUE(q.next()) << model.toStdString() << ' ' << size.toStdString();
            sizeRow = q.value(0);
            shop->execute(QStringLiteral("INSERT INTO oc_order_option (order_id, order_product_id, product_option_id, "
                                         "product_option_value_id, name, value, type) VALUES (?, ?, ?, ?, 'Beden', ?, "
                                         "'select')"),
                          {orderId, orderId, q.value(1), sizeRow, size});
        }
        // Product and size go down together, because the cart checks both. One Mavi S at status 2
        // takes the product from 3 to 2 and the size from 3 to 2, while statuses 0 and 7 write the
        // order but leave both quantities alone.
        if (status == 2 || status == 5) {
            shop->execute(QStringLiteral("UPDATE oc_product SET quantity = (quantity - ?) WHERE product_id = ? AND "
                                         "subtract = '1'"),
                          {quantity, product});
            if (sizeRow.isValid())
                shop->execute(QStringLiteral("UPDATE oc_product_option_value SET quantity = (quantity - ?) WHERE "
                                             "product_option_value_id = ? AND subtract = '1'"),
                              {quantity, sizeRow});
        }
    }

    // Every row of the tables the pass writes, for comparing a shop before and after.
    QString snapshot()
    {
        // The order tables are not part of the text, so a placed order shows up here only through
        // the stock it takes. Sorting by the first two columns keeps the text stable between two
        // calls.
        QString all;
        for (const char* table :
             {"oc_category", "oc_category_description", "oc_category_path", "oc_category_to_store", "oc_option_value",
              "oc_option_value_description", "oc_product", "oc_product_description", "oc_product_image",
              "oc_product_reward", "oc_product_to_category", "oc_product_to_store", "oc_product_option",
              "oc_product_option_value"})
            all += QString::fromLatin1(table) + QLatin1Char('\n')
                + rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table))) + QLatin1Char('\n');
        return all;
    }

    // Gives each group with the shop category id stored in its NUMBER4, the link by which the
    // program knows its category. The expected texts follow the sorting by name.
    QString groupLinks()
    {
        QStringList out;
        db::walkRows(
            company, QStringLiteral("SELECT ADI, NUMBER4 FROM s_grup ORDER BY ADI"), {},
            [&](const db::RowReader& r) { out << r.text(0) + QLatin1Char('=') + QString::number(r.integer(1)); });
        return out.join(QLatin1Char(','));
    }

    // Members are destroyed in reverse order, so the shop connection and the company handle are
    // gone before the program fixture they depend on or sit beside is torn down.
    kvtest::ProgramFolderFixture program;
    db::Database company;
    webshop::ShopSettings settings;
    std::unique_ptr<webshop::ShopConnection> shop;
    qint64 largestCategory = 0;
    qint64 largestValue = 0;
};

// Follows the standard company through each shop table the first pass fills. Five cards and
// balances in several colours come down to two categories, three sizes and three products, and the
// later checks trace names, links, options and quantities back to them.
TEST_F(SendPassTest, FirstPassIntoAnEmptyShopMakesCategoriesSizesAndOneProductPerCardAndColour)
{
    standardCompany();
    const webshop::SendResult r = webshop::runSendPass(company, *shop, everything());
    ASSERT_EQ(r.outcome, webshop::SendOutcome::Done);
    EXPECT_EQ(r.categoriesAdded, 2);
    EXPECT_EQ(r.sizeValuesAdded, 3);
    EXPECT_EQ(r.productsAdded, 3);
    EXPECT_TRUE(program.data().stok().isActive()) << "the tables are open again after the pass";

    // New categories take the next free ids in the order the groups were entered: Gömlek gets the
    // first and Pantolon the second.
    const qint64 c1 = largestCategory + 1, c2 = largestCategory + 2;
    EXPECT_EQ(
        rows(QStringLiteral("SELECT d.category_id, d.language_id, d.name, d.description, d.meta_title, c.parent_id, "
                            "c.top, c.status FROM oc_category_description d JOIN oc_category c USING (category_id) "
                            "WHERE category_id > ? ORDER BY 1"),
             {largestCategory}),
        QStringLiteral("%1|1|Gömlek|Erkek gömlekleri|Gömlek|0|1|1\n%2|1|Pantolon 'Kot' \\||Pantolon 'Kot' \\|0|1|1")
            .arg(c1)
            .arg(c2));
    // A group has no parent, so its path is a single row that points to itself at level 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT category_id, path_id, level FROM oc_category_path WHERE category_id > ?"),
                   {largestCategory}),
              QStringLiteral("%1|%1|0\n%2|%2|0").arg(c1).arg(c2));
    // The ids must also be stored on the program's side, or a later pass could not tell that the
    // groups already have categories.
    EXPECT_EQ(groupLinks(), QStringLiteral("Gömlek=%1,Pantolon 'Kot' \\=%2").arg(c1).arg(c2));

    // Sizes are values of the select option named "Beden", made by the pass (OpenCart's sample data
    // has none; its first select option, 5, holds colours and is never used).
    const QString sizeOption = sizeOptionId();
    ASSERT_FALSE(sizeOption.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT type FROM oc_option WHERE option_id = ?"), {sizeOption}),
              QStringLiteral("select"));
    EXPECT_EQ(rows(QStringLiteral("SELECT v.option_value_id, v.option_id, d.name FROM oc_option_value v JOIN "
                                  "oc_option_value_description d USING (option_value_id) WHERE option_value_id > ? "
                                  "ORDER BY 1"),
                   {largestValue}),
              QStringLiteral("%1|%4|S\n%2|%4|M\n%3|%4|L")
                  .arg(largestValue + 1)
                  .arg(largestValue + 2)
                  .arg(largestValue + 3)
                  .arg(sizeOption));

    // Products: key, stock code, colour; the colour's own quantity (its sizes summed, rounded), the
    // price with a point.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT product_id, model, VK_WEB_STOKKODU, VK_STOKKODU, VK_RENK, quantity, CAST(price AS CHAR), "
                  "minimum, status, image, subtract FROM oc_product ORDER BY product_id")),
              QStringLiteral("1|gmk-1vkırmızı|gmk-1vkırmızı|GMK-1|Kırmızı|2|149.9000|1|1||1\n"
                             "2|gmk-1vmavi|gmk-1vmavi|GMK-1|Mavi|3|149.9000|1|1||1\n"
                             "3|pntv|pntv|PNT||6|1250.5000|1|1||1"));
    // The name is the card's name, a space and the colour. A card without a colour keeps the
    // space, hence the trailing one in "Kot Pantolon ". Kırmızı is product 1 although Mavi's
    // balances were entered first, so ids do not follow the order of entry.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT product_id, language_id, name, meta_title FROM oc_product_description ORDER BY 1")),
        QStringLiteral("1|1|Gömlek İnce Kırmızı|Gömlek İnce Kırmızı\n2|1|Gömlek İnce Mavi|Gömlek İnce Mavi\n"
                       "3|1|Kot Pantolon |Kot Pantolon "));
    // Both colours of GMK-1 land in the category of the card's group, found through the link
    // checked above.
    EXPECT_EQ(rows(QStringLiteral("SELECT product_id, category_id FROM oc_product_to_category ORDER BY 1")),
              QStringLiteral("1|%1\n2|%1\n3|%2").arg(c1).arg(c2));
    EXPECT_EQ(rows(QStringLiteral("SELECT product_id, store_id FROM oc_product_to_store ORDER BY 1")),
              QStringLiteral("1|0\n2|0\n3|0"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT product_option_id, product_id, option_id, required FROM oc_product_option ORDER BY 1")),
              QStringLiteral("1|1|%1|1\n2|2|%1|1").arg(sizeOption))
        << "a product without sizes has no option row";
    // Every size with its own quantity and subtract 1, so that the cart checks it.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT o.product_option_id, o.product_id, o.option_id, d.name, o.quantity, o.subtract "
                            "FROM oc_product_option_value o JOIN oc_option_value_description d USING "
                            "(option_value_id) ORDER BY o.product_id, d.name")),
        QStringLiteral("1|1|%1|L|2|1\n2|2|%1|M|0|1\n2|2|%1|S|3|1").arg(sizeOption));
    // What the shop's cart accepts, checked as OpenCart's cart checks: the product's quantity, and
    // the size's quantity when its subtract is on.
    expectCarts({
        {"gmk-1vmavi", "S", 3, true},
        {"gmk-1vmavi", "S", 4, false},
        {"gmk-1vmavi", "M", 1, false},
        {"gmk-1vkırmızı", "L", 2, true},
        {"gmk-1vkırmızı", "L", 3, false},
    });
    // Descriptions of the shown cards.
    EXPECT_EQ(rows(QStringLiteral("SELECT product_id, description FROM oc_product_description ORDER BY 1")),
              QStringLiteral("1|Açıklama Gömlek İnce\n2|Açıklama Gömlek İnce\n3|Açıklama Kot Pantolon"));
}

// Guards against a pass that rewrites rows which are already right, for instance because a rounded
// quantity or a price is compared in another form than the one stored.
TEST_F(SendPassTest, ASecondPassChangesNothing)
{
    standardCompany();
    ASSERT_EQ(webshop::runSendPass(company, *shop, everything()).outcome, webshop::SendOutcome::Done);
    const QString before = snapshot();
    const webshop::SendResult again = webshop::runSendPass(company, *shop, everything());
    // Adding the counters checks them all at once. The snapshot afterwards catches a change that
    // none of them reports.
    EXPECT_EQ(again.categoriesAdded + again.sizeValuesAdded + again.productsAdded + again.productsUpdated
                  + again.productsDeleted + again.descriptionsUpdated,
              0);
    EXPECT_EQ(snapshot(), before);
}

// Price, name and picture belong to the card and reach both colour products, while the changed
// balances belong to Mavi alone.
TEST_F(SendPassTest, AnUpdateBringsPriceQuantityNameAndSizesUpToDate)
{
    standardCompany();
    ASSERT_EQ(webshop::runSendPass(company, *shop, everything()).outcome, webshop::SendOutcome::Done);
    sql(QStringLiteral("UPDATE stok SET KPB_SATIS_1 = 99.75, CINSI = 'Gömlek Geniş', FOTO_YOLU = 'C:\\Resim\\gmk.jpg' "
                       "WHERE STOKKODU = 'GMK-1'"));
    sql(QStringLiteral("UPDATE sh_bky SET KALAN_MIKTAR = 7 WHERE RENK = 'Mavi' AND BEDENNO = 'M'"));
    // The 1 is the key of GMK-1, the first card entered in the company. A card added before it in
    // standardCompany would make this balance land on the wrong one.
    balance(1, QStringLiteral("Mavi"), QStringLiteral("L"), 4); // a size the shop product does not have yet
    const webshop::SendResult r = webshop::runSendPass(company, *shop, everything());
    EXPECT_EQ(r.productsAdded, 0);
    // Both products count as updated, since the card's price changed for each. Kırmızı keeps its
    // quantity of 2, and Mavi goes to 3 + 7 + 4 = 14. The picture's local folder is replaced by
    // the shop's own.
    EXPECT_EQ(r.productsUpdated, 2);
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT product_id, quantity, CAST(price AS CHAR), image FROM oc_product ORDER BY 1 LIMIT 2")),
              QStringLiteral("1|2|99.7500|catalog/demo/gmk.jpg\n2|14|99.7500|catalog/demo/gmk.jpg"));
    EXPECT_EQ(rows(QStringLiteral("SELECT name FROM oc_product_description WHERE product_id = 2")),
              QStringLiteral("Gömlek Geniş Mavi"));
    // All three sizes share product_option_id 2: the new L joins the option row the product
    // already has instead of getting a second one.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT o.product_option_id, d.name, o.quantity, o.subtract FROM oc_product_option_value o "
                            "JOIN oc_option_value_description d USING (option_value_id) WHERE o.product_id = 2 "
                            "ORDER BY d.name")),
        QStringLiteral("2|L|4|1\n2|M|7|1\n2|S|3|1"));
}

// Balance rows that differ in neither colour nor size must be added up before they are written.
// Two S rows of 2 and 3 make one size row of 5; written one by one they would give two rows, or
// only the last quantity.
TEST_F(SendPassTest, TheSameSizeInTwoDepotsIsOneSizeOfTheProductWithBothQuantities)
{
    sql(QStringLiteral("INSERT INTO s_grup (ADI) VALUES ('Çorap')"));
    sql(QStringLiteral("INSERT INTO c_grup (ALPHA1) VALUES ('S'), ('M')"));
    const qint64 c = card(QStringLiteral("CRP"), QStringLiteral("Çorap"), QStringLiteral("Çorap"), 20);
    balance(c, QStringLiteral("Beyaz"), QStringLiteral("S"), 2);
    balance(c, QStringLiteral("Beyaz"), QStringLiteral("S"), 3);
    balance(c, QStringLiteral("Beyaz"), QStringLiteral("M"), 0);
    ASSERT_EQ(webshop::runSendPass(company, *shop, everything()).productsAdded, 1);
    const QString sizes = QStringLiteral("SELECT d.name, o.quantity, o.subtract FROM oc_product_option_value o JOIN "
                                         "oc_option_value_description d USING (option_value_id) ORDER BY d.name");
    EXPECT_EQ(rows(sizes), QStringLiteral("M|0|1\nS|5|1"));
    // The depots' quantities change: the size takes their new sum, and the next pass nothing.
    sql(QStringLiteral("UPDATE sh_bky SET KALAN_MIKTAR = 1 WHERE BEDENNO = 'S'"));
    // The update sets both S rows to 1, so the size falls from 5 to 2. M stays at 0, and the
    // product counts as one update.
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).productsUpdated, 1);
    EXPECT_EQ(rows(sizes), QStringLiteral("M|0|1\nS|2|1"));
    const QString before = snapshot();
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).productsUpdated, 0);
    EXPECT_EQ(snapshot(), before);
}

// Neighbouring rows alternate between the cards as A, B, A. Code that starts a new product
// whenever the card changes from one row to the next would meet A twice, so rows have to be
// gathered by product key.
TEST_F(SendPassTest, TwoCardsOfOneNameAndColourWhoseSizesInterleaveMakeOneProductEachWithTheirOwnSizes)
{
    // Ordered by name, colour and size, A's sizes L and S stand on either side of B's M.
    sql(QStringLiteral("INSERT INTO s_grup (ADI) VALUES ('Tişört')"));
    sql(QStringLiteral("INSERT INTO c_grup (ALPHA1) VALUES ('S'), ('M'), ('L')"));
    // The two cards share name, group and colour and differ in code and price. Only the code keeps
    // their shop keys apart, as ts-avmavi and ts-bvmavi.
    const qint64 a = card(QStringLiteral("TS-A"), QStringLiteral("Tişört"), QStringLiteral("Tişört"), 100);
    const qint64 b = card(QStringLiteral("TS-B"), QStringLiteral("Tişört"), QStringLiteral("Tişört"), 120);
    balance(a, QStringLiteral("Mavi"), QStringLiteral("L"), 4);
    balance(a, QStringLiteral("Mavi"), QStringLiteral("S"), 2);
    balance(b, QStringLiteral("Mavi"), QStringLiteral("M"), 5);
    ASSERT_EQ(webshop::runSendPass(company, *shop, everything()).productsAdded, 2);
    const QString products = QStringLiteral("SELECT model, quantity FROM oc_product ORDER BY model");
    EXPECT_EQ(rows(products), QStringLiteral("ts-avmavi|6\nts-bvmavi|5"));
    const QString sizes = QStringLiteral(
        "SELECT p.model, d.name, o.quantity, o.subtract FROM oc_product_option_value o JOIN oc_product p USING "
        "(product_id) JOIN oc_option_value_description d USING (option_value_id) ORDER BY p.model, d.name");
    EXPECT_EQ(rows(sizes), QStringLiteral("ts-avmavi|L|4|1\nts-avmavi|S|2|1\nts-bvmavi|M|5|1"));
    // A holds 4 + 2 = 6 in all, so the product's quantity alone would let 3 of S through; the
    // size's own 2 refuses it. M belongs to B and must not be offered for A.
    expectCarts({
        {"ts-avmavi", "S", 2, true},
        {"ts-avmavi", "S", 3, false},
        {"ts-avmavi", "L", 4, true},
        {"ts-avmavi", "M", 1, false},
        {"ts-bvmavi", "M", 5, true},
        {"ts-bvmavi", "M", 6, false},
    });
    const QString before = snapshot();
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).productsUpdated, 0);
    EXPECT_EQ(snapshot(), before) << "a second send changes nothing";
    // The size beyond B's rows is brought up to date with the rest of its product.
    sql(QStringLiteral("UPDATE sh_bky SET KALAN_MIKTAR = 1 WHERE STOKNO = ? AND BEDENNO = 'S'"), {double(a)});
    // Lowering A's S from 2 to 1 takes the product from 6 to 5 and leaves its L at 4. B must not
    // count as updated.
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).productsUpdated, 1);
    EXPECT_EQ(rows(products), QStringLiteral("ts-avmavi|5\nts-bvmavi|5"));
    EXPECT_EQ(rows(sizes), QStringLiteral("ts-avmavi|L|4|1\nts-avmavi|S|1|1\nts-bvmavi|M|5|1"));
}

TEST_F(SendPassTest, ACardMarkedNotToBeShownIsDeletedFromTheShopWithAllItsRows)
{
    standardCompany();
    ASSERT_EQ(webshop::runSendPass(company, *shop, everything()).outcome, webshop::SendOutcome::Done);
    sql(QStringLiteral("UPDATE stok SET LOGICAL5 = 1 WHERE STOKKODU = 'GMK-1'"));
    const webshop::SendResult r = webshop::runSendPass(company, *shop, everything());
    // One card is marked but two products go, because each colour is a product of its own.
    EXPECT_EQ(r.productsDeleted, 2);
    // Only the pantolon is left (it has no sizes, so no option rows).
    for (const char* table :
         {"oc_product", "oc_product_description", "oc_product_image", "oc_product_option", "oc_product_option_value",
          "oc_product_reward", "oc_product_to_category", "oc_product_to_store"}) {
        // The prefix matches both option tables, which must end up empty because the one remaining
        // product has no sizes.
        const bool options = QByteArray(table).startsWith("oc_product_option");
        // Collapses the table to its distinct product ids. An empty table gives NULL, shown as
        // "-", and a row left over from product 1 or 2 would appear beside the 3.
        EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(DISTINCT product_id), '-') FROM %1")
                           .arg(QLatin1String(table))),
                  options ? QStringLiteral("-") : QStringLiteral("3"))
            << table;
    }
}

TEST_F(SendPassTest, TheStepsThatStopAPass)
{
    // Shared codes: nothing is written.
    standardCompany();
    // A second card with the code PNT would lead to the same shop key. It has no balance row, so
    // the shared code has to be found among the cards and not only among rows with stock.
    card(QStringLiteral("PNT"), QStringLiteral("İkinci Pantolon"), QStringLiteral("Gömlek"), 1);
    // The snapshot covers categories and sizes too, so equality afterwards shows that the stop
    // comes before those are made, not just before the products.
    const QString before = snapshot();
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).outcome, webshop::SendOutcome::SharedCodes);
    EXPECT_EQ(snapshot(), before);
    sql(QStringLiteral("DELETE FROM stok WHERE CINSI = 'İkinci Pantolon'"));
}

TEST_F(SendPassTest, SizesGoIntoTheShopsBedenOptionAndLinksToAnotherOptionMoveThere)
{
    // The shop has a "Beden" option after other select options, and a size linked by an earlier
    // pass to a value of the first select option (5).
    shop->execute(QStringLiteral("INSERT INTO oc_option (option_id, type, sort_order) VALUES (40, 'select', 3)"));
    shop->execute(QStringLiteral("INSERT INTO oc_option_description (option_id, language_id, name) VALUES (40, 1, "
                                 "'Beden')"));
    shop->execute(
        QStringLiteral("INSERT INTO oc_option_value (option_value_id, option_id) VALUES (900, 40), (901, 5)"));
    shop->execute(QStringLiteral("INSERT INTO oc_option_value_description (option_value_id, language_id, option_id, "
                                 "name) VALUES (900, 1, 40, 'M'), (901, 1, 5, 'S')"));
    sql(QStringLiteral("INSERT INTO s_grup (ADI) VALUES ('Gömlek')"));
    // NUMBER5 links a size to a shop option value. S starts with a link to 901, which lies in
    // option 5, and M starts with none although the shop has a matching value 900.
    sql(QStringLiteral("INSERT INTO c_grup (ALPHA1, NUMBER5) VALUES ('S', 901), ('M', NULL)"));
    const qint64 g = card(QStringLiteral("GMK-1"), QStringLiteral("Gömlek"), QStringLiteral("Gömlek"), 10, 0);
    balance(g, QStringLiteral("Mavi"), QStringLiteral("S"), 2);
    balance(g, QStringLiteral("Mavi"), QStringLiteral("M"), 1);
    const webshop::SendResult r = webshop::runSendPass(company, *shop, everything());
    ASSERT_EQ(r.outcome, webshop::SendOutcome::Done);
    EXPECT_EQ(r.sizeValuesAdded, 1) << "S is made in Beden, M found there";
    EXPECT_EQ(sizeOptionId(), QStringLiteral("40"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM oc_option_description WHERE name = 'Beden'")),
              QStringLiteral("1"));
    // A single distinct option id shows that no size row of a product still hangs on option 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT option_id FROM oc_product_option_value")), QStringLiteral("40"));
    EXPECT_EQ(rows(QStringLiteral("SELECT d.name, o.quantity FROM oc_product_option_value o JOIN "
                                  "oc_option_value_description d USING (option_value_id) ORDER BY d.name")),
              QStringLiteral("M|1\nS|2"));
    QStringList links;
    db::walkRows(company, QStringLiteral("SELECT ALPHA1, NUMBER5 FROM c_grup ORDER BY ALPHA1"), {},
                 [&](const db::RowReader& row) { links << row.text(0) + '=' + QString::number(row.integer(1)); });
    // M takes over the existing 900 by its name. The id of the new S is looked up in option 40
    // rather than written down, and the old link to 901 must be gone.
    EXPECT_EQ(links.join(','),
              QStringLiteral("M=900,S=%1")
                  .arg(rows(QStringLiteral("SELECT option_value_id FROM oc_option_value_description WHERE "
                                           "option_id = 40 AND name = 'S'"))));
}

// A shop without the link columns gets them from the pass, which goes on; a second pass adds
// nothing. The settings' button adds them all at once and fails where one is there already.
TEST_F(SendPassTest, ThePassAddsTheLinkColumnsTheShopLacksAndGoesOn)
{
    // Needs a shop of its own, because SetUp has already given the fixture's shop the link
    // columns.
    const webshop::ShopSettings other = ShopServer::instance().freshShop();
    webshop::ShopConnection bare(other, ShopServer::password());
    standardCompany();
    EXPECT_FALSE(webshop::shopHasColumn(bare, QStringLiteral("oc_product"), QStringLiteral("VK_STOKKODU")));
    EXPECT_EQ(webshop::runSendPass(company, bare, everything()).outcome, webshop::SendOutcome::Done);
    for (const char* column : {"VK_WEB_STOKKODU", "VK_STOKKODU", "VK_RENK"})
        EXPECT_TRUE(webshop::shopHasColumn(bare, QStringLiteral("oc_product"), QString::fromLatin1(column))) << column;
    // A product that was never linked has NULL here, and NULL <> '' is not true, so only products
    // with a key written by the pass are counted.
    EXPECT_GT(bare.scalar(QStringLiteral("SELECT COUNT(*) FROM oc_product WHERE VK_WEB_STOKKODU <> ''")).toInt(), 0)
        << "the products were sent";
    EXPECT_EQ(webshop::runSendPass(company, bare, everything()).outcome, webshop::SendOutcome::Done);
    // Adding the columns outright is strict, unlike the pass: it throws as soon as they exist.
    EXPECT_THROW(webshop::addProductLinkColumns(bare), webshop::ShopError);

    // The order receipt's two, one of them there already.
    bare.execute(QStringLiteral("ALTER TABLE oc_order ADD VK_FATURANO varchar(30)"));
    // One of the two order columns is not enough to count as present. The call below must then add
    // just the other one without failing on the first.
    EXPECT_FALSE(webshop::orderColumnsPresent(bare));
    webshop::addMissingOrderLinkColumns(bare);
    EXPECT_TRUE(webshop::orderColumnsPresent(bare));
}

// The failure comes after the pass has begun its work, so the exception leaves from the middle of
// it. Opening the tables again must therefore happen on the way out of a failure as well as after
// a finished pass.
TEST_F(SendPassTest, TheTablesAreOpenAgainWhenThePassFailsHalfWay)
{
    standardCompany();
    // The shop lost a table the add step writes: the first product fails.
    shop->execute(QStringLiteral("DROP TABLE oc_product_reward"));
    EXPECT_THROW(webshop::runSendPass(company, *shop, everything()), webshop::ShopError);
    EXPECT_TRUE(program.data().stok().isActive());
    EXPECT_TRUE(program.data().cari().isActive());
}

// The quantity to send is the program's stock less what confirmed shop orders took and the program
// has not yet invoiced. VK_FATURANO on the order marks it as invoiced. The steps move orders and
// stock through the stages where a unit could be counted twice or not at all.
TEST_F(SendPassTest, TheShopKeepsWhatItSoldUntilTheProgramReceivesTheOrder)
{
    // The pass has to tell received orders from waiting ones by the order's link column, which
    // SetUp does not add.
    webshop::addOrderLinkColumns(*shop);
    standardCompany();
    ASSERT_EQ(webshop::runSendPass(company, *shop, everything()).outcome, webshop::SendOutcome::Done);
    const QString quantities = QStringLiteral("SELECT model, quantity FROM oc_product ORDER BY model");
    const QString sizes = QStringLiteral(
        "SELECT p.model, d.name, o.quantity FROM oc_product_option_value o JOIN oc_product p USING (product_id) JOIN "
        "oc_option_value_description d USING (option_value_id) ORDER BY p.model, d.name");
    ASSERT_EQ(rows(quantities), QStringLiteral("gmk-1vkırmızı|2\ngmk-1vmavi|3\npntv|6"));

    // Between two sends: a customer's confirmed order (Mavi S), a guest's completed order (PNT),
    // an order the shop has not confirmed (status 0) and a cancelled one (7), at which OpenCart
    // takes no stock.
    placeShopOrder(1, 1, 2, QStringLiteral("gmk-1vmavi"), QStringLiteral("S"), 1);
    // Customer 0 makes this a guest's order, and the empty size fits a product without options.
    placeShopOrder(2, 0, 5, QStringLiteral("pntv"), QString(), 2);
    placeShopOrder(3, 1, 0, QStringLiteral("gmk-1vmavi"), QStringLiteral("S"), 1);
    placeShopOrder(4, 0, 7, QStringLiteral("gmk-1vkırmızı"), QStringLiteral("L"), 1);
    // Taken after the orders, so it holds the shop's lowered stock. Comparing with the state
    // before them would demand that sold units be offered again.
    const QString sold = snapshot();
    ASSERT_EQ(rows(quantities), QStringLiteral("gmk-1vkırmızı|2\ngmk-1vmavi|2\npntv|4"));

    // The send leaves the shop as its own orders left it: nothing sold is offered again.
    const webshop::SendResult r = webshop::runSendPass(company, *shop, everything());
    // Mavi is 3 in the program less 1 ordered, which is the shop's 2, and PNT is 6 less 2, the
    // shop's 4. Both sides already agree, so nothing is written.
    EXPECT_EQ(r.productsUpdated, 0);
    EXPECT_EQ(snapshot(), sold);
    EXPECT_EQ(rows(sizes), QStringLiteral("gmk-1vkırmızı|L|2\ngmk-1vmavi|M|0\ngmk-1vmavi|S|2"));
    expectCarts({
        {"gmk-1vmavi", "S", 2, true},
        {"gmk-1vmavi", "S", 3, false},
        {"gmk-1vkırmızı", "L", 2, true},
    });

    // The program receives the customer's order (its invoice takes the stock down and links it)
    // and buys 5 more PNT: the shop follows the program, still less the guest's order, which the
    // receipt never reads.
    shop->execute(QStringLiteral("UPDATE oc_order SET VK_FATURANO = '7' WHERE order_id = 1"));
    // The program's own S falls from 3 to 2 while order 1 now carries an invoice number and is no
    // longer deducted. The shop's 2 stays right; deducting the linked order again would give 1.
    sql(QStringLiteral("UPDATE sh_bky SET KALAN_MIKTAR = 2 WHERE RENK = 'Mavi' AND BEDENNO = 'S'"));
    // PNT has the only visible balance without a colour. 10.6 rounds to 11, less the guest's 2
    // gives 9, which makes PNT the one updated product.
    sql(QStringLiteral("UPDATE sh_bky SET KALAN_MIKTAR = 10.6 WHERE RENK IS NULL"));
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).productsUpdated, 1);
    EXPECT_EQ(rows(quantities), QStringLiteral("gmk-1vkırmızı|2\ngmk-1vmavi|2\npntv|9"));
    EXPECT_EQ(rows(sizes), QStringLiteral("gmk-1vkırmızı|L|2\ngmk-1vmavi|M|0\ngmk-1vmavi|S|2"));

    // The shop confirms the waiting order now (OpenCart takes its stock): the next send keeps it.
    shop->execute(QStringLiteral("UPDATE oc_order SET order_status_id = 2 WHERE order_id = 3"));
    // Order 3 was placed at status 0 and so took no stock. Changing its status by SQL runs none of
    // the shop's own code, so the product here and the size below are lowered by hand.
    shop->execute(QStringLiteral("UPDATE oc_product SET quantity = quantity - 1 WHERE model = 'gmk-1vmavi'"));
    shop->execute(QStringLiteral("UPDATE oc_product_option_value o JOIN oc_option_value_description d USING "
                                 "(option_value_id) JOIN oc_product p USING (product_id) SET o.quantity = o.quantity "
                                 "- 1 WHERE p.model = 'gmk-1vmavi' AND d.name = 'S'"));
    const QString confirmed = snapshot();
    // Order 3 is now deducted: the program's 2 less 1 equals the shop's 1, for the product and for
    // its size S.
    EXPECT_EQ(webshop::runSendPass(company, *shop, everything()).productsUpdated, 0);
    EXPECT_EQ(snapshot(), confirmed);
    expectCarts({{"gmk-1vmavi", "S", 1, true}, {"gmk-1vmavi", "S", 2, false}});
}

TEST(WebShopTexts, KeysPicturesAndReports)
{
    // The key is the code, a v and the colour in lower case. İ has to become a plain i; the
    // general Unicode rule gives i with a combining dot, which would be a different key.
    EXPECT_EQ(webshop::variantKey(QStringLiteral("İĞNE-1"), QStringLiteral("SİYAH")), QStringLiteral("iğne-1vsiyah"));
    // The v stays when there is no colour, so such a product has a key of the same form.
    EXPECT_EQ(webshop::variantKey(QStringLiteral("ABC"), QString()), QStringLiteral("abcv"));
    const struct {
        const char* path;
        const char* web;
    } pictures[] = {
        {"C:\\Resim\\a.jpg", "catalog/demo/a.jpg"},
        {"/home/k/resim/b.png", "catalog/demo/b.png"},
        {"c.gif", "catalog/demo/c.gif"},
        {"", ""},
    };
    // Only the part after the last separator is kept, whether that is a slash or a backslash. An
    // empty path stays empty, so a card without a picture does not get the bare folder as its
    // image.
    for (const auto& p : pictures)
        EXPECT_EQ(webshop::webPicturePath(QStringLiteral("catalog/demo"), QString::fromUtf8(p.path)),
                  QString::fromUtf8(p.web))
            << p.path;
    const struct {
        const char* in;
        const char* out;
    } paths[] = {{"catalog/demo/", "catalog/demo"},
                 {"catalog\\", "catalog"},
                 {"catalog//", "catalog//"},
                 {"/", "/"},
                 {"catalog", "catalog"}};
    // One trailing slash or backslash is dropped. A doubled slash and a lone "/" are left exactly
    // as they are, so this is not a general clean-up of paths.
    for (const auto& p : paths)
        EXPECT_EQ(webshop::tidyWebPath(QString::fromUtf8(p.in)), QString::fromUtf8(p.out)) << p.in;
    webshop::SendOptions o;
    // With no step switched on, the report speaks of a test run. Otherwise each chosen step is
    // named after three spaces, and the closing words follow.
    EXPECT_EQ(webshop::sendReport(o), QStringLiteral("Test İşlemi Tamamlandı"));
    o.addMissing = o.updateExisting = true;
    EXPECT_EQ(webshop::sendReport(o), QStringLiteral("   Stok Ekleme   Stok Güncelleme İşlemi Tamamlandı"));
}

} // namespace

namespace {

// The criteria of the send narrow the program rows with bound values: a quote or a wildcard in a
// criterion is only data.
TEST(SendCriteria, NarrowTheProgramRowsWithBoundValues)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    db::runStatement(company, QStringLiteral("INSERT INTO s_grup (ADI) VALUES ('Kadın ''Yaz'''), ('Erkek')"), {});
    // The cards differ in group, in DATE1 and in KAYITTARIHI, so each criterion can single one
    // out. The third has a quote in its code and no dates, and must drop out as soon as a date is
    // asked for.
    db::runStatement(company,
                     QStringLiteral("INSERT INTO stok (STOKKODU, CINSI, GRUBU, DATE1, KAYITTARIHI) VALUES "
                                    "('A1', 'Bir', 'Kadın ''Yaz''', '2026-03-01', '2025-01-10'), "
                                    "('B2', 'İki', 'Erkek', '2026-03-20', '2026-02-01'), "
                                    "('C''3', 'Üç', 'Erkek', NULL, NULL)"),
                     {});
    // Gives each card one balance row without colour or size, so a card's code can appear only
    // once in the lists below.
    db::runStatement(company,
                     QStringLiteral("INSERT INTO sh_bky (STOKNO, KALAN_MIKTAR) SELECT AUTO_STOKNO, 1 FROM stok"), {});
    // Joins the stock codes in the order the rows are read; no match gives an empty text.
    auto codes = [&](const webshop::SendCriteria& c) {
        QStringList out;
        for (const webshop::ProgramRow& r : webshop::readProgramRows(company, c))
            out << r.stockCode;
        return out.join(QLatin1Char(','));
    };
    // Put into the statement as text, the SQL code would match all cards, and so would % as a
    // pattern; both must find none. The dates of A1 lie exactly on the limits used, 2026-03-01 and
    // 2025-01-10, which shows that the upper limit of the one range and the lower limit of the
    // other are included.
    const struct {
        const char* name;
        webshop::SendCriteria criteria;
        const char* codes;
    } cases[] = {
        {"everything", {}, "A1,B2,C'3"},
        {"group with quotes", {.groupName = QStringLiteral("Kadın 'Yaz'")}, "A1"},
        {"code with a quote", {.stockCode = QStringLiteral("C'3")}, "C'3"},
        {"a code that is SQL", {.stockCode = QStringLiteral("' OR '1'='1")}, ""},
        {"a wildcard is a letter", {.stockCode = QStringLiteral("%")}, ""},
        {"last change from", {.lastChangeFrom = QDate(2026, 3, 10)}, "B2"},
        {"last change up to, both ends kept", {.lastChangeTo = QDate(2026, 3, 1)}, "A1"},
        {"recorded in a range", {.recordedFrom = QDate(2025, 1, 10), .recordedTo = QDate(2025, 12, 31)}, "A1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes(c.criteria), QString::fromUtf8(c.codes)) << c.name;
}

} // namespace

namespace {

TEST(ShopConnectionSettings, OptionsAndThePasswordKey)
{
    webshop::ShopSettings s;
    s.host = QStringLiteral("magaza.example");
    s.database = QStringLiteral("oc");
    s.user = QStringLiteral("satis");
    // The key under which the password is kept names user, host, port and database, so two shops
    // on one server do not share an entry. The port was not set here, so 3306 is the default.
    EXPECT_EQ(s.secretKey(), QStringLiteral("satis@magaza.example:3306/oc"));
    EXPECT_FALSE(s.connectOptions().contains(QStringLiteral("SSL")));
    s.tls = true;
    // Without a certificate file of its own, the connection checks against the system's
    // certificate directory; a file given in tlsCa is named instead.
    EXPECT_TRUE(s.connectOptions().contains(QStringLiteral("SSL_CAPATH=/etc/ssl/certs")));
    s.tlsCa = QStringLiteral("/etc/magaza/ca.pem");
    EXPECT_TRUE(s.connectOptions().contains(QStringLiteral("SSL_CA=/etc/magaza/ca.pem")));
    // A path cannot carry another option in.
    s.tlsCa = QStringLiteral("/tmp/a.pem;UNIX_SOCKET=/tmp/x");
    // Qt separates connect options by semicolons, so the rest of this path would be read as an
    // option of its own. The settings refuse it with an exception instead of passing it on.
    EXPECT_THROW(s.connectOptions(), webshop::ShopError);
}

TEST(ShopConnectionSettings, AnEncryptedConnectionThatIsNotMadeIsRefused)
{
    KV_REQUIRE_SHOP_SERVER();
    webshop::ShopSettings s = kvtest::ShopServer::instance().freshShop();
    s.tls = true; // the test server offers no TLS
    // The constructor must throw rather than carry on unencrypted, since the password and the
    // customers' data would then cross the network in the open.
    EXPECT_THROW(webshop::ShopConnection(s, kvtest::ShopServer::password()), webshop::ShopError);
    // The same settings work once encryption is off, which shows that the refusal above came from
    // the missing TLS and not from a wrong host or password.
    s.tls = false;
    EXPECT_NO_THROW(webshop::ShopConnection(s, kvtest::ShopServer::password()));
    EXPECT_THROW(webshop::ShopConnection(s, QStringLiteral("yanlış")), webshop::ShopError);
}

} // namespace
