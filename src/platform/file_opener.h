#pragma once

// Handing a file or address to the desktop: the spreadsheet program for an exported sheet, the PDF
// viewer, the browser. The program goes through fileOpener(); tests install a recorder instead.

#include <QUrl>
#include <memory>

namespace platform {

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // False when the desktop refuses (no program for the file type).
    virtual bool open(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class DesktopOpener : public FileOpener {
public:
    bool open(const QUrl& url) override;
};

// The opener in use: the desktop's unless replaced.
FileOpener& fileOpener();

// Puts another opener in place for its lifetime (tests); the previous one comes back after.
class ScopedFileOpener {
public:
    explicit ScopedFileOpener(FileOpener& replacement);
    ~ScopedFileOpener();
    ScopedFileOpener(const ScopedFileOpener&) = delete;
    ScopedFileOpener& operator=(const ScopedFileOpener&) = delete;

private:
    FileOpener* previous_;
};

} // namespace platform
