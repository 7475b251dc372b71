// The main window's observers of a document's view state: one object of
// each kind, made with the window and handed to every current document.
// Full screen, users and background changes reach the window through other
// paths, so those answer their notice by doing nothing. A zoom can also come
// from the page itself (a pinch), so the zoom notice is handed on.
#pragma once

#include "IDocumentUIState.h"

#include <functional>

class CZoomChangedNotifier : public IZoomChangedNotifier
{
public:
    explicit CZoomChangedNotifier(std::function<void(int)> changed = {}) : m_changed(std::move(changed)) {}
    void OnNotifyZoomChanged(int zoom) override;

private:
    std::function<void(int)> m_changed;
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
