// The ordered array of object references passed between the parts of the
// system; each element holds one reference to its object.
#pragma once

#include "AtlContainers.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

class CAnnotationArray : public CAtlArray<CComPtr<IAnnotation4Base>>
{
};
