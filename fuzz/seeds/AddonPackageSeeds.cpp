// Seeds of the add-on package harness: a package with a manifest and a
// signature file, one without a signature, one without a manifest, and a
// bare add-on manifest.
#include "SeedCorpus.h"

#include <zip.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using seeds::Write;

// The manifest lists one file, index.html, which is also an entry in the two packages that carry
// this text, so path and entry name must change together.
const char kManifest[] =
    "<?xml version=\"1.0\"?>\n<manifest><id>com.example.tool</id><version>1.0.0</version>"
    "<minimum-version>1.0.0</minimum-version><access-level>addon</access-level><content>"
    "<file path=\"index.html\" hash=\"da39a3ee5e6b4b0d3255bfef95601890afd80709\"/></content></manifest>";

// libzip writes to a path here, so the archive passes through one scratch file under the seed
// root, is read back as bytes and then removed.
std::string Package(const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::string path = seeds::Root() + "/addon-package.tmp";
    int error = 0;
    // ZIP_TRUNCATE makes libzip ignore whatever an existing file of that name holds.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& entry : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip only borrows the entry's
        // data, which must stay alive until zip_close.
        zip_source_t* source = zip_source_buffer(archive, entry.second.data(), entry.second.size(), 0);
        zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    // Entries are written out only at this close, so the read has to follow it.
    zip_close(archive);
    const std::string bytes = seeds::ReadFile(path);
    std::remove(path.c_str());
    return bytes;
}

void WriteAddonPackageSeeds()
{
    // The signature is 512 copies of one filler byte, not computed from the manifest.
    Write("fuzz_addonpackage", "signed.addon",
          Package({{"index.html", ""}, {"manifest.xml", kManifest}, {"manifest.sig", std::string(512, '\x5a')}}));
    Write("fuzz_addonpackage", "unsigned.addon", Package({{"index.html", ""}, {"manifest.xml", kManifest}}));
    Write("fuzz_addonpackage", "no-manifest.addon", Package({{"index.html", "<p/>"}}));
    Write("fuzz_addonpackage", "manifest.xml", kManifest);
}

const seeds::SeedWriter registration(&WriteAddonPackageSeeds);

} // namespace
