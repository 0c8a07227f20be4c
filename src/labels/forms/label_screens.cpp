/*
 * Connects the main form's menu commands to the label screens and gives the stock side a function
 * that prints one label. The commands fetch core::Data() when they run, not when they are
 * installed. The design card is shown inside an open label table group, while a single label goes
 * through stock::writeSingleLabel, which receives the variant picker and the label card as
 * callbacks.
 */
#include "labels/forms/label_screens.h"

#include <QApplication>

#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/forms/Menu_U.h"
#include "db/table.h"
#include "labels/forms/bar_kart_U.h"
#include "labels/forms/range_print.h"
#include "labels/forms/rbc_lst_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/single_label.h"

namespace labels {

namespace {

// The label group stays open while the card is shown and is closed however it ends.
struct GroupOpen {
    core::TData& data;
    explicit GroupOpen(core::TData& d) : data(d)
    {
        core::modul_tablolarini_ac(data, QString::fromUtf8(core::kGroupLabels));
    }
    ~GroupOpen() { core::barkod_tablolarini_kapat(data); }
    GroupOpen(const GroupOpen&) = delete;
    GroupOpen& operator=(const GroupOpen&) = delete;
};

} // namespace

void openLabelCard(core::TData& data, QWidget* parent, bool importMode)
{
    // This has to be a named local: a temporary would be destroyed at the end of its own statement
    // and close the tables before the card is shown.
    const GroupOpen group(data);
    showLabelCard(data, parent, {.importMode = importMode});
}

void printSingleLabel(core::TData& data, double stockNo, QWidget* parent)
{
    stock::SingleLabelSteps steps;
    steps.pickVariant = [parent] { return stock::runLabelVariantPicker(parent); };
    steps.showLabelCard = [&data, parent](qint64 labelNo) { showLabelCard(data, parent, {.labelNo = labelNo}); };
    stock::writeSingleLabel(data, stockNo, steps);
}

void installLabelScreens(Tmenu_F& menu)
{
    stock::setSingleLabelPrinter(
        [](double stockNo, QWidget* parent) { printSingleLabel(core::Data(), stockNo, parent); });
    menu.setCommand(QStringLiteral("CokluBarkodYazdr1"), [&menu] {
        openLabelList(
            core::Data(), &menu,
            [&menu](qint64 labelNo) {
                // The modal window in front becomes the parent, so the card belongs to the dialog
                // it was called from; the main form serves when no modal window is open.
                showLabelCard(core::Data(),
                              QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &menu,
                              {.labelNo = labelNo});
            },
            [&menu] {
                QWidget* parent = QApplication::activeModalWidget();
                return stock::runStockFinder(parent ? parent : &menu).chosen;
            });
    });
    menu.setCommand(QStringLiteral("BarkodEtiketiDizayn1"), [&menu] { openLabelCard(core::Data(), &menu); });
    menu.setCommand(QStringLiteral("ekliBarkodYazdr1"), [&menu] {
        // The finder leaves its choice on Data.stok_2.
        if (!stock::runStockFinder(&menu).chosen)
            return;
        const double stockNo = core::Data().stok_2().fieldByName("AUTO_STOKNO").asFloat();
        printSingleLabel(core::Data(), stockNo, &menu);
    });
}

} // namespace labels
