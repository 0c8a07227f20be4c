// The two kinds' saved tables in the composed program: the save engine posts each write of
// fatura, f_hrkt, uretim and u_hrkt by the kind's calls, so another installer's handlers on those
// tables' write events replace nothing of a document's life; and a write the program makes for the
// user is let through by the permit it holds on the view it writes, never by a user's right it does
// not have, while the same write without its permit is refused.

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "../invoices/invoice_fixture.h"
#include "../production/production_fixture.h"
#include "core/rights/rights.h"
#include "core/rights/rights_table.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "invoices/invoice_editor.h"

namespace kvtest {
namespace {

// Puts a foreign handler on every write event of the tables (after insert, edit, post, cancel and
// delete), replacing whatever the program installed there, for the scope; counts what it heard.
class ForeignWriteEvents {
public:
    explicit ForeignWriteEvents(std::vector<db::Table*> tables) : tables_(std::move(tables))
    {
        for (db::Table* t : tables_) {
            saved_.push_back({t->afterInsert, t->afterEdit, t->afterPost, t->afterCancel, t->afterDelete});
            for (auto* event : events(*t))
                *event = [this](db::Table&) { ++heard; };
        }
    }
    ~ForeignWriteEvents()
    {
        for (std::size_t i = 0; i < tables_.size(); ++i) {
            auto ev = events(*tables_[i]);
            for (std::size_t e = 0; e < ev.size(); ++e)
                *ev[e] = saved_[i][e];
        }
    }
    ForeignWriteEvents(const ForeignWriteEvents&) = delete;
    ForeignWriteEvents& operator=(const ForeignWriteEvents&) = delete;

    int heard = 0;

private:
    using Event = std::function<void(db::Table&)>;
    static std::vector<Event*> events(db::Table& t)
    {
        return {&t.afterInsert, &t.afterEdit, &t.afterPost, &t.afterCancel, &t.afterDelete};
    }
    std::vector<db::Table*> tables_;
    std::vector<std::vector<Event>> saved_;
};

class SavedInvoiceTables : public InvoiceTest {
protected:
    SavedInvoiceTables() : editor(data()) { }

    db::Table& buffer() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }

    void typeLine(double stokno, const QString& name, double quantity, double price)
    {
        typeAndPostLine(editor, stokno, name, quantity, price);
    }
    // A sales invoice of `quantity` × Vida at 59 (VAT included) for the account, saved through the
    // engine as the screen's F2 saves it.
    double saveThroughEngine(double account, double vida, double quantity)
    {
        EXPECT_TRUE(editor.startNew());
        putAccount(account);
        typeLine(vida, "Vida", quantity, 59);
        EXPECT_TRUE(editor.save());
        return scalar("SELECT MAX(AUTO_FATNO) FROM fatura");
    }
    double balance(double carino)
    {
        const double b = scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {carino});
        return std::isnan(b) ? 0 : b;
    }
    double onHand(double stokno)
    {
        const double q = scalar("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = ?", {stokno});
        return std::isnan(q) ? 0 : q;
    }
    // The quantity of the invoice line's stock movement and the amount of its account movement.
    double movedQuantity(double fatno)
    {
        return scalar("SELECT TOTAL(MIKTAR) FROM s_hrkt WHERE ISLENDIGI_YER = 'F' AND FAT_HAREKETIYSE_AUTO_FHNO IN "
                      "(SELECT AUTO_FHNO FROM f_hrkt WHERE FATNO = ?)",
                      {fatno});
    }
    double chargedAmount(double fatno)
    {
        return scalar("SELECT TOTAL(KPB_TUTAR) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F' "
                      "AND TUTAR_TUR = 1",
                      {fatno});
    }

    InvoiceScreenShown salesScreen{invoices::Side::Sales};
    invoices::InvoiceEditor editor;
};

// A sales invoice's whole life (saved, a line changed, deleted) with every write event of fatura
// and f_hrkt held by another installer: the line's stock movement and the account's movement are
// written, changed and removed as without it, and the balances follow.
TEST_F(SavedInvoiceTables, AnotherInstallerOnTheWriteEventsReplacesNoPosting)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    ForeignWriteEvents foreign({&data().fatura(), &data().f_hrkt()});

    const double fatno = saveThroughEngine(account, vida, 2);
    EXPECT_GT(foreign.heard, 0) << "the other installer's handlers ran";
    EXPECT_EQ(stockMovements(fatno), 1);
    EXPECT_DOUBLE_EQ(movedQuantity(fatno), 2);
    EXPECT_EQ(accountMovements(fatno, true), 1);
    EXPECT_DOUBLE_EQ(chargedAmount(fatno), 118);
    EXPECT_DOUBLE_EQ(balance(account), 118);
    EXPECT_DOUBLE_EQ(onHand(vida), -2);

    // The line changed: its movement and the account's follow.
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    ASSERT_TRUE(editor.editCurrent());
    ASSERT_TRUE(lines().locate("CINSI", {QStringLiteral("Vida")}));
    lines().edit();
    lines().fieldByName("MIKTAR").setAsFloat(3);
    lines().post();
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(stockMovements(fatno), 1);
    EXPECT_DOUBLE_EQ(movedQuantity(fatno), 3);
    EXPECT_DOUBLE_EQ(chargedAmount(fatno), 177);
    EXPECT_DOUBLE_EQ(balance(account), 177);
    EXPECT_DOUBLE_EQ(onHand(vida), -3);

    // Deleted: nothing it posted is left.
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    ASSERT_TRUE(editor.editCurrent());
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    ASSERT_TRUE(editor.remove());
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura") + count("SELECT COUNT(*) FROM f_hrkt"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt") + count("SELECT COUNT(*) FROM c_hrkt"), 0);
    EXPECT_DOUBLE_EQ(balance(account), 0);
    EXPECT_DOUBLE_EQ(onHand(vida), 0);
}

// A user who holds the invoice's rights but none of the saved lines' or the movements': the save
// and the delete write the lines and the movements with the permits the engine and the posting
// hold. The same writes made by the program without a permit on that view are refused by the
// table's check ("YETKİNİZ YOK!"), also while a permit is held on another view of the table or
// for another operation; with its permit the check lets the write through.
TEST_F(SavedInvoiceTables, AProgramWriteWithoutItsPermitIsRefused)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    const QStringList withheld = {"FH_E", "FH_D", "FH_S", "SH_E", "SH_D", "SH_S", "CH_E", "CH_D", "CH_S"};
    core::RightsScope rights([&](const QString& right) { return !withheld.contains(right); });

    const double fatno = saveThroughEngine(account, vida, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 1);
    EXPECT_EQ(stockMovements(fatno), 1);
    EXPECT_EQ(accountMovements(fatno, true), 1);

    // The views stand on the invoice's line and on its two movements.
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    db::Table& line = data().f_hrkt();
    db::Table& stockMovement = data().s_hrkt();
    db::Table& accountMovement = data().c_hrkt();
    ASSERT_TRUE(line.locate("FATNO", {fatno}));
    ASSERT_TRUE(stockMovement.locate(
        "AUTO_STOKHAREKETNO",
        {scalar("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND ISLENDIGI_YER = 'F'",
                {line.fieldByName("AUTO_FHNO").value()})}));
    ASSERT_TRUE(accountMovement.locate(
        "AUTO_CHAREKETNO",
        {scalar("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'", {fatno})}));

    using db::Write;
    const struct Case {
        const char* what;
        db::Table* view;
        Write operation;
        const char* right;   // the right the check asks without a permit
        db::Table* sibling;  // another view of the same table
    } cases[] = {
        {"a saved line's insert", &line, Write::Insert, "FH_E", &data().f_hrkt3()},
        {"a saved line's edit", &line, Write::Edit, "FH_D", &data().f_hrkt3()},
        {"a saved line's delete", &line, Write::Delete, "FH_S", &data().f_hrkt3()},
        {"a stock movement's insert", &stockMovement, Write::Insert, "SH_E", &data().s_hrkt_2()},
        {"a stock movement's edit", &stockMovement, Write::Edit, "SH_D", &data().s_hrkt_2()},
        {"a stock movement's delete", &stockMovement, Write::Delete, "SH_S", &data().s_hrkt_2()},
        {"an account movement's insert", &accountMovement, Write::Insert, "CH_E", &data().c_hrkt_2()},
        {"an account movement's edit", &accountMovement, Write::Edit, "CH_D", &data().c_hrkt_2()},
        {"an account movement's delete", &accountMovement, Write::Delete, "CH_S", &data().c_hrkt_2()},
    };
    enum class Held { None, OnAnotherView, OfAnotherOperation };
    const auto write = [](db::Table& view, Write operation) {
        switch (operation) {
        case Write::Insert: view.insert(); break;
        case Write::Edit: view.edit(); break;
        case Write::Delete: view.remove(db::DeleteQuestion::None); break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Write other = c.operation == Write::Edit ? Write::Insert : Write::Edit;
        for (const Held held : {Held::None, Held::OnAnotherView, Held::OfAnotherOperation}) {
            SCOPED_TRACE(held == Held::None ? "no permit"
                             : held == Held::OnAnotherView ? "a permit on another view"
                                                           : "a permit of another operation");
            std::optional<db::WritePermit> permit;
            if (held == Held::OnAnotherView)
                permit.emplace(*c.sibling, c.operation);
            else if (held == Held::OfAnotherOperation)
                permit.emplace(*c.view, other);
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YETKİNİZ YOK!"),
                                                  .text = core::rightRefusalText(QLatin1String(c.right))});
            EXPECT_THROW(write(*c.view, c.operation), db::Abort);
            EXPECT_EQ(c.view->state(), db::DataSetState::Browse);
        }
        if (c.operation != Write::Delete) {
            db::WritePermit permit(*c.view, c.operation);
            EXPECT_NO_THROW(write(*c.view, c.operation));
            EXPECT_TRUE(c.view->isEditing()) << "the check let the program's write through";
            c.view->cancel();
        }
        EXPECT_FALSE(c.view->permits(c.operation)) << "no permit outlives its scope";
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 1);
    EXPECT_EQ(stockMovements(fatno), 1);
    EXPECT_EQ(accountMovements(fatno, true), 1);

    // The engine's delete removes the lines and movements the user could not delete himself.
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    ASSERT_TRUE(editor.editCurrent());
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    ASSERT_TRUE(editor.remove());
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt") + count("SELECT COUNT(*) FROM s_hrkt")
                  + count("SELECT COUNT(*) FROM c_hrkt"),
              0);
}

class SavedProductionTables : public ProductionTest {
protected:
    SavedProductionTables()
    {
        product = addCard("Masa");
        legs = addCard("Ayak");
        top = addCard("Tabla");
        workshop = addAccount("Atölye Usta");
    }
    // Ten tables, two of them waste, of four legs and a top, made by the workshop at 5 each.
    Production tables() const
    {
        Production p;
        p.product = product;
        p.produced = 10;
        p.waste = 2;
        p.subcontractor = workshop;
        p.labour = 5;
        p.parts = {{legs, 4, 25}, {top, 1, 50}};
        return p;
    }
    double partQuantity(double urno)
    {
        return scalar("SELECT TOTAL(m.MIKTAR) FROM s_hrkt m JOIN u_hrkt r ON m.FAT_HAREKETIYSE_AUTO_FHNO = r.AUTO_UHNO "
                      "WHERE m.ISLENDIGI_YER = 'Ü' AND r.URNO = ?",
                      {urno});
    }

    double product = 0, legs = 0, top = 0, workshop = 0;
};

// A production's whole life with every write event of uretim and u_hrkt held by another
// installer: the product, waste, part and labour movements are written, changed and removed as
// without it, and the balances agree with the movements throughout.
TEST_F(SavedProductionTables, AnotherInstallerOnTheWriteEventsReplacesNoPosting)
{
    ForeignWriteEvents foreign({&data().uretim(), &data().u_hrkt()});

    const double urno = saveProduction(tables());
    EXPECT_GT(foreign.heard, 0) << "the other installer's handlers ran";
    EXPECT_EQ(productMovements(urno, false), 1);
    EXPECT_EQ(productMovements(urno, true), 1);
    EXPECT_EQ(partMovements(urno), 2);
    EXPECT_DOUBLE_EQ(partQuantity(urno), 5);
    EXPECT_EQ(labourMovements(urno), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_BIRIMMALIYET FROM uretim WHERE AUTO_URNO = ?", {urno}), 18.75);
    EXPECT_EQ(disagreements(), 0);

    editProduction(urno, [this](db::Table&, db::Table& rows) {
        ASSERT_TRUE(rows.locate("STOKNO", {legs}));
        rows.edit();
        rows.fieldByName("MIKTAR").setAsFloat(6);
        rows.post();
    });
    EXPECT_EQ(partMovements(urno), 2);
    EXPECT_DOUBLE_EQ(partQuantity(urno), 7);
    EXPECT_EQ(disagreements(), 0);

    deleteProduction(urno);
    EXPECT_EQ(productMovements(urno, false) + productMovements(urno, true) + partMovements(urno)
                  + labourMovements(urno),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim") + count("SELECT COUNT(*) FROM u_hrkt"), 0);
    EXPECT_EQ(disagreements(), 0);
}

} // namespace
} // namespace kvtest
