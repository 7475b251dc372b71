/*
 * Keeps a font and a transparency and turns them into text objects. The font's colour doubles as
 * the tool's line colour, so callers can set it by the general colour property or with the whole
 * font. UpdateFromPrototype and CreateToolPrototype are the two directions between members and
 * object, and comparison works through the same properties.
 */
#include "TextTool.h"

#include "AnnotationGUIHelper.h"
#include "FontInfoProp.h"
#include "ITempFileManager.h"
#include "TextSpansLinux.h"
#include "layoutmanager.h"

using namespace ToolProperty;

CTextTool::CTextTool(IAnnotation4Base* object) : m_transparency(0)
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CTextTool::CTextTool(const CFontInfo& font, int transparency, const CAtlStringA& xml)
    : m_font(font), m_transparency(transparency)
{
    m_toolXML = xml;
}

HRESULT CTextTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        // Colour is not stored separately; it comes from the font, so a new font also changes what
        // this property answers.
        return GiveColor(property, m_font.GetFontColor());
    case PROPID_TRANSPARENCY:
        return GiveLong(property, m_transparency);
    case TOOLPROP_FONT: {
        CFontInfoProp* font = PropAs<CFontInfoProp>(property);
        if (font == nullptr)
            return E_INVALIDARG;
        font->m_value = m_font;
        return S_OK;
    }
    default:
        return E_NOTIMPL;
    }
}

void CTextTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        // The valid-fields flag marks the colour as specified. Without it the font could carry the
        // new colour and still count as having none, and IsSameFont compares these flags too.
        if (TakeColor(property, m_font.m_crColor))
            m_font.m_dwValidFields |= CFM_COLOR;
        break;
    case PROPID_TRANSPARENCY:
        TakeLong(property, m_transparency);
        break;
    case TOOLPROP_FONT:
        if (const CFontInfoProp* font = PropAs<CFontInfoProp>(property))
            m_font = font->m_value;
        break;
    default:
        break;
    }
}

CComPtr<IAnnotation4Base> CTextTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    // The object is made with a single blank as its text, so that there is a character to carry
    // the font.
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(CAtlString(L" "), &m_font, folder.get(), 800, 400, true);
    if (!object)
        return object;
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_transparency));
    // The language object is created on demand and may still be null after that, hence the second
    // test. Only a right-to-left interface changes the object's direction setting.
    if (CBasicLayoutManager::m_pGUILang == nullptr)
        CBasicLayoutManager::InitLayoutManager();
    if (CBasicLayoutManager::m_pGUILang != nullptr && CBasicLayoutManager::m_pGUILang->IsUIRightToLeft())
        object->PutProperty(CBoolProp(TOOLPROP_LANGUAGEDIRECTION, false));
    return object;
}

void CTextTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    // With null the font and transparency stay as they are; the base class is called either way.
    if (object != nullptr) {
        CFontInfoProp font(TOOLPROP_FONT);
        object->GetProperty(&font);
        m_font = font.m_value;
        m_transparency = ReadLong(object, PROPID_TRANSPARENCY, 0);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CTextTool::IsSameFont(const CFontInfo& a, const CFontInfo& b)
{
    // The valid-field flags take part, so two fonts with equal values differ when one marks its
    // colour as specified and the other does not.
    return a.m_dwValidFields == b.m_dwValidFields && a.m_strFace == b.m_strFace && a.m_fSize == b.m_fSize &&
           a.m_crColor == b.m_crColor && a.m_bBold == b.m_bBold && a.m_bItalic == b.m_bItalic &&
           a.m_bUnderline == b.m_bUnderline && a.m_bStrikeOut == b.m_bStrikeOut &&
           a.m_byCharSet == b.m_byCharSet && a.m_byReserved == b.m_byReserved &&
           a.m_bSubscript == b.m_bSubscript && a.m_bSuperscript == b.m_bSuperscript;
}

bool CTextTool::IsSameTool(CDrawingTool* other)
{
    // The kind of the other tool is not tested; colour, transparency and font are asked for
    // through properties. Its font goes into a record that starts out with a default font, and the
    // comparison uses whatever that record holds afterwards.
    if (ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) != m_font.GetFontColor() ||
        ReadLong(other, PROPID_TRANSPARENCY, 1) != m_transparency)
        return false;
    CFontInfoProp font(TOOLPROP_FONT);
    Ask(other, &font);
    return IsSameFont(m_font, font.m_value);
}

void CTextTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first, bool second)
{
    CAnnotationGUIHelper::DrawTextMenuItem(context, &m_font, rect, CheckMode(second), SelectionMode(first),
                                           m_font.GetFontString(), m_transparency);
}

CAtlStringA CTextTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

boost::shared_ptr<CTextTool> CTextTool::CreateCopy() const
{
    // This constructor builds no prototype, so CopyBaseTo has to follow for the base part of the
    // copy.
    boost::shared_ptr<CTextTool> copy(new CTextTool(m_font, m_transparency, m_toolXML));
    CopyBaseTo(*copy);
    return copy;
}
