/*
 * Pins two static facades: the settings store, which maps names to texts for the whole process,
 * and the add-on calls as they behave with no handler behind them. The settings tests clear the
 * store at both ends, so neither sees values from the other or leaves its own behind.
 */
#include "FSSDKAddons.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"

#include <gtest/gtest.h>

TEST(FSSDKSettings, StoresReplacesAndAnswersEmptyForUnknownNames)
{
    FSSDK::Settings::ClearForTesting();
    EXPECT_FALSE(FSSDK::Settings::HasSetting(L"ExtensionDeveloperMode"));
    EXPECT_TRUE(FSSDK::Settings::GetSetting(L"ExtensionDeveloperMode").IsEmpty());
    // Set to true first and to false last, so reading false shows that the value was replaced,
    // while Other in between must keep its own 1.
    FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"true");
    FSSDK::Settings::SetSetting(L"Other", L"1");
    FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"false");
    EXPECT_TRUE(FSSDK::Settings::GetSetting(L"ExtensionDeveloperMode") == L"false");
    EXPECT_TRUE(FSSDK::Settings::GetSetting(L"Other") == L"1");
    // Names are compared with case.
    EXPECT_FALSE(FSSDK::Settings::HasSetting(L"extensiondevelopermode"));
    FSSDK::Settings::ClearForTesting();
}

TEST(FSSDKSettings, BoolSettingIsTrueOnlyForExactlyTrue)
{
    FSSDK::Settings::ClearForTesting();
    EXPECT_FALSE(FSSDK::Settings::GetBoolSetting(L"ExtensionDeveloperMode"));
    // Only the exact text true counts: no other case, no trailing blank and no 1. A name that was
    // not set reads as false too, as the check above shows.
    const struct {
        const wchar_t* value;
        bool expected;
    } cases[] = {{L"true", true}, {L"True", false}, {L"TRUE", false}, {L"1", false},
                 {L"yes", false}, {L"true ", false}, {L"", false}};
    for (const auto& c : cases) {
        FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", c.value);
        EXPECT_EQ(c.expected, FSSDK::Settings::GetBoolSetting(L"ExtensionDeveloperMode")) << c.value;
    }
    FSSDK::Settings::ClearForTesting();
}

TEST(FSSDKAddons, WithoutAnAddonHandlerEveryFacadeAnswersItsDefault)
{
    CAtlString id;
    EXPECT_TRUE(FSSDK::Addons::GetGalixAddonId(id));
    EXPECT_TRUE(id == FSSDK::Addons::AddonGalixId);
    EXPECT_FALSE(id.IsEmpty());
    // The three built-in ids are distinct reverse-domain names.
    EXPECT_TRUE(FSSDK::Addons::AddonUIManagerId != FSSDK::Addons::AddonUIHeaderId);
    EXPECT_TRUE(FSSDK::Addons::AddonUIManagerId.Find(L"com.folioset.") == 0);

    FSSDK::Addons::setSelectedAddonId(FSSDK::Addons::AddonUIManagerId);
    FSSDK::Addons::selectAddonWithId(FSSDK::Addons::AddonUIManagerId);
    // Selecting raises no error but is stored nowhere, so the selected id still reads empty.
    EXPECT_TRUE(FSSDK::Addons::getSelectedAddonId().IsEmpty());
    EXPECT_FALSE(FSSDK::Addons::HasAddon(FSSDK::Addons::AddonUIManagerId));
    // Seven differs from the 1 written below and from zero, so it shows that a failed read leaves
    // the caller's variable alone.
    int state = 7;
    FSSDK::Addons::SetDropState(id, 1);
    EXPECT_FALSE(FSSDK::Addons::GetDropState(id, state));
    EXPECT_EQ(7, state);
    CAtlString url;
    EXPECT_FALSE(FSSDK::Addons::GetAddonUrl(id, url));
    std::set<CAtlString> ids;
    EXPECT_FALSE(FSSDK::Addons::GetAddonsList(ids));
    EXPECT_FALSE(FSSDK::Addons::LoadAddonsForNewDocument());
    EXPECT_FALSE(FSSDK::Addons::ListenOnDropStateChanged([](const CAtlString&) {}).connected());
}
