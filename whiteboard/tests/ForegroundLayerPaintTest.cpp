// The foreground layer repainted the way the view repaints it: only the
// areas the page asks for, each cleared and clipped to. After any change
// of the page's objects the picture must be what drawing every object of
// the page shows, however few objects a repaint asks, and whether the
// layer lays back what it painted before under objects put on top or
// paints everything again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "ForegroundLayerTestSupport.h"
#include "SDGraphicsContext.h"

namespace {

class ForegroundPaintTest : public ForegroundFixture
{
public:
    // The cases of the table below reach the fixture from their lambdas.
    using ForegroundFixture::controller;
    using ForegroundFixture::document;
    using ForegroundFixture::model;
    using ForegroundFixture::repaints;

    void SetUp() override
    {
        ForegroundFixture::SetUp();
        screen.fill(Qt::white);
    }

    // A pen stroke as it is saved, its top left at (x, y), so wide.
    CComPtr<IAnnotation4Base> Ink(float x, float y, float width = 36.0f)
    {
        char points[200];
        std::snprintf(points, sizeof points, "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", x, y, x + width / 3, y + 9,
                      x + 2 * width / 3, y, x + width, y + 9);
        return Polyline(points);
    }
    CComPtr<IAnnotation4Base> Polyline(const char* points)
    {
        CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
        TiXmlElement element("polyline");
        element.SetAttribute("fill", "none");
        element.SetAttribute("points", points);
        element.SetAttribute("stroke", "#203080");
        element.SetAttribute("stroke-width", "3");
        EXPECT_EQ(pen->LoadFromXML(&element), S_OK);
        return pen;
    }
    ANNOTATION_ID Add(const CComPtr<IAnnotation4Base>& object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1));
        return id;
    }
    boost::shared_ptr<SDGraphicsContext> Context(QImage& image)
    {
        boost::shared_ptr<QPainter> painter(new QPainter(&image));
        painter->setRenderHint(QPainter::Antialiasing, true);
        return boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(painter));
    }
    void Repaint(const CRect& area)
    {
        {
            QPainter clear(&screen);
            clear.fillRect(QRect(area.left, area.top, area.Width(), area.Height()), Qt::white);
        }
        boost::shared_ptr<SDGraphicsContext> gc = Context(screen);
        gc->SetClip(RectF(float(area.left), float(area.top), float(area.Width()), float(area.Height())));
        layer->RefreshBackingStore(gc, area);
    }
    // What the page asked for since the last call, each area repainted
    // with the margins the view adds (two pixels round, four more right and
    // down, one unit round).
    void RepaintAsked()
    {
        std::vector<CRect> asked;
        asked.swap(repaints);
        for (CRect area : asked) {
            area.InflateRect(3, 3);
            area.right += 5;
            area.bottom += 5;
            Repaint(area);
        }
    }
    // What the page asked for since the last call, in one repaint of all
    // of it, as the view repaints what it is asked for within a frame.
    void RepaintAskedAtOnce()
    {
        CRect all(0, 0, 0, 0);
        for (const CRect& area : repaints)
            all = all.IsRectEmpty() ? area : CRect(std::min(all.left, area.left), std::min(all.top, area.top),
                                                   std::max(all.right, area.right), std::max(all.bottom, area.bottom));
        repaints.clear();
        if (!all.IsRectEmpty())
            repaints.push_back(all);
        RepaintAsked();
    }
    // Every object of the page drawn in its order.
    QImage Drawn()
    {
        QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        boost::shared_ptr<SDGraphicsContext> gc = Context(image);
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            model->GetForegroundAnnotationByIndex(i)->DrawAnnotation(gc, RectF(0, 0, 10000, 10000), false, 1.0f);
        return image;
    }
    // The largest difference of any channel of any pixel.
    static int Differences(const QImage& a, const QImage& b)
    {
        int most = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        return most;
    }

    QImage screen{QImage(440, 240, QImage::Format_ARGB32_Premultiplied)};
    std::vector<ANNOTATION_ID> strokes;
};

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

// Seeded random editing of the page through its controller and undo, each
// step's repaints asked for as the view asks: the picture stays what
// drawing every object shows.
TEST_F(ForegroundPaintTest, SeededEditingRepaintsShowWhatDrawingEveryObjectShows)
{
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        while (model->GetForegroundAnnotationCount() > 0)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
        screen.fill(Qt::white);
        Repaint(CRect(0, 0, screen.width(), screen.height()));
        repaints.clear();
        std::string trail;
        for (int step = 0; step < 60; ++step) {
            const std::vector<ANNOTATION_ID> ids = OnPage();
            const ANNOTATION_ID any = ids.empty() ? -1 : ids[rng() % ids.size()];
            const float x = float(rng() % 360), y = float(rng() % 200);
            std::string name;
            switch (rng() % 9) {
            case 0:
            case 1: {
                CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
                Add(Ink(x, y, float(20 + rng() % 80)));
                name = "add";
                break;
            }
            case 2:
                name = "burst";
                for (int i = 0; i < 3; ++i) {
                    const ANNOTATION_ID id = controller->AddToMasterList(Ink(x + 20.0f * float(i), y), true);
                    controller->AddGroupableWritingToPage(id, POINTER_ID(0));
                    RepaintAsked();
                }
                break;
            case 3:
                if (any != -1) {
                    CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
                    controller->RemoveFromForeground(any, -1);
                }
                name = "delete";
                break;
            case 4:
                if (any != -1) {
                    RectF rect;
                    model->FindInMasterList(any)->get_RawPosition(&rect);
                    CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
                    controller->PutPosition(any, RectF(x, y, rect.Width, rect.Height), POINTER_ID(-1));
                }
                name = "move";
                break;
            case 5:
                if (ids.size() >= 2) {
                    CAtlArray<ANNOTATION_ID> list, refused;
                    list.Add(ids[0]);
                    list.Add(ids[ids.size() - 1]);
                    CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
                    controller->DoGroup(list, refused, POINTER_ID(-1));
                }
                name = "group";
                break;
            case 6:
                undo->Undo();
                name = "undo";
                break;
            case 7:
                undo->Redo();
                name = "redo";
                break;
            default:
                if (any != -1) {
                    CAtlArray<ANNOTATION_ID> list;
                    list.Add(any);
                    controller->DoMoveToFront(list);
                }
                name = "to front";
                break;
            }
            trail += name + ", ";
            RepaintAsked();
            const int differences = Differences(screen, Drawn());
            if (differences > 2) {
                ADD_FAILURE() << "seed " << seed << " step " << step << " (" << name << "): " << differences
                              << "\nsteps: " << trail;
                return;
            }
        }
    }
}

} // namespace
