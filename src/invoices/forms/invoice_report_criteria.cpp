/*
 * Gives invoice reports their condition controls and turns what the user typed into query clauses.
 * One half creates the controls and loads the lists that come from tables; the other reads the
 * boxes into a CriteriaBuilder. The halves share no variables and meet only through the object
 * names, so a name changed on one side has to change on the other. The controls have to be on the
 * screen before lists are filled or clauses built.
 */
#include "invoices/forms/invoice_report_criteria.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "invoices/forms/report_lists.h"
#include "ui/criteria_edits.h"

namespace invoices {

namespace {

// Searches all descendants of the screen, so a box nested in a group or a wrapper is found too.
// The result is null when no QLineEdit has the name.
QLineEdit* lineEdit(const QWidget& screen, const char* name)
{
    return screen.findChild<QLineEdit*>(QLatin1String(name));
}

QComboBox* comboBox(const QWidget& screen, const char* name)
{
    return screen.findChild<QComboBox*>(QLatin1String(name));
}

// Needs the box to exist, since the lookup result is used without a test. A screen that leaves a
// condition out cannot call a clause function that reads it.
QString textOf(const QWidget& screen, const char* name)
{
    return lineEdit(screen, name)->text();
}

QString comboTextOf(const QWidget& screen, const char* name)
{
    return comboBox(screen, name)->currentText();
}

// The order of the words carries the meaning: the first stands for true in the field, the second
// for false. The optional result leaves room for a box that shows neither.
std::optional<bool> wordOf(const QWidget& screen, const char* name, const QString& trueWord, const QString& falseWord)
{
    return ui::shownComboWord(comboBox(screen, name), trueWord, falseWord);
}

// Without items the box starts with no list and waits for fillLineLists.
QComboBox* combo(const char* name, int length, const QStringList& items = {})
{
    return ui::comboCriterion(QLatin1String(name), true, length, items);
}

} // namespace

// The chosen word goes into the ISL_TUR clause as it stands, so its spelling is part of the search
// and not just a label.
QStringList settlementKinds()
{
    return {QStringLiteral("Nakit"),   QStringLiteral("Çek"),  QStringLiteral("Senet"),  QStringLiteral("Kredi Kartı"),
            QStringLiteral("Dekont"),  QStringLiteral("Slip"), QStringLiteral("Taksit"), QStringLiteral("Fatura"),
            QStringLiteral("Taahhüt"), QStringLiteral("Maaş"), QStringLiteral("Evrak")};
}

// Each entry pairs the caption shown with the name passed to the report screen; the first entry
// carries no name.
std::vector<ui::ReportScreen::SortItem> lineReportSortItems()
{
    return {{QStringLiteral("Auto.F.Hrkt.No"), QString()},
            {QStringLiteral("F.Hrkt Kodu"), QStringLiteral("i_fh_kodu")},
            {QStringLiteral("Özel Kodu"), QStringLiteral("i_ozkod1")},
            {QStringLiteral("Auto.Fatura No"), QStringLiteral("i_fatno")},
            {QStringLiteral("Fatura Tarihi"), QStringLiteral("i_fat_tar")},
            {QStringLiteral("Fatura Saati"), QStringLiteral("i_fat_saat")},
            {QStringLiteral("Fatura Karşılığı"), QStringLiteral("i_isl_tur")},
            {QStringLiteral("Evrak No"), QStringLiteral("i_evrak_no")},
            {QStringLiteral("İrsaliye Tarihi"), QStringLiteral("i_irs_tar")},
            {QStringLiteral("Vade Tarihi"), QStringLiteral("i_vade_tar")},
            {QStringLiteral("Auto. Stok No"), QStringLiteral("i_stokno")},
            {QStringLiteral("Stok Cinsi"), QStringLiteral("i_cinsi")},
            {QStringLiteral("Auto.Cari No"), QStringLiteral("i_carino")},
            {QStringLiteral("Cari Adı"), QStringLiteral("i_cari_adi")}};
}

// Returns captions with their controls and leaves the placing to the caller; until a control is on
// the screen, the clause functions cannot find it. Both callbacks are moved into their pick
// buttons, so they must not be used here after that.
LineConditions makeLineConditions(QObject* context, std::function<void()> findAccount, std::function<void()> findStock)
{
    const QStringList dvzKpb = {QStringLiteral("Dvz"), QStringLiteral("Kpb")};
    auto text = [](const char* name) { return ui::textCriterion(QLatin1String(name), 20); };
    auto digits = [](const char* name) { return ui::digitsCriterion(QLatin1String(name), 12); };
    LineConditions c;
    c.movementNo = {QStringLiteral("F.Hrkt.No"), digits("Edit_fhno")};
    c.movementCode = {QStringLiteral("F.Hrkt. Kodu"), text("Edit_fh_kodu")};
    c.invoiceNo = {QStringLiteral("Auto.Fatura No"), digits("Edit_fatno")};
    // The text of this box goes into an exact clause, so it is made as a digit box. It is still
    // looked up by its own name, Edit_carino, not by that of the button beside it.
    c.account = {QStringLiteral("Cari Auto.No"),
                 ui::withPickButton(digits("Edit_carino"), QStringLiteral("BitBtn_caribul"),
                                    QStringLiteral("Cari Bul (F9)"), context, std::move(findAccount))};
    c.accountGroup = {QStringLiteral("Cari Grubu"), combo("ComboBox_cari_grubu", 30)};
    // The same words are repeated in addLineDocumentClauses; a spelling changed here alone would
    // no longer match there.
    c.kind = {QStringLiteral("Fatura Türü"),
              combo("ComboBox_fat_turu", 5, {QStringLiteral("Satış"), QStringLiteral("Alış")})};
    c.stock = {QStringLiteral("Stok Auto.No"),
               ui::withPickButton(digits("Edit_stokno"), QStringLiteral("buton_stok_bul"),
                                  QStringLiteral("Stok Bul (F5)"), context, std::move(findStock))};
    c.stockGroup = {QStringLiteral("Stok Grubu"), combo("ComboBox_stok_grubu", 30)};
    c.stockKind = {QStringLiteral("Stok Türü"), combo("ComboBox_stok_turu", 30)};
    c.settlement = {QStringLiteral("Fatura Karşılığı"), combo("ComboBox_isl_tur", 15, settlementKinds())};
    c.documentNo = {QStringLiteral("Evrak No"), text("Edit_evrak_no")};
    c.posted = {QStringLiteral("Muhasebelendi mi?"),
                combo("ComboBox_muhasebelendi", 5, {QStringLiteral("Evet"), QStringLiteral("Hayır")})};
    c.priceEntry = {QStringLiteral("İşlem"), combo("ComboBox_islem", 3, dvzKpb)};
    c.accountSide = {QStringLiteral("Hesap"), combo("ComboBox_hesap", 3, dvzKpb)};
    c.currency = {QStringLiteral("Dvz.Smg"), combo("ComboBox_dvz_smg", 4)};
    c.specialCode = {QStringLiteral("Özel Kodu"), text("Edit_ozkod1")};
    return c;
}

// Record numbers go in as exact clauses, codes and names as prefix clauses. With Satış in the kind
// box FAT_TURU is asked for as true, with Alış as false.
void addLineDocumentClauses(ui::CriteriaBuilder& b, const QWidget& screen)
{
    b.exact(QStringLiteral("AUTO_FHNO"), textOf(screen, "Edit_fhno"));
    b.prefix(QStringLiteral("FH_KODU"), textOf(screen, "Edit_fh_kodu"));
    b.exact(QStringLiteral("FATNO"), textOf(screen, "Edit_fatno"));
    b.exact(QStringLiteral("CARINO"), textOf(screen, "Edit_carino"));
    b.prefix(QStringLiteral("CARI_GRUBU"), comboTextOf(screen, "ComboBox_cari_grubu"));
    b.boolean(QStringLiteral("FAT_TURU"),
              wordOf(screen, "ComboBox_fat_turu", QStringLiteral("Satış"), QStringLiteral("Alış")));
    b.exact(QStringLiteral("STOKNO"), textOf(screen, "Edit_stokno"));
    b.prefix(QStringLiteral("STOK_GRUBU"), comboTextOf(screen, "ComboBox_stok_grubu"));
    b.prefix(QStringLiteral("STOK_TURU"), comboTextOf(screen, "ComboBox_stok_turu"));
    b.prefix(QStringLiteral("ISL_TUR"), comboTextOf(screen, "ComboBox_isl_tur"));
}

void addLineEntryClauses(ui::CriteriaBuilder& b, const QWidget& screen)
{
    b.prefix(QStringLiteral("EVRAK_NO"), textOf(screen, "Edit_evrak_no"));
    b.boolean(QStringLiteral("MUHASEBELENDI"),
              wordOf(screen, "ComboBox_muhasebelendi", QStringLiteral("Evet"), QStringLiteral("Hayır")));
    // ISLEM is true for a price entered in the own currency.
    b.boolean(QStringLiteral("ISLEM"), wordOf(screen, "ComboBox_islem", QStringLiteral("Kpb"), QStringLiteral("Dvz")));
    // HESAP runs the other way round from ISLEM: choosing Kpb in both boxes asks for ISLEM true
    // and HESAP false. Giving both calls the same word order would reverse one condition.
    b.boolean(QStringLiteral("HESAP"), wordOf(screen, "ComboBox_hesap", QStringLiteral("Dvz"), QStringLiteral("Kpb")));
    b.prefix(QStringLiteral("DVZ_SMG"), comboTextOf(screen, "ComboBox_dvz_smg"));
    b.prefix(QStringLiteral("OZKOD1"), textOf(screen, "Edit_ozkod1"));
}

// Fills just the four boxes that makeLineConditions creates without items; those with fixed words
// stay as they are.
void fillLineLists(const QWidget& screen, core::TData& data, bool keepTyped)
{
    ui::refillCombo(comboBox(screen, "ComboBox_cari_grubu"), columnTexts(data.c_grup(), "GRUPADI"), keepTyped);
    ui::refillCombo(comboBox(screen, "ComboBox_stok_grubu"), columnTexts(data.s_grup(), "ADI"), keepTyped);
    ui::refillCombo(comboBox(screen, "ComboBox_stok_turu"), columnTexts(data.s_tur(), "ADI"), keepTyped);
    ui::refillCombo(comboBox(screen, "ComboBox_dvz_smg"), columnTexts(data.dvz_brm_2(), "SIMGESI"), keepTyped);
}

// In each pair the name ending in 1 is the lower end and the one ending in 2 the upper, which
// addInvoiceRangeClauses relies on. The last two arguments place six pairs as three by two, so a
// further pair needs a position not yet taken.
void addInvoiceRanges(ui::ReportScreen& screen, int group, const AmountRanges& amounts)
{
    auto amount = [](const char* name, const QString& hint) { return ui::amountCriterion(QLatin1String(name), hint); };
    auto date = [](const char* name) { return ui::dateCriterion(QLatin1String(name)); };
    screen.addCriterion(group, amounts.ownCaption, amount("CurrencyEdit_kpb1", amounts.fromHint),
                        amount("CurrencyEdit_kpb2", amounts.toHint), 0, 0);
    screen.addCriterion(group, amounts.foreignCaption, amount("CurrencyEdit_dvz1", amounts.fromHint),
                        amount("CurrencyEdit_dvz2", amounts.toHint), 1, 0);
    screen.addCriterion(group, QStringLiteral("Fatura Tarih Aralığı"), date("DateEdit_fat_tar1"),
                        date("DateEdit_fat_tar2"), 2, 0);
    screen.addCriterion(group, QStringLiteral("Fatura Saat Aralığı"),
                        ui::timeCriterion(QStringLiteral("MaskEdit_fat_saat1")),
                        ui::timeCriterion(QStringLiteral("MaskEdit_fat_saat2")), 0, 1);
    screen.addCriterion(group, QStringLiteral("İrsaliye Tarih Aralığı"), date("DateEdit_irs_tar1"),
                        date("DateEdit_irs_tar2"), 1, 1);
    screen.addCriterion(group, QStringLiteral("Vade Tarih Aralığı"), date("DateEdit_vade_tar1"),
                        date("DateEdit_vade_tar2"), 2, 1);
}

// The caller names the two amount fields, so reports with different total columns can share this;
// the date and time fields are fixed.
void addInvoiceRangeClauses(ui::CriteriaBuilder& b, const QWidget& screen, const QString& ownAmountField,
                            const QString& foreignAmountField)
{
    // Amounts are converted by amountValue first, while dates and times go to the builder as typed
    // text. Empty boxes are not sorted out here: both ends are passed on each time.
    auto amount = [&screen](const char* name) { return ui::ReportScreen::amountValue(lineEdit(screen, name)); };
    b.amountRange(ownAmountField, amount("CurrencyEdit_kpb1"), amount("CurrencyEdit_kpb2"));
    b.amountRange(foreignAmountField, amount("CurrencyEdit_dvz1"), amount("CurrencyEdit_dvz2"));
    b.dateRange(QStringLiteral("FAT_TAR"), textOf(screen, "DateEdit_fat_tar1"), textOf(screen, "DateEdit_fat_tar2"));
    b.timeRange(QStringLiteral("FAT_SAAT"), textOf(screen, "MaskEdit_fat_saat1"), textOf(screen, "MaskEdit_fat_saat2"));
    b.dateRange(QStringLiteral("IRS_TAR"), textOf(screen, "DateEdit_irs_tar1"), textOf(screen, "DateEdit_irs_tar2"));
    b.dateRange(QStringLiteral("VADE_TAR"), textOf(screen, "DateEdit_vade_tar1"), textOf(screen, "DateEdit_vade_tar2"));
}

// A missing finder or a cancelled search leaves the box as it was. The key is printed from an
// integer, so 1250 arrives as plain digits without decimals or group marks. The edit pointer must
// not be null.
void takeFoundAccount(core::TData& data, const std::function<bool()>& finder, QLineEdit* edit)
{
    if (finder && finder())
        edit->setText(QString::number(data.cari_2().fieldByName("AUTO_CARINO").asInteger()));
}

// Works like takeFoundAccount, but reads the choice from stok_2, so it has to be given the stock
// finder.
void takeFoundStock(core::TData& data, const std::function<bool()>& finder, QLineEdit* edit)
{
    if (finder && finder())
        edit->setText(QString::number(data.stok_2().fieldByName("AUTO_STOKNO").asInteger()));
}

} // namespace invoices
