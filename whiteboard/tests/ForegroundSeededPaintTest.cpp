// Seeded random editing of the foreground layer's page, by every route that
// changes it: the page controller and undo, changes made straight on an
// object followed by the repaint its layer asks for or by none at all,
// drags, zooms, another page shown, the view repainting areas of its own,
// and pens writing through the pen layer while the page changes under them.
// The repaints of each step are asked as the view asks them: at once, one
// by one, in parts or together with the next step's. Whenever none is left
// to do, the picture is what drawing every object and the ink being written
// shows.
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <QRegion>

#include "AutoUndoCommand.h"
#include "ForegroundPaintTestSupport.h"

namespace {

const tagUNDOREDOTYPE kChange = tagUNDOREDOTYPE(32);

// Drawn cut to a clip, ink and icons are smoothed a little otherwise than
// drawn whole: pixels along a stroke may differ by up to a quarter of full
// strength, and a pixel or two at the edge of the clip by more, but the
// stroke's ink is the same. An object missing, stale or drawn twice over its
// own edges shows pixels of ink more or fewer, and one misplaced or of
// another colour differs by far more at many pixels.
const double kMostInk = 8.0;
const int kApartLevel = 96;
const int kMostApart = 3;

// A page not shown, with its own layers as every page has: the editing may
// show it instead. It lives as long as the test, as pages do while they are
// shown and left.
struct CHiddenPage
{
    explicit CHiddenPage(ForegroundPaintTest& test)
        : t(test), model(new CCreationPageModel(t.document.get(), L"page1.svg", L"Page 2")),
          controller(new CSelectionPageController(t.document.get(), model))
    {
        host.document = t.document;
        host.model = model;
        host.controller = controller;
        host.zoom = t.Zoom();
        layer.reset(new CForegroundLayer(nullptr, t.tools, &host, t.below, false));
        pen.reset(new CAnnotationCreationLayer(t.pens, t.document->uiState.get(), &host, layer, nullptr, nullptr));
        t.hidden = &host;
    }
    // The page shown is left as it was found, its layers with their host.
    ~CHiddenPage()
    {
        if (shown)
            Show();
        t.hidden = nullptr;
    }
    // This page and the one shown change places.
    void Show()
    {
        std::swap(t.model, model);
        std::swap(t.controller, controller);
        std::swap(t.layer, layer);
        std::swap(t.pen, pen);
        t.document->pages->controller = t.controller;
        shown = !shown;
    }
    ForegroundPaintTest& t;
    bool shown = false;
    CForegroundHost host;
    boost::shared_ptr<CCreationPageModel> model;
    boost::shared_ptr<CSelectionPageController> controller;
    boost::shared_ptr<CForegroundLayer> layer;
    boost::shared_ptr<CAnnotationCreationLayer> pen;
};

// One seeded run of editing on the fixture's page.
class CSeededEditing
{
public:
    CSeededEditing(ForegroundPaintTest& test, CHiddenPage& other, unsigned seed)
        : t(test), other(other), seed(seed), rng(seed)
    {
    }

    // False, having reported it, at the first picture that is wrong.
    bool Run(int steps)
    {
        typedef void (CSeededEditing::*Step)();
        const struct {
            const char* name;
            int weight;
            Step run;
        } kinds[] = {
            {"add", 4, &CSeededEditing::AddStroke},       {"burst", 2, &CSeededEditing::Burst},
            {"write", 2, &CSeededEditing::Write},         {"cover", 2, &CSeededEditing::Cover},
            {"delete", 2, &CSeededEditing::Delete},
            {"move", 2, &CSeededEditing::Move},           {"resize", 1, &CSeededEditing::Resize},
            {"rotate", 1, &CSeededEditing::Rotate},       {"recolour", 1, &CSeededEditing::Recolour},
            {"restyle", 2, &CSeededEditing::Restyle},     {"drag", 2, &CSeededEditing::Drag},
            {"script move", 2, &CSeededEditing::ScriptMove}, {"zoom", 1, &CSeededEditing::Zoom},
            {"straight", 3, &CSeededEditing::Straight},   {"mirror", 1, &CSeededEditing::Mirror},
            {"table", 1, &CSeededEditing::Table},
            {"group", 1, &CSeededEditing::Group},         {"ungroup", 1, &CSeededEditing::Ungroup},
            {"undo", 2, &CSeededEditing::Undo},           {"redo", 1, &CSeededEditing::Redo},
            {"to front", 1, &CSeededEditing::ToFront},    {"view repaint", 3, &CSeededEditing::ViewRepaint},
            {"other page", 1, &CSeededEditing::OtherPage},
        };
        int total = 0;
        for (const auto& kind : kinds)
            total += kind.weight;
        for (step = 0; step < steps && !failed; ++step) {
            int pick = Pick(total);
            for (const auto& kind : kinds) {
                if (pick < kind.weight) {
                    name = kind.name;
                    break;
                }
                pick -= kind.weight;
            }
            trail += name + ", ";
            // Each step comes well after the one before: no writing joins
            // a group across steps.
            ForegroundPaintTest::Now() += 5000;
            for (const auto& kind : kinds)
                if (name == kind.name)
                    (this->*kind.run)();
            if (!failed)
                Show();
        }
        return !failed;
    }

private:
    int Pick(int count) { return int(rng() % unsigned(std::max(count, 1))); }
    float Between(float low, float high) { return low + (high - low) * float(rng() % 1000) / 1000.0f; }
    ANNOTATION_ID Any()
    {
        const std::vector<ANNOTATION_ID> ids = t.OnPage();
        return ids.empty() ? ANNOTATION_ID(-1) : ids[size_t(Pick(int(ids.size())))];
    }
    CComPtr<IAnnotation4Base> Object(ANNOTATION_ID id) { return t.model->FindInMasterList(id); }
    RectF Raw(ANNOTATION_ID id)
    {
        RectF rect;
        Object(id)->get_RawPosition(&rect);
        return rect;
    }
    PAGE_ID Page() { return t.model->GetUniquePageID(); }
    void Refresh(const tagRECT& rect) { t.document->GetNotifier()->RefreshScreen(Page(), rect); }

    // The repaints asked for so far, done as the view may do them; the
    // picture is checked when none is left.
    void Show()
    {
        switch (Pick(8)) {
        case 0:
            return; // Within the frame of the next step.
        case 1:
        case 2:
        case 3:
            t.RepaintAskedAtOnce();
            break;
        case 4:
            ShowInParts();
            break;
        default:
            t.RepaintAsked();
            break;
        }
        Check();
    }
    // Each area asked for repainted in strips, in any order, a stroke
    // sometimes put over it before the rest is shown.
    void ShowInParts()
    {
        std::vector<CRect> asked;
        asked.swap(t.repaints);
        std::vector<CRect> parts;
        for (const CRect& area : asked) {
            const CRect whole = t.WithMargins(area);
            const bool across = Pick(2) == 0;
            const int length = across ? whole.Width() : whole.Height();
            const int cut = length > 2 ? 1 + Pick(length - 1) : length;
            CRect first = whole, second = whole;
            if (across) {
                first.right = second.left = whole.left + cut;
            } else {
                first.bottom = second.top = whole.top + cut;
            }
            parts.push_back(first);
            if (!second.IsRectEmpty())
                parts.push_back(second);
        }
        std::shuffle(parts.begin(), parts.end(), rng);
        for (size_t i = 0; i < parts.size(); ++i) {
            t.Repaint(parts[i]);
            if (i == 0 && Pick(3) == 0) {
                const CRect& over = parts.back();
                t.Add(t.Ink(float(over.left), float(over.top), Between(20, 90)));
            }
        }
        t.RepaintAsked();
    }
    void Check()
    {
        if (failed || !t.repaints.empty())
            return;
        QPoint at;
        const QImage drawn = t.Drawn();
        const int differences = ForegroundPaintTest::Differences(t.screen, drawn, &at);
        const double ink = ForegroundPaintTest::MoreInk(t.screen, drawn);
        const int apart = ForegroundPaintTest::CountDiffering(t.screen, drawn, kApartLevel);
        if (std::fabs(ink) <= kMostInk && apart <= kMostApart)
            return;
        failed = true;
        ADD_FAILURE() << "seed " << seed << " step " << step << " (" << name << "): " << ink << " pixels of ink more, "
                      << apart << " far apart, most " << differences << " at " << at.x() << "," << at.y()
                      << " zoom " << t.Zoom() << "\nsteps: " << trail;
    }

    // --- Steps ------------------------------------------------------------------------

    void AddStroke()
    {
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        // Some are short marks, whose icon reaches past them.
        const float length = Pick(3) == 0 ? Between(1, 8) : Between(4, 100);
        CComPtr<IAnnotation4Base> stroke = t.Ink(Between(0, 400), Between(0, 220), length, 3 + Pick(3));
        // Some carry a link, whose icon stands at their corner.
        if (Pick(3) == 0)
            stroke->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
        t.Add(stroke);
    }
    void Burst()
    {
        const float x = Between(0, 360), y = Between(0, 220);
        for (int i = 0; i < 3; ++i) {
            ForegroundPaintTest::Now() += 100;
            const ANNOTATION_ID id = t.controller->AddToMasterList(t.Ink(x + 20.0f * float(i), y), true);
            t.controller->AddGroupableWritingToPage(id, POINTER_ID(0));
            t.RepaintAsked();
        }
    }
    // A pen writes through the pen layer, each move's repaint done as the
    // view does it; now and then the page changes right where it goes next.
    void Write()
    {
        const POINTER_ID pointer = t.writers[0];
        // Where the view shows the page, clear of its edges.
        const float right = float(t.screen.width()) / t.Zoom() - 10, bottom = float(t.screen.height()) / t.Zoom() - 10;
        auto within = [&](PointF p) {
            return PointF(std::max(10.0f, std::min(p.X, right)), std::max(10.0f, std::min(p.Y, bottom)));
        };
        PointF point = within(PointF(Between(20, 380), Between(20, 200)));
        CURSORACTION action = 0;
        t.pen->OnLButtonDown(pointer, CPageLayer::Context(), 1, point, action);
        float heading = Between(0, 6.28f);
        const int moves = 6 + Pick(16);
        for (int i = 0; i < moves && !failed; ++i) {
            heading += Between(-1.0f, 1.0f);
            const float length = Between(2, 40);
            const PointF next =
                within(PointF(point.X + length * std::cos(heading), point.Y + length * std::sin(heading)));
            if (Pick(5) == 0)
                ChangeUnderThePen(PointF((point.X + next.X) / 2, (point.Y + next.Y) / 2));
            ForegroundPaintTest::Now() += 20;
            point = next;
            t.pen->OnMouseMove(pointer, CPageLayer::Context(), 1, point);
            switch (Pick(4)) {
            case 0:
                continue; // The next move falls within the same frame.
            case 1:
                t.RepaintAsked();
                break;
            default:
                t.RepaintAskedAtOnce();
                break;
            }
            Check();
        }
        ForegroundPaintTest::Now() += 20;
        t.pen->OnLButtonUp(pointer, CPageLayer::Context(), 1, point);
    }
    // Another pen taps a dot there, a stroke is put there, or an object is
    // restyled, before the writing pen gets there.
    void ChangeUnderThePen(PointF at)
    {
        switch (Pick(3)) {
        case 0: {
            CURSORACTION action = 0;
            t.pen->OnLButtonDown(t.writers[1], CPageLayer::Context(), 1, at, action);
            t.pen->OnLButtonUp(t.writers[1], CPageLayer::Context(), 1, at);
            break;
        }
        case 1:
            t.Add(t.Ink(at.X - 2, at.Y - 2, Between(3, 12), 3));
            break;
        default:
            Restyle();
            break;
        }
    }
    // A stroke put over an object, and within the same frame the object
    // beneath moved within it or turned, or the new stroke nudged, as the
    // arrow keys do; or the object beneath restyled in the next frame.
    void Cover()
    {
        const ANNOTATION_ID beneath = Any();
        if (beneath == -1)
            return;
        // Often on a page the view has just shown whole, as after a scroll.
        if (Pick(2) == 0) {
            t.RepaintAsked();
            t.RepaintScreen();
        }
        const RectF under = Raw(beneath);
        const float left = under.X - Between(10, 30), right = under.X + under.Width + Between(10, 140);
        const float top = under.Y - Between(6, 16), bottom = under.Y + under.Height + Between(6, 16);
        char points[200];
        std::snprintf(points, sizeof points, "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f", left, top,
                      left + (right - left) / 3, bottom, left + 2 * (right - left) / 3, top, right, bottom);
        CComPtr<IAnnotation4Base> stroke = t.Polyline(points, 3 + Pick(3));
        if (Pick(3) == 0)
            stroke->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
        ANNOTATION_ID onTop;
        {
            CAutoUndoCommand command(t.document.get(), kChange, 0);
            onTop = t.Add(stroke);
        }
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        const int how = Pick(4);
        switch (how) {
        case 0: {
            const RectF rect = Raw(onTop);
            t.controller->PutPosition(onTop, RectF(rect.X + Between(-24, 24), rect.Y + Between(-6, 6), rect.Width,
                                                  rect.Height),
                                      POINTER_ID(-1));
            break;
        }
        case 1:
            // Anywhere within the stroke over it, often to its far end.
            t.controller->PutPosition(beneath,
                                      RectF(Pick(2) == 0 ? std::max(left, right - under.Width)
                                                         : Between(left, std::max(left, right - under.Width)),
                                            Between(top, std::max(top, bottom - under.Height)), under.Width,
                                            under.Height),
                                      POINTER_ID(-1));
            break;
        case 2:
            // Straight on the object, no page event tells: within the frame
            // a repaint in the area of the stroke just put on top is taken
            // for the stroke's, so the change comes in the next frame.
            t.RepaintAsked();
            Restyle(beneath);
            break;
        default:
            t.controller->CNotePageController::PutRotation(beneath, Between(-20, 20), POINTER_ID(-1), nullptr);
            break;
        }
    }
    void Delete()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        CAutoUndoCommand command(t.document.get(), tagUNDOREDOTYPE(25), 0);
        t.controller->RemoveFromForeground(id, -1);
    }
    void Move()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        const RectF rect = Raw(id);
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.controller->PutPosition(id, RectF(Between(0, 400), Between(0, 220), rect.Width, rect.Height),
                                  POINTER_ID(-1));
    }
    void Resize()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        const RectF rect = Raw(id);
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.controller->PutPosition(
            id, RectF(rect.X, rect.Y, rect.Width * Between(0.3f, 2.5f), rect.Height * Between(0.3f, 2.5f)),
            POINTER_ID(-1));
    }
    void Rotate()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.controller->CNotePageController::PutRotation(id, Between(0, 360), POINTER_ID(-1), nullptr);
    }
    // Flipped through the page, which repaints only the object; often an
    // object just put over it, in the same frame.
    void Mirror()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        if (Pick(2) == 0) {
            CRect over = Object(id)->get_RedrawRect(true, t.Zoom());
            over.InflateRect(4, 4);
            char points[200];
            std::snprintf(points, sizeof points, "%d,%d %d,%d %d,%d", over.left, over.top, over.CenterPoint().x,
                          over.bottom, over.right, over.top);
            CAutoUndoCommand command(t.document.get(), kChange, 0);
            t.Add(t.Polyline(points, 3));
        }
        CAtlArray<ANNOTATION_ID> ids;
        ids.Add(id);
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.controller->MirrorAnnotations(ids, Pick(2) == 0 ? PROPID_FLIPHORIZONTAL : PROPID_FLIPVERTICAL,
                                        POINTER_ID(-1));
    }
    // A colour, transparency or width, as a property panel sets them.
    void Recolour()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        std::unique_ptr<CAnnProp> property(AnyStyle());
        CAtlArray<CAnnProp*> properties;
        properties.Add(property.get());
        ANNOTATION_ID replacement = -1;
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.controller->PutAnnotationProperties(id, properties, &replacement, POINTER_ID(-1));
    }
    // The same set straight on the object, as a layer does, and the repaint
    // of the object it then asks for.
    void Restyle() { Restyle(Any()); }
    void Restyle(ANNOTATION_ID id)
    {
        if (id == -1)
            return;
        std::unique_ptr<CAnnProp> property(AnyStyle());
        CComPtr<IAnnotation4Base> object = Object(id);
        object->PutProperty(*property);
        Refresh(object->get_RedrawRect(true, t.Zoom()));
    }
    CAnnProp* AnyStyle()
    {
        switch (Pick(3)) {
        case 0:
            return new CColorProp(PROPID_LINECOLOR, 0xFF000000u | (rng() & 0xFFFFFFu));
        case 1:
            return new CLongProp(PROPID_TRANSPARENCY, LONG(60 + Pick(196)));
        default:
            return new CLongProp(PROPID_LINETHICKNESS, LONG(3 + Pick(3)));
        }
    }
    // Moved straight on the object frame by frame, as the selection layer
    // drags it, each frame's repaint of where it was and is shown; the drop
    // goes through the controller.
    void Drag()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        CComPtr<IAnnotation4Base> object = Object(id);
        const int frames = 2 + Pick(6);
        for (int i = 0; i < frames && !failed; ++i) {
            const CRect before = object->get_RedrawRect(true, t.Zoom());
            RectF rect = Raw(id);
            rect.X += Between(-14, 14);
            rect.Y += Between(-14, 14);
            object->put_RawPosition(rect);
            Refresh(before);
            Refresh(object->get_RedrawRect(true, t.Zoom()));
            if (Pick(2) == 0)
                t.RepaintAsked();
            else
                t.RepaintAskedAtOnce();
            Check();
        }
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.controller->PutPosition(id, Raw(id), POINTER_ID(-1));
    }
    // Moved far straight on the object and only its new place asked for, as
    // a script may, anywhere or onto the object on top: the view repaints
    // the old place itself. The script runs between frames; one that runs
    // within a frame, asking for nothing, is a Straight step.
    void ScriptMove()
    {
        t.RepaintAsked();
        const std::vector<ANNOTATION_ID> ids = t.OnPage();
        if (ids.empty())
            return;
        const ANNOTATION_ID id = ids[size_t(Pick(int(ids.size())))];
        CComPtr<IAnnotation4Base> object = Object(id);
        CRect before = object->get_RedrawRect(true, t.Zoom());
        const RectF rect = Raw(id);
        RectF place(Between(0, 400), Between(0, 220), rect.Width, rect.Height);
        if (Pick(2) == 0) {
            const RectF top = Raw(ids.back());
            place.X = top.X + Between(0, top.Width / 2);
            place.Y = top.Y + Between(-4, 4);
        }
        object->put_RawPosition(place);
        Refresh(object->get_RedrawRect(true, t.Zoom()));
        t.RepaintAsked();
        before.InflateRect(2, 2);
        t.Repaint(before);
    }
    // Changed straight on the object, as a layer, a script or an add-on may,
    // with no event and no repaint asked: moved, offset, placed as a
    // script's position= places it (anywhere or onto the object on top),
    // turned, resized, a link or a sound put on or taken off. Most often a
    // stroke was just put over where the object was and goes, and the change
    // comes within the same frame, before the stroke's repaint; otherwise the
    // view repaints there itself, where the object goes first.
    void Straight()
    {
        const std::vector<ANNOTATION_ID> ids = t.OnPage();
        if (ids.empty())
            return;
        const ANNOTATION_ID id = ids[size_t(Pick(int(ids.size())))];
        CComPtr<IAnnotation4Base> object = Object(id);
        const RectF raw = Raw(id);
        RectF place(raw.X + Between(-80, 80), raw.Y + Between(-50, 50), raw.Width, raw.Height);
        if (Pick(3) == 0) {
            const RectF top = Raw(ids.back());
            place.X = top.X + Between(0, top.Width / 2);
            place.Y = top.Y + Between(-4, 4);
        }
        const float angle = Between(-60, 60), scale = Between(0.4f, 2.0f);
        CStringProp hadLink(PROPID_LINK), hadSound(PROPID_SOUND);
        object->GetProperty(&hadLink);
        object->GetProperty(&hadSound);
        const int how = Pick(8);
        const auto change = [&](IAnnotation4Base* o, bool onThePage) {
            switch (how) {
            case 0:
                o->put_RawPosition(place);
                break;
            case 1:
                o->OffsetBoundingRect(place.X - raw.X, place.Y - raw.Y);
                break;
            case 2:
                o->put_RawPosition(place.X, place.Y, place.X + raw.Width, place.Y + raw.Height, false);
                if (onThePage)
                    t.model->NoteGeometryChanged(id);
                break;
            case 3:
                o->put_Rotation(angle, nullptr);
                break;
            case 4:
                o->put_RawPosition(RectF(raw.X, raw.Y, raw.Width * scale, raw.Height * scale));
                break;
            case 5:
            case 6:
                o->PutProperty(CStringProp(PROPID_LINK, hadLink.m_value.IsEmpty() ? CAtlString(L"http://example.org/")
                                                                                  : CAtlString()));
                break;
            default:
                o->PutProperty(CStringProp(PROPID_SOUND, hadSound.m_value.IsEmpty() ? CAtlString(L"sound.mp3")
                                                                                    : CAtlString()));
                break;
            }
        };
        // Where it shows before and after, icons and all, found on a copy
        // that is on no page.
        CComPtr<IAnnotation4Base> copy =
            CAnnotationManipulator::CloneAnnotation(object, t.document->GetTempFileManager());
        if (!copy)
            return;
        change(copy, false);
        const int icons = 4 + int(std::ceil(12.0f / t.Zoom()));
        CRect before = object->get_RedrawRect(true, t.Zoom()), after = copy->get_RedrawRect(true, t.Zoom());
        before.InflateRect(icons, icons);
        after.InflateRect(icons, icons);
        const CRect both(std::min(before.left, after.left), std::min(before.top, after.top),
                         std::max(before.right, after.right), std::max(before.bottom, after.bottom));
        if (Pick(4) != 0) {
            // Often on a page the view has just shown whole.
            if (Pick(2) == 0) {
                t.RepaintAsked();
                t.RepaintScreen();
            }
            char points[200];
            std::snprintf(points, sizeof points, "%d,%d %d,%d %d,%d %d,%d", both.left, both.top,
                          both.left + both.Width() / 3, both.bottom, both.left + 2 * both.Width() / 3, both.top,
                          both.right, both.bottom);
            CAutoUndoCommand command(t.document.get(), kChange, 0);
            t.Add(t.Polyline(points, 3 + Pick(3)));
            change(object, true);
            return;
        }
        change(object, true);
        t.Repaint(after);
        const QRegion rest = QRegion(both.left, both.top, both.Width(), both.Height()) -
                             QRegion(after.left, after.top, after.Width(), after.Height());
        for (const QRect& part : rest)
            t.Repaint(CRect(part.left(), part.top(), part.right() + 1, part.bottom() + 1));
    }
    // The window was resized to a new zoom, or the zoom was set, which asks
    // for the whole page: the view repaints what it shows.
    void Zoom()
    {
        const float zooms[] = {1.0f, 2.0f};
        t.SetZoom(zooms[Pick(2)]);
        if (Pick(2) == 0)
            Refresh(CRect(0, 0, 800, 6000));
        t.repaints.clear();
        if (Pick(2) == 0)
            t.RepaintScreen();
        else
            RepaintInBands();
    }
    void Table()
    {
        CComPtr<IAnnotation4Base> table = CreateTableAnnotation(
            boost::shared_ptr<ITempFileManager>(&t.document->folder, [](ITempFileManager*) {}), 1 + Pick(3),
            1 + Pick(3));
        const float x = Between(0, 360), y = Between(0, 200);
        table->put_RawPosition(x, y, x + Between(40, 160), y + Between(30, 90), false);
        CAutoUndoCommand command(t.document.get(), kChange, 0);
        t.Add(table);
    }
    void Group()
    {
        const std::vector<ANNOTATION_ID> ids = t.OnPage();
        if (ids.size() < 2)
            return;
        CAtlArray<ANNOTATION_ID> list, refused;
        list.Add(ids[size_t(Pick(int(ids.size())))]);
        list.Add(ids[ids.size() - 1]);
        if (list[0] == list[1])
            list.RemoveAt(1);
        CAutoUndoCommand command(t.document.get(), tagUNDOREDOTYPE(27), 0);
        ANNOTATION_ID group = -1;
        // Grouping a single object makes no group: any answer is the page's own.
        static_cast<void>(t.controller->DoGroup(list, refused, POINTER_ID(-1), group));
    }
    void Ungroup()
    {
        for (ANNOTATION_ID id : t.OnPage())
            if (Object(id)->GetAnnotationType() == ANNOTATION_COLLECTION) {
                CAtlArray<ANNOTATION_ID> members;
                CAutoUndoCommand command(t.document.get(), tagUNDOREDOTYPE(28), 0);
                EXPECT_EQ(t.controller->UngroupForegroundAnnotation(id, members, POINTER_ID(-1)), S_OK);
                return;
            }
    }
    void Undo() { t.document->GetUndoRedoManager()->Undo(); }
    void Redo() { t.document->GetUndoRedoManager()->Redo(); }
    void ToFront()
    {
        const ANNOTATION_ID id = Any();
        if (id == -1)
            return;
        CAtlArray<ANNOTATION_ID> list;
        list.Add(id);
        t.controller->DoMoveToFront(list);
    }
    // The view repaints by itself (a menu or window over it went away): a
    // small area anywhere or over an object, or all it shows.
    void ViewRepaint()
    {
        const std::vector<ANNOTATION_ID> ids = t.OnPage();
        switch (Pick(5)) {
        case 0:
            t.RepaintScreen();
            return;
        case 1:
            RepaintInBands();
            return;
        case 2:
        case 3:
            if (!ids.empty()) {
                // Most often the object on top, which is the newest.
                const ANNOTATION_ID id = Pick(2) == 0 ? ids.back() : ids[size_t(Pick(int(ids.size())))];
                const CRect over = Object(id)->get_RedrawRect(true, t.Zoom());
                const int x = over.left + Pick(over.Width()), y = over.top + Pick(over.Height());
                t.Repaint(CRect(x, y, x + 2 + Pick(30), y + 2 + Pick(30)));
                return;
            }
            break;
        default:
            break;
        }
        const int x = Pick(440), y = Pick(240);
        t.Repaint(CRect(x, y, x + 2 + Pick(60), y + 2 + Pick(60)));
    }
    // All the view shows, repainted in bands from the top or the left, as a
    // window uncovered or resized is.
    void RepaintInBands()
    {
        const int bands = 2 + Pick(12);
        const int height = int(std::ceil(float(t.screen.height()) / t.Zoom()));
        const int width = int(std::ceil(float(t.screen.width()) / t.Zoom()));
        const bool across = Pick(2) == 0;
        const int step = (across ? height : width) / bands + 1;
        for (int band = 0; band < bands; ++band)
            t.Repaint(across ? CRect(0, band * step, width, (band + 1) * step)
                             : CRect(band * step, 0, (band + 1) * step, height));
    }
    // Another page as full as this one is shown, the view repainting it in
    // bands from the top; the page left keeps its objects and its layers.
    void OtherPage()
    {
        const unsigned count = t.model->GetForegroundAnnotationCount();
        t.controller->ForceGroupableWritingFinish(POINTER_ID(-1));
        t.document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        while (other.model->GetForegroundAnnotationCount() > 0)
            other.controller->RemoveFromForeground(
                ForegroundPaintTest::IdOf(other.model->GetForegroundAnnotationByIndex(0)), -1);
        while (other.model->GetForegroundAnnotationCount() < count) {
            const ANNOTATION_ID id =
                other.controller->AddToMasterList(t.Ink(Between(0, 400), Between(0, 220), Between(4, 100)), true);
            EXPECT_EQ(other.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        }
        other.Show();
        t.repaints.clear();
        RepaintInBands();
    }

    ForegroundPaintTest& t;
    CHiddenPage& other;
    const unsigned seed;
    std::mt19937 rng;
    int step = 0;
    std::string name;
    std::string trail;
    bool failed = false;
};

} // namespace

TEST_F(ForegroundPaintTest, SeededEditingRepaintsShowWhatDrawingEveryObjectShows)
{
    CHiddenPage other(*this);
    for (unsigned seed = 1; seed <= 24; ++seed) {

        while (model->GetForegroundAnnotationCount() > 0)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
        document->GetUndoRedoManager()->EmptyUndoRedoHistory(0);
        SetZoom(1.0f);
        screen.fill(Qt::white);
        RepaintScreen();
        repaints.clear();
        CSeededEditing editing(*this, other, seed);
        if (!editing.Run(120))
            return;
    }
}
