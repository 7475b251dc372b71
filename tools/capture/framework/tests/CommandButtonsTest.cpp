// Command and help buttons: what a command button keeps for the controller
// (a launcher's whole program path among it) and the help topic a help
// button opens.
#include "CommandButton.h"
#include "HelpButton.h"

#include "BaseController.h"
#include "CommandToolModel.h"
#include "LanguageTestSupport.h"
#include "UrlCatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class CommandRecorder : public CBaseController
{
public:
    void OnCommandButton(CCommandButton* button) override { pressed.push_back(button); }
    std::vector<CCommandButton*> pressed;
};

TEST(CommandButton, TheCaptureCommandsKeepTheirNumbersSizeAndStrings)
{
    EnsureApplication();
    CommandRecorder controller;
    for (int command : {100, 102, 103, 117})
    {
        CCommandToolModel model(35, command, CAtlString());
        CCommandButton button(&model, &controller);
        EXPECT_EQ(button.CommandNumber(), command);
        EXPECT_FALSE(button.IsLauncher());
        EXPECT_TRUE(button.ProgramPath().isEmpty());
        EXPECT_EQ(button.size(), QSize(35, 35));
        EXPECT_EQ(button.iconSize(), QSize(29, 29));
        EXPECT_EQ(button.model, &model);
        EXPECT_EQ(button.ToolTipText(), QString(controller.LoadStringFromID(command)));
        button.click();
        ASSERT_EQ(controller.pressed.size(), 1u) << "one call per click, command " << command;
        EXPECT_EQ(controller.pressed.back(), &button);
        controller.pressed.clear();
    }
}

TEST(CommandButton, ALauncherNamesTheLastPathElementAndKeepsTheWholePath)
{
    EnsureApplication();
    CCommandToolModel model(30, 199, CAtlString(), L"/opt/My Tools/run me", L"/nowhere/icon.png");
    CCommandButton button(&model, nullptr);
    EXPECT_TRUE(button.IsLauncher());
    EXPECT_EQ(button.CommandNumber(), 199);
    EXPECT_EQ(button.ProgramPath(), "/opt/My Tools/run me");
    EXPECT_EQ(button.IconPath(), "/nowhere/icon.png");
    EXPECT_EQ(button.size(), QSize(30, 30));
    EXPECT_EQ(button.ToolTipText(), "run me");
    EXPECT_TRUE(button.icon().pixmap(16, 16).isNull()) << "an unreadable icon file shows no picture";
    button.click(); // no controller: nothing happens
}

TEST(CommandButton, WithoutAModelTheButtonIsLeftBare)
{
    EnsureApplication();
    CommandRecorder controller;
    CCommandButton button(nullptr, &controller);
    EXPECT_EQ(button.CommandNumber(), 0);
    EXPECT_EQ(button.model, nullptr);
    EXPECT_TRUE(button.icon().isNull());
    button.click();
    EXPECT_TRUE(controller.pressed.empty()) << "the controller is not bound without a model";
}

TEST(HelpButton, TheHelpContextChoosesTheTopic)
{
    EnsureApplication();
    UrlCatcher catcher;
    CBaseController controller;
    CCommandToolModel model(35, 512, CAtlString());
    CHelpButton button(&model, &controller);
    EXPECT_EQ(button.HelpNumber(), 512);
    EXPECT_EQ(button.ToolTipText(), "Help");
    const struct
    {
        int context;
        const char* ending;
    } cases[] = {
        {-1, "/index.htm"},
        {206, "/index.htm"},
        {205, "/index.htm#FTVoduvadaViziv.htm"},
        {200, "/index.htm#KBOrvelKeyboard.htm"},
        {201, "/index.htm"},
    };
    for (const auto& c : cases)
    {
        controller.SetHelpContext(c.context);
        catcher.opened.clear();
        button.click();
        ASSERT_EQ(catcher.opened.size(), 1) << c.context;
        EXPECT_TRUE(catcher.opened[0].toString().endsWith(c.ending))
            << c.context << ": " << catcher.opened[0].toString().toStdString();
    }
}

TEST(HelpButton, WithoutAModelItIsTheCaptionsSizeAndOpensTheIndex)
{
    EnsureApplication();
    UrlCatcher catcher;
    CHelpButton button(nullptr, nullptr);
    EXPECT_EQ(button.HelpNumber(), 512);
    EXPECT_EQ(button.size(), QSize(28, 28));
    EXPECT_EQ(button.iconSize(), QSize(26, 26));
    button.click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_TRUE(catcher.opened[0].toString().endsWith("/index.htm"));
}

} // namespace
