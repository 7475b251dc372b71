// A flow panel in the role of a toolbar.
#pragma once

#include "OvlFlowPanelModel.h"

class OvlToolbarModel : public OvlFlowPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    ~OvlToolbarModel() override;

    CAtlStringA GetXmlElementName() const override;
};
