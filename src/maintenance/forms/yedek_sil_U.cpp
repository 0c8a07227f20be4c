/*
 * Shows three columns of example backup names, each marked as one to keep or one that may go. The
 * constructor builds the widgets and leaves the lists empty; every show event fills them again
 * from what maintenance::thinningExamples works out for the current day. The folder button is
 * separate from the lists: it reads the backup folder from g_ayar at the moment of the click and
 * hands it to the desktop.
 */
#include "maintenance/forms/yedek_sil_U.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "maintenance/backup/thinning_examples.h"
#include "ui/messages.h"
#include "ui/open_file.h"

// An empty today is allowed, and fillLists then uses the system date. data is kept as a reference,
// so it must outlive the form.
Tyedek_sil_F::Tyedek_sil_F(core::TData& data, std::function<QDate()> today, QWidget* parent)
    : ui::Screen(parent), data_(data), today_(std::move(today))
{
    setObjectName(QStringLiteral("yedek_sil_F"));
    auto* title = new QLabel(QStringLiteral("Önerilen Yedek Seyreltme Yöntemi "));
    title->setObjectName(QStringLiteral("RxLabel_form_basligi"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* lineOne = new QLabel(QStringLiteral("Yedekler YIL-AY-GÜN Olarak İsimlendirilmiştir."));
    auto* lineTwo = new QLabel(QStringLiteral("Diskte Yer Açmak İçin, Bazı Gereksiz Yedekleri Kaldırabilirsiniz.."));
    auto* open = new QPushButton(QStringLiteral("Yedekler Klasörünü Görüntüle"));
    open->setObjectName(QStringLiteral("BitBtn_klasor"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then open
    // the folder.
    open->setAutoDefault(false);

    // The order is shared with parts in fillLists: index 0 is the last two months, 1 the last
    // year, 2 the older years. Changing one without the other puts examples under the wrong
    // advice.
    const QString captions[3] = {
        QStringLiteral("Son 2 Aya Ait Klasörlere Dokunmayınız.."),
        QStringLiteral("Son 1 Yılın, Eski Her Aydan;\nEn Az 2 adet klasöre dokunmayınız."),
        QStringLiteral("Eski Yıllara Ait Her Aydan;\nEnaz 1 adet klasöre dokunmayınız."),
    };
    auto* columns = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(captions[i]);
        caption->setWordWrap(true);
        caption->setMinimumHeight(40);
        auto* group = new QGroupBox(QStringLiteral("Örnek "));
        lists_[i] = new QListWidget;
        // Object names count from 1 and list() counts from 0, so list(0) is "ListBox1".
        lists_[i]->setObjectName(QStringLiteral("ListBox%1").arg(i + 1));
        auto* inGroup = new QVBoxLayout(group);
        inGroup->addWidget(lists_[i]);
        column->addWidget(caption);
        column->addWidget(group, 1);
        columns->addLayout(column);
    }

    auto* main = new QVBoxLayout(this);
    main->addWidget(title);
    main->addWidget(lineOne);
    main->addWidget(lineTwo);
    main->addWidget(open, 0, Qt::AlignLeft);
    main->addLayout(columns, 1);
    resize(720, 560);
    connect(open, &QPushButton::clicked, this, &Tyedek_sil_F::showBackupFolder);
}

QListWidget* Tyedek_sil_F::list(int column) const
{
    // A column outside 0 to 2 gives nullptr, so list(3) must not be dereferenced.
    return column >= 0 && column < 3 ? lists_[column] : nullptr;
}

void Tyedek_sil_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // Filling here and not in the constructor gives fresh examples when the form is shown again on
    // a later day.
    fillLists();
}

void Tyedek_sil_F::fillLists()
{
    const maintenance::ThinningExamples examples =
        maintenance::thinningExamples(today_ ? today_() : QDate::currentDate());
    const QIcon keep = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon mayGo = style()->standardIcon(QStyle::SP_TrashIcon);
    // These point into examples, which therefore has to stay a named local until the loop ends.
    const QList<maintenance::ThinningExample>* parts[3] = {&examples.lastTwoMonths, &examples.lastYear,
                                                           &examples.olderYears};
    for (int i = 0; i < 3; ++i) {
        // Show events can come more than once; without clear() each would append the same names
        // again.
        lists_[i]->clear();
        for (const maintenance::ThinningExample& example : *parts[i]) {
            // Passing the list as parent both appends the item and gives the list its ownership,
            // so no addItem follows.
            auto* item = new QListWidgetItem(example.keep ? keep : mayGo, example.dayName, lists_[i]);
            // The mark is also stored as a bool, so code can read it without comparing icons.
            item->setData(Qt::UserRole, example.keep);
            item->setToolTip(example.keep ? QStringLiteral("Dokunmayınız") : QStringLiteral("Silinebilir"));
        }
    }
}

void Tyedek_sil_F::showBackupFolder()
{
    const QString folder = data_.g_ayar().fieldByName("YEDEKLENECEKDIZIN").asString();
    // An unset folder, a missing path and a path that names a file all end in the same warning.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ui::messages().warning(QStringLiteral("Hata"), folder + QStringLiteral(" Dosyası Bulunamadı.."));
        return;
    }
    ui::openWithDesktop(folder);
}
