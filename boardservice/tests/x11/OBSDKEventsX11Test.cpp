// Pen samples from the board service arrive in the coordinates of the
// window they are converted with, against a real X server.
#include "OBSDK2.h"
#include "OBSDK3.h"
#include "OBSDKInternal.h"
#include "VariableIntMessage.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// After gtest: the X headers define names that gtest uses.
#include "X11TestDisplay.h"

#include <vector>

namespace {

class Samples : public COBSDK2EventHandler, public COBSDK3EventHandler
{
public:
    void OnXYDown(int x, int y, int, int) override { version2.push_back({x, y}); }
    void OnXYDown(COBSDKWnd& window, int x, int y, int, int) override
    {
        version3.push_back({x, y});
        windows.push_back(window.GetWindow());
    }
    std::vector<std::vector<int>> version2;
    std::vector<std::vector<int>> version3;
    std::vector<uint32_t> windows;
};

Window MappedAt(Display* display, int x, int y)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, 200, 100, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

template <typename... Ints> CSmartPointer<MessageBufferIntf> Sample(int32_t id, int count, Ints... values)
{
    CSmartPointer<MessageIntf> message;
    CVariableIntMessage::Create(&message, id, count, values...);
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    return buffer;
}

} // namespace

TEST(OBSDKEventsX11, SamplesAreConvertedWithThePrimaryOrTheAddressedWindow)
{
    Display* display = TestDisplay();
    if (!display)
        GTEST_SKIP() << "no X display";
    const Window primary = MappedAt(display, 100, 50);
    const Window addressed = MappedAt(display, 300, 400);
    {
        COBSDKInternal core(2);
        Samples samples;
        core.SetOBSDK2EventHandler(&samples);
        core.AddOBSDK3EventHandler(&samples);
        COBSDKWnd window(primary);
        core.AttachHWND(window, true);

        // Id 10: the primary window, whatever the sample's target.
        core.QueueData(Sample(10, 5, 150, 70, 0, 1, 1));
        // Id 118: the window it names, for both kinds of handler.
        core.QueueData(Sample(118, 6, 310, 425, 0, 1, 1, static_cast<int>(addressed)));
        core.ProcessData(-1);
        EXPECT_EQ((std::vector<std::vector<int>>{{50, 20}, {10, 25}}), samples.version2);
        EXPECT_EQ((std::vector<std::vector<int>>{{10, 25}}), samples.version3);
        EXPECT_EQ((std::vector<uint32_t>{static_cast<uint32_t>(addressed)}), samples.windows);
        core.SetOBSDK2EventHandler(nullptr);
    }
    XDestroyWindow(display, primary);
    XDestroyWindow(display, addressed);
    XSync(display, False);
}
