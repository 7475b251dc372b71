// The bridge's one controller: it owns the domains' event managers and the
// Flash communication channel, and turns a movie's "register" command into
// a registration with the manager of the family the movie names.
#pragma once

#include "DebugMessageEventManager.h"
#include "DragAndDropEventManager.h"
#include "FlashCommunicationComponent.h"
#include "FlashCommunicationDelegates.h"
#include "InjectionEventManager.h"
#include "LocalizationEventManager.h"
#include "MessageEventManager.h"
#include "PenEventManager.h"
#include "PersistenceEventManager.h"
#include "PenTrayEventManager.h"
#include "ScriptingEventManager.h"
#include "TextRecognitionEventManager.h"
#include "WindowControlEventManager.h"

#include <boost/shared_ptr.hpp>

class ClibEnhancedFlashController {
public:
    ClibEnhancedFlashController();
    // Members end in reverse order: the debug-message manager, then the
    // channel's delegates drop every command listener, the channel leaves
    // the registry, then the other managers.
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
    const CInjectionEventManager& GetInjectionEventManager() const { return m_injection; }
    const CScriptingEventManager& GetScriptingEventManager() const { return m_scripting; }
    const CDragAndDropEventManager& GetDragAndDropEventManager() const { return m_dragAndDrop; }
    const CMessageEventManager& GetMessageEventManager() const { return m_message; }
    const CLocalizationEventManager& GetLocalizationEventManager() const { return m_localization; }
    const CDebugMessageEventManager& GetDebugMessageEventManager() const { return m_debugMessage; }

private:
    CPersistenceEventManager m_persistence;
    CPenEventManager m_pen;
    CPenTrayEventManager m_penTray;
    CTextRecognitionEventManager m_textRecognition;
    CInjectionEventManager m_injection;
    CScriptingEventManager m_scripting;
    CWindowControlEventManager m_windowControl;
    CDragAndDropEventManager m_dragAndDrop;
    CMessageEventManager m_message;
    CLocalizationEventManager m_localization;
    boost::shared_ptr<CFlashCommunicationComponent> m_communication;
    CFlashCommunicationDelegates m_communicationDelegates;
    // Last: its event listens to every movie's commands from the start.
    CDebugMessageEventManager m_debugMessage;
};
