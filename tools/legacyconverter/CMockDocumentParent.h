// The legacy converter's name for the converters' headless document parent.
#pragma once

#include "CFSDocumentParent.h"

using CMockDocumentParent = CFSDocumentParent;
