// Links and the wait, failed-search and offline displays, over the real
// drawing library: link geometry and hit areas both ways, the failed
// search's texts, links and layout, what its clicks ask of the host, the
// spinner's repaints and the offline message.
#include "GalleryDisplayResources.h"
#include "GalleryOnlinePortal.h"
#include "GalleryState.h"
#include "GalleryStatusDisplays.h"
#include "GalleryStringCollection.h"
#include "GalleryDisplayTestSupport.h"
#include "GalleryTestSupport.h"
#include "HyperlinkData.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <string>
#include <vector>

namespace {

typedef CGalleryDisplayResources R;

// Stands in for the window around a display and writes down what the display asks for. Calls with
// an empty body are not looked at by these tests.
struct RecordingHost : IGalleryDisplayWnd
{
    void Invalidate(RectF area) override { repaints.push_back(area); }
    void NotifyChangeFolder(CGalleryObject* folder) override { folders.push_back(folder); }
    HRESULT AddListItemToFoliosetDocument(CGalleryFile*) override { return S_OK; }
    void DisplayContextMenu(const PointF&, CGalleryObject*) override { ++menus; }
    void NotifySelectionChange(CGalleryObject*) override {}
    // Only the last cursor asked for is kept, so a test has to check it after each mouse move.
    void SetGalleryCursor(unsigned int kind) override { cursor = kind; }
    void SearchFromSuggestion(const CAtlString& text) override { searches.push_back(WideOf(text)); }
    void OpenFile(const CAtlString& path, const CAtlString&) override { opened.push_back(WideOf(path)); }
    void OpenControlPanel(const CAtlString&) override {}
    bool HaveControlPanelInfo() override { return false; }
    void ShowRenameDialog(CGalleryObject*, const RectF&) override {}

    std::vector<RectF> repaints;
    std::vector<CGalleryObject*> folders;
    std::vector<std::wstring> searches;
    std::vector<std::wstring> opened;
    unsigned int cursor = 99;
    int menus = 0;
};

// A store node whose address the test chooses.
struct Store : CGalleryOnlineMarketplace {
    // In the initializer the outer url is the member and the inner one the parameter.
    explicit Store(const wchar_t* url) : url(url) {}
    CAtlString GetUrl() override { return url; }
    CAtlString url;
};

// Makes a small opaque picture. QPixmap needs a running QGuiApplication, so this may be called
// only after EnsureGuiApplication.
boost::shared_ptr<SDBitmap> Icon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(0xFF00FF00u);
    return SDBitmap::FromPixmap(QPixmap::fromImage(image));
}

class GalleryStatusDisplaysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first, because the icons and the canvas below are made with Qt's graphics
        // classes.
        EnsureGuiApplication();
        resources = InstallDisplayResources();
        resources->m_onlineResourcesIconSmall = Icon();
        resources->m_seeAlsoIcon = Icon();
        gc = MakeCanvas(canvas);
    }
    void TearDown() override
    {
        // One test points this at a store on its own stack, which is gone by now; the next test
        // must not find it.
        g_pgoOnlineMarketplace = nullptr;
        gc.reset();
        CGallery::DisplayResources.reset();
    }
    // Measures with the same font the links get, so expected widths follow from the font in use
    // and are not fixed numbers.
    float TextWidth(const wchar_t* text)
    {
        RectF measured;
        gc->MeasureString(CAtlString(text), -1, resources->m_underlineFont, PointF(0, 0), &measured);
        return measured.Width;
    }
    // Brings a display to the state the tests start from: host set, search for cats with the given
    // suggestions, laid out in 300 by 400. The layout is needed before any click, since it gives
    // the links their rectangles.
    std::unique_ptr<CGalleryUnsuccessfulSearchDisplay> Search(std::vector<const wchar_t*> suggestions)
    {
        std::unique_ptr<CGalleryUnsuccessfulSearchDisplay> display(
            new CGalleryUnsuccessfulSearchDisplay(L"", boost::shared_ptr<SDBitmap>()));
        display->SetDisplayWnd(&host);
        CGalleryStringCollection* strings = nullptr;
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_EQ(S_OK, CGalleryStringCollection::CreateInstance(&strings));
        for (const wchar_t* s : suggestions)
            strings->Add(s, false);
        display->SetDisplayInfo(L"cats", strings);
        // The test gives up its hold on the list before the layout, so the display must manage
        // without this pointer from here on.
        CGalleryStringCollection::DeleteInstance(&strings);
        SizeF size;
        display->LayoutItems(gc, RectF(0, 0, 300, 400), size);
        // Kept for the test that checks where the content ends; each call of Search replaces it.
        contentHeight = size.Height;
        return display;
    }
    // The order is the suggestions, then the online search, then the tips. The plain pointers are
    // good only while the display lives, as the shared pointers end with this function.
    std::vector<CHyperlinkData*> Links(CGalleryUnsuccessfulSearchDisplay& display)
    {
        CAtlArray<boost::shared_ptr<CHyperlinkData>> links;
        display.GetHyperlinks(links);
        std::vector<CHyperlinkData*> out;
        for (size_t i = 0; i < links.GetCount(); ++i)
            out.push_back(links[i].get());
        return out;
    }
    // Picks a point near the right edge because a link with an icon does not react at its left end
    // when laid out left to right.
    PointF On(const CHyperlinkData* link)
    {
        const RectF& r = link->GetRect();
        return PointF(r.X + r.Width - 2, r.Y + r.Height / 2);
    }

    CGalleryDisplayResources* resources = nullptr;
    boost::shared_ptr<SDBitmap> canvas;
    CGalleryDisplay::Context gc;
    RecordingHost host;
    float contentHeight = 0;
};

// --- Links -------------------------------------------------------------------------

TEST_F(GalleryStatusDisplaysTest, ALinkWithIconReactsRightOfItsIconBothWays)
{
    const float w = TextWidth(L"Link");
    // If the text had no width, the points below would fall together and say nothing about the hit
    // area.
    ASSERT_GT(w, 5.0f);
    CHyperlinkData link(L"Link", L"http://x/", Icon(), resources->m_underlineFont, Color(0xFF0000FFu));
    RectF out;
    link.SetRect(gc, PointF(10, 10), 300, false, out);
    EXPECT_FLOAT_EQ(10, out.X);
    // The icon is 16 wide, so 19 leaves 3 between it and the text.
    EXPECT_FLOAT_EQ(19 + w, out.Width);
    struct Case {
        float x;
        bool on;
    };
    // Left to right the hit area is shifted 19 to the right.
    const Case ltr[] = {{15, false}, {28.9f, false}, {29, true}, {47 + w, true}, {48 + w, false}};
    // The rectangle runs from 10 to 29 + w. Shifted by 19 it reacts from 29, which is included, up
    // to 48 + w, which is not.
    for (const Case& c : ltr)
        EXPECT_EQ(c.on, link.IsPointOnLink(PointF(c.x, 12))) << c.x;
    // The link's top is at 10, so a point at height 9 misses it although it is inside from left to
    // right.
    EXPECT_FALSE(link.IsPointOnLink(PointF(30, 9)));

    // Right to left the origin is the right edge and the area is the rectangle.
    link.SetRect(gc, PointF(200, 10), 300, true, out);
    EXPECT_FLOAT_EQ(200 - w - 19, out.X);
    // Nothing is shifted here: the left edge belongs to the link, and 200, the right edge, no
    // longer does.
    const Case rtl[] = {{200 - w - 19, true}, {199.5f, true}, {200, false}};
    for (const Case& c : rtl)
        EXPECT_EQ(c.on, link.IsPointOnLink(PointF(c.x, 12))) << c.x;

    // Too narrow: the text takes the room left and two lines.
    CHyperlinkData plain(L"Link", L"", boost::shared_ptr<SDBitmap>(), resources->m_underlineFont, Color());
    RectF one;
    plain.SetRect(gc, PointF(0, 0), 300, false, one);
    RectF two;
    // Half the text's width is allowed, so the width stops there and the height becomes that of
    // two lines.
    plain.SetRect(gc, PointF(0, 0), w / 2, false, two);
    EXPECT_FLOAT_EQ(w / 2, two.Width);
    EXPECT_FLOAT_EQ(2 * one.Height, two.Height);
    // An empty text without icon has no area.
    CHyperlinkData empty(L"", L"", boost::shared_ptr<SDBitmap>(), resources->m_underlineFont, Color());
    empty.SetRect(gc, PointF(5, 5), 300, false, out);
    EXPECT_FLOAT_EQ(0, out.Width);
    EXPECT_FLOAT_EQ(0, out.Height);
}

// --- Failed search ------------------------------------------------------------------

TEST_F(GalleryStatusDisplaysTest, AFailedSearchNamesTheSearchAndOffersTwoLinks)
{
    std::unique_ptr<CGalleryUnsuccessfulSearchDisplay> display = Search({});
    EXPECT_EQ(std::wstring(L"Search Results for cats"), WideOf(display->GetTitle()));
    EXPECT_EQ(std::wstring(L"0 items"), WideOf(display->GetSecondLine()));
    EXPECT_EQ(0u, display->GetSuggestionCount());
    const std::vector<CHyperlinkData*> links = Links(*display);
    // ASSERT, because the checks below index into the list.
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(std::wstring(L"Search online at Quillora"), WideOf(links[0]->GetText()));
    // The address carries both the text searched for and the current language, which is English
    // unless a test has changed it.
    EXPECT_NE(std::wstring::npos, WideOf(links[0]->GetUrl()).find(L"q=cats&lang=en"));
    EXPECT_EQ(std::wstring(L"Gallery Tips and Tricks"), WideOf(links[1]->GetText()));
    EXPECT_EQ(std::wstring(L"help://FSGallery.htm"), WideOf(links[1]->GetUrl()));
    // Counts the links under the heading only; with three suggestions in the next test it is still
    // 2.
    EXPECT_EQ(2, display->GetSeeAlsoCategory()->m_count);
    // No did-you-mean line: the heading follows the header after the
    // suggestion margins, the links below it 5 apart.
    const float header = display->GetHeaderHeight();
    EXPECT_FLOAT_EQ(header + 11, display->GetSeeAlsoCategory()->m_rect.Y);
    // The first link starts 30 below the top of the heading.
    const float firstTop = display->GetSeeAlsoCategory()->m_rect.Y + 24 - 1 + 7;
    EXPECT_FLOAT_EQ(firstTop, links[0]->GetRect().Y);
    EXPECT_FLOAT_EQ(5, links[0]->GetRect().X);
    EXPECT_FLOAT_EQ(links[0]->GetRect().Y + links[0]->GetRect().Height + 5, links[1]->GetRect().Y);
    // The height reported by the layout ends 7 below the last link.
    EXPECT_FLOAT_EQ(links[1]->GetRect().Y + links[1]->GetRect().Height + 7, contentHeight);
}

TEST_F(GalleryStatusDisplaysTest, SuggestionsComeFirstBesideTheDidYouMeanLine)
{
    std::unique_ptr<CGalleryUnsuccessfulSearchDisplay> display = Search({L"cat", L"cast", L"cart"});
    EXPECT_EQ(3u, display->GetSuggestionCount());
    const std::vector<CHyperlinkData*> links = Links(*display);
    // Three suggestions at 0 to 2, the online search at 3 and the tips at 4.
    ASSERT_EQ(5u, links.size());
    EXPECT_EQ(std::wstring(L"cast"), WideOf(links[1]->GetText()));
    // A suggestion has no address; clicking it searches for its text, as the next test shows.
    EXPECT_TRUE(links[2]->GetUrl().IsEmpty());
    EXPECT_EQ(std::wstring(L"help://FSGallery.htm"), WideOf(links[4]->GetUrl()));
    EXPECT_EQ(2, display->GetSeeAlsoCategory()->m_count);
    const RectF& line = display->GetSuggestionRect();
    EXPECT_FLOAT_EQ(11, line.X);
    EXPECT_FLOAT_EQ(line.X + line.Width + 5, links[0]->GetRect().X);
    // Suggestions stand directly below each other, unlike the two links under the heading, which
    // are 5 apart.
    EXPECT_FLOAT_EQ(links[0]->GetRect().Y + links[0]->GetRect().Height, links[1]->GetRect().Y);
    // Beside the line less room is left, and a suggestion must still end 5 before the right edge
    // of the 300.
    EXPECT_LE(links[0]->GetRect().X + links[0]->GetRect().Width, 300 - 5);
    EXPECT_GT(display->GetSeeAlsoCategory()->m_rect.Y, links[2]->GetRect().Y + links[2]->GetRect().Height);
}

TEST_F(GalleryStatusDisplaysTest, ClicksSearchSwitchToTheStoreOrOpenTheAddress)
{
    std::unique_ptr<CGalleryUnsuccessfulSearchDisplay> display = Search({L"cat"});
    const std::vector<CHyperlinkData*> links = Links(*display);
    ASSERT_EQ(3u, links.size());
    // A suggestion goes to the host as a new search with its own text.
    display->OnLButtonDown(On(links[0]), true, true);
    EXPECT_EQ((std::vector<std::wstring>{L"cat"}), host.searches);

    // The search-online address equal to the store's, in another case.
    std::wstring upper = WideOf(links[1]->GetUrl());
    for (wchar_t& c : upper)
        c = towupper(c);
    // Upper case makes the two addresses differ in every letter that has a case, so only a
    // comparison that ignores case finds them equal.
    Store store(upper.c_str());
    g_pgoOnlineMarketplace = &store;
    display->OnLButtonDown(On(links[1]), true, true);
    // When the address is the store's, the host is asked to change to the store's node and no
    // address is opened.
    EXPECT_EQ((std::vector<CGalleryObject*>{&store}), host.folders);
    EXPECT_TRUE(host.opened.empty());

    // The tips address is not the store's, so it goes to the host to be opened.
    display->OnLButtonDown(On(links[2]), true, true);
    EXPECT_EQ((std::vector<std::wstring>{L"help://FSGallery.htm"}), host.opened);
    display->OnLButtonDown(PointF(290, 390), true, true); // off the links
    EXPECT_EQ(1u, host.opened.size());

    display->OnMouseMove(On(links[2]));
    EXPECT_EQ(static_cast<unsigned int>(GC_PointingHand), host.cursor);
    display->OnMouseMove(PointF(290, 390));
    EXPECT_EQ(static_cast<unsigned int>(GC_Arrow), host.cursor);
    // No selection and no menu here.
    display->OnRButtonDown(On(links[2]));
    display->OnLButtonDblClk(On(links[2]));
    EXPECT_EQ(0, host.menus);
    // Still the one opening from the earlier click: the double click did not open the link again.
    EXPECT_EQ(1u, host.opened.size());
    // Nothing is checked after the painting; it only has to run through with links and suggestions
    // present.
    display->OnPaint(gc, RectF(0, 0, 400, 400));
}

// --- Wait and offline ----------------------------------------------------------------

TEST_F(GalleryStatusDisplaysTest, TheWaitDisplayRepaintsItsSpinnerOnEachTick)
{
    CGalleryWaitDisplay display(L"Gallery", Icon());
    // The host has to be set before the first tick, because the repaints are asked of it.
    display.SetDisplayWnd(&host);
    display.SetDisplayInfo(L"Loading");
    SizeF size;
    display.LayoutItems(gc, RectF(0, 0, 300, 300), size);
    display.Animate();
    display.Animate();
    ASSERT_EQ(2u, host.repaints.size());
    // The spinner sits at the right end of the header, its own width and the right margin in from
    // 300. The area asked for is as wide as the icon and not the whole header.
    EXPECT_FLOAT_EQ(300 - R::FolderHeaderMargin.right - R::FolderHeaderIconSize.Width, host.repaints[0].X);
    EXPECT_FLOAT_EQ(R::FolderHeaderIconSize.Width, host.repaints[0].Width);
    display.OnPaint(gc, RectF(0, 0, 300, 300));
}

TEST_F(GalleryStatusDisplaysTest, TheOfflineDisplaySaysWhatToDo)
{
    CGalleryUnsuccessfulOnlineDisplay display(L"Online Resources", boost::shared_ptr<SDBitmap>());
    // Both texts are there straight after construction, without a call to SetDisplayInfo.
    EXPECT_EQ(std::wstring(L"Could not connect to the Internet"), WideOf(display.GetSecondLine()));
    EXPECT_EQ(std::wstring(L"Please check your Internet connection and try again."), WideOf(display.GetMessage()));
    SizeF size;
    display.LayoutItems(gc, RectF(0, 0, 300, 400), size);
    const RectF& message = display.GetMessageRect();
    EXPECT_FLOAT_EQ(5, message.X);
    EXPECT_FLOAT_EQ(display.GetHeaderHeight() + 7, message.Y);
    // 5 is kept free at both sides of the 300.
    EXPECT_FLOAT_EQ(290, message.Width);
    // The message takes all the height below its top except the last 14, however short its text
    // is.
    EXPECT_FLOAT_EQ(400 - message.Y - 14, message.Height);
    display.OnPaint(gc, RectF(0, 0, 300, 400));
}

} // namespace
