// The invoice screens' e-document panels and pop-ups: the e-account panel over the account block
// (its address, trade title, tax office and kind), the internet-sale panel of the special header,
// the address details, the footer-discount pop-up, the question about currency pricing without
// any currency, and the quick barcode panel that can be dragged.

#include <QApplication>
#include <algorithm>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/company/provinces.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/rule_context.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "documents/forms/barcode_panel.h"
#include "invoices/buffer_rules.h"
#include "invoices/field_names.h"
#include "invoices/forms/invoice_screen.h"

#include "db/write_permit.h"
#include "invoices/edoc_commands.h"
#include "invoices/invoice_flags.h"
#include "invoices/numbering.h"
#include "ui/command_button.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"
#include "ui/field_binder.h"
#include "ui/layout_store.h"
#include "ui/messages.h"

namespace invoices {

namespace {

// Both radio groups bound to SAHIS_FIRMA, in the e-account panel and in the address details, take
// this one list, so they offer the same choices in the same order. It is built on the first call
// and then kept.
const QStringList& kinds()
{
    static const QStringList k = {QStringLiteral("Şahıs"), QStringLiteral("Şirket"), QStringLiteral("Kurum")};
    return k;
}

// Used for the e-account panel and, in eDocumentPanelsView, for the panel around it, so that the
// two blend while an e-document type is chosen.
const QColor kCream(255, 255, 240);

// The kinds side by side, on one line.
void lineUp(ui::DbRadioGroup* group)
{
    // A widget holds one layout at a time, and Qt refuses a second one, so the group's own layout
    // must go first. Deleting a null layout does nothing. Both callers do this before setItems.
    delete group->layout();
    auto* line = new QHBoxLayout(group);
    line->setContentsMargins(4, 0, 4, 0);
}

} // namespace

// ---- building -------------------------------------------------------------------------------------

ui::DbLineEdit* InvoiceScreen::panelEdit(const char* field, bool registered)
{
    // The edit starts without a parent; it gets one when the caller puts it into a panel's layout.
    auto* e = new ui::DbLineEdit;
    e->setObjectName(QLatin1String(field));
    e->bind(&data_.source(QStringLiteral("fatura_S")), QLatin1String(field));
    // The registry is keyed by field name, and some fields have an edit in both panels. Pass false
    // for the second edit of a field, so that a lookup by name keeps finding the first one. Both
    // edits are bound to the same header field either way.
    if (registered)
        controls_.insert(QLatin1String(field), e);
    return e;
}

QWidget* InvoiceScreen::buildEAccountPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_e_cari"));
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kCream);
    panel->setPalette(p);
    ui::FieldBinder fields(&data_.source(QStringLiteral("fatura_S")), controls_);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 1, 2, 1);
    grid->setVerticalSpacing(1);
    // Captions go to column 1 and editors to column 2, because column 0 is kept for the command
    // buttons. The equal stretch shares the width evenly: three widgets in a row get a third each.
    auto row = [&](int r, const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(caption), r, 1);
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        for (QWidget* w : widgets)
            line->addWidget(w, 1);
        grid->addLayout(line, r, 2);
    };
    auto* province = fields.make<ui::DbComboBox>("E_IL");
    province->setItems(core::turkishProvinces());
    row(0, QStringLiteral("Adı Soyadı "), {panelEdit("ADI", false), panelEdit("SOYADI", false)});
    row(1, QStringLiteral("Mah.- İlçe- İl  "), {panelEdit("E_MAHALLE"), panelEdit("E_ILCE"), province});
    row(2, QStringLiteral("Cadde - Kapı No "),
        {panelEdit("E_CADDE"), panelEdit("E_DISKAPINO"), panelEdit("E_ICKAPINO")});
    row(3, QStringLiteral(" Tic. Ünvanı "), {panelEdit("TICUNV", false)});
    row(4, QStringLiteral(" V.D. - Ver. No "), {panelEdit("VDAIRE", false), panelEdit("VNUMARA", false)});
    auto* kind = fields.make<ui::DbRadioGroup>("SAHIS_FIRMA");
    lineUp(kind);
    kind->setItems(kinds());
    // On purchases the group gets no place in the grid and is hidden, so row 5 stays empty there.
    if (sales())
        grid->addWidget(kind, 5, 1, 1, 2);
    else
        kind->hide();

    auto* buttons = new QGridLayout;
    buttons->setSpacing(1);
    auto* find = ui::newCommandButton("Button_e_caribul", QStringLiteral("CARİ \nSEÇ  "),
                                      QStringLiteral("Cari Bul..       (F9)"));
    connect(find, &QPushButton::clicked, this, [this] { ui::runReported([this] { pickAccount(); }); });
    auto* card = ui::newCommandButton("Button_e_carikarti", QStringLiteral("Cari Kartı"),
                                      QStringLiteral("Cari Kart Kaydı..     (F10)"));
    // The button stays visible but disabled when the opener of the screen gave no account card
    // hook. The hook is tested once, while the panel is built.
    card->setEnabled(bool(hooks_.accountCard));
    connect(card, &QPushButton::clicked, this, [this] { ui::runReported([this] { openAccountCard(); }); });
    buttons->addWidget(find, 0, 0);
    buttons->addWidget(card, 1, 0);
    if (sales()) {
        auto* details = ui::newCommandButton("Button_adres_detay", QStringLiteral("Adres Detay"), QString());
        connect(details, &QPushButton::clicked, this, [this] { showAddressDetails(); });
        buttons->addWidget(details, 2, 0);
        auto* query = ui::newCommandButton("Image_E_Fatura_Kullanicisi_Mi", QStringLiteral("Sorgula "),
                                           QStringLiteral("E-Fatura Kullanıcı Mı ? Sorgula.."));
        // Also tested only here: a user query installed after the panel is built does not enable
        // this button.
        query->setEnabled(bool(eDocumentCommands().userQuery));
        connect(query, &QPushButton::clicked, this, [this] { ui::runReported([this] { queryEInvoiceUser(); }); });
        buttons->addWidget(query, 3, 0);
    } else {
        auto* earlier =
            ui::newCommandButton("Button_mukayese_e", QStringLiteral("Önceki"), QStringLiteral("Önceki Hareketler.."));
        connect(earlier, &QPushButton::clicked, this, [this] { ui::runReported([this] { showEarlierLines(); }); });
        buttons->addWidget(earlier, 2, 0);
    }
    // Sales fill button rows 0 to 3 and purchases rows 0 to 2; the empty row 4 takes the spare
    // height and keeps the buttons together at the top.
    buttons->setRowStretch(4, 1);
    // The button column spans all six rows, 0 to 5, so its height does not stretch any single
    // caption row.
    grid->addLayout(buttons, 0, 0, 6, 1);
    grid->setColumnStretch(2, 1);
    return panel;
}

QWidget* InvoiceScreen::buildInternetSalePanel()
{
    auto* panel = new QGroupBox(sales() ? QStringLiteral("İnternet Satışı Ödeme ve Gönderici Bilgileri ")
                                        : QStringLiteral("İnternet Alışı Ödeme ve Gönderici Bilgileri "));
    panel->setObjectName(QStringLiteral("Panel_internet_satis"));
    internetPanel_ = panel;
    ui::FieldBinder binder(&data_.source(QStringLiteral("fatura_S")), controls_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(1);
    auto* fold = new QToolButton;
    fold->setObjectName(QStringLiteral("Button_gizle_goster"));
    // Without focus, a click on the fold button leaves the cursor in the field being edited, and
    // Tab passes it by.
    fold->setFocusPolicy(Qt::NoFocus);
    internetFold_ = fold;
    // The button sits beside the fields' container, not inside it; otherwise folding would hide
    // the button that unfolds.
    layout->addWidget(fold, 0, Qt::AlignRight);
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("Panel_internet_alanlari"));
    internetFields_ = fields;
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    auto* paymentKind = binder.make<ui::DbComboBox>("E_INTSATIS_ODEMETIPI");
    paymentKind->setItems({QStringLiteral("KREDIKARTI/BANKAKARTI"), QStringLiteral("EFT/HAVALE"),
                           QStringLiteral("KAPIDAODEME"), QStringLiteral("ODEMEARACISI"),
                           QStringLiteral("DIGER - \"Bu alana açıklama girilmelidir\"")});
    auto date = [&](const char* field) { return binder.make<ui::DbDateEdit>(field); };
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("* Web Adresi  "), panelEdit("E_INTSATIS_WEBADRES")},
        {QStringLiteral("* Öd. Aracısı "), panelEdit("E_INTSATIS_ODEMEARACISI")},
        {QStringLiteral("* Ödeme Tipi "), paymentKind},
        {QStringLiteral("ÖdemeTarihi"), date("E_INTSATIS_ODEMETARIHI")},
        {QStringLiteral("Kargo Adı "), panelEdit("E_INTSATIS_KARGOADI")},
        {QStringLiteral("Kargo Tarih "), date("E_INTSATIS_KARGOTARIHI")},
        {QStringLiteral("Kargo VKN "), panelEdit("E_INTSATIS_KARGOVKN")},
    };
    int i = 0;
    // Two caption and editor pairs share a grid row. Entry 3 goes to row 1, columns 2 and 3; the
    // seventh, entry 6, stands alone in row 3, columns 0 and 1. A new entry needs no position of
    // its own, but shifts those after it.
    for (const auto& [caption, w] : rows) {
        w->setMinimumWidth(90);
        grid->addWidget(new QLabel(caption), i / 2, (i % 2) * 2);
        grid->addWidget(w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Only the editor columns 1 and 3 grow; the caption columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(fields);
    connect(fold, &QToolButton::clicked, this, [this] { setInternetPanelFolded(!internetFolded_); });
    // Sales start unfolded and purchases folded. This call must follow the assignments of
    // internetFold_ and internetFields_, since it uses both pointers.
    setInternetPanelFolded(!sales());
    return panel;
}

void InvoiceScreen::buildAddressPanel()
{
    // The frame is a direct child of the screen and belongs to no layout, so it floats over the
    // other controls and has to be sized, placed and raised by hand.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_adres_detay"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    addressPanel_ = panel;
    db::DataSource* header = &data_.source(QStringLiteral("fatura_S"));
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(2);
    auto row = [&](int r, const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(caption), r, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w, 1);
        grid->addLayout(line, r, 1);
    };
    // This second editor of E_IL is bound directly and not through the field binder, which is
    // given the registry. Its object name differs too, so the two province boxes can be told
    // apart.
    auto* province = new ui::DbComboBox;
    province->setObjectName(QStringLiteral("E_IL_detay"));
    province->bind(header, QStringLiteral("E_IL"));
    province->setItems(core::turkishProvinces());
    row(0, QStringLiteral("Adı Soyadı "), {panelEdit("ADI", false), panelEdit("SOYADI", false)});
    row(1, QStringLiteral("Mah.- İlçe- İl  "), {panelEdit("E_MAHALLE", false), panelEdit("E_ILCE", false), province});
    row(2, QStringLiteral("Cadde - Kapı No "),
        {panelEdit("E_CADDE", false), panelEdit("E_DISKAPINO", false), panelEdit("E_ICKAPINO", false)});
    // These two rows hold fields that the e-account panel lacks, so their edits are the ones
    // registered.
    row(3, QStringLiteral("Bina Adı - Blok Adı  "), {panelEdit("E_BINAADI"), panelEdit("E_BLOKADI")});
    row(4, QStringLiteral("Ülkesi - Posta Kodu "), {panelEdit("E_ULKE"), panelEdit("E_POSTAKODU")});
    row(5, QStringLiteral(" Tic. Ünvanı "), {panelEdit("TICUNV", false)});
    row(6, QStringLiteral(" V.D. - Ver. No "), {panelEdit("VDAIRE", false), panelEdit("VNUMARA", false)});
    auto* kind = new ui::DbRadioGroup;
    kind->setObjectName(QStringLiteral("SAHIS_FIRMA_detay"));
    kind->bind(header, QStringLiteral("SAHIS_FIRMA"));
    lineUp(kind);
    kind->setItems(kinds());
    kind->setToolTip(
        QStringLiteral("Şahıs işaretlendiğinde; E-dokumana AD SOYAD alanları da eklenecektir.\n\nŞirket veya "
                       "Kurum işaretlendiğinde; E-dokumana AD SOYAD alanları EKLENMEZ."));
    grid->addWidget(kind, 7, 0, 1, 2);
    auto* close = ui::newCommandButton("Button_adres_kapat", QStringLiteral("Kapat ( X )"), QString());
    // Closing only hides the frame. It is built once and shown again by showAddressDetails, and
    // the edits stay bound meanwhile.
    connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    grid->addWidget(close, 8, 1, Qt::AlignRight);
    panel->adjustSize();
    panel->hide();
}

// ---- views ----------------------------------------------------------------------------------------

void InvoiceScreen::setInternetPanelFolded(bool folded)
{
    // The flag, the visibility and the caption change together here, so go through this method
    // instead of hiding the fields directly. The caption names what the next click does: a folded
    // panel offers "Göster".
    internetFolded_ = folded;
    internetFields_->setVisible(!folded);
    internetFold_->setText(folded ? QStringLiteral("Göster") : QStringLiteral("Gizle"));
}

// The text must match exactly, spaces and dots included, and each side has its own spelling: "E -
// Fatura İnt. Satışı" counts on sales, while purchases know only "E - Fatura İnt.".
bool InvoiceScreen::internetSaleType(const QString& entryType) const
{
    if (sales())
        return entryType == QStringLiteral("E - Fatura İnt. Satışı")
            || entryType == QStringLiteral("E - Arşiv İnt. Satışı");
    return entryType == QStringLiteral("E - Fatura İnt.") || entryType == QStringLiteral("E - Arşiv İnt.");
}

void InvoiceScreen::eDocumentPanelsView(const QString& entryType)
{
    const bool eDocument = e_islem_mi(entryType);
    // Page 1 is the e-account panel and page 0 the ordinary account block. eAccountPanel and
    // eAccountPanelShown rely on the same index.
    accountStack_->setCurrentIndex(eDocument ? 1 : 0);
    // The header is as tall as the page shown, not as the taller of the two.
    for (int i = 0; i < accountStack_->count(); ++i) {
        // A stacked layout leaves a page with the Ignored policy out of its size hint. Every page
        // is set on each call, because the one ignored last time may be the one shown now.
        const bool shown = i == accountStack_->currentIndex();
        accountStack_->widget(i)->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                                shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    accountStack_->updateGeometry();
    // Sales: only the internet-sale types; purchases: every e-document type.
    const bool internet = sales() ? internetSaleType(entryType) : eDocument;
    // The panel belongs to the special header, so the type alone does not show it: it stays hidden
    // while the general header is up.
    internetPanel_->setVisible(internet && !headerShowsGeneral());
    // Each refresh with an internet type folds the fields again, even if the user had opened them.
    // A caller that wants them open must unfold after this call, as entryTypeChanged does.
    if (internet)
        setInternetPanelFolded(true);
    // The address details float outside the stack, so switching the page would leave them standing
    // over the ordinary account block.
    if (!eDocument)
        addressPanel_->hide();
    // For other types the screen's own window colour is put back and the fill is switched off, so
    // no cream remains from an earlier e-document type.
    QPalette p = eDocumentPanel_->palette();
    p.setColor(QPalette::Window, eDocument ? kCream : palette().color(QPalette::Window));
    eDocumentPanel_->setAutoFillBackground(eDocument);
    eDocumentPanel_->setPalette(p);
}

QWidget* InvoiceScreen::eAccountPanel() const
{
    return accountStack_->widget(1);
}

QWidget* InvoiceScreen::internetSalePanel() const
{
    return internetPanel_;
}

bool InvoiceScreen::eAccountPanelShown() const
{
    return accountStack_->currentIndex() == 1;
}

void InvoiceScreen::entryTypeChanged(const QString& entryType)
{
    if (internetSaleType(entryType)) {
        if (sales())
            ui::messages().information(
                QStringLiteral("İnternet Satış Bilgileri"),
                QStringLiteral("İnternet Satışı Ödeme ve Gönderici Bilgileri ni\rÖzel bölümünden girebilirsiniz."));
        else
            ui::messages().information(
                QStringLiteral("İnternet Alış Bilgileri - Sadece Bilgi Amaçlı"),
                QStringLiteral("İsterseniz, İnternet Alışı Ödeme ve Gönderici Bilgileri ni\rBilgi Amaçlı Olarak, "
                               "Özel bölümünden girebilirsiniz."));
        // The messages point the user to the special section, and the header is switched right
        // after them, before eDocumentView.
        toggleHeaderPanels();
        // On purchases this writes false, so the unfolding below does not happen; the details are
        // for information only there, as the message says.
        internetChosen_ = sales();
    }
    eDocumentView(entryType);
    // This must come after eDocumentView: eDocumentPanelsView folds the fields for an internet
    // type, and an earlier unfolding would be lost to such a refresh.
    if (internetChosen_ && internetFolded_)
        setInternetPanelFolded(false);
}

void InvoiceScreen::showAddressDetails()
{
    // The size is worked out again at each showing, since the build did it only once. The position
    // is in the screen's coordinates, and raise puts the frame above siblings that would cover it.
    addressPanel_->adjustSize();
    addressPanel_->move(32, 37);
    addressPanel_->show();
    addressPanel_->raise();
}

// ---- the currency question and the footer-discount pop-up ------------------------------------------

void InvoiceScreen::currencyPricingClicked()
{
    // In a branch transfer on the sales side the click does nothing at all; even currencyView is
    // skipped.
    if (sales() && core::ruleContext().branchTransfer)
        return;
    db::DataSet* d = data_.source(QStringLiteral("fatura_S")).dataSet();
    // A missing or closed data set counts as unticked, so the field is read only when there is an
    // open one.
    const bool ticked = d && d->isActive() && d->fieldByName("DVZ_FYTLNDRMS").asBoolean();
    // The question comes only once the screen is activated, the box is ticked and no currency is
    // recorded. Unticking the box goes straight to currencyView.
    if (activated_ && ticked && data_.dvz_brm_2().isEmpty()) {
        const ui::Answer answer = ui::messages().question(
            QStringLiteral("Uyarı"),
            QStringLiteral(
                "Hiç Döviz Kaydınız Yok!\r\rDöviz Fiyatlandırmasını Kullanabilmeniz İçin\rDöviz Kaydı Yapmalısınız.\r\r"
                "Döviz Kaydını Şimdi Yapmak İster Misiniz?"),
            ui::Buttons::YesNoCancel);
        // No and Cancel have the same effect. After Yes the symbol list is filled again, because
        // the card may have added a currency.
        if (answer == ui::Answer::Yes && hooks_.currencyCard) {
            hooks_.currencyCard();
            fillCurrencySymbols();
        }
        // Whatever the answer, the box is left unticked.
        if (auto* t = qobject_cast<db::Table*>(d); t && t->isEditing())
            t->fieldByName("DVZ_FYTLNDRMS").setAsBoolean(false);
    }
    // Called last, so the view follows the box as it stands after the question.
    currencyView();
}

void InvoiceScreen::fillCurrencySymbols()
{
    // If the screen has no such control, or it is not a combo box, the cast gives null and nothing
    // is filled.
    if (auto* symbol = qobject_cast<ui::DbComboBox*>(control(QStringLiteral("DVZ_SMG"))))
        symbol->setItems(core::currencySymbols(data_));
}

void InvoiceScreen::installFooterDiscountMenu()
{
    footerDiscountMenu_ = new QMenu(this);
    footerDiscountMenu_->setObjectName(QStringLiteral("PopupMenu_fatalti"));
    QAction* item =
        footerDiscountMenu_->addAction(QStringLiteral("Fatura Altı İskonto Yapılırken Ürün İskontosunu Dikkate Alma"));
    item->setCheckable(true);
    // The tick is read from the header field at each opening. A click flips the item's own check
    // mark even when flipFooterDiscountBase ends without changing the field, so the mark cannot be
    // relied on between openings.
    connect(footerDiscountMenu_, &QMenu::aboutToShow, this, [this, item] {
        db::DataSet* d = data_.source(QStringLiteral("fatura_S")).dataSet();
        item->setChecked(d && d->isActive() && d->fieldByName(invoices::fields::kDiscountOnGross).asBoolean());
    });
    // The triggered signal comes from the user's choice and not from setChecked, so setting the
    // tick while the menu opens does not flip the field. The toggled signal would fire there as
    // well.
    connect(item, &QAction::triggered, this, [this] { ui::runReported([this] { flipFooterDiscountBase(); }); });
    QList<QWidget*> owners;
    // Names without a control on this screen are skipped, so one list can serve screens with
    // different footers.
    for (const char* name :
         {"FAT_ALTI_ISK", "FAT_ALTI_ISK_YUZDE", "KPB_FATALTIISK", "DVZ_FATALTIISK", invoices::fields::kWithholding,
          invoices::fields::kWithheld, invoices::fields::kWithholdingRate})
        if (QWidget* w = control(QLatin1String(name)))
            owners << w;
    if (QLabel* percent = captions_.value(QStringLiteral("FAT_ALTI_ISK_YUZDE")))
        owners << percent;
    for (QWidget* w : owners) {
        // With this policy the widget emits a signal instead of showing its own menu, so the edits
        // lose the standard copy and paste menu. The signal's point is in the widget's
        // coordinates, hence the mapping through the same widget.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { footerDiscountMenu_->popup(w->mapToGlobal(at)); });
    }
}

void InvoiceScreen::flipFooterDiscountBase()
{
    // From browse mode the edit opens the invoice in the buffers and the command ends there.
    if (!editor_.isEditing()) {
        // The base is not flipped on this path; the user has to choose the item again once the
        // invoice is open for editing.
        editor_.editCurrent();
        refreshAllViews();
        return;
    }
    db::Table& header = editor_.header();
    if (!header.isEditing())
        editHeaderBuffer(data_);
    // Kept as a named local so that it lasts to the end of the function and covers both writes
    // below.
    const db::WritePermit mayEdit(header, db::Write::Edit);
    db::Field& base = header.fieldByName(invoices::fields::kDiscountOnGross);
    base.setAsBoolean(!base.asBoolean());
    // The percentage written again recomputes the footer over the new base.
    db::Field& percent = header.fieldByName("FAT_ALTI_ISK_YUZDE");
    // Writing the same value looks idle but must stay, and must follow the change of the base;
    // before it, the footer would be computed over the old one.
    percent.setValue(percent.value());
}

// ---- dragging the quick barcode panel ----------------------------------------------------------------

bool InvoiceScreen::dragBarcodePanel(QEvent* event)
{
    // True means the event is used up, false lets it go on to the panel. Moves and releases count
    // only after a left press has started a drag.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        // The grip point is kept in the panel's coordinates, so the panel does not jump its corner
        // to the pointer on the first move.
        dragOffset_ = e->position().toPoint();
        dragging_ = true;
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        // With the panel at (100, 50) and gripped at (10, 5), a pointer now at (30, 5) in the
        // panel maps to (130, 55), and the panel moves to (120, 50).
        QPoint to = barcodePanel_->mapTo(this, e->position().toPoint()) - dragOffset_;
        // The panel stays inside the screen: 800 wide with a panel of 300 allows x from 0 to 500.
        // The inner max matters when the panel is the larger one, because std::clamp is undefined
        // if the upper bound is below the lower.
        to.setX(std::clamp(to.x(), 0, std::max(0, width() - barcodePanel_->width())));
        to.setY(std::clamp(to.y(), 0, std::max(0, height() - barcodePanel_->height())));
        barcodePanel_->move(to);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        dragging_ = false;
        // A plain click without a move also ends here, so it too marks the panel as placed and
        // saves the layout.
        barcodePanelPlaced_ = true;
        saveLayout();
        return true;
    default: return false;
    }
}

void InvoiceScreen::attachBarcodePanelLayout()
{
    // The filter hands the panel's mouse events to this screen before the panel sees them.
    barcodePanel_->installEventFilter(this);
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            const QVariant top = store.value(QStringLiteral("Panel_BarkodNumarasindenStokBul.Top"));
            const QVariant left = store.value(QStringLiteral("Panel_BarkodNumarasindenStokBul.Left"));
            // Both coordinates must be stored; with only one, the panel stays where it is and is
            // not marked as placed.
            if (top.isValid() && left.isValid()) {
                barcodePanel_->move(left.toInt(), top.toInt());
                barcodePanelPlaced_ = true;
            }
        },
        [this](ui::LayoutStore& store) {
            // The coordinates are relative to the parent, the form that move expects when they are
            // read back.
            store.setValue(QStringLiteral("Panel_BarkodNumarasindenStokBul.Top"), barcodePanel_->y());
            store.setValue(QStringLiteral("Panel_BarkodNumarasindenStokBul.Left"), barcodePanel_->x());
        });
}

} // namespace invoices
