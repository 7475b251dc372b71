// A separator between widgets. Dragging it is addressed to the host window;
// panels that keep ids unique let separators repeat.
#pragma once

#include "OvlWidgetModel.h"

class OvlSeparatorModel : public OvlWidgetModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    OvlSeparatorModel();
    ~OvlSeparatorModel() override;

    // Writes nothing: the drag trigger is made by the constructor.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    CAtlStringA GetXmlElementName() const override;
};
