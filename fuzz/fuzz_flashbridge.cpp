// The Flash bridge over the commands a movie sends. The input is cut into
// lines, each a command name, a space and its argument text, all sent from
// one player to a freshly started bridge; then every host event of every
// domain is raised for that player and another, and each state the movie
// reported is handed back to it. What the bridge sets into a movie must be
// well-formed XML rooted by a message name, only the sending player hears,
// and a reported resource never names a file outside the object's folder.
#include "FuzzSupport.h"

#include "EnhancedFlash.h"
#include "GenPtr.h"
#include "IDebugMessageHostComponent.h"
#include "IDragAndDropHostComponent.h"
#include "IFlashCommunicationComponent.h"
#include "IInjectionHostComponent.h"
#include "ILocalizationHostComponent.h"
#include "IMessageHostComponent.h"
#include "IPenHostComponent.h"
#include "IPenTrayHostComponent.h"
#include "IPersistenceHostComponent.h"
#include "ITextRecognitionHostComponent.h"
#include "IWindowControlHostComponent.h"
#include "PersistenceEvent.h"

#include <tinyxml.h>

#include <clocale>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives null when the bridge does not answer for the guid, so each caller checks the result before
// using it. The pointers are fetched anew for every input, because the bridge is shut down and
// started again each time; none may be kept from one input to the next.
template <class I>
I* Component(const wchar_t* guid)
{
    CGenPtr<I> component;
    if (!component.QueryInterface(CAtlString(guid)))
        return nullptr;
    return component.operator->();
}

} // namespace

// The program reads multi-byte text as UTF-8 from its start on; so does the
// bridge here, or a movie of the placeholder version would get no text.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Only the character type category changes; numbers are still formatted by the default C
    // locale, with a point as the decimal sign.
    setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // No folder is allowed here, unlike in the harnesses that work with files. The watch lasts
    // until the function returns, so it also covers the final Shutdown.
    FuzzSupport::OutsideAccessWatch watch;
    // Shutting down first makes each input start from a fresh bridge, so that a failing input can
    // be replayed alone.
    EnhancedFlash::Shutdown();
    EnhancedFlash::Initialize();
    IFlashCommunicationComponent* bridge = Component<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID);
    FuzzSupport::Check(bridge != nullptr, "the bridge has a communication channel");

    // Pairs of state and resources in the order they were reported. They are only collected while
    // the commands run and are handed back after all host events.
    std::vector<std::pair<CAtlString, CAtlString>> reported;
    IPersistenceHostComponent* persistence = Component<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID);
    FuzzSupport::Check(persistence != nullptr, "the bridge has a persistence component");
    // Must be registered before the commands are sent, or the reports they cause would be missed.
    persistence->addOnSetStateListener([&reported](int, CAtlString state, CAtlString resources) {
        reported.emplace_back(state, resources);
    });

    // The page answers a language request as the program does.
    ILocalizationHostComponent* localization = Component<ILocalizationHostComponent>(LOCALIZATION_HOST_GUID);
    IDragAndDropHostComponent* dnd = Component<IDragAndDropHostComponent>(DRAG_AND_DROP_HOST_GUID);
    IInjectionHostComponent* injection = Component<IInjectionHostComponent>(INJECTION_HOST_GUID);
    IMessageHostComponent* message = Component<IMessageHostComponent>(MESSAGE_HOST_GUID);
    IDebugMessageHostComponent* debug = Component<IDebugMessageHostComponent>(DEBUG_MESSAGE_HOST_GUID);
    FuzzSupport::Check(localization && dnd && injection && message && debug, "the bridge has the movie domains");
    // Answers inside the request itself and to the asking player only, so the reply is raised
    // while the command is still being handled.
    localization->addOnGetCurrentLanguageListener(
        [localization](int player) { localization->OnLanguageChanged(player, CAtlString(L"de_DE")); });
    // What movies ask of the page comes from the commanding player only.
    const auto fromMovie = [](int player) { FuzzSupport::Check(player == 1, "a request names its movie"); };
    // These listeners look at the player number alone; 1 is the number every command below is sent
    // with. The content of a request is not judged here.
    dnd->addDoDragDropListener([fromMovie](int player, CAtlString const, CAtlString const) { fromMovie(player); });
    dnd->addDoDragScreenSnapperListener([fromMovie](int player, tagRECT) { fromMovie(player); });
    dnd->addSupportedTypeListener([fromMovie](int player, CAtlString const) { fromMovie(player); });
    injection->addInjectTextListener([fromMovie](int player, int, int, CAtlString const) { fromMovie(player); });
    injection->addInjectXMLListener(
        [fromMovie](int player, int, int, CAtlString const, CAtlString const) { fromMovie(player); });
    injection->addInjectScreenSnapperListener([fromMovie](int player, int, int, tagRECT) { fromMovie(player); });
    message->addonSendFlashMessageListener([fromMovie](int player, CAtlString const) { fromMovie(player); });
    debug->addOnTraceMessageListener([fromMovie](int player, CAtlString) { fromMovie(player); });

    // Collects each value the bridge sets, from the first command to the last returned state. The
    // values are parsed together at the end.
    std::vector<CAtlStringA> sent;
    bridge->addSetVariableListener([&sent](int player, CAtlString const, CAtlString const value) {
        // The host events below are raised for player 2 as well, which sent no command; a value
        // set for it fails here.
        FuzzSupport::Check(player == 1, "only the commanding player hears");
        sent.push_back(CAtlStringA(value));
    });

    size_t start = 0;
    // The comparison includes the end, so an empty input still sends one empty command. "a b"
    // followed by a newline has size 4: the first round sends "a b" and sets start to 4, the
    // second sends an empty line and sets start to 5, which ends the loop.
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        // Only the first space separates, so "x a b" gives the command "x" and the arguments "a
        // b". A line without a space needs its own case: npos + 1 wraps to 0 and would make the
        // whole line its own argument.
        const std::string arguments = space == std::string::npos ? std::string() : line.substr(space + 1);
        bridge->FSCommand(1, CAtlString(command.c_str()), CAtlString(arguments.c_str()));
        start = end + 1;
    }

    IPenTrayHostComponent* tray = Component<IPenTrayHostComponent>(PEN_TRAY_HOST_GUID);
    FuzzSupport::Check(tray != nullptr, "the bridge has a pen-tray component");
    // Events come after all commands, so they meet the bridge in whatever condition the movie has
    // brought it to.
    for (int player : {1, 2}) {
        tray->OnPenSelect(player, CRGBColour(1, 2, 3), 4, CRGBColour(5, 6, 7), 8, CBoardIDData(4, 9, 9, 2));
        tray->OnNoTool(player, CBoardIDData(5, 9, 9, 0));
        tray->OnEraser(player, CBoardIDData(6, 9, 9, 1));
    }
    IPenHostComponent* pen = Component<IPenHostComponent>(PEN_HOST_GUID);
    IWindowControlHostComponent* window = Component<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID);
    ITextRecognitionHostComponent* text = Component<ITextRecognitionHostComponent>(TEXT_RECOGNITION_HOST_GUID);
    FuzzSupport::Check(pen && window && text, "the bridge has every domain's component");
    // Both texts are awkward in XML: a bare "<" opens a tag, and "]]>" closes a CDATA section. If
    // they went into a message unescaped, the parse at the end could fail.
    CAtlString candidates[2] = {CAtlString(L"a<b"), CAtlString(L"]]>")};
    for (int player : {1, 2}) {
        pen->OnPenDown(player, 1.5f, 2.5f, 0.0f, CRGBColour(1, 2, 3), 4, CBoardIDData(1, 9, 9, 2));
        pen->OnPenMove(player, 1.5f, 2.5f, 0.0f, CBoardIDData(2, 9, 9, 2));
        pen->OnPenUp(player, 1.5f, 2.5f, 0.0f, CBoardIDData(3, 9, 9, 2));
        window->sendDesktopBounds(player, RectF(0, 0, 800, 600), RectF(1, 2, 3, 4));
        window->sendZoomRatio(player, 1.5f);
        window->onEnter(player);
        window->onLeave(player);
        window->onSelected(player);
        window->onUnselected(player);
        text->onRecognizedText(player, 18, 1, 2, candidates);
        text->onRecognizedTextOptions(player, 19, 1, 2, candidates);
        persistence->OnWriteState(player);
        persistence->OnRestoreInitial(player);
        dnd->DragDropEnter(player, CAtlString(L"a<b & \u00e9"), CAtlString(L"text"));
        dnd->DragDropOver(player, -3, 7);
        dnd->DragDropLeave(player);
        // The data is itself markup and must arrive as part of a message that is still
        // well-formed.
        dnd->DragDropDrop(player, CAtlString(L"<dnddata>\u00e9.png</dnddata>"), CAtlString(L"image"));
        localization->OnLanguageChanged(player, CAtlString(L"fr_FR"));
        message->onSendHostMessage(player, CAtlString(L"<a/>]]><b/>"));
    }
    // Every state the movie reported goes back to it as its saved state.
    for (const auto& report : reported) {
        TiXmlDocument resources;
        // The resources are a fragment that may hold several elements or none, while a document
        // needs one root. An empty report becomes "<r></r>", which parses and leaves the loop
        // below nothing to do.
        const CAtlStringA fragment = "<r>" + CAtlStringA(report.second) + "</r>";
        resources.Parse(fragment.GetString());
        FuzzSupport::Check(!resources.Error(), "reported resources are well-formed");
        for (const TiXmlElement* resource = resources.RootElement()->FirstChildElement(); resource;
             resource = resource->NextSiblingElement()) {
            // Attribute gives null when the name is absent, so an element without the link fails
            // the check as well. Only direct children are looked at, whatever their element name.
            const char* href = resource->Attribute("xlink:href");
            FuzzSupport::Check(href && CPersistenceEvent::IsSafeResourcePath(CAtlStringA(href)),
                               "a reported resource stays inside the object's folder");
        }
        // Has to come before the loop over the sent values, so that the messages carrying these
        // states are checked too.
        persistence->SetState(1, report.first, report.second);
    }
    // Root names are compared with exact case and do not always match the method raising them:
    // OnLanguageChanged gives "languageChanged", DragDropEnter "dragDropEnter" and SetState
    // "OnSetState". A new message needs its root added here, or the check below fails.
    static const std::set<std::string> roots = {
        "OnPenSelect", "OnNoTool", "OnEraser", "OnPenDown", "OnPenMove", "OnPenUp", "sendDesktopBounds",
        "sendZoomRatio", "onEnter", "onLeave", "onSelected", "onUnselected", "OnRecognizedText",
        "OnRecognizedTextOptions", "OnSetState", "OnWriteState", "OnRestoreInitial", "dragDropEnter",
        "dragDropOver", "dragDropLeave", "dragDropDrop", "languageChanged", "onSendHostMessage"};
    for (const CAtlStringA& value : sent) {
        TiXmlDocument document;
        document.Parse(value.GetString());
        FuzzSupport::Check(!document.Error() && document.RootElement(), "a message is well-formed XML");
        const std::string root = document.RootElement()->Value();
        FuzzSupport::Check(roots.count(root) == 1, "a message is rooted by its name");
    }
    // The listeners hold references to reported and sent, which end with this function, so the
    // bridge is taken down while both still exist.
    EnhancedFlash::Shutdown();
    return 0;
}
