// The properties window: each edit reaches the tab model and then the
// application as one property change; animations are chosen and previewed
// and the page recorder is driven through Ruby texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "OVColorFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesForm.h"
#include "PropertiesNotifierTestSupport.h"
#include "PropertiesTab.h"
#include "PropertiesTabConfigurator.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabTypes.h"
#include "PropertiesTabView.h"

namespace {

// Records every property (a clone) and every Ruby text; a fake scripting
// host answers the animation lists.
class CRecordingNotifier : public CNullPropertiesNotifier
{
public:
    // Runs inside the code under test, so both checks apply to each notification in each test of
    // the fixture. A clone is stored because the reference belongs to the sender; the unique_ptr
    // owns that clone.
    void OnPropertyChanged(CAnnProp const& property, bool apply, boost::shared_ptr<CPropertiesTab> tab) override
    {
        EXPECT_TRUE(apply);
        EXPECT_TRUE(tab);
        properties.emplace_back(property.Clone());
        events.push_back("property " + std::to_string(property.GetPropertyID()));
    }
    // Goes into two lists: scripts holds the bare text, events puts it in sequence with the
    // properties.
    void OnRunRubyScript(char const* script) override
    {
        scripts.push_back(script);
        events.push_back(std::string("ruby ") + script);
    }
    void GetAvailableAnimations(CAtlArray<CAtlString>& names) override
    {
        for (const char* name : animations)
            names.Add(CAtlString(name));
    }
    // Only "Fly In" has options. For another name the array stays as it came, which is how a test
    // gets an animation without directions.
    void GetAvailableOptionsForAnimation(CAtlString animation, CAtlArray<CAtlString>& options) override
    {
        if (animation == CAtlString("Fly In")) {
            options.Add(CAtlString("From left"));
            options.Add(CAtlString("From right"));
        }
    }
    // Each call creates a new object and keeps no pointer to it, so the recorder does not delete
    // it.
    CAnnProp* PropertyForAnimation(CAtlString animation) override { return new CStringProp(65, animation); }
    CLongProp* PropertyForOption(CAtlString, CAtlString option) override
    {
        return new CLongProp(68, option == CAtlString("From right") ? 2 : 1);
    }
    void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab) override { known = tab; }

    // Null when nothing was recorded or when the newest property is of another class. The pointer
    // stays good while more properties arrive, since a growing vector moves the unique_ptrs and
    // not the objects, but properties.clear() ends it.
    template <typename P> P* last() { return properties.empty() ? nullptr : dynamic_cast<P*>(properties.back().get()); }

    // Plain pointers, not copies: the names must live as long as they are used here, as string
    // literals do.
    std::vector<const char*> animations;
    std::vector<std::unique_ptr<CAnnProp>> properties;
    std::vector<std::string> scripts;
    // One sequence for both kinds of call, so a test can check that a script comes after the
    // properties.
    std::vector<std::string> events;
    boost::shared_ptr<CPropertiesTab> known;
};

class PropertiesWindowTest : public ::testing::Test
{
protected:
    // The names are set and the static animation lists forgotten before the window exists, so that
    // a list from an earlier test is not shown again. The clearing at the end drops what the
    // start-up sent, and tests count from zero; scripts is not cleared.
    void build(std::vector<const char*> animations = {"Fade In", "Fly In"})
    {
        notifier->animations = animations;
        OVPropertiesTabWindow::forgetAnimationLists();
        view = new PropertiesTabView(&host);
        window.reset(new OVPropertiesTabWindow(&host));
        window->Setup(notifier);
        window->Initialize(view, true);
        form = window->form();
        notifier->properties.clear();
        notifier->events.clear();
    }
    // The tab shown and laid out for a page with nothing selected, where the
    // animation and recording groups both belong.
    void showForAPage()
    {
        CQtPropertiesTabConfigurator layout;
        boost::shared_ptr<CPropertiesTab> tab = window->propertiesTab();
        layout.SetPropertiesTab(tab);
        // Fixed sizes, so that the geometry checks start from a known width.
        host.resize(300, 600);
        view->resize(300, 600);
        host.show();
        layout.LayoutPropertiesTab(0x1ULL);
    }
    // window is null when a test ends before build(). The button's handler toggles, hence the
    // question whether a recording runs: called when idle, it would start one.
    void TearDown() override
    {
        // The recorder's state is one for the program: leave it idle.
        if (window && OVPropertiesTabWindow::isRecording())
            window->onPageRecordButton();
    }

    QWidget host;
    PropertiesTabView* view = nullptr;
    boost::shared_ptr<CRecordingNotifier> notifier{new CRecordingNotifier};
    // Declared after host and notifier, so it is destroyed before both. form is taken from it and
    // must not be used once it is gone.
    std::unique_ptr<OVPropertiesTabWindow> window;
    Ui_PropertiesDialog* form = nullptr;
};

} // namespace

TEST_F(PropertiesWindowTest, InitializeHandsTheFivePanelsToTheTabAndTheNotifier)
{
    build();
    ASSERT_TRUE(window->propertiesTab());
    EXPECT_EQ(notifier->known, window->propertiesTab());
    EXPECT_EQ(window->propertiesTab()->GetNumberOfPropertyGroups(), 5);
    EXPECT_EQ(window->propertiesTab()->GetUIView(), view);
    EXPECT_EQ(form->LineStartCapCombo->count(), 5);
    // The value to send is the item's data, not its index: index 2 carries 18.
    EXPECT_EQ(form->LineStartCapCombo->itemData(2).toInt(), 18);
    EXPECT_GT(form->FontFaceCombo->count(), 0);
    // The two names from build() plus one entry in front of them, at index 0, that stands for no
    // animation.
    EXPECT_EQ(form->typeCombo->count(), 3);
    EXPECT_FALSE(form->speedCombo->isEnabled());
}

TEST_F(PropertiesWindowTest, TheSliderSendsAlphaAndTheButtonsStopAtTheEnds)
{
    build();
    // Each step takes 51 from full alpha: position 2 gives 255 - 2 * 51 = 153 and position 5 gives
    // 0.
    const int alphas[] = {255, 204, 153, 102, 51, 0};
    for (int position = 0; position <= 5; ++position)
        EXPECT_EQ(OVPropertiesTabWindow::CalculateTransparencyValueFromPos(position), alphas[position]);
    form->TransparencyPicker->setValue(2);
    ASSERT_EQ(notifier->properties.size(), 1u);
    auto* alpha = notifier->last<CColorProp>();
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->GetPropertyID(), 4);
    EXPECT_EQ(alpha->GetValue(), 153u);

    // Moving from 2 to 0 sends a property of its own, so the list is emptied before the button is
    // tried at this end.
    form->TransparencyPicker->setValue(0);
    notifier->properties.clear();
    form->TransparencyDecrease->click();
    EXPECT_TRUE(notifier->properties.empty());
    form->TransparencyPicker->setValue(5);
    notifier->properties.clear();
    form->TransparencyIncrease->click();
    EXPECT_TRUE(notifier->properties.empty());
    // One step back from the end: position 4 gives 255 - 4 * 51 = 51.
    form->TransparencyDecrease->click();
    ASSERT_EQ(notifier->properties.size(), 1u);
    EXPECT_EQ(notifier->last<CColorProp>()->GetValue(), 51u);
}

TEST_F(PropertiesWindowTest, CapsAndDashesSendTheItemsDataAndSiblingEditorsFollow)
{
    build();
    // The signal is emitted by hand, as for a user's choice; setCurrentIndex() alone would not
    // emit activated().
    form->LineStartCapCombo->activated(2);
    auto* cap = notifier->last<CLineCapProp>();
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->GetPropertyID(), 19);
    EXPECT_EQ(static_cast<int>(cap->GetValue()), 18);
    form->LineStyleCombo->activated(2);
    auto* dash = notifier->last<CDashStyleProp>();
    ASSERT_TRUE(dash);
    EXPECT_EQ(static_cast<int>(dash->GetValue()), 2);

    // The colour reaches the tab first: its editor shows the new colour.
    form->ColorFillControl->colorChanged(QColor(0x10, 0x20, 0x30));
    auto* colour = notifier->last<CColorProp>();
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetPropertyID(), 1);
    // Red sits in the lowest byte: 0x10 + (0x20 << 8) + (0x30 << 16) = 0x00302010.
    EXPECT_EQ(colour->GetValue(), 0x00302010u);
    EXPECT_EQ(form->ColorFillControl->currentColor(), QColor(0x10, 0x20, 0x30));
}

TEST_F(PropertiesWindowTest, FontEditsSendOneFieldEach)
{
    build();
    // setEditText() has no effect on a combo box that is not editable.
    form->FontSizeCombo->setEditable(true);
    struct Case
    {
        const char* text;
        bool sent;
    };
    // A positive number is sent; empty text, a word and zero send nothing at all, not a size of 0.
    for (const Case& c : {Case{"12", true}, Case{"", false}, Case{"big", false}, Case{"0", false}}) {
        notifier->properties.clear();
        form->FontSizeCombo->setEditText(c.text);
        // The same index goes in for each case, so the differing results come from the edit text.
        window->onFontSizeChange(0);
        ASSERT_EQ(notifier->properties.size(), c.sent ? 1u : 0u) << c.text;
        if (c.sent) {
            const CFontInfo& font = notifier->last<CFontInfoProp>()->GetValue();
            EXPECT_EQ(font.m_dwValidFields, PROPTAB_FONT_SIZE);
            EXPECT_FLOAT_EQ(font.m_fSize, 12.0f);
        }
    }

    // With its signals blocked, Subscript gets checked without a notification, so the single
    // property counted below comes from Superscript.
    form->SubscriptButton->blockSignals(true);
    form->SubscriptButton->setChecked(true);
    form->SubscriptButton->blockSignals(false);
    notifier->properties.clear();
    form->SuperscriptButton->setChecked(true);
    ASSERT_EQ(notifier->properties.size(), 1u);
    const CFontInfo& on = notifier->last<CFontInfoProp>()->GetValue();
    EXPECT_EQ(on.m_dwValidFields, PROPTAB_FONT_SUB_SUPER);
    EXPECT_TRUE(on.m_bSuperscript);
    EXPECT_FALSE(on.m_bSubscript);
    // Subscript was checked before, and with superscript off the report falls back to it. The
    // earlier reference stays valid because the list is not cleared in between.
    form->SuperscriptButton->setChecked(false);
    const CFontInfo& off = notifier->last<CFontInfoProp>()->GetValue();
    EXPECT_FALSE(off.m_bSuperscript);
    EXPECT_TRUE(off.m_bSubscript);

    form->BoldButton->setChecked(true);
    const CFontInfo& bold = notifier->last<CFontInfoProp>()->GetValue();
    EXPECT_EQ(bold.m_dwValidFields, PROPTAB_FONT_BOLD);
    EXPECT_TRUE(bold.m_bBold);
}

TEST_F(PropertiesWindowTest, FillsAreReportedByKindAndAnUnknownKindNotAtAll)
{
    build();
    SDBrushConfigure none;
    none.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    window->onBrushChange(&none);
    auto* fill = notifier->last<CBrushProperties>();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetPropertyID(), 81);
    EXPECT_EQ(static_cast<int>(fill->GetValue().GetActiveBrushType()), 4);
    notifier->properties.clear();
    // A value the window has no fill for; like the null pointer after it, it must leave the list
    // empty.
    SDBrushConfigure odd;
    odd.m_eBrushType = static_cast<eSDBrushType>(7);
    window->onBrushChange(&odd);
    window->onBrushChange(nullptr);
    EXPECT_TRUE(notifier->properties.empty());

    // isVisibleTo() asks whether a control would show if the given ancestor did, so host itself
    // need not be shown.
    form->FillProperties->show();
    window->onFillChoiceChanged(3);
    EXPECT_TRUE(form->PatternFillControl->isVisibleTo(form->FillProperties));
    EXPECT_FALSE(form->SolidFillControl->isVisibleTo(form->FillProperties));
    window->onFillChoiceChanged(4);
    EXPECT_TRUE(form->SolidFillControl->isVisibleTo(form->FillProperties));
    EXPECT_FALSE(form->PatternFillControl->isVisibleTo(form->FillProperties));
}

TEST_F(PropertiesWindowTest, ChoosingAnAnimationSendsItsSettingsAndOnePreview)
{
    build();
    form->typeCombo->setCurrentIndex(2);
    form->typeCombo->activated(2);
    // The settings go out first and the single preview last, so the preview can play with the new
    // values. The option's own id, 68, is not in this list although "Fly In" has two options.
    const std::vector<std::string> expected = {
        "property 65", "property 70", "property 69", "property 67",
        "ruby Document.current.selected_annotations.each do |a| a.demo_animation end"};
    EXPECT_EQ(notifier->events, expected);
    EXPECT_TRUE(form->speedCombo->isEnabled());
    EXPECT_TRUE(form->directionCombo->isEnabled());
    EXPECT_EQ(form->directionCombo->count(), 2);

    notifier->events.clear();
    // No setCurrentIndex() this time: the outcome follows the index carried by the signal, here
    // "Fade In".
    form->typeCombo->activated(1);  // no options
    EXPECT_FALSE(form->directionCombo->isEnabled());
    EXPECT_EQ(form->directionCombo->itemText(0), "-");

    notifier->events.clear();
    // Taking the animation away sends just the animation property: no settings and no preview.
    form->typeCombo->activated(0);
    EXPECT_EQ(notifier->events, (std::vector<std::string>{"property 65"}));
    EXPECT_FALSE(form->speedCombo->isEnabled());

    // Speed previews; occurs and repeats never do.
    notifier->events.clear();
    // Two events: the property and its preview. The value is again not the index, as index 0 sends
    // 2.
    form->speedCombo->activated(0);
    ASSERT_EQ(notifier->events.size(), 2u);
    EXPECT_EQ(dynamic_cast<CLongProp*>(notifier->properties.back().get())->GetValue(), 2);
    notifier->events.clear();
    form->repeatsCombo->activated(6);
    form->occursCombo->activated(1);
    EXPECT_EQ(notifier->events, (std::vector<std::string>{"property 70", "property 69"}));
    EXPECT_EQ(dynamic_cast<CLongProp*>(notifier->properties.back().get())->GetValue(), 1);
}

TEST_F(PropertiesWindowTest, AnEmptyAnimationListIsAskedAgainAtTheNextChoice)
{
    // The braces pass an empty vector, not the default argument, so only the entry for no
    // animation is there.
    build({});
    EXPECT_EQ(form->typeCombo->count(), 1);
    notifier->animations = {"Spin"};
    // Even choosing index 0 makes the window ask again while its list is empty; the new name then
    // lands at index 1.
    form->typeCombo->activated(0);
    EXPECT_EQ(form->typeCombo->count(), 2);
    EXPECT_EQ(form->typeCombo->itemText(1), "Spin");
}

TEST_F(PropertiesWindowTest, TheRecorderAlternatesStartAndStop)
{
    build();
    // Three clicks give start, stop, start, so a recording is running when the play button is
    // pressed.
    for (int i = 0; i < 3; ++i)
        form->recordButton->click();
    form->playButton->click();
    EXPECT_EQ(notifier->scripts, (std::vector<std::string>{"Recorder.start_recording", "Recorder.stop_recording",
                                                           "Recorder.start_recording", "Recorder.play_recording"}));
    // Playing sends no stop and leaves the label as it was; TearDown() ends the recording.
    EXPECT_EQ(form->recordButton->text(), "Stop Recording");
}

TEST_F(PropertiesWindowTest, TheAnimationAndRecordingGroupsShowTheirControls)
{
    build();
    showForAPage();
    // isVisible() needs each ancestor shown too, hence showForAPage() first. Choosing a group by
    // its title hides the controls of the other.
    view->setSelectedPropertyGroup("Page Recording");
    EXPECT_TRUE(form->recordButton->isVisible());
    EXPECT_TRUE(form->playButton->isVisible());
    EXPECT_FALSE(form->typeCombo->isVisible());
    view->setSelectedPropertyGroup("Object Animation");
    EXPECT_TRUE(form->typeCombo->isVisible());
    EXPECT_FALSE(form->recordButton->isVisible());
}

// The record button's label shows whole, whichever of its two texts it
// carries; the play button keeps clear of it inside the group.
TEST_F(PropertiesWindowTest, TheRecordButtonIsWideEnoughForItsLabel)
{
    build();
    showForAPage();
    view->setSelectedPropertyGroup("Page Recording");
    QPushButton* record = form->recordButton;
    ASSERT_TRUE(record->isVisible());
    // The click at the end of each round brings up the text of the next one. Two rounds mean two
    // clicks, which also return the recorder to idle.
    for (const char* text : {"Start Recording", "Stop Recording"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(record->text(), text);
        // initFrom() copies the widget's state and rectangle but not the label, which is set
        // separately.
        QStyleOptionButton option;
        option.initFrom(record);
        option.text = record->text();
        // The label's room: the button less the margins its style draws.
        const QRect label = record->style()->subElementRect(QStyle::SE_PushButtonContents, &option, record);
        EXPECT_GE(label.width(), record->fontMetrics().horizontalAdvance(record->text()));
        EXPECT_GE(record->width(), record->sizeHint().width());
        // right() is the last pixel inside, left + width - 1, so in a box 200 wide it may be 199
        // at most.
        EXPECT_LE(record->geometry().right(), form->PageRecordingBox->width() - 1);
        EXPECT_LT(record->geometry().right(), form->playButton->geometry().left());
        record->click();
    }
}
