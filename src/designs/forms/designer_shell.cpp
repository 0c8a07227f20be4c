/*
 * Provides the common pieces of a designer window: its tool buttons, title strip, scroll area and
 * navigator row, and the steps that open and post a design. The building functions return widgets
 * that the caller places in its own layout, which then takes ownership. On opening, the design
 * table is put on the active design, or given a first row when it is empty. Posting first commits
 * what is still being typed and then posts the open object and design rows.
 */
#include "designs/forms/designer_shell.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/designer_window.h"
#include "ui/errors.h"
#include "ui/field_binder.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/pending_value.h"

namespace designs {

QPushButton* designToolButton(const char* objectName, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(objectName));
    // A click leaves the focus in the edit being typed in, so that edit does not finish by itself;
    // code behind such a button has to commit the pending value first, as postOpenDesign does.
    b->setFocusPolicy(Qt::NoFocus);
    // Keeps Return from pressing the button when it stands in a dialog.
    b->setAutoDefault(false);
    return b;
}

LayoutFileGroup newLayoutFileGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Fast Report Dosyasını"));
    group->setObjectName(QStringLiteral("GroupBox_fastreport"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(4, 0, 4, 2);
    groupLayout->setSpacing(1);
    // The initialisers follow the member order of the struct: group, update button, edit button.
    // The doubled ampersand in the caption shows as a single one, where one alone would mark a
    // shortcut key.
    LayoutFileGroup made{group, designToolButton("Button_guncelle", QStringLiteral("Bu Dizayna Göre Güncelle")),
        designToolButton("Button_fr_duzenle", QStringLiteral("Fast Reportu Gör && Düzenle"))};
    for (QPushButton* b : {made.update, made.editFile}) {
        b->setFixedHeight(22);
        groupLayout->addWidget(b);
    }
    return made;
}

// Buttons appear from the left in the order given, and the stretch after them takes the spare
// width. Adding them to the layout makes the strip their parent.
QWidget* newDesignToolStrip(std::initializer_list<QPushButton*> buttons)
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("Panel_araclar"));
    strip->setFixedHeight(38);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 3, 6, 3);
    for (QPushButton* b : buttons)
        layout->addWidget(b);
    layout->addStretch();
    return strip;
}

// The button changes nothing itself and only tells the user to right-click the object. Being the
// context of its own connection, it takes the connection with it when destroyed.
void explainEditButton(QPushButton* button)
{
    QObject::connect(button, &QPushButton::clicked, button, [] {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Özelliğine müdahale etmek istediğiniz alanın üzerinde; fare ile sağ tıklamanız yeterli.."));
    });
}

// Like the edit button this one only explains: deletion goes through the panel that a right click
// opens.
void explainRemoveButton(QPushButton* button)
{
    QObject::connect(button, &QPushButton::clicked, button, [] {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Öncelikle, hangi alanı silmek istiyorsanız o alanın üzerinde; fare ile sağ tıklayın\r\r"
                           "Sonra, gelen küçük ekranda bulunan SİL butonuna tıklayın.."));
    });
}

DesignerTitleStrip newDesignerTitleStrip(db::DataSource* designs, int height, const QString& title,
                                         const char* previewName)
{
    DesignerTitleStrip s{};
    s.strip = ui::DesignerWindow::newTitleStrip(height);
    s.layout = new QHBoxLayout(s.strip);
    s.layout->setContentsMargins(3, 2, 6, 2);

    // The design box: the preview under the active-design button, the name.
    auto* box = new QVBoxLayout;
    auto* stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("Stack_aktif"));
    s.activate = designToolButton("Button_aktifyap", QStringLiteral("Bu Dizaynı Aktif Yap"));
    auto* activePage = new QWidget;
    auto* activeRow = new QHBoxLayout(activePage);
    activeRow->setContentsMargins(0, 0, 0, 0);
    s.preview = designToolButton(previewName, QStringLiteral("ÖNİZLEME"));
    s.activeLabel = new QLabel(QStringLiteral("Bu Dizayn \nAktif"));
    s.activeLabel->setObjectName(QStringLiteral("Label_aktif"));
    s.activeLabel->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));
    activeRow->addWidget(s.preview);
    activeRow->addWidget(s.activeLabel);
    // Page 0 is the button that makes the design active, page 1 the preview with the active label.
    // The first page added is the one shown, so the strip starts on page 0 until the caller
    // switches it.
    stack->addWidget(s.activate);
    stack->addWidget(activePage);
    // Both pages get the same width, so the rest of the strip does not shift when the page
    // changes.
    stack->setFixedWidth(200);
    box->addWidget(stack);
    QHash<QString, QWidget*> controls;
    ui::FieldBinder binder(designs, controls);
    auto* nameRow = new QHBoxLayout;
    s.name = binder.make<ui::DbLineEdit>("DIZAYN_ADI");
    s.name->setFixedWidth(140);
    auto* nameCaption = new QLabel(QStringLiteral(" Dizayn Adı:  "));
    nameCaption->setBuddy(s.name);
    nameRow->addWidget(nameCaption);
    nameRow->addWidget(s.name);
    box->addLayout(nameRow);
    s.layout->addLayout(box);

    s.banner = new QVBoxLayout;
    s.title = ui::DesignerWindow::newTitleLabel(title);
    auto* hint = new QLabel(QStringLiteral("Sürükle - Bırak Yöntemiyle.."));
    hint->setObjectName(QStringLiteral("Label_surukle"));
    hint->setAlignment(Qt::AlignCenter);
    s.banner->addWidget(s.title);
    s.banner->addWidget(hint);
    // The stretch factor gives the banner the width left over by the design box.
    s.layout->addLayout(s.banner, 1);
    return s;
}

QScrollArea* newDesignArea(QWidget* canvas)
{
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("ScrollBox_dizayn"));
    area->setWidget(canvas);
    // The canvas keeps its own size and the area scrolls when it is larger; a resizable widget
    // would be stretched to the viewport and lose its paper proportions.
    area->setWidgetResizable(false);
    area->setFrameShape(QFrame::NoFrame);
    area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return area;
}

ui::Navigator* addDesignNavigator(QVBoxLayout* main, db::DataSource* designs, ui::DesignerWindow& window)
{
    auto* navigator = new ui::Navigator;
    using B = ui::Navigator::Button;
    navigator->setVisibleButtons({B::First, B::Prior, B::Insert, B::Delete, B::Next, B::Last});
    navigator->setCaption(B::Insert, QStringLiteral("Yeni Dizayn Ekle (F4)"));
    navigator->setCaption(B::Delete, QStringLiteral("Dizaynı Sil "));
    navigator->setHint(B::Delete, QStringLiteral("Görüntülenen Kaydı Sil (Ctrl+F3)"));
    ui::bindNavigator(*navigator, designs);
    return window.addNavigatorRow(main, navigator);
}

// The opening runs at once, while the printer dialog waits for the next turn of the event loop.
// With the window as context, the pending call is dropped if the window is destroyed first. An
// empty function schedules nothing.
void runDesignerOpening(QObject* window, const std::function<void()>& opening, std::function<void()> printerDialog)
{
    ui::runReported(opening);
    if (printerDialog)
        QTimer::singleShot(0, window, [printerDialog = std::move(printerDialog)] { ui::runReported(printerDialog); });
}

// Gives an empty table one posted row and leaves a table with rows untouched. The editing test
// avoids a post when the insert has not left the table in an editing state.
void ensureDesign(db::Table& designs)
{
    if (!designs.isEmpty())
        return;
    designs.insert();
    if (designs.isEditing())
        designs.post();
}

void standOnOpeningDesign(core::TData& data, int activeKind)
{
    db::Table& designs = data.f_dzyn();
    if (designs.isEmpty())
        ensureDesign(designs);
    else if (const qint64 active = activeDesign(data, activeKind); active > 0)
        designs.locate(QStringLiteral("AUTO_F_DZYNNO"), {active});
}

// The typed value has to reach its row before the rows are posted, so a refused commit returns
// false with nothing posted here. With no row in edit the result is true.
bool postOpenDesign(core::TData& data)
{
    if (!ui::commitPendingValues())
        return false;
    bool posted = false;
    ui::runReported([&] {
        // Object rows go before the design row, and a table that is not being edited is skipped.
        for (db::Table* t : {&data.fd_nesne(), &data.f_dzyn()})
            if (t->isEditing())
                t->post();
        // Reached only when both posts went through; an exception from either one skips it and the
        // function returns false.
        posted = true;
    });
    return posted;
}

} // namespace designs
