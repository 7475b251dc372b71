#include "SoundManager.h"

CSoundManager::CSoundManager(CFoliosetNotifier* notifier) : m_notifier(notifier)
{
}

CSoundManager::~CSoundManager()
{
}
