// The bridge's one controller: it owns the domains' event managers and the
// Flash communication channel, and turns a movie's "register" command into
// a registration with the manager of the family the movie names.
#pragma once

#include "FlashCommunicationComponent.h"
#include "FlashCommunicationDelegates.h"
#include "PenEventManager.h"
#include "PersistenceEventManager.h"
#include "PenTrayEventManager.h"
#include "TextRecognitionEventManager.h"
#include "WindowControlEventManager.h"

#include <boost/shared_ptr.hpp>

class ClibEnhancedFlashController {
public:
    ClibEnhancedFlashController();
    // Members end in reverse order: the channel's delegates drop every
    // command listener, the channel leaves the registry, then the managers.
    ~ClibEnhancedFlashController() = default;

    ClibEnhancedFlashController(const ClibEnhancedFlashController&) = delete;
    ClibEnhancedFlashController& operator=(const ClibEnhancedFlashController&) = delete;

    // The first listener of every movie's FSCommand; acts on "register" only.
    void FSCommand(int playerId, CAtlString const& command, CAtlString const& arguments);

    const CPersistenceEventManager& GetPersistenceEventManager() const { return m_persistence; }
    const CPenEventManager& GetPenEventManager() const { return m_pen; }
    const CPenTrayEventManager& GetPenTrayEventManager() const { return m_penTray; }
    const CTextRecognitionEventManager& GetTextRecognitionEventManager() const { return m_textRecognition; }
    const CWindowControlEventManager& GetWindowControlEventManager() const { return m_windowControl; }

private:
    CPersistenceEventManager m_persistence;
    CPenEventManager m_pen;
    CPenTrayEventManager m_penTray;
    CTextRecognitionEventManager m_textRecognition;
    CWindowControlEventManager m_windowControl;
    boost::shared_ptr<CFlashCommunicationComponent> m_communication;
    CFlashCommunicationDelegates m_communicationDelegates;
};
