// The toolbar customisation dialog over a toolbar whose item map the test
// fills: the entries it lists, dragging them out, restoring the defaults and
// the auto-hide box it shares with the main window.
#include "AppTestEnvironment.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVCustomizeToolbarDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace {

// A solid colour lets one pixel read back from a list entry tell which object its icon came from.
// QPixmap needs a running GUI application.
QIcon colouredIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A toolbar whose map holds one object of each kind the dialog meets.
class OVCustomizeToolbarDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* buttonAction = new QWidgetAction(&owner);
        // The button has no parent because setDefaultWidget hands it to the action. Its text and
        // the action's tip differ, so a test can tell which of the two the dialog lists.
        auto* button = new QToolButton;
        button->setText("Button text");
        button->setIcon(colouredIcon(Qt::red));
        buttonAction->setDefaultWidget(button);
        buttonAction->setToolTip("Button tip");
        add(L"Test.Button", buttonAction, "<Button id=\"Test.Button\"/>");

        // Here the icon is on the action and the label has a text of its own, "Label text", which
        // must not turn up in the list.
        auto* labelAction = new QWidgetAction(&owner);
        labelAction->setDefaultWidget(new QLabel("Label text"));
        labelAction->setToolTip("Label tip");
        labelAction->setIcon(colouredIcon(Qt::green));
        add(L"Test.Label", labelAction, "<Label id=\"Test.Label\"/>");

        auto* plain = new QAction("Plain text", &owner);
        plain->setToolTip("Plain tip");
        plain->setIcon(colouredIcon(Qt::blue));
        add(L"Test.Plain", plain, "<Plain id=\"Test.Plain\"/>");

        // The separator and the bare QObject below are in the map but are not listed. They still
        // count towards the model's rows.
        auto* separator = new QAction(&owner);
        separator->setSeparator(true);
        add(L"Test.Separator", separator, "<Separator/>");
        add(L"Test.Object", new QObject(&owner), QString());

        toolbar.reset(new MainToolBar(nullptr));
        toolbar->setToolbarObjectMap(map);
    }

    // The XML is stored as the action's data, from where the dialog's entry for it must carry it
    // under Qt::UserRole + 1. An object that is not an action goes into the map without it.
    void add(const wchar_t* id, QObject* object, const QString& xml)
    {
        if (auto* action = qobject_cast<QAction*>(object))
            action->setData(xml);
        map.SetAt(CAtlString(id), object);
    }

    // The texts of the listed actions in the toolbar map's own order.
    QStringList expectedTexts()
    {
        QStringList texts;
        CAtlMap<CAtlString, QObject*>& objects = toolbar->toolbarObjectMap();
        // The map is hashed, so its order is not the order of insertion and has to be read from
        // the map itself. GetNext returns the pair at pos and moves pos on; after the last pair
        // pos is null and the loop ends.
        for (POSITION pos = objects.GetStartPosition(); pos;) {
            const CAtlString id = objects.GetNext(pos)->m_key;
            if (id == L"Test.Button")
                texts << "Button text";
            else if (id == L"Test.Label")
                texts << "Label tip";
            else if (id == L"Test.Plain")
                texts << "Plain tip";
        }
        return texts;
    }

    // Rows that were never filled have a null item and are skipped, so the result holds just the
    // listed entries and compares directly with expectedTexts().
    static QStringList listedTexts(QStandardItemModel* model)
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            if (QStandardItem* item = model->item(row))
                texts << item->text();
        return texts;
    }

    // Declared first and so destroyed last: the map and the toolbar refer to objects that owner
    // holds, and both go before it.
    QObject owner;
    CAtlMap<CAtlString, QObject*> map;
    std::unique_ptr<MainToolBar> toolbar;
};

TEST_F(OVCustomizeToolbarDialogTest, ActionsAreListedInTheMapsOrderButtonsByTheirTextOthersByTheirTip)
{
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    QStandardItemModel* model = dialog.buttonModel();
    EXPECT_EQ(1, model->columnCount());
    // Three actions, the separator and the bare object make five rows. Only the three actions get
    // items, which leaves rows 3 and 4 empty.
    ASSERT_EQ(5, model->rowCount()) << "a row for every entry of the map";
    EXPECT_EQ(expectedTexts(), listedTexts(model));
    for (int row = 0; row < 3; ++row) {
        QStandardItem* item = model->item(row);
        ASSERT_NE(nullptr, item) << "the listed ones fill the rows from the top";
        EXPECT_FALSE(item->isEditable());
        const QString xml = item->data(Qt::UserRole + 1).toString();
        // Pixel (4, 4) is the middle of the 8 by 8 icon.
        const QColor colour = item->icon().pixmap(8, 8).toImage().pixelColor(4, 4);
        // Which entry stands in which row depends on the map's order, so the checks go by the text
        // and not by the row. The comparison with expectedTexts() above has already fixed the
        // three texts, so the last branch can only be the plain action.
        if (item->text() == "Button text") {
            EXPECT_EQ("<Button id=\"Test.Button\"/>", xml);
            EXPECT_EQ(QColor(Qt::red), colour) << "the button's icon";
        } else if (item->text() == "Label tip") {
            EXPECT_EQ("<Label id=\"Test.Label\"/>", xml);
            EXPECT_EQ(QColor(Qt::green), colour) << "the action's icon";
        } else {
            EXPECT_EQ("<Plain id=\"Test.Plain\"/>", xml);
            EXPECT_EQ(QColor(Qt::blue), colour);
        }
    }
    EXPECT_EQ(nullptr, model->item(3));
    EXPECT_EQ(nullptr, model->item(4));
}

TEST_F(OVCustomizeToolbarDialogTest, EntriesAreCopiedOutAndTheListTakesNothingIn)
{
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    QListView* list = dialog.buttonList();
    EXPECT_EQ("IconListView", list->objectName());
    EXPECT_EQ(dialog.buttonModel(), list->model());
    EXPECT_EQ(QAbstractItemView::DragOnly, list->dragDropMode());
    EXPECT_FALSE(list->acceptDrops());
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, list->editTriggers());
    EXPECT_EQ(QListView::Static, list->movement());
    EXPECT_EQ(QListView::IconMode, list->viewMode());
    EXPECT_EQ(QListView::LeftToRight, list->flow());
    EXPECT_TRUE(list->isWrapping());
    EXPECT_EQ(5, list->spacing());
    EXPECT_TRUE(list->wordWrap());
    // Copying leaves the entry in the list, so the same item can be dragged out again.
    EXPECT_EQ(Qt::CopyAction, dialog.buttonModel()->supportedDragActions());

    // What the toolbar reads back from a drag: role 33 of the first item.
    QStandardItemModel* model = dialog.buttonModel();
    // mimeData returns a new object that belongs to the caller. Row 0 is whichever action the map
    // puts first.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
    ASSERT_TRUE(data);
    QStandardItemModel decoded;
    // Dropping into an empty model rebuilds the item with its roles, which shows that the XML
    // survives being encoded for a drag.
    ASSERT_TRUE(decoded.dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_EQ(model->item(0)->data(Qt::UserRole + 1), decoded.item(0)->data(Qt::UserRole + 1));
}

TEST_F(OVCustomizeToolbarDialogTest, TheFormHasItsTextsAndHidesTheUnusedChoices)
{
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    // A child widget counts as visible only while its window is shown. Without this the hidden
    // choices would pass for the wrong reason and the auto-hide box would fail.
    dialog.show();
    EXPECT_EQ("CustomizeToolbarDialog", dialog.objectName());
    EXPECT_EQ("Customize Toolbar", dialog.windowTitle());
    EXPECT_TRUE(dialog.findChild<QLabel*>("label")->text().contains(
        "You can add or remove items by dragging to and from the toolbar."));
    EXPECT_EQ("Restore default set", dialog.findChild<QPushButton*>("RestoreDefaultsButton")->text());
    EXPECT_EQ("Auto-Hide Contextual Toolbar", dialog.findChild<QCheckBox*>("autoHideCheckbox")->text());
    EXPECT_EQ("Done", dialog.findChild<QPushButton*>("DoneButton")->text());
    auto* show = dialog.findChild<QComboBox*>("comboBox");
    ASSERT_NE(nullptr, show);
    // The combo box is filled from the form even though it stays hidden.
    EXPECT_EQ(3, show->count());
    EXPECT_EQ("Text and Icons", show->itemText(1));
    EXPECT_FALSE(show->isVisible());
    EXPECT_FALSE(dialog.findChild<QLabel*>("label_2")->isVisible());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("checkBox")->isVisible());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("autoHideCheckbox")->isVisible());
}

TEST_F(OVCustomizeToolbarDialogTest, RestoringAsksNothingKeepsCustomisingWhileShownAndKeepsTheList)
{
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    const QStringList listed = listedTexts(dialog.buttonModel());
    QPointer<QWidget> asked;
    auto watchForQuestions = [&asked] {
        // A modal question would hold the call under test in an event loop of its own. The zero
        // timer fires inside that loop and closes the question, so the test goes on. If nothing is
        // asked, it fires in the processEvents that follows. It therefore has to be set before the
        // call.
        QTimer::singleShot(0, [&asked] {
            asked = QApplication::activeModalWidget();
            if (asked)
                asked->close();
        });
    };

    watchForQuestions();
    // Called directly because the dialog has not been shown yet: the default layout is built, but
    // customising is not switched on.
    dialog.restoreDefaultsPressed();
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(toolbar->isCustomizable()) << "a hidden dialog leaves the mode alone";
    ASSERT_TRUE(toolbar->toolbarModel()) << "the default layout is built";

    dialog.show();
    watchForQuestions();
    // The same action through the button, now with the dialog visible, which is what turns
    // customising on.
    dialog.findChild<QPushButton*>("RestoreDefaultsButton")->click();
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(toolbar->isCustomizable());
    EXPECT_EQ(listed, listedTexts(dialog.buttonModel())) << "built once";
}

TEST_F(OVCustomizeToolbarDialogTest, DoneEscapeAndCloseAllFinishTheDialog)
{
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    // The same dialog is shown three times, and each way out must add exactly one finished signal.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    dialog.findChild<QPushButton*>("DoneButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so the dialog is already hidden on the next line.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.close();
    // Stops here on a wrong count, since the lines below index into the recorded signals. Only
    // Done accepts; Escape and closing the window both reject.
    ASSERT_EQ(3, finished.count());
    EXPECT_EQ(QDialog::Accepted, finished.at(0).at(0).toInt());
    EXPECT_EQ(QDialog::Rejected, finished.at(1).at(0).toInt());
    EXPECT_EQ(QDialog::Rejected, finished.at(2).at(0).toInt());
}

TEST(CustomizeToolbarDialogWindowTest, TheAutoHideBoxAndTheWindowsSettingFollowEachOther)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    ASSERT_TRUE(window->IsAutoHideContextualToolbarOn()) << "on by default";
    // The menu command is looked up by its text. The box in the dialog has the same text but is
    // not a QAction, so it can't be found by mistake.
    QAction* menuCommand = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "Auto-Hide Contextual Toolbar")
            menuCommand = action;
    ASSERT_NE(nullptr, menuCommand);

    window->showToolbarCustomizeDialog();
    auto* dialog = qobject_cast<OVCustomizeToolbarDialog*>(window->customizeToolbarDialog());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(window->getMainToolBar(), dialog->toolBar());
    QCheckBox* box = dialog->autoHideBox();
    EXPECT_TRUE(box->isChecked());

    // Attached once the dialog has its initial state, so only later changes are counted.
    QSignalSpy changes(box, &QCheckBox::stateChanged);
    // The change goes from the box to the window, whose update comes back to the box. Qt does not
    // emit stateChanged when the state stays the same, so the round trip ends there with one
    // signal.
    box->click();
    EXPECT_FALSE(window->IsAutoHideContextualToolbarOn());
    EXPECT_FALSE(menuCommand->isChecked());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(1, changes.count()) << "the window's update sets the state it already has";

    // The opposite direction: the command switches the setting back on and the box has to follow.
    menuCommand->trigger();
    EXPECT_TRUE(window->IsAutoHideContextualToolbarOn());
    EXPECT_TRUE(box->isChecked()) << "the menu's change reaches the box";

    // Partly checked counts as off.
    dialog->autoHideCustomizeToolbarSettingChanged(Qt::PartiallyChecked);
    // The setting and the box were both on before the slot was called with the partial state, so
    // both have changed because of it.
    EXPECT_FALSE(window->IsAutoHideContextualToolbarOn());
    EXPECT_FALSE(box->isChecked());

    // Ends customising through the window's own slot before the window is destroyed.
    window->slotToolbarCustomizeDialogFinished(0);
    window.reset();
}

TEST_F(OVCustomizeToolbarDialogTest, WithoutAMainWindowTheBoxIsOffAndChangesGoNowhere)
{
    // The dialog finds the main window through instance(), so a window left by another test would
    // defeat this one.
    ASSERT_EQ(nullptr, CMainWindow::instance());
    OVCustomizeToolbarDialog dialog(nullptr, toolbar.get());
    EXPECT_FALSE(dialog.autoHideBox()->isChecked());
    dialog.autoHideBox()->click();
    // The click ticks the box, but there is no window to hold the setting. Once the settings are
    // read again the box must be off.
    dialog.updateSettings();
    EXPECT_FALSE(dialog.autoHideBox()->isChecked());
}

} // namespace
