/*
 * Checks that the running test program's path splits into folder and name, and that dotted version
 * text is packed into two 32-bit words, first on a table of texts and then on the build's own
 * version.
 */
#include "AppPathUtils.h"
#include "BuildVersion.h"
#include "WinBase.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(AppPathUtils, LocatesTheRunningProgram)
{
    const CAtlString path = CAppPathUtils::GetAppPath();
    const CAtlString folder = CAppPathUtils::GetAppDirectory();
    const CAtlString name = CAppPathUtils::GetAppName();
    EXPECT_EQ(QString(name), QString("platform_tests"));
    EXPECT_EQ(QString(CAppPathUtils::GetAppNameMinusExtension()), QString("platform_tests"));
    EXPECT_EQ(QString(folder) + "/" + QString(name), QString(path));
    EXPECT_TRUE(QString(folder).startsWith('/'));
    EXPECT_TRUE(PathIsExe(path));
    EXPECT_TRUE(PathIsDirectory(folder));
}

struct VersionCase
{
    const char* text;
    DWORD high;
    DWORD low;
};

TEST(AppPathUtils, VersionNumberPacksIntoTwoWords)
{
    const VersionCase cases[] = {
        {"2.4.300.1", 0x00020004u, 0x012C0001u},
        {"2.4.5", 0x00020004u, 0x00050000u},
        {"7", 0x00070000u, 0},
        {"", 0, 0},
        {"x.1.2.3", 0, 0},
        {"1.70000.2.3", 0x00011170u, 0x00020003u},
    };
    for (const VersionCase& c : cases) {
        // Starting at 99 shows that the zeros expected for empty text are really written.
        DWORD high = 99, low = 99;
        CAppPathUtils::ParseVersionNumber(c.text, high, low);
        EXPECT_EQ(high, c.high) << c.text;
        EXPECT_EQ(low, c.low) << c.text;
    }
}

TEST(AppPathUtils, VersionOfTheBuild)
{
    EXPECT_STREQ(buildVersionNumber(), FOLIOSET_BUILD_VERSION);
    DWORD high = 0, low = 0;
    CAppPathUtils::GetAppVersion(high, low);
    // Different start values keep two calls that write nothing from comparing equal.
    DWORD expectedHigh = 1, expectedLow = 1;
    CAppPathUtils::ParseVersionNumber(FOLIOSET_BUILD_VERSION, expectedHigh, expectedLow);
    EXPECT_EQ(high, expectedHigh);
    EXPECT_EQ(low, expectedLow);
    EXPECT_EQ(QString(CAppPathUtils::GetAppVersionString()), QString(FOLIOSET_BUILD_VERSION));
}

} // namespace
