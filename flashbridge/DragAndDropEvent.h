// A movie's registration for the drag-and-drop domain: it turns the movie's
// commands (subscriptions, drags it starts, the drop data it takes) into
// calls on the drag-and-drop component, and each subscribed drag over its
// own Flash object into XML set into the movie.
#pragma once

#include "IFlashEvent.h"

class CDragAndDropEvent : public IFlashEvent {
public:
    CDragAndDropEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                      const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    void onSubscribe(const int& playerId, const CAtlString& name);
    void onUnsubscribe(const int& playerId, const CAtlString& name);

    void onDNDEnter(const int& playerId, const CAtlString& data, const CAtlString& dataType);
    void onDNDOver(const int& playerId, const int& x, const int& y);
    void onDNDLeave(const int& playerId);
    void onDNDDrop(const int& playerId, const CAtlString& data, const CAtlString& dataType);

    // The ids of the message listeners held; NO_LISTENER when unsubscribed.
    int GetOverListener() const { return m_overListener; }
    int GetEnterListener() const { return m_enterListener; }
    int GetLeaveListener() const { return m_leaveListener; }
    int GetDropListener() const { return m_dropListener; }
    // Whether the registration gave the placeholder library version, whose
    // messages go through the platform's multi-byte conversion.
    bool IsPlaceholderVersion() const { return m_placeholderVersion; }

private:
    using IFlashEvent::onEvent;

    void Store(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    // Sends a message that carries the caller's texts: through the platform's
    // multi-byte conversion for the placeholder version, from UTF-8 otherwise.
    void SendDataMessage(IORVELXMLWriter* writer) const;

    int m_overListener = NO_LISTENER;
    int m_enterListener = NO_LISTENER;
    int m_leaveListener = NO_LISTENER;
    int m_dropListener = NO_LISTENER;
    bool m_placeholderVersion = false;
};
