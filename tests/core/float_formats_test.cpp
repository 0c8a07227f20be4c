/*
 * Follows the decimal settings from the tables they are stored in to the display formats of the
 * fields. setUp() writes one set of settings, openTables() runs the walk that applies them, and
 * shown() reads a field's format back, so the three are called in that order. The last test then
 * changes the options in memory and reapplies the formats without a new walk.
 */
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "core/data/table_walk.h"
#include "core/settings/program_options.h"

namespace {

// The first three values live in i_ayar and integer9 in prg_ayar, while secondUnit is set just in
// the loaded options. The QVariant members can be empty, which an int could not express.
struct Settings {
    QVariant number12; // own-currency decimals
    QVariant number13; // foreign-currency decimals
    bool logical6;     // decimal quantities allowed
    QVariant integer9; // quantity decimals (program option)
    int secondUnit;    // ProgramOptions::secondUnitDecimals
};

struct Expected {
    const char* ownAmount;     // stok.KPB_ALIS (Tag 10)
    const char* foreignAmount; // stok.DOVIZ_ALIS (Tag 20)
    const char* quantity;      // stok.KALAN_MIKTAR (Tag 30)
    const char* secondUnit;    // stok.BIRIM2_KALAN_MIKTAR (Tag 40)
};

void write(db::Table& table, const char* field, const QVariant& value)
{
    // Several writes share one edit, since a table already in edit is left so; the caller posts.
    if (!table.isEditing())
        table.edit();
    table.fieldByName(QLatin1String(field)).setValue(value);
}

void setUp(kvtest::ProgramFolderFixture& program, const Settings& s)
{
    db::Table& settings = program.data().i_ayar();
    write(settings, "NUMBER12", s.number12);
    write(settings, "NUMBER13", s.number13);
    write(settings, "LOGICAL6", s.logical6);
    settings.post();
    db::Table& options = program.data2().prg_ayar();
    // The walk leaves prg_ayar closed, unlike i_ayar, so it is opened for the write and closed
    // again after it.
    options.open();
    write(options, "INTEGER9", s.integer9);
    options.post();
    options.close();
    // Starts from the options now in force, so that setting the whole record back changes nothing
    // but the second unit's decimals.
    core::ProgramOptions loaded = core::programOptions();
    loaded.secondUnitDecimals = s.secondUnit;
    core::setProgramOptions(loaded);
}

QString shown(kvtest::ProgramFolderFixture& program, const char* dataset, const char* field)
{
    return program.data().table(QLatin1String(dataset)).fieldByName(QLatin1String(field)).displayFormat();
}

} // namespace

TEST(FloatFormats, DecimalsFollowTheFieldTagAndTheSettings)
{
    struct Case {
        Settings settings;
        Expected expected;
    };
    const QVariant none;
    // Read a case as settings, then formats: in the second, 0, 4, 3 and 1 decimals give the own,
    // foreign, quantity and second-unit formats in turn.
    const std::vector<Case> cases = {
        {{2, 2, true, 2, 2}, {",0.00;-,0.00", ",0.00;-,0.00", ",0.00;-,0.00", ",0.00;-,0.00"}},
        // 0 to 4 give that many decimals, any other value two.
        {{0, 4, true, 3, 1}, {",0;-,0", ",0.0000;-,0.0000", ",0.000;-,0.000", ",0.0;-,0.0"}},
        {{5, -1, true, 1, 7}, {",0.00;-,0.00", ",0.00;-,0.00", ",0.0;-,0.0", ",0.00;-,0.00"}},
        // Decimal quantities off: every quantity is whole, whatever the options say.
        {{1, 3, false, 4, 4}, {",0.0;-,0.0", ",0.000;-,0.000", ",0;-,0", ",0;-,0"}},
        // A negative quantity option counts as two decimals, an empty one as none.
        {{2, 2, true, -3, 0}, {",0.00;-,0.00", ",0.00;-,0.00", ",0.00;-,0.00", ",0;-,0"}},
        {{2, 2, true, none, 0}, {",0.00;-,0.00", ",0.00;-,0.00", ",0;-,0", ",0;-,0"}},
    };
    // One folder serves all cases; setUp() writes all five settings each time, so nothing carries
    // over from the case before.
    kvtest::ProgramFolderFixture program;
    for (const Case& c : cases) {
        setUp(program, c.settings);
        program.openTables();
        SCOPED_TRACE(c.settings.number12.toString().toStdString() + "/" + c.settings.integer9.toString().toStdString());
        EXPECT_EQ(shown(program, "stok", "KPB_ALIS"), QLatin1String(c.expected.ownAmount));
        EXPECT_EQ(shown(program, "stok", "DOVIZ_ALIS"), QLatin1String(c.expected.foreignAmount));
        EXPECT_EQ(shown(program, "stok", "KALAN_MIKTAR"), QLatin1String(c.expected.quantity));
        EXPECT_EQ(shown(program, "stok", "BIRIM2_KALAN_MIKTAR"), QLatin1String(c.expected.secondUnit));
        // The same rule reaches every view and the calculated fields.
        EXPECT_EQ(shown(program, "stok_2", "KPB_ALIS"), QLatin1String(c.expected.ownAmount));
        EXPECT_EQ(shown(program, "cari", "TL_BAKIYESI"), QLatin1String(c.expected.ownAmount));
    }
}

TEST(FloatFormats, InvoiceTotalsAlwaysShowTwoDecimalsOnTheirOwnViews)
{
    kvtest::ProgramFolderFixture program;
    // Neither 0 nor 4 is two, so a total that followed the setting can be told from one fixed at
    // two decimals.
    for (int decimals : {0, 4}) {
        setUp(program, {decimals, 2, false, 0, 0});
        program.openTables();
        const QString edit = decimals == 0 ? QStringLiteral("0;-0") : QStringLiteral("0.0000;-0.0000");
        const QString display = decimals == 0 ? QStringLiteral(",0;-,0") : QStringLiteral(",0.0000;-,0.0000");
        for (const core::FixedTotal& total : core::kTwoDecimalTotals) {
            const db::Field& field =
                program.data().table(QLatin1String(total.dataset)).fieldByName(QLatin1String(total.field));
            EXPECT_EQ(field.displayFormat(), QStringLiteral(",0.00;-,0.00")) << total.dataset << "." << total.field;
        }
        // Their edit format follows the Tag; so do both formats on the other views and fields.
        EXPECT_EQ(program.data().fatura().fieldByName(QStringLiteral("KPB_GENTOP")).editFormat(), edit);
        EXPECT_EQ(shown(program, "fatura2", "KPB_GENTOP"), display);
        EXPECT_EQ(shown(program, "stok", "KPB_ALIS"), display);
    }
}

TEST(FloatFormats, ReapplyingUsesTheLoadedQuantityOptionAndKeepsFolders)
{
    kvtest::ProgramFolderFixture program;
    setUp(program, {2, 2, true, 0, 0});
    program.openTables();
    EXPECT_EQ(shown(program, "s_hrkt", "MIKTAR"), QStringLiteral(",0;-,0"));

    core::ProgramOptions loaded = core::programOptions();
    // Changed in memory alone: INTEGER9 in prg_ayar still holds 0, so three decimals below prove
    // that the loaded option is used.
    loaded.quantityDecimals = 3;
    core::setProgramOptions(loaded);
    // Closed beforehand to show that reapplying the formats does not open this view again.
    program.data().stok().close();
    core::ondalik_formatlarini_uygula(program.data(), program.data2());
    EXPECT_EQ(shown(program, "s_hrkt", "MIKTAR"), QStringLiteral(",0.000;-,0.000"));
    EXPECT_FALSE(program.data().stok().isActive());
    loaded.quantityDecimals = -1;
    core::setProgramOptions(loaded);
    core::ondalik_formatlarini_uygula(program.data(), program.data2());
    EXPECT_EQ(shown(program, "s_hrkt", "MIKTAR"), QStringLiteral(",0.00;-,0.00"));

    // With i_ayar closed it is opened in the company folder first.
    program.data().i_ayar().close();
    // The currency decimals are read from i_ayar, so unlike stok it cannot stay closed.
    core::ondalik_formatlarini_uygula(program.data(), program.data2());
    EXPECT_TRUE(program.data().i_ayar().isActive());
}
