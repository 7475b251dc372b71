/*
 * Both constructors end in the same state: a position and a shared model that may be empty. As the
 * button is none, a test for the left button fails on a drop.
 */
#include "OvlDndDropEvent.h"

#include "OvlObjectModel.h"

OvlDndDropEvent::OvlDndDropEvent(float x, float y, const boost::shared_ptr<OvlObjectModel>& source)
    : OvlMouseEvent(x, y, OVL_MOUSE_BUTTON_NONE), m_source(source)
{
}

OvlDndDropEvent::OvlDndDropEvent(float x, float y, const CAtlStringA& sourceXml)
    : OvlMouseEvent(x, y, OVL_MOUSE_BUTTON_NONE)
    , m_source(OvlObjectModel::CreateOvlObject(sourceXml))
{
}

OvlDndDropEvent::~OvlDndDropEvent() = default;

boost::shared_ptr<OvlObjectModel> OvlDndDropEvent::DropSourcePtr() const
{
    return m_source;
}
