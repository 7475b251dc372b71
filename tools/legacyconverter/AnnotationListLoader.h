// Reads the object lists of a compound-file page ("FGANN", "BGANN" and the
// nested list of a group) into records of their stored kinds.
#pragma once

#include "CAnnotationBaseData.h"

// Groups inside groups deeper than this refuse the whole list: each level
// costs the reader's stack, and no lesson nests anywhere near it.
const unsigned kMaxGroupDepth = 256;
// What a list answers, at every level up, when its groups nest too deeply.
const HRESULT kGroupsNestedTooDeeply = static_cast<HRESULT>(0x800703E9u);

// One list at the stream's position. Records read before a failure stay.
HRESULT LoadAnnotationList(IStream* stream, CAnnotationArray& list);
// One record at the stream's position; a refused class id answers E_FAIL.
HRESULT Load(IStream* stream, std::unique_ptr<CAnnotationBaseData>& out);
