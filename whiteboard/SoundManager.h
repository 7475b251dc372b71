// Plays the sounds of a page's objects; each whiteboard page holds one,
// made with the document's notifier. Playing arrives with the object
// sounds; for now it only keeps the notifier.
#pragma once

class CFoliosetNotifier;

class CSoundManager
{
public:
    explicit CSoundManager(CFoliosetNotifier* notifier);
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

private:
    // The document's notifier, which outlives the manager.
    CFoliosetNotifier* m_notifier;
};
