// What the application's platform services offer the page's layers. Only
// the cursor is asked for here; the application implements the rest.
#pragma once

#include <cstdint>

#include "WinTypes.h"

// Cursor numbers of the whiteboard view: 0 arrow, 4 pointing hand, 14 move,
// 15 diagonal resize, 16 rotate, 17 drawing; others show the arrow.
typedef int32_t PFCURSOR;

class IPlatformServices
{
public:
    virtual ~IPlatformServices() {}
    virtual HRESULT SetCursor(PFCURSOR cursor) = 0;
};
