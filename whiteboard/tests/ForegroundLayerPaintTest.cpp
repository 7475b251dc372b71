// The foreground layer repainted the way the view repaints it: only the
// areas the page asks for, each cleared and clipped to. After any change
// of the page's objects the picture must be what drawing every object of
// the page shows, however few objects a repaint asks, and whether the
// layer lays back what it painted before under objects put on top or
// paints everything again.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QRegion>

#include "ForegroundPaintTestSupport.h"

TEST_F(ForegroundPaintTest, RepaintsOfTheAreasAskedForShowWhatDrawingEveryObjectShows)
{
    const struct {
        const char* change;
        std::function<void(ForegroundPaintTest&)> make;
    } cases[] = {
        {"a stroke put on top", [](ForegroundPaintTest& t) { t.Add(t.Ink(100, 100)); }},
        {"a stroke moved by the page",
         [](ForegroundPaintTest& t) {
             t.controller->PutPosition(t.strokes[3], RectF(200, 180, 36, 9), POINTER_ID(-1));
         }},
        {"a stroke moved as a drag moves it",
         [](ForegroundPaintTest& t) {
             CComPtr<IAnnotation4Base> object = t.model->FindInMasterList(t.strokes[5]);
             const CRect before = object->get_RedrawRect(true, 1.0f);
             object->put_RawPosition(RectF(150, 20, 36, 9));
             t.document->GetNotifier()->RefreshScreen(t.model->GetUniquePageID(), before);
             t.document->GetNotifier()->RefreshScreen(t.model->GetUniquePageID(), object->get_RedrawRect(true, 1.0f));
         }},
        {"a stroke moved far, only its new place asked for (as a script may), its old one repainted by the view",
         [](ForegroundPaintTest& t) {
             CComPtr<IAnnotation4Base> object = t.model->FindInMasterList(t.strokes[1]);
             CRect before = object->get_RedrawRect(true, 1.0f);
             object->put_RawPosition(RectF(330, 200, 36, 9));
             t.document->GetNotifier()->RefreshScreen(t.model->GetUniquePageID(), object->get_RedrawRect(true, 1.0f));
             t.RepaintAsked();
             before.InflateRect(2, 2);
             t.Repaint(before);
         }},
        {"strokes written into one group, each shown as it comes",
         [](ForegroundPaintTest& t) {
             // The last, long enough to reach the group, lies well beyond
             // the group's area so far: only its own area is asked for
             // when it joins.
             for (float x : {100.0f, 140.0f, 270.0f}) {
                 const ANNOTATION_ID id = t.controller->AddToMasterList(t.Ink(x, 60, x > 200 ? 150.0f : 36.0f), true);
                 t.controller->AddGroupableWritingToPage(id, POINTER_ID(0));
                 t.RepaintAsked();
             }
         }},
        {"strokes written into one group past its renewal, each shown as it comes, some over others",
         [](ForegroundPaintTest& t) {
             for (int i = 0; i < 12; ++i) {
                 const ANNOTATION_ID id =
                     t.controller->AddToMasterList(t.Ink(20.0f + 28.0f * float(i), 40.0f + 4.0f * float(i % 3), 30), true);
                 t.controller->AddGroupableWritingToPage(id, POINTER_ID(0));
                 t.RepaintAsked();
             }
         }},
        {"strokes put on top one after another, each shown as it comes, each reaching over the one before",
         [](ForegroundPaintTest& t) {
             for (int i = 0; i < 5; ++i) {
                 t.Add(t.Ink(100.0f - 7.0f * float(i), 70.0f - 6.0f * float(i), 60.0f));
                 t.RepaintAsked();
             }
         }},
        {"a stroke put on top shown in part, then one over its part not shown, then the rest",
         [](ForegroundPaintTest& t) {
             t.Add(t.Ink(30, 40, 120));
             CRect first = t.repaints.back();
             first.InflateRect(8, 8);
             t.repaints.clear();
             t.Repaint(CRect(first.left, first.top, first.CenterPoint().x, first.bottom));
             t.Add(t.Ink(80, 44, 30));
             const CRect second = t.repaints.back();
             t.RepaintAsked();
             const QRegion rest = QRegion(first.CenterPoint().x, first.top, first.right - first.CenterPoint().x,
                                          first.Height()) -
                                  QRegion(second.left - 3, second.top - 3, second.Width() + 8, second.Height() + 8);
             for (const QRect& part : rest)
                 t.Repaint(CRect(part.left(), part.top(), part.right() + 1, part.bottom() + 1));
         }},
        {"a stroke put on top, and one beneath it moved a little within its area",
         [](ForegroundPaintTest& t) {
             t.Add(t.Polyline("10,0 110,70 210,0"));
             t.controller->PutPosition(t.strokes[2], RectF(52, 27, 36, 9), POINTER_ID(-1));
             t.RepaintAskedAtOnce();
         }},
        {"a stroke taken off", [](ForegroundPaintTest& t) { t.controller->RemoveFromForeground(t.strokes[2], -1); }},
        {"a stroke brought to the front",
         [](ForegroundPaintTest& t) {
             CAtlArray<ANNOTATION_ID> ids;
             ids.Add(t.strokes[0]);
             t.controller->DoMoveToFront(ids);
         }},
    };
    for (const auto& c : cases) {
        // Crossing strokes, so that a repaint meets several.
        while (model->GetForegroundAnnotationCount() > 0)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
        strokes.clear();
        for (int i = 0; i < 12; ++i)
            strokes.push_back(Add(Ink(20.0f + 15.0f * float(i % 6), 20.0f + 30.0f * float(i / 6) + 3.0f * float(i))));
        screen.fill(Qt::white);
        Repaint(CRect(0, 0, screen.width(), screen.height()));
        repaints.clear();
        ASSERT_LE(Differences(screen, Drawn()), 2) << c.change << ": before the change";

        c.make(*this);
        RepaintAsked();
        // A stroke repainted in part may differ by a level of smoothing
        // where it is cut; one missing or out of place differs by far more.
        EXPECT_LE(Differences(screen, Drawn()), 2) << c.change;
    }
}

// A stroke is put on top, and within the same frame another object is
// changed straight, as a layer, a script or an add-on may, with no event and
// no repaint asked of its own; the stroke's area is repainted, asked for by
// the stroke or by the view itself, and then what the view repaints beyond
// it. The object shows as it is now within the stroke's area too.
TEST_F(ForegroundPaintTest, AChangeStraightOnAnObjectShowsInTheAreaOfAStrokeJustPutOnTop)
{
    typedef ForegroundPaintTest T;
    const struct {
        const char* change;
        // Whether the object changed lies in the stroke's area, or comes in.
        bool within;
        std::function<void(T&, IAnnotation4Base*)> make;
    } cases[] = {
        {"moved into the area", false, [](T&, IAnnotation4Base* o) { o->put_RawPosition(RectF(262, 152, 36, 9)); }},
        {"offset into the area", false, [](T&, IAnnotation4Base* o) { o->OffsetBoundingRect(230, 110); }},
        {"placed in the area as a script's position= places it", false,
         [](T& t, IAnnotation4Base* o) {
             float left, top, right, bottom;
             o->get_RawPosition(&left, &top, &right, &bottom);
             o->put_RawPosition(300, 170, 300 + (right - left), 170 + (bottom - top), false);
             t.model->NoteGeometryChanged(T::IdOf(o));
         }},
        {"moved out of the area", true, [](T&, IAnnotation4Base* o) { o->put_RawPosition(RectF(60, 190, 80, 12)); }},
        {"turned", true, [](T&, IAnnotation4Base* o) { o->put_Rotation(70.0f, nullptr); }},
        {"resized", true, [](T&, IAnnotation4Base* o) { o->put_RawPosition(RectF(240, 130, 120, 60)); }},
        {"given a link", true,
         [](T&, IAnnotation4Base* o) { o->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/"))); }},
        {"given a sound", true,
         [](T&, IAnnotation4Base* o) { o->PutProperty(CStringProp(PROPID_SOUND, CAtlString(L"sound.mp3"))); }},
        {"coloured straight, as a script's line_color= colours it", true,
         [](T&, IAnnotation4Base* o) { o->PutProperty(CColorProp(PROPID_LINECOLOR, ULONG(0x0000FF))); }},
        {"made see-through straight, as a script's transparency= makes it", true,
         [](T&, IAnnotation4Base* o) { o->PutProperty(CLongProp(PROPID_TRANSPARENCY, 40)); }},
        {"mirrored straight, as a script's mirror_vertical! mirrors it", true,
         [](T&, IAnnotation4Base* o) { o->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true)); }},
        {"mirrored through the page, which repaints only the object", true,
         [](T& t, IAnnotation4Base* o) {
             CAtlArray<ANNOTATION_ID> ids;
             ids.Add(T::IdOf(o));
             t.controller->MirrorAnnotations(ids, PROPID_FLIPVERTICAL, POINTER_ID(-1));
         }},
    };
    for (const auto& c : cases)
        for (const bool asked : {true, false}) {
            const std::string change = std::string(c.change) + (asked ? ", the repaint asked" : ", the view's repaint");
            while (model->GetForegroundAnnotationCount() > 0)
                controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
            strokes.clear();
            for (int i = 0; i < 12; ++i)
                strokes.push_back(
                    Add(Ink(20.0f + 15.0f * float(i % 6), 20.0f + 30.0f * float(i / 6) + 3.0f * float(i))));
            // One lies where the stroke will be put.
            const ANNOTATION_ID in = Add(Polyline("250,140 270,180 300,140 330,180"));
            screen.fill(Qt::white);
            Repaint(CRect(0, 0, screen.width(), screen.height()));
            repaints.clear();
            ASSERT_LE(Differences(screen, Drawn()), 2) << change << ": before the change";

            CComPtr<IAnnotation4Base> object = model->FindInMasterList(c.within ? in : strokes[3]);
            const CRect before = object->get_RedrawRect(true, 1.0f);
            Add(Polyline("200,100 240,220 280,100 320,220 360,100 400,220", 3));
            const CRect area = repaints.back();
            c.make(*this, object);
            const CRect after = object->get_RedrawRect(true, 1.0f);
            // The view's own repaint reaches beyond what was asked, as when a
            // window over the page goes away.
            CRect room = WithMargins(area);
            if (!asked)
                room.InflateRect(24, 24);
            repaints.clear();
            Repaint(room);
            // The view repaints where the object was and is, beyond the area.
            QRegion rest = QRegion(before.left - 12, before.top - 12, before.Width() + 24, before.Height() + 24) |
                           QRegion(after.left - 12, after.top - 12, after.Width() + 24, after.Height() + 24);
            rest -= QRegion(room.left, room.top, room.Width(), room.Height());
            for (const QRect& part : rest)
                Repaint(CRect(part.left(), part.top(), part.right() + 1, part.bottom() + 1));
            RepaintAsked();
            EXPECT_LE(Differences(screen, Drawn()), 2) << change;
        }
}

// A stroke is put on top, and within the same frame a group of the page
// takes a member straight into the stroke's area, as a writing group takes
// the next stroke of its pen or a member is put in another's place, with no
// repaint asked of its own: the member shows within the stroke's area, and
// the one it took the place of is gone from it.
TEST_F(ForegroundPaintTest, AMemberAGroupTakesShowsInTheAreaOfAStrokeJustPutOnTop)
{
    typedef ForegroundPaintTest T;
    const struct {
        const char* change;
        std::function<HRESULT(T&, IAnnotation4List*, IAnnotation4Base*)> take;
    } cases[] = {
        {"taken in", [](T&, IAnnotation4List* group, IAnnotation4Base* member) {
             return group->InsertAnnotation(member, -1);
         }},
        {"put in another's place", [](T&, IAnnotation4List* group, IAnnotation4Base* member) {
             return CAnnotationManipulator::ReplaceMember(group, group->GetSubAnnotationByIndex(1), member);
         }},
    };
    for (const auto& c : cases) {
        while (model->GetForegroundAnnotationCount() > 0)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
        strokes.clear();
        for (int i = 0; i < 12; ++i)
            strokes.push_back(Add(Ink(20.0f + 15.0f * float(i % 6), 20.0f + 30.0f * float(i / 6) + 3.0f * float(i))));
        // The group reaches over where the stroke will be put, and the member
        // comes within its bounds, as the dot of an i: the group's place
        // stays as it was.
        CAtlArray<ANNOTATION_ID> ids, notGrouped;
        ids.Add(Add(Ink(210, 110, 30)));
        ids.Add(Add(Ink(300, 170, 20)));
        ids.Add(Add(Ink(370, 195, 30)));
        ANNOTATION_ID group = -1;
        ASSERT_EQ(controller->DoGroup(ids, notGrouped, POINTER_ID(-1), group), S_OK) << c.change;
        CComPtr<IAnnotation4List> members = PageObjects::ListOf(model->FindInMasterList(group));
        ASSERT_TRUE(members) << c.change;
        screen.fill(Qt::white);
        Repaint(CRect(0, 0, screen.width(), screen.height()));
        repaints.clear();
        ASSERT_LE(Differences(screen, Drawn()), 2) << c.change << ": before the change";

        Add(Polyline("200,100 240,220 280,100 320,220 360,100 400,220", 3));
        const CRect area = repaints.back();
        const CRect before = model->FindInMasterList(group)->get_RedrawRect(true, 1.0f);
        CComPtr<IAnnotation4Base> member = Ink(290, 150, 40, 5);
        controller->AddToMasterList(member, true);
        ASSERT_EQ(c.take(*this, members, member), S_OK) << c.change;
        repaints.clear();
        const CRect room = WithMargins(area);
        Repaint(room);
        // The view repaints where the group's members were, beyond the area.
        QRegion rest(before.left - 12, before.top - 12, before.Width() + 24, before.Height() + 24);
        rest -= QRegion(room.left, room.top, room.Width(), room.Height());
        for (const QRect& part : rest)
            Repaint(CRect(part.left(), part.top(), part.right() + 1, part.bottom() + 1));
        RepaintAsked();
        EXPECT_LE(Differences(screen, Drawn()), 2) << c.change;
    }
}
