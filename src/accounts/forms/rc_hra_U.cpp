/*
 * Shows one account's movements as a detailed statement: the amount carried over to the start
 * moment, the movements with a running balance, and the totals per currency. A listing starts from
 * carino_, which criteria() turns into filter terms; then alt_toplami_hesapla() fills both total
 * tables, running_ and listing_, and computeRow() copies running_ into the calculated columns.
 * Export, print and PDF read listing_ and those tables, so they need a finished listing. The card
 * and entry buttons work through hooks and offer a new listing afterwards. Serial mode lists and
 * prints the accounts of the `cari` list one after another.
 */
#include "accounts/forms/rc_hra_U.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/card_form_rules.h"
#include "accounts/forms/account_report_criteria.h"
#include "accounts/forms/yc_hra_U.h"
#include "accounts/movement_entry.h"
#include "accounts/report_flags.h"
#include "accounts/statement_balances.h"
#include "accounts/statement_file.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/settings/company_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "platform/colors.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/sheet_export.h"
#include "ui/start_folder.h"

namespace {

using platform::appState;

const QString kTitle = QStringLiteral("AYRINTILI HESAP EXTRESİ");
// The key under which writePdf() remembers the last chosen folder in this form's layout store.
const QString kFolderValue = QStringLiteral("pdf_klasoru");

// The box layout that holds `widget`, searched from `root`.
QBoxLayout* layoutHolding(QLayout* root, QWidget* widget)
{
    // The recursion passes the layout of every item, which is null for a plain widget item, so
    // null has to be accepted here.
    if (!root)
        return nullptr;
    // indexOf() sees direct children only, hence the descent below. A holder that is not a box
    // layout gives null, and the caller's loop goes on with the next item.
    if (root->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(root);
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout* found = layoutHolding(root->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

QLabel* panelCaption(const QString& text)
{
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A yes/no field of the company settings; a closed or empty settings table counts as "no", so the
// form also opens without a settings row.
bool companySetting(core::TData& data, const char* field)
{
    db::Table& settings = data.i_ayar();
    return settings.isActive() && !settings.isEmpty() && settings.fieldByName(QLatin1String(field)).asBoolean();
}

} // namespace

// The table, its source and the total tables belong to `data` and are shared; the form only
// attaches its callbacks to them and takes them off again in the destructor. carino_ may be zero
// or less, which means that no account is chosen yet.
Trc_hra_F::Trc_hra_F(core::TData& data, Hooks hooks, double carino, Mode mode, QWidget* parent)
    : ui::ReportScreen(kTitle, data.c_hrkt_4(), data.source(QStringLiteral("c_hrkt_4_S")),
                       core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks)), carino_(carino)
{
    setObjectName(QStringLiteral("rc_hra_F"));
    setShownName(accounts::rc_hra_F_ekrani);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    // The shared tables may already be open, so each is opened only when it is closed. The
    // destructor closes both, whoever opened them.
    if (!data_.c_hrkt_4().isActive())
        data_.c_hrkt_4().open();
    if (!data_.devir_ch_tmp().isActive())
        data_.devir_ch_tmp().open();
    // Fills the calculated columns of a row. It reads running_, which is complete only after
    // alt_toplami_hesapla(), so that method ends with a recalculation.
    data_.c_hrkt_4().onCalcFields = [this](db::Table& row) { computeRow(row); };
    // What computeRow reads: a walk over some fields (the export, the print) reads these with them.
    data_.c_hrkt_4().setCalcReadFields(
        QStringList{QStringLiteral("AUTO_CHAREKETNO"), QStringLiteral("TUTAR_TUR"), QStringLiteral("H_TUTAR")});
    // The statement shows the time of a movement to the minute.
    data_.c_hrkt_4().fieldByName("ISL_SAAT").setDisplayFormat(QStringLiteral("hh:mm"));
    // Read once, before the columns are set: it decides both whether the "Borç" and "Alacak"
    // columns are shown and whether computeRow() fills them. A later change of the setting reaches
    // only a form opened after it.
    separateColumns_ = companySetting(data_, core::company_fields::kSeparateDebitCredit);
    serial_ = mode == Mode::Serial;

    setColumns({
        {QStringLiteral("ISL_TRH"), QStringLiteral(" İşlem Tarihi "), 80, true, Qt::AlignCenter},
        {QStringLiteral("ISL_SAAT"), QStringLiteral(" İşlem Saati"), 80, true, Qt::AlignCenter},
        // A firm entered with its trade name only shows the trade name where its name is empty.
        {.field = QStringLiteral("CARIADISOYADI"),
         .title = QStringLiteral(" Cari Adı - Soyadı"),
         .width = 120,
         .keyField = QStringLiteral("CARIADISOYADI"),
         .value = [this](const QVariant& name) -> QVariant {
             // The name is tested trimmed but shown as stored. Only a name that is empty or all
             // blanks is replaced by the trade name.
             const QString shown = name.toString();
             return shown.trimmed().isEmpty() ? accountTradeTitle() : shown;
         }},
        {QStringLiteral("H_TUTAR"), QStringLiteral("İşlem Tutarı "), 100},
        {QStringLiteral("H_PARABIRIMI"), QStringLiteral("P.Birimi"), 55},
        {QStringLiteral("TUTAR_TUR"), QStringLiteral(" Tutar Türü"), 65},
        {QStringLiteral("Calc_devir_tutari"), QStringLiteral("Devir Tutarı"), 100},
        {QStringLiteral("Calc_devir_turu"), QStringLiteral("D.T"), 30, true, Qt::AlignCenter},
        {QStringLiteral("ISL_TUR"), QStringLiteral(" İşlem  Türü"), 75},
        {QStringLiteral("EVRAKNO"), QStringLiteral(" Evrak No"), 80},
        {QStringLiteral("ACIKLAMA"), QStringLiteral(" Açıklama"), 180},
        {QStringLiteral("VADE_TRH"), QStringLiteral(" Vade Tarihi"), 80, true, Qt::AlignCenter},
        {QStringLiteral("OZELKODU"), QStringLiteral(" Özel  Kodu"), 80},
        {QStringLiteral("CARIKODU"), QStringLiteral(" Cari Kodu"), 80},
        {QStringLiteral("CARIGRUBU"), QStringLiteral(" Cari Grubu"), 90},
        {QStringLiteral("CARIOZKOD1"), QStringLiteral(" Cari Özel Kod 1"), 90},
        {QStringLiteral("CARIOZKOD2"), QStringLiteral(" Cari Özel Kod 2"), 90},
        {QStringLiteral("CARITICUNVANI"), QStringLiteral("Ticari Ünvanı"), 160},
        {QStringLiteral("HRKT_KODU"), QStringLiteral("CH.Kodu"), 80},
        {QStringLiteral("Calc_borc_alani"), QStringLiteral("Borç"), 90, separateColumns_},
        {QStringLiteral("Calc_alacak_alani"), QStringLiteral("Alacak"), 90, separateColumns_},
        {QStringLiteral("AUTO_CHAREKETNO"), QStringLiteral("CH.No"), 60},
    });
    setSortItems(accounts::movementReportSortItems(), accounts::kMovementReportDefaultSort);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // The combo lists are filled just before the first listing and not while the form is being
    // built.
    setBeforeFirstList([this] {
        fillCombos();
        setSlideState(SlideState::Ranges1);
    });
    // The same calculation serves the subtotals and, below, the end of every filter run, so
    // ch_tmp, the carry-over and the running balances change together.
    enableSubtotals(data.source(QStringLiteral("ch_tmp_S")), accounts::movementTotalColumns(),
                    [this] { alt_toplami_hesapla(); });
    setAfterFilter([this] { alt_toplami_hesapla(); });
    buildCarryOverGrid();

    auto action = [this](const QString& text, const char* name, const QString& hint, std::function<void()> run) {
        QPushButton* b = addActionButton(text, QLatin1String(name), hint);
        connect(b, &QPushButton::clicked, this, std::move(run));
        return b;
    };
    collect_ = action(QStringLiteral("&Tahsilat Yap"), "oxButton_tahsilat", QStringLiteral("Tahsilat Yap.."),
                      [this] { collect(false); });
    pay_ = action(QStringLiteral("&Ödeme Yap"), "oxButton_odeme", QStringLiteral("Ödeme Yap.."),
                  [this] { collect(true); });
    account_ = action(QStringLiteral("&Cari Kartını Aç"), "oxButton_carikartini_ac",
                      QStringLiteral("Cari Kart Kaydını Aç..  (F10)"), [this] { openAccountCard(); });
    movement_ = action(QStringLiteral("&Hrkt.Kartını Aç"), "oxButton_hrktkartini_ac",
                       QStringLiteral("Cari Hareket Kaydını Aç.."), [this] { openMovement(); });
    invoice_ = action(QStringLiteral("&Faturasını Aç"), "oxButton_faturasini_ac", QStringLiteral("Faturasını Aç.."),
                      [this] { openInvoice(); });
    pdf_ = action(
        QStringLiteral("PDF"), "SpeedButton_pdf", QStringLiteral("Görüntülenen Kayıtları PDF Oluştur.."), [this] {
            const QString path = writePdf();
            if (!path.isEmpty())
                ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("PDF Oluşturuldu:\r") + path);
        });
    serialPrint_ =
        action(QStringLiteral("Seri Extre Yazdır"), "SpeedButton_seri_extre",
               QStringLiteral("Listelenen Carilerin Ayrıntılı Hesap Extrelerini Yazdır.."), [this] { serialPrint(); });
    setDoubleClickButton(movement_);
    bindKey(QKeySequence(Qt::Key_F9), [this] { pickAccountNumber(); });
    // A key does not go through the button, so its enabled state is checked here;
    // openAccountCard() itself tests neither serial mode nor the account number.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (account_->isEnabled())
            openAccountCard();
    });
    // Collecting and paying need an account but no rows, since they add a movement. The account
    // card needs an account too, while the movement card and the PDF depend on a listed row. In
    // serial mode both cards are off and only the serial print is offered for printing.
    setButtonRule([this](bool hasRows) {
        collect_->setEnabled(bool(hooks_.newMovement) && carino_ > 0);
        pay_->setEnabled(bool(hooks_.newMovement) && carino_ > 0);
        account_->setEnabled(!serial_ && bool(hooks_.accountCard) && carino_ > 0);
        movement_->setEnabled(!serial_ && hasRows);
        pdf_->setEnabled(hasRows);
        // Serial mode prints the listed accounts' statements, not the one on screen.
        printButton()->setEnabled(!serial_ && hasRows);
        serialPrint_->setEnabled(serial_);
        updateInvoiceButton();
    });
    // Whether an invoice can be opened depends on the current row, so moving through the list has
    // to update the button as well.
    connect(&data_.source(QStringLiteral("c_hrkt_4_S")), &db::DataSource::scrolled, this,
            [this] { updateInvoiceButton(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

// The callback holds `this` while the table lives on in data_, so it is removed first; closing the
// tables afterwards can no longer call into a form that is being destroyed.
Trc_hra_F::~Trc_hra_F()
{
    data_.c_hrkt_4().onCalcFields = {};
    data_.c_hrkt_4().setCalcReadFields(std::nullopt);
    if (data_.devir_ch_tmp().isActive())
        data_.devir_ch_tmp().close();
    if (data_.c_hrkt_4().isActive())
        data_.c_hrkt_4().close();
}

// Puts the carry-over above the movements, reading the table that alt_toplami_hesapla() writes.
// The panel goes in at the grid's own position, which pushes the grid one place down in the same
// box layout.
void Trc_hra_F::buildCarryOverGrid()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel_usttoplam"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(panelCaption(QStringLiteral("DEVREDEN MİKTAR")));
    carryGrid_ = new ui::DbGrid;
    carryGrid_->setObjectName(QStringLiteral("DBGrid_usttoplam"));
    carryGrid_->setRowSelect(true);
    carryGrid_->setMaximumHeight(90);
    carryGrid_->setDataSource(&data_.source(QStringLiteral("devir_ch_tmp_S")));
    carryGrid_->setColumns(accounts::movementTotalColumns());
    layout->addWidget(carryGrid_);
    if (QBoxLayout* holder = layoutHolding(this->layout(), grid()))
        holder->insertWidget(holder->indexOf(grid()), panel);
    // The general totals get a matching caption on top, but only if their panel is found by name
    // and has a box layout; otherwise the caption is left out.
    if (auto* totals = findChild<QWidget*>(QStringLiteral("Panel_alttoplam")))
        if (auto* box = qobject_cast<QBoxLayout*>(totals->layout()))
            box->insertWidget(0, panelCaption(QStringLiteral("GENEL TOPLAM")));
}

void Trc_hra_F::buildCriteria()
{
    // Three columns of criteria within a 1024-wide screen.
    criteriaGroup(0)->setHorizontalSpacing(1);
    // Conditions. The account code and group are read but not shown: the account number rules.
    auto* code = ui::textCriterion(QStringLiteral("Edit_carikodu"), 20);
    code->hide();
    auto* group = ui::comboCriterion(QStringLiteral("ComboBox_carigrubu"), true, 30);
    group->hide();
    criteriaGroup(0)->addWidget(code, 5, 0);
    criteriaGroup(0)->addWidget(group, 5, 1);
    auto* number = ui::digitsCriterion(QStringLiteral("Edit_carino"), 10);
    // Read-only because criteria() overwrites it with carino_ at every listing: a number typed
    // here would be lost. The account is changed through pickAccountNumber().
    number->setReadOnly(true);
    addCriterion(0, QStringLiteral("Auto.Cari No"), number, nullptr, 0, 0);
    auto* pick =
        accounts::criterionPickButton(QStringLiteral("SpeedButton_carino"), QStringLiteral("Cari Bul..  (F9)"));
    criteriaGroup(0)->addWidget(pick, 0, 2);
    connect(pick, &QPushButton::clicked, this, [this] { pickAccountNumber(); });
    addCriterion(0, QStringLiteral("C.Hrkt.No"), ui::digitsCriterion(QStringLiteral("Edit_chrktno"), 10), nullptr, 1,
                 0);
    addCriterion(0, QStringLiteral("C.Hrkt.Kodu"), ui::textCriterion(QStringLiteral("Edit_hrktkodu"), 20), nullptr, 2,
                 0);
    addCriterion(0, QStringLiteral("Özel Kodu"), ui::textCriterion(QStringLiteral("Edit_ozelkodu"), 20), nullptr, 3, 0);
    addCriterion(0, QStringLiteral("Evrak No"), ui::textCriterion(QStringLiteral("Edit_evrakno"), 20), nullptr, 0, 1);
    // The statement offers every movement kind but the bank.
    QStringList kinds = accounts::movementKinds();
    // Goes together with `.bank = false` in criteria(); the two have to be changed together.
    kinds.removeOne(QStringLiteral("Banka"));
    addCriterion(0, QStringLiteral("İşlem Türü"),
                 ui::comboCriterion(QStringLiteral("ComboBox_islemturu"), true, 15, kinds), nullptr, 1, 1);
    addCriterion(0, QStringLiteral("Para Birimi"), ui::comboCriterion(QStringLiteral("ComboBox_parabirimi"), true, 4),
                 nullptr, 2, 1);
    // A combo with a fixed list of words. The object name is how other code finds the field again,
    // so it must stay as it is.
    auto words = [this](const char* name, const QString& caption, const QStringList& items, int row, int column) {
        addCriterion(0, caption, ui::comboCriterion(QLatin1String(name), true, 15, items), nullptr, row, column);
    };
    words("ComboBox_tutarturu", QStringLiteral("Tutar.Türü"), {QStringLiteral("Borç"), QStringLiteral("Alacak")}, 3, 1);
    words("ComboBox_islem", QStringLiteral("İşlem"), {QStringLiteral("Kpb."), QStringLiteral("Döviz")}, 0, 2);
    words("ComboBox_hesap", QStringLiteral("Hesap"), {QStringLiteral("Kpb."), QStringLiteral("Döviz")}, 1, 2);
    words("ComboBox_evraktahsilati", QStringLiteral("Evrak Tahsilatı"),
          {QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")}, 2, 2);

    auto* start = ui::dateCriterion(QStringLiteral("DateEdit_tarih1"));
    start->setToolTip(
        QStringLiteral("Belirtilen Tarihten İtibaren..\r\n\r\nBelirtilen Tarihe Devreden Miktar Görüntülenir."));
    addCriterion(1, QStringLiteral("İşlem Tarihi Aralığı"), start, ui::dateCriterion(QStringLiteral("DateEdit_tarih2")),
                 0, 0);
    auto* startTime = ui::timeCriterion(QStringLiteral("MaskEdit_saat1"));
    addCriterion(1, QStringLiteral("İşlem Saati Aralığı"), startTime,
                 ui::timeCriterion(QStringLiteral("MaskEdit_saat2")), 1, 0);
    auto* note = new QLabel(QStringLiteral("İşlem Tarihi Başlangıcını girerek,  daha az kayıt Filtreleyebilirsiniz.."));
    note->setWordWrap(true);
    criteriaGroup(1)->addWidget(note, 2, 0, 1, 3);
    // While a start date is given the start time matters too: it is highlighted.
    connect(start, &QLineEdit::textChanged, this, [start, startTime] {
        // The dots are removed before the test, so a text of only dots and blanks counts as empty.
        // A half-typed date such as "05." leaves "05" and already highlights the time.
        const bool given = !start->text().remove(QLatin1Char('.')).trimmed().isEmpty();
        startTime->setStyleSheet(given ? QStringLiteral("background: #FFFFC0;") : QString());
    });
    addCriterion(2, QStringLiteral("Vade Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_vade1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_vade2")));
    addCriterion(
        2, QStringLiteral("İşlem Tutarı Aralığı"),
        ui::amountCriterion(QStringLiteral("CurrencyEdit_tutar1"), QStringLiteral("Belirtilen Tutardan İtibaren..")),
        ui::amountCriterion(QStringLiteral("CurrencyEdit_tutar2"), QStringLiteral("Belirtilen Tutara Kadar..")));
}

QPushButton* Trc_hra_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// The column calls this for every row without a name, so the result is kept for the account in
// tradeTitleOf_ and `cari` is looked up again only when carino_ changes. Without an account the
// title is empty.
QString Trc_hra_F::accountTradeTitle() const
{
    if (tradeTitleOf_ != carino_) {
        tradeTitleOf_ = carino_;
        tradeTitle_ = carino_ > 0 ? data_.cari()
                                        .lookup(QStringLiteral("AUTO_CARINO"), {carino_}, QStringLiteral("TICARIUNVANI"))
                                        .toString()
                                  : QString();
    }
    return tradeTitle_;
}

// carino_ has to be set before the listing runs, since criteria() takes the account from it and
// not from the edit.
void Trc_hra_F::setAccount(double carino)
{
    carino_ = carino;
    filterClicked();
}

void Trc_hra_F::fillCombos()
{
    accounts::fillMovementLists(*this);
}

// Turns the fields of the form into filter terms for the listing. Besides building terms it also
// writes the account number edit, so it is not a pure read.
void Trc_hra_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    // The account number is never cleared: "TÜMÜ" keeps the statement's account.
    edit(QStringLiteral("Edit_carino"))->setText(carino_ > 0 ? QString::number(qint64(carino_)) : QString());
    // Gets the form itself, so the account number edit has to be written before this call.
    accounts::addMovementClauses(b, *this, {.bank = false});
    // A date with a time is a moment: the list starts (ends) there, so that nothing before the
    // start moment is both carried over and listed. A time alone bounds the time of day.
    using Op = db::FilterTerm::Op;
    // One bound of the listing from a date edit and a time edit; `start` picks the lower or the
    // upper one. Both bounds are inclusive.
    auto moment = [&](const char* dateEdit, const char* timeEdit, bool start) {
        const QDate day = QDate::fromString(text(dateEdit), QStringLiteral("dd.MM.yyyy"));
        const QTime time = QTime::fromString(text(timeEdit), QStringLiteral("HH:mm:ss"));
        // Both parts must parse completely. If one is empty or half typed, the two are passed on
        // below as separate bounds.
        if (day.isValid() && time.isValid()) {
            const QString d = day.toString(QStringLiteral("dd.MM.yyyy"));
            const QString t = time.toString(QStringLiteral("HH:mm:ss"));
            // Two plain terms, date from D and time from 14:30, would also drop a movement at
            // 09:00 on the day after D. So a row passes if its day is later than D, or if it is on
            // D at 14:30:00 or after. The end bound mirrors this with earlier days and times up to
            // the limit.
            b.condition(db::Filter::disjunction(
                {db::Filter::allOf({{QStringLiteral("ISL_TRH"), start ? Op::Greater : Op::Less, d}}),
                 db::Filter::allOf({{QStringLiteral("ISL_TRH"), Op::Equal, d},
                                    {QStringLiteral("ISL_SAAT"), start ? Op::GreaterOrEqual : Op::LessOrEqual, t}})}));
            return;
        }
        if (start) {
            b.dateFrom(QStringLiteral("ISL_TRH"), text(dateEdit));
            b.timeFrom(QStringLiteral("ISL_SAAT"), text(timeEdit));
        } else {
            b.dateTo(QStringLiteral("ISL_TRH"), text(dateEdit));
            b.timeTo(QStringLiteral("ISL_SAAT"), text(timeEdit));
        }
    };
    moment("DateEdit_tarih1", "MaskEdit_saat1", true);
    moment("DateEdit_tarih2", "MaskEdit_saat2", false);
    b.dateRange(QStringLiteral("VADE_TRH"), text("DateEdit_vade1"), text("DateEdit_vade2"));
    b.amountRange(QStringLiteral("H_TUTAR"), amountValue(edit(QStringLiteral("CurrencyEdit_tutar1"))),
                  amountValue(edit(QStringLiteral("CurrencyEdit_tutar2"))));
}

// The carry-over to the start moment, the general totals seeded with it and the running balance
// of every listed movement, in the order of the listing.
void Trc_hra_F::alt_toplami_hesapla()
{
    const QString own = accounts::ownCurrencySymbol();
    const bool inOwn = subtotalsInOwnCurrency();
    const QDate start =
        QDate::fromString(edit(QStringLiteral("DateEdit_tarih1"))->text(), QStringLiteral("dd.MM.yyyy"));
    const QTime startTime =
        QTime::fromString(edit(QStringLiteral("MaskEdit_saat1"))->text(), QStringLiteral("HH:mm:ss"));
    // Records what this listing was made with. Export and print use this copy and not the edits,
    // which may have been changed since without a new listing. The time is kept only with a valid
    // start date, because alone it bounds the time of day and carries nothing over.
    listing_.account = carino_;
    listing_.startDate = start.isValid() ? start.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    listing_.startTime =
        start.isValid() && startTime.isValid() ? startTime.toString(QStringLiteral("HH:mm:ss")) : QString();

    const std::optional<QTime> from = startTime.isValid() ? std::optional<QTime>(startTime) : std::nullopt;
    // Listed from a start moment with nothing else narrowing it: the carry-over follows from the
    // account's sums and the listed ones, without reading the movements carried over.
    if (start.isValid() && !inOwn)
        if (std::optional<accounts::StatementBalances> b =
                accounts::balancesFromMoment(view(), carino_, start, from, own)) {
            // The same four results as on the long way: carry-over table, running_, totals table,
            // and the recalculation last, because it reads running_ through computeRow().
            accounts::writeTotals(data_.devir_ch_tmp(), b->carried, QStringLiteral("UST"));
            running_ = std::move(b->running);
            accounts::writeTotals(data_.ch_tmp(), b->totals);
            view().recalculate();
            return;
        }
    // With a start date the carry-over is what came before that moment. Without one it is the
    // account's opening balances, and without an account it is empty.
    const accounts::CurrencyTotals carried = start.isValid()
        ? accounts::carryOverTotals(carino_, start, from, own, inOwn)
        : (carino_ > 0 ? accounts::openingBalances(carino_) : accounts::CurrencyTotals{});
    accounts::writeTotals(data_.devir_ch_tmp(), carried, QStringLiteral("UST"));

    // The own currency is entered first with zeros, so it has an entry even if nothing is carried
    // over.
    accounts::CurrencyTotals totals{{own, 0, 0}};
    for (const accounts::CurrencyTotal& c : carried) {
        // The carried debit and credit replace the zeros of the currency's entry: with 500 debit
        // and 200 credit carried in the own currency, the first entry becomes 500 / 200 before any
        // listed movement is counted.
        accounts::CurrencyTotal& t = accounts::totalOf(totals, c.symbol);
        t.debit = c.debit;
        t.credit = c.credit;
    }
    // The totals must already hold the carry-over here, because the running balance of the first
    // listed movement continues from it.
    running_ = accounts::runningBalances(view(), totals, own, inOwn);
    accounts::writeTotals(data_.ch_tmp(), totals);
    // The rows already read show their running balance now (the listing itself is unchanged:
    // its count and rows are not read again).
    view().recalculate();
}

// Called by the table for each row it calculates; it must stay cheap and only set calculated
// fields. Another field read here also has to be added to setCalcReadFields() in the constructor,
// or an export or print that reads only some fields would lack it.
void Trc_hra_F::computeRow(db::Table& row)
{
    // The movement number comes as a floating-point value and is made whole to serve as the key of
    // running_.
    const qint64 key = qint64(row.fieldByName("AUTO_CHAREKETNO").asFloat());
    const auto found = running_.constFind(key);
    // A row without an entry, such as one calculated before the balances are ready, gets no
    // carried amount from here.
    if (found != running_.constEnd()) {
        row.fieldByName("Calc_devir_tutari").setValue(found->amount);
        row.fieldByName("Calc_devir_turu").setValue(found->word);
    }
    if (separateColumns_) {
        const bool debit = row.fieldByName("TUTAR_TUR").asBoolean();
        const double amount = row.fieldByName("H_TUTAR").asFloat();
        // The amount goes to one side and zero to the other: 150 with TUTAR_TUR true gives 150
        // debit and 0 credit, with false 0 and 150.
        row.fieldByName("Calc_borc_alani").setValue(debit ? amount : 0.0);
        row.fieldByName("Calc_alacak_alani").setValue(debit ? 0.0 : amount);
    }
}

void Trc_hra_F::updateInvoiceButton()
{
    if (!invoice_)
        return;
    // The row's fields are read only after hasRows() has confirmed that there is a row. It counts
    // as coming from an invoice only with both the "F" mark and a positive invoice number.
    db::Table& v = view();
    const bool fromInvoice = hasRows() && v.fieldByName("ISLENDIGI_YER").asString() == QStringLiteral("F")
        && v.fieldByName("FATURAYSA_AUTO_FATNO").asFloat() > 0;
    invoice_->setEnabled(fromInvoice && bool(hooks_.invoice));
}

// Called after a screen that may have changed movements. The refresh reads the rows again but
// leaves running_ and the totals as they were; only "Yes" lists again. "No" and "Cancel" do the
// same here.
void Trc_hra_F::askToRefresh()
{
    if (view().isActive())
        view().refresh();
    if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Alt Toplam Yenilensin Mi?"),
                                ui::Buttons::YesNoCancel)
        == ui::Answer::Yes)
        filtrele();
}

// Moves `cari` to the account of the current row, whereas collect() and openAccountCard() go by
// carino_. The result is false without rows or when the account is not found.
bool Trc_hra_F::locateRowAccount()
{
    return hasRows() && data_.cari().locate(QStringLiteral("AUTO_CARINO"), {view().fieldByName("CARINO").value()});
}

// Opens the entry of a new movement, a payment or a collection, for the statement's account. The
// hook is not given the account, so `cari` has to be standing on it first.
void Trc_hra_F::collect(bool payment)
{
    if (accounts::refusedWithoutAccounts(data_)) {
        askToRefresh();
        return;
    }
    if (!data_.cari().locate(QStringLiteral("AUTO_CARINO"), {carino_})) {
        askToRefresh();
        return;
    }
    // If the movement screen is already open, this form closes instead of opening it a second
    // time, and no refresh is offered.
    if (ui::isShown(accounts::c_hrkt_F_ekrani)) {
        close();
        return;
    }
    if (hooks_.newMovement)
        hooks_.newMovement(payment);
    refreshButtons();
    askToRefresh();
}

void Trc_hra_F::openAccountCard()
{
    // If the account is not found, no card opens, but the refresh is still offered below.
    if (data_.cari().locate(QStringLiteral("AUTO_CARINO"), {carino_})) {
        if (ui::isShown(accounts::c_kart_F_ekrani)) {
            close();
            return;
        }
        if (hooks_.accountCard)
            hooks_.accountCard();
    }
    askToRefresh();
}

void Trc_hra_F::openMovement()
{
    // The listing is a table of its own, so the movement has to be found again in c_hrkt, where
    // the card works. Both tables are positioned before the hook runs, and the second search is
    // skipped if the first fails.
    if (locateRowAccount()
        && data_.c_hrkt().locate(QStringLiteral("AUTO_CHAREKETNO"), {view().fieldByName("AUTO_CHAREKETNO").value()})) {
        if (ui::isShown(accounts::c_hrkt_F_ekrani)) {
            close();
            return;
        }
        if (hooks_.movementForm)
            hooks_.movementForm();
    }
    askToRefresh();
}

void Trc_hra_F::openInvoice()
{
    // The button's state stands for all the conditions in updateInvoiceButton(), so the row does
    // not have to be tested again.
    if (!invoice_->isEnabled())
        return;
    // A debit movement is opened as a sales invoice, a credit movement as the other kind.
    const bool sales = view().fieldByName("TUTAR_TUR").asBoolean();
    const double fatno = view().fieldByName("FATURAYSA_AUTO_FATNO").asFloat();
    try {
        if (hooks_.invoice)
            hooks_.invoice(fatno, sales);
    } catch (...) {
        askToRefresh(); // also when the invoice screen failed
        throw;
    }
    askToRefresh();
}

void Trc_hra_F::pickAccountNumber()
{
    // The finder leaves its choice as the current row of cari_2, which is read only after a
    // confirmation. A cancelled search leaves the statement unchanged.
    if (hooks_.finder && hooks_.finder())
        setAccount(data_.cari_2().fieldByName("AUTO_CARINO").asFloat());
}

bool Trc_hra_F::askInvoiceLines()
{
    return ui::messages().confirm(QStringLiteral("Soru"),
                                  QStringLiteral("Fatura Hareket Detaylarını da Yazdırmak İstiyor Musunuz? "));
}

ui::ListSheetOptions Trc_hra_F::exportOptions()
{
    ui::ListSheetOptions options = core::reportSheetOptions(kTitle);
    // Row 1, columns 1 to 10 hold the title.
    options.titleRange = {1, 1, 1, 10};
    db::Table& carried = data_.devir_ch_tmp();
    // The carry-over's titles in row 3, its rows, one empty row, the "DEVİR SONRASI HAREKETLER"
    // heading, then the statement's titles.
    if (!listing_.startDate.isEmpty())
        options.headerRow = 3 + (carried.isActive() ? carried.recordCount() : 0) + 3;
    return options;
}

// Adds the carry-over block to the sheet. It must get the options made by exportOptions(), because
// the heading is placed relative to their header row.
ui::ListSheetExtras Trc_hra_F::exportExtras(const ui::ListSheetOptions& options)
{
    const QString startDate = listing_.startDate;
    const QString startTime = listing_.startTime;
    if (startDate.isEmpty())
        return {};
    // The options and the start texts are captured by value, so they stay valid after this method
    // returns; the carry-over table is read only when the sheet is written.
    return {[this, options, startDate, startTime](platform::Sheet& sheet) {
                platform::CellStyle heading;
                heading.bold = true;
                heading.fontSize = 12;
                heading.fontColor = platform::colors::fromTColor(32896);
                heading.horizontal = platform::HorizontalAlignment::Center;
                // The heading stands in the merged A2:C2, so that the merge shows it.
                sheet.merge({2, 1, 2, 3});
                sheet.setText(2, 1,
                              startTime.isEmpty() ? startDate + QStringLiteral(" TARİHİNE DEVREDEN;")
                                                  : startDate + QStringLiteral(" TARİHİNE ; Saat ") + startTime
                                      + QStringLiteral(" İTİBARIYLA DEVREDEN;"));
                sheet.setStyle(2, 1, heading);
                std::vector<ui::GridColumn> columns = accounts::movementTotalColumns();
                for (ui::GridColumn& c : columns)
                    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
                ui::writeTotalsBlock(sheet, 3, columns, data_.devir_ch_tmp(), options, ui::paletteColor(19));
                // The row just above the statement's titles, row 7 in the case of two currencies.
                // The heading is split over columns 2 and 3.
                const int after = options.headerRow - 1;
                sheet.setText(after, 2, QStringLiteral("DEVİR SONRASI "));
                sheet.setText(after, 3, QStringLiteral(" HAREKETLER;"));
                sheet.setStyle(after, 2, heading);
                sheet.setStyle(after, 3, heading);
                sheet.autofitColumns({1, 1, 100, 26});
            },
            {}};
}

platform::Sheet Trc_hra_F::exportSheet()
{
    // One set of options serves both the list and the extras, so the header row and the block
    // above it cannot drift apart.
    const ui::ListSheetOptions options = exportOptions();
    return ui::listSheet(options, grid()->shownColumns(), view(), &data_.ch_tmp(), accounts::movementTotalColumns(),
                         exportExtras(options));
}

void Trc_hra_F::writeExport(const QString& path)
{
    const ui::ListSheetOptions options = exportOptions();
    ui::writeListSheet(path, options, grid()->columns(), view(), &data_.ch_tmp(), accounts::movementTotalColumns(),
                       exportExtras(options));
}

void Trc_hra_F::exportList()
{
    ui::exportSpreadsheet(kTitle, [this](const QString& path) { writeExport(path); });
}

void Trc_hra_F::printList()
{
    const bool lines = askInvoiceLines();
    // The layout gets listing_, so the print names the start moment of the listed rows. If the
    // layout is not ready, nothing is previewed.
    Tyc_hra_F layout(data_, listing_, Tyc_hra_F::Engine::LayoutFile, lines);
    if (layout.ready())
        report::preview(layout.report(), this);
}

// Returns the path of the written file, or an empty string whenever it gives up or is cancelled;
// the button reports success only for a path.
QString Trc_hra_F::writePdf()
{
    if (!hasRows())
        return {};
    const bool lines = askInvoiceLines();
    ui::LayoutStore store(objectName());
    const QString remembered = store.value(kFolderValue, accounts::defaultPdfFolder()).toString();
    const QString start = ui::startFolder(remembered);
    // A given hook takes the place of the folder dialog. An empty answer from either one means
    // cancelled.
    const QString folder = hooks_.pickFolder
        ? hooks_.pickFolder(start)
        : QFileDialog::getExistingDirectory(this, QStringLiteral("PDF Klasörünü Seçiniz"), start);
    if (folder.isEmpty())
        return {};
    db::Table& v = view();
    QString name = v.fieldByName("CARITICUNVANI").asString();
    // A trade name of fewer than two characters is not used for the file name; the account name
    // takes its place.
    if (name.size() < 2)
        name = v.fieldByName("CARIADISOYADI").asString();
    const QString path = accounts::pdfPathIn(folder, QStringLiteral("extre_") + name);
    if (path.isEmpty()) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("PDF Klasörü Oluşturulamadı: ") + folder);
        return {};
    }
    // Stored before the question about overwriting, so the chosen folder is remembered even if the
    // answer is no.
    store.setValue(kFolderValue, folder);
    if (QFileInfo::exists(path)
        && !ui::messages().confirm(QStringLiteral("Soru"),
                                   path + QStringLiteral("\r\rBu Dosya Zaten Var. Üzerine Yazılsın Mı?")))
        return {};
    Tyc_hra_F layout(data_, listing_, Tyc_hra_F::Engine::LayoutFile, lines);
    if (!layout.ready())
        return {};
    report::exportPdf(layout.report(), path);
    return path;
}

// Prints one statement for each account in `cari`. The form itself is used for the listing, so
// afterwards it stands on the last account handled.
void Trc_hra_F::serialPrint()
{
    if (!serial_ || !serialPrint_->isEnabled())
        return;
    db::Table& listed = data_.cari();
    const int count = listed.isActive() ? listed.recordCount() : 0;
    const QString question = QStringLiteral("Toplam : ") + QString::number(count)
        + QStringLiteral(" Adet Carinize Ait Ayrıntılı Hesap Extresi Yazdırılacaktır.")
        + QStringLiteral("\r\rDevam Etmek İstediğinizden Emin Misiniz ?");
    if (ui::messages().question(QStringLiteral("Soru"), question, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        return;
    // Asked once before the loop, so the answer holds for every statement of the run.
    const bool lines = askInvoiceLines();
    serialPrint_->setEnabled(false);
    // Switches the button on again however the method is left: at the end, at the early return
    // after an output error, or by an exception.
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{serialPrint_};
    // The accounts as the balances list lists them, in its order; the list beneath is not moved.
    std::vector<double> numbers;
    // All numbers are collected before the first listing, so the loop does not depend on where
    // `cari` stands while statements are made.
    ui::forEachListedRow(listed, [&] { numbers.push_back(listed.fieldByName("AUTO_CARINO").asFloat()); });
    for (double carino : numbers) {
        // The listing has to come before the layout: it fills listing_, the totals and the rows
        // that the layout prints.
        setAccount(carino);
        Tyc_hra_F layout(data_, listing_, Tyc_hra_F::Engine::BuiltIn, lines);
        try {
            if (hooks_.printDirect)
                hooks_.printDirect(layout.report());
            else
                report::printOn(layout.report());
        } catch (const report::OutputError& e) {
            // The first output error ends the whole run, so a failing printer does not bring up a
            // message for each account. Statements already sent are not taken back.
            ui::messages().warning(QStringLiteral("Hata"), e.message());
            return;
        }
    }
}
