#include "maintenance/yearend/carry_over_company.h"

#include <QDir>
#include <QFileInfo>

#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "maintenance/backup/backup_names.h"
#include "maintenance/backup/folder_copy.h"

namespace maintenance {

namespace {

constexpr int kLongestFolderName = 8;
constexpr int kLongestCompanyName = 50;

QString passingName(const QString& code)
{
    return QStringLiteral(".") + code + QStringLiteral(".devrediliyor");
}

} // namespace

std::optional<QString> carryOverFolderRefusal(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("İşyeri Verilerinin Tutulacağı Yeni Klasör Adını Girmediniz!");
    if (name.size() > kLongestFolderName)
        return QStringLiteral("Klasör adı en çok 8 karakter olabilir.");
    if (const auto refusal = typedFolderNameRefusal(name))
        return refusal;
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("\"") + name + QStringLiteral("\" Klasör İsmi Olarak Verilemez");
    return std::nullopt;
}

qint64 makeCarryOverCompany(const NewCompanyRequest& request, const CarryOverStepProbe& probe)
{
    if (const auto refusal = carryOverFolderRefusal(request.newCode))
        throw db::Error(*refusal);
    if (request.newName.trimmed().isEmpty())
        throw db::Error(QStringLiteral("Yeni İşyeri Adını Girmediniz!"));
    const QDir root(request.dataRoot);
    const QString oldFolder = root.filePath(request.oldCode);
    const QString newFolder = root.filePath(request.newCode);
    if (carryOverFolderRefusal(request.oldCode) || !QFileInfo(oldFolder).isDir())
        throw db::Error(QStringLiteral("İşyeri Bilgileri İçin Gerekli ") + QDir::toNativeSeparators(oldFolder)
                        + QStringLiteral(" Dizini Bulunamıyor!"));
    if (QFileInfo::exists(newFolder))
        throw db::Error(QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."));

    const QString passing = root.filePath(passingName(request.newCode));
    QDir(passing).removeRecursively();  // a leftover of an earlier run that stopped
    bool folderMade = false;
    qint64 key = 0;
    try {
        if (!QDir().mkpath(passing))
            throw db::Error(QDir::toNativeSeparators(newFolder) + QStringLiteral(" klasörü oluşturulamadı."));
        const FolderCopyResult copy = copyFolderFiles(oldFolder, passing);
        if (!copy.ok())
            throw db::Error(QStringLiteral("İşyeri klasörü kopyalanamadı: ") + copy.failures.front().file
                            + QStringLiteral(" (") + copy.failures.front().reason + QLatin1Char(')'));
        if (!QDir().rename(passing, newFolder))
            throw db::Error(QDir::toNativeSeparators(newFolder) + QStringLiteral(" klasörü oluşturulamadı."));
        folderMade = true;
        if (probe)
            probe("folder");

        const db::Database database = db::Database::open(request.dataRoot);
        db::Transaction transaction(database);
        db::Query insert(database, QStringLiteral("INSERT INTO isyeri (KODU, ADI) VALUES (?, ?)"));
        insert.addBindValue(request.newCode);
        insert.addBindValue(request.newName.left(kLongestCompanyName));
        insert.exec();
        key = insert.lastInsertId();
        if (probe)
            probe("row");
        transaction.commit();
    } catch (...) {
        QDir(passing).removeRecursively();
        if (folderMade)
            QDir(newFolder).removeRecursively();
        throw;
    }
    return key;
}

void removeCarryOverCompany(const QString& dataRoot, const QString& code, qint64 key)
{
    if (carryOverFolderRefusal(code))
        return;
    const db::Database database = db::Database::open(dataRoot);
    db::Query remove(database, QStringLiteral("DELETE FROM isyeri WHERE AUTO_ISYERINO = ? AND KODU = ?"));
    remove.addBindValue(key);
    remove.addBindValue(code);
    remove.exec();
    QDir(QDir(dataRoot).filePath(code)).removeRecursively();
}

} // namespace maintenance
