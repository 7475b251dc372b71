/*
 * Moves an object's XML between the element's children and one string member. Loading prints the
 * child elements into the string; saving parses the string again and copies its top-level nodes
 * back.
 */
#include "OvlAnnotationModel.h"

#include <tinyxml.h>

const CAtlStringA OvlAnnotationModel::ELEMENT_NAME("Annotation");

OvlAnnotationModel::OvlAnnotationModel() = default;

OvlAnnotationModel::~OvlAnnotationModel() = default;

void OvlAnnotationModel::SaveChildrenToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    OvlWidgetModel::SaveChildrenToXmlElement(element);
    // The text may hold several objects; a wrapper makes it one document.
    CAtlStringA wrapped("<sample>");
    wrapped += GetAnnotationXml();
    wrapped += "</sample>";
    TiXmlDocument document;
    document.Parse(wrapped.GetString());
    const TiXmlElement* root = document.RootElement();
    // Text that doesn't parse is left out, and the element keeps what the base class wrote.
    if (document.Error() || !root)
        return;
    for (const TiXmlNode* node = root->FirstChild(); node; node = node->NextSibling())
        element->InsertEndChild(*node);
}

void OvlAnnotationModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool&)
{
    if (!element)
        return;
    // Only elements are visited; comments and loose text between them don't reach the string.
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        TiXmlPrinter printer;
        printer.SetIndent("");
        printer.SetLineBreak("");
        child->Accept(&printer);
        m_annotationXml += printer.CStr();
    }
}

CAtlStringA OvlAnnotationModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

CAtlStringA OvlAnnotationModel::GetAnnotationXml() const
{
    return m_annotationXml;
}

void OvlAnnotationModel::SetAnnotation(const CAtlStringA& xml)
{
    m_annotationXml = xml;
}
