/*
 * Builds a one-row search panel and the status bar label that shows or hides it. Enter in the edit
 * and a click on the button share one handler, which runs the given callback through
 * ui::runReported. Clicks on the label arrive through the event filter and end in toggle, which
 * writes the label's text, so newSwitch has to be called before the first toggle.
 */
#include "documents/forms/barcode_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/command_button.h"
#include "ui/errors.h"

namespace documents {

BarcodePanel::BarcodePanel(std::function<void()> find, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_BarkodNumarasindenStokBul"));
    setFrameShape(QFrame::Box);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 2, 4, 2);
    row_->addWidget(new QLabel(QStringLiteral("Barkod Numarası :")));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("Edit_barkod"));
    edit_->setProperty("kvKeepsEnter", true);
    // Both connections below copy this lambda, so each owns its own copy of the callback.
    const auto run = [find = std::move(find)] { ui::runReported(find); };
    connect(edit_, &QLineEdit::returnPressed, this, run);
    row_->addWidget(edit_);
    find_ = ui::newCommandButton("Button_bul_ekle", QStringLiteral("Bul && Ekle"), QString());
    connect(find_, &QPushButton::clicked, this, run);
    row_->addWidget(find_);
}

QLabel* BarcodePanel::newSwitch(const QString& shownText)
{
    shownText_ = shownText;
    switch_ = new QLabel(QStringLiteral("Paneli Gizle (F12) "));
    switch_->setObjectName(QStringLiteral("Label_barkod_paneli"));
    switch_->installEventFilter(this);
    return switch_;
}

void BarcodePanel::toggle()
{
    // isVisible is also false while a parent is hidden, so a toggle at that moment takes the
    // showing branch.
    if (isVisible()) {
        hide();
        switch_->setText(QStringLiteral("Barkod Okuyucu (F12)"));
        switch_->setToolTip(QStringLiteral("Barkod Numarasından Hızlı Ürün Arama Panelini Göster.. (F12)"));
    } else {
        show();
        raise();
        switch_->setText(shownText_);
        switch_->setToolTip(QStringLiteral("Barkod Numarasından Hızlı Ürün Arama Panelini Gizle.. (F12)"));
        edit_->setFocus();
    }
}

bool BarcodePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == switch_ && event->type() == QEvent::MouseButtonRelease) {
        toggle();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace documents
