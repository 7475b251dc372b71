// A page for moving, resizing and rotating selected objects: the selection
// layers' page with a host that finds sets by object and hands out a real
// drag-and-drop layer, a controller that turns objects for real, objects
// whose handles behave simply, and bridge components that fire the widget
// reports they were given.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "DragDropLayer.h"
#include "FoliosetNotifier.h"
#include "RectangleSelectionLayer.h"
#include "SelectedAnnotationLayer.h"
#include "SelectionLayersTestSupport.h"
#include "createorvelxmlwriter.h"

// Handles that behave simply: a resize puts the bottom-right corner at the
// point (keeping the ratio when asked, the height following the width, and
// reporting how far the point lies from that corner); a rotation turns the
// object by one degree per unit the point lies right of its centre. It can
// be a widget with a player id and keeps some long settings of its own.
class CHandled : public CSelectable
{
public:
    using CSelectable::CSelectable;

    // Hit bits 0x20 turn the object, 0x10 resize it, and other values are refused. For a box at
    // (100, 100) of 200 by 100 and the point (400, 180), a proportional resize has w = 300 and h =
    // 80. The ratio is 0.5, so the deviation is |80 - 150| = 70 and the box is set to 300 by 150.
    HRESULT PositionHandle(HITTEST hit, float, int x, int y, bool proportional, float* distance,
                           PointF* corner) override
    {
        if (hit.Bits() == 0x20) {
            // The angle is absolute, not added to the present one: with the centre at X 200, a
            // point at X 230 gives 30 degrees however often it is sent.
            SetRotation(float(x) - (m_boundingRect.X + m_boundingRect.Width / 2));
            return S_OK;
        }
        if (hit.Bits() != 0x10)
            return E_INVALIDARG;
        // Noted for resizes alone, since a rotation has already returned, so the list has one
        // entry per resize request.
        keeps.push_back(proportional);
        // A copy, so the arithmetic below keeps using the bounds from before the resize.
        const RectF r = m_boundingRect;
        float w = float(x) - r.X;
        float h = float(y) - r.Y;
        float deviation = 0.0f;
        if (proportional) {
            // A box of no width has no ratio; 0 avoids the division and makes the new height 0.
            const float ratio = r.Width != 0.0f ? r.Height / r.Width : 0.0f;
            deviation = std::fabs(h - w * ratio);
            h = w * ratio;
        }
        if (distance)
            *distance = deviation;
        // The call is given the right and bottom edges, not a width and height. A height of 0 is
        // allowed, as for a flat line, but a point on or left of the left edge, or above the top,
        // leaves the bounds alone and the method still answers S_OK.
        if (w > 0.0f && h >= 0.0f)
            put_RawPosition(r.X, r.Y, r.X + w, r.Y + h, true);
        // Read from the bounds after the resize, so when the resize was skipped the caller gets
        // the old corner and not the point it asked for.
        if (corner)
            *corner = PointF(m_boundingRect.X + m_boundingRect.Width, m_boundingRect.Y + m_boundingRect.Height);
        return S_OK;
    }
    // A link object answers as a link to a test of its parts, but has no
    // link area of its own.
    HITTEST HitTestAnnotationAgainstPoint(PointF p, float zoom, unsigned long long flags, CAtlString& text) override
    {
        // The base class tests the point first. For a link, an answer of 0x2 is swapped for 0x80,
        // and any other answer goes through as it is.
        const HITTEST hit = CSelectable::HitTestAnnotationAgainstPoint(p, zoom, flags, text);
        if (isLink && hit.Bits() == 0x2)
            return HITTEST(0x80);
        return hit;
    }
    RectF get_RedrawRectF(bool) override { return m_boundingRect; }
    // Written as a plain square shape, so that a copy of it is a real shape.
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        // Bounds at (10, 20) of 30 by 40 are written as M10.00 20.00 L40.00 20.00 L40.00 60.00
        // L10.00 60.00 z, clockwise from the top left and closed.
        const RectF& r = m_boundingRect;
        CAtlStringA path;
        path.Format("M%.2f %.2f L%.2f %.2f L%.2f %.2f L%.2f %.2f z", r.X, r.Y, r.X + r.Width, r.Y, r.X + r.Width,
                    r.Y + r.Height, r.X, r.Y + r.Height);
        writer->startElement("path");
        writer->WriteTextAttribute("d", path.GetString());
        writer->WriteTextAttribute("stroke", "#000000");
        return writer->endElement("path");
    }
    // Both handle moves share Step, so zoom and the extra point of the second one have no
    // influence on the result.
    void moveResizeHandleByDistance(PointF& out, PointF distance, float) override { Step(out, distance); }
    void moveResizeHandleByDistanceWhenNeeded(PointF& out, PointF distance, PointF, float) override
    {
        Step(out, distance);
    }
    bool IsResizeAlwayConstrained() override { return alwaysConstrained; }
    // The object's own keep-ratio setting (property 15).
    void SetKeepRatio(bool keep) { m_bResize = keep; }
    HRESULT OnLButtonUp(unsigned, PointF, float) override
    {
        ++ups;
        return S_OK;
    }
    int GetEnhancedFlashID() override { return playerId; }
    void UpdateFlashBitmap() override { ++bitmapUpdates; }
    bool CanInteractiveEdit() const override { return editsContent; }
    // The call is counted whether or not the key is taken; takesKeys just decides the answer.
    bool OnKeyUp(unsigned, unsigned) override
    {
        ++keyUps;
        return takesKeys;
    }
    bool OnKeyDown(unsigned, unsigned, unsigned, unsigned) override
    {
        ++keyDowns;
        return takesKeys;
    }
    // An id that the test has put into settings is answered from there, and the rest go to the
    // base class. The cast is unchecked, so settings may hold only ids whose property is a
    // CLongProp.
    HRESULT GetProperty(CAnnProp* property) override
    {
        auto own = settings.find(property->GetPropertyID());
        if (own == settings.end())
            return CSelectable::GetProperty(property);
        static_cast<CLongProp*>(property)->m_value = own->second;
        return S_OK;
    }
    // Storing updates an entry that exists but never adds one. A test therefore has to seed the id
    // in settings first, or the value goes to the base class.
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        auto own = settings.find(property.GetPropertyID());
        if (own == settings.end())
            return CSelectable::StoreProperty(property);
        own->second = static_cast<const CLongProp&>(property).m_value;
        return S_OK;
    }

    // The proportional flag of each resize request, in call order.
    std::vector<bool> keeps;
    // The distances passed to the two handle moves, in call order.
    std::vector<PointF> steps;
    std::map<PROPERTYID, LONG> settings;
    bool alwaysConstrained = false;
    bool isLink = false;
    bool editsContent = false;
    bool takesKeys = false;
    // Stays at -1 unless a test makes the object a widget by giving it a player id.
    int playerId = -1;
    int ups = 0;
    int bitmapUpdates = 0;
    int keyUps = 0;
    int keyDowns = 0;

private:
    // Works out where the bottom-right corner would go without moving the object: a box at (10,
    // 20) of 30 by 40 and a distance of (5, -2) give (45, 58).
    void Step(PointF& out, PointF distance)
    {
        steps.push_back(distance);
        out = PointF(m_boundingRect.X + m_boundingRect.Width + distance.X,
                     m_boundingRect.Y + m_boundingRect.Height + distance.Y);
    }
};

// The controller turns objects for real (so that undo does too) and counts
// the turns it was asked for.
class CTurningPageController : public CSelectionPageController
{
public:
    using CSelectionPageController::CSelectionPageController;
    // The turn is recorded before it is carried out. The call names CNotePageController directly,
    // so any PutRotation of the class in between is passed over and the object really turns.
    void PutRotation(ANNOTATION_ID id, float angle, const POINTER_ID& pointer, PointF* centre) override
    {
        rotations.push_back({id, angle, pointer});
        CNotePageController::PutRotation(id, angle, pointer, centre);
    }
};

// Questions about sets go to the real controller, while zoom, the drag-and-drop layer and the top
// layer are plain fields that a test can set. Calls with an outside effect are recorded or queued
// for the test to look at.
class CManipulationHost : public CSelectionHost
{
public:
    boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) override
    {
        return controller->GetPageSelectionForAnnotation(id);
    }
    bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) override { return controller->GetSelSet(id, ids); }
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override { return drags; }
    float GetRawZoom() override { return zoom; }
    HRESULT ShowContextMenu(tagCONTEXT_MENU_SETTINGS*, tagPOINT point, ANNOTATION_TYPE, SELECTION_ID) override
    {
        menus.push_back(point);
        return S_OK;
    }
    // Gives null once the layer has been released.
    boost::shared_ptr<CPageLayer> GetTopPageLayer() override { return top.lock(); }
    // Work that does not wait runs after the current contact: here, when
    // the test says so.
    void performOnMainThread(const boost::function<void()>& work, IPerformOnMainThread::WaitUntilDoneFlag,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>&) override
    {
        // The wait flag is ignored, so work that asks to be waited for is also held back until
        // RunQueued.
        queued.push_back(work);
    }
    void RunQueued()
    {
        std::vector<boost::function<void()>> now;
        // The queue is emptied before anything runs. Work that queues more work then adds to the
        // fresh list, which neither disturbs the loop nor runs until the next RunQueued.
        now.swap(queued);
        for (auto& work : now)
            work();
    }
    // Adding and removing share one counter, so it is back at 0 when the calls balance.
    void AddTransparentBackgroundRedrawLock() override { ++redrawLocks; }
    void RemoveTransparentBackgroundRedrawLock() override { --redrawLocks; }

    boost::shared_ptr<CDragDropLayer> drags;
    // Held weakly, so that the host does not keep the layer alive after the fixture has released
    // it in TearDown.
    boost::weak_ptr<CPageLayer> top;
    std::vector<boost::function<void()>> queued;
    float zoom = 1.0f;
    std::vector<tagPOINT> menus;
    int redrawLocks = 0;
};

// Bridge components that keep the widget listeners they are given, so that
// a test can report as a movie would.
template <class Signature>
using ListenerMap = std::map<int, boost::function<Signature>>;

class CFiringWindowControlHost : public CFakeWindowControlHost
{
public:
// Makes an add and remove pair for one report; with onClose the names become addonCloseListener
// and removeonCloseListener. The base class still does its own bookkeeping and hands out the id,
// which is also the key in the map, so both records stay in step.
#define FIRING_LISTENER(Name, Signature, Map)                                                                    \
    int add##Name##Listener(boost::function<Signature> l) override                                               \
    {                                                                                                             \
        const int id = CFakeWindowControlHost::add##Name##Listener(l);                                            \
        Map[id] = l;                                                                                              \
        return id;                                                                                                \
    }                                                                                                             \
    void remove##Name##Listener(int id) override                                                                  \
    {                                                                                                             \
        CFakeWindowControlHost::remove##Name##Listener(id);                                                       \
        Map.erase(id);                                                                                            \
    }
    FIRING_LISTENER(onDragStart, void(int), dragStart)
    FIRING_LISTENER(onDragStop, void(int), dragStop)
    FIRING_LISTENER(onDragResizeStart, void(int), resizeStart)
    FIRING_LISTENER(onDragResizeStop, void(int), resizeStop)
    FIRING_LISTENER(onClose, void(int), close)
    FIRING_LISTENER(onProtected, void(int, int, int, int, int, bool), protect)
#undef FIRING_LISTENER

    template <class Map, class... Args>
    static void Fire(Map& listeners, Args... args)
    {
        // Runs over a copy, because a listener may remove itself or others while it is called, and
        // erasing from the map being walked would break the loop. A listener removed during the
        // round is still called in that round.
        Map now = listeners;
        for (auto& entry : now)
            entry.second(args...);
    }

    ListenerMap<void(int)> dragStart, dragStop, resizeStart, resizeStop, close;
    ListenerMap<void(int, int, int, int, int, bool)> protect;
};

// Keeps the drag-and-drop listeners in the same way, under the ids of the base class, so that a
// test can report a drag from a given player.
class CFiringDragAndDropHost : public CFakeDragAndDropHost
{
public:
    int addDoDragDropListener(boost::function<void(int, CAtlString const, CAtlString const)> l) override
    {
        const int id = CFakeDragAndDropHost::addDoDragDropListener(l);
        drags[id] = l;
        return id;
    }
    void removeDoDragDropListener(int id) override
    {
        CFakeDragAndDropHost::removeDoDragDropListener(id);
        drags.erase(id);
    }
    void Fire(int player)
    {
        // A copy again, for listeners that unregister while they are called. They receive fixed
        // strings, so a test can choose the player but not the content.
        ListenerMap<void(int, CAtlString const, CAtlString const)> now = drags;
        for (auto& entry : now)
            entry.second(player, CAtlString(L"text"), CAtlString(L"data"));
    }
    ListenerMap<void(int, CAtlString const, CAtlString const)> drags;
};

// The layer on that page, with a real drag-and-drop layer beside it and a
// record of the page's object moves, turns and undo records.
class ManipulationFixture : public SelectionLayersFixture
{
protected:
    typedef WhiteboardPage::Contact Contact;

    void SetUp() override
    {
        // Built before the base SetUp runs, so document and model must already exist at this
        // point. Turns() casts to this class without a check and relies on the controller staying
        // of this type.
        controller.reset(new CTurningPageController(document.get(), model));
        SelectionLayersFixture::SetUp();
        document->uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
        document->uiState->SetShowGuides(false);
        // The host gets its document, model and controller before any layer is built on it, since
        // the layers receive its address in their constructors.
        page.document = document;
        page.model = model;
        page.controller = controller;
        page.drags.reset(new CDragDropLayer(tools, document->uiState.get(), &page, NULL_PAGE_LAYER, false));
        next.reset(new CRecordingNextLayer());
        marquees.reset(new CRectangleSelectionLayer(tools, document->uiState.get(), &page, false, NULL_PAGE_LAYER));
        layer.reset(new CSelectedAnnotationLayer(marquees, tools, document->uiState.get(), &page, next, false));
        // The layer gets a bare pointer here while page.drags keeps ownership, so page.drags must
        // not be reset while the layer is in use.
        layer->SetDragDropLayer(page.drags.get());
        page.top = layer;
        CFoliosetNotifier* notifier = document->GetNotifier();
        // Both lists grow together, so moved[i] and movedFrom[i] describe the same move. The new
        // bounds are not kept and have to be read from the object.
        notifier->AnnotationMoved.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, RectF from, RectF, const POINTER_ID&) {
                moved.push_back(id);
                movedFrom.push_back(from);
            },
            ListenerPriority::Normal);
        notifier->AnnotationRotating.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, float angle) { turning.push_back({id, angle}); },
            ListenerPriority::Normal);
        // Sizes are noted without the object's id, so with several objects resizing at once the
        // order is the one clue to which is which.
        notifier->AnnotationResizing.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID, float w, float h) { sizes.push_back(PointF(w, h)); },
            ListenerPriority::Normal);
        notifier->CommandStarting.addEventListener([this](tagUNDOREDOTYPE type) { records.push_back(int(type)); },
                                                   ListenerPriority::Normal);
    }
    // The layer goes first, while the page it works on still exists.
    void TearDown() override
    {
        layer.reset();
        SelectionLayersFixture::TearDown();
    }

    CComPtr<CHandled> PlaceHandled(RectF bounds, ANNOTATION_TYPE type = ANNOTATION_TYPE(3))
    {
        // Attach takes over the reference that the new object starts with and adds none of its
        // own. The returned pointer shares the object with the page, so a test can read its
        // counters after it has left the foreground.
        CComPtr<CHandled> object;
        object.Attach(new CHandled(type, bounds));
        const ANNOTATION_ID id = model->AddToMasterList(AsBase(object), true);
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        return object;
    }
    // Down, Move and Up call the layer directly with a default context, so no layer above it gets
    // a chance to take the contact. A gesture must use the same pointer id throughout.
    HRESULT Down(PointF at, POINTER_ID pointer, uint32_t flags = 0)
    {
        return layer->OnSingleContactDown(CPageLayer::Context(), At(at.X, at.Y, pointer, WhiteboardPage::ContactDown,
                                                                    flags));
    }
    HRESULT Move(PointF at, POINTER_ID pointer, uint32_t flags = 0)
    {
        return layer->OnSingleContactMove(CPageLayer::Context(),
                                          At(at.X, at.Y, pointer, WhiteboardPage::ContactMove, flags));
    }
    HRESULT Up(PointF at, POINTER_ID pointer, uint32_t flags = 0)
    {
        return layer->OnSingleContactUp(CPageLayer::Context(), At(at.X, at.Y, pointer, WhiteboardPage::ContactUp,
                                                                  flags));
    }
    // Returns a bare pointer for comparing with a placed object; it holds no reference.
    IAnnotation4Base* Held(POINTER_ID pointer) { return controller->PointerIDIsManipulating(pointer).p; }
    CTurningPageController& Turns() { return static_cast<CTurningPageController&>(*controller); }
    // How many records undo takes back until the page is as it started.
    int UndoAll()
    {
        // Runs until nothing can be undone, so the count includes records made before the gesture
        // under test. An action meant to be one step gives 1 when it is the sole record.
        int count = 0;
        while (Undo()->CanUndo()) {
            Undo()->Undo();
            ++count;
        }
        return count;
    }
    // Allows 0.001 either way, as bounds that have been through float arithmetic seldom match
    // exactly.
    static void ExpectBounds(const RectF& r, float x, float y, float w, float h)
    {
        EXPECT_NEAR(r.X, x, 1e-3f);
        EXPECT_NEAR(r.Y, y, 1e-3f);
        EXPECT_NEAR(r.Width, w, 1e-3f);
        EXPECT_NEAR(r.Height, h, 1e-3f);
    }

    // A rotation as the notifier announces it. The controller's own list, reached through Turns(),
    // also holds the pointer and records the requests instead.
    struct Turn {
        ANNOTATION_ID id;
        float angle;
    };
    // Declared before the layers, so it is destroyed after them; they were given its address.
    CManipulationHost page;
    boost::shared_ptr<CRecordingNextLayer> next;
    boost::shared_ptr<CRectangleSelectionLayer> marquees;
    boost::shared_ptr<CSelectedAnnotationLayer> layer;
    std::vector<ANNOTATION_ID> moved;
    std::vector<RectF> movedFrom;
    std::vector<Turn> turning;
    std::vector<PointF> sizes;
    // The type of each command as it starts, in order, as a plain int.
    std::vector<int> records;
};
