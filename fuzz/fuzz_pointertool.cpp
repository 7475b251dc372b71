// What the pointer tool takes from outside: its command line and the values
// of the window-message channel's messages from other local programs. The
// input's first line is the command line (words split at blanks); the rest
// is a row of messages: a kind byte (0: 273, 1: 16, else that byte), a
// count byte (taken modulo 5) and that many 32-bit values. Whatever comes,
// each colour slot holds at most one window, and the tool's windows are its
// slots' windows.
#include "FuzzSupport.h"

#include "IPCChannel.h"
#include "Pointer.h"
#include "PointerTool.h"

#include <QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace {

class HarnessPointerTool : public CPointerTool
{
public:
    using CPointerTool::CPointerTool;
    bool ended = false;

protected:
    void EndProgram(int) override { ended = true; }
};

void CheckSlots(const HarnessPointerTool& tool)
{
    int slotted = 0;
    for (int slot = 0; slot < 9; ++slot)
        if (tool.PointerAt(slot))
            ++slotted;
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CPointer*>(widget))
            ++windows;
    FuzzSupport::Check(windows == slotted, "a pointer window outside the slots");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureApplication();
    static const bool once = [] {
        CIPCServer::SetEndpointStarter([](HWND, IIPCEventInterface*) { return std::function<void()>(); });
        return true;
    }();
    (void)once;

    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    QStringList arguments{"pointer"};
    for (const QString& word : QString::fromUtf8(input.substr(0, lineEnd).c_str()).split(' ', Qt::SkipEmptyParts))
        arguments << word;

    FuzzSupport::OutsideAccessWatch watch;
    HarnessPointerTool tool(arguments);
    tool.ProcessCommandLineArguments();
    CheckSlots(tool);

    size_t at = lineEnd + 1;
    while (!tool.ended && at + 2 <= size)
    {
        const uint8_t kind = data[at];
        const unsigned int message = kind == 0 ? 273u : kind == 1 ? 16u : kind;
        const int count = data[at + 1] % 5;
        at += 2;
        std::vector<int> values(count);
        for (int i = 0; i < count && at + 4 <= size; ++i, at += 4)
            memcpy(&values[i], data + at, 4);
        if (count == 0)
            tool.OnIPCMessageReceived(message);
        else
            tool.OnIPCMessageReceived(message, values.data(), count);
        QApplication::processEvents();
        CheckSlots(tool);
    }
    return 0;
}
