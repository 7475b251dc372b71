// The text side of the interchange importer: for now the colour reader that
// its text and shape readers share.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

// A colour text of the format to a COLORREF (red in the low byte): "none"
// exactly is -1; "rgb(r,g,b)" in any case, "#rrggbb", or a colour name in
// any case; light grey for anything else.
COLORREF ColorRefFromString(const CAtlStringA& text);
