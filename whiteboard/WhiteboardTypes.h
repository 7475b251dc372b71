// Small types of the page's layer interface: gesture kinds, the results of
// drops and the commands that reach the layers.
#pragma once

#include <cstdint>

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

// A table command and a document-camera command handed down the chain.
enum CMD_TABLE : int32_t {};
enum CMD_DOCCAM : int32_t {};

// The tab of the properties panel that the view is asked to show.
enum enPROPTABITEM : int32_t {};
