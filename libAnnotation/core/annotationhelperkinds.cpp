// Kind tests of CAnnotationManipulator.
#include "annotationhelper.h"

#include <initializer_list>

#include "AnnProp.h"

namespace {

// Property codes read by the kind tests; the preset value decides when the
// object does not hold the property.
const PROPERTYID kTextShapeProperty = 26;
// The two sides of a matching or ordering question carry the values 1 and 2; the preset 0 means
// neither.
const PROPERTYID kSideProperty = 99;

ANNOTATION_TYPE TypeOf(IAnnotation4Base* object)
{
    return object->GetAnnotationType();
}

bool IsOneOf(ANNOTATION_TYPE type, std::initializer_list<int> codes)
{
    for (int code : codes)
        if (type == code)
            return true;
    return false;
}

// Null is answered with false before the type is read, which makes the kind tests built on this
// accept a null object.
bool HasType(IAnnotation4Base* object, std::initializer_list<int> codes)
{
    return object != nullptr && IsOneOf(TypeOf(object), codes);
}

bool ReadBool(IAnnotation4Base* object, PROPERTYID id)
{
    CBoolProp property(id, false);
    object->GetProperty(&property);
    return property.m_value;
}

LONG ReadSide(IAnnotation4Base* object)
{
    CPositionProp property(kSideProperty, 0);
    object->GetProperty(&property);
    return property.m_value;
}

} // namespace

bool CAnnotationManipulator::IsTextAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_TEXT});
}

bool CAnnotationManipulator::IsShapeAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_SHAPE});
}

bool CAnnotationManipulator::IsCollectionAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_COLLECTION});
}

bool CAnnotationManipulator::IsRasterImageAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_RASTERIMAGE});
}

bool CAnnotationManipulator::IsFlashOrVideoAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_VIDEO, ANNOTATION_FLASH});
}

// The object form handles null and leaves the list of types to the overload taking a type, so that
// both give the same answer; the other pairs below work the same way.
bool CAnnotationManipulator::IsQuestionTextAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && IsQuestionTextAnnotation(TypeOf(object));
}

bool CAnnotationManipulator::IsQuestionTextAnnotation(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_QUESTION;
}

bool CAnnotationManipulator::IsTableAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_TABLE});
}

bool CAnnotationManipulator::IsLearningObjectAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_LEARNINGOBJECT});
}

bool CAnnotationManipulator::IsNumericInputAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_SHORTANSWER_NUMERIC});
}

bool CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && IsShortAnswerOrNumericInputAnnotation(TypeOf(object));
}

bool CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(ANNOTATION_TYPE type)
{
    return IsOneOf(type, {ANNOTATION_SHORTANSWER_NUMERIC, ANNOTATION_SHORTANSWER});
}

bool CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && IsStudentEditableDecoratedTextAnnotation(TypeOf(object));
}

// The list equals that of the short-answer test but is kept apart, so a change to one does not
// reach the other.
bool CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation(ANNOTATION_TYPE type)
{
    return IsOneOf(type, {ANNOTATION_SHORTANSWER_NUMERIC, ANNOTATION_SHORTANSWER});
}

bool CAnnotationManipulator::IsChoiceOrSelectionAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && IsChoiceOrSelectionAnnotation(TypeOf(object));
}

bool CAnnotationManipulator::IsChoiceOrSelectionAnnotation(ANNOTATION_TYPE type)
{
    return IsOneOf(type, {ANNOTATION_MULTIPLECHOICE, ANNOTATION_QUESTIONCHOICE, ANNOTATION_JUNIORQUESTIONCHOICE,
                          ANNOTATION_CHOICE});
}

bool CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && IsTeacherEditableDecoratedTextAnnotation(TypeOf(object));
}

// The four choice types plus the question itself, matching and ordering; the two short-answer
// types are left out.
bool CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(ANNOTATION_TYPE type)
{
    return IsOneOf(type, {ANNOTATION_QUESTIONCHOICE, ANNOTATION_QUESTION, ANNOTATION_MULTIPLECHOICE,
                          ANNOTATION_CHOICE, ANNOTATION_MATCHING, ANNOTATION_ORDERING,
                          ANNOTATION_JUNIORQUESTIONCHOICE});
}

bool CAnnotationManipulator::IsAnnotationStudentsUseToRespond(IAnnotation4Base* object)
{
    return object != nullptr && IsAnnotationStudentsUseToRespond(TypeOf(object));
}

// The four choice types, matching, ordering and both short-answer types; unlike in the teacher
// list, the question itself is not included.
bool CAnnotationManipulator::IsAnnotationStudentsUseToRespond(ANNOTATION_TYPE type)
{
    return IsOneOf(type, {ANNOTATION_QUESTIONCHOICE, ANNOTATION_MULTIPLECHOICE, ANNOTATION_CHOICE,
                          ANNOTATION_MATCHING, ANNOTATION_ORDERING, ANNOTATION_SHORTANSWER_NUMERIC,
                          ANNOTATION_SHORTANSWER, ANNOTATION_JUNIORQUESTIONCHOICE});
}

bool CAnnotationManipulator::IsGraphTableAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_GRAPHTABLE});
}

bool CAnnotationManipulator::IsEquationAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_EQUATION});
}

bool CAnnotationManipulator::Is2DGraphAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_GRAPH2D});
}

// A 2D graph counts as a math tool as well as passing Is2DGraphAnnotation.
bool CAnnotationManipulator::IsMathToolAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_PROTRACTOR, ANNOTATION_RULER, ANNOTATION_COMPASS, ANNOTATION_GEODREIECK,
                            ANNOTATION_GRAPH2D});
}

bool CAnnotationManipulator::IsConnectionAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_CONNECTION});
}

// Covers URL and widget objects, while IsHTMLAnnotation accepts widgets only; each HTML object
// thus passes both tests.
bool CAnnotationManipulator::IsBrowserAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_URL, ANNOTATION_WIDGET});
}

bool CAnnotationManipulator::IsHTMLAnnotation(IAnnotation4Base* object)
{
    return HasType(object, {ANNOTATION_WIDGET});
}

// The answer comes from the object itself, not from its type.
bool CAnnotationManipulator::IsShapeDivisionAllowed(IAnnotation4Base* object)
{
    return object != nullptr && object->IsShapeDivisionAllowed();
}

bool CAnnotationManipulator::IsVertexDisplayAllowed(IAnnotation4Base* object)
{
    return object != nullptr && object->IsVertexDisplayAllowed();
}

bool CAnnotationManipulator::IsParentAnnotation(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    // The query adds a reference when it succeeds, so the Release below gives it back; without it
    // each test would keep the object alive.
    IUnknown* parent = nullptr;
    if (FAILED(object->QueryInterface(UUID_IAnnotation4Parent, reinterpret_cast<void**>(&parent))) ||
        parent == nullptr)
        return false;
    parent->Release();
    return true;
}

bool CAnnotationManipulator::IsTextInShapeAnnotation(IAnnotation4Base* object)
{
    if (!IsTextAnnotation(object))
        return false;
    // The type is settled first so that the shape property is asked of text objects only; the
    // pointer inside tells whether a shape came back.
    CTextShape shape(kTextShapeProperty);
    object->GetProperty(&shape);
    return shape.m_object.p != nullptr;
}

bool CAnnotationManipulator::CanGroupAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && ReadBool(object, PROPID_GROUPABLE);
}

bool CAnnotationManipulator::IsClonerAnnotation(IAnnotation4Base* object)
{
    return object != nullptr && ReadBool(object, PROPID_CLONER);
}

bool CAnnotationManipulator::IsLockedAnnotation(IAnnotation4Base* object, LONG mask)
{
    if (object == nullptr)
        return false;
    CLongProp flags(PROPID_LOCKFLAGS, 0);
    object->GetProperty(&flags);
    // One common bit is enough: flags 6 with mask 4 gives true, with mask 1 false. Without the
    // property the flags are 0 and nothing is locked.
    return LONG(flags.m_value & mask) > 0;
}

bool CAnnotationManipulator::IsStudentMoveableAnnotation(IAnnotation4Base* object)
{
    // Null counts as moveable, so IsSelectionRestrictedAnnotation does not restrict it.
    if (object == nullptr)
        return true;
    ANNOTATION_TYPE type = TypeOf(object);
    // This compares positions in the enumeration: the junior choice and each type with a higher
    // code is moveable and never reaches the tests below. A type added or moved there changes its
    // answer by its number.
    if (type >= ANNOTATION_JUNIORQUESTIONCHOICE)
        return true;
    if (IsOneOf(type, {ANNOTATION_QUESTIONCHOICE, ANNOTATION_MULTIPLECHOICE, ANNOTATION_CHOICE,
                       ANNOTATION_SHORTANSWER_NUMERIC, ANNOTATION_SHORTANSWER}))
        return false;
    // The items of the fixed side of an ordering question stay put.
    if (type == ANNOTATION_ORDERING)
        return ReadSide(object) != 1;
    // Other types, matching among them on either side, can be moved.
    return true;
}

bool CAnnotationManipulator::IsSelectionRestrictedAnnotation(IAnnotation4Base* object, bool restrict, bool)
{
    // Without restrict no object is held back, and the unnamed last argument plays no part.
    if (!restrict)
        return false;
    // The question and the junior choice are named here because the movement test alone would let
    // them through.
    if (HasType(object, {ANNOTATION_QUESTION, ANNOTATION_QUESTIONCHOICE, ANNOTATION_MULTIPLECHOICE,
                         ANNOTATION_CHOICE, ANNOTATION_JUNIORQUESTIONCHOICE}))
        return true;
    return !IsStudentMoveableAnnotation(object);
}

bool CAnnotationManipulator::CanSnapTogether(CComPtr<IAnnotation4Base> first, CComPtr<IAnnotation4Base> second)
{
    if (!first || !second)
        return false;
    // Both objects must be of the same type; a matching item never snaps to an ordering item.
    ANNOTATION_TYPE type = TypeOf(first);
    if ((type != ANNOTATION_MATCHING && type != ANNOTATION_ORDERING) || TypeOf(second) != type)
        return false;
    LONG a = ReadSide(first);
    LONG b = ReadSide(second);
    // One item has to be from each side, in either order; two items of side 1, or one without a
    // side, do not fit.
    return (a == 1 && b == 2) || (a == 2 && b == 1);
}

// The bounds are inclusive. A space, 0x20, and the codes from 0x460 to 0x2001 fall outside, as do
// surrogates, 0xD800 to 0xDFFF, and codes above 0xFFFD.
bool IsMTSymbol(uint32_t code)
{
    return (code >= 0x21 && code <= 0x45F) || (code >= 0x2002 && code <= 0x3030) ||
           (code >= 0xE900 && code <= 0xFFFD);
}
