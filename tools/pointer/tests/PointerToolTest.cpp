// The controller with a fake channel that delivers on threads of its own,
// as the real channel does.
#include "PointerTool.h"

#include "FakeIPCChannel.h"
#include "Pointer.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

namespace
{

// Records the end of the program in place of ending it.
class TestPointerTool : public CPointerTool
{
public:
    using CPointerTool::CPointerTool;
    int ends = 0;

protected:
    void EndProgram(int code) override
    {
        EXPECT_EQ(0, code);
        ++ends;
    }
};

class PointerToolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Posts 273 with a colour as the channel would, then lets the GUI
    // thread handle what it was handed.
    void request(std::vector<int> colour)
    {
        ASSERT_TRUE(m_channel.deliver(FindWindow(L"PointerWndClass"), 273, colour));
        QApplication::processEvents();
    }

    FakeIPCChannel m_channel;
};

int ShownCount(const CPointerTool& tool)
{
    int shown = 0;
    for (int slot = 0; slot < 9; ++slot)
        if (tool.PointerAt(slot) && tool.PointerAt(slot)->isVisible())
            ++shown;
    return shown;
}

TEST_F(PointerToolTest, ColourSlots)
{
    struct Case
    {
        int red, green, blue, slot;
    };
    const Case cases[] = {
        {255, 255, 102, 0}, {102, 102, 255, 1}, {153, 0, 0, 2},   {240, 240, 240, 3}, {153, 102, 51, 4},
        {51, 51, 51, 5},    {153, 255, 153, 6}, {255, 153, 51, 7}, {102, 0, 102, 8},   {1, 2, 3, 0},
        {511, 255, 102, 0}, {102 + 256, 102, 255 + 512, 1},      {-1, -1, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.slot, CPointerTool::GetPointerToolNumber(c.red, c.green, c.blue))
            << c.red << "," << c.green << "," << c.blue;
}

TEST_F(PointerToolTest, CommandLineChoosesTheFirstPointer)
{
    struct Case
    {
        QStringList arguments;
        int slot;
    };
    const Case cases[] = {
        {{"/usr/lib/x86_64-linux-gnu/pointer"}, 0},
        {{"/opt/x86_64-linux-gnu/pointer", "-r102", "-g102", "-b255"}, 1},
        {{"pointer", "-r102", "-g102", "-b255", "-x10", "-y20", "-t3", "-n"}, 1},
        {{"pointer", "-b0", "-g0", "-r153"}, 2},
        {{"pointer", "x-r153", "-g0", "-b0"}, 0},
        {{"pointer", "-rred", "-g0", "-b0"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        TestPointerTool tool(c.arguments);
        tool.ProcessCommandLineArguments();
        for (int slot = 0; slot < 9; ++slot)
            EXPECT_EQ(slot == c.slot, tool.PointerAt(slot) != nullptr) << slot;
        CPointer* pointer = tool.PointerAt(c.slot);
        ASSERT_TRUE(pointer);
        EXPECT_TRUE(pointer->isVisible());
        EXPECT_EQ(QPoint(ptPointerToolStartingPtArray[c.slot][0], ptPointerToolStartingPtArray[c.slot][1]),
                  pointer->pos());
    }
    TestPointerTool tool({"pointer", "-g7"});
    EXPECT_EQ(QVariant(-1), tool.GetCommandLineArgument("-r"));
    EXPECT_EQ(QVariant(QString("7")), tool.GetCommandLineArgument("-g"));
}

TEST_F(PointerToolTest, RequestsCreateHideAndShowAColoursPointer)
{
    TestPointerTool tool({"pointer"});
    tool.ProcessCommandLineArguments();

    request({153, 0, 0});
    CPointer* red = tool.PointerAt(2);
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->isVisible());
    EXPECT_EQ(QPoint(400, 300), red->pos());
    red->move(420, 330);

    request({153, 0, 0});
    EXPECT_FALSE(red->isVisible());
    EXPECT_EQ(0, tool.ends); // slot 0 is still shown

    request({153, 0, 0});
    EXPECT_EQ(red, tool.PointerAt(2));
    EXPECT_TRUE(red->isVisible());
    EXPECT_EQ(QPoint(420, 330), red->pos());
    EXPECT_EQ(2, ShownCount(tool));
}

TEST_F(PointerToolTest, HidingTheLastShownPointerEndsTheProgram)
{
    TestPointerTool tool({"pointer"});
    tool.ProcessCommandLineArguments();
    request({511, 255, 102});
    EXPECT_FALSE(tool.PointerAt(0)->isVisible());
    EXPECT_EQ(1, tool.ends);

    // Hidden by the user on the pointer itself.
    TestPointerTool other({"pointer"});
    other.ProcessCommandLineArguments();
    request({1, 2, 3}); // outside the table: slot 0, hidden
    EXPECT_EQ(1, other.ends);
}

TEST_F(PointerToolTest, UserHidingTheLastPointerEndsTheProgram)
{
    TestPointerTool tool({"pointer"});
    tool.ProcessCommandLineArguments();
    request({102, 0, 102});
    emit tool.PointerAt(0)->SignalHidden(); // pretend: slot 8 still shown
    EXPECT_EQ(0, tool.ends);
    tool.PointerAt(0)->hide();
    tool.PointerAt(8)->hide();
    emit tool.PointerAt(8)->SignalHidden();
    EXPECT_EQ(1, tool.ends);
}

TEST_F(PointerToolTest, CloseAndMalformedMessages)
{
    TestPointerTool tool({"pointer"});
    tool.ProcessCommandLineArguments();
    const HWND handle = FindWindow(L"PointerWndClass");
    ASSERT_TRUE(m_channel.deliver(handle, 273, {}));
    ASSERT_TRUE(m_channel.deliver(handle, 273, {153, 0}));
    ASSERT_TRUE(m_channel.deliver(handle, 16, {1}));
    ASSERT_TRUE(m_channel.deliver(handle, 17, {153, 0, 0}));
    QApplication::processEvents();
    EXPECT_EQ(nullptr, tool.PointerAt(2));
    EXPECT_EQ(0, tool.ends);

    ASSERT_TRUE(m_channel.deliver(handle, 16, {}));
    QApplication::processEvents();
    EXPECT_EQ(1, tool.ends);
    EXPECT_TRUE(tool.PointerAt(0)->isVisible());
}

TEST_F(PointerToolTest, QuickRequestsForOneColourAreDecidedInTurn)
{
    TestPointerTool tool({"pointer"});
    tool.ProcessCommandLineArguments();
    const HWND handle = FindWindow(L"PointerWndClass");
    // Both arrive before the GUI thread has made the first window.
    ASSERT_TRUE(m_channel.deliver(handle, 273, {153, 0, 0}));
    ASSERT_TRUE(m_channel.deliver(handle, 273, {153, 0, 0}));
    ASSERT_TRUE(m_channel.deliver(handle, 273, {153, 0, 0}));
    QApplication::processEvents();
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CPointer*>(widget))
            ++windows;
    EXPECT_EQ(2, windows); // slot 0 and one for the colour: created, hidden, shown
    ASSERT_TRUE(tool.PointerAt(2));
    EXPECT_TRUE(tool.PointerAt(2)->isVisible());
}

} // namespace
