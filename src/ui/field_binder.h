#pragma once

// Makes a screen's data-aware controls on the fields of one data source: each control is named
// after its field, bound to it and kept in the screen's table of controls under the field's name
// (the screen's `control(field)` then finds it).

#include <QHash>
#include <QString>
#include <utility>

class QWidget;

namespace db {
class DataSource;
}

namespace ui {

class FieldControl;

class FieldBinder {
public:
    FieldBinder(db::DataSource* source, QHash<QString, QWidget*>& controls) : source_(source), controls_(controls) { }

    // Binds a control made elsewhere; `widget` is `control`'s own widget.
    void bind(QWidget* widget, FieldControl& control, const QString& field);

    // A new control of type `Control` on `field`, made with `args` (a check box's caption).
    template <typename Control, typename... Args> Control* make(const QString& field, Args&&... args)
    {
        auto* control = new Control(std::forward<Args>(args)...);
        bind(control, *control, field);
        return control;
    }
    template <typename Control, typename... Args> Control* make(const char* field, Args&&... args)
    {
        return make<Control>(QString(QLatin1String(field)), std::forward<Args>(args)...);
    }

private:
    db::DataSource* source_;
    QHash<QString, QWidget*>& controls_;
};

} // namespace ui
