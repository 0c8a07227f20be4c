/*
 * Keeps one process-wide pointer to the opener in use, initially a static DesktopOpener; scoped
 * replacements save and restore it, so nested ones must end in reverse order.
 */
#include "platform/file_opener.h"

#include <QDesktopServices>

namespace platform {

namespace {

FileOpener*& current()
{
    static DesktopOpener desktop;
    static FileOpener* opener = &desktop;
    return opener;
}

} // namespace

bool DesktopOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

FileOpener& fileOpener()
{
    return *current();
}

ScopedFileOpener::ScopedFileOpener(FileOpener& replacement) : previous_(current())
{
    current() = &replacement;
}

ScopedFileOpener::~ScopedFileOpener()
{
    current() = previous_;
}

} // namespace platform
