/*
 * Checks the menus that CWhiteBoardView attaches to the tool buttons, where an entry stands for
 * one tool of the tool manager. Two related kinds can share a menu, split by a separator, and the
 * index stored in the entries runs on across it. Triggering an entry sets the tool for the pointer
 * of the last input, and the fake services log the toolbar updates that follow. Since the tool
 * manager is global, SetUp fixes the last input and empties the log before a test begins.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"
#include "WhiteBoardViewTestSupport.h"

#include "AnnotationKinds.h"
#include "PointerInputEventInfo.h"
#include "DrawingTool.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

class WhiteBoardViewToolMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last-input records live in blocks shared between processes:
        // tests running side by side get blocks of their own.
        ASSERT_TRUE(keys.isValid());
        // The part before the # is the path of a file in this test's own temporary folder, so no
        // other running test forms the same block name.
        boardName = keyFile("board") + "#OrvelBoardService.LastMouseEventInfo";
        ownName = keyFile("own") + "#OrvelFolioset.LastPointerInputEventInfo";
        PointerInputEventRecords::SetBlockNames(boardName.c_str(), ownName.c_str());
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        services = std::make_shared<CFakeViewServices>();
        // Tool choices are applied here, not echoed by a board service.
        services->facades->version3 = false;
        view.reset(new CWhiteBoardView(nullptr, services));
        document = NewDocument(1);
        ASSERT_TRUE(document);
        view->SlotCurrentDocumentChanged(document);
        view->SlotCurrentPageChanged();
        // Tool choices go to the pointer of the last input, so it starts as pointer 0 here. The
        // eraser test changes it.
        pGlobalToolManager_G->SetLastMouseEventInfo(0, 0);
        // Opening the document may leave entries of its own, and the tests compare the log as a
        // whole.
        services->log.clear();
    }

    void TearDown() override
    {
        // The view goes first, while its record blocks are still in place. Only then are the
        // records moved off the files in the temporary folder, which is removed with the fixture.
        view.reset();
        AppTestEnvironment::usePrivatePointerRecords();
    }

    // Opening for writing creates the file, and it stays behind, empty, when the QFile closes on
    // return. The result is its full path.
    std::string keyFile(const char* name)
    {
        QFile file(keys.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName().toStdString();
    }

    QTemporaryDir keys;
    // Members rather than locals, so the characters passed to SetBlockNames stay valid for the
    // whole test.
    std::string boardName;
    std::string ownName;

    // Expected positions are worked out from the tool manager's own lists, so the tests hold for
    // whatever number of tools it has.
    int count(TOOL kind)
    {
        CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
        pGlobalToolManager_G->GetCopyOfToolsForMenu(kind, tools);
        return static_cast<int>(tools.GetCount());
    }

    // The index must be below count(kind), since the list is used without a check.
    CSize itemSize(TOOL kind, int index)
    {
        CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
        pGlobalToolManager_G->GetCopyOfToolsForMenu(kind, tools);
        return tools[index]->GetMenuItemSize();
    }

    QMenu* menuFor(TOOL kind, QAction& action)
    {
        view->AddCustomMenuToAction(kind, &action);
        return action.menu();
    }

    // An entry's data is two strings: the kind of the menu, then the index within the menu.
    static QStringList data(QAction* entry) { return entry->data().toStringList(); }

    std::shared_ptr<CFakeViewServices> services;
    std::unique_ptr<CWhiteBoardView> view;
    IFoliosetDocumentPtr document;
};

TEST_F(WhiteBoardViewToolMenusTest, ThePenMenuShowsPensASeparatorAndHighlightersNumberedOnwards)
{
    // At least two highlighters are needed, because the second one is triggered below.
    const int pens = count(TOOL_PEN), highlighters = count(TOOL_HILIGHTER);
    ASSERT_GT(pens, 0);
    ASSERT_GT(highlighters, 1);
    QAction action("Pen", nullptr);
    QMenu* menu = menuFor(TOOL_PEN, action);
    ASSERT_TRUE(menu);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(pens + 1 + highlighters, entries.size());
    EXPECT_TRUE(entries[pens]->isSeparator());
    EXPECT_EQ((QStringList{"1", "0"}), data(entries[0]));
    // The separator takes a position but no index. With 3 pens it sits at position 3, and the
    // first highlighter at position 4 has index 3. The kind stays 1, that of the menu, although
    // the entry chooses a tool of kind 3.
    EXPECT_EQ((QStringList{"1", QString::number(pens)}), data(entries[pens + 1]));
    const CSize size = itemSize(TOOL_PEN, 0);
    EXPECT_EQ(QSize(size.cx + 31, size.cy), entries[0]->property("pictureSize").toSize());

    // The second highlighter: kind 3, index 1.
    entries[pens + 2]->trigger();
    EXPECT_EQ(TOOL_HILIGHTER, pGlobalToolManager_G->GetCurrentTool(POINTER_ID(0)));
    // The tool manager's notice of the new tool, then the menu's own.
    EXPECT_EQ((std::vector<std::string>{"toolbar tool 3 0", "toolbar tool 3 0", "show contextual 3"}), services->log);
}

TEST_F(WhiteBoardViewToolMenusTest, ChoosingAnEntryAlsoTriggersTheToolButtonsAction)
{
    QAction action("Pen", nullptr);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });
    int refreshes = 0;
    QObject::connect(view.get(), &CWhiteBoardView::refreshCurrentToolSettings, [&refreshes] { ++refreshes; });
    QMenu* menu = menuFor(TOOL_PEN, action);
    menu->actions()[0]->trigger();
    // One choice must reach the button's action and the refresh signal exactly once each.
    EXPECT_EQ(1, triggered);
    EXPECT_EQ(1, refreshes);
    EXPECT_EQ(TOOL_PEN, pGlobalToolManager_G->GetCurrentTool(POINTER_ID(0)));

    // A second choice from the same menu closes the contextual toolbar the
    // first opened.
    services->log.clear();
    menu->actions()[0]->trigger();
    // The tool was already current, yet both toolbar notices are logged again. Only the last entry
    // differs from a first choice.
    EXPECT_EQ((std::vector<std::string>{"toolbar tool 1 0", "toolbar tool 1 0", "hide contextual"}), services->log);
}

TEST_F(WhiteBoardViewToolMenusTest, WithAnEraserAsTheLastInputAnyEntryChoosesTheEraserOfThatIndex)
{
    QAction action("Pen", nullptr);
    QMenu* menu = menuFor(TOOL_PEN, action);
    // Set after the menu was built, which shows that the last input is looked at when an entry is
    // triggered.
    pGlobalToolManager_G->SetLastMouseEventInfo(2, 0x0302);
    menu->actions()[1]->trigger();
    EXPECT_EQ(TOOL_ERASER, pGlobalToolManager_G->GetCurrentTool(POINTER_ID(2)));
    // The entry names kind 11 and pointer 2, so the choice went to the pointer that made the input
    // and not to pointer 0.
    EXPECT_EQ("toolbar tool 11 2", services->log.at(0));
}

TEST_F(WhiteBoardViewToolMenusTest, AMeasurementEntryUpdatesTheToolbarsButChoosesNoTool)
{
    if (count(TOOL_MEASUREMENT) == 0)
        GTEST_SKIP() << "no measurement tools";
    const TOOL before = pGlobalToolManager_G->GetCurrentTool(POINTER_ID(0));
    QAction action("Measure", nullptr);
    menuFor(TOOL_MEASUREMENT, action)->actions()[0]->trigger();
    EXPECT_EQ(before, pGlobalToolManager_G->GetCurrentTool(POINTER_ID(0)));
    // There is one toolbar notice here instead of two, because the tool manager changed no tool
    // and so sent none of its own.
    EXPECT_EQ((std::vector<std::string>{"toolbar tool 16 0", "show contextual 16"}), services->log);
}

TEST_F(WhiteBoardViewToolMenusTest, EraserPicturesHaveTheToolsOwnSizeAndTheLineMenuAddsCurveLines)
{
    QAction eraser("Eraser", nullptr);
    QMenu* menu = menuFor(TOOL_ERASER, eraser);
    ASSERT_EQ(count(TOOL_ERASER), menu->actions().size());
    // Pen pictures are 31 wider than the tool's item size, while eraser pictures add nothing.
    const CSize size = itemSize(TOOL_ERASER, 0);
    EXPECT_EQ(QSize(size.cx, size.cy), menu->actions()[0]->property("pictureSize").toSize());

    QAction line("Line", nullptr);
    QMenu* lines = menuFor(TOOL_STRAIGHTLINE, line);
    // The separator is counted even when there are no curve lines: 4 straight lines and no curves
    // make 5 entries.
    const int straight = count(TOOL_STRAIGHTLINE), curves = count(TOOL_CURVELINE);
    ASSERT_EQ(straight + 1 + curves, lines->actions().size());
    if (curves > 0) {
        EXPECT_EQ((QStringList{"6", QString::number(straight)}), data(lines->actions()[straight + 1]));
        lines->actions()[straight + 1]->trigger();
        EXPECT_EQ(TOOL_CURVELINE, pGlobalToolManager_G->GetCurrentTool(POINTER_ID(0)));
    }
}

TEST_F(WhiteBoardViewToolMenusTest, RefreshingRedrawsBothPartsAndChecksPastTheSeparator)
{
    const int pens = count(TOOL_PEN);
    QAction action("Pen", nullptr);
    QMenu* menu = menuFor(TOOL_PEN, action);
    // The index given is that of the first highlighter, which lies one position further on because
    // of the separator. With 3 pens, index 3 checks entry 4.
    view->SlotUpdateCustomMenuItems(TOOL_PEN, pens, menu);
    const QList<QAction*> entries = menu->actions();
    EXPECT_EQ(1, entries[0]->property("redrawn").toInt());
    // The separator has no picture to redraw. Its property was never set, and an unset property
    // reads as 0.
    EXPECT_EQ(0, entries[pens]->property("redrawn").toInt());
    EXPECT_EQ(1, entries[pens + 1]->property("redrawn").toInt());
    EXPECT_TRUE(entries[pens + 1]->isChecked());

    // An index before the separator needs no shift, so index 0 is entry 0.
    view->SlotUpdateCustomMenuItems(TOOL_PEN, 0, menu);
    EXPECT_TRUE(entries[0]->isChecked());
}

TEST_F(WhiteBoardViewToolMenusTest, AKindWithoutToolsGetsAnEmptyMenu)
{
    // Every kind of the program has tools: a kind the tool manager does not
    // know stands for an emptied list.
    const TOOL unknown = static_cast<TOOL>(99);
    // Confirms that the tool manager answers an unknown kind with an empty list, which the rest of
    // the test depends on.
    ASSERT_EQ(0, count(unknown));
    QAction action("Empty", nullptr);
    QMenu* menu = menuFor(unknown, action);
    // The action still gets a menu, but one without entries or even a separator.
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions().isEmpty());
}

} // namespace
