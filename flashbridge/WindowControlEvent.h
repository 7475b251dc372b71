// A movie's registration for the window-control domain: it turns the movie's
// window commands into requests on the window-control component and the
// host's answers and subscribed notifications of its own player into XML
// set into the movie.
#pragma once

#include "IFlashEvent.h"
#include "SDTypes.h"

// The roots of the movie's commands and of the messages sent to it.
extern const char* const WIN_ONMOVE;
extern const char* const WIN_ONDRAGSTART;
extern const char* const WIN_ONDRAGSTOP;
extern const char* const WIN_ONSETSIZE;
extern const char* const WIN_ONDRAGRESIZESTART;
extern const char* const WIN_ONDRAGRESIZESTOP;
extern const char* const WIN_SHOWTITLEBAR;
extern const char* const WIN_SETTITLE;
extern const char* const WIN_SHOWOPTIONS;
extern const char* const WIN_SHOWBORDER;
extern const char* const WIN_ONCLOSE;
extern const char* const WIN_ONMINIMIZE;
extern const char* const WIN_ONMAXIMIZE;
extern const char* const WIN_ONACTIVATE;
extern const char* const WIN_ONDEACTIVATE;
extern const char* const WIN_ONFULLSCREEN;
extern const char* const WIN_ONNORMAL;
extern const char* const WIN_ICONIFY;
extern const char* const WIN_ONTRANSPARENT;
extern const char* const WIN_ONTRANSPARENTCOLOR;
extern const char* const WIN_GETDESKTOPBOUNDS;
extern const char* const WIN_SENDDESKTOPBOUNDS;
extern const char* const WIN_GETZOOMRATIO;
extern const char* const WIN_SENDZOOMRATIO;
extern const char* const WIN_ONENTER;
extern const char* const WIN_ONLEAVE;
extern const char* const WIN_ONPROTECTED;
extern const char* const WIN_ONSELECTED;
extern const char* const WIN_ONUNSELECTED;
extern const char* const WIN_SCALEMODE;

class CWindowControlEvent : public IFlashEvent {
public:
    CWindowControlEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                        const CAtlString& version);
    // Drops the notification listeners; the command and subscription
    // listeners stay, harmless once the event is gone.
    ~CWindowControlEvent() override;

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();
    void removeListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    // Subscriptions act whatever movie sent them.
    void OnSubscribe(const int& playerId, const CAtlString& name);
    void OnUnsubscribe(const int& playerId, const CAtlString& name);

    void sendDesktopBounds(const int& playerId, const RectF& desktop, const RectF& movie);
    void sendZoomRatio(const int& playerId, const float& ratio);
    void onEnter(const int& playerId);
    void onLeave(const int& playerId);
    void onSelected(const int& playerId);
    void onUnselected(const int& playerId);

    // The ids of the notification listeners held; NO_LISTENER when none.
    int GetEnterListener() const { return m_enterListener; }
    int GetLeaveListener() const { return m_leaveListener; }
    int GetSelectedListener() const { return m_selectedListener; }
    int GetUnselectedListener() const { return m_unselectedListener; }

private:
    using IFlashEvent::onEvent;

    void SendIdOnly(const int& playerId, const char* message, const char* id);

    int m_desktopBoundsListener = NO_LISTENER;
    int m_zoomRatioListener = NO_LISTENER;
    int m_enterListener = NO_LISTENER;
    int m_leaveListener = NO_LISTENER;
    int m_selectedListener = NO_LISTENER;
    int m_unselectedListener = NO_LISTENER;
};
