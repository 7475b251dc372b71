/*
 * Checks the sources of the interface language: the system locale, the fixed built-in answers and
 * the per-product settings cache, along with the layout manager that turns the bound language into
 * window style bits. The cache tests store hexadecimal ids in a sandbox and compare them with
 * decimal results. The layout manager's bound language and the GetInstance objects are shared by
 * the whole process, so tests reset or refresh them where an earlier one could have left its mark.
 */
#include "IGUILang.h"
#include "LanguageTestSupport.h"
#include "LinuxBoardSettingCache.h"
#include "LinuxGUILangSettings.h"
#include "layoutmanager.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace
{

QString Q(const CAtlString& text)
{
    return text;
}

// Changes the direction only; its other answers come from CGenericGUILang. No other language
// object used here reads right to left.
class RightToLeftLang : public CGenericGUILang
{
public:
    bool IsUIRightToLeft() const override { return true; }
};

class LanguageCacheTest : public ::testing::Test
{
protected:
    void Store(const char* key, const char* value)
    {
        sandbox.SetDudorivo(sandbox.DudorivoUserFile(), QString::fromLatin1(key), QString::fromLatin1(value));
    }

    // gtest builds the fixture anew for each test, so each one works with its own sandbox.
    LanguageSandbox sandbox;
    ScopedEnv noKde{"KDE_FULL_SESSION", nullptr};
};

} // namespace

TEST(LinuxGUILangSettingsTest, LanguageIdOfSystemLocales)
{
    // Regions without an id of their own share one: fr_BE gets that of fr_FR, en_AU that of en_GB.
    // Italian, Arabic, Japanese and "C" all end at 1033, the id of en_US.
    struct Case
    {
        const char* locale;
        DWORD id;
    } cases[] = {{"fr_CA", 3084}, {"fr_FR", 1036}, {"fr_BE", 1036}, {"en_AU", 2057}, {"en_GB", 2057},
                 {"en_CA", 4105}, {"en_US", 1033}, {"de_CH", 2055}, {"de_AT", 1031}, {"es_MX", 2058},
                 {"es_ES", 3082}, {"it_IT", 1033}, {"ar_SA", 1033}, {"ja_JP", 1033}, {"C", 1033}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, CLinuxGUILangSettings::LanguageIDForLocale(QLocale(QString::fromLatin1(c.locale)))) << c.locale;
}

TEST(LinuxGUILangSettingsTest, AnswersFromTheSystemLocaleNeverRightToLeft)
{
    CLinuxGUILangSettings* settings = CLinuxGUILangSettings::GetInstance();
    ASSERT_EQ(settings, CLinuxGUILangSettings::GetInstance());
    // Compared with the machine's own locale rather than a fixed one, so the test holds whatever
    // language it runs under.
    const QLocale system = QLocale::system();
    EXPECT_FALSE(settings->IsUIRightToLeft());
    EXPECT_FALSE(settings->IsCJKLanguage());
    EXPECT_EQ(system.name(), Q(settings->GetCurrentUserLanguageLocaleCode()));
    EXPECT_EQ(system.name(), Q(settings->GetCurrentUserLanguageLocaleID4ICU()));
    EXPECT_EQ(CLinuxGUILangSettings::LanguageIDForLocale(system), settings->GetCurrentUserLanguageID());
}

TEST(LayoutManagerTest, StylesFollowTheBoundLanguage)
{
    // Null makes the next call bind the process-wide settings by itself, which the check on
    // m_pGUILang below confirms.
    CBasicLayoutManager::m_pGUILang = nullptr;
    DWORD style = 0x10;
    EXPECT_EQ(0x10u, CBasicLayoutManager::ReturnDialogStyleAccordingtoCurrentGUILang(style));
    EXPECT_EQ(0x10u, style);
    EXPECT_EQ(CLinuxGUILangSettings::GetInstance(), CBasicLayoutManager::m_pGUILang);
    DWORD flags = 0x30;
    EXPECT_EQ(0x30u, CBasicLayoutManager::ReturnMessageBoxStyleAccordingtoCurrentGUILang(flags));

    RightToLeftLang rightToLeft;
    CBasicLayoutManager::m_pGUILang = &rightToLeft;
    style = 0x10;
    // Right to left adds 0x400000 to a dialog style: 0x10 becomes 0x400010. Message boxes get
    // 0x180000 instead. The result is returned and also written back into the argument.
    EXPECT_EQ(0x400010u, CBasicLayoutManager::ReturnDialogStyleAccordingtoCurrentGUILang(style));
    flags = 0x30;
    EXPECT_EQ(0x180030u, CBasicLayoutManager::ReturnMessageBoxStyleAccordingtoCurrentGUILang(flags));
    EXPECT_EQ(0x180030u, flags);

    // Whatever it is given, it binds the process-wide settings and returns them.
    EXPECT_EQ(CLinuxGUILangSettings::GetInstance(), CBasicLayoutManager::InitLayoutManager(&rightToLeft));
    EXPECT_EQ(CLinuxGUILangSettings::GetInstance(), CBasicLayoutManager::m_pGUILang);
    // The pointer is static and outlives this test, so it is left unbound for whichever test runs
    // next.
    CBasicLayoutManager::m_pGUILang = nullptr;
}

TEST(GenericGUILangTest, FixedAnswers)
{
    CGenericGUILang& generic = CBasicLayoutManager::m_BuildInGUILang;
    EXPECT_FALSE(generic.IsUIRightToLeft());
    EXPECT_TRUE(generic.IsCJKLanguage());
    EXPECT_EQ(0u, generic.GetCurrentUserLanguageID());
    EXPECT_EQ(QStringLiteral("en_CA"), Q(generic.GetCurrentUserLanguageLocaleCode()));
    EXPECT_EQ(QStringLiteral("en_CA"), Q(generic.GetCurrentUserLanguageLocaleID4ICU()));
}

TEST_F(LanguageCacheTest, ReadsTheStoredHexadecimalIds)
{
    // Ids are stored as hexadecimal digits without a prefix: 40C is 1036 and 409 is 1033.
    Store("Folioset/LanguageID", "40C");
    Store("Folioset/HandwritingId", "409");
    CORVELLanguageSettingsCache cache(L"Folioset");
    EXPECT_EQ(1036u, cache.GetCurrentUserLanguageID());
    EXPECT_EQ(1033u, cache.GetCurrentRecoLanguageID());
    EXPECT_EQ(QStringLiteral("fr_FR"), Q(cache.GetCurrentUserLanguageLocaleCode()));
    EXPECT_EQ(QStringLiteral("fr_FR"), Q(cache.GetCurrentUserLanguageLocaleID4ICU()));
    EXPECT_FALSE(cache.IsUIRightToLeft());
    EXPECT_FALSE(cache.IsCJKLanguage());
}

TEST_F(LanguageCacheTest, MissingZeroOrUnreadableIdGivesTheSystemLanguage)
{
    // The system language comes from the differently spelled "LanguageId".
    Store("Folioset/LanguageId", "407");
    {
        // 0x407 is 1031. The handwriting id has no such fallback and stays 0 when missing.
        CORVELLanguageSettingsCache cache(L"Folioset");
        EXPECT_EQ(1031u, cache.GetCurrentUserLanguageID());
        EXPECT_EQ(0u, cache.GetCurrentRecoLanguageID());
    }
    // "0" parses to zero and "xyz" does not parse; both are treated like a missing id. A new cache
    // in each round picks up the values just stored.
    for (const char* stored : {"0", "xyz"})
    {
        Store("Folioset/LanguageID", stored);
        Store("Folioset/HandwritingId", stored);
        CORVELLanguageSettingsCache cache(L"Folioset");
        EXPECT_EQ(1031u, cache.GetCurrentUserLanguageID()) << stored;
        EXPECT_EQ(0u, cache.GetCurrentRecoLanguageID()) << stored;
    }
}

TEST_F(LanguageCacheTest, RefreshRereadsAndTheLocaleCodeFollowsLanguagesXml)
{
    Store("Folioset/LanguageID", "401");
    // Built with an empty product key, the cache takes "Folioset".
    CORVELLanguageSettingsCache cache(L"");
    EXPECT_EQ(QStringLiteral("Folioset"), Q(cache.GetProductKey()));
    EXPECT_EQ(QStringLiteral("ar_SA"), Q(cache.GetCurrentUserLanguageLocaleCode()));
    // The direction stays left to right even for Arabic.
    EXPECT_FALSE(cache.IsUIRightToLeft());

    Store("Folioset/LanguageID", "C04");  // not listed in languages.xml
    // The cache object is older than the changed key, so it has to be told to read again. 0xC04 is
    // 3076, and an unlisted id gives its four hexadecimal digits as the locale code.
    cache.RefreshCurrentUILanguageCache();
    EXPECT_EQ(3076u, cache.GetCurrentUserLanguageID());
    EXPECT_EQ(QStringLiteral("0C04"), Q(cache.GetCurrentUserLanguageLocaleCode()));
}

TEST_F(LanguageCacheTest, InstancePerProduct)
{
    Store("Folioset/LanguageID", "407");
    Store("Student/LanguageID", "40C");
    CORVELLanguageSettingsCache* folioset = CORVELLanguageSettingsCache::GetInstance(L"Folioset");
    // An empty key means the product asked for last: Folioset here, Student further down.
    EXPECT_EQ(folioset, CORVELLanguageSettingsCache::GetInstance(L""));
    EXPECT_EQ(folioset, CORVELLanguageSettingsCache::GetInstance(L"Folioset"));
    // GetInstance may hand back an object kept from earlier in the process, so it is refreshed to
    // read this sandbox.
    folioset->RefreshCurrentUILanguageCache();
    EXPECT_EQ(1031u, folioset->GetCurrentUserLanguageID());

    CORVELLanguageSettingsCache* student = CORVELLanguageSettingsCache::GetInstance(L"Student");
    EXPECT_NE(folioset, student);
    EXPECT_EQ(1036u, student->GetCurrentUserLanguageID());
    EXPECT_EQ(student, CORVELLanguageSettingsCache::GetInstance(L""));
    // The earlier instance stays usable.
    EXPECT_EQ(1031u, folioset->GetCurrentUserLanguageID());
    // Product keys compare case-sensitively.
    EXPECT_NE(student, CORVELLanguageSettingsCache::GetInstance(L"student"));
    // Makes Folioset the current product again, since the line above left "student" as the answer
    // to an empty key.
    CORVELLanguageSettingsCache::GetInstance(L"Folioset");
}
