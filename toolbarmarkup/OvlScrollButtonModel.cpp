/*
 * Keeps a scroll button's size and style in step with its direction, starting out pointing left.
 * SetDirection is the one place that derives them, so a size set by hand lasts only until its next
 * call.
 */
#include "OvlScrollButtonModel.h"

#include "OvlWidgetStyle.h"

const CAtlStringA OvlScrollButtonModel::ELEMENT_NAME("ScrollButton");

namespace {

const float kLong = 32.0f;
const float kShort = 16.0f;

} // namespace

OvlScrollButtonModel::OvlScrollButtonModel() : m_direction(OVL_DIRECTION_LEFT)
{
    SetDirection(OVL_DIRECTION_LEFT);
    SetStyle(OvlWidgetStyle::GetStyle(STYLE_TOOLBAR_OVERFLOW_LEFT));
}

OvlScrollButtonModel::~OvlScrollButtonModel() = default;

void OvlScrollButtonModel::SetDirection(DirectionType direction)
{
    m_direction = direction;
    // Up and down give 32 by 16, the other directions 16 by 32.
    const bool vertical = direction == OVL_DIRECTION_UP || direction == OVL_DIRECTION_DOWN;
    SetWidth(vertical ? kLong : kShort);
    SetHeight(vertical ? kShort : kLong);
    // Up and down choose no style: the button keeps the one it had.
    if (direction == OVL_DIRECTION_LEFT)
        SetStyle(OvlWidgetStyle::GetStyle(STYLE_TOOLBAR_OVERFLOW_LEFT));
    else if (direction == OVL_DIRECTION_RIGHT)
        SetStyle(OvlWidgetStyle::GetStyle(STYLE_TOOLBAR_OVERFLOW));
}

DirectionType OvlScrollButtonModel::GetDirection() const
{
    return m_direction;
}
