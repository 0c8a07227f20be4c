#pragma once

// A plain INI file kept in its own order: sections and keys as written, read tolerant of
// Windows-1254 and UTF-8, written as UTF-8. For the files the program shares with people and other
// programs in its data folders, where the exact text matters.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace platform {

class IniFile {
public:
    // Reads the file; a missing file gives an empty one. Returns false when it exists but cannot be read.
    bool load(const QString& path);
    // Writes the whole file as UTF-8; false on failure.
    bool save(const QString& path) const;

    QString value(const QString& section, const QString& key, const QString& fallback = QString()) const;
    bool contains(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList sections() const;

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };
    const Section* find(const QString& section) const;
    std::vector<Section> sections_;
};

} // namespace platform
