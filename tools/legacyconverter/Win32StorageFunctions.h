// The few Win32 functions of the compound-file reader that the platform
// layer does not supply.
#pragma once

#include "IStream.h"

struct STGMEDIUM;

// Anything a drawing-object handle points to; DeleteObject frees it.
struct CGdiObject
{
    virtual ~CGdiObject() {}
};
typedef CGdiObject* HGDIOBJ;

// Reads a 16-byte class id in its stored order, over as many reads as the
// stream needs: S_FALSE when the stream ends first.
HRESULT ReadClassStm(IStream* stream, GUID* clsid);
void ReleaseStgMedium(STGMEDIUM* medium);
BOOL DeleteObject(HGDIOBJ object);
