#pragma once

// A picture whose file path is stored in a field (a logo, a photo). Shows the picture of the path
// in the current record, stretched to the control or centred; a blank path or a file that is
// missing or no picture gives an empty picture and the path is kept as it is. Read-only: a screen
// command writes a new path into the field and the picture follows.

#include <QLabel>

#include "ui/field_link.h"

namespace ui {

class DbImage : public QLabel {
    Q_OBJECT
public:
    explicit DbImage(QWidget* parent = nullptr);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }

    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }
    void setCentered(bool centered);
    bool centered() const { return centered_; }

    // Shows the picture of a path without a field.
    void showPath(const QString& path);
    const QString& path() const { return path_; }
    bool hasPicture() const;

public slots:
    void loadValue();

private:
    FieldLink link_;
    QString path_;
    bool stretch_ = false;
    bool centered_ = false;
};

// A read-only text of a field (its display text).
class DbLabel : public QLabel {
    Q_OBJECT
public:
    explicit DbLabel(QWidget* parent = nullptr);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }

public slots:
    void loadValue();

private:
    FieldLink link_;
};

} // namespace ui
