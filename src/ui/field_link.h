#pragma once

// The link of a data-aware control to one field of the dataset behind a data source. It tells the
// control when to show the field again (the record moved, its values or the dataset's state
// changed, the source was re-pointed or switched off) and carries out the control's requests: put
// the dataset into edit on the first keystroke, write a value. A refused edit or write is
// reported with ui::reportError (a silent abort shows nothing) and answered with false.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "db/data_source.h"

namespace db {
class Field;
class Table;
} // namespace db

namespace ui {

// Runs an assignment to `field`. When it is refused after the value was stored (a handler of the
// change refused what followed from it, such as an amount too large for a quantity), the field's
// earlier value is assigned again, so that the handlers put back what follows from it: a refused
// value leaves the field as it was. The refusal is thrown on.
void assignOrKeep(db::Field& field, const std::function<void(db::Field&)>& assign);

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);
    ~FieldLink() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    // The dataset behind the source (also while the source is switched off).
    db::DataSet* dataSet() const;
    // The dataset when it is a table (only tables can be edited).
    db::Table* table() const;
    // The bound field while the source is active (enabled, pointed at an open dataset), else null.
    db::Field* field() const;
    bool isActive() const { return field() != nullptr; }
    bool isEditing() const;
    // The field can be changed through this link: active, a table, the field not read-only.
    bool canModify() const;

    // Puts the dataset into edit unless it is in edit or insert already; false when it cannot
    // be changed or the edit was refused.
    bool edit();
    // Runs an assignment to the field (by assignOrKeep); false when there is no field or the
    // assignment was refused. A refusal of the field's own value is told with `caption` (what the
    // user sees beside the control) when it gives one, else with the field's display label.
    bool write(const std::function<void(db::Field&)>& assign, const std::function<QString()>& caption = {});

signals:
    // Show the field's value (and its read-only state) again.
    void reload();

private:
    void connectSource();
    void disconnectSource();

    QPointer<db::DataSource> source_;
    QString fieldName_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace ui
