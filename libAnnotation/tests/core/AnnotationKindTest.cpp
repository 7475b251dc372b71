#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "GeometryTestSupport.h"
#include "annotationhelper.h"

namespace {

// An object whose side (property 99), text shape (property 26) and
// parent interface the test chooses; other properties are the base's.
class CKindFake : public CFakeAnnotation
{
public:
    explicit CKindFake(ANNOTATION_TYPE type) : CFakeAnnotation(nullptr, type) {}

    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->GetPropertyID() == 99 && hasSide) {
            static_cast<CPositionProp*>(property)->m_value = side;
            return S_OK;
        }
        if (property->GetPropertyID() == 26 && shape != nullptr) {
            static_cast<CTextShape*>(property)->m_object = shape;
            return S_OK;
        }
        if (property->GetPropertyID() == PROPID_GROUPABLE && !groupable) {
            // The read fails; the preset value decides.
            return E_NOTIMPL;
        }
        return CFakeAnnotation::GetProperty(property);
    }

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (isParent && riid == UUID_IAnnotation4Parent) {
            AddRef();
            *out = static_cast<IAnnotation4Base*>(this);
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }

    bool IsShapeDivisionAllowed() override { return divisible; }
    bool IsVertexDisplayAllowed() override { return vertices; }

    void SetLockFlags(LONG flags) { m_lockFlags = flags; }
    void SetCloner(bool cloner) { m_bCloner = cloner; }

    bool hasSide = false;
    LONG side = 0;
    IAnnotation4Base* shape = nullptr;
    bool isParent = false;
    bool groupable = true;
    bool divisible = false;
    bool vertices = false;
};

CComPtr<CKindFake> Make(int type)
{
    CComPtr<CKindFake> object;
    object.Attach(new CKindFake(static_cast<ANNOTATION_TYPE>(type)));
    return object;
}

CComPtr<CKindFake> MakeWithSide(int type, LONG side)
{
    CComPtr<CKindFake> object = Make(type);
    object->hasSide = true;
    object->side = side;
    return object;
}

CComPtr<IAnnotation4Base> AsBase(const CComPtr<CKindFake>& object)
{
    return CComPtr<IAnnotation4Base>(object.p);
}

typedef bool (*ObjectTest)(IAnnotation4Base*);
typedef bool (*TypeTest)(ANNOTATION_TYPE);

struct TypeTestCase {
    const char* name;
    ObjectTest onObject;
    TypeTest onType; // null when the test has no form taking a type
    std::set<int> codes;
};

const TypeTestCase kTypeTests[] = {
    {"IsTextAnnotation", &CAnnotationManipulator::IsTextAnnotation, nullptr, {1}},
    {"IsShapeAnnotation", &CAnnotationManipulator::IsShapeAnnotation, nullptr, {3}},
    {"IsCollectionAnnotation", &CAnnotationManipulator::IsCollectionAnnotation, nullptr, {5}},
    {"IsRasterImageAnnotation", &CAnnotationManipulator::IsRasterImageAnnotation, nullptr, {6}},
    {"IsFlashOrVideoAnnotation", &CAnnotationManipulator::IsFlashOrVideoAnnotation, nullptr, {8, 11}},
    {"IsQuestionTextAnnotation", &CAnnotationManipulator::IsQuestionTextAnnotation,
     &CAnnotationManipulator::IsQuestionTextAnnotation, {14}},
    {"IsTableAnnotation", &CAnnotationManipulator::IsTableAnnotation, nullptr, {15}},
    {"IsLearningObjectAnnotation", &CAnnotationManipulator::IsLearningObjectAnnotation, nullptr, {17}},
    {"IsNumericInputAnnotation", &CAnnotationManipulator::IsNumericInputAnnotation, nullptr, {26}},
    {"IsShortAnswerOrNumericInputAnnotation", &CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation,
     &CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation, {26, 27}},
    {"IsStudentEditableDecoratedTextAnnotation", &CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation,
     &CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation, {26, 27}},
    {"IsChoiceOrSelectionAnnotation", &CAnnotationManipulator::IsChoiceOrSelectionAnnotation,
     &CAnnotationManipulator::IsChoiceOrSelectionAnnotation, {13, 21, 22, 28}},
    {"IsTeacherEditableDecoratedTextAnnotation", &CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation,
     &CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation, {13, 14, 21, 22, 24, 25, 28}},
    {"IsAnnotationStudentsUseToRespond", &CAnnotationManipulator::IsAnnotationStudentsUseToRespond,
     &CAnnotationManipulator::IsAnnotationStudentsUseToRespond, {13, 21, 22, 24, 25, 26, 27, 28}},
    {"IsGraphTableAnnotation", &CAnnotationManipulator::IsGraphTableAnnotation, nullptr, {29}},
    {"IsEquationAnnotation", &CAnnotationManipulator::IsEquationAnnotation, nullptr, {30}},
    {"Is2DGraphAnnotation", &CAnnotationManipulator::Is2DGraphAnnotation, nullptr, {31}},
    {"IsMathToolAnnotation", &CAnnotationManipulator::IsMathToolAnnotation, nullptr, {31, 32, 33, 34, 38}},
    {"IsConnectionAnnotation", &CAnnotationManipulator::IsConnectionAnnotation, nullptr, {35}},
    {"IsBrowserAnnotation", &CAnnotationManipulator::IsBrowserAnnotation, nullptr, {41, 42}},
    {"IsHTMLAnnotation", &CAnnotationManipulator::IsHTMLAnnotation, nullptr, {42}},
};

} // namespace

TEST(AnnotationKinds, TypeTestsAnswerExactlyTheirCodes)
{
    for (const TypeTestCase& test : kTypeTests) {
        EXPECT_FALSE(test.onObject(nullptr)) << test.name;
        for (int code = 0; code <= 43; ++code) {
            bool expected = test.codes.count(code) != 0;
            auto object = Make(code);
            EXPECT_EQ(test.onObject(object), expected) << test.name << " " << code;
            if (test.onType != nullptr) {
                EXPECT_EQ(test.onType(static_cast<ANNOTATION_TYPE>(code)), expected) << test.name << " " << code;
            }
        }
    }
}

TEST(AnnotationKinds, PropertyTestsOnNullObjectsAreFalse)
{
    EXPECT_FALSE(CAnnotationManipulator::IsShapeDivisionAllowed(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::IsVertexDisplayAllowed(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::IsParentAnnotation(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::IsTextInShapeAnnotation(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::CanGroupAnnotation(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::IsClonerAnnotation(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::IsLockedAnnotation(nullptr, -1));
    EXPECT_FALSE(CAnnotationManipulator::IsSelectionRestrictedAnnotation(nullptr, true, false));
    EXPECT_FALSE(CAnnotationManipulator::CanSnapTogether(nullptr, AsBase(Make(24))));
    EXPECT_TRUE(CAnnotationManipulator::IsStudentMoveableAnnotation(nullptr));
}

TEST(AnnotationKinds, LockTestSharesBitsWithTheMask)
{
    struct Case {
        LONG flags;
        LONG mask;
        bool locked;
    } cases[] = {{0, -1, false},  {30, 0, false}, {30, 0x2, true}, {20, 0x8, false},
                 {28, 0x8, true}, {LONG(0x80000000), LONG(0x80000000), false},
                 {LONG(0x80000002), -1, false}, {LONG(0x80000002), 0x7FFFFFFF, true}};
    for (const Case& c : cases) {
        auto object = Make(3);
        object->SetLockFlags(c.flags);
        EXPECT_EQ(CAnnotationManipulator::IsLockedAnnotation(object, c.mask), c.locked) << c.flags << " " << c.mask;
    }
}

TEST(AnnotationKinds, PropertyFlagsUseThePresetWhenTheReadFails)
{
    auto object = Make(3);
    EXPECT_TRUE(CAnnotationManipulator::CanGroupAnnotation(object));
    object->groupable = false;
    EXPECT_FALSE(CAnnotationManipulator::CanGroupAnnotation(object));
    EXPECT_FALSE(CAnnotationManipulator::IsClonerAnnotation(object));
    object->SetCloner(true);
    EXPECT_TRUE(CAnnotationManipulator::IsClonerAnnotation(object));
    // The base holds no side property: a matching item without one does not snap.
    EXPECT_FALSE(CAnnotationManipulator::CanSnapTogether(AsBase(Make(24)), AsBase(MakeWithSide(24, 2))));
}

TEST(AnnotationKinds, TextInShapeNeedsATextHeldByAShape)
{
    auto shape = Make(3);
    auto text = Make(1);
    EXPECT_FALSE(CAnnotationManipulator::IsTextInShapeAnnotation(text));
    text->shape = shape;
    EXPECT_TRUE(CAnnotationManipulator::IsTextInShapeAnnotation(text));
    auto notText = Make(3);
    notText->shape = shape;
    EXPECT_FALSE(CAnnotationManipulator::IsTextInShapeAnnotation(notText));
}

TEST(AnnotationKinds, ParentTestReleasesTheInterfaceItAskedFor)
{
    auto object = Make(31);
    EXPECT_FALSE(CAnnotationManipulator::IsParentAnnotation(object));
    object->isParent = true;
    ULONG before = object->RefCount();
    EXPECT_TRUE(CAnnotationManipulator::IsParentAnnotation(object));
    EXPECT_EQ(object->RefCount(), before);
}

TEST(AnnotationKinds, StudentsMoveEverythingButAnswersAndTheFixedOrderingSide)
{
    struct Case {
        int type;
        bool hasSide;
        LONG side;
        bool moveable;
    } cases[] = {{1, false, 0, true},   {13, false, 0, false}, {21, false, 0, false}, {22, false, 0, false},
                 {26, false, 0, false}, {27, false, 0, false}, {14, false, 0, true},  {24, true, 1, true},
                 {25, false, 0, true},  {25, true, 1, false},  {25, true, 2, true},   {28, false, 0, true},
                 {42, false, 0, true}};
    for (const Case& c : cases) {
        auto object = c.hasSide ? MakeWithSide(c.type, c.side) : Make(c.type);
        EXPECT_EQ(CAnnotationManipulator::IsStudentMoveableAnnotation(object), c.moveable) << c.type << " " << c.side;
    }
}

TEST(AnnotationKinds, SelectionIsRestrictedToQuestionsAndWhatStudentsCannotMove)
{
    struct Case {
        int type;
        LONG side;
        bool restricted;
    } cases[] = {{14, 0, true}, {13, 0, true}, {21, 0, true}, {22, 0, true}, {28, 0, true},
                 {26, 0, true}, {25, 1, true}, {25, 2, false}, {1, 0, false}, {5, 0, false}};
    for (const Case& c : cases) {
        auto object = MakeWithSide(c.type, c.side);
        EXPECT_EQ(CAnnotationManipulator::IsSelectionRestrictedAnnotation(object, true, false), c.restricted)
            << c.type;
        EXPECT_EQ(CAnnotationManipulator::IsSelectionRestrictedAnnotation(object, true, true), c.restricted);
        EXPECT_FALSE(CAnnotationManipulator::IsSelectionRestrictedAnnotation(object, false, true));
    }
}

TEST(AnnotationKinds, OnlyPairedItemsOnOppositeSidesSnapTogether)
{
    struct Case {
        int firstType;
        LONG firstSide;
        int secondType;
        LONG secondSide;
        bool snaps;
    } cases[] = {{24, 1, 24, 2, true},  {24, 2, 24, 1, true},  {25, 1, 25, 2, true},  {24, 1, 24, 1, false},
                 {25, 2, 25, 2, false}, {24, 1, 25, 2, false}, {25, 1, 24, 2, false}, {24, 0, 24, 2, false},
                 {1, 1, 1, 2, false},   {24, 3, 24, 1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CAnnotationManipulator::CanSnapTogether(AsBase(MakeWithSide(c.firstType, c.firstSide)),
                                                          AsBase(MakeWithSide(c.secondType, c.secondSide))),
                  c.snaps)
            << c.firstType << "/" << c.firstSide << " " << c.secondType << "/" << c.secondSide;
    }
}

TEST(AnnotationKinds, ObjectOwnAnswersDecideDivisionAndVertexDisplay)
{
    auto object = Make(3);
    EXPECT_FALSE(CAnnotationManipulator::IsShapeDivisionAllowed(object));
    EXPECT_FALSE(CAnnotationManipulator::IsVertexDisplayAllowed(object));
    object->divisible = true;
    EXPECT_TRUE(CAnnotationManipulator::IsShapeDivisionAllowed(object));
    EXPECT_FALSE(CAnnotationManipulator::IsVertexDisplayAllowed(object));
    object->vertices = true;
    EXPECT_TRUE(CAnnotationManipulator::IsVertexDisplayAllowed(object));
}

TEST(AnnotationKinds, EquationSymbolRangesIncludeTheirBounds)
{
    for (uint32_t code : {0x21u, 0x45Fu, 0x2002u, 0x3030u, 0xE900u, 0xFFFDu, 0x100u})
        EXPECT_TRUE(IsMTSymbol(code)) << std::hex << code;
    for (uint32_t code : {0x20u, 0x460u, 0x2001u, 0x3031u, 0xE8FFu, 0xFFFEu, 0x10000u, 0u})
        EXPECT_FALSE(IsMTSymbol(code)) << std::hex << code;
}
