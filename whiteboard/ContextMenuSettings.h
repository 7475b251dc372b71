// What the selected-object layer tells the main window about a selection
// when it asks for the selection's context menu.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"

#include <cstdint>

// Which cells of the selected table are shaded.
enum tagCONTEXT_MENU_TABLESHOW_SETTINGS : int32_t {
    CONTEXT_MENU_NO_TABLE = 0,
    CONTEXT_MENU_TABLE_ALL_SHOWN = 1,
    CONTEXT_MENU_TABLE_ALL_SHADED = 2,
    CONTEXT_MENU_TABLE_MIXED = 3
};

struct tagCONTEXT_MENU_SETTINGS {
    uint8_t groupAllowed = 0;
    uint8_t ungroupAllowed = 0;
    // Recognised texts of the selected ink, in order; "???" when nothing is
    // recognisable, "***" for several objects, "!!!" for an object too
    // large to recognise.
    CAtlArray<CAtlString> recognitionCandidates;
    int32_t tableShadeState = CONTEXT_MENU_NO_TABLE;
    uint8_t sameHeightAllowed = 0;
    uint8_t sameWidthAllowed = 0;
};
typedef tagCONTEXT_MENU_SETTINGS CONTEXT_MENU_SETTINGS;
