// A drop on a view: a mouse event without a button that carries the model
// being dropped.
#pragma once

#include "OvlMouseEvent.h"

#include "AtlString.h"

#include <boost/shared_ptr.hpp>

class OvlObjectModel;

class OvlDndDropEvent : public OvlMouseEvent
{
public:
    OvlDndDropEvent(float x, float y, const boost::shared_ptr<OvlObjectModel>& source);
    // The model is rebuilt from its XML text; text that gives no model
    // leaves the source empty.
    OvlDndDropEvent(float x, float y, const CAtlStringA& sourceXml);
    ~OvlDndDropEvent() override;

    boost::shared_ptr<OvlObjectModel> DropSourcePtr() const;

private:
    boost::shared_ptr<OvlObjectModel> m_source;
};
