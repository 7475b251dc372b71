// The conversion of earlier content into one shared collection.
#include "../../platform/tests/SettingsSandbox.h"

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryOldFoliosetContent.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null parent puts the folder at the top level of the organization; any other parent takes it
// into its own list. The upward links to parent and organization are set here besides the list
// entry, because the tests later follow the tree in both directions.
CGalleryActivity* AddFolder(CGalleryOrganization* organization, CGalleryActivity* parent, const wchar_t* id)
{
    CGalleryActivity* folder = nullptr;
    EXPECT_EQ(S_OK, CGalleryActivity::CreateInstance(&folder));
    Describe(folder, id, id);
    folder->SetParent(parent);
    folder->SetOrganization(organization);
    EXPECT_EQ(S_OK, (parent ? parent->GetActivities() : organization->GetActivities())->Add(folder));
    return folder;
}

// The organization gets its link to the manifest as well as its place in the manifest's list, and
// is returned so that AddFolder can fill it.
CGalleryOrganization* AddOrganization(CGalleryManifest* manifest, const wchar_t* id)
{
    CGalleryOrganization* organization = nullptr;
    EXPECT_EQ(S_OK, CGalleryOrganization::CreateInstance(&organization));
    Describe(organization, id, id);
    organization->SetManifest(manifest);
    EXPECT_EQ(S_OK, manifest->GetOrganizations()->Add(organization));
    return organization;
}

// Reads the earlier content as two organizations: "animals" with "cats"
// inside it, and "plants".
HRESULT ReadEarlierContent(CGalleryManifest* manifest, IGalleryManifestOpenObserver* progress)
{
    // The only progress reported during the read. Nothing overwrites it afterwards, so GetProgress
    // still gives 0.5 when the run is over.
    progress->NotifyOpenProgress(0.5f);
    CGalleryOrganization* first = AddOrganization(manifest, L"first");
    CGalleryActivity* animals = AddFolder(first, nullptr, L"animals");
    AddFolder(first, animals, L"cats");
    // The second organization gives the conversion something to gather: "plants" has to leave it
    // and join "animals" in the first one's tree.
    CGalleryOrganization* second = AddOrganization(manifest, L"second");
    AddFolder(second, nullptr, L"plants");
    return S_OK;
}

// Each test starts with an empty shared collection, a temporary content folder with two thumbnails
// in it, and a conversion object that knows the folder but has no reader yet. The setup sits in
// the constructor, where googletest allows EXPECT but not the ASSERT macros.
class EarlierContent : public ::testing::Test
{
protected:
    EarlierContent()
    {
        EXPECT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&shared));
        // The global points at this fixture's own collection, so whatever the conversion registers
        // can be counted through shared.
        g_pgmcCollections = shared;
        // One thumbnail lies directly in the folder and one a level down, so that emptying it has
        // to deal with a subfolder too.
        QDir().mkpath(place.path() + "/Thumbnails/deeper");
        PutFile(place.path() + "/Thumbnails/a.png", "png");
        PutFile(place.path() + "/Thumbnails/deeper/b.png", "png");
        EXPECT_EQ(S_OK, CGalleryOldFoliosetContent::CreateInstance(&content));
        content->SetContentFolder(COrvelDirectoryPath(CAtlString(place.path().toStdWString().c_str())));
        CGallery::RegisterObserver(&observer);
    }
    // The observer goes first, so no later step can notify it. The globals are cleared before the
    // objects they could point at are gone, and each manifest is disposed of and deleted here
    // before the collection that lists it.
    ~EarlierContent() override
    {
        CGallery::UnregisterObserver(&observer);
        CGalleryOldFoliosetContent::DeleteInstance(&content);
        g_pgmcCollections = nullptr;
        g_pgoncOldFoliosetContent = nullptr;
        for (uint32_t i = 0; i < shared->GetCount(); ++i) {
            CGalleryManifest* manifest = shared->GetAt(i);
            manifest->Dispose();
            CGalleryManifest::DeleteInstance(&manifest);
        }
        CGalleryManifestCollection::DeleteInstance(&shared);
    }
    // Reads the registered team content back from the settings, and expects each entry to be
    // enabled. An empty result means that nothing has been registered.
    std::vector<CAtlString> TeamContentManifestPaths()
    {
        CAtlArray<CGalleryExtensionInfo> extensions;
        CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
        std::vector<CAtlString> out;
        for (size_t i = 0; i < extensions.GetCount(); ++i) {
            EXPECT_TRUE(extensions[i].m_enabled);
            out.push_back(extensions[i].m_manifestPath);
        }
        return out;
    }

    // Declared first, so it is set up before the other members and taken down after them; the
    // settings used by the tests stay inside it throughout.
    SettingsSandbox sandbox;
    QTemporaryDir place;
    CGalleryManifestCollection* shared = nullptr;
    CGalleryOldFoliosetContent* content = nullptr;
    RecordingObserver observer;
};

TEST_F(EarlierContent, NewObjects)
{
    EXPECT_EQ(E_INVALIDARG, CGalleryOldFoliosetContent::CreateInstance(nullptr));
    // The constructor has already filled content, and an out pointer that holds an object is
    // refused just like a null one.
    EXPECT_EQ(E_INVALIDARG, CGalleryOldFoliosetContent::CreateInstance(&content));
    EXPECT_EQ(GOT_OldFoliosetContent, content->GetType());
    EXPECT_EQ(nullptr, content->GetMetadata());
    EXPECT_FALSE(content->IsFinished());
    EXPECT_EQ(0.0f, content->GetProgress());
    EXPECT_EQ(S_OK, content->NotifyOpenProgress(0.25f));
    content->Cancel();
    // After Cancel the return value tells the reader to stop, yet the value passed is still
    // recorded: the progress becomes 0.75.
    EXPECT_EQ(E_FAIL, content->NotifyOpenProgress(0.75f));
    EXPECT_EQ(0.75f, content->GetProgress());
}

TEST_F(EarlierContent, TheContentIsGatheredUnderOneFolderAndRegistered)
{
    content->SetContentReader(&ReadEarlierContent);
    // Shown at the root while it is not done.
    g_pgoncOldFoliosetContent = content;
    CAtlArray<CGalleryObject*> root;
    CGallery::Tree(nullptr, root);
    ASSERT_EQ(1u, root.GetCount());
    EXPECT_EQ(static_cast<CGalleryObject*>(content), root[0]);

    // The result of Start says only that the run took place; how it ended is in GetExitCode. With
    // true the outcome can be read on the next line, without waiting.
    ASSERT_EQ(S_OK, content->Start(true));
    EXPECT_EQ(S_OK, content->GetExitCode());
    EXPECT_TRUE(content->IsFinished());
    EXPECT_EQ(0.5f, content->GetProgress());
    root.RemoveAll();
    CGallery::Tree(nullptr, root);
    // Other objects may now stand at the root, so only the absence of the conversion object is
    // checked.
    for (size_t i = 0; i < root.GetCount(); ++i)
        EXPECT_NE(static_cast<CGalleryObject*>(content), root[i]);

    ASSERT_EQ(1u, shared->GetCount());
    CGalleryManifest* manifest = shared->GetAt(0);
    ASSERT_EQ(1u, manifest->GetOrganizations()->GetCount());
    CGalleryOrganization* organization = manifest->GetOrganizations()->GetAt(0);
    EXPECT_EQ(std::wstring(L"first"), WideOf(organization->GetIdentifier()));
    ASSERT_EQ(1u, organization->GetActivities()->GetCount());
    CGalleryActivity* earlier = organization->GetActivities()->GetAt(0);
    EXPECT_EQ(std::wstring(L"Earlier Folioset Content"), WideOf(earlier->GetTitle()));
    EXPECT_EQ(organization, earlier->GetOrganization());
    // Both top-level folders end up here in the order they were read, although they came from
    // different organizations.
    ASSERT_EQ(2u, earlier->GetActivities()->GetCount());
    CGalleryActivity* animals = earlier->GetActivities()->GetAt(0);
    CGalleryActivity* plants = earlier->GetActivities()->GetAt(1);
    EXPECT_EQ(std::wstring(L"animals"), WideOf(animals->GetIdentifier()));
    EXPECT_EQ(std::wstring(L"plants"), WideOf(plants->GetIdentifier()));
    EXPECT_EQ(earlier, animals->GetParent());
    EXPECT_EQ(earlier, plants->GetParent());
    EXPECT_EQ(organization, plants->GetOrganization());
    ASSERT_EQ(1u, animals->GetActivities()->GetCount());
    CGalleryActivity* cats = animals->GetActivities()->GetAt(0);
    EXPECT_EQ(animals, cats->GetParent());
    // The organization link has to be right below the top level as well, not just on the folders
    // that were moved.
    EXPECT_EQ(organization, cats->GetOrganization());

    const QString xml = place.path() + "/imsmanifest.xml";
    EXPECT_TRUE(QFileInfo(xml).isFile());
    EXPECT_EQ(std::vector<CAtlString>({CAtlString(xml.toStdWString().c_str())}), TeamContentManifestPaths());
    // The filter counts subfolders and hidden files, so "deeper" must be gone along with a.png.
    EXPECT_TRUE(QDir(place.path() + "/Thumbnails").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({manifest}), observer.calls[0].second);
}

TEST_F(EarlierContent, AFailedReadChangesNothing)
{
    struct Case {
        const char* what;
        CGalleryOldFoliosetContent::ContentReader reader;
        HRESULT expected;
    };
    const Case cases[] = {
        {"no reader", nullptr, E_NOTIMPL},
        {"a failing reader", [](CGalleryManifest*, IGalleryManifestOpenObserver*) { return E_ACCESSDENIED; },
         E_ACCESSDENIED},
        {"no organizations", [](CGalleryManifest*, IGalleryManifestOpenObserver*) { return S_OK; }, E_FAIL},
    };
    // The same conversion object serves all three cases, so a failed run must leave it able to
    // start again. In the last case the reader succeeds but delivers no organization, which counts
    // as E_FAIL.
    for (const Case& c : cases) {
        content->SetContentReader(c.reader);
        ASSERT_EQ(S_OK, content->Start(true));
        EXPECT_EQ(c.expected, content->GetExitCode()) << c.what;
        EXPECT_FALSE(content->IsFinished()) << c.what;
        EXPECT_EQ(0u, shared->GetCount()) << c.what;
        EXPECT_TRUE(TeamContentManifestPaths().empty()) << c.what;
        // The thumbnails are cleared only by a conversion that succeeds.
        EXPECT_TRUE(QFileInfo(place.path() + "/Thumbnails/a.png").exists()) << c.what;
        EXPECT_TRUE(observer.calls.empty()) << c.what;
    }
}

} // namespace
