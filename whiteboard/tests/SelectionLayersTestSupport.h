// A page for the selection layers: the real document, page model, editing
// controller and selection sets of the creation layer's tests; a tool
// manager that gives each pointer its input (the mouse, pens and fingers)
// and tool; objects with handles where a selection frame has them, some of
// which take input themselves like a ruler or a Flash movie; a context that
// records what is drawn; and fake Flash-bridge components in the registry.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <QBrush>
#include <gtest/gtest.h>
#include <QColor>

#include "../../Source/Libraries/libFoliosetDocument/tests/DocumentTestSupport.h"
#include "../../Source/Libraries/libFoliosetDocument/tests/NullToolManager.h"
#include "CreationLayerTestSupport.h"
#include "GenPtr.h"
#include "IAnnotation3D.h"
#include "IDragAndDropHostComponent.h"
#include "IWindowControlHostComponent.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "ServiceBroker.h"

// Pointers of the tests: the mouse, two pens of one board and a finger.
const POINTER_ID kMouse = 0;
// GetInputID sorts pointers by these numbers: 5 and 6 become pens, 7 a finger. A test that uses
// another number gets the base interface's answer.
const POINTER_ID kPen = 5;
const POINTER_ID kPen2 = 6;
const POINTER_ID kFinger = 7;

// The low byte holds the pointer and the next byte the input type: pointer 5 as type 2 gives
// 0x205, pointer 7 as type 1 gives 0x107. The mask keeps a pointer above 255, or a negative one,
// from running into the type's byte.
inline INPUT_ID InputOf(POINTER_ID pointer, int type)
{
    return static_cast<INPUT_ID>((static_cast<uint32_t>(pointer) & 0xFFu) | (static_cast<uint32_t>(type) << 8));
}

// Pens are input type 2, fingers type 1, the mouse 0; tools per pointer.
class CSelectionToolManager : public CNullToolManager
{
public:
    TOOL GetCurrentTool(POINTER_ID pointer) override
    {
        // Looked up with find, as operator[] would add an entry for each pointer asked about. A
        // pointer without an entry holds the selection tool.
        auto found = tools.find(pointer);
        return found == tools.end() ? TOOL_SELECTION : found->second;
    }
    TOOL GetCursorTool() override { return cursorTool; }
    INPUT_ID GetInputID(POINTER_ID pointer) override
    {
        if (pointer == kFinger)
            return InputOf(pointer, 1);
        if (pointer == kPen || pointer == kPen2)
            return InputOf(pointer, 2);
        // The qualified call goes straight to the interface's own body and passes over whatever
        // the direct base class does.
        return IToolManager::GetInputID(pointer);
    }
    // A last pointer of -1 stands for no event yet: both results are then -1 and the answer is
    // false. With lastPointer 5 the caller gets pointer 5, input 0x205 and true.
    bool GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input) override
    {
        pointer = lastPointer;
        input = lastPointer == -1 ? -1 : GetInputID(lastPointer);
        return lastPointer != -1;
    }
    INPUT_ID GetLastMouseEventInputID() override { return lastPointer; }

    std::map<POINTER_ID, TOOL> tools;
    TOOL cursorTool = TOOL_SELECTION;
    POINTER_ID lastPointer = -1;
};

// A drawn selection frame.
struct DrawnFrame {
    // The handle mask exactly as the caller passed it, not checked against the handles the object
    // answers for in its hit test.
    unsigned long long handles;
    uint32_t colour;
    bool active;
    // Tells a frame drawn through the overload without a colour from one drawn in an explicit
    // colour of 0, since `colour` is 0 in both.
    bool defaultColour;
};

// A page object with a body and, where a selection frame puts them, a menu
// button above the right corner, a rotate handle above the middle and a
// resize handle below the right corner; each is hit only when the flags ask
// for it. It can take input like a measuring tool (its unit switch is the
// top-left 10 x 10 corner, which flips its metric flag 117) and answer the
// Flash interface.
class CSelectable : public CPageObject, public IAnnotation4ActiveContent
{
public:
    CSelectable(ANNOTATION_TYPE type, RectF bounds) : CPageObject(type, bounds) {}

    // The active-content interface is given out only while `interactive` is set. The flag is read
    // at each query, so a test can switch it after the object is placed; pointers handed out
    // earlier keep working.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4ActiveContent && interactive) {
            *out = static_cast<IAnnotation4ActiveContent*>(this);
            // The caller owns the pointer it gets and releases it, so the count goes up before it
            // is handed over.
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, out);
    }
    // Both bases reach the one count of CPageObject, so a reference taken through either interface
    // keeps the same object alive and may be released through the other.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }

    // The order decides the answer: a scripted hit, then the handles, then a miss outside the
    // body, then the working area, the movie and the body. For bounds (100, 100, 50, 40) the menu
    // button is centred on (156, 94), the rotate handle on (125, 80) and the resize handle on
    // (156, 146). These points lie outside the bounds, so testing the body first would turn each
    // of them into a miss.
    HITTEST HitTestAnnotationAgainstPoint(PointF p, float zoom, unsigned long long flags, CAtlString& text) override
    {
        // A non-zero scripted hit hands the whole question to the base class; the bounds and the
        // flags below then play no part here.
        if (scriptedHit != 0)
            return CPageObject::HitTestAnnotationAgainstPoint(p, zoom, flags, text);
        const RectF& r = m_boundingRect;
        // A handle is a square reaching 4 units each way, edges included: one centred on x 156 is
        // hit from 152 to 160. The zoom does not change its size.
        auto near = [&](float x, float y) { return std::fabs(p.X - x) <= 4 && std::fabs(p.Y - y) <= 4; };
        if ((flags & 0x40) && near(r.X + r.Width + 6, r.Y - 6))
            return HITTEST(0x40);
        if ((flags & 0x20) && near(r.X + r.Width / 2, r.Y - 20))
            return HITTEST(0x20);
        if ((flags & 0x10) && near(r.X + r.Width + 6, r.Y + r.Height + 6))
            return HITTEST(0x10);
        // All four edges count as inside, so a point exactly on the right or bottom edge still
        // finds the body.
        const bool inside = p.X >= r.X && p.X <= r.X + r.Width && p.Y >= r.Y && p.Y <= r.Y + r.Height;
        if (!inside)
            return HITTEST(0x1);
        // Comes before the movie, so an object that is both answers 0x200 when the flags ask for
        // both. Without `interactive`, `workingArea` alone has no effect.
        if (interactive && workingArea && (flags & 0x200))
            return HITTEST(0x200);
        if (offersMovie && (flags & 0x400))
            return HITTEST(0x400);
        // Any test of parts finds the body; a link test alone finds no link.
        return HITTEST((flags & ~0x80ULL) != 0 ? 0x2 : 0x1);
    }
    // The rectangle has no margin for the handles, which stand outside it, and ignores both
    // arguments. Coordinates are cut towards zero after the sum: X 10.6 with width 20 gives 10 to
    // 30.
    CRect get_RedrawRect(bool, float) override
    {
        const RectF& r = m_boundingRect;
        return CRect(int(r.X), int(r.Y), int(r.X + r.Width), int(r.Y + r.Height));
    }
    // Nothing is painted; the call is only noted in `frames`, in the order of drawing, and a
    // repeated draw adds another entry.
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr&, float, unsigned long long handles,
                                         bool active) override
    {
        frames.push_back({handles, 0, active, true});
        return S_OK;
    }
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr&, float, unsigned long long handles, bool active,
                                         Color colour) override
    {
        frames.push_back({handles, colour.GetValue(), active, false});
        return S_OK;
    }
    // While the object is interactive, property 117 is answered from `metric` and the base class
    // is not asked. Otherwise it goes to the base like any other property.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->GetPropertyID() == 117 && interactive) {
            // Makes only the read fail; StoreProperty still accepts the value, and a press still
            // flips it.
            if (failUnitRead)
                return E_FAIL;
            // The cast is unchecked, so whoever asks for property 117 must pass a CLongProp.
            static_cast<CLongProp*>(property)->m_value = metric;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
    // The counterpart of GetProperty, under the same condition. The value stays in `metric` and
    // does not reach the base class's store, so switching `interactive` off hides it from both
    // methods.
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.GetPropertyID() == 117 && interactive) {
            metric = static_cast<const CLongProp&>(property).m_value;
            return S_OK;
        }
        return CPageObject::StoreProperty(property);
    }
    // Counts the requests for a new GUID and still lets the base class make one, so the object's
    // identity really changes.
    HRESULT GenerateGUID() override
    {
        ++newGuids;
        return CPageObject::GenerateGUID();
    }
    // Null until a test sets `toInject`. The returned smart pointer holds a reference of its own,
    // and the field keeps its object for later calls.
    CComPtr<IAnnotation4Base> GetInjectionAnnotation(SDGraphicsContextPtr) override { return toInject; }
    bool IsDisguised() const override { return disguised; }
    void SetDisguised(bool value) override { disguised = value; }

    // IAnnotation4ActiveContent
    HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF point, unsigned, float, CURSORACTION&,
                          tagINTERACTION_TYPE& type) override
    {
        // Counted before the refusal below, so `fullDowns` includes presses that the object turned
        // down.
        ++fullDowns;
        // S_FALSE passes the SUCCEEDED test, so a caller can notice the refusal only by comparing
        // with S_OK. The interaction type is left as the caller set it.
        if (refuses)
            return S_FALSE;
        const RectF& r = m_boundingRect;
        // The limits are included: with bounds starting at (100, 100), a press at (110, 110)
        // switches the unit, while one at (111, 105) reports `interaction` instead.
        if (point.X <= r.X + 10 && point.Y <= r.Y + 10) {
            // Written straight to the field, so no property change passes through StoreProperty.
            // Any non-zero value goes back to 0.
            metric = metric == 0 ? 1 : 0;
            type = tagINTERACTION_TYPE(6);
        } else {
            type = interaction;
        }
        return S_OK;
    }
    // Counted apart from the fuller overload, so a test can tell which of the two ways a press
    // came in. It neither refuses nor switches the unit.
    HRESULT OnLButtonDown(unsigned, PointF, float) override
    {
        ++simpleDowns;
        return S_OK;
    }
    HRESULT OnMouseMove(unsigned, PointF, float) override
    {
        ++moves;
        return S_OK;
    }
    // Answers with the flag as it stands, so false unless a test sets it, and counts the question
    // either way.
    bool SetCursor(tagPOINT, float) override
    {
        ++cursorAsks;
        return declinesCursor;
    }

    // IFlashAnnotation
    void OnActivate(bool active, PointF, float) override { activations += active ? 1 : 0; }
    void DoSaveData() override { ++saves; }

    RectF Bounds() const { return m_boundingRect; }

    // Opens three things together: the active-content interface, property 117 and the working-area
    // hit.
    bool interactive = false;
    bool workingArea = false;
    bool refuses = false;
    bool failUnitRead = false;
    bool declinesCursor = false;
    bool disguised = false;
    // The type reported for an accepted press outside the unit corner.
    tagINTERACTION_TYPE interaction = INTERACTION_TYPE_NONE;
    LONG metric = 0;
    CComPtr<IAnnotation4Base> toInject;
    // Grows with each drawn frame and is not emptied here; a test that looks at a later drawing
    // clears it first or counts from the old size.
    std::vector<DrawnFrame> frames;
    int fullDowns = 0;
    int simpleDowns = 0;
    int moves = 0;
    int cursorAsks = 0;
    int activations = 0;
    int saves = 0;
    int newGuids = 0;
};

inline CComPtr<CSelectable> MakeSelectable(ANNOTATION_TYPE type, RectF bounds)
{
    CComPtr<CSelectable> object;
    // Attach takes over the reference the new object starts with. Plain assignment would add a
    // second one that nobody releases.
    object.Attach(new CSelectable(type, bounds));
    return object;
}

// The host of the selection layers' page.
class CSelectionHost : public CCreationHost
{
public:
    CSelectionHost() : selecting(new MultiUserSelectingMap()) {}
    // With `noSelection` set, a pointer's own lookup gives null, while the lookups by set and for
    // all users still answer. A test can so reach the layers' path for a pointer without a
    // selection.
    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) override
    {
        if (noSelection)
            return {};
        return CCreationHost::GetSelPtr(pointer);
    }
    // Uses the controller, so the host must have been given one first; the page fixture does that
    // in SetUp.
    boost::shared_ptr<INotePageSelection> GetSelPtrForSet(SELECTION_ID set) override
    {
        return controller->GetPageSelectionForSet(set);
    }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override
    {
        return controller->GetAllUsersPageSelection();
    }
    boost::shared_ptr<MultiUserSelectingMap> getMultiUserIsSelecting() override { return selecting; }
    void setMultiUserIsSelecting(POINTER_ID pointer, bool value) override { selecting->SetAt(pointer, value); }
    bool IsInDualWriteMode() override { return dualWrite; }
    bool HasFocus() override { return focus; }
    // Points at the host's own array: a test fills `dragged` directly, and the caller must not
    // delete it or keep it longer than the host.
    CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations() override { return &dragged; }
    // Succeeds even when no text is being checked; the id is then -1, so a caller has to look at
    // the id and not at the result alone.
    HRESULT GetIDOfTextAnnotationBeingSpellingChecked(ANNOTATION_ID& id) override
    {
        id = spellChecked;
        return S_OK;
    }

    // Shared with whoever asks for it, so a change through setMultiUserIsSelecting shows at once
    // in a map obtained earlier.
    boost::shared_ptr<MultiUserSelectingMap> selecting;
    CAtlArray<ANNOTATION_ID> dragged;
    bool noSelection = false;
    bool dualWrite = false;
    bool focus = true;
    ANNOTATION_ID spellChecked = -1;
};

// A context without a painter that keeps the rectangles filled and outlined.
class CMarqueeRecordingContext : public SDGraphicsContext
{
public:
    struct Shape {
        std::string kind;
        uint32_t colour;
        RectF rect;
    };
    using SDGraphicsContext::DrawRectangle;
    using SDGraphicsContext::FillRectangle;
    // Records the call and paints nothing. The colour is in Qt's 0xAARRGGBB form, so opaque red is
    // 0xFFFF0000. A missing brush is recorded as 0, which a fully transparent black gives as well.
    HRESULT FillRectangle(SDBrush const* brush, float x, float y, float width, float height) override
    {
        const uint32_t colour = brush && brush->GetRawBrush() ? brush->GetRawBrush()->color().rgba() : 0u;
        shapes.push_back({"fill", colour, RectF(x, y, width, height)});
        return S_OK;
    }
    HRESULT DrawRectangle(SDPen const* pen, float x, float y, float width, float height) override
    {
        shapes.push_back({"outline", pen ? pen->GetColor().GetValue() : 0u, RectF(x, y, width, height)});
        return S_OK;
    }
    std::vector<Shape> shapes;
};

// A recording of the listeners a bridge component was given and lost.
struct ListenerLog {
    // One counter serves the events of a component together, so an id is not repeated between two
    // events until Reset.
    int next = 0;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    // The name is stored with the id it is given: the first Add("onMove") records "onMove 0" and
    // returns 0. Remove writes the same form, so an unsubscription with the right id leaves equal
    // entries in both lists.
    int Add(const std::string& name)
    {
        added.push_back(name + " " + std::to_string(next));
        return next++;
    }
    void Remove(const std::string& name, int id) { removed.push_back(name + " " + std::to_string(id)); }
    // Replaces the whole log, counter included, so numbering starts at 0 again and ids from before
    // the reset can come up a second time.
    void Reset() { *this = ListenerLog(); }
};

// Writes the four listener methods of one event. For onMove it makes addonMoveListener,
// removeonMoveListener, blockonMove and unblockonMove, and logs under "onMove". The given function
// is dropped, so a fake cannot raise an event; it only shows who subscribed. The class that uses
// the macro needs a member called `log`.
#define FAKE_BRIDGE_EVENT(Name, Signature)                                                                       \
    int add##Name##Listener(boost::function<Signature>) override { return log.Add(#Name); }                      \
    void remove##Name##Listener(int id) override { log.Remove(#Name, id); }                                      \
    void block##Name(int) override {}                                                                             \
    void unblock##Name(int) override {}

// Stands in for the drag-and-drop bridge: calls made to it do nothing, and only adding and
// removing listeners leaves a trace, in `log`.
class CFakeDragAndDropHost : public IDragAndDropHostComponent
{
public:
    CFakeDragAndDropHost()
    {
        AddGenericInterface();
        // The component names the interface it offers together with its GUID, so the registration
        // must come after construction, when both are known.
        AddSupportedInterface(CAtlString(L"IDragAndDropHostComponent"), CAtlString(DRAG_AND_DROP_HOST_GUID));
    }
    void OnSubscribe(int, CAtlString) override {}
    void OnUnsubscribe(int, CAtlString) override {}
    void DragDropEnter(int, CAtlString, CAtlString) override {}
    void DragDropDrop(int, CAtlString, CAtlString) override {}
    void DragDropLeave(int) override {}
    void DragDropOver(int, int, int) override {}
    FAKE_BRIDGE_EVENT(OnSubscribe, void(int, CAtlString const))
    FAKE_BRIDGE_EVENT(OnUnsubscribe, void(int, CAtlString const))
    FAKE_BRIDGE_EVENT(DoDragDrop, void(int, CAtlString const, CAtlString const))
    FAKE_BRIDGE_EVENT(DoDragScreenSnapper, void(int, tagRECT))
    FAKE_BRIDGE_EVENT(SupportedType, void(int, CAtlString const))

    ListenerLog log;
};

class CFakeWindowControlHost : public IWindowControlHostComponent
{
public:
    CFakeWindowControlHost()
    {
        AddGenericInterface();
        AddSupportedInterface(CAtlString(L"IWindowControlHostComponent"), CAtlString(WINDOW_CONTROL_HOST_GUID));
    }
    void OnSubscribe(int, CAtlString) override {}
    void OnUnsubscribe(int, CAtlString) override {}
    void sendDesktopBounds(int, RectF, RectF) override {}
    void sendZoomRatio(int, float) override {}
    void onEnter(int) override {}
    void onLeave(int) override {}
    void onSelected(int) override {}
    void onUnselected(int) override {}
    FAKE_BRIDGE_EVENT(OnSubscribe, void(int, CAtlString const))
    FAKE_BRIDGE_EVENT(OnUnsubscribe, void(int, CAtlString const))
    FAKE_BRIDGE_EVENT(onMove, void(int, int, int))
    FAKE_BRIDGE_EVENT(onDragStart, void(int))
    FAKE_BRIDGE_EVENT(onDragStop, void(int))
    FAKE_BRIDGE_EVENT(onSetSize, void(int, int, int))
    FAKE_BRIDGE_EVENT(onDragResizeStart, void(int))
    FAKE_BRIDGE_EVENT(onDragResizeStop, void(int))
    FAKE_BRIDGE_EVENT(showTitleBar, void(int, bool))
    FAKE_BRIDGE_EVENT(setTitle, void(int, CAtlString const))
    FAKE_BRIDGE_EVENT(showOptions, void(int, bool))
    FAKE_BRIDGE_EVENT(showBorder, void(int, bool))
    FAKE_BRIDGE_EVENT(onClose, void(int))
    FAKE_BRIDGE_EVENT(onMinimize, void(int))
    FAKE_BRIDGE_EVENT(onMaximize, void(int))
    FAKE_BRIDGE_EVENT(onActivate, void(int))
    FAKE_BRIDGE_EVENT(onDeactivate, void(int))
    FAKE_BRIDGE_EVENT(onNormal, void(int))
    FAKE_BRIDGE_EVENT(getDesktopBounds, void(int))
    FAKE_BRIDGE_EVENT(getZoomRatio, void(int))
    FAKE_BRIDGE_EVENT(onFullScreen, void(int, bool))
    FAKE_BRIDGE_EVENT(iconify, void(int, bool))
    FAKE_BRIDGE_EVENT(onTransparent, void(int, bool, bool))
    FAKE_BRIDGE_EVENT(onTransparentColor, void(int, int, int, int, bool))
    FAKE_BRIDGE_EVENT(onProtected, void(int, int, int, int, int, bool))
    FAKE_BRIDGE_EVENT(setScaleModeToNoScale, void(int, bool))

    ListenerLog log;
};

#undef FAKE_BRIDGE_EVENT

// The registry keeps its components for the whole process: one of each
// fake, registered again by each test that uses it (a later registration
// replaces any other) and emptied of its records.
inline CFakeDragAndDropHost& RegisteredDragAndDropHost()
{
    // Static, so the address handed to the registry stays valid after the test that registered it
    // has ended.
    static CFakeDragAndDropHost host;
    ServiceBroker::GetInstance()->registerComponent(&host);
    // Emptied after the registration, so anything logged while registering is dropped too and the
    // test starts from listener id 0.
    host.log.Reset();
    return host;
}

inline CFakeWindowControlHost& RegisteredWindowControlHost()
{
    static CFakeWindowControlHost host;
    ServiceBroker::GetInstance()->registerComponent(&host);
    host.log.Reset();
    return host;
}

// The creation layer's controller, but property changes are carried out.
class CSelectionPageController : public CCreationPageController
{
public:
    using CCreationPageController::CCreationPageController;
    // Names CNotePageController and so passes over the direct base class's own version.
    HRESULT PutAnnotationProperties(ANNOTATION_ID id, CAtlArray<CAnnProp*>& properties, ANNOTATION_ID* replacement,
                                    const POINTER_ID& pointer) override
    {
        return CNotePageController::PutAnnotationProperties(id, properties, replacement, pointer);
    }
};

// The page, its host and the global tool manager the layers read; objects
// are placed on the page and selected per pointer. The foreground's page
// shares it with its own tools, folder, host and buttoned objects, so those
// and the object Place makes are parameters.
template <class Tools, class Document, class Host, class Object>
class SelectionPageFixture : public ::testing::Test
{
protected:
    typedef WhiteboardPage::Contact Contact;

    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        RegisterBuiltInAnnotationKinds();
        // Kept before the global is replaced, as TearDown puts it back; otherwise the next test
        // would go on with this one's tools and pointers.
        previousTools = pGlobalToolManager;
        pGlobalToolManager = tools;
        document->pages->controller = controller;
        // Snapping is off, so that positions in a test follow from the contacts alone.
        document->uiState->SetSnap(false);
        host.document = document;
        host.model = model;
        host.controller = controller;
        CFoliosetNotifier* notifier = document->GetNotifier();
        // The listener holds `this` and is not removed, so the document's notifier must not send
        // after the fixture is gone. It takes repaints of whatever page, in the order they come.
        notifier->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT r) { repaints.push_back(CRect(r)); },
                                                 ListenerPriority::Normal);
    }
    void TearDown() override { pGlobalToolManager = previousTools; }

    // Takes the made object and puts it on top of the page's foreground.
    template <class T>
    CComPtr<T> PlaceAs(T* made)
    {
        CComPtr<T> object;
        object.Attach(made);
        // The master list gives the object its id, and the foreground is then told that id, so the
        // two calls cannot change places. The expectation reports a failed insertion but still
        // returns the object.
        const ANNOTATION_ID id = model->AddToMasterList(AsBase(object), true);
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        return object;
    }
    CComPtr<Object> Place(RectF bounds, ANNOTATION_TYPE type = ANNOTATION_TYPE(3))
    {
        // Object needs a constructor taking a type and bounds, whichever class the fixture is made
        // for.
        return PlaceAs(new Object(type, bounds));
    }
    static ANNOTATION_ID IdOf(IAnnotation4Base* object) { return PageObjects::IdOf(object); }
    static ANNOTATION_ID IdOf(CSelectable* object) { return PageObjects::IdOf(AsBase(object)); }
    void SetLong(CSelectable* object, PROPERTYID property, LONG value)
    {
        object->PutProperty(CLongProp(property, value));
    }
    // The objects become one selection set of the pointer.
    void Select(POINTER_ID pointer, std::vector<CSelectable*> objects)
    {
        // The ids are gathered first and handed over in one call; a call for each object would not
        // make them one set.
        CAtlArray<ANNOTATION_ID> ids;
        for (CSelectable* object : objects)
            ids.Add(IdOf(object));
        // AddSelection is called on the concrete class. The cast is to a reference, so a selection
        // of another class throws std::bad_cast instead of giving null.
        dynamic_cast<CNotePageSelection&>(*controller->GetPageSelection(pointer)).AddSelection(ids, -1, false);
    }
    bool SelectedBy(POINTER_ID pointer, CSelectable* object)
    {
        return controller->GetPageSelection(pointer)->IsSelected(IdOf(object));
    }
    // True whichever pointer selected the object, whereas SelectedBy asks about one pointer only.
    bool Selected(CSelectable* object) { return controller->GetAllUsersPageSelection()->IsSelected(IdOf(object)); }
    static Contact At(float x, float y, POINTER_ID pointer, WhiteboardPage::ContactState state, uint32_t flags = 0)
    {
        // The order differs from this helper's own: the flags come fourth and the state last.
        return Contact(x, y, pointer, flags, 0, state);
    }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }

    boost::shared_ptr<Tools> tools{new Tools()};
    boost::shared_ptr<IToolManager> previousTools;
    // Members are initialised in the order they are declared: the model takes the document's
    // address, and the controller takes both. Moving the document below them would hand over a
    // pointer not yet set.
    boost::shared_ptr<Document> document{new Document()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CSelectionPageController> controller{new CSelectionPageController(document.get(), model)};
    Host host;
    std::vector<CRect> repaints;
};

class SelectionLayersFixture
    : public SelectionPageFixture<CSelectionToolManager, CCreationDocument, CSelectionHost, CSelectable>
{
protected:
    INPUT_ID OwnerInput(CSelectable* object) { return controller->FindSelectionInputID(IdOf(object)); }
};
