#include "SoundManager.h"

#include "IPageParent.h"
#include "ISoundPlayer.h"

CSoundManager::CSoundManager(CFoliosetNotifier* notifier) : m_notifier(notifier)
{
}

CSoundManager::~CSoundManager()
{
}

void CSoundManager::OnSoundClicked(IPageParent* parent, ANNOTATION_ID id, const COrvelFilePath& sound)
{
    auto found = m_players.find(id);
    if (found != m_players.end()) {
        boost::shared_ptr<ISoundPlayer> player = found->second;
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
