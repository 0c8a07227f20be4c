// The merges of a received transfer file: a branch's file between two companies, fields a file
// lacks against fields it empties, the file checks, and failures that leave the company as it was.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>

#include "../support/money_residue.h"
#include "db/query.h"
#include "invoices/invoice_flags.h"
#include "transfer/transfer_file.h"
#include "transfer/forms/merge_progress.h"
#include "transfer/transfer_merge.h"
#include "transfer_fixture.h"

namespace kvtest {
namespace {

using transfer::Kinds;

class TransferMerge : public TransferTest {
protected:
    // FIRMA1's records: an account with a sales invoice of two lines and a movement of its own, two
    // stock cards (one with a movement in a depot and a colour).
    void fillSender()
    {
        const double carino = addAccount("Ayşe Yılmaz");
        const double tea = addCard(Card{"Çay", 40, {100, 0, 0, 0}});
        const double sugar = addCard(Card{"Şeker", 20, {50, 0, 0, 0}});
        Invoice sale;
        sale.carino = carino;
        sale.lines = {Line{tea, 3, 100, 18, 0, "Çay"}, Line{sugar, 2, 50, 18, 0, "Şeker"}};
        const double fatno = saveInvoice(sale);
        exec("UPDATE fatura SET FAT_KODU = 'FT0001' WHERE AUTO_FATNO = ?", {fatno});
        addAccountMovement("Ayşe Yılmaz", "CH-1", 250, true);
        addStockMovement("Şeker", "SH-1", 7, false, 2, "Mavi");
    }

    // Writes FIRMA1's file as the received file of the program folder.
    void sendToReceived()
    {
        const auto shown = screenShown();
        transfer::WriteRequest r;
        r.from = QDate(2026, 1, 1);
        r.to = QDate::currentDate().addDays(1);
        ASSERT_TRUE(transfer::Transfer_Xml_Olustur(data(), program.programFolder(), "son_gon", r).ok);
        QFile::remove(programPath("son_alinan.xml"));
        ASSERT_TRUE(QFile::copy(programPath("son_gon.xml"), programPath("son_alinan.xml")));
    }

    transfer::MergeResult merge(const Kinds& kinds = {})
    {
        const auto shown = screenShown();
        return transfer::Subeden_Gelen_Xml_Isle(data(), program.programFolder(), kinds);
    }

    // Counts and sums that show whether a company changed.
    QString snapshot()
    {
        QStringList parts;
        for (const char* sql :
             {"SELECT COUNT(*) FROM cari", "SELECT COUNT(*) FROM stok", "SELECT COUNT(*) FROM fatura",
              "SELECT COUNT(*) FROM f_hrkt", "SELECT COUNT(*) FROM c_hrkt", "SELECT COUNT(*) FROM s_hrkt",
              "SELECT TOTAL(TOPLAM_BAKIYE) FROM bakiye", "SELECT TOTAL(KALAN_MIKTAR) FROM stok",
              "SELECT GROUP_CONCAT(AUTO_FATNO) FROM fatura", "SELECT GROUP_CONCAT(ADI) FROM cari"})
            parts << text(QString::fromLatin1(sql));
        return parts.join(QLatin1Char('|'));
    }
};

TEST_F(TransferMerge, ABranchFileMakesTheSameRecordsInTheOtherCompanyAndASecondReceiptReplacesOnlyTheInvoice)
{
    fillSender();
    sendToReceived();
    switchToNewCompany("FIRMA2", "Şube 2");
    // Records of its own, so that the received ones get other keys here than at the sender.
    addAccount("Önceki");
    addCard("Önce");

    const transfer::MergeResult first = merge();
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.accounts, 1);
    EXPECT_EQ(first.cards, 2);
    EXPECT_EQ(first.accountMovements, 1); // the invoice's own movement is rebuilt by the invoice
    EXPECT_EQ(first.stockMovements, 1);   // the lines' movements likewise
    EXPECT_EQ(first.invoices, 1);

    const double carino = number("SELECT AUTO_CARINO FROM cari WHERE CARIKODU = 'Ayşe Yılmaz'");
    EXPECT_EQ(carino, 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM c_hrkt WHERE HRKT_KODU = 'CH-1' AND CARINO = ?", {carino}), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM s_hrkt h JOIN stok s ON s.AUTO_STOKNO = h.STOKNO WHERE h.HRKT_KODU = 'SH-1' "
                   "AND s.STOKKODU = 'Şeker'"),
              1);
    EXPECT_EQ(number("SELECT CARINO FROM fatura WHERE FAT_KODU = 'FT0001'"), carino);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM f_hrkt h JOIN fatura f ON f.AUTO_FATNO = h.FATNO WHERE f.FAT_KODU = 'FT0001'"),
              2);
    // The lines are tied to the local cards and moved their stock.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM f_hrkt h JOIN stok s ON s.AUTO_STOKNO = h.STOKNO AND s.STOKKODU = h.S_KODU"),
              2);
    EXPECT_DOUBLE_EQ(number("SELECT HRKT_CIKAN FROM stok WHERE STOKKODU = 'Çay'"), 3);
    EXPECT_DOUBLE_EQ(number("SELECT HRKT_CIKAN FROM stok WHERE STOKKODU = 'Şeker'"), 2);
    EXPECT_DOUBLE_EQ(number("SELECT HRKT_GIREN FROM stok WHERE STOKKODU = 'Şeker'"), 7);
    // The account owes the invoice and the movement, as at the sender: the invoice's prices include
    // VAT at 18 %, 300 is 254.24 + 45.76 and 100 is 84.75 + 15.25 to the kuruş: the prices typed.
    EXPECT_NEAR(number("SELECT TOTAL(KPB_TUTAR) FROM c_hrkt WHERE CARINO = ? AND TUTAR_TUR = 1", {carino}),
                300 + 100 + 250, 1e-9);
    // The file carries no variant: the new movement stands in the card's general balance.
    EXPECT_EQ(text("SELECT COALESCE(DEPONO, '') || COALESCE(RENK, '') FROM s_hrkt WHERE HRKT_KODU = 'SH-1'"), "");
    expectBalancesMatchMovements();

    const QString keyBefore = text("SELECT AUTO_FATNO FROM fatura WHERE FAT_KODU = 'FT0001'");
    const transfer::MergeResult second = merge();
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cari"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM stok"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM f_hrkt"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM c_hrkt"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM s_hrkt"), 3);
    EXPECT_NE(text("SELECT AUTO_FATNO FROM fatura WHERE FAT_KODU = 'FT0001'"), keyBefore);
    EXPECT_DOUBLE_EQ(number("SELECT HRKT_CIKAN FROM stok WHERE STOKKODU = 'Çay'"), 3);
    expectBalancesMatchMovements();
    EXPECT_FALSE(data().fatura().permits(db::Write::Delete));
    EXPECT_TRUE(data().fatura().deletesAsking());
}

// Movements whose doubles add up with a residue (0.1 + 0.2): the merged movements and the balance
// rows they recompute hold the money shown, 650.30 and not 650.3000000000001.
TEST_F(TransferMerge, MergedAmountsAndTheirBalancesHoldNoFloatResidue)
{
    fillSender();
    addAccountMovement("Ayşe Yılmaz", "CH-2", 0.1, true);
    addAccountMovement("Ayşe Yılmaz", "CH-3", 0.2, true);
    sendToReceived();
    switchToNewCompany("FIRMA2", "Şube 2");
    const transfer::MergeResult merged = merge();
    ASSERT_TRUE(merged.ok) << merged.error.toStdString();
    EXPECT_EQ(number("SELECT TOPLAM_BAKIYE FROM bakiye b JOIN cari c ON c.AUTO_CARINO = b.CARINO "
                     "WHERE c.CARIKODU = 'Ayşe Yılmaz' AND b.PARASIMGE = 'TL'"),
              650.3);
    const QStringList residue = testsupport::moneyResidue(active(), testsupport::invoiceMoneyColumns());
    EXPECT_TRUE(residue.isEmpty()) << residue.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TransferMerge, AnAbsentElementKeepsTheFieldAPresentEmptyOneEmptiesIt)
{
    exec("INSERT INTO cari (CARIKODU, ADI, MESLEGI, LOGICAL1, NUMBER1, DOGUMTARIHI, ALPHA1) VALUES "
         "('K1', 'Eski Ad', 'Öğretmen', 1, 5, '1980-05-06', 'a1')");
    data().cari().refresh();
    struct Case {
        const char* field;
        const char* element; // nullptr: the file lacks it
        QString after;       // as the table holds it afterwards
    };
    const Case cases[] = {
        {"ADI", "<adi/>", ""},                        // present and empty: emptied
        {"MESLEGI", nullptr, "Öğretmen"},             // absent: kept
        {"LOGICAL1", "<logical1/>", "1"},             // an empty Boolean: kept
        {"NUMBER1", "<number1>7,5</number1>", "7,5"}, // present: set
        {"DOGUMTARIHI", "<dogumtarihi/>", ""},        // an empty date: emptied
        {"ALPHA1", nullptr, "a1"},
    };
    QByteArray record = "<row_cari><carikodu>K1</carikodu>";
    for (const Case& c : cases)
        if (c.element)
            record += c.element;
    record += "<son_bakiyesi>ignored</son_bakiyesi></row_cari>";
    // A new account: what the file lacks keeps the account rules' defaults (DATE2 today, LOGICAL1 off).
    record += "<row_cari><carikodu>K2</carikodu><adi>Yeni</adi></row_cari>";
    writeReceived("<son_gon>" + record + "</son_gon>");
    Kinds onlyAccounts = Kinds::none();
    onlyAccounts.cari = true;
    const transfer::MergeResult result = merge(onlyAccounts);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    for (const Case& c : cases)
        EXPECT_EQ(
            text(QStringLiteral("SELECT COALESCE(%1, '') FROM cari WHERE CARIKODU = 'K1'").arg(QLatin1String(c.field)))
                .toStdString(),
            c.after.toStdString())
            << c.field;
    EXPECT_EQ(text("SELECT DATE2 FROM cari WHERE CARIKODU = 'K2'").toStdString(),
              QDate::currentDate().toString("dd.MM.yyyy").toStdString());
    EXPECT_EQ(text("SELECT COALESCE(LOGICAL1, '') FROM cari WHERE CARIKODU = 'K2'").toStdString(), "0");
}

TEST_F(TransferMerge, OwnMovementsReceivedBackKeepTheirVariantAndBalances)
{
    addCard(Card{"Un", 10});
    addStockMovement("Un", "SH-9", 3, false, 2, "Mavi");
    // The partner sends the movement back, changed, without the variant fields its file never carries.
    writeReceived("<son_gon><row_s_hrkt><stokkodu>Un</stokkodu><hrkt_kodu>SH-9</hrkt_kodu><miktar>5</miktar>"
                  "<tutar_tur>False</tutar_tur><islendigi_yer/></row_s_hrkt></son_gon>");
    Kinds onlyStockMovements = Kinds::none();
    onlyStockMovements.stokHareketi = true;
    const transfer::MergeResult result = merge(onlyStockMovements);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.stockMovements, 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM s_hrkt"), 1);
    EXPECT_EQ(text("SELECT DEPONO || '/' || RENK || '/' || MIKTAR FROM s_hrkt WHERE HRKT_KODU = 'SH-9'"), "2/Mavi/5.0");
    EXPECT_DOUBLE_EQ(number("SELECT TOTAL(TOPGIREN) FROM sh_bky WHERE DEPONO = '2' AND RENK = 'Mavi'"), 5);
    expectBalancesMatchMovements();
}

TEST_F(TransferMerge, AFailureLeavesTheCompanyAsItWasAndTheOldInvoiceInPlace)
{
    fillSender();
    sendToReceived();
    const QByteArray good = readFile(programPath("son_alinan.xml"));
    switchToNewCompany("FIRMA2", "Şube 2");
    ASSERT_TRUE(merge().ok);
    const QString before = snapshot();

    // A line value that is no number: refused before anything is written.
    QByteArray bad = good;
    bad.replace("<miktar>2</miktar>", "<miktar>iki</miktar>");
    ASSERT_NE(bad, good);
    writeReceived(bad);
    const transfer::MergeResult refused = merge();
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("iki")) << refused.error.toStdString();
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());

    // A failure of the line rules while the invoice is being replaced: everything merged before it
    // (accounts, cards, movements, the deletion of the old invoice) goes back.
    writeReceived(good);
    exec("UPDATE cari SET ADI = 'Yerel' WHERE CARIKODU = 'Ayşe Yılmaz'");
    data().cari().refresh();
    const QString changed = snapshot();
    auto rule = data().f_hrkt().beforePost;
    data().f_hrkt().beforePost = [rule](db::Table& t) {
        if (rule)
            rule(t);
        if (t.fieldByName("S_KODU").asString() == QStringLiteral("Şeker"))
            throw std::runtime_error("line rule failed");
    };
    const transfer::MergeResult failed = merge();
    data().f_hrkt().beforePost = rule;
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error.toStdString(), "line rule failed");
    EXPECT_EQ(snapshot().toStdString(), changed.toStdString());
    EXPECT_FALSE(data().fatura().isEditing());
    EXPECT_FALSE(data().f_hrkt().isEditing());
    EXPECT_FALSE(data().cari().isEditing());
    for (const std::string& on : platform::appState().flagsOn())
        EXPECT_EQ(on.find("sil"), std::string::npos) << on;
    expectBalancesMatchMovements();
}

TEST_F(TransferMerge, FilesThatCannotBeMergedAreRefusedBeforeAnyWrite)
{
    addAccount("Yerel");
    const QString before = snapshot();
    struct Case {
        const char* name;
        QByteArray file;
        const char* says;
    };
    const Case cases[] = {
        {"not xml", "<son_gon><row_cari>", ""},
        {"no root", "", ""},
        {"split kind",
         "<son_gon><row_cari><carikodu>A</carikodu></row_cari><row_stok><stokkodu>S</stokkodu></row_stok>"
         "<row_cari><carikodu>B</carikodu></row_cari></son_gon>",
         "row_cari"},
        {"account without code", "<son_gon><row_cari><adi>Adsız</adi></row_cari></son_gon>", "carikodu"},
        {"date that is no date",
         "<son_gon><row_cari><carikodu>A</carikodu><date1>31.02.2026</date1></row_cari></son_gon>", "31.02.2026"},
        {"Boolean that is none",
         "<son_gon><row_cari><carikodu>A</carikodu><logical1>Evet</logical1></row_cari></son_gon>", "Evet"},
        {"invoice without code", "<son_gon><row_fatura><carikodu>Yerel</carikodu></row_fatura></son_gon>", "fat_kodu"},
    };
    for (const Case& c : cases) {
        writeReceived(c.file);
        const transfer::MergeResult r = merge();
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(snapshot().toStdString(), before.toStdString()) << c.name;
    }
}

TEST_F(TransferMerge, AStockCardThatFailsIsSkipped)
{
    writeReceived("<son_gon><row_cari><carikodu>A</carikodu><adi>Ad</adi></row_cari>"
                  "<row_stok><stokkodu>S1</stokkodu><cinsi>Bir</cinsi></row_stok>"
                  "<row_stok><stokkodu>S2</stokkodu><kpb_alis>on iki</kpb_alis></row_stok>"
                  "<row_stok><stokkodu>S3</stokkodu><cinsi>Üç</cinsi></row_stok></son_gon>");
    const transfer::MergeResult r = merge();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.cards, 2);
    ASSERT_EQ(r.skippedCards.size(), 1);
    EXPECT_TRUE(r.skippedCards.front().startsWith("S2: ")) << r.skippedCards.front().toStdString();
    EXPECT_EQ(text("SELECT GROUP_CONCAT(STOKKODU) FROM (SELECT STOKKODU FROM stok ORDER BY STOKKODU)"), "S1,S3");
}

TEST_F(TransferMerge, MovementsWithoutCodeAreReceivedOnceHoweverOftenTheFileComes)
{
    // Automatic movement codes are off (the default): hand-entered movements have no code. Two of
    // them are the same in every field but are two movements.
    const double carino = addAccount("Ayşe Yılmaz");
    addCard(Card{"Çay", 40, {100, 0, 0, 0}});
    addAccountMovement("Ayşe Yılmaz", "", 250, true);
    addAccountMovement("Ayşe Yılmaz", "", 80, false);
    addAccountMovement("Ayşe Yılmaz", "", 80, false);
    addStockMovement("Çay", "", 5, false);
    addStockMovement("Çay", "", 2, true);
    ASSERT_EQ(rows("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND COALESCE(HRKT_KODU, '') = ''", {carino}), 3);
    sendToReceived();
    switchToNewCompany("FIRMA2", "Şube 2");

    const transfer::MergeResult first = merge();
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.accountMovements, 3);
    EXPECT_EQ(first.stockMovements, 2);
    const double here = number("SELECT AUTO_CARINO FROM cari WHERE CARIKODU = 'Ayşe Yılmaz'");
    EXPECT_DOUBLE_EQ(number("SELECT TOTAL(CASE WHEN TUTAR_TUR = 1 THEN KPB_TUTAR ELSE -KPB_TUTAR END) FROM c_hrkt "
                            "WHERE CARINO = ?",
                            {here}),
                     250 - 80 - 80);
    EXPECT_DOUBLE_EQ(number("SELECT KALAN_MIKTAR FROM stok WHERE STOKKODU = 'Çay'"), 3);
    expectBalancesMatchMovements();

    // The same file again, and again: nothing changes.
    const QString once = snapshot();
    for (int again = 0; again < 2; ++again) {
        const transfer::MergeResult r = merge();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(snapshot().toStdString(), once.toStdString()) << "receipt " << again + 2;
    }
    expectBalancesMatchMovements();
}

// A code from outside longer than its field would be cut to the width and then stand for the
// record that holds the cut code, which the merge would overwrite without a word: such a file is
// refused whole, the text naming the code, the field and its width. A code as wide as its field
// still finds its record, as before.
TEST_F(TransferMerge, ACodeLongerThanItsFieldRefusesTheFileAndOneAsWideAsItFindsItsRecord)
{
    const int accountWidth = data().cari().fieldByName("CARIKODU").size();
    const int cardWidth = data().stok().fieldByName("STOKKODU").size();
    const int movementWidth = data().c_hrkt().fieldByName("HRKT_KODU").size();
    const int invoiceWidth = data().fatura().fieldByName("FAT_KODU").size();
    ASSERT_GT(accountWidth, 0);
    ASSERT_GT(cardWidth, 0);
    ASSERT_GT(movementWidth, 0);
    ASSERT_GT(invoiceWidth, 0);
    // Local records whose codes fill their fields.
    const QString account = QStringLiteral("120.01 Şahin & Oğl.").leftJustified(accountWidth, QLatin1Char('0'));
    const QString card = QStringLiteral("ÇAY-SİYAH-1000G").leftJustified(cardWidth, QLatin1Char('0'));
    addAccount(QStringLiteral("Şahin Oğulları"));
    addCard(QStringLiteral("Çay"));
    exec("UPDATE cari SET CARIKODU = ?", {account});
    exec("UPDATE stok SET STOKKODU = ?", {card});
    data().cari().refresh();
    data().stok().refresh();
    ASSERT_EQ(text("SELECT CARIKODU FROM cari"), account);
    ASSERT_EQ(text("SELECT STOKKODU FROM stok"), card);
    const QString before = snapshot();
    const QString names = text("SELECT ADI FROM cari") + QLatin1Char('|') + text("SELECT CINSI FROM stok");

    const auto escaped = [](const QString& code) { return code.toHtmlEscaped().toUtf8(); };
    const QString longAccount = account + QLatin1Char('2'); // differs in the character past the width
    const QString longCard = card + QLatin1Char('2');
    const QString longMovement = QString(movementWidth + 1, QLatin1Char('H'));
    const QString longInvoice = QString(invoiceWidth, QLatin1Char('F')) + QStringLiteral("0002");
    struct Case {
        const char* name;
        QByteArray records;
        QString code;
        const char* element;
        int width;
    };
    const Case cases[] = {
        {"two accounts", "<row_cari><carikodu>" + escaped(longAccount) + "</carikodu><adi>Başka</adi></row_cari>",
         longAccount, "carikodu", accountWidth},
        {"two cards", "<row_stok><stokkodu>" + escaped(longCard) + "</stokkodu><cinsi>Başka</cinsi></row_stok>",
         longCard, "stokkodu", cardWidth},
        {"an account movement's own code",
         "<row_c_hrkt><carikodu>" + escaped(account) + "</carikodu><hrkt_kodu>" + escaped(longMovement)
             + "</hrkt_kodu><kpb_tutar>5</kpb_tutar></row_c_hrkt>",
         longMovement, "hrkt_kodu", movementWidth},
        {"a stock movement's card",
         "<row_s_hrkt><stokkodu>" + escaped(longCard) + "</stokkodu><hrkt_kodu>S1</hrkt_kodu></row_s_hrkt>", longCard,
         "stokkodu", cardWidth},
        {"two invoices",
         "<row_fatura><fat_kodu>" + escaped(longInvoice) + "</fat_kodu><carikodu>" + escaped(account)
             + "</carikodu></row_fatura>",
         longInvoice, "fat_kodu", invoiceWidth},
        {"an invoice line's card",
         "<row_fatura><fat_kodu>F1</fat_kodu><carikodu>" + escaped(account)
             + "</carikodu><row_f_hrktF1><s_kodu>" + escaped(longCard) + "</s_kodu></row_f_hrktF1></row_fatura>",
         longCard, "s_kodu", cardWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good record before the long code: the whole file is refused, that one too.
        writeReceived("<son_gon><row_cari><carikodu>YENİ</carikodu></row_cari>" + c.records + "</son_gon>");
        const transfer::MergeResult r = merge();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("\"%1\"").arg(c.code))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.element))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("%1 karakter; ").arg(c.code.size()))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("en çok %1 karakter").arg(c.width))) << r.error.toStdString();
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());
        EXPECT_EQ(text("SELECT ADI FROM cari") + QLatin1Char('|') + text("SELECT CINSI FROM stok"), names);
    }

    // Codes as wide as their fields find their records and write them, as before.
    writeReceived("<son_gon><row_cari><carikodu>" + escaped(account)
                  + "</carikodu><adi>Yeni Ad</adi></row_cari><row_stok><stokkodu>" + escaped(card)
                  + "</stokkodu><cinsi>Yeni Cins</cinsi></row_stok><row_c_hrkt><carikodu>" + escaped(account)
                  + "</carikodu><hrkt_kodu>" + escaped(QString(movementWidth, QLatin1Char('H')))
                  + "</hrkt_kodu><isl_trh>03.03.2026</isl_trh><tutar_tur>True</tutar_tur><islem>True</islem>"
                    "<hesap>False</hesap><kpb_tutar>5</kpb_tutar>"
                    "</row_c_hrkt></son_gon>");
    for (int receipt = 1; receipt <= 2; ++receipt) {
        const transfer::MergeResult r = merge();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM cari"), 1) << receipt;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM stok"), 1) << receipt;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM c_hrkt"), 1) << receipt;
        EXPECT_EQ(text("SELECT ADI FROM cari"), QStringLiteral("Yeni Ad"));
        EXPECT_EQ(text("SELECT CINSI FROM stok"), QStringLiteral("Yeni Cins"));
    }
    expectBalancesMatchMovements();
}

// Files from outside that are not what they should be: each refused whole with a Turkish text that
// says where, or read right; never half merged.
TEST_F(TransferMerge, HostileFilesAreRefusedWholeOrReadRight)
{
    addAccount("Yerel");
    const QString before = snapshot();
    const QByteArray account = "<row_cari><carikodu>K1</carikodu><adi>\xDE"
                               "ahin & O\xF0ullar\xFD</adi></row_cari>";
    QByteArray escaped = account;
    escaped.replace("& ", "&amp; ");
    struct Case {
        const char* name;
        QByteArray file;
        const char* says; // "" when the file is read right
    };
    const Case cases[] = {
        {"windows-1254 declared", "<?xml version=\"1.0\" encoding=\"windows-1254\"?><son_gon>" + escaped + "</son_gon>",
         ""},
        {"ISO-8859-9 declared", "<?xml version='1.0' encoding='ISO-8859-9'?>\n<son_gon>" + escaped + "</son_gon>", ""},
        {"windows-1254 undeclared", "<son_gon>\n" + escaped + "</son_gon>",
         "0xDE baytı UTF-8 kodlamasında geçerli değil (satır 2, sütun 39)"},
        {"byte windows-1254 lacks",
         "<?xml version=\"1.0\" "
         "encoding=\"windows-1254\"?><son_gon><row_cari><carikodu>K\x81</carikodu></row_cari></son_gon>",
         "0x81 baytı windows-1254"},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><son_gon/>",
         "desteklenmeyen karakter kodlaması"},
        {"an HTML page", "<html><body><h1>Bakımdayız</h1></body></html>", "bir transfer dosyası değil"},
        {"an HTML page that is no XML", "<!DOCTYPE html><html><body><p>Hata<br></body></html>", "DOCTYPE"},
        {"no root element", "  \n", "kök öğe yok"},
        {"a DTD", "<!DOCTYPE son_gon [<!ELEMENT son_gon ANY>]><son_gon/>", "DOCTYPE"},
        {"an external entity",
         "<!DOCTYPE son_gon [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
         "<son_gon><row_cari><carikodu>A</carikodu><adi>&xxe;</adi></row_cari></son_gon>",
         "DOCTYPE"},
        {"an undeclared entity", "<son_gon><row_cari><carikodu>A</carikodu><adi>&xxe;</adi></row_cari></son_gon>",
         "tanımsız varlık başvurusu \"&xxe;\""},
        {"truncated", "<son_gon><row_cari><carikodu>A</carikodu></row_cari><row_cari><carikodu>B</carikodu><adi>Yar",
         "Okunan son kayıt: 2. row_cari, alan: adi"},
        {"a NUL byte",
         QByteArray("<son_gon><row_cari><carikodu>A") + QByteArray(1, '\0') + "B</carikodu></row_cari></son_gon>",
         "U+0000"},
        {"a character reference to NUL", "<son_gon><row_cari><carikodu>A&#0;</carikodu></row_cari></son_gon>", "&#0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeReceived(c.file);
        const transfer::MergeResult r = merge();
        if (!*c.says) {
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(text("SELECT ADI FROM cari WHERE CARIKODU = 'K1'"), QStringLiteral("Şahin & Oğulları"));
            exec("DELETE FROM cari WHERE CARIKODU = 'K1'");
            data().cari().refresh();
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(program.programFolder())) << "no temporary path: " << r.error.toStdString();
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    }

    // Over the size limit: refused before it is read.
    writeReceived("<son_gon>" + escaped + QByteArray(2 * 1024 * 1024, ' ') + "</son_gon>");
    transfer::MergeOptions small;
    small.maxFileBytes = 1024 * 1024;
    const auto shown = screenShown();
    const transfer::MergeResult big = transfer::Subeden_Gelen_Xml_Isle(data(), program.programFolder(), {}, small);
    EXPECT_FALSE(big.ok);
    EXPECT_TRUE(big.error.contains(QStringLiteral("en çok 1,0 MB"))) << big.error.toStdString();
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
}

TEST_F(TransferMerge, ACancelledMergeLeavesTheCompanyAsItWas)
{
    fillSender();
    sendToReceived();
    switchToNewCompany("FIRMA2", "Şube 2");
    const QString before = snapshot();
    std::vector<std::pair<int, int>> steps;
    transfer::MergeOptions options;
    options.step = [&](int done, int total) {
        steps.emplace_back(done, total);
        return done < 4; // the user presses "İptal" at the fourth record
    };
    const auto shown = screenShown();
    const transfer::MergeResult r = transfer::Subeden_Gelen_Xml_Isle(data(), program.programFolder(), {}, options);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    // A merge that is let run writes everything and counts up to its total.
    steps.clear();
    options.step = [&](int done, int total) {
        steps.emplace_back(done, total);
        return true;
    };
    EXPECT_TRUE(transfer::Subeden_Gelen_Xml_Isle(data(), program.programFolder(), {}, options).ok);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().first, steps.back().second);
    EXPECT_EQ(steps.front().first, 1);
    EXPECT_NE(snapshot().toStdString(), before.toStdString());
}

// The transfer screen's merge window: the file read on a thread of its own while the screen's
// thread keeps handling events, the checks and writes shown and cancellable.
class MergeWindow : public TransferMerge {
protected:
    // A file of `count` accounts, large enough that checking and writing it takes several of the
    // window's refreshes.
    static QByteArray accountsFile(int count)
    {
        QByteArray file = "<son_gon>";
        for (int i = 1; i <= count; ++i)
            file += "<row_cari><carikodu>ŞB-" + QByteArray::number(i) + "</carikodu><adi>Müşteri "
                + QByteArray::number(i) + "</adi></row_cari>";
        return file + "</son_gon>";
    }

    static QAbstractButton* cancelButton(QProgressDialog* window)
    {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("İptal"))
                return b;
        return nullptr;
    }

    // Merges the received file through the window as the screen does: `whileReading` runs on the
    // reading's thread after the file was read; `done` and `total` follow the steps.
    transfer::MergeResult mergeThrough(transfer::MergeProgress& progress, const std::function<void()>& whileReading,
                                       int& done, int& total)
    {
        transfer::MergeOptions options;
        options.runReading = [&](const transfer::ReadingWork& read) {
            return progress.runReading([&](const std::function<bool()>& stopAsked) {
                read(stopAsked);
                whileReading();
            });
        };
        options.step = [&](int d, int t) {
            done = d;
            total = t;
            return progress.step(d, t);
        };
        const auto shown = screenShown();
        return transfer::Subeden_Gelen_Xml_Isle(data(), program.programFolder(), {}, options);
    }

    QWidget owner;
};

TEST_F(MergeWindow, TheFileIsReadBesideTheScreenWhoseEventsGoOnWhileTheMergeShowsItsSteps)
{
    constexpr int kAccounts = 600;
    writeReceived(accountsFile(kAccounts));
    const QString before = snapshot();
    std::vector<int> percents;
    transfer::MergeProgress progress(&owner, [&](int p) { percents.push_back(p); });

    // A timer of the screen's thread counts its ticks while the file is read and while the
    // records are written.
    std::atomic<bool> reading{false};
    std::atomic<int> ticksWhileReading{0};
    int done = 0, total = 0, ticksWhileWriting = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (reading)
            ++ticksWhileReading;
        else if (total > 0 && done > total / 2) // the writes' transaction is open until the merge returns
            ++ticksWhileWriting;
    });
    ticker.start();

    QThread* readerThread = nullptr;
    const transfer::MergeResult r = mergeThrough(
        progress,
        [&] {
            readerThread = QThread::currentThread();
            reading = true;
            // The screen's thread is free meanwhile: its timer ticks before the reading ends.
            for (int waited = 0; ticksWhileReading < 3 && waited < 5000; waited += 5)
                QThread::msleep(5);
            reading = false;
        },
        done, total);
    ticker.stop();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.accounts, kAccounts);
    EXPECT_NE(readerThread, nullptr);
    EXPECT_NE(readerThread, QThread::currentThread()) << "the file is read on a thread of its own";
    EXPECT_GE(ticksWhileReading.load(), 3);
    EXPECT_GE(ticksWhileWriting, 1) << "the screen's events are handled between the records written";
    // Every record checked, then written; the window and the screen's bar reach their end.
    EXPECT_EQ(total, 2 * kAccounts);
    EXPECT_EQ(done, total);
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_EQ(progress.window()->maximum(), total);
    EXPECT_EQ(progress.window()->value(), total);
    EXPECT_EQ(progress.window()->windowTitle(), QStringLiteral("bilgiler çekiliyor.."));
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cari WHERE CARIKODU LIKE 'ŞB-%'"), kAccounts);
    EXPECT_NE(snapshot(), before);
    // The account view counts the merged rows at its next use.
    data().cari().setFiltered(false);
    EXPECT_EQ(data().cari().recordCount(), rows("SELECT COUNT(*) FROM cari"));
}

TEST_F(MergeWindow, IptalWhileTheFileIsReadOrHalfWayThroughTheWritesLeavesTheCompanyAsItWas)
{
    constexpr int kAccounts = 300;
    writeReceived(accountsFile(kAccounts));
    const QString before = snapshot();
    const struct {
        const char* when;
        bool whileReading;
    } cases[] = {{"while the file is read", true}, {"half-way through the writes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        transfer::MergeProgress progress(&owner);
        int done = 0, total = 0, doneAtCancel = -1;
        std::atomic<bool> pressed{false};
        // The user presses "İptal" on the window, from the screen's thread.
        QTimer user;
        user.setInterval(1);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QProgressDialog* window = progress.window();
            const bool now =
                c.whileReading ? window && window->isVisible() && total == 0 : total > 0 && done > total / 2 + 10;
            if (!now || pressed)
                return;
            QAbstractButton* cancel = cancelButton(window);
            ASSERT_NE(cancel, nullptr);
            doneAtCancel = done;
            pressed = true;
            cancel->click();
        });
        user.start();
        const transfer::MergeResult r = mergeThrough(
            progress,
            [&] {
                for (int waited = 0; c.whileReading && !pressed && waited < 5000; waited += 5)
                    QThread::msleep(5);
            },
            done, total);
        user.stop();
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.error, QStringLiteral("Alım iptal edildi; dosyadan hiçbir kayıt yazılmadı."));
        if (c.whileReading)
            EXPECT_EQ(total, 0) << "nothing checked after the reading was stopped";
        else
            EXPECT_GT(doneAtCancel, kAccounts + 10) << "records had been written when İptal came";
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());
        EXPECT_EQ(rows("SELECT COUNT(*) FROM cari WHERE CARIKODU LIKE 'ŞB-%'"), 0);
        EXPECT_FALSE(data().cari().isEditing());
    }
}

TEST_F(MergeWindow, IptalStopsTheReadingOfALargeFileWithinAFewKilobytes)
{
    // About 6 MB of names full of "&", read from a slow disk (each slice waits a little), so that
    // the user presses "İptal" while the file is still being read.
    QByteArray file = "<son_gon>";
    for (int i = 1; i <= 40000; ++i)
        file += "<row_cari><carikodu>&amp;B-" + QByteArray::number(i)
            + "</carikodu><adi>Şahin &amp; Oğulları &lt;Tic&gt; &amp; Ortakları &amp; Ltd &amp; Şti</adi>"
              "<aciklama>&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;</aciklama></row_cari>";
    file += "</son_gon>";
    writeReceived(file);
    const int slices = int(file.size() / (64 * 1024));
    ASSERT_GT(slices, 50);
    const QString before = snapshot();

    transfer::MergeProgress progress(&owner);
    std::atomic<int> asked{0}, askedOnceStopped{0};
    std::atomic<bool> pressed{false};
    int total = 0;
    QTimer user;
    user.setInterval(1);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QProgressDialog* window = progress.window();
        if (pressed || !window || !window->isVisible() || asked < 3)
            return;
        QAbstractButton* cancel = cancelButton(window);
        ASSERT_NE(cancel, nullptr);
        pressed = true;
        cancel->click();
    });
    user.start();
    transfer::MergeOptions options;
    options.runReading = [&](const transfer::ReadingWork& read) {
        return progress.runReading([&](const std::function<bool()>& stopAsked) {
            read([&] {
                ++asked;
                const bool stop = stopAsked();
                if (stop)
                    ++askedOnceStopped;
                else
                    QThread::msleep(3);
                return stop;
            });
        });
    };
    options.step = [&](int, int t) {
        total = t;
        return true;
    };
    const auto shown = screenShown();
    const transfer::MergeResult r = transfer::Subeden_Gelen_Xml_Isle(data(), program.programFolder(), {}, options);
    user.stop();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.error, QStringLiteral("Alım iptal edildi; dosyadan hiçbir kayıt yazılmadı."));
    EXPECT_EQ(askedOnceStopped.load(), 1) << "the reading ends at the first slice after İptal";
    EXPECT_LT(asked.load(), slices) << "the file was not read to its end";
    EXPECT_EQ(total, 0) << "nothing checked";
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
}

} // namespace
} // namespace kvtest
