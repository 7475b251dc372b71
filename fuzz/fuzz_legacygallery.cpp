// Old gallery items, templates and collections rewritten into single-page
// old lessons as the legacy converter does it, from a plain or zlib-stored
// file. Nothing may be written outside the run's folder and the program's
// temporary folder, a collection's three lists grow together with every
// lesson in a folder of its own below the temporary folder (never the
// temporary folder itself), and each written lesson is well-formed XML.
#include "ConverterFuzz.h"
#include "ObjectFuzz.h"

#include "CGalleryUtility.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "DirectoryManipulator.h"
#include "IAnnotationResource.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Parent;
std::string Temporary;

void CheckLesson(const COrvelFilePath& lesson)
{
    TiXmlDocument document;
    FuzzSupport::Check(document.LoadFile(lesson.GetFilePathStringA_UTF8().GetString()),
                       "a written lesson is well-formed XML");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The run folders first, so that they do not lie in the temporary
    // folder the harness then gives the program.
    Parent = FuzzSupport::MakeTempFolder("fuzz-legacygallery");
    Temporary = FuzzSupport::StartObjectHarness("fuzz-legacygallery-temp");
    pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (64u << 10))
        return 0;
    FuzzSupport::CompressedInputRun run(Parent, data, size);
    const COrvelFilePath source = run.File("input");
    const COrvelFilePath lesson = run.File("out.qvk");
    const COrvelDirectoryPath temporary(CAtlString(Temporary.c_str()));
    {
        FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts(
            {run.Root() + "/", Temporary + "/", FuzzSupport::UserTempFolder(), "/etc/passwd",
             "/etc/nsswitch.conf"}));
        if (CGalleryUtility::CreateQVKFromQVI(source, lesson))
            CheckLesson(lesson);
        if (CGalleryUtility::CreateQVKFromQVT(source, lesson))
            CheckLesson(lesson);
        COrvelFilePathArray lessons, items;
        CAtlArray<eLegacyFileType> kinds;
        CGalleryUtility::CreateQVKFromQVC(source, lessons, items, kinds);
        FuzzSupport::Check(lessons.GetCount() == items.GetCount() && kinds.GetCount() == items.GetCount(),
                           "the three lists grow together");
        for (size_t i = 0; i < lessons.GetCount(); ++i) {
            const COrvelDirectoryPath folder = lessons[i].GetDirectoryPath();
            FuzzSupport::Check(!folder.IsEqualPath(temporary) && folder.IsSubdirectoryOf(temporary),
                               "a collection's lessons lie in a folder of its own");
            FuzzSupport::Check(folder.IsEqualPath(items[i].GetDirectoryPath()),
                               "items are made beside their lessons");
            FuzzSupport::Check(kinds[i] == eLegacyGalleryItem || kinds[i] == eLegacyTemplate,
                               "every entry is an item or a template");
            CheckLesson(lessons[i]);
        }
        if (!lessons.IsEmpty())
            CDirectoryManipulator::RemoveDirectoryAndContents(lessons[0].GetDirectoryPath());
    }
    for (const std::string& path : FuzzSupport::ListTree(run.Root()))
        FuzzSupport::Check(path == "input" || path == "out.qvk", "only the lesson is written beside the input");
    // The user's own temporary folder below it is made once and stays; it
    // must be empty.
    std::vector<std::string> left = FuzzSupport::ListTree(Temporary);
    const std::string user = FuzzSupport::UserTempFolder();
    if (user.compare(0, Temporary.size() + 1, Temporary + "/") == 0)
        left.erase(std::remove(left.begin(), left.end(), user.substr(Temporary.size() + 1)), left.end());
    FuzzSupport::Check(left.empty(), "no working folder is left behind");
    FuzzSupport::CheckNoInflatedCopyLeft();
    return 0;
}
