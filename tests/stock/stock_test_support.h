#pragma once

// A program folder with the stock rules installed, scripted message boxes and helpers to write
// cards and movements through the data module as every writer does.

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "core/data/data_modules.h"
#include "db/query.h"
#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "stock/permissions.h"
#include "stock/variant.h"

namespace kvtest {

struct Movement {
    bool out = false;
    double miktar = 1.0;
    stock::Variant variant = {};
    double kpbFiyati = 0.0;
    double birim2 = 0.0;
    bool scrap = false; // LOGICAL5
};

class StockTest : public ::testing::Test {
protected:
    StockTest();
    ~StockTest() override;

    core::TData& data() { return program.data(); }
    db::Database database() { return program.companyDatabase(); }

    // A card posted through Data.stok; Data.stok stands on it afterwards.
    double makeCard(const QString& name, bool negativeWarning = false);
    // A movement inserted and posted through Data.s_hrkt on the card.
    qint64 post(double stockNo, const Movement& m);
    void standOn(double stockNo);

    // The currency list and rate rows (written directly, as the currency screens would).
    void addCurrency(const QString& symbol);
    void addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling);

    double scalar(const QString& sql, const QVariantList& values = {});
    int balanceRowCount(double stockNo);
    // A column of the balance row of the variant (exact texts); NaN when there is none.
    double balance(double stockNo, const stock::Variant& variant, const char* column);
    double cardValue(double stockNo, const char* column);
    // Sets columns of a card in SQL, past the table rules ("A = ?, B = 1" with `values` for the
    // marks), then refreshes Data.stok.
    void updateCard(double stockNo, const QString& assignments, const QVariantList& values);

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;

private:
    stock::RightCheck previousRights_;
};

} // namespace kvtest
