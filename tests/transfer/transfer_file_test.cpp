// The transfer file as the writer makes it, byte for byte against files written from the format's
// element lists, and the value and balance texts.

#include <gtest/gtest.h>

#include <QFile>

#include "db/query.h"
#include "transfer/transfer_file.h"
#include "transfer_fixture.h"

namespace kvtest {
namespace {

QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(KALVEROS_TRANSFER_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
}

class TransferFile : public TransferTest {
protected:
    // Rows written past the rules, so that every value is the test's own.
    void fillCompany()
    {
        exec(
            "INSERT INTO cari (AUTO_CARINO, ADI, SOYADI, TICARIUNVANI, CARIKODU, KAYITTARIHI, ISKONTO, "
            "FAT_ALTI_ISK_VAR, LOGICAL1, NUMBER1, NUMBER2, DATE1, TIME1) VALUES (1, 'Ayşe', 'Öztürk', "
            "'Öztürk & Oğulları <Ltd>', 'C001', '2026-01-02', 12.5, 1, 0, 0.1, 1234567.891, '2026-03-05', '09:05:07')");
        // No last-change date: never sent.
        exec("INSERT INTO cari (AUTO_CARINO, ADI, CARIKODU) VALUES (2, 'Veli', 'C002')");
        // Changed on the range's last day: sent.
        exec("INSERT INTO cari (AUTO_CARINO, ADI, CARIKODU, DATE1, TIME1) VALUES (3, 'İsmail', 'C003', "
             "'2026-03-31', '18:00:00')");
        // Changed the day after: not sent.
        exec("INSERT INTO cari (AUTO_CARINO, ADI, CARIKODU, DATE1) VALUES (4, 'Ali', 'C004', '2026-04-01')");
        exec("INSERT INTO bakiye (CARINO, TOPLAM_BAKIYE, PARASIMGE, TOPLAM_BAKIYETUR) VALUES "
             "(1, 1250.5, 'TL', 'BORÇ'), (1, 30, 'USD', 'ALACAK'), (3, 0, 'TL', 'SIFIR')");
        exec("INSERT INTO stok (AUTO_STOKNO, CINSI, STOKKODU, KALAN_MIKTAR, KPB_SATIS_1, SONKULTARIHI, DATE1, TIME1, "
             "LOGICAL5) VALUES (1, 'Çay 1 kg', 'S-01', -2.5, 99.9, '2027-12-31', '2026-03-10', '23:59:59', 1)");
        exec("INSERT INTO stok (AUTO_STOKNO, CINSI, STOKKODU, DATE1) VALUES (2, 'Şeker', 'S-02', '2026-02-28')");
        exec("INSERT INTO fatura (AUTO_FATNO, FAT_KODU, CARINO, CARIKODU, KDV_DHL_HRC, FAT_TAR, FAT_SAAT, KPB_GENTOP, "
             "FAT_TURU) VALUES (1, 'FT0012', 1, 'C001', 'Dahil', '2026-03-15', '14:30:00', 123456789012.34, 1)");
        exec("INSERT INTO fatura (AUTO_FATNO, FAT_KODU, FAT_TAR) VALUES (2, 'FT0013', '2026-04-01')");
        exec("INSERT INTO f_hrkt (AUTO_FHNO, FATNO, S_KODU, CINSI, ISLEM, HESAP, KPB_FIYATI, MIKTAR, KDV_YUZDE) "
             "VALUES (1, 1, 'S-01', 'Çay 1 kg', 1, 0, 500, 2, 18)");
        exec("INSERT INTO f_hrkt (AUTO_FHNO, FATNO, S_KODU, MIKTAR) VALUES (2, 1, 'S-02', 0.001)");
        exec("INSERT INTO f_hrkt (AUTO_FHNO, FATNO, S_KODU, MIKTAR) VALUES (3, 2, 'S-01', 1)");
        exec("INSERT INTO c_hrkt (AUTO_CHAREKETNO, CARINO, KPB_TUTAR, TUTAR_TUR, ISLEM, ISL_TRH, ISL_SAAT, HRKT_KODU, "
             "ACIKLAMA, CARIKODU) VALUES (1, 1, 250.75, 1, 1, '2026-03-20', '08:00:00', 'CH-1', 'Tahsilat \"nakit\"', "
             "'C001')");
        exec("INSERT INTO c_hrkt (AUTO_CHAREKETNO, CARINO, TUTAR_TUR, ISL_TRH, HRKT_KODU, ISLENDIGI_YER, CARIKODU, "
             "CEKSENETNO) VALUES (2, 1, 0, '2026-03-21', 'CH-2', 'F', 'C001', 'CS-9')");
        exec("INSERT INTO c_hrkt (AUTO_CHAREKETNO, CARINO, HRKT_KODU, CARIKODU) VALUES (3, 1, 'CH-3', 'C001')");
        exec("INSERT INTO s_hrkt (AUTO_STOKHAREKETNO, STOKNO, STOKKODU, HRKT_KODU, ISL_TRH, MIKTAR, TUTAR_TUR, DEPONO, "
             "RENK) VALUES (1, 1, 'S-01', 'SH-1', '2026-03-22', 3, 0, 2, 'Mavi')");
        data().cari().refresh();
        data().stok().refresh();
        data().fatura().refresh();
    }

    transfer::WriteRequest march(bool shop = false)
    {
        transfer::WriteRequest r;
        r.from = QDate(2026, 3, 1);
        r.to = QDate(2026, 3, 31);
        r.shop = shop;
        r.now = QDateTime(QDate(2026, 12, 13), QTime(10, 15, 0));
        return r;
    }
};

TEST_F(TransferFile, BranchAndShopFilesAreWrittenByteForByte)
{
    const auto shown = screenShown();
    fillCompany();
    EXPECT_EQ(transfer::buildTransferFile(data(), "son_gon", march()), golden("branch_son_gon.xml"));
    EXPECT_EQ(transfer::buildTransferFile(data(), "son_gon", march(true)), golden("shop_son_gon.xml"));
    // The writer leaves the views unfiltered.
    EXPECT_FALSE(data().cari().isFiltered());
    EXPECT_FALSE(data().stok().isFiltered());
    EXPECT_FALSE(data().fatura().isFiltered());
}

TEST_F(TransferFile, KindsOffAndEmptyRangesGiveTheBareRoot)
{
    const auto shown = screenShown();
    fillCompany();
    transfer::WriteRequest none = march();
    none.kinds = transfer::Kinds::none();
    EXPECT_EQ(transfer::buildTransferFile(data(), "son_gon", none), QByteArray("<son_gon/>"));
    transfer::WriteRequest backwards = march();
    std::swap(backwards.from, backwards.to);
    EXPECT_EQ(transfer::buildTransferFile(data(), "son_gon", backwards), QByteArray("<son_gon/>"));

    // Without lines the invoice goes alone.
    transfer::WriteRequest headersOnly = march();
    headersOnly.kinds = transfer::Kinds::none();
    headersOnly.kinds.fatura = true;
    const QByteArray bytes = transfer::buildTransferFile(data(), "son_gon", headersOnly);
    EXPECT_TRUE(bytes.startsWith("<son_gon><row_fatura><auto_fatno>1</auto_fatno>"));
    EXPECT_FALSE(bytes.contains("row_f_hrkt"));
    EXPECT_EQ(bytes.count("<row_fatura>"), 1);
}

TEST_F(TransferFile, TheFileReplacesTheOldOneOnlyWhenWholeAndUnusableCodesAreRefused)
{
    const auto shown = screenShown();
    fillCompany();
    const QString path = programPath("son_gon.xml");
    ASSERT_TRUE(transfer::Transfer_Xml_Olustur(data(), program.programFolder(), "son_gon", march()).ok);
    EXPECT_EQ(readFile(path), golden("branch_son_gon.xml"));

    // An invoice code that cannot stand in an element name: the file is not written, the old stays.
    exec("UPDATE fatura SET FAT_KODU = 'FT 12/A' WHERE AUTO_FATNO = 1");
    data().fatura().refresh();
    const transfer::WriteResult refused =
        transfer::Transfer_Xml_Olustur(data(), program.programFolder(), "son_gon", march());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("FT 12/A")) << refused.error.toStdString();
    EXPECT_EQ(readFile(path), golden("branch_son_gon.xml"));
    EXPECT_FALSE(data().fatura().isFiltered());
}

TEST_F(TransferFile, BalanceTextsOfTheShopFile)
{
    const QDateTime at(QDate(2026, 12, 13), QTime(10, 15, 0));
    struct Case {
        QVariantList rows; // amount, symbol, word per row
        QString expected;
    };
    const Case cases[] = {
        {{}, "13.12.2026 10:15:00 itibarıyla: "},
        {{1250.5, "TL", "BORÇ", 30, "USD", "ALACAK"},
         "13.12.2026 10:15:00 itibarıyla: 1250,5 TL BORÇLU 30 USD ALACAKLI "},
        // Only a..z fold: "alacak" is "ALACAK", but no "Borç" is "BORÇ" (ç against Ç).
        {{10, "TL", "Borç", 5, "EUR", "alacak"}, "13.12.2026 10:15:00 itibarıyla: 10 TL Borç 5 EUR alacakLI "},
        {{10, "TL", "BORç"}, "13.12.2026 10:15:00 itibarıyla: 10 TL BORç "},
        {{0, "TL", "SIFIR", -0.125, "USD", "BORÇ"}, "13.12.2026 10:15:00 itibarıyla: 0 TL SIFIR -0,125 USD BORÇLU "},
    };
    int carino = 100;
    for (const Case& c : cases) {
        ++carino;
        for (int i = 0; i + 2 < c.rows.size(); i += 3)
            exec("INSERT INTO bakiye (CARINO, TOPLAM_BAKIYE, PARASIMGE, TOPLAM_BAKIYETUR) VALUES (?, ?, ?, ?)",
                 {carino, c.rows[i], c.rows[i + 1], c.rows[i + 2]});
        EXPECT_EQ(transfer::balanceText(database(), carino, at).toStdString(), c.expected.toStdString());
    }
}

} // namespace
} // namespace kvtest
