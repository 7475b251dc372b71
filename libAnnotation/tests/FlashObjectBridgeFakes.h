// Recording fakes of the bridge components a Flash object talks to beyond
// those of FlashBridgeFakes.h: the pen library side (pen subscriptions),
// the drag-and-drop host under both its GUIDs, and localisation. They live,
// registered, for the whole process, as the real ones do.
#pragma once

#include "FlashBridgeFakes.h"
#include "IDragAndDropHostComponent.h"
#include "ILocalizationHostComponent.h"
#include "IPenLibComponent.h"

namespace flashbridgefake {

using bridgefake::CListeners;
using bridgefake::CRecorder;
using bridgefake::Text;

#define FLASH_FAKE_LISTENERS(Name, Signature)                                                                     \
    int add##Name##Listener(boost::function<Signature> listener) override { return Name##Listeners.Add(listener); } \
    void remove##Name##Listener(int id) override { Name##Listeners.Remove(id); }                                   \
    void block##Name(int) override {}                                                                             \
    void unblock##Name(int) override {}                                                                           \
    CListeners<Signature> Name##Listeners{this};

class CFakePenLib : public IPenLibComponent, public CRecorder
{
public:
    CFakePenLib()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ipenlibcomponents"), CAtlString(PEN_LIB_GUID));
    }
    void OnSubscribe(int player, CAtlString name) override { OnSubscribeListeners.Fire(player, name); }
    void OnUnsubscribe(int player, CAtlString name) override { OnUnsubscribeListeners.Fire(player, name); }
    void EventConsumed(int, bool) override {}
    void OnSmoothInk(int, bool) override {}
    FLASH_FAKE_LISTENERS(OnPenDown, void(int, float, float, float, CRGBColour, int, CBoardIDData))
    FLASH_FAKE_LISTENERS(OnPenMove, void(int, float, float, float, CBoardIDData))
    FLASH_FAKE_LISTENERS(OnPenUp, void(int, float, float, float, CBoardIDData))
    FLASH_FAKE_LISTENERS(OnSubscribe, void(int, CAtlString const))
    FLASH_FAKE_LISTENERS(OnUnsubscribe, void(int, CAtlString const))
};

// One component registered under the drag host's two GUIDs: subscriptions
// are heard under the first, drags are sent under the second.
class CFakeDragHost : public IDragAndDropHostComponent, public CRecorder
{
public:
    CFakeDragHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"idraganddrophostcomponents"), CAtlString(DRAG_AND_DROP_HOST_GUID));
        AddSupportedInterface(CAtlString(L"idraganddroplibcomponents"), CAtlString(DRAG_AND_DROP_LIB_GUID));
    }
    void OnSubscribe(int player, CAtlString name) override { OnSubscribeListeners.Fire(player, name); }
    void OnUnsubscribe(int player, CAtlString name) override { OnUnsubscribeListeners.Fire(player, name); }
    void DragDropEnter(int player, CAtlString data, CAtlString type) override
    {
        Record("enter " + std::to_string(player) + " [" + Text(data) + "] " + Text(type));
    }
    void DragDropDrop(int player, CAtlString data, CAtlString type) override
    {
        Record("drop " + std::to_string(player) + " " + Text(data) + " " + Text(type));
    }
    void DragDropLeave(int player) override { Record("leave " + std::to_string(player)); }
    void DragDropOver(int player, int x, int y) override
    {
        Record("over " + std::to_string(player) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    FLASH_FAKE_LISTENERS(OnSubscribe, void(int, CAtlString const))
    FLASH_FAKE_LISTENERS(OnUnsubscribe, void(int, CAtlString const))
    FLASH_FAKE_LISTENERS(DoDragDrop, void(int, CAtlString const, CAtlString const))
    FLASH_FAKE_LISTENERS(DoDragScreenSnapper, void(int, tagRECT))
    FLASH_FAKE_LISTENERS(SupportedType, void(int, CAtlString const))
};

class CFakeLocalization : public ILocalizationHostComponent, public CRecorder
{
public:
    CFakeLocalization()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ilocalizationhostcomponents"), CAtlString(LOCALIZATION_HOST_GUID));
    }
    void OnSubscribe(int, CAtlString) override {}
    void OnLanguageChanged(int player, CAtlString locale) override
    {
        Record("language " + std::to_string(player) + " " + Text(locale));
    }
    FLASH_FAKE_LISTENERS(OnSubscribe, void(int, CAtlString const))
    FLASH_FAKE_LISTENERS(OnGetCurrentLanguage, void(int))
};

#undef FLASH_FAKE_LISTENERS

struct CFlashObjectBridge {
    CFakePenLib penLib;
    CFakeDragHost drag;
    CFakeLocalization localization;

    // The fakes of FlashBridgeFakes.h and these, all registered afresh.
    void RegisterAll()
    {
        bridgefake::FakeBridge().RegisterAll();
        for (CRecorder* recorder : std::vector<CRecorder*>{&penLib, &drag, &localization})
            recorder->Reset();
        for (IGeneric* component : std::vector<IGeneric*>{&penLib, &drag, &localization})
            ServiceBroker::GetInstance()->registerComponent(component);
    }
    // Takes these fakes, and what stood in for them, out of the registry
    // again, so later tests find their GUIDs empty as before.
    void UnregisterOwn()
    {
        RegisterAll();
        for (IGeneric* component : std::vector<IGeneric*>{&penLib, &drag, &localization})
            ServiceBroker::GetInstance()->unregisterComponent(component);
    }
};

inline CFlashObjectBridge& FlashObjectBridge()
{
    static CFlashObjectBridge* bridge = new CFlashObjectBridge();
    return *bridge;
}

} // namespace flashbridgefake
