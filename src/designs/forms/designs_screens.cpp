#include "designs/forms/designs_screens.h"

#include <QApplication>
#include <QFileDialog>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "designs/design_kinds.h"
#include "designs/forms/f_c_dzyn_U.h"
#include "designs/forms/f_dzyn_U.h"

namespace designs {

PrintServices programPrintServices()
{
    PrintServices services;
    services.openDesigner = [](int kind) { openDocumentDesigner(core::Data(), kind, QApplication::activeModalWidget()); };
    services.chooseActiveDesign = [](int kind) { chooseActiveDesign(core::Data(), kind, QApplication::activeModalWidget()); };
    services.pdfFolder = [](const QString& remembered) {
        return QFileDialog::getExistingDirectory(QApplication::activeModalWidget(),
                                                 QStringLiteral("PDF Dosyasının Kaydedileceği Klasörü Seçiniz"), remembered);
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
    for (const auto& o : openers)
        menu.setCommand(QLatin1String(o.item), [&menu, kind = o.kind] { openDocumentDesigner(core::Data(), kind, &menu); });
}

} // namespace designs
