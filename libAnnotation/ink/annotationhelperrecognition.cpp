// Ink conversion and recognition: ink turned into shapes, the tests
// of what hand-drawn ink may be (all pen ink, a table outline, text), and
// handwriting handed to the recognition engine stroke by stroke.
#include "annotationhelper.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "IAnnotation4List.h"
#include "IORVELInkRecognizer.h"
#include "PenPointF.h"
#include "RecognizedShapeElements.h"
#include "WhittlePointFilter.h"
#include "XMLHelper.h"
#include "gesture.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

// Ink with more points than this is too large to recognise as text.
const size_t kLargeInkPoints = 700;

// The list side of an object, or null for a single annotation or a null object. QueryInterface
// hands over a reference, so Attach takes it without adding another.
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

// The lowest byte is red, the next green, the third blue, and the top byte is ignored: 0x00FF8000
// gives #0080ff. The two highest values mean no fill.
CAtlStringA FillText(unsigned long colour)
{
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
        // A stroke ends at a point that is not connected onwards. The last point ends one whatever
        // its flag, or the final stroke would be lost. Flags 1, 1, 0, 1, 1 give strokes of three
        // and two points.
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

// Goes through XML: the ink is written out, its root element renamed to polygon and given a fill,
// and a new annotation made from that text. The ink's other attributes stay on the element. A
// failure at any step gives null.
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
    element->SetValue("polygon");
    element->SetAttribute("fill", FillText(colour).GetString());
    // With this rule the places that a self-crossing stroke goes round twice stay unfilled.
    element->SetAttribute("fill-rule", "evenodd");
    CAtlStringA shapeXML;
    if (FAILED(CXMLElementReader::GetNodeXML(element, shapeXML)))
        return shape;
    IAnnotation4Base* made = nullptr;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(shapeXML, manager.get(), &made, false)) && made)
        shape.Attach(made);
    return shape;
}

// Looks through nested collections. A list with no members passes, while a missing member or a
// member of another type refuses the whole object.
bool CAnnotationManipulator::HasOnlyPenAnnotations(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    CComPtr<IAnnotation4List> list = ListOf(object);
    if (!list)
        return IsPenType(object->GetAnnotationType());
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

// Ink whose points cannot be read counts as not large; exactly 700 points are still accepted.
bool CAnnotationManipulator::IsLargeAnnotationForTextRecognition(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    CAtlArray<tagPenPointF> points;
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
    return FAILED(hr) ? hr : (FAILED(closed) ? closed : S_OK);
}

// ---------------------------------------------------------------------------
// Shapes from ink

namespace {

// Characters that a hand-drawn table outline is easily read as.
const wchar_t kOutlineLikeCharacters[] = L"1!_-+=TtHhIiLl|FE";
// A code the recognizer never gives; it makes no shape.
const unsigned kNeverRecognized = 6;

using recognized::AppendPair;
using recognized::kStroke;
using recognized::Polygon;

// The arc element whose raw box is the half of the ellipse rectangle on
// which the arc lies.
CAtlStringA Arc(const RectF& raw, const RectF& ellipse, float start)
{
    CAtlStringA text;
    text.Format("<arc fill=\"none\" ellipsRectX=\"%.2f\" ellipsRectY=\"%.2f\" ellipsRectWidth=\"%.2f\" "
                "ellipsRectHeight=\"%.2f\" pointx=\"%.2f\" pointy=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
                "start-angle=\"%.2f\" sweep-angle=\"%.2f\" shapename=\"4\" stroke-linecap=\"round\" "
                "stroke-linejoin=\"round\"%s transform=\"rotate(0.00,106.50,39.00)\" />",
                double(ellipse.X), double(ellipse.Y), double(ellipse.Width), double(ellipse.Height), double(raw.X),
                double(raw.Y), double(raw.Width), double(raw.Height), double(start), 180.0, kStroke);
    return text;
}

// The kind and element of the shape the code stands for; false when the
// code makes none.
bool ShapeElement(unsigned code, ANNOTATION_TYPE inkType, CShapeRecognizer& recognizer,
                  const CAtlArray<tagPenPointF>& points, const CRect& redraw, ANNOTATION_TYPE& type,
                  CAtlStringA& text)
{
    const RectF raw = recognizer.GetRawSize();
    const float X = raw.X, Y = raw.Y, W = raw.Width, H = raw.Height;
    type = ANNOTATION_SHAPE;
    switch (code) {
    case SHAPE_RECOGNIZED_CIRCLE:
        // The radii follow the box separately, so a wide loop becomes a wide ellipse: a box at
        // 10,20 of 100 by 60 gives centre 60,50 and radii 50 and 30.
        text.Format("<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" fill=\"none\"%s />",
                    double(X + W / 2), double(Y + H / 2), double(W / 2), double(H / 2), kStroke);
        return true;
    case SHAPE_RECOGNIZED_SQUARE: {
        CAtlStringA corners;
        // The walk round the box ends where it began, so four corners give five pairs. A box at
        // 10,20 of 30 by 40 starts and ends at 10,60.
        AppendPair(corners, X, Y + H);
        AppendPair(corners, X + W, Y + H);
        AppendPair(corners, X + W, Y);
        AppendPair(corners, X, Y);
        AppendPair(corners, X, Y + H);
        text = Polygon(corners);
        return true;
    }
    case SHAPE_RECOGNIZED_LINE:
        return recognized::LineElement(inkType, points, type, text);
    case SHAPE_RECOGNIZED_OTHER_CLOSED:
        text = recognized::OutlinePolygon(points, SizeF(float(redraw.Width()), float(redraw.Height())));
        return true;
    case SHAPE_RECOGNIZED_TRIANGLE: {
        CAtlStringA corners;
        for (size_t i = 0; i < recognizer.GetCorners().GetCount(); ++i) {
            const PointF& c = recognizer.GetCorners()[i];
            // The corners are scaled as shares of the box: 0.5,0 in a box at 10,20 that is 100
            // wide lands on 60,20.
            AppendPair(corners, X + W * c.X, Y + H * c.Y);
        }
        text = Polygon(corners);
        return true;
    }
    // The drawn box holds only half of the ellipse, so the ellipse box is doubled across the
    // missing half. For a box at 10,20 of 100 by 40, the convex arc has an ellipse 80 high from y
    // 20 and fills its upper half; the concave one starts at y -20 and fills the lower half.
    case SHAPE_RECOGNIZED_ARC_CONVEX:
        text = Arc(raw, RectF(X, Y, W, 2 * H), 180.0f);
        return true;
    case SHAPE_RECOGNIZED_ARC_CONCAVE:
        text = Arc(raw, RectF(X, Y - H, W, 2 * H), 0.0f);
        return true;
    // Here the width is doubled instead. The right arc moves the ellipse left by one width so that
    // the box is its right half; the left arc keeps the origin.
    case SHAPE_RECOGNIZED_ARC_RIGHT:
        text = Arc(raw, RectF(X - W, Y, 2 * W, H), 270.0f);
        return true;
    case SHAPE_RECOGNIZED_ARC_LEFT:
        text = Arc(raw, RectF(X, Y, 2 * W, H), 90.0f);
        return true;
    default:
        return false;
    }
}

} // namespace

// Recognises the points, turns the code into an element text, and loads that into a new annotation
// which then takes the look of the ink. Null means that no shape was made. The points are passed
// in by the caller and are not read from the ink.
CComPtr<IAnnotation4Base> CAnnotationManipulator::DoRecognizeShape(IAnnotation4Base* ink,
                                                                   CAtlArray<tagPenPointF>& points,
                                                                   boost::shared_ptr<ITempFileManager>& manager)
{
    CComPtr<IAnnotation4Base> shape;
    if (ink == nullptr)
        return shape;
    CShapeRecognizer recognizer(points);
    CRect redraw = ink->get_RedrawRect(false, 1.0f);
    unsigned code = recognizer.Recognize();
    ANNOTATION_TYPE inkType = ink->GetAnnotationType();
    if (inkType == ANNOTATION_COLLECTION || code == SHAPE_RECOGNIZED_NOTHING || code == kNeverRecognized)
        return shape;

    ANNOTATION_TYPE type = ANNOTATION_SHAPE;
    CAtlStringA text;
    if (!ShapeElement(code, inkType, recognizer, points, redraw, type, text))
        return shape;
    shape = CreateAnnotationObject(type, manager.get());
    if (!shape)
        return shape;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text)) && document->RootElement())
        shape->LoadFromXML(document->RootElement());
    // Must follow the loading, because the element carries a fixed black stroke of width 3 that
    // the ink's own colour and width replace.
    recognized::CopyInkLook(ink, shape);
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    shape->get_RawPosition(&left, &top, &right, &bottom);
    // The rotation centre is worked out from the loaded position; bounds of 10 to 110 and 20 to 80
    // give 60,50.
    shape->PutAnnotationRotationPoint(PointF((left + right) / 2.0f, (top + bottom) / 2.0f));
    return shape;
}

// A square is accepted at once; a line only when its bounding box is at least twice as long one
// way as the other.
bool CanBeTableOutLine(const CAtlArray<tagPenPointF>& points)
{
    if (points.GetCount() < 2)
        return false;
    CShapeRecognizer recognizer(points);
    unsigned code = recognizer.Recognize();
    if (code == SHAPE_RECOGNIZED_SQUARE)
        return true;
    if (code != SHAPE_RECOGNIZED_LINE)
        return false;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < points.GetCount(); ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // These are extents of all points, not the distance between the ends. 100 by 40 gives 2.5 and
    // passes; 100 by 60 gives 1.67 and 0.6 and does not.
    float dx = maxX - minX;
    float dy = maxY - minY;
    if (dx == 0.0f && dy == 0.0f)
        return false;
    // An exactly level or upright line has a zero side, which must be caught before the divisions.
    if (dx == 0.0f || dy == 0.0f)
        return true;
    // Within about 26.6 degrees of horizontal or vertical.
    return std::fabs(dx / dy) >= 2.0f || std::fabs(dy / dx) >= 2.0f;
}

bool CAnnotationManipulator::CanRecognizedAsTableOutLine(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    // A list that mixes pen ink with a straight line fails here, since neither test holds for the
    // list as a whole.
    if (!HasOnlyPenAnnotations(object) && object->GetAnnotationType() != ANNOTATION_STRAIGHTLINE)
        return false;
    CComPtr<IAnnotation4List> list = ListOf(object);
    if (list) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            if (CanRecognizedAsTableOutLine(list->GetSubAnnotationByIndex(i)))
                return true;
        }
        return false;
    }
    CAtlArray<tagPenPointF> points;
    object->GetAnnotationAsVectorList(false, points, false);
    return CanBeTableOutLine(points);
}

// Calls back for each part that can be an outline. Without a recognizer the text test fails and
// the geometry alone decides.
void CAnnotationManipulator::ForEachTableOutLine(IAnnotation4Base* object, IORVELInkRecognizer* recognizer,
                                                 const boost::function<void(IAnnotation4Base*)>& line)
{
    if (object == nullptr)
        return;
    // The ink is judged as text as a whole, before its members are looked at one by one.
    if (HasOnlyPenAnnotations(object) && CanBeTextNotLikeOutLine(object, recognizer))
        return;
    if (!CanRecognizedAsTableOutLine(object))
        return;
    CComPtr<IAnnotation4List> list = ListOf(object);
    if (!list) {
        line(object);
        return;
    }
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = list->GetSubAnnotationByIndex(i);
        // The list test passed on one member, so each is tested again. A nested collection that
        // passes is handed over whole, not member by member.
        if (member && CanRecognizedAsTableOutLine(member))
            line(member);
    }
}

// True only when the engine gave answers, none of them holds an outline-like character, and the
// points do not form a square. A failed recognition counts as not text.
bool CAnnotationManipulator::CanBeTextNotLikeOutLine(IAnnotation4Base* object, IORVELInkRecognizer* recognizer)
{
    CAtlArray<CAtlString> answers;
    if (FAILED(DoTextRecognitionOnAnnotation(object, recognizer, answers)) || answers.GetCount() == 0)
        return false;
    for (size_t i = 0; i < answers.GetCount(); ++i) {
        const CAtlString& answer = answers[i];
        // One such character in one answer is enough: hello is refused for its h, while dog
        // passes.
        for (const wchar_t* c = kOutlineLikeCharacters; *c != L'\0'; ++c) {
            if (!answer.IsEmpty() && answer.Find(*c) >= 0)
                return false;
        }
    }
    CAtlArray<tagPenPointF> points;
    object->GetAnnotationAsVectorList(false, points, false);
    if (points.GetCount() < 2)
        return true;
    CShapeRecognizer shapes(points);
    // A drawn box can be read as a letter such as O, which the characters above let through.
    return shapes.Recognize() != SHAPE_RECOGNIZED_SQUARE;
}

// ---------------------------------------------------------------------------
// Pieces of recognised-shape elements

namespace recognized {

// Begins with a space because it is put straight after a closing quote.
const char kStroke[] = " stroke=\"#000000\" stroke-width=\"3\"";

void AppendPair(CAtlStringA& text, float x, float y)
{
    if (!text.IsEmpty())
        text += " ";
    text.AppendFormat("%.2f,%.2f", double(x), double(y));
}

CAtlStringA Polygon(const CAtlStringA& points)
{
    CAtlStringA text;
    text.Format("<polygon fill=\"none\" points=\"%s\"%s />", points.GetString(), kStroke);
    return text;
}

CAtlStringA OutlinePolygon(const CAtlArray<tagPenPointF>& points, SizeF size)
{
    CAtlArray<PointF> simplified;
    CWhittlePointFilter filter;
    // A failed filter leaves an empty point list, not part of an outline.
    if (FAILED(filter.FilterPenPoints(points, simplified, size, kOutlineCosine, kOutlineShare)))
        simplified.RemoveAll();
    CAtlStringA list;
    for (size_t i = 0; i < simplified.GetCount(); ++i)
        AppendPair(list, simplified[i].X, simplified[i].Y);
    return Polygon(list);
}

// Only the first and last points count. Highlighter ink stays a highlighter, as a polyline of two
// points; other ink becomes a straight line.
bool LineElement(ANNOTATION_TYPE inkType, const CAtlArray<tagPenPointF>& points, ANNOTATION_TYPE& type,
                 CAtlStringA& text)
{
    // Without this test the index of the last point would wrap below zero.
    if (points.GetCount() == 0)
        return false;
    const tagPenPointF& first = points[0];
    const tagPenPointF& last = points[points.GetCount() - 1];
    if (inkType == ANNOTATION_HILIGHTER) {
        type = ANNOTATION_HILIGHTER;
        CAtlStringA ends;
        AppendPair(ends, first.x, first.y);
        AppendPair(ends, last.x, last.y);
        text.Format("<polyline fill=\"none\" points=\"%s\" stroke-linecap=\"round\"%s />", ends.GetString(),
                    kStroke);
    } else {
        type = ANNOTATION_STRAIGHTLINE;
        text.Format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke-linecap=\"round\"%s />",
                    double(first.x), double(first.y), double(last.x), double(last.y), kStroke);
    }
    return true;
}

void CopyInkLook(IAnnotation4Base* ink, IAnnotation4Base* shape)
{
    // The records start with values that reach the shape if the ink leaves them unset; 0xFFFFFFFE
    // is one that FillText writes as none.
    CColorProp colour(PROPID_LINECOLOR, 0xFFFFFFFE);
    CLongProp width(PROPID_LINETHICKNESS, 0);
    CDashStyleProp dash(21, eSDDashStyle(5));
    ink->GetProperty(&colour);
    ink->GetProperty(&width);
    ink->GetProperty(&dash);
    shape->PutProperty(colour);
    shape->PutProperty(width);
    shape->PutProperty(dash);
}

} // namespace recognized
