// Orders of a fixture shop on a private MariaDB become sales invoices with their accounts, lines,
// shipping line, footer discount and back-links; the shop's rows are read back with SQL.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QCheckBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "../invoices/invoice_fixture.h"
#include "../support/qt_print.h"
#include "db/row_walk.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/screen_hooks.h"
#include "platform/app_state.h"
#include "shop_server.h"
#include "invoices/forms/F_sts_U.h"
#include "platform/file_secret_store.h"
#include "webshop/forms/e_ocarttan_al.h"
#include "webshop/order_receipt.h"
#include "webshop/shop_connection.h"

namespace kvtest {
namespace {

class OrderReceiptTest : public InvoiceTest {
protected:
    void SetUp() override
    {
        KV_REQUIRE_SHOP_SERVER();
        settings = ShopServer::instance().freshShop();
        shop = std::make_unique<webshop::ShopConnection>(settings, ShopServer::password());
        webshop::addProductLinkColumns(*shop);
        webshop::addOrderLinkColumns(*shop);
        fixtureShop();
        card = addCard(Card{QStringLiteral("Gömlek İnce")});
        db::Query code(database(), QStringLiteral("UPDATE stok SET STOKKODU = 'GMK-1' WHERE AUTO_STOKNO = ?"));
        code.addBindValue(card);
        code.exec();
        // The colour and the size the shop's products carry are the program's own.
        db::Query names(database(),
                        QStringLiteral("INSERT INTO c_grup (ALPHA2, ALPHA1) VALUES ('Mavi', NULL), (NULL, 'M')"));
        names.exec();
        data().stok().refresh();
        data().c_grup().refresh();
    }

    void run(const char* statement)
    {
        ASSERT_TRUE(ShopServer::instance().admin(settings.database, QString::fromUtf8(statement)));
    }

    // Products: GMK-1 in blue, PNT (no card in the program yet), one the program did not make.
    // Customers 1 and 2; orders 1 (customer 1, two lines, shipping, a total below the lines),
    // 2 (customer 2), 3 (a guest), 4 (customer 1, outside the range), 5 (customer 2, never
    // confirmed: status 0).
    void fixtureShop()
    {
        run("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION'; DELETE FROM oc_product; DELETE FROM oc_customer; DELETE "
            "FROM oc_order; DELETE FROM oc_order_product; "
            "DELETE FROM oc_order_option; DELETE FROM oc_order_total;"
            "INSERT INTO oc_product (product_id, model, quantity, price, VK_WEB_STOKKODU, VK_STOKKODU, VK_RENK) VALUES "
            "(1, 'gmk-1vmavi', 5, 100, 'gmk-1vmavi', 'GMK-1', 'Mavi'), (2, 'pntv', 3, 80, 'pntv', 'PNT', ''), "
            "(3, 'yabanci', 1, 50, NULL, NULL, NULL);"
            "INSERT INTO oc_customer (customer_id, firstname, lastname, email, telephone, fax) VALUES "
            "(1, 'Ayşe Nur Çiğdem Güllüoğlu Şahinkaya', 'Yılmaz', 'ayse@example.com', '0 (532) 111 22 33 44', ''), "
            "(2, 'Mehmet', 'Öztürk', 'mehmet@example.com', '05321112233', '02121112233');"
            "INSERT INTO oc_order (order_id, customer_id, total, currency_code, date_added, payment_company, "
            "payment_address_1, payment_address_2, payment_city, payment_postcode, payment_country, "
            "shipping_address_1, "
            "shipping_city, shipping_postcode, shipping_country, order_status_id) VALUES "
            "(1, 1, 200, 'TRY', '2026-03-02 10:00:00', 'Yılmaz Tekstil', 'Atatürk Cd. 5', 'Kat 2', 'İzmir', '35000', "
            "'Türkiye', 'Ev Sk. 1', 'Bornova', '35100', 'Türkiye', 2),"
            "(2, 2, 80, 'TRY', '2026-03-02 23:59:59', '', 'Bağdat Cd. 9', '', 'İstanbul', '34000', 'Türkiye', '', '', "
            "'', '', 1),"
            "(3, 99, 30, 'TRY', '2026-03-02 12:00:00', '', '', '', '', '', '', '', '', '', '', 2),"
            "(4, 1, 10, 'TRY', '2026-03-03 00:00:00', '', '', '', '', '', '', '', '', '', '', 2),"
            // Order 5 was left at the payment step: OpenCart keeps it at status 0 (not confirmed).
            "(5, 2, 80, 'TRY', '2026-03-02 15:00:00', '', '', '', '', '', '', '', '', '', '', 0);"
            "INSERT INTO oc_order_product (order_product_id, order_id, product_id, name, quantity, price, total) "
            "VALUES "
            "(1, 1, 1, 'Gömlek İnce Mavi', 2, 100, 200), (2, 1, 3, 'Yabancı', 1, 50, 50), "
            "(3, 2, 2, 'Kot Pantolon', 1, 80, 80), (4, 3, 1, 'Gömlek', 1, 30, 30), (5, 5, 2, 'Kot Pantolon', 1, 80, "
            "80);"
            // A line with two option rows: the first is its size.
            "INSERT INTO oc_order_option (order_option_id, order_id, order_product_id, name, value) VALUES "
            "(1, 1, 1, 'Beden', 'M'), (2, 1, 1, 'Beden', 'XL');"
            "INSERT INTO oc_order_total (order_id, code, title, value) VALUES (1, 'sub_total', 'Ara', 200), "
            "(1, 'shipping', 'Kargo', 15), (2, 'shipping', 'Kargo', 0);");
    }

    webshop::ReceiveOptions range() const
    {
        webshop::ReceiveOptions o;
        o.from = o.to = QDate(2026, 3, 2);
        return o;
    }

    // Converts every listed order as the sales screen's timer does, on a sales screen opened for
    // web-shop orders.
    std::vector<double> receive(const webshop::ReceiveOptions& o)
    {
        invoices::InvoiceScreenHooks salesScreen;
        const invoices::ScreenHooksScope shown(invoices::Side::Sales, salesScreen, documents::Purpose::ShopOrder);
        std::vector<webshop::ShopOrder> orders = webshop::readOrders(*shop, o);
        std::vector<double> saved;
        for (webshop::ShopOrder& order : orders)
            saved.push_back(
                webshop::convertOrder(data(), editor, *shop, order, o, webshop::orderAction(data(), order, o)));
        return saved;
    }

    QString shopText(const QString& sql)
    {
        QSqlQuery q = shop->run(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    QString lines(double fatno)
    {
        QStringList out;
        db::walkRows(
            database(),
            QStringLiteral(
                "SELECT S_KODU, MIKTAR, KPB_FIYATI, RENK, BEDENNO FROM f_hrkt WHERE FATNO = ? ORDER BY AUTO_FHNO"),
            {fatno}, [&](const db::RowReader& r) {
                out << QStringLiteral("%1 %2x%3 %4/%5")
                           .arg(r.text(0))
                           .arg(r.number(1))
                           .arg(r.number(2))
                           .arg(r.text(3), r.text(4));
            });
        return out.join(QStringLiteral(", "));
    }

    webshop::ShopSettings settings;
    std::unique_ptr<webshop::ShopConnection> shop;
    invoices::InvoiceEditor editor{program.data()};
    double card = 0;
    QTemporaryDir secrets;
    std::unique_ptr<platform::FileSecretStore> store;
};

TEST_F(OrderReceiptTest, OrdersBecomeInvoicesWithTheirAccountsLinesShippingDiscountAndBackLinks)
{
    const std::vector<webshop::ShopOrder> listed = webshop::readOrders(*shop, range());
    ASSERT_EQ(listed.size(), 2u)
        << "the guest's order, the order of another day and the unconfirmed order (status 0) are not listed";
    EXPECT_EQ(listed[0].paymentAddress, QStringLiteral("Atatürk Cd. 5Kat 2İzmir35000Türkiye"));
    EXPECT_EQ(listed[0].shipping, 15);

    const std::vector<double> saved = receive(range());
    ASSERT_EQ(saved.size(), 2u);
    // Order 1: the blue shirt in the first size of its line, the product the program did not make
    // left out, the shipping line on the new KARGO card; the shop total 200 below 215 gives 15.
    EXPECT_EQ(lines(saved[0]), QStringLiteral("GMK-1 2x100 Mavi/M, KARGO 1x15 /"));
    EXPECT_EQ(scalar("SELECT KPB_FATALTIISK FROM fatura WHERE AUTO_FATNO = ?", {saved[0]}), 15);
    EXPECT_EQ(scalar("SELECT FAT_ALTI_ISK FROM fatura WHERE AUTO_FATNO = ?", {saved[0]}), 1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM stok WHERE STOKKODU = 'KARGO' AND CINSI = 'KARGO ÜCRETİ' AND BIRIMI = 'Adet'"), 1);
    // Order 2: the missing card PNT is made from the line; no shipping line for a shipping of 0.
    EXPECT_EQ(lines(saved[1]), QStringLiteral("PNT 1x80 /"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM stok WHERE STOKKODU = 'PNT' AND CINSI = 'Kot Pantolon' AND KPB_SATIS_1 = 80"),
              1);
    EXPECT_EQ(scalar("SELECT COALESCE(KPB_FATALTIISK, 0) FROM fatura WHERE AUTO_FATNO = ?", {saved[1]}), 0);

    // Accounts: names cut to the fields' widths, the address parts run together.
    const double ayse = scalar("SELECT CARINO FROM fatura WHERE AUTO_FATNO = ?", {saved[0]});
    ASSERT_GT(ayse, 0);
    QString row;
    db::walkRows(database(),
                 QStringLiteral("SELECT ADI, SOYADI, MAIL, CEPTEL, TICARIUNVANI, IS_ADRESI, EV_ADRESI FROM cari "
                                "WHERE AUTO_CARINO = ?"),
                 {ayse}, [&](const db::RowReader& r) {
                     QStringList cells;
                     for (int i = 0; i < 7; ++i)
                         cells << r.text(i);
                     row = cells.join(QLatin1Char('|'));
                 });
    EXPECT_EQ(row,
              QStringLiteral("Ayşe Nur Çiğdem Güllüoğlu|Yılmaz|ayse@example.com|0 (532) 111 22 |Yılmaz Tekstil|"
                             "Atatürk Cd. 5Kat 2İzmir35000Türkiye|Ev Sk. 1Bornova35100Türkiye"));

    // Back-links: the invoices' and the accounts' keys.
    EXPECT_EQ(shopText(QStringLiteral("SELECT order_id, VK_FATURANO FROM oc_order ORDER BY order_id")),
              QStringLiteral("1|%1\n2|%2\n3|\n4|\n5|").arg(qint64(saved[0])).arg(qint64(saved[1])));
    const double mehmet = scalar("SELECT CARINO FROM fatura WHERE AUTO_FATNO = ?", {saved[1]});
    EXPECT_EQ(shopText(QStringLiteral("SELECT customer_id, VK_CARIKODU FROM oc_customer ORDER BY customer_id")),
              QStringLiteral("1|%1\n2|%2").arg(qint64(ayse)).arg(qint64(mehmet)));
    EXPECT_EQ(shopText(QStringLiteral("SELECT product_id, VK_STOKKODU FROM oc_product WHERE product_id = 2")),
              QStringLiteral("2|PNT"));

    // Again with only "Sipariş Ekle": nothing is left to list.
    EXPECT_TRUE(webshop::readOrders(*shop, range()).empty());
}

TEST_F(OrderReceiptTest, OnlyOrdersOfTheInvoicedStatusesAreListedAndAnUnconfirmedOneNever)
{
    const auto listedIds = [&](const QString& setting) {
        webshop::ReceiveOptions o = range();
        o.orderStatuses = setting;
        QStringList ids;
        for (const webshop::ShopOrder& order : webshop::readOrders(*shop, o))
            ids << QString::number(order.orderId);
        return ids.join(QLatin1Char(','));
    };
    // Orders 1 (Processing, 2), 2 (Pending, 1) and 5 (status 0) of the day.
    const struct {
        const char* setting;
        const char* listed;
    } cases[] = {
        {"", "1,2"},                              // the shop's own processing and complete statuses
        {"2", "1"},   {" 1 , 5", "2"}, {"0", ""}, // 0 never counts, even when named
        {"0,2", "1"}, {"7", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listedIds(QString::fromUtf8(c.setting)), QString::fromUtf8(c.listed)) << '"' << c.setting << '"';
    // The shop's own statuses decide by default.
    run("UPDATE oc_setting SET value = '[\"1\"]' WHERE `key` = 'config_processing_status';"
        "UPDATE oc_setting SET value = '[\"5\"]' WHERE `key` = 'config_complete_status';");
    EXPECT_EQ(listedIds(QString()), QStringLiteral("2"));
    EXPECT_THROW(listedIds(QStringLiteral("iki")), webshop::ShopError);
    EXPECT_FALSE(webshop::parseOrderStatuses(QStringLiteral("2;3")));
    EXPECT_FALSE(webshop::parseOrderStatuses(QStringLiteral("-1")));

    // Nothing of the unconfirmed order reaches the program, even with 0 named: no invoice.
    webshop::ReceiveOptions named = range();
    named.orderStatuses = QStringLiteral("0,1,2");
    receive(named);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 2);
    EXPECT_EQ(shopText(QStringLiteral("SELECT COALESCE(VK_FATURANO, '') FROM oc_order WHERE order_id = 5")), QString());
}

TEST_F(OrderReceiptTest, RemakingRebuildsTheLinesOfTheSameInvoiceAndAGoneInvoiceGetsANewOne)
{
    const std::vector<double> first = receive(range());
    ASSERT_EQ(first.size(), 2u);
    run("UPDATE oc_order_product SET quantity = 3 WHERE order_product_id = 1");
    deleteInvoice(first[1]);
    webshop::ReceiveOptions remake = range();
    remake.remakeInvoices = true;
    const std::vector<double> again = receive(remake);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], first[0]) << "the same invoice is remade";
    EXPECT_EQ(lines(again[0]), QStringLiteral("GMK-1 3x100 Mavi/M, KARGO 1x15 /"));
    EXPECT_NE(again[1], first[1]) << "an invoice that is gone is made anew";
    EXPECT_EQ(shopText(QStringLiteral("SELECT VK_FATURANO FROM oc_order WHERE order_id = 2")),
              QString::number(qint64(again[1])));
    EXPECT_EQ(count("SELECT COUNT(*) FROM cari"), 2) << "the linked accounts are used again";
}

// On show: the filters of fatura, cari and cari_2 are off and empty, both dates today.
TEST_F(OrderReceiptTest, TheReceiveScreenShowsWithTheInvoiceAndAccountFiltersCleared)
{
    data().fatura().setFilter(QStringLiteral("CARINO = 1"));
    data().cari().setFilter(QStringLiteral("AUTO_CARINO = 1"));
    data().cari_2().setFilter(QStringLiteral("AUTO_CARINO = 1"));
    for (db::Table* t : {&data().fatura(), &data().cari(), &data().cari_2()})
        t->setFiltered(true);
    webshop::Te_ocarttan_al_F screen(data(), [](documents::Purpose) {});
    screen.startDate()->setDate(QDate(2020, 1, 1));
    screen.show();
    QCoreApplication::processEvents();
    for (db::Table* t : {&data().fatura(), &data().cari(), &data().cari_2()}) {
        SCOPED_TRACE(t->name().toStdString());
        EXPECT_FALSE(t->isFiltered());
        EXPECT_TRUE(t->filter().isEmpty());
    }
    EXPECT_EQ(screen.startDate()->date(), QDate::currentDate());
    EXPECT_EQ(screen.endDate()->date(), QDate::currentDate());
    // The order list's 29 columns, the total at its end once more.
    QTableWidget* list = screen.orderList();
    ASSERT_EQ(list->columnCount(), 29);
    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c)
        titles << list->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles.mid(0, 12).join(QLatin1Char(',')),
              QStringLiteral("order_id,customer_id,VK_FATURANO,currency_code,total,VK_CARIKODU,firstname,lastname,"
                             "email,telephone,fax,kargo_ucreti"));
    EXPECT_EQ(titles.mid(12).join(QLatin1Char(',')),
              QStringLiteral("payment_firstname,payment_lastname,payment_company,payment_address_1,payment_address_2,"
                             "payment_city,payment_postcode,payment_country,shipping_firstname,shipping_lastname,"
                             "shipping_company,shipping_address_1,shipping_address_2,shipping_city,shipping_postcode,"
                             "shipping_country,total"));
    screen.close();
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// The receive screen and the sales screen's timer: one order per tick; an order that fails is
// reported and skipped, the others are invoiced, and the mode is off when the run is over.
TEST_F(OrderReceiptTest, TheReceiveScreenInvoicesOneOrderPerTickAndSkipsAFailingOne)
{
    store = std::make_unique<platform::FileSecretStore>(secrets.filePath(QStringLiteral("secrets.json")));
    webshop::setShopSecretStore([this] { return store.get(); });
    settings.save();
    store->write(QString::fromLatin1(webshop::kShopSecretService), settings.secretKey(), ShopServer::password());
    // Customer 2's link cannot be written: its order fails after its account was made.
    run("DELIMITER //\nCREATE TRIGGER kilit BEFORE UPDATE ON oc_customer FOR EACH ROW BEGIN IF NEW.customer_id = 2 "
        "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kilitli'; END IF; END//\nDELIMITER ;\n"
        "UPDATE oc_order SET date_added = '2026-03-02 18:00:00' WHERE order_id = 4;");

    bool timerStopped = false;
    webshop::Te_ocarttan_al_F screen(data(), [&](documents::Purpose purpose) {
        EXPECT_EQ(purpose, documents::Purpose::ShopOrder);
        invoices::TF_sts_F sales(data(), {}, nullptr, purpose);
        sales.show();
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && !(sales.shopOrderTimer() && !sales.shopOrderTimer()->isActive()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        timerStopped = sales.shopOrderTimer() && !sales.shopOrderTimer()->isActive();
        sales.close();
    });
    screen.startDate()->setDate(QDate(2026, 3, 2));
    screen.endDate()->setDate(QDate(2026, 3, 2));
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla"), .buttons = ui::Buttons::YesNoCancel});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("İŞLEM SONU"), .text = QStringLiteral("opencart Fatura Ekleme İşlemi Tamamlandı.")});
    screen.oxButton_sm_alClick();
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(screen.windowState() & Qt::WindowMaximized) << "maximised once the run was confirmed";
    EXPECT_EQ(screen.orderList()->rowCount(), 3);
    EXPECT_EQ(screen.orderList()->item(0, 28)->text(), screen.orderList()->item(0, 4)->text());
    EXPECT_EQ(screen.failedOrders(), 1);
    EXPECT_EQ(screen.progress()->value(), 3);
    EXPECT_EQ(shopText(QStringLiteral("SELECT order_id FROM oc_order WHERE VK_FATURANO IS NOT NULL ORDER BY order_id")),
              QStringLiteral("1\n4"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 2);
    webshop::setShopSecretStore({});
}

} // namespace
} // namespace kvtest
