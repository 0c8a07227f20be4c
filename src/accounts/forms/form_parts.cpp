#include "accounts/forms/form_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/db_image.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/navigator.h"

namespace accounts {

QWidget* newUserStampPanel(db::DataSource* source)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel_kllnc_islemleri"));
    auto* stamps = new QHBoxLayout(panel);
    stamps->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, name] :
         {std::pair{"Kaydı Ekleyen :  ", "ALPHA1"}, std::pair{"Kaydı Düzenleyen :  ", "ALPHA2"}}) {
        stamps->addWidget(new QLabel(QString::fromUtf8(caption)));
        auto* who = new ui::DbLabel;
        who->setObjectName(QLatin1String(name));
        who->bind(source, QLatin1String(name));
        stamps->addWidget(who);
        stamps->addSpacing(24);
    }
    stamps->addStretch();
    panel->hide();
    return panel;
}

ui::Navigator* newRecordNavigator(db::DataSource* source, QWidget* screen, bool withDelete)
{
    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    if (withDelete)
        navigator->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Delete, B::Next, B::Last});
    else
        navigator->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Next, B::Last});
    navigator->setHint(B::Insert, QStringLiteral("Yeni Kayıt (F4)"));
    navigator->setHint(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator->setHint(B::Cancel, QStringLiteral("İptal Et "));
    navigator->setHint(B::Delete, QStringLiteral("Kaydı Sil "));
    ui::bindNavigator(*navigator, source);
    navigator->bindKeys(screen);
    return navigator;
}

QLabel* newHeading(const QString& text, bool centered)
{
    auto* heading = new QLabel(text);
    heading->setObjectName(QStringLiteral("Label_baslik"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    if (centered)
        heading->setAlignment(Qt::AlignCenter);
    return heading;
}

QPushButton* newCommandButton(const char* objectName, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(34);
    button->setMinimumWidth(140);
    return button;
}

QPushButton* addCommandButton(QBoxLayout* column, const char* objectName, const QString& text,
                              std::function<void()> command, const QString& hint)
{
    auto* button = newCommandButton(objectName, text, hint);
    QObject::connect(button, &QPushButton::clicked, button,
                     [command = std::move(command)] { ui::runReported(command); });
    column->addWidget(button);
    return button;
}

RecordFooter addRecordFooter(QBoxLayout* main, db::DataSource* source, QWidget* screen)
{
    RecordFooter footer{newUserStampPanel(source), newRecordNavigator(source, screen)};
    main->addWidget(footer.stamps);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(footer.navigator);
    bottom->addStretch();
    main->addLayout(bottom);
    return footer;
}

bool openOrGoBack(QDialog& screen, platform::Flag shownFlag, const std::function<void()>& opener)
{
    if (platform::appState().flag(shownFlag)) {
        screen.reject();
        return false;
    }
    if (opener)
        opener();
    return true;
}

} // namespace accounts
