// Small types of the page's layer interface: gesture kinds, the results of
// drops and the commands that reach the layers.
#pragma once

#include <cstdint>

// A document-camera command handed down the chain.
#include "DocCamCommand.h"

// The gesture kind passed with the layers' gesture operations.
enum WhiteBoardGestureType : int32_t {
    WhiteBoardGestureRotate = 0,
    WhiteBoardGestureScale = 1, // an object
    WhiteBoardGestureZoom = 2,  // the page
    WhiteBoardGesturePan = 3    // pan, or drag
};

// What a layer reports back of a drop of page objects: 0 nothing took them,
// 1 a target took them, 2 the target refused them.
enum DRAGANDDROPACTION : int32_t {
    DRAGANDDROPACTION_NONE = 0,
    DRAGANDDROPACTION_TAKEN = 1,
    DRAGANDDROPACTION_REFUSED = 2
};

// The kind of dragged data, as the view derives it from a drag's data.
enum FSK_DRAG_TYPE : int32_t {
    FSK_DRAG_PAGES = 1,
    FSK_DRAG_TEXT = 2,
    FSK_DRAG_ANNOTATIONS = 3,
    FSK_DRAG_IMAGE = 4,
    FSK_DRAG_FLASH = 5,
    FSK_DRAG_VIDEO = 6,
    FSK_DRAG_GALLERYITEM = 7, // any other gallery item
    FSK_DRAG_SOUND = 8,
    FSK_DRAG_URL = 9,         // a web or file address
    FSK_DRAG_THEME = 10
};

// A table command handed down the chain; 0 and values above 24 do nothing.
enum CMD_TABLE : int32_t {
    CMD_TABLE_CELLCOLOR = 1,
    CMD_TABLE_MERGECELLS = 2,
    CMD_TABLE_DELETEROW = 3,
    CMD_TABLE_INSERTROW = 4,
    CMD_TABLE_DELETECOLUMN = 5,
    CMD_TABLE_INSERTCOLUMN = 6,
    CMD_TABLE_SPLIT2ROWS = 7,
    CMD_TABLE_SPLIT2X2 = 8,
    CMD_TABLE_SPLIT2COLUMNS = 9,
    CMD_TABLE_SPLIT3COLUMNS = 10,
    CMD_TABLE_SPLIT3X3 = 11,
    CMD_TABLE_SPLIT3ROWS = 12,
    CMD_TABLE_PROPERTIES = 13,
    CMD_TABLE_REMOVESHADE = 14,
    CMD_TABLE_ADDSHADE = 15,
    CMD_TABLE_REMOVECELLS = 16,
    // The Flash content of the selected cells.
    CMD_TABLE_FLASHPLAY = 17,
    CMD_TABLE_FLASHREWIND = 18,
    CMD_TABLE_FLASHSTEPFORWARD = 19,
    CMD_TABLE_FLASHSTEPBACK = 20,
    CMD_TABLE_FLASHLOOP = 21,
    CMD_TABLE_SAMEHEIGHT = 22,
    CMD_TABLE_SAMEWIDTH = 23,
    CMD_TABLE_SAMESIZE = 24
};

// The tab of the properties panel that the view is asked to show.
enum enPROPTABITEM : int32_t {};
