// An embedded page object, such as a tool preview on a button: the object's
// XML is kept as text and written as the element's children.
#pragma once

#include "OvlWidgetModel.h"

class OvlAnnotationModel : public OvlWidgetModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    OvlAnnotationModel();
    ~OvlAnnotationModel() override;

    // The triggers, then the nodes of the object's XML.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    // Appends each child element's compact text to the object's XML.
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    // UTF-8.
    virtual CAtlStringA GetAnnotationXml() const;
    virtual void SetAnnotation(const CAtlStringA& xml);

private:
    CAtlStringA m_annotationXml;
};
