// Ink conversion and recognition: ink turned into a filled shape, the tests
// of what hand-drawn ink may be (all pen ink, a table outline, text), and
// handwriting handed to the recognition engine stroke by stroke.
#include "annotationhelper.h"

#include <tinyxml.h>

#include "IAnnotation4List.h"
#include "IORVELInkRecognizer.h"
#include "PenPointF.h"
#include "XMLHelper.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

// Ink with more points than this is too large to recognise as text.
const size_t kLargeInkPoints = 700;

// Gives the object's list interface, or an empty pointer for null and for objects that are not
// lists. Attach takes over the reference QueryInterface added; a plain assignment would add a
// second one and leak the object.
CComPtr<IAnnotation4List> ListOf(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4List> list;
    void* found = nullptr;
    if (object != nullptr && SUCCEEDED(object->QueryInterface(UUID_IAnnotation4List, &found)) && found != nullptr)
        list.Attach(static_cast<IAnnotation4List*>(found));
    return list;
}

bool IsPenType(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_PEN || type == ANNOTATION_CALLIGRAPHIC;
}

CAtlStringA FillText(unsigned long colour)
{
    // Two values stand for no fill. Otherwise red is in the lowest byte and the top byte is
    // ignored: 0x00FF8000 has red 00, green 80 and blue ff, giving "#0080ff".
    if (colour == 0xFFFFFFFE || colour == 0xFFFFFFFF)
        return CAtlStringA("none");
    CAtlStringA text;
    text.Format("#%02x%02x%02x", unsigned(colour & 0xFF), unsigned((colour >> 8) & 0xFF),
                unsigned((colour >> 16) & 0xFF));
    return text;
}

// The recognition steps after the session was opened.
HRESULT RecogniseStrokes(IAnnotation4Base* object, IORVELInkRecognizer* recognizer,
                         CAtlArray<CAtlString>& answers)
{
    CAtlArray<tagPenPointF> points;
    HRESULT hr = object->GetAnnotationAsVectorList(false, points, true);
    if (FAILED(hr))
        return hr;
    CAtlArray<PointF> stroke;
    for (size_t i = 0; i < points.GetCount(); ++i) {
        stroke.Add(PointF(points[i].x, points[i].y));
        // A point whose bConnected is false ends its stroke, and the last point ends one
        // regardless. Five points flagged 1, 1, 0, 1, 1 give a stroke of three points and one of
        // two. With no points at all, no stroke is added and the answers are asked for directly.
        if (!points[i].bConnected || i + 1 == points.GetCount()) {
            hr = recognizer->AddStroke(stroke);
            if (FAILED(hr))
                return hr;
            stroke.RemoveAll();
        }
    }
    return recognizer->GetAnswers(answers);
}

} // namespace

// Builds the shape by rewriting the ink's XML and loading it as a new object. A failure at any
// step gives an empty pointer.
CComPtr<IAnnotation4Base> CAnnotationManipulator::ConvertInkToShape(IAnnotation4Base* ink, unsigned long colour,
                                                                    const boost::shared_ptr<ITempFileManager>& manager)
{
    CComPtr<IAnnotation4Base> shape;
    CAtlStringA inkXML;
    if (ink == nullptr || FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(ink, inkXML, XSAVE_NORMAL)))
        return shape;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, inkXML)))
        return shape;
    TiXmlElement* element = document->RootElement();
    if (element == nullptr)
        return shape;
    // Only the element name and the fill attributes change, so the polygon keeps whatever else the
    // ink wrote about itself.
    element->SetValue("polygon");
    element->SetAttribute("fill", FillText(colour).GetString());
    // With the even-odd rule, areas that a self-crossing outline encloses twice stay unfilled.
    element->SetAttribute("fill-rule", "evenodd");
    CAtlStringA shapeXML;
    if (FAILED(CXMLElementReader::GetNodeXML(element, shapeXML)))
        return shape;
    IAnnotation4Base* made = nullptr;
    // The new object arrives with a reference of its own, which Attach takes over without adding
    // another.
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(shapeXML, manager.get(), &made, false)) && made)
        shape.Attach(made);
    return shape;
}

bool CAnnotationManipulator::HasOnlyPenAnnotations(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    CComPtr<IAnnotation4List> list = ListOf(object);
    if (!list)
        return IsPenType(object->GetAnnotationType());
    // An empty list passes the loop and gives true, while a null child gives false. Nested objects
    // are searched only when their type is ANNOTATION_COLLECTION; any other kind of list is
    // refused even if it holds nothing but pen ink.
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i);
        if (!child)
            return false;
        ANNOTATION_TYPE type = child->GetAnnotationType();
        if (IsPenType(type))
            continue;
        if (type == ANNOTATION_COLLECTION && HasOnlyPenAnnotations(child))
            continue;
        return false;
    }
    return true;
}

bool CAnnotationManipulator::IsLargeAnnotationForTextRecognition(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    CAtlArray<tagPenPointF> points;
    // The limit itself is still accepted: 700 points give false and 701 give true. Ink whose
    // points cannot be read also gives false.
    return SUCCEEDED(object->GetAnnotationAsVectorList(false, points, true)) &&
           points.GetCount() > kLargeInkPoints;
}

HRESULT CAnnotationManipulator::DoTextRecognitionOnAnnotation(IAnnotation4Base* object,
                                                              IORVELInkRecognizer* recognizer,
                                                              CAtlArray<CAtlString>& answers)
{
    if (recognizer == nullptr || object == nullptr)
        return E_INVALIDARG;
    HRESULT hr = recognizer->OpenSession(false, false);
    if (FAILED(hr))
        return hr;
    // The session is closed on every path, so that a failed recognition
    // does not leave the engine busy; the first failure is reported.
    hr = RecogniseStrokes(object, recognizer, answers);
    HRESULT closed = recognizer->CloseSession();
    // A recognition failure takes precedence over a failure to close. If only the close fails, the
    // answers may already be filled although an error is returned.
    return FAILED(hr) ? hr : (FAILED(closed) ? closed : S_OK);
}
