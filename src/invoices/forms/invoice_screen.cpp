/*
 * Shows and edits the invoices of one side, sales or purchase, in one window: header, lines' grid,
 * commands, totals, notes and status strip. The controls are bound to the sources fatura_S and
 * f_hrkt_S, and editor_ opens, saves, cancels and deletes the invoice held in the buffers. A pick
 * opens the invoice in the buffers first when it isn't open there, and the view methods then read
 * the header again to show or hide controls. The window is built once in the constructor, prepared
 * at the first show after each hide by prepareOnShow(), and put back by restoreOnClose().
 */
#include "invoices/forms/invoice_screen.h"

#include "core/helpers/currency_symbols.h"
#include "designs/design_kinds.h"
#include "documents/forms/barcode_panel.h"
#include "documents/forms/command_column.h"
#include "documents/forms/document_navigator.h"

#include "invoices/edit_guards.h"
#include "invoices/edoc_commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/field_names.h"
#include "db/write_permit.h"
#include "platform/scoped_value.h"
#include "invoices/account_into_invoice.h"
#include "invoices/rule_context.h"
#include "invoices/buffer_engine.h"
#include "invoices/buffer_rules.h"
#include "invoices/earlier_prices.h"
#include "invoices/company_settings.h"
#include "invoices/forms/f_kur_U.h"
#include "invoices/invoice_flags.h"
#include "invoices/numbering.h"
#include "invoices/state_words.h"
#include "stock/forms/variant_pick_lists.h"
#include "stock/stock_state.h"
#include "stock/variant_names.h"
#include "ui/command_button.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/dataset_model.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/db_memo.h"
#include "ui/field_binder.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/slide_band.h"
#include "ui/pending_value.h"

namespace invoices {

namespace {

using platform::appState;
using platform::FlagGuard;

const QString kRefused = QStringLiteral("YETKİNİZ YOK!");

// The captions in buildTotals() are plain char literals with Turkish letters, so they are read as
// UTF-8. Read as Latin-1, the "Ü" of "Ürün" would come out as two wrong characters.
QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

// Fifteen significant digits in the short form: 12.0 gives "12", 2.5 gives "2.5", and a sum such
// as 0.1 + 0.2 gives "0.3" without its binary remainder. From 1e15 on, the format changes to an
// exponent.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// A cell editor of the lines' grid holding the typed text: taking the focus back to the grid
// writes it into its field (the editor commits when it loses the focus).
class TypedCell : public ui::PendingValue {
public:
    explicit TypedCell(ui::DbGrid* grid) : grid_(grid) { }
    // An open cell editor is a child of the grid's viewport, so a focused widget below the
    // viewport means that a cell is being typed. Focus on the grid itself doesn't count, because
    // the viewport is no ancestor of the grid.
    bool hasPendingValue() const override
    {
        const QWidget* focused = QApplication::focusWidget();
        return grid_ && focused && grid_->viewport()->isAncestorOf(focused);
    }
    bool commitValue() override
    {
        grid_->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    // Becomes null when the grid is destroyed, and hasPendingValue() then answers false instead of
    // reaching for a deleted widget.
    QPointer<ui::DbGrid> grid_;
};

} // namespace

// build() has to come last, as it reads side_, hooks_, data_ and editor_. The hooks must be filled
// in before the screen is made: the builders switch off the buttons whose hook is empty, and they
// look at this only once.
InvoiceScreen::InvoiceScreen(core::TData& data, Side side, Hooks hooks, QWidget* parent, documents::Purpose purpose,
                             double invoiceToShow)
    : documents::DocumentScreen(parent), hooks_(std::move(hooks)), data_(data), side_(side), purpose_(purpose),
      invoiceToShow_(invoiceToShow), editor_(data)
{
    setObjectName(sales() ? QStringLiteral("F_sts_F") : QStringLiteral("F_als_F"));
    // The close questions: the invoice in the buffers, then a line being typed.
    askOnClose(
        QStringLiteral("Fatura Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?"),
        {{[this] { return editor_.isEditing() || data_.source(QStringLiteral("fatura_S")).dataSet()->isEditing(); },
          [this] {
              // This callback returns nothing, so a save that answered false would pass for a
              // success. Throwing Abort carries the refusal to the caller, and the close doesn't
              // go on as if the invoice had been saved.
              if (!editor_.save())
                  throw db::Abort();
          },
          [this] {
              // The question is also asked when only the table behind fatura_S is in edit and the
              // buffers are not. In that case there is nothing for the editor to cancel, and the
              // table's own edit is dropped instead.
              if (editor_.isEditing())
                  editor_.cancel();
              else if (auto* t = qobject_cast<db::Table*>(data_.source(QStringLiteral("fatura_S")).dataSet()))
                  t->cancel();
          },
          {},
          // A new invoice without an account or a line is dropped without the question.
          [this] { return editor_.holdsEmptyNewInvoice(); }},
         {[this] { return editor_.lines().isEditing(); },
          [this] { editor_.lines().post(); },
          [this] { editor_.lines().cancel(); },
          {},
          {}}});
    build();
}

InvoiceScreen::~InvoiceScreen() = default;

QFrame* InvoiceScreen::barcodePanel() const
{
    return barcodePanel_;
}

QLineEdit* InvoiceScreen::barcodeEdit() const
{
    return barcodePanel_->edit();
}

// ---- building ------------------------------------------------------------------------------------

void InvoiceScreen::build()
{
    // The order of the steps counts. barcodePanel_ must exist before buildStatus() takes its
    // switch, and the lines are built before the panel is laid over them. A resize that arrives
    // before grid_ exists does no harm, as placeBarcodePanel() tests for it.
    QVBoxLayout* main = newBody(QString(), 3);
    // The panel floats over the lines; it joins the screen after the navigator (buildBarcodePanel),
    // its switch stands in the status bar.
    barcodePanel_ = new documents::BarcodePanel([this] { addByBarcode(); });
    main->addWidget(buildHeader());

    auto* middle = new QHBoxLayout;
    middle->addWidget(buildLines(), 1);
    middle->addWidget(buildCommands());
    main->addLayout(middle, 1);
    main->addWidget(buildFooter());
    main->addWidget(buildStatus());

    ui::Navigator* navigator = documents::newDocumentNavigator();
    using B = ui::Navigator::Button;
    ui::Navigator::Target target;
    target.state = [this] {
        ui::Navigator::State s =
            documents::documentState(data_.source(QStringLiteral("fatura_S")).dataSet(), editor_.isEditing());
        // The first invoice of a side is typed while the table still has no rows. Without this
        // step the navigator would be told that there is no record, although the buffers hold one.
        if (s.active)
            s.empty = s.empty && !editor_.isEditing();
        return s;
    };
    target.run = [this](ui::Navigator::Button b) {
        // moveRecord() answers true for a button it has dealt with itself. The ones left over go
        // to the editor, so one press never does both.
        if (!documents::moveRecord(*data_.source(QStringLiteral("fatura_S")).dataSet(), b)) {
            switch (b) {
            case B::Insert: editor_.startNew(); break;
            case B::Edit: editor_.editCurrent(); break;
            case B::Post: editor_.save(); break;
            case B::Cancel: editor_.cancel(); break;
            case B::Delete: editor_.remove(); break;
            default: break;
            }
        }
        // Counted again after any button. A save or cancel also changes where the lines are
        // counted from, the line buffer or the saved lines.
        statusBarValues();
    };
    navigator->setTarget(std::move(target));
    documents::followSources(*navigator,
                             {&data_.source(QStringLiteral("fatura_S")), &data_.source(QStringLiteral("f_hrkt_S"))});
    // The views follow the saved invoice shown: when the header moves, and when the screen shows it
    // again after a save or a cancel (the source goes back from the buffer to the saved table).
    for (auto signal : {&db::DataSource::scrolled, &db::DataSource::dataSetChanged})
        connect(&data_.source(QStringLiteral("fatura_S")), signal, this, [this] {
            // While the buffers are open the views are left to the rules, which call the hook
            // methods near the end (currencyControlsChanged() and its neighbours) for what they
            // changed.
            if (!editor_.isEditing())
                ui::runReported([this] { refreshAllViews(); });
        });
    // The counts of the status bar follow the lines.
    for (auto signal : {&db::DataSource::stateChanged, &db::DataSource::dataSetChanged})
        connect(&data_.source(QStringLiteral("f_hrkt_S")), signal, this, [this] {
            // prepared_ is false before the first show and after a hide. The lines' source belongs
            // to the shared data module, so changes made to it while this screen is out of sight
            // are not counted here.
            if (prepared_)
                ui::runReported([this] { statusBarValues(); });
        });
    addNavigator(main, navigator);

    buildBarcodePanel();
    attachBarcodePanelLayout();
    buildBlackListPanel();
    buildAddressPanel();
    installFooterDiscountMenu();
    bindKeys();
    resize(1010, 720);
}

QWidget* InvoiceScreen::buildHeader()
{
    // The builders return a plain QWidget while the band takes frames. The cast gives null if a
    // builder ever returns something that isn't a QFrame, so the root of both panels has to stay
    // one.
    auto* general = qobject_cast<QFrame*>(buildGeneral());
    auto* special = qobject_cast<QFrame*>(buildSpecial());
    return newHeaderBand(general, special);
}

QWidget* InvoiceScreen::buildGeneral()
{
    QFrame* panel = ui::SlideBand::newPanel(QStringLiteral("Panel_genel"));
    // A control made through the binder is tied to its field and entered in controls_ under the
    // field's name. That is how the view methods find it later with control("HESAP") and the like,
    // so renaming a field here means changing those lookups too.
    ui::FieldBinder fields(&data_.source(QStringLiteral("fatura_S")), controls_);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    // A width of 0 leaves the box free to grow with its column; any other value is an upper limit,
    // such as 130 for the invoice number.
    auto edit = [&](const char* field, int width = 0) {
        auto* e = fields.make<ui::DbLineEdit>(field);
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    auto combo = [&](const char* field, const QStringList& items) {
        auto* c = fields.make<ui::DbComboBox>(field);
        c->setItems(items);
        return c;
    };
    auto caption = [&](const QString& text) { return new QLabel(text); };
    auto pair = [&](QWidget* a, QWidget* b) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(a, 1);
        l->addWidget(b, 1);
        return w;
    };

    // The account block.
    auto* account = new QVBoxLayout;
    auto* find = ui::newCommandButton("buton_caribul", QStringLiteral("CARİ \nSEÇ\n(F9)"),
                                      QStringLiteral("Cari Bul..       (F9)"));
    connect(find, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickAccount(); }); });
    auto* card = ui::newCommandButton("buton_carikarti", QStringLiteral("Cari Kartı"),
                                      QStringLiteral("Cari Kart Kaydı..     (F10)"));
    connect(card, &QPushButton::clicked, this, [this] { ui::runReported([this] { openAccountCard(); }); });
    auto* earlier = ui::newCommandButton("Button_mukayese", QStringLiteral("Önceki\nHareketler.."),
                                         QStringLiteral("Bu Cariye Bu Ürünün Önceki Fiyatları.."));
    connect(earlier, &QPushButton::clicked, this, [this] { ui::runReported([this] { showEarlierLines(); }); });
    account->addWidget(find);
    account->addWidget(card);
    account->addWidget(earlier);
    account->addStretch();
    // The account block; for an e-document the e-account panel takes its place.
    auto* plainAccount = new QWidget;
    auto* accountGrid = new QGridLayout(plainAccount);
    accountGrid->setContentsMargins(0, 0, 0, 0);
    accountGrid->setVerticalSpacing(1);
    accountGrid->addLayout(account, 0, 0, 4, 1);
    accountGrid->addWidget(caption(QStringLiteral(" Adı  - Soyadı ")), 0, 1);
    accountGrid->addWidget(pair(edit("ADI"), edit("SOYADI")), 0, 2);
    accountGrid->addWidget(caption(QStringLiteral(" Tic. Ünvanı ")), 1, 1);
    accountGrid->addWidget(edit("TICUNV"), 1, 2);
    accountGrid->addWidget(caption(QStringLiteral("Adresi ")), 2, 1);
    auto* address = fields.make<ui::DbMemo>("ADRESI");
    address->setMaximumHeight(38);
    accountGrid->addWidget(address, 2, 2);
    accountGrid->addWidget(caption(QStringLiteral(" V.D. - Hes.No ")), 3, 1);
    accountGrid->addWidget(pair(edit("VDAIRE"), edit("VNUMARA")), 3, 2);
    accountGrid->setColumnStretch(2, 1);
    // Page 0 is the plain account block and page 1 the panel from buildEAccountPanel(). The pages
    // are numbered by the order in which they are added, so swapping the two calls would swap what
    // is shown.
    accountStack_ = new QStackedWidget;
    accountStack_->setObjectName(QStringLiteral("Stack_cari"));
    accountStack_->addWidget(plainAccount);
    accountStack_->addWidget(buildEAccountPanel());
    grid->addWidget(accountStack_, 0, 0, 4, 3);

    grid->addWidget(caption(QStringLiteral("Fatura No ")), 0, 3);
    grid->addWidget(edit("FAT_NO", 130), 0, 4);
    auto* date = fields.make<ui::DbDateEdit>("FAT_TAR");
    date->setObjectName(QStringLiteral("DBDateEdit_fat_tar"));
    auto* time = fields.make<ui::DbTimeEdit>("FAT_SAAT");
    grid->addWidget(caption(QStringLiteral("Fatura Tarihi ")), 1, 3);
    grid->addWidget(pair(date, time), 1, 4);
    auto* waybillDate = fields.make<ui::DbDateEdit>("IRS_TAR");
    grid->addWidget(caption(QStringLiteral("İrsaliye Tarihi ")), 2, 3);
    grid->addWidget(pair(waybillDate, edit("IRS_NO")), 2, 4);
    grid->addWidget(caption(QStringLiteral("Giriş Türü ")), 3, 3);
    // Starts without entries. prepareOnShow() fills it with entryTypes(), as it fills the account
    // state, the group and the currency symbol.
    auto* entry = combo("GIRIS_TURU", {});
    entry->setObjectName(QStringLiteral("DBComboBox_turu"));
    grid->addWidget(entry, 3, 4);
    // The value is written into the field first, so that the field and the rules called next agree
    // on the type. A number is assigned only for a sale that is open in the buffers: choosing a
    // type must not renumber a saved invoice that is merely shown.
    const auto entryChosen = [this, entry] {
        ui::runReported([this, entry] {
            entry->commitValue();
            const QString type = entry->currentText();
            entryTypeChanged(type);
            if (sales() && editor_.isEditing())
                fatura_giris_turune_gore_numara_atamasi(data_, type);
        });
    };
    // A type typed into the box counts as chosen when the typing ends (Enter or leaving the box),
    // as a pick does at once.
    auto typedEntry = std::make_shared<bool>(false);
    // The typed mark is cleared before the work. A pick made after some typing would otherwise be
    // handled a second time when the box loses the focus.
    connect(entry, &QComboBox::activated, this, [typedEntry, entryChosen] {
        *typedEntry = false;
        entryChosen();
    });
    // A combo box has a line edit only while it is editable; without one there is no typing to
    // follow. The mark is held by a shared pointer because the handlers run long after this method
    // and its locals are gone.
    if (QLineEdit* typed = entry->lineEdit()) {
        // textEdited comes from the user's typing only, not from text set by the program, so
        // showing another invoice doesn't mark the box as typed.
        connect(typed, &QLineEdit::textEdited, this, [typedEntry] { *typedEntry = true; });
        // Enter sends both returnPressed and editingFinished, and leaving the box sends the second
        // alone. Clearing the mark before the call lets the first signal do the work and the other
        // find nothing, and a box that was only passed through changes nothing.
        const auto typingEnded = [typedEntry, entryChosen] {
            if (!*typedEntry)
                return;
            *typedEntry = false;
            entryChosen();
        };
        connect(typed, &QLineEdit::returnPressed, this, typingEnded);
        connect(typed, &QLineEdit::editingFinished, this, typingEnded);
    }
    grid->addWidget(caption(QStringLiteral("Kdv ")), 4, 3);
    auto* vat = combo("KDV_DHL_HRC", {QStringLiteral("Dahil"), QStringLiteral("Hariç")});
    auto* state = combo("HESAP", {});
    state->setObjectName(QStringLiteral("DBComboBox_hesap"));
    // activated comes only from the user's choice. When the state changes because another invoice
    // is shown, refreshAllViews() brings these two views up to date instead.
    connect(state, &QComboBox::activated, this, [this, state] {
        ui::runReported([this, state] {
            state->commitValue();
            returnView();
            instalmentView();
        });
    });
    auto* stateLine = new QWidget;
    auto* stateLayout = new QHBoxLayout(stateLine);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(vat, 1);
    stateLayout->addWidget(caption(QStringLiteral("Hesap ")));
    stateLayout->addWidget(state, 1);
    grid->addWidget(stateLine, 4, 4);

    // The e-document number and type.
    eDocumentPanel_ = new QWidget;
    eDocumentPanel_->setObjectName(QStringLiteral("Panel_e_tipi"));
    auto* eLine = new QHBoxLayout(eDocumentPanel_);
    eLine->setContentsMargins(0, 0, 0, 0);
    auto* eCaption = caption(QStringLiteral("E - Evrak No "));
    const QString eHint = QStringLiteral(
        "Fatura Numarası atlama gibi riskler yaşamak istemezseniz;\nbu alanı boş bırakarak, \nEntegratör tarafından "
        "otomatik numara verilmesini sağlayabilirsiniz. \n\n( Kullanıcılar İçin Başlangıçta  Önerilen Yöntemdir )\n");
    eCaption->setToolTip(eHint);
    auto* eId = edit("E_ID");
    eId->setToolTip(eHint);
    eLine->addWidget(eCaption);
    eLine->addWidget(eId, 1);
    eLine->addWidget(caption(QStringLiteral("Tipi ")));
    eLine->addWidget(combo("E_TIPI", {QStringLiteral("SATIS"), QStringLiteral("ISTISNA")}));
    if (sales())
        eLine->addWidget(buildLastInvoicesButton());
    grid->addWidget(eDocumentPanel_, 4, 1, 1, 2);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(4, 2);
    return panel;
}

QWidget* InvoiceScreen::buildSpecial()
{
    QFrame* panel = ui::SlideBand::newPanel(QStringLiteral("Panel_ozel"));
    ui::FieldBinder fields(&data_.source(QStringLiteral("fatura_S")), controls_);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    auto edit = [&](const char* field) { return fields.make<ui::DbLineEdit>(field); };
    auto check = [&](const char* field, const QString& text) { return fields.make<ui::DbCheckBox>(field, text); };
    auto combo = [&](const char* field, const char* name, const QStringList& items) {
        auto* c = fields.make<ui::DbComboBox>(field);
        c->setObjectName(QLatin1String(name));
        c->setItems(items);
        return c;
    };

    currencyGroup_ = new QGroupBox;
    currencyGroup_->setObjectName(QStringLiteral("GroupBox_doviz"));
    auto* currency = new QGridLayout(currencyGroup_);
    currency->setContentsMargins(3, 1, 3, 1);
    currency->addWidget(new QLabel(QStringLiteral("Dvz.Simgesi  ")), 0, 0);
    currency->addWidget(combo("DVZ_SMG", "DBComboBox_dovizsimge", {}), 0, 1);
    auto* rates = ui::newCommandButton("Button_dvz_kuru", QStringLiteral("Dvz.Kuru"), QString());
    connect(rates, &QPushButton::clicked, this, [this] { ui::runReported([this] { openRates(); }); });
    currency->addWidget(rates, 0, 2);
    currency->addWidget(check("C_HESAP", QStringLiteral("Faturayı Carinin Döviz Hesabına İşle")), 1, 0, 1, 3);
    // This box stands outside currencyGroup_ on purpose: currencyView() hides the whole group
    // while currency pricing is off, and the box must stay in reach to switch it on.
    auto* pricing = check("DVZ_FYTLNDRMS", QStringLiteral("Döviz Fiyatlandırması Kullan"));
    pricing->setObjectName(QStringLiteral("DBCheckBox_Dvzfiyatlandirmasi"));
    // clicked, unlike toggled, isn't sent when the program sets the box, so loading an invoice
    // with currency pricing doesn't run the rules of a user's click.
    connect(pricing, &QCheckBox::clicked, this, [this, pricing] {
        ui::runReported([this, pricing] {
            pricing->commitValue();
            currencyPricingClicked();
        });
    });
    grid->addWidget(pricing, 0, 0, 1, 2);
    grid->addWidget(currencyGroup_, 1, 0, 2, 2);

    grid->addWidget(new QLabel(QStringLiteral("Fat. Karşılığı ")), 3, 0);
    grid->addWidget(
        combo("ISL_TUR", "DBComboBox_fatkarsiligi",
              {QStringLiteral("Nakit"), QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
               QStringLiteral("Dekont"), QStringLiteral("Slip"), QStringLiteral("Taksit"), QStringLiteral("Taahhüt"),
               QStringLiteral("Maaş"), QStringLiteral("Evrak"), QStringLiteral("Mahsup")}),
        3, 1);
    auto* due = fields.make<ui::DbDateEdit>("VADE_TAR");
    grid->addWidget(new QLabel(QStringLiteral("Evrak No ")), 4, 0);
    auto* document = new QHBoxLayout;
    document->addWidget(edit("EVRAK_NO"), 1);
    document->addWidget(new QLabel(QStringLiteral("Vade Tarihi ")));
    document->addWidget(due, 1);
    grid->addLayout(document, 4, 1);

    grid->addWidget(new QLabel(QStringLiteral("Auto.No ")), 0, 2);
    auto* key = edit("AUTO_FATNO");
    // The invoice's key, which the instalments refer to in FATURAYSA_AUTOFATNO. It is shown but
    // can't be typed over, as a changed key would cut those links.
    key->setReadOnlyControl(true);
    grid->addWidget(key, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Özel Kod 1 ")), 1, 2);
    grid->addWidget(edit("OZKOD1"), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Özel Kod 2 ")), 2, 2);
    grid->addWidget(edit("OZKOD2"), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Fatura Grubu ")), 3, 2);
    grid->addWidget(combo("GRUBU", "DBComboBox_grubu", {}), 3, 3);
    if (sales()) {
        grid->addWidget(new QLabel(QStringLiteral("Fatura Kodu ")), 4, 2);
        grid->addWidget(edit("FAT_KODU"), 4, 3);
    }
    // Only returnView() decides whether these two switches are seen: they show for the return
    // state and while the special panel is in view.
    returnSwitches_ = new QWidget;
    auto* switches = new QHBoxLayout(returnSwitches_);
    switches->setContentsMargins(0, 0, 0, 0);
    switches->addWidget(check(invoices::fields::kPostsToAccount, QStringLiteral("Cari 'ye İşlensin")));
    switches->addWidget(check(invoices::fields::kPostsToStock, QStringLiteral("Stok 'a İşlensin")));
    grid->addWidget(returnSwitches_, 5, 0, 1, 4);
    grid->addWidget(buildInternetSalePanel(), 0, 4, 6, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);
    return panel;
}

QWidget* InvoiceScreen::buildLines()
{
    auto* area = new QWidget;
    auto* line = new QHBoxLayout(area);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* buttons = new QVBoxLayout;
    auto* add = ui::newCommandButton("SpeedButton_stokbul", QStringLiteral(" LİSTEYE EKLE\n\n(F5)"),
                                     QStringLiteral("Stok Bul..(F5)"));
    connect(add, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickStock(); }); });
    auto* remove = ui::newCommandButton("SpeedButton_stoksil", QStringLiteral(" LİSTEDEN SİL\n\n(F7)"),
                                        QStringLiteral("Fatura Hareketini Sil..   (F7)"));
    connect(remove, &QPushButton::clicked, this, [this] { ui::runReported([this] { deleteLine(); }); });
    auto* details = ui::newCommandButton("oxGraphicButton_stokdetay", QStringLiteral("Stok \nMiktar \nGrupları"),
                                         QStringLiteral("Stok Miktarı Detaylarını Görüntüle.. ( F8 )"));
    connect(details, &QPushButton::clicked, this, [this] { ui::runReported([this] { openVariantDetails(); }); });
    // F8 calls openVariantDetails() without passing through this button, so switching the button
    // off isn't enough and the method tests the hook again. The same holds for the stock card and
    // F6.
    details->setEnabled(bool(hooks_.variantDetails));
    auto* stockCard = ui::newCommandButton("Button_stok_karti", QStringLiteral("Stok Kartı"),
                                           QStringLiteral("Stok Kart Kaydı..   (F6)"));
    connect(stockCard, &QPushButton::clicked, this, [this] { ui::runReported([this] { openStockCard(); }); });
    stockCard->setEnabled(bool(hooks_.stockCard));
    for (QPushButton* b : {add, remove, details, stockCard}) {
        b->setMinimumHeight(52);
        b->setMaximumWidth(96);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    line->addLayout(buttons);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("f_hrkt_S")));
    // Later code finds a column by its field name, never by a fixed position, because the sales
    // screen has more columns. RENK, for example, is column 3 on the purchase screen but column 4
    // on the sales screen, where E_BIRIM_KOD stands before it.
    std::vector<ui::GridColumn> columns = {
        {QStringLiteral("CINSI"), QStringLiteral("Ürün Adı / Cinsi"), 200, true, {}, {}, true},
        {QStringLiteral("MIKTAR"), QStringLiteral("Miktarı (Net)"), 88},
        {QStringLiteral("BIRIM"), QStringLiteral("Birimi"), 50},
    };
    if (sales())
        columns.push_back({QStringLiteral("E_BIRIM_KOD"), QStringLiteral("E - Birimi"), 50});
    const std::vector<ui::GridColumn> rest = {
        {QStringLiteral("RENK"), QStringLiteral("Renk"), 60},
        {QStringLiteral("BEDENNO"), QStringLiteral("Beden No"), 60},
        {QStringLiteral("DEPONO"), QStringLiteral("Depo No"), 60},
        {QStringLiteral("KPB_FIYATI"), QStringLiteral("Kpb.Fiyatı"), 80},
        {QStringLiteral("DVZ_FIYATI"), QStringLiteral("Dvz. Fiyatı"), 80},
        {QStringLiteral("KPB_TUTARI"), QStringLiteral("Kpb.Tutarı"), 85, true, {}, {}, false, true},
        {QStringLiteral("DVZ_TUTARI"), QStringLiteral("Dvz.Tutarı"), 85, true, {}, {}, false, true},
        {QStringLiteral("ISK_YUZDE"), QStringLiteral("İsk.%"), 45},
        {QStringLiteral("KDV_YUZDE"), QStringLiteral("Kdv.%"), 45},
        {QStringLiteral("KPB_STR_TOP"), QStringLiteral("Kpb.Satır Toplamı"), 95, true, {}, {}, false, true},
        {QStringLiteral("DVZ_STR_TOP"), QStringLiteral("Dvz.Satır Toplamı"), 95, true, {}, {}, false, true},
        {QStringLiteral("OZKOD1"), QStringLiteral("Özel Kodu"), 70},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 120},
        {QStringLiteral("MIKTAR_BRUT"), QStringLiteral("Miktarı (Brüt)"), 75},
        {QStringLiteral("STOK_GRUBU"), QStringLiteral(" Stok Grubu"), 80},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    if (sales()) {
        columns.push_back({QStringLiteral("E_VERGI_KODU"), QStringLiteral("E - Vergi Kodu"), 60});
        columns.push_back({QStringLiteral("E_VERGI_ACIKLAMA"), QStringLiteral("E - Vergi Açıklaması"), 110});
    }
    columns.push_back({QStringLiteral("HESAP"),
                       QStringLiteral("Hesap"),
                       45,
                       true,
                       {},
                       {QStringLiteral("Kpb"), QStringLiteral("Dvz")}});
    columns.push_back({QStringLiteral("S_KODU"), QStringLiteral("S.Kodu"), 90, true, {}, {}, true});
    if (sales())
        columns.push_back({QStringLiteral("FH_KODU"), QStringLiteral("FH.Kodu"), 70});
    columns.push_back({QString::fromLatin1(invoices::fields::kLineCashPercent), QStringLiteral("Nakit %"), 50});
    columns.push_back({QStringLiteral("BIRIM2_MIKTARI"),
                       sales() ? QStringLiteral("2. Miktarı") : QStringLiteral("2.Birim Miktarı"), 70});
    columns.push_back({QStringLiteral("BIRIM2"), QStringLiteral("2.Birimi"), 50});
    columns.push_back({QStringLiteral("RENKKODU"), QStringLiteral("Renk Kodu"), 60});
    columns.push_back({QStringLiteral("PARTINO"), QStringLiteral("Parti No"), 60});
    if (sales()) {
        columns.push_back({QStringLiteral("E_SATICI_ID"), QStringLiteral("Satıcı Kodu"), 80});
        columns.push_back({QStringLiteral("E_ALICI_ID"), QStringLiteral("Alıcı Kodu"), 80});
        columns.push_back({QStringLiteral("E_URETICI_ID"), QStringLiteral("Üretici Kodu"), 80});
    } else {
        columns.push_back({QStringLiteral("FH_KODU"), QStringLiteral("FH.Kodu"), 70});
    }
    columns.push_back({QStringLiteral("AUTO_FHNO"), QStringLiteral("Auto.No"), 60, true, {}, {}, false, true});
    columns.push_back({QString::fromLatin1(invoices::fields::kLineSavedBy),
                       QStringLiteral("Kaydı Ekleyen"),
                       80,
                       false,
                       {},
                       {},
                       false,
                       true});
    columns.push_back({QString::fromLatin1(invoices::fields::kLineChangedBy),
                       QStringLiteral("Kaydı Düzenleyen"),
                       80,
                       false,
                       {},
                       {},
                       false,
                       true});
    // The variant titles and the own-currency titles go without "Kpb".
    for (ui::GridColumn& c : columns) {
        // "Kpb." is replaced before "Kpb". "Kpb.Fiyatı" becomes " Fiyatı", whereas the other order
        // would leave the dot behind as " .Fiyatı". Only titles are changed: the words "Kpb" and
        // "Dvz" in the pick list of HESAP are values for the field and must stay whole.
        c.title.replace(QStringLiteral("Kpb."), QStringLiteral(" "), Qt::CaseInsensitive);
        c.title.replace(QStringLiteral("Kpb"), QStringLiteral(" "), Qt::CaseInsensitive);
    }
    grid_->setColumns(std::move(columns));
    grid_->setEditable(true);
    typedCell_ = std::make_unique<TypedCell>(grid_);
    grid_->installEventFilter(this);
    grid_->setEditAsked([this](int, int) { return savedLineEditAsked(); });
    connect(grid_, &ui::DbGrid::ellipsisClicked, this, [this] { ui::runReported([this] { replaceLineStock(); }); });
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    line->addWidget(grid_, 1);
    // The panel stands beside the grid with the same stretch. showEarlierLines() hides one as it
    // shows the other, so the one shown gets the whole space.
    line->addWidget(buildEarlierLinesPanel(), 1);
    return area;
}

// The earlier lines of the current line's stock for the invoice's account, in place of the lines.
QWidget* InvoiceScreen::buildEarlierLinesPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_oncekiler"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(200);
    panel->hide();
    earlierPanel_ = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Önceki Hareketler.."));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addStretch();
    auto* copy = ui::newCommandButton("oxButton_fiyat_bilgilerini_getir",
                                      QStringLiteral("Fiyat Bilgilerini Bu Faturaya Getir"), QString());
    connect(copy, &QPushButton::clicked, this, [this] { ui::runReported([this] { copyEarlierPrice(); }); });
    auto* hide = ui::newCommandButton("Button_oncekiler_gizle", QStringLiteral("( X ) Gizle "), QString());
    connect(hide, &QPushButton::clicked, this, [this] { ui::runReported([this] { showEarlierLines(); }); });
    top->addWidget(copy);
    top->addWidget(hide);
    layout->addLayout(top);
    earlierGrid_ = new ui::DbGrid;
    earlierGrid_->setObjectName(QStringLiteral("DBGrid_oncekiler"));
    // The rows are those of the data module's query sorQ, which copyEarlierPrice() reads as well.
    // Grid and command therefore work on the same rows, with no copy in between.
    earlierGrid_->setDataSource(&data_.source(QStringLiteral("sorQ_S")));
    earlierGrid_->setColumns({
        {QStringLiteral("FAT_TURU"), QStringLiteral("Fat.Türü"), 55},
        {QStringLiteral("FAT_TAR"), QStringLiteral("Fat.Tarihi"), 75},
        {QStringLiteral("FAT_SAAT"), QStringLiteral("Fat.Saati"), 60},
        {QStringLiteral("Cari_Bilgisi"), QStringLiteral(" Cari Bilgisi"), 160},
        {QStringLiteral("CINSI"), QStringLiteral(" Stok Adı / Cinsi"), 160},
        {QStringLiteral("MIKTAR"), QStringLiteral(" Miktar"), 60},
        {QStringLiteral("BIRIM"), QStringLiteral(" Birimi"), 50},
        {QStringLiteral("KPB_FIYATI"), QStringLiteral(" Kpb. Fiyatı"), 80},
        {QStringLiteral("ISK_YUZDE"), QStringLiteral("İsk.%"), 45},
        {QStringLiteral("KDV_YUZDE"), QStringLiteral("Kdv%"), 45},
        {QStringLiteral("KDV_DHL_HRC"), QStringLiteral("Kdv"), 45},
        {QStringLiteral("FAT_ALTI_ISK"), QStringLiteral("Fat.Altı İsk"), 60},
        {QStringLiteral("FAT_ALTI_ISK_YUZDE"), QStringLiteral("Alt İsk%"), 55},
        {QStringLiteral("DVZ_FIYATI"), QStringLiteral("Dvz.Fiyatı"), 70},
        {QStringLiteral("DVZ_SMG"), QStringLiteral(" "), 35},
    });
    earlierGrid_->setEditable(false);
    earlierGrid_->setRowSelect(true);
    earlierGrid_->setMultiSelect(true);
    connect(earlierGrid_, &QAbstractItemView::doubleClicked, this,
            [this] { ui::runReported([this] { copyEarlierPrice(); }); });
    layout->addWidget(earlierGrid_, 1);
    return panel;
}

// isHidden() tells whether the panel itself was hidden. isVisible() would also be false while the
// window as a whole isn't on the screen, and the toggle in showEarlierLines() would then take the
// wrong branch.
bool InvoiceScreen::earlierLinesShown() const
{
    return earlierPanel_ && !earlierPanel_->isHidden();
}

// The earlier lines of the current line's stock for the invoice's account (of the other side only,
// after a return line was picked).
void InvoiceScreen::loadEarlierLines(std::optional<bool> kind)
{
    db::Table& header = editor_.header();
    db::Table& lines = editor_.lines();
    // With no invoice or no line there is no row to read, so the number is 0. The query is still
    // opened in that case, with a number that names no record, and rows loaded for an earlier line
    // don't stay on show.
    const double carino = header.isEmpty() ? 0 : header.fieldByName("CARINO").asFloat();
    const double stokno = lines.isEmpty() ? 0 : lines.fieldByName("STOKNO").asFloat();
    openEarlierLines(data_, carino, stokno, kind);
}

// The account changed: the earlier lines shown are those of the new account.
void InvoiceScreen::previousLinesChanged()
{
    // Nothing is loaded while the panel is hidden, as showEarlierLines() loads the rows whenever
    // it opens it.
    if (earlierLinesShown())
        loadEarlierLines();
}

// "Önceki Hareketler..": shows the earlier lines in place of the lines, or hides them again.
void InvoiceScreen::showEarlierLines(bool returnLine)
{
    // A plain call works as a switch. A call for a return line never hides the panel: if the panel
    // is already open it goes on below and only loads the other rows.
    if (earlierLinesShown() && !returnLine) {
        earlierPanel_->hide();
        grid_->show();
        // The barcode panel comes back only if it was put away for the earlier lines and is still
        // hidden. A panel the user had closed before stays closed.
        if (barcodeHiddenForEarlier_ && barcodePanel_->isHidden())
            toggleBarcodePanel();
        barcodeHiddenForEarlier_ = false;
        return;
    }
    // The flag names the side wanted, true for sales and false for purchases. A return line on the
    // sales screen asks for false, the purchase lines, and one on the purchase screen asks for
    // true. Without a return line no side is given.
    loadEarlierLines(returnLine ? std::optional<bool>(!sales()) : std::nullopt);
    // With the panel already open only its rows have changed. Going on would find the barcode
    // panel hidden, record that it had not been put away for this, and so never bring it back.
    if (earlierLinesShown())
        return;
    earlierPanel_->show();
    grid_->hide();
    barcodeHiddenForEarlier_ = !barcodePanel_->isHidden();
    if (barcodeHiddenForEarlier_)
        toggleBarcodePanel();
}

// "Fiyat Bilgilerini Bu Faturaya Getir" (or a double click): the chosen earlier line's price into
// the current line, then the lines again.
void InvoiceScreen::copyEarlierPrice()
{
    // A query that was never opened has no rows to ask about, so isActive() is tested before
    // isEmpty().
    db::Query& earlier = data_.sorQ();
    if (!earlier.isActive() || earlier.isEmpty())
        return;
    copyEarlierLine(data_, editor_, earlier);
    // The panel is open at this point, so the plain call hides it and brings the lines back.
    // Without the test a call made with the panel closed would open it.
    if (earlierLinesShown())
        showEarlierLines();
}

QWidget* InvoiceScreen::buildCommands()
{
    documents::CommandColumn column;
    auto add = [&](const char* name, const QString& caption, const QString& hint, bool enabled) {
        return column.add(name, caption, hint, enabled);
    };
    // The designs, printing and the e-documents come with their own screens.
    auto* list = add("SpeedButton_fat_list", QStringLiteral("Fat. &Listesi"), QString(), hooks_.invoiceList);
    connect(list, &QPushButton::clicked, this, [this] { ui::runReported([this] { openInvoiceList(); }); });
    auto* design = add("Button_dizayn", QStringLiteral("Fat. &Dizaynı"), QString(), bool(hooks_.designDocuments));
    connect(design, &QPushButton::clicked, this, [this] { ui::runReported([this] { designDocuments(); }); });
    const bool prints = bool(hooks_.printDocument);
    // The kind is handed on unchanged to printDocument(), which compares it with the constants in
    // designs to find the button to switch off. A new print button needs its kind and name there
    // too, otherwise the invoice's own button is switched off in its place.
    auto print = [&](const char* name, const QString& caption, int kind, bool pdf) {
        auto* b = add(name, caption, QString(), prints);
        connect(b, &QPushButton::clicked, this,
                [this, kind, pdf] { ui::runReported([=, this] { printDocument(kind, pdf); }); });
    };
    print("Button_yazdir", sales() ? QStringLiteral("Fatura &Yazdır") : QStringLiteral("&Yazdır"), 0, false);
    auto* instalment = add("SpeedButton_taksit", QStringLiteral("&Taksit Bilgisi"), QString(), hooks_.instalments);
    connect(instalment, &QPushButton::clicked, this, [this] { ui::runReported([this] { openInstalments(); }); });
    if (sales()) {
        print("Button_irsaliye", QStringLiteral("İrsaliye Yazdı&r"), 40, false);
        print("Button_teklif", QStringLiteral("T&eklif Yazdır"), 60, false);
        print("Button_bilgi_fisi", QStringLiteral("Bilgi Fişi Yazdır"), 80, false);
        print("Image_pdf", QStringLiteral("PDF"), 0, true);
    }
    auto* pay = add("SpeedButton_odeme", sales() ? QStringLiteral("Tah&silat Yap") : QStringLiteral("Öde&me Yap"),
                    sales() ? QStringLiteral("Satış Yapılan Cariden, Tahsilat Yap..        (Alt+ M)")
                            : QStringLiteral("Alış Yapılan Cariye, Ödeme Yap..        (Alt+ M)"),
                    bool(hooks_.accountMovement));
    connect(pay, &QPushButton::clicked, this, [this] { ui::runReported([this] { collectOrPay(); }); });
    if (sales()) {
        // Whether e-documents can be sent is read once, while the screen is built. A command set
        // up later leaves this button off until the screen is made anew. Whether the button is
        // seen is another matter, decided in eDocumentView() by the entry type.
        auto* edoc = add("Button_e_fatura", QStringLiteral("E - Fatura "), QString(), bool(eDocumentCommands().send));
        connect(edoc, &QPushButton::clicked, this, [this] { ui::runReported([this] { sendEDocument(); }); });
    }
    column.addExit(this);
    return column.widget();
}

QWidget* InvoiceScreen::buildFooter()
{
    auto* totals = qobject_cast<QFrame*>(buildTotals());
    auto* notes = qobject_cast<QFrame*>(buildNotes());
    return newFooterBand(totals, notes);
}

QWidget* InvoiceScreen::buildTotals()
{
    QFrame* panel = ui::SlideBand::newPanel(QStringLiteral("Panel_Toplam"));
    db::DataSource* header = &data_.source(QStringLiteral("fatura_S"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 1, 4, 1);
    grid->setVerticalSpacing(1);
    ui::FieldBinder fields(header, controls_);
    // Only the discount percentage can be typed; the other boxes show computed amounts. All of
    // them take the focus by mouse only, so the Tab key passes over the totals.
    auto amount = [&](const char* field) {
        auto* e = fields.make<ui::DbCurrencyEdit>(field);
        if (QLatin1String(field) != QLatin1String("FAT_ALTI_ISK_YUZDE"))
            e->setReadOnlyControl(true);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    // Each row holds a caption, the own-currency field and the foreign field. The row with a null
    // caption is the invoice discount, which gets a check box and a percentage box in place of a
    // label.
    const char* rows[][3] = {{"Ara Toplam :", "KPB_ARATOPLAM", "DVZ_ARATOPLAM"},
                             {" Ürün İsk. Tutarı :", "KPB_URUNISK", "DVZ_URUNISK"},
                             {nullptr, "KPB_FATALTIISK", "DVZ_FATALTIISK"},
                             {"Alt Toplam :", invoices::fields::kOwnNetSubtotal, invoices::fields::kForeignNetSubtotal},
                             {"Kdv Tutarı :", "KPB_KDVTUTAR", "DVZ_KDVTUTAR"},
                             {"Genel Toplam :", "KPB_GENTOP", "DVZ_GENTOP"}};
    int row = 0;
    for (const auto& r : rows) {
        if (r[0]) {
            grid->addWidget(new QLabel(qs(r[0])), row, 0);
        } else {
            auto* box = fields.make<ui::DbCheckBox>("FAT_ALTI_ISK", QStringLiteral(" Fatura Altı İskonto :"));
            box->setObjectName(QStringLiteral("DBCheckBox_fatalti_iskonto"));
            // The box is committed before the view is set, because footerDiscountView() reads the
            // header field and not the box. In the other order it would still see the old state.
            connect(box, &QCheckBox::clicked, this, [this, box] {
                ui::runReported([this, box] {
                    box->commitValue();
                    footerDiscountView();
                });
            });
            auto* discount = new QHBoxLayout;
            discount->addWidget(box);
            auto* percent = new QLabel(QStringLiteral("%"));
            // The percent sign is a plain label bound to no field, so it is kept here by name for
            // footerDiscountView() to hide together with its box.
            captions_.insert(QStringLiteral("FAT_ALTI_ISK_YUZDE"), percent);
            discount->addWidget(percent);
            discount->addWidget(amount("FAT_ALTI_ISK_YUZDE"));
            grid->addLayout(discount, row, 0);
        }
        grid->addWidget(amount(r[1]), row, 1);
        grid->addWidget(amount(r[2]), row, 2);
        ++row;
    }
    // VAT mode, withholding, cash share.
    auto* right = new QGridLayout;
    // A second control for the VAT mode, whose first one is in the header. It is bound by hand and
    // not through the binder, so the entry for KDV_DHL_HRC in controls_ remains the header's box.
    auto* vat = new ui::DbComboBox;
    vat->setObjectName(QStringLiteral("DBComboBox_kdv2"));
    vat->bind(header, QStringLiteral("KDV_DHL_HRC"));
    vat->setItems({QStringLiteral("Dahil"), QStringLiteral("Hariç")});
    right->addWidget(new QLabel(QStringLiteral("Kdv ")), 0, 0);
    right->addWidget(vat, 0, 1);
    auto* withholding =
        fields.make<ui::DbCheckBox>(invoices::fields::kWithholding, QStringLiteral("KDV Tevkifatı Uygula"));
    withholding->setObjectName(QStringLiteral("DBCheckBox_tevkifat_uygula"));
    connect(withholding, &QCheckBox::clicked, this, [this, withholding] {
        ui::runReported([this, withholding] {
            withholding->commitValue();
            withholdingView();
        });
    });
    right->addWidget(withholding, 1, 0, 1, 2);
    withholdingPanel_ = new QWidget;
    auto* wl = new QHBoxLayout(withholdingPanel_);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(new QLabel(QStringLiteral("Tevkifat Tutarı:")));
    wl->addWidget(amount(invoices::fields::kWithheld));
    wl->addWidget(new QLabel(QStringLiteral("%")));
    auto* rate = fields.make<ui::DbLineEdit>(invoices::fields::kWithholdingRate);
    rate->setMaximumWidth(50);
    // The sales screen's withholding rate takes digits and "," only; the purchase screen's takes
    // the characters of the rate's other forms too (50, 50,5, %50, 5/10), which the header rule
    // reads or refuses.
    rate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(side_ == Side::Sales ? QStringLiteral("[0-9,]*") : QStringLiteral("[0-9,./% ]*")), rate));
    wl->addWidget(rate);
    right->addWidget(withholdingPanel_, 2, 0, 1, 2);
    auto* cash = new QWidget;
    cash->setObjectName(QStringLiteral("Panel_nakit_yuzde"));
    cash->setToolTip(QStringLiteral("Planlanan Nakit ve Vadeli Ödeme Tutarları.."));
    auto* cl = new QGridLayout(cash);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel(QStringLiteral("Nakit % Toplam:")), 0, 0);
    cl->addWidget(amount("NAKITYUZDE_TOPLAM"), 0, 1);
    cl->addWidget(new QLabel(QStringLiteral("Vadeli % Toplam:")), 1, 0);
    cl->addWidget(amount("NAKITYUZDE_DISI_TOPLAM"), 1, 1);
    // A panel has no field, so it is entered in controls_ by its own name. variantTitles() looks
    // it up there, as eDocumentView() does with Panel_e_notlar.
    controls_.insert(QStringLiteral("Panel_nakit_yuzde"), cash);
    right->addWidget(cash, 3, 0, 2, 2);
    // row has counted the six rows by now, so this block stands beside all of them. Rows added to
    // the table are covered without a change here.
    grid->addLayout(right, 0, 3, row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return panel;
}

QWidget* InvoiceScreen::buildNotes()
{
    QFrame* panel = ui::SlideBand::newPanel(QStringLiteral("Panel_not"));
    ui::FieldBinder fields(&data_.source(QStringLiteral("fatura_S")), controls_);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 1, 4, 1);
    auto* note = fields.make<ui::DbMemo>("NOT");
    layout->addWidget(note, 1);
    auto* eNotes = new QWidget;
    eNotes->setObjectName(QStringLiteral("Panel_e_notlar"));
    auto* form = new QFormLayout(eNotes);
    form->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        form->addRow(QStringLiteral("Not %1  ").arg(i),
                     fields.make<ui::DbLineEdit>(QStringLiteral("E_NOTU_%1").arg(i)));
    }
    controls_.insert(QStringLiteral("Panel_e_notlar"), eNotes);
    layout->addWidget(eNotes, 1);
    return panel;
}

QWidget* InvoiceScreen::buildStatus()
{
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("Panel_durum"));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(2, 0, 2, 0);
    auto* first = new QLabel;
    first->setFixedWidth(172);
    first->setFrameShape(QFrame::StyledPanel);
    line->addWidget(first);
    status_ = new QLabel(QStringLiteral(" Listelenen Kayıt Sayısı = 0  -  Listedeki Parça Sayısı = 0"));
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setFixedWidth(450);
    status_->setFrameShape(QFrame::StyledPanel);
    line->addWidget(status_);
    auto* booked = ui::FieldBinder(&data_.source(QStringLiteral("fatura_S")), controls_)
                       .make<ui::DbCheckBox>("MUHASEBELENDI", QStringLiteral("Muhasebelendi"));
    line->addWidget(booked);
    line->addStretch();
    line->addWidget(barcodePanel_->newSwitch(sales() ? QStringLiteral("Paneli Gizle (F12) ") : QStringLiteral("X ")));
    line->addWidget(buildSettingsButton());
    return strip;
}

void InvoiceScreen::buildBarcodePanel()
{
    // Setting a parent hides a widget in Qt, hence the show() at the end. The panel floats over
    // the grid, so it must fill its own background or the lines would show through.
    barcodePanel_->setParent(this);
    barcodePanel_->setAutoFillBackground(true);
    barcodePanel_->row()->addWidget(buildCloneButton());
    barcodePanel_->resize(400, 46);
    barcodePanel_->show();
}

void InvoiceScreen::buildBlackListPanel()
{
    // The panel is a child of the screen but in no layout, so it covers the header and lines at a
    // fixed place when it is shown. It stays hidden until blackListTick() fills it.
    blackList_ = new QFrame(this);
    blackList_->setObjectName(QStringLiteral("Panel_karaliste"));
    blackList_->setFrameShape(QFrame::Box);
    blackList_->setAutoFillBackground(true);
    QPalette p = blackList_->palette();
    p.setColor(QPalette::Window, QColor(200, 30, 30));
    blackList_->setPalette(p);
    auto* layout = new QVBoxLayout(blackList_);
    auto* caption = new QLabel(QStringLiteral("Bu Cari Kara Listede  !!!"));
    layout->addWidget(caption);
    blackListText_ = new QLabel(QStringLiteral("KONTROL"));
    blackListText_->setObjectName(QStringLiteral("Label_kontrol"));
    blackListText_->setAlignment(Qt::AlignCenter);
    blackListText_->setWordWrap(true);
    layout->addWidget(blackListText_, 1);
    auto* ok = new QPushButton(QStringLiteral("TAMAM"));
    ok->setObjectName(QStringLiteral("Button_karaliste_tamam"));
    ok->setToolTip(QStringLiteral("Tamam.. (Enter)"));
    // Only this button takes the panel away; the timer ends by itself but leaves the panel up. The
    // timer is stopped here as well, so that it doesn't go on changing a panel that is no longer
    // seen.
    connect(ok, &QPushButton::clicked, this, [this] {
        blackListTimer_->stop();
        blackListStep_ = 0;
        blackList_->hide();
    });
    layout->addWidget(ok);
    blackList_->setGeometry(85, 163, 620, 260);
    blackList_->hide();
    blackListTimer_ = new QTimer(this);
    blackListTimer_->setObjectName(QStringLiteral("Timer_kontrol"));
    blackListTimer_->setInterval(200);
    connect(blackListTimer_, &QTimer::timeout, this, [this] { blackListTick(); });
}

// F5, F7, F9 and F10 are tied to a button by its object name and rest while that button is
// disabled, so the names must match those given in the builders. F6 and F8 call their methods
// directly, which test the hooks themselves.
void InvoiceScreen::bindKeys()
{
    bindWhenEnabled(QKeySequence(Qt::Key_F5), "SpeedButton_stokbul", [this] { pickStock(); });
    bindKey(QKeySequence(Qt::Key_F6), [this] { openStockCard(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F7), "SpeedButton_stoksil", [this] { deleteLine(); });
    bindKey(QKeySequence(Qt::Key_F8), [this] { openVariantDetails(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F9), "buton_caribul", [this] { pickAccount(); });
    bindWhenEnabled(QKeySequence(Qt::Key_F10), "buton_carikarti", [this] { openAccountCard(); });
    // Commit::No sets this key apart from the others: showing or hiding the barcode panel uses no
    // value of the invoice, so there is nothing to write first.
    if (sales())
        bindKey(
            QKeySequence(Qt::Key_F12), [this] { toggleBarcodePanel(); }, Commit::No);
    // The button is hidden by instalmentView() unless the account state allows a payment. The key
    // follows the button, so it can't start what the screen doesn't offer.
    bindKey(QKeySequence(Qt::ALT | Qt::Key_M), [this] {
        if (QPushButton* b = button(QStringLiteral("SpeedButton_odeme")); b && b->isEnabled() && b->isVisible())
            collectOrPay();
    });
}

// ---- show, activation, close ------------------------------------------------------------------------

void InvoiceScreen::showEvent(QShowEvent* event)
{
    // prepared_ is set before the work, so the lines' signals raised while the first invoice is
    // loaded already update the status bar. The hooks scope also comes first, to let rules run by
    // startInvoice() reach this screen.
    if (!prepared_) {
        prepared_ = true;
        hooksScope_ = std::make_unique<ScreenHooksScope>(side_, *this, purpose_);
        ui::runReported([this] { prepareOnShow(); });
    }
    ui::Screen::showEvent(event);
    if (!activated_) {
        // Runs once the show event is over and the event loop is back, when the layout has its
        // real sizes. Until activated_ is set there, footerPanelsShown() leaves the totals' views
        // alone.
        QTimer::singleShot(0, this, [this] {
            ui::runReported([this] {
                activated_ = true;
                refreshAllViews();
                // The panels shown while the screen was prepared may have widened it: back to
                // the screen's size (720 high on a screen taller than 600, else 610).
                const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
                // With 1920 by 1040 free, the window becomes 1010 by 720. With 800 by 560 free it
                // becomes 800 by 610, and fitToMainWindow() has the last word.
                resize(std::min(1010, room.width()), room.height() > 600 ? 720 : 610);
                fitToMainWindow();
                afterActivation();
            });
        });
    }
}

// Hiding, not only closing, puts the tables back and ends the preparation. The next show therefore
// prepares the screen from the start and calls startInvoice() again.
void InvoiceScreen::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    restoreOnClose();
}

// The steps build on each other: the filter must be set before anything asks whether this side has
// invoices, the lists must be filled before an invoice is shown in them, and startInvoice() comes
// when all that is done. The views follow last, as they read the invoice it has brought up.
void InvoiceScreen::prepareOnShow()
{
    titleLabel()->setText(screenTitle());
    if (auto* state = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("HESAP"))))
        state->setItems(core::hesap_kelimeleri().comboWords());
    if (auto* entry = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("GIRIS_TURU"))))
        entry->setItems(entryTypes());
    if (data_.s_birim().isActive() == false)
        data_.s_birim().open();
    {
        // Cleared here and again in restoreOnClose(), so a showing starts with the flag off
        // whatever happened before it.
        appState().setFlag(fatura_tamponu_islemde, false);
    }
    db::Table& fatura = data_.fatura();
    // FAT_TURU is a text: 'TRUE' marks a sale and any other text a purchase. anyInvoiceOfSide()
    // and the navigator rely on this filter, as they only ask the table what it holds.
    fatura.setFilter(sales() ? QStringLiteral("FAT_TURU='TRUE'") : QStringLiteral("FAT_TURU<>'TRUE'"));
    fatura.setFiltered(true);
    fatura.first();
    showHeaderPanels(true);
    showFooterPanels(true);

    // The group and currency lists.
    QStringList groups;
    // The table is closed again only if it was opened here. One found open is in use elsewhere,
    // and closing it would take the rows from that user.
    db::Table& f_grup = data_.f_grup();
    const bool wasOpen = f_grup.isActive();
    if (!wasOpen)
        f_grup.open();
    for (f_grup.first(); !f_grup.eof(); f_grup.next())
        groups << f_grup.fieldByName("ADI").asString();
    if (!wasOpen)
        f_grup.close();
    if (auto* group = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("GRUBU"))))
        group->setItems(groups);
    if (auto* symbol = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("DVZ_SMG"))))
        symbol->setItems(core::currencySymbols(data_));
    fillPickLists();
    variantTitles();
    eDocumentView(data_.source(QStringLiteral("fatura_S")).dataSet()->fieldByName("GIRIS_TURU").asString());
    // Placed only after the bands have been set to their starting panels, since the position is
    // worked out from where the grid ends up.
    placeBarcodePanel();
    handOff_ = {};
    startInvoice();
    refreshAllViews();
    if (barcodePanel_->isVisible())
        barcodePanel_->edit()->setFocus();
}

void InvoiceScreen::restoreOnClose()
{
    // A hide can come without a show before it, or twice. Only the first one after a preparation
    // has anything to undo.
    if (!prepared_)
        return;
    prepared_ = false;
    activated_ = false;
    blackListTimer_->stop();
    // Whatever the table throws is dropped, because this runs inside a hide event. The flag and
    // the hooks below are reset in any case, which matters more than the filter.
    try {
        data_.fatura().setFilter(QString());
        data_.fatura().setFiltered(false);
    } catch (...) {
    }
    appState().setFlag(fatura_tamponu_islemde, false);
    hooksScope_.reset();
}

// Counts only this side's invoices, and only because prepareOnShow() has filtered the table; while
// the filter is off the answer would cover both sides.
bool InvoiceScreen::anyInvoiceOfSide()
{
    return !data_.fatura().isEmpty();
}

// Either is enough: a permit granted on the table for the action under way, or the user's own
// right to add invoices.
bool InvoiceScreen::hasAddRight()
{
    return data_.fatura().permits(db::Write::Insert) || core::hasRight(QStringLiteral("F_E"));
}

// The screen is disabled at once so that nothing more can be started in the 300 ms before it
// closes. The result is set just before the close: a saved number such as 57 is passed on as 57,
// while 0 or less becomes -1, which tells "closed without an invoice" from "no result yet". The
// timer is dropped if the screen is destroyed first.
void InvoiceScreen::handBackBuiltAndClose(double saved)
{
    setEnabled(false);
    QTimer::singleShot(300, this, [this, saved] {
        builtInvoice_ = saved > 0 ? saved : -1.0;
        close();
    });
}

void InvoiceScreen::resizeEvent(QResizeEvent* event)
{
    ui::Screen::resizeEvent(event);
    placeBarcodePanel();
}

bool InvoiceScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Answering true ends the event here, so a drag of the panel isn't also taken as an ordinary
    // mouse event. What isn't part of a drag goes on to the base class.
    if (watched == barcodePanel_ && dragBarcodePanel(event))
        return true;
    return ui::Screen::eventFilter(watched, event);
}

bool InvoiceScreen::openOnCurrentLine()
{
    if (editor_.isEditing())
        return true;
    // The number is read before the invoice is opened, because afterwards editor_.lines() is the
    // line buffer with its own current row. The locate() below then finds the same line in the
    // buffer. An invoice without lines gives a null number and is opened without a search.
    const QVariant fhno = editor_.lines().isEmpty() ? QVariant() : editor_.lines().fieldByName("AUTO_FHNO").value();
    if (!editor_.editCurrent())
        return false;
    if (!fhno.isNull())
        data_.fh_tmp().locate(QStringLiteral("AUTO_FHNO"), {fhno});
    return true;
}

bool InvoiceScreen::savedLineEditAsked()
{
    // An edit asked on a line of a saved invoice: the invoice is opened in the buffers on that line
    // and the edit goes on in the same cell there.
    if (editor_.isEditing())
        return true;
    // Starts as refused. If opening throws, runReported() deals with the error, the answer keeps
    // this value and the cell isn't opened for typing.
    documents::OpenAnswer answer = documents::OpenAnswer::NotOpened;
    ui::runReported([&] { answer = editor_.openForLine(documents::LineChange::Edit); });
    if (answer == documents::OpenAnswer::Opened)
        statusBarValues();
    // Only NotOpened refuses the edit; the other answers let the typing go on. The counts above
    // are renewed only when the lines have really moved to the buffer.
    return answer != documents::OpenAnswer::NotOpened;
}

void InvoiceScreen::placeBarcodePanel()
{
    // A panel the user placed stays where it was put.
    if (!barcodePanel_ || !grid_ || barcodePanelPlaced_)
        return;
    const QPoint gridBottom = grid_->mapTo(this, QPoint(0, grid_->height()));
    const int left = std::max(0, barcodePanel_->switchLabel()->mapTo(this, QPoint(0, 0)).x() - 234);
    // Within the lines area, clear of the command column.
    const int right = grid_->mapTo(this, QPoint(grid_->width(), 0)).x();
    // Starts 234 left of the switch in the status bar but keeps clear of the grid's right edge.
    // With the switch at 800, the edge at 900 and a panel 400 wide, the two limits are 566 and
    // 498, so it stands at 498. In a window too narrow for it the limit falls below zero and the
    // panel stands at 0. Its bottom lies 20 above the grid's.
    barcodePanel_->move(std::max(0, std::min(left, right - barcodePanel_->width() - 2)),
                        gridBottom.y() - barcodePanel_->height() - 20);
    barcodePanel_->raise();
}

// ---- panels ---------------------------------------------------------------------------------------

void InvoiceScreen::headerPanelsShown()
{
    // The view methods hide the parts of a panel that isn't in view, so these parts have to be set
    // again when their panel returns. Only the panel now shown is treated here.
    if (headerShowsGeneral()) {
        eDocumentPanel_->setVisible(
            e_islem_mi(data_.source(QStringLiteral("fatura_S")).dataSet()->fieldByName("GIRIS_TURU").asString()));
    } else {
        currencyView();
        returnView();
        eDocumentPanelsView(data_.source(QStringLiteral("fatura_S")).dataSet()->fieldByName("GIRIS_TURU").asString());
    }
}

void InvoiceScreen::footerPanelsShown()
{
    if (footerShowsTotals()) {
        // Before activation the band is set while no invoice has been brought up yet.
        // prepareOnShow() and refreshAllViews() set these views afterwards, with the invoice in
        // place.
        if (activated_) {
            currencyView();
            footerDiscountView();
            withholdingView();
            variantTitles();
        }
    } else {
        if (auto* notes = control(QStringLiteral("Panel_e_notlar")))
            notes->setVisible(
                e_islem_mi(data_.source(QStringLiteral("fatura_S")).dataSet()->fieldByName("GIRIS_TURU").asString()));
    }
}

void InvoiceScreen::toggleBarcodePanel()
{
    barcodePanel_->toggle();
}

// ---- picks ----------------------------------------------------------------------------------------

bool InvoiceScreen::startEditForPick(const platform::Flag& request)
{
    // If this side has any invoice, the one shown is opened for editing; with none, a new one is
    // begun. The right asked for follows the same choice: to edit in the first case, to add in the
    // second.
    const bool existing = anyInvoiceOfSide();
    if (existing) {
        if (!data_.fatura().permits(db::Write::Edit) && !core::hasRight(QStringLiteral("F_D"))) {
            ui::messages().warning(kRefused, QStringLiteral("Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."));
            return false;
        }
    } else if (!hasAddRight()) {
        ui::messages().warning(kRefused, QStringLiteral("Fatura Ekleme İşlemi İçin Yetkilendirilmemişsiniz."));
        return false;
    }
    // The flag must be up before the invoice is opened, since it is what tells the opening that a
    // pick is waiting. The guard takes it down again on every way out, so a refused opening leaves
    // no pick pending.
    FlagGuard asked(request);
    // Held outside the condition so that a permit, when granted, lasts through the opening in the
    // return statement. The test compares addresses, so callers must pass the flag
    // stok_secimi_bekliyor itself and not a copy.
    std::optional<db::WritePermit> granted;
    // The purchase screen grants the start it has just checked.
    if (!sales() || &request == &stok_secimi_bekliyor)
        granted.emplace(data_.fatura(), existing ? db::Write::Edit : db::Write::Insert);
    return existing ? editor_.editCurrent() : editor_.startNew();
}

void InvoiceScreen::pickAccount()
{
    // With the buffers open the account is put in at once. Otherwise startEditForPick() opens the
    // invoice with the request flag up. Its answer isn't used, because the views are read again in
    // either case.
    if (editor_.isEditing()) {
        cariyi_faturaya_ata(data_);
        footerDiscountView();
    } else {
        startEditForPick(cari_secimi_bekliyor);
    }
    refreshAllViews();
}

void InvoiceScreen::pickStock()
{
    pickStockBy(std::nullopt);
}

// Adds a stock to the invoice, or replaces the current line's stock while satir_degistir is set. A
// text in `scanned` stands for the barcode read, and an empty optional lets the user choose. The
// answer is true when a stock was chosen; with serial entry it speaks of the last round, which
// ends without a choice.
bool InvoiceScreen::pickStockBy(const std::optional<QString>& scanned)
{
    auto& state = appState();
    // Replacing a line needs the rights both to edit and to delete lines, but not the one to add.
    // Each refusal clears the flag before its message, so that the next pick adds a line and
    // doesn't replace one.
    if (isSet(satir_degistir)) {
        if (!data_.fh_tmp().permits(db::Write::Edit) && !core::hasRight(QStringLiteral("FH_D"))) {
            state.setFlag(satir_degistir, false);
            ui::messages().warning(kRefused,
                                   QStringLiteral("Fatura Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."));
            return false;
        }
        if (!data_.fh_tmp().permits(db::Write::Delete) && !core::hasRight(QStringLiteral("FH_S"))) {
            state.setFlag(satir_degistir, false);
            ui::messages().warning(kRefused,
                                   QStringLiteral("Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz."));
            return false;
        }
    } else if (!data_.fh_tmp().permits(db::Write::Insert) && !core::hasRight(QStringLiteral("FH_E"))) {
        ui::messages().warning(kRefused, QStringLiteral("Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."));
        return false;
    }
    // Moving the focus to the grid closes a cell editor that is still open and writes its text, so
    // the pick starts from lines that hold what was typed.
    grid_->setFocus();
    if (!editor_.isEditing()) {
        // The pick runs once the invoice is opened in the buffers, on the scan's text if any; the
        // command ends with it (a return line made there shows no earlier lines).
        StockLinePick waiting;
        // Both values go back to what they were when this block is left, by an exception too.
        // `waiting` is a local, so its address must not stay in the rule context any longer than
        // that.
        const platform::ScopedValue<std::optional<QString>> scanning(ruleContext().scannedBarcode, scanned);
        const platform::ScopedValue<StockLinePick*> outcome(ruleContext().waitingPick, &waiting);
        startEditForPick(stok_secimi_bekliyor);
        statusBarValues();
        focusQuantity();
        return waiting.chosen;
    }
    // With serial entry the finder comes back after each stock until it is left without a choice.
    // A scan runs only once, since repeating the loop would add the same barcode without end.
    const bool serial = core::invoiceSettings(data_.i_ayar()).serialEntry;
    bool picked = false;
    bool returnPicked = false;
    StockLinePick pick;
    do {
        db::Table& lines = data_.fh_tmp();
        // When the program warns of or refuses lines without variants, the line of the round
        // before is posted first. Its own post then takes place before another stock is added.
        if (sales() && (core::programSwitches().warnMissingVariants || core::programSwitches().refuseMissingVariants)
            && lines.isEditing())
            lines.post();
        pick = stogu_faturaya_ekle(data_, sales(), scanned);
        // Gathered over the rounds, because `pick` is overwritten each time and the last round of
        // a serial entry is empty. A return line picked first would be forgotten otherwise.
        returnPicked = returnPicked || pick.returnLine;
        if (!pick.chosen)
            break;
        picked = true;
    } while (serial && !scanned);
    state.setFlag(satir_degistir, false);
    // A return line was picked: its earlier lines on the other side, for its price.
    if (returnPicked)
        showEarlierLines(true);
    // A scanned variant barcode names the line's variant.
    if (pick.variant) {
        db::Table& line = data_.fh_tmp();
        if (!line.isEmpty()) {
            editCurrentLine(data_);
            db::WritePermit mayEdit(line, db::Write::Edit);
            stock::writeVariant(line, *pick.variant);
        }
    } else if (picked && core::programSwitches().showVariantsAutomatically && hooks_.variantDetails && locateLineStock()
               && !data_.sh_bky().isEmpty()) {
        // "Miktar Alt Gruplarını Otomatik Görüntüle": the picked stock's variants, for the line.
        hooks_.variantDetails();
    }
    statusBarValues();
    focusQuantity();
    return pick.chosen;
}

void InvoiceScreen::replaceLineStock()
{
    // The replacement is asked for this pick only: a pick that is refused (no right to open the
    // invoice) leaves no replacement behind for the next F5, which adds a line.
    const FlagGuard replacingLine(satir_degistir);
    // An empty list or a number that isn't positive is passed on as 0, meaning that no particular
    // line is named.
    const double fhno = editor_.lines().isEmpty() ? 0 : editor_.lines().fieldByName("AUTO_FHNO").asFloat();
    // The pick replaces the stock of this line, in the buffers already or once the invoice opened.
    const platform::ScopedValue<double> replacing(ruleContext().replacedLine, fhno > 0 ? fhno : 0.0);
    pickStock();
}

void InvoiceScreen::addByBarcode()
{
    bool added = false;
    if (barcodePanel_->edit()->text().trimmed().isEmpty()) {
        ui::messages().information(QStringLiteral("Uyarı"), QStringLiteral("Bulunacak Barkod Numarasını Girmediniz.."));
    } else {
        added = pickStockBy(barcodePanel_->edit()->text().trimmed()) && !editor_.lines().isEmpty();
    }
    // Emptied after a failure too, otherwise the next scan would be added to the end of the old
    // text and find nothing.
    barcodePanel_->edit()->clear();
    // The keys that follow a found barcode go to the new line's quantity, never to a header field.
    if (added)
        focusQuantity();
    else
        barcodePanel_->edit()->setFocus();
}

// The column is looked up by field, as its position may change with the layout. With no current
// cell the row is -1, which max() turns into row 0; this is allowed because an empty list has
// returned already.
void InvoiceScreen::focusQuantity()
{
    if (editor_.lines().isEmpty())
        return;
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[size_t(i)].field == QLatin1String("MIKTAR")) {
            const QModelIndex current = grid_->currentIndex();
            grid_->setCurrentIndex(grid_->model()->index(std::max(0, current.row()), i));
            break;
        }
    grid_->setFocus();
}

void InvoiceScreen::deleteLine()
{
    if (!editor_.isEditing()) {
        if (editor_.lines().isEmpty())
            return;
        // A saved line is deleted through the buffers: the invoice opens on it first.
        try {
            // An Abort is a stop without an error, such as an answer of no. It ends here, so no
            // error is reported and the counts below are still renewed.
            deleteSavedLineAsked(data_);
        } catch (const db::Abort&) {
        }
    } else {
        editor_.deleteLine();
    }
    statusBarValues();
}

// ---- printing ------------------------------------------------------------------------------------

// The saved invoice shown: refused while it is being edited, nothing to print without one.
void InvoiceScreen::printDocument(int kind, bool pdf)
{
    // The hook is tested before refusedWhileEditing(), because that one puts up a message. Where
    // printing isn't available the user shouldn't first be told to save. openAccountCard(),
    // openStockCard() and collectOrPay() keep the same order.
    if (!hooks_.printDocument || refusedWhileEditing() || editor_.header().isEmpty())
        return;
    // The command's button is off while the document prints (the PDF disables the invoice's).
    const char* name = kind == designs::kWaybill ? "Button_irsaliye"
        : kind == designs::kQuote                ? "Button_teklif"
        : kind == designs::kInfoSheet            ? "Button_bilgi_fisi"
                                                 : "Button_yazdir";
    // May be null: the purchase screen has no waybill, quote or information sheet button. Both
    // places that use it test for that.
    QPushButton* command = button(QLatin1String(name));
    // The destructor switches the button on again however the printing ends, by an exception as
    // well. Without it one failed print would leave the command off until the screen is built
    // again.
    struct Enable {
        QPushButton* button;
        ~Enable()
        {
            if (button)
                button->setEnabled(true);
        }
    } enable{command};
    if (command)
        command->setEnabled(false);
    hooks_.printDocument(kind, pdf ? designs::DocumentOutput::Pdf : designs::DocumentOutput::Print, sales());
}

void InvoiceScreen::designDocuments()
{
    if (!hooks_.designDocuments || !core::checkSeeRight(QStringLiteral("AYAR_G")) || refusedWhileEditing())
        return;
    hooks_.designDocuments();
}

// After a sale is saved, when the company asks for it: the information sheet straight to the
// printer, once the save has ended.
void InvoiceScreen::printInformationSheet()
{
    if (!hooks_.printDocument || !sales())
        return;
    // A queued call waits until control is back in the event loop, and it is dropped if the screen
    // has been destroyed by then. The header is tested inside the call and not before it, because
    // what counts is the invoice present when it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (editor_.header().isEmpty())
                return;
            ui::runReported([this] {
                hooks_.printDocument(designs::kInfoSheet, designs::DocumentOutput::Printer, true);
            });
        },
        Qt::QueuedConnection);
}

// ---- cards and rates ------------------------------------------------------------------------------

bool InvoiceScreen::refusedWhileEditing()
{
    // True means refused, with the message already shown, so callers just return. All three places
    // are looked at, since a line or the saved header can be in edit while the buffers are not.
    if (!editor_.isEditing() && !editor_.lines().isEditing() && !editor_.header().isEditing())
        return false;
    ui::messages().warning(QStringLiteral("Uyarı"),
                           QStringLiteral("Fatura İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."));
    return true;
}

void InvoiceScreen::openAccountCard()
{
    if (!core::hasRight(QStringLiteral("C_G"))) {
        ui::messages().warning(kRefused, QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    if (!hooks_.accountCard || refusedWhileEditing())
        return;
    // The card opens on the record at which the account table stands, so the table is moved to the
    // invoice's account first. An invoice without an account leaves it where it was.
    const db::Field& account = editor_.header().fieldByName("CARINO");
    if (!account.isNull())
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {account.value()});
    hooks_.accountCard();
}

void InvoiceScreen::openStockCard()
{
    if (!core::hasRight(QStringLiteral("S_G"))) {
        ui::messages().warning(kRefused, QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    if (!hooks_.stockCard || refusedWhileEditing())
        return;
    // Same idea as in openAccountCard(): the stock table is moved to the current line's stock.
    // With no line, or a line without a stock number, the card still opens, on the record that was
    // current before.
    if (!editor_.lines().isEmpty()) {
        const db::Field& stock = editor_.lines().fieldByName("STOKNO");
        if (!stock.isNull())
            data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {stock.value()});
    }
    hooks_.stockCard();
}

// Also moves the stock table, not just a test: pickStockBy() looks at sh_bky only after this has
// succeeded. A null number is turned down before the search.
bool InvoiceScreen::locateLineStock()
{
    if (editor_.lines().isEmpty())
        return false;
    const db::Field& stock = editor_.lines().fieldByName("STOKNO");
    return !stock.isNull() && data_.stok().locate(QStringLiteral("AUTO_STOKNO"), {stock.value()});
}

// The stock is located twice. The first time keeps an invoice from being opened for a line whose
// stock can't be found; the second is needed because opening may have changed the lines to the
// buffer and moved the tables in between.
void InvoiceScreen::openVariantDetails()
{
    // The chosen variant is written into the line: a saved invoice is opened on that line first.
    if (!hooks_.variantDetails || !locateLineStock() || !openOnCurrentLine() || !locateLineStock())
        return;
    hooks_.variantDetails();
}

void InvoiceScreen::openRates()
{
    // A rate belongs to a currency at a date and time, so all of them are asked for before the
    // window opens, and the first gap sends the user to its field. The first argument of
    // refuseAt() is true for a field of the special panel, such as DVZ_SMG, and false for one of
    // the general panel.
    db::Table& header = editor_.header();
    const QString symbol = header.fieldByName("DVZ_SMG").asString();
    if (symbol.isEmpty())
        return refuseAt(true, QStringLiteral("DVZ_SMG"), QStringLiteral("Lütfen Önce Döviz Biriminizi Giriniz"));
    if (!data_.dvz_brm_2().locate(QStringLiteral("SIMGESI"), {symbol}))
        return refuseAt(true, QStringLiteral("DVZ_SMG"),
                        QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "));
    if (header.fieldByName("FAT_TAR").isNull())
        return refuseAt(false, QStringLiteral("FAT_TAR"), QStringLiteral("Fatura Tarihini Girmediniz! "));
    if (header.fieldByName("FAT_SAAT").isNull())
        return refuseAt(false, QStringLiteral("FAT_SAAT"), QStringLiteral("Fatura Saatini Girmediniz! "));
    Tf_kur_F rates(data_, hooks_.currencyCard, this);
    rates.exec();
    refreshAllViews();
}

// Leads to a collection on the sales screen and a payment on the purchase screen. The checks go
// from an account being given, to its being found, to the state of the invoice, each with its own
// message. The successful search also leaves the account table on the right record for the hook.
void InvoiceScreen::collectOrPay()
{
    if (!hooks_.accountMovement || refusedWhileEditing())
        return;
    const db::Table& header = editor_.header();
    const QString who = sales() ? QStringLiteral("Satış Yapılan") : QStringLiteral("Alış Yapılan");
    const db::Field& account = header.fieldByName("CARINO");
    if (account.isNull() || account.asFloat() <= 0) {
        ui::messages().warning(QStringLiteral("CARİ SEÇİLMEDİ ! "),
                               who + QStringLiteral(" Cariyi Seçmediniz. Lütfen Önce Cariyi Seçiniz."));
        return;
    }
    if (!data_.cari().locate(QStringLiteral("AUTO_CARINO"), {account.value()})) {
        ui::messages().warning(QStringLiteral("CARİ BULUNAMADI ! "), who + QStringLiteral(" Cari Bulunamadı."));
        return;
    }
    const QString word = header.fieldByName("HESAP").asString();
    // The state is read from the field, while instalmentView() decides on the button from the text
    // in the box. The two can differ for a moment, so the visible button isn't proof enough. Both
    // sides are put in capitals, which makes the comparison blind to case.
    if (asciiUpper(word) != asciiUpper(core::hesap_kelimeleri().word(1))) {
        ui::messages().warning(QStringLiteral("Uyarı ! "),
                               sales() ? QStringLiteral("Sadece \"Açık\" Fatura Hesabından Ödeme Alınabilir")
                                       : QStringLiteral("Sadece \"Açık\" Fatura Hesabına Ödeme Yapılabilir"));
        return;
    }
    hooks_.accountMovement(sales() ? accounts::MovementRequest::Collection : accounts::MovementRequest::Payment);
}

// ---- views ----------------------------------------------------------------------------------------

void InvoiceScreen::refreshAllViews()
{
    // A closed header gives an empty type, which is then treated like any entry type that isn't an
    // e-document. currencyView(), footerDiscountView(), withholdingView() and returnView() make
    // the same test for themselves.
    const QString entryType =
        editor_.header().isActive() ? editor_.header().fieldByName("GIRIS_TURU").asString() : QString();
    eDocumentView(entryType);
    currencyView();
    footerDiscountView();
    withholdingView();
    statusBarValues();
    returnView();
    instalmentView();
}

void InvoiceScreen::currencyView()
{
    const bool on = editor_.header().isActive() && editor_.header().fieldByName("DVZ_FYTLNDRMS").asBoolean();
    currencyGroup_->setVisible(on && !headerShowsGeneral());
    const bool discount = editor_.header().isActive() && editor_.header().fieldByName("FAT_ALTI_ISK").asBoolean();
    for (const char* field :
         {"DVZ_ARATOPLAM", invoices::fields::kForeignNetSubtotal, "DVZ_URUNISK", "DVZ_KDVTUTAR", "DVZ_GENTOP"})
        if (QWidget* w = control(QLatin1String(field)))
            w->setVisible(on && footerShowsTotals());
    // Needs both the currency pricing and the invoice discount. footerDiscountView() applies the
    // same condition to this box, so it doesn't matter which of the two runs last; a change here
    // has to be made there too.
    if (QWidget* w = control(QStringLiteral("DVZ_FATALTIISK")))
        w->setVisible(on && discount && footerShowsTotals());
    // HESAP is meant here as the lines' column with "Kpb" and "Dvz", which makes sense only with
    // currency pricing. The header has a field of the same name that holds the account state.
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString& f = columns[size_t(i)].field;
        if (f == QLatin1String("DVZ_FIYATI") || f == QLatin1String("DVZ_TUTARI") || f == QLatin1String("DVZ_STR_TOP")
            || f == QLatin1String("HESAP"))
            grid_->setColumnVisible(i, on);
    }
}

void InvoiceScreen::footerDiscountView()
{
    // With the discount off only the check box remains, and its text changes from a caption into
    // an offer to give one. The percentage and the amounts are hidden and not cleared.
    const bool on = editor_.header().isActive() && editor_.header().fieldByName("FAT_ALTI_ISK").asBoolean();
    const bool currency = editor_.header().isActive() && editor_.header().fieldByName("DVZ_FYTLNDRMS").asBoolean();
    const bool shown = footerShowsTotals();
    if (auto* box = qobject_cast<QCheckBox*>(control(QStringLiteral("FAT_ALTI_ISK"))))
        box->setText(on ? QStringLiteral(" Fatura Altı İskonto :") : QStringLiteral("Fatura Altı İskontosu yap"));
    if (QLabel* l = captions_.value(QStringLiteral("FAT_ALTI_ISK_YUZDE")))
        l->setVisible(on && shown);
    for (const char* field : {"FAT_ALTI_ISK_YUZDE", "KPB_FATALTIISK"})
        if (QWidget* w = control(QLatin1String(field)))
            w->setVisible(on && shown);
    if (QWidget* w = control(QStringLiteral("DVZ_FATALTIISK")))
        w->setVisible(on && currency && shown);
}

void InvoiceScreen::withholdingView()
{
    // The box is offered when the company uses withholding, but an invoice that has it ticked
    // shows it regardless. Otherwise the tax withheld on it could be neither seen nor taken off.
    const bool ticked =
        editor_.header().isActive() && editor_.header().fieldByName(invoices::fields::kWithholding).asBoolean();
    const bool offered = core::invoiceSettings(data_.i_ayar()).vatWithholding;
    const bool shown = footerShowsTotals();
    if (QWidget* box = control(QString::fromLatin1(invoices::fields::kWithholding)))
        box->setVisible(shown && (offered || ticked));
    withholdingPanel_->setVisible(shown && ticked);
}

void InvoiceScreen::returnView()
{
    // An empty state is never a return, even if the seventh word itself were empty. The comparison
    // is exact here, unlike in instalmentView(), where case doesn't count. The title is set each
    // time, so leaving the return state brings the normal one back.
    const QString word = editor_.header().isActive() ? editor_.header().fieldByName("HESAP").asString() : QString();
    const bool isReturn = !word.isEmpty() && word == core::hesap_kelimeleri().word(7);
    returnSwitches_->setVisible(isReturn && !headerShowsGeneral());
    const QString text = isReturn ? returnTitle() : screenTitle();
    titleLabel()->setText(text);
}

// At most one of the two commands is shown: the fifth state word brings up the instalments, the
// first one the payment, and any other text hides both. The text comes from the box, so a choice
// shows its effect at once.
void InvoiceScreen::instalmentView()
{
    QPushButton* instalment = button(QStringLiteral("SpeedButton_taksit"));
    QPushButton* pay = button(QStringLiteral("SpeedButton_odeme"));
    QString text;
    if (auto* state = qobject_cast<QComboBox*>(control(QStringLiteral("HESAP"))))
        text = state->currentText();
    const core::StateWords& words = core::hesap_kelimeleri();
    if (asciiUpper(text) == asciiUpper(words.word(5))) {
        bool planned = false;
        const db::Field& key = editor_.header().fieldByName("AUTO_FATNO");
        // Looks for instalments that already belong to this invoice, which also moves the
        // instalment table to the first of them. An invoice without a key can't have any, and a
        // closed table isn't searched; the caption then offers to make a plan.
        if (data_.taksit().isActive() && !key.isNull())
            planned = data_.taksit().locate(QStringLiteral("FATURAYSA_AUTOFATNO"), {key.value()});
        instalment->setText(planned ? QStringLiteral("&Taksit Bilgisi") : QStringLiteral("&Taksitlendir"));
        instalment->show();
        pay->hide();
    } else {
        instalment->hide();
        pay->setVisible(!text.isEmpty() && asciiUpper(text) == asciiUpper(words.word(1)));
    }
}

void InvoiceScreen::eDocumentView(const QString& entryType)
{
    const bool eDocument = e_islem_mi(entryType);
    eDocumentPanel_->setVisible(eDocument && headerShowsGeneral());
    if (QWidget* notes = control(QStringLiteral("Panel_e_notlar")))
        notes->setVisible(eDocument && !footerShowsTotals());
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString& f = columns[size_t(i)].field;
        // Fields of the e-documents are recognised by their prefix, so a new column starting with
        // "E_" follows along without a change here.
        if (f.startsWith(QLatin1String("E_")))
            grid_->setColumnVisible(i, eDocument);
    }
    if (QPushButton* send = button(QStringLiteral("Button_e_fatura"))) {
        static const QStringList kSent = {QStringLiteral("E - Fatura"), QStringLiteral("E - Arşiv"),
                                          QStringLiteral("E - Fatura İnt. Satışı"),
                                          QStringLiteral("E - Arşiv İnt. Satışı")};
        // The break is put into a copy so that "E - Arşiv İnt. Satışı" stands on two lines of the
        // button. The test below must use entryType itself, as the text with the break is in no
        // list.
        QString caption = entryType;
        caption.replace(QStringLiteral(" İnt. Satışı"), QStringLiteral(" \nİnt. Satışı"));
        send->setText(caption);
        send->setVisible(kSent.contains(entryType));
    }
    eDocumentPanelsView(entryType);
}

// The quantities are read by row number, from 1 to count, and the current row isn't moved. Moving
// it would disturb the line the user is on and send out the signals that lead back here. Two lines
// of 2.5 and 3 show as 2 records and 5.5 pieces.
void InvoiceScreen::statusBarValues()
{
    // The lines of the shown invoice: the line buffer while editing, else the saved lines.
    db::DataSet& lines =
        editor_.isEditing() ? static_cast<db::DataSet&>(data_.fh_tmp()) : static_cast<db::DataSet&>(data_.f_hrkt());
    int count = 0;
    double pieces = 0;
    if (lines.isActive()) {
        const int quantity = lines.fieldByName("MIKTAR").index();
        count = lines.recordCount();
        for (int i = 1; i <= count; ++i)
            pieces += lines.valueAt(i, quantity).toDouble();
    }
    const QString separator = (editor_.isEditing() && !sales()) ? QStringLiteral(" ") : QStringLiteral("  -  ");
    status_->setText(QStringLiteral(" Listelenen Kayıt Sayısı = ") + QString::number(count) + separator
                     + QStringLiteral("Listedeki Parça Sayısı = ") + plainNumber(pieces));
}

void InvoiceScreen::fillPickLists()
{
    const stock::VariantNames names = stock::variantNames(data_);
    // A copy of the grid's present columns, so only the pick lists are replaced and the rest of
    // each column is handed back as it was.
    std::vector<ui::GridColumn> columns = grid_->columns();
    stock::setVariantPickLists(columns, names);
    grid_->setColumns(std::move(columns));
}

// Puts the captions chosen in the program options over the built-in titles; an empty caption
// leaves the title alone. Fields are compared whole, so RENK doesn't catch RENKKODU. The cash
// shares' column and panel follow their own switch, and the panel is also tied to the totals being
// in view.
void InvoiceScreen::variantTitles()
{
    const core::VariantCaptions captions = core::programOptions().captions;
    const std::pair<const char*, QString> titles[] = {
        {"DEPONO", captions.depot},
        {"PARTINO", captions.batch},
        {"RENK", captions.colour},
        {"RENKKODU", captions.colourCode},
        {"BEDENNO", captions.size},
        {"OZKOD1", captions.specialCode},
        {"BIRIM2_MIKTARI", captions.secondQuantity},
        {"BIRIM2", captions.secondUnit},
    };
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString& f = columns[size_t(i)].field;
        for (const auto& [field, title] : titles)
            if (f == QLatin1String(field) && !title.isEmpty())
                grid_->setColumnTitle(i, title);
        if (f == QLatin1String(invoices::fields::kLineCashPercent))
            grid_->setColumnVisible(i, core::programSwitches().showCashShares);
    }
    if (QWidget* cash = control(QStringLiteral("Panel_nakit_yuzde")))
        cash->setVisible(core::programSwitches().showCashShares && footerShowsTotals());
}

// ---- hooks of the rules -------------------------------------------------------------------------------

void InvoiceScreen::stateControlsChanged()
{
    // These methods are called by the rules after they have changed the header themselves. The
    // clicked and activated handlers of the controls answer only the user, so without these calls
    // the screen would keep showing the state from before.
    returnView();
    instalmentView();
}

void InvoiceScreen::footerDiscountChanged()
{
    footerDiscountView();
}
void InvoiceScreen::currencyControlsChanged()
{
    currencyView();
}
void InvoiceScreen::returnModeChanged()
{
    returnView();
}
void InvoiceScreen::eDocumentControlsChanged(const QString& entryType)
{
    eDocumentView(entryType);
}
void InvoiceScreen::instalmentCommandChanged()
{
    instalmentView();
}

// The rule's text stays only until the next statusBarValues(), which writes the counts over it.
void InvoiceScreen::statusTextChanged(const QString& text)
{
    status_->setText(text);
}

// The box takes its list as a whole, so the present entries are collected and given back with the
// new name at the end. A name already there is left out, compared with case.
void InvoiceScreen::groupAdded(const QString& name)
{
    if (auto* group = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("GRUBU")))) {
        QStringList items;
        for (int i = 0; i < group->count(); ++i)
            items << group->itemText(i);
        if (!items.contains(name)) {
            items << name;
            group->setItems(items);
        }
    }
}

// Which list has changed isn't looked at: all the variant lists are read again together.
void InvoiceScreen::pickListChanged(const QString&)
{
    fillPickLists();
}

// Nothing appears yet. The first tick, 200 ms later, fills and shows the panel, by which time the
// command that chose the account has had the chance to end. A second warning begins again at step
// 0.
void InvoiceScreen::blackListWarning()
{
    blackListStep_ = 0;
    blackListTimer_->start();
}

void InvoiceScreen::blackListTick()
{
    // One step per tick of 200 ms. Step 0 reads the account at which the table stands and shows
    // the panel, steps 1 to 8 alternate the colour of the text, and the tenth tick, two seconds
    // after the warning, stops the timer and sets the step back to 0.
    if (blackListStep_ == 0) {
        const db::Table& cari = data_.cari();
        blackList_->setGeometry(85, 163, 620, 260);
        blackListText_->setText(cari.fieldByName("TICARIUNVANI").asString() + QLatin1Char('\n')
                                + cari.fieldByName("ADI").asString() + QLatin1Char(' ')
                                + cari.fieldByName("SOYADI").asString() + QLatin1Char('\n')
                                + cari.fieldByName("NOT").asString());
        blackList_->show();
        blackList_->raise();
    } else if (blackListStep_ < 9) {
        QPalette p = blackListText_->palette();
        p.setColor(QPalette::WindowText, blackListStep_ % 2 ? Qt::white : QColor(200, 30, 30));
        blackListText_->setPalette(p);
    } else {
        blackListTimer_->stop();
        blackListStep_ = 0;
        return;
    }
    ++blackListStep_;
}

// ISL_TUR and DVZ_SMG stand on the special panel, so that one is asked for first; other names are
// looked for on the general panel. A rule that points to another field of the special panel needs
// its name added here.
void InvoiceScreen::focusHeaderField(const QString& field)
{
    focusOnHeader(field == QLatin1String("ISL_TUR") || field == QLatin1String("DVZ_SMG"), field);
}

// The buttons are changed before the counts are read; both depend on whether the buffers are open,
// so they have to change together at each start and end of an edit.
void InvoiceScreen::editingChanged(bool editing)
{
    markNavigation(editing);
    statusBarValues();
}

// While an invoice is in the buffers the user must not move to another or begin a second one, so
// those buttons are hidden. Post, Cancel and Delete aren't touched here, and updateState() then
// asks the target for its state again.
void InvoiceScreen::markNavigation(bool editing)
{
    using B = ui::Navigator::Button;
    for (B b : {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Edit})
        navigator()->setButtonVisible(b, !editing);
    navigator()->setAllowed(B::Insert, !editing);
    navigator()->updateState();
}

} // namespace invoices
