#pragma once

// The menu commands that open this subsystem's screens, installed on the main form by the program's
// composition, and the opener of the stock card that other screens use.

#include <QString>
#include <functional>
#include <optional>

#include "stock/finder.h"
#include "stock/forms/finder_request.h"
#include "stock/forms/purchase_order.h"
#include "stock/movement_report.h"
#include "stock/variant.h"
#include "stock/variant_picker.h"

#include <QtGlobal>

class QWidget;
class Tmenu_F;

namespace stock {

void installStockScreens(Tmenu_F& menu);

// Opens the stock card modally on the card current in Data.stok (openers position it first), with
// every screen the card reaches that the program offers.
// True when the card's "&Yeni S.Hrkt." closed it asking the movement form that opened it for a
// new movement.
bool openStockCard(QWidget* parent = nullptr);
// The stock card opened by the stock finder's new-stock button: it starts a new card; the key of
// the card posted on it (0: none), for the finder to choose.
qint64 openNewCardForFinder(QWidget* parent = nullptr);
// The stock finder, shown modally; its choice: whether a card was chosen (the current row of
// Data.stok_2) and whether its return box was ticked.
StockPick runStockFinder(QWidget* parent = nullptr, FinderRequest request = {});
// The finder's scanner entry for a barcode panel: the scanned text chooses its card without a window
// (only the notices show); the pick, with the weighed quantity and the variant the barcode names.
StockPick runStockScanner(const QString& scannedText, QWidget* parent = nullptr, FinderRequest request = {});
// The variant picker on the card current in Data.stok; the chosen variant, or nothing.
// `productionRow`: the row of a waiting production screen that takes it.
std::optional<Variant> runVariantPicker(QWidget* parent = nullptr, ProductionRow productionRow = ProductionRow::Part);
// The variant picker for a single barcode label: the label choice taken at TAMAM, none at İPTAL.
std::optional<LabelVariant> runLabelVariantPicker(QWidget* parent = nullptr);
// The stock transfer screen (its stock through the finder, its sides through the variant picker);
// true when a transfer was made (Data.stok_2 then stands on the transferred card).
bool openTransfer(QWidget* parent = nullptr);
// The stock movement report: all movements, or one stock's as the opening says.
void openMovementReport(QWidget* parent = nullptr, const MovementReportOpening& opening = {});
// The movement report opened from the variant picker on its stock and variant: the variant of the
// movement whose hand-back button closed it, none otherwise.
std::optional<Variant> openMovementReportForVariant(const PickerMovements& request, QWidget* parent = nullptr);
// The grouped report's rows per stock (sg_hrkt) as a purchase invoice of `supplier`: the purchase
// screen, opened for an order, builds, saves and closes. The saved invoice's key, or -1 when none
// was saved.
qint64 purchaseInvoiceFromGroupedRows(qint64 supplier);
// The cards marked for ordering among the stock list's rows as a purchase invoice of `firm`: the
// purchase screen, opened for an order, builds, saves and closes. The saved invoice's key, or -1.
qint64 purchaseOrderOfMarkedCards(qint64 firm);
// The opener of the purchase screen for an order, as the main menu's purchase invoice item opens it
// (installed by the invoice screens; none: no order is made): the key of the invoice the screen
// built and saved for the order, or -1 when none was saved.
void setPurchaseOrderOpener(std::function<qint64(const PurchaseOrder& order)> opener);
// Opens the stock movement form on the card current in Data.stok; `newMovement`: opened by the
// card's "&Yeni S.Hrkt.", it starts a new movement.
void openMovementForm(QWidget* parent = nullptr, bool newMovement = false);
// The opener of the bill-of-materials editor that the stock card's "Üretiminde Kullanılacak
// Malzemeler" runs on its current card (installed by the production screens; none: the button
// stays disabled).
void setBillOfMaterialsOpener(std::function<void(QWidget* parent)> opener);
// The shelf label of the current card that "Ürün Raf &Etiketi" prints (installed by the design
// screens; none: the button stays disabled).
void setShelfLabelPrinter(std::function<void()> printer);
// The label of one stock that the card's "&Barkod Yazdır" writes and shows on the label card
// (installed by the label screens; none: the button stays disabled).
void setSingleLabelPrinter(std::function<void(double stockNo, QWidget* parent)> printer);

} // namespace stock
