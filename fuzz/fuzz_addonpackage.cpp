// Add-on packages come from the add-on folders as they are: the bytes are
// an ".addon" file that the handler opens, reads the manifest and signature
// of, and checks; the same bytes are also read as an add-on manifest. An
// accepted manifest names an id that is safe as a folder and URL segment,
// and an access level of its own.
#include "FuzzSupport.h"

#include "AddonHandler.h"

#include <sys/stat.h>

#include <string>

namespace {

std::string Parent;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Parent = FuzzSupport::MakeTempFolder("fuzz-addonpackage");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CAddonHandler handler(8, {CAtlString(L"1.0.0")});
    const std::string package = Parent + "/tool.addon";
    FuzzSupport::Check(FuzzSupport::WriteFile(package, data, size), "cannot write the package");
    // No document is open: nothing may be copied, whatever the package holds.
    FuzzSupport::Check(!handler.loadAddonFromPackage(COrvelFilePath(CAtlString(package.c_str()))),
                       "a package loaded without a document");

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.substr(0, bytes.find('\0'));
    boost::shared_ptr<WidgetDefinition> definition(new AddonDefinition());
    if (handler.loadManifest(text, definition, L"fuzz", false)) {
        FuzzSupport::Check(CAddonHandler::IsValidAddonId(definition->id), "an add-on manifest accepted with an unsafe id");
        FuzzSupport::Check(definition->access == 0x8000 || definition->access == 0x8000000,
                           "an add-on manifest accepted with another access level");
    }
    for (const std::string& path : FuzzSupport::ListTree(Parent))
        FuzzSupport::Check(path == "tool.addon", "reading a package wrote beside it");
    return 0;
}
