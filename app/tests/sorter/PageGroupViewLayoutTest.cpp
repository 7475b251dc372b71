// The page-group view's items, layout, hit tests and painting.
#include "PageGroupViewTestSupport.h"

#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

#include <QColor>

#include <algorithm>

namespace {

// Keeps the texts the view draws, and draws them too.
class RecordingContext : public SDGraphicsContext
{
public:
    explicit RecordingContext(QPaintDevice* device) : SDGraphicsContext(device) {}
    // The text goes on the list before the base class draws it, so it is kept even if drawing
    // fails. It is kept whole, whatever length says, and the base class's result is handed back
    // unchanged.
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font, RectF const& rect,
                       SDStringFormat const* format, SDBrush const* brush) override
    {
        texts.push_back(ConvertUtils::ConvertCAtlStringToQString(text).toStdString());
        return SDGraphicsContext::DrawString(text, length, font, rect, format, brush);
    }
    // In drawing order, with repeats kept. Nothing here clears the list, so a test that checks a
    // second painting makes a new context for it.
    std::vector<std::string> texts;
};

// Compares whole strings, so "A" is not found in "A (5) " and the blank at the end of a title
// counts.
bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

QRgb Pixel(const QImage& image, float x, float y)
{
    // The casts cut off the fraction, so x = 20.7 reads column 20. The point must lie inside the
    // image.
    return image.pixel(int(x), int(y));
}

} // namespace

TEST_F(PageGroupViewTest, PagesLayOutInRowsUnderTheirGroupTitles)
{
    const float name = textHeight(L"a0", L"Verdana", 11);
    // Expected places are worked out from measured text heights, since fonts differ between
    // machines. A title takes at least 24 units.
    const float title = std::max(24.0f, textHeight(L"A", L"Arial", 12));
    const float firstRow = float(int(title)) + 8;
    // Heights lose their fraction before the fixed part is added: a name 13.6 high gives a row
    // step of 13 + 74 = 87, and a title of 24 puts the first row at 32.
    const float rowStep = float(int(name)) + 74;
    // Columns lie 94 apart (3, 97, 191). A fourth would start at 285 and end at 373, past the
    // view's width of 300, so page 3 wraps. With a first row of 32 and a row step of 87, group B's
    // pages stand at 32 + 174 + 32 = 238, because B's title takes the same height as A's.
    struct Case {
        unsigned item;
        float x, y;
        const tagGROUPID* group;
    } cases[] = {
        {0, 3, firstRow, &groupA},
        {1, 97, firstRow, &groupA},
        {2, 191, firstRow, &groupA},
        // The fourth page starts the second row.
        {3, 3, firstRow + rowStep, &groupA},
        {4, 97, firstRow + rowStep, &groupA},
        // Group B's title follows the incomplete row.
        {5, 3, firstRow + 2 * rowStep + firstRow, &groupB},
        {6, 97, firstRow + 2 * rowStep + firstRow, &groupB},
    };
    // Stops the test here if an item is missing, because the loop below reads up to item 6.
    ASSERT_EQ(7u, view->PageItems().GetCount());
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        const PageItem& page = *item(c.item);
        EXPECT_FLOAT_EQ(c.x, page.thumbnail.X);
        EXPECT_FLOAT_EQ(c.y, page.thumbnail.Y);
        EXPECT_FLOAT_EQ(88, page.thumbnail.Width);
        EXPECT_FLOAT_EQ(68, page.thumbnail.Height);
        // The name strip starts right at the thumbnail's lower edge, with no gap, and is as wide
        // as the thumbnail.
        EXPECT_FLOAT_EQ(c.y + 68, page.name.Y);
        EXPECT_FLOAT_EQ(88, page.name.Width);
        EXPECT_TRUE(page.page == pageAt(c.item));
        EXPECT_TRUE(page.group == *c.group);
    }
    const GroupItem& b = *view->Groups()[1];
    // The button stands 3 below the top of its group, which is where the rows of group A end: 32 +
    // 174 + 3 = 209 with the heights used above.
    EXPECT_FLOAT_EQ(firstRow + 2 * rowStep + 3, b.collapseButton.Y);
    EXPECT_FLOAT_EQ(3, b.collapseButton.X);
    EXPECT_FLOAT_EQ(300 - 38, b.titleBar.Width);
    // The bar is 262 wide and the button starts 238 from its left end, so it begins 24 before the
    // bar's right end.
    EXPECT_FLOAT_EQ(b.titleBar.X + 300 - 62, b.menuButton.X);
    // Two groups of one and two rows, and the margin below.
    EXPECT_FLOAT_EQ(2 * firstRow + 3 * rowStep + 3, host->contentHeight);
}

TEST_F(PageGroupViewTest, CollapsedAndEmptyGroupsAndNarrowViewsTakeOnlyTheirTitle)
{
    // Already includes the 8 units below the title, so it equals firstRow of the test above, for
    // example 32.
    const float title = float(int(std::max(24.0f, textHeight(L"A", L"Arial", 12)))) + 8;
    const float rowStep = float(int(textHeight(L"a0", L"Verdana", 11))) + 74;

    // Collapsed: the title bar alone, pages neither hit nor drawn, and the
    // state outlives a rebuild.
    view->Groups()[0]->collapsed = true;
    host->refresh();
    EXPECT_TRUE(view->Groups()[0]->collapsed);
    // Group A adds its title and B its title and one row: 32 + 32 + 87 + 3 = 154 with a row step
    // of 87.
    EXPECT_FLOAT_EQ(title + title + rowStep + 3, host->contentHeight);
    EXPECT_FLOAT_EQ(0, item(0)->thumbnail.Width);
    // The origin is tried because a rectangle without a size could still match there if both its
    // edges counted as inside.
    EXPECT_FALSE(view->PageAtPoint(PointF(0, 0)));
    EXPECT_FALSE(IntersectsWith(item(0)->ItemRect(), RectF(0, 0, 400, 600)));
    EXPECT_FLOAT_EQ(2 * title, item(5)->thumbnail.Y);

    // Narrower than one page: each group takes its title and 74 units, and
    // rebuilt items stay blank.
    view->Groups()[0]->collapsed = false;
    // A page starting at 3 and 88 wide ends at 91, so not even one column fits into 90.
    host->width = 90;
    host->refresh();
    EXPECT_FLOAT_EQ(2 * (title + 74) + 3, host->contentHeight);
    EXPECT_TRUE(item(0)->page.IsEmpty());
    EXPECT_FLOAT_EQ(0, item(0)->thumbnail.Width);

    // A group whose pages all left still takes 74 units, collapsed or not.
    host->width = 300;
    const tagGROUPID empty = document->GetGroupListController()->AddGroup(CAtlString(L"C"), 0xFFFFFFFFu);
    for (bool collapsed : {false, true}) {
        // The refresh gives the new group its item, without which the lookup by ID would find
        // nothing. The flag is then set on that item and layout() measures again. With the sample
        // heights both rounds give 3 * 32 + 3 * 87 + 74 + 3 = 434.
        host->refresh();
        view->GroupItemForID(empty)->collapsed = collapsed;
        host->layout();
        EXPECT_FLOAT_EQ(3 * title + 3 * rowStep + 74 + 3, host->contentHeight) << collapsed;
    }
}

TEST_F(PageGroupViewTest, AnUnnamedPageTakesTheHeightOfALetterAndIsDrawnWithoutName)
{
    EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(1))->SetPageName(CAtlString()), S_OK);
    host->refresh();
    EXPECT_FLOAT_EQ(textHeight(L"A", L"Verdana", 11), item(1)->name.Height);

    QImage canvas(400, 600, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<RecordingContext> gc(new RecordingContext(&canvas));
    view->OnPaint(gc, RectF(0, 0, 300, 600));
    EXPECT_TRUE(Has(gc->texts, "a0"));
    // The letter that lends its height to the empty name must not be drawn itself. The title "A
    // (5) " does not disturb this check, as Has() compares whole strings.
    EXPECT_FALSE(Has(gc->texts, "A"));
    EXPECT_FALSE(Has(gc->texts, ""));
}

TEST_F(PageGroupViewTest, GroupTitlesCarryTheirPageCountExceptTheAllPagesGroup)
{
    QImage canvas(400, 600, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    {
        boost::shared_ptr<RecordingContext> gc(new RecordingContext(&canvas));
        view->OnPaint(gc, RectF(0, 0, 300, 600));
        EXPECT_TRUE(Has(gc->texts, "A (5) "));
        EXPECT_TRUE(Has(gc->texts, "B (2) "));
    }
    const CAtlString allTitle = document->GetGroupListModel()->GetAllGroups()->GetTitle();
    // Replaces the view, so items and groups must be read again from the new one. It shows one
    // group holding the seven pages of both groups, and its title is expected without a count.
    makeView(true);
    ASSERT_EQ(1u, view->Groups().GetCount());
    EXPECT_EQ(7u, view->PageItems().GetCount());
    canvas.fill(0);
    {
        boost::shared_ptr<RecordingContext> gc(new RecordingContext(&canvas));
        view->OnPaint(gc, RectF(0, 0, 400, 600));
        EXPECT_TRUE(Has(gc->texts, ConvertUtils::ConvertCAtlStringToQString(allTitle).toStdString()));
    }
    // No menu button: where it would stand is the plain background.
    const RectF& menu = view->Groups()[0]->menuButton;
    EXPECT_EQ(0xFFE9E9E9u, Pixel(canvas, menu.X + 12, menu.Y + 12));
    EXPECT_FALSE(view->IfProduceRightClickMenu(PointF(menu.X + 12, menu.Y + 12)));
}

TEST_F(PageGroupViewTest, PaintingShowsBackgroundButtonsSelectionAndTheCurrentPage)
{
    // Makes a4 the current page. DeSelectAll() then empties the view's selection but leaves the
    // document's current page alone, which is what painting falls back on. Painting can therefore
    // change the selection, and a test that wants none has to check before it paints.
    document->GetDocUIState()->SetCurrentPage(pageAt(4), true, false);
    view->DeSelectAll();
    ASSERT_EQ(0u, view->NumberOfSelectedPages());
    view->OnPaint(host->context, RectF(0, 0, 400, 600));
    // Painting with no selection selects the current page.
    EXPECT_EQ("a4", selected());

    const RectF& button = view->Groups()[0]->collapseButton;
    // Three points inside the button tell the signs apart: (3, 3) is plain button, (8, 12) lies on
    // the horizontal stroke and (8, 9) above it, where only the plus has its vertical stroke.
    EXPECT_EQ(0xFFF3F3F3u, Pixel(surface, button.X + 3, button.Y + 3));
    // The minus sign of an expanded group, the plus of a collapsed one.
    EXPECT_EQ(0xFFA1A1A1u, Pixel(surface, button.X + 8, button.Y + 12));
    EXPECT_EQ(0xFFF3F3F3u, Pixel(surface, button.X + 8, button.Y + 9));
    // Set without a new layout, so the button stays where it was and just its sign changes. The
    // flag is put back before the page rectangles are used below.
    view->Groups()[0]->collapsed = true;
    view->OnPaint(host->context, button);
    EXPECT_EQ(0xFFA1A1A1u, Pixel(surface, button.X + 8, button.Y + 9));
    view->Groups()[0]->collapsed = false;

    // The selected page's name strip is tinted, the unselected one's not.
    const RectF sel = item(4)->ItemRect();
    const RectF plain = item(3)->ItemRect();
    EXPECT_EQ(QColor(0xFFE9E9E9u), QColor(Pixel(surface, plain.X + 1, plain.Y + plain.Height - 2)));
    const QColor tint(Pixel(surface, sel.X + 1, sel.Y + sel.Height - 2));
    // Checked by channel instead of by exact colour: the tint may change as long as it has less
    // red than the background and more blue than red.
    EXPECT_LT(tint.red(), 0xE9);
    EXPECT_GT(tint.blue(), tint.red());

    // Outside the area nothing is painted.
    surface.fill(0);
    view->OnPaint(host->context, RectF(0, 0, 50, 50));
    EXPECT_EQ(0u, Pixel(surface, 200, 300));
}

TEST_F(PageGroupViewTest, RectanglesThatTouchIntersectButEmptyOnesNever)
{
    // Edges that touch count as meeting: 0 + 10 reaches 10 but not 10.5, and -11 + 10 = -1 stops
    // short of 0. A rectangle without width or height meets nothing, even when it lies inside the
    // other.
    struct Case {
        RectF a, b;
        bool meet;
    } cases[] = {
        {RectF(0, 0, 10, 10), RectF(5, 5, 10, 10), true},
        {RectF(0, 0, 10, 10), RectF(10, 0, 10, 10), true},
        {RectF(0, 0, 10, 10), RectF(0, 10, 10, 10), true},
        {RectF(0, 0, 10, 10), RectF(10.5f, 0, 10, 10), false},
        {RectF(0, 0, 10, 10), RectF(0, -11, 10, 10), false},
        {RectF(0, 0, 0, 10), RectF(0, 0, 10, 10), false},
        {RectF(0, 0, 10, 10), RectF(2, 2, 5, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.meet, IntersectsWith(c.a, c.b)) << c.b.X << "," << c.b.Y;
        // The answer must not depend on which rectangle is given first.
        EXPECT_EQ(c.meet, IntersectsWith(c.b, c.a)) << c.b.X << "," << c.b.Y;
    }
}

TEST_F(PageGroupViewTest, PointsFindTheirPageAndGroup)
{
    const GroupItem& b = *view->Groups()[1];
    // Points above the first group or below the last one still get the nearest group.
    EXPECT_TRUE(view->GroupClosestToPoint(PointF(50, -100)) == view->Groups()[0]);
    EXPECT_TRUE(view->GroupClosestToPoint(PointF(50, 5000)) == view->Groups()[1]);
    EXPECT_TRUE(view->GroupAtPosition(PointF(50, b.collapseButton.Y + 1)) == groupB);
    // One unit above B's button still counts as group A, so a position between pages has a group
    // too. GroupAtPoint is stricter: it finds B at its menu button but nothing on a thumbnail.
    EXPECT_TRUE(view->GroupAtPosition(PointF(50, b.collapseButton.Y - 1)) == groupA);
    EXPECT_TRUE(view->GroupAtPoint(PointF(b.menuButton.X + 1, b.menuButton.Y + 1)) == view->Groups()[1]);
    EXPECT_FALSE(view->GroupAtPoint(thumb(0)));

    // Left and top edges belong to the page, right and bottom do not.
    const RectF r = item(1)->ItemRect();
    EXPECT_TRUE(view->PageAtPosition(PointF(r.X, r.Y)) == pageAt(1));
    EXPECT_TRUE(view->PageAtPosition(PointF(r.X + r.Width, r.Y)) != pageAt(1));
    EXPECT_TRUE(view->PageAtPosition(PointF(r.X, r.Y + r.Height)).IsEmpty());
    // Along a row leftwards from a gap: the page before it.
    EXPECT_TRUE(view->GetNextItemFromPoint(PointF(item(4)->thumbnail.X + 150, item(4)->thumbnail.Y + 10)) == item(4));
    EXPECT_TRUE(view->PageItemForID(pageAt(6)) == item(6));
    EXPECT_FALSE(view->PageItemForID(PAGE_ID(L"page99.svg")));

    // Unknown pages: not inked, empty, no shade.
    EXPECT_FALSE(view->IsPageInked(PAGE_ID(L"page99.svg")));
    EXPECT_TRUE(view->IsPageEmpty(PAGE_ID(L"page99.svg")));
    EXPECT_FALSE(view->IsScreenCurtainVisible(PAGE_ID(L"page99.svg")));
    // A known blank page gives the same answer as an unknown one, so true does not prove that the
    // page exists.
    EXPECT_TRUE(view->IsPageEmpty(pageAt(0)));
}

TEST_F(PageGroupViewTest, UpdatePageRepaintsOnlyThatPage)
{
    // Drops the repaints already asked for, so the counts below start at zero. The unknown page
    // must then add nothing to the one rectangle.
    host->invalidated.clear();
    view->UpdatePage(pageAt(2));
    ASSERT_EQ(1u, host->invalidated.size());
    EXPECT_FLOAT_EQ(item(2)->thumbnail.X, host->invalidated[0].X);
    view->UpdatePage(PAGE_ID(L"page99.svg"));
    EXPECT_EQ(1u, host->invalidated.size());
}
