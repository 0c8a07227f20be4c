/*
 * Wires the design screens into the running program: services for the print commands, and menu
 * commands for the designers, the printer settings and the prints of one record. Nothing opens
 * while the wiring runs; it only stores lambdas, and the data module and the modal window in front
 * are looked up when a command is called. The printer settings and the offer to make a missing
 * design go back through menu.runItem, so they depend on the item names registered by the two
 * opener tables. The menu lambdas hold a reference to the menu, which must outlive them.
 */
#include "designs/forms/designs_screens.h"

#include <QApplication>
#include <QFileDialog>

#include "core/data/data_modules.h"
#include "accounts/forms/accounts_screens.h"
#include "core/forms/Menu_U.h"
#include "designs/design_kinds.h"
#include "designs/forms/f_c_dzyn_U.h"
#include "designs/forms/f_dzyn_U.h"
#include "designs/forms/p_ayar_U.h"
#include "designs/forms/single_band_designer.h"
#include "designs/document_renderer.h"
#include "designs/single_band.h"
#include "report/output.h"
#include "stock/forms/stock_screens.h"
#include "ui/start_folder.h"

namespace designs {

PrintServices programPrintServices()
{
    PrintServices services;
    // The modal window is asked for at the moment of the call, so the designer gets the dialog in
    // front as its parent; with none open the parent is null.
    services.openDesigner = [](int kind) {
        openDocumentDesigner(core::Data(), kind, QApplication::activeModalWidget());
    };
    services.chooseActiveDesign = [](int kind) {
        chooseActiveDesign(core::Data(), kind, QApplication::activeModalWidget());
    };
    services.pdfFolder = [](const QString& remembered) {
        return QFileDialog::getExistingDirectory(QApplication::activeModalWidget(),
                                                 QStringLiteral("PDF Dosyasının Kaydedileceği Klasörü Seçiniz"),
                                                 ui::startFolder(remembered));
    };
    return services;
}

void installDesignScreens(Tmenu_F& menu)
{
    const struct {
        const char* item;
        int kind;
    } openers[] = {{"FaturaDizayn1", kInvoice},
                   {"FaturaDizayn2", kInvoice},
                   {"rsaliyeDizayn1", kWaybill},
                   {"eklifFormuDizayn1", kQuote},
                   {"BilgiFisiDizayni", kInfoSheet}};
    // The kind is copied into the lambda because the table and `o` are gone once this function
    // returns; the menu is held by reference.
    for (const auto& o : openers)
        menu.setCommand(QLatin1String(o.item),
                        [&menu, kind = o.kind](const core::OpenRequest& request) {
                            openDocumentDesigner(core::Data(), kind, &menu, request.printerSettings);
                        });

    const struct {
        const char* item;
        int kind;
    } singleBand[] = {{"MakbuzDizayn1", kReceipt},
                      {"ediyeFiiDizayn1", kVoucher},
                      {"AdresEtiketDizayn1", kAddressLabel},
                      {"rnRafEtiketDizayn1", kShelfLabel}};
    for (const auto& o : singleBand)
        menu.setCommand(QLatin1String(o.item), [&menu, kind = o.kind](const core::OpenRequest& request) {
            // A modal window in front becomes the parent, else the menu; so a designer opened
            // while the printer settings are up belongs to that dialog.
            openSingleBandDesigner(core::Data(), kind,
                                   QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &menu,
                                   request.printerSettings);
        });

    // The printer settings open each designer through its menu item (and so its rights).
    menu.setCommand(QStringLiteral("YaziciAyarlari1"), [&menu] {
        Tp_ayar_F settings(
            core::Data(),
            [&menu](int kind) {
                // The names must match those registered above. A kind without a branch falls to
                // "FaturaDizayn2", one of the two invoice items. The flag passed to runItem
                // reaches the opener as request.printerSettings, which makes the designer show its
                // printer dialog at opening.
                const char* item = kind == kReceipt ? "MakbuzDizayn1"
                    : kind == kVoucher              ? "ediyeFiiDizayn1"
                    : kind == kAddressLabel         ? "AdresEtiketDizayn1"
                    : kind == kShelfLabel           ? "rnRafEtiketDizayn1"
                    : kind == kWaybill              ? "rsaliyeDizayn1"
                    : kind == kQuote                ? "eklifFormuDizayn1"
                    : kind == kInfoSheet            ? "BilgiFisiDizayni"
                                                    : "FaturaDizayn2";
                menu.runItem(QLatin1String(item), {.printerSettings = true});
            },
            &menu);
        settings.exec();
    });

    // The prints of one record: the receipt or voucher of the movement, the address label of the
    // account, the shelf label of the stock card. "Yes" to "… Dizaynınızı Yapmadınız." opens the
    // kind's designer through its menu item.
    auto print = [&menu](int kind) {
        // Anything but receipt, voucher and address label is taken as the shelf label, so a
        // further printed kind needs its own branch here.
        const char* item = kind == kReceipt ? "MakbuzDizayn1"
            : kind == kVoucher              ? "ediyeFiiDizayn1"
            : kind == kAddressLabel         ? "AdresEtiketDizayn1"
                                            : "rnRafEtiketDizayn1";
        printSingleBand(
            core::Data(), kind, [&menu, item](int) { menu.runItem(QLatin1String(item)); },
            [](DocumentReport& document) { report::preview(document.report, QApplication::activeModalWidget()); });
    };
    accounts::setReceiptPrinters([print](bool debit) { print(receiptKindOf(debit)); },
                                 [print] { print(kAddressLabel); });
    stock::setShelfLabelPrinter([print] { print(kShelfLabel); });
}

} // namespace designs
