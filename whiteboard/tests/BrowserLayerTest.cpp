// The browser layer: pointer, keyboard, wheel, cursor and gesture input
// reaching web-page objects, the keyboard focus, the move-point filter and
// drags out of a web page.
#include <gtest/gtest.h>

#include "BrowserLayer.h"
#include "WidgetBridgeTestSupport.h"

using namespace bridgefakes;
using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

const WhiteboardPage::ContactState kHover = WhiteboardPage::ContactHover;
const WhiteboardPage::ContactState kDown = WhiteboardPage::ContactDown;
const WhiteboardPage::ContactState kMove = WhiteboardPage::ContactMove;
const WhiteboardPage::ContactState kUp = WhiteboardPage::ContactUp;

Contact At(float x, float y, POINTER_ID pointer, WhiteboardPage::ContactState state, uint32_t time = 0)
{
    return Contact(x, y, pointer, 0, time, state);
}

// The home address the controller was given.
class CHomeController : public CCreationPageController
{
public:
    using CCreationPageController::CCreationPageController;
    HRESULT PutAnnotationProperties(ANNOTATION_ID id, CAtlArray<CAnnProp*>& properties, ANNOTATION_ID* newId,
                                    const POINTER_ID& pointer) override
    {
        for (size_t i = 0; i < properties.GetCount(); ++i) {
            if (CStringProp* text = dynamic_cast<CStringProp*>(properties[i]))
                homes.push_back(std::to_string(text->GetPropertyID()) + " " + Narrow(text->m_value));
        }
        return CCreationPageController::PutAnnotationProperties(id, properties, newId, pointer);
    }
    std::vector<std::string> homes;
};

class BrowserLayerTest : public BridgePageFixture
{
protected:
    BrowserLayerTest()
    {
        layer.reset(new CBrowserLayer(tools, document->uiState.get(), &host, below));
        host.top = below;
        browser = Placed(new CBrowserObject(RectF(100, 100, 400, 300)));
        browser->view = view;
    }

    HRESULT Send(std::initializer_list<Contact> contacts)
    {
        ContactList list;
        for (const Contact& contact : contacts)
            list.Add(contact);
        return layer->OnMultiPointContact(CPageLayer::Context(), list);
    }
    // A press and release with the selection tool inside the browsing area.
    void Focus()
    {
        Send({At(200, 200, 0, kDown, 10)});
        Send({At(200, 200, 0, kUp, 20)});
        view->calls.clear();
        browser->calls.clear();
        browser->lists.clear();
    }

    boost::shared_ptr<CBrowserLayer> layer;
    CComPtr<CBrowserObject> browser;
    boost::shared_ptr<CBrowserView> view{new CBrowserView()};
};

TEST_F(BrowserLayerTest, AMovePointIsDroppedOnlyWhenItIsBothRecentAndNear)
{
    struct Case {
        float x, y;
        uint32_t time;
        bool dropped;
    } cases[] = {
        {105.9f, 100.2f, 5500, true},  // |dx| 5 + |dy| 0 within a second
        {106.0f, 100.0f, 5500, false}, // 6 units
        {105.9f, 100.2f, 6000, false}, // a second later
        {94.1f, 99.1f, 5999, true},    // 5 + 0 backwards
    };
    for (const Case& c : cases) {
        layer->UpdateLastPoint(At(100, 100, 3, kDown, 5000));
        EXPECT_EQ(layer->ShouldFilterPoint(At(c.x, c.y, 3, kMove, c.time)), c.dropped) << c.x << "," << c.y << " @" << c.time;
    }
    // A pointer never seen before was last at (0, 0) at time 0.
    EXPECT_TRUE(layer->ShouldFilterPoint(At(3, 2, 9, kMove, 999)));
    EXPECT_FALSE(layer->ShouldFilterPoint(At(3, 2, 11, kMove, 1000)));
    EXPECT_EQ(layer->EstimateDistanceMoved(12, PointF(-2.9f, 4.9f)), 6);
}

TEST_F(BrowserLayerTest, APressInTheBrowsingAreaReachesTheBrowserTakesTheFocusAndFilteredMovesAreConsumed)
{
    EXPECT_EQ(Send({At(200, 200, 0, kDown, 10)}), S_OK);
    ASSERT_EQ(browser->lists.size(), 1u);
    ASSERT_EQ(browser->lists[0].size(), 1u);
    EXPECT_EQ(browser->lists[0][0].state, 1);
    EXPECT_EQ(browser->lists[0][0].x, 200.0f);
    EXPECT_EQ(browser->calls, (std::vector<std::string>{"down (200,200)", "move (200,200)"}));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"focus"}));
    EXPECT_TRUE(layer->HasFocus());
    EXPECT_EQ(layer->GetActiveBrowserDelegate(), view);

    // Near and recent: never seen by the browser, and taken from the chain.
    EXPECT_EQ(Send({At(203, 201, 0, kMove, 20)}), S_OK);
    EXPECT_EQ(Send({At(230, 200, 0, kMove, 30)}), S_OK);
    std::vector<float> movesSeen;
    for (const AnnotationContactList& list : browser->lists) {
        for (const AnnotationContact& contact : list) {
            if (contact.state == 2)
                movesSeen.push_back(contact.x);
        }
    }
    EXPECT_EQ(movesSeen, (std::vector<float>{230.0f}));
    EXPECT_TRUE(below->lists.empty());
}

TEST_F(BrowserLayerTest, ThePrimaryFingerIsPointerZeroAndTheMouseTakesItsId)
{
    Send({At(200, 200, 5, kDown, 10)});
    Send({At(300, 250, 7, kDown, 20)});
    Send({At(320, 260, 0, kHover, 30)});
    ASSERT_EQ(browser->lists.size(), 3u);
    EXPECT_EQ(browser->lists[0][0].pointerId, 0);
    EXPECT_EQ(browser->lists[1][0].pointerId, 7);
    EXPECT_EQ(browser->lists[2][0].pointerId, 5);
    EXPECT_EQ(layer->GetPrimaryPointer(), 5);
    // Only the primary pointer is routed: the second finger goes on below.
    ASSERT_EQ(below->lists.size(), 2u);
    EXPECT_EQ(below->lists[0][0].pointerId, 7);

    Send({At(200, 200, 5, kUp, 40)});
    EXPECT_EQ(layer->GetPrimaryPointer(), -1);
}

TEST_F(BrowserLayerTest, WithADrawingToolInputGoesBelowUntouchedAndTheBrowserLosesTheFocus)
{
    Focus();
    tools->current = TOOL(1);
    EXPECT_EQ(Send({At(200, 200, 0, kDown, 100)}), S_OK);
    ASSERT_EQ(below->lists.size(), 1u);
    EXPECT_EQ(below->lists[0][0].x, 200.0f);
    EXPECT_TRUE(browser->lists.empty());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"blur"}));
    EXPECT_FALSE(layer->HasFocus());
}

TEST_F(BrowserLayerTest, APressOnTheEmptyPageTakesTheFocusAwayButKeepsTheActiveBrowser)
{
    Focus();
    Send({At(700, 700, 0, kDown, 100)});
    EXPECT_EQ(view->calls, (std::vector<std::string>{"blur"}));
    EXPECT_FALSE(layer->HasFocus());
    EXPECT_EQ(layer->GetActiveBrowserDelegate(), view);
    ASSERT_EQ(below->lists.size(), 1u);
    EXPECT_TRUE(browser->lists.empty());
}

TEST_F(BrowserLayerTest, TypingIntoAFocusedBrowserNeverReachesThePage)
{
    const tagPOINT point = {200, 200};
    EXPECT_EQ(layer->OnChar('a', 0), S_OK);
    EXPECT_EQ(layer->CreateFromChar(point, 'a', 0), S_OK);
    EXPECT_EQ(below->events, (std::vector<std::string>{"char 97", "create 97"}));

    Focus();
    below->events.clear();
    EXPECT_EQ(layer->OnChar('b', 0), S_OK);
    EXPECT_EQ(layer->OnKeyDown(13, 1, 0, 0), S_OK);
    EXPECT_EQ(layer->OnKeyUp(13, 0), S_OK);
    EXPECT_EQ(layer->CreateFromChar(point, 'b', 0), S_OK);
    EXPECT_TRUE(below->events.empty());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"char 98", "key down 13", "key up 13"}));
}

TEST_F(BrowserLayerTest, TheCursorFollowsThePartOfTheBrowserUnderThePoint)
{
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    Focus(); // the browsing area asks the active browser's view
    struct Case {
        unsigned long long hit;
        PFCURSOR cursor;
    } cases[] = {
        {(0x2000ULL << 32) | 0x200, 4}, // a control-bar button
        {0x1000ULL << 32, 0},           // the address field
        {0x200, 7},                     // the browsing area: the view's cursor
        {0x2, 14},                      // the frame
        {0x40, 0},                      // anything else
    };
    for (const Case& c : cases) {
        browser->hit = c.hit;
        services->cursors.clear();
        EXPECT_EQ(layer->SetCursor(0, services, tagPOINT{200, 200}), S_OK);
        EXPECT_EQ(services->cursors, (std::vector<PFCURSOR>{c.cursor})) << std::hex << c.hit;
    }
    EXPECT_EQ(layer->SetCursor(0, services, tagPOINT{700, 700}), S_OK);
    EXPECT_EQ(below->events, (std::vector<std::string>{"cursor"}));
}

TEST_F(BrowserLayerTest, WheelDoubleClickAndGesturesInsideTheBrowsingAreaStayWithTheBrowser)
{
    Focus();
    EXPECT_EQ(layer->OnWheelMouse(CPageLayer::Context(), 120, 0, CPoint(200, 200)), 1);
    EXPECT_EQ(layer->OnDoubleClick(tagPOINT{210, 220}), S_OK);
    EXPECT_FALSE(layer->WantGesture(At(200, 200, 0, kDown), 0));
    EXPECT_EQ(browser->calls, (std::vector<std::string>{"wheel (200,200) 120"}));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"double click (210,220)", "view up (210,220)"}));
    EXPECT_TRUE(below->events.empty());

    EXPECT_EQ(layer->OnWheelMouse(CPageLayer::Context(), 120, 0, CPoint(700, 700)), 5);
    EXPECT_TRUE(layer->WantGesture(At(700, 700, 0, kDown), 0));
    EXPECT_EQ(below->events, (std::vector<std::string>{"wheel", "gesture"}));
}

TEST_F(BrowserLayerTest, ReleasingTheSetHomeButtonKeepsTheShownAddressAsTheHomeAddress)
{
    boost::shared_ptr<CHomeController> homes(new CHomeController(document.get(), model));
    host.controller = homes;
    Focus();
    browser->upAnswer = 3;
    browser->hit = (0x2000ULL << 32) | 0x200;
    CLongProp id(PROPID_ANNOTATIONID);
    browser->GetProperty(&id);
    EXPECT_EQ(layer->OnSingleContactUp(CPageLayer::Context(), At(200, 200, 0, kUp)), S_OK);
    EXPECT_EQ(homes->homes, (std::vector<std::string>{"157 http://example.org/now"}));
    ASSERT_EQ(homes->propertyCalls.size(), 1u);
    EXPECT_EQ(homes->propertyCalls[0].id, id.m_value);
    EXPECT_EQ(homes->propertyCalls[0].pointer, -1);
}

TEST_F(BrowserLayerTest, ReleasingOnTheAddressFieldOpensItsEditorWithADoubleClickAtTheWindowPoint)
{
    Focus();
    browser->hit = 0x1000ULL << 32;
    EXPECT_EQ(layer->OnSingleContactUp(CPageLayer::Context(), At(200.2f, 150.6f, 0, kUp)), S_OK);
    // Window point (401.15, 301.95) truncated.
    EXPECT_EQ(below->events, (std::vector<std::string>{"double click (401,301)"}));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"blur"}));

    browser->hit = (0x400ULL << 32) | 0x200;
    layer->OnSingleContactUp(CPageLayer::Context(), At(200, 150, 0, kUp));
    EXPECT_EQ(host.keyboards, 1);
}

TEST_F(BrowserLayerTest, ADragOutOfTheBrowserCentresTheObjectsAndEndsWithTheNextRelease)
{
    host.dragDrop.reset(new CDragDropLayer(tools, document->uiState.get(), &host, NULL_PAGE_LAYER, false));
    Send({At(200, 200, 0, kDown, 10)});
    Send({At(240, 220, 0, kMove, 2000)});
    browser->lists.clear();
    browser->calls.clear();

    CAnnotationArray objects;
    CComPtr<IAnnotation4Base> picture = MakeBox(RectF(0, 0, 60, 40));
    objects.Add(picture);
    layer->StartDragAndDrop(objects, CPoint(0, 0));
    EXPECT_TRUE(layer->IsDraggingOut());
    const RectF placed = PositionOf(picture);
    EXPECT_EQ(placed.X, 210.0f);
    EXPECT_EQ(placed.Y, 200.0f);
    const WhiteboardPageLayers::DraggingInfo& drag = host.dragDrop->GetDragContext(0);
    ASSERT_EQ(drag.annotations.GetCount(), 1u);
    EXPECT_EQ(drag.annotations[0], picture);

    // While dragging, the browser only hears its press has ended, and moves
    // go on below.
    Send({At(300, 300, 0, kMove, 4000)});
    ASSERT_EQ(browser->lists.size(), 1u);
    ASSERT_EQ(browser->lists[0].size(), 1u);
    EXPECT_EQ(browser->lists[0][0].state, 3);
    EXPECT_EQ(browser->lists[0][0].x, 240.0f);
    ASSERT_EQ(below->lists.size(), 1u);

    Send({At(300, 300, 0, kUp, 5000)});
    EXPECT_FALSE(layer->IsDraggingOut());
    EXPECT_EQ(browser->calls, (std::vector<std::string>{"up (300,300)"}));
}

// The browser hears no moves while objects are dragged out of it, so none is
// thinned out: the dragged objects get every step of the pointer, however
// small and quick.
TEST_F(BrowserLayerTest, WhileDraggingOutEveryMoveGoesOnBelow)
{
    host.dragDrop.reset(new CDragDropLayer(tools, document->uiState.get(), &host, NULL_PAGE_LAYER, false));
    Send({At(200, 200, 0, kDown, 10)});
    CAnnotationArray objects;
    objects.Add(MakeBox(RectF(0, 0, 60, 40)));
    layer->StartDragAndDrop(objects, CPoint(0, 0));
    below->lists.clear();
    for (int i = 1; i <= 10; ++i) {
        Send({At(200.0f + 3 * i, 200.0f + 1 * i, 0, kMove, 10u + 5u * i)});
        ASSERT_EQ(below->lists.size(), size_t(i)) << "move " << i;
        EXPECT_EQ(below->lists.back().at(0).x, 200.0f + 3 * i) << "move " << i;
    }
    Send({At(230, 210, 0, kUp, 100)});
    EXPECT_FALSE(layer->IsDraggingOut());
}

} // namespace
