// An old lesson converted into the files of a document as the legacy
// converter does it: pages written as page files, embedded media, bundles
// and attached files decoded into the document's folders, then the
// manifest and metadata. Nothing may be written outside the document's
// folder whatever names the lesson gives its attachments, every page file
// the conversion reports must be well-formed XML, and a successful parse
// must give a manifest and metadata.
#include "ConverterFuzz.h"

#include "AnnotationKinds.h"
#include "CHighEfficiencyLegacyXMLParser.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "IAnnotationResource.h"
#include "TinySAXParser.h"

#include <tinyxml.h>

#include <string>

#include <sys/stat.h>

namespace {

std::string Parent;

COrvelDirectoryPath Folder(const std::string& path)
{
    return COrvelDirectoryPath(CAtlString(path.c_str()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Parent = FuzzSupport::MakeTempFolder("fuzz-legacypages");
    // As the converter starts: texts and patterns are rebuilt through
    // objects, which need their kinds, the headless services and, for
    // rewrapping, the application.
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (64u << 10))
        return 0;
    FuzzSupport::CompressedInputRun run(Parent, data, size);
    const std::string document = run.Root() + "/doc";
    FuzzSupport::Check(::mkdir(document.c_str(), 0700) == 0, "cannot make the document folder");
    {
        FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts(
            {document + "/", run.Root() + "/input", FuzzSupport::UserTempFolder(), "/etc/passwd",
             "/etc/nsswitch.conf"}));
        CHighEfficiencyLegacyXMLParser converter(
            Folder(document), Folder(document + "/images"), Folder(document + "/sounds"),
            Folder(document + "/videos"), Folder(document + "/attachments"),
            Folder(document + "/annotationmetadata"), eLegacyLesson);
        CComPtr<ICompressedStream> stream = run.Open("input");
        legacysax::CTinySAXParser parser;
        if (SUCCEEDED(parser.ParseFile(stream, &converter))) {
            const CAtlArray<COrvelFilePath>& pages = converter.GetPageFiles();
            for (size_t i = 0; i < pages.GetCount(); ++i) {
                TiXmlDocument page;
                FuzzSupport::Check(page.LoadFile(pages[i].GetFilePathStringA_UTF8().GetString()),
                                   "a page file is well-formed XML");
            }
            const std::string manifest = document + "/imsmanifest.xml";
            const std::string metadata = document + "/metadata.xml";
            // A lesson without pages makes no document: its manifest is refused.
            FuzzSupport::Check(pages.GetCount() == 0 || SUCCEEDED(converter.CreateManifestAndMetadata(
                                   COrvelFilePath(CAtlString(manifest.c_str())),
                                   COrvelFilePath(CAtlString(metadata.c_str())))),
                               "a converted lesson gets its manifest and metadata");
        }
    }
    for (const std::string& path : FuzzSupport::ListTree(run.Root()))
        FuzzSupport::Check(path.compare(0, 4, "doc/") == 0 || path == "input",
                           "everything written lies in the document's folder");
    FuzzSupport::CheckNoInflatedCopyLeft();
    return 0;
}
