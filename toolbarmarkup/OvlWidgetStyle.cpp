#include "OvlWidgetStyle.h"

namespace {

// Indexed by style number; index 0 is the empty style. Kept as plain text so
// that lookups do not depend on the order in which statics are made.
const wchar_t* const kStyleNames[] = {
    L"",
    L"flat",
    L"empty",
    L"round",
    L"test",
    L"old",
    L"plain",
    L"linear.gradient",
    L"flat.panel.grad.up",
    L"folioset.panel.round",
    L"folioset.button.context",
    L"toolbar.overflow",
    L"toolbar.overflow.left",
    L"ardeno.scratchpad",
    L"ardeno.scratchpad.toolbar",
    L"ardeno.btn.grip",
    L"ardeno.btn.collapse",
    L"ardeno.btn.expand",
    L"ardeno.floating.toolbar",
    L"ardeno.floating.toolbar.right",
    L"ardeno.floating.tab",
    L"ardeno.floating.tab.right",
    L"ardeno.floating.ribbon",
    L"ardeno.floating.ribbon.right",
    L"quenda",
    L"checkbox",
    L"tessaro.panel.tab",
    L"tessaro.panel.tab.active",
    L"tessaro.panel.tab.hot",
    L"tessaro.panel.toolbar",
};

const int kStyleCount = sizeof(kStyleNames) / sizeof(kStyleNames[0]);

} // namespace

const CAtlString OvlWidgetStyle::FLAT(kStyleNames[STYLE_FLAT]);
const CAtlString OvlWidgetStyle::EMPTY(kStyleNames[STYLE_EMPTY]);
const CAtlString OvlWidgetStyle::ROUND(kStyleNames[STYLE_ROUND]);
const CAtlString OvlWidgetStyle::TEST(kStyleNames[STYLE_TEST]);
const CAtlString OvlWidgetStyle::OLD(kStyleNames[STYLE_OLD]);
const CAtlString OvlWidgetStyle::PLAIN_PANEL(kStyleNames[STYLE_PLAIN_PANEL]);
const CAtlString OvlWidgetStyle::LINEAR_GRADIENT(kStyleNames[STYLE_LINEAR_GRADIENT]);
const CAtlString OvlWidgetStyle::FLAT_PANEL_GRAD_UP(kStyleNames[STYLE_FLAT_PANEL_GRAD_UP]);
const CAtlString OvlWidgetStyle::FOLIOSET_PANEL_ROUND(kStyleNames[STYLE_FOLIOSET_PANEL_ROUND]);
const CAtlString
    OvlWidgetStyle::FOLIOSET_BUTTON_CONTEXT(kStyleNames[STYLE_FOLIOSET_BUTTON_CONTEXT]);
const CAtlString OvlWidgetStyle::TOOLBAR_OVERFLOW(kStyleNames[STYLE_TOOLBAR_OVERFLOW]);
const CAtlString OvlWidgetStyle::TOOLBAR_OVERFLOW_LEFT(kStyleNames[STYLE_TOOLBAR_OVERFLOW_LEFT]);
const CAtlString OvlWidgetStyle::ARDENOSCRATCHPAD(kStyleNames[STYLE_ARDENOSCRATCHPAD]);
const CAtlString
    OvlWidgetStyle::ARDENO_SCRATCHPAD_TOOLBAR(kStyleNames[STYLE_ARDENO_SCRATCHPAD_TOOLBAR]);
const CAtlString OvlWidgetStyle::ARDENO_BTN_GRIP(kStyleNames[STYLE_ARDENO_BTN_GRIP]);
const CAtlString OvlWidgetStyle::ARDENO_BTN_COLLAPSE(kStyleNames[STYLE_ARDENO_BTN_COLLAPSE]);
const CAtlString OvlWidgetStyle::ARDENO_BTN_EXPAND(kStyleNames[STYLE_ARDENO_BTN_EXPAND]);
const CAtlString
    OvlWidgetStyle::ARDENO_FLOATING_TOOLBAR(kStyleNames[STYLE_ARDENO_FLOATING_TOOLBAR]);
const CAtlString
    OvlWidgetStyle::ARDENO_FLOATING_TOOLBAR_RIGHT(kStyleNames[STYLE_ARDENO_FLOATING_TOOLBAR_RIGHT]);
const CAtlString OvlWidgetStyle::ARDENO_FLOATING_TAB(kStyleNames[STYLE_ARDENO_FLOATING_TAB]);
const CAtlString
    OvlWidgetStyle::ARDENO_FLOATING_TAB_RIGHT(kStyleNames[STYLE_ARDENO_FLOATING_TAB_RIGHT]);
const CAtlString OvlWidgetStyle::ARDENO_FLOATING_RIBBON(kStyleNames[STYLE_ARDENO_FLOATING_RIBBON]);
const CAtlString
    OvlWidgetStyle::ARDENO_FLOATING_RIBBON_RIGHT(kStyleNames[STYLE_ARDENO_FLOATING_RIBBON_RIGHT]);
const CAtlString OvlWidgetStyle::QUENDA(kStyleNames[STYLE_QUENDA]);
const CAtlString OvlWidgetStyle::CHECKBOX(kStyleNames[STYLE_CHECKBOX]);
const CAtlString OvlWidgetStyle::TESSARO_PANEL_TAB(kStyleNames[STYLE_TESSARO_PANEL_TAB]);
const CAtlString
    OvlWidgetStyle::TESSARO_PANEL_TAB_ACTIVE(kStyleNames[STYLE_TESSARO_PANEL_TAB_ACTIVE]);
const CAtlString OvlWidgetStyle::TESSARO_PANEL_TAB_HOT(kStyleNames[STYLE_TESSARO_PANEL_TAB_HOT]);
const CAtlString OvlWidgetStyle::TESSARO_PANEL_TOOLBAR(kStyleNames[STYLE_TESSARO_PANEL_TOOLBAR]);

CAtlString OvlWidgetStyle::GetStyle(WidgetStyleEnum style)
{
    if (style <= STYLE_NONE || style >= kStyleCount)
        return CAtlString();
    return CAtlString(kStyleNames[style]);
}

WidgetStyleEnum OvlWidgetStyle::GetStyle(const CAtlString& name)
{
    if (name.IsEmpty())
        return STYLE_NONE;
    for (int i = 1; i < kStyleCount; ++i) {
        if (name.Compare(kStyleNames[i]) == 0)
            return static_cast<WidgetStyleEnum>(i);
    }
    return STYLE_NONE;
}
