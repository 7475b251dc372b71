// The plug-in's input as the page sees it: mouse, wheel, keys, touch,
// focus, zoom and web actions; the page's drop-down lists and cursor
// changes handed to the plug-in; and the web inspector window.
#include "BrowserWebPage.h"
#include "ChannelTesting.h"
#include "DummyView.h"
#include "InProcessPlugIn.h"
#include "PageRenderer.h"
#include "QStyleWrapper.h"
#include "RendererMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QWebFrame>
#include <QWebInspector>
#include <QWebSettings>

namespace {

using Frame = InProcessPlugIn::Frame;

// Every event the tests look for, logged by the page in order.
const char kLoggingPage[] =
    "<html><body style='margin:0; height:3000px'>"
    "<p id='text'>Pages of the lesson</p>"
    "<input id='field' style='position:absolute; left:10px; top:200px'>"
    "<textarea id='area' style='position:absolute; left:10px; top:250px'></textarea>"
    "<div id='wait' style='position:absolute; left:0; top:100px; width:50px; height:50px; cursor:wait'></div>"
    "<a id='link' href='#' style='position:absolute; left:100px; top:100px'>link</a>"
    "<script>"
    "var log = [];"
    "function mouse(e) { log.push(e.type + ' ' + e.clientX + ',' + e.clientY + ' which' + e.which +"
    "  (e.shiftKey ? ' shift' : '') + (e.ctrlKey ? ' ctrl' : '')); }"
    "function key(e) { log.push(e.type + ' ' + e.keyCode + ' at' + e.location); }"
    "function touch(e) { var t = e.changedTouches[0];"
    "  log.push(e.type + ' ' + t.identifier + ' ' + t.clientX + ',' + t.clientY); }"
    "['mousedown', 'mouseup', 'mousemove', 'dblclick'].forEach(function(t) {"
    "  document.addEventListener(t, mouse); });"
    "['keydown', 'keyup'].forEach(function(t) { document.addEventListener(t, key); });"
    "['touchstart', 'touchmove', 'touchend'].forEach(function(t) { document.addEventListener(t, touch); });"
    "</script></body></html>";

QStringList pageLog(const InProcessPlugIn& plugIn)
{
    return plugIn.evaluate("log").toStringList();
}

void clearLog(const InProcessPlugIn& plugIn)
{
    plugIn.evaluate("log = []");
}

struct InputTest : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(plugIn.ready());
        ASSERT_TRUE(plugIn.loadPage(kLoggingPage));
    }
    QWebFrame* frame() const { return plugIn.renderer()->page()->mainFrame(); }

    InProcessPlugIn plugIn;
};

TEST_F(InputTest, MouseMessagesReachThePageWithTheLeftButtonHeld)
{
    plugIn.send(pointer<Message::MouseDown>(10.9f, 20.7f, Qt::ShiftModifier));
    // A move always holds the left button, and points are cut toward zero.
    plugIn.send(pointer<Message::MouseMove>(30.2f, 40.9f));
    plugIn.send(pointer<Message::MouseUp>(30.2f, 40.9f, Qt::ControlModifier));
    plugIn.serve(200);
    EXPECT_EQ((QStringList{"mousedown 10,20 which1 shift", "mousemove 30,40 which1", "mouseup 30,40 which1 ctrl"}),
              pageLog(plugIn));

    // The plug-in's double click comes after a click, as the second press.
    clearLog(plugIn);
    plugIn.send(pointer<Message::MouseDown>(5.5f, 6.5f));
    plugIn.send(pointer<Message::MouseUp>(5.5f, 6.5f));
    Message::DoubleClick twice;
    twice.x = 5.5f;
    twice.y = 6.5f;
    plugIn.send(twice);
    plugIn.send(pointer<Message::MouseUp>(5.5f, 6.5f));
    plugIn.serve(200);
    EXPECT_TRUE(pageLog(plugIn).contains("dblclick 5,6 which1")) << pageLog(plugIn).join("; ").toStdString();
}

TEST_F(InputTest, TheWheelScrollsThePageAndWithAltZoomsIt)
{
    struct Case
    {
        int delta;
        int modifiers;
        double zoom;
        bool scrolls;
    };
    const Case cases[] = {
        {0, Qt::AltModifier, 0.9, false},
        {120, Qt::AltModifier, 1.1, false},
        {-120, Qt::AltModifier, 0.9, false},
        {-120, Qt::NoModifier, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << " " << c.modifiers);
        Message::ZoomFactor reset;
        reset.factor = 1;
        plugIn.send(reset);
        plugIn.evaluate("window.scrollTo(0, 0)");
        Message::MouseWheel wheel;
        wheel.x = 200;
        wheel.y = 150;
        wheel.delta = c.delta;
        wheel.modifiers = c.modifiers;
        plugIn.send(wheel);
        plugIn.serve(150);
        // The engine keeps the factor in single precision.
        EXPECT_NEAR(c.zoom, frame()->zoomFactor(), 1e-6);
        EXPECT_EQ(c.scrolls, plugIn.evaluate("window.scrollY").toInt() > 0);
    }

    Message::ZoomFactor zoom;
    zoom.factor = 1.5f;
    plugIn.send(zoom);
    plugIn.serve(100);
    EXPECT_DOUBLE_EQ(1.5, frame()->zoomFactor());
}

TEST_F(InputTest, KeysReachTheFocusedFieldAndAKeypadPressGoesWithoutItsKeypadBit)
{
    plugIn.evaluate("document.getElementById('field').focus()");
    Message::KeyDown down;
    down.character = 'a';
    down.key = Qt::Key_A;
    plugIn.send(down);
    Message::KeyUp up;
    up.character = 'a';
    up.key = Qt::Key_A;
    plugIn.send(up);
    plugIn.serve(150);
    EXPECT_EQ("a", plugIn.evaluate("document.getElementById('field').value").toString());

    clearLog(plugIn);
    down.character = '5';
    down.key = Qt::Key_5;
    down.modifiers = Qt::KeypadModifier;
    up.character = '5';
    up.key = Qt::Key_5;
    up.modifiers = Qt::KeypadModifier;
    plugIn.send(down);
    plugIn.send(up);
    plugIn.serve(150);
    // The key's location tells whether the keypad bit came with it.
    const QStringList log = pageLog(plugIn);
    ASSERT_EQ(2, log.size()) << log.join("; ").toStdString();
    EXPECT_TRUE(log[0].startsWith("keydown ") && log[0].endsWith(" at0")) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith("keyup ") && log[1].endsWith(" at3")) << log[1].toStdString();
}

TEST_F(InputTest, CopyCutAndPasteKeysTriggerTheirWebActions)
{
    QClipboard* clipboard = QApplication::clipboard();
    const auto key = [](Qt::Key code, Qt::KeyboardModifiers modifiers) {
        return QKeyEvent(QEvent::KeyPress, code, modifiers, QString());
    };
    plugIn.evaluate("var a = document.getElementById('area'); a.value = 'hello class'; a.focus(); a.select()");
    clipboard->setText("before");

    QKeyEvent copy = key(Qt::Key_C, Qt::ControlModifier);
    plugIn.renderer()->handleCutCopyPaste(&copy);
    EXPECT_EQ("hello class", clipboard->text());
    EXPECT_EQ("hello class", plugIn.evaluate("a.value").toString());

    // Not one of the three: nothing happens.
    clipboard->setText("other");
    QKeyEvent bold = key(Qt::Key_B, Qt::ControlModifier);
    plugIn.renderer()->handleCutCopyPaste(&bold);
    EXPECT_EQ("other", clipboard->text());
    EXPECT_EQ("hello class", plugIn.evaluate("a.value").toString());

    plugIn.evaluate("a.select()");
    QKeyEvent cut = key(Qt::Key_X, Qt::ControlModifier);
    plugIn.renderer()->handleCutCopyPaste(&cut);
    EXPECT_EQ("hello class", clipboard->text());
    EXPECT_EQ("", plugIn.evaluate("a.value").toString());

    clipboard->setText("pasted");
    QKeyEvent paste = key(Qt::Key_V, Qt::ControlModifier);
    plugIn.renderer()->handleCutCopyPaste(&paste);
    EXPECT_EQ("pasted", plugIn.evaluate("a.value").toString());
}

Message::TouchEvent touchOf(int type, float x, float y)
{
    Message::TouchEvent touch;
    touch.eventType = type;
    Message::TouchPoint point;
    point.state = type == QEvent::TouchBegin ? Qt::TouchPointPressed : Qt::TouchPointReleased;
    point.id = 3;
    point.screenX = x;
    point.screenY = y;
    point.x = x;
    point.y = y;
    touch.points = {point};
    return touch;
}

TEST_F(InputTest, TouchesReachThePageAndOnlyAsTouches)
{
    plugIn.send(touchOf(QEvent::TouchBegin, 12.8f, 30.3f));
    plugIn.send(touchOf(QEvent::TouchEnd, 12.8f, 30.3f));
    plugIn.serve(150);
    const QStringList log = pageLog(plugIn);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ("touchstart 3 12,30", log.first());

    // Read as a mouse press, it would be a press at whatever its bytes say.
    clearLog(plugIn);
    plugIn.send(touchOf(QEvent::MouseButtonPress, 12, 30));
    plugIn.send(touchOf(QEvent::KeyPress, 12, 30));
    plugIn.serve(150);
    EXPECT_TRUE(pageLog(plugIn).isEmpty()) << pageLog(plugIn).join("; ").toStdString();
}

TEST_F(InputTest, WebActionsRunOnThePage)
{
    Message::PerformWebAction action;
    action.action = QWebPage::SelectAll;
    plugIn.send(action);
    plugIn.serve(100);
    EXPECT_TRUE(plugIn.evaluate("String(window.getSelection())").toString().contains("Pages of the lesson"));

    // Values no action has are ignored.
    for (const int unknown : {-1, int(QWebPage::WebActionCount), 100000}) {
        action.action = unknown;
        plugIn.send(action);
    }
    plugIn.serve(100);
    EXPECT_TRUE(plugIn.evaluate("String(window.getSelection())").toString().contains("Pages of the lesson"));
}

QList<QWebInspector*> inspectors()
{
    QList<QWebInspector*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* inspector = qobject_cast<QWebInspector*>(widget))
            found.append(inspector);
    }
    return found;
}

TEST_F(InputTest, TheInspectorOpensAndClosesInTurnAndItsClosingHandsFocusBack)
{
    const std::vector<bool> shown = {true, false, true};
    for (const bool expected : shown) {
        plugIn.send(Message::OpenWebInspector());
        ASSERT_TRUE(ChannelTesting::waitFor([expected] {
            return inspectors().size() == 1 && inspectors().first()->isVisible() == expected;
        }));
        // The inspector's own page brings its window up once it has loaded;
        // it has, before the next turn.
        plugIn.serve(1000);
        ASSERT_EQ(1, inspectors().size());
        EXPECT_EQ(expected, inspectors().first()->isVisible());
    }
    EXPECT_TRUE(plugIn.renderer()->page()->settings()->testAttribute(QWebSettings::DeveloperExtrasEnabled));
    EXPECT_TRUE(plugIn.framesWithId(Message::ActivateApplicationID).empty());

    inspectors().first()->close();
    plugIn.serve(100);
    inspectors().first()->close();
    plugIn.serve(100);
    const std::vector<Frame> activations = plugIn.framesWithId(Message::ActivateApplicationID);
    ASSERT_EQ(1u, activations.size());
    EXPECT_TRUE(decoded<Message::ActivateApplication>(activations[0].payload).activate);
}

QStyleWrapper* applicationStyle()
{
    return qobject_cast<QStyleWrapper*>(QApplication::style());
}

TEST_F(InputTest, FocusReachesThePageSetsTheStyleAndRepaintsTheWholePage)
{
    Message::ResizeView resize;
    resize.width = 300;
    resize.height = 200;
    plugIn.send(resize);
    plugIn.serve(200);
    ASSERT_TRUE(applicationStyle());
    for (const bool focused : {false, true, false}) {
        SCOPED_TRACE(focused);
        plugIn.forgetFrames();
        Message::Focus focus;
        focus.focused = focused;
        plugIn.send(focus);
        ASSERT_TRUE(ChannelTesting::waitFor([focused] { return applicationStyle()->isActive() == focused; }));
        EXPECT_EQ(focused, plugIn.evaluate("document.hasFocus()").toBool());
        Message::UpdateView whole;
        ASSERT_TRUE(plugIn.waitFor(whole));
        EXPECT_EQ(plugIn.renderer()->rect(), QRect(whole.x, whole.y, whole.width, whole.height));
    }
}

TEST_F(InputTest, TheCursorOfThePageGoesToThePlugIn)
{
    struct Case
    {
        float x, y;
        Qt::CursorShape shape;
    };
    const Case cases[] = {{10, 110, Qt::WaitCursor}, {300, 20, Qt::ArrowCursor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        plugIn.forgetFrames();
        plugIn.send(pointer<Message::MouseMove>(c.x, c.y));
        plugIn.serve(200);
        const std::vector<Frame> changes = plugIn.framesWithId(Message::CursorChangeID);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(c.shape, decoded<Message::CursorChange>(changes.back().payload).cursorShape);
    }
}

// A form's drop-down list opens in the main program, at the list's place.
struct DropDownTest : InputTest
{
    void SetUp() override
    {
        ASSERT_TRUE(plugIn.ready());
        ASSERT_TRUE(plugIn.loadPage("<html><body style='margin:0'>"
                                    "<select id='s' style='position:absolute; left:20px; top:30px'"
                                    " onchange='document.title = \"changed \" + this.selectedIndex'>"
                                    "<option>Ruler</option><option selected>Protractor</option>"
                                    "<option>Compass</option></select></body></html>"));
    }
    // Clicks the list; the request the plug-in got.
    std::vector<Frame> clickList()
    {
        plugIn.forgetFrames();
        plugIn.send(pointer<Message::MouseDown>(30, 35));
        plugIn.send(pointer<Message::MouseUp>(30, 35));
        plugIn.serve(300);
        return plugIn.framesWithId(Message::RequestComboBoxPositionID);
    }
    int selectedIndex() const { return plugIn.evaluate("document.getElementById('s').selectedIndex").toInt(); }
    int openLists() const { return plugIn.renderer()->view()->findChildren<QComboBox*>().size(); }
};

TEST_F(DropDownTest, TheChoiceMadeInTheMainProgramIsSelected)
{
    plugIn.setResponder([](InProcessPlugIn& p, const Frame&) {
        Message::ComboBoxPosition chosen;
        chosen.selectedIndex = 2;
        p.reply(chosen);
    });
    std::vector<Frame> requests = clickList();
    ASSERT_EQ(1u, requests.size());
    const auto list = decoded<Message::RequestComboBoxPosition>(requests[0].payload);
    EXPECT_EQ(QStringList({"Ruler", "Protractor", "Compass"}), list.items);
    EXPECT_EQ(1, list.currentIndex);
    // The engine's box at the list's place in the view (its height is the
    // box's own).
    const QVariantList select = plugIn.evaluate("(function() { var r = document.getElementById('s')"
                                                ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom] })()")
                                    .toList();
    ASSERT_EQ(4, select.size());
    EXPECT_GE(list.x, select[0].toInt());
    EXPECT_GE(list.y, select[1].toInt());
    EXPECT_LT(list.x, select[2].toInt());
    EXPECT_LT(list.y, select[3].toInt());
    EXPECT_LE(list.x + list.width, select[2].toInt() + 1);
    EXPECT_GT(list.width, 0);
    EXPECT_GT(list.height, 0);
    EXPECT_EQ(2, selectedIndex());
    EXPECT_EQ("changed 2", plugIn.evaluate("document.title").toString());
    // The engine's list is closed: it is gone, and the next click asks again.
    EXPECT_EQ(0, openLists());
    plugIn.setResponder([](InProcessPlugIn& p, const Frame&) {
        Message::ComboBoxPosition chosen;
        chosen.selectedIndex = 0;
        p.reply(chosen);
    });
    requests = clickList();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(2, decoded<Message::RequestComboBoxPosition>(requests[0].payload).currentIndex);
    EXPECT_EQ(0, selectedIndex());
    // No list ever showed on the display.
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
}

TEST_F(DropDownTest, WithoutAnAnswerTheFirstItemIsSelected)
{
    plugIn.setResponder([](InProcessPlugIn& p, const Frame&) { p.closeConnection(); });
    ASSERT_EQ(1u, clickList().size());
    EXPECT_EQ(0, selectedIndex());
    EXPECT_EQ(0, openLists());
}

} // namespace
