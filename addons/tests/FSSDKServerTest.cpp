#include "FSSDKServer.h"
#include "FSSDKSettings.h"

#include <gtest/gtest.h>

TEST(FSSDKServer, StartRunsTheRegisteredStarterOnce)
{
    FSSDK::Server::ResetForTesting();
    int runs = 0;
    FSSDK::Server::SetStarter([&runs] { ++runs; });
    EXPECT_FALSE(FSSDK::Server::IsStarted());
    FSSDK::Server::Start();
    FSSDK::Server::Start();
    EXPECT_TRUE(FSSDK::Server::IsStarted());
    EXPECT_EQ(1, runs);
    FSSDK::Server::SetStarter(nullptr);
    FSSDK::Server::ResetForTesting();
}

TEST(FSSDKServer, StartWithoutStarterStillMakesTheServer)
{
    FSSDK::Server::ResetForTesting();
    FSSDK::Server::Start();
    EXPECT_TRUE(FSSDK::Server::IsStarted());
    FSSDK::Server::ResetForTesting();
}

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
