// The properties-tab configurator on a real document: view cases of the
// current page's selection and tool, values pushed into the tab's editors,
// and the layout of the tab's view.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSlider>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "FoliosetNotifier.h"
#include "FontInfoProp.h"
#include "IAnnotation4List.h"
#include "NotePageController.h"
#include "NullToolManager.h"
#include "OVAppInfo.h"
#include "PropertiesTab.h"
#include "PropertiesTabConfigurator.h"
#include "PropertiesTabFactory.h"
#include "PropertiesTabView.h"
#include "SelectedObjectsTestSupport.h"
#include "TextSpansLinux.h"
#include "WhiteBoardViewDocument.h"

namespace {

// Stands in for the page's tool manager and reports whichever tool the test stored in its field.
// Both overloads give the same answer, so it does not matter whether the code under test asks for
// a certain pointer or for none.
class CToolOfTest : public CNullToolManager
{
public:
    TOOL GetCurrentTool(POINTER_ID) override { return tool; }
    TOOL GetCurrentTool() override { return tool; }
    TOOL tool = TOOL_SELECTION;
};

// Joins a real document page with a configurator and, after buildTab, with a tab of real widgets.
// Tests that look at editors or groups call buildTab before Register, so that the tab is in place
// when the first event arrives.
class PropertiesTabConfiguratorTest : public SelectedObjectsTest<CToolOfTest>
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because controller is read right after it.
        SelectedObjectsTest::SetUp();
        base = controller;
        if (OVAppInfo* info = OVAppInfo::applicationInfo())
            themeWas = info->inThemeMode;
    }
    void TearDown() override
    {
        // The theme flag belongs to an application-wide object, so it is put back after each test.
        // Otherwise a test that switches theme mode on would change the view cases seen by the
        // tests that run later.
        SelectedObjectsTest::TearDown();
        if (OVAppInfo* info = OVAppInfo::applicationInfo())
            info->inThemeMode = themeWas;
    }

    // Works out the cases anew from the current selection, tool and theme flag at each call, so a
    // test can change one of them and simply ask again.
    unsigned long long cases() { return configurator.CalculateCurrentViewCases(base); }

    // A tab of the default kinds over plain widgets in a real tab view.
    void buildTab()
    {
        // The view is a child of host, which deletes it together with the items and editors below
        // it. The raw widget pointers in the fixture own nothing.
        view = new PropertiesTabView(&host);
        // Describes one group: the item becomes its main view, and the widgets become children of
        // that item, which also gives them an owner. The null and false arguments mean no label
        // and no container for the editor.
        auto describe = [&](const char* title, enPROPTABITEM kind, std::vector<QWidget*> widgets) {
            boost::shared_ptr<PropertiesTabGroupMetadata> group(new PropertiesTabGroupMetadata);
            group->setTitle(CAtlString(title));
            group->setGroupType(kind);
            auto* item = new PropertiesTabItemView(view);
            group->setMainView(item);
            for (QWidget* widget : widgets) {
                widget->setParent(item);
                group->addGroupElement(widget, nullptr, false);
            }
            // The order of these calls is the order of the groups in the model.
            metadata.push_back(group);
        };
        slider = new QSlider;
        // The same range as the transparency slider of the form, so the values pushed into it land
        // on the same positions.
        slider->setRange(0, 5);
        faces = new QComboBox;
        faces->addItems({"Arial", "Times New Roman"});
        sizes = new QComboBox;
        // The text test relies on both 12 and 24 being entries: a size is shown by choosing an
        // entry, and 12 at index 0 serves as the wrong value to be replaced.
        for (int size : {12, 20, 24})
            sizes->addItem(QString::number(size));
        // Only the first editor of this kind is given. The factory skips the editors that have no
        // widget, so a single slider is enough here.
        describe("Fill Effects", PROPTABITEM_FILL_EFFECTS, {slider});
        describe("Text Style", PROPTABITEM_TEXT_STYLE, {faces, sizes});
        // Groups without editors still take part in the layout, which lets the tests check whether
        // they are shown at all.
        describe("Object Animation", PROPTABITEM_OBJECT_ANIMATION, {});
        describe("Page Recording", PROPTABITEM_PAGE_RECORDING, {});
        // The final true asks for the animation and recording groups as well; with false the
        // factory leaves them out.
        tab = CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(view, metadata, true);
        configurator.SetPropertiesTab(tab);
    }
    QStringList shownGroups() { return view->propertyGroups().keys(); }

    boost::shared_ptr<INotePageController> base;
    CPropertiesTabConfigurator configurator;
    bool themeWas = false;

    QWidget host;
    PropertiesTabView* view = nullptr;
    QSlider* slider = nullptr;
    QComboBox* faces = nullptr;
    QComboBox* sizes = nullptr;
    std::vector<boost::shared_ptr<PropertiesTabGroupMetadata>> metadata;
    boost::shared_ptr<CPropertiesTab> tab;
};

} // namespace

TEST_F(PropertiesTabConfiguratorTest, ViewCasesOfTheSelectionAndTheTool)
{
    configurator.Register(document);
    boost::shared_ptr<INotePageController> none;
    // A null page yields no case bits at all, not even one for the tool.
    EXPECT_EQ(configurator.CalculateCurrentViewCases(none), 0ULL);

    tools->tool = TOOL_PEN;
    // With a drawing tool an empty selection is reported as nothing editable, whereas the
    // selection tool below turns it into the background case.
    EXPECT_EQ(cases(), VIEWCASE_NO_EDITABLE_SELECTION | VIEWCASE_PEN_TOOL);

    // The page library counts the background as selected while the
    // selection tool is current and nothing else is selected.
    tools->tool = TOOL_SELECTION;
    EXPECT_EQ(cases(), VIEWCASE_BACKGROUND | VIEWCASE_SELECT_TOOL);

    tools->tool = TOOL_SELECTION;
    CComPtr<IAnnotation4Base> shape = place(make(ANNOTATION_SHAPE));
    CComPtr<IAnnotation4Base> line = place(make(ANNOTATION_STRAIGHTLINE));
    select({shape});
    EXPECT_EQ(cases(), VIEWCASE_SHAPE | VIEWCASE_SELECT_TOOL);
    // select adds to what is already selected. The shape stays selected next to the line, which is
    // why the multiple-selection bit appears along with both kinds.
    select({line});
    EXPECT_EQ(cases(), VIEWCASE_SHAPE | VIEWCASE_LINE | VIEWCASE_MULTIPLE_SELECTION | VIEWCASE_SELECT_TOOL);

    if (OVAppInfo* info = OVAppInfo::applicationInfo()) {
        info->inThemeMode = true;
        // Only the theme bit is tested here, so the selection and tool bits from the steps above
        // may stay set.
        EXPECT_TRUE(PropTabMasksMatch(cases(), VIEWCASE_THEME_DESIGN));
    }
}

TEST_F(PropertiesTabConfiguratorTest, ALockedSelectionClassifiesNoObject)
{
    configurator.Register(document);
    CComPtr<IAnnotation4Base> shape = place(make(ANNOTATION_SHAPE));
    // The lock is written before the shape is selected, so the classification already sees it.
    CLongProp lock(PROPID_LOCKFLAGS, 0x2);
    shape->PutProperty(lock);
    select({shape});
    // The locked shape adds no VIEWCASE_SHAPE, yet it still counts as a selection: the result is
    // the no-editable case and not VIEWCASE_BACKGROUND, which an empty selection would give with
    // this tool.
    EXPECT_EQ(cases(), VIEWCASE_NO_EDITABLE_SELECTION | VIEWCASE_SELECT_TOOL);
}

TEST_F(PropertiesTabConfiguratorTest, AChoiceCountsOnlyWhenSelectedItselfNotInsideAGroup)
{
    CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
    group->InsertAnnotation(make(ANNOTATION_STRAIGHTLINE), -1);
    group->InsertAnnotation(make(ANNOTATION_JUNIORQUESTIONCHOICE), -1);
    // Asked for the group's contents, the calculation reports the line but passes over the
    // question choice, because that one lies inside a group.
    EXPECT_EQ(configurator.CalculateViewCasesForList(group), VIEWCASE_LINE);
    CAnnotationArray objects;
    CComPtr<IAnnotation4Base> groupObject;
    // QueryInterface hands over a reference that the smart pointer then releases. The pointer has
    // to be empty before its address is passed, or the interface it held would leak.
    group->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&groupObject));
    objects.Add(groupObject);
    // The same group as an object in an array: its members are still looked into, hence the line
    // bit, and the group itself adds VIEWCASE_GROUP.
    EXPECT_EQ(configurator.CalculateViewCasesForList(objects), VIEWCASE_LINE | VIEWCASE_GROUP);
    CAnnotationArray direct;
    direct.Add(make(ANNOTATION_STRAIGHTLINE));
    direct.Add(make(ANNOTATION_JUNIORQUESTIONCHOICE));
    CComPtr<IAnnotation4Base> nothing;
    // A null entry in the array must neither crash the calculation nor add a bit.
    direct.Add(nothing);
    EXPECT_EQ(configurator.CalculateViewCasesForList(direct), VIEWCASE_LINE | VIEWCASE_QUESTION_PART);
}

TEST_F(PropertiesTabConfiguratorTest, ASelectionChangeShowsTheFittingGroupsAndValuesOnce)
{
    buildTab();
    configurator.Register(document);
    CComPtr<IAnnotation4Base> shape = place(make(ANNOTATION_SHAPE));
    CLongProp alpha(4, 204);
    shape->PutProperty(alpha);
    select({shape});  // fires the selection-changed event
    // 204 lies one step of 51 below 255, and the slider shows that as position 1. The full 255
    // further down gives position 0.
    EXPECT_EQ(slider->value(), 1);
    EXPECT_TRUE(shownGroups().contains("Fill Effects"));
    EXPECT_FALSE(shownGroups().contains("Text Style"));
    EXPECT_TRUE(shownGroups().contains("Object Animation"));

    // Same kinds again: values follow, no new layout.
    CComPtr<IAnnotation4Base> other = place(make(ANNOTATION_SHAPE));
    alpha.m_value = 255;
    other->PutProperty(alpha);
    // Without this the first shape would stay selected and the cases would gain the
    // multiple-selection bit, so the kinds would no longer be the same.
    controller->GetAllUsersPageSelection()->UnselectAll();
    view->removeAllPropertyGroups();
    select({other});
    EXPECT_EQ(slider->value(), 0);

    // Theme design never shows the animation and recording groups.
    if (OVAppInfo* info = OVAppInfo::applicationInfo()) {
        info->inThemeMode = true;
        // The layout is requested explicitly after the flag changes, since no selection or tool
        // event takes place here.
        configurator.RefreshPropTabLayout();
        EXPECT_TRUE(shownGroups().contains("Fill Effects"));
        EXPECT_FALSE(shownGroups().contains("Object Animation"));
        EXPECT_FALSE(shownGroups().contains("Page Recording"));
    }
}

TEST_F(PropertiesTabConfiguratorTest, TextEditingShowsTheScaledSizeAndOnlyTheTextGroup)
{
    buildTab();
    configurator.Register(document);
    CFontInfo font(CAtlString(L"Times New Roman"), 0, 12.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> text = place(CTextHelper::CreateTextAnnotation(
        CAtlString(L"Words"), &font, document->GetTempFileManager(), 300, 60, false));
    CFloatProp scale(31, 2.0f);
    text->PutProperty(scale);
    document->GetNotifier()->TextEditingStarted(text);
    EXPECT_TRUE(configurator.IsCurrentlyTextEditing());
    // The stored size is 12 and the scale is 2, so the editor has to show 12 * 2 = 24, the size
    // the user sees on the page.
    EXPECT_EQ(sizes->currentText(), "24");
    EXPECT_EQ(faces->currentText(), "Times New Roman");
    // Text editing narrows the tab to one group, so even the animation group, which a selected
    // shape does show, is gone.
    EXPECT_EQ(shownGroups(), QStringList{"Text Style"});

    // Puts the combo on 12 on purpose, so that the 24 after the resize event can only come from a
    // fresh write.
    sizes->setCurrentIndex(0);
    document->GetNotifier()->TextResized(text);
    EXPECT_EQ(sizes->currentText(), "24");

    document->GetNotifier()->TextEditingEnded();
    EXPECT_FALSE(configurator.IsCurrentlyTextEditing());

    // Once unregistered the events no longer reach it.
    configurator.Unregister();
    document->GetNotifier()->TextEditingStarted(text);
    EXPECT_FALSE(configurator.IsCurrentlyTextEditing());
}

TEST_F(PropertiesTabConfiguratorTest, TheSelectionAndEraserToolsSendNothing)
{
    buildTab();
    configurator.Register(document);
    // A marker value: if either tool pushed its settings into the tab, the slider would leave 3.
    slider->setValue(3);
    for (TOOL tool : {TOOL_SELECTION, TOOL_ERASER}) {
        tools->tool = tool;
        configurator.SetCurrentPropertyValues(base, tool, POINTER_ID(-1));
        EXPECT_EQ(slider->value(), 3);
    }
    EXPECT_FALSE(configurator.GetCurrentSavedTool());
    // -1 stands for no saved entry, as no savable tool has been chosen yet.
    EXPECT_EQ(configurator.GetCurrentSavedToolIndex(), -1);
}

TEST_F(PropertiesTabConfiguratorTest, AToolChangeLaysTheTabOutAndRemembersASavableTool)
{
    buildTab();
    configurator.Register(document);
    tools->tool = TOOL_TEXT;
    // The pointer id 3 is an arbitrary number that has to come back from the getter below, which
    // shows that it is stored together with the tool type.
    configurator.OnCurrentToolChange(TOOL_TEXT, POINTER_ID(3));
    EXPECT_TRUE(shownGroups().contains("Text Style"));
    EXPECT_TRUE(tab->IsSaveToolSettingsVisible());
    EXPECT_EQ(configurator.GetCurrentSavedToolType(), TOOL_TEXT);
    EXPECT_EQ(configurator.GetCurrentSavedToolPointerID(), POINTER_ID(3));

    // The same kind again without a chosen menu entry changes nothing.
    view->removeAllPropertyGroups();
    configurator.OnCurrentToolChange(TOOL_TEXT, POINTER_ID(3));
    // The emptied view is the probe: had the second call laid the tab out again, the groups would
    // be back.
    EXPECT_TRUE(shownGroups().isEmpty());

    // A selection whose cases hold no savable tool forgets it.
    tools->tool = TOOL_SELECTION;
    CComPtr<IAnnotation4Base> shape = place(make(ANNOTATION_SHAPE));
    select({shape});
    EXPECT_FALSE(tab->IsSaveToolSettingsVisible());
    EXPECT_EQ(configurator.GetCurrentSavedToolType(), static_cast<TOOL>(0));
    // Forgetting resets the type to 0 and the pointer to -1 together, so no stale pointer stays
    // behind without its tool.
    EXPECT_EQ(configurator.GetCurrentSavedToolPointerID(), POINTER_ID(-1));
}
