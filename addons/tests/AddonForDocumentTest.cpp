/*
 * Exercises an add-on set on its own, without packages or the handler that loads them. Definitions
 * are built in memory with an id and a name and put in with insertAddon; the tests then look at
 * the selection, at the map of add-ons and at the folders on disk.
 */
#include "AddonPackageSupport.h"

#include "AddonForDocument.h"
#include "FSSDKAddons.h"

#include <gtest/gtest.h>

namespace {

boost::shared_ptr<AddonDefinition> Definition(const CAtlString& id, const CAtlString& name = CAtlString())
{
    boost::shared_ptr<AddonDefinition> definition(new AddonDefinition());
    definition->id = id;
    definition->name = name;
    return definition;
}

class AddonSets : public AddonWorld
{
};

} // namespace

TEST_F(AddonSets, TheDefaultIsTheManagerElseTheFirstIdButTheHeader)
{
    const CAtlString manager = FSSDK::Addons::AddonUIManagerId;
    const CAtlString header = FSSDK::Addons::AddonUIHeaderId;
    const struct {
        std::vector<CAtlString> ids;
        CAtlString expected;
    } cases[] = {
        {{L"b.tool", L"a.tool"}, L"a.tool"},
        {{L"a.tool", manager, L"0.first"}, manager},
        {{header}, CAtlString()},
        {{header, L"z.tool"}, L"z.tool"},
        {{}, CAtlString()},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh set, so no selection or id carries over.
        CAddonForDocument set;
        for (const CAtlString& id : c.ids) {
            boost::shared_ptr<AddonDefinition> definition = Definition(id);
            set.insertAddon(definition);
        }
        // Insertion order does not decide: b.tool goes in ahead of a.tool, yet a.tool is expected.
        // 0.first sorts before a.tool but still loses to the manager.
        set.setDefaultAddon();
        EXPECT_EQ(Utf8(c.expected), set.selected ? Utf8(set.selected->id) : std::string()) << Utf8(c.expected);
    }
}

TEST_F(AddonSets, ASecondDefinitionOfAnIdKeepsTheFirstAndRemovalDeletesTheCopy)
{
    CAddonForDocument set;
    boost::shared_ptr<AddonDefinition> first = Definition(L"a.tool", L"first");
    boost::shared_ptr<AddonDefinition> second = Definition(L"a.tool", L"second");
    const std::string copy = Utf8(set.GetFolder().GetDirectoryPathString()) + "/a";
    QDir().mkpath(QString::fromStdString(copy + "/js"));
    WriteFile(copy + "/js/app.js", "x");
    // Removal deletes the directory named here, so it has to be set before removeAddon runs.
    first->folder = CAtlString(copy.c_str());
    set.insertAddon(first);
    set.insertAddon(second);
    ASSERT_EQ(1u, set.getAddons().size());
    EXPECT_EQ("first", Utf8(set.getAddons()[L"a.tool"]->name));

    set.selected = first;
    CAtlString id(L"a.tool");
    set.removeAddon(id);
    EXPECT_TRUE(set.getAddons().empty());
    EXPECT_FALSE(Exists(copy));
    // The id stays listed and the selection is the caller's to change.
    EXPECT_EQ(1u, set.getAddonsList().count(id));
    EXPECT_EQ(first, set.selected);
}

TEST_F(AddonSets, SetsTakeTheFirstFreeWorkingFolderName)
{
    CAddonForDocument first;
    EXPECT_EQ("Folioset", Utf8(first.GetFolder().GetLastDirectoryName()));
    EXPECT_EQ("Addons", Utf8(COrvelFilePath(first.GetFolder().GetDirectoryPathString()).GetDirectoryPath().GetLastDirectoryName()));
    // The first set's folder has to be on disk before the second set picks its name; that is what
    // makes Folioset taken.
    ASSERT_TRUE(CDirectoryManipulator::CreateDirectory(first.GetFolder()));
    CAddonForDocument second;
    EXPECT_EQ("Folioset1", Utf8(second.GetFolder().GetLastDirectoryName()));
}
