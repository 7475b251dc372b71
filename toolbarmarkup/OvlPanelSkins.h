// Panel backgrounds painted into a rectangle of a drawing context: the round
// panel and the floating toolbar, tab and ribbon panels with their outline.
#pragma once

#include "OvlFlowPanelModel.h"
#include "OvlWidgetStyle.h"

#include "SDTypes.h"

#include <boost/shared_ptr.hpp>

class OvlPanelView;
class SDGraphicsContext;
class SDGraphicsPath;

// The background of "folioset.panel.round" over the view's size.
void RenderFoliosetPanel(OvlPanelView* panel, const boost::shared_ptr<SDGraphicsContext>& context,
                         const RectF* clip);
// Draws only for the six floating styles; leaves the context in
// smoothing mode 2.
void RenderArdenoFTPanel(const boost::shared_ptr<SDGraphicsContext>& context, const RectF& rect,
                         WidgetStyleEnum style);
// Adds the outline of a panel rounded on one side: left (3) rounds the
// right-hand corners, right (4) the left-hand ones; other directions add
// nothing. Only the rectangle's size is used.
void GetArdenoFTPath(SDGraphicsPath& path, const RectF& rect, int radius, DirectionType direction);
// The left outline; the float is not used.
void GetArdenoFTPath(SDGraphicsPath& path, const RectF& rect, float unused, int radius);
