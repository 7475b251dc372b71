/*
 * Maps object ids to sound players and keeps the map in step with clicks and document events. The
 * constructor subscribes to three notifier events whose lambdas forward to the handlers below, and
 * the destructor takes the same listeners off again. A click toggles the existing player or asks
 * the page's parent for a new one, then sweeps out idle players.
 */
#include "SoundManager.h"

#include "FoliosetNotifier.h"
#include "IPageParent.h"
#include "ISoundPlayer.h"

CSoundManager::CSoundManager(CFoliosetNotifier* notifier)
    : m_deletedListener(-1), m_shuffledListener(-1), m_replacedListener(-1), m_notifier(notifier)
{
    // Without a notifier the listener ids stay -1 and clicks still work.
    if (!m_notifier)
        return;
    // The lambdas capture this, so the listeners must not outlive the manager; the ids kept here
    // let the destructor remove them.
    m_deletedListener = m_notifier->AnnotationDeleted.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool) {
            OnAnnotationDeleted(page, id);
        },
        ListenerPriority::Normal);
    m_shuffledListener = m_notifier->AnnotationsShuffled.addEventListener(
        [this](PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before, const CAtlArray<ANNOTATION_ID>& after,
               const CAtlArray<ANNOTATION_ID>& left, const CAtlArray<ANNOTATION_ID>& came,
               const CAtlArray<ANNOTATION_ID>& other,
               const POINTER_ID&) { OnAnnotationsShuffled(page, before, after, left, came, other); },
        ListenerPriority::Normal);
    m_replacedListener = m_notifier->AnnotationReplaced.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID third, const POINTER_ID&) {
            OnAnnotationReplaced(page, oldId, newId, third);
        },
        ListenerPriority::Normal);
}

CSoundManager::~CSoundManager()
{
    if (m_notifier) {
        if (m_deletedListener >= 0)
            m_notifier->AnnotationDeleted.removeEventListener(m_deletedListener);
        if (m_shuffledListener >= 0)
            m_notifier->AnnotationsShuffled.removeEventListener(m_shuffledListener);
        if (m_replacedListener >= 0)
            m_notifier->AnnotationReplaced.removeEventListener(m_replacedListener);
    }
    m_players.clear();
}

void CSoundManager::OnSoundClicked(IPageParent* parent, ANNOTATION_ID id, const COrvelFilePath& sound)
{
    auto found = m_players.find(id);
    if (found != m_players.end()) {
        boost::shared_ptr<ISoundPlayer> player = found->second;
        // The file is checked only when the player is not playing: a playing sound is paused even
        // if another file is passed in.
        if (player->IsPlaying())
            player->Pause();
        else if (player->CheckSound(sound))
            player->Play();
        else
            m_players.erase(found);
    } else if (parent) {
        if (boost::shared_ptr<ISoundPlayer> player = parent->CreateSoundPlayer(sound)) {
            player->Play();
            m_players[id] = player;
        }
    }
    // The sweep comes last, so that a player is judged by its state after this click.
    RemoveOldSounds();
}

void CSoundManager::StopSound(ANNOTATION_ID id)
{
    auto found = m_players.find(id);
    if (found != m_players.end() && found->second->IsPlaying())
        found->second->Pause();
}

void CSoundManager::RemoveOldSounds()
{
    for (auto it = m_players.begin(); it != m_players.end();) {
        // The successor is taken before the erase, because erasing from a std::map invalidates the
        // iterator to the erased entry.
        auto next = std::next(it);
        if (!it->second->IsPlaying() && !it->second->IsPaused())
            m_players.erase(it);
        it = next;
    }
}

boost::shared_ptr<ISoundPlayer> CSoundManager::GetPlayer(ANNOTATION_ID id) const
{
    auto found = m_players.find(id);
    return found != m_players.end() ? found->second : boost::shared_ptr<ISoundPlayer>();
}

void CSoundManager::OnAnnotationDeleted(PAGE_ID, ANNOTATION_ID id)
{
    // The entry stays in the map, so a later click on the same id can find this player again.
    StopSound(id);
}

void CSoundManager::OnAnnotationsShuffled(PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                                          const CAtlArray<ANNOTATION_ID>& left, const CAtlArray<ANNOTATION_ID>&,
                                          const CAtlArray<ANNOTATION_ID>&)
{
    for (size_t i = 0; i < left.GetCount(); ++i)
        StopSound(left[i]);
}

void CSoundManager::OnAnnotationReplaced(PAGE_ID, ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID)
{
    auto found = m_players.find(oldId);
    if (found == m_players.end())
        return;
    // The local shared pointer keeps the player alive between erase and insert. A player already
    // stored under the new id is replaced, and equal ids simply put the player back.
    boost::shared_ptr<ISoundPlayer> player = found->second;
    m_players.erase(found);
    m_players[newId] = player;
}
