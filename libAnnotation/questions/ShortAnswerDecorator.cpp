/*
 * Wraps a text object so that it acts as the numeric or plain answer box of a question. The full
 * constructor takes the box as given, extracts it from XML or builds it from the default look,
 * then lists it as child 1 behind an icon. Drawing, position and save calls reach the box through
 * m_decoratedAnnotation, which has to stay the same object as list entry 1. A changed answer goes
 * into the box first and is then reported to the redraw receiver, if one is registered. Suite
 * feature decisions settle whether the box is drawn, highlighted or hit.
 */
#include "ShortAnswerDecorator.h"

#include <cstdio>

#include <QString>

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include "AnnProp.h"
#include "AnnotationDrawingHelper.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "QuestionUtilities.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "suitefeatures.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropLock = 5;
const PROPERTYID kPropFont = 28;
const PROPERTYID kPropNumeric = 101;
const PROPERTYID kPropAnswerText = 106;
const PROPERTYID kPropExtraText = 121;

// Position of the box in m_annotations; the icon sits at 0, so it has to be added first.
const unsigned kBoxIndex = 1;

// Our own 24 x 24 picture: a framed white box with a typing line and caret.
const char kBoxIcon[] =
    "<image transform=\"rotate(0.00,421.00,98.00)\" xml:id=\"DefaultImage\" x=\"430.00\" y=\"81.00\" "
    "width=\"13.00\" height=\"13.00\" xlink:href=\"data:;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAYAAADgdz34AAAAN0lEQVR42mNgGAUjByQkJPynJsZqAbXA0LJALu/OqAWjFmCxwMDAgCg8"
    "PIJocOVkmhZ2o2D4AgBe3r+kUC07nwAAAABJRU5ErkJggg=="
    "\"/>";

const char kDirectionDescription[] =
    "Annotation's language_direction parameter, used in short answer decorator.";

// Gives an empty pointer when the text can't be turned into an object, so callers have to test the
// result. Attach takes over the reference from the creation call instead of adding one.
CComPtr<IAnnotation4Base> FromXML(const char* text)
{
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> held;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, nullptr, &made, false)) && made)
        held.Attach(made);
    return held;
}

// The buffer fits exactly: a hash sign, six hex digits and the closing zero make 8. Bits 16 to 23
// come first, so 0x00FF8000 gives #ff8000; bits above 23 are dropped.
CAtlStringA ColourText(unsigned long colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned((colour >> 16) & 0xFF),
                  unsigned((colour >> 8) & 0xFF), unsigned(colour & 0xFF));
    return CAtlStringA(text);
}

// The dashed box with its centred placeholder in the default look.
CAtlStringA NewBoxXML()
{
    const CShortAnswerAttributes look = CQuestionUtilities::GetDefaultShortAnswerAttribute();
    const CAtlStringA colour = ColourText(look.colour);
    char size[16];
    std::snprintf(size, sizeof size, "%d", look.fontSize);
    CAtlStringA xml;
    // The figures depend on each other: the path runs from 102,164 to 448.38,233.38, so its centre
    // is 275.19,198.69, the point its rotate uses, and the text is translated to the same top left
    // corner. Moving the path means changing them all.
    xml += "<g class=\"textshape\" layoutx=\"0.00\" layouty=\"0.00\" layoutwidth=\"1.00\" layoutheight=\"1.00\">"
           "<path fill-rule=\"evenodd\" d=\"M102.00 164.00 L448.38 164.00 L448.38 233.38 L102.00 233.38 z\" "
           "fill=\"none\" st_id=\"3\" stroke=\"";
    xml += colour;
    xml += "\" stroke-width=\"1\" stroke-dasharray=\"3,1\" transform=\"rotate(0.00,275.19,198.69)\" />"
           "<text transform=\"translate(102,164) rotate(0,173,35) scale(1.000,1.000)\" fill=\"#ff0000\" "
           "theme_anno_style=\"0\" editwidth=\"251.38\" editheight=\"23.00\" forcewidth=\"1\" textdirection=\"0\">"
           "<tspan justification=\"center\" bullet=\"0\"><tspan> <tspan x=\"66.00\" y=\"15.00\" font-family=\"";
    xml += look.fontFace;
    xml += "\" font-size=\"";
    xml += size;
    xml += "\" fill=\"";
    xml += colour;
    xml += "\" xml:id=\"DefaultText\">";
    xml += look.placeholderText;
    xml += "</tspan> </tspan> </tspan> </text> </g>";
    return xml;
}

bool Decided(Tallix::SuiteFeatures::DECISIONID id)
{
    return static_cast<bool>(Tallix::SuiteFeatures::SupportsFeature(id, false));
}

} // namespace

CShortAnswerDecorator::CShortAnswerDecorator(ITempFileManager* manager)
    : CQuestionChoiceDecorator(manager), m_bNumeric(true), m_redrawAdvise(nullptr)
{
    m_type = ANNOTATION_SHORTANSWER_NUMERIC;
    m_feedbackPosition = E_POSITION_BELOW;
}

CShortAnswerDecorator::CShortAnswerDecorator(CComPtr<IAnnotation4Base> object, bool numeric,
                                             SHORTANSWERCREATESTYLE style, ITempFileManager* manager)
    : CQuestionChoiceDecorator(manager), m_bNumeric(numeric), m_redrawAdvise(nullptr)
{
    m_type = numeric ? ANNOTATION_SHORTANSWER_NUMERIC : ANNOTATION_SHORTANSWER;
    m_feedbackPosition = E_POSITION_BELOW;
    // When extraction finds no inner box it returns the object itself, so this style then acts
    // like the as-is one.
    if (style == SHORTANSWERCREATESTYLE_EXTRACT)
        m_decoratedAnnotation = extractShortAnswerAnnotation(object);
    else if (style == SHORTANSWERCREATESTYLE_NEW)
        m_decoratedAnnotation = FromXML(NewBoxXML().GetString());
    else
        m_decoratedAnnotation = object;
    m_boxIcon = FromXML(kBoxIcon);
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->GenerateGUID();
    // Both entries are added even if creation failed and a pointer is empty; otherwise the box
    // wouldn't land at index 1.
    m_annotations.Add(m_boxIcon);
    m_annotations.Add(m_decoratedAnnotation);
}

CShortAnswerDecorator::~CShortAnswerDecorator()
{
    m_strAnswerText.Empty();
    m_boxIcon.Release();
    m_strProperty121.Empty();
}

bool CShortAnswerDecorator::RegisterWithFactory()
{
    // Both registrations run before their results are combined, so a failure of the first doesn't
    // keep the second from being tried. The new style ignores the object, which is why an empty
    // one will do.
    const bool numeric = CAnnotationFactory::RegisterKind(ANNOTATION_SHORTANSWER_NUMERIC, [](ITempFileManager* m) {
        return static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(
            new CShortAnswerDecorator(CComPtr<IAnnotation4Base>(), true, SHORTANSWERCREATESTYLE_NEW, m)));
    });
    const bool text = CAnnotationFactory::RegisterKind(ANNOTATION_SHORTANSWER, [](ITempFileManager* m) {
        return static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(
            new CShortAnswerDecorator(CComPtr<IAnnotation4Base>(), false, SHORTANSWERCREATESTYLE_NEW, m)));
    });
    return numeric && text;
}

HRESULT CShortAnswerDecorator::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    // Each interface needs its own cast, since the pointer for one base can differ from that for
    // another. These two paths count the reference below; the helper's path returns before that
    // AddRef.
    if (riid == UUID_IAnnotationQuestionChoice)
        *ppvObject = static_cast<IAnnotationQuestionChoice*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else
        return QueryBaseOrListInterface(riid, static_cast<IAnnotation4List*>(this), ppvObject);
    AddRef();
    return S_OK;
}

ULONG CShortAnswerDecorator::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CShortAnswerDecorator::Release()
{
    return CAnnotationBase::Release();
}

void CShortAnswerDecorator::SwitchQuestionChoiceAnnotationSubPos(bool) {}

CComPtr<IAnnotation4Base> CShortAnswerDecorator::CreateNewChoice(CComPtr<IAnnotation4Base>)
{
    return CComPtr<IAnnotation4Base>();
}

HRESULT CShortAnswerDecorator::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    // The lock is stored twice, in the box and in this object, because GetProperty asks the box
    // for it. The result returned is that of the base class.
    case kPropLock:
        if (m_decoratedAnnotation)
            m_decoratedAnnotation->PutProperty(property);
        return CQuestionChoiceDecorator::StoreProperty(property);
    case kPropNumeric: {
        const CBoolProp* numeric = PropAs<CBoolProp>(property);
        if (numeric == nullptr)
            return E_INVALIDARG;
        m_bNumeric = numeric->m_value;
        return S_OK;
    }
    case kPropAnswerText: {
        // Choice values arrive as UTF-8; the box shows them all the same.
        CAtlString value;
        // A wide string is taken as it is, while a narrow one is widened through QString: the two
        // bytes C3 A9 become the single character é.
        if (const CStringProp* wide = PropAs<CStringProp>(property))
            value = wide->m_value;
        else if (const CStringAProp* narrow = PropAs<CStringAProp>(property))
            value = CAtlString(QString::fromUtf8(narrow->m_value.GetString()).toStdWString().c_str());
        else
            return E_INVALIDARG;
        if (value == m_strAnswerText)
            return S_OK;
        // Font and rectangle are read before SetText, because the new text is laid out with them.
        // The same rectangle is put back afterwards, so that the length of the answer doesn't
        // decide the size of the box. A width of 120.7 reaches SetText as 120, but is restored as
        // 120.7.
        if (m_decoratedAnnotation) {
            CFontInfoProp font(kPropFont);
            m_decoratedAnnotation->GetProperty(&font);
            RectF raw;
            get_RawPosition(&raw);
            CTextHelper::SetText(m_decoratedAnnotation, value, &font.GetValue(), int(raw.Width), int(raw.Height),
                                 true);
            m_decoratedAnnotation->put_RawPosition(raw.X, raw.Y, raw.X + raw.Width, raw.Y + raw.Height, true);
        }
        // Stored even when there is no box, and before the redraw request, so that a receiver that
        // asks for property 106 at once gets the new answer.
        m_strAnswerText = value;
        NotifyRedrawNeeded();
        return S_OK;
    }
    case kPropExtraText: {
        const CStringProp* text = PropAs<CStringProp>(property);
        if (text == nullptr)
            return E_INVALIDARG;
        if (text->m_value != m_strProperty121) {
            m_strProperty121 = text->m_value;
            NotifyRedrawNeeded();
        }
        return S_OK;
    }
    default:
        return CQuestionChoiceDecorator::StoreProperty(property);
    }
}

HRESULT CShortAnswerDecorator::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case kPropLock:
        return m_decoratedAnnotation ? m_decoratedAnnotation->GetProperty(property) : E_FAIL;
    case kPropNumeric:
        return AnswerProp<CBoolProp>(property, m_bNumeric);
    case kPropAnswerText:
        return AnswerProp<CStringProp>(property, m_strAnswerText);
    default:
        return CQuestionChoiceDecorator::GetProperty(property);
    }
}

// Goes by way of XML, so a box that is found comes back as a new object, separate from the one
// passed in. From a g of class shortanswer that holds a g of class textshape, the object made from
// the inner g is returned. Each check that fails gives back the object passed in, and null gives
// null.
CComPtr<IAnnotation4Base> CShortAnswerDecorator::extractShortAnswerAnnotation(CComPtr<IAnnotation4Base> object)
{
    if (!object)
        return object;
    CAtlStringA xml;
    CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE(0));
    if (xml.IsEmpty())
        return object;
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.GetString())))
        return object;
    TiXmlElement* root = document->FirstChildElement();
    const char* rootClass = root ? root->Attribute("class") : nullptr;
    // CAtlStringA makes this a comparison of contents; two plain char pointers would compare
    // addresses. Case counts, so ShortAnswer isn't accepted.
    if (rootClass == nullptr ||
        (CAtlStringA(rootClass) != "shortanswernumeric" && CAtlStringA(rootClass) != "shortanswer"))
        return object;
    TiXmlElement* box = root->FirstChildElement("g");
    const char* boxClass = box ? box->Attribute("class") : nullptr;
    if (boxClass == nullptr || CAtlStringA(boxClass) != "textshape")
        return object;
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> held;
    // The box element belongs to the document, which therefore has to live until this call is
    // done.
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(box, nullptr, &made, false, false)) || !made)
        return object;
    held.Attach(made);
    return held;
}

void CShortAnswerDecorator::NotifyRedrawNeeded()
{
    if (m_redrawAdvise != nullptr)
        m_redrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
}

HRESULT CShortAnswerDecorator::LoadFromXML(TiXmlElement* element)
{
    CComPtr<IAnnotation4Base> box;
    box.Attach(CAnnotationFactory::Make(ANNOTATION_TEXT, nullptr));
    m_decoratedAnnotation = box;
    // Add appends, so the old box has to go first: [icon, old box] becomes [icon] and then [icon,
    // new box]. With the old one left in, index 1 would still give it.
    if (m_annotations.GetCount() > kBoxIndex)
        m_annotations.RemoveAt(kBoxIndex);
    m_annotations.Add(box);
    m_bLanguageDirection = true;
    if (element != nullptr) {
        CXMLElementReader::GetBOOLAttributeFromNode(element, "language_direction", &m_bLanguageDirection,
                                                    kDirectionDescription);
        if (box)
            box->LoadFromXML(element);
    }
    return S_OK;
}

HRESULT CShortAnswerDecorator::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    writer->startElement("g");
    // The class follows the flag, which property 101 can change after construction. Together with
    // the box's element nested inside, it is what extractShortAnswerAnnotation looks for.
    writer->WriteTextAttribute("class", m_bNumeric ? "shortanswernumeric" : "shortanswer");
    writer->WriteTextAttributeW("xml:id", m_strGUID.GetString());
    writer->WriteBOOLAttribute("language_direction", m_bLanguageDirection);
    if (m_decoratedAnnotation) {
        const HRESULT saved = m_decoratedAnnotation->SaveToXML(mode, writer, page);
        if (FAILED(saved))
            return saved;
    }
    writer->endElement("g");
    return S_OK;
}

CRect CShortAnswerDecorator::get_RedrawRect(bool, float zoom)
{
    return m_decoratedAnnotation ? m_decoratedAnnotation->get_RedrawRect(false, zoom) : CRect();
}

HRESULT CShortAnswerDecorator::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    if (!Decided(Tallix::SuiteFeatures::AnswerEntryGraphics))
        return S_OK;
    // The feedback is drawn first, and a failure there ends the call before the box is drawn.
    if (m_feedbackGroup) {
        const HRESULT drawn = m_feedbackGroup->DrawAnnotation(gc, area, flag, zoom);
        if (FAILED(drawn))
            return drawn;
    }
    return m_decoratedAnnotation ? m_decoratedAnnotation->DrawAnnotation(gc, area, flag, zoom) : S_OK;
}

HRESULT CShortAnswerDecorator::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                            unsigned long long mask, bool flag, Color)
{
    if (Decided(Tallix::SuiteFeatures::ShortAnswerGraphicsPassive) || !m_decoratedAnnotation)
        return S_OK;
    RectF raw;
    m_decoratedAnnotation->get_RawPosition(&raw);
    CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(raw, m_decoratedAnnotation->get_Rotation(), gc, zoom,
                                                           mask, flag, false, false, false, false, nullptr,
                                                           nullptr);
    return S_OK;
}

HRESULT CShortAnswerDecorator::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float)
{
    if (Decided(Tallix::SuiteFeatures::ShortAnswerGraphicsPassive) || !gc)
        return S_OK;
    const RectF r = get_RedrawRectF();
    // The halo reaches 5 units past each edge: a box at 100,50 of 200 by 40 gets a halo at 95,45
    // of 210 by 50. White has to come second, as it covers the middle and leaves just the rim.
    SDSolidBrush halo(Color(0xFFA8D3FF));
    gc->FillRectangle(&halo, r.X - 5.0f, r.Y - 5.0f, r.Width + 10.0f, r.Height + 10.0f);
    SDSolidBrush white(Color(0xFFFFFFFF));
    gc->FillRectangle(&white, r.X, r.Y, r.Width, r.Height);
    return S_OK;
}

// The feedback keeps its width and becomes a square of that side, and the box gives up the room
// for it. With left 100, right 400, top 40, bottom 80 and a feedback 20 wide, the box runs from
// 125 to 400, and the feedback from 100 to 120 across and 60 to 80 down. Without feedback the box
// takes the whole rectangle.
void CShortAnswerDecorator::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    float width = 0.0f;
    if (m_feedbackGroup) {
        RectF group;
        m_feedbackGroup->get_RawPosition(&group);
        width = group.Width;
    }
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->put_RawPosition(m_feedbackGroup ? left + width + 5.0f : left, top, right, bottom,
                                               true);
    if (m_feedbackGroup) {
        const float mid = (top + bottom) * 0.5f;
        m_feedbackGroup->put_RawPosition(left, mid, left + width, mid + width, follow);
    }
}

void CShortAnswerDecorator::put_RawPosition(RectF rect)
{
    put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
}

ANNOTATION_TYPE CShortAnswerDecorator::GetAnnotationType()
{
    return m_type;
}

void CShortAnswerDecorator::GoingOutOfScope()
{
    m_redrawAdvise = nullptr;
    if (m_decoratedAnnotation)
        m_decoratedAnnotation->GoingOutOfScope();
}

CComPtr<IAnnotation4Base> CShortAnswerDecorator::GetSubAnnotationByIndex(unsigned index)
{
    if (index >= m_annotations.GetCount())
        return CComPtr<IAnnotation4Base>();
    return m_annotations[index];
}

// An object that isn't a child also gives 0, the same value as the icon.
unsigned CShortAnswerDecorator::GetIndexForAnnotation(IAnnotation4Base* child)
{
    for (unsigned i = 0; i < m_annotations.GetCount(); ++i)
        if (m_annotations[i] == child)
            return i;
    return 0;
}

HRESULT CShortAnswerDecorator::InsertAnnotation(IAnnotation4Base* child, int index)
{
    if (index != int(kBoxIndex))
        return E_INVALIDARG;
    if (m_annotations.GetCount() <= kBoxIndex || !m_annotations[kBoxIndex])
        return S_OK;
    // Both have to change: lookup by index reads the list, while drawing and saving use the
    // member.
    m_annotations[kBoxIndex] = child;
    m_decoratedAnnotation = child;
    return S_OK;
}

bool CShortAnswerDecorator::HasAnnotation(ANNOTATION_ID)
{
    return false;
}

HITTEST CShortAnswerDecorator::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                             CAtlString& text)
{
    // In passive mode the point isn't looked at: the result is 1 for each position, and the text
    // stays as the caller passed it.
    if (Decided(Tallix::SuiteFeatures::ShortAnswerGraphicsPassive))
        return HITTEST(1);
    return CAnnotationBase::HitTestAnnotationAgainstPoint(point, zoom, mask, text);
}

HRESULT CShortAnswerDecorator::RegisterAppRequest(IRedrawAdvise* advise)
{
    // Holds one receiver at a time: a later call replaces the earlier one, and null turns the
    // requests off. The pointer isn't counted, so the receiver has to stay alive until it is
    // replaced or GoingOutOfScope drops it.
    m_redrawAdvise = advise;
    return S_OK;
}
