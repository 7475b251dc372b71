// The main toolbar's controller and contextual toolbars: their buttons
// choose tool variants and measurement tools, tool changes check buttons
// and switch toolbars, the toolbar is placed along the whiteboard and
// follows the windows, and the previews show the tool variants.
#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "FoliosetThemeView.h"
#include "MainToolBarController.h"
#include "MainToolBarTestSupport.h"
#include "OVAppInfo.h"
#include "OvlAnnotationModel.h"
#include "OvlAnnotationView.h"
#include "OvlCommonStrings.h"
#include "OvlPanelView.h"
#include "OvlQtWidget.h"
#include "OvlScrollingToolbarView.h"
#include "OvlToggleButtonModel.h"
#include "OvlToggleButtonView.h"
#include "OvlTrigger.h"
#include "SDImage.h"
#include "ToolManagerTestSupport.h"
#include "ToolbarConstants.h"

#include <QCoreApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>

using namespace ToolbarConstants;

namespace {

// Gives each test a default main toolbar on a fake window, with the tool manager and its observer
// coming from the base fixture. Tests drive the controller directly and read the outcome from the
// manager, the window's records and the contextual toolbar.
class MainToolBarControllerTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        // The annotation kinds come first, because the toolbar built at the end makes previews
        // from them. The host window and the action map are likewise set before the default model
        // is built.
        RegisterBuiltInAnnotationKinds();
        ToolManagerFixture::SetUp();
        // Pointer 0 is the mouse, heard from last.
        manager->UpdatePointerInputID(0, 0, true);
        window = std::make_shared<FakeToolBarWindow>();
        // Placement tests count from this rectangle: its columns run from 100 to 899 and its rows
        // from 150 to 749.
        whiteboard.setGeometry(100, 150, 800, 600);
        window->whiteboard = &whiteboard;
        toolbar.reset(new MainToolBar(nullptr));
        toolbar->setHostWindow(window);
        toolbar->setToolbarObjectMap(actions.map);
        toolbar->resetToDefaultModel();
        controller = toolbar->controller().get();
    }

    void TearDown() override
    {
        // The application info is shared by the whole process, so a test that turned theme mode on
        // must not pass it to the next one.
        OVAppInfo::applicationInfo()->inThemeMode = false;
        // The toolbar works with the tool manager and therefore goes before the base fixture is
        // taken down. The controller pointer is dead from here on.
        toolbar.reset();
        ToolManagerFixture::TearDown();
        // QSettings paths hold for the whole process. They are set after the base fixture's
        // teardown, for both formats and both scopes, so that later tests keep to the test root.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, AppTestEnvironment::root() + "/config");
            QSettings::setPath(format, QSettings::SystemScope, AppTestEnvironment::root() + "/system");
        }
    }

    int count(TOOL kind) { return int(manager->GetToolSettings().GetNumberOfTools(kind)); }
    // Selections are kept per input, so this reads the one of the input heard from last, which is
    // the mouse unless a test reports another.
    int selected(TOOL kind) { return int(manager->GetCurrentSelectedToolIndex(kind, manager->GetLastReceivedInputID())); }

    // Hands the controller a click trigger without pressing a widget. There is no sender and no
    // event, so what happens has to follow from the trigger.
    void click(const CAtlString& command)
    {
        boost::shared_ptr<OvlTrigger> trigger(new OvlTrigger());
        trigger->Initialize(TRIGGER_BUTTON_CLICK, ID_TARGET, command);
        controller->OnTrigger(nullptr, trigger, boost::shared_ptr<OvlEvent>());
    }

    // The toolbar must have commands and the index must lie within them, as the array is used
    // without a check here.
    CAtlString commandOf(const CAtlString& toolbarId, int index)
    {
        return (*toolbar->contextualCommands(toolbarId))[index];
    }

    // An id without a toggle button reads as unchecked too, so a false result says something only
    // next to a true one from the same toolbar.
    bool checked(const boost::shared_ptr<OvlScrollingToolbarView>& bar, const CAtlString& id)
    {
        auto view = boost::dynamic_pointer_cast<OvlToggleButtonView>(bar->GetSubViewWithId(id));
        return view && view->GetToggleButtonModel()->IsChecked();
    }

    // Declared before the toolbar, so that it outlives it; the fake window holds just a plain
    // pointer to it.
    QWidget whiteboard;
    ToolbarActions actions;
    std::shared_ptr<FakeToolBarWindow> window;
    std::unique_ptr<MainToolBar> toolbar;
    // Borrowed from the toolbar, which owns it.
    MainToolBarController* controller = nullptr;
};

// A contextual toolbar of a fixed preferred width.
class FixedWidthToolbar : public OvlScrollingToolbarView
{
public:
    explicit FixedWidthToolbar(float width)
        : m_width(width)
    {
    }
    // Stands in for the size that real buttons would add up to, so that a placement can be
    // computed by hand, fractions included.
    SizeF GetPreferredSize() const override { return SizeF(m_width, 36.f); }

private:
    float m_width;
};

// Knows one alias, and only in the controller's context. The alias has letters outside ASCII, so a
// source passed in another encoding would decode differently and miss the comparison.
class AliasTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "MainToolBarController" && QString::fromUtf8(source) == QStringLiteral("Größe"))
            return QStringLiteral("Size");
        // A null string tells Qt that there is no translation, and the source text is used
        // instead.
        return QString();
    }
};

} // namespace

TEST_F(MainToolBarControllerTest, ContextualButtonsChooseToolVariantsAndMeasurementTools)
{
    const int pens = count(TOOL_PEN);
    const int highlighters = count(TOOL_HILIGHTER);
    // The click on the second highlighter below needs two of them.
    ASSERT_GE(highlighters, 2);

    // Past the pens the buttons are the highlighters'.
    click(commandOf(ID_PENS_TOOLBAR, pens + 1));
    // The pens take buttons 0 to pens - 1, so with 5 pens button 6 is highlighter 6 - 5 = 1.
    EXPECT_EQ(1, selected(TOOL_HILIGHTER));
    click(commandOf(ID_PENS_TOOLBAR, pens - 1));
    EXPECT_EQ(pens - 1, selected(TOOL_PEN));

    // The second measurement button inserts a protractor and changes no tool.
    const int calligraphic = selected(TOOL_CALLIGRAPHIC);
    // The calligraphic selection is read before this click and compared at the end, so that a
    // measurement button taken for a tool variant would show.
    click(commandOf(ID_MATHTOOLS_TOOLBAR, 1));
    EXPECT_EQ(std::vector<int>{1}, window->inserted);
    click(commandOf(ID_MATHTOOLS_TOOLBAR, 3));
    // The window is given the button's index, and each click adds one insertion.
    EXPECT_EQ((std::vector<int>{1, 3}), window->inserted);

    // Commands of no contextual button change nothing.
    click(COMMAND_PREVPAGE);
    click(CAtlString(L"stop customize toolbar"));
    EXPECT_EQ((std::vector<int>{1, 3}), window->inserted);
    EXPECT_EQ(calligraphic, selected(TOOL_CALLIGRAPHIC));
    EXPECT_EQ(pens - 1, selected(TOOL_PEN));
}

// A stored toolbar may hold more buttons than its kind has tools: a click
// past them chooses nothing.
TEST_F(MainToolBarControllerTest, AButtonPastTheKindsToolsChoosesNothing)
{
    const int calligraphic = count(TOOL_CALLIGRAPHIC);
    boost::shared_ptr<OvlPanelModel> panel(new OvlPanelModel());
    // The bound is inclusive on purpose: with 4 tools the buttons run from 0 to 4, and number 4
    // has no tool.
    for (int i = 0; i <= calligraphic; ++i) {
        boost::shared_ptr<OvlWidgetModel> button(new OvlToggleButtonModel());
        button->SetId(CAtlString(QString("Extra%1").arg(i)));
        button->SetLabel(CAtlString(QString("Extra %1").arg(i)));
        panel->AddWidget(button);
    }
    // Replaces the toolbar's stored ids and commands by those of the panel. The labels serve as
    // commands, which is why the clicks below send label texts.
    toolbar->InitializeIdAndCommandArrays(ID_CALLIGRAPHIC_TOOLBAR, panel);
    manager->UpdateCurrentSelectedToolIndex(TOOL_CALLIGRAPHIC, 0);
    // Counted after the starting selection is set, so that its own report is not taken for one
    // caused by the click.
    const size_t reports = observer.reports.size();
    click(CAtlString(QString("Extra %1").arg(calligraphic)));
    EXPECT_EQ(0, selected(TOOL_CALLIGRAPHIC));
    EXPECT_EQ(reports, observer.reports.size());
    // The last button that has a tool still works, which shows that the longer panel is in use and
    // that the click before failed for its index alone.
    click(CAtlString(QString("Extra %1").arg(calligraphic - 1)));
    EXPECT_EQ(calligraphic - 1, selected(TOOL_CALLIGRAPHIC));
}

// The pens and lines toolbars serve two kinds: a stored toolbar with more
// buttons than both kinds have tools chooses nothing past them.
TEST_F(MainToolBarControllerTest, AButtonPastBothKindsOfAToolbarChoosesNothing)
{
    // The first kind owns the leading buttons of the toolbar and the second kind the ones after
    // them.
    struct Case {
        const CAtlString* toolbarId;
        TOOL first;
        TOOL second;
    };
    for (const Case& c : {Case{&ID_PENS_TOOLBAR, TOOL_PEN, TOOL_HILIGHTER},
                          Case{&ID_LINE_TOOLBAR, TOOL_STRAIGHTLINE, TOOL_CURVELINE}}) {
        // Both toolbars run through the same checks; the trace names the one that failed.
        SCOPED_TRACE(QString(*c.toolbarId).toStdString());
        // With 5 and 3 tools, buttons 0 to 4 belong to the first kind, 5 to 7 to the second, and
        // the extra button 8 to neither.
        const int both = count(c.first) + count(c.second);
        ASSERT_GT(count(c.second), 0);
        // Labels of their own per toolbar: the pens' are searched first.
        auto label = [&c](int i) { return CAtlString(QString(*c.toolbarId) + QString(" extra %1").arg(i)); };
        boost::shared_ptr<OvlPanelModel> panel(new OvlPanelModel());
        for (int i = 0; i <= both; ++i) {
            boost::shared_ptr<OvlWidgetModel> button(new OvlToggleButtonModel());
            button->SetId(CAtlString(QString("Extra%1").arg(i)));
            button->SetLabel(label(i));
            panel->AddWidget(button);
        }
        toolbar->InitializeIdAndCommandArrays(*c.toolbarId, panel);
        // Starting from the first kind, with the second at its variant 0, makes a wrong switch of
        // the tool visible as well as a wrong change of the variant.
        manager->OnToolSelectedFromMenu(c.first, 0);
        manager->UpdateCurrentSelectedToolIndex(c.second, 0);
        const size_t notified = observer.notified.size();

        // A button without a tool must not switch to the second kind either, and must not notify
        // anyone.
        click(label(both));
        EXPECT_EQ(c.first, manager->GetCurrentTool());
        EXPECT_EQ(0, selected(c.second));
        EXPECT_EQ(notified, observer.notified.size());

        // With 5 and 3 tools this is button 7, so the second kind gets index 7 - 5 = 2, its last.
        // Unlike the click before, it also makes that kind the current tool.
        click(label(both - 1));
        EXPECT_EQ(c.second, manager->GetCurrentTool());
        EXPECT_EQ(count(c.second) - 1, selected(c.second));
    }
}

TEST_F(MainToolBarControllerTest, CloseHidesTheToolbarAndImagesAndTextsAreResolved)
{
    toolbar->showContextualToolbar(TOOL_PEN);
    ASSERT_TRUE(toolbar->isContextualToolbarShowing());
    click(OvlCommand::csCloseToolbar);
    EXPECT_FALSE(toolbar->isContextualToolbarShowing());

    EXPECT_EQ(7, controller->imageTableSize());
    // The ruler is one of the seven images in the table from the start, so fetching it does not
    // make the table grow.
    boost::shared_ptr<SDImage> ruler = controller->GetImageResource(IMAGE_RESOURCE_ID_TB_RULER);
    ASSERT_TRUE(ruler);
    EXPECT_GT(ruler->GetWidth(), 0u);
    // An id without an image gives null but is still entered, taking the table from 7 to 8. The
    // later request for the same id finds that entry and adds no second one.
    EXPECT_FALSE(controller->GetImageResource(IMAGE_RESOURCE_ID_TB_PENTOOL));
    EXPECT_EQ(8, controller->imageTableSize());
    EXPECT_TRUE(controller->imageFileName(IMAGE_RESOURCE_ID_TB_PENTOOL).IsEmpty());
    controller->GetImageResource(IMAGE_RESOURCE_ID_TB_PENTOOL);
    EXPECT_EQ(8, controller->imageTableSize());
    EXPECT_TRUE(controller->GetApplicationPath().IsEmpty());

    // Aliases reach the translator as UTF-8.
    AliasTranslator translator;
    // A translator serves the whole application, so it is taken out again before this local object
    // ends.
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(QString("Size"), QString(controller->GetStringForAlias(CAtlString(QStringLiteral("Größe")))));
    EXPECT_EQ(QString("Pen Tool 3"), QString(controller->GetStringForAlias(CAtlString(L"Pen Tool 3"))));
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(MainToolBarControllerTest, ToolChangesCheckTheButtonsAndSwitchTheShownToolbar)
{
    const auto pensBar = toolbar->getContextualToolbarForTool(TOOL_PEN);
    const auto lineBar = toolbar->getContextualToolbarForTool(TOOL_STRAIGHTLINE);
    // The ids of the pens come first and those of the highlighters follow, so penIds[pens] is the
    // first highlighter.
    const CAtlArray<CAtlString>& penIds = *toolbar->contextualIds(ID_PENS_TOOLBAR);
    const int pens = count(TOOL_PEN);

    // Nothing shown: the line toolbar is only remembered, with its place.
    manager->UpdateCurrentSelectedToolIndex(TOOL_STRAIGHTLINE, 0);
    // The second argument is the pointer, here the mouse, and not a variant. The variant is read
    // from the manager, so every step here updates the manager before it reports the change.
    toolbar->OnCurrentToolChange(TOOL_STRAIGHTLINE, 0);
    EXPECT_FALSE(toolbar->isContextualToolbarShowing());
    // The record holds the toolbar weakly and has to be locked to be compared; it does not keep
    // the toolbar alive.
    EXPECT_EQ(lineBar, controller->currentContextualToolbarInfo().toolbar.lock());
    // The top of the whiteboard, with the toolbar set along its upper edge.
    EXPECT_EQ(150, controller->currentContextualToolbarInfo().y);
    EXPECT_EQ(36, controller->currentContextualToolbarInfo().height);

    manager->UpdateCurrentSelectedToolIndex(TOOL_PEN, 1);
    toolbar->OnCurrentToolChange(TOOL_PEN, 0);
    EXPECT_TRUE(checked(pensBar, penIds[1]));
    EXPECT_FALSE(checked(pensBar, penIds[0]));
    toolbar->showContextualToolbar(TOOL_PEN);
    ASSERT_EQ(pensBar, toolbar->getCurrentContextualToolbar());
    // Kept to show that a change within the same toolbar does not place it anew.
    const QRect place = toolbar->contextualHost()->geometry();

    // The highlighter keeps the pens' toolbar where it is, its buttons
    // after the pens'.
    manager->UpdateCurrentSelectedToolIndex(TOOL_HILIGHTER, 0);
    toolbar->OnCurrentToolChange(TOOL_HILIGHTER, 0);
    EXPECT_EQ(pensBar, toolbar->getCurrentContextualToolbar());
    EXPECT_EQ(place, toolbar->contextualHost()->geometry());
    EXPECT_TRUE(checked(pensBar, penIds[pens]));
    // Pens and highlighters share one set of marks, so checking a highlighter has to uncheck the
    // pen.
    EXPECT_FALSE(checked(pensBar, penIds[1]));

    toolbar->OnCurrentToolChange(TOOL_STRAIGHTLINE, 0);
    EXPECT_EQ(lineBar, toolbar->getCurrentContextualToolbar());
    EXPECT_TRUE(toolbar->isContextualToolbarShowing());

    // While tool changes are ignored the marks and the toolbar stay.
    controller->BeginIgnoreToolChanges();
    controller->BeginIgnoreToolChanges();
    // The calls nest: after two begins the first end still leaves changes ignored and returns
    // false, and the second returns true.
    EXPECT_FALSE(controller->EndIgnoreToolChanges());
    // One begin is still open, so this change must not bring the pens' toolbar back.
    toolbar->OnCurrentToolChange(TOOL_PEN, 0);
    EXPECT_EQ(lineBar, toolbar->getCurrentContextualToolbar());
    EXPECT_TRUE(controller->EndIgnoreToolChanges());

    // This tool has no contextual toolbar, so the change hides the one shown instead of replacing
    // it.
    toolbar->OnCurrentToolChange(TOOL_FILL, 0);
    EXPECT_FALSE(toolbar->isContextualToolbarShowing());
    EXPECT_EQ(lineBar, controller->currentContextualToolbarInfo().toolbar.lock()) << "the record stays";
}

TEST_F(MainToolBarControllerTest, TheToolButtonsMenuTicksTheCurrentVariant)
{
    auto* pen = qobject_cast<DragableWidgetAction*>(actions.action(ID_PENTOOL_BUTTON));
    QMenu menu;
    const int pens = count(TOOL_PEN);
    // Each entry carries a kind, "1" for pens or "3" for highlighters, and an index that runs on
    // through both. With 5 pens the second highlighter has "3" and "6", so the tick has to add the
    // number of pens to the variant.
    for (int i = 0; i < pens + count(TOOL_HILIGHTER); ++i) {
        QAction* entry = menu.addAction(QString::number(i));
        entry->setCheckable(true);
        entry->setData(QStringList{QString::number(i < pens ? 1 : 3), QString::number(i)});
    }
    // An entry without data names no variant and has to be left alone. It is checked beforehand,
    // because otherwise clearing it by mistake would go unseen.
    QAction* stranger = menu.addAction("no data");
    stranger->setCheckable(true);
    stranger->setChecked(true);
    pen->setMenu(&menu);
    // Built again so that the tool button is made from the action with its menu in place.
    toolbar->resetToDefaultModel();
    ASSERT_TRUE(qobject_cast<QToolButton*>(toolbar->widgetForTool(TOOL_PEN)));

    manager->UpdateCurrentSelectedToolIndex(TOOL_HILIGHTER, 1);
    toolbar->OnCurrentToolChange(TOOL_HILIGHTER, manager->GetLastReceivedPointerID());
    // The loop stops before the last action, the one without data.
    for (int i = 0; i < menu.actions().size() - 1; ++i)
        EXPECT_EQ(i == pens + 1, menu.actions()[i]->isChecked()) << i;
    EXPECT_TRUE(stranger->isChecked());
    // The action outlives the local menu and must not keep a pointer to it.
    pen->setMenu(nullptr);
}

TEST_F(MainToolBarControllerTest, ThePlacementFollowsTheToolButtonAndKeepsInsideTheArea)
{
    FixedWidthToolbar narrow(300.4f);
    FixedWidthToolbar wide(900.f);
    // The toolbars live on the stack, so the shared pointers get a deleter that does nothing.
    auto none = [](OvlScrollingToolbarView*) {};
    const boost::shared_ptr<OvlScrollingToolbarView> narrowBar(&narrow, none);
    const boost::shared_ptr<OvlScrollingToolbarView> wideBar(&wide, none);
    QWidget anchor;
    anchor.setGeometry(220, 10, 64, 60);
    int x = 0, y = 0, width = 0, height = 0;

    controller->determineContextualToolbarPositionAndSize(narrowBar, &anchor, x, y, width, height);
    // The width 300.4 becomes 300. The anchor covers columns 220 to 283 with its middle at 251,
    // and 251 - 150 = 101 centres the toolbar under it.
    EXPECT_EQ(QRect(101, 150, 300, 36), QRect(x, y, width, height));
    controller->determineContextualToolbarPositionAndSize(wideBar, &anchor, x, y, width, height);
    // Too wide for the area, the toolbar starts at its left edge and is cut to 899 - 100 = 799,
    // counted to the last column.
    EXPECT_EQ(QRect(100, 150, 799, 36), QRect(x, y, width, height));
    // Without a button to follow, the toolbar goes to the left edge of the area.
    controller->determineContextualToolbarPositionAndSize(narrowBar, nullptr, x, y, width, height);
    EXPECT_EQ(100, x);

    window->atBottom = true;
    controller->determineContextualToolbarPositionAndSize(narrowBar, &anchor, x, y, width, height);
    // The whiteboard's last row is 150 + 600 - 1 = 749, and 749 - 36 = 713.
    EXPECT_EQ(713, y);
    window->atBottom = false;

    // A visible vertical scroll bar narrows the area.
    // As in the window: a child widget, without a window frame.
    QWidget top;
    top.setGeometry(0, 0, 1200, 900);
    auto* scroll = new QScrollArea(&top);
    scroll->setGeometry(100, 150, 800, 600);
    // Keeps the bar visible although the scroll area has no content.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top.show();
    window->whiteboard = scroll;
    // The anchor's middle is now 911, which would start the toolbar at 761 and run it past the
    // right edge, so the edge has to decide the position.
    anchor.move(880, 10);
    controller->determineContextualToolbarPositionAndSize(narrowBar, &anchor, x, y, width, height);
    // Places are in screen coordinates and the window system may move the top window, so the edge
    // is mapped instead of written as a number.
    const int lastColumn = scroll->mapToGlobal(QPoint(0, 0)).x() + 800 - 1;
    EXPECT_EQ(lastColumn - scroll->verticalScrollBar()->frameGeometry().width() - 300, x);

    // While a theme is edited the theme view is the area.
    QWidget theme;
    theme.setGeometry(50, 60, 400, 300);
    window->theme = &theme;
    OVAppInfo::applicationInfo()->inThemeMode = true;
    controller->determineContextualToolbarPositionAndSize(narrowBar, nullptr, x, y, width, height);
    // The whiteboard is still set on the window, yet the rectangle starts at the theme view's
    // corner.
    EXPECT_EQ(QRect(50, 60, 300, 36), QRect(x, y, width, height));
}

TEST_F(MainToolBarControllerTest, InThemeModeTheToolbarTakesTheStripTheThemeViewLeft)
{
    FixedWidthToolbar narrow(300.f);
    const boost::shared_ptr<OvlScrollingToolbarView> bar(&narrow, [](OvlScrollingToolbarView*) {});
    QWidget top;
    top.setGeometry(0, 0, 1200, 900);
    auto* theme = new FoliosetThemeView(&top);
    theme->setGeometry(50, 100, 700, 500);
    top.show();
    // The theme view's geometry is relative to this window while the toolbar's place is on the
    // screen; the origin links the two.
    const QPoint origin = top.mapToGlobal(QPoint(0, 0));
    window->theme = theme;
    OVAppInfo::applicationInfo()->inThemeMode = true;
    int x = 0, y = 0, width = 0, height = 0;

    // Not laid out yet: the view's own rectangle.
    controller->determineContextualToolbarPositionAndSize(bar, nullptr, x, y, width, height);
    EXPECT_EQ(QRect(origin + QPoint(50, 100), QSize(300, 36)), QRect(x, y, width, height));

    // Room at the top: the strip above the view.
    theme->doLayout(true, false);
    // The view gave up 36 rows, so its top went from 100 to 136. The toolbar is still expected at
    // 100, the top of the strip and not of the view.
    ASSERT_EQ(136, theme->y());
    controller->determineContextualToolbarPositionAndSize(bar, nullptr, x, y, width, height);
    EXPECT_EQ(QRect(origin + QPoint(50, 100), QSize(300, 36)), QRect(x, y, width, height));

    // Room at the bottom: the strip below the view, counted from its last
    // row as along the whiteboard.
    window->atBottom = true;
    theme->doLayout(true, true);
    // The view is back at row 100 and gives up its lower rows instead: 500 - 36 = 464.
    ASSERT_EQ(QRect(50, 100, 700, 464), theme->geometry());
    controller->determineContextualToolbarPositionAndSize(bar, nullptr, x, y, width, height);
    // The expected row is 100 + 464 - 1 = 563 within the window.
    EXPECT_EQ(QRect(origin + QPoint(50, 100 + 464 - 1), QSize(300, 36)), QRect(x, y, width, height));
    window->atBottom = false;
}

TEST_F(MainToolBarControllerTest, TheToolbarShowsOnceHidesOnDemandAndFollowsTheMainToolbar)
{
    const auto pensBar = toolbar->getContextualToolbarForTool(TOOL_PEN);
    EXPECT_EQ(pensBar, toolbar->getContextualToolbarForTool(TOOL_HILIGHTER));
    EXPECT_EQ(toolbar->getContextualToolbarForTool(TOOL_STRAIGHTLINE),
              toolbar->getContextualToolbarForTool(TOOL_CURVELINE));
    // A tool without a contextual toolbar gives a null pointer.
    EXPECT_FALSE(toolbar->getContextualToolbarForTool(TOOL_IRREGULARPOLYGON));
    // Neither conversion fails on input it does not know: an unknown id gives tool 0, and a tool
    // without a button gives an empty id.
    EXPECT_EQ(TOOL(0), MainToolBar::convertIdToTool(CAtlString(L"Folioset.Toolbar.NoSuchButton")));
    EXPECT_EQ(TOOL_MEASUREMENT, MainToolBar::convertIdToTool(ID_MATHTOOLS_BUTTON));
    EXPECT_TRUE(MainToolBar::convertToolToId(TOOL_EQUATION).IsEmpty());

    toolbar->showContextualToolbar(pensBar, 10, 20, 300, 36);
    EXPECT_EQ(QRect(10, 20, 300, 36), toolbar->contextualHost()->geometry());
    toolbar->showContextualToolbar(pensBar, 400, 20, 300, 36);
    EXPECT_EQ(QRect(10, 20, 300, 36), toolbar->contextualHost()->geometry()) << "the current one does not move";
    // Moving a toolbar that is already shown takes this call, as showing it again keeps its place.
    toolbar->repositionContextualToolbar(30, 40, 300, 36);
    EXPECT_EQ(QRect(30, 40, 300, 36), toolbar->contextualHost()->geometry());

    // Auto-hide: a touch on the toolbar keeps it, elsewhere hides it; off,
    // nothing happens.
    whiteboard.move(0, 0);
    window->autoHide = false;
    EXPECT_EQ(0, toolbar->OnWhiteboardActivated(500, 500));
    EXPECT_TRUE(toolbar->isContextualToolbarShowing());
    window->autoHide = true;
    // With the whiteboard at the screen's origin both coordinate systems agree, and (35, 45) lies
    // in the toolbar at (30, 40). The result is 1 when the toolbar was touched and 0 otherwise,
    // whether or not the touch hid it.
    EXPECT_EQ(1, toolbar->OnWhiteboardActivated(35, 45));
    EXPECT_EQ(0, toolbar->OnWhiteboardActivated(500, 500));
    EXPECT_FALSE(toolbar->isContextualToolbarShowing());

    // Hiding the main toolbar hides it; showing it again brings back the
    // current tool's toolbar.
    manager->OnToolSelectedFromMenu(TOOL_PEN, 0);
    // The toolbar brought back below is the current tool's, so the pen has to be current and not
    // merely have its toolbar shown.
    ASSERT_EQ(TOOL_PEN, manager->GetCurrentTool());
    toolbar->show();
    toolbar->showContextualToolbar(TOOL_PEN);
    ASSERT_TRUE(toolbar->isContextualToolbarShowing());
    toolbar->hide();
    EXPECT_FALSE(toolbar->isContextualToolbarShowing());
    toolbar->show();
    EXPECT_TRUE(toolbar->isContextualToolbarShowing());
    // Hidden on demand first, the toolbar is not one that the main toolbar took down with it, so
    // showing the main toolbar must not bring it back.
    toolbar->hideContextualToolbar();
    toolbar->hide();
    toolbar->show();
    EXPECT_FALSE(toolbar->isContextualToolbarShowing());

    // While a theme is edited each show, move and hide tells the theme view.
    OVAppInfo::applicationInfo()->inThemeMode = true;
    window->themeUpdates = 0;
    toolbar->showContextualToolbar(TOOL_PEN);
    toolbar->repositionContextualToolbar(1, 2, 300, 36);
    toolbar->hideContextualToolbar();
    toolbar->hideContextualToolbar();
    // One update each for the show, the move and the first hide; the second hide finds nothing
    // shown and adds none.
    EXPECT_EQ(3, window->themeUpdates);
}

TEST_F(MainToolBarControllerTest, PreviewsAreRefreshedForTheChosenVariantOrAllWhenNoneIs)
{
    const auto pensBar = toolbar->getContextualToolbarForTool(TOOL_PEN);
    const int pens = count(TOOL_PEN);
    const int highlighters = count(TOOL_HILIGHTER);
    // A toolbar button is a panel and its preview is the annotation view among its children; null
    // if there is none.
    auto previewOf = [](const boost::shared_ptr<OvlScrollingToolbarView>& bar, const QString& id) {
        auto button = boost::dynamic_pointer_cast<OvlPanelView>(bar->GetSubViewWithId(CAtlString(id)));
        for (const auto& child : *button->WidgetViews())
            if (auto preview = boost::dynamic_pointer_cast<OvlAnnotationView>(child))
                return preview;
        return boost::shared_ptr<OvlAnnotationView>();
    };
    auto xmlOf = [](const boost::shared_ptr<OvlAnnotationView>& preview) {
        return QString::fromUtf8(preview->GetAnnotationModel()->GetAnnotationXml().GetString());
    };
    const QString pensPattern("Folioset.Toolbar.PensToolbar.PenButton%1");
    // Every pens button shows the first pen's preview to begin with.
    const QString marker = xmlOf(previewOf(pensBar, pensPattern.arg(0)));
    // Gives all buttons the same known drawing, so that a refreshed preview stands out by
    // differing from it.
    auto markAll = [&](int buttons) {
        for (int i = 0; i < buttons; ++i)
            previewOf(pensBar, pensPattern.arg(i))->SetAnnotation(CAtlString(marker), true);
    };

    markAll(pens + highlighters);
    // An index of -1 means that no variant is chosen, and then every highlighter is refreshed, but
    // no pen.
    manager->UpdateCurrentSelectedToolIndex(TOOL_HILIGHTER, unsigned(-1));
    controller->updateContextualToolbarPreviewImages(TOOL_HILIGHTER, manager->GetLastReceivedPointerID());
    // Starts at 1 because the marker is the first pen's own drawing, so a refresh of button 0
    // could not be seen.
    for (int i = 1; i < pens; ++i)
        EXPECT_EQ(marker, xmlOf(previewOf(pensBar, pensPattern.arg(i)))) << i;
    for (int i = pens; i < pens + highlighters; ++i)
        EXPECT_TRUE(xmlOf(previewOf(pensBar, pensPattern.arg(i))).contains("hilighter")) << i;

    // Marks everything again, or the previews changed by the first refresh would count for the
    // second.
    markAll(pens + highlighters);
    manager->UpdateCurrentSelectedToolIndex(TOOL_HILIGHTER, 1);
    controller->updateContextualToolbarPreviewImages(TOOL_HILIGHTER, manager->GetLastReceivedPointerID());
    for (int i = 0; i < pens + highlighters; ++i)
        EXPECT_EQ(i == pens + 1, xmlOf(previewOf(pensBar, pensPattern.arg(i))) != marker) << i;
}

// A variant whose tool makes no page object (its kind unknown to the
// object library) keeps the preview it shows.
TEST_F(MainToolBarControllerTest, AVariantWithoutAPageObjectKeepsItsPreview)
{
    const auto pensBar = toolbar->getContextualToolbarForTool(TOOL_PEN);
    const int pens = count(TOOL_PEN);
    const int highlighters = count(TOOL_HILIGHTER);
    ASSERT_GT(highlighters, 0);
    auto previewOf = [&pensBar](int i) {
        const CAtlString id(QString("Folioset.Toolbar.PensToolbar.PenButton%1").arg(i));
        auto button = boost::dynamic_pointer_cast<OvlPanelView>(pensBar->GetSubViewWithId(id));
        for (const auto& child : *button->WidgetViews())
            if (auto preview = boost::dynamic_pointer_cast<OvlAnnotationView>(child))
                return preview;
        return boost::shared_ptr<OvlAnnotationView>();
    };
    auto xmlOf = [&previewOf](int i) {
        return QString::fromUtf8(previewOf(i)->GetAnnotationModel()->GetAnnotationXml().GetString());
    };
    // Button 0 is a pen, so its drawing can be told from a highlighter's.
    const QString marker = xmlOf(0);
    for (int i = 0; i < pens + highlighters; ++i)
        previewOf(i)->SetAnnotation(CAtlString(marker), true);

    // The kind comes back whatever the checks below find.
    struct Reregister {
        // A failed ASSERT returns from the test at once, and a destructor runs on that way out
        // too. Without it the kind would stay unknown to later tests in the process.
        ~Reregister() { RegisterBuiltInAnnotationKinds(); }
    } reregister;
    CAnnotationFactory::UnregisterKind(ANNOTATION_HILIGHTER);
    // With no variant chosen, the refresh tries all highlighters and not just one.
    manager->UpdateCurrentSelectedToolIndex(TOOL_HILIGHTER, unsigned(-1));
    controller->updateContextualToolbarPreviewImages(TOOL_HILIGHTER, manager->GetLastReceivedPointerID());
    for (int i = pens; i < pens + highlighters; ++i) {
        // The preview must keep a drawing and not be emptied; xmlOf also needs the model to be
        // there.
        ASSERT_TRUE(previewOf(i)->GetAnnotationModel()) << i;
        EXPECT_EQ(marker, xmlOf(i)) << i;
    }

    // Known again, the same refresh shows the highlighters.
    RegisterBuiltInAnnotationKinds();
    controller->updateContextualToolbarPreviewImages(TOOL_HILIGHTER, manager->GetLastReceivedPointerID());
    for (int i = pens; i < pens + highlighters; ++i)
        EXPECT_TRUE(xmlOf(i).contains("hilighter")) << i;
}

TEST_F(MainToolBarControllerTest, TheFirstCreativePenChangeRefreshesEveryCreativePenOnce)
{
    const auto bar = toolbar->getContextualToolbarForTool(TOOL_FANCYPEN);
    const int buttons = int(toolbar->contextualIds(ID_FANCYPENS_TOOLBAR)->GetCount());
    // The test chooses the variant with index 2.
    ASSERT_GE(buttons, 3);
    const QString pattern("Folioset.Toolbar.FancyPensToolbar.FancyPenButton%1");
    auto previewOf = [&](int i) {
        auto button = boost::dynamic_pointer_cast<OvlPanelView>(bar->GetSubViewWithId(CAtlString(pattern.arg(i))));
        for (const auto& child : *button->WidgetViews())
            if (auto preview = boost::dynamic_pointer_cast<OvlAnnotationView>(child))
                return preview;
        return boost::shared_ptr<OvlAnnotationView>();
    };
    // The pens toolbar's first preview stands out among creative pens.
    auto pensButton = boost::dynamic_pointer_cast<OvlPanelView>(
        toolbar->getContextualToolbarForTool(TOOL_PEN)->GetSubViewWithId(CAtlString(L"Folioset.Toolbar.PensToolbar.PenButton0")));
    // Taken from a pen, because a creative pen's own drawing as marker would hide the refresh of
    // that button.
    QString marker;
    for (const auto& child : *pensButton->WidgetViews())
        if (auto preview = boost::dynamic_pointer_cast<OvlAnnotationView>(child))
            marker = QString::fromUtf8(preview->GetAnnotationModel()->GetAnnotationXml().GetString());
    auto markAll = [&] {
        for (int i = 0; i < buttons; ++i)
            previewOf(i)->SetAnnotation(CAtlString(marker), true);
    };
    // Lists the buttons whose drawing is no longer the marker, so one comparison shows both
    // missing and surplus refreshes.
    auto refreshed = [&] {
        QList<int> changed;
        for (int i = 0; i < buttons; ++i)
            if (QString::fromUtf8(previewOf(i)->GetAnnotationModel()->GetAnnotationXml().GetString()) != marker)
                changed << i;
        return changed;
    };
    QList<int> all;
    for (int i = 0; i < buttons; ++i)
        all << i;

    const POINTER_ID pointer = manager->GetLastReceivedPointerID();
    markAll();
    manager->UpdateCurrentSelectedToolIndex(TOOL_FANCYPEN, 2);
    toolbar->OnCurrentToolChange(TOOL_FANCYPEN, pointer);
    // One variant is chosen, yet the first change renews every preview. The second change below,
    // with the same variant, renews only button 2.
    EXPECT_EQ(all, refreshed());
    // Going through all the variants for their previews must leave the chosen one as it was.
    EXPECT_EQ(2, int(manager->GetCurrentSelectedToolIndex(TOOL_FANCYPEN, manager->GetInputID(pointer))));

    markAll();
    toolbar->OnCurrentToolChange(TOOL_FANCYPEN, pointer);
    EXPECT_EQ(QList<int>{2}, refreshed());
}

TEST_F(MainToolBarControllerTest, TheShownToolbarFollowsTheWindowsAndTheMainToolbarsMoves)
{
    manager->OnToolSelectedFromMenu(TOOL_PEN, 0);
    toolbar->showContextualToolbar(TOOL_PEN);
    ASSERT_EQ(150, toolbar->contextualHost()->geometry().top());

    whiteboard.move(100, 400);
    // The whiteboard's move alone is not noticed; this call makes the toolbar take its place anew
    // from the whiteboard's current top.
    toolbar->whiteboardViewGeometryChange();
    EXPECT_EQ(400, toolbar->contextualHost()->geometry().top());
    whiteboard.move(100, 300);
    toolbar->mainWindowGeometryChange();
    EXPECT_EQ(300, toolbar->contextualHost()->geometry().top());

    // A move of the main toolbar is followed once the event loop runs.
    whiteboard.move(100, 250);
    emit toolbar->toolbarMoved();
    // Still the old place right after the signal, since the move is handled later, from the event
    // queue.
    EXPECT_EQ(300, toolbar->contextualHost()->geometry().top());
    QCoreApplication::processEvents();
    EXPECT_EQ(250, toolbar->contextualHost()->geometry().top());

    // Nothing shown, nothing moves.
    toolbar->hideContextualToolbar();
    whiteboard.move(100, 500);
    toolbar->whiteboardViewGeometryChange();
    // The hidden toolbar keeps the place it last had, 250, although the whiteboard is now at 500.
    EXPECT_EQ(250, toolbar->contextualHost()->geometry().top());
}
