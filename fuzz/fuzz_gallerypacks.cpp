// Files that arrive with installed collections: install records (copies of
// a collection's description kept in a package's "Uninstall" folder) and
// language packs. The input is read as both from a file of the harness's
// own; a pack read is applied to a small package and collected from it
// again. Nothing but that file may be opened.
#include "FuzzSupport.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryI18N.h"
#include "GalleryInstalledManifest.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"

#include <cstdint>
#include <string>

namespace {

const std::string& Folder()
{
    static const std::string folder = FuzzSupport::MakeTempFolder("fuzz_gallerypacks");
    return folder;
}

// A package whose objects carry the identifiers the pack names first.
CGalleryManifest* PackageFor(const CGalleryI18N& pack)
{
    CGalleryManifest* manifest = nullptr;
    CGalleryManifest::CreateInstance(&manifest);
    const auto& entries = pack.GetManifests();
    if (entries.GetCount() > 0)
        manifest->GetMetadata()->SetIdentifier(entries[0]->identifier);
    CGalleryOrganization* organization = nullptr;
    CGalleryOrganization::CreateInstance(&organization);
    organization->SetManifest(manifest);
    manifest->GetOrganizations()->Add(organization);
    CGalleryActivity* folder = nullptr;
    CGalleryActivity::CreateInstance(&folder);
    folder->SetOrganization(organization);
    folder->GetMetadata()->GetTitle()->Add(L"zh", L"old");
    organization->GetActivities()->Add(folder);
    CGalleryFile* file = nullptr;
    CGalleryFile::CreateInstance(&file);
    file->SetParent(folder);
    folder->GetFiles()->Add(file);
    if (entries.GetCount() > 0 && entries[0]->items.GetCount() > 0) {
        folder->GetMetadata()->SetIdentifier(entries[0]->items[0]->identifier);
        file->GetMetadata()->SetIdentifier(entries[0]->items[entries[0]->items.GetCount() - 1]->identifier);
    }
    return manifest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string path = Folder() + "/input.xml";
    FuzzSupport::Check(FuzzSupport::WriteFile(path, data, size), "the input is written");
    FuzzSupport::OutsideAccessWatch watch({Folder()});
    const COrvelFilePath file(CAtlString(path.c_str()));

    CGalleryInstalledManifest record;
    const HRESULT opened = record.Open(file);
    FuzzSupport::Check(opened == S_OK || opened == E_FAIL, "a record opens or fails");
    CGalleryInstalledManifest copy(record);
    FuzzSupport::Check(copy.GetIdentifier() == record.GetIdentifier() && copy.GetVersion() == record.GetVersion() &&
                           copy.GetStringVersions().GetCount() == record.GetStringVersions().GetCount(),
                       "a copied record is the same");

    CGalleryI18N pack;
    pack.Read(file);
    CGalleryManifest* manifest = PackageFor(pack);
    const HRESULT applied = pack.Update(manifest);
    // A pack without a language has no texts to give: the first
    // replacement refuses it.
    FuzzSupport::Check(applied == S_OK || applied == S_FALSE || (FAILED(applied) && pack.GetLanguage().IsEmpty()),
                       "a pack applies, does not concern the package, or has no language");
    FuzzSupport::Check(applied == S_FALSE || pack.GetManifests().GetCount() > 0, "applied only what it names");
    FuzzSupport::Check(manifest->PerformSanityChecks(true), "an updated package passes its checks");
    CGalleryI18N collected;
    collected.SetLanguage(pack.GetLanguage());
    FuzzSupport::Check(collected.Add(manifest) == S_OK, "texts collect from any package");
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
    return 0;
}
