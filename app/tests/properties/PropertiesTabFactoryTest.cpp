// The default properties-tab model built from the window's group
// descriptions: which groups are made, in which order, with which masks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <memory>
#include <vector>

#include "PropertiesTab.h"
#include "PropertiesTabFactory.h"

namespace {

using Groups = std::vector<boost::shared_ptr<PropertiesTabGroupMetadata>>;

// Builds group descriptions, hands them to the factory and reads the resulting model back as plain
// vectors. All widgets hang below one parent member, and the tests compare pointers with them, so
// that parent has to live as long as the model is looked at.
class PropertiesTabFactoryTest : public ::testing::Test
{
protected:
    // A description of the given kind with count editor widgets.
    boost::shared_ptr<PropertiesTabGroupMetadata> Describe(const char* title, int kind, int count)
    {
        // The kind is taken as an int and cast, so a test can also pass numbers such as 9 that the
        // factory does not build a group for.
        boost::shared_ptr<PropertiesTabGroupMetadata> group(new PropertiesTabGroupMetadata);
        group->setTitle(CAtlString(title));
        group->setGroupType(static_cast<enPROPTABITEM>(kind));
        group->setMainView(new QWidget(&parent));
        for (int i = 0; i < count; ++i)
            group->addGroupElement(new QWidget(&parent), nullptr, false);
        // The editors are added in creation order, and the factory assigns its masks by that
        // position, not by widget type.
        return group;
    }

    // Copies the ATL array into a vector, so that tests can index it, loop over it and take its
    // size. The shared pointers keep the groups alive independently of the array.
    static std::vector<boost::shared_ptr<CPropertiesTabGroup>> GroupsOf(CPropertiesTab& tab)
    {
        CAtlArray<boost::shared_ptr<CPropertiesTabGroup>> groups;
        tab.GetPropertyGroups(groups);
        std::vector<boost::shared_ptr<CPropertiesTabGroup>> out;
        for (size_t i = 0; i < groups.GetCount(); ++i)
            out.push_back(groups[i]);
        return out;
    }

    // Pairs each editor's view cases with its setting cases, in the order of the elements.
    // Comparing whole vectors then checks the number of editors, their order and both masks in one
    // step.
    static std::vector<std::pair<unsigned long long, unsigned long long>> MasksOf(CPropertiesTabGroup& group)
    {
        CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>> elements;
        group.GetGroupElements(elements);
        std::vector<std::pair<unsigned long long, unsigned long long>> out;
        for (size_t i = 0; i < elements.GetCount(); ++i)
            out.emplace_back(elements[i]->GetViewCases(), elements[i]->GetSettingCases());
        return out;
    }

    QWidget parent;
};

using Masks = std::vector<std::pair<unsigned long long, unsigned long long>>;

} // namespace

TEST_F(PropertiesTabFactoryTest, EveryKindGetsItsGroupAndEditorMasks)
{
    // The group mask is written out on its own and is not computed from the elements: kind 4 has
    // one although it gets no editors at all.
    struct Case
    {
        int kind;
        int widgets;
        unsigned long long groupCases;
        Masks elements;
    };
    // The mask shared by the five fill editors after the first. Their setting masks differ: the
    // second editor covers 0xf0000, and the next four cover one bit of it each, 0x10000, 0x20000,
    // 0x40000 and 0x80000.
    const unsigned long long fillable = 0x6214041010ULL;
    const unsigned long long text = 0x108007020ULL;
    // graph37 is graph with the bit 0x8000000000 added, so an editor with graph37 matches
    // everything that one with graph does.
    const unsigned long long graph = 0x1000000000ULL, graph37 = 0x9000000000ULL;
    // A setting mask of 0 is a valid entry: three of the sixteen editors of kind 7 have one and
    // are still made. For kind 4 two widgets go in and no editor comes out.
    const Case cases[] = {
        {1, 6, 0x7681f1470fbULL,
         {{0x7681f1070fbULL, 0x4}, {fillable, 0xf0000}, {fillable, 0x10000}, {fillable, 0x20000},
          {fillable, 0x40000}, {fillable, 0x80000}}},
        {2, 5, 0x7696f70703fULL,
         {{0x7696f30703bULL, 0x1}, {0x7686770101fULL, 0x8}, {0x1684710101bULL, 0x40}, {0x1080310100bULL, 0x10},
          {0x1080310000bULL, 0x20}}},
        {3, 4, text, {{text, 0x80}, {text, 0x100}, {text, 0x3e80}}},  // a fourth widget gets no editor
        {4, 2, 0x5000000f1fbULL, {}},
        {5, 1, 0x40000007fffULL, {{0x40000007fffULL, 0x2000000}}},
        {6, 0, 0x768bf7fffffULL, {}},
        {7, 16, graph37,
         {{graph, 0x40000000}, {graph37, 0x2000000000}, {graph, 0x8000000}, {graph, 0x4000000},
          {graph, 0x4000000000}, {graph, 0}, {graph, 0x10000000}, {graph37, 0x80000000}, {graph37, 0x100000000},
          {graph37, 0x200000000}, {graph, 0}, {graph, 0x20000000}, {graph, 0x400000000}, {graph, 0x800000000},
          {graph, 0x1000000000}, {graph37, 0}}},
    };
    for (const Case& c : cases) {
        // One description at a time, so that a wrong mask can be traced to its kind, which is
        // printed with the failure.
        Groups groups{Describe("Group", c.kind, c.widgets)};
        boost::shared_ptr<CPropertiesTab> tab =
            CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(&parent, groups, true);
        auto made = GroupsOf(*tab);
        // Stops before made[0] is read from an empty vector.
        ASSERT_EQ(made.size(), 1u) << c.kind;
        EXPECT_EQ(static_cast<int>(made[0]->GetItemType()), c.kind);
        EXPECT_EQ(made[0]->GetViewCases(), c.groupCases) << c.kind;
        EXPECT_EQ(made[0]->GetUIView(), groups[0]->mainView());
        EXPECT_EQ(MasksOf(*made[0]), c.elements) << c.kind;
    }
}

TEST_F(PropertiesTabFactoryTest, GroupsFollowTheListAndUnknownOrUnwantedKindsAreSkipped)
{
    Groups none;
    // An empty list still produces a tab, which is dereferenced here, just one without groups.
    EXPECT_EQ(CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(&parent, none, true)
                  ->GetNumberOfPropertyGroups(),
              0);

    // Kind 4 is placed before kind 3 on purpose: the result keeps the order of the list and does
    // not sort by kind. The kinds 9 and 0 at the end must vanish without disturbing the others.
    Groups groups{Describe("Fill Effects", 1, 6), Describe("Line Style", 2, 5), Describe("Object Animation", 4, 0),
                  Describe("Text Style", 3, 3), Describe("Page Recording", 6, 0), Describe("Odd", 9, 2),
                  Describe("Nothing", 0, 1)};
    boost::shared_ptr<CPropertiesTab> with =
        CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(&parent, groups, true);
    std::vector<QString> titles;
    for (auto& group : GroupsOf(*with))
        titles.push_back(ConvertCAtlStringToQString(group->GetTitle()));
    EXPECT_EQ(titles, (std::vector<QString>{"Fill Effects", "Line Style", "Object Animation", "Text Style",
                                            "Page Recording"}));
    EXPECT_EQ(with->GetUIView(), &parent);

    // The same descriptions are used again with false, which drops the kinds 4 and 6 and leaves
    // the order of the rest alone.
    boost::shared_ptr<CPropertiesTab> without =
        CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(&parent, groups, false);
    titles.clear();
    for (auto& group : GroupsOf(*without))
        titles.push_back(ConvertCAtlStringToQString(group->GetTitle()));
    EXPECT_EQ(titles, (std::vector<QString>{"Fill Effects", "Line Style", "Text Style"}));
}

TEST_F(PropertiesTabFactoryTest, MissingEditorsAreSkippedAndLabelsAndContainersPassOn)
{
    boost::shared_ptr<PropertiesTabGroupMetadata> fill = Describe("Fill Effects", 1, 0);
    auto* box = new QWidget(&parent);
    auto* slider = new QWidget(box);
    auto* label = new QLabel(&parent);
    // With true the factory reports the widget's parent as the container, here box. The two
    // editors added with false have a parent as well, but their container stays null.
    fill->addGroupElement(slider, label, true);
    fill->addGroupElement(new QWidget(&parent), nullptr, false);
    fill->addGroupElement(new QWidget(&parent), nullptr, false);
    // Three editors were added, so index 3 is one past the end and yields an empty result instead
    // of failing.
    EXPECT_FALSE(fill->getGroupElementData(3));
    Groups groups{fill};
    boost::shared_ptr<CPropertiesTab> tab =
        CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(&parent, groups, true);
    auto made = GroupsOf(*tab);
    ASSERT_EQ(made.size(), 1u);
    CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>> elements;
    made[0]->GetGroupElements(elements);
    // Fixes the count at three before the elements are indexed, and shows that the other three
    // fill editors were left out.
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements[0]->GetUIView(), slider);
    EXPECT_EQ(elements[0]->GetUIViewLabel(), label);
    EXPECT_EQ(elements[0]->GetContainerUIView(), box);
    EXPECT_EQ(elements[1]->GetContainerUIView(), nullptr);
    // The group's settings are those of its editors joined: 0x4 | 0xf0000 | 0x10000 = 0xf0004, the
    // last being part of the second already.
    EXPECT_EQ(made[0]->GetSettingCases(), 0xf0004ULL);
}

TEST_F(PropertiesTabFactoryTest, ABackgroundShowsTheFillEditorsButNotTheTransparency)
{
    Groups groups{Describe("Fill Effects", 1, 6)};
    boost::shared_ptr<CPropertiesTab> tab =
        CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(&parent, groups, true);
    auto made = GroupsOf(*tab);
    ASSERT_EQ(made.size(), 1u);
    // The group mask 0x7681f1470fb and the first editor's 0x7681f1070fb differ only in the bit
    // 0x40000, which the fill editors also carry. That bit is why the group and the fill editors
    // appear for a background while the first editor does not.
    EXPECT_TRUE(PropTabMasksMatch(made[0]->GetViewCases(), VIEWCASE_BACKGROUND));
    std::vector<bool> shown;
    for (auto& masks : MasksOf(*made[0]))
        shown.push_back(PropTabMasksMatch(masks.first, VIEWCASE_BACKGROUND));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, true, true}));
}
