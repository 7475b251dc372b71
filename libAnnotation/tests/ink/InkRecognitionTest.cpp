/*
 * Runs ink through the text recognition, size check, kind check and shape conversion of
 * CAnnotationManipulator. CScriptedInk gives out a list of pen points,
 * DoTextRecognitionOnAnnotation splits it into strokes, and CScriptedRecognizer records these and
 * replies with its own answers. Both fakes can be told to fail, so a test can stop the run at a
 * chosen step and read from the counters how far it got. The conversion starts from a real pen and
 * reads the attributes of the recorded shape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnnotationPen.h"
#include "ConnectionTestSupport.h"
#include "IORVELInkRecognizer.h"
#include "ServicesTestSupport.h"
#include "annotationhelper.h"

namespace {

typedef CAnnotationManipulator M;

// A handwriting engine session with scripted answers and failures.
class CScriptedRecognizer : public IORVELInkRecognizer
{
public:
    HRESULT OpenSession(bool a, bool b) override
    {
        ++opens;
        openedWith = {a, b};
        return openResult;
    }
    HRESULT AddStroke(const CAtlArray<PointF>& stroke) override
    {
        // The number of strokes taken so far is the index of this one. With failAtStroke at 1 the
        // first is kept and the second refused; -1 matches no count, so nothing is refused.
        if (int(strokes.size()) == failAtStroke)
            return E_FAIL;
        std::vector<std::pair<float, float>> points;
        for (size_t i = 0; i < stroke.GetCount(); ++i)
            points.emplace_back(stroke[i].X, stroke[i].Y);
        strokes.push_back(points);
        return S_OK;
    }
    HRESULT GetAnswers(CAtlArray<CAtlString>& out) override
    {
        // Counted before a scripted failure returns, so a failed call shows up as well.
        ++answerCalls;
        if (FAILED(answersResult))
            return answersResult;
        for (const wchar_t* answer : answers)
            out.Add(CAtlString(answer));
        return S_OK;
    }
    HRESULT CloseSession() override
    {
        ++closes;
        return closeResult;
    }
    bool IsInkRecognitionSupported() override { return true; }
    bool IsInkRecognitionEnabled() override { return true; }

    HRESULT openResult = S_OK;
    int failAtStroke = -1;
    HRESULT answersResult = S_OK;
    HRESULT closeResult = S_OK;
    std::vector<const wchar_t*> answers;
    std::vector<std::vector<std::pair<float, float>>> strokes;
    std::vector<bool> openedWith;
    int opens = 0;
    int answerCalls = 0;
    int closes = 0;
};

// Ink whose pen points the test gives.
class CScriptedInk : public CFakeAnnotation
{
public:
    explicit CScriptedInk(ANNOTATION_TYPE type = ANNOTATION_PEN) : CFakeAnnotation(nullptr, type) {}

    HRESULT GetAnnotationAsVectorList(bool transform, CAtlArray<tagPenPointF>& out, bool stored) override
    {
        askedTransform = transform;
        askedStored = stored;
        // A scripted failure leaves the list as it was, even if points were set.
        if (FAILED(pointsResult))
            return pointsResult;
        for (const tagPenPointF& p : points)
            out.Add(p);
        return S_OK;
    }

    // Point i lies at (i, 2i) and is linked to the next one. With endStroke the last point is not:
    // three points get the flags true, true, false.
    void AddPoints(int count, bool endStroke = true)
    {
        for (int i = 0; i < count; ++i)
            points.push_back(tagPenPointF{float(i), float(2 * i), !(endStroke && i + 1 == count), -1});
    }

    std::vector<tagPenPointF> points;
    HRESULT pointsResult = S_OK;
    // Both flags start as the opposite of what recognition has to ask for, so the checks on them
    // pass only if the call was really made.
    bool askedTransform = true;
    bool askedStored = false;
};

CComPtr<IAnnotation4Base> NewInk(ANNOTATION_TYPE type = ANNOTATION_PEN)
{
    CComPtr<IAnnotation4Base> held;
    held.Attach(new CScriptedInk(type));
    return held;
}

// Gives null for an object of another class. The result holds no reference, so the caller's
// CComPtr must outlive it.
CScriptedInk* AsInk(IAnnotation4Base* object)
{
    return dynamic_cast<CScriptedInk*>(object);
}

std::vector<std::string> Texts(const CAtlArray<CAtlString>& answers)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < answers.GetCount(); ++i)
        texts.push_back(Str(answers[i]));
    return texts;
}

} // namespace

TEST(TextRecognition, StrokesEndAtBrokenPointsAndAtTheLastPoint)
{
    CComPtr<IAnnotation4Base> ink = NewInk();
    CScriptedInk* scripted = AsInk(ink);
    // The false flag on (2, 2) closes the first stroke, with that point still in it. The last
    // point is linked, yet the end of the list closes the second stroke, so strokes of 3 and 2
    // points go out.
    scripted->points = {{0, 0, true, -1}, {1, 1, true, -1}, {2, 2, false, -1}, {5, 5, true, -1}, {6, 6, true, -1}};
    CScriptedRecognizer recognizer;
    recognizer.answers = {L"Hello", L"Hallo"};
    CAtlArray<CAtlString> answers;
    // An answer already in the list must stay in front, because new answers are added and do not
    // replace it.
    answers.Add(CAtlString(L"earlier"));

    EXPECT_EQ(M::DoTextRecognitionOnAnnotation(ink, &recognizer, answers), S_OK);
    EXPECT_EQ(recognizer.openedWith, (std::vector<bool>{false, false}));
    ASSERT_EQ(recognizer.strokes.size(), 2u);
    EXPECT_EQ(recognizer.strokes[0], (std::vector<std::pair<float, float>>{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(recognizer.strokes[1], (std::vector<std::pair<float, float>>{{5, 5}, {6, 6}}));
    EXPECT_EQ(Texts(answers), (std::vector<std::string>{"earlier", "Hello", "Hallo"}));
    EXPECT_EQ(recognizer.closes, 1);
    EXPECT_FALSE(scripted->askedTransform);
    EXPECT_TRUE(scripted->askedStored);
}

TEST(TextRecognition, EveryFailureIsReportedAndTheSessionClosed)
{
    struct Case {
        const char* name;
        HRESULT open, points;
        int failAtStroke;
        HRESULT answers, close;
        HRESULT expected;
        int closes;
    } cases[] = {
        {"open fails", E_OUTOFMEMORY, S_OK, -1, S_OK, S_OK, E_OUTOFMEMORY, 0},
        {"no points", S_OK, E_NOTIMPL, -1, S_OK, S_OK, E_NOTIMPL, 1},
        {"second stroke refused", S_OK, S_OK, 1, S_OK, S_OK, E_FAIL, 1},
        {"answers fail", S_OK, S_OK, -1, E_UNEXPECTED, S_OK, E_UNEXPECTED, 1},
        {"close fails", S_OK, S_OK, -1, S_OK, E_ABORT, E_ABORT, 1},
        {"answers and close fail", S_OK, S_OK, -1, E_UNEXPECTED, E_ABORT, E_UNEXPECTED, 1},
    };
    // The expected values pin the order of steps. A session that failed to open is not closed.
    // Missing points still lead to one close, because the session opens before the ink is asked.
    // When answers and close both fail, the earlier error is returned.
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> ink = NewInk();
        // No point is linked, so each is a stroke of its own and there is a second one to refuse.
        AsInk(ink)->points = {{0, 0, false, -1}, {1, 1, false, -1}, {2, 2, false, -1}};
        AsInk(ink)->pointsResult = c.points;
        CScriptedRecognizer recognizer;
        recognizer.openResult = c.open;
        recognizer.failAtStroke = c.failAtStroke;
        recognizer.answersResult = c.answers;
        recognizer.closeResult = c.close;
        CAtlArray<CAtlString> answers;
        EXPECT_EQ(M::DoTextRecognitionOnAnnotation(ink, &recognizer, answers), c.expected) << c.name;
        EXPECT_EQ(recognizer.closes, c.closes) << c.name;
        if (c.failAtStroke >= 0) {
            EXPECT_EQ(recognizer.strokes.size(), size_t(c.failAtStroke)) << "stops at once";
            EXPECT_EQ(recognizer.answerCalls, 0);
        }
    }

    CScriptedRecognizer recognizer;
    CAtlArray<CAtlString> answers;
    CComPtr<IAnnotation4Base> ink = NewInk();
    EXPECT_EQ(M::DoTextRecognitionOnAnnotation(nullptr, &recognizer, answers), E_INVALIDARG);
    EXPECT_EQ(M::DoTextRecognitionOnAnnotation(ink, nullptr, answers), E_INVALIDARG);
    // Null arguments are turned down before a session is opened.
    EXPECT_EQ(recognizer.opens, 0);
}

TEST(TextRecognition, LargeInkHasMoreThan700Points)
{
    CComPtr<IAnnotation4Base> exact = NewInk();
    // 700 points still count as small and one more makes the ink large. Ink that cannot give its
    // points is not large, whatever was scripted.
    AsInk(exact)->AddPoints(700);
    CComPtr<IAnnotation4Base> over = NewInk();
    AsInk(over)->AddPoints(701);
    CComPtr<IAnnotation4Base> failing = NewInk();
    AsInk(failing)->AddPoints(900);
    AsInk(failing)->pointsResult = E_FAIL;
    EXPECT_FALSE(M::IsLargeAnnotationForTextRecognition(exact));
    EXPECT_TRUE(M::IsLargeAnnotationForTextRecognition(over));
    EXPECT_TRUE(AsInk(over)->askedStored);
    EXPECT_FALSE(M::IsLargeAnnotationForTextRecognition(failing));
    EXPECT_FALSE(M::IsLargeAnnotationForTextRecognition(nullptr));
}

TEST(InkKinds, OnlyPenAndCalligraphicInkCountAsPenInk)
{
    struct Case {
        ANNOTATION_TYPE type;
        bool passes;
    } kinds[] = {{ANNOTATION_PEN, true},       {ANNOTATION_CALLIGRAPHIC, true}, {ANNOTATION_HILIGHTER, false},
                 {ANNOTATION_FANCYPEN, false}, {ANNOTATION_SHAPE, false},       {ANNOTATION_STRAIGHTLINE, false}};
    for (const Case& k : kinds)
        EXPECT_EQ(M::HasOnlyPenAnnotations(NewInk(k.type)), k.passes) << k.type;
    EXPECT_FALSE(M::HasOnlyPenAnnotations(nullptr));

    CComPtr<IAnnotation4Base> empty;
    empty.Attach(new CFakeGroup());
    // A group with nothing in it passes, as no member breaks the rule, while null does not.
    EXPECT_TRUE(M::HasOnlyPenAnnotations(empty));

    CComPtr<IAnnotation4Base> pens, nested, mixed, deepMixed;
    pens.Attach(new CFakeGroup());
    nested.Attach(new CFakeGroup());
    mixed.Attach(new CFakeGroup());
    deepMixed.Attach(new CFakeGroup());
    static_cast<CFakeGroup*>(pens.p)->Add(NewInk(ANNOTATION_PEN));
    static_cast<CFakeGroup*>(pens.p)->Add(NewInk(ANNOTATION_CALLIGRAPHIC));
    static_cast<CFakeGroup*>(nested.p)->Add(NewInk(ANNOTATION_PEN));
    // The check goes into groups within groups: nested passes with pens inside it, and deepMixed
    // fails through the highlighter two levels down.
    static_cast<CFakeGroup*>(nested.p)->Add(pens);
    static_cast<CFakeGroup*>(mixed.p)->Add(NewInk(ANNOTATION_PEN));
    static_cast<CFakeGroup*>(mixed.p)->Add(NewInk(ANNOTATION_HILIGHTER));
    static_cast<CFakeGroup*>(deepMixed.p)->Add(mixed);
    EXPECT_TRUE(M::HasOnlyPenAnnotations(pens));
    EXPECT_TRUE(M::HasOnlyPenAnnotations(nested));
    EXPECT_FALSE(M::HasOnlyPenAnnotations(mixed));
    EXPECT_FALSE(M::HasOnlyPenAnnotations(deepMixed));
}

TEST(InkConversion, InkBecomesAFilledPolygonWithItsOwnAttributes)
{
    EnsureGuiApplication();
    CRecordingKinds kinds({ANNOTATION_SHAPE});
    CFakeTempFileManager* manager = new CFakeTempFileManager();
    // Owns the manager, of which the pen is given a raw pointer. Being declared before the pen, it
    // is destroyed after it.
    boost::shared_ptr<ITempFileManager> shared(manager);
    CComPtr<IAnnotation4Base> pen;
    pen.Attach(new CoAnnotationPen(manager));
    CAtlArray<PointF> points;
    for (PointF p : {PointF(10, 10), PointF(60, 12), PointF(40, 50)})
        points.Add(p);
    pen->InitializeAnnotationFromVectorList(points);

    struct Case {
        // The lowest byte is red, then come green and blue: 0x00302010 holds 10, 20 and 30 in that
        // order and gives #102030. The values 0xFFFFFFFE and 0xFFFFFFFF both give no fill.
        unsigned long colour;
        const char* fill;
    } cases[] = {{0x000000FF, "#ff0000"}, {0x00302010, "#102030"}, {0xFFFFFFFE, "none"}, {0xFFFFFFFF, "none"}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> shape = M::ConvertInkToShape(pen, c.colour, shared);
        ASSERT_TRUE(shape);
        CRecordingAnnotation* made = AsRecording(shape);
        EXPECT_EQ(made->elementName, "polygon");
        EXPECT_EQ(made->Attribute("fill"), c.fill);
        EXPECT_EQ(made->Attribute("fill-rule"), "evenodd");
        EXPECT_NE(made->Attribute("points"), "<missing>") << "the ink's attributes stay";
    }
    EXPECT_FALSE(M::ConvertInkToShape(nullptr, 0, shared));
    // The shape is made through the factory, so once its kind is gone the same call returns null.
    CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE);
    EXPECT_FALSE(M::ConvertInkToShape(pen, 0, shared)) << "no shape kind to make";
}
