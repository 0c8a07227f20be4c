#include "maintenance/yearend/carry_over_company.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <map>

#include "core/settings/company_settings.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "accounts/balance_arithmetic.h"
#include "db/transaction.h"
#include "maintenance/backup/backup_names.h"
#include "maintenance/backup/folder_copy.h"
#include "maintenance/yearend/carried_database.h"
#include "maintenance/yearend/interrupted_carry_over.h"
#include "ui/progress.h"

namespace maintenance {

namespace {

constexpr int kLongestFolderName = 8;
constexpr int kLongestCompanyName = 50;

// The run's stages in the program's progress window (out of 100). A failure of the window itself
// never stops the run. Labels that name one account after another are shown at most every 100 ms.
class Stages {
public:
    Stages() : run_(QString(), 100, 0) { clock_.start(); }

    void operator()(int position, const QString& text)
    {
        try {
            run_.target().setPosition(position);
            run_.setLabel(text);
            run_.target().show();
        } catch (const std::exception&) {
        }
        clock_.restart();
    }
    // A label of the running stage that may be skipped when the last one is too recent.
    void often(int position, const QString& text)
    {
        if (clock_.elapsed() >= 100)
            (*this)(position, text);
    }

private:
    ui::ProgressRun run_;
    QElapsedTimer clock_;
};

void call(const CarryOverStepProbe& probe, const char* step)
{
    if (probe)
        probe(step);
}

// The staging folder's database, opened (in one transaction) only when a fill first writes to it:
// a carry-over whose rows all took their new values as they were copied never opens it.
class StagingDatabase {
public:
    explicit StagingDatabase(QString folder) : folder_(std::move(folder)) {}

    const db::Database& operator()()
    {
        if (!database_) {
            database_.emplace(db::Database::open(folder_));
            transaction_.emplace(*database_);
        }
        return *database_;
    }
    void commit()
    {
        if (transaction_)
            transaction_->commit();
    }

private:
    QString folder_;
    std::optional<db::Database> database_;
    std::optional<db::Transaction> transaction_; // ends before the database closes
};

// What a fill of the new company sees of the old one: the rows of the plan's snapshot query.
using SnapshotFill = std::function<void(StagingDatabase& newFolder, const std::vector<QVariantList>& snapshot)>;

qint64 makeCompany(const NewCompanyRequest& request, const CarriedDatabasePlan& plan, const SnapshotFill& fill,
                   const CarryOverStepProbe& probe, Stages* stages);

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

qint64 makeCarryOverCompany(const NewCompanyRequest& request, const NewFolderFill& fill,
                            const CarryOverStepProbe& probe)
{
    SnapshotFill snapshotFill;
    if (fill)
        snapshotFill = [&fill](StagingDatabase& company, const std::vector<QVariantList>&) { fill(company()); };
    return makeCompany(request, {}, snapshotFill, probe, nullptr);
}

namespace {

bool companyRowExists(const db::Database& root, const QString& code)
{
    bool found = false;
    db::walkRows(root, QStringLiteral("SELECT 1 FROM isyeri WHERE KODU = ? LIMIT 1"), {code},
                 [&found](const db::RowReader&) { found = true; });
    return found;
}

// The active company's row carries the company's name and contact lines, as making a company
// active copies them.
void makeActive(const db::Database& root, qint64 key)
{
    db::runStatement(root,
                     QStringLiteral("UPDATE aktif SET (AKTIFISYERINO, KODU, ADI, ALPHA7, TEL1, FAX, EMAIL, WEB, ADRES) = "
                                    "(SELECT AUTO_ISYERINO, KODU, ADI, ALPHA5, TEL1, FAX, EMAIL, WEB, ADRES FROM isyeri "
                                    "WHERE AUTO_ISYERINO = ?)"),
                     {key});
}

// The old company's plain files (pictures, settings files) beside its database, into the staging
// folder. The database itself is built by buildCarriedDatabase.
void copyPlainFiles(const QString& oldFolder, const QString& staging)
{
    const QDir from(oldFolder);
    const QDir to(staging);
    for (const QString& name : filesToCopy(oldFolder)) {
        if (name == QLatin1String(db::Database::kFileName))
            continue;
        if (!QFile::copy(from.filePath(name), to.filePath(name)))
            throw db::Error(QStringLiteral("İşyeri klasörü kopyalanamadı: ") + QDir::toNativeSeparators(from.filePath(name)));
    }
}

// The new company is built whole in a staging folder and becomes a company in the last two steps:
// its row (with `aktif` and the old row's marker) in one transaction of the data root, then the
// folder's rename. A crash between the two is finished at the next start by
// settleInterruptedCarryOvers, a crash before them undone by it.
qint64 makeCompany(const NewCompanyRequest& request, const CarriedDatabasePlan& plan, const SnapshotFill& fill,
                   const CarryOverStepProbe& probe, Stages* stages)
{
    auto stage = [stages](int position, const char* text) {
        if (stages)
            (*stages)(position, QString::fromUtf8(text));
    };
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
    settleInterruptedCarryOvers(request.dataRoot);
    // A company row of that code without its folder would take the new folder as its own.
    if (QFileInfo::exists(newFolder) || companyRowExists(db::Database::open(request.dataRoot), request.newCode))
        throw db::Error(QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."));

    const QString staging = root.filePath(carryOverStagingName(request.newCode));
    QDir(staging).removeRecursively();
    qint64 key = 0;
    QVariant oldMarker;
    try {
        stage(1, "Yeni İşyeri Kaydınız Oluşturuluyor..");
        if (!QDir().mkpath(staging))
            throw db::Error(QDir::toNativeSeparators(newFolder) + QStringLiteral(" klasörü oluşturulamadı."));
        copyPlainFiles(oldFolder, staging);
        const QString databaseFile = QDir(staging).filePath(QLatin1String(db::Database::kFileName));
        const std::vector<QVariantList> snapshot =
            buildCarriedDatabase(QDir(oldFolder).filePath(QLatin1String(db::Database::kFileName)), databaseFile, plan);
        call(probe, "folder");
        stage(15, "Yeni İşyeriniz Çalışılan İşyeri Olarak Ayarlanıyor..");
        if (fill) {
            StagingDatabase company(staging);
            stage(20, "Dosya Transfer İşlemi Başarıyla Gerçekleştirildi..");
            fill(company, snapshot);
            call(probe, "fill");
            stage(100, "Hesap Devir İşlemi Başarıyla Gerçekleştirilmiştir.");
            stage(100, "İşlemler Kaydediliyor..");
            company.commit();
        } // the staging database is closed here: its log is in the file before the folder moves

        const db::Database database = db::Database::open(request.dataRoot);
        db::Transaction transaction(database);
        db::Query insert(database, QStringLiteral("INSERT INTO isyeri (KODU, ADI) VALUES (?, ?)"));
        insert.addBindValue(request.newCode);
        insert.addBindValue(request.newName.left(kLongestCompanyName));
        insert.exec();
        key = insert.lastInsertId();
        if (fill) {
            db::walkRows(database, QStringLiteral("SELECT ALPHA5 FROM isyeri WHERE KODU = ?"), {request.oldCode},
                         [&oldMarker](const db::RowReader& r) {
                             oldMarker = r.isNull(0) ? QVariant() : QVariant(r.text(0));
                         });
            db::runStatement(database, QStringLiteral("UPDATE isyeri SET ALPHA5 = ? WHERE KODU = ?"),
                             {QString::fromUtf8(kCarryOverMarker), request.oldCode});
            makeActive(database, key);
        }
        call(probe, "row");
        transaction.commit();
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    // From here the new company exists: a crash before the rename is finished by the next start.
    call(probe, "committed");
    if (!QDir().rename(staging, newFolder)) {
        // The row is written but the folder cannot take its name: both are taken back.
        const db::Database database = db::Database::open(request.dataRoot);
        db::Transaction transaction(database);
        db::runStatement(database, QStringLiteral("DELETE FROM isyeri WHERE AUTO_ISYERINO = ?"), {key});
        if (fill) {
            db::runStatement(database, QStringLiteral("UPDATE isyeri SET ALPHA5 = ? WHERE KODU = ?"),
                             {oldMarker, request.oldCode});
            qint64 oldKey = 0;
            db::walkRows(database, QStringLiteral("SELECT AUTO_ISYERINO FROM isyeri WHERE KODU = ?"),
                         {request.oldCode}, [&oldKey](const db::RowReader& r) { oldKey = r.integer(0); });
            makeActive(database, oldKey);
        }
        transaction.commit();
        QDir(staging).removeRecursively();
        throw db::Error(QDir::toNativeSeparators(newFolder) + QStringLiteral(" klasörü oluşturulamadı."));
    }
    return key;
}

QString ownSymbol(const db::Database& company)
{
    QString own;
    db::walkRows(company, QStringLiteral("SELECT KPBSIMGE FROM i_ayar LIMIT 1"), {},
                 [&own](const db::RowReader& r) { own = r.text(0); });
    return own;
}

// The words and totals of a balance row from its opening and movement pairs, as the balance rows'
// rules work them out.
struct BalanceRow {
    double devirBorc = 0, devirAlacak = 0, hareketBorc = 0, hareketAlacak = 0;
};

QVariantList balanceColumns(const BalanceRow& b)
{
    const accounts::Balance devir = accounts::balanceOf(b.devirBorc, b.devirAlacak);
    const accounts::Balance hareket = accounts::balanceOf(b.hareketBorc, b.hareketAlacak);
    const double borc = b.devirBorc + b.hareketBorc;
    const double alacak = b.devirAlacak + b.hareketAlacak;
    const accounts::Balance total = accounts::balanceOf(borc, alacak);
    return {b.devirBorc,    b.devirAlacak, devir.amount, devir.word, b.hareketBorc, b.hareketAlacak,
            hareket.amount, hareket.word,  borc,         alacak,     total.amount,  total.word};
}

const QString kBalanceColumns = QStringLiteral(
    "DEVIR_BORC = ?, DEVIR_ALACAK = ?, DEVIR_BAKIYE = ?, DEVIR_BAKIYETUR = ?, HAREKET_BORC = ?, HAREKET_ALACAK = ?, "
    "HAREKET_BAKIYE = ?, HAREKET_BAKIYETUR = ?, TOPLAM_BORC = ?, TOPLAM_ALACAK = ?, TOPLAM_BAKIYE = ?, "
    "TOPLAM_BAKIYETUR = ?, BORC_BAKIYESI_LIMITI = COALESCE(BORC_BAKIYESI_LIMITI, 0), "
    "ALACAK_BAKIYESI_LIMITI = COALESCE(ALACAK_BAKIYESI_LIMITI, 0)");

// Without a keeping criterion every balance row's totals become its opening value as the row is
// copied: DEVIR the totals netted to one side, HAREKET 0, the balances and their words again, the
// limits 0 when empty; a foreign row left at zero without limit use is not copied (as the balance
// rows' rules remove it), the own currency's row (?2) stays.
void carryAllBalances(TableCarry& balances)
{
    const QString debit = QStringLiteral("COALESCE(TOPLAM_BORC, 0)");
    const QString credit = QStringLiteral("COALESCE(TOPLAM_ALACAK, 0)");
    const QString openingDebit = QStringLiteral("max(%1 - %2, 0)").arg(debit, credit);
    const QString openingCredit = QStringLiteral("max(%2 - %1, 0)").arg(debit, credit);
    const QString amount = QStringLiteral("abs(%1 - %2)").arg(debit, credit);
    const QString word = QStringLiteral("CASE WHEN %2 > %1 THEN 'ALACAK' WHEN %1 > %2 THEN 'BORÇ' ELSE 'SIFIR' END")
                             .arg(debit, credit);
    const QString zero = QStringLiteral("0");
    balances.columns = {
        {QStringLiteral("DEVIR_BORC"), openingDebit},
        {QStringLiteral("DEVIR_ALACAK"), openingCredit},
        {QStringLiteral("DEVIR_BAKIYE"), amount},
        {QStringLiteral("DEVIR_BAKIYETUR"), word},
        {QStringLiteral("HAREKET_BORC"), zero},
        {QStringLiteral("HAREKET_ALACAK"), zero},
        {QStringLiteral("HAREKET_BAKIYE"), zero},
        {QStringLiteral("HAREKET_BAKIYETUR"), QStringLiteral("'SIFIR'")},
        {QStringLiteral("TOPLAM_BORC"), openingDebit},
        {QStringLiteral("TOPLAM_ALACAK"), openingCredit},
        {QStringLiteral("TOPLAM_BAKIYE"), amount},
        {QStringLiteral("TOPLAM_BAKIYETUR"), word},
        {QStringLiteral("BORC_BAKIYESI_LIMITI"), QStringLiteral("COALESCE(BORC_BAKIYESI_LIMITI, 0)")},
        {QStringLiteral("ALACAK_BAKIYESI_LIMITI"), QStringLiteral("COALESCE(ALACAK_BAKIYESI_LIMITI, 0)")},
    };
    balances.keptRows = QStringLiteral("NOT (COALESCE(PARASIMGE, '') <> ?2 AND %1 = %2 AND COALESCE(LIMIT_KULLAN, 0) = 0)")
                            .arg(debit, credit);
}

// The account movements that are carried into the opening balances (the others stay movements).
QString carriedCondition(const CarryOverCriteria& criteria)
{
    QStringList kept;
    if (criteria.keepChequesAndBonds)
        kept << QStringLiteral("substr(COALESCE(ISL_TUR, ''), 1, 3) = 'Çek'")
             << QStringLiteral("substr(COALESCE(ISL_TUR, ''), 1, 5) = 'Senet'");
    if (criteria.keepInstalments)
        kept << QStringLiteral("COALESCE(ISLENDIGI_YER, '') = 'T'");
    return QStringLiteral("NOT (") + kept.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

double zeroIfNegligible(double amount)
{
    return std::fabs(amount) < 1e-6 ? 0.0 : amount;
}

// The sums of the carried movements per account of `cari` and currency, from the old company.
struct Sums {
    double debit = 0, credit = 0;
};
using CarriedSums = std::map<qint64, std::map<QString, Sums>>; // account → currency → sums

QString carriedSumsQuery(const CarryOverCriteria& criteria)
{
    return QStringLiteral("SELECT CAST(CARINO AS INTEGER), COALESCE(H_PARABIRIMI, ''), "
                          "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                          "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) FROM eski.c_hrkt "
                          "WHERE CARINO IN (SELECT AUTO_CARINO FROM eski.cari) AND ")
        + carriedCondition(criteria) + QStringLiteral(" GROUP BY 1, 2");
}

CarriedSums carriedSums(const std::vector<QVariantList>& snapshot)
{
    CarriedSums sums;
    for (const QVariantList& row : snapshot)
        sums[row.at(0).toLongLong()][row.at(1).toString()] = {row.at(2).toDouble(), row.at(3).toDouble()};
    return sums;
}

// With a keeping criterion: per account of `cari` and currency, the carried movements' sums (those
// movements were not copied) go into the balance row.
void carryBalancesKeeping(const db::Database& company, const CarryOverCriteria& criteria, const CarriedSums& sums,
                          Stages* stages)
{
    const int position = criteria.keepChequesAndBonds && criteria.keepInstalments ? 25 : 30;
    const QString label = QStringLiteral(" Cari Hesapları Devrediliyor..");
    if (stages)
        (*stages)(position, label);

    struct Stored {
        qint64 rowid = 0;
        BalanceRow b;
    };
    std::map<std::pair<qint64, QString>, Stored> rows; // the first row of each account and currency
    db::walkRows(
        company,
        QStringLiteral("SELECT rowid, CAST(CARINO AS INTEGER), COALESCE(PARASIMGE, ''), DEVIR_BORC, DEVIR_ALACAK, "
                       "HAREKET_BORC, HAREKET_ALACAK FROM bakiye WHERE CARINO IS NOT NULL ORDER BY rowid"),
        {}, [&rows](const db::RowReader& r) {
            rows.try_emplace({r.integer(1), r.text(2)},
                             Stored{r.integer(0), {r.number(3), r.number(4), r.number(5), r.number(6)}});
        });

    const QString update = QStringLiteral("UPDATE bakiye SET ") + kBalanceColumns + QStringLiteral(" WHERE rowid = ?");
    const QString insert = QStringLiteral(
        "INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, DEVIR_BAKIYE, DEVIR_BAKIYETUR, HAREKET_BORC, "
        "HAREKET_ALACAK, HAREKET_BAKIYE, HAREKET_BAKIYETUR, TOPLAM_BORC, TOPLAM_ALACAK, TOPLAM_BAKIYE, "
        "TOPLAM_BAKIYETUR, LIMIT_KULLAN, BORC_BAKIYESI_LIMITI, ALACAK_BAKIYESI_LIMITI) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
    db::walkRows(company, QStringLiteral("SELECT CAST(AUTO_CARINO AS INTEGER), ADI, SOYADI, TICARIUNVANI FROM cari"),
                 {}, [&](const db::RowReader& r) {
                     const auto account = sums.find(r.integer(0));
                     if (account == sums.end())
                         return;
                     if (stages)
                         stages->often(position,
                                       label + QLatin1Char('\n') + r.text(1) + QLatin1Char(' ') + r.text(2)
                                           + QLatin1Char('-') + r.text(3));
                     for (const auto& [symbol, s] : account->second) {
                         const auto found = rows.find({account->first, symbol});
                         Stored row = found == rows.end() ? Stored{} : found->second;
                         BalanceRow& b = row.b;
                         if (s.credit > s.debit)
                             b.devirAlacak += s.credit - s.debit;
                         else if (s.debit > s.credit)
                             b.devirBorc += s.debit - s.credit;
                         if (found != rows.end()) {
                             b.hareketBorc = zeroIfNegligible(b.hareketBorc - s.debit);
                             b.hareketAlacak = zeroIfNegligible(b.hareketAlacak - s.credit);
                         }
                         if (b.devirAlacak > b.devirBorc) {
                             b.devirAlacak -= b.devirBorc;
                             b.devirBorc = 0;
                         } else if (b.devirBorc > b.devirAlacak) {
                             b.devirBorc -= b.devirAlacak;
                             b.devirAlacak = 0;
                         } else {
                             b.devirBorc = b.devirAlacak = 0;
                         }
                         QVariantList binds = balanceColumns(b);
                         if (found != rows.end()) {
                             binds << row.rowid;
                             db::runStatement(company, update, binds);
                         } else {
                             binds.prepend(symbol);
                             binds.prepend(double(account->first));
                             db::runStatement(company, insert, binds);
                         }
                     }
                 });
    if (stages)
        (*stages)(1, QStringLiteral(" Cari Hareketler Temizleniyor..  "));
}

// The new company's tables as they are copied: what starts empty, which movements stay, the stock
// quantities turned into opening quantities and, with a currency change, the own-currency amounts
// converted (?1 the ratio, ?2 the old symbol, ?3 the new one, ?4 the new small symbol). Without a
// keeping criterion the account balance rows become opening values as they are copied
// (carryAllBalances); with one they are worked out afterwards (carryBalancesKeeping), and with a
// currency change the own currency's rows are converted afterwards (convertOwnCurrencyBalances).
CarriedDatabasePlan carryOverPlan(const CarryOverOptions& options, const QString& own)
{
    CarriedDatabasePlan plan;
    plan.binds = {1.0, own, QString(), QString()};
    auto& t = plan.tables;
    const TableCarry emptied{.rows = false, .restartNumbers = false, .keptRows = {}, .columns = {}};
    const TableCarry restarted{.rows = false, .restartNumbers = true, .keptRows = {}, .columns = {}};
    if (options.criteria.keepsMovements()) {
        t[QStringLiteral("c_hrkt")].keptRows = QStringLiteral("(CARINO IN (SELECT AUTO_CARINO FROM eski.cari) AND ")
            + carriedCondition(options.criteria) + QStringLiteral(") IS NOT TRUE");
        plan.snapshotQuery = carriedSumsQuery(options.criteria);
    } else {
        t[QStringLiteral("c_hrkt")] = restarted;
        carryAllBalances(t[QStringLiteral("bakiye")]);
    }
    if (!options.criteria.keepInstalments)
        t[QStringLiteral("taksit")] = t[QStringLiteral("t_hrkt")] = emptied;
    for (const char* table : {"s_hrkt", "fatura", "f_hrkt"})
        t[QString::fromLatin1(table)] = restarted;
    for (const char* table : {"uretim", "u_hrkt", "dvz_dty", "ch_tmp"})
        t[QString::fromLatin1(table)] = emptied;

    const QString zero = QStringLiteral("0");
    t[QStringLiteral("stok")].columns = {
        {QStringLiteral("DEV_MIKTAR"), QStringLiteral("KALAN_MIKTAR")},
        {QStringLiteral("HRKT_GIREN"), zero},
        {QStringLiteral("HRKT_CIKAN"), zero},
        {QStringLiteral("BIRIM2_DEV_MIKTAR"), QStringLiteral("BIRIM2_KALAN_MIKTAR")},
        {QStringLiteral("BIRIM2_HRKT_GIREN"), zero},
        {QStringLiteral("BIRIM2_HRKT_CIKAN"), zero},
    };
    // Every sum a variant row keeps of its movements starts at 0, the own-currency amounts too: the
    // balance check finds them equal to the (now empty) movements.
    auto& variants = t[QStringLiteral("sh_bky")].columns;
    variants = {{QStringLiteral("DEV_MIKTAR"), QStringLiteral("KALAN_MIKTAR")},
                {QStringLiteral("BIRIM2_DEV_MIKTAR"), QStringLiteral("BIRIM2_KALAN_MIKTAR")}};
    for (const char* column : {"TOPGIREN", "TOPCIKAN", "TOPGIRISTUTARI", "TOPCIKISTUTARI", "KPB_TOPGIRISTUTARI",
                               "KPB_TOPCIKISTUTARI", "MIKTAR_BRUT_GIREN", "MIKTAR_BRUT_CIKAN", "BIRIM2_MIKTARI_GIREN",
                               "BIRIM2_MIKTARI_CIKAN"})
        variants[QString::fromLatin1(column)] = zero;

    if (!options.currency)
        return plan;
    const OwnCurrencyChange& change = *options.currency;
    plan.binds = {change.ratio, own, change.symbol, change.smallSymbol};
    auto times = [](const char* column) { return QString::fromLatin1(column) + QStringLiteral(" * ?1"); };
    // A column converted (or the symbol column changed) only in rows whose `symbol` column is the old symbol.
    auto inOld = [](const char* symbol, const QString& converted, const char* column) {
        return QStringLiteral("CASE WHEN %1 = ?2 THEN %2 ELSE %3 END")
            .arg(QString::fromLatin1(symbol), converted, QString::fromLatin1(column));
    };
    auto& movements = t[QStringLiteral("c_hrkt")].columns;
    for (const char* column : {"KPB_TUTAR", "DVZ_ALIS", "DVZ_SATIS"})
        movements[QString::fromLatin1(column)] = times(column);
    movements[QStringLiteral("H_TUTAR")] = inOld("H_PARABIRIMI", times("H_TUTAR"), "H_TUTAR");
    movements[QStringLiteral("H_PARABIRIMI")] = inOld("H_PARABIRIMI", QStringLiteral("?3"), "H_PARABIRIMI");
    for (const char* column : {"KPB_ALIS", "KPB_SATIS_1", "KPB_SATIS_2", "KPB_SATIS_3", "KPB_SATIS_4"})
        t[QStringLiteral("stok")].columns[QString::fromLatin1(column)] = times(column);
    if (options.criteria.keepInstalments) {
        auto& plans = t[QStringLiteral("taksit")].columns;
        for (const char* column : {"TOPLAM_TAKSITLENEN_TUTAR", "TOPLAM_ODENEN_TUTAR", "TOPLAM_BAKIYE"})
            plans[QString::fromLatin1(column)] = inOld("TAKSITLER_PARA_BIRIMI", times(column), column);
        plans[QStringLiteral("TAKSITLER_PARA_BIRIMI")] =
            inOld("TAKSITLER_PARA_BIRIMI", QStringLiteral("?3"), "TAKSITLER_PARA_BIRIMI");
        for (const char* column : {"TAKSITLENECEK_TUTAR", "TAKSIT_PESINAT", "TAKSIT_TUTARI"})
            plans[QString::fromLatin1(column)] = inOld("PARA_BIRIMI", times(column), column);
        plans[QStringLiteral("PARA_BIRIMI")] = inOld("PARA_BIRIMI", QStringLiteral("?3"), "PARA_BIRIMI");
        auto& instalments = t[QStringLiteral("t_hrkt")].columns;
        for (const char* column : {"TAKSITLENEN_TUTAR", "ODENEN_TUTAR", "KALAN_TUTAR"})
            instalments[QString::fromLatin1(column)] = inOld("PARA_BIRIMI", times(column), column);
        instalments[QStringLiteral("PARA_BIRIMI")] = inOld("PARA_BIRIMI", QStringLiteral("?3"), "PARA_BIRIMI");
    }
    t[QStringLiteral("i_ayar")].columns = {
        {QStringLiteral("KPBSIMGE"), QStringLiteral("?3")},
        {QString::fromLatin1(core::company_fields::kSmallCurrencySymbol), QStringLiteral("?4")}};
    return plan;
}

// The own currency's balance rows under the new symbol, their amounts and limits multiplied by the
// ratio (the rest of the own-currency amounts were converted as they were copied).
void convertOwnCurrencyBalances(const db::Database& company, const QString& old, const OwnCurrencyChange& change)
{
    const double r = change.ratio;
    struct Row {
        qint64 rowid;
        BalanceRow b;
    };
    std::vector<Row> rows;
    db::walkRows(company,
                 QStringLiteral("SELECT rowid, DEVIR_BORC, DEVIR_ALACAK, HAREKET_BORC, HAREKET_ALACAK FROM bakiye "
                                "WHERE PARASIMGE = ?"),
                 {old}, [&rows](const db::RowReader& r) {
                     rows.push_back({r.integer(0), {r.number(1), r.number(2), r.number(3), r.number(4)}});
                 });
    const QString update = QStringLiteral("UPDATE bakiye SET ") + kBalanceColumns
        + QStringLiteral(", PARASIMGE = ?, BORC_BAKIYESI_LIMITI = COALESCE(BORC_BAKIYESI_LIMITI, 0) * ?, "
                         "ALACAK_BAKIYESI_LIMITI = COALESCE(ALACAK_BAKIYESI_LIMITI, 0) * ? WHERE rowid = ?");
    for (Row& row : rows) {
        BalanceRow& b = row.b;
        b.devirBorc *= r;
        b.devirAlacak *= r;
        b.hareketBorc *= r;
        b.hareketAlacak *= r;
        QVariantList binds = balanceColumns(b);
        binds << change.symbol << r << r << row.rowid;
        db::runStatement(company, update, binds);
    }

}

} // namespace

std::optional<std::pair<CurrencyBox, QString>> ownCurrencyChangeRefusal(const OwnCurrencyChange& change)
{
    if (change.symbol.trimmed().isEmpty())
        return std::pair{
            CurrencyBox::Symbol,
            QStringLiteral("Değiştirmek İstediğiniz Yeni KPB (Kendi Para Biriminizin) Simgesini Girmediniz..")};
    if (change.smallSymbol.trimmed().isEmpty())
        return std::pair{CurrencyBox::SmallSymbol,
                         QStringLiteral("Değiştirmek İstediğiniz Yeni KPB (Kendi Para Biriminizin) Küçük Simgesini "
                                        "Girmediniz..")};
    if (!(change.ratio > 0.0) || !std::isfinite(change.ratio))
        return std::pair{CurrencyBox::Ratio,
                         QStringLiteral("Eski ve Yeni Parabirimlerinin Birbirlerine Oranını Belirtmediniz..")};
    return std::nullopt;
}

std::optional<QString> ownCurrencySymbolClash(const db::Database& company, const QString& newSymbol)
{
    const QString symbol = newSymbol.trimmed();
    bool used = false;
    db::walkRows(company,
                 QStringLiteral("SELECT 1 WHERE ?1 <> COALESCE((SELECT KPBSIMGE FROM i_ayar LIMIT 1), '') AND "
                                "(EXISTS (SELECT 1 FROM dvz_brm WHERE SIMGESI = ?1) "
                                "OR EXISTS (SELECT 1 FROM bakiye WHERE PARASIMGE = ?1))"),
                 {symbol}, [&used](const db::RowReader&) { used = true; });
    if (!used)
        return std::nullopt;
    return QStringLiteral("Yeni KPB Simgesi \"") + symbol
        + QStringLiteral("\" Bir Döviz Birimi Olarak Kullanılıyor.\rLütfen Farklı Bir Simge Giriniz..");
}

qint64 carryOver(const NewCompanyRequest& request, const CarryOverOptions& options, const CarryOverStepProbe& probe)
{
    const QString oldFolder = QDir(request.dataRoot).filePath(request.oldCode);
    const bool oldFound = !carryOverFolderRefusal(request.oldCode) && QFileInfo::exists(oldFolder);
    if (options.currency) {
        if (const auto refusal = ownCurrencyChangeRefusal(*options.currency))
            throw db::Error(refusal->second);
        if (oldFound) {
            if (const auto clash = ownCurrencySymbolClash(db::Database::open(oldFolder), options.currency->symbol))
                throw db::Error(*clash);
        }
    }
    const QString own = oldFound ? ownSymbol(db::Database::open(oldFolder)) : QString();
    Stages stages;
    return makeCompany(
        request, carryOverPlan(options, own),
        [&](StagingDatabase& company, const std::vector<QVariantList>& snapshot) {
            if (options.criteria.keepsMovements()) {
                carryBalancesKeeping(company(), options.criteria, carriedSums(snapshot), &stages);
            } else {
                // Already carried as the rows were copied.
                stages(30, QStringLiteral(" Tüm Cari Hesapları Devrediliyor.."));
                stages(1, QStringLiteral(" Cari Bakiyeleri Devrediliyor..  "));
                stages(1, QStringLiteral(" Cari Hareketler Temizleniyor..  "));
            }
            call(probe, "balances");
            if (!options.criteria.keepInstalments)
                stages(35, QStringLiteral(" Taksit Hesapları Devrediliyor.."));
            stages(40, QStringLiteral(" Stok Hesapları Devrediliyor.."));
            call(probe, "stock");
            stages(70, QStringLiteral(" Fatura Hesapları Devrediliyor..  "));
            stages(75, QStringLiteral(" Üretim Hesapları Devrediliyor..  "));
            stages(85, QStringLiteral(" Döviz Hesapları Devrediliyor..  "));
            if (options.currency) {
                convertOwnCurrencyBalances(company(), own, *options.currency);
                call(probe, "currency");
            }
        },
        probe, &stages);
}

qint64 carryOverWithoutCriteria(const NewCompanyRequest& request, const CarryOverStepProbe& probe)
{
    return carryOver(request, {}, probe);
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
