// Fakes of the Flash bridge's four host components (injection, window
// control, drag and drop, localisation): they fire their listeners on demand
// and live, registered, for the whole process, as the real ones do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include "FlashBridgeFakes.h"
#include "IDragAndDropHostComponent.h"
#include "IInjectionHostComponent.h"
#include "ILocalizationHostComponent.h"
#include "IWindowControlHostComponent.h"
#include "ServiceBroker.h"

namespace bridgefakes {

inline std::string Narrow(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// One listener list of a component: ids count up from a base of the
// component's own, so that the ids of different lists differ.
template <class Signature>
class CListenerSet
{
public:
    explicit CListenerSet(int base = 0) : m_base(base), m_next(base) {}
    int Add(boost::function<Signature> listener)
    {
        listeners[m_next] = listener;
        return m_next++;
    }
    void Remove(int id)
    {
        removed.push_back(id);
        listeners.erase(id);
    }
    template <class... Args>
    void Fire(Args... args)
    {
        // A copy: a listener may remove listeners.
        std::map<int, boost::function<Signature>> now = listeners;
        for (auto& entry : now)
            entry.second(args...);
    }
    void Reset()
    {
        listeners.clear();
        removed.clear();
        m_next = m_base;
    }

    std::map<int, boost::function<Signature>> listeners;
    std::vector<int> removed;

private:
    int m_base;
    int m_next;
};

class CInjection : public IInjectionHostComponent
{
public:
    CInjection()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"IInjectionHostComponent"), CAtlString(INJECTION_HOST_GUID));
    }
    int addInjectTextListener(boost::function<void(int, int, int, CAtlString const)> l) override
    {
        return text.Add(l);
    }
    void removeInjectTextListener(int id) override { text.Remove(id); }
    void blockInjectText(int) override {}
    void unblockInjectText(int) override {}
    int addInjectXMLListener(boost::function<void(int, int, int, CAtlString const, CAtlString const)> l) override
    {
        return xml.Add(l);
    }
    void removeInjectXMLListener(int id) override { xml.Remove(id); }
    void blockInjectXML(int) override {}
    void unblockInjectXML(int) override {}
    int addInjectScreenSnapperListener(boost::function<void(int, int, int, tagRECT)> l) override
    {
        return capture.Add(l);
    }
    void removeInjectScreenSnapperListener(int id) override { capture.Remove(id); }
    void blockInjectScreenSnapper(int) override {}
    void unblockInjectScreenSnapper(int) override {}

    CListenerSet<void(int, int, int, CAtlString const, CAtlString const)> xml{100};
    CListenerSet<void(int, int, int, CAtlString const)> text{200};
    CListenerSet<void(int, int, int, tagRECT)> capture{300};
};

// Listeners the layers do not use: accepted and forgotten.
#define BRIDGE_IGNORED_LISTENER(name, signature)                                                                  \
    int add##name##Listener(boost::function<signature>) override { return 0; }                                   \
    void remove##name##Listener(int) override {}                                                                  \
    void block##name(int) override {}                                                                             \
    void unblock##name(int) override {}

class CWindowControl : public IWindowControlHostComponent
{
public:
    CWindowControl()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"IWindowControlHostComponent"), CAtlString(WINDOW_CONTROL_HOST_GUID));
    }
    void OnSubscribe(int, CAtlString) override {}
    BRIDGE_IGNORED_LISTENER(OnSubscribe, void(int, CAtlString const))
    void OnUnsubscribe(int, CAtlString) override {}
    BRIDGE_IGNORED_LISTENER(OnUnsubscribe, void(int, CAtlString const))
    void sendDesktopBounds(int, RectF, RectF) override {}
    void sendZoomRatio(int, float) override {}
    void onEnter(int) override {}
    void onLeave(int) override {}
    void onSelected(int) override {}
    void onUnselected(int) override {}
    int addonMoveListener(boost::function<void(int, int, int)> l) override { return move.Add(l); }
    void removeonMoveListener(int id) override { move.Remove(id); }
    void blockonMove(int) override {}
    void unblockonMove(int) override {}
    BRIDGE_IGNORED_LISTENER(onDragStart, void(int))
    BRIDGE_IGNORED_LISTENER(onDragStop, void(int))
    int addonSetSizeListener(boost::function<void(int, int, int)> l) override { return size.Add(l); }
    void removeonSetSizeListener(int id) override { size.Remove(id); }
    void blockonSetSize(int) override {}
    void unblockonSetSize(int) override {}
    BRIDGE_IGNORED_LISTENER(onDragResizeStart, void(int))
    BRIDGE_IGNORED_LISTENER(onDragResizeStop, void(int))
    BRIDGE_IGNORED_LISTENER(showTitleBar, void(int, bool))
    BRIDGE_IGNORED_LISTENER(setTitle, void(int, CAtlString const))
    BRIDGE_IGNORED_LISTENER(showOptions, void(int, bool))
    BRIDGE_IGNORED_LISTENER(showBorder, void(int, bool))
    BRIDGE_IGNORED_LISTENER(onClose, void(int))
    BRIDGE_IGNORED_LISTENER(onMinimize, void(int))
    BRIDGE_IGNORED_LISTENER(onMaximize, void(int))
    BRIDGE_IGNORED_LISTENER(onActivate, void(int))
    BRIDGE_IGNORED_LISTENER(onDeactivate, void(int))
    BRIDGE_IGNORED_LISTENER(onNormal, void(int))
    int addgetDesktopBoundsListener(boost::function<void(int)> l) override { return bounds.Add(l); }
    void removegetDesktopBoundsListener(int id) override { bounds.Remove(id); }
    void blockgetDesktopBounds(int) override {}
    void unblockgetDesktopBounds(int) override {}
    BRIDGE_IGNORED_LISTENER(getZoomRatio, void(int))
    BRIDGE_IGNORED_LISTENER(onFullScreen, void(int, bool))
    BRIDGE_IGNORED_LISTENER(iconify, void(int, bool))
    BRIDGE_IGNORED_LISTENER(onTransparent, void(int, bool, bool))
    BRIDGE_IGNORED_LISTENER(onTransparentColor, void(int, int, int, int, bool))
    BRIDGE_IGNORED_LISTENER(onProtected, void(int, int, int, int, int, bool))
    BRIDGE_IGNORED_LISTENER(setScaleModeToNoScale, void(int, bool))

    CListenerSet<void(int, int, int)> move{400};
    CListenerSet<void(int)> bounds{500};
    CListenerSet<void(int, int, int)> size{600};
};

class CDragAndDrop : public IDragAndDropHostComponent
{
public:
    CDragAndDrop()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"IDragAndDropHostComponent"), CAtlString(DRAG_AND_DROP_HOST_GUID));
    }
    void OnSubscribe(int, CAtlString) override {}
    BRIDGE_IGNORED_LISTENER(OnSubscribe, void(int, CAtlString const))
    void OnUnsubscribe(int, CAtlString) override {}
    BRIDGE_IGNORED_LISTENER(OnUnsubscribe, void(int, CAtlString const))
    void DragDropEnter(int, CAtlString, CAtlString) override {}
    void DragDropDrop(int, CAtlString, CAtlString) override {}
    int addDoDragDropListener(boost::function<void(int, CAtlString const, CAtlString const)> l) override
    {
        return drag.Add(l);
    }
    void removeDoDragDropListener(int id) override { drag.Remove(id); }
    void blockDoDragDrop(int) override {}
    void unblockDoDragDrop(int) override {}
    int addDoDragScreenSnapperListener(boost::function<void(int, tagRECT)> l) override { return capture.Add(l); }
    void removeDoDragScreenSnapperListener(int id) override { capture.Remove(id); }
    void blockDoDragScreenSnapper(int) override {}
    void unblockDoDragScreenSnapper(int) override {}
    void DragDropLeave(int) override {}
    void DragDropOver(int, int, int) override {}
    int addSupportedTypeListener(boost::function<void(int, CAtlString const)> l) override { return type.Add(l); }
    void removeSupportedTypeListener(int id) override { type.Remove(id); }
    void blockSupportedType(int) override {}
    void unblockSupportedType(int) override {}

    CListenerSet<void(int, CAtlString const, CAtlString const)> drag{700};
    CListenerSet<void(int, tagRECT)> capture{800};
    CListenerSet<void(int, CAtlString const)> type{900};
};

class CLocalization : public ILocalizationHostComponent
{
public:
    CLocalization()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"ILocalizationHostComponent"), CAtlString(LOCALIZATION_HOST_GUID));
    }
    void OnSubscribe(int, CAtlString) override {}
    BRIDGE_IGNORED_LISTENER(OnSubscribe, void(int, CAtlString const))
    void OnLanguageChanged(int, CAtlString) override {}
    int addOnGetCurrentLanguageListener(boost::function<void(int)> l) override { return language.Add(l); }
    void removeOnGetCurrentLanguageListener(int id) override { language.Remove(id); }
    void blockOnGetCurrentLanguage(int) override {}
    void unblockOnGetCurrentLanguage(int) override {}

    CListenerSet<void(int)> language{1000};
};

#undef BRIDGE_IGNORED_LISTENER

// The process's fake components; the registry keeps plain pointers, so they
// live as long as the process does.
struct CBridge {
    CInjection injection;
    CWindowControl window;
    CDragAndDrop dnd;
    CLocalization localization;

    // Registers all four afresh, with empty listener lists.
    void RegisterAll()
    {
        injection.xml.Reset();
        injection.text.Reset();
        injection.capture.Reset();
        window.move.Reset();
        window.bounds.Reset();
        window.size.Reset();
        dnd.drag.Reset();
        dnd.capture.Reset();
        dnd.type.Reset();
        localization.language.Reset();
        for (IGeneric* component : std::vector<IGeneric*>{&injection, &window, &dnd, &localization})
            ServiceBroker::GetInstance()->registerComponent(component);
    }
    // Stands in a faceless component for the one of that GUID.
    void Withdraw(const wchar_t* guid) { bridgefake::Withdraw(guid); }
};

inline CBridge& Bridge()
{
    static CBridge* bridge = new CBridge();
    return *bridge;
}

} // namespace bridgefakes
