/*
 * Builds and runs the notice for a barcode without a stock card. The constructor lays out a
 * generic headline, the advice and the close button; showFor then puts the code into the headline,
 * fits and places the window and blocks until the user closes it.
 */
#include "stock/forms/uyari_U.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tuyari_F::Tuyari_F(QWidget* parent) : ui::Screen(parent)
{
    setObjectName(QStringLiteral("uyari_F"));
    setWindowTitle(QStringLiteral("UYARI"));
    auto* main = new QVBoxLayout(this);
    first_ = new QLabel(QStringLiteral("Bu Barkod Numarası Kayıtlı Değil !"));
    first_->setObjectName(QStringLiteral("Label1"));
    QFont bold = first_->font();
    bold.setBold(true);
    // Relative to the widget's own font: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    first_->setFont(bold);
    first_->setStyleSheet(QStringLiteral("color: #c00000"));
    first_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    main->addWidget(first_);
    auto* advice = new QLabel(QStringLiteral(
        "Lütfen öncelikle bu ürüne ait bir stok kartı olup olmadığını kontrol ediniz.\n"
        "Stok kartı varsa, o kartın \"Barkod Numaraları\" bölümünü açıp bu barkodu bir kez tanımlayınız."));
    advice->setObjectName(QStringLiteral("Label2"));
    main->addWidget(advice);
    auto* close = new QPushButton(QStringLiteral("ÇIKIŞ (Esc)"));
    close->setObjectName(QStringLiteral("oxButton_cikis"));
    close->setToolTip(QStringLiteral("Formu Kapat..     (Esc)"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    main->addWidget(close, 0, Qt::AlignCenter);
}

void Tuyari_F::setCode(const QString& code)
{
    // Replaces the whole headline, so a second call leaves no trace of the first code.
    first_->setText(code + QStringLiteral(" - Bu Barkod Numarası Kayıtlı Değil !"));
}

void Tuyari_F::showFor(const QString& code, QWidget* parent)
{
    Tuyari_F notice(parent);
    notice.setCode(code);
    // Must come after setCode and before the move: the text sets the size, and the centring reads
    // that size through rect().
    notice.adjustSize();
    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        notice.move(screen->availableGeometry().center() - notice.rect().center());
    // The notice lives on the stack, so it is gone once exec returns.
    notice.exec();
}
