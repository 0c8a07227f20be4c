#pragma once

// db::Query: one SQL statement with bound parameters against a folder's database. open() runs a
// SELECT and holds its result rows as a read-only dataset (first/next/eof, fieldByName, grids);
// exec() runs a statement that changes data and reports the rows affected and the last inserted
// rowid. Parameters are positional (?, ?NNN, bound in order) or named (:name, @name, $name).
// Values are always bound, never written into the SQL text.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "db/database.h"
#include "db/dataset.h"

namespace db {

class Query : public DataSet {
    Q_OBJECT

public:
    explicit Query(const QString& name = {}, QObject* parent = nullptr);
    Query(const Database& database, const QString& sql, const QString& name = {}, QObject* parent = nullptr);
    ~Query() override;

    void setDatabase(const Database& database); // closes the query
    const Database& database() const { return database_; }
    void setSql(const QString& sql); // closes the query and forgets the bound values
    const QString& sql() const { return sql_; }

    // Positional values in order (1st '?', 2nd '?', ...), or by name (":KODU" or "KODU").
    void addBindValue(const QVariant& value);
    void bindValue(int position, const QVariant& value); // 0-based
    void bindValue(const QString& name, const QVariant& value);
    void clearBindings();

    void open() override;
    void close() override;
    // Runs the statement; returns the rows it changed.
    qint64 exec();
    qint64 rowsAffected() const { return rowsAffected_; }
    qint64 lastInsertId() const { return lastInsertId_; }

    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    int moveBy(int distance) override;
    bool isEmpty() override;
    int recordCount() override;
    int recNo() override;
    void moveTo(int recNo) override;
    QVariant valueAt(int recNo, int fieldIndex) override;

    std::function<void(Query&)> afterOpen, afterScroll;

protected:
    QVariant readField(const Field& field) const override;
    const detail::Value* storedValue(const Field& field) const override;
    void writeField(Field& field, detail::Value value) override;

private:
    void bindParameters(class QueryStatement& statement) const;

    Database database_;
    QString sql_;
    QVariantList positional_;
    QHash<QString, QVariant> named_;
    std::vector<std::vector<detail::Value>> rows_;
    int current_ = -1;
    qint64 rowsAffected_ = 0;
    qint64 lastInsertId_ = 0;
};

} // namespace db
