// Recording fakes of the Flash bridge's host components for the tests of
// the libraries that talk to the bridge: each records the calls it gets as
// texts and fires the listeners it was given on demand. Listener ids count
// from 0 and are never reused, as the bridge's own. The registry keeps
// plain pointers, so the fakes live, registered, for the whole process.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include "IFlashCommunicationComponent.h"
#include "IMessageHostComponent.h"
#include "IPenHostComponent.h"
#include "IPenTrayHostComponent.h"
#include "IPersistenceHostComponent.h"
#include "ITextRecognitionHostComponent.h"
#include "IWindowControlHostComponent.h"
#include "ServiceBroker.h"

namespace bridgefake {

inline std::string Text(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

inline std::string Num(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string Ids(const CBoardIDData& ids)
{
    return "[" + std::to_string(ids.id) + " " + std::to_string(ids.pid) + " " + std::to_string(ids.bid) + " " +
           std::to_string(ids.tid) + "]";
}

inline std::string Rgb(const CRGBColour& colour)
{
    return "(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) + ")";
}

// The calls a fake got, and what a test reset clears.
class CRecorder
{
public:
    void Record(const std::string& call) { calls.push_back(call); }
    void Reset()
    {
        calls.clear();
        for (auto& reset : m_resets)
            reset();
    }
    void OnReset(std::function<void()> reset) { m_resets.push_back(reset); }

    std::vector<std::string> calls;

private:
    std::vector<std::function<void()>> m_resets;
};

// One listener list of a component.
template <class Signature>
class CListeners
{
public:
    explicit CListeners(CRecorder* owner)
    {
        owner->OnReset([this] { *this = CListeners(); });
    }
    int Add(boost::function<Signature> listener)
    {
        functions.push_back(listener);
        live.push_back(true);
        return static_cast<int>(functions.size()) - 1;
    }
    void Remove(int id)
    {
        removed.push_back(id);
        if (id >= 0 && id < static_cast<int>(live.size()))
            live[static_cast<size_t>(id)] = false;
    }
    template <class... Args>
    void Fire(Args... args)
    {
        // By index: a listener may add listeners.
        const size_t count = functions.size();
        for (size_t i = 0; i < count; ++i)
            if (live[i])
                functions[i](args...);
    }
    int Live() const
    {
        int count = 0;
        for (bool on : live)
            count += on ? 1 : 0;
        return count;
    }

    std::vector<boost::function<Signature>> functions;
    std::vector<bool> live;
    std::vector<int> removed;

private:
    CListeners() = default;
};

// The four operations of one bridge message, and its listener list.
#define BRIDGE_FAKE_LISTENERS(Name, Signature)                                                                    \
    int add##Name##Listener(boost::function<Signature> listener) override { return Name##Listeners.Add(listener); } \
    void remove##Name##Listener(int id) override { Name##Listeners.Remove(id); }                                   \
    void block##Name(int) override {}                                                                             \
    void unblock##Name(int) override {}                                                                           \
    CListeners<Signature> Name##Listeners{this};

class CFakeFlashCommunication : public IFlashCommunicationComponent, public CRecorder
{
public:
    CFakeFlashCommunication()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"iflashcommunicationlibcomponents"), CAtlString(FLASH_COMMUNICATION_GUID));
    }
    void FSCommand(int player, CAtlString command, CAtlString arguments) override
    {
        Record("FSCommand " + std::to_string(player) + " " + Text(command) + " " + Text(arguments));
        FSCommandListeners.Fire(player, command, arguments);
    }
    // As the bridge does: every container hears every message.
    void SetVariable(int player, CAtlString target, CAtlString value) override
    {
        SetVariableListeners.Fire(player, target, value);
    }
    BRIDGE_FAKE_LISTENERS(FSCommand, void(int, CAtlString const, CAtlString const))
    BRIDGE_FAKE_LISTENERS(SetVariable, void(int, CAtlString const, CAtlString const))
};

class CFakePenHost : public IPenHostComponent, public CRecorder
{
public:
    CFakePenHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ipenhostcomponents"), CAtlString(PEN_HOST_GUID));
    }
    void OnPenDown(int player, float x, float y, float z, CRGBColour colour, int thickness, CBoardIDData ids) override
    {
        Record("OnPenDown " + std::to_string(player) + " " + Num(x) + " " + Num(y) + " " + Num(z) + " " + Rgb(colour) +
               " " + std::to_string(thickness) + " " + Ids(ids));
    }
    void OnPenMove(int player, float x, float y, float z, CBoardIDData ids) override
    {
        Record("OnPenMove " + std::to_string(player) + " " + Num(x) + " " + Num(y) + " " + Num(z) + " " + Ids(ids));
    }
    void OnPenUp(int player, float x, float y, float z, CBoardIDData ids) override
    {
        Record("OnPenUp " + std::to_string(player) + " " + Num(x) + " " + Num(y) + " " + Num(z) + " " + Ids(ids));
    }
    void OnSubscribe(int player, CAtlString name) override { OnSubscribeListeners.Fire(player, name); }
    void OnUnsubscribe(int player, CAtlString name) override { OnUnsubscribeListeners.Fire(player, name); }
    BRIDGE_FAKE_LISTENERS(OnSubscribe, void(int, CAtlString const))
    BRIDGE_FAKE_LISTENERS(OnUnsubscribe, void(int, CAtlString const))
    BRIDGE_FAKE_LISTENERS(EventConsumed, void(int, bool))
    BRIDGE_FAKE_LISTENERS(OnSmoothInk, void(int, bool))
};

class CFakePenTrayHost : public IPenTrayHostComponent, public CRecorder
{
public:
    CFakePenTrayHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ipentrayhostcomponents"), CAtlString(PEN_TRAY_HOST_GUID));
    }
    void OnPenSelect(int player, CRGBColour stroke, int thickness, CRGBColour fill, int opacity,
                     CBoardIDData ids) override
    {
        Record("OnPenSelect " + std::to_string(player) + " " + Rgb(stroke) + " " + std::to_string(thickness) + " " +
               Rgb(fill) + " " + std::to_string(opacity) + " " + Ids(ids));
    }
    void OnNoTool(int player, CBoardIDData ids) override { Record("OnNoTool " + std::to_string(player) + " " + Ids(ids)); }
    void OnEraser(int player, CBoardIDData ids) override { Record("OnEraser " + std::to_string(player) + " " + Ids(ids)); }
    void OnSubscribe(int player, CAtlString name) override { OnSubscribeListeners.Fire(player, name); }
    void OnUnsubscribe(int player, CAtlString name) override { OnUnsubscribeListeners.Fire(player, name); }
    BRIDGE_FAKE_LISTENERS(OnSubscribe, void(int, CAtlString const))
    BRIDGE_FAKE_LISTENERS(OnUnsubscribe, void(int, CAtlString const))
};

class CFakeTextRecognitionHost : public ITextRecognitionHostComponent, public CRecorder
{
public:
    CFakeTextRecognitionHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"itextrecognitionhostcomponents"), CAtlString(TEXT_RECOGNITION_HOST_GUID));
    }
    void onRecognizedText(int player, int message, int timestamp, int count, CAtlString* texts) override
    {
        Record(Answer("onRecognizedText", player, message, timestamp, count, texts));
    }
    void onRecognizedTextOptions(int player, int message, int timestamp, int count, CAtlString* texts) override
    {
        Record(Answer("onRecognizedTextOptions", player, message, timestamp, count, texts));
    }
    BRIDGE_FAKE_LISTENERS(StatelessRecognize, void(int))
    BRIDGE_FAKE_LISTENERS(AddStroke, void(int, int, int, CAtlString))
    BRIDGE_FAKE_LISTENERS(GetText, void(int, int))
    BRIDGE_FAKE_LISTENERS(GetTextOptions, void(int, int))
    BRIDGE_FAKE_LISTENERS(OpenSession, void(int, int))

private:
    static std::string Answer(const char* name, int player, int message, int timestamp, int count,
                              CAtlString* texts)
    {
        std::string call = std::string(name) + " " + std::to_string(player) + " " + std::to_string(message) + " " +
                           std::to_string(timestamp) + " " + std::to_string(count);
        for (int i = 0; i < count; ++i)
            call += " " + Text(texts[i]);
        return call;
    }
};

class CFakePersistenceHost : public IPersistenceHostComponent, public CRecorder
{
public:
    CFakePersistenceHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ipersistencehostcomponents"), CAtlString(PERSISTENCE_HOST_GUID));
    }
    void SetState(int player, CAtlString state, CAtlString resources) override
    {
        Record("SetState " + std::to_string(player) + " " + Text(state) + " " + Text(resources));
    }
    void OnRestoreInitial(int player) override { Record("OnRestoreInitial " + std::to_string(player)); }
    void OnWriteState(int player) override { Record("OnWriteState " + std::to_string(player)); }
    BRIDGE_FAKE_LISTENERS(OnSetState, void(int, CAtlString, CAtlString))
};

class CFakeMessageHost : public IMessageHostComponent, public CRecorder
{
public:
    CFakeMessageHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"imessagehostcomponents"), CAtlString(MESSAGE_HOST_GUID));
    }
    void onSendHostMessage(int player, CAtlString text) override
    {
        Record("onSendHostMessage " + std::to_string(player) + " " + Text(text));
    }
    BRIDGE_FAKE_LISTENERS(onSendFlashMessage, void(int, CAtlString const))
};

class CFakeWindowControlHost : public IWindowControlHostComponent, public CRecorder
{
public:
    CFakeWindowControlHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"iwindowcontrolhostcomponents"), CAtlString(WINDOW_CONTROL_HOST_GUID));
    }
    void OnSubscribe(int player, CAtlString name) override { OnSubscribeListeners.Fire(player, name); }
    void OnUnsubscribe(int player, CAtlString name) override { OnUnsubscribeListeners.Fire(player, name); }
    void sendDesktopBounds(int player, RectF desktop, RectF movie) override
    {
        Record("sendDesktopBounds " + std::to_string(player) + " " + Rect(desktop) + " " + Rect(movie));
    }
    void sendZoomRatio(int player, float ratio) override
    {
        Record("sendZoomRatio " + std::to_string(player) + " " + Num(ratio));
    }
    void onEnter(int player) override { Record("onEnter " + std::to_string(player)); }
    void onLeave(int player) override { Record("onLeave " + std::to_string(player)); }
    void onSelected(int player) override { Record("onSelected " + std::to_string(player)); }
    void onUnselected(int player) override { Record("onUnselected " + std::to_string(player)); }
    BRIDGE_FAKE_LISTENERS(OnSubscribe, void(int, CAtlString const))
    BRIDGE_FAKE_LISTENERS(OnUnsubscribe, void(int, CAtlString const))
    BRIDGE_FAKE_LISTENERS(onMove, void(int, int, int))
    BRIDGE_FAKE_LISTENERS(onDragStart, void(int))
    BRIDGE_FAKE_LISTENERS(onDragStop, void(int))
    BRIDGE_FAKE_LISTENERS(onSetSize, void(int, int, int))
    BRIDGE_FAKE_LISTENERS(onDragResizeStart, void(int))
    BRIDGE_FAKE_LISTENERS(onDragResizeStop, void(int))
    BRIDGE_FAKE_LISTENERS(showTitleBar, void(int, bool))
    BRIDGE_FAKE_LISTENERS(setTitle, void(int, CAtlString const))
    BRIDGE_FAKE_LISTENERS(showOptions, void(int, bool))
    BRIDGE_FAKE_LISTENERS(showBorder, void(int, bool))
    BRIDGE_FAKE_LISTENERS(onClose, void(int))
    BRIDGE_FAKE_LISTENERS(onMinimize, void(int))
    BRIDGE_FAKE_LISTENERS(onMaximize, void(int))
    BRIDGE_FAKE_LISTENERS(onActivate, void(int))
    BRIDGE_FAKE_LISTENERS(onDeactivate, void(int))
    BRIDGE_FAKE_LISTENERS(onNormal, void(int))
    BRIDGE_FAKE_LISTENERS(getDesktopBounds, void(int))
    BRIDGE_FAKE_LISTENERS(getZoomRatio, void(int))
    BRIDGE_FAKE_LISTENERS(onFullScreen, void(int, bool))
    BRIDGE_FAKE_LISTENERS(iconify, void(int, bool))
    BRIDGE_FAKE_LISTENERS(onTransparent, void(int, bool, bool))
    BRIDGE_FAKE_LISTENERS(onTransparentColor, void(int, int, int, int, bool))
    BRIDGE_FAKE_LISTENERS(onProtected, void(int, int, int, int, int, bool))
    BRIDGE_FAKE_LISTENERS(setScaleModeToNoScale, void(int, bool))

private:
    static std::string Rect(const RectF& r)
    {
        return Num(r.X) + "," + Num(r.Y) + "," + Num(r.Width) + "," + Num(r.Height);
    }
};

#undef BRIDGE_FAKE_LISTENERS

// Lists one GUID but none of the host faces: the registry then holds no
// usable component under it.
class CFaceless : public IGenericBase
{
public:
    explicit CFaceless(const wchar_t* guid)
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"faceless"), CAtlString(guid));
    }
};

// Stands a faceless component in for the one registered under the GUID.
inline void Withdraw(const wchar_t* guid)
{
    static std::map<std::wstring, CFaceless*> faceless;
    CFaceless*& stand = faceless[guid];
    if (!stand)
        stand = new CFaceless(guid);
    ServiceBroker::GetInstance()->registerComponent(stand);
}

struct CFakeBridge {
    CFakeFlashCommunication communication;
    CFakePenHost pen;
    CFakePenTrayHost penTray;
    CFakeTextRecognitionHost text;
    CFakePersistenceHost persistence;
    CFakeMessageHost message;
    CFakeWindowControlHost window;

    // Registers every fake afresh, with nothing recorded.
    void RegisterAll()
    {
        for (CRecorder* recorder : std::vector<CRecorder*>{&communication, &pen, &penTray, &text, &persistence,
                                                            &message, &window})
            recorder->Reset();
        for (IGeneric* component : std::vector<IGeneric*>{&communication, &pen, &penTray, &text, &persistence,
                                                           &message, &window})
            ServiceBroker::GetInstance()->registerComponent(component);
    }
    void Withdraw(const wchar_t* guid) { bridgefake::Withdraw(guid); }
    // Every call recorded by any fake, in the fakes' order.
    std::vector<std::string> AllCalls() const
    {
        std::vector<std::string> all;
        for (const CRecorder* recorder : std::vector<const CRecorder*>{&communication, &pen, &penTray, &text,
                                                                        &persistence, &message, &window})
            all.insert(all.end(), recorder->calls.begin(), recorder->calls.end());
        return all;
    }
};

inline CFakeBridge& FakeBridge()
{
    static CFakeBridge* bridge = new CFakeBridge();
    return *bridge;
}

} // namespace bridgefake
