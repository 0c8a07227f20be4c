#pragma once

// Stored form layouts: per form, the columns of its grids (order, width, title, visibility) and
// named values (a radio index, check-box states, column letters, a window geometry). Kept with
// QSettings in an INI file in the user's configuration folder ("formlar.ini" under the
// organisation's folder), one group per form. Reading happens when a screen is shown; writing
// only when the screen asks ("Rapor Şablonunu Kaydet", "Izgara Şablonunu Kaydet").
// Tests point the file elsewhere with QSettings::setPath(QSettings::IniFormat, UserScope, dir).

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace ui {

struct ColumnLayout {
    QString field; // the column's field name identifies it
    QString title;
    int width = 0;
    bool visible = true;

    bool operator==(const ColumnLayout&) const = default;
};

class LayoutStore {
public:
    explicit LayoutStore(const QString& formName);
    ~LayoutStore();
    LayoutStore(const LayoutStore&) = delete;
    LayoutStore& operator=(const LayoutStore&) = delete;

    const QString& formName() const { return form_; }

    // A grid's columns in display order; empty when nothing is stored for it.
    std::vector<ColumnLayout> columns(const QString& gridName) const;
    void setColumns(const QString& gridName, const std::vector<ColumnLayout>& columns);

    bool contains(const QString& name) const;
    QVariant value(const QString& name, const QVariant& fallback = QVariant()) const;
    void setValue(const QString& name, const QVariant& value);

    // Writes what was set to the file now (it is written at the latest when the store goes away).
    void sync();

    // The file the layouts are kept in.
    static QString filePath();

private:
    QString key(const QString& part, const QString& name) const;

    QString form_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace ui
