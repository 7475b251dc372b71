// The gallery's error message box, callable from any thread: a worker's
// call is carried out on the user-interface thread and waits for it.
#pragma once

#include "AtlString.h"

// A modal critical box titled "Error" with the text and an OK button;
// returns once it was closed. Nothing is shown without an application.
void GalleryErrorMessage(const CAtlString& text);
// The same box, shown later on the user-interface thread; the caller does
// not wait, so a worker that the interface may be waiting for cannot block.
void PostGalleryErrorMessage(const CAtlString& text);
