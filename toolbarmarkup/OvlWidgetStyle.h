// The style names by which views choose how a widget is drawn, and their
// numbers. Documents hold the names; callers pass the numbers.
#pragma once

#include "AtlString.h"

enum WidgetStyleEnum {
    STYLE_NONE = 0,
    STYLE_FLAT = 1,
    STYLE_EMPTY = 2,
    STYLE_ROUND = 3,
    STYLE_TEST = 4,
    STYLE_OLD = 5,
    STYLE_PLAIN_PANEL = 6,
    STYLE_LINEAR_GRADIENT = 7,
    STYLE_FLAT_PANEL_GRAD_UP = 8,
    STYLE_FOLIOSET_PANEL_ROUND = 9,
    STYLE_FOLIOSET_BUTTON_CONTEXT = 10,
    STYLE_TOOLBAR_OVERFLOW = 11,
    STYLE_TOOLBAR_OVERFLOW_LEFT = 12,
    STYLE_ARDENOSCRATCHPAD = 13,
    STYLE_ARDENO_SCRATCHPAD_TOOLBAR = 14,
    STYLE_ARDENO_BTN_GRIP = 15,
    STYLE_ARDENO_BTN_COLLAPSE = 16,
    STYLE_ARDENO_BTN_EXPAND = 17,
    STYLE_ARDENO_FLOATING_TOOLBAR = 18,
    STYLE_ARDENO_FLOATING_TOOLBAR_RIGHT = 19,
    STYLE_ARDENO_FLOATING_TAB = 20,
    STYLE_ARDENO_FLOATING_TAB_RIGHT = 21,
    STYLE_ARDENO_FLOATING_RIBBON = 22,
    STYLE_ARDENO_FLOATING_RIBBON_RIGHT = 23,
    STYLE_QUENDA = 24,
    STYLE_CHECKBOX = 25,
    STYLE_TESSARO_PANEL_TAB = 26,
    STYLE_TESSARO_PANEL_TAB_ACTIVE = 27,
    STYLE_TESSARO_PANEL_TAB_HOT = 28,
    STYLE_TESSARO_PANEL_TOOLBAR = 29,
};

class OvlWidgetStyle
{
public:
    static const CAtlString FLAT;
    static const CAtlString EMPTY;
    static const CAtlString ROUND;
    static const CAtlString TEST;
    static const CAtlString OLD;
    static const CAtlString PLAIN_PANEL;
    static const CAtlString LINEAR_GRADIENT;
    static const CAtlString FLAT_PANEL_GRAD_UP;
    static const CAtlString FOLIOSET_PANEL_ROUND;
    static const CAtlString FOLIOSET_BUTTON_CONTEXT;
    static const CAtlString TOOLBAR_OVERFLOW;
    static const CAtlString TOOLBAR_OVERFLOW_LEFT;
    static const CAtlString ARDENOSCRATCHPAD;
    static const CAtlString ARDENO_SCRATCHPAD_TOOLBAR;
    static const CAtlString ARDENO_BTN_GRIP;
    static const CAtlString ARDENO_BTN_COLLAPSE;
    static const CAtlString ARDENO_BTN_EXPAND;
    static const CAtlString ARDENO_FLOATING_TOOLBAR;
    static const CAtlString ARDENO_FLOATING_TOOLBAR_RIGHT;
    static const CAtlString ARDENO_FLOATING_TAB;
    static const CAtlString ARDENO_FLOATING_TAB_RIGHT;
    static const CAtlString ARDENO_FLOATING_RIBBON;
    static const CAtlString ARDENO_FLOATING_RIBBON_RIGHT;
    static const CAtlString QUENDA;
    static const CAtlString CHECKBOX;
    static const CAtlString TESSARO_PANEL_TAB;
    static const CAtlString TESSARO_PANEL_TAB_ACTIVE;
    static const CAtlString TESSARO_PANEL_TAB_HOT;
    static const CAtlString TESSARO_PANEL_TOOLBAR;

    // Empty text for 0 and for anything outside 1 to 29.
    static CAtlString GetStyle(WidgetStyleEnum style);
    // Exact, whole-text comparison; 0 for any other text.
    static WidgetStyleEnum GetStyle(const CAtlString& name);
};
