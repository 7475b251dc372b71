/*
 * Describes a pen by its tool XML and keeps the width beside it. CreateToolPrototype joins the
 * two, and its result serves as the stored prototype for the menu and as this pen's side in
 * IsSameTool. The constructors therefore settle XML and width before they store the prototype.
 */
#include "FancyPenTool.h"

#include <tinyxml.h>

#include "ITempFileManager.h"
#include "XMLHelper.h"

namespace {

// A creative pen read from an object that lacks them is 3 wide and opaque.
const LineSetting kFancyPenSettings[] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 3}, {PROPID_TRANSPARENCY, 0}};

} // namespace

CFancyPenTool::CFancyPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_FANCYPEN, kFancyPenSettings, std::size(kFancyPenSettings)), m_image(image)
{
    // The settings must be taken from the object first, because StorePrototype builds from the
    // tool XML and the width.
    UpdateFromPrototype(object);
    StorePrototype();
}

CFancyPenTool::CFancyPenTool(const CAtlStringA& xml, LONG width, LONG transparency,
                             boost::shared_ptr<SDImage> image)
    : CLineSettingsTool(ANNOTATION_FANCYPEN, kFancyPenSettings, std::size(kFancyPenSettings)), m_image(image)
{
    m_width = width;
    m_transparency = transparency;
    m_toolXML = xml;
    StorePrototype();
}

CComPtr<IAnnotation4Base> CFancyPenTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = ObjectFromXML(m_toolXML, folder.get());
    // The tool's width wins over the one in the XML: XML of width 3 in a tool of width 8 gives an
    // object of width 8. Empty or unreadable XML gives no object.
    if (object)
        object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    return object;
}

bool CFancyPenTool::IsSameTool(CDrawingTool* other)
{
    if (other == nullptr)
        return false;
    const CAtlStringA theirs = other->GetToolXML();
    // A tool without XML has no look to compare. Without this test the empty document would count
    // as the same.
    if (theirs.IsEmpty())
        return false;
    // Generated afresh, so it carries the current width, whereas the other side is its stored
    // text.
    const CAtlStringA mine = ObjectXML(CreateToolPrototype(boost::shared_ptr<ITempFileManager>()));

    boost::shared_ptr<TiXmlDocument> own(new TiXmlDocument);
    boost::shared_ptr<TiXmlDocument> their(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(own, mine.GetString());
    TiXmlHelper::InitializeTiXmlDocumentFromText(their, theirs.GetString());

    static const wchar_t* const kExceptions[] = {L"transform", L"RotationPoint", L"points",
                                                 L"xml:id",    L"visible",       L"ellipse",
                                                 L"slscaler",  L"shapename",     L"st_id"};
    CAtlArray<CAtlString> exceptions;
    for (const wchar_t* name : kExceptions)
        exceptions.Add(CAtlString(name));
    // The order of the arguments matters: the other tool's attributes are checked against this
    // pen's, and an attribute found only here is no difference.
    return IsSameXmlElement(own->FirstChildElement(), their->FirstChildElement(), exceptions);
}

void CFancyPenTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                             bool second)
{
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, CheckMode(second),
                                          SelectionMode(first));
}

boost::shared_ptr<CFancyPenTool> CFancyPenTool::CreateCopy() const
{
    boost::shared_ptr<CFancyPenTool> copy(new CFancyPenTool(m_toolXML, m_width, m_transparency, m_image));
    // The constructor takes no colour, so it is set afterwards; the copy's prototype is already
    // built by then, from XML and width alone.
    copy->m_colour = m_colour;
    CopyBaseTo(*copy);
    return copy;
}
