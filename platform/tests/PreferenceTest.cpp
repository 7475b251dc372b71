#include "Preference.h"
#include "SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace
{

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

class PreferenceTest : public ::testing::Test
{
protected:
    QString UserFile() const
    {
        return sandbox.UserDir() + QStringLiteral("/Orvel Technologies/Orvel Folioset.conf");
    }
    QString SystemFile() const
    {
        return sandbox.SystemDir() + QStringLiteral("/Orvel Technologies/Orvel Folioset.conf");
    }

    // The machine-wide file is made by the tests that need it.
    SettingsSandbox sandbox{QStringLiteral("Orvel Technologies"), QStringLiteral("Orvel Folioset"), false};
};

} // namespace

TEST(PreferenceSeparators, ConvertsAndTrims)
{
    struct Case
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"Software\\A\\B\\", L"Software/A/B"},
        {L"\\\\Software\\A", L"Software/A"},
        {L"/Software/A//", L"Software/A"},
        {L"Software\\\\A", L"Software//A"},
        {L"\\/\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.out, static_cast<const wchar_t*>(ConvertSeparators(CAtlString(c.in)))) << c.in;
}

TEST_F(PreferenceTest, MissingValueGivesDefaultAndStatusTwo)
{
    unsigned long status = 99;
    CAtlString text = GetPreferenceString(1, L"Software\\A\\B\\", L"X", L"fallback", &status);
    EXPECT_STREQ(L"fallback", static_cast<const wchar_t*>(text));
    EXPECT_EQ(2u, status);

    status = 99;
    EXPECT_EQ(42, GetPreferenceInt(1, L"Software\\A\\B", L"N", 42, &status));
    EXPECT_EQ(2u, status);
}

TEST_F(PreferenceTest, WriteReachesTheFileWithoutAnEventLoop)
{
    ASSERT_EQ(0u, WritePreferenceString(1, L"Software\\A\\B\\", L"X", L"h\u00e9llo"));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\A\\B", L"N", -17));

    // The Qt key is the converted path plus the value name.
    QSettings raw(UserFile(), QSettings::IniFormat);
    EXPECT_EQ(QStringLiteral("h\u00e9llo"), raw.value(QStringLiteral("Software/A/B/X")).toString());
    EXPECT_TRUE(ReadFile(UserFile()).contains("N=-17"));

    unsigned long status = 99;
    EXPECT_STREQ(L"h\u00e9llo",
                 static_cast<const wchar_t*>(GetPreferenceString(1, L"Software\\A\\B", L"X", L"", &status)));
    EXPECT_EQ(0u, status);
    EXPECT_EQ(-17, GetPreferenceInt(1, L"Software\\A\\B", L"N", 0, &status));
    EXPECT_EQ(0u, status);
}

TEST_F(PreferenceTest, IntReaderOfTextThatIsNoNumberGivesZero)
{
    ASSERT_EQ(0u, WritePreferenceString(1, L"Software\\A", L"N", L"abc"));
    unsigned long status = 99;
    EXPECT_EQ(0, GetPreferenceInt(1, L"Software\\A", L"N", 7, &status));
    EXPECT_EQ(0u, status);
}

// An administrator's settings reach every user of the machine: where the
// machine-wide settings may be written, the system scope writes there even
// before any file is, and another user, with no file of their own, reads
// what was written.
TEST_F(PreferenceTest, AMachineFolderThatMayBeWrittenTakesTheSystemScopeBeforeItHoldsAFile)
{
    struct Case
    {
        const char* machine;
        bool folder;       // the machine's settings folder is there
        bool organisation; // and the organisation's folder in it
    } cases[] = {
        {"no folder yet", false, false},
        {"an empty folder", true, false},
        {"the organisation's folder, empty", true, true},
    };
    const QString otherUser = sandbox.Root() + QStringLiteral("/other user");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.machine);
        QDir(sandbox.SystemDir()).removeRecursively();
        QDir(sandbox.UserDir()).removeRecursively();
        QDir(otherUser).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sandbox.UserDir()));
        if (c.folder)
        {
            ASSERT_TRUE(QDir().mkpath(sandbox.SystemDir()));
        }
        if (c.organisation)
        {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(SystemFile()).path()));
        }
        SettingsSandbox::PointAt(sandbox.UserDir(), sandbox.SystemDir());

        ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\A", L"X", L"written"));
        ASSERT_EQ(0u, WritePreferenceInt(0, L"Software\\A", L"N", 5));
        ASSERT_EQ(0u, WritePreferenceInt(0, L"Software\\A", L"gone", 1));
        ASSERT_EQ(0u, DeletePreference(0, L"Software\\A", L"gone"));
        ASSERT_EQ(0u, WritePreferenceInt(0, L"Software\\B\\C", L"gone", 1));
        ASSERT_EQ(0u, RecursivePreferenceDelete(0, L"Software\\B"));
        const QByteArray machine = ReadFile(SystemFile());
        EXPECT_TRUE(machine.contains("written")) << machine.constData();
        EXPECT_TRUE(machine.contains("N=5")) << machine.constData();
        EXPECT_FALSE(machine.contains("gone")) << machine.constData();
        EXPECT_FALSE(QFileInfo::exists(UserFile())) << "the writer's own file took it";

        // Another user, who has no settings of their own yet.
        SettingsSandbox::PointAt(otherUser, sandbox.SystemDir());
        for (int scope : {0, 1})
        {
            unsigned long status = 99;
            EXPECT_STREQ(L"written",
                         static_cast<const wchar_t*>(GetPreferenceString(scope, L"Software\\A", L"X", L"", &status)))
                << "scope " << scope;
            EXPECT_EQ(0u, status) << "scope " << scope;
            EXPECT_EQ(5, GetPreferenceInt(scope, L"Software\\A", L"N", 0, &status)) << "scope " << scope;
        }
        CAtlArray<CAtlString> names;
        ListPreferences(0, L"Software", names);
        EXPECT_EQ(1u, names.GetCount());
        EXPECT_STREQ(L"A", names.GetCount() > 0 ? static_cast<const wchar_t*>(names[0]) : L"");
    }
}

// A program that only reads the system scope, run by one who may write
// among the machine's settings, makes nothing there: no folder, no file.
TEST_F(PreferenceTest, ReadingTheSystemScopeMakesNothingAmongTheMachinesSettings)
{
    QDir(sandbox.SystemDir()).removeRecursively();
    ASSERT_TRUE(QFileInfo(sandbox.Root()).isWritable());
    unsigned long status = 99;
    EXPECT_STREQ(L"none", static_cast<const wchar_t*>(GetPreferenceString(0, L"Software\\A", L"X", L"none", &status)));
    EXPECT_EQ(2u, status);
    EXPECT_EQ(7, GetPreferenceInt(0, L"Software\\A", L"N", 7, &status));
    CAtlArray<CAtlString> names;
    ListPreferences(0, L"Software", names);
    EXPECT_EQ(0u, names.GetCount());
    delete CreateQSettingsObject(0);
    EXPECT_FALSE(QFileInfo::exists(sandbox.SystemDir())) << "nothing is made among the machine's settings";
}

// The machine-wide file an administrator put there holds the system scope.
TEST_F(PreferenceTest, ScopesUseTheirOwnFiles)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SystemFile()).path()));
    QFile machine(SystemFile());
    ASSERT_TRUE(machine.open(QIODevice::WriteOnly));
    machine.close();
    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\A", L"X", L"machine"));
    ASSERT_EQ(0u, WritePreferenceString(1, L"Software\\A", L"X", L"user"));
    EXPECT_TRUE(ReadFile(SystemFile()).contains("machine"));
    EXPECT_TRUE(ReadFile(UserFile()).contains("user"));
    EXPECT_STREQ(L"machine", static_cast<const wchar_t*>(GetPreferenceString(0, L"Software\\A", L"X", L"", nullptr)));
    EXPECT_STREQ(L"user", static_cast<const wchar_t*>(GetPreferenceString(1, L"Software\\A", L"X", L"", nullptr)));
}

TEST_F(PreferenceTest, UnwritableSystemScopeFallsBackToTheUserFile)
{
    // A system folder below a plain file can never be created, even by root.
    QFile blocker(sandbox.Root() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsSandbox::PointAt(sandbox.UserDir(), blocker.fileName() + QStringLiteral("/system"));

    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\A", L"X", L"landed"));
    EXPECT_TRUE(ReadFile(UserFile()).contains("landed"));
    unsigned long status = 99;
    EXPECT_STREQ(L"landed", static_cast<const wchar_t*>(GetPreferenceString(0, L"Software\\A", L"X", L"", &status)));
    EXPECT_EQ(0u, status);
}

TEST_F(PreferenceTest, OrganisationNamesAreReplaced)
{
    for (const char* organisation : {"orveltech", ""})
    {
        QCoreApplication::setOrganizationName(QString::fromLatin1(organisation));
        std::unique_ptr<QSettings> settings(CreateQSettingsObject(1));
        EXPECT_EQ(QStringLiteral("Orvel Technologies"), settings->organizationName()) << organisation;
        EXPECT_EQ(UserFile(), settings->fileName()) << organisation;
    }
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\A", L"N", 1));
    EXPECT_TRUE(QFileInfo::exists(UserFile()));
}

TEST_F(PreferenceTest, ListAppendsSubkeysThenValues)
{
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\P\\A", L"v", 1));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\P\\B\\C", L"v", 1));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\P", L"x", 1));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\P", L"y", 1));

    CAtlArray<CAtlString> names;
    names.Add(CAtlString(L"kept"));
    EXPECT_EQ(0u, ListPreferences(1, L"\\Software\\P\\", names));
    ASSERT_EQ(5u, names.GetCount());
    const wchar_t* expected[] = {L"kept", L"A", L"B", L"x", L"y"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_STREQ(expected[i], static_cast<const wchar_t*>(names[i]));
}

TEST_F(PreferenceTest, DeletesOneValueOrAWholeTree)
{
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\A", L"keep", 1));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\A", L"drop", 1));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\A\\B", L"X", 1));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\Other", L"Y", 1));

    EXPECT_EQ(0u, DeletePreference(1, L"Software\\A", L"drop"));
    unsigned long status = 0;
    GetPreferenceInt(1, L"Software\\A", L"drop", 0, &status);
    EXPECT_EQ(2u, status);
    GetPreferenceInt(1, L"Software\\A", L"keep", 0, &status);
    EXPECT_EQ(0u, status);

    EXPECT_EQ(0u, RecursivePreferenceDelete(1, L"Software\\A"));
    for (auto key : {std::make_pair(L"Software\\A", L"keep"), std::make_pair(L"Software\\A\\B", L"X")})
    {
        GetPreferenceInt(1, key.first, key.second, 0, &status);
        EXPECT_EQ(2u, status);
    }
    GetPreferenceInt(1, L"Software\\Other", L"Y", 0, &status);
    EXPECT_EQ(0u, status);
    EXPECT_FALSE(ReadFile(UserFile()).contains("keep"));
}

TEST_F(PreferenceTest, FailedWriteIsNotReportedAsSuccess)
{
    // A folder standing where the settings file belongs makes every write fail.
    ASSERT_TRUE(QDir().mkpath(UserFile()));
    EXPECT_NE(0u, WritePreferenceString(1, L"Software\\A", L"X", L"lost"));
    EXPECT_NE(0u, WritePreferenceInt(1, L"Software\\A", L"N", 3));
}

TEST_F(PreferenceTest, CanWriteToDefaultSettingsPath)
{
    QSettings settings(sandbox.Root() + QStringLiteral("/probe/app.conf"), QSettings::IniFormat);
    QDir().mkpath(sandbox.Root() + QStringLiteral("/probe"));
    // Missing file in a writable folder: the probe file is made and removed.
    EXPECT_TRUE(CanWriteToDefaultSettingsPath(&settings, QString(), QString()));
    EXPECT_EQ(0u, QDir(sandbox.Root() + QStringLiteral("/probe")).entryList(QDir::Files | QDir::Hidden).size());

    settings.setValue(QStringLiteral("k"), 1);
    settings.sync();
    EXPECT_TRUE(CanWriteToDefaultSettingsPath(&settings, QString(), QString()));

    QSettings nowhere(sandbox.Root() + QStringLiteral("/missing/app.conf"), QSettings::IniFormat);
    EXPECT_FALSE(CanWriteToDefaultSettingsPath(&nowhere, QString(), QString()));
    EXPECT_FALSE(CanWriteToDefaultSettingsPath(nullptr, QStringLiteral("no such organisation 7f3a"),
                                               QStringLiteral("app")));
}
