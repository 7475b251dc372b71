// Window geometry of the board service client against a real X server.
#include "OBSDKContactList.h"
#include "OBSDKWnd.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// After gtest: the X headers define names that gtest uses.
#include "X11TestDisplay.h"

#include <thread>

namespace {

// A top-level window of the tests' display connection, mapped at a
// place of the test's choosing (there is no window manager to move it).
class TestWindow
{
public:
    // The origin is the corner outside the border, while width and height leave the border out, as
    // X counts them.
    TestWindow(Display* display, int x, int y, unsigned width, unsigned height, unsigned border = 0)
        : m_display(display)
    {
        XSetWindowAttributes attributes{};
        // A window manager leaves an override-redirect window alone, so the place asked for is the
        // place it gets.
        attributes.override_redirect = True;
        m_window = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, border, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(display, m_window);
        // Waits until the server has handled the requests, so that a query made on any other
        // connection finds the window already there.
        XSync(display, False);
    }
    ~TestWindow() { Destroy(); }
    // May run twice, by hand and again from the destructor: the zeroed id keeps the second run
    // from destroying a window that is gone, which X reports as an error.
    void Destroy()
    {
        if (m_window)
            XDestroyWindow(m_display, m_window);
        m_window = 0;
        XSync(m_display, False);
    }
    void Move(int x, int y)
    {
        XMoveWindow(m_display, m_window, x, y);
        XSync(m_display, False);
    }
    COBSDKWnd Handle() const { return COBSDKWnd(m_window); }

private:
    Display* m_display;
    Window m_window = 0;
};

class OBSDKWndX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, so the bodies use display without checking
        // it.
        display = TestDisplay();
        if (!display)
            GTEST_SKIP() << "no X display";
    }

    Display* display = nullptr;
};

} // namespace

TEST_F(OBSDKWndX11, TheFrameOfAWindowIsItsOuterCornerAndItsSize)
{
    TestWindow plain(display, 100, 50, 200, 100);
    // The border of 3 is not in the expected rectangle: right is 30 + 60 = 90 and bottom 40 + 70 =
    // 110.
    TestWindow bordered(display, 30, 40, 60, 70, 3);
    for (auto c :
         {std::make_pair(&plain, tagRECT{100, 50, 300, 150}), std::make_pair(&bordered, tagRECT{30, 40, 90, 110})}) {
        tagRECT rect{0, 0, 0, 0};
        ASSERT_TRUE(c.first->Handle().GetWindowRect(rect));
        EXPECT_EQ(c.second.left, rect.left);
        EXPECT_EQ(c.second.top, rect.top);
        EXPECT_EQ(c.second.right, rect.right);
        EXPECT_EQ(c.second.bottom, rect.bottom);
    }
    // 105 - 100 = 5 and 60 - 50 = 10; the way back must restore the start values.
    int x = 105, y = 60;
    EXPECT_TRUE(plain.Handle().ScreenToClient(x, y));
    EXPECT_EQ(5, x);
    EXPECT_EQ(10, y);
    EXPECT_TRUE(plain.Handle().ClientToScreen(x, y));
    EXPECT_EQ(105, x);
    EXPECT_EQ(60, y);
}

TEST_F(OBSDKWndX11, AWindowThatMovedIsConvertedAtItsNewPlace)
{
    TestWindow window(display, 100, 50, 200, 100);
    int x = 150, y = 70;
    window.Handle().ScreenToClient(x, y);
    EXPECT_EQ(50, x);
    window.Move(400, 10);
    // With the new origin 450 - 400 = 50 and 30 - 10 = 20; an origin kept from before the move
    // would give 350 and -20.
    x = 450;
    y = 30;
    window.Handle().ScreenToClient(x, y);
    EXPECT_EQ(50, x);
    EXPECT_EQ(20, y);
}

TEST_F(OBSDKWndX11, AWindowThatIsGoneOrEmptyIsNotReadAndLeavesThePointAlone)
{
    TestWindow window(display, 100, 50, 200, 100);
    // Taken before the window goes, because Handle() gives id 0 after Destroy().
    const COBSDKWnd handle = window.Handle();
    tagRECT rect{1, 2, 3, 4};
    ASSERT_TRUE(handle.GetWindowRect(rect));
    window.Destroy();
    // The successful call overwrote the rectangle, so it is set again to show that the failing one
    // writes nothing.
    rect = tagRECT{1, 2, 3, 4};
    EXPECT_FALSE(handle.GetWindowRect(rect));
    EXPECT_EQ(1, rect.left);
    EXPECT_EQ(4, rect.bottom);
    int x = 7, y = 8;
    handle.ScreenToClient(x, y);
    EXPECT_EQ(7, x);
    EXPECT_EQ(8, y);
    EXPECT_FALSE(COBSDKWnd().GetWindowRect(rect));
}

TEST_F(OBSDKWndX11, ContactsAreConvertedWithTheirOwnWindowsFromAnyThread)
{
    TestWindow first(display, 100, 50, 200, 100);
    TestWindow second(display, 300, 300, 50, 50);
    COBSDKContactList contacts;
    // 105.7 becomes 5, not 5.7: the converted coordinates are expected without their fraction.
    contacts.Add(COBSDKContact(first.Handle(), OBSDK_CONTACT_DOWN, 1, 1, 105.7f, 60.2f, 0.5f));
    contacts.Add(COBSDKContact(second.Handle(), OBSDK_CONTACT_MOVE, 2, 2, 310.0f, 320.9f));
    // Joined before the list is read, so the conversion is complete and the two threads never use
    // it together.
    std::thread([&contacts] { contacts.ConvertXYFromScreenToWindow(); }).join();
    COBSDKContact contact;
    COBSDKWnd window;
    OBSDK_CONTACT_STATE state;
    unsigned long value;
    int pointer;
    float x, y, e[8];
    ASSERT_TRUE(contacts.GetAt(0, contact));
    contact.GetContactData(window, state, value, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_FLOAT_EQ(5.0f, x);
    EXPECT_FLOAT_EQ(10.0f, y);
    EXPECT_FLOAT_EQ(0.5f, e[0]) << "the further reals stay";
    ASSERT_TRUE(contacts.GetAt(1, contact));
    contact.GetContactData(window, state, value, pointer, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    EXPECT_FLOAT_EQ(10.0f, x);
    EXPECT_FLOAT_EQ(20.0f, y);
}
