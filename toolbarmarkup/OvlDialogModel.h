// A window shown as a dialog; it differs from a window only in its element.
#pragma once

#include "OvlWindowModel.h"

class OvlDialogModel : public OvlWindowModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    ~OvlDialogModel() override;

    CAtlStringA GetXmlElementName() const override;
};
