// A theme gallery item as it comes from the gallery or a received document:
// the input is the item file. It is loaded into a theme record and read onto
// a design page; nothing may be opened outside the temporary folder.
#include "FuzzSupport.h"

#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "GalleryTheme.h"
#include "IPageListModel.h"
#include "orvelfileutils.h"

#include <QDir>
#include <QString>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;
boost::shared_ptr<CFoliosetDocument> document;
PAGE_ID design;
int run = 0;

CAtlString Wide(const std::string& text)
{
    return CAtlString(text.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    temporary = FuzzSupport::MakeTempFolder("fuzz-themeitem");
    setenv("TMPDIR", temporary.c_str(), 1);
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(temporary)));
    document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    if (document && SUCCEEDED(document->InitializeNewEmptyFolioset()))
        design = document->GetPageListModel()->GetIDFromIndex(0);
    FuzzSupport::Check(!design.IsEmpty(), "no document to load themes into");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = temporary + "/run" + std::to_string(++run);
    const std::string item = folder + "/theme.galleryitem";
    {
        // Text objects lay out with the system's fonts, which no input names.
        FuzzSupport::OutsideAccessWatch watch(
            {temporary + "/", "/usr/share/fonts/", "/etc/fonts/", "/var/cache/fontconfig/"});
        if (QDir().mkpath(QString::fromStdString(folder)) && FuzzSupport::WriteFile(item, data, size)) {
            CGalleryTheme loaded;
            loaded.m_pDoc = document.get();
            if (CGalleryThemeHelper::LoadThemeFromGalleryItem(loaded, COrvelFilePath(Wide(item))))
                FuzzSupport::Check(!loaded.m_WorkingFolder.IsEmptyPath(), "a loaded theme has no working folder");
            CGalleryTheme edited;
            edited.m_pDoc = document.get();
            edited.m_ThemePageID = design;
            CGalleryThemeHelper::EditTheme(COrvelFilePath(Wide(item)), edited);
        }
    }
    FuzzSupport::RemoveTree(folder);
    return 0;
}
