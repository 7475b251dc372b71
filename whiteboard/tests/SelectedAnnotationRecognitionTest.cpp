// Recognition of selected ink by the selected-object layer: chosen and best
// candidates become text in the ink's place, strokes become shapes, drawn
// lines become a table.
#include <gtest/gtest.h>

#include "FoliosetNotifier.h"
#include "FontInfoProp.h"
#include "SelectedAnnotationCommandsTestSupport.h"

namespace {

// The fixture drives a real command layer over a page of test objects. A test places objects,
// hands them to a pointer with SelectFor, runs one of the layer's recognition commands, and then
// reads the outcome back from the foreground, the pointer's selection, the undo records and the
// recorded events. SelectFor has to come before the command, because ActFor tells the layer which
// set to work on.
class SelectedRecognitionTest : public SelectionLayersFixture
{
protected:
    // The base SetUp runs first because the layers and listeners below use its document and tools.
    // The marquee layer is built before the command layer, which takes it as a constructor
    // argument.
    void SetUp() override
    {
        SelectionLayersFixture::SetUp();
        marquees.reset(new CRectangleSelectionLayer(tools, document->uiState.get(), &host, false, NULL_PAGE_LAYER));
        layer.reset(new CCommandLayer(marquees, tools, document->uiState.get(), &host, NULL_PAGE_LAYER, false));
        CFoliosetNotifier* notifier = document->GetNotifier();
        // Both listeners write to the same list, so a test can compare the order of creation and
        // deletion as well as their number.
        notifier->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("created " + std::to_string(id)); },
            ListenerPriority::Normal);
        notifier->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("deleted " + std::to_string(id)); },
            ListenerPriority::Normal);
    }
    // The table recognizer maker is registered on the class, not on an object, so it would outlast
    // the test. The makers registered below capture locals of the test body by reference, so an
    // empty maker replaces them here, which also happens when an ASSERT ends a test early.
    void TearDown() override
    {
        layer.reset();
        CAnnotationManipulator::RegisterTableRecognizerMaker(CAnnotationManipulator::TableRecognizerMaker());
        SelectionLayersFixture::TearDown();
    }
    // A pen stroke through the points, on the page.
    CComPtr<IAnnotation4Base> Ink(std::vector<PointF> points)
    {
        CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, document->GetTempFileManager());
        CAtlArray<PointF> list;
        for (const PointF& p : points)
            list.Add(p);
        stroke->InitializeAnnotationFromVectorList(list);
        PlaceObject(stroke);
        return stroke;
    }
    // Eleven evenly spaced points, both ends included: from (100, 100) to (300, 100) the X values
    // run 100, 120, 140 and so on up to 300.
    CComPtr<IAnnotation4Base> Line(PointF from, PointF to)
    {
        std::vector<PointF> points;
        for (int i = 0; i <= 10; ++i)
            points.push_back(PointF(from.X + (to.X - from.X) * i / 10, from.Y + (to.Y - from.Y) * i / 10));
        return Ink(points);
    }
    // The master list hands out the id that the foreground call needs, so the two steps cannot be
    // swapped.
    void PlaceObject(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = model->AddToMasterList(CComPtr<IAnnotation4Base>(object), true);
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
    }
    // The objects become the pointer's set, which the layer acts on.
    void SelectFor(POINTER_ID pointer, std::vector<IAnnotation4Base*> objects)
    {
        // The list must hold at least one object, because ids[0] is used to look up the set. The
        // lookup follows AddSelection, since the set to be found is the one the objects have just
        // joined.
        CAtlArray<ANNOTATION_ID> ids;
        for (IAnnotation4Base* object : objects)
            ids.Add(IdOf(object));
        // A cast to a reference throws std::bad_cast on a selection of another class, so a wrong
        // kind of selection ends the test here.
        dynamic_cast<CNotePageSelection&>(*controller->GetPageSelection(pointer)).AddSelection(ids, -1, false);
        layer->ActFor(pointer, controller->FindSelectionSetID(ids[0]));
    }
    // Returns a snapshot in foreground order. It holds references, so the listed objects stay
    // alive for comparison even after a later command or undo takes them off the page.
    std::vector<CComPtr<IAnnotation4Base>> Foreground()
    {
        std::vector<CComPtr<IAnnotation4Base>> objects;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            objects.push_back(model->GetForegroundAnnotationByIndex(i));
        return objects;
    }
    static std::string TextOf(IAnnotation4Base* object)
    {
        return std::string(CAtlStringA(object->getPlainText()));
    }
    // The result of GetProperty is not checked, so a property the object does not fill in reads as
    // the value the CStringProp was built with.
    static CAtlString String(IAnnotation4Base* object, PROPERTYID property)
    {
        CStringProp value(property);
        object->GetProperty(&value);
        return value.m_value;
    }
    // Starts from -99, so a property that the object leaves untouched cannot be mistaken for a
    // real 0 or 1.
    static LONG Long(IAnnotation4Base* object, PROPERTYID property)
    {
        CLongProp value(property, -99);
        object->GetProperty(&value);
        return value.m_value;
    }

    boost::shared_ptr<CRectangleSelectionLayer> marquees;
    boost::shared_ptr<CCommandLayer> layer;
    std::vector<std::string> events;
};

} // namespace

// The ink lies between two other objects, at foreground index 1, so the test can tell a text put
// in the ink's place from one put at the bottom or on top.
TEST_F(SelectedRecognitionTest, AChosenCandidateReplacesTheObjectInItsPlaceWithItsLinkAndSound)
{
    CComPtr<CSelectable> before = Place(RectF(10, 10, 20, 20));
    CComPtr<CSelectable> ink = Place(RectF(100, 100, 6, 20));
    CComPtr<CSelectable> after = Place(RectF(300, 10, 20, 20));
    // These four properties are read back from the new text below, which shows that they were
    // carried over from the ink.
    ink->PutProperty(CStringProp(PROPERTYID(9), CAtlString(L"http://example.org/")));
    ink->PutProperty(CLongProp(PROPERTYID(11), 1));
    ink->PutProperty(CStringProp(PROPERTYID(12), CAtlString(L"bell.wav")));
    ink->PutProperty(CLongProp(PROPERTYID(13), 1));
    SelectFor(kPen, {AsBase(ink)});
    // Counted after placing and selecting, so that the difference measured later belongs to the
    // command alone.
    const unsigned records = Undo()->GetUndoCount();

    // The first argument is an index into the selection, which holds just the ink, so 0 names it.
    ASSERT_EQ(layer->DoRecognize(0, CAtlString(L"cat")), S_OK);

    std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    // An ASSERT, because page[1] and page[2] are read next and would lie outside a shorter list.
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].p, AsBase(before).p);
    EXPECT_EQ(page[2].p, AsBase(after).p);
    IAnnotation4Base* text = page[1];
    EXPECT_EQ(text->GetAnnotationType(), ANNOTATION_TEXT);
    EXPECT_EQ(TextOf(text), "cat");
    // Six units of ink give a text one can still touch; the text keeps the
    // height its lines need at that width.
    RectF place;
    text->get_RawPosition(&place);
    EXPECT_FLOAT_EQ(place.X, 100);
    EXPECT_FLOAT_EQ(place.Y, 100);
    EXPECT_FLOAT_EQ(place.Width, 15);
    EXPECT_EQ(String(text, PROPERTYID(9)), CAtlString(L"http://example.org/"));
    EXPECT_EQ(Long(text, PROPERTYID(11)), 1);
    EXPECT_EQ(String(text, PROPERTYID(12)), CAtlString(L"bell.wav"));
    EXPECT_EQ(Long(text, PROPERTYID(13)), 1);
    // Ink of no colour of its own writes black.
    CFontInfoProp font(PROPERTYID(28));
    ASSERT_EQ(text->GetProperty(&font), S_OK);
    EXPECT_EQ(font.m_value.m_crColor, 0u);

    // The text is the pen's selection now, and one undo step brings the ink back.
    EXPECT_TRUE(controller->GetPageSelection(kPen)->IsSelected(IdOf(text)));
    // The layer has to follow the new object as well: its set id for the pen must be the one found
    // through the text, not one left over from the ink.
    EXPECT_EQ(layer->GetSelectionID(kPen), controller->FindSelectionSetID(IdOf(text)));
    // Removing the ink, adding the text and copying the properties must form a single record,
    // otherwise the one Undo below would restore just a part.
    ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(28));
    Undo()->Undo();
    // Index 1 again, between the two neighbours, so undo restores the stacking order and not
    // merely the object.
    EXPECT_EQ(model->GetForegroundAnnotationIndex(IdOf(ink)), 1);
}

// The selection holds one object, at index 0, so index 3 names nothing. The answer 1223 is a
// positive number, which the SUCCEEDED macro takes for success, so a caller has to compare the
// value itself to notice it.
TEST_F(SelectedRecognitionTest, NoObjectAtTheIndexAnswers1223AndChangesNothing)
{
    CComPtr<CSelectable> ink = Place(RectF(100, 100, 40, 20));
    SelectFor(kPen, {AsBase(ink)});
    const unsigned records = Undo()->GetUndoCount();

    EXPECT_EQ(layer->DoRecognize(3, CAtlString(L"cat")), 1223);

    // The page, the selection and the undo list are checked separately, since a command could
    // leave one as it was and still disturb another.
    EXPECT_EQ(Foreground().size(), 1u);
    EXPECT_TRUE(SelectedBy(kPen, ink));
    EXPECT_EQ(Undo()->GetUndoCount(), records);
}

// The two members differ in both properties, 0x0000FF with 128 and 0x00FF00 with 255, so the
// values found on the text show which member they came from.
TEST_F(SelectedRecognitionTest, AGroupOfStrokesGivesItsFirstMembersColourAndTransparency)
{
    CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, document->GetTempFileManager());
    CComPtr<IAnnotation4List> members = PageObjects::Query<IAnnotation4List>(group, UUID_IAnnotation4List);
    // The query can come back empty, and the pointer is used right after, so the test stops here
    // in that case.
    ASSERT_TRUE(members);
    for (ULONG colour : {0x0000FFu, 0x00FF00u}) {
        CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, document->GetTempFileManager());
        CAtlArray<PointF> points;
        points.Add(PointF(100, 100));
        points.Add(PointF(140, 120));
        stroke->InitializeAnnotationFromVectorList(points);
        stroke->PutProperty(CColorProp(PROPERTYID(1), colour));
        stroke->PutProperty(CLongProp(PROPERTYID(4), colour == 0x0000FFu ? 128 : 255));
        members->InsertAnnotation2(stroke, -1);
    }
    // The members were inserted one at a time. The group's bounds are worked out once they are all
    // in, and before the group goes on the page.
    members->RecalculateBoundingRect(true);
    // The strokes themselves are never placed, so the group is the one foreground object and its
    // replacement is found at index 0.
    PlaceObject(group);
    SelectFor(kMouse, {group});

    ASSERT_EQ(layer->DoRecognize(0, CAtlString(L"hi")), S_OK);

    // The snapshot is gone after this statement, so the raw pointer relies on the page still
    // holding the text.
    IAnnotation4Base* text = Foreground()[0];
    CFontInfoProp font(PROPERTYID(28));
    ASSERT_EQ(text->GetProperty(&font), S_OK);
    EXPECT_EQ(font.m_value.m_crColor, 0x0000FFu);
    EXPECT_EQ(Long(text, PROPERTYID(4)), 128);
}

TEST_F(SelectedRecognitionTest, RecognizingAllReplacesEachInkWithItsBestCandidateAndLeavesOtherObjects)
{
    CCannedInkRecognizer recognizer;
    // Declared after the recognizer and therefore destroyed before it, so the scope does not
    // outlive the object it points to.
    CInkRecognizerScope scope(&recognizer);
    CComPtr<IAnnotation4Base> a = Ink({PointF(100, 400), PointF(130, 420), PointF(160, 400)});
    CComPtr<IAnnotation4Base> b = Ink({PointF(200, 400), PointF(230, 420)});
    CComPtr<CSelectable> picture = Place(RectF(400, 400, 50, 50), ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> c = Ink({PointF(300, 400), PointF(330, 420)});
    // The picture stands between b and c, so the command has to pass over an object that is not
    // ink and still go on to the last stroke.
    SelectFor(kPen, {a, b, AsBase(picture), c});

    EXPECT_EQ(layer->DoRecognize(), S_OK);

    std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 4u);
    // Indexes 0, 1 and 3 are where a, b and c lay; index 2 belongs to the picture.
    for (size_t i : {0u, 1u, 3u})
        EXPECT_EQ(TextOf(page[i]), "cat") << i;
    EXPECT_EQ(page[2].p, AsBase(picture).p);
    // Unlike the single chosen candidate, whose text becomes the selection, recognizing everything
    // leaves the pen with nothing selected, not even the untouched picture.
    EXPECT_EQ(controller->GetPageSelection(kPen)->GetCount(), 0u);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(28));
}

// A missing engine is not an error: the call still answers S_OK. Comparing pointers shows that the
// very same stroke is left on the page, not a copy of it.
TEST_F(SelectedRecognitionTest, WithoutARecognitionEngineTheInkStays)
{
    CInkRecognizerScope scope(nullptr);
    CComPtr<IAnnotation4Base> a = Ink({PointF(100, 400), PointF(130, 420)});
    SelectFor(kPen, {a});

    EXPECT_EQ(layer->DoRecognize(), S_OK);

    ASSERT_EQ(Foreground().size(), 1u);
    EXPECT_EQ(Foreground()[0].p, a.p);
}

TEST_F(SelectedRecognitionTest, ARecognizedShapeTakesTheStrokesPlaceAndLinkButNotItsSound)
{
    // A closed round stroke and a scribble that is no shape.
    std::vector<PointF> circle;
    // Steps of pi/36 are 5 degrees, so 72 of them make the full turn: i = 0 gives (260, 200), i =
    // 18 gives (200, 260), and i = 72 comes back to the start, up to rounding, which closes the
    // stroke.
    for (int i = 0; i <= 72; ++i)
        circle.push_back(PointF(200 + 60 * std::cos(i * 3.14159265f / 36), 200 + 60 * std::sin(i * 3.14159265f / 36)));
    CComPtr<IAnnotation4Base> round = Ink(circle);
    round->PutProperty(CStringProp(PROPERTYID(9), CAtlString(L"http://example.org/")));
    round->PutProperty(CStringProp(PROPERTYID(12), CAtlString(L"bell.wav")));
    CComPtr<CSelectable> picture = Place(RectF(400, 400, 50, 50), ANNOTATION_RASTERIMAGE);
    const ANNOTATION_ID roundId = IdOf(round);
    SelectFor(kPen, {round, AsBase(picture)});

    EXPECT_EQ(layer->DoShapeRecognition(), S_OK);

    std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 2u);
    IAnnotation4Base* shape = page[0];
    // An ASSERT, because the checks that follow would say nothing about the new shape if the
    // stroke were still there.
    ASSERT_NE(shape, round.p);
    EXPECT_NE(shape->GetAnnotationType(), ANNOTATION_PEN);
    EXPECT_EQ(String(shape, PROPERTYID(9)), CAtlString(L"http://example.org/"));
    EXPECT_TRUE(String(shape, PROPERTYID(12)).IsEmpty());
    EXPECT_EQ(page[1].p, AsBase(picture).p);
    // The shape is reported as created before the stroke is reported as deleted. The list must
    // match exactly, so it also shows that setting up the page reports neither event and that the
    // picture causes none.
    EXPECT_EQ(events, (std::vector<std::string>{"created " + std::to_string(IdOf(shape)),
                                                "deleted " + std::to_string(roundId)}));
    EXPECT_EQ(controller->GetPageSelection(kPen)->GetCount(), 0u);
}

TEST_F(SelectedRecognitionTest, EveryRecognizedStrokeOfTheSelectionIsReplaced)
{
    // Each replaced stroke leaves the selection; the ones after it must
    // still be reached.
    auto circle = [&](float x) {
        std::vector<PointF> points;
        for (int i = 0; i <= 72; ++i)
            points.push_back(PointF(x + 40 * std::cos(i * 3.14159265f / 36), 200 + 40 * std::sin(i * 3.14159265f / 36)));
        return Ink(points);
    };
    // With a radius of 40 the circles cover X from 60 to 140, 210 to 290 and 360 to 440, so they
    // do not touch and are separate shapes.
    std::vector<CComPtr<IAnnotation4Base>> strokes{circle(100), circle(250), circle(400)};
    SelectFor(kPen, {strokes[0], strokes[1], strokes[2]});
    const unsigned records = Undo()->GetUndoCount();

    EXPECT_EQ(layer->DoShapeRecognition(), S_OK);

    std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 3u);
    for (size_t i = 0; i < page.size(); ++i) {
        EXPECT_NE(page[i]->GetAnnotationType(), ANNOTATION_PEN) << i;
        // An index of -1 means that the object is no longer in the foreground.
        EXPECT_EQ(model->GetForegroundAnnotationIndex(IdOf(strokes[i])), -1) << i;
    }
    // One step brings all three strokes back.
    ASSERT_EQ(Undo()->GetUndoCount(), records + 1);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(28));
    Undo()->Undo();
    // Each stroke must be back at its own index, so undoing several replacements together has to
    // keep their order.
    for (size_t i = 0; i < strokes.size(); ++i)
        EXPECT_EQ(model->GetForegroundAnnotationIndex(IdOf(strokes[i])), int(i)) << i;
}

// Ink below a ruler, recognised as text or as a shape, gives an object that
// stays below it: the next object put at the tool boundary lands above the
// new one and under the ruler, and undo gives the ink back there too.
TEST_F(SelectedRecognitionTest, RecognisedInkStaysUnderAMeasurementTool)
{
    const struct {
        const char* what;
        std::function<void()> recognise;
    } cases[] = {
        {"text", [&] { EXPECT_EQ(layer->DoRecognize(0, CAtlString(L"cat")), S_OK); }},
        {"shape", [&] { EXPECT_EQ(layer->DoShapeRecognition(), S_OK); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case needs a bare page again, since the checks below count on indexes 0 to 2
        // for the first object, the ink and the ruler.
        model->EmptyModel();
        CComPtr<CSelectable> before = Place(RectF(10, 10, 20, 20));
        std::vector<PointF> circle;
        for (int i = 0; i <= 72; ++i)
            circle.push_back(
                PointF(200 + 60 * std::cos(i * 3.14159265f / 36), 200 + 60 * std::sin(i * 3.14159265f / 36)));
        CComPtr<IAnnotation4Base> ink = Ink(circle);
        CComPtr<CPageObject> ruler = MakeObject(ANNOTATION_RULER, RectF(0, 300, 400, 60));
        // The ruler is put on top explicitly and after the ink, which makes it index 2 and the ink
        // index 1.
        ASSERT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(ruler), true), CNotePageModel::kOnTop), S_OK);
        SelectFor(kPen, {ink});

        c.recognise();

        std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
        ASSERT_EQ(page.size(), 3u);
        EXPECT_NE(page[1].p, ink.p);
        EXPECT_EQ(page[2].p, AsBase(ruler).p);
        // The probe must take index 2, between the new object at 1 and the ruler, which moves up
        // to 3. A boundary that was one too low after the replacement would put it at 1.
        CComPtr<CSelectable> next = Place(RectF(300, 10, 20, 20));
        EXPECT_EQ(model->GetForegroundAnnotationIndex(IdOf(next)), 2);
        // The probe goes away before the undo, so that undo meets the page as the recognition left
        // it.
        model->RemoveFromForeground(IdOf(next));

        Undo()->Undo();
        page = Foreground();
        ASSERT_EQ(page.size(), 3u);
        EXPECT_EQ(page[1].p, ink.p);
        // The same probe once more, because undo has to restore the tool boundary along with the
        // ink.
        next = Place(RectF(300, 10, 20, 20));
        EXPECT_EQ(model->GetForegroundAnnotationIndex(IdOf(next)), 2) << "undone";
    }
}

TEST_F(SelectedRecognitionTest, ADrawnTableTakesTheFirstReadableStyleAndLeavesTheWrittenWordOut)
{
    CCannedInkRecognizer recognizer;
    CInkRecognizerScope scope(&recognizer);
    CComPtr<CPageObject> table = MakeObject(ANNOTATION_TABLE, RectF(100, 100, 200, 100));
    int lines = 0;
    // The maker hands out a recognizer that answers with the prepared table and reports through
    // lines how many strokes it was given.
    CAnnotationManipulator::RegisterTableRecognizerMaker(
        [&](ITempFileManager*) { return new CPreparedTableRecognizer(AsBase(table), &lines); });
    // The two lines meet at (100, 100) and run along the top and left edges of the prepared table.
    CComPtr<IAnnotation4Base> top = Line(PointF(100, 100), PointF(300, 100));
    CComPtr<IAnnotation4Base> side = Line(PointF(100, 100), PointF(100, 200));
    // Different colours on the two lines show which of them gave the table its style.
    top->PutProperty(CColorProp(PROPERTYID(1), 0x0000FFu));
    side->PutProperty(CColorProp(PROPERTYID(1), 0x00FF00u));
    // Writing below the writing line reads as a word.
    CComPtr<IAnnotation4Base> word =
        Ink({PointF(150, 320), PointF(160, 340), PointF(170, 320), PointF(180, 340), PointF(190, 320)});
    SelectFor(kPen, {top, side, word});

    EXPECT_EQ(layer->DoTableRecognition(), S_OK);

    // Three strokes are selected and two arrive: the word is kept from the table recognizer.
    EXPECT_EQ(lines, 2);
    CColorProp colour(PROPERTYID(1));
    ASSERT_EQ(table->GetProperty(&colour), S_OK);
    // The colour of top, the first line in the selection, and not that of side.
    EXPECT_EQ(colour.m_value, 0x0000FFu);
}

TEST_F(SelectedRecognitionTest, TableRecognitionWithoutARecognizerFailsAndWithoutATableChangesNothing)
{
    CComPtr<IAnnotation4Base> top = Line(PointF(100, 100), PointF(300, 100));
    SelectFor(kPen, {top});
    // The built-in kinds bring a recognizer; take it away.
    CAnnotationManipulator::RegisterTableRecognizerMaker(CAnnotationManipulator::TableRecognizerMaker());
    EXPECT_EQ(layer->DoTableRecognition(), E_FAIL);

    // The second half uses a recognizer that is present but finds no table, which is a different
    // outcome from having none: S_OK in place of E_FAIL.
    int lines = 0;
    CAnnotationManipulator::RegisterTableRecognizerMaker(
        [&](ITempFileManager*) { return new CPreparedTableRecognizer(CComPtr<IAnnotation4Base>(), &lines); });
    const unsigned records = Undo()->GetUndoCount();
    EXPECT_EQ(layer->DoTableRecognition(), S_OK);
    // The recognizer was really asked and got the one line, so the unchanged page below is due to
    // its empty answer.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Undo()->GetUndoCount(), records);
    ASSERT_EQ(Foreground().size(), 1u);
    EXPECT_TRUE(controller->GetPageSelection(kPen)->IsSelected(IdOf(top)));
}
