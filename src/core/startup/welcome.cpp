/*
 * Asks whether the user wants to watch the training video, then either hands the address built
 * here to the desktop or says where the video is found later.
 */
#include "core/startup/welcome.h"

#include <QUrl>

#include "core/helpers/maker_contact.h"
#include "ui/messages.h"
#include "ui/open_file.h"

namespace core {

QString trainingVideoAddress()
{
    // makerWebAddress has to give a bare host, since the scheme is put before it and a path with
    // its own slash after it.
    return QStringLiteral("https://") + core::makerWebAddress() + QStringLiteral("/vorkantis_egitim_videolari.html");
}

void askWelcomeQuestion()
{
    ui::Messages& boxes = ui::messages();
    const ui::Answer answer =
        boxes.show({QStringLiteral("HOŞGELDİNİZ.!"),
                    QStringLiteral("Programı kısa sürede verimli kullanabilmeniz için hazırlanan ÜCRETSİZ kullanım "
                                   "eğitimi videosunu izlemek ister misiniz?"),
                    ui::Icon::Question, ui::Buttons::YesNo});
    if (answer == ui::Answer::Yes) {
        ui::openWithDesktop(QUrl(trainingVideoAddress()));
        return;
    }
    // Reached for any answer other than Yes, not just for an explicit No.
    boxes.information(QStringLiteral("Bilgi"),
                      QStringLiteral("İhtiyaç Duymanız Halinde, Ana Menüdeki Video İkonuna "
                                     "Tıklayıp \r\rProfesyonel Kullanım Eğitimini "
                                     "İzleyebilirsiniz."));
}

} // namespace core
