// The display base over real gallery objects and the real drawing library,
// with a host that records what the display asks of it: tile, row, header
// and heading layout, hit tests, click, Ctrl+click and rubber-band
// selection with their repaints and notifications, focus, drawing of tiles,
// folders, overlays and headings, and type-ahead.
#include "GalleryDisplay.h"
#include "GalleryDisplayResources.h"
#include "GalleryDisplayTestSupport.h"
#include "GalleryTestSupport.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef CGalleryDisplayResources R;

// Stands in for the window around a display. Repaint areas, selection changes, opened folders and
// context menus are recorded, and the other requests are accepted and dropped. The recorded object
// pointers are not owned; the tests only compare them with the objects of tiles.
struct RecordingHost : IGalleryDisplayWnd
{
    void Invalidate(RectF area) override { repaints.push_back(area); }
    void NotifyChangeFolder(CGalleryObject* folder) override { folders.push_back(folder); }
    HRESULT AddListItemToFoliosetDocument(CGalleryFile*) override { return S_OK; }
    void DisplayContextMenu(const PointF&, CGalleryObject*) override { ++menus; }
    void NotifySelectionChange(CGalleryObject* object) override { selections.push_back(object); }
    void SetGalleryCursor(unsigned int) override {}
    void SearchFromSuggestion(const CAtlString&) override {}
    void OpenFile(const CAtlString&, const CAtlString&) override {}
    void OpenControlPanel(const CAtlString&) override {}
    bool HaveControlPanelInfo() override { return false; }
    void ShowRenameDialog(CGalleryObject*, const RectF&) override {}
    // Drops the repaints and selection notices gathered so far, so that the next size checks count
    // from zero. The folders and the menu count are left as they are.
    void Clear()
    {
        repaints.clear();
        selections.clear();
    }

    std::vector<RectF> repaints;
    std::vector<CGalleryObject*> folders;
    std::vector<CGalleryObject*> selections;
    int menus = 0;
};

// The smallest display: its tiles in rows of a fixed number, below the
// folder header; everything that overlaps the paint rectangle is drawn.
class RowDisplay : public CGalleryDisplay
{
public:
    // The column count must not be 0, since the layout takes a remainder by it.
    RowDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& icon, int columns = 3)
        : CGalleryDisplay(title, icon), m_columns(columns)
    {
    }
    using CGalleryDisplay::AddItem;
    using CGalleryDisplay::BeginRubberBand;
    using CGalleryDisplay::DrawCategory;
    using CGalleryDisplay::DrawItem;
    using CGalleryDisplay::EndRubberBand;
    using CGalleryDisplay::GetCategoryCollapseRect;
    using CGalleryDisplay::GetCategoryHeadingLeftRect;
    using CGalleryDisplay::GetCategoryHeadingRightRect;
    using CGalleryDisplay::GetCategoryTextRect;
    using CGalleryDisplay::MeasureHeightOfTextLine;
    using CGalleryDisplay::MeasureItemHeight;
    using CGalleryDisplay::SetCategoryRect;
    using CGalleryDisplay::TrackRubberBand;

    // Writes the base's text directly, without a new layout. The tests set it before Layout, which
    // is where the count's rectangle gets its size.
    void SetCountText(const wchar_t* text) { m_itemCountText = text; }
    RectF TitleRect() const { return m_titleRect; }
    RectF CountRect() const { return m_countRect; }
    RectF IconRect() const { return m_iconRect; }
    RectF RubberRect() const { return m_rubberRect; }
    size_t SelectionCount() const { return m_selection.GetCount(); }

    // Lays the tiles out row by row under the header. The base runs first because the top of the
    // first row is derived from the header height that it computes. It also sets the content's
    // width; only the height is replaced here, by the bottom of the rows.
    void LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize) override
    {
        CGalleryDisplay::LayoutItems(gc, area, contentSize);
        float x = area.X + R::TileAreaMargin.left;
        float y = m_headerHeight + R::TileAreaMargin.top;
        float row = 0;
        // x, y and row carry the running position from tile to tile, so they live outside the
        // loop. The column passed is that of the following tile: with three columns it runs 1, 2,
        // 0, 1, and the 0 at i = 2 marks the end of a row, so that tile 3 starts again at the left
        // margin.
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            SetItemRect(gc, m_items[i], area, static_cast<int>((i + 1) % m_columns), y, x, row);
        contentSize.Height = y + row;
    }
    // The header is drawn on each call, whatever the paint rectangle; tiles only where they
    // overlap it. The rectangles and the header height come from the last layout, so a layout has
    // to come before the first paint.
    void OnPaint(const Context& gc, const RectF& paintRect) override
    {
        DrawFolderHeader(gc, RectF(0, 0, m_width, m_headerHeight));
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            if (Overlaps(m_items[i]->m_rect, paintRect))
                DrawItem(m_items[i], gc);
    }

private:
    int m_columns;
};

// A bitmap of one colour, as a picture of the resources.
boost::shared_ptr<SDBitmap> Solid(int width, int height, QRgb colour)
{
    // Pixmaps need a running GUI application, so the tests build these pictures after SetUp has
    // made sure of one. A colour from qRgb is opaque, which lets it be read back from the canvas
    // unblended.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return SDBitmap::FromPixmap(QPixmap::fromImage(image));
}

// Cuts the coordinates down to whole pixels, so 41.7 reads column 41. The value comes back as
// alpha, red, green, blue, the same packing as qRgb, which makes the two directly comparable; an
// opaque pixel has 0xFF at the top.
QRgb PixelOf(const boost::shared_ptr<SDBitmap>& bitmap, float x, float y)
{
    Color colour;
    bitmap->GetPixel(static_cast<int>(x), static_cast<int>(y), &colour);
    return colour.GetValue();
}

// Gives each test a fresh tree in a temporary directory, a fresh set of shared pictures and a
// canvas to draw on. Tests change the shared pictures through the resources pointer, build
// displays over files made by File, lay them out, and then check rectangles, the host's records or
// pixels of the canvas.
class GalleryDisplayTest : public ::testing::Test
{
protected:
    // The application has to exist before fonts and pixmaps are made, so it comes first. The
    // resources are installed anew for each test because several tests replace pictures in them.
    // The tree's manifest path lies in the temporary directory, next to the item files that File
    // writes.
    void SetUp() override
    {
        EnsureGuiApplication();
        resources = InstallDisplayResources();
        // MakeCanvas hands back the drawing context and fills in the bitmap behind it, so whatever
        // is drawn through gc can be read with PixelOf(canvas, ...).
        gc = MakeCanvas(canvas);
        tree.reset(new TestTree(QString(place.path() + "/imsmanifest.xml").toStdWString().c_str()));
        organization = tree->AddOrganization(L"org");
        folder = tree->AddFolder(organization, nullptr, L"folder", L"Folder");
    }
    // Takes the shared resources away again, so that pictures replaced by one test don't reach the
    // next. The resources member is a plain pointer that keeps nothing alive and must not be used
    // after this.
    void TearDown() override
    {
        gc.reset();
        CGallery::DisplayResources.reset();
    }

    // A file of the folder; with a colour, its item has a preview of it.
    CGalleryFile* File(const wchar_t* identifier, const wchar_t* title, const wchar_t* format = nullptr,
                       QRgb preview = 0, CGalleryActivity* in = nullptr)
    {
        const QString name = QString::fromWCharArray(identifier) + ".galleryitem";
        // A preview of 0 means no picture. Colours from qRgb have full alpha and are therefore not
        // 0, not even black. With a colour, a content directory holding one page and a 68 x 68
        // preview.png is zipped into the item file that the tree then refers to; without one, no
        // item file is written and the tile has no preview to show.
        if (preview) {
            const QString content = place.path() + "/content-" + QString::fromWCharArray(identifier);
            EXPECT_TRUE(QDir().mkpath(content));
            PutFile(content + "/page0.svg", "<svg/>");
            QImage picture(68, 68, QImage::Format_ARGB32);
            picture.fill(preview);
            EXPECT_TRUE(picture.save(content + "/preview.png"));
            EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(content)),
                                                    PathOf(place.path() + "/" + name)));
        }
        // The identifier names the item file as well as the tree entry, so it has to differ
        // between the files of one test. The file goes into the fixture's folder unless another
        // one is passed, as the test of folder cells does.
        CGalleryFile* file = tree->AddFile(in ? in : folder, identifier, title, name.toStdWString().c_str());
        // The format is set before the file is handed to a display, because tiles take their
        // category, backdrop and overlays from it. A null format leaves the metadata without one,
        // which is a case of its own in the category test.
        if (format) {
            EXPECT_EQ(S_OK, file->GetMetadata()->SetFormat(format));
        }
        return file;
    }
    // A display of n titled files, laid out in a 400 wide pane.
    std::unique_ptr<RowDisplay> Display(int n, int columns = 3)
    {
        std::unique_ptr<RowDisplay> display(new RowDisplay(L"", boost::shared_ptr<SDBitmap>(), columns));
        // The host is attached before the first tile, so that later selection changes and repaints
        // reach it. Adding and laying out the tiles records nothing in it: the click test finds
        // exactly one repaint after its first click without clearing.
        display->SetDisplayWnd(&host);
        // The files are f0, f1 and so on, with the same short title, which gives tiles of equal
        // height. Because the identifiers repeat from call to call, one call per test is the limit
        // for distinct files.
        for (int i = 0; i < n; ++i)
            display->AddItem(File(QString("f%1").arg(i).toStdWString().c_str(), L"Ab"));
        Layout(*display);
        return display;
    }
    // Can be called again after a change, such as a switch to right-to-left, to compute the
    // rectangles afresh. The returned size is that of the whole content, not of the 300 high area
    // passed in.
    SizeF Layout(RowDisplay& display, float width = 400)
    {
        SizeF content;
        display.LayoutItems(gc, RectF(0, 0, width, 300), content);
        return content;
    }
    // Measures a line with the installed font through a display made just for this. Expected
    // heights are built on the result, so they hold for whatever font the machine supplies.
    float LineHeight() { return RowDisplay(L"", boost::shared_ptr<SDBitmap>()).MeasureHeightOfTextLine(gc); }

    // Declared before the tree so that it is destroyed after it: the directory is still there
    // while the tree goes away.
    QTemporaryDir place;
    std::unique_ptr<TestTree> tree;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* folder = nullptr;
    // Points into the shared set installed by SetUp; not owned.
    CGalleryDisplayResources* resources = nullptr;
    boost::shared_ptr<SDBitmap> canvas;
    CGalleryDisplay::Context gc;
    RecordingHost host;
};

// --- Layout -------------------------------------------------------------------

TEST_F(GalleryDisplayTest, TilesAre84HighPlusTheirTitleOfOneOrTwoLines)
{
    const float line = LineHeight();
    // With a line height near zero the three cases below would hardly differ, so the test stops
    // here if no usable font was found.
    ASSERT_GT(line, 5.0f);
    struct Case {
        const wchar_t* title;
        float height;
        float titleHeight;
    };
    const Case cases[] = {
        {nullptr, 84, line},
        {L"Ab", 84 + 3 + line, line},
        {L"A title far too long for a tile of a hundred pixels", 84 + 3 + 2 * line, 2 * line},
    };
    int n = 0;
    // With a line of 15 pixels the three tiles are 84, 84 + 3 + 15 = 102 and 84 + 3 + 30 = 117
    // high. A tile without a label doesn't grow, yet its title rectangle still has the height of
    // one line.
    for (const Case& c : cases) {
        RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
        const CGalleryDisplay::ItemPtr item =
            display.AddItem(File(QString("t%1").arg(n++).toStdWString().c_str(), c.title));
        // Measures a single tile at a given position without a layout, which is why the fixed
        // point (10, 20) can be used for the expectations.
        display.MeasureItemHeight(gc, item, PointF(10, 20));
        EXPECT_FLOAT_EQ(10, item->m_rect.X);
        EXPECT_FLOAT_EQ(20, item->m_rect.Y);
        EXPECT_FLOAT_EQ(100, item->m_rect.Width);
        EXPECT_FLOAT_EQ(c.height, item->m_rect.Height);
        // The title lies below the picture area even without a label.
        EXPECT_FLOAT_EQ(13, item->m_titleRect.X);
        // The title starts 84 below the tile's top, 20 + 84 = 104. It is inset by 3 on both sides,
        // which leaves 100 - 6 = 94 of the tile's width.
        EXPECT_FLOAT_EQ(104, item->m_titleRect.Y);
        EXPECT_FLOAT_EQ(94, item->m_titleRect.Width);
        EXPECT_FLOAT_EQ(c.titleHeight, item->m_titleRect.Height);
    }
}

TEST_F(GalleryDisplayTest, TilesOfARowShareTheirTopAndTheNextRowStartsBelowTheTallest)
{
    RowDisplay display(L"", boost::shared_ptr<SDBitmap>(), 3);
    // The heights in the first row differ on purpose: one line, two lines, no label. The tallest
    // tile is neither the first nor the last, so a next row placed by either of those would be
    // found out.
    const wchar_t* titles[] = {L"Ab", L"A title far too long for a tile of a hundred pixels", nullptr, L"Ab"};
    std::vector<CGalleryDisplay::ItemPtr> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(display.AddItem(File(QString("r%1").arg(i).toStdWString().c_str(), titles[i])));
    const SizeF content = Layout(display);
    const float top = display.GetHeaderHeight() + 7;
    // Tiles are 100 wide with a gap of 7, so they start at 5, 112 and 219. The fourth begins a new
    // row at 5.
    const float xs[] = {5, 112, 219, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(xs[i], items[i]->m_rect.X) << i;
        EXPECT_FLOAT_EQ(top, items[i]->m_rect.Y) << i;
    }
    const float tallest = items[1]->m_rect.Height;
    EXPECT_GT(tallest, items[0]->m_rect.Height);
    EXPECT_FLOAT_EQ(5, items[3]->m_rect.X);
    // The gap between rows is 5, counted from the bottom of the tallest tile. With a line of 15
    // that tile is 117 high and the next row starts 122 below the first.
    EXPECT_FLOAT_EQ(top + tallest + 5, items[3]->m_rect.Y);
    EXPECT_FLOAT_EQ(400, content.Width);
}

TEST_F(GalleryDisplayTest, TheFolderHeaderIsAtLeast54HighAndMirrorsRightToLeft)
{
    RowDisplay empty(L"", boost::shared_ptr<SDBitmap>());
    Layout(empty);
    // Without texts the 48 high icon decides the height: 48 plus 3 above and 3 below.
    EXPECT_FLOAT_EQ(54, empty.GetHeaderHeight());
    EXPECT_FLOAT_EQ(5, empty.TitleRect().X);
    EXPECT_FLOAT_EQ(3, empty.TitleRect().Y);
    EXPECT_FLOAT_EQ(0, empty.TitleRect().Width);
    EXPECT_FLOAT_EQ(0, empty.CountRect().Height);
    // The icon keeps 3 pixels from the right edge: 400 - 3 - 48 = 349.
    EXPECT_FLOAT_EQ(400 - 3 - 48, empty.IconRect().X);
    EXPECT_FLOAT_EQ(3, empty.IconRect().Y);

    const float line = LineHeight();
    RowDisplay titled(L"Pictures", boost::shared_ptr<SDBitmap>());
    titled.SetCountText(L"3 items");
    Layout(titled);
    EXPECT_FLOAT_EQ(3 + titled.TitleRect().Height, titled.CountRect().Y);
    EXPECT_FLOAT_EQ(5, titled.CountRect().X);
    // The icon and the two lines of text stand side by side, so the higher of them counts. Lines
    // of 16 and 15 make 31, less than 48, and the header stays at 54; lines of 30 and 25 would
    // make it 61.
    EXPECT_FLOAT_EQ(6 + std::max(48.0f, titled.TitleRect().Height + titled.CountRect().Height),
                    titled.GetHeaderHeight());

    // Wider than the pane allows (width - 61): cut to that width, two lines.
    RowDisplay narrow(L"A folder title that is far wider than this pane", boost::shared_ptr<SDBitmap>());
    Layout(narrow, 150);
    EXPECT_FLOAT_EQ(150 - 61, narrow.TitleRect().Width);
    // The line height was measured for tile labels, and the header's title uses another font.
    // Asking for more than one and a half lines tells two lines from one without depending on the
    // exact height.
    EXPECT_GT(narrow.TitleRect().Height, 1.5f * line);

    // The direction is applied by the layout, so another one is needed before the rectangles can
    // be checked. The texts then end 5 from the right edge and the icon moves to 3 from the left.
    titled.SetUIRightToLeft(true);
    Layout(titled);
    EXPECT_FLOAT_EQ(400 - titled.TitleRect().Width - 5, titled.TitleRect().X);
    EXPECT_FLOAT_EQ(400 - titled.CountRect().Width - 5, titled.CountRect().X);
    EXPECT_FLOAT_EQ(3, titled.IconRect().X);
}

// The header's lines are laid out at least as wide as their texts are drawn,
// in whole pixels, so that drawing never shortens them.
TEST_F(GalleryDisplayTest, TheHeadersTitleAndCountAreLaidOutAsWideAsTheirTexts)
{
    // The title is drawn in the bold font and the count in the regular one, so each width is
    // compared with the metrics of its own font.
    const QFontMetrics regular(*resources->m_regularFont->GetRawFont());
    const QFontMetrics bold(*resources->m_boldFont->GetRawFont());
    const wchar_t* titles[] = {L"C", L"Pictures", L"My Content", L"Animals and plants"};
    const wchar_t* counts[] = {L"0 items", L"1 item", L"2 items", L"7 items", L"12 items", L"345 items"};
    for (const wchar_t* title : titles) {
        for (const wchar_t* count : counts) {
            SCOPED_TRACE(QString::fromWCharArray(title).toStdString() + ", " + QString::fromWCharArray(count).toStdString());
            RowDisplay display(title, boost::shared_ptr<SDBitmap>());
            display.SetCountText(count);
            Layout(display);
            // The advance is in whole pixels. A text with an advance of 47 laid out 46.6 wide
            // would fail here, and it is this fraction that would make the drawing cut the text
            // short.
            EXPECT_GE(display.TitleRect().Width, bold.horizontalAdvance(QString::fromWCharArray(title)));
            EXPECT_GE(display.CountRect().Width, regular.horizontalAdvance(QString::fromWCharArray(count)));
        }
    }
}

// Checks where the text, the expander and the two end caps of a heading lie, for both reading
// directions and with or without an expander.
TEST_F(GalleryDisplayTest, CategoryHeadingGeometryBothWays)
{
    struct Case {
        bool rightToLeft;
        bool expander;
        RectF text;
        float collapseX, leftCapX, rightCapX;
    };
    // A heading in a 300 wide area at y 100: {1, 100, 299, 24}.
    const Case cases[] = {
        {false, false, RectF(4, 105, 293, 14), 1, 1, 298},
        {false, true, RectF(27, 105, 270, 14), 1, 24, 298},
        {true, false, RectF(1, 105, 293, 14), 277, 1, 298},
        {true, true, RectF(1, 105, 270, 14), 277, 1, 275},
    };
    for (const Case& c : cases) {
        RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
        display.SetUIRightToLeft(c.rightToLeft);
        CGalleryDisplay::CategoryPtr heading(
            new CGalleryDisplay::CCategoryData(CGalleryFormatInfo::GFC_Pictures, L"Pictures", false));
        float y = 100;
        display.SetCategoryRect(heading, RectF(0, 0, 300, 300), y);
        // y is advanced by 23 although the heading is 24 high, so what follows starts on the
        // heading's last row of pixels.
        EXPECT_FLOAT_EQ(123, y);
        const RectF rect = display.GetCategoryRect(heading);
        EXPECT_FLOAT_EQ(1, rect.X);
        EXPECT_FLOAT_EQ(100, rect.Y);
        EXPECT_FLOAT_EQ(299, rect.Width);
        EXPECT_FLOAT_EQ(24, rect.Height);
        const RectF text = display.GetCategoryTextRect(heading, c.expander);
        const std::string what = std::string(c.rightToLeft ? "rtl" : "ltr") + (c.expander ? " expander" : "");
        EXPECT_FLOAT_EQ(c.text.X, text.X) << what;
        EXPECT_FLOAT_EQ(c.text.Y, text.Y) << what;
        EXPECT_FLOAT_EQ(c.text.Width, text.Width) << what;
        EXPECT_FLOAT_EQ(c.text.Height, text.Height) << what;
        // The expander's rectangle takes no expander flag: it is the same whether or not the
        // heading shows one, so the caller has to know.
        const RectF collapse = display.GetCategoryCollapseRect(heading);
        EXPECT_FLOAT_EQ(c.collapseX, collapse.X) << what;
        EXPECT_FLOAT_EQ(23, collapse.Width);
        EXPECT_FLOAT_EQ(c.leftCapX, display.GetCategoryHeadingLeftRect(heading, c.expander).X) << what;
        EXPECT_FLOAT_EQ(c.rightCapX, display.GetCategoryHeadingRightRect(heading, c.expander).X) << what;
        EXPECT_FLOAT_EQ(2, display.GetCategoryHeadingRightRect(heading, c.expander).Width);
    }
}

// --- Hit tests ------------------------------------------------------------------

TEST_F(GalleryDisplayTest, HitTestsFindTilesTheirContextButtonsAndTitles)
{
    std::unique_ptr<RowDisplay> display = Display(4);
    const CGalleryDisplay::ItemPtr first = display->GetItem(0);
    const CGalleryDisplay::ItemPtr second = display->GetItem(1);
    const RectF r = first->m_rect;
    struct Case {
        PointF point;
        bool withButton;
        CGalleryDisplay::ItemPtr expected;
        const char* what;
    };
    // A tile includes its left and top edges but not its right and bottom ones. Its context button
    // counts only when the second argument asks for it. The button reaches 2 pixels above and to
    // the right of the tile, so the point 1 above and the point 1.5 to the right hit the tile only
    // with that argument.
    const Case cases[] = {
        {PointF(r.X, r.Y), false, first, "top-left corner"},
        {PointF(r.X + r.Width - 0.01f, r.Y + r.Height - 0.01f), false, first, "just inside the far corner"},
        {PointF(r.X + r.Width, r.Y + 10), false, CGalleryDisplay::ItemPtr(), "the right edge is outside"},
        {PointF(r.X + r.Width - 3, r.Y - 1), false, CGalleryDisplay::ItemPtr(), "above the tile"},
        {PointF(r.X + r.Width - 3, r.Y - 1), true, first, "above the tile, on its button"},
        {PointF(r.X + r.Width + 1.5f, r.Y + 5), true, first, "right of the tile, on its button"},
        {PointF(second->m_rect.X + 1, second->m_rect.Y + 1), false, second, "the second tile"},
        {PointF(1, 1), true, CGalleryDisplay::ItemPtr(), "the header"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, display->GetItemFromPoint(c.point, c.withButton)) << c.what;

    // The button starts at 100 - 16 = 84 in the tile and is 18 wide, so it ends at 102. The
    // neighbour starts at 107, which keeps the two from overlapping. A null item yields an empty
    // rectangle.
    const RectF button = display->GetItemDropdownRect(first);
    EXPECT_FLOAT_EQ(r.X + r.Width - 16, button.X);
    EXPECT_FLOAT_EQ(r.Y - 2, button.Y);
    EXPECT_FLOAT_EQ(18, button.Width);
    EXPECT_TRUE(display->ClickedItemDropdown(first, PointF(button.X + 1, button.Y + 1)));
    EXPECT_FLOAT_EQ(0, display->GetItemDropdownRect(CGalleryDisplay::ItemPtr()).Width);

    // Probes a third of a tile apart, up to ten of them.
    EXPECT_EQ(second, display->GetItemFromPointIncrement(PointF(r.X + r.Width + 1, r.Y + 5), false, true));
    // The last argument gives the direction, true to the right. From 101 a step of about 33 lands
    // at 134, inside the second tile, which spans 107 to 207. From 103 a step back lands near 70,
    // inside the first. A point far below the tiles finds nothing within its probes and yields
    // null.
    EXPECT_EQ(first, display->GetItemFromPointIncrement(PointF(r.X + r.Width + 3, r.Y + 5), false, false));
    EXPECT_FALSE(display->GetItemFromPointIncrement(PointF(0, 1000), true, true));

    EXPECT_EQ(second->m_object, display->GetObjectFromPoint(PointF(second->m_rect.X + 1, second->m_rect.Y + 1)));
    EXPECT_EQ(nullptr, display->GetObjectFromPoint(PointF(1, 1)));
    EXPECT_EQ(1u, display->GetItemIndex(second));
    // An item that isn't in the display gets index 0, the same as the first tile. A caller can't
    // tell the two apart by the result.
    EXPECT_EQ(0u, display->GetItemIndex(CGalleryDisplay::ItemPtr(new CGalleryDisplay::CItemData)));
    RectF rect;
    EXPECT_EQ(S_OK, display->GetItemRect(3, 0, rect));
    EXPECT_FLOAT_EQ(display->GetItem(3)->m_rect.Y, rect.Y);
    // The display has four tiles, so 3 is the last valid index and 4 is refused.
    EXPECT_EQ(E_FAIL, display->GetItemRect(4, 0, rect));

    // The sensitive band is larger than the title rectangle: it covers the tile's full width of
    // 100 and runs from 2 above the title to 34 below its top, with the far edges outside. The
    // rectangle for editing is the same band, 2 + 34 = 36 high, whatever number of lines the title
    // has.
    const RectF title = first->m_titleRect;
    EXPECT_TRUE(first->IsPointOnTitle(PointF(r.X + 1, title.Y - 2)));
    EXPECT_TRUE(first->IsPointOnTitle(PointF(r.X + 99, title.Y + 33.9f)));
    EXPECT_FALSE(first->IsPointOnTitle(PointF(r.X + 1, title.Y + 34)));
    EXPECT_FALSE(first->IsPointOnTitle(PointF(r.X + 100, title.Y)));
    const RectF editing = first->GetTitleRectForEditing();
    EXPECT_FLOAT_EQ(title.Y - 2, editing.Y);
    EXPECT_FLOAT_EQ(36, editing.Height);
    EXPECT_FLOAT_EQ(100, editing.Width);
}

// --- Selection ------------------------------------------------------------------

RectF Grown(const RectF& r)
{
    // The area the display repaints for a tile: 5 pixels more on each side, so a tile 100 wide
    // gives 110. The context button, which sticks out by 2, lies within it.
    return RectF(r.X - 5, r.Y - 5, r.Width + 10, r.Height + 10);
}

// Compares without tolerance. That works as long as Grown computes its values in the same way as
// the display does.
bool SameRect(const RectF& a, const RectF& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

TEST_F(GalleryDisplayTest, ClicksAndCtrlClicksFollowTheSelectionRules)
{
    std::unique_ptr<RowDisplay> display = Display(3);
    const CGalleryDisplay::ItemPtr a = display->GetItem(0);
    const CGalleryDisplay::ItemPtr b = display->GetItem(1);
    const CGalleryDisplay::ItemPtr c = display->GetItem(2);

    // The second argument makes the selection exclusive, as for a plain click; the third keeps an
    // existing selection. One click on an unselected tile gives one notice and one repaint.
    display->SelectionChange(a, true, false); // a click
    EXPECT_TRUE(a->m_selected);
    ASSERT_EQ(1u, host.selections.size());
    EXPECT_EQ(a->m_object, host.selections[0]);
    ASSERT_EQ(1u, host.repaints.size());
    EXPECT_TRUE(SameRect(Grown(a->m_rect), host.repaints[0]));

    // The third tile is added before the second, so the order of selection differs from the order
    // of the tiles and the checks below can tell which one is returned.
    display->SelectionChange(c, false, false); // Ctrl+click adds
    display->SelectionChange(b, false, false);
    CAtlArray<CGalleryObject*> selected;
    display->GetSelectedObjects(selected);
    ASSERT_EQ(3u, selected.GetCount());
    EXPECT_EQ(c->m_object, selected[1]); // in the order of selection
    EXPECT_EQ(b->m_object, selected[2]);

    host.Clear();
    // Without the exclusive flag a selected tile is toggled off. The first and second tiles stay
    // selected, and the host is told once.
    display->SelectionChange(c, false, false); // Ctrl+click on a selected tile
    EXPECT_FALSE(c->m_selected);
    EXPECT_EQ(1u, host.selections.size());

    host.Clear();
    // With keep, pressing on a tile that is already selected leaves the others selected too,
    // although the exclusive flag is set.
    display->SelectionChange(b, true, true); // keep: nothing changes
    EXPECT_TRUE(host.selections.empty());
    EXPECT_TRUE(host.repaints.empty());
    EXPECT_EQ(2u, display->SelectionCount());

    // The first tile is let go without a notice and the second is selected again with one. Nothing
    // was recorded since the last Clear, so the single notice belongs to this call.
    display->SelectionChange(b, true, false); // exclusive on a selected tile
    EXPECT_FALSE(a->m_selected);
    EXPECT_TRUE(b->m_selected);
    EXPECT_EQ(1u, display->SelectionCount());
    ASSERT_EQ(1u, host.selections.size()); // only SelectItem tells
    EXPECT_EQ(b->m_object, host.selections[0]);

    // An exclusive change without a tile doesn't clear the selection: the second tile stays
    // selected.
    display->SelectionChange(CGalleryDisplay::ItemPtr(), true, false);
    EXPECT_EQ(1u, display->SelectionCount());
}

TEST_F(GalleryDisplayTest, SelectAllAndDeselectAllRepaintButTellNothing)
{
    std::unique_ptr<RowDisplay> display = Display(4);
    // Selecting or clearing everything repaints tile by tile, four areas for four tiles, and
    // leaves telling the host to the caller.
    display->SelectAll();
    EXPECT_EQ(4u, display->SelectionCount());
    EXPECT_EQ(4u, host.repaints.size());
    EXPECT_TRUE(host.selections.empty());
    host.Clear();
    display->DeselectAll();
    EXPECT_EQ(0u, display->SelectionCount());
    EXPECT_EQ(4u, host.repaints.size());
    EXPECT_TRUE(host.selections.empty());
    // The tile's own flag and the display's list have to change together, so both are checked
    // after the list was emptied.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_FALSE(display->GetItem(i)->m_selected);

    // SelectItem and DeselectItem tell once each, and only on a change.
    host.Clear();
    // Four calls but two changes: the second select and the second deselect find the tile already
    // in the wanted state and stay silent.
    display->SelectItem(display->GetItem(2));
    display->SelectItem(display->GetItem(2));
    display->DeselectItem(display->GetItem(2));
    display->DeselectItem(display->GetItem(2));
    EXPECT_EQ(2u, host.selections.size());
}

TEST_F(GalleryDisplayTest, SelectingObjectsByPointer)
{
    std::unique_ptr<RowDisplay> display = Display(3);
    CGalleryObject* b = display->GetItem(1)->m_object;
    CGalleryObject* c = display->GetItem(2)->m_object;
    // A file of the same folder that was not added to the display. It exists in the tree, so the
    // failure below comes from the display having no tile for it.
    CGalleryFile* absent = File(L"absent", L"Absent");
    EXPECT_EQ(S_OK, display->SelectObject(b, true));
    EXPECT_EQ(E_FAIL, display->SelectObject(absent, true));
    EXPECT_EQ(E_FAIL, display->SelectObject(nullptr, true));

    CAtlArray<CGalleryObject*> list;
    // The absent file comes first, to show that it doesn't stop the search. One match is enough
    // for S_OK, and the object selected earlier is replaced rather than added to.
    list.Add(absent);
    list.Add(c);
    EXPECT_EQ(S_OK, display->SelectObjects(list));
    CAtlArray<CGalleryObject*> selected;
    display->GetSelectedObjects(selected);
    ASSERT_EQ(1u, selected.GetCount());
    EXPECT_EQ(c, selected[0]);

    CAtlArray<CGalleryObject*> none;
    // An empty list reports failure, yet it still clears the selection.
    EXPECT_EQ(E_FAIL, display->SelectObjects(none));
    EXPECT_EQ(0u, display->SelectionCount());

    // All objects are appended, files only when asked.
    RowDisplay mixed(L"", boost::shared_ptr<SDBitmap>());
    mixed.AddItem(folder);
    mixed.AddItem(b);
    CAtlArray<CGalleryObject*> all;
    // The array already holds one object before the call. Ending with three shows that the folder
    // and the file were appended and the array was not emptied.
    all.Add(c);
    mixed.GetAllObjects(all, false);
    EXPECT_EQ(3u, all.GetCount());
    CAtlArray<CGalleryObject*> files;
    mixed.GetAllObjects(files, true);
    ASSERT_EQ(1u, files.GetCount());
    EXPECT_EQ(b, files[0]);
}

TEST_F(GalleryDisplayTest, TheRubberBandSelectsWhatItCoversAndLetsGoOfWhatItLeaves)
{
    std::unique_ptr<RowDisplay> display = Display(6);
    const CGalleryDisplay::ItemPtr first = display->GetItem(0);
    const CGalleryDisplay::ItemPtr second = display->GetItem(1);
    const CGalleryDisplay::ItemPtr fourth = display->GetItem(3);
    // The first tile was selected before the band began.
    display->SelectItem(first);
    host.Clear();

    // The band starts at x = 2, in the margin left of the first tile at 5, and 10 below that
    // tile's top.
    const PointF anchor(2, first->m_rect.Y + 10);
    EXPECT_FALSE(display->IsRubberBanding());
    display->BeginRubberBand(anchor);
    EXPECT_TRUE(display->IsRubberBanding());
    // Over the first two tiles of both rows.
    display->TrackRubberBand(PointF(second->m_rect.X + 10, fourth->m_rect.Y + 10));
    // The band reaches 10 pixels into the second column, which starts at 112, and into the second
    // row. The third column at 219 stays free, so tiles 0, 1, 3 and 4 are covered.
    EXPECT_TRUE(first->m_selected);
    EXPECT_TRUE(second->m_selected);
    EXPECT_TRUE(fourth->m_selected);
    EXPECT_TRUE(display->GetItem(4)->m_selected);
    EXPECT_FALSE(display->GetItem(2)->m_selected);
    // The first tile was selected already and is not entered a second time: four, not five.
    EXPECT_EQ(4u, display->SelectionCount());
    // While the band moves, tiles are repainted but the host gets no notice. Ending the band sends
    // none either, as the last check of this test shows.
    EXPECT_TRUE(host.selections.empty());
    EXPECT_FALSE(host.repaints.empty());

    // Dragged back over its start: everything it covered is let go, the
    // tile selected before included.
    display->TrackRubberBand(PointF(anchor.X, anchor.Y + 0.5f));
    // The band is now half a pixel high and has no width, at x = 2, so it touches no tile.
    EXPECT_FALSE(first->m_selected);
    EXPECT_FALSE(second->m_selected);
    EXPECT_FALSE(fourth->m_selected);
    EXPECT_EQ(0u, display->SelectionCount());

    display->EndRubberBand();
    EXPECT_FALSE(display->IsRubberBanding());
    EXPECT_FLOAT_EQ(0, display->RubberRect().Width);
    EXPECT_TRUE(host.selections.empty());
}

TEST_F(GalleryDisplayTest, FocusChangesRepaintOnlyTheSelectedTilesAndTheirColour)
{
    std::unique_ptr<RowDisplay> display = Display(3);
    const CGalleryDisplay::ItemPtr b = display->GetItem(1);
    display->SelectItem(b);
    host.Clear();
    // A new display starts without focus, so this call changes nothing and must not repaint.
    display->SetFocus(false); // no change
    EXPECT_TRUE(host.repaints.empty());
    display->SetFocus(true);
    ASSERT_EQ(1u, host.repaints.size());
    EXPECT_TRUE(SameRect(Grown(b->m_rect), host.repaints[0]));

    // A pixel of the selection wash left of the picture: blue when focused,
    // grey when not.
    auto washAt = [&](bool focused) {
        // Draws the selected tile on a white ground for each state. The ground is filled again so
        // that the second drawing can't mix with what the first one left. The pixel read is 4 from
        // the tile's left edge, outside the picture area that starts at 9.
        display->SetFocus(focused);
        SDSolidBrush white(Color(0xFFFFFFFFu));
        gc->FillRectangle(&white, RectF(0, 0, 400, 400));
        display->DrawItem(b, gc);
        return PixelOf(canvas, b->m_rect.X + 4, b->m_rect.Y + 40);
    };
    const QRgb focused = washAt(true);
    const QRgb unfocused = washAt(false);
    // The wash is checked by its hue and not by exact values: clearly more blue than red with
    // focus, the two nearly equal without it.
    EXPECT_GT(qBlue(focused), qRed(focused) + 20) << std::hex << focused;
    EXPECT_LT(std::abs(qBlue(unfocused) - qRed(unfocused)), 3) << std::hex << unfocused;
    // Plain white would pass as grey as well. A red part below 255 proves that a wash was drawn.
    EXPECT_LT(qRed(unfocused), 255);
}

// --- Drawing ------------------------------------------------------------------------

TEST_F(GalleryDisplayTest, AFileTileShowsItsThumbnailFramedOrItsFallback)
{
    // A colour of its own for the fallback, so that it can't be mistaken for the red preview or an
    // empty tile.
    resources->m_fallbackThumbnail = Solid(68, 68, qRgb(0, 200, 0));
    RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
    // The first file has a preview in its item file; the second has no item file at all and has to
    // show the fallback.
    const CGalleryDisplay::ItemPtr withPreview = display.AddItem(File(L"pic", L"", nullptr, qRgb(200, 0, 0)));
    const CGalleryDisplay::ItemPtr without = display.AddItem(File(L"bare", L""));
    Layout(display);
    display.OnPaint(gc, RectF(0, 0, 400, 400));
    // The picture area: 82 x 78, centred, 3 below the tile's top.
    const RectF t(withPreview->m_rect.X + 9, withPreview->m_rect.Y + 3, 82, 78);
    // The middle of the 82 x 78 area shows the picture itself, while a pixel on the area's top row
    // shows the grey frame.
    EXPECT_EQ(qRgb(200, 0, 0), PixelOf(canvas, t.X + 41, t.Y + 39));
    EXPECT_EQ(0xFFE5E5E5u, PixelOf(canvas, t.X + 41, t.Y));
    const RectF u(without->m_rect.X + 9, without->m_rect.Y + 3, 82, 78);
    EXPECT_EQ(qRgb(0, 200, 0), PixelOf(canvas, u.X + 41, u.Y + 39));
}

TEST_F(GalleryDisplayTest, ItemKindsComeWithTheirBackdrops)
{
    // Each backdrop a colour of its own, masked shut: only the backdrop shows.
    resources->m_dogEarBackdrop = Solid(68, 68, qRgb(10, 0, 0));
    resources->m_templateBackdrop = Solid(68, 68, qRgb(20, 0, 0));
    resources->m_movieBarsBackdrop = Solid(68, 68, qRgb(30, 0, 0));
    resources->m_coilBindingBackdrop = Solid(68, 68, qRgb(40, 0, 0));
    // The masks are solid black, which hides the thumbnail completely. The thumbnail is blue, so a
    // mask that isn't applied would show as a blue part in the pixel checked below.
    for (auto* mask : {&resources->m_dogEarMask, &resources->m_templateMask, &resources->m_movieBarsMask,
                       &resources->m_coilBindingMask})
        *mask = Solid(68, 68, qRgb(0, 0, 0));
    struct Case {
        const wchar_t* format;
        int red;
    };
    const Case cases[] = {
        {L"image/xml+svg;x-orveltech-folioset-page=background", 10},
        {L"application/x-orveltech-galleryitem;x-original-type=image/xml+svg;x-orveltech-folioset-page=template", 20},
        {L"video/mp4", 30},
        {L"application/x-orveltech-folioset", 40},
    };
    int n = 0;
    // Each case puts its tile at the same place on the same canvas and draws over the one before.
    // The four shades of red differ, so a backdrop left over from an earlier case would fail the
    // check.
    for (const Case& c : cases) {
        RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
        const CGalleryDisplay::ItemPtr item =
            display.AddItem(File(QString("kind%1").arg(n++).toStdWString().c_str(), L"", c.format, qRgb(0, 0, 250)));
        Layout(display);
        display.DrawItem(item, gc);
        // The point (50, 42) is the centre of the picture area: 9 + 41 across and 3 + 39 down.
        EXPECT_EQ(qRgb(c.red, 0, 0), PixelOf(canvas, item->m_rect.X + 50, item->m_rect.Y + 42)) << c.red;
    }
}

TEST_F(GalleryDisplayTest, OverlaysSitInTheirCornersAndSoundMakesWayForALink)
{
    // Six nearly black shades, one for each overlay, so that a pixel tells which picture was drawn
    // and not just that there was one.
    resources->m_applicationOverlay = Solid(18, 18, qRgb(1, 1, 1));
    resources->m_soundOverlay = Solid(18, 18, qRgb(2, 2, 2));
    resources->m_linkPageOverlay = Solid(18, 18, qRgb(3, 3, 3));
    resources->m_linkWebOverlay = Solid(18, 18, qRgb(4, 4, 4));
    resources->m_linkShortcutOverlay = Solid(18, 18, qRgb(5, 5, 5));
    resources->m_3DObjectOverlay = Solid(18, 18, qRgb(6, 6, 6));
    struct Case {
        const wchar_t* format;
        // The expected colours at four spots: the top left and bottom left corners, the place next
        // to the bottom left one, and the bottom right corner. The plain colour stands for no
        // overlay there. A link always takes the bottom right in these cases; sound sits at the
        // bottom left on its own and moves one place to the right when the file also has a link.
        QRgb topLeft, bottomLeft, secondBottom, bottomRight;
    };
    const QRgb plain = qRgb(250, 250, 250); // the thumbnail
    const Case cases[] = {
        {L"image/png", plain, plain, plain, plain},
        {L"application/x-orveltech-galleryitem;x-original-type=application/x-shockwave-flash", qRgb(1, 1, 1), plain,
         plain, plain},
        {L"3DObject/dae", qRgb(6, 6, 6), plain, plain, plain},
        {L"audio/mp3;x-orveltech-folioset-sound=yes", plain, qRgb(2, 2, 2), plain, plain},
        {L"image/png;x-orveltech-folioset-link=page", plain, plain, plain, qRgb(3, 3, 3)},
        {L"image/png;x-orveltech-folioset-link=shortcut", plain, plain, plain, qRgb(5, 5, 5)},
        {L"image/png;x-orveltech-folioset-link=web", plain, plain, plain, qRgb(4, 4, 4)},
        {L"audio/mp3;x-orveltech-folioset-sound=yes;x-orveltech-folioset-link=web", plain, plain, qRgb(2, 2, 2),
         qRgb(4, 4, 4)},
    };
    int n = 0;
    for (const Case& c : cases) {
        RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
        const CGalleryDisplay::ItemPtr item =
            display.AddItem(File(QString("ov%1").arg(n++).toStdWString().c_str(), L"", c.format, plain));
        Layout(display);
        display.DrawItem(item, gc);
        const RectF t(item->m_rect.X + 9, item->m_rect.Y + 3, 82, 78);
        const std::string what = QString::fromWCharArray(c.format).toStdString();
        // Overlays are 18 x 18, so 9 pixels in from a corner is the centre of the one sitting
        // there, and 18 + 9 = 27 is the centre of the second place along the bottom.
        EXPECT_EQ(c.topLeft, PixelOf(canvas, t.X + 9, t.Y + 9)) << what;
        EXPECT_EQ(c.bottomLeft, PixelOf(canvas, t.X + 9, t.Y + t.Height - 9)) << what;
        EXPECT_EQ(c.secondBottom, PixelOf(canvas, t.X + 27, t.Y + t.Height - 9)) << what;
        EXPECT_EQ(c.bottomRight, PixelOf(canvas, t.X + t.Width - 9, t.Y + t.Height - 9)) << what;
    }
}

// A folder shows up to four of its own files: 0, the last, then the two in
// the middle; with exactly three files the first is shown twice.
TEST_F(GalleryDisplayTest, AFolderShowsChosenFilesInItsFourCells)
{
    // Yellow is unlike the five file colours, so a cell that shows it is an empty one.
    resources->m_folderBackdrop = Solid(68, 68, qRgb(255, 255, 0));
    const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 0, 200), qRgb(0, 200, 200)};
    const QRgb none = qRgb(255, 255, 0);
    struct Case {
        int files;
        // In the order top left, top right, bottom left, bottom right. With five files these are
        // files 0, 4, 1 and 2; file 3 isn't shown.
        QRgb cells[4];
    };
    const Case cases[] = {
        {0, {none, none, none, none}},
        {1, {colours[0], none, none, none}},
        {2, {colours[0], colours[1], none, none}},
        {3, {colours[0], colours[2], colours[0], none}},
        {5, {colours[0], colours[4], colours[1], colours[2]}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder for each case, so that the files of one case don't count in the next. The
        // case number is part of the file identifiers as well, because their item files share one
        // directory.
        CGalleryActivity* shown = tree->AddFolder(organization, nullptr, QString("shown%1").arg(n).toStdWString().c_str());
        for (int i = 0; i < c.files; ++i)
            File(QString("cell%1-%2").arg(n).arg(i).toStdWString().c_str(), L"", nullptr, colours[i], shown);
        ++n;
        RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
        const CGalleryDisplay::ItemPtr item = display.AddItem(shown);
        Layout(display);
        display.DrawItem(item, gc);
        // F = {tile x + 16, tile y + 8, 68, 68}; cells 26 x 25.
        const float fx = item->m_rect.X + 16;
        // The folder picture is 68 x 68, centred in the tile's 82 x 78 picture area: (100 - 68) /
        // 2 = 16 from the left, and 3 + (78 - 68) / 2 = 8 from the top.
        const float fy = item->m_rect.Y + 8;
        // The cells start at 7 and 37 across and at 9 and 37 down. Adding 13 and 12, half a cell,
        // gives the centres.
        const PointF centres[4] = {PointF(fx + 7 + 13, fy + 9 + 12), PointF(fx + 37 + 13, fy + 9 + 12),
                                   PointF(fx + 7 + 13, fy + 37 + 12), PointF(fx + 37 + 13, fy + 37 + 12)};
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_EQ(c.cells[cell], PixelOf(canvas, centres[cell].X, centres[cell].Y))
                << c.files << " files, cell " << cell;
    }
}

TEST_F(GalleryDisplayTest, HeadingsFillWithTheirBrushOrTheSelectionColourAndSwapCapsRightToLeft)
{
    // Each picture has one colour of its own, so one pixel identifies it. Mirroring leaves such a
    // picture unchanged, which means the right-to-left checks below see which cap is drawn where,
    // not how it is flipped.
    resources->m_expandWidget = Solid(23, 24, qRgb(1, 2, 3));
    resources->m_collapseWidget = Solid(23, 24, qRgb(4, 5, 6));
    resources->m_categoryHeadingLeft = Solid(2, 24, qRgb(7, 8, 9));
    resources->m_categoryHeadingRight = Solid(2, 24, qRgb(10, 11, 12));
    CGalleryDisplay::CategoryPtr heading(
        new CGalleryDisplay::CCategoryData(CGalleryFormatInfo::GFC_Pictures, L"Pictures", true));
    RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
    float y = 10;
    // Drawing relies on the rectangle kept in the heading, so it has to be placed first. It now
    // covers rows 10 to 33.
    display.SetCategoryRect(heading, RectF(0, 0, 300, 300), y);
    display.DrawCategory(heading, gc, true);
    // The test has set no heading brush yet, so the selection colour fills the heading. Row 12
    // lies above the text, which starts 5 below the heading's top, so no letter can cover the
    // pixel.
    EXPECT_EQ(resources->m_selectionColor.GetValue(), PixelOf(canvas, 200, 12));
    EXPECT_EQ(qRgb(1, 2, 3), PixelOf(canvas, 5, 20));     // collapsed: the expander
    EXPECT_EQ(qRgb(7, 8, 9), PixelOf(canvas, 24, 20));    // left cap after it
    EXPECT_EQ(qRgb(10, 11, 12), PixelOf(canvas, 298, 20)); // right cap
    // The widget follows the flag at the time of drawing, so no new placement is needed.
    heading->m_collapsed = false;
    display.DrawCategory(heading, gc, true);
    EXPECT_EQ(qRgb(4, 5, 6), PixelOf(canvas, 5, 20));

    resources->m_categoryHeadingBrush = new SDSolidBrush(Color(0xFF336699u));
    RowDisplay mirrored(L"", boost::shared_ptr<SDBitmap>());
    mirrored.SetUIRightToLeft(true);
    // Places the same heading again at y = 100 for the mirrored display, clear of what was drawn
    // before at y = 10.
    y = 100;
    mirrored.SetCategoryRect(heading, RectF(0, 0, 300, 300), y);
    mirrored.DrawCategory(heading, gc, false);
    EXPECT_EQ(0xFF336699u, PixelOf(canvas, 150, 102));
    EXPECT_EQ(qRgb(10, 11, 12), PixelOf(canvas, 1, 110)); // the right cap, at the left
    EXPECT_EQ(qRgb(7, 8, 9), PixelOf(canvas, 298, 110));
}

// The expanders and caps are shared by every display: mirrored once, not
// once per display.
TEST_F(GalleryDisplayTest, SharedPicturesAreMirroredOnceForRightToLeft)
{
    // Two pixels of different colours are the smallest picture in which a mirrored copy can be
    // told from the original.
    QImage marked(2, 1, QImage::Format_ARGB32);
    marked.setPixel(0, 0, qRgb(255, 0, 0));
    marked.setPixel(1, 0, qRgb(0, 0, 255));
    resources->m_expandWidget = SDBitmap::FromPixmap(QPixmap::fromImage(marked));
    RowDisplay first(L"", boost::shared_ptr<SDBitmap>());
    first.SetUIRightToLeft(true);
    EXPECT_EQ(qRgb(0, 0, 255), PixelOf(resources->m_expandWidget, 0, 0));
    RowDisplay second(L"", boost::shared_ptr<SDBitmap>());
    second.SetUIRightToLeft(true);
    // A second mirroring would bring the red pixel back to the front.
    EXPECT_EQ(qRgb(0, 0, 255), PixelOf(resources->m_expandWidget, 0, 0));
    RowDisplay leftToRight(L"", boost::shared_ptr<SDBitmap>());
    // A left-to-right display made afterwards doesn't turn the shared picture back either; it
    // stays as the first right-to-left display left it.
    leftToRight.SetUIRightToLeft(false);
    EXPECT_EQ(qRgb(0, 0, 255), PixelOf(resources->m_expandWidget, 0, 0));
}

TEST_F(GalleryDisplayTest, TheFolderHeaderIconIsMirroredRightToLeft)
{
    QImage marked(48, 48, QImage::Format_ARGB32);
    marked.fill(qRgb(0, 0, 255));
    // One red column at the left edge of a blue picture: mirrored, it has to appear in column 47
    // of the icon.
    for (int y = 0; y < 48; ++y)
        marked.setPixel(0, y, qRgb(255, 0, 0));
    const boost::shared_ptr<SDBitmap> icon = SDBitmap::FromPixmap(QPixmap::fromImage(marked));
    RowDisplay display(L"Title", icon);
    display.SetUIRightToLeft(true);
    Layout(display);
    display.OnPaint(gc, RectF(0, 0, 400, 400));
    const RectF at = display.IconRect();
    EXPECT_EQ(qRgb(255, 0, 0), PixelOf(canvas, at.X + 47, at.Y + 10));
    EXPECT_EQ(qRgb(0, 0, 255), PixelOf(canvas, at.X, at.Y + 10));
}

// --- Tiles and their objects ---------------------------------------------------------

TEST_F(GalleryDisplayTest, TilesTakeTheirCategoryFromTheFormatOrTheirKind)
{
    RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
    CGalleryFile* picture = File(L"png", L"P", L"image/png");
    CGalleryFile* unknown = File(L"unknown", L"U");
    display.AddItem(picture);
    display.AddItem(unknown);
    display.AddItem(folder);
    // The format decides for files, and a file without one counts as interactive and multimedia.
    // Folders have a category of their own whatever their metadata says, and a null object gives
    // GFC_None.
    EXPECT_EQ(CGalleryFormatInfo::GFC_Pictures, display.GetObjectCategory(picture));
    EXPECT_EQ(CGalleryFormatInfo::GFC_InteractiveAndMultimedia, display.GetObjectCategory(unknown));
    EXPECT_EQ(CGalleryFormatInfo::GFC_Folders, display.GetObjectCategory(folder));
    EXPECT_EQ(CGalleryFormatInfo::GFC_None, display.GetObjectCategory(nullptr));
    EXPECT_EQ(std::wstring(L"Folder"), std::wstring(display.GetItem(2)->m_label));
    // A tile may be built without an object; its label is then empty.
    CGalleryDisplay::CItemData empty(nullptr);
    EXPECT_EQ(nullptr, empty.m_object);
    EXPECT_TRUE(empty.m_label.IsEmpty());
}

TEST_F(GalleryDisplayTest, TypeAheadMatchesTheFirstLetterOrTheSortKey)
{
    // A file without a title but with a sort key. It answers to the key's first letter and, having
    // no label, also to a space.
    CGalleryFile* sorted = File(L"sorted", nullptr);
    ASSERT_EQ(S_OK, sorted->GetMetadata()->SetSortOverride(L"zebra"));
    struct Case {
        CGalleryObject* object;
        const wchar_t* letter;
        bool matches;
    };
    // Case doesn't matter on either side. A tile without a label is reached with a space, and not
    // by the letters of its identifier: "untitled2" doesn't answer to u.
    const Case cases[] = {
        {File(L"apple", L"Apple"), L"a", true},  {File(L"apple2", L"apple"), L"A", true},
        {File(L"pear", L"Pear"), L"a", false},   {File(L"untitled", nullptr), L" ", true},
        {File(L"untitled2", nullptr), L"u", false}, {sorted, L"Z", true},
        {sorted, L"y", false},                   {sorted, L" ", true},
    };
    for (const Case& c : cases) {
        CGalleryDisplay::CItemData item(c.object);
        EXPECT_EQ(c.matches, item.LabelStartsWithLetter(c.letter))
            << QString::fromWCharArray(c.object->GetIdentifier()).toStdString() << " "
            << QString::fromWCharArray(c.letter).toStdString();
    }
}

TEST_F(GalleryDisplayTest, RenamedTilesAreRemeasuredInPlace)
{
    std::unique_ptr<RowDisplay> display = Display(2);
    const CGalleryDisplay::ItemPtr item = display->GetItem(1);
    const RectF before = item->m_rect;
    CGalleryObject* object = item->m_object;
    ASSERT_EQ(S_OK, object->GetMetadata()->GetTitle()->ReplaceString(
                        L"en", CAtlString(L"A title far too long for a tile of a hundred pixels")));
    // Reads the title again, measures the tile where it stands and returns the area to repaint.
    // The area has the new height, which covers the second line that the longer title needs.
    const RectF repaint = display->OnItemPropertiesChanged(gc, object);
    EXPECT_EQ(std::wstring(L"A title far too long for a tile of a hundred pixels"), std::wstring(item->m_label));
    EXPECT_FLOAT_EQ(before.X, item->m_rect.X);
    EXPECT_FLOAT_EQ(before.Y, item->m_rect.Y);
    EXPECT_GT(item->m_rect.Height, before.Height);
    EXPECT_FLOAT_EQ(item->m_rect.Height, repaint.Height);
    EXPECT_FLOAT_EQ(before.X, repaint.X);
    // An object that has no tile here gives an empty rectangle, so there is nothing to repaint.
    const RectF nothing = display->OnItemPropertiesChanged(gc, folder);
    EXPECT_FLOAT_EQ(0, nothing.Width);
    EXPECT_FLOAT_EQ(0, nothing.Height);
}

// The columns of a band of rows of the canvas that hold the label's ink
// (anything but the colour of the band's corner, its backdrop): how wide the
// text of that band is.
int InkWidth(const boost::shared_ptr<SDBitmap>& canvas, const RectF& band)
{
    // The corner must be free of ink, since its colour decides what counts as backdrop for the
    // whole band.
    const QRgb backdrop = PixelOf(canvas, band.X, band.Y);
    int first = -1, last = -1;
    // Columns are walked from left to right, so first is set once, at the leftmost ink, and last
    // ends at the rightmost. Ink in columns 20 to 34 gives 34 - 20 + 1 = 15; a band without ink
    // gives 0.
    for (int x = int(band.X); x < int(band.X + band.Width); ++x)
        for (int y = int(band.Y); y < int(band.Y + band.Height); ++y)
            if (PixelOf(canvas, float(x), float(y)) != backdrop) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return first < 0 ? 0 : last - first + 1;
}

// A label too wide for its tile breaks between words, never inside one: the
// second line of "Dec 31-831 PM" is the whole word "PM".
TEST_F(GalleryDisplayTest, ALongLabelBreaksBetweenWords)
{
    RowDisplay display(L"", boost::shared_ptr<SDBitmap>());
    const CGalleryDisplay::ItemPtr twoLines = display.AddItem(File(L"dated", L"Dec 31-831 PM"));
    // The same word on a tile of its own, as the measure for the second line.
    const CGalleryDisplay::ItemPtr word = display.AddItem(File(L"word", L"PM"));
    Layout(display);
    const float line = LineHeight();
    // Were the label to fit on one line, there would be no second line to examine, so the test
    // stops here.
    ASSERT_FLOAT_EQ(2 * line, twoLines->m_titleRect.Height) << "the label takes two lines";
    display.OnPaint(gc, RectF(0, 0, 400, 400));
    const RectF& t = twoLines->m_titleRect;
    // The band starts one line below the top of the title, which leaves the first line out.
    const int secondLine = InkWidth(canvas, RectF(t.X, t.Y + line, t.Width, line));
    const int alone = InkWidth(canvas, word->m_titleRect);
    // Two empty bands would both measure 0 and agree, so the word on its own must have left ink.
    ASSERT_GT(alone, 0);
    // One pixel of tolerance, as smoothed edges can spill into a neighbouring column depending on
    // where the word starts.
    EXPECT_NEAR(alone, secondLine, 1);
}

TEST_F(GalleryDisplayTest, TheBaseHasNoKeysLinksOrScrolling)
{
    std::unique_ptr<RowDisplay> display = Display(1);
    // An arbitrary start value, to show that a refused key leaves the caller's scroll position
    // alone.
    int scroll = 7;
    EXPECT_EQ(E_FAIL, display->OnKeyScroll(GK_Down, RectF(0, 0, 0, 100), 500.0f, scroll));
    EXPECT_EQ(7, scroll);
    EXPECT_EQ(E_FAIL, display->OnChar('a'));
    // -1 stands for no scrolling.
    EXPECT_EQ(-1, display->ScrollToSelectedItem(RectF(0, 0, 0, 100), 500.0f, true));
    CAtlArray<boost::shared_ptr<CHyperlinkData>> links;
    // The array starts with one entry and comes back empty: this call replaces the contents,
    // whereas GetAllObjects appends.
    links.Add(boost::shared_ptr<CHyperlinkData>());
    display->GetHyperlinks(links);
    EXPECT_EQ(0u, links.GetCount());
    RectF rect;
    EXPECT_EQ(nullptr, display->GetSelectedTitleRect(rect));
    display->DeleteAllItems();
    EXPECT_EQ(0u, display->GetItemCount());
}

} // namespace
