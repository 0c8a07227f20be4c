/*
 * Wraps each keyring operation in a qtkeychain job and makes it synchronous through runJob. The
 * three operations share one pattern: build the job, run it, then judge its error code, with a
 * null job meaning that no answer was obtained. Failures leave a message in lastError_, which a
 * later success does not clear, so it is meaningful only right after a failed call.
 */
#include "platform/keychain_secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace platform {

namespace {

// Runs a keyring job in a local event loop until it finishes or the timeout passes. A job that
// finished stays with the caller; one that timed out is handed over to delete itself when it ends.
template <typename JobType>
std::unique_ptr<JobType> runJob(std::unique_ptr<JobType> job, std::chrono::milliseconds timeout)
{
    // An event loop cannot run without the application object. The null result is reported by
    // callers in the same way as a timeout.
    if (!QCoreApplication::instance())
        return nullptr;
    // The unique_ptr owns the job; if the job also deleted itself after finishing, it would be
    // destroyed twice.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    job->start();
    // Keyboard and mouse input is held back, but timers and other events are still delivered, so
    // other code of this thread can run while the caller waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The lambda refers to locals of this call, so it is cut off before the job outlives them.
        // Ownership is then released rather than destroying a job that is still running.
        QObject::disconnect(job.get(), nullptr, &loop, nullptr);
        job.release()->setAutoDelete(true);
        return nullptr;
    }
    return job;
}

QString reasonOf(const QKeychain::Job* job)
{
    if (!job)
        return QStringLiteral("anahtarlık zamanında yanıt vermedi");
    switch (job->error()) {
    case QKeychain::AccessDeniedByUser: return QStringLiteral("erişime izin verilmedi");
    case QKeychain::AccessDenied: return QStringLiteral("erişim reddedildi");
    case QKeychain::NoBackendAvailable: return QStringLiteral("anahtarlık hizmeti yok");
    case QKeychain::NotImplemented: return QStringLiteral("bu sistemde desteklenmiyor");
    case QKeychain::CouldNotDeleteEntry: return QStringLiteral("kayıt silinemedi");
    default: break;
    }
    return job->errorString().isEmpty() ? QStringLiteral("bilinmeyen hata") : job->errorString();
}

QString failure(const QString& what, const QString& service, const QString& key, const QKeychain::Job* job)
{
    // The arg overload with several strings substitutes them in one pass, so a "%1" inside a
    // service or key name is left as it is.
    return QStringLiteral("%1 (%2 / %3): %4").arg(what, service, key, reasonOf(job));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(std::chrono::milliseconds timeout) : timeout_(timeout)
{
}

QString KeychainSecretStore::lastError() const
{
    return lastError_;
}

SecretReadResult KeychainSecretStore::read(const QString& service, const QString& key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service);
    job->setKey(key);
    job = runJob(std::move(job), timeout_);
    if (job && job->error() == QKeychain::NoError)
        return {SecretStatus::Ok, job->textData()};
    // A missing entry is a valid answer and not a failure, so lastError_ stays untouched.
    if (job && job->error() == QKeychain::EntryNotFound)
        return {SecretStatus::NotFound, {}};
    lastError_ = failure(QStringLiteral("Gizli bilgi anahtarlıktan okunamadı"), service, key, job.get());
    return {SecretStatus::Failed, {}};
}

bool KeychainSecretStore::write(const QString& service, const QString& key, const QString& secret)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service);
    job->setKey(key);
    job->setTextData(secret);
    job = runJob(std::move(job), timeout_);
    if (job && job->error() == QKeychain::NoError)
        return true;
    lastError_ = failure(QStringLiteral("Gizli bilgi anahtarlığa yazılamadı"), service, key, job.get());
    return false;
}

bool KeychainSecretStore::remove(const QString& service, const QString& key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service);
    job->setKey(key);
    job = runJob(std::move(job), timeout_);
    // An entry that does not exist counts as removed, so removing twice succeeds both times.
    if (job && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound))
        return true;
    lastError_ = failure(QStringLiteral("Gizli bilgi anahtarlıktan silinemedi"), service, key, job.get());
    return false;
}

} // namespace platform
