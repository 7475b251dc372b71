#include "OrvelFeatureEnabler.h"

#include <gtest/gtest.h>

#include <string>

TEST(OrvelFeatureEnabler, OneInstanceForTheProcess)
{
    auto first = COrvelFeatureEnabler::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), COrvelFeatureEnabler::Instance().get());
}

TEST(OrvelFeatureEnabler, UnknownNamesAreOffAndLeaveTheValueAlone)
{
    COrvelFeatureEnabler flags;
    flags.SetEnabled(L"browser", true, 0);
    boost::any value = std::string("untouched");
    EXPECT_FALSE(flags.IsEnabled(L"neverSet", value));
    EXPECT_EQ("untouched", boost::any_cast<std::string>(value));
    EXPECT_FALSE(flags.IsEnabled(L"neverSet"));
    EXPECT_FALSE(flags.IsEnabled(L"Browser")); // names are case-sensitive
    EXPECT_FALSE(flags.IsEnabled(L""));
}

TEST(OrvelFeatureEnabler, LaterSettingsReplaceStateAndValue)
{
    COrvelFeatureEnabler flags;
    flags.SetEnabled(L"browser", true, 0);
    flags.SetEnabled(L"extensionDeveloperMode", false, 0);
    boost::any value;
    EXPECT_TRUE(flags.IsEnabled(L"browser", value));
    EXPECT_EQ(0, boost::any_cast<int>(value));
    EXPECT_FALSE(flags.IsEnabled(L"extensionDeveloperMode", value));
    EXPECT_EQ(0, boost::any_cast<int>(value));

    flags.SetEnabled(L"browser", false, std::string("replaced"));
    EXPECT_FALSE(flags.IsEnabled(L"browser", value));
    EXPECT_EQ("replaced", boost::any_cast<std::string>(value));
    flags.SetEnabled(L"browser", true, boost::any());
    EXPECT_TRUE(flags.IsEnabled(L"browser", value));
    EXPECT_TRUE(value.empty());
}
