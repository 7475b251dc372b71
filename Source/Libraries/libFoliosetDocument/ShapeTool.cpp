/*
 * Models a drawing tool for shapes that holds line colour, width, fill, transparency and dash
 * style beside a stored XML description and a prototype object. Both constructors fill these
 * members and then call StorePrototype. CreateToolPrototype goes from members to object, and
 * UpdateFromPrototype goes from object to members. GetProperty and PutProperty expose the same
 * five values by property id, and IsSameTool reads another tool through that interface.
 */
#include "ShapeTool.h"

#include <cstring>
#include <tinyxml.h>

#include "AnnotationGUIHelper.h"
#include "BrushProperties.h"
#include "ITempFileManager.h"
#include "XMLHelper.h"
#include "brushhelper.h"

using namespace ToolProperty;

namespace {

const eSDBrushType kSolid = static_cast<eSDBrushType>(0);
const eSDBrushType kTexture = static_cast<eSDBrushType>(1);
const eSDBrushType kLinearGradient = static_cast<eSDBrushType>(2);
const eSDBrushType kHatch = static_cast<eSDBrushType>(3);

} // namespace

// Compares the sub-brush of the active type alone, so settings left over in the inactive
// sub-brushes never make two fills differ.
bool CShapeTool::IsSameFill(const SDBrushConfigure& a, const SDBrushConfigure& b)
{
    if (a.GetActiveBrushType() != b.GetActiveBrushType())
        return false;
    switch (a.GetActiveBrushType()) {
    case kSolid:
        return a.m_SolidBrush.IsSame(b.m_SolidBrush);
    case kTexture:
        return a.m_TextureBrush.IsSame(b.m_TextureBrush);
    case kLinearGradient:
        return a.m_LinearGradientBrush.IsSame(b.m_LinearGradientBrush);
    case kHatch:
        return a.m_HatchBrush.IsSame(b.m_HatchBrush);
    // For any other type there is no sub-brush to compare, so matching types are enough.
    default:
        return true;
    }
}

// Adds m_Alpha to the comparison made by IsSameFill; PutProperty uses this stricter test to decide
// whether an incoming brush is really new.
bool CShapeTool::IsSameFillSetting(const SDBrushConfigure& a, const SDBrushConfigure& b)
{
    return a.m_Alpha == b.m_Alpha && IsSameFill(a, b);
}

namespace {

bool HasValue(TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr && *value != '\0';
}

// Compares the attribute as text, so "0" and "2" match while a form such as "02" does not. A
// missing attribute gives false.
bool IsCircleOrEllipseName(TiXmlElement* element)
{
    const char* name = element->Attribute("shapename");
    return name != nullptr && (std::strcmp(name, "0") == 0 || std::strcmp(name, "2") == 0);
}

} // namespace

// The initial values stay in force when object is null, because UpdateFromPrototype then reads no
// properties. The dash style 5 is the same fallback that method uses.
CShapeTool::CShapeTool(IAnnotation4Base* object)
    : m_lineColour(TOOL_NO_COLOR), m_width(0), m_transparency(0), m_dashStyle(static_cast<eSDDashStyle>(5))
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CShapeTool::CShapeTool(COLORREF lineColour, LONG width, const SDBrushConfigure& brush, LONG transparency,
                       const CAtlStringA& xml, eSDDashStyle dashStyle)
    : m_lineColour(lineColour), m_brush(brush), m_width(width), m_transparency(transparency),
      m_dashStyle(dashStyle)
{
    // CreateToolPrototype parses this text, so it is in place before StorePrototype runs.
    m_toolXML = xml;
    StorePrototype();
}

// A value with all bits set selects the transparent type. It cannot clash with white, which is
// 0x00FFFFFF as a COLORREF, and 0 gives a solid black brush.
SDBrushConfigure CShapeTool::BrushOfColour(COLORREF fillColour)
{
    SDBrushConfigure brush;
    if (fillColour == 0xFFFFFFFFu) {
        brush.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    } else {
        brush.m_eBrushType = kSolid;
        brush.m_SolidBrush.m_Color = Color::FromCOLORREF(fillColour, 255);
    }
    return brush;
}

// The id picks the member, which is then written into the caller's property. Unknown ids give
// E_NOTIMPL, and a brush id on an object that PropAs does not accept as CBrushProperties gives
// E_INVALIDARG.
HRESULT CShapeTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_lineColour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    case PROPID_TRANSPARENCY:
        return GiveLong(property, m_transparency);
    case TOOLPROP_DASHSTYLE:
        return GiveDashStyle(property, m_dashStyle);
    case TOOLPROP_BRUSH: {
        CBrushProperties* brush = PropAs<CBrushProperties>(property);
        if (brush == nullptr)
            return E_INVALIDARG;
        brush->m_value = m_brush;
        return S_OK;
    }
    default:
        return E_NOTIMPL;
    }
}

// Having no return value, this ignores unknown ids and mismatched brush properties silently. The
// new values reach an object when CreateToolPrototype next copies the members onto one.
void CShapeTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        TakeColor(property, m_lineColour);
        break;
    case PROPID_LINETHICKNESS:
        TakeLong(property, m_width);
        break;
    case PROPID_TRANSPARENCY:
        TakeLong(property, m_transparency);
        break;
    case TOOLPROP_DASHSTYLE:
        TakeDashStyle(property, m_dashStyle);
        break;
    case TOOLPROP_BRUSH: {
        const CBrushProperties* brush = PropAs<CBrushProperties>(property);
        if (brush == nullptr)
            break;
        // The same settings under another identity still get an identity
        // of their own.
        if (!IsSameFillSetting(m_brush, brush->m_value)) {
            // Changed settings arrive together with the m_nID of the incoming brush. If both the
            // settings and the id match, m_brush is left untouched.
            m_brush = brush->m_value;
        } else if (m_brush.m_nID != brush->m_value.m_nID) {
            m_brush = brush->m_value;
            m_brush.ResetID();
        }
        break;
    }
    default:
        break;
    }
}

// Builds the object from the stored XML and then overlays the members, so a member wins over
// whatever the XML says. Returns an empty pointer when the XML yields no object.
CComPtr<IAnnotation4Base> CShapeTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = ObjectFromXML(m_toolXML, folder.get());
    if (!object)
        return object;
    object->PutProperty(CColorProp(PROPID_LINECOLOR, m_lineColour));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_transparency));
    // This works on the tool's own m_brush, not on a copy, and has to come before the brush is put
    // on the object, which would otherwise receive the brush as it was before relocation.
    if (folder && m_brush.GetActiveBrushType() == kTexture)
        SDBrushHelper::RelocateBrushImageResource(folder.get(), m_brush);
    m_brush.AttachTempFileManager(folder.get());
    object->PutProperty(CBrushProperties(TOOLPROP_BRUSH, m_brush));
    object->PutProperty(CDashStyleProp(TOOLPROP_DASHSTYLE, m_dashStyle));
    return object;
}

// With a null object the members keep their values, but the base class step still runs.
void CShapeTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    if (object != nullptr) {
        m_lineColour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 0);
        m_transparency = ReadLong(object, PROPID_TRANSPARENCY, 0);
        // If the object leaves this property alone, the m_value it was constructed with replaces
        // m_brush.
        CBrushProperties brush(TOOLPROP_BRUSH);
        object->GetProperty(&brush);
        m_brush = brush.m_value;
        m_dashStyle = ReadDashStyle(object, TOOLPROP_DASHSTYLE, 5);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

// Runs the cheap property comparisons first and parses XML only when they all agree. A tool that
// has no XML never counts as the same.
bool CShapeTool::IsSameTool(CDrawingTool* other)
{
    if (other == nullptr)
        return false;
    if (ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) != m_lineColour ||
        ReadLong(other, PROPID_LINETHICKNESS, 0) != m_width ||
        ReadLong(other, PROPID_TRANSPARENCY, 0) != m_transparency)
        return false;
    CBrushProperties brush(TOOLPROP_BRUSH);
    other->GetProperty(&brush);
    if (!IsSameFill(m_brush, brush.m_value))
        return false;
    const CAtlStringA theirs = other->GetToolXML();
    if (theirs.IsEmpty())
        return false;

    boost::shared_ptr<TiXmlDocument> own(new TiXmlDocument);
    boost::shared_ptr<TiXmlDocument> their(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(own, m_toolXML.GetString());
    TiXmlHelper::InitializeTiXmlDocumentFromText(their, theirs.GetString());
    TiXmlElement* a = own->FirstChildElement();
    TiXmlElement* b = their->FirstChildElement();
    // Walks the top-level elements of both texts in step and ends with the shorter list. A
    // non-empty "d" on either side decides the pair; otherwise "shapename" does, when the other
    // tool's element is "0" or "2". For example, "0" against "2" with no "d" makes the tools
    // different.
    for (; a != nullptr && b != nullptr; a = a->NextSiblingElement(), b = b->NextSiblingElement()) {
        if (HasValue(a, "d") || HasValue(b, "d")) {
            if (!HaveSameAttributeValue(a, b, "d"))
                return false;
        } else if (IsCircleOrEllipseName(b)) {
            if (!HaveSameAttributeValue(a, b, "shapename"))
                return false;
        }
    }
    return true;
}

// The flags cross over: first drives the selection state and second the check state.
void CShapeTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first, bool second)
{
    CAnnotationGUIHelper::DrawShapeMenuItem(context, m_prototype, rect, DMICHECK(CheckMode(second)),
                                            DMISEL(SelectionMode(first)));
}

CAtlStringA CShapeTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

// The constructor stores a prototype for the copy from the six values passed; CopyBaseTo then
// carries over the base class part.
boost::shared_ptr<CShapeTool> CShapeTool::CreateCopy() const
{
    boost::shared_ptr<CShapeTool> copy(
        new CShapeTool(m_lineColour, m_width, m_brush, m_transparency, m_toolXML, m_dashStyle));
    CopyBaseTo(*copy);
    return copy;
}
