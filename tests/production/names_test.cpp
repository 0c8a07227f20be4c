// The name rules of the production buffers: the scrap depot's prefixes, the offer to add a missing
// depot, and a partial production started from the values of its order.

#include "db/errors.h"
#include "platform/app_state.h"
#include "production/arithmetic.h"
#include "production/engine.h"
#include "production/production_flags.h"
#include "platform/scoped_value.h"
#include "production/rule_context.h"
#include "production_fixture.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

class ProductionNames : public ProductionTest {
protected:
    // The base fixture has already opened the tables these two calls write to, and the in-class
    // zeros are set before this body runs, so the keys stored here stay.
    ProductionNames()
    {
        product = addCard("Masa");
        workshop = addAccount("Atölye Usta");
    }

    // A failed ASSERT in here leaves only this helper, not the test that called it, so a test
    // would go on with no production in the buffers.
    void openNew()
    {
        EXPECT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
        ASSERT_TRUE(production::productionInBuffers(data()));
    }

    // Raised for the whole life of the test object. TEST_F builds a new object for each test, so
    // every test here runs its field rules as the production screen would.
    platform::ScopedValue<bool> screen{production::ruleContext().productionScreen, true};
    double product = 0, workshop = 0;
};

TEST_F(ProductionNames, AScrapDepotBeginsWithAScrapPrefix)
{
    openNew();
    // Assigning to this field runs the name rule at once, so each box has to be queued before the
    // assignment that raises it.
    db::Field& depot = data().u_tmp().fieldByName("DEPONO_FIRE");
    struct Case {
        const char* name;
        bool accepted;
    };
    // Letter case and the dotted İ both count: "FİRE Deposu" passes while "FIRE Deposu" does not,
    // and "FR-Yan" passes while "Fr-Depo" does not. A bare "FR" without its hyphen is refused as
    // well. The accepted names come first, which the emptiness check below relies on.
    const std::vector<Case> cases = {
        {"F-Depo", true},       {"FR-Yan", true},   {"FİRE Deposu", true}, {"FireDeposu", true}, {"fire1", true},
        {"FIRE Deposu", false}, {"Fr-Depo", false}, {"Depo1", false},      {"FR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Of the accepted names only this one is among the scrap depots the fixture puts in
        // c_grup, so it is the one that raises no question.
        const bool listed = name == QStringLiteral("FR-Yan");
        if (!c.accepted) {
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = QStringLiteral("Uyarı"), .text = production::scrapDepotNameText()});
            EXPECT_THROW(depot.setAsString(name), db::Abort);
            // The last accepted case left "fire1" in the field, so an empty value here shows that
            // a refusal clears the field instead of restoring the earlier name.
            EXPECT_TRUE(depot.asString().isEmpty());
            continue;
        }
        if (!listed)
            boxes->expectMessage(ui::Answer::No,
                                 {.title = QStringLiteral("Soru"),
                                  .text = QStringLiteral("Bu Fire Deposu Adı, Fire Deposu Kayıtlarında Mevcut Değil!\r"
                                                         "Şimdi Eklemek İster Misiniz?")});
        // Answering No declines only the new list entry; the typed name still stays in the field.
        depot.setAsString(name);
        EXPECT_EQ(depot.asString(), name);
    }
    // Yes adds the scrap depot to the name list.
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
    depot.setAsString(QStringLiteral("F-Yeni"));
    // LOGICAL5 = 1 is what tells a scrap depot from an ordinary one in c_grup, as in the rows the
    // fixture inserts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_grup WHERE ALPHA3 = 'F-Yeni' AND LOGICAL5 = 1"), 1);
    // A part row's scrap-named depot is not looked up in the depot list.
    ASSERT_TRUE(production::stogu_uretime_ekle(data(), product));
    // This name is in no list, yet no box is queued for it: the scrap prefix alone exempts it.
    data().uh_tmp().fieldByName("DEPONO").setAsString(QStringLiteral("FR-Başka"));
    boxes->expectMessage(ui::Answer::No,
                         {.text = QStringLiteral("Bu Depo Adı, Depo Tablonuzda Mevcut Değil!\rŞimdi "
                                                 "Eklemek İster Misiniz?")});
    data().uh_tmp().fieldByName("DEPONO").setAsString(QStringLiteral("Depo9"));
    EXPECT_EQ(data().uh_tmp().fieldByName("DEPONO").asString(), QStringLiteral("Depo9"));
    cancelProductionBuffers(data());
}

TEST_F(ProductionNames, APartialProductionStartsFromItsOrder)
{
    QVariantMap kept;
    // The map carries keys and labour values but no quantity, state or product name. Those are
    // checked below, so they have to come from the opening itself.
    kept.insert("UR_STOKAUTONO", product);
    kept.insert("DEPONO", "Depo1");
    kept.insert("FASONCU_AUTO_NO", workshop);
    kept.insert("FASON_URETIM", true);
    kept.insert("MALIYETE_ISCILIK_DAHIL", true);
    kept.insert("KPB_ISCILIK_FIYAT", 7.0);
    kept.insert("UR_EVRAKNO", "S-42");
    kept.insert("UR_ADI", "Masa siparişi");
    // Set before openNew, because the opening consumes it.
    production::ruleContext().partialFrom = kept;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Parçalı Üretim Yap")});
    openNew();
    EXPECT_FALSE(production::ruleContext().partialFrom) << "taken once";
    const db::Table& h = data().u_tmp();
    EXPECT_EQ(h.fieldByName("UR_STOKAUTONO").asFloat(), product);
    // Looked up from the card by its key; the map only had a different text under UR_ADI.
    EXPECT_EQ(h.fieldByName("UR_STOKCINSI").asString(), QStringLiteral("Masa"));
    EXPECT_EQ(h.fieldByName("UR_STOKMIKTARI").asFloat(), 1);
    EXPECT_EQ(h.fieldByName("FASONCU_AUTO_NO").asFloat(), workshop);
    // The trading title, a dash, then ADI, which addAccount sets to the first word of the title;
    // the trailing blank is part of the stored text.
    EXPECT_EQ(h.fieldByName("FASONCU_TIC_UNVAN").asString(), QStringLiteral("Atölye Usta - Atölye "));
    EXPECT_TRUE(h.fieldByName("MALIYETE_ISCILIK_DAHIL").asBoolean());
    EXPECT_EQ(h.fieldByName("KPB_ISCILIK_FIYAT").asFloat(), 7);
    // The unit price 7 times the default quantity of 1.
    EXPECT_EQ(h.fieldByName("KPB_ISCILIK_TUTAR").asFloat(), 7);
    EXPECT_EQ(h.fieldByName("UR_EVRAKNO").asString(), QStringLiteral("S-42"));
    EXPECT_EQ(h.fieldByName("HESAP").asString(), QStringLiteral("Tamamlandı"));
    cancelProductionBuffers(data());
}

TEST_F(ProductionNames, GroupsAndBillRowsAreDeletedOnlyAfterTheQuestion)
{
    db::Table& groups = data().u_grup();
    groups.append();
    groups.fieldByName("ADI").setAsString(QStringLiteral("Mobilya"));
    groups.post();
    const ui::Expect question{.title = QStringLiteral("Onayla"),
                              .text = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?")};
    // Cancel has to stop the deletion just as No does. The abort leaves the row in place, so the
    // same row is tried again on each pass.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Cancel}) {
        boxes->expectMessage(answer, question);
        EXPECT_THROW(groups.remove(), db::Abort);
    }
    boxes->expectMessage(ui::Answer::Yes, question);
    groups.remove();
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_grup"), 0);

    // A group typed on the production that the list lacks is offered for it.
    openNew();
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("Soru"),
                          .text = QStringLiteral("Bu Üretim Grubu, Üretim Grup Kayıtlarınızda Mevcut "
                                                 "Değil!\rŞimdi Eklemek İster Misiniz?")});
    data().u_tmp().fieldByName("UR_GRUBU").setAsString(QStringLiteral("Mobilya"));
    // The deletion above emptied the list, so the single row found here is the one added by
    // answering Yes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_grup WHERE ADI = 'Mobilya'"), 1);
    cancelProductionBuffers(data());
}

} // namespace
} // namespace kvtest
