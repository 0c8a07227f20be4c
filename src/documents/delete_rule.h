#pragma once

// The start of a saved document's delete rule, the same for every kind: the user needs the kind's
// delete right unless the program holds its delete permit on the view (db::WritePermit: the
// engine's own delete), and confirms the delete unless the delete asks no question
// (Table::remove(DeleteQuestion::None)). A refusal or any answer but "Yes" ends the delete with
// db::Abort.

#include <QString>

namespace db {
class Table;
}

namespace documents {

struct DeleteRule {
    QString right;    // the delete right ("F_S")
    QString question; // "Faturayı Silmek İstediğinizden Emin Misiniz?"
};

// `row` is the view whose delete runs (its beforeDelete calls this).
void confirmDelete(const db::Table& row, const DeleteRule& rule);

} // namespace documents
