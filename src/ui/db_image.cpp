/*
 * Two read-only labels show one field of the current record, as a picture loaded from the path it
 * holds or as text. A FieldLink's reload signal runs loadValue, which fetches the field again.
 * Without a field both go blank.
 */
#include "ui/db_image.h"

#include <QFileInfo>
#include <QPixmap>

#include "db/field.h"

namespace ui {

DbImage::DbImage(QWidget* parent) : QLabel(parent)
{
    connect(&link_, &FieldLink::reload, this, &DbImage::loadValue);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void DbImage::bind(db::DataSource* source, const QString& fieldName)
{
    link_.setFieldName(fieldName);
    link_.setDataSource(source);
}

void DbImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    setScaledContents(stretch);
}

void DbImage::setCentered(bool centered)
{
    centered_ = centered;
    setAlignment(centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void DbImage::showPath(const QString& path)
{
    path_ = path;
    QPixmap picture;
    // A folder fails this test too; the pixmap stays null and the previous picture is cleared.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        picture.load(path);
    if (picture.isNull())
        clear();
    else
        setPixmap(picture);
}

bool DbImage::hasPicture() const
{
    return !pixmap().isNull();
}

void DbImage::loadValue()
{
    const db::Field* f = link_.field();
    showPath(f ? f->asString() : QString());
}

DbLabel::DbLabel(QWidget* parent) : QLabel(parent)
{
    // By default QLabel guesses the format, and a value containing markup would be rendered
    // instead of shown as stored.
    setTextFormat(Qt::PlainText);
    connect(&link_, &FieldLink::reload, this, &DbLabel::loadValue);
}

void DbLabel::bind(db::DataSource* source, const QString& fieldName)
{
    link_.setFieldName(fieldName);
    link_.setDataSource(source);
}

void DbLabel::loadValue()
{
    const db::Field* f = link_.field();
    setText(f ? f->displayText() : QString());
}

} // namespace ui
