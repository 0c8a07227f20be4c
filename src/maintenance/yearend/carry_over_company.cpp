#include "maintenance/yearend/carry_over_company.h"

#include <QDir>
#include <QFileInfo>

#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "accounts/balance_arithmetic.h"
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
    return makeCarryOverCompany(request, NewFolderFill{}, probe);
}

qint64 makeCarryOverCompany(const NewCompanyRequest& request, const NewFolderFill& fill, const CarryOverStepProbe& probe)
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
        if (fill) {
            db::Database company = db::Database::open(newFolder);
            company.setInUseMark(false);  // the copy of a company in use; nobody works on this one yet
            db::Transaction transaction(company);
            fill(company);
            if (probe)
                probe("fill");
            transaction.commit();
        }

        const db::Database database = db::Database::open(request.dataRoot);
        db::Transaction transaction(database);
        db::Query insert(database, QStringLiteral("INSERT INTO isyeri (KODU, ADI) VALUES (?, ?)"));
        insert.addBindValue(request.newCode);
        insert.addBindValue(request.newName.left(kLongestCompanyName));
        insert.exec();
        key = insert.lastInsertId();
        if (fill) {
            db::runStatement(database, QStringLiteral("UPDATE isyeri SET ALPHA5 = ? WHERE KODU = ?"),
                             {QString::fromUtf8(kCarryOverMarker), request.oldCode});
            db::runStatement(database, QStringLiteral("UPDATE aktif SET KODU = ?, AKTIFISYERINO = ?"),
                             {request.newCode, key});
        }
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

namespace {

void emptyTables(const db::Database& company, std::initializer_list<const char*> tables, bool restartCounter)
{
    for (const char* name : tables) {
        const QString table = QString::fromLatin1(name);
        if (!company.hasTable(table))
            continue;
        db::runStatement(company, QStringLiteral("DELETE FROM \"%1\"").arg(table), {});
        bool counters = false;
        db::walkRows(company, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"),
                     {}, [&counters](const db::RowReader&) { counters = true; });
        if (restartCounter && counters)  // as the template's empty table: numbers start again
            db::runStatement(company, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table});
    }
}

void carryBalances(const db::Database& company)
{
    QString own;
    db::walkRows(company, QStringLiteral("SELECT KPBSIMGE FROM i_ayar LIMIT 1"), {},
                 [&own](const db::RowReader& r) { own = r.text(0); });
    struct Row {
        qint64 rowid;
        double debit;
        double credit;
    };
    std::vector<Row> rows;
    db::walkRows(company, QStringLiteral("SELECT rowid, TOPLAM_BORC, TOPLAM_ALACAK FROM bakiye"), {},
                 [&rows](const db::RowReader& r) { rows.push_back({r.integer(0), r.number(1), r.number(2)}); });
    const QString update = QStringLiteral(
        "UPDATE bakiye SET DEVIR_BORC = ?, DEVIR_ALACAK = ?, DEVIR_BAKIYE = ?, DEVIR_BAKIYETUR = ?, "
        "HAREKET_BORC = 0, HAREKET_ALACAK = 0, HAREKET_BAKIYE = 0, HAREKET_BAKIYETUR = ?, "
        "TOPLAM_BORC = ?, TOPLAM_ALACAK = ?, TOPLAM_BAKIYE = ?, TOPLAM_BAKIYETUR = ?, "
        "BORC_BAKIYESI_LIMITI = COALESCE(BORC_BAKIYESI_LIMITI, 0), "
        "ALACAK_BAKIYESI_LIMITI = COALESCE(ALACAK_BAKIYESI_LIMITI, 0) WHERE rowid = ?");
    const QString none = accounts::balanceOf(0, 0).word;
    for (const Row& row : rows) {
        const accounts::Balance net = accounts::balanceOf(row.debit, row.credit);
        const double debit = row.debit > row.credit ? net.amount : 0.0;
        const double credit = row.credit > row.debit ? net.amount : 0.0;
        db::runStatement(company, update,
                         {debit, credit, net.amount, net.word, none, debit, credit, net.amount, net.word, row.rowid});
    }
    // A foreign row left without any amount and without limit use is not kept (as the balance rows' rules do).
    db::runStatement(company,
                     QStringLiteral("DELETE FROM bakiye WHERE COALESCE(PARASIMGE, '') <> ? AND DEVIR_BORC = 0 "
                                    "AND DEVIR_ALACAK = 0 AND COALESCE(LIMIT_KULLAN, 0) = 0"),
                     {own});
}

void carryStock(const db::Database& company)
{
    db::runStatement(company, QStringLiteral(
        "UPDATE stok SET DEV_MIKTAR = KALAN_MIKTAR, HRKT_GIREN = 0, HRKT_CIKAN = 0, "
        "BIRIM2_DEV_MIKTAR = BIRIM2_KALAN_MIKTAR, BIRIM2_HRKT_GIREN = 0, BIRIM2_HRKT_CIKAN = 0"), {});
    db::runStatement(company, QStringLiteral(
        "UPDATE sh_bky SET DEV_MIKTAR = KALAN_MIKTAR, BIRIM2_DEV_MIKTAR = BIRIM2_KALAN_MIKTAR, TOPGIREN = 0, "
        "TOPCIKAN = 0, TOPGIRISTUTARI = 0, TOPCIKISTUTARI = 0, MIKTAR_BRUT_GIREN = 0, MIKTAR_BRUT_CIKAN = 0, "
        "BIRIM2_MIKTARI_GIREN = 0, BIRIM2_MIKTARI_CIKAN = 0"), {});
}

} // namespace

qint64 carryOverWithoutCriteria(const NewCompanyRequest& request, const CarryOverStepProbe& probe)
{
    return makeCarryOverCompany(
        request,
        [&probe](const db::Database& company) {
            carryBalances(company);
            if (probe)
                probe("balances");
            carryStock(company);
            if (probe)
                probe("stock");
            emptyTables(company, {"taksit", "t_hrkt", "uretim", "u_hrkt", "dvz_dty", "ch_tmp"}, false);
            emptyTables(company, {"c_hrkt", "s_hrkt", "fatura", "f_hrkt"}, true);
        },
        probe);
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
