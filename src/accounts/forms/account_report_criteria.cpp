/*
 * Supplies what several account reports build their criteria from: sort orders, subtotal columns,
 * the finder button, the combo lists and the filter clauses. No state is kept here; the screen's
 * own widgets hold the criteria and are looked up by object name, so those names are a contract
 * with each screen. The widgets must therefore exist before the combos are filled, and the clauses
 * take whatever the widgets hold at the moment the filter is built.
 */
#include "accounts/forms/account_report_criteria.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/field_names.h"
#include "accounts/report_lists.h"
#include "db/query.h"
#include "ui/criteria_edits.h"

namespace accounts {

// Positions in this list matter: kMovementReportDefaultSort is 7, which counted from 0 lands on
// "İşlem Tarihi". Inserting an item above it shifts the default to another order unless the
// constant moves too.
std::vector<ui::ReportScreen::SortItem> movementReportSortItems()
{
    return {{QStringLiteral("Cari Kodu"), QStringLiteral("i_carikodu")},
            {QStringLiteral("Cari Grubu"), QStringLiteral("i_carigrubu")},
            {QStringLiteral("Bilg.Kodu"), QStringLiteral("i_bilgkodu")},
            {QStringLiteral("Hrkt.Kodu"), QStringLiteral("i_hrktkodu")},
            {QStringLiteral("Özel Kodu"), QStringLiteral("i_ozelkodu")},
            {QStringLiteral("Evrak No"), QStringLiteral("i_evrakno")},
            {QStringLiteral("İşlem Türü"), QStringLiteral("i_islemturu")},
            {QStringLiteral("İşlem Tarihi"), QStringLiteral("i_islemtarihi")},
            {QStringLiteral("Vade Tarihi"), QStringLiteral("i_vadetarihi")}};
}

// The same rule holds here: kAccountListDefaultSort is 5, and with "Bilg.Kodu" at 0 and "Özel Kod
// 2" at 4 that is "Adı".
std::vector<ui::ReportScreen::SortItem> accountListSortItems()
{
    return {{QStringLiteral("Bilg.Kodu"), QStringLiteral("i_bilgkodu")},
            {QStringLiteral("Cari Kodu"), QStringLiteral("i_carikodu")},
            {QStringLiteral("Grubu"), QStringLiteral("i_grubu")},
            {QStringLiteral("Özel Kod 1"), QStringLiteral("i_ozkod1")},
            {QStringLiteral("Özel Kod 2"), QStringLiteral("i_ozkod2")},
            {QStringLiteral("Adı"), QStringLiteral("i_adi")},
            {QStringLiteral("Soyadı"), QStringLiteral("i_soyadi")},
            {QStringLiteral("Tic.Ünvanı"), QStringLiteral("i_ticunv")},
            {QStringLiteral("Mesleği"), QStringLiteral("i_meslegi")},
            {QStringLiteral("Baba Adı"), QStringLiteral("i_babaadi")}};
}

std::vector<ui::GridColumn> movementTotalColumns()
{
    return {{QStringLiteral("HESAP"), QStringLiteral(" Hesap"), 60},
            {QStringLiteral("TOPLAMBORC"), QStringLiteral(" Toplam Borç"), 130},
            {QStringLiteral("TOPLAMALACAK"), QStringLiteral(" Toplam Alacak"), 130},
            {QStringLiteral("TOPLAMBAKIYE"), QStringLiteral(" Toplam Bakiye"), 130},
            {QStringLiteral("BAKIYETUR"), QStringLiteral(" Bakiye Türü"), 90}};
}

// The button is created without a parent, so the caller must put it into a widget's layout, which
// then owns and deletes it. An empty hint leaves it without a tooltip.
QPushButton* criterionPickButton(const QString& objectName, const QString& hint)
{
    auto* b = new QPushButton(QStringLiteral(".."));
    b->setObjectName(objectName);
    b->setFixedWidth(18);
    b->setFocusPolicy(Qt::NoFocus);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

void fillMovementLists(const QWidget& screen)
{
    ui::refillCombo(screen.findChild<QComboBox*>(QStringLiteral("ComboBox_carigrubu")), accountGroupNames());
    ui::refillCombo(screen.findChild<QComboBox*>(QStringLiteral("ComboBox_parabirimi")), currencySymbolsWithOwn());
}

namespace {

// Collects the first field of each row in the order the query returns them. Empty values are
// skipped, duplicates are kept, and a query without rows gives an empty list.
QStringList firstColumn(const db::Database& database, const QString& sql)
{
    QStringList values;
    db::Query q(database, sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (!q.field(0).asString().isEmpty())
            values << q.field(0).asString();
    return values;
}

} // namespace

QStringList groupNamesInPlainOrder(const db::Database& database)
{
    return firstColumn(database,
                       QStringLiteral("SELECT GRUPADI FROM c_grup WHERE GRUPADI IS NOT NULL AND GRUPADI <> '' "
                                      "ORDER BY GRUPADI"));
}

// The lookups dereference what they find without a null check, so the screen must contain every
// edit read here, under exactly these names or those given in `names`. The order of the calls is
// the order in which the clauses reach the builder.
void addMovementClauses(ui::CriteriaBuilder& b, const QWidget& screen, const MovementCriterionNames& names)
{
    auto text = [&screen](const char* name) { return screen.findChild<QLineEdit*>(QLatin1String(name))->text(); };
    auto combo = [&screen](const char* name) { return screen.findChild<QComboBox*>(QLatin1String(name)); };
    auto word = [&combo](const char* name, const QString& trueWord, const QString& falseWord) {
        return ui::comboWord(combo(name), trueWord, falseWord);
    };
    b.prefix(QStringLiteral("CARIKODU"), text("Edit_carikodu"));
    b.prefix(QStringLiteral("CARIGRUBU"), combo("ComboBox_carigrubu")->currentText());
    b.exact(QStringLiteral("AUTO_CHAREKETNO"), text(names.movementNo));
    b.exact(QStringLiteral("CARINO"), text("Edit_carino"));
    b.prefix(QStringLiteral("HRKT_KODU"), text("Edit_hrktkodu"));
    b.prefix(QStringLiteral("OZELKODU"), text("Edit_ozelkodu"));
    b.prefix(QStringLiteral("EVRAKNO"), text("Edit_evrakno"));
    // Edit_banka is looked up only inside this branch, so a report without a bank criterion must
    // set `bank` to false.
    if (names.bank)
        b.prefix(QString::fromLatin1(fields::kBankName), text("Edit_banka"));
    b.prefix(QStringLiteral("ISL_TUR"), combo("ComboBox_islemturu")->currentText());
    // The first word passed stands for true and the second for false: "Borç" selects TUTAR_TUR
    // true, "Alacak" false. ISLEM and HESAP take the same two words in opposite order, so their
    // arguments can't be copied from one to the other.
    b.boolean(QStringLiteral("TUTAR_TUR"), word(names.amountSide, QStringLiteral("Borç"), QStringLiteral("Alacak")));
    b.prefix(QStringLiteral("H_PARABIRIMI"), combo("ComboBox_parabirimi")->currentText());
    b.boolean(QStringLiteral("ISLEM"), word("ComboBox_islem", QStringLiteral("Kpb."), QStringLiteral("Döviz")));
    // "Hesap" "Kpb." is the own-currency account side: HESAP false.
    b.boolean(QStringLiteral("HESAP"), word("ComboBox_hesap", QStringLiteral("Döviz"), QStringLiteral("Kpb.")));
    b.boolean(QString::fromLatin1(fields::kCollected),
              word(names.collection, QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")));
}

} // namespace accounts
