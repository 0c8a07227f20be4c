/*
 * Checks two functions that outside text passes before it becomes part of a path: one answers
 * whether the text is a UUID, the other joins a file name to a folder or returns no path. Each
 * test walks a table and traces the text of the case, so a failure names the input that caused it.
 */
#include <gtest/gtest.h>

#include "platform/outside_names.h"

// Values from outside the program that would become part of a path.

TEST(OutsideNames, OnlyAUuidIsAUuid)
{
    struct Case {
        const char* text;
        bool uuid;
    };
    // Accepted are 8-4-4-4-12 hexadecimal digits in either letter case, with nothing before or
    // after, not even a line break.
    const Case cases[] = {
        {"5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b", true},
        {"5B3E8A10-2C4D-4E6F-8A9B-0C1D2E3F4A5B", true},
        {"", false},
        {"5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5", false},         // one digit short
        {"5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5bb", false},       // one too many
        {"{5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b}", false},      // braces
        {"5b3e8a10-2c4d-4e6f-8a9b_0c1d2e3f4a5b", false},        // a wrong separator
        {"5b3e8a1g-2c4d-4e6f-8a9b-0c1d2e3f4a5b", false},        // not hexadecimal
        {"../../../../../../../../../../../../x", false},       // 36 characters of path
        {"5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5/", false},
        {"5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::isUuid(QString::fromUtf8(c.text)), c.uuid);
    }
}

TEST(OutsideNames, AFileNameNeverLeavesItsFolder)
{
    const QString folder = QStringLiteral("/veri/e_islemler");
    struct Case {
        const char* name;
        const char* path; // nullptr: refused
    };
    // Two dots are refused as a whole name or before a slash, but may begin an ordinary name such
    // as ..x. Separators of both kinds, a colon, a leading space and a line break are refused.
    const Case cases[] = {
        {"fatura.xml", "/veri/e_islemler/fatura.xml"},
        {"Şube Ödemesi.pdf", "/veri/e_islemler/Şube Ödemesi.pdf"},
        {"..x", "/veri/e_islemler/..x"},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"../tablolar.sqlite", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"C:x", nullptr},
        {"/etc/passwd", nullptr},
        {" bosluk", nullptr},
        {"satir\nsonu", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> path = platform::fileInFolder(folder, QString::fromUtf8(c.name));
        if (c.path)
            EXPECT_EQ(path, QString::fromUtf8(c.path));
        else
            EXPECT_FALSE(path.has_value());
    }
    // An empty folder gives no path, even for a good name.
    EXPECT_FALSE(platform::fileInFolder(QString(), QStringLiteral("a.xml")).has_value());
}
