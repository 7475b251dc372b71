// The capture tool's question predicates, mirroring, rotation about a point
// and ink-to-shape conversion (capture::CAnnotationManipulator).
#include "CaptureAnnotationManipulator.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "CaptureGestureTriangleInverse.h"
#include "IAnnotation4Base.h"
#include "RecognizedShapeElements.h"
#include "SDMatrix.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "gesture.h"

namespace capture {

namespace {

using recognized::AppendPair;
using recognized::kStroke;

// A null object answers false before the test is called, so the test functions below only ever see
// a type.
bool IsType(IAnnotation4Base* object, bool (*test)(ANNOTATION_TYPE))
{
    return object != nullptr && test(object->GetAnnotationType());
}

// The property starts as false and the call's result is not looked at, so an object that leaves it
// untouched reads as not set. The object must not be null.
bool Flag(IAnnotation4Base* object, PROPERTYID id)
{
    CBoolProp flag(id, false);
    object->GetProperty(&flag);
    return flag.m_value;
}

// Reads the current value through Flag, so a flag the object does not supply counts as false and
// is put as true.
void InvertFlag(IAnnotation4Base* object, PROPERTYID id)
{
    CBoolProp flag(id, !Flag(object, id));
    object->PutProperty(flag);
}

// Writes the corners in the order given and adds no closing one: a caller that wants the first
// corner repeated passes it twice, as the square does.
CAtlStringA Polygon(std::initializer_list<PointF> corners)
{
    CAtlStringA list;
    for (const PointF& c : corners)
        AppendPair(list, c.X, c.Y);
    return recognized::Polygon(list);
}

// Every recognised arc is written over the same rectangle, twice the
// stroke's height, and with the same fixed transform.
CAtlStringA Arc(const RectF& raw, float start)
{
    CAtlStringA text;
    // The height is doubled because the shape's ReadGeometry halves it again: a stroke 40 high is
    // written as 80 and read back as 40. The sweep is fixed at 180, so only the start angle tells
    // the four arcs apart.
    text.Format("<arc fill=\"none\" pointx=\"%.2f\" pointy=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
                "start-angle=\"%.2f\" sweep-angle=\"%.2f\" stroke-linecap=\"round\" stroke-linejoin=\"round\"%s "
                "transform=\"rotate(0.00,106.50,39.00)\" />",
                double(raw.X), double(raw.Y), double(raw.Width), double(2 * raw.Height), double(start), 180.0,
                kStroke);
    return text;
}

// The kind and element for the code; false when the code makes no shape.
bool ShapeElement(unsigned code, ANNOTATION_TYPE strokeType, CShapeRecognizer& recognizer,
                  const CAtlArray<tagPenPointF>& points, const CRect& redraw, ANNOTATION_TYPE& type, CAtlStringA& text)
{
    const RectF raw = recognizer.GetRawSize();
    const float X = raw.X, Y = raw.Y, W = raw.Width, H = raw.Height;
    type = ANNOTATION_SHAPE;
    switch (code) {
    case SHAPE_RECOGNIZED_CIRCLE:
        // The radii are taken per axis, so the stroke's proportions stay: a rectangle at (10, 20)
        // of 80 by 40 gives centre (50, 40), rx 40 and ry 20.
        text.Format("<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" fill=\"none\"%s />", double(X + W / 2),
                    double(Y + H / 2), double(W / 2), double(H / 2), kStroke);
        return true;
    case SHAPE_RECOGNIZED_SQUARE:
        // These are the corners of the stroke's rectangle from the bottom left round to it again;
        // the sides are not made equal.
        text = Polygon({PointF(X, Y + H), PointF(X + W, Y + H), PointF(X + W, Y), PointF(X, Y), PointF(X, Y + H)});
        return true;
    case SHAPE_RECOGNIZED_LINE:
        // The one case that may replace the type set above, and the one whose helper can still
        // refuse the stroke.
        return recognized::LineElement(strokeType, points, type, text);
    case SHAPE_RECOGNIZED_OTHER_CLOSED:
        // Sized by the stroke's redraw rectangle, unlike the other cases, which use the
        // recognizer's raw one.
        text = recognized::OutlinePolygon(points, SizeF(float(redraw.Width()), float(redraw.Height())));
        return true;
    case SHAPE_RECOGNIZED_TRIANGLE:
        // Y grows downwards, so the apex is at Y: a rectangle at (0, 0) of 60 by 40 gives (0, 40),
        // (30, 0), (60, 40).
        text = Polygon({PointF(X, Y + H), PointF(X + W / 2, Y), PointF(X + W, Y + H)});
        return true;
    case kShapeInvertedTriangle:
        text = Polygon({PointF(X, Y), PointF(X + W / 2, Y + H), PointF(X + W, Y)});
        return true;
    case SHAPE_RECOGNIZED_ARC_CONVEX:
        text = Arc(raw, 180.0f);
        return true;
    case SHAPE_RECOGNIZED_ARC_CONCAVE:
        text = Arc(raw, 0.0f);
        return true;
    case SHAPE_RECOGNIZED_ARC_RIGHT:
        text = Arc(raw, 270.0f);
        return true;
    case SHAPE_RECOGNIZED_ARC_LEFT:
        text = Arc(raw, 90.0f);
        return true;
    default:
        // The text is left empty here, and the caller stops before it creates an object.
        return false;
    }
}

bool ChoiceType(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_QUESTIONCHOICE;
}

bool QuestionType(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_QUESTION;
}

// The plain choice is left out on purpose of the list: it has its own test in ChoiceType, and no
// type passes both.
bool DecoratedChoiceType(ANNOTATION_TYPE type)
{
    switch (type) {
    case ANNOTATION_MULTIPLECHOICE:
    case ANNOTATION_CHOICE:
    case ANNOTATION_MATCHING:
    case ANNOTATION_ORDERING:
    case ANNOTATION_SHORTANSWER_NUMERIC:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CAnnotationManipulator::IsQuestionChoiceAnnotation(ANNOTATION_TYPE type)
{
    return ChoiceType(type);
}

bool CAnnotationManipulator::IsQuestionChoiceAnnotation(IAnnotation4Base* object)
{
    return IsType(object, ChoiceType);
}

bool CAnnotationManipulator::IsQuestionAnnotation(ANNOTATION_TYPE type)
{
    return QuestionType(type);
}

bool CAnnotationManipulator::IsQuestionAnnotation(IAnnotation4Base* object)
{
    return IsType(object, QuestionType);
}

bool CAnnotationManipulator::IsDecoratedQuestionChoiceAnnotation(ANNOTATION_TYPE type)
{
    return DecoratedChoiceType(type);
}

bool CAnnotationManipulator::IsDecoratedQuestionChoiceAnnotation(IAnnotation4Base* object)
{
    return IsType(object, DecoratedChoiceType);
}

void ApplyParentMirroring(IAnnotation4Base* parent, IAnnotation4Base* child)
{
    if (parent == nullptr || child == nullptr)
        return;
    // The leading colons pick the global class; inside this namespace the bare name means the
    // capture class, which has no such method.
    const PointF p = ::CAnnotationManipulator::GetAnnotationCenter(parent);
    if (Flag(parent, PROPID_FLIPHORIZONTAL)) {
        const PointF c = ::CAnnotationManipulator::GetAnnotationCenter(child);
        // Twice the distance to the parent's centre lands the child as far on the other side:
        // parent at 100 and child at 130 give an offset of -60 and a new centre of 70.
        child->OffsetBoundingRect(2.0f * (p.X - c.X), 0.0f);
        // Inverted rather than set, so a child that was already mirrored comes out unmirrored.
        InvertFlag(child, PROPID_FLIPHORIZONTAL);
    }
    if (Flag(parent, PROPID_FLIPVERTICAL)) {
        const PointF c = ::CAnnotationManipulator::GetAnnotationCenter(child);
        child->OffsetBoundingRect(0.0f, 2.0f * (p.Y - c.Y));
        InvertFlag(child, PROPID_FLIPVERTICAL);
    }
}

void CAnnotationManipulator::RotateAnnotationAroundPoint(IAnnotation4Base* object, PointF point, float angle)
{
    if (object == nullptr || angle == 0.0f)
        return;
    const PointF centre = ::CAnnotationManipulator::GetAnnotationCenter(object);
    // TransformPoints works in place, so the old centre is kept apart to work out the offset.
    PointF moved = centre;
    SDMatrix turn;
    turn.RotateAt(angle, point);
    turn.TransformPoints(&moved, 1);
    // Only the difference is applied: a centre at (10, 0) turned by 180 about (0, 0) goes to (-10,
    // 0), an offset of (-20, 0).
    object->OffsetBoundingRect(moved.X - centre.X, moved.Y - centre.Y);
    // The sum is not wrapped here: 350 turned by 20 is put as 370.
    object->put_Rotation(object->get_Rotation() + angle, nullptr);
}

CComPtr<IAnnotation4Base> CAnnotationManipulator::DoRecognizeShape(IAnnotation4Base* stroke,
                                                                   CAtlArray<tagPenPointF>& points)
{
    CComPtr<IAnnotation4Base> shape;
    if (stroke == nullptr)
        return shape;
    CShapeRecognizer recognizer(points);
    const CRect redraw = stroke->get_RedrawRect(false, 1.0f);
    // The same recognizer yields the code here and then the raw rectangle in ShapeElement.
    const unsigned code = RecognizeShape(recognizer);
    ANNOTATION_TYPE type = ANNOTATION_SHAPE;
    CAtlStringA text;
    if (!ShapeElement(code, stroke->GetAnnotationType(), recognizer, points, redraw, type, text))
        return shape;
    // Uses the type ShapeElement left, which for a line need not be ANNOTATION_SHAPE.
    shape = CreateAnnotationObject(type, nullptr);
    if (!shape)
        return shape;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    TiXmlHelper::InitializeTiXmlDocumentFromText(document, text);
    if (document->RootElement())
        shape->LoadFromXML(document->RootElement());
    // Comes after the load, which reads line and fill attributes from the element, so the stroke's
    // look is the last one written.
    recognized::CopyInkLook(stroke, shape);
    return shape;
}

} // namespace capture
