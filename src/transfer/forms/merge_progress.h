#pragma once

// The window of a received transfer file's merge ("bilgiler çekiliyor..", with "İptal"). The file
// is read, decoded and parsed on a thread of its own while this window answers and the program
// handles its events; the merge's steps (its checks and writes, on the screen's thread, where the
// company's connection and the tables' rules live) then repaint it and let the program handle its
// events a few times a second. "İptal" stops the merge, which then rolls back whole.

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

#include "transfer/transfer_merge.h"

class QProgressDialog;
class QWidget;

namespace transfer {

class MergeProgress {
public:
    // `percent` is told the merge's progress (0..100) for the screen's own bar; may be empty.
    explicit MergeProgress(QWidget* owner, std::function<void(int percent)> percent = {});
    ~MergeProgress();
    MergeProgress(const MergeProgress&) = delete;
    MergeProgress& operator=(const MergeProgress&) = delete;

    // MergeOptions::runReading: runs `read` on a thread of its own and handles the program's
    // events until it ends; "İptal" tells the reading to stop, which it does within a few tens of
    // kilobytes. False when "İptal" was pressed meanwhile.
    bool runReading(const ReadingWork& read);
    // MergeOptions::step: false once "İptal" was pressed.
    bool step(int done, int total);
    // Closes the window (also done when the object goes).
    void close();

    QProgressDialog* window() const;

private:
    void open(int maximum);

    QWidget* owner_;
    std::function<void(int)> percent_;
    QPointer<QProgressDialog> window_;
    QElapsedTimer shown_;
};

} // namespace transfer
