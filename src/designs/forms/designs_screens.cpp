#include "designs/forms/designs_screens.h"

#include <QApplication>
#include <QFileDialog>

#include "core/data/data_modules.h"
#include "designs/forms/f_c_dzyn_U.h"

namespace designs {

PrintServices programPrintServices()
{
    PrintServices services;
    services.chooseActiveDesign = [](int kind) { chooseActiveDesign(core::Data(), kind, QApplication::activeModalWidget()); };
    services.pdfFolder = [](const QString& remembered) {
        return QFileDialog::getExistingDirectory(QApplication::activeModalWidget(),
                                                 QStringLiteral("PDF Dosyasının Kaydedileceği Klasörü Seçiniz"), remembered);
    };
    return services;
}

} // namespace designs
