#pragma once

// A private MariaDB server for the web-shop tests: started once per test program on a socket in a
// temporary folder (no network), as the current user, with OpenCart's own schema loaded once into a
// template database; every test takes a fresh copy of it (freshShop). When the server program is
// not installed, installed() is false and the tests skip with reason(); a server that is installed
// but does not start fails them (requireServer).

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "webshop/shop_connection.h"

class QProcess;

namespace kvtest {

class ShopServer {
public:
    // The server of this test program, started at the first call.
    static ShopServer& instance();
    ~ShopServer();

    bool available() const { return available_; }
    bool installed() const { return installed_; }
    const QString& reason() const { return reason_; }

    // A new database copied from the template (OpenCart's tables with their sample rows); the
    // settings reach it as the user "kalveros" with password() on the socket.
    webshop::ShopSettings freshShop();
    static QString password() { return QStringLiteral("gizli'\\parola"); }

    // Runs SQL as the administrator on a database (empty: none); fails the test on error.
    bool admin(const QString& database, const QString& sql, QString* output = nullptr);

    void stop();

private:
    ShopServer();
    bool start();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> server_;
    QString socket_;
    QString adminUser_;
    bool available_ = false;
    bool installed_ = true;
    QString reason_;
    int databases_ = 0;
};

} // namespace kvtest

// In a test's SetUp: skips when the server is not installed, fails when it did not start.
#define KV_REQUIRE_SHOP_SERVER()                                                                                       \
    do {                                                                                                               \
        if (!::kvtest::ShopServer::instance().installed())                                                             \
            GTEST_SKIP() << ::kvtest::ShopServer::instance().reason().toStdString();                                   \
        if (!::kvtest::ShopServer::instance().available())                                                             \
            FAIL() << ::kvtest::ShopServer::instance().reason().toStdString();                                         \
    } while (false)
