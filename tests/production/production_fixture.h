#pragma once

// A company for the production rules: own currency "TL", standard VAT 18, documents following the
// buying rate, the currency USD with a rate, the default state words, the production tables open,
// and helpers to add stock cards and accounts and to enter, change and delete productions through
// the rules and the buffer engine, as the production screen will.

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <functional>
#include <vector>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "documents/edit_guards.h"
#include "stock/permissions.h"
#include "stock/variant.h"

namespace kvtest {

// The production's life by the calls the screen's commands make: a new production or the saved one
// current asked for, the buffers saved, cancelled, deleted (documents/edit_guards.h).
documents::OpenAnswer askProduction(core::TData& data, documents::DocumentMode asked);
void saveProductionBuffers(core::TData& data);
void cancelProductionBuffers(core::TData& data);
bool removeProductionBuffers(core::TData& data);

class ProductionTest : public ::testing::Test {
protected:
    ProductionTest();
    ~ProductionTest() override;

public:
    core::TData& data() { return program.data(); }
    db::Database database() { return program.companyDatabase(); }

    struct Card {
        QString name;
        double kpbAlis = 0;
        bool pricesIncludeVat = true;
        std::optional<double> aKdv = std::nullopt;
        QString currency = {};
        double dovizAlis = 0;
    };
    double addCard(const Card& card);
    double addCard(const QString& name) { return addCard(Card{name}); }
    double addAccount(const QString& title, const QString& usualCurrency = {});
    void setCompany(const char* field, const QVariant& value);
    void addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling);

    double scalar(const QString& sql, const QVariantList& values = {});
    int count(const QString& sql, const QVariantList& values = {}) { return int(scalar(sql, values)); }

    struct Part {
        double stokno = 0;
        double miktar = 1;
        double price = 0; // KPB_FIYATI
        double kdv = 18;
        double isk = 0;
        stock::Variant variant = {QStringLiteral("Depo1")};
    };
    struct Production {
        double product = 0;
        double produced = 10;
        double waste = 0;
        QString hesap = QStringLiteral("Tamamlandı");
        double subcontractor = 0;
        double labour = 0; // KPB_ISCILIK_FIYAT
        bool labourInCost = false;
        bool wasteExcluded = false; // LOGICAL10 "Fire Hariç"
        QString kdvMode = QStringLiteral("Dahil");
        QString depot = QStringLiteral("Depo1");
        QString scrapDepot = QStringLiteral("FR-Depo");
        std::vector<Part> parts = {};
    };

    // A new production entered in the buffers and saved ("Kaydet"). Returns its key.
    double saveProduction(const Production& production);
    // Opens a saved production in the buffers, lets `change` work on them, and saves.
    void editProduction(double urno, const std::function<void(db::Table& header, db::Table& rows)>& change);
    // Opens a saved production and deletes it from the buffer header (after the question).
    void deleteProduction(double urno);
    // Opens a saved production in the buffers (the rules' redirection of an edit).
    void openProduction(double urno);

    // Movements a production wrote: product and waste ("U"), parts ("Ü"), labour ("U" on accounts).
    int productMovements(double urno, bool waste);
    int partMovements(double urno);
    int labourMovements(double urno);

    // Variant rows and account balance rows that disagree with the sums of their movements.
    int disagreements();

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;

private:
    stock::RightCheck previousRights_;
};

} // namespace kvtest
