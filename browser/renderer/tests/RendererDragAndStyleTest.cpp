// Drags that start in the page, handed to the plug-in one at a time, and
// the application style's state for the controls the engine draws.
#include "ChannelTesting.h"
#include "DummyView.h"
#include "InProcessPlugIn.h"
#include "PageRenderer.h"
#include "QStyleWrapper.h"
#include "RendererMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCommonStyle>
#include <QDrag>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QStyleOption>

#include <memory>

namespace {

using Frame = InProcessPlugIn::Frame;

// Presses on the page's link and moves away with the button held.
void dragTheLink(InProcessPlugIn& plugIn)
{
    plugIn.send(pointer<Message::MouseDown>(30, 25));
    for (int step = 1; step <= 12; ++step)
        plugIn.send(pointer<Message::MouseMove>(30 + 12 * step, 25 + 6 * step));
    plugIn.send(pointer<Message::MouseUp>(200, 100));
    plugIn.serve(400);
}

TEST(RendererDragTest, ADragThatStartsInThePageGoesToThePlugInOneAtATime)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    ASSERT_TRUE(plugIn.loadPage("<html><body style='margin:0'><a href='http://127.0.0.1:1/lesson'"
                                " style='position:absolute; left:10px; top:10px; font-size:30px'>a lesson</a>"
                                "</body></html>"));
    dragTheLink(plugIn);
    std::vector<Frame> drags = plugIn.framesWithId(Message::StartDragAndDropID);
    ASSERT_EQ(1u, drags.size());
    const Message::StartDragAndDrop drag = decoded<Message::StartDragAndDrop>(drags[0].payload);
    const std::unique_ptr<QMimeData> mime(drag.mimeData);
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->formats().size(), drag.formatCount);
    EXPECT_TRUE(Qt::DropActions(drag.dropActions) & Qt::CopyAction);
    ASSERT_FALSE(mime->urls().isEmpty());
    EXPECT_EQ(QUrl("http://127.0.0.1:1/lesson"), mime->urls().first());
    // The engine's own drag ended at once (running, it would have kept
    // everything here waiting for a real button release on the display),
    // and the engine was not let start another inside it.
    EXPECT_TRUE(ChannelTesting::waitFor(
        [&plugIn] { return plugIn.renderer()->view()->findChildren<QDrag*>().isEmpty(); }, 2000));

    // Until the plug-in has finished with it, no other drag goes out.
    dragTheLink(plugIn);
    EXPECT_EQ(1u, plugIn.framesWithId(Message::StartDragAndDropID).size());
    plugIn.send(Message::FinishDragAndDrop());
    plugIn.serve(100);
    dragTheLink(plugIn);
    EXPECT_EQ(2u, plugIn.framesWithId(Message::StartDragAndDropID).size());
}

TEST(RendererDragTest, TheViewHandsTheEnginesDragDataToThePlugInAsItIs)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    auto* engineSide = qobject_cast<IWebKitInterface*>(plugIn.renderer()->view());
    ASSERT_TRUE(engineSide);
    EXPECT_TRUE(plugIn.renderer()->view()->inherits("IWebKitInterface"));
    EXPECT_TRUE(plugIn.renderer()->view()->qt_metacast(IWebKitInterface_iid));

    QMimeData mime;
    mime.setData("text/plain", "hi");
    mime.setData("text/html", "<b>hi</b>");
    engineSide->startDragAndDrop(&mime, Qt::CopyAction | Qt::LinkAction);
    Message::StartDragAndDrop expected;
    expected.mimeData = &mime;
    expected.dropActions = Qt::CopyAction | Qt::LinkAction;
    QByteArray payload;
    ASSERT_TRUE(plugIn.waitForFrame(Message::StartDragAndDropID, &payload));
    EXPECT_EQ(Message::encoded(expected).mid(4), payload);
    // The data stays the caller's.
    EXPECT_EQ("hi", mime.data("text/plain"));

    // An image without bytes of its own travels as its file.
    plugIn.send(Message::FinishDragAndDrop());
    plugIn.serve(100);
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 255));
    QMimeData image;
    image.setImageData(picture);
    engineSide->startDragAndDrop(&image, Qt::CopyAction);
    ASSERT_TRUE(plugIn.waitForFrame(Message::StartDragAndDropID, &payload));
    const Message::StartDragAndDrop received = decoded<Message::StartDragAndDrop>(payload);
    const std::unique_ptr<QMimeData> back(received.mimeData);
    ASSERT_TRUE(back && back->hasImage());
    EXPECT_EQ(qRgba(1, 2, 3, 255), qvariant_cast<QImage>(back->imageData()).pixel(3, 2));
}

// Records the state of every option the style is asked to draw with.
class RecordingStyle : public QCommonStyle
{
public:
    mutable std::vector<QStyle::State> states;
    void drawPrimitive(PrimitiveElement, const QStyleOption* option, QPainter*, const QWidget*) const override
    {
        states.push_back(option->state);
    }
    void drawControl(ControlElement, const QStyleOption* option, QPainter*, const QWidget*) const override
    {
        states.push_back(option->state);
    }
    void drawComplexControl(ComplexControl, const QStyleOptionComplex* option, QPainter*,
                            const QWidget*) const override
    {
        states.push_back(option->state);
    }
};

TEST(RendererStyleTest, AnOptionTheEngineAsksForTakesTheWholeStateOfTheFocus)
{
    QStyleWrapper style;
    EXPECT_TRUE(qobject_cast<IWebkitStyle*>(&style));
    EXPECT_TRUE(style.inherits("IWebkitStyle"));
    const std::pair<bool, int> cases[] = {{false, 8397057}, {true, 8462593}};
    for (const auto& c : cases) {
        style.setActive(c.first);
        QStyleOptionButton option;
        option.state = QStyle::State_On | QStyle::State_Sunken;
        style.initOption(&option);
        EXPECT_EQ(c.second, int(option.state));
    }
}

TEST(RendererStyleTest, TheEnginesDrawingCallsCarryTheActiveStateAndLeaveTheOptionAsItWas)
{
    auto* recording = new RecordingStyle;
    QStyleWrapper style(recording);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    const QStyle::State drawnWith = QStyle::State_Enabled | QStyle::State_On;
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        style.setActive(active);
        recording->states.clear();
        QStyleOptionButton button;
        button.state = drawnWith | (active ? QStyle::State() : QStyle::State_Active);
        QStyleOptionComboBox box;
        box.state = button.state;
        const QStyle::State before = button.state;
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &painter);
        style.drawControl(QStyle::CE_CheckBox, &button, &painter);
        style.drawComplexControl(QStyle::CC_ComboBox, &box, &painter);
        ASSERT_EQ(3u, recording->states.size());
        for (const QStyle::State state : recording->states) {
            EXPECT_EQ(active, bool(state & QStyle::State_Active));
            EXPECT_EQ(drawnWith, state & drawnWith);
        }
        EXPECT_EQ(before, button.state);
    }
}

TEST(RendererStyleTest, TheRendererInstallsItsStyleActive)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    auto* style = qobject_cast<QStyleWrapper*>(QApplication::style());
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->isActive());
}

} // namespace
