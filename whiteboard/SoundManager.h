// Plays the sounds of a page's objects; each whiteboard page holds one,
// made with the document's notifier. One player per clicked object, made by
// the page's parent; a click plays, pauses or resumes it. Follows the
// document: a deleted object's sound, or that of an object leaving the
// page's order, pauses; a replaced object keeps its player.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "DocumentTypes.h"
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

    // The notifier's object-deleted, objects-shuffled and object-replaced
    // events. Events of every page arrive; ids without a player are ignored.
    void OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id);
    // Pauses the sounds of the objects that left the page's order.
    void OnAnnotationsShuffled(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before,
                               const CAtlArray<ANNOTATION_ID>& after, const CAtlArray<ANNOTATION_ID>& left,
                               const CAtlArray<ANNOTATION_ID>& came, const CAtlArray<ANNOTATION_ID>& other);
    // Moves the old id's player to the new id.
    void OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID third);

private:
    std::map<ANNOTATION_ID, boost::shared_ptr<ISoundPlayer>> m_players;
    int m_deletedListener;
    int m_shuffledListener;
    int m_replacedListener;
    // The document's notifier, which outlives the manager.
    CFoliosetNotifier* m_notifier;
};
