// One spelling for names that Unicode lets be written several ways, so that
// a token typed with composed and one with decomposed accents meet.
#pragma once

#include "AtlString.h"

// The text in normalisation form C; printable ASCII comes back unchanged.
CAtlString NormalizeUnicodeString(const CAtlString& text);
