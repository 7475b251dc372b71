// What the menus show for the shading of a selected table: the selection
// answers it and the object menu's record carries it to the window.
#pragma once

#include <cstdint>

enum tagCONTEXT_MENU_TABLESHOW_SETTINGS : int32_t {
    TABLESHOW_NONE = 0,
    TABLESHOW_ALL_SHOWN = 1,
    TABLESHOW_ALL_HIDDEN = 2,
    TABLESHOW_MIXED = 3,
    // The names the object menu's record uses: no table, every cell shown,
    // every cell shaded, some of each.
    CONTEXT_MENU_NO_TABLE = TABLESHOW_NONE,
    CONTEXT_MENU_TABLE_ALL_SHOWN = TABLESHOW_ALL_SHOWN,
    CONTEXT_MENU_TABLE_ALL_SHADED = TABLESHOW_ALL_HIDDEN,
    CONTEXT_MENU_TABLE_MIXED = TABLESHOW_MIXED
};
