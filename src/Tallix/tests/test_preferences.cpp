/*
 * Checks typed preference values and the service settings derived from them: address, log file
 * path, channel rating and poor signal threshold. Tests that touch stored values use the
 * PreferencesTest fixture, write a value and then ask the getter that depends on it. The signal
 * threshold is kept in static members after its first read, so it has to be reset between tests
 * and written before it is asked for.
 */
#include "preferences.h"

#include "../../../platform/tests/SettingsSandbox.h"

#include "Preference.h"
#include "orvelfileutils.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// The using-declaration above keeps the other overloads visible beside this one. The StringBuffer
// made here selects one of those, so the function does not call itself.
std::string Utf8(const CAtlString& s)
{
    return Utf8(StringBuffer(s));
}

// Uses UTC, not local time, to match the names the code under test builds. The ten characters and
// the terminator fit into the 16 bytes.
std::string TodayUtc()
{
    const time_t now = time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);
    char out[16];
    strftime(out, sizeof out, "%Y-%m-%d", &t);
    return out;
}

class PreferencesTest : public ::testing::Test
{
protected:
    // Puts the static cache back to "not read yet" with its default of 5. Without this, a
    // threshold read in one test would be returned in the next, whatever that test had stored.
    void SetUp() override
    {
        Preferences::Settings::m_bPoorSignalStrengthSet = false;
        Preferences::Settings::m_iPoorSignalStrength = 5;
    }

    // Constructed with the fixture, which googletest builds anew for each test, and therefore in
    // place before SetUp runs.
    SettingsSandbox sandbox;
};

} // namespace

TEST_F(PreferencesTest, TypedValuesRoundTripPerScope)
{
    const unsigned short* key = T(u"Software\\Orvel Technologies\\Tallix\\Test");
    // Nothing is stored yet, so the caller's default comes back; a null default for a text gives
    // the empty text.
    EXPECT_EQ(7, Preferences::ReadIntegerValue(true, Preferences::File, key, T(u"Number"), 7));
    EXPECT_EQ("fallback", Utf8(Preferences::ReadStringValue(true, Preferences::File, key, T(u"Text"),
                                                            T(u"fallback"))));
    EXPECT_EQ("", Utf8(Preferences::ReadStringValue(true, Preferences::File, key, T(u"Text"), nullptr)));

    EXPECT_TRUE(Preferences::WriteIntegerValue(true, Preferences::File, key, T(u"Number"), 42));
    EXPECT_TRUE(Preferences::WriteStringValue(false, Preferences::File, key, T(u"Text"), T(u"h\u00e9llo")));
    EXPECT_EQ(42, Preferences::ReadIntegerValue(true, Preferences::File, key, T(u"Number"), 7));
    // The first argument selects the scope. The 42 was written with true, so reading the same key
    // and name with false still gives the default 7.
    EXPECT_EQ(7, Preferences::ReadIntegerValue(false, Preferences::File, key, T(u"Number"), 7));
    EXPECT_EQ("h\xc3\xa9llo",
              Utf8(Preferences::ReadStringValue(false, Preferences::File, key, T(u"Text"), nullptr)));

    // A null value writes the empty text, which is then present.
    EXPECT_TRUE(Preferences::WriteStringValue(false, Preferences::File, key, T(u"Text"), nullptr));
    EXPECT_EQ("", Utf8(Preferences::ReadStringValue(false, Preferences::File, key, T(u"Text"), T(u"x"))));
}

TEST_F(PreferencesTest, SoftwareServiceUriFollowsAnnouncedPort)
{
    EXPECT_EQ("http://localhost:23456", Utf8(Preferences::SoftwareService::GetUri()));
    Preferences::WriteIntegerValue(true, Preferences::File, Preferences::SoftwareServicePath,
                                   Preferences::SoftwareService::CurrentBasePort, 31000);
    // The port is looked up again on each call: 23456 applies until a value is written, and the
    // next call already uses 31000.
    EXPECT_EQ("http://localhost:31000", Utf8(Preferences::SoftwareService::GetUri()));
}

TEST_F(PreferencesTest, LogFilePathFromInstallFolderOrSetting)
{
    // No install folder is stored, so the file name follows a bare slash.
    EXPECT_EQ("/TallixSoftwareService.history.xml",
              Utf8(Preferences::SoftwareService::GetLogFilePath().GetFilePathString()));

    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Tallix\\Install Information",
                          L"TallixPath", L"/opt/tallix");
    EXPECT_EQ("/opt/tallix/TallixSoftwareService.history.xml",
              Utf8(Preferences::SoftwareService::GetLogFilePath().GetFilePathString()));

    // The install folder is still stored at this point, which shows that HistoryFile wins over it.
    // Its value is the complete path; no file name is appended.
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Tallix", L"HistoryFile",
                          L"/var/log/history.xml");
    EXPECT_EQ("/var/log/history.xml", Utf8(Preferences::SoftwareService::GetLogFilePath().GetFilePathString()));
}

// Uses a suite name of its own because googletest does not allow TEST and TEST_F in the same
// suite.
TEST(PreferencesLogFile, NewLogFilePathCarriesTodaysDate)
{
    const std::string date = TodayUtc();
    struct Case {
        const wchar_t* path;
        std::string expected;
    } cases[] = {
        {L"/x/log.txt", "/x/log(" + date + ").txt"},
        {L"/x/y/history", "/x/y/history(" + date + ")"},
        {L"/log.txt", "/log(" + date + ").txt"},
        {L"log.txt", "log(" + date + ").txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected,
                  Utf8(Preferences::SoftwareService::GetNewLogFilePath(COrvelFilePath(c.path)).GetFilePathString()));
}

TEST(PreferencesHardware, ChannelEnergyRating)
{
    struct Case {
        const char16_t* reading;
        const char16_t* thresholds;
        int expected;
    } cases[] = {
        {u"30", u"1 25", 0}, {u"25", u"1 25", 0}, {u"10", u"1 25", 1}, {u"1", u"1 25", 1},
        {u"0", u"1 25", 2},  {u"", u"1 25", -1},  {u"5", u"25", -1},   {u"5", u"1 25 40", -1},
        {u"5", u"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Preferences::HardwareService::GetRfChEdRating(T(c.reading), T(c.thresholds)))
            << std::string(c.reading, c.reading + std::char_traits<char16_t>::length(c.reading));
    EXPECT_EQ(-1, Preferences::HardwareService::GetRfChEdRating(nullptr, T(u"1 25")));
}

TEST_F(PreferencesTest, PoorSignalStrengthDefaultsToFive)
{
    EXPECT_EQ(5, Preferences::Settings::GetPoorSignalStrength());
    // Read once: a later change is not seen.
    WritePreferenceInt(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Tallix\\Settings",
                       L"PoorSignalStrength", 12);
    EXPECT_EQ(5, Preferences::Settings::GetPoorSignalStrength());
}

TEST_F(PreferencesTest, PoorSignalStrengthFromMachineSetting)
{
    WritePreferenceInt(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Tallix\\Settings",
                       L"PoorSignalStrength", 12);
    // The write comes before the first read, so the stored 12 is found. This needs its own test,
    // since a threshold already read would hide it.
    EXPECT_EQ(12, Preferences::Settings::GetPoorSignalStrength());
}
