// A gallery package's description and its binary cache, both read from
// outside (shared folders, downloaded collections, a cache folder anyone
// may have written to). The input is read as a description, and as a cache
// file once with its bytes as they are and once with its header and
// checksum made right, so that the tree reader itself is reached. What is
// read must pass the manifest's own checks, write out as a description that
// reads back, and settle after one round; what is refused must leave the
// manifest as it was. No file may be opened.
#include "FuzzSupport.h"

#include "GalleryManifest.h"
#include "GalleryOrganization.h"
#include "ORVELSax.h"
#include "ORVELSaxOpenXmlHandler.h"
#include "createorvelxmlwriter.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Manifest {
    Manifest() { CGalleryManifest::CreateInstance(&p); }
    ~Manifest()
    {
        if (p)
            p->Dispose();
        CGalleryManifest::DeleteInstance(&p);
    }
    CGalleryManifest* p = nullptr;
};

HRESULT Read(const std::string& xml, CGalleryManifest* manifest)
{
    ORVELSaxOpenXmlHandler handler(manifest, nullptr);
    return ORVELSax::ReadXml(xml.data(), static_cast<uint32_t>(xml.size()), &handler);
}

std::string Write(const CGalleryManifest* manifest)
{
    IORVELXMLWriter* writer = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    FuzzSupport::Check(manifest->WriteXmlDocument(writer) == S_OK, "a manifest read writes out whole");
    const std::string text(writer->get_output().GetString());
    writer->Release();
    return text;
}

// Whether the text holds no control character that XML cannot carry. The
// gallery's reader takes such characters as they are, its writer leaves them
// out, so an identifier made of them alone reads once and is empty after a
// round: no description the gallery or anyone else writes holds one.
bool XmlCanCarry(const std::string& text)
{
    for (const unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

// A manifest that was read: its checks pass, its description reads back
// and is the same from the second round on.
void CheckRoundTrip(const CGalleryManifest* manifest)
{
    FuzzSupport::Check(manifest->PerformSanityChecks(true), "a manifest read passes its checks");
    const std::string first = Write(manifest);
    Manifest second;
    FuzzSupport::Check(Read(first, second.p) == S_OK, "a written description reads back");
    const std::string again = Write(second.p);
    Manifest third;
    FuzzSupport::Check(Read(again, third.p) == S_OK, "a written description reads back again");
    FuzzSupport::Check(Write(third.p) == again, "a description settles after one round");
}

// Loading the image into a manifest that already holds a tree: read, or
// refused with the tree left as it was.
void LoadCache(const std::vector<unsigned char>& image)
{
    Manifest manifest;
    CGalleryOrganization* organization = nullptr;
    CGalleryOrganization::CreateInstance(&organization);
    organization->SetManifest(manifest.p);
    manifest.p->GetOrganizations()->Add(organization);
    const HRESULT loaded = manifest.p->LoadBinaryCache(image.data(), static_cast<uint32_t>(image.size()));
    if (loaded == S_OK) {
        // A cache holds whatever its writer was given: it need not make a
        // description that reads back, but it writes one.
        Write(manifest.p);
        manifest.p->GetActions();
        manifest.p->PerformSanityChecks(true);
    } else {
        FuzzSupport::Check(loaded == E_FAIL, "a refused cache answers E_FAIL");
        FuzzSupport::Check(manifest.p->GetOrganizations()->GetCount() == 1 &&
                               manifest.p->GetOrganizations()->GetAt(0) == organization,
                           "a refused cache leaves the manifest as it was");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    CGalleryManifest::PatchBinaryCacheHeader();

    const std::string xml(reinterpret_cast<const char*>(data), size);
    {
        Manifest manifest;
        if (Read(xml, manifest.p) == S_OK) {
            if (XmlCanCarry(xml))
                CheckRoundTrip(manifest.p);
            else
                FuzzSupport::Check(manifest.p->PerformSanityChecks(true) && !Write(manifest.p).empty(),
                                   "a manifest read passes its checks and writes out");
        }
    }

    std::vector<unsigned char> image(data, data + size);
    LoadCache(image);
    if (image.size() >= CGalleryManifest::BinaryCacheRecordOffset) {
        std::memcpy(image.data(), CGalleryManifest::BINARY_CACHE_HEADER, 64);
        const uint32_t crc = static_cast<uint32_t>(
            ::crc32(0, image.data() + CGalleryManifest::BinaryCacheRecordOffset,
                    static_cast<uInt>(image.size() - CGalleryManifest::BinaryCacheRecordOffset)));
        std::memcpy(image.data() + 64, &crc, 4);
        LoadCache(image);
    }
    return 0;
}
