// Setting up new packages at content locations.
#include "../../platform/tests/SettingsSandbox.h"
#include "GalleryExtensionInfo.h"
#include "GalleryRepository.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

// Runs CGalleryManifest::SetupNewManifest on folders below a temporary directory and checks where
// the new package turns up: in the shared collection or a repository, as a file on disk, in the
// list of content locations and in the notifications. The fixture puts its own collection into the
// global g_pgmcCollections, which is where a package without a repository arrives, and registers a
// recording observer. Both are in place before a test body runs and are withdrawn before the
// packages are destroyed.
class NewManifest : public ::testing::Test
{
protected:
    NewManifest()
    {
        EXPECT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&shared));
        g_pgmcCollections = shared;
        CGallery::RegisterObserver(&observer);
    }
    ~NewManifest() override
    {
        // The observer and the global go first, so that nothing done while the manifests are taken
        // apart is recorded or finds the half-emptied collection.
        CGallery::UnregisterObserver(&observer);
        g_pgmcCollections = nullptr;
        for (uint32_t i = 0; i < shared->GetCount(); ++i) {
            CGalleryManifest* manifest = shared->GetAt(i);
            // Each manifest is disposed of and freed here, before its collection. DeleteInstance
            // gets the address of the local copy, so the slot in the collection is not cleared by
            // it.
            manifest->Dispose();
            CGalleryManifest::DeleteInstance(&manifest);
        }
        CGalleryManifestCollection::DeleteInstance(&shared);
    }
    std::vector<CGalleryExtensionInfo> Entries(const CAtlString& type)
    {
        CAtlArray<CGalleryExtensionInfo> extensions;
        CGalleryExtensionInfo::GetExtensions(type, extensions);
        std::vector<CGalleryExtensionInfo> out;
        for (size_t i = 0; i < extensions.GetCount(); ++i)
            out.push_back(extensions[i]);
        return out;
    }

    // Declared first and therefore destroyed last, after the temporary folder and the observer.
    SettingsSandbox sandbox;
    QTemporaryDir place;
    CGalleryManifestCollection* shared = nullptr;
    RecordingObserver observer;
};

TEST_F(NewManifest, ACreatedPackageHasOneOrganizationWithOneFolderTitledAfterTheFolder)
{
    QDir().mkpath(place.path() + "/Team Maths");
    const COrvelDirectoryPath folder(CAtlString((place.path() + "/Team Maths").toStdWString().c_str()));
    // The null repository sends the package to the shared collection, and the false at the end
    // lists it under the team type; the next test passes true there and finds it under the
    // personal type.
    ASSERT_EQ(S_OK, CGalleryManifest::SetupNewManifest(folder, true, nullptr, false));
    ASSERT_EQ(1u, shared->GetCount());
    CGalleryManifest* manifest = shared->GetAt(0);
    EXPECT_TRUE(QFileInfo::exists(place.path() + "/Team Maths/imsmanifest.xml"));
    ASSERT_EQ(1u, manifest->GetOrganizations()->GetCount());
    CGalleryOrganization* organization = manifest->GetOrganizations()->GetAt(0);
    ASSERT_EQ(1u, organization->GetActivities()->GetCount());
    CGalleryActivity* activity = organization->GetActivities()->GetAt(0);
    EXPECT_EQ(organization, activity->GetOrganization());
    EXPECT_EQ(manifest, organization->GetManifest());
    // One folder name titles all three levels, while the identifiers must differ from level to
    // level.
    const CGalleryObject* objects[] = {manifest, organization, activity};
    std::vector<std::wstring> identifiers;
    for (const CGalleryObject* object : objects) {
        EXPECT_EQ(L"Team Maths", WideOf(object->GetMetadata()->GetTitle()->GetString(CGallery::DefaultLanguage)));
        identifiers.push_back(WideOf(object->GetIdentifier()));
    }
    EXPECT_NE(identifiers[0], identifiers[1]);
    EXPECT_NE(identifiers[1], identifiers[2]);
    const std::vector<CGalleryExtensionInfo> entries = Entries(CGalleryExtensionInfo::TeamContentExtensionType);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(std::wstring(manifest->GetXmlPath()), std::wstring(entries[0].m_manifestPath.GetString()));
    // One notification stands for the new manifest with its whole subtree, not one per object.
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
}

TEST_F(NewManifest, AFolderListedAlreadyChangesNothing)
{
    QDir().mkpath(place.path() + "/Team");
    const COrvelDirectoryPath folder(CAtlString((place.path() + "/Team").toStdWString().c_str()));
    ASSERT_EQ(S_OK, CGalleryManifest::SetupNewManifest(folder, true, nullptr, true));
    ASSERT_EQ(1u, Entries(CGalleryExtensionInfo::PersonalTeamContentExtensionType).size());
    // Forgets the notification of the first setup, so that the empty list below speaks for the
    // second call alone.
    observer.calls.clear();
    ASSERT_EQ(S_OK, CGalleryManifest::SetupNewManifest(folder, false, nullptr, true));
    EXPECT_EQ(1u, shared->GetCount());
    EXPECT_EQ(1u, Entries(CGalleryExtensionInfo::PersonalTeamContentExtensionType).size());
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(NewManifest, InARepositoryThePackageIsTheRepositorysAndNoContentLocation)
{
    TestRepository repository;
    QDir().mkpath(place.path() + "/Shared");
    const COrvelDirectoryPath folder(CAtlString((place.path() + "/Shared").toStdWString().c_str()));
    // The language is changed just for the setup, which then writes a title for de beside the one
    // for en. The reset that follows keeps the global setting from reaching later tests.
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"de", false));
    ASSERT_EQ(S_OK, CGalleryManifest::SetupNewManifest(folder, true, repository.p, false));
    CGallery::SetCurrentLanguage(nullptr, false);
    EXPECT_EQ(0u, shared->GetCount());
    ASSERT_EQ(1u, repository->GetManifests()->GetCount());
    CGalleryManifest* manifest = repository->GetManifests()->GetAt(0);
    EXPECT_TRUE(QFileInfo::exists(place.path() + "/Shared/imsmanifest.xml"));
    // The title in the default and in the current language.
    for (const wchar_t* language : {L"en", L"de"})
        EXPECT_EQ(L"Shared", WideOf(manifest->GetMetadata()->GetTitle()->GetString(language))) << language;
    EXPECT_EQ(2u, manifest->GetMetadata()->GetTitle()->GetCount());
    EXPECT_TRUE(Entries(CGalleryExtensionInfo::TeamContentExtensionType).empty());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({manifest}), observer.calls[0].second);
}

TEST_F(NewManifest, AnUnreadableFolderIsStillPublishedToBeReadLater)
{
    // The folder Later is not created, so there is no XML file to read. Setup still answers S_OK
    // and lists the location, and with false as second argument it leaves the file unwritten.
    const COrvelDirectoryPath folder(CAtlString((place.path() + "/Later").toStdWString().c_str()));
    ASSERT_EQ(S_OK, CGalleryManifest::SetupNewManifest(folder, false, nullptr, false));
    ASSERT_EQ(1u, shared->GetCount());
    EXPECT_FALSE(QFileInfo::exists(place.path() + "/Later/imsmanifest.xml"));
    EXPECT_EQ(1u, Entries(CGalleryExtensionInfo::TeamContentExtensionType).size());
}

} // namespace
