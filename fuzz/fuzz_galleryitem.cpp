// A gallery item package as the gallery, a drop or a download brings it:
// the input is the item file. Its kind is read, the display size of its
// preview and the preview itself, and it is brought into a lesson's working
// folder both ways the working folder does (as objects, and as a page for
// the page kinds). Whatever the package holds, every object handed out is
// one, and nothing outside the temporary folder (and the fonts) is opened.
#include "FuzzSupport.h"
#include "LessonFuzz.h"

#include "FoliosetDocument.h"
#include "GalleryItemFileHelper.h"
#include "SDImage.h"
#include "TempFileManager.h"
#include "TemplateInfo.h"

#include <QString>

#include <string>

namespace {

std::string temporary;
boost::shared_ptr<CFoliosetDocument> document;
unsigned inputs = 0;

// A fresh lesson now and then, so that what the items leave in the working
// folder does not pile up over a run.
CTempFileManager* Manager()
{
    if (!document || ++inputs % 500 == 0) {
        document.reset();
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        FuzzSupport::Check(document && SUCCEEDED(document->InitializeNewEmptyFolioset()), "no document");
    }
    return dynamic_cast<CTempFileManager*>(document->GetTempFileManager());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartLessonHarness("fuzz-galleryitem");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (256u << 10))
        return 0;
    CTempFileManager* manager = Manager();
    FuzzSupport::Check(manager != nullptr, "no working folder");
    const std::string path = temporary + "/item.galleryitem";
    FuzzSupport::WriteFile(path, data, size);
    const COrvelFilePath item(CAtlString(QString::fromStdString(path).toStdWString().c_str()));
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));

    const GalleryItemType type = CGalleryItemFileHelper::GetGalleryItemType(item);
    long width = 0, height = 0;
    GetDisplaySizeOfPreviewImage(item, width, height);
    CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(item, true, 1.0f);

    CAnnotationArray objects;
    if (SUCCEEDED(manager->ProcessGalleryItemFile(item, objects, false)))
        for (size_t i = 0; i < objects.GetCount(); ++i)
            FuzzSupport::Check(objects[i] != nullptr, "a read gallery item hands out an empty object");
    if (type == GALLERY_ITEM_PAGE_TEMPLATE || type == GALLERY_ITEM_PAGE_BACKGROUND) {
        boost::shared_ptr<CTemplateInfo> page;
        if (SUCCEEDED(manager->LoadPageFromGalleryItemFile(item, page, false, false)))
            FuzzSupport::Check(page != nullptr, "a read page item hands out no page");
    }
    FuzzSupport::RemoveTree(path);
    return 0;
}
