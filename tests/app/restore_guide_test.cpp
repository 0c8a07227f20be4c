#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "db/table.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "program_start.h"
#include "stock/forms/rs_lst_U.h"

// Ayarlar > "Yedekten Al" shows the restore guide. Its "Yedeklerim Nerede Bulunur?" closes every
// table to read the backup folder from the settings; the guide closed without a restore opens
// again what was open when it came, so the screens opened afterwards find their tables.

namespace {

QStringList openViews()
{
    QStringList names;
    for (core::DataModule* module : {static_cast<core::DataModule*>(&core::Data()),
                                     static_cast<core::DataModule*>(&core::Data2())})
        for (db::Table* view : module->tables())
            if (view->isActive())
                names << view->name();
    return names;
}

class RestoreGuide : public kvtest::StartedProgram { };

} // namespace

TEST_F(RestoreGuide, ClosedWithoutARestoreItOpensAgainWhatItClosed)
{
    Tmenu_F& menu = program->mainForm();
    const QStringList before = openViews();
    ASSERT_TRUE(before.contains(QStringLiteral("stok"))) << before.join(u' ').toStdString();
    ASSERT_TRUE(before.contains(QStringLiteral("aktif")));
    const QString company = core::Data().aktif().fieldByName("KODU").asString();

    bool guideSeen = false;
    bool closedWhileShown = false;
    QString location;
    QTimer::singleShot(0, [&] {
        auto* guide = dynamic_cast<Thata_cozumu_F*>(QApplication::activeModalWidget());
        if (!guide)
            return;
        guideSeen = true;
        guide->findChild<QPushButton*>(QStringLiteral("Button_yedeklerim_nerede"))->click();
        closedWhileShown = openViews().isEmpty();
        for (auto* box : guide->findChildren<QPlainTextEdit*>())
            if (box->isVisible())
                location = box->toPlainText();
        guide->findChild<QPushButton*>(QStringLiteral("BitBtn_cikis"))->click();
    });
    menu.runItem(QStringLiteral("YedektenAl1"));
    ASSERT_TRUE(guideSeen);
    EXPECT_TRUE(closedWhileShown) << "the backup location is read with every table closed";
    EXPECT_TRUE(location.contains(QStringLiteral("Verilerin Yedeklendiği Yer:"))) << location.toStdString();

    EXPECT_EQ(openViews(), before) << "what was open is open again";
    EXPECT_EQ(core::Data().aktif().fieldByName("KODU").asString(), company);

    // A screen opened now works on its tables, with no message.
    const std::size_t shownBefore = boxes->shown().size();
    bool stockOpen = false;
    whenShown<Trs_lst_F>([&stockOpen](Trs_lst_F&) { stockOpen = core::Data().stok().isActive(); });
    menu.runItem(QStringLiteral("Stoklistesi1"));
    EXPECT_EQ(driven, 1) << "the stock list showed";
    EXPECT_TRUE(stockOpen);
    EXPECT_EQ(boxes->shown().size(), shownBefore);
}
