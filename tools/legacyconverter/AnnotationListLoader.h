// Reads the object lists of a compound-file page ("FGANN", "BGANN" and the
// nested list of a group) into records of their stored kinds.
#pragma once

#include "CAnnotationBaseData.h"

// One list at the stream's position. Records read before a failure stay.
HRESULT LoadAnnotationList(IStream* stream, CAnnotationArray& list);
// One record at the stream's position; a refused class id answers E_FAIL.
HRESULT Load(IStream* stream, std::unique_ptr<CAnnotationBaseData>& out);
