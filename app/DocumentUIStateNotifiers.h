// The main window's observers of a document's view state: one object of
// each kind, made with the window and handed to every current document.
// Zoom, full screen, users and background changes reach the window through
// other paths, so each answers its notice by doing nothing.
#pragma once

#include "IDocumentUIState.h"

class CZoomChangedNotifier : public IZoomChangedNotifier
{
public:
    void OnNotifyZoomChanged(int zoom) override;
};

class CFullScreenChangedNotifier : public IFullScreenChangedNotifier
{
public:
    void OnNotifyFullScreenChanged(bool fullScreen, bool scene) override;
};

class CNumberOfUsersChangedNotifier : public INumberOfUsersChangedNotifier
{
public:
    void OnNotifyNumberOfUsersChanged(int users) override;
};

class CTransparentBackgroundChangedNotifier : public ITransparentBackgroundChangedNotifier
{
public:
    void OnNotifyTransparentBackgroundChanged(bool transparent) override;
};
