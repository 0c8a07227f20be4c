/*
 * Tests the shape of the date text the caller passes for today. When it is wrong, the user gets a
 * warning with instructions, a help page is opened on the desktop and false is returned; what
 * happens next is left to the caller.
 */
#include "core/startup/date_format_check.h"

#include <QUrl>

#include "core/helpers/maker_contact.h"
#include "ui/messages.h"
#include "ui/open_file.h"

namespace core {

namespace {

const QString kTitle = QStringLiteral("BİLGİSAYARINIZIN TARİH BİÇİMİ YANLIŞ AYARLANMIŞ !");

} // namespace

// Only the shape is tested: "31.12.2024" passes, "31/12/2024" fails at index 2 and "1.2.2024"
// fails by its length. The numbers are not checked, so "99.99.9999" passes too.
bool isProgramDateText(const QString& text)
{
    if (text.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        if (i == 2 || i == 5) {
            if (c != QLatin1Char('.'))
                return false;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString wrongDateFormatText(const QString& dateText)
{
    return kTitle + QStringLiteral(" ") + dateText + QStringLiteral(" Bugünün Tarih Biçimi Olarak Geliyor..")
        + QStringLiteral("\r\r(Yanlış Tarih Biçimi, Programı Kullanmanız Sırasında Hata Mesajı Almanıza Sebep "
                         "Olur.)\r\rLütfen programı kullanmaya başlamadan önce, Başlat -> Ayarlar ->Denetim "
                         "Masasından tarih biçimini değiştiriniz;\r- Kısa tarih biçimini gg.aa.yyyy olarak "
                         "seçiniz\r- Tarih ayırıcı olarak (.) nokta işaretini seçiniz\r\r\r")
        + QStringLiteral("Yardım İçin: http://") + makerWebAddress() + QStringLiteral(" Adresindeki")
        + QStringLiteral("\r  S.S.S (Sık Sorulan Sorular) Bölümünden Destek Alabilirsiniz.");
}

// The part after "#" is the fragment of the address, which lets the browser go straight to that
// section.
QString dateFormatHelpAddress()
{
    return QStringLiteral("http://") + makerWebAddress() + QStringLiteral("/?sayfa=sss#tarih_formati");
}

bool checkDateFormat(const QString& today)
{
    if (isProgramDateText(today))
        return true;
    ui::messages().warning(kTitle, wrongDateFormatText(today));
    ui::openWithDesktop(QUrl(dateFormatHelpAddress()));
    return false;
}

} // namespace core
