// Needs a real X display (run under xvfb-run).
#include "../WhiteBoardViewDocument.h"
#include "../WhiteBoardViewTestSupport.h"
#include "OBSDKContactList.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QX11Info>

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "app_x11_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

QPoint PointerPosition()
{
    Display* display = QX11Info::display();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return QPoint(rootX, rootY);
}

void Contact(CWhiteBoardView& view, OBSDK_CONTACT_STATE state, int pointer, float x, float y)
{
    COBSDKContactList list;
    list.Add(COBSDKContact(COBSDKWnd(), state, 1, pointer, x, y));
    view.OnMultiPointContact(list);
}

TEST(WhiteBoardViewX11Test, TheXProbeFindsTheDisplayOnce)
{
    EnsureApplication();
    ASSERT_TRUE(QX11Info::isPlatformX11());

    CWhiteBoardView view(nullptr, std::make_shared<CFakeViewServices>());
    EXPECT_FALSE(view.HasXDisplay());
    view.Initialize();
    EXPECT_TRUE(view.HasXDisplay());
    // Xvfb carries XTest.
    EXPECT_TRUE(view.IsXTestAvailable());
    view.Initialize();
    EXPECT_TRUE(view.HasXDisplay());
}

} // namespace

// A display without Xinerama and with one screen: the touch-down's click
// goes to the application's screen, where the pointer is moved first.
TEST(WhiteBoardViewX11Test, BoardContactsMoveTheXPointerToTheirPoints)
{
    EnsureApplication();
    ASSERT_TRUE(QX11Info::isPlatformX11());
    auto services = std::make_shared<CFakeViewServices>();
    CWhiteBoardView view(nullptr, services);
    view.setGeometry(50, 60, 400, 300);
    view.show();
    IFoliosetDocumentPtr document = NewDocument(1);
    ASSERT_TRUE(document);
    view.SlotCurrentDocumentChanged(document);
    view.SlotCurrentPageChanged();
    QCoreApplication::processEvents();

    // Another window has the focus: the down clicks where the finger is.
    Display* display = QX11Info::display();
    XSetInputFocus(display, DefaultRootWindow(display), RevertToParent, CurrentTime);
    XSync(display, False);
    Contact(view, OBSDK_CONTACT_DOWN, 2, 30, 40);
    XSync(display, False);
    EXPECT_EQ(view.mapToGlobal(QPoint(30, 40)), PointerPosition());
    ASSERT_EQ(1u, services->lastPage()->contactLists.size());

    // A pointer that drags to the desktop moves the X pointer instead.
    view.SetShouldSendMouseEvents(2, true, "drag");
    Contact(view, OBSDK_CONTACT_MOVE, 2, 100, 120);
    XSync(display, False);
    EXPECT_EQ(view.mapToGlobal(QPoint(100, 120)), PointerPosition());
    EXPECT_EQ(1u, services->lastPage()->contactLists.size());
    Contact(view, OBSDK_CONTACT_UP, 2, 100, 120);
    EXPECT_FALSE(view.ShouldSendMouseEvents(2));
    EXPECT_EQ(2u, services->lastPage()->contactLists.size());
}
