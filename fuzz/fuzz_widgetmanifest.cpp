// Widget and add-on manifests and their signature files come from package
// folders as they are. Any bytes give an answer: the manifest reader keeps
// to the text, and the signature check refuses rather than throws.
#include "FuzzSupport.h"

#include "CryptoInterface.h"
#include "WidgetHandler.h"

#include <set>
#include <string>

namespace {

// The reader without registering as the process-wide redirect handler.
class CManifestReader : public CWidgetHandler
{
public:
    CManifestReader() { apiVersions.insert(CAtlString(L"1.0.0")); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CManifestReader reader;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.substr(0, bytes.find('\0'));
    boost::shared_ptr<WidgetDefinition> definition(new WidgetDefinition());
    if (reader.loadManifest(text, definition, L"fuzz", true)) {
        FuzzSupport::Check(definition->access == 0, "a widget manifest accepted with an access level");
        FuzzSupport::Check(!definition->files.IsEmpty(), "a manifest accepted without files");
        for (size_t i = 0; i < definition->files.GetCount(); ++i)
            FuzzSupport::Check(definition->files[i].path.Find('\\') < 0, "a backslash left in a file path");
    }
    static const CryptoInterface crypto;
    (void)crypto.VerifySignature(data, static_cast<int>(size), text);
    return 0;
}
