// The layers that show the page: the lens (window to page points and the
// margins), the template (background), the foreground (objects), the
// extend-page strip and the link marks, on an initialised page.
#include <string>
#include <vector>

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ExtendPageLayer.h"
#include "ForegroundLayer.h"
#include "IFoliosetThemeController.h"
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
    // The order list is borrowed, and objects given the same list write their tags into one
    // sequence. It has to be alive whenever they are drawn.
    CPaintedObject(RectF place, unsigned colour, std::vector<int>* order, int tag)
        : CPlacedObject(ANNOTATION_TYPE(1), place), colour(colour), order(order), tag(tag)
    {
    }
    // Ignores the rectangle it is handed and fills its full place, so overlapping objects show
    // which was drawn last.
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

// Notes the start tick of every link mark it is asked to draw.
class CMarkedObject : public CPlacedObject
{
public:
    // A null link leaves the property off altogether, which makes an object without a link rather
    // than one with an empty link.
    CMarkedObject(RectF place, const wchar_t* link) : CPlacedObject(ANNOTATION_TYPE(3), place)
    {
        if (link)
            PutProperty(CStringProp(PROPID_LINK, link));
    }
    // Draws nothing. The number of entries counts the draws, and their values tell which showing
    // of the links they belong to.
    HRESULT DrawAnnotationLinkAnimation(const SDGraphicsContextPtr&, float, unsigned long start) override
    {
        marks.push_back(start);
        return S_OK;
    }

    std::vector<unsigned long> marks;
};

// Notes the themes it is asked to take off; nothing else is asked here.
class CRecordingThemes : public IFoliosetThemeController
{
public:
    HRESULT UseThemeFromGalleryFile(const COrvelFilePath&, eThemeScope) override { return E_NOTIMPL; }
    HRESULT UndoTheme(CUndoRedoThemeInfo*) override { return E_NOTIMPL; }
    HRESULT UndoDeletedTheme(CUndoRedoThemeInfo*) override { return E_NOTIMPL; }
    HRESULT RedoTheme(CUndoRedoThemeInfo*) override { return E_NOTIMPL; }
    HRESULT RedoDeletedTheme(CUndoRedoThemeInfo*) override { return E_NOTIMPL; }
    HRESULT SaveThemes(const COrvelDirectoryPath&) override { return E_NOTIMPL; }
    HRESULT KeepThemesInUseIn(const COrvelDirectoryPath&) override { return E_NOTIMPL; }
    HRESULT Update(PAGE_ID) override { return E_NOTIMPL; }
    HRESULT LoadThemeOnFileOpen(const COrvelDirectoryPath&, CAtlMap<CAtlString, CAtlString>&,
                                CAtlMap<CAtlString, CAtlString>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT UseThemeOnNewPage(PAGE_ID, const tagGROUPID&) override { return E_NOTIMPL; }
    void UseThemeOnNewGroup(const tagGROUPID&) override {}
    void GetThemeSaveInfoToWriteInManifest(CAtlMap<CAtlString, CAtlString>&, CAtlMap<CAtlString, CAtlString>&) override
    {
    }
    HRESULT RemoveTheme(PAGE_ID page, bool noUndo) override
    {
        // Joins the page name and the undo flag into one string, so a single comparison covers
        // both: page3.svg with noUndo false is noted as "page3.svg".
        removed.push_back(std::string(CAtlStringA(page.GetString()).GetString()) + (noUndo ? " without undo" : ""));
        return S_OK;
    }
    boost::shared_ptr<CFoliosetTheme> GetThemeFromThemeID(const CAtlString&) override { return {}; }

    std::vector<std::string> removed;
};

// A picture of one colour in a file of its own.
QString SaveSolidPicture(const QTemporaryDir& folder, const char* name, QRgb colour)
{
    // With one colour throughout, a test may probe the painted texture at a single pixel without
    // caring how the tiles fall, and PNG is lossless, so the colour comes back exactly.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(colour);
    const QString path = folder.filePath(QLatin1String(name));
    picture.save(path, "PNG");
    return path;
}

// Walks the chain from the top layer down and returns the first layer of the wanted type, or an
// empty pointer if there is none. Callers use the result without a check, so they rely on the
// initialised page having that layer.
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
        // The view starts at the page's origin, so window and page points coincide in tests that
        // change neither the view nor the zoom.
        fixture.uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
        // Black marks what was not painted, since the page itself comes out white.
        image.fill(Qt::black);
    }

    // The page drawn into the image as the view draws it.
    void Paint(CRect update = CRect(-100, 0, 900, 600))
    {
        // The context is new for each call but the image is not: earlier painting stays in it
        // until a test fills it again.
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
        fixture.page->DrawPage(context, update);
    }

    ANNOTATION_ID PlacePainted(RectF place, unsigned colour, int tag)
    {
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the reference the new object starts with. Assigning the raw pointer
        // would add another, and the object would outlive its last user.
        object.Attach(new CPaintedObject(place, colour, &order, tag));
        const ANNOTATION_ID id = fixture.controller->AddToMasterList(object, true);
        EXPECT_EQ(fixture.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // A recorder right under the lens layer.
    boost::shared_ptr<CRecordingLayer> RecordUnderLens()
    {
        boost::shared_ptr<CLensLayer> lens = FindLayer<CLensLayer>(*fixture.page);
        boost::shared_ptr<CRecordingLayer> recorder(new CRecordingLayer());
        // The recorder is linked to the layers below before the lens is pointed at it. In the
        // other order GetNextLayer would return the recorder itself, and the chain would loop.
        recorder->SetNextLayer(lens->GetNextLayer());
        lens->SetNextLayer(recorder);
        return recorder;
    }

    // Drops the alpha byte, so that expected colours are plain red, green and blue: 0xFFFF0000
    // reads as 0xFF0000.
    QRgb Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }

    CInitialisedPage fixture;
    // 40 pixels wider than the 800 units of the page, which leaves room to look at what lies
    // beside it.
    QImage image{QImage(840, 600, QImage::Format_ARGB32_Premultiplied)};
    std::vector<int> order;
};

} // namespace

// The squares cover 10 to 110 and 50 to 150, so (20, 20) lies in the first alone and (60, 60) in
// both.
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
    // At zoom 2 a window point is halved and moved by the view's corner: 30.7 becomes 100 + 15.35
    // and 20.2 becomes 50 + 10.1. The layers below receive the whole units 115 and 60.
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
    // With the view starting at -100, window x 10 is page x -90 and window x 300 is page x 200.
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
    // What counts is where the pointer landed. It is now over the page at x 200 and its contacts
    // are still answered with S_OK without going further down.
    EXPECT_EQ(send(300, 1, WhiteboardPage::ContactMove), S_OK);
    EXPECT_TRUE(lens->IsOutsidePointer(1));
    EXPECT_EQ(send(300, 1, WhiteboardPage::ContactUp), S_OK);
    // The mark is cleared by the lift, but the lift itself is held back as well, which is why the
    // recorder stays empty. A new down of the same pointer is then judged by its own position.
    EXPECT_FALSE(lens->IsOutsidePointer(1));
    EXPECT_TRUE(recorder->lists.empty());
    // Pointer 2 lands on the page and moves off it: every contact arrives.
    send(300, 2, WhiteboardPage::ContactDown);
    send(10, 2, WhiteboardPage::ContactMove);
    send(10, 2, WhiteboardPage::ContactUp);
    ASSERT_EQ(recorder->lists.size(), 3u);
    // A position off the page is handed on as it is, not pulled back to the edge.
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
    // The S_OK alone would not tell a swallowed click from a handled one; the empty call list
    // shows that no menu was asked for.
    EXPECT_TRUE(fixture.parent.calls.empty());
}

// At zoom 2 a window pixel is half a page unit: a click half a unit beside
// either edge is beside the page, though its whole units lie on the edge.
TEST_F(ViewLayersTest, AtZoomTwoARightClickHalfAUnitBesideThePageIsSwallowed)
{
    boost::dynamic_pointer_cast<CNotePageSelection>(fixture.page->GetAllUsersSelPtr())->SetCurrentZoom(2.0f);
    // Window x 1601 is page x 800.5 and -1 is page x -0.5. Cut to whole units these become 800 and
    // 0, both on the page, so the check has to use the unrounded position.
    const struct {
        float windowX;
        bool menu;
    } cases[] = {{1601, false}, {1600, true}, {-1, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowX);
        // Each case counts its own calls; a menu left from the case before would hide a swallowed
        // click.
        fixture.parent.calls.clear();
        // Both outcomes return S_OK here, so the difference shows in whether the parent was asked
        // for its menu.
        EXPECT_EQ(fixture.page->OnRButtonDown(0, 2, PointF(c.windowX, 100)), S_OK);
        EXPECT_EQ(fixture.parent.calls.size(), c.menu ? 1u : 0u);
    }
}

TEST_F(ViewLayersTest, GreyMarginsWithAnEdgeLineLieBesideAPageNarrowerThanTheWindow)
{
    // The view is 840 units wide for a page of 800, which leaves 20 on either side and fills the
    // image exactly.
    fixture.uiState->SetVisiblePartOfDocument(CRect(-20, 0, 820, 600));
    Paint(CRect(-20, 0, 820, 600));
    // The page's x 0 is at window x 20.
    EXPECT_EQ(Pixel(5, 100), 0xD3D3D3u);
    // A bound instead of an exact colour: the margin's grey is 0xD3 and the page is 0xFF, so a
    // value under 0x90 can come from neither of them.
    EXPECT_LT(qGray(Pixel(20, 100)), 0x90) << "the edge line";
    EXPECT_EQ(Pixel(400, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(835, 100), 0xD3D3D3u);

    // The page filling the window gets no margins.
    image.fill(Qt::black);
    // View and page are now equally wide, so window x 0 is the page's own first column.
    fixture.uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
    Paint(CRect(0, 0, 800, 600));
    EXPECT_EQ(Pixel(0, 100), 0xFFFFFFu);
}

TEST_F(ViewLayersTest, AHatchThatIsNotOpaqueLeavesThePageWhite)
{
    // A reference to the model's own brush, so the changes below take effect at the next paint
    // without being set back.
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
    // Cuts the real layers below off and puts the recorder in their place, so a click that leaks
    // through would show up in its events.
    templateLayer->SetNextLayer(recorder);
    for (HRESULT answer : {0, 4, 99}) {
        fixture.parent.backgroundMenuAnswer = answer;
        EXPECT_EQ(templateLayer->OnRButtonDown(0, 2, PointF(100.7f, 120.2f)), S_OK);
    }
    EXPECT_EQ(fixture.parent.calls.size(), 3u);
    // The point is cut to whole units and not rounded, since 100.7 would otherwise be reported as
    // 101.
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
    // Comparing the whole list also checks that each notice comes once and the redraw comes first.
    EXPECT_EQ(events, (std::vector<std::string>{"redraw", "area"}));
}

TEST_F(ViewLayersTest, TheExtendStripSitsAboveThePageBottomInAColourByBackground)
{
    boost::shared_ptr<CExtendPageLayer> strip = FindLayer<CExtendPageLayer>(*fixture.page);
    // The strip is centred on the page: (800 - 100) / 2 is 350. It starts 30 above the bottom and
    // is 16 high, which leaves 14 units under it.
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
        EXPECT_TRUE(fixture.model->SetBackgroundColor(c.background));
        EXPECT_EQ(strip->GetTextColor(), c.colour) << std::hex << c.background;
    }
    // The last background gave blue text a moment ago. At the height limit of 6000 grey wins over
    // the background's choice.
    EXPECT_TRUE(fixture.model->SetPageHeight(6000));
    EXPECT_EQ(strip->GetTextColor(), 0xFFB4B4B4u) << "a page that cannot grow";
}

TEST_F(ViewLayersTest, TheStripsLabelIsPaintedByAnyRepaintThatReachesItsLine)
{
    boost::shared_ptr<CExtendPageLayer> strip = FindLayer<CExtendPageLayer>(*fixture.page);
    const RectF place = strip->GetExtendPageRect();
    const int height = fixture.model->GetPageHeight();
    // Repaints the strip into an empty surface as high as the page and returns the part around the
    // label, with 20 units to spare at the sides and 4 above and below. Pixels outside that part
    // do not enter the comparison.
    auto paint = [&](const tagRECT& invalid) {
        QImage surface(800, height, QImage::Format_ARGB32);
        surface.fill(0);
        {
            // The inner block lets go of the context before the surface is copied.
            CPageLayer::Context context(new SDGraphicsContext(&surface));
            strip->RefreshBackingStore(context, invalid);
        }
        return surface.copy(int(place.X) - 20, int(place.Y) - 4, int(place.Width) + 40, int(place.Height) + 8);
    };
    const QImage whole = paint(tagRECT{0, 0, 800, height});
    // A repaint of the top 100 lines misses the label. Without this check the comparisons below
    // could pass by matching one blank picture with another.
    ASSERT_NE(whole, paint(tagRECT{0, 0, 800, 100})) << "the label has pixels of its own";
    // The label's box runs from y to y + 16. The first band overlaps it by one line at the top,
    // the second by one at the bottom and the third by 10 units at its right end. The full label
    // is expected from all three, so it must not be cut to the band.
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
    // The curtain ends 10 above the page bottom, below the strip's lower edge at 14 above it, so
    // the strip is hidden although the last lines of the page are free.
    EXPECT_TRUE(fixture.model->SetScreenCurtain(CRect(0, 0, 800, height - 10), 1));
    EXPECT_TRUE(strip->IsScreenCurtainCoveringPageBottom());
    CURSORACTION action{};
    const RectF place = strip->GetExtendPageRect();
    // The point lies inside the strip, so the refusal comes from the curtain. 0x80004001 is the
    // value of E_NOTIMPL, by which a layer lets the event go on.
    EXPECT_EQ(strip->OnLButtonDown(0, boost::shared_ptr<SDGraphicsContext>(), 1,
                                   PointF(place.X + 1, place.Y + 1), action),
              static_cast<HRESULT>(0x80004001));
    // Beside the strip (right edge excluded) the click passes too.
    EXPECT_TRUE(fixture.model->SetScreenCurtain(CRect(0, 0, 0, 0), 0));
    // The curtain has just been taken off, so this refusal can come from the position alone. With
    // a width of 100, place.X + 99 is the last whole unit inside.
    EXPECT_EQ(strip->OnLButtonDown(0, boost::shared_ptr<SDGraphicsContext>(), 1,
                                   PointF(place.X + 100, place.Y + 1), action),
              static_cast<HRESULT>(0x80004001));
}

TEST_F(ViewLayersTest, APressOnTheStripGrowsThePageByTwoHundredUpToSixThousand)
{
    boost::shared_ptr<CExtendPageLayer> strip = FindLayer<CExtendPageLayer>(*fixture.page);
    boost::shared_ptr<CRecordingLayer> behind = CRecordingLayer::InsertInto(*fixture.page);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
    // The page's bottom 600 units fill the view; the strip lies 30 pixels
    // above the view's bottom edge.
    auto showBottom = [&](int height) {
        // The height is set before the view, so that the view is placed on a page that already
        // reaches that far.
        EXPECT_TRUE(fixture.model->SetPageHeight(height));
        fixture.uiState->SetVisiblePartOfDocument(CRect(0, height - 600, 800, height));
    };
    showBottom(1000);
    const RectF place = strip->GetExtendPageRect();
    // The rectangle is in view coordinates: the strip starts at 970 on a page of 1000, and the
    // view's top at 400 is taken off.
    ASSERT_FLOAT_EQ(place.Y, 570.0f);
    // This point stays on the strip for the later heights too, because showBottom keeps the page
    // bottom at the bottom of the view.
    const PointF onStrip(place.X + 50, place.Y + 5);

    // Sent through the page and not straight to the strip, so that the recorder behind can show
    // whether the press was passed on.
    EXPECT_EQ(fixture.page->OnLButtonDown(context, onStrip, 1), S_OK);
    EXPECT_EQ(fixture.model->GetPageHeight(), 1200);
    EXPECT_EQ(fixture.uiState->GetVisiblePartOfDocument().bottom, 1200) << "the view shows the new bottom";
    fixture.page->OnLButtonUp(context, onStrip, 1);
    EXPECT_EQ(behind->lists.size(), 1u) << "the press is taken; only the release goes on";

    // Next to the strip the press goes on and the page keeps its height.
    showBottom(1000);
    CURSORACTION action{};
    // One unit left of the strip, and below it the first line past its 16 units: positions just
    // outside are refused on either side.
    EXPECT_EQ(strip->OnLButtonDown(0, context, 1, PointF(place.X - 1, place.Y + 5), action),
              static_cast<HRESULT>(0x80004001));
    EXPECT_EQ(strip->OnLButtonDown(0, context, 1, PointF(place.X + 50, place.Y + 16), action),
              static_cast<HRESULT>(0x80004001));
    EXPECT_EQ(fixture.model->GetPageHeight(), 1000);

    // Near the limit the page stops at 6000, and a press there still takes
    // the contact without growing it.
    showBottom(5900);
    // 5900 plus 200 would be 6100, so this press adds just 100.
    EXPECT_EQ(strip->OnLButtonDown(0, context, 1, onStrip, action), S_OK);
    EXPECT_EQ(fixture.model->GetPageHeight(), 6000);
    showBottom(6000);
    // Nothing can change now, yet the press is still answered with S_OK and does not fall through
    // to the objects behind.
    EXPECT_EQ(strip->OnLButtonDown(0, context, 1, onStrip, action), S_OK);
    EXPECT_EQ(fixture.model->GetPageHeight(), 6000);
}

TEST_F(ViewLayersTest, LinkMarksAreRebuiltAtEachShowAndGoneAfterClearing)
{
    boost::shared_ptr<CShowLinksLayer> links = FindLayer<CShowLinksLayer>(*fixture.page);
    // With no linked object the joined rectangle is empty at the origin, and the margin of 10
    // around it gives this result.
    EXPECT_EQ(links->OnShowAllLinks(5), CRect(-10, -10, 10, 10));
    EXPECT_EQ(links->MarkedCount(), 0u);
    // Clearing succeeds even when nothing was marked.
    EXPECT_TRUE(links->ClearShowAllLinks());
}

TEST_F(ViewLayersTest, LinkedObjectsAreMarkedWhereARepaintMeetsThemUntilCleared)
{
    boost::shared_ptr<CShowLinksLayer> links = FindLayer<CShowLinksLayer>(*fixture.page);
    auto place = [&](RectF where, const wchar_t* link) {
        // Returns the object itself instead of its id, so that the test can read its marks after
        // the page has drawn it.
        CComPtr<CMarkedObject> object;
        object.Attach(new CMarkedObject(where, link));
        const ANNOTATION_ID id = fixture.controller->AddToMasterList(object.p, true);
        EXPECT_EQ(fixture.controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return object;
    };
    // The linked objects span 100 to 150 both ways, and 400 to 500 by 300 to 340. Together that is
    // (100, 100, 500, 340), and the margin of 10 makes it (90, 90, 510, 350). The third object has
    // no link and does not count.
    CComPtr<CMarkedObject> near = place(RectF(100, 100, 50, 50), L"http://example.org/");
    CComPtr<CMarkedObject> far = place(RectF(400, 300, 100, 40), L"page://page1.svg");
    CComPtr<CMarkedObject> plain = place(RectF(120, 120, 20, 20), nullptr);
    auto repaint = [&](const tagRECT& rect) {
        CPageLayer::Context context(new SDGraphicsContext(&image));
        links->RefreshBackingStore(context, rect);
    };

    // The linked objects' rectangles together, 10 more on every side.
    EXPECT_EQ(links->OnShowAllLinks(1234), CRect(90, 90, 510, 350));
    EXPECT_EQ(links->MarkedCount(), 2u);
    // Shares the corner from 140 to 150 with the near object and stays clear of the far one, so a
    // repaint marks what it meets and leaves the rest.
    repaint(tagRECT{140, 140, 200, 200});
    EXPECT_EQ(near->marks, std::vector<unsigned long>{1234});
    EXPECT_TRUE(far->marks.empty());
    EXPECT_TRUE(plain->marks.empty()) << "an object without a link is never marked";
    // Starts at x 150 where the near object ends, and stops at y 100 where it begins and at x 400
    // where the far one begins. A shared edge without area does not count as meeting.
    repaint(tagRECT{150, 0, 400, 100});
    EXPECT_EQ(near->marks.size(), 1u) << "a repaint that only touches its edges";
    EXPECT_TRUE(far->marks.empty());

    // Shown again: marked anew with the new start.
    near->marks.clear();
    // Replaces the earlier marks instead of adding to them: one repaint then gives one mark per
    // object, with the new tick.
    links->OnShowAllLinks(5678);
    repaint(tagRECT{0, 0, 800, 600});
    EXPECT_EQ(near->marks, std::vector<unsigned long>{5678});
    EXPECT_EQ(far->marks, std::vector<unsigned long>{5678});

    EXPECT_TRUE(links->ClearShowAllLinks());
    // Covers both objects, which would each gain a second mark if clearing had left them listed.
    repaint(tagRECT{0, 0, 800, 600});
    EXPECT_EQ(near->marks.size(), 1u);
    EXPECT_EQ(far->marks.size(), 1u);
}

TEST_F(ViewLayersTest, EachBackgroundMenuCodeHasItsOwnCommand)
{
    // Each code on a page with a stroke and a selected shape: what is left,
    // what is selected, and what the view and the themes were asked.
    auto outcome = [](HRESULT code) {
        // A page of its own for each code, since some commands remove objects or change the
        // selection and would spoil the next outcome.
        CInitialisedPage page;
        page.Initialize();
        boost::shared_ptr<CRecordingThemes> themes(new CRecordingThemes());
        // Replaces the document's themes, so a request to take a theme off is noted under the
        // current page's name set below.
        page.document->themes = themes;
        page.uiState->currentPage = L"page3.svg";
        page.Place(ANNOTATION_TYPE(2), RectF(10, 10, 50, 5));
        const ANNOTATION_ID shape = page.Place(ANNOTATION_TYPE(3), RectF(100, 100, 50, 50));
        // The shape starts out selected, so "selected 1" means the command left the selection
        // alone, while 0 and 2 show that it was cleared or extended.
        page.controller->GetAllUsersPageSelection()->AddSelection(page.model->FindInMasterList(shape), -1);
        page.parent.backgroundMenuAnswer = code;
        boost::shared_ptr<CTemplateLayer> layer = FindLayer<CTemplateLayer>(*page.page);
        EXPECT_EQ(layer->OnRButtonDown(0, 2, PointF(100.7f, 120.2f)), S_OK) << code;

        std::string seen;
        int selected = 0;
        // Goes by foreground index, so the stroke, placed first, comes first in the text.
        for (unsigned i = 0; i < page.model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = page.model->GetForegroundAnnotationByIndex(i);
            seen += object->GetAnnotationType() == ANNOTATION_TYPE(2) ? "stroke " : "shape ";
            // The property object names what is wanted, and GetProperty fills in its value; the id
            // is needed to ask the selection about this object.
            CLongProp id(PROPID_ANNOTATIONID);
            object->GetProperty(&id);
            selected += page.controller->GetAllUsersPageSelection()->IsSelected(id.m_value) ? 1 : 0;
        }
        seen += "selected " + std::to_string(selected);
        for (const std::string& call : page.parent.calls)
            seen += "; " + call;
        for (const std::string& theme : themes->removed)
            seen += "; theme off " + theme;
        return seen;
    };
    const std::string menu = "; background menu 100,120";
    // Read against code 0, which changes nothing: 1 empties the page, 2 drops the selection and
    // asks for the format view, 3 selects both objects, 5 takes the theme off with undo, and 6
    // removes the stroke but keeps the shape selected. Codes 4 and 7 leave the page as it was.
    EXPECT_EQ(outcome(0), "stroke shape selected 1" + menu);
    EXPECT_EQ(outcome(1), "selected 0" + menu);
    EXPECT_EQ(outcome(2), "stroke shape selected 0" + menu + "; format 1");
    EXPECT_EQ(outcome(3), "stroke shape selected 2" + menu);
    EXPECT_EQ(outcome(4), "stroke shape selected 1" + menu);
    EXPECT_EQ(outcome(5), "stroke shape selected 1" + menu + "; theme off page3.svg");
    EXPECT_EQ(outcome(6), "shape selected 1" + menu);
    EXPECT_EQ(outcome(7), "stroke shape selected 1" + menu);
}

TEST_F(ViewLayersTest, ATextureBrushIsMadeOnceAndAnewForAnotherPicture)
{
    // The pictures live in this folder, which is removed with the object, so it has to last until
    // the final paint.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    boost::shared_ptr<CTemplateLayer> layer = FindLayer<CTemplateLayer>(*fixture.page);
    SDBrushConfigure& fill = fixture.model->GetBackgroundBrush();
    // Changes the model's brush in place. Type and alpha are the same for both pictures, so the
    // second call differs in its picture alone.
    auto useTexture = [&](const QString& path) {
        fill.m_eBrushType = SDBrushTypeTextureFill;
        fill.m_Alpha = 255;
        fill.m_TextureBrush.m_strToken.Empty();
        fill.m_TextureBrush.m_strPath = CAtlString(path);
        fill.m_TextureBrush.Flush();
    };
    useTexture(SaveSolidPicture(folder, "red.png", 0xFFFF0000u));
    Paint();
    Paint();
    // Two paints and one brush: the second paint reuses what the first one made.
    EXPECT_EQ(layer->TextureBrushesMade(), 1);
    EXPECT_EQ(Pixel(300, 300), 0xFF0000u);

    useTexture(SaveSolidPicture(folder, "blue.png", 0xFF0000FFu));
    Paint();
    // Counts from the start of the test, so 2 means exactly one more brush for the second picture.
    EXPECT_EQ(layer->TextureBrushesMade(), 2);
    EXPECT_EQ(Pixel(300, 300), 0x0000FFu) << "the new picture, not the kept brush";
    Paint();
    // The replacement is kept in its turn, so painting the same picture again makes no third
    // brush.
    EXPECT_EQ(layer->TextureBrushesMade(), 2);
}
