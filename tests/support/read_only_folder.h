#pragma once

// Makes a folder read-only for everybody, root included, for the object's life: a read-only bind
// mount over it. ok() is false when the machine does not allow one (the test is then skipped).

#include <QString>

namespace kvtest {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool ok() const { return readOnly_; }

private:
    QString folder_;
    bool mounted_ = false;
    bool readOnly_ = false;
};

} // namespace kvtest
