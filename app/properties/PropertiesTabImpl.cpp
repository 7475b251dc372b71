/*
 * Drives the properties dialog: it fills the controls, describes five groups of widgets to a tab
 * model, and turns user edits into property changes. An edit typically runs from a widget signal
 * to a handler, which first stores the value in the tab model and then hands a short-lived
 * property object to the change notifier. Setup and Initialize may come in either order, and
 * whichever finds both the notifier and the tab present connects them. Recording and previews take
 * another path, as Ruby scripts passed to the notifier. The recording flag and the animation-list
 * flag are shared by all windows in the process, while the preview suppression flag belongs to one
 * window.
 */
#include "PropertiesTabImpl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSlider>

#include <memory>
#include <vector>

#include "AnnProp.h"
#include "BrushProperties.h"
#include "ConvertUtils.h"
#include "FontInfoProp.h"
#include "GuiDrawing.h"
#include "GuiSizes.h"
#include "IOrvelResourceManager.h"
#include "IPropertiesChangeNotifier.h"
#include "OVChoiceButtonsWidget.h"
#include "OVColorFillWidget.h"
#include "OVEyedropper.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVPropertyWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesForm.h"
#include "PropertiesTab.h"
#include "PropertiesTabFactory.h"
#include "PropertiesTabTypes.h"
#include "PropertiesTabView.h"
#include "ResourceManagerFactory.h"

namespace {

// The tab view shows a group through a panel of its own kind; the form's
// animation and recording groups are plain boxes, so each gets one.
PropertiesTabItemView* PanelFor(QGroupBox* box)
{
    // A box that already sits in a panel keeps it, so a repeated call does not wrap it twice.
    if (auto* panel = qobject_cast<PropertiesTabItemView*>(box->parentWidget()))
        return panel;
    auto* panel = new PropertiesTabItemView(box->parentWidget());
    panel->setObjectName(box->objectName() + QLatin1String("Panel"));
    // The panel has to take over the box's geometry before the box is moved; afterwards the box
    // would only report its place inside the panel.
    panel->setGeometry(box->geometry());
    box->setParent(panel);
    box->move(0, 0);
    // Qt hides a widget when its parent changes, so without this call the panel would appear
    // empty.
    box->show();
    return panel;
}

bool g_recording = false;
bool g_animationListsFilled = false;

// The script passes no animation settings and works on the selected objects, so changed properties
// must have been sent to the notifier before it runs.
const char kPreviewScript[] = "Document.current.selected_annotations.each do |a| a.demo_animation end";

// The combos show translated names, while option lookups go by the untranslated ones. Without a
// resource manager the shown text is used as it is.
CAtlString UnTranslated(const QString& text)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    CAtlString shown = ConvertQStringToCAtlString(text);
    return resources ? resources->GetUnTranslatedString(shown) : shown;
}

// Maps the rows of occursCombo: row 0 (object clicked) gives 0 and row 1 (page entered) gives 1.
// Other indexes, including Qt's -1 for no selection, give -1.
int OccursValue(int index)
{
    return index == 0 ? 0 : index == 1 ? 1 : -1;
}

// The table follows the row order of repeatsCombo, so both must be changed together. Negative
// values are the open-ended choices: row 1 (until clicked) gives -2 and row 2 (forever) gives -1.
// Later rows are plain counts, for example row 5 gives 5 and row 6 gives 10. An index outside 0 to
// 6 counts as no repeat.
int RepeatsValue(int index)
{
    static const int values[] = {0, -2, -1, 1, 2, 5, 10};
    return index >= 0 && index <= 6 ? values[index] : 0;
}

} // namespace

// V is deduced from the argument, so the type a caller passes is the type ChangeSetting receives.
// This is why callers cast to int or keep an unsigned long on purpose. Before Initialize has built
// the tab the call does nothing.
template <typename V> void OVPropertiesTabWindow::changeSetting(unsigned long long id, V value)
{
    if (m_tab)
        m_tab->ChangeSetting(id, value);
}

// Callers pass a property that lives on their stack or in a unique_ptr, so the reference is valid
// only for the duration of this call. Without a notifier the change is dropped here, though the
// tab model may already hold it.
void OVPropertiesTabWindow::notify(CAnnProp const& property)
{
    if (m_notifier)
        m_notifier->OnPropertyChanged(property, true, m_tab);
}

void OVPropertiesTabWindow::runScript(char const* script)
{
    if (m_notifier)
        m_notifier->OnRunRubyScript(script);
}

OVPropertiesTabWindow::OVPropertiesTabWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint)
    , m_form(new Ui_PropertiesDialog)
{
    // The form's widget pointers are used by everything that follows, so setupUi has to come
    // first.
    m_form->setupUi(this);
    setSizeGripEnabled(false);
    m_eyedropper = new OVEyedropper(this);
}

OVPropertiesTabWindow::~OVPropertiesTabWindow()
{
    // The window lets go of its share of the tab model before the form is deleted, because the
    // model was built from groups that refer to the form's widgets.
    m_tab.reset();
    delete m_form;
}

// Only clears the flag. The lists are read again the next time initializeObjectAnimationCombos
// runs, at the latest when the user next picks an animation type.
void OVPropertiesTabWindow::forgetAnimationLists()
{
    g_animationListsFilled = false;
}

bool OVPropertiesTabWindow::isRecording()
{
    return g_recording;
}

// Before Initialize there is no tab yet, so the notifier is only stored and given to the image
// editor; Initialize then does the rest. When the tab and its view exist already, they are
// connected to the new notifier here.
void OVPropertiesTabWindow::Setup(boost::shared_ptr<IPropertiesChangeNotifier> notifier)
{
    m_notifier = notifier;
    // The image editor gets a bare pointer and no share of ownership, so it relies on m_notifier
    // keeping the object alive.
    if (m_form->ImageFillControl)
        m_form->ImageFillControl->setChangeNotifier(m_notifier.get());
    if (auto* view = qobject_cast<PropertiesTabView*>(m_tabView.data())) {
        if (m_tab) {
            view->SetChangeNotifier(m_notifier);
            if (m_notifier)
                m_notifier->SetPropertiesTab(m_tab);
        }
    }
}

// The order matters: the two boxes need their panels before the groups are described, because the
// panels serve as the groups' main views. The tab is built last, from the finished descriptions. A
// null view is accepted, and the steps on the view itself are then skipped.
void OVPropertiesTabWindow::Initialize(PropertiesTabView* view, bool withAnimationGroups)
{
    m_tabView = view;
    if (view)
        view->Setup(tr("Save Tool Properties"));
    PropertiesTabItemView* animationPanel = PanelFor(m_form->ObjectAnimationBox);
    PropertiesTabItemView* recordingPanel = PanelFor(m_form->PageRecordingBox);
    m_form->fitRecordButton();
    for (QWidget* panel : std::initializer_list<QWidget*>{m_form->LineProperties, m_form->FillProperties,
                                                          m_form->TextStyle, animationPanel, recordingPanel})
        panel->hide();
    if (QLayout* layout = m_form->LineThicknessPicker->layout()) {
        layout->setSpacing(0);
        layout->setContentsMargins(2, 2, 2, 2);
    }
    fillDashStyleComboBox(m_form->LineStyleCombo);
    fillLineCapComboBox(m_form->LineStartCapCombo, true);
    fillLineCapComboBox(m_form->LineEndCapCombo, false);
    ConvertUtils::addFontAndSizeToCombos(m_form->FontFaceCombo, m_form->FontSizeCombo);
    initializeObjectAnimationCombos();
    // Qt keeps duplicate connections, so running this twice on one window would make each handler
    // run twice per edit.
    setupSignalSlotConnections();

    std::vector<boost::shared_ptr<PropertiesTabGroupMetadata>> groups;
    // Collects one group description. The flag next to each widget is passed through to the group;
    // it is false for exactly the five fill widgets that onFillChoiceChanged can hide.
    auto describe = [&](const QString& title, QWidget* main, enPROPTABITEM kind,
                        std::initializer_list<std::pair<QWidget*, bool>> elements) {
        boost::shared_ptr<PropertiesTabGroupMetadata> group(new PropertiesTabGroupMetadata);
        group->setTitle(ConvertQStringToCAtlString(title));
        group->setMainView(main);
        group->setGroupType(kind);
        for (const auto& element : elements)
            group->addGroupElement(element.first, nullptr, element.second);
        groups.push_back(group);
    };
    Ui_PropertiesDialog& f = *m_form;
    describe(tr("Fill Effects"), f.FillProperties, PROPTABITEM_FILL_EFFECTS,
             {{f.TransparencyPicker, true}, {f.FillEffectChoiceControl, false}, {f.SolidFillControl, false},
              {f.GradientFillControl, false}, {f.PatternFillControl, false}, {f.ImageFillControl, false}});
    describe(tr("Line Style"), f.LineProperties, PROPTABITEM_LINE_STYLE,
             {{f.ColorFillControl, true}, {f.LineThicknessPicker, true}, {f.LineStyleCombo, true},
              {f.LineStartCapCombo, true}, {f.LineEndCapCombo, true}});
    describe(tr("Text Style"), f.TextStyle, PROPTABITEM_TEXT_STYLE,
             {{f.FontFaceCombo, true}, {f.FontSizeCombo, true}, {f.FontStyleButtons, true}});
    describe(tr("Object Animation"), animationPanel, PROPTABITEM_OBJECT_ANIMATION, {});
    describe(tr("Page Recording"), recordingPanel, PROPTABITEM_PAGE_RECORDING, {});
    m_tab = CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(view, groups, withAnimationGroups);
    if (m_notifier) {
        // A notifier stored by an earlier Setup call had no tab to receive, so it gets the tab
        // now.
        m_notifier->SetPropertiesTab(m_tab);
        if (view)
            view->SetChangeNotifier(m_notifier);
    }
}

// Callers name a group by kind, but the model and the view both select by title, so the title is
// looked up first. The first group of that kind wins; if there is none, the selection stays as it
// was.
void OVPropertiesTabWindow::showPropertyGroup(enPROPTABITEM kind)
{
    auto* view = qobject_cast<PropertiesTabView*>(m_tabView.data());
    if (!m_tab || !view)
        return;
    CAtlArray<boost::shared_ptr<CPropertiesTabGroup>> groups;
    m_tab->GetPropertyGroups(groups);
    for (size_t i = 0; i < groups.GetCount(); ++i) {
        if (groups[i]->GetItemType() != kind)
            continue;
        CAtlString title = groups[i]->GetTitle();
        m_tab->SetSelectedPropertyGroup(title);
        // A group the tab does not show now is not selected there.
        view->setSelectedPropertyGroup(ConvertCAtlStringToQString(title));
        return;
    }
}

// The signals differ in when they fire. QComboBox::activated comes only from a user's choice, so
// filling a combo or calling setCurrentIndex does not reach the handlers. QSlider::valueChanged
// and QPushButton::toggled also fire when code changes the value, so setting these controls from
// code sends a property change.
void OVPropertiesTabWindow::setupSignalSlotConnections()
{
    Ui_PropertiesDialog& f = *m_form;
    connect(f.ColorFillControl, &OVColorFillWidget::colorChanged, this, &OVPropertiesTabWindow::onOutlineColorChange);
    connect(f.LineThicknessPicker, &OVPropertyWidget::propertyValueChanged, this,
            &OVPropertiesTabWindow::onLineThicknessChange);
    connect(f.LineStyleCombo, QOverload<int>::of(&QComboBox::activated), this, &OVPropertiesTabWindow::onLineStyleChange);
    connect(f.LineStartCapCombo, QOverload<int>::of(&QComboBox::activated), this,
            &OVPropertiesTabWindow::onLineStartCapChange);
    connect(f.LineEndCapCombo, QOverload<int>::of(&QComboBox::activated), this,
            &OVPropertiesTabWindow::onLineEndCapChange);
    connect(f.SolidFillControl, &OVSolidFillWidget::brushChanged, this, &OVPropertiesTabWindow::onBrushChange);
    connect(f.GradientFillControl, &OVGradientFillWidget::brushChanged, this, &OVPropertiesTabWindow::onBrushChange);
    connect(f.PatternFillControl, &OVPatternFillWidget::brushChanged, this, &OVPropertiesTabWindow::onBrushChange);
    connect(f.ImageFillControl, &OVImageFillWidget::brushChanged, this, &OVPropertiesTabWindow::onBrushChange);
    connect(f.FillEffectChoiceControl, &OVChoiceButtonsWidget::choiceChanged, this,
            &OVPropertiesTabWindow::onFillChoiceChanged);
    connect(f.TransparencyDecrease, &QPushButton::clicked, this, &OVPropertiesTabWindow::onTransparencyDecrease);
    connect(f.TransparencyIncrease, &QPushButton::clicked, this, &OVPropertiesTabWindow::onTransparencyIncrease);
    connect(f.TransparencyPicker, &QSlider::valueChanged, this, &OVPropertiesTabWindow::onTransparencyChange);
    connect(f.FontFaceCombo, QOverload<int>::of(&QComboBox::activated), this, &OVPropertiesTabWindow::onFontFaceChange);
    connect(f.FontSizeCombo, QOverload<int>::of(&QComboBox::activated), this, &OVPropertiesTabWindow::onFontSizeChange);
    connect(f.BoldButton, &QPushButton::toggled, this, &OVPropertiesTabWindow::onFontBoldChange);
    connect(f.ItalicButton, &QPushButton::toggled, this, &OVPropertiesTabWindow::onFontItalicChange);
    connect(f.UnderlineButton, &QPushButton::toggled, this, &OVPropertiesTabWindow::onFontUnderlineChange);
    connect(f.SubscriptButton, &QPushButton::toggled, this, &OVPropertiesTabWindow::onFontSubscriptChange);
    connect(f.SuperscriptButton, &QPushButton::toggled, this, &OVPropertiesTabWindow::onFontSuperscriptChange);
    connect(f.recordButton, &QPushButton::clicked, this, &OVPropertiesTabWindow::onPageRecordButton);
    connect(f.playButton, &QPushButton::clicked, this, &OVPropertiesTabWindow::onPagePlayButton);
    connect(f.typeCombo, QOverload<int>::of(&QComboBox::activated), this, &OVPropertiesTabWindow::onAnimationTypeChange);
    connect(f.directionCombo, QOverload<int>::of(&QComboBox::activated), this,
            &OVPropertiesTabWindow::onAnimationOptionsChange);
    connect(f.speedCombo, QOverload<int>::of(&QComboBox::activated), this,
            &OVPropertiesTabWindow::onAnimationSpeedChange);
    connect(f.occursCombo, QOverload<int>::of(&QComboBox::activated), this,
            &OVPropertiesTabWindow::onAnimationOccursChange);
    connect(f.repeatsCombo, QOverload<int>::of(&QComboBox::activated), this,
            &OVPropertiesTabWindow::onAnimationRepeatsChange);
}

void OVPropertiesTabWindow::fillLineCapComboBox(QComboBox* box, bool isStart)
{
    box->setIconSize(QSize(75, 20));
    for (int i = 0; i < GuiSizes::numberOfLineCaps(); ++i) {
        // The cap value is stored as item data because the row number need not equal the enum
        // value. The cap handlers must therefore read itemData and not use the index.
        const eSDLineCap cap = ConvertUtils::indexToLineCap(i);
        box->insertItem(i, QIcon(GuiDrawing::renderLineCap(QSize(75, 20), cap, isStart)), QString(),
                        QVariant(static_cast<int>(cap)));
    }
}

void OVPropertiesTabWindow::fillDashStyleComboBox(QComboBox* box)
{
    box->setIconSize(QSize(75, 20));
    // Here the row number is itself the dash style value, and it is stored as item data so that
    // onLineStyleChange can read it the same way as the caps.
    for (int i = 0; i < GuiSizes::numberOfLineStyles(); ++i)
        box->insertItem(i, QIcon(GuiDrawing::renderLineStyleItem(10, 0, QSize(75, 20), static_cast<eSDDashStyle>(i))),
                        QString(), QVariant(i));
}

// Turns slider positions 0 to 5 into alpha 255 to 0, in steps of 51. Position 1 gives 4 / 5.0 *
// 255 = 204 and position 5 gives 0. The divisor must stay a floating-point number: with integer
// division, positions 1 to 5 would all give 0.
int OVPropertiesTabWindow::CalculateTransparencyValueFromPos(int position)
{
    return static_cast<int>((5 - position) / 5.0 * 255);
}

// The same value goes out in two types: int for the tab setting and long for the property.
void OVPropertiesTabWindow::reportLong(unsigned long long setting, int property, long value)
{
    changeSetting(setting, static_cast<int>(value));
    CLongProp prop(property, value);
    notify(prop);
}

void OVPropertiesTabWindow::onOutlineColorChange(QColor color)
{
    const unsigned long rgb = ConvertUtils::convertQColorToRGB(color);
    changeSetting(SETTING_OUTLINE_COLOR, rgb);
    CColorProp prop(1, static_cast<ULONG>(rgb));
    notify(prop);
}

void OVPropertiesTabWindow::onLineThicknessChange(int thickness)
{
    reportLong(SETTING_LINE_THICKNESS, 3, thickness);
}

// Runs for drags as well as for the two step buttons, since both change the slider. The alpha
// travels in a CColorProp, not in a CLongProp like the other numeric values.
void OVPropertiesTabWindow::onTransparencyChange(int value)
{
    const int alpha = CalculateTransparencyValueFromPos(value);
    changeSetting(SETTING_TRANSPARENCY, alpha);
    CColorProp prop(4, static_cast<ULONG>(alpha));
    notify(prop);
}

// Only moves the slider. Its valueChanged signal then runs onTransparencyChange, which reports the
// change, so reporting it here too would send it twice. At the minimum nothing happens.
void OVPropertiesTabWindow::onTransparencyDecrease()
{
    QSlider* slider = m_form->TransparencyPicker;
    if (slider->value() > slider->minimum())
        slider->setValue(slider->value() - 1);
}

void OVPropertiesTabWindow::onTransparencyIncrease()
{
    QSlider* slider = m_form->TransparencyPicker;
    if (slider->value() < slider->maximum())
        slider->setValue(slider->value() + 1);
}

void OVPropertiesTabWindow::onLineStartCapChange(int index)
{
    const int cap = m_form->LineStartCapCombo->itemData(index, Qt::UserRole).toInt();
    changeSetting(SETTING_LINE_START_CAP, cap);
    CLineCapProp prop(19, static_cast<eSDLineCap>(cap));
    notify(prop);
}

void OVPropertiesTabWindow::onLineEndCapChange(int index)
{
    const int cap = m_form->LineEndCapCombo->itemData(index, Qt::UserRole).toInt();
    changeSetting(SETTING_LINE_END_CAP, cap);
    CLineCapProp prop(20, static_cast<eSDLineCap>(cap));
    notify(prop);
}

void OVPropertiesTabWindow::onLineStyleChange(int index)
{
    const int style = m_form->LineStyleCombo->itemData(index, Qt::UserRole).toInt();
    changeSetting(SETTING_LINE_STYLE, style);
    CDashStyleProp prop(21, static_cast<eSDDashStyle>(style));
    notify(prop);
}

// The tab setting keeps just the one flag, while the property carries a whole CFontInfo whose mask
// says which part of it counts.
void OVPropertiesTabWindow::reportFont(unsigned long long setting, const CFontInfo& font, bool flag)
{
    changeSetting(setting, flag);
    CFontInfoProp prop(28, font);
    notify(prop);
}

namespace {

// Makes a font change that touches only the fields in the mask, so that the face, size or style a
// selection already has is not overwritten by defaults. The mask must be assigned after
// ResetValidFields, which would otherwise replace it.
CFontInfo OnlyField(DWORD mask)
{
    CFontInfo font;
    font.ResetValidFields(true);
    font.m_dwValidFields = mask;
    return font;
}

} // namespace

void OVPropertiesTabWindow::onFontFaceChange(int)
{
    CFontInfo font = OnlyField(PROPTAB_FONT_FACE);
    font.m_strFace = ConvertQStringToCAtlString(m_form->FontFaceCombo->currentText());
    CAtlString face = font.m_strFace;
    changeSetting(SETTING_FONT_FACE, face);
    CFontInfoProp prop(28, font);
    notify(prop);
}

// Reads the combo's text, not the index. Text that is not a whole positive number, such as "12.5",
// "0" or an empty string, is ignored and nothing is changed.
void OVPropertiesTabWindow::onFontSizeChange(int)
{
    bool ok = false;
    const int points = m_form->FontSizeCombo->currentText().toInt(&ok, 10);
    if (!ok || points <= 0)
        return;
    CFontInfo font = OnlyField(PROPTAB_FONT_SIZE);
    font.m_fSize = static_cast<float>(points);
    changeSetting(SETTING_FONT_SIZE, points);
    CFontInfoProp prop(28, font);
    notify(prop);
}

void OVPropertiesTabWindow::onFontBoldChange(bool bBold)
{
    CFontInfo font = OnlyField(PROPTAB_FONT_BOLD);
    font.m_bBold = bBold;
    reportFont(SETTING_FONT_BOLD, font, bBold);
}

void OVPropertiesTabWindow::onFontItalicChange(bool bItalic)
{
    CFontInfo font = OnlyField(PROPTAB_FONT_ITALIC);
    font.m_bItalic = bItalic;
    reportFont(SETTING_FONT_ITALIC, font, bItalic);
}

void OVPropertiesTabWindow::onFontUnderlineChange(bool bUnderline)
{
    CFontInfo font = OnlyField(PROPTAB_FONT_UNDERLINE);
    font.m_bUnderline = bUnderline;
    reportFont(SETTING_FONT_UNDERLINE, font, bUnderline);
}

// Superscript and subscript share one mask field, so both flags are always written together and
// both need a proper value. Switching superscript on clears subscript; switching it off keeps
// whatever the Subscript button shows.
void OVPropertiesTabWindow::onFontSuperscriptChange(bool bSuperscript)
{
    CFontInfo font = OnlyField(PROPTAB_FONT_SUB_SUPER);
    font.m_bSuperscript = bSuperscript;
    font.m_bSubscript = bSuperscript ? false : m_form->SubscriptButton->isChecked();
    reportFont(SETTING_FONT_SUPERSCRIPT, font, bSuperscript);
}

void OVPropertiesTabWindow::onFontSubscriptChange(bool bSubscript)
{
    CFontInfo font = OnlyField(PROPTAB_FONT_SUB_SUPER);
    font.m_bSubscript = bSubscript;
    // If this button is released after Superscript was pressed, the other button still reads as
    // checked, so the change sent from here keeps superscript on instead of clearing it.
    font.m_bSuperscript = bSubscript ? false : m_form->SuperscriptButton->isChecked();
    reportFont(SETTING_FONT_SUBSCRIPT, font, bSubscript);
}

// Shared by the four fill editors. The brush's own active type, not the sending widget, decides
// which setting is written. The brush still belongs to the caller and is not freed here.
void OVPropertiesTabWindow::onBrushChange(SDBrushConfigure* pBrush)
{
    if (!pBrush)
        return;
    unsigned long long setting = 0;
    switch (static_cast<int>(pBrush->GetActiveBrushType())) {
    case 0: setting = SETTING_SOLID_FILL; break;
    case 1: setting = SETTING_IMAGE_FILL; break;
    case 2: setting = SETTING_GRADIENT_FILL; break;
    case 3: setting = SETTING_PATTERN_FILL; break;
    // Type 4 shares the solid setting with type 0, just as onFillChoiceChanged shows the solid
    // editor for both.
    case 4: setting = SETTING_SOLID_FILL; break;
    default: return;
    }
    // Unlike the other handlers, this one needs both the notifier and the tab; with either
    // missing, neither is updated.
    if (!m_notifier || !m_tab)
        return;
    changeSetting(setting, *pBrush);
    CBrushProperties prop(81, *pBrush);
    notify(prop);
}

// Shows the one editor that fits the fill type. A negative type hides all four editors and the
// chooser too, and returns without a new layout. An unknown type of 5 or more leaves the visible
// editor alone.
void OVPropertiesTabWindow::onFillChoiceChanged(int nType)
{
    Ui_PropertiesDialog& f = *m_form;
    if (nType < 0) {
        for (QWidget* editor : std::initializer_list<QWidget*>{f.SolidFillControl, f.GradientFillControl,
                                                               f.PatternFillControl, f.ImageFillControl,
                                                               f.FillEffectChoiceControl})
            editor->hide();
        return;
    }
    // The others are hidden before the chosen one is shown, so two editors are not visible at the
    // same time.
    auto only = [&](QWidget* shown) {
        for (QWidget* editor : std::initializer_list<QWidget*>{f.SolidFillControl, f.GradientFillControl,
                                                               f.PatternFillControl, f.ImageFillControl})
            if (editor != shown)
                editor->hide();
        shown->show();
    };
    switch (nType) {
    case 0:
    case 4: only(f.SolidFillControl); break;
    case 1: only(f.ImageFillControl); break;
    case 2: only(f.GradientFillControl); break;
    case 3: only(f.PatternFillControl); break;
    default: break;
    }
    // The view arranges the group by what is visible, so this has to follow the hide and show
    // calls.
    if (auto* view = qobject_cast<PropertiesTabView*>(m_tabView.data()))
        view->doLayout();
}

void OVPropertiesTabWindow::initializeObjectAnimationCombos()
{
    if (g_animationListsFilled)
        return;
    QStringList names;
    if (m_notifier) {
        CAtlArray<CAtlString> animations;
        m_notifier->GetAvailableAnimations(animations);
        for (size_t i = 0; i < animations.GetCount(); ++i)
            names << QObject::tr(ConvertCAtlStringToQString(animations[i]).toUtf8().constData());
        // The flag is set only once real names have arrived. A call made before there is a
        // notifier fills in just "None", and a later call tries again.
        if (animations.GetCount() > 0)
            g_animationListsFilled = true;
    }
    Ui_PropertiesDialog& f = *m_form;
    f.typeCombo->clear();
    // "None" must stay the first row, because onAnimationTypeChange treats index 0 as no
    // animation. The animation names start at row 1.
    f.typeCombo->addItem(tr("None"), QVariant());
    f.typeCombo->addItems(names);
    f.speedCombo->clear();
    f.speedCombo->addItems({tr("Slow"), tr("Normal"), tr("Fast")});
    f.occursCombo->clear();
    f.occursCombo->addItems({tr("When the object is clicked"), tr("When the page is entered")});
    f.repeatsCombo->clear();
    f.repeatsCombo->addItems({tr("None"), tr("Until the object is clicked"), tr("Forever"), tr("Once"), tr("Twice"),
                              tr("Five Times"), tr("Ten Times")});
    // Speed, occurrence and repeats mean nothing without an animation, so they stay disabled until
    // onAnimationTypeChange gets a row other than 0.
    f.speedCombo->setEnabled(false);
    f.occursCombo->setEnabled(false);
    f.repeatsCombo->setEnabled(false);
}

void OVPropertiesTabWindow::runPreview()
{
    runScript(kPreviewScript);
}

// Row 0 disables the three detail combos, sends "None" and stops without a preview. Any other row
// reloads the directions, sends the type, resets repeats, occurrence and speed to their defaults,
// and then plays one preview with all of these in place.
void OVPropertiesTabWindow::onAnimationTypeChange(int index)
{
    initializeObjectAnimationCombos();
    Ui_PropertiesDialog& f = *m_form;
    auto sendAnimation = [&](const QString& text) {
        CAtlString name = ConvertQStringToCAtlString(text);
        // The notifier hands over a newly owned property, which the unique_ptr frees after use. If
        // it returns null, only the tab setting changes.
        std::unique_ptr<CAnnProp> prop(m_notifier ? m_notifier->PropertyForAnimation(name) : nullptr);
        changeSetting(SETTING_ANIMATION_TYPE, name);
        if (prop)
            notify(*prop);
    };
    if (index == 0) {
        f.speedCombo->setEnabled(false);
        f.occursCombo->setEnabled(false);
        f.repeatsCombo->setEnabled(false);
        sendAnimation(f.typeCombo->itemText(0));
        return;
    }
    const QString shown = f.typeCombo->itemText(index);
    CAtlArray<CAtlString> options;
    if (m_notifier)
        m_notifier->GetAvailableOptionsForAnimation(UnTranslated(shown), options);
    f.directionCombo->clear();
    if (options.GetCount() > 0) {
        for (size_t i = 0; i < options.GetCount(); ++i)
            f.directionCombo->addItem(QObject::tr(ConvertCAtlStringToQString(options[i]).toUtf8().constData()));
        f.directionCombo->setEnabled(true);
    } else {
        // An animation without options gets a disabled "-" row, so the user cannot trigger
        // onAnimationOptionsChange with it.
        f.directionCombo->addItem(QStringLiteral("-"), QVariant());
        f.directionCombo->setEnabled(false);
    }
    f.speedCombo->setEnabled(true);
    f.occursCombo->setEnabled(true);
    f.repeatsCombo->setEnabled(true);
    sendAnimation(shown);

    const bool wasSuppressed = m_demoSuppressed;
    // onAnimationSpeedChange would otherwise start a preview of its own, before the one at the
    // end. The old value is saved and restored so that a caller that already suppressed previews
    // still has them suppressed afterwards.
    m_demoSuppressed = true;
    f.repeatsCombo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so each handler is called by hand to send its
    // default. The defaults are no repeat (0), on click (0) and normal speed (2 - 1 = 1).
    onAnimationRepeatsChange(0);
    f.occursCombo->setCurrentIndex(0);
    onAnimationOccursChange(0);
    f.speedCombo->setCurrentIndex(1);
    onAnimationSpeedChange(1);
    m_demoSuppressed = wasSuppressed;
    if (!wasSuppressed)
        runPreview();
}

// Both names are turned back into their untranslated form, and the notifier supplies the matching
// property. The setting takes its number from that property, so the two agree. If there is no
// match neither changes, but the preview still runs.
void OVPropertiesTabWindow::onAnimationOptionsChange(int index)
{
    Ui_PropertiesDialog& f = *m_form;
    std::unique_ptr<CLongProp> prop(m_notifier ? m_notifier->PropertyForOption(
                                                     UnTranslated(f.typeCombo->currentText()),
                                                     UnTranslated(f.directionCombo->itemText(index)))
                                               : nullptr);
    if (prop) {
        changeSetting(SETTING_ANIMATION_OPTIONS, static_cast<int>(prop->GetValue()));
        notify(*prop);
    }
    if (!m_demoSuppressed)
        runPreview();
}

// The rows run from slow to fast while the stored value falls: Slow gives 2, Normal 1 and Fast 0.
void OVPropertiesTabWindow::onAnimationSpeedChange(int index)
{
    reportLong(SETTING_ANIMATION_SPEED, 67, 2 - index);
    if (!m_demoSuppressed)
        runPreview();
}

// Changes when the animation starts, not how it looks, so it plays no preview; repeats are handled
// the same way.
void OVPropertiesTabWindow::onAnimationOccursChange(int index)
{
    reportLong(SETTING_ANIMATION_OCCURS, 69, OccursValue(index));
}

void OVPropertiesTabWindow::onAnimationRepeatsChange(int index)
{
    reportLong(SETTING_ANIMATION_REPEATS, 70, RepeatsValue(index));
}

void OVPropertiesTabWindow::onPageRecordButton()
{
    if (!g_recording) {
        runScript("Recorder.start_recording");
        m_form->recordButton->setText(tr("Stop Recording"));
    } else {
        runScript("Recorder.stop_recording");
        m_form->recordButton->setText(tr("Start Recording"));
    }
    // The label has just changed between the start and stop texts, so the button is fitted again.
    m_form->fitRecordButton();
    // Flipped last, because the branch above needs the state from before the click. isRecording
    // reports the new state from here on.
    g_recording = !g_recording;
}

void OVPropertiesTabWindow::onPagePlayButton()
{
    runScript("Recorder.play_recording");
}
