/*
 * Lists accounts with their balances, totals them per currency and can clear small balances. For a
 * listing, criteria() turns the edits into filter terms, prepareChecks() builds the record check
 * for what the terms don't cover, and computeTotals() sums the result into Data.cb_tmp. That
 * check, check_, is shared by the list, the totals and the export, so all three go by the same
 * conditions. The chosen currency is passed on through the application state and decides which
 * columns are shown. Commands that may change balances offer or start a new listing afterwards.
 */
#include "accounts/forms/rc_bky_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "accounts/account_flags.h"
#include "accounts/balance_refresh.h"
#include "accounts/field_names.h"
#include "accounts/forms/account_report_criteria.h"
#include "accounts/report_flags.h"
#include "accounts/forms/yc_bky_U.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace fields = accounts::fields;

namespace {

using platform::appState;

const QString kTitle = QStringLiteral("BAKİYELER LİSTESİ");
// The key in the layout store under which the chosen currency is kept between openings.
const QString kChosenCurrencyKey = QStringLiteral("ComboBox_doviz");
// The sheet's leading columns: the list's first ones as the user arranged them.
constexpr std::size_t kSheetListColumns = 5;
// These words are both the combo entries and what prepareChecks() compares with, so the two places
// have to use the same constants.
const QString kMovementSide = QStringLiteral("Son Cari Hareket  Tarihinin Üzerinden");
const QString kDebitSide = QStringLiteral("Son BORÇlanma Tarihinin Üzerinden");
const QString kCreditSide = QStringLiteral("Son ALACAKlanma Tarihinin Üzerinden");
const QString kLonger = QStringLiteral("Günden Fazla Zaman Geçenler");
const QString kShorter = QStringLiteral("Gün Geçmemiş Olanlar");

// Used for the subtotal grid and for the block under the exported list, which keeps their columns
// the same.
std::vector<ui::GridColumn> totalColumns()
{
    return {
        {QStringLiteral("HESAP"), QStringLiteral(" Hesap"), 60},
        {QStringLiteral("TOPLAMBORC"), QStringLiteral("Borç Bakiyeleri Toplamı"), 180},
        {QStringLiteral("TOPLAMALACAK"), QStringLiteral("Alacak Bakiyeleri Toplamı"), 190},
        {QStringLiteral("TOPLAMBAKIYE"), QStringLiteral("Bakiyeler Genel Toplamı"), 180},
        {QStringLiteral("BAKIYETUR"), QStringLiteral("Bakiye Tür"), 80},
    };
}

} // namespace

Trc_bky_F::Trc_bky_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, data.cari(), data.source(QStringLiteral("cari_S")), core::reportScreenOptions(data),
                       parent),
      data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rc_bky_F"));
    whileShown(accounts::ruleContext().balancesList);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    setCountText(QStringLiteral(" Listelenen Kayıt Sayısı = "));
    const QString own = accounts::ownCurrencySymbol();
    // The three DVZ_ columns start hidden; chooseCurrency() shows them once a currency is chosen.
    setColumns({
        {QStringLiteral("CARIKODU"), QStringLiteral(" Cari Kodu"), 80},
        {QStringLiteral("ADI"), QStringLiteral(" Adı"), 100},
        {QStringLiteral("SOYADI"), QStringLiteral(" Soyadı"), 100},
        {QStringLiteral("TICARIUNVANI"), QStringLiteral(" Ticari Ünvanı"), 160},
        {QStringLiteral("GRUBU"), QStringLiteral(" Grubu"), 80},
        {QStringLiteral("TL_BAKIYESI"), QStringLiteral("Bakiyesi (") + own + QLatin1Char(')'), 100},
        {QStringLiteral("TL_BAKIYE_TURU"), QStringLiteral("Bakiye Türü"), 70},
        {QStringLiteral("DVZ_BAKIYESI"), QStringLiteral("Döviz Bakiyesi"), 100, false},
        {QStringLiteral("DVZ_SIMGE"), QStringLiteral("D.Simge"), 50, false},
        {QStringLiteral("DVZ_BAKIYE_TURU"), QStringLiteral("D.BakiyeTürü"), 70, false},
        {QStringLiteral("OZKOD1"), QStringLiteral(" Özel Kod 1"), 80},
        {QStringLiteral("OZKOD2"), QStringLiteral(" Özel Kod 2"), 80},
        {QString::fromLatin1(fields::kLastMovementDate), QStringLiteral(" Son İşlem Tarihi"), 90, true,
         Qt::AlignCenter},
        {QStringLiteral("KAYITTARIHI"), QStringLiteral(" Kayıt Tarihi"), 90, true, Qt::AlignCenter},
        {QString::fromLatin1(fields::kPerformance), QStringLiteral(" Performans Notu"), 90},
        {QStringLiteral("BABAADI"), QStringLiteral(" Baba Adı"), 80},
        {QStringLiteral("MESLEGI"), QStringLiteral(" Mesleği"), 80},
        {QStringLiteral("AUTO_CARINO"), QStringLiteral(" C.No"), 60},
    });
    setSortItems(accounts::accountListSortItems(), accounts::kAccountListDefaultSort);
    buildCriteria();
    // The next three steps belong together: the terms, then the record check, then the totals,
    // which need the check already built.
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeApply([this] { prepareChecks(); });
    setAfterFilter([this] { computeTotals(); });
    // The combos are filled here and not in the constructor. The currency combo is created further
    // down, so this step relies on being run later.
    setBeforeFirstList([this] {
        const db::Database& database = data_.c_grup().database();
        ui::refillCombo(combo(QStringLiteral("ComboBox_grubu")), accounts::groupNamesInPlainOrder(database));
        // Without the blocker, clear() would raise the change handler with an empty text, and that
        // would overwrite the stored currency before it is read below and start a listing too
        // early.
        const QSignalBlocker quiet(currency_);
        currency_->clear();
        // The empty first entry stands for no currency. It is also the fallback: a stored symbol
        // that is gone gives -1 from findText(), which max() turns into 0, this entry.
        currency_->addItem(QString());
        currency_->addItems(core::currencySymbols(database));
        // The currency chosen when the list was last open, while it is still a currency.
        currency_->setCurrentIndex(
            std::max(0, currency_->findText(layoutStore().value(kChosenCurrencyKey).toString())));
        // Called by hand, because the blocked signal would otherwise have done it.
        chooseCurrency();
    });
    // The first callback reads nothing, as the combo has no entries to select from until the step
    // above has filled it.
    addLayoutPart([](ui::LayoutStore&) {},
                  [this](ui::LayoutStore& store) { store.setValue(kChosenCurrencyKey, currency_->currentText()); });

    // The balance rows of the listed accounts recomputed from their movements; the list then
    // sums and shows its buttons again.
    QAction* refresh = gridMenu()->addAction(QStringLiteral("Görüntülenen Kayıtlarda Bakiyeleri Güncelle"));
    refresh->setObjectName(QStringLiteral("GrntlenenKaytlardaBakiyeleriGncelle1"));
    connect(refresh, &QAction::triggered, this, [this] { refreshListedBalances(); });

    // The totals per currency: the report screen's subtotal grid without its two modes.
    enableSubtotals(data_.source(QStringLiteral("cb_tmp_S")), totalColumns(), [this] { computeTotals(); });
    // The two buttons and the panel below are made by the base screen and reached by object name,
    // so a renamed one would just be passed over.
    for (const char* name : {"RadioButton_orjinal", "RadioButton_kpb"})
        if (auto* r = findChild<QRadioButton*>(QLatin1String(name)))
            r->hide();
    if (auto* panel = findChild<QWidget*>(QStringLiteral("Panel_alttoplam"))) {
        auto* caption = new QLabel(QStringLiteral("LİSTE   ALT TOPLAMI"));
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        // Index 0 puts the caption above what the panel already holds.
        qobject_cast<QVBoxLayout*>(panel->layout())->insertWidget(0, caption);
    }

    // The chosen currency beside the title.
    currency_ = new QComboBox;
    currency_->setObjectName(QStringLiteral("ComboBox_doviz"));
    currency_->setMinimumWidth(70);
    if (auto* heading = findChild<QLabel*>(QStringLiteral("Label_baslik"))) {
        auto* strip = qobject_cast<QHBoxLayout*>(heading->parentWidget()->layout());
        // The label goes directly after the heading and the combo after the label, hence at and at
        // + 1.
        const int at = strip->indexOf(heading) + 1;
        auto* label = new QLabel(QStringLiteral("Satırda Gösterilecek \nDöviz Bakiyesi :"));
        strip->insertWidget(at, label);
        strip->insertWidget(at + 1, currency_);
    }
    // The order counts: the symbol and the columns are set before the new listing runs. The choice
    // is written and synced at once, so it is kept even if the screen's layout isn't saved later.
    connect(currency_, &QComboBox::currentTextChanged, this, [this] {
        chooseCurrency();
        ui::LayoutStore& store = layoutStore();
        store.setValue(kChosenCurrencyKey, currency_->currentText());
        store.sync();
        filtrele();
    });

    card_ = addActionButton(QStringLiteral("&Cari Kartını Aç"), QStringLiteral("oxButton_carikartini_ac"),
                            QStringLiteral("Cari Kartını Aç.. (F10)"));
    balanceCard_ = addActionButton(QStringLiteral(" &Bky.Kartını Aç "), QStringLiteral("oxButton_bakiyekartini_ac"),
                                   QStringLiteral("Bakiye Kartını Aç.."));
    reset_ = addActionButton(QStringLiteral("Bakiye Sıfırla"), QStringLiteral("SpeedButton_bakiyesifirla"),
                             QStringLiteral("Düşük Tutarlı Bakiyeleri Sıfırla.."));
    serialStatement_ = addActionButton(QStringLiteral("Seri Cari Extresi"), QStringLiteral("SpeedButton_extre"),
                                       QStringLiteral("Listelenen Carilerin Ayrıntılı Hesap Extrelerini Yazdır.."));
    // The handlers test their button's enabled state themselves, because F10 and a double click
    // reach openAccount() without going through the button.
    connect(serialStatement_, &QPushButton::clicked, this, [this] { openSerialStatement(); });
    connect(card_, &QPushButton::clicked, this, [this] { openAccount(); });
    connect(balanceCard_, &QPushButton::clicked, this, [this] { openBalanceCard(); });
    connect(reset_, &QPushButton::clicked, this, [this] { openReset(); });
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { openAccount(); });
    bindKey(QKeySequence(Qt::Key_F10), [this] { openAccount(); });
    // All four commands work on listed accounts, so an empty list disables them together.
    setButtonRule([this](bool hasRows) {
        for (QPushButton* b : {card_, balanceCard_, reset_, serialStatement_})
            b->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    buildResetPanel();
}

// The symbol lives in the application state and would outlast the screen, so it is cleared here.
// The totals table, opened by computeTotals(), is closed as well.
Trc_bky_F::~Trc_bky_F()
{
    appState().setValue(accounts::bakiyeler_listesi_doviz_simgesi, QString());
    if (data_.cb_tmp().isActive())
        data_.cb_tmp().close();
}

void Trc_bky_F::openSerialStatement()
{
    if (!serialStatement_->isEnabled() || !hooks_.statement)
        return;
    hooks_.statement(true);
}

// Creates the input widgets in three groups. The object names given here are the link to
// criteria(), prepareChecks() and confirmReset()-style lookups by name, so a name changed here
// must be changed at its reader too.
void Trc_bky_F::buildCriteria()
{
    // Returns the edit so that a caller can adjust it further, as the one for the occupation does
    // with its width.
    auto text = [this](int row, int column, const QString& caption, const char* name, int length) {
        QLineEdit* e = ui::textCriterion(QLatin1String(name), length);
        addCriterion(0, caption, e, nullptr, row, column);
        return e;
    };
    addCriterion(0, QStringLiteral("Cari.No"), ui::digitsCriterion(QStringLiteral("Edit_carino"), 10), nullptr, 0, 0);
    text(1, 0, QStringLiteral("Cari Kodu"), "Edit_carikodu", 20);
    QComboBox* group = ui::comboCriterion(QStringLiteral("ComboBox_grubu"), true, 30);
    addCriterion(0, QStringLiteral("Cari Grubu"), group, nullptr, 2, 0);
    text(3, 0, QStringLiteral("Özel Kod 1"), "Edit_ozkod1", 20);
    text(0, 1, QStringLiteral("Özel Kod 2"), "Edit_ozkod2", 20);
    text(1, 1, QStringLiteral("Adı"), "Edit_adi", 25);
    text(2, 1, QStringLiteral("Soyadı"), "Edit_soyadi", 25);
    text(3, 1, QStringLiteral("Ticari Ünvanı"), "Edit_ticunv", 50);
    // The third column stays narrow so that the screen fits 1024 pixels.
    text(0, 2, QStringLiteral("Mesleği"), "Edit_meslegi", 25)->setMaximumWidth(100);
    QComboBox* performance = ui::comboCriterion(QStringLiteral("ComboBox_performans"), false);
    // Sizes the combo by a minimum of eight characters instead of its longest entry, which would
    // widen the third column.
    performance->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    performance->setMinimumContentsLength(8);
    performance->setMaximumWidth(100);
    performance->addItems({QStringLiteral("Sorunlu"), QStringLiteral("Normal"), QStringLiteral("Kaliteli"),
                           QStringLiteral("Kaliteli veya Normal"), QStringLiteral("Kara Listede")});
    // No entry is selected at the start, so the current text is empty and no performance condition
    // applies.
    performance->setCurrentIndex(-1);
    addCriterion(0, QStringLiteral("Performans Notu"), performance, nullptr, 1, 2);
    noBlackList_ = new QCheckBox(QStringLiteral("Karalisteyi Gösterme"));
    noBlackList_->setObjectName(QStringLiteral("CheckBox_karaliste"));
    criteriaGroup(0)->addWidget(noBlackList_, 2, 6, 1, 3);
    // Choosing the black list and hiding it exclude each other: both conditions together would ask
    // for a flag that is neither false nor true. The later choice wins. The two handlers don't
    // chase each other, since unticking the box and emptying the combo each fail the other's test.
    connect(performance, &QComboBox::currentTextChanged, this, [this](const QString& word) {
        if (word == QStringLiteral("Kara Listede"))
            noBlackList_->setChecked(false);
    });
    connect(noBlackList_, &QCheckBox::toggled, this, [performance](bool on) {
        if (on && performance->currentText() == QStringLiteral("Kara Listede"))
            performance->setCurrentIndex(-1);
    });

    addCriterion(1, QStringLiteral("Son İşlem Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_sonislem1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_sonislem2")));
    addCriterion(1, QStringLiteral("Kayıt Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_kayit1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_kayit2")));
    // The balance state isn't a filter term; prepareChecks() reads it by its text.
    QComboBox* state = ui::comboCriterion(QStringLiteral("ComboBox_bakiyedurumu"), false);
    state->addItems({QStringLiteral("BORÇLULAR"), QStringLiteral("ALACAKLILAR"), QStringLiteral("SIFIR BAKİYE")});
    state->setCurrentIndex(-1);
    addCriterion(1, QStringLiteral("Bakiye Durumu"), state);
    criteriaGroup(1)->setColumnStretch(3, 1);

    QComboBox* side = ui::comboCriterion(QStringLiteral("ComboBox_sonislem"), false);
    side->addItems({kMovementSide, kDebitSide, kCreditSide});
    side->setCurrentIndex(-1);
    addCriterion(2, QStringLiteral("Son İşleminin Üzerinden =>"), side);
    // The day count: a number editor; the direction: one of its two words only.
    QComboBox* days = ui::comboCriterion(QStringLiteral("ComboBox_gun"), true, 5);
    // Offers 0 to 15 one by one and then wider steps. The combo is editable, so other counts can
    // be typed.
    for (int d = 0; d <= 15; ++d)
        days->addItem(QString::number(d));
    for (int d : {20, 25, 30, 45, 60, 75, 90, 100, 120, 150, 200, 300, 500, 1000})
        days->addItem(QString::number(d));
    // A validator limits typing but still lets unfinished text stand, so prepareChecks() tests the
    // same range again before using the number.
    days->setValidator(new QIntValidator(0, 36500, days));
    days->setCurrentIndex(-1);
    addCriterion(2, QStringLiteral("Süre (Gün)=>"), days);
    QComboBox* direction = ui::comboCriterion(QStringLiteral("ComboBox_yon"), false);
    direction->addItems({kLonger, kShorter});
    direction->setCurrentIndex(-1);
    addCriterion(2, QStringLiteral("..den Fazla Geçenler/ ..den Az Olanlar"), direction);
    criteriaGroup(2)->setColumnStretch(3, 1);
}

void Trc_bky_F::criteria(ui::CriteriaBuilder& b) const
{
    using Op = db::FilterTerm::Op;
    // The exchange account is never listed.
    b.fixed(QStringLiteral("CARIKODU<>'EXCHANGE'"),
            {{QStringLiteral("CARIKODU"), Op::NotEqual, QStringLiteral("EXCHANGE")}});
    // The account number and the group must match as a whole, while codes and names match from
    // their beginning: 12 as a number means account 12 alone, but as a code it also finds 120.
    b.exact(QStringLiteral("AUTO_CARINO"), edit(QStringLiteral("Edit_carino"))->text());
    b.prefix(QStringLiteral("CARIKODU"), edit(QStringLiteral("Edit_carikodu"))->text());
    b.exact(QStringLiteral("GRUBU"), combo(QStringLiteral("ComboBox_grubu"))->currentText());
    b.prefix(QStringLiteral("OZKOD1"), edit(QStringLiteral("Edit_ozkod1"))->text());
    b.prefix(QStringLiteral("OZKOD2"), edit(QStringLiteral("Edit_ozkod2"))->text());
    b.prefix(QStringLiteral("ADI"), edit(QStringLiteral("Edit_adi"))->text());
    b.prefix(QStringLiteral("SOYADI"), edit(QStringLiteral("Edit_soyadi"))->text());
    b.prefix(QStringLiteral("TICARIUNVANI"), edit(QStringLiteral("Edit_ticunv"))->text());
    b.prefix(QStringLiteral("MESLEGI"), edit(QStringLiteral("Edit_meslegi"))->text());
    // Three of the words are values of the performance field itself. The fourth is expressed as
    // everything other than "Sorunlu", and the last asks a different field, the black-list flag.
    const QString performance = combo(QStringLiteral("ComboBox_performans"))->currentText();
    if (performance == QStringLiteral("Sorunlu") || performance == QStringLiteral("Normal")
        || performance == QStringLiteral("Kaliteli"))
        b.exact(QString::fromLatin1(fields::kPerformance), performance);
    else if (performance == QStringLiteral("Kaliteli veya Normal"))
        b.fixed(QStringLiteral("ALPHA7<>'Sorunlu'"),
                {{QString::fromLatin1(fields::kPerformance), Op::NotEqual, QStringLiteral("Sorunlu")}});
    else if (performance == QStringLiteral("Kara Listede"))
        b.fixed(QStringLiteral("LOGICAL1<>'FALSE'"), {{QString::fromLatin1(fields::kBlackList), Op::NotEqual, false}});
    // Independent of the performance word, so it can be combined with "Normal", for example, to
    // leave out the black-listed ones among them.
    if (noBlackList_->isChecked())
        b.fixed(QStringLiteral("LOGICAL1<>'TRUE'"), {{QString::fromLatin1(fields::kBlackList), Op::NotEqual, true}});
    // Both ends are handed over as typed text; the builder makes the range from them.
    b.dateRange(QString::fromLatin1(fields::kLastMovementDate), edit(QStringLiteral("DateEdit_sonislem1"))->text(),
                edit(QStringLiteral("DateEdit_sonislem2"))->text());
    b.dateRange(QStringLiteral("KAYITTARIHI"), edit(QStringLiteral("DateEdit_kayit1"))->text(),
                edit(QStringLiteral("DateEdit_kayit2"))->text());
}

// The balance state and the dormancy, found once per listing; the record check looks them up.
void Trc_bky_F::prepareChecks()
{
    QComboBox* stateBox = combo(QStringLiteral("ComboBox_bakiyedurumu"));
    // Any means no condition on the balance. A text that is none of the three words keeps it and
    // empties the combo, so that the screen shows what is really applied.
    accounts::BalanceState state = accounts::BalanceState::Any;
    if (stateBox->currentText() == QStringLiteral("BORÇLULAR"))
        state = accounts::BalanceState::Debtors;
    else if (stateBox->currentText() == QStringLiteral("ALACAKLILAR"))
        state = accounts::BalanceState::Creditors;
    else if (stateBox->currentText() == QStringLiteral("SIFIR BAKİYE"))
        state = accounts::BalanceState::Zero;
    else
        stateBox->setCurrentIndex(-1);

    QComboBox* side = combo(QStringLiteral("ComboBox_sonislem"));
    QComboBox* days = combo(QStringLiteral("ComboBox_gun"));
    QComboBox* direction = combo(QStringLiteral("ComboBox_yon"));
    std::optional<accounts::Dormancy> dormancy;
    // The dormancy condition needs all three parts: which movement, how many days and which
    // direction. With one missing there is no condition.
    if (!side->currentText().isEmpty() && !days->currentText().isEmpty() && !direction->currentText().isEmpty()) {
        bool number = false;
        const int count = days->currentText().toInt(&number);
        // A typed 40000 or a text that is no number ends here with a warning. The Abort then
        // leaves the method before check_ is rebuilt, so the check of the previous listing stays
        // in place.
        if (!number || count < 0 || count > 36500) {
            ui::messages().warning(QStringLiteral("Uyarı"),
                                   QStringLiteral("Süre (Gün) için 0 ile 36500 arasında bir tam sayı giriniz."));
            throw db::Abort();
        }
        accounts::Dormancy d;
        // Anything but the debit and credit texts counts as any movement, which is the first entry
        // of the combo.
        d.side = side->currentText() == kDebitSide ? accounts::Dormancy::Side::Debit
            : side->currentText() == kCreditSide   ? accounts::Dormancy::Side::Credit
                                                   : accounts::Dormancy::Side::AnyMovement;
        d.days = count;
        // For example, 30 with the first direction sets days to 30 and longerThan to true; the
        // second direction differs only in longerThan being false.
        d.longerThan = direction->currentText() == kLonger;
        dormancy = d;
    } else {
        // An incomplete condition is taken off the screen entirely. The day combo is editable, so
        // typed text has to be cleared as well as the selection.
        side->setCurrentIndex(-1);
        days->setCurrentIndex(-1);
        days->setEditText(QString());
        direction->setCurrentIndex(-1);
    }
    // Built once here and kept as a member, because the record callback, the totals and the export
    // use it after this method has returned.
    check_ = accounts::BalancesListCheck::build(state, dormancy);
    if (check_.active()) {
        view().setOnFilterRecord(
            [this](db::Table& t) {
                // While the balances are recomputed the list shows every card.
                if (appState().flag(accounts::bakiye_guncellemesi_suruyor))
                    return true;
                // Only the account number is needed per record, as the accounts that pass were
                // worked out when the check was built.
                return check_.accepts(t.fieldByName("AUTO_CARINO").value().toLongLong());
            },
            {QStringLiteral("AUTO_CARINO")}); // the check is handed the card numbers only
    } else {
        // Removes the callback of an earlier listing; without this its condition would go on being
        // asked for every record.
        view().setOnFilterRecord(nullptr);
    }
}

// Sums the listed accounts per currency into cb_tmp, which feeds the subtotal grid and the
// exported totals. It runs after each filtering, from the subtotal command and after a balance
// refresh, so it has to cope with the table being open already.
void Trc_bky_F::computeTotals()
{
    db::Table& totals = data_.cb_tmp();
    if (!totals.isActive())
        totals.open();
    // The filter is set before the groups are written, so that the table is already narrowed when
    // writeCashGroups() works on it.
    totals.setFilter(QStringLiteral("ALPHA1=''"));
    totals.setFiltered(true);
    // The totals get check_ besides the view, so that they keep to the same accounts as the list.
    accounts::writeCashGroups(totals, accounts::balanceTotals(view(), check_, accounts::ownCurrencySymbol()));
}

// Publishes the chosen symbol and fits the columns to it, without listing again; callers that need
// new rows call filtrele() afterwards.
void Trc_bky_F::chooseCurrency()
{
    const QString symbol = currency_->currentText();
    appState().setValue(accounts::bakiyeler_listesi_doviz_simgesi, symbol);
    // Works on the grid's present columns, not on the constructor's list, so that what the user
    // has arranged is carried along.
    std::vector<ui::GridColumn> columns = grid()->columns();
    for (ui::GridColumn& c : columns) {
        // Covers the foreign balance, its symbol and its type, which are shown or hidden together.
        if (c.field.startsWith(QStringLiteral("DVZ_")))
            c.visible = !symbol.isEmpty();
        // With USD chosen the title becomes "Bakiyesi (USD)"; with no currency it goes back to the
        // general one.
        if (c.field == QStringLiteral("DVZ_BAKIYESI"))
            c.title = symbol.isEmpty() ? QStringLiteral("Döviz Bakiyesi")
                                       : QStringLiteral("Bakiyesi (") + symbol + QLatin1Char(')');
    }
    grid()->setColumns(columns);
}

// Called after a card was open, when balances may have changed. Listing again is left to the user;
// with No or Cancel the rows and totals stay as they were, but the buttons are refreshed in either
// case.
void Trc_bky_F::askRelist()
{
    if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Alt Toplam Yenilensin Mi?"),
                                ui::Buttons::YesNoCancel)
        == ui::Answer::Yes)
        filtrele();
    refreshButtons();
}

void Trc_bky_F::openAccount()
{
    if (!card_->isEnabled())
        return;
    // When the account card is already shown, closing this list leads back to it, and a second
    // card isn't opened on top.
    if (ui::isShown(accounts::c_kart_F_ekrani)) {
        close();
        return;
    }
    if (hooks_.accountCard)
        hooks_.accountCard();
    askRelist();
}

void Trc_bky_F::openBalanceCard()
{
    if (!balanceCard_->isEnabled())
        return;
    // The same way back as in openAccount(), here for the balance card.
    if (ui::isShown(accounts::c_bky_F_ekrani)) {
        close();
        return;
    }
    if (hooks_.balanceCard)
        hooks_.balanceCard();
    askRelist();
}

// Tells whether the settings ask for a login at start, which decides if resetting balances needs
// the administrator. The tests run from left to right, so the field is read only from an open
// table that has a record. A closed or empty table gives false.
bool Trc_bky_F::loginAtStart() const
{
    db::Table& settings = data_.g_ayar();
    return settings.isActive() && !settings.isEmpty() && settings.fieldByName("ACILISTA_SIFRELEMEAKTIF").asBoolean();
}

void Trc_bky_F::buildResetPanel()
{
    // A child of the screen that is in no layout: it floats over the list, and openReset() places
    // it. The filled background keeps the list from showing through.
    resetPanel_ = new QFrame(this);
    resetPanel_->setObjectName(QStringLiteral("Panel_bakiyesifirla"));
    resetPanel_->setFrameShape(QFrame::Box);
    resetPanel_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(resetPanel_);
    v->addWidget(new QLabel(QStringLiteral("Hangi Bakiye Türünde?")));
    const char* names[] = {"RadioButton_borclular", "RadioButton_ikisi", "RadioButton_alacaklilar"};
    const QString captions[] = {QStringLiteral("Borçluların Bakiyesinde"),
                                QStringLiteral("Hem Borçlu Hem Alacaklılarda"),
                                QStringLiteral("Alacaklıların Bakiyesinde")};
    // The names and captions are matched by index. Only the first button starts checked, and as
    // siblings under one parent the radio buttons exclude each other.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(captions[i]);
        r->setObjectName(QLatin1String(names[i]));
        r->setChecked(i == 0);
        v->addWidget(r);
    }
    v->addWidget(new QLabel(QStringLiteral("Hangi Miktardan Küçüklerde?")));
    auto* amountRow = new QHBoxLayout;
    // The starting limit is one hundredth, written with a comma; confirmReset() reads it back as
    // 0.01.
    auto* amount = new QLineEdit(QStringLiteral("0,01"));
    amount->setObjectName(QStringLiteral("Edit_sifirlamiktar"));
    amount->setAlignment(Qt::AlignRight);
    amount->setFixedWidth(70);
    // The comma is the decimal sign (a dot would group thousands, which a limit this small never needs).
    amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*(,[0-9]{0,2})?")), amount));
    amountRow->addWidget(amount);
    auto* words = new QLabel(QStringLiteral("ve daha az bakiyesi kalanların bakiyesini sıfırla"));
    words->setWordWrap(true);
    amountRow->addWidget(words, 1);
    v->addLayout(amountRow);
    v->addWidget(new QLabel(QStringLiteral("Cari Hareket Kaydı Açıklaması")));
    auto* note = new QLineEdit(QStringLiteral("Düşük tutarlı bakiyenin otomatik sıfırlanması gerçekleştirildi.."));
    note->setObjectName(QStringLiteral("Edit_sifirlaaciklama"));
    note->setMaxLength(255);
    v->addWidget(note);
    v->addWidget(new QLabel(QStringLiteral("İşlem Türü")));
    auto* kind = new QLineEdit(QStringLiteral("Mahsup"));
    kind->setObjectName(QStringLiteral("Edit_sifirlaislemturu"));
    kind->setMaxLength(15);
    v->addWidget(kind);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&TAMAM"));
    ok->setObjectName(QStringLiteral("SpeedButtonTAMAM"));
    // Keeps Enter in one of the panel's edits from clicking this button and so starting the reset.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("İ&PTAL"));
    cancel->setObjectName(QStringLiteral("SpeedButtonIPTAL"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // confirmReset() writes data and may throw, and an exception must not leave a Qt slot. The
        // panel stays open then, as it is hidden only after a successful write.
        try {
            confirmReset();
        } catch (const std::exception& e) {
            ui::reportError(e);
        }
    });
    connect(cancel, &QPushButton::clicked, resetPanel_, &QWidget::hide);
    resetPanel_->hide();
}

void Trc_bky_F::openReset()
{
    if (!reset_->isEnabled())
        return;
    // With the login in use, the administrator check must be there and succeed; without a hook the
    // panel doesn't open. Without the login the hook isn't called.
    if (loginAtStart() && !(hooks_.administratorCheck && hooks_.administratorCheck()))
        return;
    // The size must be settled first, since the position below is worked out from the panel's
    // width and height.
    resetPanel_->adjustSize();
    const QPoint at = reset_->mapTo(this, QPoint(0, 0));
    // Lines up the right edges of panel and button and puts the panel just above the button, but
    // not beyond the screen's left or top edge. With the button at x 900 and 140 wide, a panel 300
    // wide goes to 740; at y 150 a height of 260 would give -110, which becomes 0.
    resetPanel_->move(std::max(0, at.x() + reset_->width() - resetPanel_->width()),
                      std::max(0, at.y() - resetPanel_->height()));
    resetPanel_->show();
    // The panel was created before it is needed and could lie below its siblings, so it is brought
    // to the front.
    resetPanel_->raise();
}

// Goes from the panel's inputs to a search, a question and the write, and each step can end it
// without a change. Nothing is written before the user has seen the counts and answered Yes.
void Trc_bky_F::confirmReset()
{
    accounts::SmallBalanceReset reset;
    // The middle choice switches both sides on; otherwise exactly the side of the checked button
    // is set.
    const bool both = findChild<QRadioButton*>(QStringLiteral("RadioButton_ikisi"))->isChecked();
    reset.debtors = both || findChild<QRadioButton*>(QStringLiteral("RadioButton_borclular"))->isChecked();
    reset.creditors = both || findChild<QRadioButton*>(QStringLiteral("RadioButton_alacaklilar"))->isChecked();
    // A text that can't be read as a number, such as a lone comma, counts as a limit of 0.
    reset.limit = db::format::parseNumber(edit(QStringLiteral("Edit_sifirlamiktar"))->text()).value_or(0.0);
    reset.note = edit(QStringLiteral("Edit_sifirlaaciklama"))->text();
    reset.kind = edit(QStringLiteral("Edit_sifirlaislemturu"))->text();

    // Only accounts now in the list are considered, so the criteria also bound the reset. The
    // variable has the namespace's name, but before :: the language looks for namespaces and types
    // only, so accounts::SmallBalance still means the namespace.
    std::vector<qint64> accounts;
    for (const QVariant& key : listedKeys(QStringLiteral("AUTO_CARINO")))
        accounts.push_back(key.toLongLong());
    const std::vector<accounts::SmallBalance> found = accounts::findSmallBalances(accounts, reset);
    int debtors = 0;
    int creditors = 0;
    // The conditional yields the counter itself, not a copy, so the increment reaches the right
    // one.
    for (const accounts::SmallBalance& b : found)
        ++(b.debit ? debtors : creditors);
    if (found.empty()) {
        ui::messages().information(QStringLiteral("BİLGİ"),
                                   QStringLiteral("Belirttiğiniz kriterlere uygun herhangi bir kayıt bulunamadı!"));
        // The panel stays open so that the limit or the side can be changed and tried again.
        return;
    }
    QString text;
    // Three debtors and two creditors give one sentence with both counts; otherwise only the side
    // that occurs is named. Since found isn't empty, the last branch has at least one creditor.
    if (debtors > 0 && creditors > 0)
        text = QString::number(debtors) + QStringLiteral(" adet borçlu ve ") + QString::number(creditors)
            + QStringLiteral(" adet alacaklı kaydında işlem yapılacak.");
    else if (debtors > 0)
        text = QString::number(debtors) + QStringLiteral(" adet borçlu kaydında işlem yapılacak.");
    else
        text = QString::number(creditors) + QStringLiteral(" adet alacaklı kaydında işlem yapılacak.");
    text += QStringLiteral("\r\rDevam edilsin mi?");
    if (ui::messages().question(QStringLiteral("ONAYLA"), text, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        return;
    // The administrator is checked again at the write itself.
    const auto allowed = [this] {
        return !loginAtStart() || (hooks_.administratorCheck && hooks_.administratorCheck());
    };
    // The check is passed along as a function, so the write can ask at its own moment. On false
    // the panel and the list stay as they are.
    if (!accounts::writeSmallBalanceReset(data_, found, reset, allowed))
        return;
    // The panel is put away first, and the list is filtered again before the message, so the user
    // reads it over the new balances.
    resetPanel_->hide();
    filtrele();
    ui::messages().information(QStringLiteral("BİLGİ"),
                               QStringLiteral("İşlem Tamamlandı. İlgili kayıtlardaki değişikliklere Cari Hareket "
                                              "Raporundan bakabilirsiniz."));
}

// Builds the columns of the exported sheet: up to five visible list columns, then two for each
// currency. Each currency column looks its value up in balances by account number instead of
// reading a field of the list.
std::vector<ui::GridColumn> Trc_bky_F::sheetColumns(std::shared_ptr<const accounts::ListedBalances> balances)
{
    std::vector<ui::GridColumn> columns;
    for (const ui::GridColumn& c : grid()->columns())
        if (c.visible && columns.size() < kSheetListColumns)
            columns.push_back(c);
    // A debit and a credit column per currency, the own one first, then the currency cards' in
    // their order: an account's balance row fills the two of its currency, the other side 0.
    QStringList symbols{accounts::ownCurrencySymbol()};
    symbols << core::currencySymbols(data_);
    // The own currency may also have a currency card. The first occurrence is kept, so TL followed
    // by USD, TL and EUR becomes TL, USD, EUR: six columns, and eleven together with five from the
    // list.
    symbols.removeDuplicates();
    for (const QString& symbol : symbols) {
        for (const bool debit : {true, false}) {
            ui::GridColumn c;
            c.title = (debit ? QStringLiteral("BORCU (") : QStringLiteral("ALACAGI (")) + symbol + QLatin1Char(')');
            c.alignment = Qt::AlignRight;
            // Names the field whose value is handed to the function below as account.
            c.keyField = QStringLiteral("AUTO_CARINO");
            // Copies the shared pointer into the function, so the balances live as long as any of
            // the columns. An account without balances, or without a row in this currency, gives
            // an empty value and not 0.
            c.value = [balances, symbol, debit](const QVariant& account) -> QVariant {
                const auto rows = balances->constFind(account.toLongLong());
                if (rows == balances->constEnd())
                    return {};
                const auto row = rows->constFind(symbol);
                if (row == rows->constEnd())
                    return {};
                return debit ? row->debit() : row->credit();
            };
            columns.push_back(std::move(c));
        }
    }
    return columns;
}

void Trc_bky_F::exportList()
{
    const ui::ListSheetOptions options = core::reportSheetOptions(kTitle);
    // The balances are gathered once for the whole sheet, under the same check as the list, and
    // the currency columns then share them.
    const auto balances = std::make_shared<const accounts::ListedBalances>(accounts::listedBalances(view(), check_));
    // The totals per currency two rows under the list.
    ui::ListSheetExtras extras;
    // options is captured by reference, so this callback depends on running before exportList()
    // returns. The totals are those computeTotals() last wrote to cb_tmp; they aren't summed again
    // for the sheet.
    extras.below = [this, &options](platform::Sheet& sheet) {
        ui::writeTotalsBlock(sheet, ui::rowAfterList(options, view()) + 2, totalColumns(), data_.cb_tmp(), options,
                             ui::subtotalCaptionFill());
    };
    ui::openListInSpreadsheet(kTitle, options, sheetColumns(balances), view(), nullptr, {}, extras);
}

void Trc_bky_F::printList()
{
    // The layout is a local object, so the report it supplies can be used only for the length of
    // the preview call.
    Tyc_bky_F layout(data_);
    report::preview(layout.report(), this);
}

// Does nothing for an empty list. The function handed over sums the totals again and then sets the
// buttons, so both fit the recomputed balances; a failure is reported here, as the menu action
// that calls this has no handling of its own.
void Trc_bky_F::refreshListedBalances()
{
    if (!hasRows())
        return;
    try {
        accounts::GrntlenenKaytlardaBakiyeleriGncelle(false, [this] {
            computeTotals();
            refreshButtons();
        });
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}
