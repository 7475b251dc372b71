// A Flash container as the plug-in window it owns sees it: the window
// reports painting, FSCommands and readiness of its movie through here.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

struct tagRECT;

class IFlashParent
{
public:
    virtual ~IFlashParent() {}
    // The plug-in painted the rectangle; it is repainted on the page.
    virtual void InvalidateFlash(tagRECT& rect) = 0;
    // A command and its arguments that the movie sent (UTF-8).
    virtual HRESULT FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments) = 0;
    // The owning object's enhanced-Flash id; -1 without an owner.
    virtual int GetEnhancedFlashID() = 0;
    // The movie is ready: the host introduces itself to it.
    virtual void InitializeEnhancedFlash() = 0;
    virtual void blockFlashListeners() = 0;
    virtual void unblockFlashListeners() = 0;
    virtual bool isTransparent() = 0;
    virtual HRESULT SetVariable(int playerId, CAtlString name, CAtlString value) = 0;
};
