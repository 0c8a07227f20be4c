/*
 * Assembles the bottom rows of data screens: a navigator with a close button, and a status bar for
 * a record count. The widgets are created without a parent and get one from the layout they are
 * added to, which then owns their lifetime through the screen.
 */
#include "ui/navigator_bar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "db/data_source.h"
#include "ui/navigator.h"

namespace ui {

Navigator* newSaveCancelNavigator()
{
    auto* navigator = new Navigator;
    navigator->setVisibleButtons({Navigator::Button::Post, Navigator::Button::Cancel});
    return navigator;
}

QPushButton* addNavigatorBar(QBoxLayout& layout, QDialog& screen, Navigator* navigator, const QString& closeText)
{
    auto* close = new QPushButton(closeText);
    QObject::connect(close, &QPushButton::clicked, &screen, &QDialog::reject);
    auto* bar = new QHBoxLayout;
    bar->addWidget(navigator);
    bar->addStretch();
    bar->addWidget(close);
    layout.addLayout(bar);
    return close;
}

QLabel* addRecordCountBar(QBoxLayout& layout, QDialog& screen, db::DataSource* source, std::function<void()> refresh)
{
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    auto* count = new QLabel;
    count->setObjectName(QStringLiteral("StatusBar1_0"));
    status->addWidget(count, 1);
    layout.addWidget(status);
    // The screen is the context object, so the connections end with it and refresh may refer to
    // its members.
    QObject::connect(source, &db::DataSource::dataSetChanged, &screen, refresh);
    QObject::connect(source, &db::DataSource::stateChanged, &screen, refresh);
    // The label is still empty here: refresh runs on the signals only, so the caller writes the
    // first count.
    return count;
}

} // namespace ui
