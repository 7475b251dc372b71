/*
 * Checks how a whiteboard page passes drag and drop calls on in two directions: down its chain of
 * layers and up to the view that owns it. A recording layer is linked into the page's chain, and a
 * recording parent plays the view; both write the calls they log as short strings with the
 * arguments in them. The tests drive the page and then compare the whole list, so a missing, extra
 * or reordered call fails just as a wrong argument does. Two further tests cover a page that has
 * no view and the undo record around a browser drag.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationArray.h"
#include "BrowserLayer.h"
#include "FoliosetNotifier.h"
#include "WhiteboardPageTestSupport.h"

namespace {

// Gives "x,y" without a space, the form used in the expected lists. A CPoint fits as well, since
// it derives from tagPOINT.
std::string At(tagPOINT point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// Stands behind the head of the chain and records the drag calls with
// their arguments; answers as told.
class CDragRecorder : public CPageLayer
{
public:
    CDragRecorder() : CPageLayer(L"drag recorder", nullptr, NULL_PAGE_LAYER) {}

    static boost::shared_ptr<CDragRecorder> InsertInto(CWhiteboardPage& page)
    {
        boost::shared_ptr<CDragRecorder> recorder(new CDragRecorder());
        boost::shared_ptr<CPageLayer> head = page.GetTopPageLayer();
        // The recorder must take over the head's old successor before the head is pointed at the
        // recorder. The other way round it would get itself as its next layer, and the rest of the
        // chain would be cut off.
        recorder->SetNextLayer(head->GetNextLayer());
        head->SetNextLayer(recorder);
        return recorder;
    }

    // Like the other drag overrides here, this one does not call the next layer, so a call ends at
    // the recorder and no layer behind it can change the answer. Flags are logged as 0 or 1, the
    // drag type as its number.
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>&, bool flag, tagPOINT point,
                     bool flag2) override
    {
        Log("enter " + std::to_string(type) + " " + std::to_string(flag) + " " + At(point) + " " +
            std::to_string(flag2));
    }
    bool OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point) override
    {
        Log("over " + std::to_string(type) + " " + std::to_string(flag) + " " + At(point));
        return true;
    }
    void OnDragLeave(bool flag) override { Log("leave " + std::to_string(flag)); }
    CPoint RemoveDragDropFeedback(tagPOINT point) override
    {
        Log("remove " + At(point));
        // One is added to both coordinates so that the answer differs from the point sent in:
        // (5,6) comes back as (6,7).
        return CPoint(point.x + 1, point.y + 1);
    }
    bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point) override
    {
        Log("container? " + std::to_string(type) + " " + At(point));
        return true;
    }
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files, bool flag,
                                  POINTER_ID pointer) override
    {
        Log("drop " + std::to_string(type) + " " + At(point) + " " + std::to_string(files.GetCount()) + " " +
            std::to_string(flag) + " " + std::to_string(pointer));
        // Neither S_OK nor E_FAIL: the test expects exactly 17 from the page, which shows that the
        // layer's result is handed back and not replaced.
        return 17;
    }
    bool OnDropMoveMyAnnotations(tagPOINT point) override
    {
        Log("move mine " + At(point));
        return true;
    }
    bool DidFlashOriginateDragAndDrop() override
    {
        Log("flash?");
        return true;
    }
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override
    {
        // Logs the pointer as it arrives at the layer, so a -1 that the page has resolved shows up
        // as the real number.
        Log("want " + At(point) + " " + std::to_string(pointer));
        return wantDrag;
    }
    HRESULT OnLButtonDragStart(POINTER_ID pointer, const Context&, unsigned flags, tagPOINT point) override
    {
        Log("drag start " + std::to_string(pointer) + " " + std::to_string(flags) + " " + At(point));
        return 23;
    }

    void Log(const std::string& what) { calls.push_back(what); }
    std::vector<std::string> calls;
    // The answer of WantDragStart; a test switches it to run both a refused and a wanted drag.
    bool wantDrag = false;
};

// The view's drag services, recorded.
class CDragParent : public CRecordingPageParent
{
public:
    DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID pointer) override
    {
        calls.push_back("invoke " + std::to_string(objects.GetCount()) + " " + std::to_string(pointer));
        return DRAGANDDROPACTION_TAKEN;
    }
    HRESULT ConvertAnnotationsToOrvelFileArray(const CAnnotationArray&, POINTER_ID pointer, COrvelFilePathArray& files,
                                               boost::shared_ptr<CExternalDataConverter>&) override
    {
        calls.push_back("convert " + std::to_string(pointer));
        // Adds to the caller's own array, so a count of 1 there shows that the page passed the
        // array through by reference.
        files.Add(COrvelFilePath(CAtlString(L"/tmp/x.png")));
        return 3;
    }
    FSK_DRAG_TYPE GetDragTypeOfAnnotations(const CAnnotationArray&) override { return FSK_DRAG_IMAGE; }
    bool GetDropOnSelf() const override { return dropOnSelf; }
    void SetDropOnSelf(bool onSelf) override { dropOnSelf = onSelf; }
    bool CanInitiateDragAndDrop(POINTER_ID pointer, CPoint point) override
    {
        calls.push_back("can start " + std::to_string(pointer) + " " + At(point));
        return true;
    }
    bool PageWantsDragForPointer(PAGE_ID page, POINTER_ID pointer, CPoint point, CAtlArray<ANNOTATION_ID>*) override
    {
        // The page id is wide text; CAtlStringA narrows it so that it can be joined to a
        // std::string.
        calls.push_back("wants " + std::string(CAtlStringA(page.GetString()).GetString()) + " " +
                        std::to_string(pointer) + " " + At(point));
        return true;
    }

    bool dropOnSelf = false;
};

class PageDragDropTest : public ::testing::Test
{
protected:
    // The members are complete before this body runs, so the page can be given the parent's
    // address here.
    PageDragDropTest()
    {
        page().Initialize(nullptr, fixture.services, &parent, {}, fixture.model, fixture.controller, false);
        recorder = CDragRecorder::InsertInto(page());
    }
    CWhiteboardPage& page() { return *fixture.page; }

    CInitialisedPage fixture;
    CDragParent parent;
    boost::shared_ptr<CDragRecorder> recorder;
};

} // namespace

TEST_F(PageDragDropTest, OutsideDragReportsGoDownTheChainWithTheirFlags)
{
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(CAtlString(L"/tmp/a.png")));
    page().OnDragEnter(FSK_DRAG_IMAGE, {}, true, tagPOINT{1, 2});
    EXPECT_TRUE(page().OnDragOver(FSK_DRAG_TEXT, true, tagPOINT{3, 4}));
    page().OnDragLeave();
    const CPoint removed = page().RemoveDragDropFeedback(tagPOINT{5, 6});
    EXPECT_TRUE(page().IsDropOnContainer(FSK_DRAG_SOUND, tagPOINT{7, 8}));
    EXPECT_EQ(page().HandleDropOnContainer(FSK_DRAG_URL, tagPOINT{9, 10}, files, true, 4), 17);
    EXPECT_TRUE(page().OnDropMoveMyAnnotations(tagPOINT{11, 12}));
    EXPECT_TRUE(page().DidFlashOriginateDragAndDrop());
    EXPECT_EQ(removed.x, 6);
    EXPECT_EQ(removed.y, 7);
    // "drop 9 9,10 1 1 4" reads as type 9 at (9,10), one file, flag true, pointer 4. The final 0
    // of "enter" and the 1 of "leave" are flags that the calls above leave out; they must arrive
    // as false and true.
    const std::vector<std::string> expected = {
        "enter 4 1 1,2 0", "over 2 1 3,4",    "leave 1",      "remove 5,6",
        "container? 8 7,8", "drop 9 9,10 1 1 4", "move mine 11,12", "flash?"};
    EXPECT_EQ(recorder->calls, expected);
}

TEST_F(PageDragDropTest, DragStartsKeepTheMostRecentPointer)
{
    // -1 stands for the pointer that acted last and leaves it as it is.
    EXPECT_FALSE(page().WantDragStart(tagPOINT{10, 20}, 3));
    // The layer refused this drag, yet its pointer is kept as the most recent one.
    EXPECT_EQ(page().GetMostRecentPointerID(), 3);
    recorder->wantDrag = true;
    EXPECT_TRUE(page().WantDragStart(tagPOINT{30, 40}, -1));
    EXPECT_EQ(page().GetMostRecentPointerID(), 3);
    EXPECT_EQ(page().OnLButtonDragStart(-1, {}, 1, tagPOINT{50, 60}), 23);
    // A real pointer number replaces the remembered one: the call before still resolved to 3, from
    // here on it is 5.
    EXPECT_EQ(page().OnLButtonDragStart(5, {}, 9, tagPOINT{70, 80}), 23);
    EXPECT_EQ(page().GetMostRecentPointerID(), 5);
    const std::vector<std::string> expected = {"want 10,20 3", "want 30,40 3", "drag start 3 1 50,60",
                                               "drag start 5 9 70,80"};
    EXPECT_EQ(recorder->calls, expected);
    // Each possible drag start tells the view state where the page was pressed.
    ASSERT_EQ(fixture.uiState->activations.size(), 2u);
    // The two entries come from the two WantDragStart calls; OnLButtonDragStart adds none. Index 1
    // is the second call, at (30,40).
    EXPECT_EQ(fixture.uiState->activations[1].x, 30);
    EXPECT_EQ(fixture.uiState->activations[1].y, 40);
}

TEST_F(PageDragDropTest, TheLayersDragServicesAreTheViews)
{
    CAnnotationArray objects;
    // A null object still counts as one element, hence the 1 in "invoke 1 2"; the recording parent
    // looks at the count alone.
    objects.Add(CComPtr<IAnnotation4Base>());
    COrvelFilePathArray files;
    boost::shared_ptr<CExternalDataConverter> converter;
    EXPECT_EQ(page().InvokeDragAndDrop(objects, 2), DRAGANDDROPACTION_TAKEN);
    EXPECT_EQ(page().ConvertAnnotationsToOrvelFileArray(objects, 2, files, converter), 3);
    EXPECT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(page().GetDragTypeOfAnnotations(objects), FSK_DRAG_IMAGE);
    page().SetDropOnSelf(true);
    EXPECT_TRUE(page().GetDropOnSelf());
    EXPECT_TRUE(page().PageWantsDragForPointer(PAGE_ID(L"p7"), 2, CPoint(4, 5), nullptr));
    // No drag of the mouse runs: pens and the mouse alike reach the view.
    EXPECT_TRUE(page().CanHandleOSDrag());
    EXPECT_TRUE(page().CanInitiateDragAndDrop(2, CPoint(6, 7)));
    EXPECT_TRUE(page().CanInitiateDragAndDrop(0, CPoint(8, 9)));
    // The drag type, drop-on-self and OS drag questions leave no string, so five entries are the
    // full list.
    const std::vector<std::string> expected = {"invoke 1 2", "convert 2", "wants p7 2 4,5", "can start 2 6,7",
                                               "can start 0 8,9"};
    EXPECT_EQ(parent.calls, expected);
    // With no drag running the id list exists but is empty; it is not null.
    ASSERT_NE(page().GetIDsOfDraggedAnnotations(), nullptr);
    EXPECT_EQ(page().GetIDsOfDraggedAnnotations()->GetCount(), 0u);
}

TEST(PageDragDrop, WithoutAViewTheServicesAnswerNeutrally)
{
    CInitialisedPage fixture;
    // The third argument, the view, is null, so the page has to give the answers below itself.
    fixture.page->Initialize(nullptr, fixture.services, nullptr, {}, fixture.model, fixture.controller, false);
    CAnnotationArray objects;
    COrvelFilePathArray files;
    boost::shared_ptr<CExternalDataConverter> converter;
    EXPECT_EQ(fixture.page->InvokeDragAndDrop(objects, 1), DRAGANDDROPACTION_NONE);
    EXPECT_EQ(fixture.page->ConvertAnnotationsToOrvelFileArray(objects, 1, files, converter), E_FAIL);
    EXPECT_FALSE(fixture.page->GetDropOnSelf());
    EXPECT_FALSE(fixture.page->CanInitiateDragAndDrop(0, CPoint(1, 1)));
    EXPECT_FALSE(fixture.page->PageWantsDragForPointer(PAGE_ID(L"p"), 1, CPoint(1, 1), nullptr));
}

TEST_F(PageDragDropTest, ABrowserDragIsOneUndoRecordOfType38)
{
    std::vector<int> started;
    int ended = 0;
    CFoliosetNotifier* notifier = fixture.document->GetNotifier();
    // Both listeners capture locals by reference, so they are removed by their ids before those
    // locals go out of scope.
    const int startListener = notifier->CommandStarting.addEventListener(
        [&](tagUNDOREDOTYPE type) { started.push_back(int(type)); }, ListenerPriority::Normal);
    const int endListener =
        notifier->CommandEnded.addEventListener([&]() { ++ended; }, ListenerPriority::Normal);
    CAnnotationArray objects;
    // The array is empty, and the record is still opened and closed once.
    page().StartBrowserDragAndDrop(objects, CPoint(3, 4));
    notifier->CommandStarting.removeEventListener(startListener);
    notifier->CommandEnded.removeEventListener(endListener);
    EXPECT_EQ(started, std::vector<int>{38});
    EXPECT_EQ(ended, 1);
}
