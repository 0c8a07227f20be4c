#include "maintenance/yearend/carry_over_company.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <map>

#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "accounts/balance_arithmetic.h"
#include "db/transaction.h"
#include "maintenance/backup/backup_names.h"
#include "maintenance/backup/folder_copy.h"
#include "ui/progress.h"

namespace maintenance {

namespace {

constexpr int kLongestFolderName = 8;
constexpr int kLongestCompanyName = 50;

QString passingName(const QString& code)
{
    return QStringLiteral(".") + code + QStringLiteral(".devrediliyor");
}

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

qint64 makeCompany(const NewCompanyRequest& request, const NewFolderFill& fill, const CarryOverStepProbe& probe,
                   Stages* stages);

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
    return makeCompany(request, fill, probe, nullptr);
}

namespace {

qint64 makeCompany(const NewCompanyRequest& request, const NewFolderFill& fill, const CarryOverStepProbe& probe,
                   Stages* stages)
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
    if (QFileInfo::exists(newFolder))
        throw db::Error(QStringLiteral("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim Giriniz."));

    const QString passing = root.filePath(passingName(request.newCode));
    QDir(passing).removeRecursively(); // a leftover of an earlier run that stopped
    bool folderMade = false;
    qint64 key = 0;
    try {
        stage(1, "Yeni İşyeri Kaydınız Oluşturuluyor..");
        if (!QDir().mkpath(passing))
            throw db::Error(QDir::toNativeSeparators(newFolder) + QStringLiteral(" klasörü oluşturulamadı."));
        const FolderCopyResult copy = copyFolderFiles(oldFolder, passing);
        if (!copy.ok())
            throw db::Error(QStringLiteral("İşyeri klasörü kopyalanamadı: ") + copy.failures.front().file
                            + QStringLiteral(" (") + copy.failures.front().reason + QLatin1Char(')'));
        if (!QDir().rename(passing, newFolder))
            throw db::Error(QDir::toNativeSeparators(newFolder) + QStringLiteral(" klasörü oluşturulamadı."));
        folderMade = true;
        call(probe, "folder");
        stage(15, "Yeni İşyeriniz Çalışılan İşyeri Olarak Ayarlanıyor..");
        if (fill) {
            db::Database company = db::Database::open(newFolder);
            company.setInUseMark(false); // the copy of a company in use; nobody works on this one yet
            db::Transaction transaction(company);
            stage(20, "Dosya Transfer İşlemi Başarıyla Gerçekleştirildi..");
            fill(company);
            call(probe, "fill");
            stage(100, "Hesap Devir İşlemi Başarıyla Gerçekleştirilmiştir.");
            stage(100, "İşlemler Kaydediliyor..");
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
            // The active company's row carries the company's name and contact lines, as making a
            // company active copies them.
            db::runStatement(
                database,
                QStringLiteral("UPDATE aktif SET (AKTIFISYERINO, KODU, ADI, ALPHA7, TEL1, FAX, EMAIL, WEB, ADRES) = "
                               "(SELECT AUTO_ISYERINO, KODU, ADI, ALPHA5, TEL1, FAX, EMAIL, WEB, ADRES FROM isyeri "
                               "WHERE AUTO_ISYERINO = ?)"),
                {key});
        }
        call(probe, "row");
        transaction.commit();
    } catch (...) {
        QDir(passing).removeRecursively();
        if (folderMade)
            QDir(newFolder).removeRecursively();
        throw;
    }
    return key;
}

void emptyTables(const db::Database& company, std::initializer_list<const char*> tables, bool restartCounter)
{
    for (const char* name : tables) {
        const QString table = QString::fromLatin1(name);
        if (!company.hasTable(table))
            continue;
        db::runStatement(company, QStringLiteral("DELETE FROM \"%1\"").arg(table), {});
        bool counters = false;
        db::walkRows(company,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"),
                     {}, [&counters](const db::RowReader&) { counters = true; });
        if (restartCounter && counters) // as the template's empty table: numbers start again
            db::runStatement(company, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"),
                             {table});
    }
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

// A foreign row left without any amount and without limit use is not kept (as the balance rows'
// rules do); the own currency's row stays.
void removeEmptyForeignRows(const db::Database& company, const QString& own)
{
    db::runStatement(
        company,
        QStringLiteral("DELETE FROM bakiye WHERE COALESCE(PARASIMGE, '') <> ? AND COALESCE(DEVIR_BORC, 0) = 0 "
                       "AND COALESCE(DEVIR_ALACAK, 0) = 0 AND COALESCE(HAREKET_BORC, 0) = 0 "
                       "AND COALESCE(HAREKET_ALACAK, 0) = 0 AND COALESCE(LIMIT_KULLAN, 0) = 0"),
        {own});
}

// Without a keeping criterion: every balance row's totals become its opening value.
void carryAllBalances(const db::Database& company, const QString& own, Stages* stages)
{
    if (stages)
        (*stages)(30, QStringLiteral(" Tüm Cari Hesapları Devrediliyor.."));
    struct Row {
        qint64 rowid;
        double debit;
        double credit;
    };
    std::vector<Row> rows;
    db::walkRows(company, QStringLiteral("SELECT rowid, TOPLAM_BORC, TOPLAM_ALACAK FROM bakiye"), {},
                 [&rows](const db::RowReader& r) {
                     rows.push_back({r.integer(0), r.number(1), r.number(2)});
                 });
    if (stages)
        (*stages)(1, QStringLiteral(" Cari Bakiyeleri Devrediliyor..  "));
    const QString update = QStringLiteral("UPDATE bakiye SET ") + kBalanceColumns + QStringLiteral(" WHERE rowid = ?");
    for (const Row& row : rows) {
        BalanceRow b;
        if (row.debit > row.credit)
            b.devirBorc = row.debit - row.credit;
        else if (row.credit > row.debit)
            b.devirAlacak = row.credit - row.debit;
        QVariantList binds = balanceColumns(b);
        binds << row.rowid;
        db::runStatement(company, update, binds);
    }
    removeEmptyForeignRows(company, own);
    if (stages)
        (*stages)(1, QStringLiteral(" Cari Hareketler Temizleniyor..  "));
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

// With a keeping criterion: per account of `cari` and currency, the carried movements' sums go into
// the balance row and the carried movements go.
void carryBalancesKeeping(const db::Database& company, const CarryOverCriteria& criteria, Stages* stages)
{
    const QString carried = carriedCondition(criteria);
    const int position = criteria.keepChequesAndBonds && criteria.keepInstalments ? 25 : 30;
    const QString label = QStringLiteral(" Cari Hesapları Devrediliyor..");
    if (stages)
        (*stages)(position, label);

    struct Sums {
        double debit = 0, credit = 0;
    };
    // account → currency → the carried sums
    std::map<qint64, std::map<QString, Sums>> sums;
    db::walkRows(company,
                 QStringLiteral("SELECT CAST(CARINO AS INTEGER), COALESCE(H_PARABIRIMI, ''), "
                                "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                                "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) FROM c_hrkt "
                                "WHERE CARINO IN (SELECT AUTO_CARINO FROM cari) AND ")
                     + carried + QStringLiteral(" GROUP BY 1, 2"),
                 {}, [&sums](const db::RowReader& r) {
                     sums[r.integer(0)][r.text(1)] = {r.number(2), r.number(3)};
                 });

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
    const QString carriedRows = QStringLiteral("CARINO IN (SELECT AUTO_CARINO FROM cari) AND ") + carried;
    double all = 0, gone = 0;
    db::walkRows(company, QStringLiteral("SELECT COUNT(*), TOTAL(") + carriedRows + QStringLiteral(") FROM c_hrkt"), {},
                 [&](const db::RowReader& r) {
                     all = r.number(0);
                     gone = r.number(1);
                 });
    if (gone <= all / 2) {
        db::runStatement(company, QStringLiteral("DELETE FROM c_hrkt WHERE ") + carriedRows, {});
        return;
    }
    // Most rows go: the kept ones are put aside, the table emptied at once and they come back
    // under their own numbers (the table's counter is not touched), cheaper than deleting each
    // row from every index.
    db::runStatement(company, QStringLiteral("DROP TABLE IF EXISTS temp.devir_kalan_hareketler"), {});
    db::runStatement(company,
                     QStringLiteral("CREATE TEMP TABLE devir_kalan_hareketler AS SELECT * FROM c_hrkt WHERE NOT (")
                         + carriedRows + QStringLiteral(")"),
                     {});
    db::runStatement(company, QStringLiteral("DELETE FROM c_hrkt"), {});
    db::runStatement(company, QStringLiteral("INSERT INTO c_hrkt SELECT * FROM temp.devir_kalan_hareketler"), {});
    db::runStatement(company, QStringLiteral("DROP TABLE temp.devir_kalan_hareketler"), {});
}

void carryStock(const db::Database& company, Stages* stages)
{
    if (stages)
        (*stages)(40, QStringLiteral(" Stok Hesapları Devrediliyor.."));
    emptyTables(company, {"s_hrkt"}, true);
    if (stages)
        (*stages)(45, QStringLiteral(" Stok Hesapları Devrediliyor..  "));
    db::runStatement(
        company,
        QStringLiteral(
            "UPDATE sh_bky SET DEV_MIKTAR = KALAN_MIKTAR, BIRIM2_DEV_MIKTAR = BIRIM2_KALAN_MIKTAR, TOPGIREN = 0, "
            "TOPCIKAN = 0, TOPGIRISTUTARI = 0, TOPCIKISTUTARI = 0, MIKTAR_BRUT_GIREN = 0, MIKTAR_BRUT_CIKAN = 0, "
            "BIRIM2_MIKTARI_GIREN = 0, BIRIM2_MIKTARI_CIKAN = 0"),
        {});
    db::runStatement(
        company,
        QStringLiteral("UPDATE stok SET DEV_MIKTAR = KALAN_MIKTAR, HRKT_GIREN = 0, HRKT_CIKAN = 0, "
                       "BIRIM2_DEV_MIKTAR = BIRIM2_KALAN_MIKTAR, BIRIM2_HRKT_GIREN = 0, BIRIM2_HRKT_CIKAN = 0"),
        {});
}

// The own currency's new symbol and every own-currency amount multiplied by the ratio.
void changeOwnCurrency(const db::Database& company, const QString& old, const OwnCurrencyChange& change)
{
    const double r = change.ratio;
    db::runStatement(
        company,
        QStringLiteral(
            "UPDATE c_hrkt SET KPB_TUTAR = KPB_TUTAR * ?1, DVZ_ALIS = DVZ_ALIS * ?1, DVZ_SATIS = DVZ_SATIS * ?1, "
            "H_TUTAR = CASE WHEN H_PARABIRIMI = ?2 THEN H_TUTAR * ?1 ELSE H_TUTAR END, "
            "H_PARABIRIMI = CASE WHEN H_PARABIRIMI = ?2 THEN ?3 ELSE H_PARABIRIMI END"),
        {r, old, change.symbol});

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

    db::runStatement(
        company,
        QStringLiteral(
            "UPDATE stok SET KPB_ALIS = KPB_ALIS * ?1, KPB_SATIS_1 = KPB_SATIS_1 * ?1, KPB_SATIS_2 = KPB_SATIS_2 * ?1, "
            "KPB_SATIS_3 = KPB_SATIS_3 * ?1, KPB_SATIS_4 = KPB_SATIS_4 * ?1"),
        {r});
    db::runStatement(
        company,
        QStringLiteral("UPDATE taksit SET TOPLAM_TAKSITLENEN_TUTAR = TOPLAM_TAKSITLENEN_TUTAR * ?1, "
                       "TOPLAM_ODENEN_TUTAR = TOPLAM_ODENEN_TUTAR * ?1, TOPLAM_BAKIYE = TOPLAM_BAKIYE * ?1, "
                       "TAKSITLER_PARA_BIRIMI = ?3 WHERE TAKSITLER_PARA_BIRIMI = ?2"),
        {r, old, change.symbol});
    db::runStatement(
        company,
        QStringLiteral(
            "UPDATE taksit SET TAKSITLENECEK_TUTAR = TAKSITLENECEK_TUTAR * ?1, TAKSIT_PESINAT = TAKSIT_PESINAT * ?1, "
            "TAKSIT_TUTARI = TAKSIT_TUTARI * ?1, PARA_BIRIMI = ?3 WHERE PARA_BIRIMI = ?2"),
        {r, old, change.symbol});
    db::runStatement(
        company,
        QStringLiteral(
            "UPDATE t_hrkt SET TAKSITLENEN_TUTAR = TAKSITLENEN_TUTAR * ?1, ODENEN_TUTAR = ODENEN_TUTAR * ?1, "
            "KALAN_TUTAR = KALAN_TUTAR * ?1, PARA_BIRIMI = ?3 WHERE PARA_BIRIMI = ?2"),
        {r, old, change.symbol});
    db::runStatement(company, QStringLiteral("UPDATE i_ayar SET KPBSIMGE = ?, ALPHA5 = ?"),
                     {change.symbol, change.smallSymbol});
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
    if (options.currency) {
        if (const auto refusal = ownCurrencyChangeRefusal(*options.currency))
            throw db::Error(refusal->second);
        const QString oldFolder = QDir(request.dataRoot).filePath(request.oldCode);
        if (!carryOverFolderRefusal(request.oldCode) && QFileInfo::exists(oldFolder)) {
            if (const auto clash = ownCurrencySymbolClash(db::Database::open(oldFolder), options.currency->symbol))
                throw db::Error(*clash);
        }
    }
    Stages stages;
    return makeCompany(
        request,
        [&](const db::Database& company) {
            const QString own = ownSymbol(company);
            if (options.criteria.keepsMovements()) {
                carryBalancesKeeping(company, options.criteria, &stages);
            } else {
                carryAllBalances(company, own, &stages);
                emptyTables(company, {"c_hrkt"}, true);
            }
            call(probe, "balances");
            if (!options.criteria.keepInstalments) {
                stages(35, QStringLiteral(" Taksit Hesapları Devrediliyor.."));
                emptyTables(company, {"taksit", "t_hrkt"}, false);
            }
            carryStock(company, &stages);
            call(probe, "stock");
            stages(70, QStringLiteral(" Fatura Hesapları Devrediliyor..  "));
            emptyTables(company, {"fatura", "f_hrkt"}, true);
            stages(75, QStringLiteral(" Üretim Hesapları Devrediliyor..  "));
            emptyTables(company, {"uretim", "u_hrkt"}, false);
            stages(85, QStringLiteral(" Döviz Hesapları Devrediliyor..  "));
            emptyTables(company, {"dvz_dty"}, false);
            if (options.currency) {
                changeOwnCurrency(company, own, *options.currency);
                call(probe, "currency");
            }
            emptyTables(company, {"ch_tmp"}, false);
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
