// A pen writing through the pen layer into one group of writing, which the
// page renews at every tenth stroke: the old group leaves, a new one with
// the same strokes comes on. Repainted as the view repaints, each frame what
// the page asked for in it. A renewal that shows what the screen shows
// already asks no repaint of the group's area, which on a full page means
// drawing every stroke beneath the writing again; one that changes the
// picture is shown as the page now is.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "ForegroundPaintTestSupport.h"

namespace {

// The view of the page the writing benchmark shows, and its zoom.
const int kViewWidth = 714, kViewHeight = 525;
const float kViewZoom = 0.895f;
// Where the writing goes: down over the page's strokes, stroke after stroke
// to the right, close enough that each joins the group.
const float kWritingLeft = 40.0f, kWritingTop = 320.0f, kWritingStep = 55.0f, kWritingTall = 100.0f;

class WritingGroupRenewalPaintTest : public ForegroundPaintTest
{
public:
    // A page of `count` short five-point strokes in rows of 100 from y 300,
    // as the benchmark's full page, shown whole in the view.
    void LayOutPage(int count)
    {
        screen = QImage(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
        SetZoom(kViewZoom);
        // Writing of an earlier case ends with its page.
        controller->ClearAllAutoGroups();
        while (model->GetForegroundAnnotationCount() > 0)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
        for (int s = 0; s < count; ++s) {
            const float x = 10.0f + float(s % 100) * 7.8f, y = 300.0f + float(s / 100) * 6.4f;
            char points[200];
            std::snprintf(points, sizeof points, "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", x, y, x + 1.5,
                          y + 4, x + 3, y, x + 4.5, y + 4, x + 6, y + 1);
            Add(Polyline(points, 2));
        }
        screen.fill(Qt::white);
        RepaintScreen();
        repaints.clear();
    }
    // A stroke of the pointer's through the pen layer, a zigzag down from
    // (x, y), each step's repaint made at once; returns the area the page
    // asked to repaint once the pen was lifted.
    CRect Write(POINTER_ID pointer, float x, float y)
    {
        Now() += 500;
        CURSORACTION action = 0;
        pen->OnLButtonDown(pointer, CPageLayer::Context(), 1, PointF(x, y), action);
        RepaintAskedAtOnce();
        for (int k = 1; k <= 6; ++k) {
            Now() += 10;
            pen->OnMouseMove(pointer, CPageLayer::Context(), 1,
                             PointF(x + 4.0f * float(k), y + kWritingTall * float(k) / 6.0f + float(k % 2) * 6.0f));
            RepaintAskedAtOnce();
        }
        Now() += 10;
        pen->OnLButtonUp(pointer, CPageLayer::Context(), 1, PointF(x + 24.0f, y + kWritingTall));
        CRect asked(0, 0, 0, 0);
        for (const CRect& area : repaints)
            asked = asked.IsRectEmpty() ? area
                                        : CRect(std::min(asked.left, area.left), std::min(asked.top, area.top),
                                                std::max(asked.right, area.right), std::max(asked.bottom, area.bottom));
        RepaintAskedAtOnce();
        return asked;
    }
    // The n-th stroke of the first pointer's writing.
    CRect WriteNth(int n) { return Write(writers[0], kWritingLeft + kWritingStep * float(n), kWritingTop); }
    // The group the strokes of the writing are in.
    ANNOTATION_ID GroupOfWriting()
    {
        return IdOf(model->GetForegroundAnnotationByIndex(model->GetForegroundAnnotationCount() - 1));
    }
    static std::string Text(const CRect& r)
    {
        return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + "]";
    }
};

} // namespace

// The teacher writes ten strokes into one group over the full page; the
// tenth renews the group. Only the tenth stroke's own area is repainted, and
// the screen shows what drawing the page shows.
TEST_F(WritingGroupRenewalPaintTest, ARenewalOfTheWritingOnAFullPageRepaintsOnlyTheStrokeThatJoined)
{
    LayOutPage(90000);
    for (int n = 0; n < 9; ++n)
        WriteNth(n);
    const ANNOTATION_ID before = GroupOfWriting();
    ASSERT_EQ(PageObjects::ListOf(model->FindInMasterList(before))->GetCount(), 9u) << "one group of nine strokes";

    const CRect asked = WriteNth(9);
    const ANNOTATION_ID renewed = GroupOfWriting();
    ASSERT_NE(renewed, before) << "the tenth stroke renews the group";
    ASSERT_EQ(PageObjects::ListOf(model->FindInMasterList(renewed))->GetCount(), 10u);
    // The stroke's own area, with the pen's margins, and nothing of the
    // strokes written before it.
    const float tenth = kWritingLeft + kWritingStep * 9.0f;
    EXPECT_GE(asked.left, int(tenth) - 20) << "asked after the pen-up: " << Text(asked);
    EXPECT_LE(Differences(screen, Drawn()), 2);
}

// A renewal that changes the picture is shown as the page now is: a stroke
// came above the old group, which the renewed group lies over; or the old
// group has a look of its own (a link, a mirror, hidden, an add-on's
// decorator), which the renewed one has not.
TEST_F(WritingGroupRenewalPaintTest, ARenewalThatChangesThePictureIsShown)
{
    typedef WritingGroupRenewalPaintTest T;
    const struct {
        const char* change;
        std::function<void(T&)> make;
    } cases[] = {
        {"a thick stroke of another colour put on the page across the group, as a script puts one",
         [](T& t) {
             t.Add(t.Polyline("30,330 200,400 400,340", 9));
             t.RepaintAskedAtOnce();
         }},
        {"a link put on the group",
         [](T& t) {
             CComPtr<IAnnotation4Base> group = t.model->FindInMasterList(t.GroupOfWriting());
             group->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
             t.controller->RedrawAnnotation(t.GroupOfWriting());
         }},
        {"the group mirrored",
         [](T& t) {
             CComPtr<IAnnotation4Base> group = t.model->FindInMasterList(t.GroupOfWriting());
             group->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true));
             t.controller->RedrawAnnotation(t.GroupOfWriting());
         }},
        {"the group hidden straight",
         [](T& t) {
             CComPtr<IAnnotation4Base> group = t.model->FindInMasterList(t.GroupOfWriting());
             group->SetVisibility(false);
             t.controller->RedrawAnnotation(t.GroupOfWriting());
         }},
        {"a decorator an add-on put on the group, repainted",
         [](T& t) {
             CComPtr<IAnnotation4Base> group = t.model->FindInMasterList(t.GroupOfWriting());
             ASSERT_GT(group->AddDecorator("<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#C02020\"/>", 0),
                       0);
             t.document->GetNotifier()->RefreshScreen(t.model->GetUniquePageID(), group->get_RedrawRect(false, 1.0f));
         }},
    };
    for (const auto& c : cases) {
        LayOutPage(3000);
        for (int n = 0; n < 9; ++n)
            WriteNth(n);
        const ANNOTATION_ID before = GroupOfWriting();
        c.make(*this);
        RepaintAskedAtOnce();
        // Laid over kept pixels, a thick stroke is smoothed a little
        // otherwise than drawn whole; one missing or out of order differs
        // by far more at many pixels.
        ASSERT_LE(CountDiffering(screen, Drawn(), 96), 3) << c.change << ": before the renewal";

        WriteNth(9);
        EXPECT_EQ(model->GetForegroundAnnotationIndex(before), -1) << c.change << ": the tenth stroke renews the group";
        EXPECT_LE(CountDiffering(screen, Drawn(), 96), 3) << c.change;
    }
}
