#include "DocumentUIStateNotifiers.h"

void CZoomChangedNotifier::OnNotifyZoomChanged(int zoom)
{
    if (m_changed)
        m_changed(zoom);
}

void CFullScreenChangedNotifier::OnNotifyFullScreenChanged(bool, bool)
{
}

void CNumberOfUsersChangedNotifier::OnNotifyNumberOfUsersChanged(int)
{
}

void CTransparentBackgroundChangedNotifier::OnNotifyTransparentBackgroundChanged(bool)
{
}
