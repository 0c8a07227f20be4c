#include "core/forms/kayit_degisti_U.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/messages.h"
#include "ui/screen.h"

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

struct Panel {
    QFrame* frame;
    QGridLayout* grid;
};

Panel panel(QWidget* parent, const QString& caption)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    auto* title = new QLabel(caption, frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 1, 1, 2);
    return {frame, grid};
}

QToolButton* button(QWidget* parent, const QString& name, QStyle::StandardPixmap picture, const QString& text = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(32, 32));
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setAutoRaise(true);
    return b;
}

// The old and new lines of a panel: "ilk" texts on the left, "son" texts on the right.
void lines(Panel& p, const QString& prefix, const core::RecordChangeTexts& t, bool withNew)
{
    p.grid->addWidget(label(p.frame, prefix + QStringLiteral("_ilkhali1"), t.ilkHali1), 1, 1);
    p.grid->addWidget(label(p.frame, prefix + QStringLiteral("_ilkhali2"), t.ilkHali2), 2, 1);
    if (!withNew)
        return;
    p.grid->addWidget(label(p.frame, prefix + QStringLiteral("_sonhali1"), t.sonHali1), 1, 2);
    p.grid->addWidget(label(p.frame, prefix + QStringLiteral("_sonhali2"), t.sonHali2), 2, 2);
}

} // namespace

QString Tkayit_degisti_F::headerText()
{
    return QStringLiteral("\r\nKayıt Genel Bilgilerinde Değişiklik Yapıldı.. \r\n\r\nAşağıdaki İşlemlerden Hangisini "
                          "Yapmak İstediğiniz ?");
}

Tkayit_degisti_F::Tkayit_degisti_F(const core::RecordChangeTexts& texts, std::function<bool()> copy, QWidget* parent)
    : QDialog(parent), copy_(std::move(copy))
{
    setObjectName(QStringLiteral("kayit_degisti_F"));
    setWindowTitle(ui::programCaption());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(ui::messageText(headerText()), this);
    header->setTextFormat(Qt::PlainText);
    layout->addWidget(header);

    Panel edited = panel(this, QStringLiteral("Mevcut Kaydı Düzenledim.."));
    SpeedButton1 = button(edited.frame, QStringLiteral("SpeedButton1"), QStyle::SP_DialogApplyButton);
    edited.grid->addWidget(SpeedButton1, 0, 0, 3, 1);
    lines(edited, QStringLiteral("duzenledim"), texts, true);
    layout->addWidget(edited.frame);

    Panel cancel = panel(this, QStringLiteral("Yaptığım Değişiklik İptal Edilsin.."));
    SpeedButton3 = button(cancel.frame, QStringLiteral("SpeedButton3"), QStyle::SP_DialogCancelButton);
    cancel.grid->addWidget(SpeedButton3, 0, 0, 3, 1);
    lines(cancel, QStringLiteral("iptal"), texts, false);
    layout->addWidget(cancel.frame);

    Panel add = panel(this, QStringLiteral("Yeni Bir Kayıt Daha Eklemek İstedim.."));
    SpeedButton2 = button(add.frame, QStringLiteral("SpeedButton2"), QStyle::SP_FileIcon, QStringLiteral("+"));
    add.grid->addWidget(SpeedButton2, 0, 0, 3, 1);
    lines(add, QStringLiteral("ekledim"), texts, true);
    layout->addWidget(add.frame);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tkayit_degisti_F::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tkayit_degisti_F::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tkayit_degisti_F::SpeedButton3Click);

    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tkayit_degisti_F::SpeedButton1Click()
{
    answer_ = core::RecordChangeAnswer::Edited;
    accept();
}

void Tkayit_degisti_F::SpeedButton2Click()
{
    if (!copy_ || !copy_())
        return; // nothing copied: the dialog stays open
    answer_ = core::RecordChangeAnswer::AddNew;
    accept();
}

void Tkayit_degisti_F::SpeedButton3Click()
{
    answer_ = core::RecordChangeAnswer::Cancel;
    accept();
}

namespace core {

RecordChangeAnswer DialogRecordChangeQuestion::ask(const RecordChangeTexts& texts, const std::function<bool()>& copy)
{
    Tkayit_degisti_F dialog(texts, copy, QApplication::activeWindow());
    dialog.exec();
    return dialog.answer();
}

void installRecordChangeDialog()
{
    static DialogRecordChangeQuestion dialog;
    setDefaultRecordChangeQuestion(&dialog);
}

} // namespace core
