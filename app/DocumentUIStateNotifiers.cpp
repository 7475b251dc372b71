/*
 * Takes four kinds of view-state notice and discards their arguments, leaving no state behind.
 */
#include "DocumentUIStateNotifiers.h"

void CZoomChangedNotifier::OnNotifyZoomChanged(int)
{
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
