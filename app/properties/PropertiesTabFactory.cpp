/*
 * Joins each group description from the window with a fixed table of bit masks to build the tab
 * model. The group's kind picks a table entry, and that entry's rows are paired with the described
 * editors purely by position, so the window has to add its widgets in table order. View masks and
 * setting masks are passed on unchanged to the group and editor objects, which are then added to
 * the tab.
 */
#include "PropertiesTabFactory.h"

#include "PropertiesTab.h"

void PropertiesTabGroupMetadata::addGroupElement(QWidget* view, QWidget* labelView, bool inContainer)
{
    m_elements.push_back(boost::shared_ptr<PropertiesTabGroupElementMetadata>(
        new PropertiesTabGroupElementMetadata(view, labelView, inContainer)));
}

boost::shared_ptr<PropertiesTabGroupElementMetadata>
PropertiesTabGroupMetadata::getGroupElementData(unsigned int index) const
{
    // Running past the end is an expected case: the factory walks its own table rows and takes
    // null to mean that the window described no such editor.
    if (index >= m_elements.size())
        return boost::shared_ptr<PropertiesTabGroupElementMetadata>();
    return m_elements[index];
}

namespace {

struct ElementMasks
{
    unsigned long long viewCases;
    unsigned long long settingCases;
};

struct GroupMasks
{
    int kind;
    unsigned long long viewCases;
    std::vector<ElementMasks> elements;
};

const unsigned long long kFillable = 0x6214041010ULL;
const unsigned long long kTextCases = 0x108007020ULL;
const unsigned long long kGraph = 0x1000000000ULL;
// Bit 36 of kGraph plus bit 39, so rows with this mask cover one view case more than the plain
// graph rows.
const unsigned long long kGraphOr37 = 0x9000000000ULL;

const std::vector<GroupMasks>& DefaultMasks()
{
    // A row's place is the index of its editor in the window's description, so rows and
    // addGroupElement calls must change together. Rows with setting mask 0 hold such places:
    // without the one at index 5 of kind 7, the editor at index 6 would get SETTING_GRAPH_X_MIN
    // instead of SETTING_GRAPH_LABEL1.
    static const std::vector<GroupMasks> masks = {
        {1, 0x7681f1470fbULL,
         {{0x7681f1070fbULL, SETTING_TRANSPARENCY},
          {kFillable, SETTINGS_FILL},
          {kFillable, SETTING_SOLID_FILL},
          {kFillable, SETTING_GRADIENT_FILL},
          {kFillable, SETTING_PATTERN_FILL},
          {kFillable, SETTING_IMAGE_FILL}}},
        {2, 0x7696f70703fULL,
         {{0x7696f30703bULL, SETTING_OUTLINE_COLOR},
          {0x7686770101fULL, SETTING_LINE_THICKNESS},
          {0x1684710101bULL, SETTING_LINE_STYLE},
          {0x1080310100bULL, SETTING_LINE_START_CAP},
          {0x1080310000bULL, SETTING_LINE_END_CAP}}},
        // The style buttons also answer the face, so a face change reaches them.
        {3, kTextCases,
         {{kTextCases, SETTING_FONT_FACE}, {kTextCases, SETTING_FONT_SIZE}, {kTextCases, 0x3e80ULL}}},
        {4, 0x5000000f1fbULL, {}},
        {5, 0x40000007fffULL, {{0x40000007fffULL, SETTING_ALL_OBJECTS_ITEM}}},
        {6, 0x768bf7fffffULL, {}},
        {7, kGraphOr37,
         {{kGraph, SETTING_GRAPH_TITLE},
          {kGraphOr37, SETTING_GRAPH_SHOW_NUMBERS},
          {kGraph, SETTING_GRAPH_VERTICAL_GRIDLINES},
          {kGraph, SETTING_GRAPH_HORIZONTAL_GRIDLINES},
          {kGraph, SETTING_GRAPH_SHOW_POINTS},
          {kGraph, 0},
          {kGraph, SETTING_GRAPH_LABEL1},
          {kGraphOr37, SETTING_GRAPH_X_MIN},
          {kGraphOr37, SETTING_GRAPH_X_MAX},
          {kGraphOr37, SETTING_GRAPH_X_STEP},
          {kGraph, 0},
          {kGraph, SETTING_GRAPH_LABEL2},
          {kGraph, SETTING_GRAPH_Y_MIN},
          {kGraph, SETTING_GRAPH_Y_MAX},
          {kGraph, SETTING_GRAPH_Y_STEP},
          {kGraphOr37, 0}}},
    };
    return masks;
}

// The result points into the static table and must not be freed. Kind 0, the default of a
// description whose type was not set, has no entry and gives null.
const GroupMasks* MasksOf(int kind)
{
    for (const GroupMasks& masks : DefaultMasks())
        if (masks.kind == kind)
            return &masks;
    return nullptr;
}

} // namespace

boost::shared_ptr<CPropertiesTab> CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(
    QWidget* parent, std::vector<boost::shared_ptr<PropertiesTabGroupMetadata>>& groups, bool withAnimationGroups)
{
    boost::shared_ptr<CPropertiesTab> tab(new CPropertiesTab(parent));
    for (const boost::shared_ptr<PropertiesTabGroupMetadata>& metadata : groups) {
        if (!metadata)
            continue;
        const int kind = static_cast<int>(metadata->groupType());
        const GroupMasks* masks = MasksOf(kind);
        if (!masks)
            continue;
        const bool animationKind = kind == static_cast<int>(PROPTABITEM_OBJECT_ANIMATION) ||
                                   kind == static_cast<int>(PROPTABITEM_PAGE_RECORDING);
        if (animationKind && !withAnimationGroups)
            continue;
        boost::shared_ptr<CPropertiesTabGroup> group(
            new CPropertiesTabGroup(metadata->title(), metadata->groupType(), masks->viewCases, metadata->mainView()));
        for (unsigned int index = 0; index < masks->elements.size(); ++index) {
            // A short description loses its last rows: kind 3 with two editors gets face and size
            // but no 0x3e80 element. Described editors beyond the table's rows are ignored.
            boost::shared_ptr<PropertiesTabGroupElementMetadata> data = metadata->getGroupElementData(index);
            if (!data)
                continue;
            const ElementMasks& element = masks->elements[index];
            boost::shared_ptr<CPropertiesTabGroupElement> made(new CPropertiesTabGroupElement(
                element.viewCases, element.settingCases, data->view(), data->isInContainer()));
            if (data->labelView())
                made->SetUIViewLabel(data->labelView());
            group->AddGroupElement(made);
        }
        tab->AddPropertyGroup(group);
    }
    return tab;
}
