/*
 * Links the settings of the document's objects to the widgets that show them. A tab holds groups,
 * a group holds elements, and an element ties a mask of setting bits to one widget. ChangeSetting
 * passes a value down these three levels, comparing masks on the way, until an element puts it
 * into its widget. DoSettingsDifferFromTool takes the same path to compare the visible widgets
 * with a saved tool and stops at the first difference. A group's mask is the union of its
 * elements' masks and must stay so, because the tab routes by it.
 */
#include "PropertiesTab.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QWidget>

#include <cmath>

#include "AnnProp.h"
#include "BrushProperties.h"
#include "ConvertUtils.h"
#include "FontInfoProp.h"
#include "OVChoiceButtonsWidget.h"
#include "OVColorFillWidget.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVPropertyWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesTabView.h"

CAtlString ConvertQStringToCAtlString(QString text)
{
    return CAtlString(text);
}

QString ConvertCAtlStringToQString(CAtlString text)
{
    return ConvertUtils::ConvertCAtlStringToQString(text);
}

namespace {

// Only the low half of a setting id selects a widget operation.
bool LowBit(unsigned long long id, unsigned long long bit)
{
    // One shared bit is enough, so an id with several bits can run several branches of the same
    // method.
    return (id & 0xFFFFFFFFULL & bit) != 0;
}

// Restores the widget's own blocking state, whatever it was.
class SignalBlock
{
public:
    // Accepts null. blockSignals returns the earlier state, so blocks can be nested: the inner one
    // puts back true and only the outer one lets signals through again. Signals of the object's
    // children are not held back.
    explicit SignalBlock(QObject* object) : m_object(object), m_was(object ? object->blockSignals(true) : false) {}
    ~SignalBlock()
    {
        if (m_object)
            m_object->blockSignals(m_was);
    }

private:
    // Not owned; it has to outlive the block.
    QObject* m_object;
    bool m_was;
};

// The style buttons, in the order their bits are tested on a change.
struct StyleButton
{
    unsigned long long bit;
    // Must equal the object name that setupUi gives the button.
    const char* name;
};
const StyleButton kStyleButtonsForChange[] = {
    {SETTING_FONT_BOLD, "BoldButton"},           {SETTING_FONT_ITALIC, "ItalicButton"},
    {SETTING_FONT_UNDERLINE, "UnderlineButton"}, {SETTING_FONT_SUBSCRIPT, "SubscriptButton"},
    {SETTING_FONT_SUPERSCRIPT, "SuperscriptButton"},
};

// Searches all levels below the view, since the view is a container and not the button itself.
// Null means that there is no view or no such button, and callers then skip the style.
QAbstractButton* StyleButtonOf(QWidget* view, const char* name)
{
    return view ? view->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

// The text must match an entry exactly, including case. If none matches, the combo keeps its
// present entry.
void SelectComboText(QWidget* view, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(view)) {
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
}

// An index outside the list leaves the combo with nothing selected.
void SetComboIndex(QWidget* view, int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(view))
        combo->setCurrentIndex(index);
}

void SetSlider(QWidget* view, int position)
{
    // Qt keeps the position within the slider's range, so a value beyond either end stops there.
    if (auto* slider = qobject_cast<QAbstractSlider*>(view))
        slider->setValue(position);
}

void SetPropertyWidget(QWidget* view, int value)
{
    if (auto* widget = qobject_cast<OVPropertyWidget*>(view))
        widget->setCurrentPropertyValue(value);
}

// Turns a repeat count into a place in the combo, so its entries must stand in this order. A count
// of 5 selects place 5, while 4 has no case and selects place 0.
int RepeatIndex(int repeats)
{
    switch (repeats) {
    case -2: return 1;
    case -1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 5: return 5;
    case 10: return 6;
    default: return 0;
    }
}

// Reads the data stored with the selected entry, not its place. Callers must test ok, because 0 is
// also returned when the view is no combo, nothing is selected or the data is no number.
int ComboData(QWidget* view, bool& ok)
{
    ok = false;
    auto* combo = qobject_cast<QComboBox*>(view);
    if (!combo)
        return 0;
    return combo->currentData(Qt::UserRole).toInt(&ok);
}

// The object fills in the property when asked. A result other than 0 means that it gave no value,
// and then value stays untouched.
bool ReadLong(CComPtr<IAnnotation4Base>& object, PROPERTYID id, LONG preset, LONG& value)
{
    CLongProp property(id, preset);
    if (object->GetProperty(&property) != 0)
        return false;
    value = property.GetValue();
    return true;
}

} // namespace

// ---- element ---------------------------------------------------------------

CPropertiesTabGroupElement::CPropertiesTabGroupElement(unsigned long long viewCases,
                                                       unsigned long long settingCases, QWidget* view,
                                                       bool inContainer)
    : m_viewCases(viewCases), m_settingCases(settingCases)
{
    // Goes through SetUIView so that the view and its container are always set together.
    SetUIView(view, inContainer);
}

void CPropertiesTabGroupElement::SetUIView(QWidget* view, bool inContainer)
{
    m_view = view;
    // The parent is taken at this moment, so a view that later moves to another parent needs
    // SetUIView again. The container serves only for the visibility test in
    // DoSettingsDifferFromTool.
    m_container = (view && inContainer) ? qobject_cast<QWidget*>(view->parent()) : nullptr;
}

void CPropertiesTabGroupElement::ChangeSetting(unsigned long long id, bool value)
{
    if (!PropTabMasksMatch(m_settingCases, id))
        return;
    for (const StyleButton& style : kStyleButtonsForChange) {
        if (!LowBit(id, style.bit))
            continue;
        QAbstractButton* button = StyleButtonOf(m_view, style.name);
        // Unlike the other overloads, this one blocks no signals, so a button that changes
        // announces its toggle. CProperties::OnPropertyChanged ignores such a change while the
        // configurator is showing values. The test skips buttons that are already right.
        if (button && button->isChecked() != value)
            button->setChecked(value);
    }
}

void CPropertiesTabGroupElement::ChangeSetting(unsigned long long id, float value)
{
    if (!PropTabMasksMatch(m_settingCases, id))
        return;
    SignalBlock block(m_view);
    // Takes a share from 0 to 1 and drops the fraction: 0.5 gives 2.5 and so position 2, and 1.0
    // gives position 5. The int overload counts the other way round.
    if (LowBit(id, SETTING_TRANSPARENCY))
        SetSlider(m_view, static_cast<int>(value * 5));
    if (LowBit(id, SETTING_LINE_THICKNESS))
        SetPropertyWidget(m_view, static_cast<int>(value));
    // Rounds to the nearest whole size, as the combo holds bare whole numbers: 11.6 selects "12".
    if (LowBit(id, SETTING_FONT_SIZE))
        SelectComboText(m_view, QString::number(static_cast<int>(value + 0.5f)));
}

void CPropertiesTabGroupElement::ChangeSetting(unsigned long long id, CAtlString& value)
{
    if (!PropTabMasksMatch(m_settingCases, id))
        return;
    SignalBlock block(m_view);
    const QString text = ConvertCAtlStringToQString(value);
    if (LowBit(id, SETTING_FONT_FACE))
        SelectComboText(m_view, text);
    // Differs from the font face above: an empty name selects the first entry, and an unknown one
    // gives -1, which clears the combo instead of keeping the old entry.
    if (LowBit(id, SETTING_ANIMATION_TYPE)) {
        if (auto* combo = qobject_cast<QComboBox*>(m_view))
            combo->setCurrentIndex(text.isEmpty() ? 0
                                                  : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void CPropertiesTabGroupElement::ChangeSetting(unsigned long long id, int value)
{
    if (!PropTabMasksMatch(m_settingCases, id))
        return;
    SignalBlock block(m_view);
    // The scale runs from 255, position 0, down to 0, position 5. A value of 128 gives 2.5,
    // floored to 2, and so position 3. The values DoSettingsDifferFromTool works with survive the
    // trip: 102 gives exactly 2 and position 3, and 51 * (5 - 3) is 102 again.
    if (LowBit(id, SETTING_TRANSPARENCY))
        SetSlider(m_view, 5 - static_cast<int>(std::floor(value * 5 / 255.0)));
    if (LowBit(id, SETTING_LINE_THICKNESS))
        SetPropertyWidget(m_view, value);
    // Cap values start at 16, so 16 selects the first entry and 18 the third. The entries must
    // keep the order of the values.
    if (LowBit(id, SETTING_LINE_START_CAP))
        SetComboIndex(m_view, value - 16);
    if (LowBit(id, SETTING_LINE_END_CAP))
        SetComboIndex(m_view, value - 16);
    if (LowBit(id, SETTING_LINE_STYLE))
        SetComboIndex(m_view, value);
    if (LowBit(id, SETTING_FONT_SIZE))
        SelectComboText(m_view, QString::number(value));
    // The entries run against the values: 2 selects the first entry and 0 the third.
    if (LowBit(id, SETTING_ANIMATION_SPEED))
        SetComboIndex(m_view, 2 - value);
    // Only 1 selects the second entry; any other value selects the first.
    if (LowBit(id, SETTING_ANIMATION_OCCURS))
        SetComboIndex(m_view, value == 1 ? 1 : 0);
    if (LowBit(id, SETTING_ANIMATION_REPEATS))
        SetComboIndex(m_view, RepeatIndex(value));
}

// Serves outline and fill colour alike. The mask has already picked the right element, so no
// single bit is tested again.
void CPropertiesTabGroupElement::ChangeSetting(unsigned long long id, unsigned long value)
{
    if (!PropTabMasksMatch(m_settingCases, id))
        return;
    SignalBlock block(m_view);
    if (auto* colour = qobject_cast<OVColorFillWidget*>(m_view))
        colour->setColor(ConvertUtils::convertRGBToQColor(value));
}

void CPropertiesTabGroupElement::ChangeSetting(unsigned long long id, SDBrushConfigure const& value)
{
    // Needed even though the group filters first: the group calls its fill elements for a brush
    // whether or not they match this id.
    if (!PropTabMasksMatch(m_settingCases, id))
        return;
    SignalBlock block(m_view);
    // The choice buttons only need the kind of fill, not its content, so they are done before the
    // bits of the single editors are looked at.
    if (auto* choice = qobject_cast<OVChoiceButtonsWidget*>(m_view)) {
        choice->ResetFillEffectType(static_cast<int>(value.GetActiveBrushType()));
        return;
    }
    // Here and in the three cases below, the bit and the widget's type must both fit. The editor
    // is given the whole brush, not just the part it edits.
    if (LowBit(id, SETTING_SOLID_FILL))
        if (auto* solid = qobject_cast<OVSolidFillWidget*>(m_view))
            solid->setSolidFillBrush(value);
    if (LowBit(id, SETTING_GRADIENT_FILL))
        if (auto* gradient = qobject_cast<OVGradientFillWidget*>(m_view))
            gradient->setGradientFillBrush(value);
    if (LowBit(id, SETTING_PATTERN_FILL))
        if (auto* pattern = qobject_cast<OVPatternFillWidget*>(m_view))
            pattern->setPatternFillBrush(value);
    if (LowBit(id, SETTING_IMAGE_FILL))
        if (auto* image = qobject_cast<OVImageFillWidget*>(m_view))
            image->setImageFillBrush(value);
}

namespace {

// A widget of another type, or an object that does not give the colour, counts as no difference.
bool ColourDiffers(QWidget* view, CComPtr<IAnnotation4Base>& object, PROPERTYID id)
{
    auto* colour = qobject_cast<OVColorFillWidget*>(view);
    if (!colour)
        return false;
    CColorProp property(id, 0xFFFFFFFEUL);
    if (object->GetProperty(&property) != 0)
        return false;
    const unsigned long shown = ConvertUtils::convertQColorToRGB(colour->currentColor());
    // Compares the lower 24 bits only, so a difference in the top byte does not count: 0xFF102030
    // and 0x00102030 are equal here.
    return (shown & 0xFFFFFFUL) != (property.GetValue() & 0xFFFFFFUL);
}

// A property that cannot be read counts as equal, so a tool without it never enables saving on its
// account.
bool LongDiffers(CComPtr<IAnnotation4Base>& object, PROPERTYID id, LONG shown, LONG preset = 0)
{
    LONG value = 0;
    return ReadLong(object, id, preset, value) && value != shown;
}

// Compares the whole brush, read as property 81, with the editor's working fill. A missing fill or
// a failed read counts as equal.
bool BrushDiffers(const SDBrushConfigure* shown, CComPtr<IAnnotation4Base>& object)
{
    if (!shown)
        return false;
    CBrushProperties property(81);
    if (object->GetProperty(&property) != 0)
        return false;
    return *shown != property.GetValue();
}

// The style buttons in the order their bits are compared with a tool.
const StyleButton kStyleButtonsForCompare[] = {
    {SETTING_FONT_BOLD, "BoldButton"},           {SETTING_FONT_ITALIC, "ItalicButton"},
    {SETTING_FONT_UNDERLINE, "UnderlineButton"}, {SETTING_FONT_SUPERSCRIPT, "SuperscriptButton"},
    {SETTING_FONT_SUBSCRIPT, "SubscriptButton"},
};

// Subscript has no case of its own and is the default, so a new style bit without a case would be
// read as subscript.
bool FontFlag(const CFontInfo& font, unsigned long long bit)
{
    switch (bit) {
    case SETTING_FONT_BOLD: return font.m_bBold;
    case SETTING_FONT_ITALIC: return font.m_bItalic;
    case SETTING_FONT_UNDERLINE: return font.m_bUnderline;
    case SETTING_FONT_SUPERSCRIPT: return font.m_bSuperscript;
    default: return font.m_bSubscript;
    }
}

} // namespace

// Reads each property this element stands for from the saved tool and compares it with the widget.
// A value that cannot be read on either side is passed over, so true means that a real difference
// was found.
bool CPropertiesTabGroupElement::DoSettingsDifferFromTool(CComPtr<IAnnotation4Base>& object)
{
    if (!m_view || !object)
        return false;
    // A hidden control may hold values that do not belong to the present selection, so it takes no
    // part. isVisible is also false when a parent is hidden, so nothing differs while the whole
    // tab is out of sight.
    QWidget* shown = m_container ? m_container : m_view;
    if (!shown->isVisible())
        return false;
    const unsigned long long cases = m_settingCases;
    if (LowBit(cases, SETTING_OUTLINE_COLOR) && ColourDiffers(m_view, object, 1))
        return true;
    if (LowBit(cases, SETTING_FILL_COLOR) && ColourDiffers(m_view, object, 2))
        return true;
    if (LowBit(cases, SETTING_TRANSPARENCY)) {
        // Reverses the int conversion of ChangeSetting: position 2 stands for 51 * 3 = 153. Only
        // the six multiples of 51 from 0 to 255 can compare equal, so a saved 150 differs at any
        // position.
        if (auto* slider = qobject_cast<QAbstractSlider*>(m_view))
            if (LongDiffers(object, 4, 51 * (5 - slider->value())))
                return true;
    }
    if (LowBit(cases, SETTING_LINE_THICKNESS)) {
        if (auto* width = qobject_cast<OVPropertyWidget*>(m_view))
            if (LongDiffers(object, 3, width->currentPropertyValue()))
                return true;
    }
    // ChangeSetting selects these entries by place, but here their stored data is read. The data
    // must therefore hold the property's value: the third cap entry needs 18, not 2.
    const struct { unsigned long long bit; PROPERTYID id; } combos[] = {
        {SETTING_LINE_START_CAP, 19}, {SETTING_LINE_END_CAP, 20}, {SETTING_LINE_STYLE, 21}};
    for (const auto& combo : combos) {
        bool ok = false;
        if (LowBit(cases, combo.bit)) {
            const int shownValue = ComboData(m_view, ok);
            if (ok && LongDiffers(object, combo.id, shownValue))
                return true;
        }
    }
    const unsigned long long fontBits = SETTING_FONT_FACE | SETTING_FONT_SIZE | SETTING_FONT_BOLD |
                                        SETTING_FONT_ITALIC | SETTING_FONT_UNDERLINE |
                                        SETTING_FONT_SUPERSCRIPT | SETTING_FONT_SUBSCRIPT;
    if (LowBit(cases, fontBits)) {
        CFontInfoProp font(28);
        // One read serves the face, the size and all the styles. If it fails, none of them is
        // compared.
        if (object->GetProperty(&font) == 0) {
            const CFontInfo& info = font.GetValue();
            if (LowBit(cases, SETTING_FONT_FACE)) {
                if (auto* combo = qobject_cast<QComboBox*>(m_view))
                    if (ConvertQStringToCAtlString(combo->currentText()).Compare(info.m_strFace) != 0)
                        return true;
            }
            if (LowBit(cases, SETTING_FONT_SIZE)) {
                // The size combo's entries are bare numbers, read as the
                // window's size handler reads them.
                bool ok = false;
                auto* combo = qobject_cast<QComboBox*>(m_view);
                const int size = combo ? combo->currentText().toInt(&ok, 10) : 0;
                // The comparison is exact. A saved size of 10.5 differs from any entry, as the
                // combo only offers whole numbers.
                if (ok && !(static_cast<float>(size) == info.m_fSize))
                    return true;
            }
            for (const StyleButton& style : kStyleButtonsForCompare) {
                if (!LowBit(cases, style.bit))
                    continue;
                // A button that is not found is skipped and does not count as switched off.
                QAbstractButton* button = StyleButtonOf(m_view, style.name);
                if (button && button->isChecked() != FontFlag(info, style.bit))
                    return true;
            }
        }
    }
    // The visibility test above has already ruled out the fill editors that are not shown, so only
    // the fill on display is compared here and below.
    if (LowBit(cases, SETTING_SOLID_FILL))
        if (auto* solid = qobject_cast<OVSolidFillWidget*>(m_view))
            if (BrushDiffers(solid->getSolidFillBrush(), object))
                return true;
    if (LowBit(cases, SETTING_GRADIENT_FILL))
        if (auto* gradient = qobject_cast<OVGradientFillWidget*>(m_view))
            if (BrushDiffers(gradient->getGradientFillBrush(), object))
                return true;
    if (LowBit(cases, SETTING_PATTERN_FILL))
        if (auto* pattern = qobject_cast<OVPatternFillWidget*>(m_view))
            if (BrushDiffers(pattern->getPatternFillBrush(), object))
                return true;
    if (LowBit(cases, SETTING_IMAGE_FILL))
        if (auto* image = qobject_cast<OVImageFillWidget*>(m_view))
            if (BrushDiffers(image->getImageFillBrush(), object))
                return true;
    return false;
}

// ---- group -----------------------------------------------------------------

CPropertiesTabGroup::CPropertiesTabGroup(CAtlString& title, enPROPTABITEM itemType, unsigned long long viewCases,
                                         QWidget* view)
    : m_title(title), m_itemType(itemType), m_viewCases(viewCases), m_view(view)
{
}

void CPropertiesTabGroup::AddGroupElement(boost::shared_ptr<CPropertiesTabGroupElement>& element)
{
    if (!element)
        return;
    // The group's mask grows with each element. The tab passes the group only values that match
    // this mask, so an element left out of it would hear nothing.
    m_settingCases |= element->GetSettingCases();
    m_elements.Add(element);
}

void CPropertiesTabGroup::RemoveGroupElement(boost::shared_ptr<CPropertiesTabGroupElement>& element)
{
    for (size_t i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements[i] == element) {
            m_elements.RemoveAt(i);
            // The mask is built anew, because elements may share bits. If masks 0x3 and 0x2 were
            // joined and the first element goes, 0x2 must stay, and clearing the bits of 0x3 would
            // lose it.
            m_settingCases = 0;
            for (size_t j = 0; j < m_elements.GetCount(); ++j)
                m_settingCases |= m_elements[j]->GetSettingCases();
            return;
        }
    }
}

void CPropertiesTabGroup::RemoveAllGroupElements()
{
    m_settingCases = 0;
    m_elements.RemoveAll();
}

// Replaces what the caller's array held. The elements themselves are shared, not copied.
void CPropertiesTabGroup::GetGroupElements(CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>>& out)
{
    out.SetCount(m_elements.GetCount());
    for (size_t i = 0; i < m_elements.GetCount(); ++i)
        out[i] = m_elements[i];
}

// Passes simple values on by value. Strings and brushes have their own loops below because they
// travel by reference.
template <typename V> void CPropertiesTabGroup::Route(unsigned long long id, V value)
{
    for (size_t i = 0; i < m_elements.GetCount(); ++i)
        if (PropTabMasksMatch(m_elements[i]->GetSettingCases(), id))
            m_elements[i]->ChangeSetting(id, value);
}

void CPropertiesTabGroup::ChangeSetting(unsigned long long id, bool value) { Route(id, value); }
void CPropertiesTabGroup::ChangeSetting(unsigned long long id, float value) { Route(id, value); }
void CPropertiesTabGroup::ChangeSetting(unsigned long long id, int value) { Route(id, value); }
void CPropertiesTabGroup::ChangeSetting(unsigned long long id, unsigned long value) { Route(id, value); }

void CPropertiesTabGroup::ChangeSetting(unsigned long long id, CAtlString& value)
{
    for (size_t i = 0; i < m_elements.GetCount(); ++i)
        if (PropTabMasksMatch(m_elements[i]->GetSettingCases(), id))
            m_elements[i]->ChangeSetting(id, value);
}

void CPropertiesTabGroup::ChangeSetting(unsigned long long id, SDBrushConfigure const& value)
{
    // Every fill editor hears the brush and applies its own match.
    for (size_t i = 0; i < m_elements.GetCount(); ++i)
        if (PropTabMasksMatch(m_elements[i]->GetSettingCases(), SETTINGS_FILL))
            m_elements[i]->ChangeSetting(id, value);
}

// Asks the elements in the order they were added and leaves the rest unasked after the first
// difference.
bool CPropertiesTabGroup::DoSettingsDifferFromTool(CComPtr<IAnnotation4Base>& object)
{
    for (size_t i = 0; i < m_elements.GetCount(); ++i)
        if (m_elements[i]->DoSettingsDifferFromTool(object))
            return true;
    return false;
}

// ---- tab -------------------------------------------------------------------

void CPropertiesTab::AddPropertyGroup(boost::shared_ptr<CPropertiesTabGroup>& group)
{
    if (!group)
        return;
    // Groups are kept twice: by title for lookup and routing, and in a list that keeps the order
    // of adding. Titles should be unique, since a second group with the same title takes the first
    // one's place in the map.
    m_byTitle.SetAt(group->GetTitle(), group);
    m_groups.Add(group);
    // The first group added becomes the selected one. The same happens later if the selected title
    // no longer names a group.
    if (!GetSelectedPropertyGroup())
        m_selectedTitle = group->GetTitle();
}

void CPropertiesTab::RemovePropertyGroup(boost::shared_ptr<CPropertiesTabGroup>& group)
{
    if (!group)
        return;
    // Copied before the removal, because it is compared with the selection afterwards.
    const CAtlString title = group->GetTitle();
    m_byTitle.RemoveKey(title);
    for (size_t i = 0; i < m_groups.GetCount(); ++i) {
        if (m_groups[i] == group) {
            m_groups.RemoveAt(i);
            break;
        }
    }
    // If the selected group goes, the selection passes to the first group left in the order of
    // adding, or to none.
    if (title == m_selectedTitle)
        m_selectedTitle = m_groups.IsEmpty() ? CAtlString() : m_groups[0]->GetTitle();
}

void CPropertiesTab::RemoveAllPropertyGroups()
{
    m_byTitle.RemoveAll();
    m_groups.RemoveAll();
    m_selectedTitle = CAtlString();
}

void CPropertiesTab::GetPropertyGroups(CAtlArray<boost::shared_ptr<CPropertiesTabGroup>>& out)
{
    out.SetCount(m_groups.GetCount());
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
        out[i] = m_groups[i];
}

void CPropertiesTab::SetSelectedPropertyGroup(CAtlString& title)
{
    // An unknown title leaves the selection as it was; only an empty one clears it.
    if (m_byTitle.Lookup(title))
        m_selectedTitle = title;
    else if (title.IsEmpty())
        m_selectedTitle = CAtlString();
}

// Gives the map's own entry, so the reference holds only as long as that group stays in the map.
// Test it for null before use.
boost::shared_ptr<CPropertiesTabGroup>& CPropertiesTab::GetSelectedPropertyGroup()
{
    if (auto* pair = m_byTitle.Lookup(m_selectedTitle))
        return pair->m_value;
    // The method must return a reference even without a selection. The spare pointer is emptied
    // each time, as an earlier caller could have assigned to it through that reference.
    m_noGroup.reset();
    return m_noGroup;
}

// Reaches all matching groups and not just the selected one, so a group is up to date when it is
// selected later. The order is that of the map, not that of adding.
template <typename V> void CPropertiesTab::Route(unsigned long long id, V value)
{
    POSITION pos = m_byTitle.GetStartPosition();
    while (pos) {
        // Also moves pos to the next entry, and the loop ends when it becomes null.
        boost::shared_ptr<CPropertiesTabGroup>& group = m_byTitle.GetNextValue(pos);
        if (group && PropTabMasksMatch(group->GetSettingCases(), id))
            group->ChangeSetting(id, value);
    }
}

void CPropertiesTab::ChangeSetting(unsigned long long id, bool value) { Route(id, value); }
void CPropertiesTab::ChangeSetting(unsigned long long id, float value) { Route(id, value); }
void CPropertiesTab::ChangeSetting(unsigned long long id, int value) { Route(id, value); }
void CPropertiesTab::ChangeSetting(unsigned long long id, unsigned long value) { Route(id, value); }
void CPropertiesTab::ChangeSetting(unsigned long long id, SDBrushConfigure const& value)
{
    // The type is written out because deduction would drop the reference and copy the brush. The
    // string overload below does the same for its non-const reference.
    Route<SDBrushConfigure const&>(id, value);
}
void CPropertiesTab::ChangeSetting(unsigned long long id, CAtlString& value)
{
    Route<CAtlString&>(id, value);
}

// Asks groups that are not selected too. Their hidden elements answer false by themselves.
bool CPropertiesTab::DoSettingsDifferFromTool(CComPtr<IAnnotation4Base>& object)
{
    POSITION pos = m_byTitle.GetStartPosition();
    while (pos) {
        boost::shared_ptr<CPropertiesTabGroup>& group = m_byTitle.GetNextValue(pos);
        if (group && group->DoSettingsDifferFromTool(object))
            return true;
    }
    return false;
}

void CPropertiesTab::SetSaveToolSettingsEnabled(bool enabled, PROPERTYID id, bool apply)
{
    // With apply false the call has no effect at all, whatever enabled says.
    if (!apply)
        return;
    // The view is kept as a general widget. One that is missing or of another type makes this call
    // do nothing.
    if (auto* view = qobject_cast<PropertiesTabView*>(m_view))
        view->setSaveToolSettingsEnabled(enabled, id);
}

bool CPropertiesTab::IsSaveToolSettingsEnabled()
{
    auto* view = qobject_cast<PropertiesTabView*>(m_view);
    // Without a fitting view, saving counts as disabled.
    return view ? view->isSaveToolSettingsEnabled() : false;
}

void CPropertiesTab::SetSuppressLayout(bool suppress)
{
    if (auto* view = qobject_cast<PropertiesTabView*>(m_view))
        view->setSuppressLayout(suppress);
}

bool CPropertiesTab::IsSuppressingLayout()
{
    auto* view = qobject_cast<PropertiesTabView*>(m_view);
    // Without a fitting view, no layout counts as suppressed.
    return view ? view->isSuppressingLayout() : false;
}
