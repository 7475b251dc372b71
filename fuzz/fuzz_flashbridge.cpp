// The Flash bridge over the commands a movie sends. The input is cut into
// lines, each a command name, a space and its argument text, all sent from
// one player to a freshly started bridge; then every tool change is raised
// for that player and another. What the bridge sets into a movie must be
// well-formed XML rooted by the message, and only the sending player hears.
#include "FuzzSupport.h"

#include "EnhancedFlash.h"
#include "GenPtr.h"
#include "IFlashCommunicationComponent.h"
#include "IPenTrayHostComponent.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

template <class I>
I* Component(const wchar_t* guid)
{
    CGenPtr<I> component;
    if (!component.QueryInterface(CAtlString(guid)))
        return nullptr;
    return component.operator->();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzSupport::OutsideAccessWatch watch;
    EnhancedFlash::Shutdown();
    EnhancedFlash::Initialize();
    IFlashCommunicationComponent* bridge = Component<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID);
    FuzzSupport::Check(bridge != nullptr, "the bridge has a communication channel");

    std::vector<CAtlStringA> sent;
    bridge->addSetVariableListener([&sent](int player, CAtlString const, CAtlString const value) {
        FuzzSupport::Check(player == 1, "only the commanding player hears");
        sent.push_back(CAtlStringA(value));
    });

    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string arguments = space == std::string::npos ? std::string() : line.substr(space + 1);
        bridge->FSCommand(1, CAtlString(command.c_str()), CAtlString(arguments.c_str()));
        start = end + 1;
    }

    IPenTrayHostComponent* tray = Component<IPenTrayHostComponent>(PEN_TRAY_HOST_GUID);
    FuzzSupport::Check(tray != nullptr, "the bridge has a pen-tray component");
    for (int player : {1, 2}) {
        tray->OnPenSelect(player, CRGBColour(1, 2, 3), 4, CRGBColour(5, 6, 7), 8, CBoardIDData(4, 9, 9, 2));
        tray->OnNoTool(player, CBoardIDData(5, 9, 9, 0));
        tray->OnEraser(player, CBoardIDData(6, 9, 9, 1));
    }
    for (const CAtlStringA& value : sent) {
        TiXmlDocument document;
        document.Parse(value.GetString());
        FuzzSupport::Check(!document.Error() && document.RootElement(), "a message is well-formed XML");
        const std::string root = document.RootElement()->Value();
        FuzzSupport::Check(root == "OnPenSelect" || root == "OnNoTool" || root == "OnEraser",
                           "a message is rooted by its name");
    }
    EnhancedFlash::Shutdown();
    return 0;
}
