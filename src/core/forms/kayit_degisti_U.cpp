#include "core/forms/kayit_degisti_U.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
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

// A choice's panel: a click anywhere on it (its texts included) is a click on its button. The
// panel whose choice has the focus is framed in the highlight colour, so the choice Enter takes is
// seen from the start, not only after the first Tab.
class ChoiceFrame : public QFrame {
public:
    using QFrame::QFrame;
    QToolButton* choice = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        if (!choice || !choice->hasFocus())
            return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (choice && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            choice->click();
    }
};

struct Panel {
    ChoiceFrame* frame;
    QGridLayout* grid;
    QLabel* title;
};

// `caption` carries its Alt letter ("&"): the title is the button's label, so Alt with the letter
// presses the button.
Panel panel(QWidget* parent, const QString& caption)
{
    auto* frame = new ChoiceFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setCursor(Qt::PointingHandCursor);
    auto* grid = new QGridLayout(frame);
    auto* title = new QLabel(caption, frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 1, 1, 2);
    return {frame, grid, title};
}

void attach(Panel& p, QToolButton* choice)
{
    p.frame->choice = choice;
    p.title->setBuddy(choice);
    choice->setFocusPolicy(Qt::StrongFocus);
    choice->setAutoRaise(false);
    p.grid->addWidget(choice, 0, 0, 3, 1);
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

    Panel edited = panel(this, QStringLiteral("&Mevcut Kaydı Düzenledim.."));
    SpeedButton1 = button(edited.frame, QStringLiteral("SpeedButton1"), QStyle::SP_DialogApplyButton);
    attach(edited, SpeedButton1);
    lines(edited, QStringLiteral("duzenledim"), texts, true);
    layout->addWidget(edited.frame);

    Panel cancel = panel(this, QStringLiteral("&Yaptığım Değişiklik İptal Edilsin.."));
    SpeedButton3 = button(cancel.frame, QStringLiteral("SpeedButton3"), QStyle::SP_DialogCancelButton);
    attach(cancel, SpeedButton3);
    lines(cancel, QStringLiteral("iptal"), texts, false);
    layout->addWidget(cancel.frame);

    Panel add = panel(this, QStringLiteral("Yeni Bir Kayıt Daha &Eklemek İstedim.."));
    SpeedButton2 = button(add.frame, QStringLiteral("SpeedButton2"), QStyle::SP_FileIcon, QStringLiteral("+"));
    attach(add, SpeedButton2);
    lines(add, QStringLiteral("ekledim"), texts, true);
    layout->addWidget(add.frame);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tkayit_degisti_F::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tkayit_degisti_F::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tkayit_degisti_F::SpeedButton3Click);
    // The choice that keeps the user's work has the focus: Enter goes on with the save.
    for (QToolButton* choice : {SpeedButton1, SpeedButton3, SpeedButton2})
        choice->installEventFilter(this);
    setTabOrder(SpeedButton1, SpeedButton3);
    setTabOrder(SpeedButton3, SpeedButton2);
    SpeedButton1->setFocus();

    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QList<QToolButton*> Tkayit_degisti_F::choices() const
{
    return {SpeedButton1, SpeedButton3, SpeedButton2}; // as the panels stand, top to bottom
}

void Tkayit_degisti_F::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!choices().contains(focusWidget()))
        SpeedButton1->setFocus();
}

// Enter presses the choice that has the focus (the first one when none has); the arrows move
// between the choices, down and right to the next, up and left to the one before.
bool Tkayit_degisti_F::choiceKey(QKeyEvent* event)
{
    const QList<QToolButton*> all = choices();
    const qsizetype at = all.indexOf(qobject_cast<QToolButton*>(focusWidget()));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        all.at(at < 0 ? 0 : at)->click();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        all.at(at < 0 ? 0 : (at + 1) % all.size())->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        all.at(at <= 0 ? all.size() - 1 : at - 1)->setFocus(Qt::BacktabFocusReason);
        return true;
    default: return false;
    }
}

void Tkayit_degisti_F::keyPressEvent(QKeyEvent* event)
{
    if (!choiceKey(event))
        QDialog::keyPressEvent(event);
}

// The buttons would move the focus by their own arrow rule: the dialog's comes first.
bool Tkayit_degisti_F::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* choice = qobject_cast<QToolButton*>(watched); choice && choice->parentWidget())
            choice->parentWidget()->update(); // the panel's highlight follows the focus
    }
    if (event->type() == QEvent::KeyPress && choices().contains(qobject_cast<QToolButton*>(watched)))
        return choiceKey(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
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
