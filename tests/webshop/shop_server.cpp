/*
 * Runs a private MariaDB server as a child process and hands out copies of an OpenCart database on
 * it. The first call of instance() does the slow work: it creates a data directory, launches the
 * daemon, waits until it answers SQL, then fills oc_template from the schema file. Later calls of
 * freshShop() only copy that template through admin(), which runs the command-line client once per
 * call. A failed start leaves its cause in reason_, and installed_ tells a missing program from a
 * broken start. The server and its folder go when the test environment is torn down.
 */
#include "shop_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace kvtest {

namespace {

// Searches PATH first, then fixed folders, since server programs often sit in an sbin folder that
// an ordinary user's PATH lacks. Returns an empty string when the name is found in neither.
QString findProgram(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/sbin")});
    return found;
}

// Takes the effective user, the one the child processes act as; USER is only the fallback when the
// user database has no entry for that id.
QString currentUser()
{
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString schemaFile()
{
    return QStringLiteral(KALVEROS_PEERS_DIR "/opencart/opencart-3.0.3.9.sql");
}

// Stops the server when the test program ends (before the application goes).
class StopAtEnd : public ::testing::Environment {
public:
    void TearDown() override { ShopServer::instance().stop(); }
};

} // namespace

ShopServer& ShopServer::instance()
{
    // The static's initializer runs once, so the server is started and the teardown hook
    // registered a single time. The hook is registered even after a failed start, where another
    // stop() does no harm. GoogleTest owns the hook object.
    static ShopServer* server = [] {
        auto* s = new ShopServer;
        ::testing::AddGlobalTestEnvironment(new StopAtEnd);
        return s;
    }();
    return *server;
}

ShopServer::ShopServer()
{
    available_ = start();
    if (!available_)
        stop();
}

ShopServer::~ShopServer()
{
    stop();
}

// May be called repeatedly: the first call resets server_, so later ones skip the shutdown. The
// process gets 15 seconds to end in order, then is killed; it has to be gone before its data
// folder is removed.
void ShopServer::stop()
{
    if (server_) {
        server_->terminate();
        if (!server_->waitForFinished(15000)) {
            server_->kill();
            server_->waitForFinished(5000);
        }
        server_.reset();
    }
    // The server lives for the whole test program and is never destroyed: its folder goes here.
    dir_.remove();
}

// Each step needs the one before it: data directory, daemon, account and template database,
// schema. On failure it sets reason_ and returns false, and the constructor then calls stop() to
// clear up what was begun.
bool ShopServer::start()
{
    const QString daemon = findProgram(QStringLiteral("mariadbd"));
    const QString installDb = findProgram(QStringLiteral("mariadb-install-db"));
    const QString client = findProgram(QStringLiteral("mariadb"));
    if (daemon.isEmpty() || installDb.isEmpty() || client.isEmpty()) {
        // Only this branch clears installed_, so tests skip here, while every later failure makes
        // them fail.
        installed_ = false;
        reason_ = QStringLiteral("MariaDB server is not installed (mariadbd, mariadb-install-db, mariadb; Debian "
                                 "package mariadb-server): the web-shop tests against the shop database are skipped");
        return false;
    }
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder for the MariaDB server");
        return false;
    }
    const QString data = dir_.filePath(QStringLiteral("data"));
    // The name is kept short because the path of a Unix socket is limited to roughly a hundred
    // bytes, temporary folder included.
    socket_ = dir_.filePath(QStringLiteral("s.sock"));
    // Installer, daemon and client all get this same name, because socket authentication compares
    // the database account with the operating system user that connects.
    adminUser_ = currentUser();
    const QString userArg = QStringLiteral("--user=") + adminUser_;
    // The server's temporary files in our own folder: servers of test programs that run at the
    // same time must not meet in /tmp.
    const QString tmp = dir_.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    const QString tmpArg = QStringLiteral("--tmpdir=") + tmp;
    // A small redo log: the default preallocates 96 MB for each server, and several test programs'
    // servers run at once.
    const QString logSizeArg = QStringLiteral("--innodb-log-file-size=4M");

    QProcess install;
    install.start(installDb,
                  {QStringLiteral("--no-defaults"), userArg, QStringLiteral("--datadir=") + data,
                   QStringLiteral("--auth-root-authentication-method=socket"), QStringLiteral("--skip-test-db"), tmpArg,
                   logSizeArg});
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        reason_ =
            QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
        return false;
    }
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::MergedChannels);
    // Output goes to a file, so no pipe has to be drained while the server runs, and the log can
    // be quoted if it never answers.
    server_->setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")));
    // Durability is traded for speed: without the doublewrite buffer and a log flush at each
    // commit a crash could lose data, which is acceptable for a folder thrown away at the end.
    server_->start(daemon,
                   {QStringLiteral("--no-defaults"), userArg, QStringLiteral("--datadir=") + data,
                    QStringLiteral("--socket=") + socket_, QStringLiteral("--skip-networking"), tmpArg,
                    QStringLiteral("--pid-file=") + dir_.filePath(QStringLiteral("server.pid")),
                    QStringLiteral("--innodb-buffer-pool-size=16M"), logSizeArg,
                    QStringLiteral("--innodb-flush-log-at-trx-commit=0"), QStringLiteral("--skip-innodb-doublewrite"),
                    QStringLiteral("--skip-log-bin"), QStringLiteral("--character-set-server=utf8mb4")});
    if (!server_->waitForStarted(10000)) {
        reason_ = QStringLiteral("mariadbd did not start");
        return false;
    }
    const QDeadlineTimer deadline(60000);
    bool up = false;
    while (!deadline.hasExpired() && server_->state() == QProcess::Running) {
        // A launched process is not yet a ready one. The cheap file check avoids spawning a client
        // too early, and SELECT 1 proves that logins work. Failed tries stay silent because
        // available_ is still false.
        if (QFileInfo::exists(socket_) && admin(QString(), QStringLiteral("SELECT 1"))) {
            up = true;
            break;
        }
        QThread::msleep(100);
    }
    if (!up) {
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        reason_ = QStringLiteral("mariadbd did not answer: ") + QString::fromLocal8Bit(log.readAll().right(2000));
        return false;
    }
    // Backslashes must be doubled before quotes are escaped: a'\b becomes a'\\b, then a\'\\b. In
    // the other order the backslash added for the quote would itself be doubled, and the quote
    // would end the SQL string.
    if (!admin(QString(),
               QStringLiteral("CREATE DATABASE oc_template; "
                              "CREATE USER 'kalveros'@'localhost' IDENTIFIED BY '%1'; "
                              "GRANT ALL ON *.* TO 'kalveros'@'localhost';")
                   .arg(QString(password())
                            .replace(QLatin1String("\\"), QLatin1String("\\\\"))
                            .replace(QLatin1String("'"), QLatin1String("\\'"))))) {
        reason_ = QStringLiteral("the template database could not be made");
        return false;
    }
    QProcess load;
    load.setStandardInputFile(schemaFile());
    load.start(client,
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket_,
                QStringLiteral("--user=") + adminUser_, QStringLiteral("oc_template")});
    if (!load.waitForFinished(120000) || load.exitCode() != 0) {
        reason_ =
            QStringLiteral("OpenCart's schema did not load: ") + QString::fromLocal8Bit(load.readAllStandardError());
        return false;
    }
    return true;
}

bool ShopServer::admin(const QString& database, const QString& sql, QString* output)
{
    QProcess client;
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket_,
                     QStringLiteral("--user=") + adminUser_,
                     // The statements are UTF-8 whatever the locale says (the client would take
                     // Latin-1 under a C locale and store every Turkish letter twice-encoded).
                     QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--batch"),
                     QStringLiteral("--skip-column-names"), QStringLiteral("-e"), sql};
    if (!database.isEmpty())
        args << database;
    client.start(findProgram(QStringLiteral("mariadb")), args);
    if (!client.waitForFinished(60000) || client.exitCode() != 0) {
        // During start() available_ is still false, so errors are only returned; afterwards they
        // also fail the running test. On failure output is left untouched.
        if (available_)
            ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n" << client.readAllStandardError().toStdString();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(client.readAllStandardOutput());
    return true;
}

webshop::ShopSettings ShopServer::freshShop()
{
    // The counter is raised first, so the names run oc_1, oc_2 and so on, and no two calls share a
    // database.
    const QString name = QStringLiteral("oc_%1").arg(++databases_);
    QString tables;
    admin(QStringLiteral("oc_template"), QStringLiteral("SHOW TABLES"), &tables);
    QString sql = QStringLiteral("CREATE DATABASE %1; ").arg(name);
    // The client prints one table name per line with no heading. LIKE copies columns and indexes
    // but no rows, hence the INSERT after it. All statements are gathered so that a single client
    // run makes the whole copy.
    for (const QString& table : tables.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        sql +=
            QStringLiteral("CREATE TABLE %1.%2 LIKE oc_template.%2; INSERT INTO %1.%2 SELECT * FROM oc_template.%2; ")
                .arg(name, table.trimmed());
    admin(QString(), sql);
    webshop::ShopSettings s;
    s.socket = socket_;
    // Matches the host part of the account made in start(). The password is not filled in here;
    // callers take it from password().
    s.host = QStringLiteral("localhost");
    s.database = name;
    s.user = QStringLiteral("kalveros");
    return s;
}

} // namespace kvtest
