// The properties-tab model: group registry and selection, values routed to
// the editors by setting id, and the comparison with a tool's object.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>
#include <QWidget>

#include <functional>
#include <map>

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "OVChoiceButtonsWidget.h"
#include "OVColorFillWidget.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesTab.h"

namespace {

// A tool's prototype: answers the long and colour properties it was given,
// its font and its fill, and fails every other read.
class ToolObject : public CAnnotationBase
{
public:
    ToolObject() : CAnnotationBase(nullptr) {}
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_SHAPE; }
    HITTEST HitTestAnnotationAgainstPoint(PointF, float, unsigned long long, CAtlString&) override
    {
        return HITTEST_NOTHING;
    }
    // The kind of property is checked before its id. A font or brush request is answered whatever
    // id it carries, and only the remaining kinds are looked up in longs. A refused read returns
    // E_FAIL without setting a value.
    HRESULT GetProperty(CAnnProp* property) override
    {
        const PROPERTYID id = property->GetPropertyID();
        if (auto* font = dynamic_cast<CFontInfoProp*>(property)) {
            if (!hasFont)
                return E_FAIL;
            font->SetValue(this->font);
            return 0;
        }
        if (auto* brush = dynamic_cast<CBrushProperties*>(property)) {
            if (!hasBrush)
                return E_FAIL;
            brush->SetValue(this->brush);
            return 0;
        }
        auto found = longs.find(id);
        if (found == longs.end())
            return E_FAIL;
        // The map stores signed longs, so a colour is cast back to ULONG with its bits unchanged.
        // A property that is neither a colour nor a long fails even when its id has an entry.
        if (auto* colour = dynamic_cast<CColorProp*>(property))
            colour->SetValue(static_cast<ULONG>(found->second));
        else if (auto* value = dynamic_cast<CLongProp*>(property))
            value->SetValue(found->second);
        else
            return E_FAIL;
        return 0;
    }

    // Keyed by property id. A missing entry makes the read fail, so a test erases a key to get a
    // tool that cannot report that property.
    std::map<PROPERTYID, LONG> longs;
    CFontInfo font;
    // While false, font requests fail and the value in font is ignored. hasBrush does the same for
    // brush.
    bool hasFont = false;
    SDBrushConfigure brush;
    bool hasBrush = false;
};

// Attach adopts the pointer without adding a reference. raw is a second, non-owning view of the
// same object for changing its answers, and is valid only while the returned pointer or a copy of
// it is alive.
CComPtr<IAnnotation4Base> MakeTool(ToolObject*& raw)
{
    CComPtr<IAnnotation4Base> object;
    raw = new ToolObject;
    object.Attach(raw);
    return object;
}

boost::shared_ptr<CPropertiesTabGroup> Group(const char* title, unsigned long long viewCases = 0)
{
    CAtlString text(title);
    return boost::shared_ptr<CPropertiesTabGroup>(
        new CPropertiesTabGroup(text, PROPTABITEM_LINE_STYLE, viewCases, nullptr));
}

boost::shared_ptr<CPropertiesTabGroupElement> Element(unsigned long long settings, QWidget* view,
                                                      bool inContainer = false)
{
    return boost::shared_ptr<CPropertiesTabGroupElement>(
        new CPropertiesTabGroupElement(0, settings, view, inContainer));
}

// With no selected group this gives a null QString. Qt compares that equal to an empty one, so an
// empty result stands for no selection as long as the groups used here have titles.
QString Selected(CPropertiesTab& tab)
{
    boost::shared_ptr<CPropertiesTabGroup>& group = tab.GetSelectedPropertyGroup();
    return group ? ConvertCAtlStringToQString(group->GetTitle()) : QString();
}

} // namespace

TEST(PropertiesTabModelTest, TheFirstGroupIsSelectedAndRemovalsMoveTheSelectionToTheFirstRemaining)
{
    CPropertiesTab tab;
    EXPECT_EQ(Selected(tab), QString());
    auto fill = Group("Fill Effects");
    auto line = Group("Line Style");
    auto text = Group("Text Style");
    tab.AddPropertyGroup(fill);
    EXPECT_EQ(Selected(tab), "Fill Effects");
    // Only the first group added to an empty tab becomes selected by being added. Later additions
    // must leave the selection where it is.
    tab.AddPropertyGroup(line);
    tab.AddPropertyGroup(text);
    EXPECT_EQ(Selected(tab), "Fill Effects");
    EXPECT_EQ(tab.GetNumberOfPropertyGroups(), 3);

    // A title that no group carries is ignored and does not clear the selection.
    CAtlString unknown("Nothing");
    tab.SetSelectedPropertyGroup(unknown);
    EXPECT_EQ(Selected(tab), "Fill Effects");
    CAtlString third("Text Style");
    tab.SetSelectedPropertyGroup(third);
    EXPECT_EQ(Selected(tab), "Text Style");
    CAtlString lower("text style");
    tab.SetSelectedPropertyGroup(lower);
    EXPECT_EQ(Selected(tab), "Text Style");

    tab.RemovePropertyGroup(line);  // not selected: selection stays
    EXPECT_EQ(Selected(tab), "Text Style");
    // Line Style has already gone, so Fill Effects is the only candidate left, and removing that
    // one in turn leaves nothing selected.
    tab.RemovePropertyGroup(text);  // selected: the first remaining follows
    EXPECT_EQ(Selected(tab), "Fill Effects");
    tab.RemovePropertyGroup(fill);
    EXPECT_EQ(Selected(tab), QString());
    EXPECT_EQ(tab.GetNumberOfPropertyGroups(), 0);

    tab.AddPropertyGroup(line);
    // An empty title clears the selection although a group is registered, where the unknown title
    // above left it alone.
    CAtlString none;
    tab.SetSelectedPropertyGroup(none);
    EXPECT_EQ(Selected(tab), QString());
    tab.RemoveAllPropertyGroups();
    CAtlArray<boost::shared_ptr<CPropertiesTabGroup>> groups;
    tab.GetPropertyGroups(groups);
    EXPECT_EQ(groups.GetCount(), 0u);
}

TEST(PropertiesTabModelTest, AGroupsSettingCasesFollowItsElements)
{
    auto group = Group("Line Style");
    auto width = Element(SETTING_LINE_THICKNESS, nullptr);
    auto style = Element(SETTING_LINE_STYLE | SETTING_LINE_START_CAP, nullptr);
    group->AddGroupElement(width);
    group->AddGroupElement(style);
    // The group's mask is the union of its elements' masks. 0x58 has three bits set (0x40, 0x10
    // and 0x08) for the three settings spread over the two elements.
    EXPECT_EQ(group->GetSettingCases(), 0x58ULL);
    // This element was never added, so removing it must neither drop bits from the mask nor
    // disturb the registered elements.
    auto stranger = Element(SETTING_FONT_FACE, nullptr);
    group->RemoveGroupElement(stranger);
    EXPECT_EQ(group->GetSettingCases(), 0x58ULL);
    group->RemoveGroupElement(style);
    // Removing the style element takes both of its bits away together, leaving just the thickness
    // bit of the element that stays.
    EXPECT_EQ(group->GetSettingCases(), SETTING_LINE_THICKNESS);
    CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>> elements;
    group->GetGroupElements(elements);
    ASSERT_EQ(elements.GetCount(), 1u);
    // Two shared pointers are compared here, so the group has to return the very element it was
    // given, not an equal copy.
    EXPECT_EQ(elements[0], width);
    group->RemoveAllGroupElements();
    EXPECT_EQ(group->GetSettingCases(), 0ULL);
}

TEST(PropertiesTabModelTest, IntValuesMoveTheirEditorsSilently)
{
    QComboBox combo;
    // Text and data of every item equal its index, so the expected numbers below can be read as
    // rows. Row 7 is expected by no case, which makes it a starting point that every case must
    // leave.
    for (int i = 0; i < 8; ++i)
        combo.addItem(QString::number(i), i);
    QSlider slider;
    slider.setRange(0, 5);
    QSignalSpy comboSpy(&combo, SIGNAL(currentIndexChanged(int)));
    QSignalSpy sliderSpy(&slider, SIGNAL(valueChanged(int)));

    struct Case
    {
        unsigned long long id;
        int value;
        int expected;
    };
    // Line caps are offset by 16, so 18 selects row 2. Line style is used as it is. Animation
    // speed runs backwards, with 0 on row 2 and 2 on row 0. Repeats go through a table: -2, -1, 2,
    // 3, 5 and 10 select rows 1 to 6, and every other value tried falls back to row 0, as the
    // out-of-range 5 does for occurs.
    const Case comboCases[] = {
        {SETTING_LINE_START_CAP, 16, 0}, {SETTING_LINE_END_CAP, 18, 2}, {SETTING_LINE_STYLE, 3, 3},
        {SETTING_ANIMATION_SPEED, 0, 2}, {SETTING_ANIMATION_SPEED, 2, 0}, {SETTING_ANIMATION_OCCURS, 1, 1},
        {SETTING_ANIMATION_OCCURS, 5, 0},
        {SETTING_ANIMATION_REPEATS, -2, 1}, {SETTING_ANIMATION_REPEATS, -1, 2}, {SETTING_ANIMATION_REPEATS, 0, 0},
        {SETTING_ANIMATION_REPEATS, 2, 3}, {SETTING_ANIMATION_REPEATS, 3, 4}, {SETTING_ANIMATION_REPEATS, 4, 0},
        {SETTING_ANIMATION_REPEATS, 5, 5}, {SETTING_ANIMATION_REPEATS, 7, 0}, {SETTING_ANIMATION_REPEATS, 10, 6},
        {SETTING_ANIMATION_REPEATS, 11, 0}, {SETTING_ANIMATION_REPEATS, -3, 0},
    };
    for (const Case& c : comboCases) {
        combo.setCurrentIndex(7);
        // Parking the box on row 7 emits a change of its own. Clearing the spy afterwards makes
        // the count below cover just the pushed value.
        comboSpy.clear();
        CPropertiesTabGroupElement element(0, c.id, &combo, false);
        element.ChangeSetting(c.id, c.value);
        EXPECT_EQ(combo.currentIndex(), c.expected) << std::hex << c.id << std::dec << " " << c.value;
        EXPECT_EQ(comboSpy.count(), 0);
        // Silence comes from blocking the box's signals for the time of the push. The block has to
        // be lifted again, or later choices by the user would go unnoticed.
        EXPECT_FALSE(combo.signalsBlocked());
    }
    // The slider runs against the value, and the expected positions fit 5 - value / 51 in whole
    // numbers: 255 gives 0, 204 gives 5 - 4 = 1, and 100 gives 5 - 1 = 4.
    const Case sliderCases[] = {{SETTING_TRANSPARENCY, 255, 0}, {SETTING_TRANSPARENCY, 204, 1},
                                {SETTING_TRANSPARENCY, 0, 5}, {SETTING_TRANSPARENCY, 100, 4}};
    CPropertiesTabGroupElement transparency(0, SETTING_TRANSPARENCY, &slider, false);
    for (const Case& c : sliderCases) {
        transparency.ChangeSetting(c.id, c.value);
        EXPECT_EQ(slider.value(), c.expected) << c.value;
    }
    // This spy is never cleared, so zero covers all the slider cases together.
    EXPECT_EQ(sliderSpy.count(), 0);

    // A high-half id reaches a matching element but changes nothing.
    combo.setCurrentIndex(4);
    // The mask also holds the line style bit. If the high id were mistaken for a line style, value
    // 1 would move the box to row 1.
    CPropertiesTabGroupElement high(0, SETTING_LINE_STYLE | SETTING_GRAPH_X_MAX, &combo, false);
    high.ChangeSetting(SETTING_GRAPH_X_MAX, 1);
    EXPECT_EQ(combo.currentIndex(), 4);
    // An element whose settings do not match the id is left alone.
    CPropertiesTabGroupElement other(0, SETTING_LINE_END_CAP, &combo, false);
    other.ChangeSetting(SETTING_LINE_STYLE, 1);
    EXPECT_EQ(combo.currentIndex(), 4);
}

TEST(PropertiesTabModelTest, SizesFacesAndAnimationNamesSelectByText)
{
    QComboBox sizes;
    for (int size : {8, 12, 13, 20})
        sizes.addItem(QString::number(size));
    CPropertiesTabGroupElement size(0, SETTING_FONT_SIZE, &sizes, false);
    // 12.6 is rounded to the nearest whole size before the text lookup. 12 is in the list as well,
    // so cutting off the fraction would select the wrong row.
    size.ChangeSetting(SETTING_FONT_SIZE, 12.6f);
    EXPECT_EQ(sizes.currentText(), "13");
    // A size that is not in the list leaves the previous choice standing. The same holds for the
    // whole-number 7 further down.
    size.ChangeSetting(SETTING_FONT_SIZE, 50.0f);
    EXPECT_EQ(sizes.currentText(), "13");
    size.ChangeSetting(SETTING_FONT_SIZE, 20);
    EXPECT_EQ(sizes.currentText(), "20");
    size.ChangeSetting(SETTING_FONT_SIZE, 7);
    EXPECT_EQ(sizes.currentText(), "20");

    QComboBox faces;
    faces.addItems({"Arial", "Times New Roman"});
    CPropertiesTabGroupElement face(0, SETTING_FONT_FACE, &faces, false);
    CAtlString times("Times New Roman");
    face.ChangeSetting(SETTING_FONT_FACE, times);
    EXPECT_EQ(faces.currentIndex(), 1);
    // Face names match by exact case. "arial" does not find "Arial", so the box stays on row 1
    // instead of moving to row 0.
    CAtlString lower("arial");
    face.ChangeSetting(SETTING_FONT_FACE, lower);
    EXPECT_EQ(faces.currentIndex(), 1);

    QComboBox animations;
    animations.addItems({"None", "Fade In", "Spin"});
    animations.setCurrentIndex(2);
    CPropertiesTabGroupElement animation(0, SETTING_ANIMATION_TYPE, &animations, false);
    // An empty animation name means no animation and selects the first row, "None". Starting from
    // row 2 makes that move visible.
    CAtlString empty;
    animation.ChangeSetting(SETTING_ANIMATION_TYPE, empty);
    EXPECT_EQ(animations.currentIndex(), 0);
    CAtlString unknown("Bounce");
    animation.ChangeSetting(SETTING_ANIMATION_TYPE, unknown);
    // An unknown animation name clears the box to -1, unlike an unknown size or face, which keeps
    // the old row.
    EXPECT_EQ(animations.currentIndex(), -1);
}

TEST(PropertiesTabModelTest, StyleButtonsAnnounceTheirToggles)
{
    QWidget container;
    auto* bold = new QCheckBox(&container);
    // The element is given only the container, so the buttons are found by their object names.
    // Renaming one would cut it off from its setting.
    bold->setObjectName("BoldButton");
    auto* sub = new QCheckBox(&container);
    sub->setObjectName("SubscriptButton");
    QSignalSpy toggles(bold, SIGNAL(toggled(bool)));
    CPropertiesTabGroupElement styles(0, SETTING_FONT_BOLD | SETTING_FONT_SUBSCRIPT | SETTING_FONT_ITALIC,
                                      &container, false);
    // One call may carry several style bits, and each button whose bit is set takes the same
    // state.
    styles.ChangeSetting(SETTING_FONT_BOLD | SETTING_FONT_SUBSCRIPT, true);
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(sub->isChecked());
    // Style buttons are not silenced the way boxes and sliders are, so the toggle is announced.
    // Setting the same state again emits nothing, because Qt reports toggled only on a real
    // change.
    EXPECT_EQ(toggles.count(), 1);
    styles.ChangeSetting(SETTING_FONT_BOLD, true);
    EXPECT_EQ(toggles.count(), 1);
    styles.ChangeSetting(SETTING_FONT_ITALIC, true);  // no such button: nothing
    EXPECT_TRUE(bold->isChecked());
}

TEST(PropertiesTabModelTest, ABrushReachesTheFillKindButtonsAndTheMatchingFillEditorOnly)
{
    // Parent of the five editors. It is declared before the group and the tab, so it is destroyed
    // after them and the elements never outlive the widgets they point to.
    QWidget parent;
    auto* choice = new OVChoiceButtonsWidget(&parent);
    auto* solid = new OVSolidFillWidget(&parent);
    auto* gradient = new OVGradientFillWidget(&parent);
    auto* pattern = new OVPatternFillWidget(&parent);
    auto* image = new OVImageFillWidget(&parent);
    auto group = Group("Fill Effects");
    // SETTINGS_FILL covers all four fill kinds, so the choice buttons react to any of them, while
    // each editor's element carries the bit of its own kind alone.
    auto choiceElement = Element(SETTINGS_FILL, choice);
    auto solidElement = Element(SETTING_SOLID_FILL, solid);
    auto gradientElement = Element(SETTING_GRADIENT_FILL, gradient);
    auto patternElement = Element(SETTING_PATTERN_FILL, pattern);
    auto imageElement = Element(SETTING_IMAGE_FILL, image);
    for (auto* element : {&choiceElement, &solidElement, &gradientElement, &patternElement, &imageElement})
        group->AddGroupElement(*element);
    CPropertiesTab tab;
    tab.AddPropertyGroup(group);

    // These are copies taken before the push. Keeping the returned pointers instead would compare
    // each editor's brush with itself.
    const SDBrushConfigure solidBefore = *solid->getSolidFillBrush();
    const SDBrushConfigure patternBefore = *pattern->getPatternFillBrush();
    SDBrushConfigure brush;
    brush.m_eBrushType = SDBrushTypeLinearGradient;
    brush.m_LinearGradientBrush.m_Color1 = Color(0xFF112233);
    QSignalSpy kinds(choice, SIGNAL(choiceChanged(int)));
    // The gradient id matches two of the five elements, the choice buttons and the gradient
    // editor. The solid and pattern brushes must come through unchanged.
    tab.ChangeSetting(SETTING_GRADIENT_FILL, brush);
    // Shown with the buttons' signals blocked, like every pushed value.
    EXPECT_EQ(choice->fillEffectType(), static_cast<int>(SDBrushTypeLinearGradient));
    EXPECT_EQ(kinds.count(), 0);
    EXPECT_TRUE(*gradient->getGradientFillBrush() == brush);
    EXPECT_TRUE(*solid->getSolidFillBrush() == solidBefore);
    EXPECT_TRUE(*pattern->getPatternFillBrush() == patternBefore);
}

TEST(PropertiesTabModelTest, OnlyVisibleEditorsThatShowAnotherValueDifferFromTheTool)
{
    ToolObject* raw = nullptr;
    CComPtr<IAnnotation4Base> tool = MakeTool(raw);
    // Key 4 answers the transparency element and key 1 the outline colour element, as the changes
    // to these entries further down show.
    raw->longs[4] = 255;
    // The lowest byte is red. 0x00332211 is therefore red 0x11, green 0x22 and blue 0x33, the same
    // colour as QColor(0x11, 0x22, 0x33).
    raw->longs[1] = 0x00332211;

    QWidget window;
    auto* container = new QWidget(&window);
    auto* slider = new QSlider(container);
    slider->setRange(0, 5);
    auto* colour = new OVColorFillWidget(&window);
    // Hidden editors are left out of the comparison, so without this call every check would report
    // no difference.
    window.show();

    CPropertiesTabGroupElement transparency(0, SETTING_TRANSPARENCY, slider, true);
    // With the last constructor argument true, the element takes the parent of its editor as the
    // container view.
    EXPECT_EQ(transparency.GetContainerUIView(), container);
    // Position 0 stands for 255, the value the tool reports, so nothing differs. Position 1 stands
    // for 204 and does.
    slider->setValue(0);
    EXPECT_FALSE(transparency.DoSettingsDifferFromTool(tool));
    slider->setValue(1);
    EXPECT_TRUE(transparency.DoSettingsDifferFromTool(tool));
    // Only the parent is hidden and the slider still stands at 1. An editor counts as visible only
    // if its ancestors are visible too.
    container->hide();
    EXPECT_FALSE(transparency.DoSettingsDifferFromTool(tool));
    // Shown again first, so that the next result comes from the missing property and not from a
    // hidden editor.
    container->show();
    raw->longs.erase(4);  // a property the tool cannot report counts as equal
    EXPECT_FALSE(transparency.DoSettingsDifferFromTool(tool));

    // Colours compare red, green and blue only.
    CPropertiesTabGroupElement outline(0, SETTING_OUTLINE_COLOR, colour, false);
    colour->setColor(QColor(0x11, 0x22, 0x33));
    EXPECT_FALSE(outline.DoSettingsDifferFromTool(tool));
    // Only the top byte changes here, and the comparison has to ignore it.
    raw->longs[1] = 0x7F332211;
    EXPECT_FALSE(outline.DoSettingsDifferFromTool(tool));
    // A difference of one in a single channel is enough, because there is no tolerance.
    colour->setColor(QColor(0x11, 0x22, 0x34));
    EXPECT_TRUE(outline.DoSettingsDifferFromTool(tool));

    // The tab asks every group.
    auto group = Group("Line Style");
    auto element = Element(SETTING_OUTLINE_COLOR, colour);
    group->AddGroupElement(element);
    CPropertiesTab tab;
    tab.AddPropertyGroup(group);
    EXPECT_TRUE(tab.DoSettingsDifferFromTool(tool));
    colour->hide();
    EXPECT_FALSE(tab.DoSettingsDifferFromTool(tool));
}

TEST(PropertiesTabModelTest, FontEditorsCompareFaceSizeAndStylesWithTheToolsFont)
{
    ToolObject* raw = nullptr;
    CComPtr<IAnnotation4Base> tool = MakeTool(raw);
    raw->hasFont = true;
    // The face, the 12.0 and the first true correspond to the "Arial" row, the "12" row and the
    // checked bold button set up below.
    raw->font = CFontInfo(CAtlString("Arial"), 0, 12.0f, true, false, false, 0);

    QWidget window;
    auto* faces = new QComboBox(&window);
    faces->addItems({"Arial", "Times New Roman"});
    auto* sizes = new QComboBox(&window);
    // The first item added to an empty QComboBox becomes the current one, so both boxes start on
    // the tool's values without a call to select them.
    sizes->addItem("12");
    sizes->addItem("20");
    auto* styles = new QWidget(&window);
    auto* bold = new QCheckBox(styles);
    bold->setObjectName("BoldButton");
    bold->setChecked(true);
    window.show();

    CPropertiesTabGroupElement face(0, SETTING_FONT_FACE, faces, false);
    CPropertiesTabGroupElement size(0, SETTING_FONT_SIZE, sizes, false);
    // The mask names italic too, but the container holds no button for it. That bit must not be
    // reported as a difference.
    CPropertiesTabGroupElement style(0, SETTING_FONT_BOLD | SETTING_FONT_ITALIC, styles, false);
    EXPECT_FALSE(face.DoSettingsDifferFromTool(tool));
    EXPECT_FALSE(size.DoSettingsDifferFromTool(tool));
    EXPECT_FALSE(style.DoSettingsDifferFromTool(tool));
    faces->setCurrentIndex(1);
    sizes->setCurrentIndex(1);
    bold->setChecked(false);
    EXPECT_TRUE(face.DoSettingsDifferFromTool(tool));
    EXPECT_TRUE(size.DoSettingsDifferFromTool(tool));
    EXPECT_TRUE(style.DoSettingsDifferFromTool(tool));
    // The face box still shows Times New Roman, yet a tool whose font cannot be read counts as
    // equal.
    raw->hasFont = false;
    EXPECT_FALSE(face.DoSettingsDifferFromTool(tool));
}
