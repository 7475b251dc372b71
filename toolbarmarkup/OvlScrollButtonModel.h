// A scroll button of a scrolling toolbar. Its size and look follow the
// direction it scrolls in; it reports itself as a plain button and is never
// written.
#pragma once

#include "OvlButtonModel.h"
#include "OvlFlowPanelModel.h"

class OvlScrollButtonModel : public OvlButtonModel
{
public:
    // Not among the element factory's names.
    static const CAtlStringA ELEMENT_NAME;

    OvlScrollButtonModel();
    ~OvlScrollButtonModel() override;

    virtual void SetDirection(DirectionType direction);
    virtual DirectionType GetDirection() const;

private:
    DirectionType m_direction;
};
