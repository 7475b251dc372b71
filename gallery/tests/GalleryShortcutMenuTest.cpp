// The gallery's context-menu model: which commands each place and
// selection shows and enables.
#include "../../platform/tests/SettingsSandbox.h"

#include "Gallery.h"
#include "GalleryShortcutMenu.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "GalleryWebSite.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Format given to the theme file in the fixture. The cat file gets no format, so the two show that
// m_useTheme depends on the file's format and not on its folder.
const wchar_t kTheme[] = L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme";

// Two manifests stand side by side. The first is writable and named by the gallery's globals as
// the personal collection. The second is read-only and lies outside it. Tests build a menu for a
// place and a selection from either and compare item states.
class GalleryMenu : public ::testing::Test
{
protected:
    // The first tree is My Content with the folders pictures and leaf. The folder pictures holds
    // the folder inner and the files cat, bird and theme, while leaf holds dog and no folder. The
    // difference matters for m_openContainingFolder, which asks for sub-folders.
    GalleryMenu() : tree(L"/home/u/My Content/imsmanifest.xml"), other(L"/shared/Other/imsmanifest.xml")
    {
        mine = tree.AddOrganization(MYCONTENT_ORGANIZATION_IDENTIFIER, L"Mine");
        myContent = tree.AddFolder(mine, nullptr, MYCONTENT_ACTIVITY_IDENTIFIER, L"My Content");
        pictures = tree.AddFolder(mine, myContent, L"pictures", L"Pictures");
        inner = tree.AddFolder(mine, pictures, L"inner", L"Inner");
        leaf = tree.AddFolder(mine, myContent, L"leaf", L"Leaf");
        cat = tree.AddFile(pictures, L"cat", L"Cat");
        dog = tree.AddFile(leaf, L"dog", L"Dog");
        bird = tree.AddFile(pictures, L"bird", L"Bird");
        theme = tree.AddFile(pictures, L"theme", L"Theme");
        theme->GetMetadata()->SetFormat(kTheme);
        locked = other.AddOrganization(L"locked", L"Locked");
        // The flag is set on the organization alone, yet the tests expect lockedTop and lockedFile
        // to behave as read-only, so the state has to reach down from the organization.
        locked->SetReadOnly(true);
        lockedTop = other.AddFolder(locked, nullptr, L"locked-top", L"Top");
        lockedFile = other.AddFile(lockedTop, L"locked-file", L"Locked");
        // The three globals must name objects of the same tree. They are plain pointers into a
        // member of this fixture, so the destructor clears them before that member is destroyed.
        g_pgmPersonalManifest = tree.manifest;
        g_pgoMyContentOrganization = mine;
        g_pgaMyContentActivity = myContent;
    }
    ~GalleryMenu() override
    {
        g_pgmPersonalManifest = nullptr;
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
        // ReadOnlyContentAndSearchResults turns this static flag on. Resetting it here covers a
        // test that stops early as well, and keeps the next test's m_properties result independent
        // of the order of tests.
        CGallery::EnableContentCreatorTools = false;
    }

    // Builds a menu with the fifth constructor argument fixed to false. A test that needs it true
    // calls the constructor itself.
    static CGalleryShortcutMenu Menu(eGalleryShortcutMenuContext context, CGalleryObject* current,
                                     std::vector<CGalleryObject*> selected, bool paste = false,
                                     bool normalEditing = true)
    {
        // This array is gone when the function returns, while tests read m_selection afterwards,
        // so the menu has to keep its own list of the selected objects.
        CAtlArray<CGalleryObject*> selection;
        for (CGalleryObject* object : selected)
            selection.Add(object);
        return CGalleryShortcutMenu(context, current, selection, paste, false, normalEditing);
    }
    // Lists the item states in one fixed order so that two menus can be compared as a whole. An
    // item added to the menu must be added here too, or the hidden-menu and copy tests will pass
    // without looking at it.
    static std::vector<int> States(const CGalleryShortcutMenu& m)
    {
        return {m.m_open, m.m_insert, m.m_openContainingFolder, m.m_newFolder, m.m_copy, m.m_cut, m.m_paste,
                m.m_delete, m.m_teamContentItem1, m.m_teamContentItem2, m.m_repositoryItem, m.m_rename,
                m.m_addToMyContent, m.m_addToMyContentDialog, m.m_export, m.m_properties, m.m_spare1, m.m_spare2,
                m.m_useToCreateNewTheme, m.m_useTheme, m.m_createNewTheme, m.m_editTheme};
    }

    // Declared ahead of the trees, so it is set up before them and outlives them, as members are
    // destroyed in reverse order.
    SettingsSandbox sandbox;
    TestTree tree;
    TestTree other;
    CGalleryOrganization* mine = nullptr;
    CGalleryActivity* myContent = nullptr;
    CGalleryActivity* pictures = nullptr;
    CGalleryActivity* inner = nullptr;
    CGalleryActivity* leaf = nullptr;
    CGalleryFile* cat = nullptr;
    CGalleryFile* dog = nullptr;
    CGalleryFile* bird = nullptr;
    CGalleryFile* theme = nullptr;
    CGalleryOrganization* locked = nullptr;
    CGalleryActivity* lockedTop = nullptr;
    CGalleryFile* lockedFile = nullptr;
};

// The paste flag is true and the selection is not empty, so an item that ignored the GSMC_None
// context would show up here. The selection itself is still kept with its two entries, but no
// containing folder is worked out from it.
TEST_F(GalleryMenu, NothingShownWhileWaiting)
{
    const CGalleryShortcutMenu m = Menu(GSMC_None, pictures, {cat, pictures}, true);
    for (int state : States(m))
        EXPECT_EQ(GSMIS_Hidden, state);
    EXPECT_EQ(2u, m.m_selection.GetCount());
    EXPECT_EQ(nullptr, m.m_pContainingFolder);
}

TEST_F(GalleryMenu, OneWritableFileInAFolder)
{
    const CGalleryShortcutMenu m = Menu(GSMC_FolderContents, pictures, {cat});
    EXPECT_EQ(GSMIS_Default, m.m_insert);
    EXPECT_EQ(GSMIS_Enabled, m.m_copy);
    // The paste flag defaults to false here, which disables the item without hiding it. The last
    // check of this test passes true for the same file and gets it enabled.
    EXPECT_EQ(GSMIS_Disabled, m.m_paste);
    EXPECT_EQ(GSMIS_Enabled, m.m_delete);
    EXPECT_EQ(GSMIS_Enabled, m.m_rename);
    EXPECT_EQ(GSMIS_Enabled, m.m_export);
    EXPECT_EQ(GSMIS_Enabled, m.m_properties);
    EXPECT_EQ(GSMIS_Hidden, m.m_open);
    EXPECT_EQ(GSMIS_Hidden, m.m_cut);
    EXPECT_EQ(GSMIS_Hidden, m.m_newFolder);
    EXPECT_EQ(GSMIS_Enabled, m.m_openContainingFolder); // the folder has sub-folders
    EXPECT_EQ(pictures, m.m_pContainingFolder);
    // Personal content offers the dialog form of "Add to My Content".
    EXPECT_EQ(GSMIS_Hidden, m.m_addToMyContent);
    EXPECT_EQ(GSMIS_Enabled, m.m_addToMyContentDialog);
    // The folder leaf has no sub-folders, so the command is shown but disabled, unlike for cat,
    // whose folder holds inner.
    EXPECT_EQ(GSMIS_Disabled, Menu(GSMC_FolderContents, leaf, {dog}).m_openContainingFolder);
    EXPECT_EQ(GSMIS_Enabled, Menu(GSMC_FolderContents, pictures, {cat}, true).m_paste);
}

TEST_F(GalleryMenu, FilesOfDifferentFolders)
{
    // The file cat lies in pictures and dog in leaf, so there is no common folder to report. Next,
    // cat and bird share pictures, which brings both the pointer and the command back.
    const CGalleryShortcutMenu m = Menu(GSMC_FolderContents, pictures, {cat, dog});
    EXPECT_EQ(GSMIS_Disabled, m.m_openContainingFolder);
    EXPECT_EQ(GSMIS_Disabled, m.m_rename);
    EXPECT_EQ(GSMIS_Disabled, m.m_properties);
    EXPECT_EQ(nullptr, m.m_pContainingFolder);
    const CGalleryShortcutMenu same = Menu(GSMC_FolderContents, pictures, {cat, bird});
    EXPECT_EQ(pictures, same.m_pContainingFolder);
    EXPECT_EQ(GSMIS_Enabled, same.m_openContainingFolder);
}

TEST_F(GalleryMenu, ReadOnlyContentAndSearchResults)
{
    // The paste flag is true, so m_paste is disabled by the read-only target and not by an empty
    // clipboard.
    const CGalleryShortcutMenu m = Menu(GSMC_FolderContents, lockedTop, {lockedFile}, true);
    EXPECT_EQ(GSMIS_Disabled, m.m_delete);
    EXPECT_EQ(GSMIS_Disabled, m.m_rename);
    EXPECT_EQ(GSMIS_Disabled, m.m_paste);
    EXPECT_EQ(GSMIS_Disabled, m.m_properties);
    // The reverse of personal content: an object outside the personal manifest gets the direct
    // command, and the dialog form is hidden.
    EXPECT_EQ(GSMIS_Enabled, m.m_addToMyContent);
    EXPECT_EQ(GSMIS_Hidden, m.m_addToMyContentDialog);
    CAtlArray<CGalleryObject*> selection;
    selection.Add(lockedFile);
    // With the fifth argument true, delete is enabled for the same read-only file that had it
    // disabled above.
    EXPECT_EQ(GSMIS_Enabled, CGalleryShortcutMenu(GSMC_FolderContents, lockedTop, selection, true, true, true).m_delete);
    CGallery::EnableContentCreatorTools = true;
    EXPECT_EQ(GSMIS_Enabled, Menu(GSMC_FolderContents, lockedTop, {lockedFile}).m_properties);

    // Search results have no current place, hence the null. Delete is disabled even though inner
    // is writable, and opening is offered for one folder but not for two.
    const CGalleryShortcutMenu search = Menu(GSMC_SearchResults, nullptr, {inner});
    EXPECT_EQ(GSMIS_Default, search.m_open);
    EXPECT_EQ(GSMIS_Disabled, search.m_delete);
    EXPECT_EQ(GSMIS_Hidden, search.m_insert);
    EXPECT_EQ(GSMIS_Hidden, search.m_openContainingFolder);
    EXPECT_EQ(GSMIS_Hidden, Menu(GSMC_SearchResults, nullptr, {inner, leaf}).m_open);
}

TEST_F(GalleryMenu, AFileWithAFolderCountsAsNeither)
{
    // The folder is writable and the paste flag true, so it is the mixed selection that disables
    // paste here.
    const CGalleryShortcutMenu m = Menu(GSMC_FolderContents, pictures, {cat, inner}, true);
    EXPECT_EQ(GSMIS_Hidden, m.m_insert);
    EXPECT_EQ(GSMIS_Disabled, m.m_copy);
    EXPECT_EQ(GSMIS_Disabled, m.m_paste);
}

TEST_F(GalleryMenu, TheMyContentFolderInTheTree)
{
    // The tree is writable, so delete, rename and properties are disabled because this is the very
    // object named by g_pgaMyContentActivity.
    const CGalleryShortcutMenu m = Menu(GSMC_Tree, myContent, {myContent});
    EXPECT_EQ(GSMIS_Disabled, m.m_delete);
    EXPECT_EQ(GSMIS_Disabled, m.m_rename);
    EXPECT_EQ(GSMIS_Disabled, m.m_properties);
    EXPECT_EQ(GSMIS_Hidden, m.m_addToMyContent);
    EXPECT_EQ(GSMIS_Enabled, m.m_addToMyContentDialog);
    EXPECT_EQ(GSMIS_Disabled, m.m_teamContentItem2);
    EXPECT_EQ(GSMIS_Hidden, m.m_teamContentItem1);
    EXPECT_EQ(GSMIS_Default, m.m_newFolder);
    EXPECT_EQ(GSMIS_Hidden, m.m_openContainingFolder);

    // The entry carries the same manifest path as the fixture's personal tree. A menu built after
    // the write has m_teamContentItem1 go from hidden to enabled and m_teamContentItem2 from
    // disabled to enabled.
    const CAtlString key = CAtlString(CGallery::PreferencesPath) + L"\\PersonalTeamContent\\{mine}";
    WritePreferenceString(PREFERENCE_SCOPE_USER, key, L"ImsManifestXml", L"/home/u/My Content/imsmanifest.xml",
                          CGallery::PreferenceFile);
    const CGalleryShortcutMenu named = Menu(GSMC_Tree, myContent, {myContent});
    EXPECT_EQ(GSMIS_Enabled, named.m_teamContentItem1);
    EXPECT_EQ(GSMIS_Enabled, named.m_teamContentItem2);
    // A read-only folder offers no new folder.
    EXPECT_EQ(GSMIS_Hidden, Menu(GSMC_Tree, lockedTop, {lockedTop}).m_newFolder);
}

TEST_F(GalleryMenu, ATopLevelRepositoryInTheTree)
{
    TestRepository repository;
    // Paste stays disabled although the flag is true: a repository is no target for it.
    const CGalleryShortcutMenu m = Menu(GSMC_Tree, repository.p, {repository.p}, true);
    EXPECT_EQ(GSMIS_Enabled, m.m_repositoryItem);
    EXPECT_EQ(GSMIS_Hidden, m.m_cut);
    EXPECT_EQ(GSMIS_Disabled, m.m_paste);
    EXPECT_EQ(GSMIS_Disabled, m.m_copy);
    EXPECT_EQ(GSMIS_Disabled, m.m_delete);
    EXPECT_EQ(GSMIS_Disabled, m.m_rename);
    EXPECT_EQ(GSMIS_Disabled, m.m_export);
    TestRepository nested;
    // A repository inside another one loses m_repositoryItem, so the container decides and not the
    // object's type.
    nested->SetContainer(repository.p);
    EXPECT_EQ(GSMIS_Hidden, Menu(GSMC_Tree, nested.p, {nested.p}).m_repositoryItem);
}

TEST_F(GalleryMenu, ThemesFollowTheEditingMode)
{
    CGalleryObject* folder = nullptr;
    // The object belongs to this test and is released with DeleteInstance. Both menus still list
    // it in their selections after that, so they must not be used to reach it later.
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_ThemeVirtualFolder, nullptr, &folder));
    const CGalleryShortcutMenu normal = Menu(GSMC_Tree, folder, {folder});
    EXPECT_EQ(GSMIS_Enabled, normal.m_createNewTheme);
    EXPECT_EQ(GSMIS_Hidden, normal.m_addToMyContent);
    // The last argument turns normal editing off. Theme commands are then disabled but stay
    // visible.
    const CGalleryShortcutMenu editing = Menu(GSMC_Tree, folder, {folder}, false, false);
    EXPECT_EQ(GSMIS_Disabled, editing.m_createNewTheme);
    CGalleryObject::DeleteInstance(&folder);

    const CGalleryShortcutMenu item = Menu(GSMC_FolderContents, pictures, {theme});
    EXPECT_EQ(GSMIS_Enabled, item.m_useTheme);
    EXPECT_EQ(GSMIS_Enabled, item.m_editTheme);
    EXPECT_EQ(GSMIS_Hidden, item.m_createNewTheme);
    const CGalleryShortcutMenu itemWhileEditing = Menu(GSMC_FolderContents, pictures, {theme}, false, false);
    EXPECT_EQ(GSMIS_Disabled, itemWhileEditing.m_useTheme);
    EXPECT_EQ(GSMIS_Disabled, itemWhileEditing.m_editTheme);
    EXPECT_EQ(GSMIS_Hidden, Menu(GSMC_FolderContents, pictures, {cat}).m_useTheme);
    // The context counts too: the same theme file that offers the command in its folder does not
    // offer it among search results.
    EXPECT_EQ(GSMIS_Hidden, Menu(GSMC_SearchResults, pictures, {theme}).m_useTheme);
}

TEST_F(GalleryMenu, WebSitesPortalsAndCopies)
{
    // The titles are equal and just the second argument differs, so that argument alone decides
    // whether rename and delete are enabled.
    CGalleryWebSite userSite(L"Site", 1);
    CGalleryWebSite systemSite(L"Site", 0);
    const CGalleryShortcutMenu user = Menu(GSMC_Tree, &userSite, {&userSite});
    EXPECT_EQ(GSMIS_Enabled, user.m_rename);
    EXPECT_EQ(GSMIS_Enabled, user.m_delete);
    EXPECT_EQ(GSMIS_Enabled, user.m_properties);
    EXPECT_EQ(GSMIS_Hidden, user.m_addToMyContent);
    const CGalleryShortcutMenu system = Menu(GSMC_Tree, &systemSite, {&systemSite});
    EXPECT_EQ(GSMIS_Disabled, system.m_rename);
    EXPECT_EQ(GSMIS_Disabled, system.m_delete);

    CGalleryObject* portal = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_OnlineResources, nullptr, &portal));
    const CGalleryShortcutMenu online = Menu(GSMC_Tree, portal, {portal});
    EXPECT_EQ(GSMIS_Disabled, online.m_properties);
    EXPECT_EQ(GSMIS_Hidden, online.m_addToMyContent);
    CGalleryObject::DeleteInstance(&portal);

    CGalleryShortcutMenu copy(user);
    EXPECT_EQ(States(user), States(copy));
    ASSERT_EQ(1u, copy.m_selection.GetCount());
    // Equal states with different buffers show that the copy has its own array. Sharing one would
    // tie the copy's selection to the lifetime of the source.
    EXPECT_NE(user.m_selection.GetData(), copy.m_selection.GetData());
}

TEST(GalleryMenuStates, OnlyEnabledStatesAct)
{
    // A default item can be disabled as well, so being the default does not by itself make an item
    // act. The state is streamed on failure because the cases share one check.
    const struct {
        eGalleryShortcutMenuItemState state;
        bool enabled;
    } cases[] = {{GSMIS_Enabled, true},
                 {GSMIS_Disabled, false},
                 {GSMIS_Default, true},
                 {GSMIS_DefaultDisabled, false},
                 {GSMIS_Hidden, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.enabled, CGalleryShortcutMenu::IsItemStateEnabled(c.state)) << c.state;
}

} // namespace
