/*
 * Drives a CTextEditingLayer from outside and checks what is left on the page, in the undo list,
 * in the editor's call log and in the notifier's events. The fixture joins document, page model,
 * controller, host and layer. A test puts objects on the page, opens an edit by typing, dragging,
 * double-clicking, entering a cell or through OpenEdit, and sets what the fake editor will report
 * through host.lastEditor. The edit then ends by FinishEditingText, or by an action that must end
 * it, and the results are compared. A fake next layer logs the requests it receives, which shows
 * whether the layer kept a request or passed it on.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "AutoUndoCommand.h"
#include "DrawingTool.h"
#include "FontInfoProp.h"
#include "PageObjectProperties.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "annotationhelper.h"
#include "TextEditingTestSupport.h"

namespace {

// Nothing here advances this value, so code that reads the tick source sees no time pass between
// two calls, however slowly the test runs.
DWORD g_clock = 5000000;
DWORD Ticks()
{
    return g_clock;
}

// A text model holding the plain text, as the editor gives it back.
boost::shared_ptr<CTextProperties> ModelOf(const wchar_t* plain)
{
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    // The model is read back out of a throwaway text object, so it has the form that a text
    // object's own property has instead of being assembled by hand.
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(CAtlString(plain), &font, nullptr, 400, 100,
                                                                       true);
    // The holder goes in with a null model, and GetProperty fills it from the text object.
    CTextPropertiesPtr model(25, nullptr);
    text->GetProperty(&model);
    return boost::shared_ptr<CTextProperties>(model.m_value);
}

// The object is made but not yet on the page. A test that needs it there has to call Put as well.
CComPtr<IAnnotation4Base> TextObject(const wchar_t* plain)
{
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    return CTextHelper::CreateTextAnnotation(CAtlString(plain), &font, nullptr, 400, 100, true);
}

// A null object reads as an empty string, so a missing object and an emptied text look the same
// here. Tests that care about the difference check the pointer or the object count first.
CAtlString PlainTextOf(IAnnotation4Base* object)
{
    return object ? object->getPlainText() : CAtlString();
}

// The wiring shared by the tests below. GoogleTest builds a new fixture object for each test, so
// the page, the undo list and the event log start afresh.
class TextEditingLayerTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        // The tick source is set through the class, not through one controller, so it would
        // outlive this test. TearDown puts it back to null for that reason.
        CNotePageController::SetTickSource(&Ticks);
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // The host is filled in before this call, because the layer is built with the host's
        // address and works through it from then on.
        MakeLayer(next);
        // The listeners append one word per notification in the order they are raised. A test can
        // therefore compare a whole sequence, such as started, ended, created, finished, and not
        // just ask whether something happened.
        CFoliosetNotifier* notifier = document->GetNotifier();
        notifier->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID) { events.push_back("created"); }, ListenerPriority::Normal);
        notifier->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID) { events.push_back("deleted"); }, ListenerPriority::Normal);
        notifier->TextEditingStarted.addEventListener(
            [this](CComPtr<IAnnotation4Base>&) { events.push_back("started"); }, ListenerPriority::Normal);
        notifier->TextEditingEnded.addEventListener([this]() { events.push_back("ended"); },
                                                    ListenerPriority::Normal);
        notifier->TextEditingFinished.addEventListener(
            [this](PAGE_ID, CComPtr<IAnnotation4Base>&) { events.push_back("finished"); }, ListenerPriority::Normal);
        // Redraw requests go to a list of their own, so that the event sequences stay free of
        // them.
        notifier->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT rect) { redraws.push_back(CRect(rect)); },
                                                 ListenerPriority::Normal);
    }
    void TearDown() override
    {
        // Destroying the layer finishes an edit that is still open, and that needs the host, the
        // model and the controller. It also raises events. Members are destroyed in reverse order
        // of declaration, so without this line the events and redraws vectors would be gone before
        // the layer.
        layer.reset();
        CNotePageController::SetTickSource(nullptr);
        ToolManagerFixture::TearDown();
    }
    // A test may call this again to put a different next layer under the editing layer. SetUp's
    // layer is then replaced, and an edit still open on it would be finished.
    void MakeLayer(const boost::shared_ptr<CPageLayer>& nextLayer)
    {
        layer.reset(new CTextEditingLayer(manager, nullptr, &host, nextLayer));
        // The host keeps a plain pointer to the layer, so it has to be set again whenever the
        // layer is replaced.
        host.layer = layer.get();
    }

    // Tools are held per pointer: giving pointer 2 the text tool leaves pointer 1 with the tool it
    // had. The contact tests rely on that.
    void UseTextTool(POINTER_ID pointer)
    {
        const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
        manager->PutCurrentTool(pointer, manager->CreateTextTool(font, 255), false);
    }
    static WhiteboardPage::Contact ContactAt(POINTER_ID pointer, float x, float y)
    {
        WhiteboardPage::Contact contact;
        contact.x = x;
        contact.y = y;
        contact.pointerId = pointer;
        contact.flags = 0;
        return contact;
    }
    // For contacts, S_OK means that the layer has taken the press, and E_NOTIMPL that the press
    // passes on to whatever else wants it. Move and Up answer in the same way.
    HRESULT Down(POINTER_ID pointer, float x, float y)
    {
        return layer->OnSingleContactDown(CPageLayer::Context(), ContactAt(pointer, x, y));
    }
    HRESULT Move(POINTER_ID pointer, float x, float y)
    {
        return layer->OnSingleContactMove(CPageLayer::Context(), ContactAt(pointer, x, y));
    }
    HRESULT Up(POINTER_ID pointer, float x, float y)
    {
        return layer->OnSingleContactUp(CPageLayer::Context(), ContactAt(pointer, x, y));
    }
    // The default point (120, 80) lies on the page, so a text started here gets that point as its
    // position. With an edit already open, the character goes to its editor and the point places
    // nothing.
    HRESULT Type(unsigned character, LONG x = 120, LONG y = 80)
    {
        return layer->CreateFromChar(tagPOINT{x, y}, character, 0);
    }
    // A snapshot in page order, lowest object first. It holds references, so objects that an undo
    // or an edit takes off the page stay alive, and a later comparison by pointer cannot meet a
    // new object at a reused address.
    std::vector<CComPtr<IAnnotation4Base>> Foreground()
    {
        std::vector<CComPtr<IAnnotation4Base>> objects;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            objects.push_back(model->GetForegroundAnnotationByIndex(i));
        return objects;
    }
    // Puts an object on the page outside any undo record.
    ANNOTATION_ID Put(IAnnotation4Base* object)
    {
        // The object must be in the master list first, as the foreground is given its id and not
        // the object. The index 0xFFFFFFFF places it above ordinary objects but still under a
        // ruler, as the ruler test shows; that test puts the ruler itself on with kOnTop.
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    // Opens an edit of the object directly, as the page does.
    void OpenEdit(CComPtr<IAnnotation4Base> object)
    {
        // This local reference is gone when the function returns, which leaves the layer as the
        // owner of the editor. Keeping another one in a test would stop the editor from being
        // destroyed when the edit ends.
        CComPtr<IRichEditWrapper> editor = host.StartEditingText(object);
        layer->OnTextEditingStarted(editor, object, true);
    }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }
    static LONG Alpha(IAnnotation4Base* object)
    {
        // Despite the property's name the value reads as opacity: 0 is an object hidden under its
        // editor, 255 one that is fully shown.
        CLongProp alpha(PROPID_TRANSPARENCY);
        object->GetProperty(&alpha);
        return alpha.m_value;
    }
    static RectF Raw(IAnnotation4Base* object)
    {
        RectF raw;
        object->get_RawPosition(&raw);
        return raw;
    }

    // The declaration order matters. The model is built from the document, and the controller from
    // the document and the model, so these three cannot be swapped.
    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CTextEditingPageModel> model{new CTextEditingPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CTextEditingPageController> controller{
        new CTextEditingPageController(document.get(), model)};
    // Declared ahead of the layer, which holds its address, so the host is built before the layer
    // and destroyed after it.
    CTextEditingHost host;
    boost::shared_ptr<CTextNextLayer> next{new CTextNextLayer()};
    boost::shared_ptr<CTextEditingLayer> layer;
    std::vector<std::string> events;
    std::vector<CRect> redraws;
};

// --- The edit and its editor -------------------------------------------------------

TEST_F(TextEditingLayerTest, AnEditHidesItsObjectHoldsTheOnlyEditorReferenceAndEndsItOnFinish)
{
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    // The counter is static and shared by all fake editors, so the tests compare it with its value
    // before the edit and not with a fixed number.
    const int aliveBefore = CFakeRichEdit::alive;
    OpenEdit(text);
    ASSERT_TRUE(layer->IsCurrentlyEditing());
    // The edit was not opened by pointer 7 or input 0x401, yet both are told that editing is going
    // on. The edit belongs to the page, not to the pointer that started it.
    EXPECT_TRUE(layer->IsCurrentlyEditingForPointer(7));
    EXPECT_TRUE(layer->IsCurrentlyEditingForInput(0x401));
    EXPECT_EQ(Alpha(text), 0);  // invisible under the editor
    EXPECT_EQ(CFakeRichEdit::alive, aliveBefore + 1);
    // One reference, the layer's. FinishEditingText gives it up, and the alive count checked after
    // the finish shows that this destroyed the editor.
    EXPECT_EQ(host.lastEditor->references, 1u);

    // The editor's text is set while the edit is open, since host.lastEditor points at an editor
    // that the finish destroys.
    host.lastEditor->type(ModelOf(L"Hello world"));
    CComPtr<IAnnotation4Base> result = layer->FinishEditingText();
    EXPECT_FALSE(layer->IsCurrentlyEditing());
    EXPECT_EQ(CFakeRichEdit::alive, aliveBefore);  // the release destroyed the editor
    EXPECT_EQ(Alpha(text), 255);
    ASSERT_TRUE(result);
    EXPECT_NE(result.p, text.p);  // a copy
    EXPECT_EQ(PlainTextOf(text), CAtlString(L"Hello world"));
    // Neither Put nor the opening of the edit reports a created object: that event comes as the
    // edit finishes, after the edit has been reported as ended and before it is reported as
    // finished.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended", "created", "finished"}));

    // A second finish is harmless and answers null.
    EXPECT_FALSE(layer->FinishEditingText());
    ASSERT_FALSE(redraws.empty());
    // The last redraw spans 10000 by 6000 units, far more than the text covers.
    EXPECT_EQ(redraws.back(), CRect(-5000, 0, 5000, 6000));
}

TEST_F(TextEditingLayerTest, DestroyingTheLayerOrOpeningAnotherEditFinishesTheOpenOne)
{
    CComPtr<IAnnotation4Base> first = TextObject(L"one");
    CComPtr<IAnnotation4Base> second = TextObject(L"two");
    Put(first);
    Put(second);
    const int aliveBefore = CFakeRichEdit::alive;
    OpenEdit(first);
    // The text has to be set before the second edit opens, because host.lastEditor then points at
    // the new editor.
    host.lastEditor->type(ModelOf(L"one"));
    OpenEdit(second);
    // One more editor than before, not two: opening the second edit has already finished the first
    // and released its editor, and the first object is visible again.
    EXPECT_EQ(CFakeRichEdit::alive, aliveBefore + 1);
    EXPECT_EQ(Alpha(first), 255);
    EXPECT_EQ(Alpha(second), 0);
    host.lastEditor->type(ModelOf(L"two"));
    // Destroying the layer stands in for the finish here. The second object must become visible
    // again, or it would stay hidden on the page with no editor over it.
    layer.reset();
    EXPECT_EQ(CFakeRichEdit::alive, aliveBefore);
    EXPECT_EQ(Alpha(second), 255);
}

// --- Typing and the edit's undo record ---------------------------------------------

TEST_F(TextEditingLayerTest, ATypedCharacterMakesATextThatStaysAsOneUndoableTextRecord)
{
    // Set before typing, because the editor is made inside CreateFromChar and there is no earlier
    // moment to reach it. The new editor takes this as the text it reports.
    host.nextText = ModelOf(L"a");
    ASSERT_EQ(Type('a'), S_OK);
    ASSERT_TRUE(layer->IsCurrentlyEditing());
    ASSERT_EQ(Foreground().size(), 1u);
    EXPECT_FLOAT_EQ(Raw(Foreground()[0]).X, 120.0f);
    EXPECT_FLOAT_EQ(Raw(Foreground()[0]).Y, 80.0f);
    CFakeRichEdit* editor = host.lastEditor;
    // The code of 'a' is 97. The character goes in before the editor is activated and given the
    // focus.
    EXPECT_EQ(editor->calls, (std::vector<std::string>{"char 97", "activate", "focus"}));
    EXPECT_FALSE(Undo()->CanUndo());  // the record stays open while the edit runs

    // Further characters go to the editor.
    EXPECT_EQ(Type('b'), S_OK);
    // The second character opens no second edit: the editor fetched above receives it, and the
    // page still holds one text after the finish.
    EXPECT_EQ(editor->calls.back(), "char 98");

    layer->FinishEditingText();
    ASSERT_EQ(Foreground().size(), 1u);
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(15));
    Undo()->Undo();
    EXPECT_TRUE(Foreground().empty());
    // Making the object and filling it with text share one record, so a single Undo removes the
    // text and leaves no further step.
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(TextEditingLayerTest, ARecoveryWriteSeesTheTypedTextAndLeavesTheOpenEditAsItWas)
{
    EXPECT_EQ(layer->EditedPage(), PAGE_ID()) << "no edit open";
    host.nextText = ModelOf(L"ab");
    ASSERT_EQ(Type('a'), S_OK);
    ASSERT_EQ(Foreground().size(), 1u);
    CComPtr<IAnnotation4Base> object = Foreground()[0];
    CFakeRichEdit* editor = host.lastEditor;
    // The object's own text during the edit, as opposed to what the editor would report. It is
    // kept to prove later that the write put it back.
    const CAtlString held = PlainTextOf(object);
    // A copy, because the editor goes on appending to its own list.
    const std::vector<std::string> callsBefore = editor->calls;
    EXPECT_EQ(layer->EditedPage(), model->GetUniquePageID());

    CAtlString written;
    // A value that is neither hidden (0) nor shown (255), so the test fails if the callback is
    // never run.
    LONG shown = -1;
    // For the length of the callback the object carries the editor's text and is visible;
    // afterwards both are put back. The two values must therefore be captured inside the callback,
    // since reading them after it would show the restored state.
    layer->WriteWithLiveText([&] {
        written = PlainTextOf(object);
        shown = Alpha(object);
    });
    EXPECT_EQ(written, CAtlString(L"ab"));
    EXPECT_EQ(shown, 255) << "written as it shows once the edit ends";
    // The edit goes on as it was: text held, object hidden, editor only read.
    EXPECT_TRUE(layer->IsCurrentlyEditing());
    EXPECT_EQ(PlainTextOf(object), held);
    EXPECT_EQ(Alpha(object), 0);
    std::vector<std::string> expected = callsBefore;
    expected.push_back("current text");
    // The comparison covers the whole list: asking for the current text is the one call the write
    // may add. An extra activation or focus call would disturb the person typing.
    EXPECT_EQ(editor->calls, expected);
    EXPECT_FALSE(Undo()->CanUndo()) << "no record of its own";

    layer->FinishEditingText();
    EXPECT_EQ(layer->EditedPage(), PAGE_ID());
    ASSERT_TRUE(Undo()->CanUndo());
    Undo()->Undo();
    EXPECT_TRUE(Foreground().empty()) << "the edit is still one record";
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(TextEditingLayerTest, TypingPlacesTheTextAtThePointOnlyOnThePage)
{
    // A point off the page is not moved to the nearest edge but dropped altogether: (799, 10) is
    // kept, while (800, 10) gives (0, 0) and not (799, 10). So x runs from 0 up to but not
    // including 800. In the last row y is too large, and the valid x of 20 is dropped with it.
    struct Case {
        LONG x, y;
        float left, top;
    } cases[] = {{0, 0, 0, 0}, {799, 10, 799, 10}, {800, 10, 0, 0}, {-1, 10, 0, 0}, {20, 100000, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(Type('x', c.x, c.y), S_OK);
        CComPtr<IAnnotation4Base> text = host.edited.back();
        EXPECT_FLOAT_EQ(Raw(text).X, c.left) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(Raw(text).Y, c.top) << c.x << "," << c.y;
        host.lastEditor->type(ModelOf(L"x"));
        // Each round has to end its edit. Otherwise the next character would go to the open editor
        // and no text would be placed at the next point.
        layer->FinishEditingText();
    }
}

TEST_F(TextEditingLayerTest, SpacesAndControlCharactersStartNothingAndTheNextLayerMayTakeACharacter)
{
    // A blank gives a new text nothing to show, so it is passed on and no object is made. Within
    // an edit that is already open, characters go to the editor instead.
    EXPECT_EQ(Type(' '), E_NOTIMPL);
    EXPECT_EQ(Type('\t'), E_NOTIMPL);
    EXPECT_FALSE(layer->IsCurrentlyEditing());
    EXPECT_TRUE(Foreground().empty());

    boost::shared_ptr<CRecordingNextLayer> taker(new CRecordingNextLayer());
    // The layer is replaced by one whose next layer accepts characters. The same 'a' that opens an
    // edit in the tests above now opens none, and the next layer's S_OK is the answer.
    MakeLayer(taker);
    EXPECT_EQ(Type('a'), S_OK);
    EXPECT_EQ(taker->chars, 1);
    EXPECT_FALSE(layer->IsCurrentlyEditing());
}

// --- What the text becomes -----------------------------------------------------------

TEST_F(TextEditingLayerTest, ANewTextThatEndsEmptyLeavesThePageWithinTheSameRecord)
{
    // What counts as empty: no text at all, or nothing but spaces. Line breaks and tabs count as
    // content, so "\n\n" and "\t" keep their object although nothing visible is in it, whereas
    // three spaces do not.
    struct Case {
        const wchar_t* text;  // null: the editor gives no text
        bool stays;
    } cases[] = {{nullptr, false}, {L"   ", false}, {L"\n\n", true}, {L"\t", true}, {L" a ", true}};
    for (const Case& c : cases) {
        events.clear();
        ASSERT_EQ(Type('q'), S_OK);
        host.lastEditor->type(c.text ? ModelOf(c.text) : boost::shared_ptr<CTextProperties>());
        CComPtr<IAnnotation4Base> result = layer->FinishEditingText();
        EXPECT_EQ(Foreground().size(), c.stays ? 1u : 0u) << (c.text ? "text" : "none");
        EXPECT_EQ(bool(result), c.stays);
        const bool deleted = std::find(events.begin(), events.end(), "deleted") != events.end();
        EXPECT_EQ(deleted, !c.stays);
        // Also true where the text was removed again. Making and removing it fall into one record,
        // and undoing that record must not bring an empty text back.
        ASSERT_TRUE(Undo()->CanUndo());
        Undo()->Undo();  // one step takes the whole edit back
        EXPECT_TRUE(Foreground().empty());
    }
}

TEST_F(TextEditingLayerTest, EmptyingTextInAShapeGivesTheShapeBackAtTheSamePlaceInTheOrder)
{
    // The two plain boxes mark the order. The shape has to end up between them, where the text
    // was, and not on top.
    CComPtr<IAnnotation4Base> below = MakeBox(RectF(0, 0, 10, 10));
    // A real shape: the page gets a copy of it back.
    CComPtr<IAnnotation4Base> shape =
        manager
            ->CreateShapeTool(0, 2, 0xFFFFFFFF, 255,
                              "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L10.00 10.00 L0.00 10.00 \" "
                              "fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" shapename=\"3\"/>",
                              SDDashStyleSolid)
            ->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(shape);
    shape->put_RawPosition(200, 200, 300, 280, false);
    // Checks a condition of the test early: if the shape could not be copied, the page could not
    // get it back, and the failure would show up further down as a missing object.
    ASSERT_TRUE(CAnnotationManipulator::CloneAnnotation(shape, nullptr));
    CComPtr<IAnnotation4Base> above = MakeBox(RectF(0, 0, 10, 10));
    CComPtr<IAnnotation4Base> text = TextObject(L"in shape");
    // The text carries its shape as a property, so one object on the page stands for both. Put is
    // called for the text alone.
    CTextShape inShape(26);
    inShape.m_object = shape;
    text->PutProperty(inShape);
    Put(below);
    Put(text);
    Put(above);
    OpenEdit(text);
    // The editor reports no text. The text object then leaves the page, but the shape inside it
    // must not be lost with it, although FinishEditingText answers null.
    host.lastEditor->type(nullptr);
    EXPECT_FALSE(layer->FinishEditingText());
    const auto objects = Foreground();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].p, below.p);
    // Compared by type and not by pointer, because the object that comes back is a copy of the
    // shape.
    EXPECT_EQ(objects[1]->GetAnnotationType(), ANNOTATION_TYPE(3));
    EXPECT_EQ(objects[2].p, above.p);
}

// The same under a ruler: the shape comes back under it, where the next
// object put at the tool boundary lands above it.
TEST_F(TextEditingLayerTest, EmptyingTextInAShapeUnderARulerGivesTheShapeBackUnderIt)
{
    CComPtr<IAnnotation4Base> below = MakeBox(RectF(0, 0, 10, 10));
    CComPtr<IAnnotation4Base> text = TextObject(L"in shape");
    CTextShape inShape(26);
    inShape.m_object =
        manager
            ->CreateShapeTool(0, 2, 0xFFFFFFFF, 255,
                              "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L10.00 10.00 L0.00 10.00 \" "
                              "fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" shapename=\"3\"/>",
                              SDDashStyleSolid)
            ->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(inShape.m_object);
    text->PutProperty(inShape);
    Put(below);
    Put(text);
    // The ruler goes on with kOnTop, so the order before the edit is box, text, ruler.
    CComPtr<IAnnotation4Base> ruler = MakeBox(RectF(0, 300, 400, 60), ANNOTATION_RULER);
    ASSERT_EQ(controller->AddToForeground(controller->AddToMasterList(ruler, true), CNotePageModel::kOnTop, nullptr,
                                          POINTER_ID(-1)),
              S_OK);
    OpenEdit(text);
    host.lastEditor->type(nullptr);
    EXPECT_FALSE(layer->FinishEditingText());
    // Put after the edit has ended, to see where an ordinary object now lands. The order must be
    // box, shape, new object, ruler. Had the shape come back above the ruler, index 1 would not
    // hold it.
    const ANNOTATION_ID next = Put(MakeBox(RectF(0, 0, 10, 10)));
    const auto objects = Foreground();
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].p, below.p);
    EXPECT_EQ(objects[1]->GetAnnotationType(), ANNOTATION_TYPE(3));
    EXPECT_EQ(PageObjects::IdOf(objects[2]), next);
    EXPECT_EQ(objects[3].p, ruler.p);
}

TEST_F(TextEditingLayerTest, AClearedQuestionChoiceKeepsItsObjectWithEmptyTextInItsSubObject)
{
    CComPtr<IAnnotation4Base> label = TextObject(L"A");
    CComPtr<IAnnotation4Base> choiceText = TextObject(L"Paris");
    // The choice has two parts, its label first and its text second. Editing the choice means
    // editing the second.
    CComPtr<IAnnotation4Base> choice(Own(new CFakeChoice(ANNOTATION_TYPE(28), label, choiceText)));
    Put(choice);
    OpenEdit(choice);
    host.lastEditor->type(nullptr);  // the editor cannot make it non-empty
    EXPECT_FALSE(layer->FinishEditingText());
    ASSERT_EQ(Foreground().size(), 1u);
    EXPECT_EQ(Foreground()[0].p, choice.p);
    CFakeChoice* holder = dynamic_cast<CFakeChoice*>(choice.p);
    ASSERT_EQ(holder->members.size(), 2u);
    // The sub-object itself is kept and merely emptied. A replacement would fail here even if it
    // held the same empty text.
    EXPECT_EQ(holder->members[1].p, choiceText.p);
    EXPECT_EQ(PlainTextOf(choiceText), CAtlString(L""));
}

// The editor here cannot put a placeholder into a cleared question text or
// choice; taking the object off would drop the question's settings (format,
// correct answer, points) or leave the correct answer naming a choice that is
// gone. Both keep their object, with empty text.
TEST_F(TextEditingLayerTest, AClearedQuestionOrChoiceOfARealQuestionStaysOnThePage)
{
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> question = CQuestionUtilities::CreateQuestionAnnotation(
        L"1.", 30, L"Capital of France?", 400, "choice", "upper-alpha", "2", "1", "", "", L"", &font, nullptr);
    // The two choices carry the labels 1 and 2. The question's correct answer is "2", which is the
    // second choice.
    CComPtr<IAnnotation4Base> first =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(1, L"A", L"Rome", "choice", &font, nullptr, false);
    CComPtr<IAnnotation4Base> second =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(2, L"B", L"Paris", "choice", &font, nullptr, false);
    ASSERT_TRUE(question && first && second);
    Put(question);
    Put(first);
    Put(second);
    // The choice is cleared first, then the question, on the same page. The question is therefore
    // edited while one of its choices is already empty, and all three objects must still be there
    // after each round.
    for (IAnnotation4Base* edited : {second.p, question.p}) {
        SCOPED_TRACE(edited == question.p ? "question" : "choice");
        events.clear();
        OpenEdit(CComPtr<IAnnotation4Base>(edited));
        host.lastEditor->type(nullptr);  // everything was deleted
        EXPECT_FALSE(layer->FinishEditingText());
        // Counted as well as looked up on the page, so that an object taken off and put back again
        // would also be noticed.
        EXPECT_EQ(std::count(events.begin(), events.end(), "deleted"), 0);
        const auto objects = Foreground();
        EXPECT_EQ(objects.size(), 3u);
        EXPECT_TRUE(std::find(objects.begin(), objects.end(), CComPtr<IAnnotation4Base>(edited)) != objects.end());
        EXPECT_STREQ(CAtlStringA(CQuestionUtilities::GetChildText(edited, 1).GetString()).GetString(), "");
    }
    boost::shared_ptr<CQuestionAttributes> settings(new CQuestionAttributes());
    ASSERT_TRUE(CQuestionUtilities::GetQuestionAttributes(question, settings));
    EXPECT_EQ(settings->format, CAtlStringA("choice"));
    // The stored answer and the second choice's label, checked below it, must still agree on 2.
    // Losing either side would leave the question without its correct answer.
    EXPECT_EQ(CAtlStringA(settings->correct.GetString()), CAtlStringA("2"));
    EXPECT_EQ(CQuestionUtilities::GetRawChoiceLabel(second), 2);
}

TEST_F(TextEditingLayerTest, AnEditedTextIsPlacedFromTheEditBox)
{
    // The box starts at (100, 200) with size 50 by 10, and the factor 2 makes it 100 by 20.
    // Right-justified text is placed from the right edge: 500 - 100 = 400. If it is also
    // right-to-left, the top comes from the bottom edge: 450 - 20 = 430. In the last row the edit
    // box is 2 units off both ways, which is too little to move the object.
    struct Case {
        bool rightJustified, rightToLeft;
        CRect box;
        float left, top;
    } cases[] = {
        {false, false, CRect(300, 400, 500, 450), 300, 400},
        {false, true, CRect(300, 400, 500, 450), 300, 400},
        {true, false, CRect(300, 400, 500, 450), 400, 400},
        {true, true, CRect(300, 400, 500, 450), 400, 430},
        {false, false, CRect(102, 198, 300, 250), 100, 200},  // under 3 units: stays
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> box = MakeBox(RectF(100, 200, 50, 10));
        layer->PositionAnnotationFromEditRect(box, 2.0f, c.box, c.rightJustified, c.rightToLeft);
        const RectF raw = Raw(box);
        EXPECT_FLOAT_EQ(raw.X, c.left) << c.rightJustified << c.rightToLeft;
        EXPECT_FLOAT_EQ(raw.Y, c.top) << c.rightJustified << c.rightToLeft;
        // The size is scaled in all rows, including the one in which the position stays.
        EXPECT_FLOAT_EQ(raw.Width, 100.0f);
        EXPECT_FLOAT_EQ(raw.Height, 20.0f);
    }
}

TEST_F(TextEditingLayerTest, AnObjectPushedOffThePageComesBackSoTenUnitsShow)
{
    // The height is asked of the model so that the expected values follow the page. The right edge
    // is written out as 800 in effect: 790 + 10.
    const float height = static_cast<float>(model->GetPageHeight());
    struct Case {
        // At least 10 units must remain visible on the side the object left by. A width of 20 at x
        // = -100 becomes x = -10, so it reaches to 10; x = 795 becomes 790. The last object is
        // already well inside and is not moved.
        RectF start;
        float x, y;
    } cases[] = {
        {RectF(-100, 50, 20, 20), -10, 50},   {RectF(795, 50, 20, 20), 790, 50},
        {RectF(100, -40, 20, 20), 100, -10},  {RectF(100, height, 20, 20), 100, height - 10},
        {RectF(100, 100, 20, 20), 100, 100},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> box = MakeBox(c.start);
        layer->AdjustPosition(box);
        EXPECT_FLOAT_EQ(Raw(box).X, c.x) << c.start.X << "," << c.start.Y;
        EXPECT_FLOAT_EQ(Raw(box).Y, c.y) << c.start.X << "," << c.start.Y;
    }
}

// --- Contacts --------------------------------------------------------------------------

TEST_F(TextEditingLayerTest, APressOutsideTheEditorEndsTheEditAndOnlyTheSelectionToolGoesOn)
{
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    OpenEdit(text);
    host.lastEditor->type(ModelOf(L"Hello"));
    EXPECT_EQ(Down(1, 150, 120), S_OK);  // inside the editor's box
    EXPECT_TRUE(layer->IsCurrentlyEditing());
    // Pointer 1 was not given the text tool. The press ends the edit and is still passed on, so
    // the same press can go on to select something.
    EXPECT_EQ(Down(1, 600, 600), E_NOTIMPL);
    EXPECT_FALSE(layer->IsCurrentlyEditing());

    UseTextTool(2);
    OpenEdit(text);
    host.lastEditor->type(ModelOf(L"Hello"));
    // With the text tool the same press ends the edit and is used up by doing so. Otherwise a
    // click meant to leave a text would begin another one.
    EXPECT_EQ(Down(2, 600, 600), S_OK);
    EXPECT_FALSE(layer->IsCurrentlyEditing());
    EXPECT_FALSE(layer->GetTextPrototype(2));  // that press starts no new box
}

TEST_F(TextEditingLayerTest, ATextToolDragMakesATextAndOpensItsEditPerPointer)
{
    UseTextTool(1);
    UseTextTool(2);
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Down(2, 400, 400), S_OK);
    // Until the contact is lifted, the text is a prototype kept for its pointer and not an object
    // on the page. Two pointers can therefore draw two boxes at once.
    CComPtr<IAnnotation4Base> first = layer->GetTextPrototype(1);
    CComPtr<IAnnotation4Base> second = layer->GetTextPrototype(2);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_NE(first.p, second.p);
    const RectF firstBefore = Raw(first);
    EXPECT_EQ(Move(2, 500, 450), S_OK);
    EXPECT_FLOAT_EQ(Raw(first).Width, firstBefore.Width);  // pointer 2 reshapes its own box only

    EXPECT_EQ(Up(2, 500, 450), S_OK);
    EXPECT_TRUE(layer->IsCurrentlyEditing());
    EXPECT_EQ(host.edited.back().p, second.p);
    EXPECT_EQ(layer->GetTextPrototype(1).p, first.p);  // still dragging
    // One object, the one pointer 2 has let go of. The box of pointer 1 is still being drawn and
    // has not reached the page.
    ASSERT_EQ(Foreground().size(), 1u);
    EXPECT_EQ(Up(3, 0, 0), E_NOTIMPL);  // a pointer that drags nothing passes on
}

TEST_F(TextEditingLayerTest, ATextToolPressOnATransparentPageMakesNothing)
{
    UseTextTool(1);
    document->uiState->SetTransparentBackground(true);
    // The press is taken all the same, so it does not reach another handler, but no prototype is
    // made for the pointer.
    EXPECT_EQ(Down(1, 100, 100), S_OK);
    EXPECT_FALSE(layer->GetTextPrototype(1));
}

TEST_F(TextEditingLayerTest, ATapOnAShadedCellRevealsItInOneTableShadeRecord)
{
    CFakeTable* table = new CFakeTable();
    // The raw pointer lets the test set the fake's fields, while this reference keeps the table
    // alive. The cast picks the CBox side of a class that also serves as an IAnnotation4Table.
    CComPtr<IAnnotation4Base> object(Own(static_cast<CBox*>(table)));
    Put(object);
    // The object the page model reports under a point. The test chooses it here instead of aiming
    // the tap at a table.
    model->scripted = object;
    EXPECT_EQ(Down(1, 100, 100), E_NOTIMPL);  // shown cell: passes on
    EXPECT_EQ(table->reveals, 0);
    // The same tap on the same table, now with a shaded cell: it is taken instead of passed on,
    // and the one reveal gets an undo record.
    table->shaded = true;
    EXPECT_EQ(Down(1, 100, 100), S_OK);
    EXPECT_EQ(table->reveals, 1);
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(87));
}

// --- Requests routed to the editor ---------------------------------------------------------

TEST_F(TextEditingLayerTest, UndoGoesToTheEditorWhileItCanThenEndsTheEditAndGoesOn)
{
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    OpenEdit(text);
    CFakeRichEdit* editor = host.lastEditor;
    editor->type(ModelOf(L"Hello"));
    // Stands for an editor that still has typing of its own to take back. As long as it does, undo
    // is carried out there, the edit stays open and the next layer hears nothing.
    editor->canUndo = true;
    EXPECT_TRUE(layer->OnOverrideCanUndo());
    EXPECT_TRUE(layer->OnOverrideUndo());
    EXPECT_EQ(editor->calls.back(), "undo");
    EXPECT_TRUE(next->calls.empty());
    editor->canUndo = false;
    EXPECT_FALSE(layer->OnOverrideCanUndo());
    // The editor has nothing left to undo, so the request may not be lost: the layer first
    // finishes the edit and then hands the undo to the next layer.
    layer->OnOverrideUndo();
    EXPECT_FALSE(layer->IsCurrentlyEditing());
    EXPECT_EQ(next->calls, (std::vector<std::string>{"undo"}));
    EXPECT_TRUE(layer->OnOverrideCanUndo());  // the next layer answers now
}

// A press on the open editor's box or frame is the editor's: the gesture
// recognizers are not to hold it and hand it on elsewhere. Anywhere else,
// and with no edit open, the layers below decide.
TEST_F(TextEditingLayerTest, NoGestureStartsOnTheOpenEditorsFrame)
{
    // Each call clears the next layer's log and then checks that a yes goes together with the next
    // layer having been asked. The editing layer itself can only refuse, and it does so without
    // consulting the layers below.
    auto gestureAt = [this](float x, float y) {
        next->calls.clear();
        const bool wanted = layer->WantGesture(
            WhiteboardPage::Contact(x, y, 1, 0, 0, WhiteboardPage::ContactDown), 1);
        EXPECT_EQ(wanted, !next->calls.empty()) << x << "," << y;
        return wanted;
    };
    EXPECT_TRUE(gestureAt(150, 120));
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    OpenEdit(text);
    host.lastEditor->type(ModelOf(L"Hello"));
    // The fake editor's box runs from (100, 100) to (300, 150).
    EXPECT_FALSE(gestureAt(150, 120));
    EXPECT_FALSE(gestureAt(100.9f, 100.9f));
    // The coordinates have fractions, and the box must still end exactly at its edge. Rounding
    // 99.5 would give 100 and wrongly count the point as inside, while 100.9 has to stay inside.
    EXPECT_TRUE(gestureAt(99.5f, 120));
    EXPECT_TRUE(gestureAt(600, 600));
    EXPECT_TRUE(layer->IsCurrentlyEditing()) << "asking ended the edit";
}

TEST_F(TextEditingLayerTest, RightButtonCursorDeleteAndDragFollowTheEditor)
{
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    OpenEdit(text);
    CFakeRichEdit* editor = host.lastEditor;
    editor->type(ModelOf(L"Hello"));

    // The editor's answer has three outcomes: -1 refuses and the next layer is not asked, 1 means
    // the editor has set the cursor, and 0 leaves the decision to the next layer. S_OK alone does
    // not tell the last two apart, so the log is checked too.
    struct CursorCase {
        int answer;
        HRESULT result;
        bool reachesNext;
    } cursorCases[] = {{-1, E_NOTIMPL, false}, {1, S_OK, false}, {0, S_OK, true}};
    for (const CursorCase& c : cursorCases) {
        next->calls.clear();
        editor->cursorAnswer = c.answer;
        EXPECT_EQ(layer->SetCursor(1, nullptr, tagPOINT{0, 0}), c.result) << c.answer;
        EXPECT_EQ(!next->calls.empty(), c.reachesNext) << c.answer;
    }
    // No drag of page objects may begin while an edit is open. Delete likewise goes to the editor,
    // where it removes text and not the object.
    EXPECT_FALSE(layer->WantDragStart(tagPOINT{0, 0}, -1));
    EXPECT_EQ(layer->OnDelete(), S_OK);
    EXPECT_EQ(editor->calls.back(), "delete");

    next->calls.clear();
    // A hit of 0 puts the click in the editor's text, so the layer keeps it and the edit goes on.
    // With -1, set below, the click is elsewhere: the edit ends and the next layer gets the
    // button. Both answer S_OK, so the other checks make the difference visible.
    editor->textRectHit = 0;
    EXPECT_EQ(layer->OnRButtonDown(1, 0, PointF(120, 120)), S_OK);
    EXPECT_TRUE(layer->IsCurrentlyEditing());
    EXPECT_TRUE(next->calls.empty());
    editor->textRectHit = -1;
    EXPECT_EQ(layer->OnRButtonDown(1, 0, PointF(600, 600)), S_OK);
    EXPECT_FALSE(layer->IsCurrentlyEditing());
    EXPECT_EQ(next->calls, (std::vector<std::string>{"right button"}));
}

TEST_F(TextEditingLayerTest, AToolChangeEndsTheEdit)
{
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    OpenEdit(text);
    host.lastEditor->type(ModelOf(L"Hello"));
    // The change of tool is enough by itself; no press on the page is needed to close the editor.
    layer->OnCurrentToolChanged(TOOL(5), 1);
    EXPECT_FALSE(layer->IsCurrentlyEditing());
}

// --- Double clicks ---------------------------------------------------------------------------

TEST_F(TextEditingLayerTest, ADoubleClickOnATextEditsACopyInItsPlace)
{
    CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
    Put(text);
    model->scripted = text;
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{10, 10}), S_OK);
    ASSERT_TRUE(layer->IsCurrentlyEditing());
    ASSERT_EQ(Foreground().size(), 1u);
    // The page holds a copy during the edit, which leaves the original text unchanged. That is
    // what Undo can bring back: after "Bye" has been written, one step returns "Hello".
    EXPECT_NE(Foreground()[0].p, text.p);
    EXPECT_EQ(PlainTextOf(Foreground()[0]), CAtlString(L"Hello"));
    host.lastEditor->type(ModelOf(L"Bye"));
    layer->FinishEditingText();
    EXPECT_EQ(PlainTextOf(Foreground()[0]), CAtlString(L"Bye"));
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(15));
    Undo()->Undo();
    ASSERT_EQ(Foreground().size(), 1u);
    EXPECT_EQ(PlainTextOf(Foreground()[0]), CAtlString(L"Hello"));
}

// An edit the teacher leaves as it was ends as though it had never opened:
// the text double-clicked is back on the page itself, in its place, a box
// the text tool opened goes, and a cell keeps its text; nothing is left to
// undo and the lesson keeps its saved state. A character typed is a change.
TEST_F(TextEditingLayerTest, AnEditLeftAsItWasGivesThePageBackAndLeavesNothingToUndo)
{
    enum Opened { DoubleClicked, TextTool, Cell };
    // The case with a typed character comes last on purpose of order: it leaves a step in the undo
    // list, and the rounds before it need that list to be empty.
    const struct Case {
        const char* what;
        Opened opened;
        bool typed;
    } cases[] = {{"a text double-clicked", DoubleClicked, false},
                 {"a box the text tool opened", TextTool, false},
                 {"a table cell", Cell, false},
                 {"a text double-clicked, then a character typed", DoubleClicked, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so that the dirty flag checked at the end tells about this
        // round's edit.
        document->SetDirty(false);
        CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
        CFakeTable* table = new CFakeTable();
        CComPtr<IAnnotation4Base> tableObject(Own(static_cast<CBox*>(table)));
        if (c.opened == Cell) {
            Put(tableObject);
            table->content = text;
        } else if (c.opened == DoubleClicked) {
            Put(text);
        }
        // Taken after the round's own object is on the page and before the edit opens. Objects of
        // earlier rounds are still there and are part of the list.
        const std::vector<CComPtr<IAnnotation4Base>> before = Foreground();
        if (c.opened == Cell) {
            ASSERT_EQ(layer->StartEditingTableCell(table, 0), S_OK);
        } else if (c.opened == TextTool) {
            UseTextTool(0);
            ASSERT_EQ(Down(0, 200, 200), S_OK);
            ASSERT_EQ(Up(0, 300, 240), S_OK);
        } else {
            model->scripted = text;
            ASSERT_EQ(layer->OnDoubleClick(tagPOINT{10, 10}), S_OK);
        }
        ASSERT_TRUE(layer->IsCurrentlyEditing());
        // Assigned straight to the field and not passed to type(), which stands for the user
        // typing. The editor reports a text, but nobody has changed anything.
        host.lastEditor->text = ModelOf(L"Hello");
        if (c.typed) {
            ASSERT_EQ(Type('!'), S_OK);
        }
        layer->FinishEditingText();
        EXPECT_FALSE(layer->IsCurrentlyEditing());
        if (c.typed) {
            EXPECT_TRUE(Undo()->CanUndo()) << "a typed character changes the lesson";
            EXPECT_TRUE(document->IsDirty());
            continue;
        }
        EXPECT_FALSE(Undo()->CanUndo()) << "a step left to undo";
        EXPECT_FALSE(document->IsDirty()) << "the lesson counts as changed";
        // Compares pointers and order, so an equal copy in the right place would fail. The
        // original object itself has to be back.
        EXPECT_EQ(Foreground(), before) << "the page does not hold the very objects it held, in their places";
        EXPECT_TRUE(controller->cellWrites.empty()) << "the cell was written";
        EXPECT_EQ(PlainTextOf(text), CAtlString(L"Hello"));
    }
}

// What comes onto the page while an edit stays open (a picture dropped from
// the gallery, a file inserted, an add-on's object) joins the edit's undo
// step. The edit then ends untouched: the picture stays, the lesson is
// changed and one Undo takes the picture away with the edit.
TEST_F(TextEditingLayerTest, AChangeMadeWhileAnUntouchedEditIsOpenStaysAndCanBeUndone)
{
    enum Opened { DoubleClicked, TextTool, Cell };
    const struct Case {
        const char* what;
        Opened opened;
    } cases[] = {{"a text double-clicked", DoubleClicked},
                 {"a box the text tool opened", TextTool},
                 {"a table cell", Cell}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->SetDirty(false);
        CComPtr<IAnnotation4Base> text = TextObject(L"Hello");
        CFakeTable* table = new CFakeTable();
        CComPtr<IAnnotation4Base> tableObject(Own(static_cast<CBox*>(table)));
        if (c.opened == Cell) {
            Put(tableObject);
            table->content = text;
        } else if (c.opened == DoubleClicked) {
            Put(text);
        }
        const std::vector<CComPtr<IAnnotation4Base>> before = Foreground();
        if (c.opened == Cell) {
            ASSERT_EQ(layer->StartEditingTableCell(table, 0), S_OK);
        } else if (c.opened == TextTool) {
            UseTextTool(0);
            ASSERT_EQ(Down(0, 200, 200), S_OK);
            ASSERT_EQ(Up(0, 300, 240), S_OK);
        } else {
            model->scripted = text;
            ASSERT_EQ(layer->OnDoubleClick(tagPOINT{10, 10}), S_OK);
        }
        ASSERT_TRUE(layer->IsCurrentlyEditing());
        // The text tool's box gets no text and so has no reason to stay; the other two report what
        // they held when opened. In no case has anything been typed.
        host.lastEditor->text = c.opened == TextTool ? nullptr : ModelOf(L"Hello");
        CComPtr<IAnnotation4Base> picture = MakeBox(RectF(400, 400, 50, 50), ANNOTATION_TYPE(6));
        {
            // As a drop on the page brackets what it adds.
            CAutoUndoCommand drop(document.get(), tagUNDOREDOTYPE(34), POINTER_ID(-1), 0);
            // The bracket opens while the edit's record is still open and closes with this scope,
            // before the edit ends. Finishing an untouched edit must therefore not simply throw
            // its record away, because the picture is in it.
            Put(picture);
        }
        layer->FinishEditingText();
        EXPECT_FALSE(layer->IsCurrentlyEditing());
        const std::vector<CComPtr<IAnnotation4Base>> after = Foreground();
        EXPECT_NE(std::find(after.begin(), after.end(), picture), after.end()) << "the dropped picture went";
        EXPECT_TRUE(document->IsDirty()) << "the lesson with the picture counts as unchanged";
        ASSERT_TRUE(Undo()->CanUndo()) << "the picture cannot be undone";
        Undo()->Undo();
        const std::vector<CComPtr<IAnnotation4Base>> undone = Foreground();
        EXPECT_EQ(std::find(undone.begin(), undone.end(), picture), undone.end()) << "Undo left the picture";
        // For a text or a box the page must match the earlier list object for object. The round
        // with the cell checks the picture alone.
        if (c.opened != Cell) {
            EXPECT_EQ(undone, before);
        }
    }
}

// A box the text tool opens while another step is still open has no step
// of its own to give back: left empty, it still goes.
TEST_F(TextEditingLayerTest, AnEmptyBoxOpenedInsideAnotherStepGoesAsItEnds)
{
    const std::vector<CComPtr<IAnnotation4Base>> before = Foreground();
    {
        CAutoUndoCommand outer(document.get(), tagUNDOREDOTYPE(116), POINTER_ID(-1), 0);
        UseTextTool(0);
        ASSERT_EQ(Down(0, 200, 200), S_OK);
        ASSERT_EQ(Up(0, 300, 240), S_OK);
        ASSERT_TRUE(layer->IsCurrentlyEditing());
        ASSERT_EQ(Foreground().size(), before.size() + 1);
        layer->FinishEditingText();
        // Checked inside the scope, while the outer step is still open. The box has to be removed
        // by the finish itself and not by the end of the outer step.
        EXPECT_EQ(Foreground(), before) << "the empty box stayed on the page";
    }
}

TEST_F(TextEditingLayerTest, ADoubleClickOnALockedAnimatedOrAnswerObjectOpensNothing)
{
    // Locked or animated texts use the double click up without effect; the other types are handed
    // to the next layer, with or without a lock. All rows answer S_OK, so the next layer's log is
    // what separates them.
    struct Case {
        ANNOTATION_TYPE type;
        LONG locks;
        const wchar_t* animation;
        HRESULT result;
        bool reachesNext;
    } cases[] = {
        {ANNOTATION_TYPE(1), 0x10, L"", S_OK, false},
        {ANNOTATION_TYPE(1), 0, L"fly", S_OK, false},
        {ANNOTATION_TYPE(26), 0x10, L"", S_OK, true},
        {ANNOTATION_TYPE(27), 0, L"", S_OK, true},
        {ANNOTATION_TYPE(6), 0, L"", S_OK, true},
    };
    for (const Case& c : cases) {
        next->calls.clear();
        // Type 1 needs a genuine text object, since a plain box could not be edited anyway and
        // would prove nothing about the lock or the animation.
        CComPtr<IAnnotation4Base> object = c.type == ANNOTATION_TYPE(1) ? TextObject(L"x") : MakeBox(RectF(0, 0, 9, 9), c.type);
        object->PutProperty(CLongProp(PROPID_LOCKFLAGS, c.locks));
        object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(c.animation)));
        model->scripted = object;
        EXPECT_EQ(layer->OnDoubleClick(tagPOINT{5, 5}), c.result) << int(c.type);
        EXPECT_FALSE(layer->IsCurrentlyEditing()) << int(c.type);
        EXPECT_EQ(!next->calls.empty(), c.reachesNext) << int(c.type);
    }
}

TEST_F(TextEditingLayerTest, ADoubleClickOnABrowserAddressEditsItAndWritesTheTextBackUntrimmed)
{
    CFakeBrowser* browser = new CFakeBrowser();
    CComPtr<IAnnotation4Base> object(Own(static_cast<CBox*>(browser)));
    browser->address = L"http://example.org";
    Put(object);
    model->scripted = object;
    model->scriptedHit = 0x2;  // the page, not the address field: passes on
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{50, 25}), S_OK);
    EXPECT_FALSE(layer->IsCurrentlyEditing());
    EXPECT_EQ(next->calls, (std::vector<std::string>{"double click"}));

    // The hit value has two halves. The lower one is the same 0x2 as before, and the upper one
    // adds the mark for the address field. The ull suffix is needed because shifting a 32-bit
    // value by 32 is undefined.
    model->scriptedHit = (0x1000ull << 32) | 0x2;
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{50, 25}), S_OK);
    ASSERT_TRUE(layer->IsCurrentlyEditing());
    CComPtr<IAnnotation4Base> text = host.edited.back();
    EXPECT_EQ(PlainTextOf(text), CAtlString(L"http://example.org"));
    EXPECT_FLOAT_EQ(Raw(text).X, 15.0f);  // over the address field
    EXPECT_FLOAT_EQ(Raw(text).Y, 22.0f);
    // The text is a temporary object for the editor's sake. It has no parent and is not on the
    // page, so it must not be looked for there.
    EXPECT_FALSE(text->HasAnnotationParent());
    EXPECT_EQ(host.lastEditor->calls,
              (std::vector<std::string>{"activate", "in browser", "focus", "select all"}));

    host.lastEditor->type(ModelOf(L"  http://new.org  "));
    // Read before the finish, which destroys the editor and its text. The blanks at both ends have
    // to reach the browser unchanged.
    const CAtlString typed = host.lastEditor->text->GetPlainText();
    // Null although the edit succeeded: the result went into the browser's address, and there is
    // no text object to hand back.
    EXPECT_FALSE(layer->FinishEditingText());
    EXPECT_EQ(browser->address, typed);
    ASSERT_EQ(Foreground().size(), 1u);  // the address text never joins the page
    EXPECT_EQ(Foreground()[0].p, object.p);
}

// --- Table cells ------------------------------------------------------------------------------

TEST_F(TextEditingLayerTest, ACharacterTypedIntoOneSelectedCellEditsThatCellAndWritesItBack)
{
    CFakeTable* table = new CFakeTable();
    CComPtr<IAnnotation4Base> object(Own(static_cast<CBox*>(table)));
    const ANNOTATION_ID tableId = Put(object);
    table->selected = 1;
    CAtlArray<int> cells;
    // Cell 3 is the whole selection. The write at the end must name this same cell.
    cells.Add(3);
    controller->GetAllUsersPageSelection()->SetTableSelection(CComPtr<IAnnotation4Table>(table), cells);
    // The selection is read back before it is relied on. If it does not hold the table, the test
    // is skipped, because the typed character could not find its cell.
    CComPtr<IAnnotation4Table> selectedTable;
    CAtlArray<int> selectedCells;
    controller->GetAllUsersPageSelection()->GetTableSelection(selectedTable, selectedCells);
    if (!selectedTable)
        GTEST_SKIP() << "the selection does not keep table selections yet";

    ASSERT_EQ(Type('z'), S_OK);
    ASSERT_TRUE(layer->IsCurrentlyEditing());
    CFakeRichEdit* editor = host.lastEditor;
    // The code of 'z' is 122. The editor is told that it is in a table before it receives the
    // character, and it gets its width after it has been activated.
    EXPECT_EQ(editor->calls, (std::vector<std::string>{"in table", "char 122", "activate", "width 120"}));
    CComPtr<IAnnotation4Base> text = host.edited.back();
    EXPECT_FLOAT_EQ(Raw(text).X, 60.0f);
    EXPECT_FLOAT_EQ(Raw(text).Y, 70.0f);

    editor->type(ModelOf(L"z"));
    EXPECT_TRUE(layer->FinishEditingText());
    // One write for the whole edit, made as it finishes and addressed by the table's id and the
    // cell's number.
    ASSERT_EQ(controller->cellWrites.size(), 1u);
    EXPECT_EQ(controller->cellWrites[0].table, tableId);
    EXPECT_EQ(controller->cellWrites[0].cell, 3);
    EXPECT_NE(controller->cellWrites[0].content, -1);
}

// The font a text object shows.
CFontInfo FontOf(IAnnotation4Base* object)
{
    CFontInfoProp font(28);
    object->GetProperty(&font);
    return font.m_value;
}

// A new text in a cell is given the cell's font: into an empty cell, over a
// picture and over text put into a shape; a text already in the cell is
// edited as a copy in its own font; a table that has no format for the cell
// leaves the text tool's font.
TEST_F(TextEditingLayerTest, ANewTextInACellTakesTheCellsFont)
{
    const CFontInfo cellFont = CFakeTable::CellFormat().GetFont();
    // The deleter does nothing because the document goes on owning the temp file manager. The
    // shared pointer merely lends it to a call that wants one; a normal deleter would destroy it a
    // second time.
    boost::shared_ptr<ITempFileManager> folder(document->GetTempFileManager(), [](ITempFileManager*) {});
    CComPtr<IAnnotation4Base> tool = manager->CreateTextPrototype(folder);
    ASSERT_TRUE(tool);
    const CFontInfo toolFont = FontOf(tool);
    // Without this difference the test would prove nothing, since a cell text left with the tool's
    // font would pass as having the cell's font.
    ASSERT_NE(toolFont.m_strFace, cellFont.m_strFace);

    CComPtr<IAnnotation4Base> inShape = TextObject(L"in a shape");
    CTextShape shape(26);
    shape.m_object = MakeBox(RectF(0, 0, 50, 50), ANNOTATION_TYPE(3));
    inShape->PutProperty(shape);
    CComPtr<IAnnotation4Base> ownText = TextObject(L"own");
    const CFontInfo ownFont = FontOf(ownText);
    // A typed value of 0 opens the cell without a character. That decides the two rows with
    // ownText: 'q' starts a new text in the cell's font, while 0 edits the text already there in
    // its own font.
    const struct Case {
        const char* what;
        CComPtr<IAnnotation4Base> content;
        unsigned typed;
        bool hasFormat;
        CAtlString face;
        float size;
    } cases[] = {
        {"a character into an empty cell", nullptr, 'z', true, cellFont.m_strFace, cellFont.m_fSize},
        {"an empty cell opened", nullptr, 0, true, cellFont.m_strFace, cellFont.m_fSize},
        {"over a picture", MakeBox(RectF(60, 70, 30, 30), ANNOTATION_TYPE(6)), 0, true, cellFont.m_strFace,
         cellFont.m_fSize},
        {"over text in a shape", inShape, 0, true, cellFont.m_strFace, cellFont.m_fSize},
        {"a character over text", ownText, 'q', true, cellFont.m_strFace, cellFont.m_fSize},
        {"the cell's text opened", ownText, 0, true, ownFont.m_strFace, ownFont.m_fSize},
        {"a cell without a format", nullptr, 'z', false, toolFont.m_strFace, toolFont.m_fSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFakeTable* table = new CFakeTable();
        CComPtr<IAnnotation4Base> object(Own(static_cast<CBox*>(table)));
        Put(object);
        table->content = c.content;
        table->hasFormat = c.hasFormat;
        ASSERT_EQ(layer->StartEditingTableCell(table, c.typed), S_OK);
        ASSERT_TRUE(layer->IsCurrentlyEditing());
        // Read from the object handed to the host for editing, so the font is checked while the
        // edit is open and before any text is written back.
        const CFontInfo edited = FontOf(host.edited.back());
        EXPECT_EQ(std::wstring(edited.m_strFace.GetString()), std::wstring(c.face.GetString()));
        EXPECT_FLOAT_EQ(edited.m_fSize, c.size);
        host.lastEditor->type(ModelOf(L"typed"));
        layer->FinishEditingText();
    }
}

TEST_F(TextEditingLayerTest, StartingACellEditNeedsATableAndATableCellLeftEmptyKeepsItsContent)
{
    // A null table is refused with E_FAIL, and no edit is opened.
    EXPECT_EQ(layer->StartEditingTableCell(nullptr, 0), E_FAIL);

    CFakeTable* table = new CFakeTable();
    CComPtr<IAnnotation4Base> object(Own(static_cast<CBox*>(table)));
    Put(object);
    table->content = MakeBox(RectF(60, 70, 30, 30), ANNOTATION_TYPE(6));
    ASSERT_EQ(layer->StartEditingTableCell(table, 0), S_OK);
    ASSERT_TRUE(layer->IsCurrentlyEditing());
    // Blanks alone count as empty here, just as they do for a new text on the page, so finishing
    // the edit writes nothing to the cell.
    host.lastEditor->type(ModelOf(L"  "));
    layer->FinishEditingText();
    EXPECT_TRUE(controller->cellWrites.empty());  // a picture is not replaced by nothing
}

} // namespace
