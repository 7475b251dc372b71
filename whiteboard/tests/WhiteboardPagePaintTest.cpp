/*
 * Checks what a page paints and which repaints it asks for, along with focus, cursor and heads-up
 * messages. Listeners on the document's notifier collect two kinds of event: screen redraws and
 * invalidated page areas. A recording layer in the chain logs the rectangles, times and transforms
 * that painting hands to it. Several tests first call the page before its chain exists, so the
 * chain is built by a separate Initialize step and not by the fixture's constructor.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "HUDLayer.h"
#include "NotePageSelection.h"
#include "SDBackingStore.h"
#include "WhiteboardPageTestSupport.h"

namespace {

// The two vectors are kept apart because a transparent background lock holds back area events but
// not redraws.
class PagePaintTest : public ::testing::Test
{
protected:
    PagePaintTest()
    {
        fixture.document->GetNotifier()->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT rect) { redraws.push_back(rect); }, ListenerPriority::Normal);
        fixture.document->GetNotifier()->PageRectInvalidated.addEventListener(
            [this](PAGE_ID, CRect* rect) { areas.push_back(*rect); }, ListenerPriority::Normal);
        // Stands for the offset a view has already applied, so page transforms must be combined
        // with it and then undone back to it, not to identity.
        context->TranslateTransform(5.0f, 7.0f);
    }

    void Initialize()
    {
        fixture.Initialize();
        recorder = CRecordingLayer::InsertInto(*fixture.page);
        // Drops the redraws that building the chain may have raised, so the tests count from zero.
        redraws.clear();
    }

    // Zoom 2, the visible part starting at document (100, 50).
    void ZoomIn()
    {
        // The cast reaches the concrete selection class, which holds the zoom. With this zoom and
        // corner, a document x maps to (x - 100) * 2 and a y to (y - 50) * 2.
        boost::dynamic_pointer_cast<CNotePageSelection>(fixture.page->GetAllUsersSelPtr())->SetCurrentZoom(2.0f);
        fixture.uiState->SetVisiblePartOfDocument(CRect(100, 50, 500, 350));
    }

    CInitialisedPage fixture;
    boost::shared_ptr<CRecordingLayer> recorder;
    QImage image{QImage(64, 64, QImage::Format_ARGB32_Premultiplied)};
    QImage overlayImage{QImage(64, 64, QImage::Format_ARGB32_Premultiplied)};
    boost::shared_ptr<SDGraphicsContext> context{new SDGraphicsContext(&image)};
    boost::shared_ptr<SDGraphicsContext> overlay{new SDGraphicsContext(&overlayImage)};
    std::vector<tagRECT> redraws;
    std::vector<CRect> areas;
};

} // namespace

TEST_F(PagePaintTest, NothingIsPaintedBeforeTheChainOrForAnEmptyRectangle)
{
    const QTransform before = TransformOf(context);
    // Without a chain this must return before the transform is changed; the calls below answer
    // false or E_FAIL.
    fixture.page->DrawPage(context, CRect(0, 0, 100, 100));
    EXPECT_EQ(TransformOf(context), before);
    EXPECT_FALSE(fixture.page->IsOverlayAnimated());
    EXPECT_FALSE(fixture.page->IsOverlayVisible());
    EXPECT_EQ(fixture.page->SetCursor(0, tagPOINT{1, 1}), E_FAIL);
    EXPECT_EQ(fixture.page->OnAppActive(true), E_FAIL);

    Initialize();
    // Zero width here and zero height on the next line: either one alone is enough to skip the
    // layers.
    fixture.page->DrawPage(context, CRect(10, 10, 10, 100));
    fixture.page->DrawPage(context, CRect(10, 10, 100, 10));
    EXPECT_TRUE(recorder->paints.empty());
}

TEST_F(PagePaintTest, ThePageTransformMapsDocumentUnitsToTheWindowAndIsRestored)
{
    Initialize();
    ZoomIn();
    const QTransform before = TransformOf(context);
    fixture.page->DrawPage(context, CRect(120, 60, 220, 160));
    ASSERT_EQ(recorder->paints.size(), 1u);
    // Layers get the rectangle in document units, as passed in; only the context's transform
    // carries zoom and scrolling.
    EXPECT_EQ(recorder->paints[0].left, 120);
    EXPECT_EQ(recorder->paints[0].bottom, 160);
    // Document (150, 80) lands on window pixel (100, 60), after the view's
    // own offset of (5, 7).
    const QPointF drawn = recorder->transforms[0].map(QPointF(150, 80));
    // (150 - 100) * 2 + 5 = 105, and below (80 - 50) * 2 + 7 = 67. The tolerance allows for float
    // arithmetic.
    EXPECT_NEAR(drawn.x(), 105.0, 1e-4);
    EXPECT_NEAR(drawn.y(), 67.0, 1e-4);
    EXPECT_EQ(TransformOf(context), before);
}

TEST_F(PagePaintTest, ALayerThatThrowsLeavesTheTransformRestored)
{
    Initialize();
    ZoomIn();
    recorder->throwOnPaint = true;
    const QTransform before = TransformOf(context);
    // The exception must pass through DrawPage to the caller, with the transform put back on the
    // way out.
    EXPECT_THROW(fixture.page->DrawPage(context, CRect(0, 0, 50, 50)), std::runtime_error);
    EXPECT_EQ(TransformOf(context), before);
}

TEST_F(PagePaintTest, TheOverlayPassRestoresBothContexts)
{
    Initialize();
    ZoomIn();
    SDBackingStore store(64, 64, true);
    const QTransform pageBefore = TransformOf(context);
    const QTransform overlayBefore = TransformOf(overlay);
    fixture.page->DrawOverlay(store, context, overlay, 0.25);
    ASSERT_EQ(recorder->overlayTimes, std::vector<double>{0.25});
    // The overlay context was given no offset of its own, so x is (150 - 100) * 2 = 100 and not
    // 105.
    EXPECT_NEAR(recorder->transforms[1].map(QPointF(150, 80)).x(), 100.0, 1e-4);
    EXPECT_EQ(TransformOf(context), pageBefore);
    EXPECT_EQ(TransformOf(overlay), overlayBefore);
}

TEST_F(PagePaintTest, InvalidatingAnObjectHonoursTheTransparentBackgroundLocks)
{
    Initialize();
    CPlacedObject* object = new CPlacedObject(ANNOTATION_TYPE(0), RectF(10, 20, 30, 40));
    CComPtr<IAnnotation4Base> held;
    // Attach takes the new object's first reference, so the raw pointer stays valid for the whole
    // test.
    held.Attach(object);

    fixture.page->InvalidateAnnotation(object);
    EXPECT_EQ(redraws.size(), 1u);
    ASSERT_EQ(areas.size(), 1u);
    // Left 10 plus width 30 gives right 40; top 20 plus height 40 gives bottom 60.
    EXPECT_EQ(areas[0].right, 40);
    EXPECT_EQ(redraws[0].bottom, 60);

    fixture.page->AddTransparentBackgroundRedrawLock();
    fixture.page->AddTransparentBackgroundRedrawLock();
    fixture.page->InvalidateAnnotation(object);
    // Locks are counted: one of two is released, so the area event is still held back, while both
    // redraws go out and bring their count to 3.
    fixture.page->RemoveTransparentBackgroundRedrawLock();
    fixture.page->InvalidateAnnotation(object);
    EXPECT_EQ(redraws.size(), 3u);
    EXPECT_EQ(areas.size(), 1u);

    fixture.page->RemoveTransparentBackgroundRedrawLock();
    fixture.page->RemoveTransparentBackgroundRedrawLock(); // one too many: ignored
    fixture.page->InvalidateAnnotation(object);
    EXPECT_EQ(areas.size(), 2u);
    // Had the extra release taken the count to -1, this lock would only bring it back to 0 and the
    // next call would raise a third area event.
    fixture.page->AddTransparentBackgroundRedrawLock();
    fixture.page->InvalidateAnnotation(object);
    EXPECT_EQ(areas.size(), 2u) << "the count went below zero";
}

TEST_F(PagePaintTest, AnimationRepaintsTheAnimationRectangleWhileAllowed)
{
    Initialize();
    fixture.page->SetAnimationRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(fixture.page->Animate(), S_OK);
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_EQ(redraws[0].right, 3);

    fixture.page->SetCanAnimate(false);
    // Switched off, Animate still reports S_OK; only the missing redraw shows the difference.
    EXPECT_EQ(fixture.page->Animate(), S_OK);
    EXPECT_EQ(redraws.size(), 1u);

    // No linked objects: the animation covers only the margin around nothing.
    fixture.page->SetCanAnimate(true);
    EXPECT_EQ(fixture.page->OnShowAllLinks(3), S_OK);
    fixture.page->Animate();
    ASSERT_EQ(redraws.size(), 2u);
    // Showing the links replaces the rectangle set earlier. With nothing to enclose, a margin of
    // 10 around the origin is left.
    EXPECT_EQ(CRect(redraws[1]), CRect(-10, -10, 10, 10));
    EXPECT_EQ(fixture.page->ClearShowAllLinks(), S_OK);
}

// Every left press animates the links; with no area to animate (none shown
// yet) it asks for no repaint: the view would make one of the area at its
// corner, and the stroke drawn would be repainted together with everything
// between that corner and it.
TEST_F(PagePaintTest, AnAnimationWithoutAnAreaAsksForNoRepaint)
{
    Initialize();
    EXPECT_EQ(fixture.page->Animate(), S_OK);
    EXPECT_TRUE(redraws.empty());
    // Left and right are both 40, so the area is empty despite its height of 50 and must count as
    // no area.
    fixture.page->SetAnimationRect(CRect(40, 40, 40, 90));
    fixture.page->Animate();
    EXPECT_TRUE(redraws.empty());
}

TEST_F(PagePaintTest, FocusRedrawsThePageOnlyWithASelection)
{
    Initialize();
    EXPECT_EQ(fixture.page->OnPageGetFocus(), S_OK);
    EXPECT_EQ(fixture.page->OnPageLoseFocus(), S_OK);
    EXPECT_TRUE(redraws.empty());
    EXPECT_FALSE(fixture.page->InteractiveAnnotationHasFocus());

    const ANNOTATION_ID id = fixture.Place(ANNOTATION_TYPE(0), RectF(0, 0, 10, 10));
    fixture.page->GetAllUsersSelPtr()->AddSelection(fixture.model->FindInMasterList(id), -1);
    // Placing and selecting the object may ask for redraws too, so they are dropped before the
    // focus calls are counted.
    redraws.clear();
    fixture.page->OnPageGetFocus();
    fixture.page->OnPageLoseFocus();
    ASSERT_EQ(redraws.size(), 2u);
    // The whole page is redrawn, not just the selected 10 by 10 object.
    EXPECT_EQ(CRect(redraws[0]), CRect(0, 0, 800, 6000));
}

TEST_F(PagePaintTest, TheCursorIsLeftAloneWhileBoardContactsAreDown)
{
    Initialize();
    EXPECT_EQ(fixture.page->SetCursor(4, tagPOINT{5, 5}), S_OK);
    EXPECT_EQ(recorder->cursorPointers, std::vector<POINTER_ID>{4});

    WhiteboardPage::ContactList contacts;
    contacts.Add(WhiteboardPage::Contact(10, 10, 3, 0, 0, WhiteboardPage::ContactDown));
    fixture.page->OnMultiPointContact(context, contacts);
    // The call still succeeds, but the recorder's count stays at 1: the down contact keeps the
    // page from asking the layers.
    EXPECT_EQ(fixture.page->SetCursor(4, tagPOINT{5, 5}), S_OK);
    EXPECT_EQ(recorder->cursorPointers.size(), 1u);
}

TEST_F(PagePaintTest, MessagesGoToTheHeadsUpDisplay)
{
    // With no chain there is nothing to show the message, and -1 says so; it cannot be mistaken
    // for a real id, since the first one is 0.
    EXPECT_EQ(fixture.page->DisplayMessage(L"Saved", RectF(0, 0, 10, 10), Color(), Color(), 0.5f, Color(), 2.0f),
              -1);
    fixture.page->RemoveMessage(0);
    Initialize();
    boost::shared_ptr<CHUDLayer> hud;
    // Walks down from the top layer and stops at the first heads-up display, or at the end of the
    // chain with hud still null.
    for (boost::shared_ptr<CPageLayer> layer = fixture.page->GetTopPageLayer(); layer && !hud;
         layer = layer->GetNextLayer())
        hud = boost::dynamic_pointer_cast<CHUDLayer>(layer);
    ASSERT_TRUE(hud);
    const int id = fixture.page->DisplayMessage(L"Saved", RectF(0, 0, 10, 10), Color(), Color(), 0.5f, Color(), 2.0f);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(hud->IsMessageShown(id));
    fixture.page->RemoveMessage(id);
    EXPECT_FALSE(hud->IsMessageShown(id));
    fixture.page->RemoveMessage(9); // out of range: nothing
}

TEST_F(PagePaintTest, TheViewsFocusAndImagesAreAskedOfTheView)
{
    // Before Initialize the page answers false; afterwards the answer is true, and the close
    // button image is still absent.
    EXPECT_FALSE(fixture.page->HasFocus());
    Initialize();
    EXPECT_TRUE(fixture.page->HasFocus());
    EXPECT_FALSE(fixture.page->GetCircularCloseButtonImage());
}
