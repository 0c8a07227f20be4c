#pragma once

// The web shop's MySQL/MariaDB database (an OpenCart 3 shop), reached through Qt's QMYSQL driver.
//
// Settings: host, port (or a local socket), database, user and the TLS files are kept in the
// program's settings group "OpenCart"; the password lives only in the secret store (service
// kShopSecretService, key = ShopSettings::secretKey()), never in a settings file or a table.
//
// Every statement goes through run()/execute(): prepared, with its values bound, never written
// into the SQL text; numbers travel as numbers, so no decimal comma can reach the shop.

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <stdexcept>

namespace platform {
class SecretStore;
}

namespace webshop {

inline constexpr char kShopSecretService[] = "KALVEROS OpenCart";

struct ShopSettings {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString socket; // a local server's socket; when set, host and port are not used
    QString database;
    QString user;
    bool tls = false; // encrypt the connection; the server's certificate is checked against tlsCa
    QString tlsCa;    // PEM file of the authorities the server's certificate must chain to
    QString tlsCert;  // client certificate (PEM), when the server asks for one
    QString tlsKey;   // its key
    // The order statuses (order_status_id, "2,3,5") whose orders become invoices; empty: the
    // statuses the shop itself counts as processing or complete. 0 (an order not yet confirmed)
    // never counts.
    QString orderStatuses;

    bool complete() const { return !database.isEmpty() && !user.isEmpty() && (!host.isEmpty() || !socket.isEmpty()); }
    // The key of the password in the secret store: "user@host:port/database" (socket instead of
    // host and port when one is set).
    QString secretKey() const;
    // The driver's connect options (socket, TLS, time limits).
    QString connectOptions() const;

    static ShopSettings load();
    void save() const;
};

// The store of the shop's password: the program installs its provider (the keyring, else the
// secrets file), opened the first time a password is needed.
void setShopSecretStore(std::function<platform::SecretStore*()> provider);
platform::SecretStore* shopSecretStore();
// Opens the shop of the saved settings with the stored password.
class ShopConnection;
ShopConnection openSavedShop();

// A failed statement or connection; the text is the database's own error.
class ShopError : public std::runtime_error {
public:
    // `message` is the server's text; `code` its error number where the server gave one.
    explicit ShopError(const QString& message, const QString& code = QString())
        : std::runtime_error(message.toStdString()), code_(code)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    const QString& code() const { return code_; }
    // The server refused to add a column that the table has already (MySQL's error 1060).
    bool isDuplicateColumn() const { return code_ == QLatin1String("1060"); }

private:
    QString code_;
};

class ShopConnection {
public:
    // Opens the connection; throws ShopError when it cannot be made.
    ShopConnection(const ShopSettings& settings, const QString& password);
    // The password from the secret store under the settings' key (empty when none is stored).
    static ShopConnection fromStore(const ShopSettings& settings, platform::SecretStore& store);
    ShopConnection(ShopConnection&& other) noexcept;
    ShopConnection& operator=(ShopConnection&&) = delete;
    ~ShopConnection();

    // A read: the statement prepared with `binds` in order; positioned before the first row.
    QSqlQuery run(const QString& sql, const QVariantList& binds = {});
    // A write; gives the number of rows it changed.
    int execute(const QString& sql, const QVariantList& binds = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    void begin();
    void commit();
    void rollback() noexcept;

    // The last statement run (its text with "?" marks), for the screen's query detail.
    const QString& lastStatement() const { return lastStatement_; }

private:
    QString name_;
    QString lastStatement_;
};

// One unit of writes: committed by commit(), rolled back when it goes out of scope otherwise.
// (Tables of the shop that are not transactional, MyISAM ones, keep what was written.)
class ShopTransaction {
public:
    explicit ShopTransaction(ShopConnection& shop) : shop_(shop) { shop_.begin(); }
    ~ShopTransaction()
    {
        if (!done_)
            shop_.rollback();
    }
    ShopTransaction(const ShopTransaction&) = delete;
    ShopTransaction& operator=(const ShopTransaction&) = delete;
    void commit()
    {
        shop_.commit();
        done_ = true;
    }

private:
    ShopConnection& shop_;
    bool done_ = false;
};

// The three link columns of oc_product (variant key, stock code, colour), one statement each, in
// this order; a column that already exists stops it with the database's error.
void addProductLinkColumns(ShopConnection& shop);
// VK_FATURANO of oc_order, then VK_CARIKODU of oc_customer.
void addOrderLinkColumns(ShopConnection& shop);
// The same columns, each only when the shop lacks it: what the send pass and the order receipt
// add themselves before they go on.
void addMissingProductLinkColumns(ShopConnection& shop);
void addMissingOrderLinkColumns(ShopConnection& shop);
// Whether a table of the shop has a column (for showing which link columns are there).
bool shopHasColumn(ShopConnection& shop, const QString& table, const QString& column);

} // namespace webshop
