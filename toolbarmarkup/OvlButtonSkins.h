// The button skins: free functions that paint one button background into a
// rectangle of a drawing context, one per visual style.
#pragma once

#include "OvlFlowPanelModel.h"

#include "SDTypes.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

// The signatures below use this type only through pointers, so its name is enough here.
class OvlButtonView;
class SDGraphicsContext;

// System-colour form 0x00BBGGRR.
const uint32_t CLRREF_ARD_BTN_BORDER_DOWN = 0x0087827D;
// White and black read the same in either byte order, but still need ColorRefToArgb for their
// alpha: 0x00FFFFFF becomes 0xFFFFFFFF.
const uint32_t CLRREF_WHITE = 0x00FFFFFF;
const uint32_t CLRREF_BLACK = 0x00000000;

// Bits of the state word that some skins take.
const uint32_t OVL_BUTTON_STATE_HOVER = 1;
// Combine with the hover bit by OR; hover and down together give 3.
const uint32_t OVL_BUTTON_STATE_DOWN = 2;
const uint32_t OVL_BUTTON_STATE_ENABLED = 4;

// The opaque ARGB colour of a colour in the form 0x00BBGGRR.
uint32_t ColorRefToArgb(uint32_t colorRef);

// Paints only while pressed; hover and enabled change nothing.
void RenderFlatButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                      bool pressed, bool hover, bool enabled);
void RenderDefaultButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                         bool pressed, bool hover, bool enabled);
// Takes its colours from the application's Qt palette at each call, so a palette change shows at
// the next paint.
void RenderFancyButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                       bool pressed, bool hover, bool enabled);
void Render3DButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                    bool pressed, bool hover, bool enabled);
// The enabled argument has no effect on the look.
void RenderArdenoButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                        bool pressed, bool hot, bool enabled);
void RenderFlatArdenoToolbarButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip,
                                   const RectF& rect, bool pressed, bool hover, bool enabled);
// Does not scale the grip to the rectangle; only the rectangle's position counts.
void RenderArdenoGripButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip,
                            const RectF& rect, uint32_t state);
// Draws two arrows side by side, for the left and right directions.
void RenderArdenoCollapseButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip,
                                const RectF& rect, DirectionType direction, uint32_t state);
void RenderDefaultCheckbox(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip,
                           const RectF& rect, bool down, bool checked, bool hover, bool enabled);
// Takes the size from the button and paints nothing for a null one.
void RenderQuendaButton(OvlButtonView* button, const boost::shared_ptr<SDGraphicsContext>& context,
                        const RectF* clip, bool pressed);
// There is no position argument, so the caller must first move the context's origin to the
// button's corner. A null clip paints nothing; otherwise its contents are not read.
void RenderQuendaButton(int width, int height, const boost::shared_ptr<SDGraphicsContext>& context,
                        const RectF* clip, bool pressed);
// Draws at the context's origin too, and needs the context, clip and button all non-null.
void RenderFoliosetButtonContext(OvlButtonView* button, const boost::shared_ptr<SDGraphicsContext>& context,
                                 const RectF* clip, bool pressed);
