// Seeds of fuzz_gallerypacks: a language pack as the pack writer makes it
// and an install record as a package's description is written.
#include "SeedCorpus.h"

#include "GalleryActivity.h"
#include "GalleryI18N.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <string>

namespace {

// Builds one manifest in memory, with an organization that holds a folder titled in French, and
// writes it out in two ways. CGalleryI18N turns it into a language pack by way of a temporary
// file, and WriteXmlDocument turns it into an install record by way of a string writer. Both use
// the same manifest, so it is disposed of only after the second.
void WritePackSeeds()
{
    CGalleryManifest* manifest = nullptr;
    CGalleryManifest::CreateInstance(&manifest);
    manifest->GetMetadata()->SetIdentifier(L"http://example.org/pack");
    manifest->GetMetadata()->SetVersion(L"3");
    manifest->GetStringVersions()->Add(L"fr", L"2");
    CGalleryOrganization* organization = nullptr;
    CGalleryOrganization::CreateInstance(&organization);
    organization->SetManifest(manifest);
    manifest->GetOrganizations()->Add(organization);
    CGalleryActivity* folder = nullptr;
    CGalleryActivity::CreateInstance(&folder);
    folder->SetOrganization(organization);
    folder->GetMetadata()->SetIdentifier(L"folder-animals");
    // The & is a character XML must escape, and the accented letter lies outside ASCII.
    folder->GetMetadata()->GetTitle()->Add(L"fr", L"Animaux & b\u00eates");
    folder->GetMetadata()->GetKeywords()->Add(L"fr", L"chat");
    // A second keyword under the same language, so one language has two entries.
    folder->GetMetadata()->GetKeywords()->Add(L"fr", L"chien");
    organization->GetActivities()->Add(folder);

    CGalleryI18N pack;
    pack.SetLanguage(L"fr");
    pack.Add(manifest);
    const std::string path = seeds::Root() + "/gallery-pack.xml";
    // The pack is written to a path, so its bytes are read back from that file before it is
    // removed.
    pack.Write(COrvelFilePath(CAtlString(path.c_str())));
    seeds::Write("fuzz_gallerypacks", "pack.xml", seeds::ReadFile(path));
    remove(path.c_str());

    IORVELXMLWriter* writer = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    manifest->WriteXmlDocument(writer);
    // The text is copied into a std::string before the writer is released.
    seeds::Write("fuzz_gallerypacks", "record.xml", std::string(writer->get_output().GetString()));
    writer->Release();
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
}

const seeds::SeedWriter registration(&WritePackSeeds);

} // namespace
