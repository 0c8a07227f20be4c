/*
 * Keeps one named Qt database connection open per ShopConnection object and funnels its SQL
 * through run(), which execute() and scalar() wrap. Settings are loaded from an INI file and the
 * password is fetched from a secret store under a key built from those settings; the constructor
 * then opens the connection, checks encryption and fixes the session modes before a caller can run
 * a statement. Failures of the driver or server surface as ShopError, except in rollback(). The
 * free functions at the end use the same calls to look for and add the link columns.
 */
#include "webshop/shop_connection.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <atomic>

#include "platform/secret_store.h"

namespace webshop {

namespace {

// load() and save() both go through here, so they meet in the same per-user file "ayarlar" of the
// organisation. A different fallback name would make installations without an organisation name
// lose sight of their saved settings.
QSettings programSettings()
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("kalveros");
    return QSettings(QSettings::IniFormat, QSettings::UserScope, organisation, QStringLiteral("ayarlar"));
}

// Tries the server's own text first, then Qt's combined text, then a fixed sentence, so a
// ShopError built from it never carries an empty message.
QString errorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Bilinmeyen veritabanı hatası");
    return text;
}

// Option values of the driver are separated by ";": a path that holds one cannot be passed.
void addOption(QStringList& options, const QString& name, const QString& value)
{
    if (value.contains(QLatin1Char(';')))
        throw ShopError(QStringLiteral("Bağlantı ayarı \"%1\" noktalı virgül içeremez: %2").arg(name, value));
    options << name + QLatin1Char('=') + value;
}

} // namespace

// With user "shop", host "localhost", port 3306 and database "oc" the key is
// "shop@localhost:3306/oc". Changing any of these parts points to another entry, so a password
// stored under the old key is no longer found.
QString ShopSettings::secretKey() const
{
    const QString where = socket.isEmpty() ? host + QLatin1Char(':') + QString::number(port) : socket;
    return user + QLatin1Char('@') + where + QLatin1Char('/') + database;
}

QString ShopSettings::connectOptions() const
{
    QStringList options;
    if (!socket.isEmpty())
        addOption(options, QStringLiteral("UNIX_SOCKET"), socket);
    // The send screen's statements may run long on a big shop: 3000 s each way, for every screen
    // of the exchange (they share the one connection setting).
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10") << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=3000")
            << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=3000");
    if (tls) {
        // The system's authorities unless a file of them is named.
        if (!tlsCa.isEmpty())
            addOption(options, QStringLiteral("SSL_CA"), tlsCa);
        else
            addOption(options, QStringLiteral("SSL_CAPATH"), QStringLiteral("/etc/ssl/certs"));
        if (!tlsCert.isEmpty())
            addOption(options, QStringLiteral("SSL_CERT"), tlsCert);
        if (!tlsKey.isEmpty())
            addOption(options, QStringLiteral("SSL_KEY"), tlsKey);
    }
    return options.join(QLatin1Char(';'));
}

// The defaults come from the member initialisers of ShopSettings and apply only where a key is
// missing from the file. The key names must stay the same as those in save().
ShopSettings ShopSettings::load()
{
    QSettings settings = programSettings();
    settings.beginGroup(QStringLiteral("OpenCart"));
    ShopSettings s;
    s.host = settings.value(QStringLiteral("Sunucu"), s.host).toString();
    s.port = settings.value(QStringLiteral("Port"), s.port).toInt();
    s.socket = settings.value(QStringLiteral("Soket"), s.socket).toString();
    s.database = settings.value(QStringLiteral("Veritabani"), s.database).toString();
    s.user = settings.value(QStringLiteral("Kullanici"), s.user).toString();
    s.tls = settings.value(QStringLiteral("TLS"), s.tls).toBool();
    s.tlsCa = settings.value(QStringLiteral("TLS_CA"), s.tlsCa).toString();
    s.tlsCert = settings.value(QStringLiteral("TLS_Sertifika"), s.tlsCert).toString();
    s.tlsKey = settings.value(QStringLiteral("TLS_Anahtar"), s.tlsKey).toString();
    s.orderStatuses = settings.value(QStringLiteral("Siparis_Durumlari"), s.orderStatuses).toString();
    return s;
}

void ShopSettings::save() const
{
    QSettings settings = programSettings();
    settings.beginGroup(QStringLiteral("OpenCart"));
    settings.setValue(QStringLiteral("Sunucu"), host);
    settings.setValue(QStringLiteral("Port"), port);
    settings.setValue(QStringLiteral("Soket"), socket);
    settings.setValue(QStringLiteral("Veritabani"), database);
    settings.setValue(QStringLiteral("Kullanici"), user);
    settings.setValue(QStringLiteral("TLS"), tls);
    settings.setValue(QStringLiteral("TLS_CA"), tlsCa);
    settings.setValue(QStringLiteral("TLS_Sertifika"), tlsCert);
    settings.setValue(QStringLiteral("TLS_Anahtar"), tlsKey);
    settings.setValue(QStringLiteral("Siparis_Durumlari"), orderStatuses);
}

ShopConnection::ShopConnection(const ShopSettings& settings, const QString& password)
{
    // Qt keeps connections in one process-wide registry, and adding a name that exists replaces
    // the earlier connection. The counter gives each object its own name, starting with
    // "webshop-1", also when objects are made on several threads.
    static std::atomic<int> counter{0};
    name_ = QStringLiteral("webshop-%1").arg(++counter);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        throw ShopError(QStringLiteral("MySQL sürücüsü (QMYSQL) bulunamadı."));
    if (!settings.complete())
        throw ShopError(QStringLiteral("Sanal mağaza bağlantı ayarları eksik (sunucu, veritabanı, kullanıcı)."));
    // Built before the connection is registered: connectOptions() throws on a path with a
    // semicolon, and at this point there is nothing to remove yet.
    const QString options = settings.connectOptions();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        db.setPassword(password);
        db.setConnectOptions(options);
        if (!db.open()) {
            const QString text = errorText(db.lastError());
            // The handle has to let go before removeDatabase(), which otherwise warns that the
            // connection is still in use. The error text is read first because it comes from that
            // handle.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            name_.clear();
            throw ShopError(text);
        }
    }
    // The destructor does not run for an object whose constructor throws, so the handler below
    // must close and unregister the connection itself before passing the error on.
    try {
        // An encrypted connection that was asked for and not made is no connection.
        if (settings.tls) {
            // The row holds the variable's name and its value; an empty value in the second column
            // means the session is not encrypted.
            QSqlQuery cipher = run(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
            if (!cipher.next() || cipher.value(1).toString().isEmpty())
                throw ShopError(QStringLiteral("Şifreli (TLS) bağlantı kurulamadı: sunucu şifreli bağlantı sunmuyor."));
        }
        // As the shop software itself runs: columns a statement leaves out take their defaults.
        execute(QStringLiteral("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION'"));
        execute(QStringLiteral("SET NAMES utf8mb4"));
    } catch (...) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
        throw;
    }
}

// Only a failed read of the store stops here. Any other status but Ok goes on with an empty
// password and leaves it to the server to accept or refuse it.
ShopConnection ShopConnection::fromStore(const ShopSettings& settings, platform::SecretStore& store)
{
    const platform::SecretReadResult read = store.read(QString::fromLatin1(kShopSecretService), settings.secretKey());
    if (read.status == platform::SecretStatus::Failed)
        throw ShopError(store.lastError());
    return ShopConnection(settings, read.status == platform::SecretStatus::Ok ? read.secret : QString());
}

// The name stands for ownership of the connection. Clearing it in the source makes that object's
// destructor return early instead of closing the connection now held here.
ShopConnection::ShopConnection(ShopConnection&& other) noexcept
    : name_(std::move(other.name_)), lastStatement_(std::move(other.lastStatement_))
{
    other.name_.clear();
}

ShopConnection::~ShopConnection()
{
    if (name_.isEmpty())
        return;
    {
        // The inner block ends the handle's life before removeDatabase() is called. Queries
        // returned by run() should be gone by then too, as they also keep the connection in use.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery ShopConnection::run(const QString& sql, const QVariantList& binds)
{
    // Recorded before preparing, so a statement the server refuses can still be shown.
    lastStatement_ = sql;
    // The false argument keeps Qt from reopening a closed connection, which would come back
    // without the session settings made in the constructor.
    QSqlQuery query(QSqlDatabase::database(name_, false));
    // Must be set before exec(); callers can then only step forward through the rows, with no
    // going back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw ShopError(errorText(query.lastError()), query.lastError().nativeErrorCode());
    // The shop's text columns are NOT NULL: an empty text goes as "", never as NULL.
    for (const QVariant& value : binds) {
        // Only null strings are replaced. A QVariant without a value, or a null of another type,
        // is bound as it is and can still reach the shop as NULL.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QVariant(QStringLiteral("")));
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        throw ShopError(errorText(query.lastError()), query.lastError().nativeErrorCode());
    return query;
}

// The count is Qt's numRowsAffected(), which is -1 when it cannot be determined.
int ShopConnection::execute(const QString& sql, const QVariantList& binds)
{
    QSqlQuery query = run(sql, binds);
    return query.numRowsAffected();
}

// A first row whose column is NULL, such as MAX() over an empty table, gives a valid but null
// QVariant, unlike the invalid one for no row. Both turn into 0 with toInt().
QVariant ShopConnection::scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery query = run(sql, binds);
    if (!query.next())
        return {};
    return query.value(0);
}

// Transactions do not nest: in MySQL, starting a second one on the same connection commits the
// first.
void ShopConnection::begin()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.transaction())
        throw ShopError(errorText(db.lastError()));
}

void ShopConnection::commit()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.commit())
        throw ShopError(errorText(db.lastError()));
}

// The result is ignored because ShopTransaction calls this from its destructor, where an exception
// would end the program. It also runs there after a commit that threw.
void ShopConnection::rollback() noexcept
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.rollback();
}

namespace {
// A function-local static exists from its first use, so a provider can be installed at any point
// of start-up. Returning a reference lets the setter replace it.
std::function<platform::SecretStore*()>& storeProvider()
{
    static std::function<platform::SecretStore*()> p;
    return p;
}
} // namespace

void setShopSecretStore(std::function<platform::SecretStore*()> provider)
{
    storeProvider() = std::move(provider);
}

platform::SecretStore* shopSecretStore()
{
    // The first pair of parentheses fetches the holder, the second calls the provider in it.
    // Without a provider the result is null, and openSavedShop() then connects with an empty
    // password.
    return storeProvider() ? storeProvider()() : nullptr;
}

ShopConnection openSavedShop()
{
    const ShopSettings settings = ShopSettings::load();
    platform::SecretStore* store = shopSecretStore();
    if (!store)
        return ShopConnection(settings, QString());
    return ShopConnection::fromStore(settings, *store);
}

// MySQL commits implicitly at each ALTER TABLE, so columns added before a failing statement stay,
// and calling this inside a ShopTransaction would end that transaction early.
void addProductLinkColumns(ShopConnection& shop)
{
    shop.execute(QStringLiteral("ALTER TABLE oc_product ADD VK_WEB_STOKKODU varchar(50)"));
    shop.execute(QStringLiteral("ALTER TABLE oc_product ADD VK_STOKKODU varchar(30)"));
    shop.execute(QStringLiteral("ALTER TABLE oc_product ADD VK_RENK varchar(30)"));
}

void addOrderLinkColumns(ShopConnection& shop)
{
    shop.execute(QStringLiteral("ALTER TABLE oc_order ADD VK_FATURANO varchar(30)"));
    shop.execute(QStringLiteral("ALTER TABLE oc_customer ADD VK_CARIKODU varchar(30)"));
}

namespace {

struct LinkColumn {
    const char* table;
    const char* column;
    const char* type;
};

// Table and column names cannot be bound as values, so they are put into the SQL text; pass only
// constants here. Running it again changes nothing once the columns exist. The types repeat those
// of the two functions above and must be kept equal to them.
void addMissing(ShopConnection& shop, std::initializer_list<LinkColumn> columns)
{
    for (const LinkColumn& c : columns)
        if (!shopHasColumn(shop, QLatin1String(c.table), QLatin1String(c.column)))
            shop.execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                             .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.type)));
}

} // namespace

void addMissingProductLinkColumns(ShopConnection& shop)
{
    addMissing(shop, {{"oc_product", "VK_WEB_STOKKODU", "varchar(50)"},
                      {"oc_product", "VK_STOKKODU", "varchar(30)"},
                      {"oc_product", "VK_RENK", "varchar(30)"}});
}

void addMissingOrderLinkColumns(ShopConnection& shop)
{
    addMissing(shop, {{"oc_order", "VK_FATURANO", "varchar(30)"}, {"oc_customer", "VK_CARIKODU", "varchar(30)"}});
}

// DATABASE() limits the search to the connected shop, so a table of the same name in another
// database on the server does not count. A missing table also gives false.
bool shopHasColumn(ShopConnection& shop, const QString& table, const QString& column)
{
    const QVariant n =
        shop.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                    {table, column});
    return n.toInt() > 0;
}

} // namespace webshop
