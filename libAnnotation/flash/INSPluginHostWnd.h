// What the browser functions need of the window that hosts one plug-in
// instance. The instance's NPP carries the window in its ndata field, stored
// as a pointer to this interface.
#pragma once

#include <js/TypeDecls.h>

#include "NPAPITypes.h"

class INSPluginHostWnd
{
public:
    virtual ~INSPluginHostWnd() {}
    // Queues a stream request for the URL (javascript: URLs are evaluated,
    // local files streamed to the plug-in); notify tells whether the
    // plug-in wants to hear about it with notifyData.
    virtual void requestURL(const char* url, const char* target, void* notifyData, bool notify) = 0;
    virtual void ForceRedraw() = 0;
    // Unless the movie is paused, the rectangle of the plug-in's picture is
    // repainted.
    virtual void ForceRedrawRect(NPRect* rect) = 0;
    // The X display the plug-in draws on.
    virtual void* GetDisplay() = 0;
    virtual bool SupportsXEmbed() = 0;
    virtual bool IsPluginWindowless() = 0;
    virtual void SetPluginWindowless(bool windowless) = 0;
    virtual void SetPluginTransparent(bool transparent) = 0;
    virtual bool IsFlashPaused() = 0;
    // The host's JavaScript context and its global object, shared by every
    // instance.
    virtual JSContext* GetGlobalContext() = 0;
    virtual JSObject* GetGlobalObject() = 0;
    // Defines "FSKObj", the window's scripting object, on the object.
    virtual void NSPluginHostWndWrapperObject(JSContext* context, JS::HandleObject object) = 0;
};

// The window of an instance; null without instance or window.
inline INSPluginHostWnd* HostWindowOf(NPP npp)
{
    return npp ? static_cast<INSPluginHostWnd*>(npp->ndata) : nullptr;
}
