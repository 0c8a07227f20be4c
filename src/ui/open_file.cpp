
/*
 * Hands a path or an address to the platform's file opener and, when that reports failure, shows a
 * warning before returning false.
 */
#include <QDir>
#include <QUrl>

#include "platform/file_opener.h"
#include "ui/messages.h"
#include "ui/open_file.h"

namespace ui {

QString noProgramText(const QString& path)
{
    return QStringLiteral("\"%1\" açılamadı: bilgisayarınızda onu açacak bir program bulunamadı. Lütfen bu tür "
                          "dosyaları açan bir program kurunuz.")
        .arg(QDir::toNativeSeparators(path));
}

bool openWithDesktop(const QString& path)
{
    // fromLocalFile() treats the text as a path, so a "#" in a file name stays part of the name
    // instead of starting a URL fragment.
    if (platform::fileOpener().open(QUrl::fromLocalFile(path)))
        return true;
    messages().warning(QStringLiteral("Uyarı"), noProgramText(path));
    return false;
}

bool openWithDesktop(const QUrl& address)
{
    if (platform::fileOpener().open(address))
        return true;
    messages().warning(QStringLiteral("Uyarı"),
                       noProgramText(address.isLocalFile() ? address.toLocalFile() : address.toString()));
    return false;
}

} // namespace ui
