#pragma once

// Data-aware password edit over a field that keeps a password as a hash. The stored hash is never
// shown or edited: the edit is empty for a saved record, an empty edit leaves the stored password
// as it is, and only a typed text reaches the field (where the table's rule hashes it when the
// record is posted). While a typed password waits for the post, the edit keeps it (masked).

#include "ui/db_line_edit.h"

namespace ui {

class DbPasswordEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbPasswordEdit(QWidget* parent = nullptr);

protected:
    QString fieldText(const db::Field& field, bool editing) const override;
    void writeText(db::Field& field) override;
    void applyField(const db::Field* field) override;
};

} // namespace ui
