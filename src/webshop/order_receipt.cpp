/*
 * Reads orders from the OpenCart tables and turns one at a time into an invoice of the program.
 * readOrders selects by date, status and link; orderAction decides between making, remaking and
 * leaving; convertOrder then fills the open invoice with account, lines, shipping and discount and
 * saves it. Much is passed on through the current record of shared tables (stok, cari, fatura), so
 * the order of the lookups matters. The keys of new records are written back into the shop's VK_
 * columns, by which a later pass recognises them.
 */
#include "webshop/order_receipt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/table.h"
#include "invoices/account_into_invoice.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"
#include "webshop/shop_connection.h"

namespace webshop {

namespace {

// Joins a day and a time for comparison with date_added. readOrders uses 00:00:00 for the first
// day and 23:59:59 for the last, so a range with both dates equal covers that whole day.
QString stamp(const QDate& d, const char* time)
{
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// One ordered product. convertOrder fills it by position from its SELECT, so the members must keep
// the order of the selected columns.
struct OrderLine {
    QString stockCode;
    QString colour;
    qint64 productId = 0;
    QString name;
    double price = 0;
    double quantity = 0;
    QString size;
};

// Finds the card of a code, or makes it (and links the shop product to it).
void placeOnCard(core::TData& data, ShopConnection& shop, const OrderLine& line)
{
    db::Table& stok = data.stok();
    // A hit leaves the card current in stok, as the insert below also does; addLine depends on
    // that. An existing card keeps its own price, name and unit.
    if (stok.locate(QStringLiteral("STOKKODU"), {line.stockCode}))
        return;
    stok.insert();
    stok.fieldByName("KPB_SATIS_1").setAsFloat(line.price);
    stok.fieldByName("STOKKODU").setAsString(line.stockCode);
    stok.fieldByName("CINSI").setAsString(line.name);
    stok.fieldByName("BIRIMI").setAsString(QStringLiteral("Adet"));
    stok.post();
    // The code is read back from the posted card, so the shop gets what the table holds.
    shop.execute(QStringLiteral("UPDATE oc_product SET VK_STOKKODU = ? WHERE product_id = ?"),
                 {stok.fieldByName("STOKKODU").asString(), line.productId});
}

// Adds one invoice line for the card that is current in stok, so placeOnCard or the KARGO lookup
// has to come directly before it.
void addLine(core::TData& data, double quantity, double price, const QString& colour, const QString& size)
{
    // Brings stok_2 to the same card by its key before the line is added.
    data.stok_2().locate(QStringLiteral("AUTO_STOKNO"), {data.stok().fieldByName("AUTO_STOKNO").value()});
    invoices::stogu_faturaya_ekle(data, true, invoices::ShopOrderLine{quantity, price, colour, size});
}

// Adds (or updates) the account of the order's customer; answers its key.
double accountFromCustomer(core::TData& data, ShopConnection& shop, const ShopOrder& order, bool add)
{
    db::Table& cari = data.cari();
    bool adding = add;
    // An update whose linked key is not in cari falls back to inserting an account, and the
    // customer's link is then rewritten below.
    if (!add && !cari.locate(QStringLiteral("AUTO_CARINO"), {order.accountLink.toDouble()}))
        adding = true;
    if (adding)
        cari.insert();
    else
        cari.edit();
    cari.fieldByName("ADI").setAsString(order.firstName);
    cari.fieldByName("SOYADI").setAsString(order.lastName);
    cari.fieldByName("MAIL").setAsString(order.email);
    cari.fieldByName("CEPTEL").setAsString(order.telephone);
    cari.fieldByName("FAX").setAsString(order.fax);
    cari.fieldByName("TICARIUNVANI").setAsString(order.paymentCompany);
    cari.fieldByName("IS_ADRESI").setAsString(order.paymentAddress);
    cari.fieldByName("EV_ADRESI").setAsString(order.shippingAddress);
    cari.post();
    // AUTO_CARINO is not set here, so it is read after the post; that serves an inserted and an
    // edited account alike.
    const double key = cari.fieldByName("AUTO_CARINO").asFloat();
    // An edited account is linked already. The key goes through qint64 to be written as plain
    // digits: 1234567 as a double would come out as 1.23457e+06.
    if (adding)
        shop.execute(QStringLiteral("UPDATE oc_customer SET VK_CARIKODU = ? WHERE customer_id = ?"),
                     {QString::number(qint64(key)), order.customerId});
    return key;
}

} // namespace

// readOrders names both columns in its SELECT, so the query would fail if either were absent; the
// caller adds them first.
bool orderColumnsPresent(ShopConnection& shop)
{
    return shopHasColumn(shop, QStringLiteral("oc_order"), QStringLiteral("VK_FATURANO"))
        && shopHasColumn(shop, QStringLiteral("oc_customer"), QStringLiteral("VK_CARIKODU"));
}

// Blank text gives an empty list, while a part that is not a number or is negative makes the whole
// text invalid (nullopt). Zeros and repeats are dropped: "5, 3,5,0" gives 5 and 3, but "5,,3" is
// refused because of its empty part.
std::optional<QList<qint64>> parseOrderStatuses(const QString& text)
{
    QList<qint64> statuses;
    if (text.trimmed().isEmpty())
        return statuses;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id < 0)
            return std::nullopt;
        if (id > 0 && !statuses.contains(id))
            statuses << id;
    }
    return statuses;
}

// A setting of the user's own wins over the shop's statuses, and one that cannot be read is an
// error and not a silent fallback. The setting "0" is readable but yields an empty list, for which
// readOrders returns no orders.
QList<qint64> invoicedOrderStatuses(ShopConnection& shop, const QString& setting)
{
    if (!setting.trimmed().isEmpty()) {
        const std::optional<QList<qint64>> own = parseOrderStatuses(setting);
        if (!own)
            throw ShopError(QStringLiteral("Faturalanacak sipariş durumları okunamadı: \"%1\"").arg(setting));
        return *own;
    }
    return stockTakingOrderStatuses(shop);
}

// Collects the shop's processing statuses and complete statuses for store 0. Each value is
// expected to be a JSON array; other text parses to an empty one and adds nothing, so the fallback
// list applies when neither setting yields a status.
QList<qint64> stockTakingOrderStatuses(ShopConnection& shop)
{
    QList<qint64> statuses;
    QSqlQuery q = shop.run(QStringLiteral("SELECT value FROM oc_setting WHERE store_id = 0 AND `key` IN (?, ?) "
                                          "ORDER BY setting_id"),
                           {QStringLiteral("config_processing_status"), QStringLiteral("config_complete_status")});
    while (q.next()) {
        for (const QJsonValue v : QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array()) {
            // The ids may be stored as strings or as numbers, so ["5",3] gives 5 and 3.
            const qint64 id = v.isString() ? v.toString().toLongLong() : qint64(v.toDouble());
            if (id > 0 && !statuses.contains(id))
                statuses << id;
        }
    }
    if (statuses.isEmpty())
        statuses = {5, 1, 2, 12, 3}; // OpenCart's own processing and complete statuses
    return statuses;
}

// The join with oc_customer leaves out orders whose customer_id has no customer row. The result is
// ordered by order_id, so invoices are made in the sequence of the orders.
std::vector<ShopOrder> readOrders(ShopConnection& shop, const ReceiveOptions& o)
{
    const QList<qint64> statuses = invoicedOrderStatuses(shop, o.orderStatuses);
    QString sql = QStringLiteral(
        "SELECT o.order_id, o.customer_id, o.VK_FATURANO, o.currency_code, o.total, c.VK_CARIKODU, c.firstname, "
        "c.lastname, c.email, c.telephone, c.fax, "
        "(SELECT ot.value FROM oc_order_total ot WHERE ot.order_id = o.order_id AND ot.code = ? ORDER BY "
        "ot.order_total_id LIMIT 1) AS kargo_ucreti, "
        "o.payment_firstname, o.payment_lastname, o.payment_company, o.payment_address_1, o.payment_address_2, "
        "o.payment_city, o.payment_postcode, o.payment_country, o.shipping_firstname, o.shipping_lastname, "
        "o.shipping_company, o.shipping_address_1, o.shipping_address_2, o.shipping_city, o.shipping_postcode, "
        "o.shipping_country "
        "FROM oc_order o, oc_customer c WHERE o.customer_id = c.customer_id AND o.date_added >= ? AND "
        "o.date_added <= ?");
    // Positional binds in the order of the question marks: the shipping code sits in the subquery
    // of the select list and so comes before the two dates. The statuses follow.
    QVariantList binds{QStringLiteral("shipping"), stamp(o.from, "00:00:00"), stamp(o.to, "23:59:59")};
    // Leaves before the SQL is completed, as MySQL rejects an empty IN ().
    if (statuses.isEmpty())
        return {};
    QStringList marks;
    for (const qint64 id : statuses) {
        marks << QStringLiteral("?");
        binds << id;
    }
    sql += QStringLiteral(" AND o.order_status_id > 0 AND o.order_status_id IN (%1)").arg(marks.join(QLatin1Char(',')));
    // With both options on, the link does not matter and no condition is added. With one on, the
    // link column separates orders already invoiced from new ones.
    if (!(o.addInvoices && o.remakeInvoices)) {
        if (o.remakeInvoices)
            sql += QStringLiteral(" AND o.VK_FATURANO IS NOT NULL");
        else if (o.addInvoices)
            sql += QStringLiteral(" AND o.VK_FATURANO IS NULL");
    }
    sql += QStringLiteral(" ORDER BY o.order_id");
    QSqlQuery q = shop.run(sql, binds);
    std::vector<ShopOrder> orders;
    while (q.next()) {
        ShopOrder order;
        order.orderId = q.value(0).toLongLong();
        order.customerId = q.value(1).toLongLong();
        order.invoiceLink = q.value(2).toString();
        order.currency = q.value(3).toString();
        order.total = q.value(4).toDouble();
        order.accountLink = q.value(5).toString();
        order.firstName = q.value(6).toString();
        order.lastName = q.value(7).toString();
        order.email = q.value(8).toString();
        order.telephone = q.value(9).toString();
        order.fax = q.value(10).toString();
        // An order without a shipping row gives NULL, which reads as 0, and convertOrder then adds
        // no shipping line.
        order.shipping = q.value(11).toDouble();
        // Columns 12 to 19 are the payment parts and 20 to 27 the shipping parts, in the same
        // sequence. A column inserted earlier in the SELECT shifts these numbers.
        for (int i = 0; i < 8; ++i) {
            order.payment[size_t(i)] = q.value(12 + i).toString();
            order.shippingTo[size_t(i)] = q.value(20 + i).toString();
        }
        order.paymentCompany = order.payment[2];
        // The five parts of each address run together, as the account's address fields take them.
        for (int i = 3; i < 8; ++i) {
            order.paymentAddress += order.payment[size_t(i)];
            order.shippingAddress += order.shippingTo[size_t(i)];
        }
        orders.push_back(std::move(order));
    }
    return orders;
}

// An order counts as linked only if its invoice is still found in fatura; a link to a missing
// invoice is treated like none, so the order is made anew when addInvoices is on.
OrderAction orderAction(core::TData& data, const ShopOrder& order, const ReceiveOptions& options)
{
    const bool linked = !order.invoiceLink.isEmpty()
        && data.fatura().locate(QStringLiteral("AUTO_FATNO"), {order.invoiceLink.toDouble()});
    if (linked)
        return options.remakeInvoices ? OrderAction::Remake : OrderAction::None;
    return options.addInvoices ? OrderAction::Make : OrderAction::None;
}

// Returns the key of the saved invoice, or 0 when there was nothing to do, and throws db::Error
// when the editor refuses a step. Remake opens the linked invoice and empties its lines first, as
// they are built again from the shop. The order is changed: a newly added account's key goes into
// accountLink.
double convertOrder(core::TData& data, invoices::InvoiceEditor& editor, ShopConnection& shop, ShopOrder& order,
                    const ReceiveOptions& options, OrderAction action)
{
    using namespace invoices;
    if (action == OrderAction::None)
        return 0;
    const bool fresh = action == OrderAction::Make;
    if (fresh) {
        if (!editor.startNew())
            throw db::Error(QStringLiteral("Sipariş %1: yeni fatura açılamadı.").arg(order.orderId));
    } else {
        if (!data.fatura().locate(QStringLiteral("AUTO_FATNO"), {order.invoiceLink.toDouble()})
            || !editor.editCurrent())
            throw db::Error(QStringLiteral("Sipariş %1: fatura düzenlemeye açılamadı.").arg(order.orderId));
        for (int pass = 0; pass < 2; ++pass)
            while (!data.fh_tmp().isEmpty())
                if (!editor.deleteLine(db::DeleteQuestion::None))
                    throw db::Error(QStringLiteral("Sipariş %1: fatura satırları silinemedi.").arg(order.orderId));
    }

    // The account.
    if (!order.accountLink.isEmpty() && options.updateAccounts)
        accountFromCustomer(data, shop, order, false);
    else if (order.accountLink.isEmpty() && options.addAccounts)
        order.accountLink = QString::number(qint64(accountFromCustomer(data, shop, order, true)));
    // The lookup makes the account current in cari before it is assigned to the invoice. Without a
    // link, or when the key is not found, the assignment is skipped and the conversion goes on.
    if (!order.accountLink.isEmpty()
        && data.cari().locate(QStringLiteral("AUTO_CARINO"), {order.accountLink.toDouble()}))
        cariyi_faturaya_ata(data);

    // The lines.
    std::vector<OrderLine> lines;
    {
        // The rows are copied out and the query ends with this block, before placeOnCard writes to
        // the shop over the same connection. Of several options on a product, the one with the
        // lowest order_option_id is taken as the size.
        QSqlQuery q =
            shop.run(QStringLiteral("SELECT p.VK_STOKKODU, p.VK_RENK, op.product_id, op.name, op.price, op.quantity, "
                                    "(SELECT oo.value FROM oc_order_option oo WHERE oo.order_product_id = "
                                    "op.order_product_id ORDER BY oo.order_option_id LIMIT 1) AS VK_BEDENNO "
                                    "FROM oc_order_product op, oc_product p WHERE p.product_id = op.product_id AND "
                                    "op.order_id = ? ORDER BY op.order_product_id"),
                     {order.orderId});
        while (q.next())
            lines.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(),
                             q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble(),
                             q.value(6).toString()});
    }
    for (const OrderLine& line : lines) {
        // A product with no code in the shop has nothing to find a card by, so it gets no invoice
        // line.
        if (line.stockCode.isEmpty())
            continue;
        placeOnCard(data, shop, line);
        addLine(data, line.quantity, line.price, line.colour, line.size);
    }

    // Shipping.
    if (order.shipping > 0) {
        db::Table& stok = data.stok();
        // Shipping is invoiced as a stock card of its own, made the first time it is needed. The
        // card carries no price; the order's amount goes onto the line.
        if (!stok.locate(QStringLiteral("STOKKODU"), {QStringLiteral("KARGO")})) {
            stok.insert();
            stok.fieldByName("STOKKODU").setAsString(QStringLiteral("KARGO"));
            stok.fieldByName("BIRIMI").setAsString(QStringLiteral("Adet"));
            stok.fieldByName("CINSI").setAsString(QStringLiteral("KARGO ÜCRETİ"));
            stok.post();
        }
        addLine(data, 1, order.shipping, QString(), QString());
    }

    // The footer discount: a shop total below the invoice's grand total.
    db::Table& header = data.f_tmp();
    // Read after the product and shipping lines have been added, since the discount is the gap
    // between their total and the shop's.
    const double grandTotal = header.fieldByName("KPB_GENTOP").asFloat();
    // With a grand total of 100 and a shop total of 95, the footer discount is 5. Differences up
    // to 0.005 are taken as rounding, and a shop total above the invoice's changes nothing.
    if (order.total < grandTotal - 0.005) {
        if (!header.isEditing())
            header.edit();
        header.fieldByName("FAT_ALTI_ISK").setAsBoolean(true);
        header.fieldByName("KPB_FATALTIISK").setAsFloat(grandTotal - order.total);
    }

    if (!editor.save())
        throw db::Error(QStringLiteral("Sipariş %1: fatura kaydedilemedi.").arg(order.orderId));
    const double saved = data.fatura().fieldByName("AUTO_FATNO").asFloat();
    // Written only after a successful save, so an order whose invoice was refused stays unlinked
    // and is listed again next time. A remade invoice is linked already.
    if (fresh)
        shop.execute(QStringLiteral("UPDATE oc_order SET VK_FATURANO = ? WHERE order_id = ?"),
                     {QString::number(qint64(saved)), order.orderId});
    return saved;
}

} // namespace webshop
