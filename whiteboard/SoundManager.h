// Plays the sounds of a page's objects; each whiteboard page holds one,
// made with the document's notifier. One player per clicked object, made by
// the page's parent; a click plays, pauses or resumes it.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "orvelfileutils.h"

class CFoliosetNotifier;
class IPageParent;
class ISoundPlayer;

class CSoundManager
{
public:
    explicit CSoundManager(CFoliosetNotifier* notifier);
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Plays or pauses the object's sound; a player whose file changed is
    // dropped, and the next click makes a new one.
    void OnSoundClicked(IPageParent* parent, ANNOTATION_ID id, const COrvelFilePath& sound);
    // Pauses the object's sound when it plays; the player stays.
    void StopSound(ANNOTATION_ID id);
    // Drops every player that neither plays nor is paused.
    void RemoveOldSounds();
    boost::shared_ptr<ISoundPlayer> GetPlayer(ANNOTATION_ID id) const;

private:
    std::map<ANNOTATION_ID, boost::shared_ptr<ISoundPlayer>> m_players;
    // The document's notifier, which outlives the manager.
    CFoliosetNotifier* m_notifier;
};
