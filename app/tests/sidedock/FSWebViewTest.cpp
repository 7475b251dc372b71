// The plain web view over a browser delegate: which input reaches the
// delegate and how, the cursor it shows, what it paints and repaints, and
// its registration as the delegate's host.
#include "AddonWebView.h"
#include "FSWebView.h"
#include "WebViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

namespace {

// Notes the areas it is asked to paint.
class PaintRecordingView : public FSWebView
{
public:
    using FSWebView::FSWebView;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted += event->region();
        FSWebView::paintEvent(event);
    }
};

void send(QWidget& view, QEvent::Type type, Qt::MouseButton button, QPoint at,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, button, button, modifiers);
    QApplication::sendEvent(&view, &event);
}

void key(QWidget& view, QEvent::Type type, int code, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, code, modifiers, text);
    QApplication::sendEvent(&view, &event);
}

} // namespace

TEST(FSWebViewTest, WithoutAFactoryTheViewIgnoresEverythingUntilSetUrlFindsOne)
{
    CAnnotationManipulator::SetBrowserFactory(boost::shared_ptr<IAnnotationBrowserFactory>());
    FSWebView view(nullptr);
    EXPECT_FALSE(view.getBrowserDelegate());
    send(view, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(4, 5));
    key(view, QEvent::KeyPress, Qt::Key_A, "a", Qt::NoModifier);
    view.resize(50, 40);
    view.setUrl("http://127.0.0.1/none");
    EXPECT_FALSE(view.getBrowserDelegate());
    // Input that found no delegate left no trace either.
    EXPECT_EQ(QPoint(0, 0), view.lastMousePosition());

    RecordingBrowserFactoryGuard browsers;
    view.setUrl(QString::fromUtf8("http://127.0.0.1/caf\xc3\xa9"));
    ASSERT_EQ(1u, browsers.factory->made.size());
    EXPECT_EQ(view.getBrowserDelegate(), browsers.factory->made[0]);
    EXPECT_EQ((QStringList{"Initialize", "RegisterAppRequest", "SetWindowInformation",
                           QString::fromUtf8("NavigateTo http://127.0.0.1/caf\xc3\xa9")}),
              browsers.last().calls);
    EXPECT_EQ(static_cast<IOVRequestRedraw*>(&view), browsers.last().redraw);
    EXPECT_EQ(static_cast<IAppWindowInformation*>(&view), browsers.last().information);
}

TEST(FSWebViewTest, OnlyTheLeftButtonPressesAndReleasesButEveryButtonMovesTheLastPositionAndDoubleClicks)
{
    RecordingBrowserFactoryGuard browsers;
    FSWebView view(nullptr);
    RecordingBrowserDelegate& delegate = browsers.last();
    delegate.calls.clear();
    const unsigned shift = unsigned(Qt::ShiftModifier);
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        QPoint at;
        QStringList calls;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, QPoint(7, 8), {}},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(9, 1), {}},
        {QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 4), {QString("OnMouseDown 3,4 %1").arg(shift)}},
        {QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 6), {QString("OnMouseUp 5,6 %1").arg(shift)}},
        {QEvent::MouseButtonDblClick, Qt::RightButton, QPoint(2, 2), {QString("OnDoubleClick 2,2 %1").arg(shift)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x());
        delegate.calls.clear();
        const QPoint before = view.lastMousePosition();
        send(view, c.type, c.button, c.at, Qt::ShiftModifier);
        EXPECT_EQ(c.calls, delegate.calls);
        EXPECT_EQ(c.type == QEvent::MouseButtonDblClick ? before : c.at, view.lastMousePosition());
    }
}

TEST(FSWebViewTest, KeysSendTheFirstCharacterOrZeroAndTheModifiersTwice)
{
    RecordingBrowserFactoryGuard browsers;
    FSWebView view(nullptr);
    RecordingBrowserDelegate& delegate = browsers.last();
    delegate.calls.clear();
    const unsigned ctrl = unsigned(Qt::ControlModifier);
    key(view, QEvent::KeyPress, Qt::Key_Shift, QString(), Qt::ControlModifier);
    key(view, QEvent::KeyPress, Qt::Key_A, "ab", Qt::ControlModifier);
    key(view, QEvent::KeyRelease, Qt::Key_A, "a", Qt::ControlModifier);
    EXPECT_EQ((QStringList{QString("OnKeyDown %1 %2 %2 0").arg(int(Qt::Key_Shift)).arg(ctrl),
                           QString("OnKeyDown %1 %2 %2 %3").arg(int(Qt::Key_A)).arg(ctrl).arg(int('a')),
                           QString("OnKeyUp %1 %2").arg(int(Qt::Key_A)).arg(ctrl)}),
              delegate.calls);
}

TEST(FSWebViewTest, AMoveShowsTheCursorOfTheDelegatesCode)
{
    RecordingBrowserFactoryGuard browsers;
    FSWebView view(nullptr);
    const struct {
        PFCURSOR code;
        Qt::CursorShape shape;
    } cases[] = {{0, Qt::ArrowCursor},        {3, Qt::ForbiddenCursor}, {4, Qt::PointingHandCursor},
                 {13, Qt::ArrowCursor},       {14, Qt::ArrowCursor},    {15, Qt::SizeFDiagCursor},
                 {17, Qt::BlankCursor},       {18, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        browsers.last().cursor = c.code;
        send(view, QEvent::MouseMove, Qt::NoButton, QPoint(int(c.code), 1));
        EXPECT_EQ(c.shape, view.cursor().shape());
        EXPECT_EQ(QPoint(int(c.code), 1), view.lastMousePosition());
    }
}

TEST(FSWebViewTest, SizeFocusAndWheelReachTheDelegate)
{
    RecordingBrowserFactoryGuard browsers;
    FSWebView view(nullptr);
    RecordingBrowserDelegate& delegate = browsers.last();
    delegate.calls.clear();
    QResizeEvent resize(QSize(120, 80), QSize(10, 10));
    QApplication::sendEvent(&view, &resize);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(&view, &in);
    QApplication::sendEvent(&view, &out);
    QWheelEvent wheel(QPointF(6, 7), QPointF(6, 7), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ((QStringList{"SetPosition 0,0 120x80", "SetFocus 1", "SetFocus 0", "OnMouseWheel 6,7 0 -120"}),
              delegate.calls);
}

TEST(FSWebViewTest, PaintsThePageImageAndRepaintsTheTruncatedArea)
{
    RecordingBrowserFactoryGuard browsers;
    PaintRecordingView view(nullptr);
    view.setUrl("http://127.0.0.1/page");
    view.resize(60, 40);
    // No image yet: nothing is painted over the background.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRgb background = view.grab().toImage().pixel(5, 5);
    auto page = boost::make_shared<QPixmap>(30, 20);
    page->fill(Qt::red);
    browsers.last().page = page;
    EXPECT_EQ(QColor(Qt::red).rgb(), view.grab().toImage().pixel(5, 5));
    // Unscaled at (0, 0): beyond the image the background stays.
    EXPECT_EQ(background, view.grab().toImage().pixel(40, 30));

    QApplication::processEvents();
    view.painted = QRegion();
    browsers.last().redraw->RequestRedraw(RectF(10.7f, 5.2f, 20.9f, 3.99f));
    QApplication::processEvents();
    EXPECT_EQ(QRegion(QRect(10, 5, 20, 3)), view.painted);
    view.painted = QRegion();
    browsers.last().redraw->RequestRedraw();
    QApplication::processEvents();
    EXPECT_EQ(QRegion(view.rect()), view.painted);
}

TEST(FSWebViewTest, WindowQuestionsAreAnsweredAtOneToOne)
{
    RecordingBrowserFactoryGuard browsers;
    QWidget parent;
    auto* view = new FSWebView(&parent);
    view->move(30, 20);
    IAppWindowInformation& window = *view;
    const PointF screen = window.ConvertFromDocumentToScreenCoordinates(PointF(-0.5f, 2.9f));
    const QPoint expected = view->mapToGlobal(QPoint(0, 2));
    EXPECT_EQ(float(expected.x()), screen.X);
    EXPECT_EQ(float(expected.y()), screen.Y);
    EXPECT_EQ(&parent, window.GetParentWindow());
    EXPECT_EQ(1.0f, window.GetRenderZoom());
    EXPECT_EQ("Reload", window.GetTranslatedString("Reload"));
    const CRect rect(1, 2, 3, 4);
    EXPECT_TRUE(rect == window.ConvertDocumentRectToDeviceRect(rect));
}

TEST(FSWebViewTest, EachSetUrlRegistersAndNavigatesAgainAndTheDestroyedViewWithdrawsAsHost)
{
    RecordingBrowserFactoryGuard browsers;
    boost::shared_ptr<IAnnotationBrowserDelegate> kept;
    {
        FSWebView view(nullptr);
        view.setUrl("http://127.0.0.1/a");
        view.setUrl("http://127.0.0.1/b");
        kept = view.getBrowserDelegate();
        EXPECT_EQ((QStringList{"Initialize", "RegisterAppRequest", "SetWindowInformation", "NavigateTo http://127.0.0.1/a",
                               "RegisterAppRequest", "SetWindowInformation", "NavigateTo http://127.0.0.1/b"}),
                  browsers.last().calls);
        EXPECT_EQ(1u, browsers.factory->made.size());
    }
    // The delegate outlives the view; it must not call into a dead host.
    EXPECT_EQ(nullptr, browsers.last().redraw);
    EXPECT_EQ(nullptr, browsers.last().information);
}

// Each browser starts a renderer process: the add-on panes, the side dock's
// header among them, get theirs with their first address.
TEST(FSWebViewTest, AnAddonPaneGetsItsBrowserWithItsFirstAddressInTheSameOrder)
{
    RecordingBrowserFactoryGuard browsers;
    AddonWebView view(nullptr);
    EXPECT_FALSE(view.getBrowserDelegate());
    EXPECT_TRUE(browsers.factory->made.empty());
    send(view, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(4, 5));
    view.setUrl("http://127.0.0.1/addon");
    ASSERT_EQ(1u, browsers.factory->made.size());
    EXPECT_EQ(view.getBrowserDelegate(), browsers.factory->made[0]);
    EXPECT_EQ((QStringList{"Initialize", "RegisterAppRequest", "SetWindowInformation", "NavigateTo http://127.0.0.1/addon"}),
              browsers.last().calls);
    view.setUrl("http://127.0.0.1/other");
    EXPECT_EQ(1u, browsers.factory->made.size());
}
