// The browse display over real gallery objects and the real drawing library:
// collapsible headings remembered per folder title, the column layout, the
// count line and display order, selection, keys, type-ahead, the mouse and
// the online-search link.
#include "GalleryActivity.h"
#include "GalleryBrowseDisplay.h"
#include "GalleryDisplayResources.h"
#include "GalleryDisplayTestSupport.h"
#include "GalleryTestSupport.h"
#include "HyperlinkData.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

typedef CGalleryDisplayResources R;
typedef CGalleryFormatInfo F;

// Stands in for the window and notes what the display asks of it, in call order. The object
// pointers are borrowed from the test tree and never deleted here.
struct RecordingHost : IGalleryDisplayWnd
{
    void Invalidate(RectF) override {}
    void NotifyChangeFolder(CGalleryObject* folder) override { folders.push_back(folder); }
    HRESULT AddListItemToFoliosetDocument(CGalleryFile* item) override
    {
        inserted.push_back(item);
        return S_OK;
    }
    void DisplayContextMenu(const PointF&, CGalleryObject* object) override { menus.push_back(object); }
    void NotifySelectionChange(CGalleryObject*) override {}
    void SetGalleryCursor(unsigned int kind) override { cursor = kind; }
    void SearchFromSuggestion(const CAtlString&) override {}
    void OpenFile(const CAtlString& path, const CAtlString&) override { opened.push_back(WideOf(path)); }
    void OpenControlPanel(const CAtlString&) override {}
    bool HaveControlPanelInfo() override { return false; }
    void ShowRenameDialog(CGalleryObject* object, const RectF&) override { renamed.push_back(object); }
    void NotifyChangeLayout() override { ++layouts; }

    std::vector<CGalleryObject*> folders;
    std::vector<CGalleryFile*> inserted;
    std::vector<CGalleryObject*> menus;
    std::vector<CGalleryObject*> renamed;
    std::vector<std::wstring> opened;
    unsigned int cursor = 99;
    // Counts heading toggles, not layouts: Expand lays out twice and clicks once, and the test
    // that checks this expects 1.
    int layouts = 0;
};

// Lives outside the fixture because GoogleTest builds a new fixture object for each test, while
// the remembered headings are static. The first test to run gets "Folder 1", the next "Folder 2".
int g_titles = 0;

// A test adds files to the tree, makes a display for a title, hands it contents with
// SetDisplayInfo and lays it out. It then sends clicks and keys at places read from the laid-out
// rectangles, and checks the selection or what the host recorded. Rectangles hold only until
// something moves the headings, so Layout must run again after a toggle or a change of contents.
// Expanded headings are kept in a static store by title, outside the display.
class GalleryBrowseDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        resources = InstallDisplayResources();
        gc = MakeCanvas(canvas);
        organization = tree.AddOrganization(L"org");
        top = tree.AddFolder(organization, nullptr, L"top", L"Top");
        // Each test its own folder title, so remembered headings do not leak.
        title = QString("Folder %1").arg(++g_titles).toStdWString();
    }
    void TearDown() override
    {
        // The drawing context goes first, while the canvas it draws on still exists as a member.
        gc.reset();
        CGallery::DisplayResources.reset();
    }

    // The parameter hides the fixture member of the same name, so this is the file's title and not
    // the folder's. A file without a format lands under the multimedia heading, which is how the
    // tests get a tile outside Pictures.
    CGalleryFile* File(const wchar_t* title, const wchar_t* format = nullptr)
    {
        CGalleryFile* file = tree.AddFile(top, title, title);
        if (format) {
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and does
            // not compile in a function that returns one.
            EXPECT_EQ(S_OK, file->GetMetadata()->SetFormat(format));
        }
        return file;
    }
    CGalleryFile* Picture(const wchar_t* title) { return File(title, L"image/png"); }
    std::unique_ptr<CGalleryBrowseDisplay> Display(const std::wstring& name)
    {
        // Must be done for the title before a heading is toggled: SetCollapsed refuses a title
        // that was never added. Adding a known title again keeps its stored state, so several
        // displays can share one.
        CGalleryBrowseDisplay::AddTitle(name.c_str());
        std::unique_ptr<CGalleryBrowseDisplay> display(
            new CGalleryBrowseDisplay(name.c_str(), boost::shared_ptr<SDBitmap>()));
        // The display calls back through this pointer, so the host must outlive it. It does, since
        // displays are locals of the test body and the host belongs to the fixture.
        display->SetDisplayWnd(&host);
        return display;
    }
    std::unique_ptr<CGalleryBrowseDisplay> Display() { return Display(title); }
    SizeF Layout(CGalleryBrowseDisplay& display, float width = 400)
    {
        SizeF content;
        // The pane starts at 0,0 and the laid-out size comes back in the last argument. The height
        // of 300 does not limit that size, which may be taller.
        display.LayoutItems(gc, RectF(0, 0, width, 300), content);
        return content;
    }
    CGalleryDisplay::CategoryPtr Category(CGalleryBrowseDisplay& display, F::eGalleryFormatInfoCategoryType type)
    {
        return display.GetCategories()[display.GetCategoryIndex(type)];
    }
    // Expands a category the way the user does: a click on its heading.
    void Expand(CGalleryBrowseDisplay& display, F::eGalleryFormatInfoCategoryType type)
    {
        // The heading has no usable rectangle before the first layout.
        Layout(display);
        const CGalleryDisplay::CategoryPtr category = Category(display, type);
        // A click toggles, so clicking a heading that is already open would close it. A failure
        // here leaves only Expand, not the calling test.
        ASSERT_TRUE(category->m_collapsed);
        const RectF& heading = category->m_rect;
        // Expects a point inside the heading strip, which is 23 high. The true is a click without
        // Ctrl.
        display.OnLButtonDown(PointF(heading.X + 30, heading.Y + 5), true, false);
        ASSERT_FALSE(category->m_collapsed);
        // Brings the tiles from their parking place at -1000 to their real positions, so callers
        // can use their rectangles at once.
        Layout(display);
    }
    PointF CentreOf(const CGalleryDisplay::ItemPtr& item)
    {
        // Meaningful only for a tile under an expanded heading; a collapsed one lies near -1000
        // and its centre hits nothing.
        return PointF(item->m_rect.X + item->m_rect.Width / 2, item->m_rect.Y + item->m_rect.Height / 2);
    }
    std::vector<CGalleryObject*> Selected(CGalleryBrowseDisplay& display)
    {
        CAtlArray<CGalleryObject*> objects;
        display.GetSelectedObjects(objects);
        // Copied to a vector so that tests can compare contents and order with ==. With nothing
        // selected the range is empty.
        return std::vector<CGalleryObject*>(objects.GetData(), objects.GetData() + objects.GetCount());
    }

    // The fixture keeps raw pointers to the organization, folder and files made through the tree
    // and never deletes them itself.
    TestTree tree{L"/x/Science/imsmanifest.xml"};
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* top = nullptr;
    std::wstring title;
    CGalleryDisplayResources* resources = nullptr;
    boost::shared_ptr<SDBitmap> canvas;
    CGalleryDisplay::Context gc;
    RecordingHost host;
};

// --- Headings ---------------------------------------------------------------------

TEST_F(GalleryBrowseDisplayTest, TheCollapsedStoreAnswersPerTitle)
{
    const CAtlString unknown(L"never added");
    EXPECT_TRUE(CGalleryBrowseDisplay::GetCollapsed(unknown, F::GFC_Pictures));
    // The result tells whether the state was stored, not what it is. For the unknown title nothing
    // is kept, so the next line still reads collapsed.
    EXPECT_FALSE(CGalleryBrowseDisplay::SetCollapsed(unknown, F::GFC_Pictures, false));
    EXPECT_TRUE(CGalleryBrowseDisplay::GetCollapsed(unknown, F::GFC_Pictures));

    const CAtlString known(title.c_str());
    CGalleryBrowseDisplay::AddTitle(known);
    EXPECT_TRUE(CGalleryBrowseDisplay::GetCollapsed(known, F::GFC_Pictures));
    EXPECT_TRUE(CGalleryBrowseDisplay::SetCollapsed(known, F::GFC_Pictures, false));
    CGalleryBrowseDisplay::AddTitle(known); // keeps what was stored
    EXPECT_FALSE(CGalleryBrowseDisplay::GetCollapsed(known, F::GFC_Pictures));
    // The state is kept per heading within a title: opening Pictures leaves Websites collapsed.
    EXPECT_TRUE(CGalleryBrowseDisplay::GetCollapsed(known, F::GFC_Websites));
}

TEST_F(GalleryBrowseDisplayTest, HeadingsStartCollapsedAndAnExpandedOneStaysSoForTheSameTitle)
{
    // Fetched while still empty. The files added next go into this same collection, and
    // SetDisplayInfo is called only after them.
    CGalleryFileCollection* files = top->GetFiles();
    Picture(L"Cat");
    Picture(L"Dog");
    File(L"Quiz");
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, files);
    const SizeF collapsedSize = Layout(*display);
    // These pointers share the display's own categories, so the rectangles read through them
    // further down are those of the latest layout.
    const CGalleryDisplay::CategoryPtr pictures = Category(*display, F::GFC_Pictures);
    const CGalleryDisplay::CategoryPtr media = Category(*display, F::GFC_InteractiveAndMultimedia);
    const CGalleryDisplay::CategoryPtr websites = Category(*display, F::GFC_Websites);
    EXPECT_TRUE(pictures->m_collapsed);
    EXPECT_TRUE(media->m_collapsed);
    EXPECT_EQ(2, pictures->m_count);
    EXPECT_EQ(1, media->m_count);
    EXPECT_EQ(std::wstring(L"Pictures"), WideOf(pictures->m_title));
    // A heading without tiles takes no space; the next heading follows at once.
    EXPECT_EQ(0, websites->m_rect.Width);
    // A collapsed heading takes 23: with Pictures at Y 50, the multimedia heading would be at 73.
    EXPECT_FLOAT_EQ(pictures->m_rect.Y + 23, media->m_rect.Y);
    // Collapsed tiles are out of reach.
    EXPECT_FLOAT_EQ(-1000, display->GetItem(0)->m_rect.X);
    EXPECT_FLOAT_EQ(-1000, display->GetItem(0)->m_rect.Y);
    EXPECT_FALSE(display->GetItemFromPoint(PointF(50, 150), false));
    EXPECT_FALSE(display->GetFirstVisibleItem());

    Expand(*display, F::GFC_Pictures);
    EXPECT_EQ(1, host.layouts);
    EXPECT_GT(display->GetItem(0)->m_rect.Y, pictures->m_rect.Y);
    EXPECT_GT(Layout(*display).Height, collapsedSize.Height);
    EXPECT_EQ(display->GetItem(0), display->GetFirstVisibleItem());

    // Another display of the same title shows Pictures expanded; another
    // title does not.
    std::unique_ptr<CGalleryBrowseDisplay> again = Display();
    // This display was given no files and no layout, so the state can only have come from the
    // store when it was constructed.
    EXPECT_FALSE(Category(*again, F::GFC_Pictures)->m_collapsed);
    EXPECT_TRUE(Category(*again, F::GFC_InteractiveAndMultimedia)->m_collapsed);
    std::unique_ptr<CGalleryBrowseDisplay> other = Display(title + L" other");
    EXPECT_TRUE(Category(*other, F::GFC_Pictures)->m_collapsed);
}

// --- Layout -----------------------------------------------------------------------

TEST_F(GalleryBrowseDisplayTest, ColumnsFollowThePaneWidthAndRowsEndTwoOrSevenBelow)
{
    for (int i = 0; i < 3; ++i)
        Picture(QString("P%1").arg(i).toStdWString().c_str());
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    struct Case {
        float width;
        int columns;
    };
    // The widths sit on both sides of each limit. The second column appears at 218 and the third
    // at 325, so a further column needs 107 more. A pane of 100 still gets one column.
    const Case cases[] = {{100, 1}, {217, 1}, {218, 2}, {324, 2}, {325, 3}};
    for (const Case& c : cases) {
        Layout(*display, c.width);
        // Tiles of one row share the same Y, and each match with the first tile adds 1. At 218,
        // tiles 0 and 1 match and tile 2 is a row lower, which gives 2.
        int inFirstRow = 0;
        for (unsigned int i = 0; i < display->GetItemCount(); ++i)
            inFirstRow += display->GetItem(i)->m_rect.Y == display->GetItem(0)->m_rect.Y;
        EXPECT_EQ(c.columns, inFirstRow) << c.width;
    }
    // Two columns: the last row holds one tile, the category ends 2 below it.
    SizeF size = Layout(*display, 218);
    const RectF& last = display->GetItem(2)->m_rect;
    EXPECT_FLOAT_EQ(last.Y + last.Height + 2, size.Height);
    // Three columns: a full last row, 7 below.
    size = Layout(*display, 325);
    // The same tile as before, now third in the first row because of the new layout.
    const RectF& full = display->GetItem(2)->m_rect;
    EXPECT_FLOAT_EQ(full.Y + full.Height + 7, size.Height);
}

// --- Contents and order ------------------------------------------------------------

std::vector<CGalleryObject*> g_visited;
// Kept at file level because Visit is passed as a plain function and cannot capture. Both globals
// must be set anew before each enumeration.
CGalleryObject* g_stopAt = nullptr;

// A non-zero result stops the enumeration and becomes its result. The context must therefore not
// be 0 in a test that stops, or the stop would read as "go on".
long Visit(unsigned int context, CGalleryObject* object)
{
    g_visited.push_back(object);
    return object == g_stopAt ? static_cast<long>(context) : 0;
}

TEST_F(GalleryBrowseDisplayTest, TheCountLineAndTheDisplayOrder)
{
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, nullptr);
    EXPECT_EQ(std::wstring(L"0 items"), WideOf(display->GetItemCountText()));
    CGalleryFile* quiz = File(L"Quiz");
    display->SetDisplayInfo(nullptr, top->GetFiles());
    EXPECT_EQ(std::wstring(L"1 item"), WideOf(display->GetItemCountText()));
    CGalleryFile* cat = Picture(L"Cat");
    display->AddGalleryFile(cat);
    EXPECT_EQ(std::wstring(L"2 items"), WideOf(display->GetItemCountText()));

    CGalleryActivity* sub = tree.AddFolder(organization, top, L"sub", L"Sub");
    // SetDisplayInfo replaces the contents instead of adding to them: one folder and two files
    // make 3 items, whatever was shown before.
    display->SetDisplayInfo(top->GetActivities(), top->GetFiles());
    ASSERT_EQ(3u, display->GetItemCount());
    EXPECT_EQ(sub, display->GetItem(0)->m_object); // folders first
    // Display order is heading order: folders, pictures, then multimedia,
    // collapsed headings included.
    g_visited.clear();
    g_stopAt = nullptr;
    EXPECT_EQ(0, display->EnumItems(7, Visit));
    // Quiz was added to the folder before Cat, yet Cat comes first: the heading order wins over
    // the order of adding.
    EXPECT_EQ((std::vector<CGalleryObject*>{sub, cat, quiz}), g_visited);
    g_visited.clear();
    g_stopAt = cat;
    // Returns the 7 that Visit handed back at Cat, and Quiz is never visited.
    EXPECT_EQ(7, display->EnumItems(7, Visit));
    EXPECT_EQ((std::vector<CGalleryObject*>{sub, cat}), g_visited);
}

// --- Selection and keys -----------------------------------------------------------

TEST_F(GalleryBrowseDisplayTest, SelectAllTakesOnlyTilesOfExpandedHeadings)
{
    CGalleryFile* cat = Picture(L"Cat");
    CGalleryFile* quiz = File(L"Quiz");
    CGalleryFile* dog = Picture(L"Dog");
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    // Selected on purpose, so that SelectAll has to drop a tile it may not take and not merely
    // skip it.
    display->SelectObject(quiz, true); // in a collapsed heading
    display->SelectAll();
    EXPECT_EQ((std::vector<CGalleryObject*>{cat, dog}), Selected(*display));
    EXPECT_FALSE(display->GetItem(1)->m_selected);
}

TEST_F(GalleryBrowseDisplayTest, ArrowKeysMoveTheSelectionOrScrollOrFail)
{
    std::vector<CGalleryFile*> pictures;
    for (int i = 0; i < 5; ++i)
        pictures.push_back(Picture(QString("P%1").arg(i).toStdWString().c_str()));
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    const SizeF size = Layout(*display, 325); // three columns: P0 P1 P2 / P3 P4
    const float total = size.Height;
    // The views have zero width; only their top and height matter to these checks.
    const RectF top0(0, 0, 0, 100);
    int scroll = 0;

    // Nothing selected: any key but End selects the first visible tile, the
    // keys with Ctrl too.
    for (tagGALLERYKEY key : {GK_CtrlHome, GK_CtrlEnd, GK_CtrlPageUp, GK_CtrlPageDown, GK_Down}) {
        // Each round must start with nothing selected, or the key would move the selection left by
        // the round before.
        display->DeselectAll();
        // A value no step expects, so the -1 below proves that the call wrote to it.
        scroll = 123;
        EXPECT_EQ(S_OK, display->OnKeyScroll(key, top0, total, scroll)) << key;
        EXPECT_EQ((std::vector<CGalleryObject*>{pictures[0]}), Selected(*display)) << key;
        EXPECT_EQ(-1, scroll) << key;
    }

    // One key press and what it leaves behind. The scroll value is the new top of the view, or -1
    // when the view should stay where it is.
    struct Step {
        tagGALLERYKEY key;
        float viewTop;
        HRESULT result;
        int selected;
        int scroll;
    };
    // The lowest top at which a view of 100 still ends with the content, cut to a whole number: a
    // total of 310.5 would give 210.
    const int end = static_cast<int>(total - 100);
    // The order matters, as each step starts from the selection the last one left, beginning with
    // P0. Right goes from P0 to P1 and Down to P4, the tile below in the same column. A further
    // Down has no row to go to, so it scrolls, and fails once the view is at the end.
    const Step steps[] = {
        {GK_Left, 0, E_FAIL, 0, -1},         // the leftmost tile of its row
        {GK_Up, 0, E_FAIL, 0, -1},           // at the top already
        {GK_Right, 0, S_OK, 1, -1},
        {GK_Down, 0, S_OK, 4, -1},
        {GK_Down, 0, S_OK, 4, end},          // the last row: scroll to the end
        {GK_Down, static_cast<float>(end), E_FAIL, 4, -1}, // already there
        {GK_Right, 0, E_FAIL, 4, -1},
        {GK_Home, 0, S_OK, 0, -1},
        {GK_Home, 50, S_OK, 0, 0},           // the first tile already: scroll up
        {GK_CtrlHome, 0, E_FAIL, 0, -1},
        {GK_End, 0, S_OK, 4, -1},            // the last tile, found from the bottom right
    };
    for (const Step& s : steps) {
        scroll = 123;
        EXPECT_EQ(s.result, display->OnKeyScroll(s.key, RectF(0, s.viewTop, 0, 100), total, scroll)) << s.key;
        // Checked for failing keys as well: they must leave the selection alone.
        EXPECT_EQ((std::vector<CGalleryObject*>{pictures[s.selected]}), Selected(*display)) << s.key;
        EXPECT_EQ(s.scroll, scroll) << s.key;
    }
}

TEST_F(GalleryBrowseDisplayTest, EndWithNothingSelectedTakesTheLastTile)
{
    // Four tiles in three columns leave P3 alone at the left of the second row. End must find it
    // although the bottom right corner is empty.
    for (int i = 0; i < 4; ++i)
        Picture(QString("P%1").arg(i).toStdWString().c_str());
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    const SizeF size = Layout(*display, 325);
    int scroll = 0;
    EXPECT_EQ(S_OK, display->OnKeyScroll(GK_End, RectF(0, 0, 0, 100), size.Height, scroll));
    EXPECT_EQ((std::vector<CGalleryObject*>{display->GetItem(3)->m_object}), Selected(*display));
}

TEST_F(GalleryBrowseDisplayTest, ScrollingKeepsTheSelectedTileInView)
{
    for (int i = 0; i < 9; ++i)
        Picture(QString("P%1").arg(i).toStdWString().c_str());
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    const float total = Layout(*display, 218).Height; // two columns, five rows
    const RectF view(0, 0, 0, 150);
    EXPECT_EQ(-1, display->ScrollToSelectedItem(view, total, false));
    // With two columns, tile 6 is the first of the fourth row, well below a view 150 high.
    const CGalleryDisplay::ItemPtr low = display->GetItem(6);
    display->SelectObject(low->m_object, true);
    // A margin of 5 less 1 is kept around the tile. One at Y 400 and 100 high gives a bottom of
    // 504, so the view scrolls to 354; aligned to its top it scrolls to 396.
    const float bottom = low->m_rect.Y + low->m_rect.Height + 5 - 1;
    EXPECT_EQ(static_cast<int>(bottom - 150), display->ScrollToSelectedItem(view, total, false));
    // The last argument asks for the tile at the top of the view instead of the smallest move that
    // shows it.
    EXPECT_EQ(static_cast<int>(low->m_rect.Y - 5 + 1), display->ScrollToSelectedItem(view, total, true));
    // This view begins 10 above the tile and is tall enough to hold it, so nothing moves.
    EXPECT_EQ(-1, display->ScrollToSelectedItem(RectF(0, low->m_rect.Y - 10, 0, 400), total, false));
    // The view begins 20 below the tile's top and cuts it off, so it has to scroll back up, again
    // with the margin.
    const RectF below(0, low->m_rect.Y + 20, 0, 150);
    EXPECT_EQ(static_cast<int>(low->m_rect.Y - 5 + 1), display->ScrollToSelectedItem(below, total, false));
}

TEST_F(GalleryBrowseDisplayTest, TypingALetterCyclesThroughItsTilesAcrossHeadings)
{
    CGalleryFile* ant = Picture(L"Ant");
    CGalleryFile* bee = Picture(L"Bee");
    CGalleryFile* apple = Picture(L"apple");
    CGalleryFile* axe = File(L"Axe");
    (void)bee;
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    Expand(*display, F::GFC_InteractiveAndMultimedia);
    // Bee is passed over, the search crosses from Pictures into the multimedia heading for Axe,
    // then wraps to Ant. Upper and lower case count as the same letter.
    CGalleryObject* expected[] = {ant, apple, axe, ant, apple};
    for (CGalleryObject* object : expected) {
        EXPECT_EQ(S_OK, display->OnChar('a'));
        EXPECT_EQ((std::vector<CGalleryObject*>{object}), Selected(*display));
    }
    // A letter without a match fails and leaves Apple selected, which is the starting point for
    // the steps below.
    EXPECT_EQ(E_FAIL, display->OnChar('q'));
    EXPECT_EQ((std::vector<CGalleryObject*>{apple}), Selected(*display));
    // A collapsed heading is skipped.
    display->OnLButtonDown(PointF(30, Category(*display, F::GFC_InteractiveAndMultimedia)->m_rect.Y + 5), true,
                           false);
    Layout(*display);
    EXPECT_EQ(S_OK, display->OnChar('A'));
    // Two presses are needed to tell: from Apple the search wraps to Ant and then returns to
    // Apple. Had Axe still been reachable, the second press would have ended on Ant.
    EXPECT_EQ(S_OK, display->OnChar('A'));
    EXPECT_EQ((std::vector<CGalleryObject*>{apple}), Selected(*display));
}

// --- Mouse --------------------------------------------------------------------------

TEST_F(GalleryBrowseDisplayTest, ClicksRenameSelectOpenInsertAndShowTheMenu)
{
    CGalleryFile* cat = Picture(L"Cat");
    CGalleryFile* dog = Picture(L"Dog");
    CGalleryActivity* sub = tree.AddFolder(organization, top, L"sub", L"Sub");
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(top->GetActivities(), top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    // Opening Folders moves the Pictures tiles, so the tile rectangles are read only after both
    // headings are open. Item 0 is then the folder, 1 Cat and 2 Dog.
    Expand(*display, F::GFC_Folders);
    const CGalleryDisplay::ItemPtr catTile = display->GetItem(1);
    const CGalleryDisplay::ItemPtr dogTile = display->GetItem(2);
    const RectF titleRect = catTile->m_titleRect;
    const PointF onTitle(titleRect.X + 5, titleRect.Y + 3);
    ASSERT_TRUE(catTile->IsPointOnTitle(onTitle));

    // Selects Cat first, since a click on a title renames only when that tile is already the sole
    // selection.
    display->OnLButtonDown(CentreOf(catTile), true, true);
    EXPECT_EQ((std::vector<CGalleryObject*>{cat}), Selected(*display));
    display->OnLButtonDown(onTitle, true, true); // the only selected tile: rename
    EXPECT_EQ((std::vector<CGalleryObject*>{cat}), host.renamed);

    display->OnLButtonDown(CentreOf(dogTile), false, false); // Ctrl+click adds
    EXPECT_EQ((std::vector<CGalleryObject*>{cat, dog}), Selected(*display));
    display->OnLButtonDown(onTitle, true, false); // two selected: cat alone
    EXPECT_EQ(1u, host.renamed.size());
    EXPECT_EQ((std::vector<CGalleryObject*>{cat}), Selected(*display));

    // Dog is not selected at this point, so the right click first makes it the only selection and
    // then asks for the menu.
    display->OnRButtonDown(CentreOf(dogTile));
    EXPECT_EQ((std::vector<CGalleryObject*>{dog}), Selected(*display));
    EXPECT_EQ((std::vector<CGalleryObject*>{dog}), host.menus);
    display->OnRButtonDown(PointF(390, 290)); // off the tiles: no menu
    EXPECT_EQ(1u, host.menus.size());

    display->OnLButtonDblClk(CentreOf(catTile));
    EXPECT_EQ((std::vector<CGalleryFile*>{cat}), host.inserted);
    EXPECT_EQ((std::vector<CGalleryObject*>{cat}), Selected(*display));
    // The same gesture on a folder goes to NotifyChangeFolder, while a file is inserted into the
    // document.
    display->OnLButtonDblClk(CentreOf(display->GetItem(0)));
    EXPECT_EQ((std::vector<CGalleryObject*>{sub}), host.folders);
    display->OnLButtonDown(PointF(390, 290), true, false); // off the tiles: deselect
    EXPECT_TRUE(Selected(*display).empty());
}

TEST_F(GalleryBrowseDisplayTest, ARubberBandDraggedBackLetsGoOfEverything)
{
    CGalleryFile* cat = Picture(L"Cat");
    Picture(L"Dog");
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    display->SelectObject(cat, true);
    const CGalleryDisplay::ItemPtr dogTile = display->GetItem(1);
    // Just outside Dog's upper right corner. The press has to miss every tile, or it would count
    // as a click and start no band.
    const PointF start(dogTile->m_rect.X + dogTile->m_rect.Width + 3, dogTile->m_rect.Y - 3);
    display->OnLButtonDown(start, false, true);
    ASSERT_TRUE(display->IsRubberBanding());
    // The far corner is at the lower left, so the band covers both tiles.
    display->OnMouseMove(PointF(5, 290));
    EXPECT_EQ(2u, Selected(*display).size());
    // Back at the start the band covers nothing, and the selection follows the band alone.
    display->OnMouseMove(start);
    display->OnLButtonUp(start);
    EXPECT_FALSE(display->IsRubberBanding());
    EXPECT_TRUE(Selected(*display).empty()); // cat too, though selected before
}

TEST_F(GalleryBrowseDisplayTest, TheOnlineSearchLinkOpensTheEncodedSearch)
{
    Picture(L"Cat");
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    // The comma runs the layout first and drops its result, so the Y read afterwards is current.
    const float plainHeading = (Layout(*display), Category(*display, F::GFC_Pictures)->m_rect.Y);
    EXPECT_FALSE(display->GetSearchLink());

    // An empty search text gives no link, even once the contents are set again.
    display->ShowSearchLink(L"");
    display->SetDisplayInfo(nullptr, top->GetFiles());
    EXPECT_FALSE(display->GetSearchLink());

    display->ShowSearchLink(L"cats & dogs");
    display->SetDisplayInfo(nullptr, top->GetFiles());
    const CGalleryBrowseDisplay::LinkPtr link = display->GetSearchLink();
    ASSERT_TRUE(link);
    EXPECT_EQ(std::wstring(L"Search online at Quillora"), WideOf(link->GetText()));
    const std::wstring url = WideOf(link->GetUrl());
    // The ampersand must be encoded, or it would end the q parameter and start another. Only the
    // end of the address is compared, so the part before it may vary.
    const std::wstring tail = L"/search.html?q=cats%20%26%20dogs&lang=en";
    // Guards the subtraction below: with a shorter address the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GT(url.size(), tail.size());
    EXPECT_EQ(tail, url.substr(url.size() - tail.size()));
    EXPECT_EQ(0u, url.find(L"https://"));

    // The link has a rectangle only after a layout, which also moves the headings down to make
    // room for it.
    Layout(*display);
    const RectF& rect = link->GetRect();
    EXPECT_FLOAT_EQ(11, rect.X);
    EXPECT_GT(Category(*display, F::GFC_Pictures)->m_rect.Y, plainHeading);
    const PointF on(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
    display->OnMouseMove(on);
    EXPECT_EQ(static_cast<unsigned int>(GC_PointingHand), host.cursor);
    display->OnMouseMove(PointF(390, 290));
    EXPECT_EQ(static_cast<unsigned int>(GC_Arrow), host.cursor);
    // The release alone opens the link; no press is sent before it.
    display->OnLButtonUp(on);
    EXPECT_EQ((std::vector<std::wstring>{url}), host.opened);
}

TEST_F(GalleryBrowseDisplayTest, PaintingDrawsExpandedTilesOnly)
{
    Picture(L"Cat");
    File(L"Quiz");
    std::unique_ptr<CGalleryBrowseDisplay> display = Display();
    display->SetDisplayInfo(nullptr, top->GetFiles());
    Expand(*display, F::GFC_Pictures);
    // Changed after the layout and just before painting, so a pixel of this colour must come from
    // this paint.
    resources->m_backgroundColor = Color(0xFF102030u);
    display->OnPaint(gc, RectF(0, 0, 400, 400));
    Color pixel;
    // The last pixel inside the painted 400 by 400, clear of the tiles, so it shows the bare
    // background.
    canvas->GetPixel(399, 399, &pixel);
    EXPECT_EQ(0xFF102030u, pixel.GetValue());
    // Painting with a band in progress draws no tile twice and keeps going.
    display->OnLButtonDown(PointF(390, 390), true, true);
    // The band now spans 300 to 390 both ways. The pixel at 350,350 lies in its middle and must no
    // longer have the background colour.
    display->OnMouseMove(PointF(300, 300));
    display->OnPaint(gc, RectF(0, 0, 400, 400));
    canvas->GetPixel(350, 350, &pixel);
    EXPECT_NE(0xFF102030u, pixel.GetValue());
}

} // namespace
