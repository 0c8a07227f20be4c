// The invoice screens' side forms, line clipboard and hand-offs: the last sales documents with the
// next numbers, the settings menu of the status strip (copy and paste of the invoice's content, the
// invoice default and special settings), the clone of the current line on the quick barcode panel,
// and the hand-offs to the invoice list and to the instalment screens.

#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "accounts/store.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "core/settings/state_words_global.h"
#include "core/settings/settings_globals.h"
#include "core/startup/globals.h"
#include "core/users/see_rights.h"
#include "db/table.h"
#include "invoices/forms/f_sonislemler_U.h"
#include "invoices/forms/invoice_screen.h"

#include "invoices/edoc_commands.h"
#include "invoices/invoice_flags.h"
#include "invoices/line_clipboard.h"
#include "invoices/state_words.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/messages.h"

namespace invoices {

// ---- building -------------------------------------------------------------------------------------

QWidget* InvoiceScreen::buildLastInvoicesButton()
{
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("Image_son_faturalar"));
    b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    b->setToolTip(QStringLiteral("Son Faturalar Kimlere Kesilmiş ?"));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this] { ui::runReported([this] { openLastInvoices(); }); });
    return b;
}

QWidget* InvoiceScreen::buildSettingsButton()
{
    settingsMenu_ = new QMenu(this);
    settingsMenu_->setObjectName(QStringLiteral("PopupMenu_ayarlar"));
    settingsMenu_->addAction(QStringLiteral("Fatura İçeriğini Kopyala"), this,
                             [this] { ui::runReported([this] { copyContent(); }); });
    settingsMenu_->addAction(QStringLiteral("Fatura İçeriğini Yapıştır"), this,
                             [this] { ui::runReported([this] { pasteContent(); }); });
    settingsMenu_->addSeparator();
    QAction* defaults = settingsMenu_->addAction(QStringLiteral("Fatura Default Ayarları"), this,
                                                 [this] { ui::runReported([this] { openInvoiceSettings(false); }); });
    QAction* special = settingsMenu_->addAction(QStringLiteral("Fatura Özel Ayarları"), this,
                                                [this] { ui::runReported([this] { openInvoiceSettings(true); }); });
    defaults->setEnabled(bool(hooks_.companySettings));
    special->setEnabled(bool(hooks_.companySettings));
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("Image_ayarlar"));
    b->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this] { settingsMenu_->popup(mapToGlobal(QPoint(70, 290))); });
    return b;
}

QWidget* InvoiceScreen::buildCloneButton()
{
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("oxGraphicButton_satir_klonla"));
    b->setText(sales() ? QStringLiteral("Aktif\nSatırı\nClonla") : QStringLiteral("Satır\nClonla"));
    b->setToolTip(QStringLiteral("Aynı satırdan bir tane daha klonla.."));
    b->setFocusPolicy(Qt::NoFocus);
    QFont small = b->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    b->setFont(small);
    connect(b, &QToolButton::clicked, this, [this] { ui::runReported([this] { cloneLine(); }); });
    return b;
}

// ---- commands -------------------------------------------------------------------------------------

void InvoiceScreen::openLastInvoices()
{
    Tf_sonislemler_F last(data_, this);
    last.exec();
}

void InvoiceScreen::copyContent()
{
    copyInvoiceContent(data_);
}

void InvoiceScreen::pasteContent()
{
    pasteInvoiceContent(data_);
    refreshAllViews();
}

QString InvoiceScreen::lineClipboard() const
{
    return sales() ? kSalesLineClipboard : kPurchaseLineClipboard;
}

void InvoiceScreen::cloneLine()
{
    cloneCurrentLine(data_, lineClipboard());
    statusBarValues();
}

void InvoiceScreen::openInvoiceSettings(bool special)
{
    if (!hooks_.companySettings)
        return;
    hooks_.companySettings(special ? core::InvoiceSettingsPage::Special : core::InvoiceSettingsPage::Defaults);
}

void InvoiceScreen::openInvoiceList()
{
    if (!hooks_.invoiceList || refusedWhileEditing())
        return;
    // The list is opened by the router once this screen has closed; a user who may not see it keeps
    // this screen.
    if (!core::checkSeeRight(core::seeRightOf(core::MenuCommand::InvoiceList)))
        return;
    const db::Field& key = editor_.header().fieldByName("AUTO_FATNO");
    handOff_ = {core::InvoiceHandOff::InvoiceList, {.invoice = key.isNull() ? 0.0 : key.asFloat()}};
    close();
}

namespace {

bool planOfInvoiceExists(double fatno)
{
    return fatno > 0
        && accounts::scalar(QStringLiteral("SELECT 1 FROM taksit WHERE FATURAYSA_AUTOFATNO = ? LIMIT 1"), {fatno})
               .isValid();
}

} // namespace

void InvoiceScreen::openInstalments()
{
    if (!hooks_.instalments)
        return;
    if (!core::checkSeeRight(QStringLiteral("T_G")) || refusedWhileEditing())
        return;
    const db::Field& key = editor_.header().fieldByName("AUTO_FATNO");
    handOff_ = {sales() ? core::InvoiceHandOff::InstalmentSale : core::InvoiceHandOff::InstalmentPurchase,
                {.invoice = key.isNull() ? 0.0 : key.asFloat()}};
    close();
}

void InvoiceScreen::invoiceSaved(double fatno)
{
    // Asked once the save has fully ended (the header's last post included).
    if (hooks_.instalments && isVisible())
        QTimer::singleShot(0, this, [this, fatno] { ui::runReported([this, fatno] { offerInstalments(fatno); }); });
}

void InvoiceScreen::offerInstalments(double fatno)
{
    // An invoice in the instalment state posts its goods but not its amount: the amount reaches the
    // account only through a plan, so a saved one without a plan is offered one at once.
    if (!hooks_.instalments || !isVisible() || editor_.isEditing() || fatno <= 0)
        return;
    // Invoices the program builds one after another (a batch, an order, a transfer) are not
    // interrupted: the invoice list finds them ("Taksit Planı" "Yok").
    if (purpose_ != documents::Purpose::Normal && purpose_ != documents::Purpose::Return)
        return;
    db::Table& header = editor_.header();
    if (header.isEmpty() || header.fieldByName("AUTO_FATNO").asFloat() != fatno)
        return;
    if (!isStateWord(header.fieldByName("HESAP").asString(), Taksit, core::hesap_kelimeleri())
        || planOfInvoiceExists(fatno) || !core::hasRight(QStringLiteral("T_G")))
        return;
    if (ui::messages().show({QStringLiteral("Soru"), instalmentOfferText(), ui::Icon::Question, ui::Buttons::YesNo})
        == ui::Answer::Yes)
        openInstalments();
}

QString instalmentOfferText()
{
    return QStringLiteral("Bu Fatura \"Taksit\" Olarak Kaydedildi, Ancak Henüz Taksitlendirilmedi.\r\rFaturanın "
                          "Tutarı, Cari Hesaba Ancak Taksitlendirme İle İşlenir.\r\rFaturayı Şimdi Taksitlendirmek "
                          "İster Misiniz?");
}

// The e-document command: the checks on the invoice as shown, the edit guard, the checks on the
// stored invoice, then the e-document screen, which refreshes the invoice shown when it wrote the
// send's result.
void InvoiceScreen::sendEDocument()
{
    const EDocumentCommands& commands = eDocumentCommands();
    if (!commands.send)
        return;
    const auto refused = [this](const EDocumentCommands::Refusal& refusal) {
        if (refusal.text.isEmpty())
            return false;
        if (refusal.line >= 0 && !editor_.lines().isEditing()) {
            editor_.lines().first();
            editor_.lines().moveBy(refusal.line);
        }
        if (refusal.showSpecialPanel && headerShowsGeneral())
            toggleHeaderPanels();
        ui::messages().warning(refusal.title, refusal.text);
        return true;
    };
    if (commands.checkContent) {
        // Read without moving the lines' cursor: a line being typed counts with its values on screen.
        db::Table& header = editor_.header();
        QVariantMap shown;
        for (const char* name : {"VNUMARA", "TICUNV", "SAHIS_FIRMA", "ADI", "SOYADI", "GIRIS_TURU",
                                 "E_INTSATIS_ODEMETARIHI", "E_INTSATIS_ODEMETIPI", "E_INTSATIS_WEBADRES"})
            shown.insert(QLatin1String(name), header.fieldByName(name).asString());
        db::Table& lines = editor_.lines();
        QStringList units, unitNames;
        if (!lines.isEmpty() || lines.isEditing()) {
            const int unit = lines.fieldByName("E_BIRIM_KOD").index();
            const int unitName = lines.fieldByName("BIRIM").index();
            const int current = lines.isEditing() ? lines.recNo() : 0;
            const int count = lines.isEmpty() ? 0 : lines.recordCount();
            for (int r = 1; r <= count; ++r) {
                const bool edited = r == current;
                units << (edited ? lines.fieldByName("E_BIRIM_KOD").asString() : lines.valueAt(r, unit).toString());
                unitNames << (edited ? lines.fieldByName("BIRIM").asString() : lines.valueAt(r, unitName).toString());
            }
            if (current < 0) { // a new line being typed
                units << lines.fieldByName("E_BIRIM_KOD").asString();
                unitNames << lines.fieldByName("BIRIM").asString();
            }
        }
        if (refused(commands.checkContent(shown, units, unitNames)))
            return;
    }
    if (refusedWhileEditing())
        return;
    const db::Field& key = editor_.header().fieldByName("AUTO_FATNO");
    if (key.isNull())
        return;
    const double fatno = key.asFloat();
    if (commands.check && refused(commands.check(fatno)))
        return;
    commands.send(fatno, this, [this] {
        editor_.header().refreshRecord();
        refreshAllViews();
    });
}

void InvoiceScreen::queryEInvoiceUser()
{
    const EDocumentCommands& commands = eDocumentCommands();
    if (!commands.userQuery || refusedWhileEditing())
        return;
    const db::Field& key = editor_.header().fieldByName("AUTO_FATNO");
    if (!key.isNull())
        commands.userQuery(key.asFloat(), this);
}

} // namespace invoices
