// What the foreground layer's hooking does to the page's objects: pairs of
// question answers outlive the page surface that showed them, and a
// replacement swaps which object the layer serves.
#include <string>

#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "ForegroundLayerTestSupport.h"
#include "IAnnotationMatching.h"
#include "IAnnotationOrdering.h"
#include "MatchingDecorator.h"
#include "PageObjectProperties.h"
#include "QuestionUtilities.h"
#include "TextSpansLinux.h"
#include "UndoRedoManager.h"
#include "WhiteboardPageTestSupport.h"
#include "annotationflashpanel.h"

namespace {

// Gives the pair tests a text object whose wording can later be searched for in the saved page.
// The font is built on the stack and passed by address for this one call.
CComPtr<IAnnotation4Base> Words(const wchar_t* plain)
{
    const CFontInfo font(CAtlString(L"Arial"), 1, 12.0f, false, false, false, 0);
    return CTextHelper::CreateTextAnnotation(CAtlString(plain), &font, nullptr, 400, 100, true);
}

// Serialises the page model into an in-memory XML writer and returns its output as a narrow
// string, so a test can look for an object's wording with find. A failed write is recorded by
// EXPECT_EQ but doesn't stop the function, which still returns what the writer holds.
std::string PageText(INotePageModel& model)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    EXPECT_EQ(S_OK, model.WritePageToXML(writer, XSAVE_NORMAL, 1));
    return writer->get_output().GetString();
}

class QuestionPairsTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterBuiltInAnnotationKinds(); }
    // The master list hands out the id that the foreground call needs, so the order is fixed.
    // EXPECT_EQ is used because ASSERT macros can't return from a function that yields a value;
    // the id comes back even if the second step fails.
    ANNOTATION_ID Put(const CComPtr<IAnnotation4Base>& object)
    {
        const ANNOTATION_ID id = page.controller->AddToMasterList(object, true);
        EXPECT_EQ(page.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    // Shows the page and goes to another one, as the view does: the surface
    // is made, initialised and dropped, while the page model stays.
    void ShowAndLeave()
    {
        page.Initialize();
        // The old surface is destroyed before its successor is built. Assigning the new one
        // directly would construct it while the old one still lived, and the page would never be
        // without a surface.
        page.page.reset();
        tagWBStrings strings;
        strings.outOfMemory = L"Out of memory";
        strings.extendPage = L"Extend Page";
        // Built on the same document, so the second Initialize meets the objects that the first
        // one served.
        page.page = CreateWhiteboardPage(strings, page.document);
        page.Initialize();
    }

    CInitialisedPage page;
};

TEST_F(QuestionPairsTest, AnOrderingPairIsSavedWholeAfterThePageWasShownAndLeft)
{
    CComPtr<IAnnotation4Base> label = CQuestionUtilities::CreateLeftOrderingQuestionChoiceAnnotation(L"Position1", 1);
    CComPtr<IAnnotation4Base> item =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(Words(L"Apples"), L"", "ordering", nullptr, false);
    ASSERT_TRUE(label && item);
    const ANNOTATION_ID labelId = Put(label), itemId = Put(item);
    page.model->AddToLeftOrdering(labelId, unsigned(-1));
    page.controller->SetOrderingPair(labelId, itemId);
    // Checks the saved text before any surface is shown, so a later miss can be put down to
    // ShowAndLeave and not to the setup.
    ASSERT_NE(std::string::npos, PageText(*page.model).find("Position1"));

    ShowAndLeave();

    CComPtr<IAnnotationOrdering> left = PageObjects::Query<IAnnotationOrdering>(label, UUID_IAnnotationOrdering);
    CComPtr<IAnnotationOrdering> right = PageObjects::Query<IAnnotationOrdering>(item, UUID_IAnnotationOrdering);
    // Both directions are compared, because a link cut on one side only would still pass a single
    // check.
    EXPECT_EQ(left->GetMatch().p, right.p);
    EXPECT_EQ(right->GetMatch().p, left.p);
    const std::string saved = PageText(*page.model);
    EXPECT_NE(std::string::npos, saved.find("Position1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Apples")) << saved;
}

TEST_F(QuestionPairsTest, AMatchingPairOutlivesThePageSurface)
{
    // The counter is reset through the class, not an object, so it is cleared before the two
    // choices are made and again afterwards, keeping one test's choices out of another's count.
    CMatchingDecorator::ResetSideCounter();
    CComPtr<IAnnotation4Base> first =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(Words(L"Paris"), L"", "matching", nullptr, false);
    CComPtr<IAnnotation4Base> second =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(Words(L"France"), L"", "matching", nullptr, false);
    CMatchingDecorator::ResetSideCounter();
    ASSERT_TRUE(first && second);
    // C++ leaves the order of the two Put calls open, so either object may enter the page first;
    // the pair itself is still passed as first, second.
    page.controller->SetMatchingPair(Put(first), Put(second));

    ShowAndLeave();

    CComPtr<IAnnotationMatching> a = PageObjects::Query<IAnnotationMatching>(first, UUID_IAnnotationMatching);
    CComPtr<IAnnotationMatching> b = PageObjects::Query<IAnnotationMatching>(second, UUID_IAnnotationMatching);
    EXPECT_EQ(a->GetMatch().p, b.p);
    EXPECT_EQ(b->GetMatch().p, a.p);
}

// Response panels tell whom they report to: the layer that serves them.
class ReplacementHookingTest : public ForegroundFixture
{
protected:
    // Attach takes the pointer without an AddRef, so the reference the panel is created with
    // passes to the CComPtr. Plain assignment would add another.
    CComPtr<CoAnnotationFlashPanel> NewPanel()
    {
        CComPtr<CoAnnotationFlashPanel> panel;
        panel.Attach(new CoAnnotationFlashPanel(nullptr));
        return panel;
    }
    static IAnnotation4Base* Base(CoAnnotationFlashPanel* panel) { return static_cast<IAnnotation4Base*>(panel); }
    // The cast yields the address of the callback base within the layer, which is what GetCallback
    // is compared with.
    IFlashPanelCallback* Layer() { return static_cast<IFlashPanelCallback*>(layer.get()); }
};

TEST_F(ReplacementHookingTest, TheReplacingObjectIsServedAndTheReplacedLetGoThroughUndoAndRedo)
{
    CComPtr<CoAnnotationFlashPanel> before = NewPanel(), after = NewPanel();
    const ANNOTATION_ID beforeId = controller->AddToMasterList(Base(before), true);
    EXPECT_EQ(controller->AddToForeground(beforeId, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
    ASSERT_EQ(Layer(), before->GetCallback());
    // Only the master list gets this panel; it reaches the foreground through ReplaceAnnotation.
    const ANNOTATION_ID afterId = controller->AddToMasterList(Base(after), true);

    CUndoRedoManager* undo = document->GetUndoRedoManager();
    // The command brackets the replacement alone, so one Undo brings the first panel back and
    // doesn't also take away its earlier addition.
    const int command = undo->StartCommand(tagUNDOREDOTYPE(32), POINTER_ID(0), 0, CAtlString());
    EXPECT_EQ(controller->ReplaceAnnotation(beforeId, afterId, -1, false, POINTER_ID(0)), S_OK);
    undo->FinishCommand(command, POINTER_ID(0));
    EXPECT_EQ(Layer(), after->GetCallback());
    EXPECT_EQ(nullptr, before->GetCallback());

    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    EXPECT_EQ(Layer(), before->GetCallback());
    EXPECT_EQ(nullptr, after->GetCallback());

    ASSERT_TRUE(undo->CanRedo());
    undo->Redo();
    EXPECT_EQ(Layer(), after->GetCallback());
    EXPECT_EQ(nullptr, before->GetCallback());
}

} // namespace
