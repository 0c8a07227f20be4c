#pragma once

// A small data folder for the data-aware control tests: a card table with one field of every kind
// the controls bind to, and a code table of units.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "db/data_source.h"
#include "db/database.h"
#include "db/table.h"

namespace uitest {

class SampleData {
public:
    SampleData();

    // Adds a card row through the table (events and all).
    void addCard(const QString& code, const QString& name, double price = 0, bool active = false);
    // A fresh view on the card table, open.
    std::unique_ptr<db::Table> openCards();

    QTemporaryDir dir;
    db::Database database;
    std::unique_ptr<db::Table> cards;       // "kart", open
    std::unique_ptr<db::DataSource> source; // on cards
    std::unique_ptr<db::Table> units;       // "birim", open, three rows
};

// Shows a widget and makes its window the active one, so that focus and shortcuts work.
void showActive(QWidget& window);

} // namespace uitest
