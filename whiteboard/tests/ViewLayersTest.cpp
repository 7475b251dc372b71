// The layers that show the page: the lens (window to page points and the
// margins), the template (background), the foreground (objects), the
// extend-page strip and the link marks, on an initialised page.
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "ExtendPageLayer.h"
#include "ForegroundLayer.h"
#include "LensLayer.h"
#include "NotePageSelection.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "ShowLinksLayer.h"
#include "TemplateLayer.h"
#include "WhiteboardPageTestSupport.h"

namespace {

// Fills its place with its colour and notes the order it was drawn in.
class CPaintedObject : public CPlacedObject
{
public:
    CPaintedObject(RectF place, unsigned colour, std::vector<int>* order, int tag)
        : CPlacedObject(ANNOTATION_TYPE(1), place), colour(colour), order(order), tag(tag)
    {
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& context, RectF, bool, float) override
    {
        SDSolidBrush brush{Color(colour)};
        context->FillRectangle(&brush, place);
        order->push_back(tag);
        return S_OK;
    }

    unsigned colour;
    std::vector<int>* order;
    int tag;
};

template <class Layer>
boost::shared_ptr<Layer> FindLayer(CWhiteboardPage& page)
{
    for (boost::shared_ptr<CPageLayer> layer = page.GetTopPageLayer(); layer; layer = layer->GetNextLayer()) {
        if (boost::shared_ptr<Layer> found = boost::dynamic_pointer_cast<Layer>(layer))
            return found;
    }
    return boost::shared_ptr<Layer>();
}

class ViewLayersTest : public ::testing::Test
{
protected:
    ViewLayersTest()
    {
        fixture.Initialize();
        fixture.uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
        image.fill(Qt::black);
    }

    // The page drawn into the image as the view draws it.
    void Paint(CRect update = CRect(-100, 0, 900, 600))
    {
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
        fixture.page->DrawPage(context, update);
    }

    ANNOTATION_ID PlacePainted(RectF place, unsigned colour, int tag)
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CPaintedObject(place, colour, &order, tag));
        const ANNOTATION_ID id = fixture.controller->AddToMasterList(object, true);
        fixture.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1));
        return id;
    }

    // A recorder right under the lens layer.
    boost::shared_ptr<CRecordingLayer> RecordUnderLens()
    {
        boost::shared_ptr<CLensLayer> lens = FindLayer<CLensLayer>(*fixture.page);
        boost::shared_ptr<CRecordingLayer> recorder(new CRecordingLayer());
        recorder->SetNextLayer(lens->GetNextLayer());
        lens->SetNextLayer(recorder);
        return recorder;
    }

    QRgb Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }

    CInitialisedPage fixture;
    QImage image{QImage(840, 600, QImage::Format_ARGB32_Premultiplied)};
    std::vector<int> order;
};

} // namespace

TEST_F(ViewLayersTest, TheBackgroundThenTheObjectsInIndexOrderArePainted)
{
    PlacePainted(RectF(10, 10, 100, 100), 0xFFFF0000u, 1);
    PlacePainted(RectF(50, 50, 100, 100), 0xFF0000FFu, 2);
    Paint();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFu) << "the white page under the objects";
    EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(60, 60), 0x0000FFu) << "the later object lies on top";
    EXPECT_EQ(Pixel(830, 5), 0x000000u) << "nothing beyond the page's fill";
}

TEST_F(ViewLayersTest, TheLensHandsPagePointsToTheLayersBelow)
{
    boost::dynamic_pointer_cast<CNotePageSelection>(fixture.page->GetAllUsersSelPtr())->SetCurrentZoom(2.0f);
    fixture.uiState->SetVisiblePartOfDocument(CRect(100, 50, 500, 350));
    boost::shared_ptr<CRecordingLayer> recorder = RecordUnderLens();
    boost::shared_ptr<CLensLayer> lens = FindLayer<CLensLayer>(*fixture.page);

    WhiteboardPage::ContactList contacts;
    contacts.Add(WhiteboardPage::Contact(30.7f, 20.2f, 0, 0, 0, WhiteboardPage::ContactDown));
    lens->OnMultiPointContact(boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(&image)), contacts);
    ASSERT_EQ(recorder->lists.size(), 1u);
    EXPECT_FLOAT_EQ(recorder->lists[0][0].x, 115.0f);
    EXPECT_FLOAT_EQ(recorder->lists[0][0].y, 60.0f);
}

TEST_F(ViewLayersTest, APointerLandingBesideThePageIsKeptOutUntilItLifts)
{
    fixture.uiState->SetVisiblePartOfDocument(CRect(-100, 0, 700, 600));
    boost::shared_ptr<CRecordingLayer> recorder = RecordUnderLens();
    boost::shared_ptr<CLensLayer> lens = FindLayer<CLensLayer>(*fixture.page);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
    auto send = [&](float x, POINTER_ID pointer, WhiteboardPage::ContactState state) {
        WhiteboardPage::ContactList contacts;
        contacts.Add(WhiteboardPage::Contact(x, 10.0f, pointer, 0, 0, state));
        return lens->OnMultiPointContact(context, contacts);
    };
    // Pointer 1 lands left of the page (page x -90) and moves onto it.
    EXPECT_EQ(send(10, 1, WhiteboardPage::ContactDown), S_OK);
    EXPECT_EQ(send(300, 1, WhiteboardPage::ContactMove), S_OK);
    EXPECT_TRUE(lens->IsOutsidePointer(1));
    EXPECT_EQ(send(300, 1, WhiteboardPage::ContactUp), S_OK);
    EXPECT_FALSE(lens->IsOutsidePointer(1));
    EXPECT_TRUE(recorder->lists.empty());
    // Pointer 2 lands on the page and moves off it: every contact arrives.
    send(300, 2, WhiteboardPage::ContactDown);
    send(10, 2, WhiteboardPage::ContactMove);
    send(10, 2, WhiteboardPage::ContactUp);
    ASSERT_EQ(recorder->lists.size(), 3u);
    EXPECT_FLOAT_EQ(recorder->lists[1][0].x, -90.0f);

    // Page x 800 is on the page, 801 beside it.
    EXPECT_TRUE(lens->IsValidDocumentPt(CPoint(800, 5)));
    EXPECT_FALSE(lens->IsValidDocumentPt(CPoint(801, 5)));
    EXPECT_FALSE(lens->IsValidDocumentPt(CPoint(-1, 5)));
}

TEST_F(ViewLayersTest, ARightClickBesideThePageIsSwallowed)
{
    fixture.uiState->SetVisiblePartOfDocument(CRect(-100, 0, 700, 600));
    boost::shared_ptr<CLensLayer> lens = FindLayer<CLensLayer>(*fixture.page);
    EXPECT_EQ(lens->OnRButtonDown(0, 2, PointF(10, 10)), S_OK);
    EXPECT_TRUE(fixture.parent.calls.empty());
}

TEST_F(ViewLayersTest, GreyMarginsWithAnEdgeLineLieBesideAPageNarrowerThanTheWindow)
{
    fixture.uiState->SetVisiblePartOfDocument(CRect(-20, 0, 820, 600));
    Paint(CRect(-20, 0, 820, 600));
    // The page's x 0 is at window x 20.
    EXPECT_EQ(Pixel(5, 100), 0xD3D3D3u);
    EXPECT_LT(qGray(Pixel(20, 100)), 0x90) << "the edge line";
    EXPECT_EQ(Pixel(400, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(835, 100), 0xD3D3D3u);

    // The page filling the window gets no margins.
    image.fill(Qt::black);
    fixture.uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
    Paint(CRect(0, 0, 800, 600));
    EXPECT_EQ(Pixel(0, 100), 0xFFFFFFu);
}

TEST_F(ViewLayersTest, AHatchThatIsNotOpaqueLeavesThePageWhite)
{
    SDBrushConfigure& fill = fixture.model->GetBackgroundBrush();
    fill.m_eBrushType = SDBrushTypeHatchFill;
    fill.m_Alpha = 128;
    Paint();
    EXPECT_EQ(Pixel(300, 300), 0xFFFFFFu);
}

TEST_F(ViewLayersTest, ARightClickOnTheBackgroundIsTakenWhateverTheMenuAnswers)
{
    boost::shared_ptr<CTemplateLayer> templateLayer = FindLayer<CTemplateLayer>(*fixture.page);
    boost::shared_ptr<CRecordingLayer> recorder(new CRecordingLayer());
    templateLayer->SetNextLayer(recorder);
    for (HRESULT answer : {0, 4, 99}) {
        fixture.parent.backgroundMenuAnswer = answer;
        EXPECT_EQ(templateLayer->OnRButtonDown(0, 2, PointF(100.7f, 120.2f)), S_OK);
    }
    EXPECT_EQ(fixture.parent.calls.size(), 3u);
    EXPECT_EQ(fixture.parent.calls.back(), "background menu 100,120");
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ViewLayersTest, AnObjectsRedrawRequestRepaintsItsRectangleAndTheArea)
{
    std::vector<std::string> events;
    fixture.document->GetNotifier()->RefreshScreen.addEventListener(
        [&](PAGE_ID, tagRECT) { events.push_back("redraw"); }, ListenerPriority::Normal);
    fixture.document->GetNotifier()->PageRectInvalidated.addEventListener(
        [&](PAGE_ID, CRect*) { events.push_back("area"); }, ListenerPriority::Normal);
    FindLayer<CForegroundLayer>(*fixture.page)->RequestRedraw(tagRECT{1, 2, 3, 4});
    EXPECT_EQ(events, (std::vector<std::string>{"redraw", "area"}));
}

TEST_F(ViewLayersTest, TheExtendStripSitsAboveThePageBottomInAColourByBackground)
{
    boost::shared_ptr<CExtendPageLayer> strip = FindLayer<CExtendPageLayer>(*fixture.page);
    const RectF place = strip->GetExtendPageRect();
    const int height = fixture.model->GetPageHeight();
    EXPECT_FLOAT_EQ(place.X, 350.0f);
    EXPECT_FLOAT_EQ(place.Y, float(height - 30));
    EXPECT_FLOAT_EQ(place.Width, 100.0f);
    EXPECT_FLOAT_EQ(place.Height, 16.0f);

    struct Case {
        ULONG background;
        unsigned colour;
    } cases[] = {{0, 0xFFFFFFFFu}, {0xFF0000, 0xFFFFFFFFu}, {0xFFFFFF, 0xFF0000FFu}, {0x00FF00, 0xFF0000FFu}};
    for (const Case& c : cases) {
        fixture.model->SetBackgroundColor(c.background);
        EXPECT_EQ(strip->GetTextColor(), c.colour) << std::hex << c.background;
    }
    fixture.model->SetPageHeight(6000);
    EXPECT_EQ(strip->GetTextColor(), 0xFFB4B4B4u) << "a page that cannot grow";
}

TEST_F(ViewLayersTest, TheStripsLabelIsPaintedByAnyRepaintThatReachesItsLine)
{
    boost::shared_ptr<CExtendPageLayer> strip = FindLayer<CExtendPageLayer>(*fixture.page);
    const RectF place = strip->GetExtendPageRect();
    const int height = fixture.model->GetPageHeight();
    auto paint = [&](const tagRECT& invalid) {
        QImage surface(800, height, QImage::Format_ARGB32);
        surface.fill(0);
        {
            CPageLayer::Context context(new SDGraphicsContext(&surface));
            strip->RefreshBackingStore(context, invalid);
        }
        return surface.copy(int(place.X) - 20, int(place.Y) - 4, int(place.Width) + 40, int(place.Height) + 8);
    };
    const QImage whole = paint(tagRECT{0, 0, 800, height});
    ASSERT_NE(whole, paint(tagRECT{0, 0, 800, 100})) << "the label has pixels of its own";
    const int y = int(place.Y);
    // Bands touching the label's box at its top, its bottom and one edge.
    for (const tagRECT& band : {tagRECT{0, y - 3, 800, y + 1}, tagRECT{0, y + 15, 800, y + 20},
                                tagRECT{int(place.X) + 90, y + 5, int(place.X) + 120, y + 6}})
        EXPECT_EQ(whole, paint(band)) << band.top << ".." << band.bottom;
}

TEST_F(ViewLayersTest, AScreenCurtainLowOnThePageHidesTheStripAndLetsClicksThrough)
{
    boost::shared_ptr<CExtendPageLayer> strip = FindLayer<CExtendPageLayer>(*fixture.page);
    const int height = fixture.model->GetPageHeight();
    EXPECT_FALSE(strip->IsScreenCurtainCoveringPageBottom());
    fixture.model->SetScreenCurtain(CRect(0, 0, 800, height - 10), 1);
    EXPECT_TRUE(strip->IsScreenCurtainCoveringPageBottom());
    CURSORACTION action{};
    const RectF place = strip->GetExtendPageRect();
    EXPECT_EQ(strip->OnLButtonDown(0, boost::shared_ptr<SDGraphicsContext>(), 1,
                                   PointF(place.X + 1, place.Y + 1), action),
              static_cast<HRESULT>(0x80004001));
    // Beside the strip (right edge excluded) the click passes too.
    fixture.model->SetScreenCurtain(CRect(0, 0, 0, 0), 0);
    EXPECT_EQ(strip->OnLButtonDown(0, boost::shared_ptr<SDGraphicsContext>(), 1,
                                   PointF(place.X + 100, place.Y + 1), action),
              static_cast<HRESULT>(0x80004001));
}

TEST_F(ViewLayersTest, LinkMarksAreRebuiltAtEachShowAndGoneAfterClearing)
{
    boost::shared_ptr<CShowLinksLayer> links = FindLayer<CShowLinksLayer>(*fixture.page);
    EXPECT_EQ(links->OnShowAllLinks(5), CRect(-10, -10, 10, 10));
    EXPECT_EQ(links->MarkedCount(), 0u);
    EXPECT_TRUE(links->ClearShowAllLinks());
}
