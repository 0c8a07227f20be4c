/*
 * Gathers the documents of one account and has them built into a single invoice. Each opening
 * closes the batch query, forgets the account and restores the remembered values. Filtering turns
 * the boxes into a BatchCondition, counts the documents, opens their summed lines for the grid,
 * and keeps condition, count and waybills in members. Creating uses those members, so a filter has
 * to come first; the create button stays hidden until one finds lines. The account finder runs
 * nested inside the form's own calls, and two flags steer when it opens by itself.
 */
#include "invoices/forms/f_toplu_yazdir_U.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words_global.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "db/field.h"
#include "invoices/invoice_flags.h"
#include "invoices/rule_context.h"
#include "platform/scoped_value.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/messages.h"

namespace invoices {

namespace {

const QString kPickAccountFirst = QStringLiteral("Lütfen Önce Cariyi Seçiniz..");
// restoreValues prints with this pattern and typedDate parses with it, so both have to keep to the
// same one or remembered dates are lost.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* readOnlyBox(const char* objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(objectName));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMinimumWidth(260);
    return edit;
}

QComboBox* wordBox(const char* objectName, const QStringList& items)
{
    QComboBox* box = ui::comboCriterion(QLatin1String(objectName), true, 255, items);
    box->setMinimumWidth(175);
    return box;
}

// Gives an invalid QDate for an empty box or a day that does not exist. Only formValues uses it;
// the filter passes the raw text on, so that a wrong date can be told from an empty box.
QDate typedDate(const QLineEdit* edit)
{
    return QDate::fromString(edit->text().trimmed(), kDateFormat);
}

} // namespace

// The data object is held by reference and has to outlive the form, as the destructor still
// reaches the batch query through it.
Tf_toplu_yazdir_F::Tf_toplu_yazdir_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("f_toplu_yazdir_F"));
    build();
    bindKey(QKeySequence(Qt::Key_F9), [this] { buton_caribulClick(); });
    resize(1000, 660);
}

// The query is not a member, so it would stay open behind the form if it were not closed here.
// Destructors are noexcept by default: an exception leaving this one would end the program, hence
// the empty catch.
Tf_toplu_yazdir_F::~Tf_toplu_yazdir_F()
{
    try {
        closeBatchQuery();
    } catch (...) {
    }
}

void Tf_toplu_yazdir_F::build()
{
    auto* main = new QVBoxLayout(this);

    // The account.
    auto* account = new QGroupBox;
    account->setObjectName(QStringLiteral("GroupBox_cari"));
    auto* accountRow = new QHBoxLayout(account);
    auto* find = new QPushButton(QStringLiteral("CARİ \nSEÇ  \n \n(F9)  "));
    find->setObjectName(QStringLiteral("buton_caribul"));
    // Enter in an input box presses an auto-default button of a dialog. With this off for every
    // push button here, Enter in a date box does not open the finder or start a batch.
    find->setAutoDefault(false);
    find->setMinimumSize(80, 70);
    connect(find, &QPushButton::clicked, this, [this] { ui::runReported([this] { buton_caribulClick(); }); });
    accountRow->addWidget(find);
    auto* names = new QGridLayout;
    tradeTitle_ = readOnlyBox("Edit_ticari_unvan");
    name_ = readOnlyBox("Edit_adi_soyadi");
    names->addWidget(caption(QStringLiteral(" Tic. Ünvanı ")), 0, 0);
    names->addWidget(tradeTitle_, 0, 1);
    names->addWidget(caption(QStringLiteral(" Adı  - Soyadı ")), 1, 0);
    names->addWidget(name_, 1, 1);
    accountRow->addLayout(names, 1);
    main->addWidget(account);

    // The criteria, the aggregation and the options.
    auto* middle = new QHBoxLayout;
    auto* criteria = new QGroupBox;
    criteria->setObjectName(QStringLiteral("GroupBox_kriter"));
    auto* grid = new QGridLayout(criteria);
    start_ = ui::dateCriterion(QStringLiteral("DateEdit_baslangic"));
    end_ = ui::dateCriterion(QStringLiteral("DateEdit_bitis"));
    accounted_ = wordBox("ComboBox_muhasebe",
                         {kBatchAllWord, QStringLiteral("Muhasebelenen"), QStringLiteral("Muhasebelenmeyen")});
    // The words serve two boxes: the filter adds the word for all in front, while the new invoice
    // gets one definite state and so is offered the six words alone.
    const QStringList words = {QStringLiteral("Açık"),   QStringLiteral("Kapalı"),  QStringLiteral("İptal"),
                               QStringLiteral("Teklif"), QStringLiteral("Sipariş"), QStringLiteral("İade")};
    state_ = wordBox("ComboBox_hesap", QStringList{kBatchAllWord} + words);
    newState_ = wordBox("ComboBox_yeni_hesap", words);
    grid->addWidget(caption(QStringLiteral("Başlangıç Tarihi ")), 0, 0);
    grid->addWidget(start_, 0, 1, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("Bitiş Tarihi ")), 1, 0);
    grid->addWidget(end_, 1, 1, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("Önceden Muhasebelenme Durumu")), 2, 0);
    grid->addWidget(accounted_, 2, 1);
    grid->addWidget(caption(QStringLiteral("Fatura Hesabı ")), 3, 0);
    grid->addWidget(state_, 3, 1);
    grid->addWidget(caption(QStringLiteral("Yeni Oluşacak Faturanın Hesabı ")), 4, 0);
    grid->addWidget(newState_, 4, 1);
    middle->addWidget(criteria);

    auto* right = new QVBoxLayout;
    auto* grouping = new QGroupBox(QStringLiteral("Fatura Toplulaştırma Kriteri"));
    grouping->setObjectName(QStringLiteral("RadioGroup_toplulastirma"));
    auto* groupingColumn = new QVBoxLayout(grouping);
    perProduct_ = new QRadioButton(QStringLiteral("Ürün Adına Göre"));
    perGroup_ = new QRadioButton(QStringLiteral("Ürün Grubuna Göre"));
    // Radio buttons under one parent exclude each other, so from here on exactly one is checked
    // and formValues can test perGroup_ alone.
    perProduct_->setChecked(true);
    auto* note = new QLabel(QStringLiteral("Ürün Grubuna Göre Toplulaştırıldığında Stoktan Düşmez."));
    note->setObjectName(QStringLiteral("Label_stoktan_dusmez"));
    note->setStyleSheet(QStringLiteral("color: #a00000;"));
    groupingColumn->addWidget(perProduct_);
    groupingColumn->addWidget(perGroup_);
    groupingColumn->addWidget(note);
    right->addWidget(grouping);
    const auto check = [&right](QCheckBox*& box, const char* objectName, const QString& text) {
        box = new QCheckBox(text);
        box->setObjectName(QLatin1String(objectName));
        right->addWidget(box);
    };
    check(nextInvoice_, "CheckBox_fatura_no", QStringLiteral("Sonraki Fatura No Otomatik Verilsin"));
    check(nextWaybill_, "CheckBox_irsaliye_no", QStringLiteral("Sonraki İrsaliye No Otomatik Verilsin"));
    check(markInvoice_, "CheckBox_fatura_muhasebelendi",
          QStringLiteral("Oluşturulan Faturayı Otomatik \"Muhasesebelendi\" İşaretle.."));
    check(markDocuments_, "CheckBox_kayitlar_muhasebelendi",
          QStringLiteral("Filtrelenen Kayıtları Otomatik \"Muhasesebelendi\" İşaretle.."));
    right->addStretch(1);
    middle->addLayout(right, 1);
    main->addLayout(middle);

    // The commands.
    auto* commands = new QHBoxLayout;
    auto* filter = new QPushButton(QStringLiteral("FİLTRELE"));
    filter->setObjectName(QStringLiteral("Button_Filtrele"));
    filter->setAutoDefault(false);
    filter->setMinimumWidth(160);
    connect(filter, &QPushButton::clicked, this, [this] { ui::runReported([this] { Button_FiltreleClick(); }); });
    create_ = new QPushButton(QStringLiteral("TOPLU FATURAYI OLUŞTUR"));
    create_->setObjectName(QStringLiteral("Button_FaturaOlustur"));
    create_->setAutoDefault(false);
    create_->setMinimumWidth(220);
    // Shown by Button_FiltreleClick when there are lines, and hidden again after each run of the
    // batch.
    create_->setVisible(false);
    connect(create_, &QPushButton::clicked, this, [this] { ui::runReported([this] { Button_FaturaOlusturClick(); }); });
    commands->addWidget(filter);
    commands->addWidget(create_);
    commands->addStretch(1);
    main->addLayout(commands);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditable(false);
    grid_->setRowSelect(true);
    grid_->setDataSource(&data_.source(QStringLiteral("genel_sorgu_S")));
    main->addWidget(grid_, 1);

    auto* close = new QPushButton(QStringLiteral(" ÇIKIŞ "));
    close->setObjectName(QStringLiteral("oxButton_cikis"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    main->addWidget(close, 0, Qt::AlignRight);
}

// Gives null for a number outside 4 to 7, so a caller with a computed number has to test the
// result.
QCheckBox* Tf_toplu_yazdir_F::option(int logical) const
{
    switch (logical) {
    case 4: return nextInvoice_;
    case 5: return nextWaybill_;
    case 6: return markInvoice_;
    case 7: return markDocuments_;
    default: return nullptr;
    }
}

// ---- show, activation, close ----------------------------------------------------------------

void Tf_toplu_yazdir_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // Qt can send several show events during one opening. The flag lets the setup run once, and
    // hideEvent clears it for the next opening.
    if (shown_)
        return;
    shown_ = true;
    ui::runReported([this] {
        // Lines of an earlier batch are dropped before a new account is asked for; -1 stands for
        // no account, which both commands test.
        closeBatchQuery();
        accountKey_ = -1;
        restoreValues();
    });
    // The account is asked for as soon as the form is up.
    askForAccountSoon();
}

// Every time the form is the active window again after another window of the program was (the
// sales screen, a message), the account finder opens, but for the return from the finder itself.
// Coming back from another program is no activation of the form's.
bool Tf_toplu_yazdir_F::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // This is the window that takes over, or null when it belongs to another program. A
        // message box over the form sets the flag; the finder does not, as askingAccount_ is true
        // then.
        const QWidget* next = QApplication::activeWindow();
        askAtReturn_ = next && next != this && !askingAccount_;
    } else if (event->type() == QEvent::WindowActivate && askAtReturn_) {
        askAtReturn_ = false;
        askForAccountSoon();
    }
    return ui::Screen::event(event);
}

// After the events at hand, when the form is still the window the user works in (the finder that
// a command opened by itself is not opened twice).
void Tf_toplu_yazdir_F::askForAccountSoon()
{
    // The zero delay puts the call behind the events already queued, and the context object drops
    // it when the form is destroyed first. A request that meets another modal window is given up,
    // not retried.
    QTimer::singleShot(0, this, [this] {
        const QWidget* top = QApplication::activeModalWidget();
        if (isVisible() && !askingAccount_ && (!top || top == this))
            ui::runReported([this] { buton_caribulClick(); });
    });
}

void Tf_toplu_yazdir_F::hideEvent(QHideEvent* event)
{
    ui::runReported([this] { closeBatchQuery(); });
    shown_ = false;
    ui::Screen::hideEvent(event);
}

// Called at showing, hiding and destruction; the isActive test makes a repeated call harmless, as
// when the form is destroyed after being hidden.
void Tf_toplu_yazdir_F::closeBatchQuery()
{
    db::Query& query = batchQuery(data_);
    if (query.isActive())
        query.close();
}

// The mirror of formValues: a setting added to BatchFormValues has to be handled in both. An
// invalid remembered date becomes an empty box, and a grouping number other than Group falls back
// to per product.
void Tf_toplu_yazdir_F::restoreValues()
{
    const BatchFormValues v = rememberedBatchValues();
    start_->setText(v.start.isValid() ? v.start.toString(kDateFormat) : QString());
    end_->setText(v.end.isValid() ? v.end.toString(kDateFormat) : QString());
    accounted_->setCurrentText(v.accounted);
    state_->setCurrentText(v.state);
    newState_->setCurrentText(v.newState);
    (v.grouping == int(BatchGrouping::Group) ? perGroup_ : perProduct_)->setChecked(true);
    nextInvoice_->setChecked(v.nextInvoiceNumber);
    nextWaybill_->setChecked(v.nextWaybillNumber);
    markInvoice_->setChecked(v.markInvoice);
    markDocuments_->setChecked(v.markDocuments);
}

BatchFormValues Tf_toplu_yazdir_F::formValues() const
{
    BatchFormValues v;
    v.start = typedDate(start_);
    v.end = typedDate(end_);
    v.accounted = accounted_->currentText();
    v.state = state_->currentText();
    v.newState = newState_->currentText();
    v.grouping = int(perGroup_->isChecked() ? BatchGrouping::Group : BatchGrouping::Product);
    v.nextInvoiceNumber = nextInvoice_->isChecked();
    v.nextWaybillNumber = nextWaybill_->isChecked();
    v.markInvoice = markInvoice_->isChecked();
    v.markDocuments = markDocuments_->isChecked();
    return v;
}

// ---- the account ------------------------------------------------------------------------------

void Tf_toplu_yazdir_F::buton_caribulClick()
{
    if (!hooks_.accountFinder)
        return;
    bool chosen = false;
    {
        // The rollback restores the flag even when the finder throws. Were it left true, the form
        // would stop asking for an account by itself.
        const QScopedValueRollback<bool> asking(askingAccount_, true);
        chosen = hooks_.accountFinder();
    }
    if (!chosen)
        return;
    // The finder returns only a bool; the choice is the record cari_2 stands on, so it is read at
    // once, before anything can move the table.
    const db::Table& account = data_.cari_2();
    tradeTitle_->setText(account.fieldByName("TICARIUNVANI").asString());
    name_->setText(account.fieldByName("ADI").asString() + QStringLiteral(" ")
                   + account.fieldByName("SOYADI").asString());
    accountKey_ = account.fieldByName("AUTO_CARINO").asFloat();
    start_->setFocus();
}

// ---- filtering --------------------------------------------------------------------------------

void Tf_toplu_yazdir_F::Button_FiltreleClick()
{
    // The finder runs inside this click, so an account picked there goes into the criteria just
    // below without a second press.
    if (accountKey_ < 0) {
        ui::messages().warning(QStringLiteral("Uyarı"), kPickAccountFirst);
        buton_caribulClick();
    }
    BatchCriteria criteria;
    criteria.carino = accountKey_;
    criteria.startText = start_->text();
    criteria.endText = end_->text();
    criteria.accounted = accounted_->currentText();
    criteria.state = state_->currentText();
    BatchCondition condition;
    // Built before the members or the query change: a refused date leaves the earlier condition,
    // count and lines in place. Only ValueError is handled here; other errors go on to the caller.
    try {
        condition = batchCondition(criteria, core::hesap_kelimeleri());
    } catch (const db::ValueError& refused) {
        // A date that is none (31.02.2026): told as a typing slip, the box ready for another.
        ui::messages().warning(QStringLiteral("Uyarı"), refused.message());
        QLineEdit* box = refused.field() == QLatin1String("DATE2") ? end_ : start_;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Brings the boxes in line with the reported resets, which matters to nothingFoundText below,
    // as it quotes them.
    if (condition.accountedReset)
        accounted_->setCurrentText(kBatchAllWord);
    if (condition.stateReset)
        state_->setCurrentText(kBatchAllWord);
    // Marking happens later, after the sales screen, and uses this copy whatever the boxes say by
    // then.
    lastCondition_ = condition;

    // Taken with the same condition as the lines. The count later decides whether there is
    // anything to mark, and the waybill text travels in the batch request.
    const BatchDocuments documents = findBatchDocuments(data_.fatura().database(), condition);
    matched_ = documents.count;
    waybills_ = documents.waybills;

    const BatchGrouping grouping = perGroup_->isChecked() ? BatchGrouping::Group : BatchGrouping::Product;
    db::DataSource& source = data_.source(QStringLiteral("genel_sorgu_S"));
    db::Query& query = batchQuery(data_);
    // Keeps the grid from following the query while it is reopened. The source is enabled again on
    // both ways out, since after an exception the grid would otherwise stay cut off.
    source.setEnabled(false);
    try {
        openBatchLines(query, condition, grouping);
    } catch (...) {
        source.setEnabled(true);
        throw;
    }
    source.setEnabled(true);
    showLineColumns(grouping);

    // The button depends on the summed lines, not on matched_, so documents that yield no lines
    // end in the message below.
    if (batchHasLines(query)) {
        create_->setVisible(true);
        return;
    }
    create_->setVisible(false);
    ui::messages().show(
        {QStringLiteral("Bilgi"),
         nothingFoundText(start_->text(), end_->text(), accounted_->currentText(), state_->currentText()),
         ui::Icon::Warning, ui::Buttons::Ok});
}

// Runs after the query is opened, because the amount fields are looked up in it; one that is not
// found is left without a format. The two product columns give way to one group column of the same
// total width, 70 + 300 = 370, so the columns after it keep their place.
void Tf_toplu_yazdir_F::showLineColumns(BatchGrouping grouping)
{
    db::Query& query = batchQuery(data_);
    for (const char* amount : {"KPB_STR_TOP", "ORT_BIRIM_FIYAT"})
        if (db::Field* f = query.findField(QLatin1String(amount)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
    std::vector<ui::GridColumn> columns;
    if (grouping == BatchGrouping::Product) {
        columns.push_back({QStringLiteral("STOKNO"), QStringLiteral("Stok No"), 70});
        columns.push_back({QStringLiteral("CINSI"), QStringLiteral("Cinsi"), 300});
    } else {
        columns.push_back({QStringLiteral("STOK_GRUBU"), QStringLiteral("Stok Grubu"), 370});
    }
    columns.push_back({QStringLiteral("MIKTARI"), QStringLiteral("Miktarı"), 90});
    columns.push_back({QStringLiteral("KPB_STR_TOP"), QStringLiteral("Satır Toplamı"), 120});
    columns.push_back({QStringLiteral("ORT_BIRIM_FIYAT"), QStringLiteral("Ort. Birim Fiyatı"), 120});
    ui::GridColumn zero{QStringLiteral("SIFIR_MIKTAR"), QStringLiteral("Not"), 200};
    zero.keyField = QStringLiteral("SIFIR_MIKTAR");
    zero.value = [](const QVariant& flagged) {
        return QVariant(flagged.toDouble() != 0.0 ? QStringLiteral("Miktar Toplamı 0: Fiyat 0") : QString());
    };
    zero.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    columns.push_back(zero);
    grid_->setColumns(columns);
}

// ---- the invoice ------------------------------------------------------------------------------

void Tf_toplu_yazdir_F::Button_FaturaOlusturClick()
{
    rememberBatchValues(core::Data2(), formValues());
    // The form's values are already remembered at this point. Unlike in the filter, the click ends
    // after the finder, and a key of 0 counts as no account too.
    if (accountKey_ <= 0) {
        ui::messages().warning(QStringLiteral("Uyarı"), kPickAccountFirst);
        buton_caribulClick();
        return;
    }
    double saved = -1;
    {
        // The sales invoice screen builds the invoice this batch asks for while it runs.
        const platform::ScopedValue<std::optional<BatchInvoiceRequest>> batch(
            ruleContext().batch, BatchInvoiceRequest{accountKey_, waybills_, newState_->currentText()});
        // Without a hook the result stays -1 and counts as a failed batch. The request is bound to
        // this block; the later call that shows the invoice runs outside it.
        if (hooks_.salesScreen)
            saved = hooks_.salesScreen(documents::Purpose::Batch, 0);
    }
    // Hidden whether or not an invoice was saved: another batch takes a new filter, which also
    // renews the condition and the count.
    create_->setVisible(false);
    // With a result of 1250 the documents are marked and the screen opens again on invoice 1250;
    // with 0 or -1 nothing is marked and the warning comes.
    if (saved > 0) {
        // Only documents that went into a saved invoice are marked.
        toplu_irsaliye_varsa_muhasebelensin_mi();
        if (hooks_.salesScreen)
            hooks_.salesScreen(documents::Purpose::Normal, saved);
    } else {
        ui::messages().warning(QStringLiteral("Uyarı"), batchFailedText());
    }
    // Back on the form after the sales screen, its activation asks for the account of the next batch.
}

void Tf_toplu_yazdir_F::toplu_irsaliye_varsa_muhasebelensin_mi()
{
    // The switch is read from the program settings, not from the checkbox of this form. With a
    // count of 0 the database is not touched.
    if (core::programSwitches().batchMarksRecords && matched_ > 0) {
        markBatchDocuments(data_.fatura().database(), lastCondition_);
        db::Table& headers = data_.fatura();
        // An open header table could go on showing the old marks, so it is read again; one being
        // edited is left alone to keep the typed changes.
        if (headers.isActive() && !headers.isEditing())
            headers.refresh();
    }
    // Cleared even when nothing was marked, so a second call cannot mark the same documents; the
    // next filter sets it again.
    matched_ = 0;
}

} // namespace invoices
