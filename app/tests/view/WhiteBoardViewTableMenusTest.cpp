/*
 * Checks the table's context menu, the code that each entry sends to the page, and the insertion
 * of a table. The menu tests fill a settings record, show the menu and read the entries the test
 * view noted as text: parentheses mark a disabled entry, " > " an entry of a submenu and "-" a
 * separator. When a test names an entry to choose, the showing also runs that entry, and the fake
 * page records the code it receives. The insertion tests call the slot and then look at the page,
 * the selection, the undo list and the fonts the table was given.
 */
#include "WhiteBoardViewContentSupport.h"

#include "FoliosetTheme.h"
#include "FontInfoProp.h"
#include "TableContextMenuSetting.h"

#include <QAction>

namespace {

using Entries = std::vector<std::string>;

class WhiteBoardViewTableMenusTest : public ContentViewTest
{
protected:
    // Sets all flags for the first block of entries. The flags for equal height and width keep
    // their defaults, so a test that depends on them sets them itself.
    static stTABLE_CONTEXTMENUSETTING allowed(int shade)
    {
        stTABLE_CONTEXTMENUSETTING settings;
        settings.bCanMerge = settings.bCanDeleteRow = settings.bCanDeleteColumn = true;
        settings.bCanInsertRow = settings.bCanInsertColumn = settings.bCanSplit = settings.bCanRemoveCells = true;
        settings.nShowState = shade;
        return settings;
    }
};

// The thirteen entries that come first in every shade state, all enabled. The tests add the tail
// their state asks for.
const Entries kHead = {"Merge Cells", "Insert Row", "Delete Row", "Insert Column", "Delete Column", "Split",
                       "Split > Split into 2 Columns", "Split > Split into 2 Rows", "Split > Split into 2x2",
                       "Split > Split into 3 Columns", "Split > Split into 3 Rows", "Split > Split into 3x3",
                       "Remove Cells"};

// The head is taken by value, so kHead stays as it is for the next comparison.
Entries Joined(Entries head, const Entries& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(WhiteBoardViewTableMenusTest, MenuWithoutShadeEntriesEndsWithProperties)
{
    EXPECT_EQ(0, view->ShowTableMenu(tagPOINT{10, 10}, allowed(0)));
    EXPECT_EQ(Joined(kHead, {"Properties..."}), view->entries);
    // Twenty new actions with the view as parent, made at every showing.
    ASSERT_EQ(20u, view->tableMenuActions().GetCount());
    // The menu shows fourteen entries in this state, so the list of twenty also holds actions that
    // are not shown.
    QAction* first = view->tableMenuActions()[0];
    EXPECT_EQ(view.get(), first->parent());
    view->ShowTableMenu(tagPOINT{10, 10}, allowed(0));
    // Still twenty after a second showing: the list is made anew and does not grow with each menu.
    ASSERT_EQ(20u, view->tableMenuActions().GetCount());
    EXPECT_NE(first, view->tableMenuActions()[0]);
}

TEST_F(WhiteBoardViewTableMenusTest, ShadeStateChoosesWhichShadeEntriesAreEnabled)
{
    // State 1 allows adding a shade, state 2 removing one, state 3 both. In these cases "Adjust
    // size" and "Make same size" are enabled as soon as one of the two flags for height and width
    // is set.
    struct Case {
        int shade;
        bool sameHeight, sameWidth;
        Entries tail;
    } cases[] = {
        {1, false, false,
         {"-", "(Remove Cell Shade)", "Add Cell Shade", "(Adjust size)", "(Adjust size > Make same height)",
          "(Adjust size > Make same width)", "(Adjust size > Make same size)", "-", "Properties..."}},
        {2, true, false,
         {"-", "Remove Cell Shade", "(Add Cell Shade)", "Adjust size", "Adjust size > Make same height",
          "(Adjust size > Make same width)", "Adjust size > Make same size", "-", "Properties..."}},
        {3, false, true,
         {"-", "Remove Cell Shade", "Add Cell Shade", "Adjust size", "(Adjust size > Make same height)",
          "Adjust size > Make same width", "Adjust size > Make same size", "-", "Properties..."}},
    };
    for (const Case& c : cases) {
        stTABLE_CONTEXTMENUSETTING settings = allowed(c.shade);
        settings.bCanSameHeight = c.sameHeight;
        settings.bCanSameWidth = c.sameWidth;
        view->ShowTableMenu(tagPOINT{0, 0}, settings);
        EXPECT_EQ(Joined(kHead, c.tail), view->entries) << c.shade;
    }
}

TEST_F(WhiteBoardViewTableMenusTest, SplitHolderStaysEnabledWhileItsEntriesFollowTheFlag)
{
    // With default settings the shade entries are missing and all commands are disabled. "Split"
    // stands without parentheses because it merely opens the submenu.
    stTABLE_CONTEXTMENUSETTING settings;
    view->ShowTableMenu(tagPOINT{0, 0}, settings);
    EXPECT_EQ(Entries({"(Merge Cells)", "(Insert Row)", "(Delete Row)", "(Insert Column)", "(Delete Column)",
                       "Split", "(Split > Split into 2 Columns)", "(Split > Split into 2 Rows)",
                       "(Split > Split into 2x2)", "(Split > Split into 3 Columns)", "(Split > Split into 3 Rows)",
                       "(Split > Split into 3x3)", "(Remove Cells)", "Properties..."}),
              view->entries);
}

TEST_F(WhiteBoardViewTableMenusTest, ChosenEntriesSendTheirTableCodes)
{
    // The codes do not follow the menu's order: "Insert Row" stands before "Delete Row" in the
    // menu but sends 4, against 3. Moving an entry must therefore leave its code alone.
    const struct {
        const char* text;
        int code;
    } cases[] = {{"Merge Cells", 2},           {"Delete Row", 3},        {"Insert Row", 4},
                 {"Delete Column", 5},         {"Insert Column", 6},     {"Split into 2 Rows", 7},
                 {"Split into 2x2", 8},        {"Split into 2 Columns", 9}, {"Split into 3 Columns", 10},
                 {"Split into 3x3", 11},       {"Split into 3 Rows", 12}, {"Properties...", 13},
                 {"Remove Cell Shade", 14},    {"Add Cell Shade", 15},   {"Remove Cells", 16},
                 {"Make same height", 22},     {"Make same width", 23},  {"Make same size", 24}};
    // Shade state 3 with both flags set enables every entry, so that each one in the list can be
    // chosen.
    stTABLE_CONTEXTMENUSETTING settings = allowed(3);
    settings.bCanSameHeight = settings.bCanSameWidth = true;
    for (const auto& c : cases) {
        // Cleared on each pass, so the comparison with a single code also shows that the entry
        // sent nothing else.
        services->page()->tableCodes.clear();
        view->choose = QString::fromLatin1(c.text);
        EXPECT_EQ(0, view->ShowTableMenu(tagPOINT{0, 0}, settings));
        EXPECT_EQ(std::vector<int>({c.code}), services->page()->tableCodes) << c.text;
    }
}

TEST_F(WhiteBoardViewTableMenusTest, TableSlotsWithoutAPageSurfaceDoNothing)
{
    // The view's context lets go of the page while the services still hold it, so its recorded
    // codes can be read after the slots have run.
    view->currentContext()->m_pWhiteboardPage.reset();
    view->SlotTableCellMerge();
    view->SlotSetTableSameSize();
    EXPECT_TRUE(services->page()->tableCodes.empty());
}

// --- Inserting a table ----------------------------------------------------------------------

TEST_F(WhiteBoardViewTableMenusTest, InsertedTableIsCentredSelectedAndOneUndoStep)
{
    const unsigned undos = undo()->GetUndoCount();
    view->SlotInsertTable(3, 4);
    const std::vector<ANNOTATION_ID> all = foreground();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(ANNOTATION_TABLE, object(all[0])->GetAnnotationType());
    EXPECT_EQ(all, selected());
    // Placing the table and selecting it add one undo step together, so a single undo takes the
    // insertion back.
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(63), undo()->GetUndoType());
    const RectF at = position(all[0]);
    // The centre is compared because the test does not fix the size of the new table.
    EXPECT_FLOAT_EQ(400.0f, at.X + at.Width / 2);
    EXPECT_FLOAT_EQ(float(model->GetPageHeight()) / 2, at.Y + at.Height / 2);
    // An unthemed page gives no font.
    EXPECT_TRUE(dynamic_cast<CStandInKind*>(object(all[0]).p)->fonts.empty());
}

TEST_F(WhiteBoardViewTableMenusTest, TableOnAThemedPageTakesTheThemesFont)
{
    // The theme is set before the table is inserted, since the insertion is what reads it. The
    // pointer is kept to compare the theme's font below.
    boost::shared_ptr<CFoliosetTheme> theme(new CFoliosetTheme(CAtlString(L"theme1"), document.get()));
    EXPECT_TRUE(model->SetPageTheme(theme));
    view->SlotInsertTable(2, 2);
    const std::vector<ANNOTATION_ID> all = foreground();
    ASSERT_EQ(1u, all.size());
    const std::vector<CFontInfo>& fonts = dynamic_cast<CStandInKind*>(object(all[0]).p)->fonts;
    // The font must be handed over exactly once; its face has to be the one the theme answers.
    ASSERT_EQ(1u, fonts.size());
    EXPECT_EQ(DWORD(0x6803000F), fonts[0].m_dwValidFields);
    EXPECT_EQ(theme->GetThemeFont().m_strFace, fonts[0].m_strFace);
}

} // namespace
