#pragma once

// Where the data bands of a report take their rows from. A detail band walks its source from the
// first row to the end, in the source's order; a sub-detail walks the child source that the master's
// current row gives by name. Field texts are the fields' display texts, as the screens show them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;

    // The fields the report reads from this source (upper case), told before its rows are walked.
    // A source that reads rows from storage may read just these; any other field must still be
    // readable (hooks read what they like).
    virtual void willRead(const QStringList& fields);

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // The display text and the value of a field of the current row (empty at the end).
    virtual QString displayText(const QString& field) const = 0;
    virtual QVariant value(const QString& field) const = 0;

    // The rows that belong to the current row under the given name (lines of a document, variants
    // of a card); nullptr when there are none of that name.
    virtual RowSource* child(const QString& name);
};

// Rows held in memory: computed lists, totals, tests. Fields are found without regard to case.
class MemoryRowSource : public RowSource {
public:
    explicit MemoryRowSource(QStringList fields = {});

    const QStringList& fields() const { return fields_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // A row of display texts in field order; values default to the texts.
    void addRow(const QStringList& displayTexts, const QVariantList& values = {});
    // The child rows of a row (0-based) under a name; created empty on first use.
    MemoryRowSource& childOf(int row, const QString& name, const QStringList& fields);

    void first() override;
    void next() override;
    bool eof() const override;
    QString displayText(const QString& field) const override;
    QVariant value(const QString& field) const override;
    RowSource* child(const QString& name) override;

private:
    struct Row {
        QStringList texts;
        QVariantList values;
        QHash<QString, std::shared_ptr<MemoryRowSource>> children;
    };
    int column(const QString& field) const;

    QStringList fields_;
    std::vector<Row> rows_;
    int current_ = 0;
};

} // namespace report
