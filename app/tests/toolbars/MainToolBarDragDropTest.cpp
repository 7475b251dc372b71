// Rearranging the main toolbar by dragging while it is customised: drops
// from the customisation dialog, moves of its own buttons, buttons dragged
// off, and the toolbar model following the screen. Drag events are
// synthesised; a toolbar button's own drag runs through a runner of the
// test's own.
#include <gtest/gtest.h>

#include "AppTestEnvironment.h"
#include "ButtonColumn.h"
#include "MainToolBarController.h"
#include "MainToolBarTestSupport.h"
#include "OVCustomizeToolbarDialog.h"
#include "OvlDocumentModel.h"
#include "OvlTrigger.h"
#include "ToolbarConstants.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QListView>
#include <QMimeData>
#include <QStandardItemModel>

using namespace ToolbarConstants;

namespace {

// Both actions are offered with each event, because a drop may bring in a new button or move one
// that is already there.
const Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;

// Each test starts from the same small toolbar: pen and eraser stacked in one column, a separator,
// undo as a big button, and redo with a blank slot under it. The tests send drag events straight
// to the toolbar and compare the order on screen with the order in the model.
class MainToolBarDragDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolbar.reset(new MainToolBar(nullptr));
        // Room for every button, as a window's toolbar area gives it.
        toolbar->setMinimumSize(600, 70);
        toolbar->setToolbarObjectMap(actions.map);
        // pen and eraser | undo (big), redo
        boost::shared_ptr<OvlDocumentModel> document = MainToolBar::GenerateDefaultToolbarDocument();
        // Only the main toolbar's widgets are replaced; the contextual toolbars stay in the
        // document as generated.
        auto main = boost::dynamic_pointer_cast<OvlToolbarModel>(document->GetWidgetWithId(ID_MAIN_TOOLBAR));
        auto all = MainToolBar::GenerateFullToolbarButtonList();
        boost::shared_ptr<OvlWidgetList> widgets(new OvlWidgetList);
        // The loop runs over addresses of the id constants, so the tests for undo and eraser
        // inside it compare pointers and not text.
        for (const CAtlString* id : {&ID_PENTOOL_BUTTON, &ID_ERASERTOOL_BUTTON, &ID_UNDO_BUTTON, &ID_REDO_BUTTON}) {
            boost::shared_ptr<OvlWidgetModel> widget = all->GetWidgetWithId(*id);
            // Palette buttons are 32 high, so undo has to be raised to 60 to take up a whole
            // column.
            widget->SetHeight(id == &ID_UNDO_BUTTON ? 60.f : 32.f);
            widgets->push_back(widget);
            if (id == &ID_ERASERTOOL_BUTTON) {
                // A width of 10 makes a fixed separator, shown as "|" in the orders; a width of
                // 0.999 would stretch and show as "~".
                boost::shared_ptr<OvlWidgetModel> separator(new OvlSeparatorModel());
                separator->SetWidth(10.f);
                widgets->push_back(separator);
            }
        }
        main->SetWidgets(widgets);
        // The action map and the changed widget list must be in place by now, since the buttons
        // are made from them in this call.
        ASSERT_TRUE(toolbar->CreateToolbarsFromDocument(document, toolbar->controller()));
        toolbar->setCustomizable(true);
        toolbar->show();
        settle();
        // Checks the starting point, so that a fault in the set-up is not mistaken for a failed
        // drag.
        ASSERT_EQ(initial(), screenOrder(*toolbar));
    }

    void TearDown() override
    {
        // Both hooks are static and outlive the toolbar. The runners capture the test object, so
        // one left behind would point to a fixture that no longer exists.
        MainToolBar::setDragRunnerForTesting(MainToolBar::DragRunner());
        MainToolBar::setDropSourceForTesting(nullptr);
    }

    static QStringList initial()
    {
        return {QString(ID_PENTOOL_BUTTON), QString(ID_ERASERTOOL_BUTTON), "|", QString(ID_UNDO_BUTTON),
                QString(ID_REDO_BUTTON)};
    }

    void settle()
    {
        // Events are handled first so that pending changes reach the layout, the layout is then
        // activated to give the buttons their places, and a second round delivers what that set
        // off. Without this, positions read afterwards could still be the old ones.
        QCoreApplication::processEvents();
        if (toolbar->layout())
            toolbar->layout()->activate();
        QCoreApplication::processEvents();
    }

    DragableToolButton* button(const CAtlString& id)
    {
        // Gives null when the button is not on the toolbar, which the tests use to show that it
        // has gone. It also means that a pointer from before a move should be fetched again
        // afterwards.
        return qobject_cast<DragableToolButton*>(toolbar->widgetForAction(actions.action(id), true));
    }

    // In the toolbar's coordinates, as the events sent to it need. The button must be on the
    // toolbar, since the lookup is not checked for null.
    QPoint centreOf(const CAtlString& id) { return button(id)->getRectRelativeTo(toolbar.get()).center(); }

    static QMimeData* xmlData(const QString& xml)
    {
        // The caller owns the result. The XML is stored twice, under the toolbar button's own type
        // and as plain text.
        auto* data = new QMimeData;
        data->setData(DragableToolButton::MIMETYPE, xml.toUtf8());
        data->setText(xml);
        return data;
    }

    bool enter(QMimeData* data, const QPoint& at)
    {
        // The event is delivered directly, so the toolbar has dealt with it when the call returns,
        // and the result tells whether it took the drag. No real drag or mouse is involved.
        QDragEnterEvent event(at, kActions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolbar.get(), &event);
        return event.isAccepted();
    }

    void move(QMimeData* data, const QPoint& at)
    {
        QDragMoveEvent event(at, kActions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolbar.get(), &event);
    }

    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(toolbar.get(), &event);
    }

    void drop(QMimeData* data, const QPoint& at)
    {
        // Sent without an enter of its own, so a test has to call enter first, as a real drag
        // would.
        QDropEvent event(at, kActions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolbar.get(), &event);
    }

    QString xmlOf(const CAtlString& id)
    {
        // The XML comes from a freshly made palette, so it has the palette's height of 32 and
        // knows nothing of the button's present state on the toolbar.
        return QString::fromUtf8(MainToolBar::GenerateFullToolbarButtonList()->GetWidgetWithId(id)->GetXmlElementString().GetString());
    }

    // Declared before the toolbar and therefore destroyed after it, so the actions outlive the
    // buttons that show them.
    ToolbarActions actions;
    std::unique_ptr<MainToolBar> toolbar;
};

} // namespace

TEST_F(MainToolBarDragDropTest, AButtonFromTheDialogComesInWhereItIsDroppedAsOurOwnCopy)
{
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    QStandardItemModel* list = dialog.buttonModel();
    // The dialog offers one row for each action in the map.
    ASSERT_EQ(int(actions.map.GetCount()), list->rowCount());
    QModelIndex paste;
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row)->data(Qt::UserRole + 1).toString().contains(QString(ID_PASTE_BUTTON)))
            paste = list->index(row, 0);
    ASSERT_TRUE(paste.isValid());
    // A foreign addition to the text must not reach the toolbar.
    QString xml = list->data(paste, Qt::UserRole + 1).toString();
    // Put in before the last closing tag, so the trigger becomes a child of the button and the XML
    // stays well formed.
    xml.insert(xml.lastIndexOf("</"), "<Trigger type=\"button.click\" target=\"app\" command=\"foreign\"/>");
    list->setData(paste, xml, Qt::UserRole + 1);
    std::unique_ptr<QMimeData> data(list->mimeData({paste}));

    // Only from our own dialog.
    EXPECT_FALSE(enter(data.get(), centreOf(ID_REDO_BUTTON)));
    // The first try was refused because the data did not come from the dialog's list. With the
    // list named as the source, the same data at the same point is taken.
    MainToolBar::setDropSourceForTesting(dialog.buttonList());
    // Read before the drag enters, while redo is still in its first place. The drop uses the same
    // point even if the buttons have shifted by then.
    const QPoint redo = centreOf(ID_REDO_BUTTON);
    ASSERT_TRUE(enter(data.get(), redo));
    settle();
    drop(data.get(), redo);
    settle();

    // Paste lands in front of redo, the button it was dropped on, and not behind it.
    const QStringList expected{QString(ID_PENTOOL_BUTTON), QString(ID_ERASERTOOL_BUTTON), "|", QString(ID_UNDO_BUTTON),
                               QString(ID_PASTE_BUTTON), QString(ID_REDO_BUTTON)};
    EXPECT_EQ(expected, screenOrder(*toolbar));
    EXPECT_EQ(expected, modelOrder(toolbar->toolbarModel()));
    const auto inserted = toolbar->toolbarModel()->GetWidgetWithId(ID_PASTE_BUTTON);
    EXPECT_FALSE(QString::fromUtf8(inserted->GetXmlElementString().GetString()).contains("foreign"));
    // After a drop the toolbar must hold no button in motion and no hover state, or the next drag
    // would start from leftovers.
    EXPECT_EQ(nullptr, toolbar->movingButton());
    EXPECT_FALSE(toolbar->isDragHovering());
}

TEST_F(MainToolBarDragDropTest, DropsAreRefusedWhileNotCustomisingOrWithoutAToolbarButton)
{
    std::unique_ptr<QMimeData> paste(xmlData(xmlOf(ID_PASTE_BUTTON)));
    // The very data that would be welcome while customising is refused here. Customising is then
    // switched on again, so the later refusals have their own cause.
    toolbar->setCustomizable(false);
    EXPECT_FALSE(enter(paste.get(), centreOf(ID_REDO_BUTTON)));
    toolbar->setCustomizable(true);

    std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText("plain words");
    EXPECT_FALSE(enter(text.get(), centreOf(ID_REDO_BUTTON)));

    // Well-formed, but no button of ours.
    QString stranger = xmlOf(ID_PASTE_BUTTON);
    // The id is exchanged wherever it occurs in the XML, so the text stays well formed and only
    // the lookup of the button can fail.
    stranger.replace(QString(ID_PASTE_BUTTON), "Folioset.Toolbar.NoSuchButton");
    std::unique_ptr<QMimeData> unknown(xmlData(stranger));
    // Whether the toolbar takes this drag is left open; what counts is that neither the screen nor
    // the model changes.
    enter(unknown.get(), centreOf(ID_REDO_BUTTON));
    settle();
    EXPECT_EQ(initial(), screenOrder(*toolbar));
    EXPECT_EQ(initial(), modelOrder(toolbar->toolbarModel()));
}

TEST_F(MainToolBarDragDropTest, AButtonAlreadyThereMovesAndStaysWhenThereIsNowhereToGo)
{
    std::unique_ptr<QMimeData> pen(xmlData(xmlOf(ID_PENTOOL_BUTTON)));
    // Over no button: the pen stays where it is, on screen and in the model.
    const QPoint nowhere(toolbar->width() - 2, toolbar->height() - 2);
    // Makes sure that the chosen corner, two pixels in from the bottom right, really has no button
    // under it; otherwise the test would show an ordinary move.
    ASSERT_EQ(nullptr, qobject_cast<DragableToolButton*>(toolbar->buttonAt(nowhere.x(), nowhere.y())));
    ASSERT_TRUE(enter(pen.get(), nowhere));
    settle();
    EXPECT_EQ(initial(), screenOrder(*toolbar));
    EXPECT_EQ(initial(), modelOrder(toolbar->toolbarModel()));
    // Ends the first drag without a drop. The pen stays on the toolbar, because it never left its
    // place.
    leave();

    // Onto the redo button: moved there, not doubled.
    const QPoint redo = centreOf(ID_REDO_BUTTON);
    ASSERT_TRUE(enter(pen.get(), redo));
    settle();
    drop(pen.get(), redo);
    settle();
    // The pen now stands before redo and no longer in front of the eraser: it was taken out of its
    // old place as it went into the new one.
    const QStringList expected{QString(ID_ERASERTOOL_BUTTON), "|", QString(ID_UNDO_BUTTON), QString(ID_PENTOOL_BUTTON),
                               QString(ID_REDO_BUTTON)};
    EXPECT_EQ(expected, screenOrder(*toolbar));
    EXPECT_EQ(expected, modelOrder(toolbar->toolbarModel()));
}

TEST_F(MainToolBarDragDropTest, ABigButtonDraggedUpBecomesSmallAndTheModelFollowsTheScreen)
{
    DragableToolButton* undo = button(ID_UNDO_BUTTON);
    ASSERT_TRUE(undo->isBigButton());
    // The runner stands in for the real drag, which would wait for the mouse. It is called from
    // slotStartButtonMove with the data the toolbar has made, and sends the events itself. An
    // ASSERT in it leaves only the runner, not the test.
    MainToolBar::setDragRunnerForTesting([this](MainToolBar&, QMimeData* data) {
        const QPoint start = centreOf(ID_UNDO_BUTTON);
        ASSERT_TRUE(enter(data, start));
        EXPECT_TRUE(toolbar->isDragHovering());
        // Two pixels from the top edge is well above the button's centre, which asks for the upper
        // slot and so for a small button.
        move(data, QPoint(start.x(), 2));
        drop(data, QPoint(start.x(), 2));
    });
    toolbar->slotStartButtonMove(undo);
    settle();
    // Looked up afresh, because the move may have replaced the button that the old pointer named.
    undo = button(ID_UNDO_BUTTON);
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->isBigButton());
    EXPECT_EQ(32.f, toolbar->toolbarModel()->GetWidgetWithId(ID_UNDO_BUTTON)->GetHeight());
    // Slot 0 is the upper one. The size on screen, the height of 32 in the model and the slot must
    // all agree.
    EXPECT_EQ(0, toolbar->columnForButton(undo)->getButtonIndex(undo));
    EXPECT_EQ(modelOrder(toolbar->toolbarModel()), screenOrder(*toolbar));
    EXPECT_EQ(nullptr, toolbar->movingButton());
}

TEST_F(MainToolBarDragDropTest, ASmallButtonInTheMiddleOfAFullColumnBecomesBigInAColumnOfItsOwn)
{
    DragableToolButton* eraser = button(ID_ERASERTOOL_BUTTON);
    ButtonColumn* column = toolbar->columnForButton(eraser);
    // Pen and eraser fill both slots, so the eraser cannot grow where it is.
    ASSERT_TRUE(column->isFull());
    MainToolBar::setDragRunnerForTesting([this, column](MainToolBar&, QMimeData* data) {
        const QPoint start = centreOf(ID_ERASERTOOL_BUTTON);
        ASSERT_TRUE(enter(data, start));
        // Half the column's height is the line between the two slots, where a button is taken as
        // big and not as belonging to one of them.
        move(data, QPoint(start.x(), column->height() / 2));
        drop(data, QPoint(start.x(), column->height() / 2));
    });
    toolbar->slotStartButtonMove(eraser);
    settle();
    eraser = button(ID_ERASERTOOL_BUTTON);
    EXPECT_TRUE(eraser->isBigButton());
    EXPECT_NE(toolbar->columnForButton(eraser), toolbar->columnForAction(actions.action(ID_PENTOOL_BUTTON)));
    EXPECT_EQ(60.f, toolbar->toolbarModel()->GetWidgetWithId(ID_ERASERTOOL_BUTTON)->GetHeight());
    // The eraser's new column comes before the pen's, so the two change places; the rest stays as
    // it was.
    const QStringList expected{QString(ID_ERASERTOOL_BUTTON), QString(ID_PENTOOL_BUTTON), "|", QString(ID_UNDO_BUTTON),
                               QString(ID_REDO_BUTTON)};
    EXPECT_EQ(expected, screenOrder(*toolbar));
    EXPECT_EQ(expected, modelOrder(toolbar->toolbarModel()));
}

TEST_F(MainToolBarDragDropTest, AButtonDraggedOffGoesAtOnceAndComesBackFromItsXml)
{
    MainToolBar::setDragRunnerForTesting([this](MainToolBar&, QMimeData* data) {
        ASSERT_TRUE(enter(data, centreOf(ID_UNDO_BUTTON)));
        leave();
        // Checked inside the runner, while the drag is still going on: screen and model must both
        // have let go of the button before any drop.
        EXPECT_EQ(nullptr, button(ID_UNDO_BUTTON)) << "gone as soon as the pointer leaves";
        EXPECT_FALSE(toolbar->toolbarModel()->GetWidgetWithId(ID_UNDO_BUTTON));
        // Back on, over the pen.
        const QPoint pen = centreOf(ID_PENTOOL_BUTTON);
        // The button no longer exists, so it has to be built again from the XML in the same drag
        // data.
        ASSERT_TRUE(enter(data, pen));
        QCoreApplication::processEvents();
        drop(data, pen);
    });
    toolbar->slotStartButtonMove(button(ID_UNDO_BUTTON));
    settle();
    ASSERT_TRUE(button(ID_UNDO_BUTTON));
    const QStringList expected{QString(ID_UNDO_BUTTON), QString(ID_PENTOOL_BUTTON), QString(ID_ERASERTOOL_BUTTON), "|",
                               QString(ID_REDO_BUTTON)};
    EXPECT_EQ(expected, modelOrder(toolbar->toolbarModel()));
    // The model's order is checked in full. On screen only the part from the separator on is
    // compared entry by entry; for the three places before it, it is enough that undo is among
    // them.
    EXPECT_EQ(expected.mid(3), screenOrder(*toolbar).mid(3));
    EXPECT_TRUE(screenOrder(*toolbar).mid(0, 3).contains(QString(ID_UNDO_BUTTON)));

    // Dragged off and dropped elsewhere: it stays gone.
    MainToolBar::setDragRunnerForTesting([this](MainToolBar&, QMimeData* data) {
        ASSERT_TRUE(enter(data, centreOf(ID_REDO_BUTTON)));
        leave();
    });
    toolbar->slotStartButtonMove(button(ID_REDO_BUTTON));
    settle();
    // No drop follows the leave this time, and ending the drag must not bring redo back.
    EXPECT_EQ(nullptr, button(ID_REDO_BUTTON));
    EXPECT_FALSE(modelOrder(toolbar->toolbarModel()).contains(QString(ID_REDO_BUTTON)));
}

TEST_F(MainToolBarDragDropTest, ASmallButtonCrossesTheSeparatorIntoTheSameSlotBeyondIt)
{
    DragableToolButton* eraser = button(ID_ERASERTOOL_BUTTON);
    // The eraser starts in the lower slot, which is the slot it should have on the far side as
    // well.
    ASSERT_EQ(1, toolbar->columnForButton(eraser)->getButtonIndex(eraser));
    MainToolBar::setDragRunnerForTesting([this](MainToolBar&, QMimeData* data) {
        // Taken once, before the drag enters. The move and the drop are both reckoned from this
        // rectangle, so they hit the same point even when the eraser has already changed columns.
        const QRect rect = button(ID_ERASERTOOL_BUTTON)->getRectRelativeTo(toolbar.get());
        ASSERT_TRUE(enter(data, rect.center()));
        // Ten pixels past its own right edge: beyond the separator.
        move(data, QPoint(rect.right() + DadaruToolbar::SEPARATOR_WIDTH, rect.center().y()));
        drop(data, QPoint(rect.right() + DadaruToolbar::SEPARATOR_WIDTH, rect.center().y()));
    });
    toolbar->slotStartButtonMove(eraser);
    settle();
    eraser = button(ID_ERASERTOOL_BUTTON);
    // Undo's column is looked up after the move, so the comparison is with the column as it now
    // stands. Undo was big and filled it; it must shrink from 60 to 32 to free slot 1 for the
    // eraser.
    ButtonColumn* undoColumn = toolbar->columnForAction(actions.action(ID_UNDO_BUTTON));
    EXPECT_EQ(undoColumn, toolbar->columnForButton(eraser));
    EXPECT_EQ(1, undoColumn->getButtonIndex(eraser));
    const QStringList expected{QString(ID_PENTOOL_BUTTON), "|", QString(ID_UNDO_BUTTON), QString(ID_ERASERTOOL_BUTTON),
                               QString(ID_REDO_BUTTON)};
    EXPECT_EQ(expected, screenOrder(*toolbar));
    EXPECT_EQ(expected, modelOrder(toolbar->toolbarModel()));
    EXPECT_EQ(32.f, toolbar->toolbarModel()->GetWidgetWithId(ID_UNDO_BUTTON)->GetHeight()) << "undo made room";
}

TEST_F(MainToolBarDragDropTest, ADropOnABlankSlotFillsItInThatColumn)
{
    ButtonColumn* redoColumn = toolbar->columnForAction(actions.action(ID_REDO_BUTTON));
    // A column with one small button keeps a placeholder in its other slot: a real button without
    // an action, which is why the next checks want a button and no default action.
    DragableToolButton* blank = redoColumn->buttonAtIndex(1);
    ASSERT_TRUE(blank);
    ASSERT_EQ(nullptr, blank->defaultAction());
    const QPoint at = blank->getRectRelativeTo(toolbar.get()).center();
    std::unique_ptr<QMimeData> paste(xmlData(xmlOf(ID_PASTE_BUTTON)));
    ASSERT_TRUE(enter(paste.get(), at));
    settle();
    drop(paste.get(), at);
    settle();
    DragableToolButton* inserted = button(ID_PASTE_BUTTON);
    ASSERT_TRUE(inserted);
    // Paste goes into the free slot under redo and does not open a new column, so redo keeps its
    // place and its size.
    EXPECT_EQ(redoColumn, toolbar->columnForButton(inserted));
    EXPECT_EQ(1, redoColumn->getButtonIndex(inserted));
    EXPECT_TRUE(modelOrder(toolbar->toolbarModel()).contains(QString(ID_PASTE_BUTTON)));
}

// Drag data may come from any program: only a button's identity and size,
// or a separator's width, are taken from it; what the button shows and does
// is our own.
TEST_F(MainToolBarDragDropTest, AForeignDragBringsOnlyTheButtonsIdentityAndSize)
{
    auto xml = [](const boost::shared_ptr<OvlWidgetModel>& widget) {
        return QString::fromUtf8(widget->GetXmlElementString().GetString());
    };
    boost::shared_ptr<OvlWidgetModel> paste = MainToolBar::GenerateFullToolbarButtonList()->GetWidgetWithId(ID_PASTE_BUTTON);
    // Label and trigger are foreign, while the height of 60 is a size the toolbar may take over.
    // Only this copy is changed, since each call generates a new palette.
    paste->SetLabel(CAtlString(L"Foreign label"));
    paste->SetHeight(60.f);
    paste->AddTrigger(TRIGGER_BUTTON_CLICK, CAtlString(L"app"), CAtlString(L"foreign"));
    std::unique_ptr<QMimeData> dragged(xmlData(xml(paste)));
    const QPoint redo = centreOf(ID_REDO_BUTTON);
    ASSERT_TRUE(enter(dragged.get(), redo));
    settle();
    drop(dragged.get(), redo);
    settle();
    // The expected button is our own with nothing but the height changed. Equal XML then shows
    // that the label and the added trigger were left behind.
    boost::shared_ptr<OvlWidgetModel> ours = MainToolBar::GenerateFullToolbarButtonList()->GetWidgetWithId(ID_PASTE_BUTTON);
    ours->SetHeight(60.f);
    const auto inserted = toolbar->toolbarModel()->GetWidgetWithId(ID_PASTE_BUTTON);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(xml(ours), xml(inserted));
    ASSERT_TRUE(button(ID_PASTE_BUTTON));
    // The button on screen carries its XML as well, and it has to match the model's.
    EXPECT_EQ(xml(ours), button(ID_PASTE_BUTTON)->data().toString());

    boost::shared_ptr<OvlWidgetModel> separator(new OvlSeparatorModel());
    // The width is the one thing a separator may bring along: 0.999 makes it stretch, so it
    // appears as "~" in front of undo, next to the fixed one.
    separator->SetWidth(0.999f);
    separator->AddTrigger(TRIGGER_BUTTON_CLICK, CAtlString(L"app"), CAtlString(L"foreign"));
    std::unique_ptr<QMimeData> gap(xmlData(xml(separator)));
    const QPoint undo = centreOf(ID_UNDO_BUTTON);
    ASSERT_TRUE(enter(gap.get(), undo));
    settle();
    drop(gap.get(), undo);
    settle();
    EXPECT_EQ((QStringList{QString(ID_PENTOOL_BUTTON), QString(ID_ERASERTOOL_BUTTON), "|", "~", QString(ID_UNDO_BUTTON),
                           QString(ID_PASTE_BUTTON), QString(ID_REDO_BUTTON)}),
              screenOrder(*toolbar));
    // The order does not show what a separator carries, so the data of each is searched for the
    // foreign command.
    for (auto it = toolbar->separators().cbegin(); it != toolbar->separators().cend(); ++it)
        EXPECT_FALSE(it.value()->data().toString().contains("foreign"));
}

// When a move of its own button ends, the model takes the separators'
// widths from the screen: 10 for a fixed one, 0.999 for a stretching one.
TEST_F(MainToolBarDragDropTest, AfterAMoveTheModelsSeparatorsTakeTheirWidthsFromTheScreen)
{
    boost::shared_ptr<OvlWidgetModel> stretch(new OvlSeparatorModel());
    stretch->SetWidth(0.999f);
    ASSERT_TRUE(toolbar->addOVLWidget(stretch));
    settle();
    // A reference to the model's own list and not a copy, so the checks at the end read it as it
    // is after the move.
    const OvlWidgetList& children = *toolbar->toolbarModel()->Widgets();
    ASSERT_EQ(6u, children.size());
    // The model got a separator of its own, with the default width; the
    // fixed one is off too.
    EXPECT_EQ(OvlSeparatorModel().GetWidth(), children[5]->GetWidth());
    // Set wrong on purpose: the screen still has 10, so finding 10 at the end shows that the width
    // was read from there.
    children[2]->SetWidth(5.f);

    // A drag that ends where it began.
    MainToolBar::setDragRunnerForTesting([this](MainToolBar&, QMimeData* data) {
        const QPoint start = centreOf(ID_REDO_BUTTON);
        ASSERT_TRUE(enter(data, start));
        drop(data, start);
    });
    // The move changes no order, yet its end is what sets off the update of the widths: the fixed
    // separator goes from 5 to 10 and the last one from the default to 0.999.
    toolbar->slotStartButtonMove(button(ID_REDO_BUTTON));
    settle();
    const QStringList expected{QString(ID_PENTOOL_BUTTON), QString(ID_ERASERTOOL_BUTTON), "|", QString(ID_UNDO_BUTTON),
                               QString(ID_REDO_BUTTON), "~"};
    EXPECT_EQ(expected, screenOrder(*toolbar));
    EXPECT_EQ(expected, modelOrder(toolbar->toolbarModel()));
    EXPECT_EQ(10.f, children[2]->GetWidth());
    EXPECT_EQ(0.999f, children[5]->GetWidth());
}
