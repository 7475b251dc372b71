#include "OvlViewTestSupport.h"

#include "FakeBoardService.h"
#include "OBSDKInternal.h"
#include "OvlButtonModel.h"
#include "OvlButtonView.h"
#include "OvlDialogModel.h"
#include "OvlDialogView.h"
#include "OvlDndDropEvent.h"
#include "OvlFlowPanelView.h"
#include "OvlPanelModel.h"
#include "OvlPanelView.h"
#include "OvlPopupWindow.h"
#include "OvlQtWidget.h"
#include "OvlTextView.h"
#include "OvlToolbarCustomizationDialogModel.h"
#include "OvlToolbarCustomizationDialogView.h"
#include "OvlToolbarModel.h"
#include "OvlToolbarView.h"
#include "OvlWindowModel.h"
#include "OvlWindowView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>
#include <thread>

using namespace ovl_view_test;
using ::testing::ElementsAre;

namespace {

const std::chrono::milliseconds kWait(5000);

// A host whose board client was made off the GUI thread, so that it found
// the service and connected before it returned.
std::unique_ptr<OvlQtWidget> HostWithConnectedClient()
{
    OvlQtWidget::SetBoardClientFactory([] {
        COBSDK2* client = nullptr;
        std::thread([&client] { client = new COBSDK2(true); }).join();
        return client;
    });
    std::unique_ptr<OvlQtWidget> host(new OvlQtWidget);
    OvlQtWidget::SetBoardClientFactory([] { return new COBSDK2(true); });
    return host;
}

// Hosts made while it lives get no board client.
class NoBoard
{
public:
    NoBoard()
    {
        OvlQtWidget::SetBoardClientFactory([] { return static_cast<COBSDK2*>(nullptr); });
    }
    ~NoBoard()
    {
        OvlQtWidget::SetBoardClientFactory([] { return new COBSDK2(true); });
    }
};

// A root view that writes down what reaches it.
class RecordingRoot : public OvlWidgetView
{
public:
    void OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& e) override { note("down", e); }
    void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& e) override { note("up", e); }
    void OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& e) override { note("move", e); }
    void OnDragEnter(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override
    {
        calls.push_back("enter " + text(PointF(x, y)));
        enteredWith = dragged;
    }
    void OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override
    {
        calls.push_back("drag move " + text(PointF(x, y)) + (dragged ? " model" : ""));
    }
    void OnDragLeave() override { calls.push_back("leave"); }
    void OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event) override
    {
        calls.push_back("drop " + text(PointF(event->GetX(), event->GetY())));
        dropped = event->DropSourcePtr();
    }
    void OnDndFinish(const boost::shared_ptr<OvlEvent>&) override { calls.push_back("finish"); }
    void SetSize(float width, float height) override { calls.push_back("size " + text(SizeF(width, height))); }
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override
    {
        areas.push_back(*area);
        hadContext = bool(context);
    }

    void note(const char* what, const boost::shared_ptr<OvlMouseEvent>& e)
    {
        calls.push_back(std::string(what) + " " + text(PointF(e->GetX(), e->GetY())) + " " +
                        std::to_string(int(e->GetButtonHeld())));
    }

    std::vector<std::string> calls;
    std::vector<RectF> areas;
    bool hadContext = false;
    boost::shared_ptr<OvlObjectModel> enteredWith;
    boost::shared_ptr<OvlObjectModel> dropped;
};

// A host that keeps the drags it is asked to start and the areas it paints.
class TestHost : public OvlQtWidget
{
public:
    void ExecDrag(QMimeData* data) override
    {
        drags.emplace_back(data);
    }
    void paintEvent(QPaintEvent* event) override
    {
        painted.push_back(event->rect());
        OvlQtWidget::paintEvent(event);
    }
    std::vector<std::unique_ptr<QMimeData>> drags;
    std::vector<QRect> painted;
};

void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

QMimeData* ovlData(const QByteArray& xml)
{
    QMimeData* data = new QMimeData;
    data->setData(OvlQtWidget::OVL_MIME_TYPE, xml);
    return data;
}

boost::shared_ptr<OvlTrigger> trigger(TriggerType type, const char* command, const char* target = "NativeWindow")
{
    boost::shared_ptr<OvlTrigger> made(new OvlTrigger);
    made->Initialize(type, CAtlString(target), CAtlString(command));
    return made;
}

} // namespace

TEST(OvlQtWidget, MouseEventsReachTheRootWithTheirButtonValues)
{
    NoBoard noBoard;
    OvlQtWidget host;
    // Nothing to hear them yet.
    sendMouse(host, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    auto root = boost::make_shared<RecordingRoot>();
    host.Initialize(root);
    sendMouse(host, QEvent::MouseButtonPress, QPoint(3, 4), Qt::RightButton, Qt::RightButton);
    sendMouse(host, QEvent::MouseButtonPress, QPoint(3, 4), Qt::MiddleButton, Qt::MiddleButton);
    sendMouse(host, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton, Qt::NoButton);
    sendMouse(host, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    sendMouse(host, QEvent::MouseMove, QPoint(7, 6), Qt::NoButton, Qt::LeftButton);
    sendMouse(host, QEvent::MouseButtonRelease, QPoint(7, 6), Qt::LeftButton, Qt::NoButton);
    EXPECT_THAT(root->calls, ElementsAre("down 3,4 2", "down 3,4 1", "move 5,6 3", "move 5,6 3", "move 7,6 0",
                                         "up 7,6 0"));
    EXPECT_TRUE(host.hasMouseTracking());
    EXPECT_TRUE(host.acceptDrops());
    EXPECT_FALSE(host.GetBoardClient());
    EXPECT_EQ(host.qt_metacast("IOvlNativeWindow"), static_cast<void*>(static_cast<IOvlNativeWindow*>(&host)));
    EXPECT_EQ(host.qt_metacast("COBSDK2EventHandler"),
              static_cast<void*>(static_cast<COBSDK2EventHandler*>(&host)));
}

TEST(OvlQtWidget, ResizesReachTheRootAndPaintsCoverTheInvalidatedIntegerRectangle)
{
    NoBoard noBoard;
    TestHost host;
    auto root = boost::make_shared<RecordingRoot>();
    host.Initialize(root);
    host.resize(60, 40);
    host.show();
    QApplication::processEvents();
    EXPECT_THAT(root->calls, ::testing::Contains("size 60x40"));
    host.painted.clear();
    root->areas.clear();
    host.Invalidate(RectF(10.5f, 2.2f, 3.0f, 4.0f));
    // At once, not deferred.
    ASSERT_EQ(host.painted.size(), 1u);
    EXPECT_EQ(host.painted[0], QRect(10, 2, 4, 5));
    ASSERT_EQ(root->areas.size(), 1u);
    EXPECT_EQ(text(root->areas[0]), "10,2 4x5");
    EXPECT_TRUE(root->hadContext);
}

TEST(OvlQtWidget, OnlyOvlDataThatMakesAModelIsAcceptedAndAlwaysAsACopy)
{
    NoBoard noBoard;
    OvlQtWidget host;
    auto root = boost::make_shared<RecordingRoot>();
    host.Initialize(root);

    QMimeData plain;
    plain.setText("<Button id='x'/>");
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    refused.ignore();
    QApplication::sendEvent(&host, &refused);
    EXPECT_FALSE(refused.isAccepted());
    std::unique_ptr<QMimeData> garbage(ovlData("not xml at all"));
    QDragEnterEvent notXml(QPoint(1, 1), Qt::CopyAction, garbage.get(), Qt::LeftButton, Qt::NoModifier);
    notXml.ignore();
    QApplication::sendEvent(&host, &notXml);
    EXPECT_FALSE(notXml.isAccepted());
    EXPECT_TRUE(root->calls.empty());

    std::unique_ptr<QMimeData> button(ovlData("<Button id='x' fWidth='30'/>"));
    // Qt keeps an action that the drag does not allow: a move-only drag is
    // accepted as it is.
    QDragEnterEvent enter(QPoint(4, 5), Qt::MoveAction, button.get(), Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(&host, &enter);
    EXPECT_TRUE(enter.isAccepted());
    ASSERT_TRUE(boost::dynamic_pointer_cast<OvlButtonModel>(root->enteredWith));
    EXPECT_EQ(narrow(boost::dynamic_pointer_cast<OvlButtonModel>(root->enteredWith)->GetId()), "x");

    QDragMoveEvent move(QPoint(6, 5), Qt::MoveAction, button.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&host, &move);
    QDropEvent drop(QPointF(7, 5), Qt::CopyAction | Qt::MoveAction, button.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    drop.ignore();
    QApplication::sendEvent(&host, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_THAT(root->calls, ElementsAre("enter 4,5", "drag move 6,5", "drop 7,5", "finish"));
    EXPECT_TRUE(boost::dynamic_pointer_cast<OvlButtonModel>(root->dropped));

    QDragLeaveEvent leave;
    static_cast<QObject&>(host).event(&leave);
    EXPECT_EQ(root->calls.back(), "leave");
}

TEST(OvlQtWidget, DragTriggersStartADragOfTheViewsXmlOtherTriggersAreIgnored)
{
    NoBoard noBoard;
    TestHost host;
    boost::shared_ptr<OvlController> controller(new RecordingController);
    auto button = bind<OvlButtonView>(model<OvlButtonModel>("<Button id='pen' fWidth='30'/>"), controller, &host);
    const std::string xml = narrow(button->GetWidgetModel()->GetXmlElementString());
    const struct {
        TriggerType type;
        const char* command;
        bool drags;
    } cases[] = {
        {TRIGGER_DND_DRAG, "anything", true},
        {TRIGGER_MOUSE_DRAG, "start dnd", true},
        {TRIGGER_DND_DROP, "start dnd", true},
        {TRIGGER_MOUSE_ENTER, "tooltip start", false},
        {TRIGGER_DND_DROP, "drop", false},
    };
    for (const auto& c : cases) {
        host.drags.clear();
        host.OnInternalTrigger(button.get(), trigger(c.type, c.command), boost::make_shared<OvlEvent>());
        ASSERT_EQ(host.drags.size(), c.drags ? 1u : 0u) << c.command;
        if (!c.drags)
            continue;
        EXPECT_EQ(host.drags[0]->text().toStdString(), xml);
        EXPECT_EQ(host.drags[0]->data(OvlQtWidget::OVL_MIME_TYPE).toStdString(), xml);
    }
    host.drags.clear();
    host.OnInternalTrigger(nullptr, trigger(TRIGGER_DND_DRAG, "x"), nullptr);
    host.OnInternalTrigger(button.get(), boost::shared_ptr<OvlTrigger>(), nullptr);
    EXPECT_TRUE(host.drags.empty());
}

TEST(OvlQtWidget, ADropTriggerWithADropEventInsertsIntoTheToolbarThatFiredIt)
{
    NoBoard noBoard;
    OvlQtWidget host;
    boost::shared_ptr<OvlController> controller(new RecordingController);
    auto toolbar = bind<OvlToolbarView>(model<OvlToolbarModel>("<Toolbar fWidth='200' fHeight='20'>"
                                                               "<Button id='a' fWidth='30' fHeight='20'/>"
                                                               "</Toolbar>"),
                                        controller, &host);
    boost::shared_ptr<OvlButtonModel> dropped(new OvlButtonModel);
    dropped->SetSize(30, 20);
    host.OnInternalTrigger(toolbar.get(), trigger(TRIGGER_DND_DROP, "drop"), boost::make_shared<OvlEvent>());
    EXPECT_EQ(toolbar->WidgetViews()->size(), 1u);
    host.OnInternalTrigger(toolbar.get(), trigger(TRIGGER_DND_DROP, "drop"),
                           boost::make_shared<OvlDndDropEvent>(0.0f, 0.0f, dropped));
    ASSERT_EQ(toolbar->WidgetViews()->size(), 2u);
    EXPECT_EQ(toolbar->WidgetViews()->front()->GetWidgetModel(), dropped);
}

TEST(OvlQtWidget, RegistersWithTheBoardServiceOnTheFirstShowOnlyAndProcessesMessagesOnTheGuiThread)
{
    FakeBoardService service;
    std::unique_ptr<OvlQtWidget> host = HostWithConnectedClient();
    ASSERT_TRUE(host->GetBoardClient());
    ASSERT_TRUE(host->GetBoardClient()->Core()->IsConnected());
    EXPECT_TRUE(host->IsAttachPending());
    host->resize(20, 20);
    host->show();
    EXPECT_FALSE(host->IsAttachPending());
    const int32_t window = int32_t(host->winId());
    host->hide();
    host->show();
    // A marker: nothing was sent between the first registration and it.
    host->GetBoardClient()->OBSDKSendXMLToolChanges(false);
    // The first attachment asks for the boards before it registers.
    const auto messages = service.WaitForMessages(6, kWait);
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].id, 1);
    EXPECT_EQ(messages[1].id, 27);
    EXPECT_EQ(messages[1].Int32At(0), 1);
    EXPECT_EQ(messages[2].id, 16);
    EXPECT_EQ(messages[3].id, 14);
    EXPECT_EQ(messages[3].Int32At(9), window);
    EXPECT_EQ(messages[3].content.back(), 0);
    EXPECT_EQ(messages[4].id, 21);
    EXPECT_EQ(messages[4].Int32At(0), window);
    EXPECT_EQ(messages[4].Int32At(4), 1);
    EXPECT_EQ(messages[4].Int32At(8), -1);
    EXPECT_EQ(messages[5].id, 27);
    EXPECT_EQ(messages[5].Int32At(0), 0);

    // A service message: the notice comes on the messaging thread, the
    // processing on this one.
    QEventLoop loop;
    QObject::connect(host.get(), &OvlQtWidget::OBSDKProcessDataSignal, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(int(kWait.count()), &loop, &QEventLoop::quit);
    ASSERT_TRUE(service.Send(10, {0, 0, 0, 1}));
    loop.exec();
    EXPECT_EQ(host->GetBoardClient()->Core()->QueuedMessageCount(), 0);
    // Its thread is joined as the host goes.
    host.reset();
}

TEST(OvlQtWidget, ItsWindowIsDetachedFromTheBoardServiceBeforeTheHostGoes)
{
    FakeBoardService service;
    std::unique_ptr<OvlQtWidget> host = HostWithConnectedClient();
    ASSERT_TRUE(host->GetBoardClient()->Core()->IsConnected());
    host->resize(20, 20);
    host->show();
    const int32_t window = int32_t(host->winId());
    host.reset();
    const auto gone = service.WaitForMessagesOfId(26, 1, kWait);
    ASSERT_EQ(1u, gone.size());
    EXPECT_EQ(window, gone[0].Int32At(0));
}

TEST(OvlPopupWindow, ShowsHidesAndPlacesItsHost)
{
    NoBoard noBoard;
    OvlPopupWindow popup;
    EXPECT_TRUE(popup.isWindow());
    EXPECT_FALSE(popup.isVisible());
    popup.CreateOvlWindowFromModel(boost::shared_ptr<OvlWindowModel>(), 10, 10);
    EXPECT_FALSE(popup.layout());
    auto window = model<OvlWindowModel>("<Window fX='30.9' fY='40'/>");
    popup.CreateOvlWindowFromModel(window, 120.7f, 80.2f);
    ASSERT_TRUE(popup.layout());
    EXPECT_EQ(popup.Host()->parentWidget(), &popup);
    EXPECT_EQ(popup.geometry(), QRect(30, 40, 120, 80));
    EXPECT_EQ(popup.NativeWindowPtr().get(), static_cast<IOvlNativeWindow*>(popup.Host().get()));
    EXPECT_EQ(narrow(popup.NativeWindowPtr()->GetId()), "NativeWindow");

    popup.OvlShowWindow(0, 5);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.width(), 0);
    popup.OvlShowWindow(0, 0);
    EXPECT_FALSE(popup.isVisible());
    popup.OvlShowWindow(50, 30);
    EXPECT_TRUE(popup.isVisible());
    popup.OvlCloseWindow();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(narrow(popup.GetTranslatedTitle(L"Title")), "Title");
}

TEST(OvlPopupWindow, ALaidOutHostOutlivesItsWindowWhileSharedElsewhere)
{
    NoBoard noBoard;
    boost::shared_ptr<IOvlNativeWindow> kept;
    QPointer<OvlQtWidget> watched;
    {
        OvlPopupWindow popup;
        popup.CreateOvlWindowFromModel(model<OvlWindowModel>("<Window/>"), 50, 50);
        kept = popup.NativeWindowPtr();
        watched = popup.Host().get();
    }
    // Deleted by its last shared owner, not by the window as a Qt child.
    ASSERT_FALSE(watched.isNull());
    EXPECT_FALSE(watched->parentWidget());
    kept.reset();
    EXPECT_TRUE(watched.isNull());
}

TEST(OvlWindowView, PassesRepaintsAndPointsStraightToItsParentWhileItHasAnArea)
{
    boost::shared_ptr<OvlController> controller(new RecordingController);
    TopView top(100, 100);
    auto view = bind<OvlWindowView>(model<OvlWindowModel>("<Window fX='10' fY='10' fWidth='0' fHeight='50'/>"),
                                    controller, &top);
    view->Invalidate(RectF(1, 2, 3, 4));
    EXPECT_TRUE(top.invalidated.empty());
    view->SetSize(50, 50);
    view->Invalidate(RectF(1, 2, 3, 4));
    ASSERT_EQ(top.invalidated.size(), 1u);
    EXPECT_EQ(text(top.invalidated[0]), "1,2 3x4");
    float x = 5, y = 6;
    view->GetScreenCoordinates(x, y);
    EXPECT_EQ(text(PointF(x, y)), "5,6");

    auto orphan = bind<OvlWindowView>(model<OvlWindowModel>("<Window fWidth='5' fHeight='5'/>"), controller);
    orphan->Invalidate(RectF(1, 2, 3, 4));
    orphan->GetScreenCoordinates(x, y);
    EXPECT_EQ(text(PointF(x, y)), "5,6");
}

TEST(OvlDialogView, WithoutAControllerNothingIsBuiltButCloseStillClosesTheWindow)
{
    NoBoard noBoard;
    OvlDialogView dialog;
    dialog.Initialize(model<OvlDialogModel>("<Dialog id='d'><Panel fWidth='10' fHeight='10'/></Dialog>"),
                      boost::shared_ptr<OvlController>(), nullptr);
    EXPECT_TRUE(dialog.WidgetViews()->empty());
    EXPECT_FALSE(dialog.layout());
    dialog.OvlShowWindow(20, 20);
    dialog.OnInternalTrigger(nullptr, trigger(TRIGGER_BUTTON_CLICK, "close", "d"), nullptr);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(OvlDialogView, ItsFirstChildIsTheHostsRootAndCloseTellsTheController)
{
    NoBoard noBoard;
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    controller->aliases["Title"] = "Titel";
    OvlDialogView dialog;
    dialog.Initialize(model<OvlDialogModel>("<Dialog id='d' fX='5' fY='6' fWidth='80' fHeight='60'>"
                                            "<Panel id='content' fWidth='80' fHeight='60'>"
                                            "<Button fWidth='20' fHeight='20'>"
                                            "<Trigger type='button.click' target='d' command='close'/>"
                                            "</Button></Panel></Dialog>"),
                      controller, nullptr);
    ASSERT_EQ(dialog.WidgetViews()->size(), 1u);
    const auto content = dialog.WidgetViews()->front();
    EXPECT_EQ(dialog.Host()->GetRootView(), content);
    EXPECT_EQ(content->Parent(), static_cast<OvlWidgetView*>(&dialog));
    EXPECT_EQ(dialog.Parent(), static_cast<OvlWidgetView*>(dialog.Host().get()));
    EXPECT_EQ(dialog.geometry(), QRect(5, 6, 80, 60));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(narrow(dialog.GetTranslatedTitle(L"Title")), "Titel");

    dialog.OvlShowWindow(80, 60);
    // Through the host, as a click on the window would come.
    sendMouse(*dialog.Host(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    sendMouse(*dialog.Host(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(controller->received.size(), 1u);
    EXPECT_EQ(controller->received[0].command, "stop customize toolbar");
    EXPECT_EQ(controller->received[0].sender, static_cast<OvlWidgetView*>(&dialog));
    EXPECT_FALSE(controller->received[0].event);
    // Other commands are ignored.
    dialog.OvlShowWindow(80, 60);
    dialog.OnInternalTrigger(nullptr, trigger(TRIGGER_BUTTON_CLICK, "other", "d"), nullptr);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(OvlToolbarCustomizationDialogView, ShowsLabelledUnclickablePaletteButtonsAndDoneClosesIt)
{
    NoBoard noBoard;
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    auto made = model<OvlToolbarCustomizationDialogModel>(
        "<ToolbarCustomizationDialog><ToolPalettePanel id='palette' iItemsPerRow='2'>"
        "<Button id='pen' label='Pen' fWidth='32' fHeight='32'>"
        "<Trigger type='button.click' target='app' command='pen'/></Button>"
        "<Button id='eraser' label='Eraser' fWidth='32' fHeight='32'/>"
        "<Button id='shape' label='Shape' fWidth='32' fHeight='32'/>"
        "</ToolPalettePanel></ToolbarCustomizationDialog>");
    OvlToolbarCustomizationDialogView dialog;
    dialog.Initialize(made, controller, nullptr);
    EXPECT_TRUE(dialog.ScrollbarsEnabled());
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.width(), int(dialog.OvlWindowView::GetWidth()));
    EXPECT_EQ(dialog.height(), int(dialog.OvlWindowView::GetHeight()));
    EXPECT_GT(dialog.width(), 0);

    const auto pen = boost::dynamic_pointer_cast<OvlButtonView>(dialog.GetSubViewWithId(L"pen"));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->GetViewMode(), OVL_BUTTON_VIEW_MODE_LABEL);
    EXPECT_FALSE(pen->AllowClick());
    pen->OnMouseDown(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    pen->OnMouseUp(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(controller->received.empty());

    const auto row = boost::dynamic_pointer_cast<OvlPanelView>(dialog.GetSubViewWithId(L"ovl.dialog.custom row"));
    ASSERT_TRUE(row);
    const auto content = boost::dynamic_pointer_cast<OvlFlowPanelView>(
        dialog.GetSubViewWithId(L"ovl.dialog.contentpanel"));
    ASSERT_TRUE(content);
    EXPECT_EQ(row->GetWidth(), content->GetWidth() - 40.0f);
    const auto done = boost::dynamic_pointer_cast<OvlButtonView>(row->WidgetViews()->back());
    ASSERT_TRUE(done);
    done->OnMouseDown(mouse(2, 2, OVL_MOUSE_BUTTON_LEFT));
    done->OnMouseUp(mouse(2, 2, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_THAT(controller->commands(), ElementsAre("stop customize toolbar"));
}

TEST(OvlToolbarCustomizationDialogView, WithoutAPaletteViewTheWindowStaysHiddenAndUnsized)
{
    NoBoard noBoard;
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    auto made = model<OvlToolbarCustomizationDialogModel>(
        "<ToolbarCustomizationDialog><ToolPalettePanel/></ToolbarCustomizationDialog>");
    OvlToolbarCustomizationDialogView dialog;
    made->SetToolPalette(boost::shared_ptr<OvlToolPalettePanelModel>());
    dialog.Initialize(made, controller, nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.ScrollbarsEnabled());
}
