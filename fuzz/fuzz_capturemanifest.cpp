// The capture tool's reader of a gallery item's manifest "imsmanifest.xml",
// which comes from outside inside any gallery item. The input is written as
// a manifest file and read; every attachment link must come with its
// description, a group's files with its title, and a refused manifest must
// leave the outputs as they were. Nothing but the manifest may be opened.
#include "FuzzSupport.h"

#include "CaptureGalleryItemFileHelper.h"
#include "orvelfileutils.h"

#include <cstdlib>
#include <string>

namespace {

std::string temporary;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    temporary = FuzzSupport::MakeTempFolder("fuzz-capturemanifest");
    setenv("TMPDIR", temporary.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = temporary + "/imsmanifest.xml";
    if (!FuzzSupport::WriteFile(path, data, size))
        return 0;
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    CStringList pages, links, descriptions, titles, dependencies;
    CStringListList groupFiles;
    CStringToStringMap themes;
    const bool read = capture::CGalleryItemFileHelper::ParseManifestXml(
        COrvelFilePath(CAtlString(path.c_str())), pages, links, descriptions, titles, groupFiles, dependencies,
        themes);
    if (!read) {
        FuzzSupport::Check(pages.IsEmpty() && links.IsEmpty() && descriptions.IsEmpty() && titles.IsEmpty() &&
                               groupFiles.IsEmpty() && dependencies.IsEmpty() && themes.IsEmpty(),
                           "a refused manifest left outputs behind");
        return 0;
    }
    FuzzSupport::Check(links.GetCount() == descriptions.GetCount(), "an attachment link without its description");
    FuzzSupport::Check(groupFiles.GetCount() <= titles.GetCount(), "group files without a group");
    FuzzSupport::Check(dependencies.GetCount() >= groupFiles.GetCount(), "a group without its dependency entry");
    for (size_t i = 0; i < groupFiles.GetCount(); ++i)
        FuzzSupport::Check(groupFiles[i] != nullptr, "a group's file list is missing");
    return 0;
}
