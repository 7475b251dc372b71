#include "FSSDKServer.h"
#include "FSSDKSettings.h"

#include <gtest/gtest.h>

TEST(FSSDKSettings, StoresReplacesAndAnswersEmptyForUnknownNames)
{
    FSSDK::Settings::ClearForTesting();
    EXPECT_FALSE(FSSDK::Settings::HasSetting(L"ExtensionDeveloperMode"));
    EXPECT_TRUE(FSSDK::Settings::GetSetting(L"ExtensionDeveloperMode").IsEmpty());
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
