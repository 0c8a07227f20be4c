/*
 * Parses INI text into an ordered list of sections, each with an ordered list of key and value
 * pairs, and writes the file back from that list. Lookups and changes go through find, ignore case
 * and stop at the first match, so a repeated section or key is kept and saved but its later copies
 * are not reached. Comments, blank lines and lines without "=" are not stored.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "platform/text_encoding.h"

namespace platform {

bool IniFile::load(const QString& path)
{
    // Cleared before anything can fail, so values from an earlier load do not survive a missing or
    // unreadable file.
    sections_.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = decodeUtf8OrWindows1254(file.readAll());
    Section* current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections_.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            // Points into the vector and would dangle once the vector grows; it is set anew right
            // after each push_back.
            current = &sections_.back();
            continue;
        }
        // Only the first "=" splits the line: "a = b=c" gives key "a" and value "b=c". Entries
        // before the first section header are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !current)
            continue;
        current->entries.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return true;
}

bool IniFile::save(const QString& path) const
{
    QString text;
    for (const Section& s : sections_) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& [key, value] : s.entries)
            text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit. A failed write
    // makes commit return false, so its result covers both steps and the old file stays in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    for (const Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    if (const Section* s = find(section)) {
        for (const auto& [k, v] : s->entries) {
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        }
    }
    return fallback;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    if (const Section* s = find(section)) {
        for (const auto& entry : s->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // The cast is valid because this method is not const, so the section found belongs to a
    // modifiable object.
    Section* target = const_cast<Section*>(find(section));
    if (!target) {
        sections_.push_back({section, {}});
        target = &sections_.back();
    }
    for (auto& [k, v] : target->entries) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            // Replaced in place, which keeps the entry's position and the key's existing spelling.
            v = value;
            return;
        }
    }
    target->entries.emplace_back(key, value);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

} // namespace platform
