// The foreground layer's page painted the way the view paints it: the pen
// layer on top (its live ink laid over what it kept of the layers beneath),
// the foreground layer under it, each repaint only the area the page asks
// for, cleared and clipped to at the page's zoom. What it shows is compared
// with drawing every object of the page, and the ink being written, anew.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <tinyxml.h>

#include "AnnotationCreationLayer.h"
#include "AnnotationFactory.h"
#include "ForegroundLayerTestSupport.h"
#include "ForegroundPaintIndex.h"
#include "IAnnotationResource.h"
#include "PenTool.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

// Icons drawn as plain squares, so that those an object puts at its corner
// (a size in pixels whatever the zoom) show on the page.
class CSquareIcons : public IAnnotationResource
{
public:
    void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF place) override { Fill(gc, place); }
    void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF place) override { Fill(gc, place); }
    void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF place) override { Fill(gc, place); }
    void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF place) override { Fill(gc, place); }

private:
    static void Fill(const boost::shared_ptr<SDGraphicsContext>& gc, RectF place)
    {
        SDSolidBrush brush{Color(0xFF30A050u)};
        if (gc)
            gc->FillRectangle(&brush, place);
    }
};

// The pen, for every pointer that writes through the pen layer.
class CPenForEveryPointer : public CNullToolManager
{
public:
    TOOL GetCurrentTool(POINTER_ID) override { return TOOL_PEN; }
    Tool GetCurrentToolPtr(POINTER_ID) override { return pen; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(POINTER_ID,
                                                  const boost::shared_ptr<ITempFileManager>& folder) override
    {
        return pen->CreateToolPrototype(folder);
    }

    Tool pen{new CPenTool(0x2060C0, 4, 255, 0, false, eSDLineCap(0), eSDLineCap(0), SDDashStyleSolid,
                          boost::shared_ptr<SDImage>())};
};

class ForegroundPaintTest : public ForegroundFixture
{
public:
    // The cases and steps of the tests reach the fixture from their lambdas.
    using ForegroundFixture::controller;
    using ForegroundFixture::document;
    using ForegroundFixture::host;
    using ForegroundFixture::IdOf;
    using ForegroundFixture::layer;
    using ForegroundFixture::model;
    using ForegroundFixture::OnPage;
    using ForegroundFixture::below;
    using ForegroundFixture::repaints;
    using ForegroundFixture::tools;

    void SetUp() override
    {
        ForegroundFixture::SetUp();
        screen.fill(Qt::white);
        icons = pAnnotationResource_G;
        pAnnotationResource_G.reset(new CSquareIcons());
        CNotePageController::SetTickSource(&Clock);
        pen.reset(new CAnnotationCreationLayer(pens, document->uiState.get(), &host, layer, nullptr, nullptr));
    }
    void TearDown() override
    {
        pen.reset();
        CNotePageController::SetTickSource(nullptr);
        pAnnotationResource_G = icons;
        ForegroundFixture::TearDown();
    }

    // The writing clock of the page controller, moved on by the tests.
    static DWORD& Now()
    {
        static DWORD now = 1000000;
        return now;
    }
    static DWORD Clock() { return Now(); }

    // A pen stroke as it is saved, its top left at (x, y), so wide.
    CComPtr<IAnnotation4Base> Ink(float x, float y, float width = 36.0f, int thickness = 3)
    {
        char points[200];
        std::snprintf(points, sizeof points, "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", x, y, x + width / 3, y + 9,
                      x + 2 * width / 3, y, x + width, y + 9);
        return Polyline(points, thickness);
    }
    CComPtr<IAnnotation4Base> Polyline(const char* points, int thickness = 3)
    {
        CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
        TiXmlElement element("polyline");
        element.SetAttribute("fill", "none");
        element.SetAttribute("points", points);
        element.SetAttribute("stroke", "#203080");
        element.SetAttribute("stroke-width", thickness);
        EXPECT_EQ(stroke->LoadFromXML(&element), S_OK);
        return stroke;
    }
    ANNOTATION_ID Add(const CComPtr<IAnnotation4Base>& object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    float Zoom() const { return host.zoom; }
    // The view's zoom, which every page's layers follow.
    void SetZoom(float zoom)
    {
        for (CForegroundHost* page : {&host, hidden})
            if (page) {
                page->zoom = zoom;
                page->controller->GetAllUsersPageSelection()->SetCurrentZoom(zoom);
            }
    }
    boost::shared_ptr<SDGraphicsContext> Context(QImage& image, boost::shared_ptr<QPainter>* used = nullptr)
    {
        boost::shared_ptr<QPainter> painter(new QPainter(&image));
        painter->setRenderHint(QPainter::Antialiasing, true);
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(painter));
        gc->ScaleTransform(host.zoom, host.zoom);
        if (used)
            *used = painter;
        return gc;
    }
    // The page colour fills the pixels the clip lets through, then the
    // layers paint over it.
    void Repaint(const CRect& area)
    {
        boost::shared_ptr<QPainter> painter;
        boost::shared_ptr<SDGraphicsContext> gc = Context(screen, &painter);
        gc->SetClip(RectF(float(area.left), float(area.top), float(area.Width()), float(area.Height())));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(QRectF(-10000, -10000, 20000, 20000), Qt::white);
        painter->restore();
        pen->RefreshBackingStore(gc, area);
    }
    void RepaintScreen()
    {
        Repaint(CRect(0, 0, int(std::ceil(float(screen.width()) / Zoom())),
                      int(std::ceil(float(screen.height()) / Zoom()))));
    }
    // An area asked for, with the margins the view adds: two pixels round,
    // four more right and down, one unit round.
    CRect WithMargins(CRect area) const
    {
        const int round = int(std::ceil(2.0f / Zoom())) + 1;
        const int more = int(std::ceil(4.0f / Zoom())) + 1;
        area.InflateRect(round, round);
        area.right += more;
        area.bottom += more;
        return area;
    }
    // What the page asked for since the last call, each area repainted.
    void RepaintAsked()
    {
        std::vector<CRect> asked;
        asked.swap(repaints);
        for (const CRect& area : asked)
            Repaint(WithMargins(area));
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
    // Every object of the page drawn in its order as the foreground draws
    // it, and over them the ink being written.
    QImage Drawn()
    {
        QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        boost::shared_ptr<SDGraphicsContext> gc = Context(image);
        // Clipped as the view's repaints are: a pen draws a clipped stroke
        // otherwise than a whole one, a level of smoothing apart.
        gc->SetClip(RectF(-1, -1, float(screen.width()) / Zoom() + 2, float(screen.height()) / Zoom() + 2));
        const RectF everything(-10000, -10000, 20000, 20000);
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            if (object->IsVisible()) {
                object->DrawAnnotation(gc, everything, false, Zoom());
                object->DrawLink(gc, Zoom());
                object->DrawSound(gc, Zoom());
                object->DrawInformation(gc, Zoom());
                object->DrawDecorators(gc, Zoom());
            }
            object->DrawObjectTag(gc, Zoom());
        }
        for (POINTER_ID pointer : writers)
            if (CComPtr<IAnnotation4Base> ink = pen->GetLocalAnnotationCreation(pointer))
                ink->DrawAnnotation(gc, everything, false, Zoom());
        return image;
    }
    // How many pixels differ by more than `level` in any channel.
    static int CountDiffering(const QImage& a, const QImage& b, int level)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                count += std::abs(qRed(p[x]) - qRed(q[x])) > level || std::abs(qGreen(p[x]) - qGreen(q[x])) > level ||
                         std::abs(qBlue(p[x]) - qBlue(q[x])) > level;
        }
        return count;
    }
    // How much more ink (in whole pixels of full strength) the first shows
    // than the second: positive where it is darker.
    static double MoreInk(const QImage& a, const QImage& b)
    {
        long long sum = 0;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                sum += (qRed(q[x]) + qGreen(q[x]) + qBlue(q[x])) - (qRed(p[x]) + qGreen(p[x]) + qBlue(p[x]));
        }
        return double(sum) / (3.0 * 255.0);
    }
    // The largest difference of any channel of any pixel, and where.
    static int Differences(const QImage& a, const QImage& b, QPoint* at = nullptr)
    {
        int most = 0;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (p[x] == q[x])
                    continue;
                const int d = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                        std::abs(qBlue(p[x]) - qBlue(q[x]))});
                if (d > most && at)
                    *at = QPoint(x, y);
                most = std::max(most, d);
            }
        }
        return most;
    }

    QImage screen{QImage(440, 240, QImage::Format_ARGB32_Premultiplied)};
    std::vector<ANNOTATION_ID> strokes;
    boost::shared_ptr<CPenForEveryPointer> pens{new CPenForEveryPointer()};
    boost::shared_ptr<CAnnotationCreationLayer> pen;
    // The pointers that write through the pen layer.
    std::vector<POINTER_ID> writers{POINTER_ID(1), POINTER_ID(2)};
    boost::shared_ptr<IAnnotationResource> icons;
    // The host of a page not shown, if a test keeps one.
    CForegroundHost* hidden = nullptr;
};
