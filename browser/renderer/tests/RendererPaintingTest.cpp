// The renderer's paints into the shared page buffer: the buffer's size and
// growth, what its header and pixels hold, the announcements that follow
// each paint, and how repaint requests are gathered and dropped.
#include "BrowserWebPage.h"
#include "ChannelTesting.h"
#include "InProcessPlugIn.h"
#include "MemoryMappedFile.h"
#include "PageRenderer.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Resizes the page and, once the renderer has taken the new size, asks for
// a paint as the engine does when the size has changed.
bool resize(InProcessPlugIn& plugIn, int width, int height)
{
    Message::ResizeView resize;
    resize.width = width;
    resize.height = height;
    plugIn.send(resize);
    BrowserWebPage* page = plugIn.renderer()->page();
    const bool taken = ChannelTesting::waitFor([page, width, height] {
        return page->viewportSize() == QSize(width, height);
    });
    plugIn.renderer()->repaintRequested(QRect(0, 0, width, height));
    return taken;
}

QRect areaOf(const Message::UpdateView& update)
{
    return QRect(update.x, update.y, update.width, update.height);
}

const char kColouredPage[] = "<html><body style='margin:0; background:#0A64C8'></body></html>";

// A renderer with a loaded page of one colour.
struct PaintingTest : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(plugIn.ready());
        ASSERT_TRUE(plugIn.loadPage(kColouredPage));
    }
    // Resizes, waits for the buffer's announcement and for the page to
    // come to rest, and forgets what was sent until then.
    bool settle(int width, int height)
    {
        if (!resize(plugIn, width, height) || !plugIn.waitFor(announced))
            return false;
        plugIn.serve(150);
        plugIn.forgetFrames();
        return true;
    }

    InProcessPlugIn plugIn;
    Message::UpdateBackingStore announced;
};

TEST_F(PaintingTest, ResizesGrowTheBufferWithHeadroomAndNeverShrinkIt)
{
    struct Step
    {
        int width, height;
        bool newBuffer;
        int capacityWidth, capacityHeight;
    };
    const Step steps[] = {
        {400, 300, true, 519, 389},
        // Within the headroom: the same buffer, announced again.
        {500, 300, false, 519, 389},
        {600, 300, true, 779, 389},
        {300, 200, false, 779, 389},
        {300, 400, true, 389, 519},
    };
    QString previous;
    quint64 fileSize = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.width << "x" << step.height);
        ASSERT_TRUE(resize(plugIn, step.width, step.height));
        ASSERT_TRUE(plugIn.waitFor(announced));
        EXPECT_EQ(step.capacityWidth, announced.capacityWidth);
        EXPECT_EQ(step.capacityHeight, announced.capacityHeight);
        EXPECT_TRUE(QFile::exists(announced.bufferName));
        EXPECT_EQ(step.newBuffer, announced.bufferName != previous);
        if (step.newBuffer && !previous.isEmpty()) {
            EXPECT_FALSE(QFile::exists(previous));
        }
        if (step.newBuffer)
            fileSize = MemoryMappedFile::fileSizeFor(step.width, step.height);
        EXPECT_EQ(fileSize, quint64(QFile(announced.bufferName).size()));
        previous = announced.bufferName;

        // Later paints announce their area in it.
        plugIn.renderer()->repaintRequested(QRect(5, 6, 7, 8));
        Message::UpdateView update;
        ASSERT_TRUE(plugIn.waitFor(update));
        EXPECT_EQ(previous, update.bufferName);
    }
}

TEST_F(PaintingTest, ThePageLandsInTheBufferUnderAHeaderOfItsCurrentSize)
{
    ASSERT_TRUE(settle(200, 100));
    const std::unique_ptr<MemoryMappedFile> buffer = plugIn.attach(announced);
    ASSERT_TRUE(buffer->data());
    QImage image = plugIn.read(*buffer);
    ASSERT_EQ(QSize(200, 100), image.size());
    EXPECT_EQ(qRgba(10, 100, 200, 255), image.pixel(0, 0));
    EXPECT_EQ(qRgba(10, 100, 200, 255), image.pixel(199, 99));

    // Smaller: the same buffer, a header of the new size, rows of its width.
    plugIn.evaluate("document.body.style.background = '#C83214'");
    ASSERT_TRUE(resize(plugIn, 150, 80));
    ASSERT_TRUE(plugIn.waitFor(announced));
    plugIn.renderer()->update();
    ASSERT_TRUE(plugIn.waitForFrame(Message::UpdateViewID));
    plugIn.serve(100);
    image = plugIn.read(*buffer);
    ASSERT_EQ(QSize(150, 80), image.size());
    EXPECT_EQ(qRgba(200, 50, 20, 255), image.pixel(149, 79));
    EXPECT_EQ(qRgba(200, 50, 20, 255), image.pixel(0, 40));
}

TEST_F(PaintingTest, APaintRendersItsOwnAreaAndLeavesTheRestOfTheBuffer)
{
    ASSERT_TRUE(settle(200, 100));
    const std::unique_ptr<MemoryMappedFile> buffer = plugIn.attach(announced);

    // The engine's own requests for the change are dropped.
    Message::SuspendPainting suspend;
    suspend.suspend = true;
    plugIn.send(suspend);
    plugIn.serve(50);
    plugIn.evaluate("document.body.style.background = '#C83214'");
    plugIn.serve(100);
    plugIn.renderer()->update(QRect(0, 0, 10, 10));
    Message::UpdateView update;
    ASSERT_TRUE(plugIn.waitFor(update));
    EXPECT_EQ(QRect(0, 0, 10, 10), areaOf(update));
    const QImage image = plugIn.read(*buffer);
    EXPECT_EQ(qRgba(200, 50, 20, 255), image.pixel(5, 5));
    EXPECT_EQ(qRgba(10, 100, 200, 255), image.pixel(10, 10));
    EXPECT_EQ(qRgba(10, 100, 200, 255), image.pixel(150, 50));
}

TEST_F(PaintingTest, RequestsWithinATickArePaintedOnceAsTheirUnion)
{
    ASSERT_TRUE(settle(400, 300));

    PageRenderer* renderer = plugIn.renderer();
    renderer->repaintRequested(QRect(10, 10, 5, 5));
    renderer->repaintRequested(QRect(50, 20, 10, 10));
    // A scroll paints its scrolled area; the offsets do not matter.
    renderer->scrollRequested(30, -40, QRect(0, 60, 20, 20));
    plugIn.serve(300);
    std::vector<InProcessPlugIn::Frame> updates = plugIn.framesWithId(Message::UpdateViewID);
    ASSERT_EQ(1u, updates.size());
    Message::UpdateView update;
    ASSERT_TRUE(plugIn.waitFor(update));
    EXPECT_EQ(QRect(0, 10, 60, 70), areaOf(update));

    // The timer stopped on a tick with nothing to paint and starts again.
    renderer->repaintRequested(QRect(1, 2, 3, 4));
    ASSERT_TRUE(plugIn.waitFor(update));
    EXPECT_EQ(QRect(1, 2, 3, 4), areaOf(update));
}

TEST_F(PaintingTest, RequestsWhilePaintingIsSuspendedAreDropped)
{
    ASSERT_TRUE(settle(400, 300));

    Message::SuspendPainting suspend;
    suspend.suspend = true;
    plugIn.send(suspend);
    plugIn.serve(100);
    plugIn.forgetFrames();
    plugIn.renderer()->repaintRequested(QRect(0, 0, 40, 40));
    plugIn.serve(200);
    suspend.suspend = false;
    plugIn.send(suspend);
    plugIn.serve(200);
    EXPECT_TRUE(plugIn.framesWithId(Message::UpdateViewID).empty());

    plugIn.renderer()->repaintRequested(QRect(7, 7, 9, 9));
    Message::UpdateView update;
    ASSERT_TRUE(plugIn.waitFor(update));
    EXPECT_EQ(QRect(7, 7, 9, 9), areaOf(update));
}

// Sizes the plug-in should never send change nothing that matters: no
// buffer is made for more than 4 GiB (nothing is painted or announced
// then), and the next size that fits gets its buffer.
TEST_F(PaintingTest, ASizeNoBufferCanBeMadeForPaintsNothingAndTheNextSizeIsServed)
{
    const QSize odd[] = {{-5, 10}, {0, 0}, {40000, 40000}};
    for (const QSize& size : odd) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        plugIn.forgetFrames();
        Message::ResizeView resize;
        resize.width = size.width();
        resize.height = size.height();
        plugIn.send(resize);
        plugIn.serve(100);
        plugIn.renderer()->update();
        plugIn.serve(150);
    }
    EXPECT_TRUE(plugIn.framesWithId(Message::UpdateBackingStoreID).empty());
    EXPECT_TRUE(plugIn.framesWithId(Message::UpdateViewID).empty());

    ASSERT_TRUE(settle(200, 100));
    EXPECT_EQ(259, announced.capacityWidth);
    EXPECT_EQ(129, announced.capacityHeight);
    const std::unique_ptr<MemoryMappedFile> buffer = plugIn.attach(announced);
    EXPECT_EQ(QSize(200, 100), plugIn.read(*buffer).size());
}

TEST_F(PaintingTest, BeforeTheFirstResizeNothingIsPaintedOrAnnounced)
{
    plugIn.renderer()->repaintRequested(QRect(0, 0, 50, 50));
    plugIn.renderer()->update();
    plugIn.serve(300);
    EXPECT_TRUE(plugIn.framesWithId(Message::UpdateViewID).empty());
    EXPECT_TRUE(plugIn.framesWithId(Message::UpdateBackingStoreID).empty());
}

} // namespace
