/*
 * Keeps grid column layouts and single values per form in one INI file of the user. Keys have the
 * shape form/part/name, where the part is "grids" for column arrays and "values" for single
 * entries, so a grid and a value can share a name without clashing.
 */
#include "ui/layout_store.h"

#include <QCoreApplication>

namespace ui {

namespace {

// The organisation name is read at each call, so the application must set it before its first
// store is made; otherwise that store uses the fallback's file.
std::unique_ptr<QSettings> openSettings()
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("kalveros");
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation,
                                       QStringLiteral("formlar"));
}

// Group and key names are kept to one path level each: a '/' or '\' in a name would open
// another group.
QString safeName(const QString& name)
{
    // "a/b" becomes "a_b", so two names that differ only in these characters share one entry.
    QString out = name;
    out.replace(QLatin1Char('/'), QLatin1Char('_'));
    out.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return out;
}

} // namespace

LayoutStore::LayoutStore(const QString& formName) : form_(safeName(formName)), settings_(openSettings())
{
}

LayoutStore::~LayoutStore() = default;

QString LayoutStore::key(const QString& part, const QString& name) const
{
    // form_ was cleaned by the constructor and the part is a literal, so only the name needs it
    // here.
    return form_ + QLatin1Char('/') + part + QLatin1Char('/') + safeName(name);
}

std::vector<ColumnLayout> LayoutStore::columns(const QString& gridName) const
{
    std::vector<ColumnLayout> out;
    // A grid never saved gives a count of 0 and so an empty list.
    const int n = settings_->beginReadArray(key(QStringLiteral("grids"), gridName));
    for (int i = 0; i < n; ++i) {
        settings_->setArrayIndex(i);
        ColumnLayout c;
        c.field = settings_->value(QStringLiteral("field")).toString();
        c.title = settings_->value(QStringLiteral("title")).toString();
        c.width = settings_->value(QStringLiteral("width"), 0).toInt();
        c.visible = settings_->value(QStringLiteral("visible"), true).toBool();
        // An entry without a field name cannot be matched to a column and is dropped, so the
        // result may be shorter than the stored array.
        if (!c.field.isEmpty())
            out.push_back(std::move(c));
    }
    // Without this, later keys would be resolved inside the array.
    settings_->endArray();
    return out;
}

void LayoutStore::setColumns(const QString& gridName, const std::vector<ColumnLayout>& columns)
{
    const QString array = key(QStringLiteral("grids"), gridName);
    // Clears the old array first: saving 3 columns over 5 would otherwise leave the last two
    // entries in the file.
    settings_->remove(array);
    settings_->beginWriteArray(array, static_cast<int>(columns.size()));
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        settings_->setArrayIndex(i);
        const ColumnLayout& c = columns[static_cast<size_t>(i)];
        settings_->setValue(QStringLiteral("field"), c.field);
        settings_->setValue(QStringLiteral("title"), c.title);
        settings_->setValue(QStringLiteral("width"), c.width);
        settings_->setValue(QStringLiteral("visible"), c.visible);
    }
    settings_->endArray();
}

bool LayoutStore::contains(const QString& name) const
{
    return settings_->contains(key(QStringLiteral("values"), name));
}

QVariant LayoutStore::value(const QString& name, const QVariant& fallback) const
{
    return settings_->value(key(QStringLiteral("values"), name), fallback);
}

void LayoutStore::setValue(const QString& name, const QVariant& value)
{
    settings_->setValue(key(QStringLiteral("values"), name), value);
}

void LayoutStore::sync()
{
    settings_->sync();
}

QString LayoutStore::filePath()
{
    return openSettings()->fileName();
}

} // namespace ui
