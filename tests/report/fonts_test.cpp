/*
 * Checks the mapping from the font names in layouts to installed families, first as plain name
 * substitution and then on real fonts, where the family Qt resolves must be the substitute.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "report/fonts.h"

TEST(Fonts, LayoutFontsMapToMetricCompatibleInstalledFonts)
{
    // Lookup ignores case, and an empty name still gets a family.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Comic Sans MS", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (const auto& [layout, installed] : cases)
        EXPECT_EQ(report::substituteFamily(QString::fromLatin1(layout)), QString::fromLatin1(installed)) << layout;
}

TEST(Fonts, TheSubstitutesAreInstalledAndUsed)
{
    const QStringList families = QFontDatabase::families();
    // A missing family ends the test here, since the checks below would then fail without telling
    // why.
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"}) {
        ASSERT_TRUE(families.contains(QString::fromLatin1(family)))
            << family << " is missing (scripts/install-deps installs fonts-liberation2 and fonts-dejavu-core)";
    }
    for (const char* layout : {"Arial", "Times New Roman", "Tahoma", "Courier New"}) {
        const QFont font = report::makeFont({QString::fromLatin1(layout), 8, true});
        // QFontInfo reports the font really in use, so a silent replacement by Qt would show here.
        EXPECT_EQ(QFontInfo(font).family(), report::substituteFamily(QString::fromLatin1(layout))) << layout;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 8);
        EXPECT_TRUE(font.bold());
    }
}
