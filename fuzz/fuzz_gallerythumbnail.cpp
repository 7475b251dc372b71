// Gallery item files as downloads and shared folders deliver them, turned
// into thumbnails by the display resources' cache: the bytes are the item
// file (a zip whose "preview.png" becomes the picture). A usable preview
// gives a 68 x 68 thumbnail and a private copy of the preview that goes with
// its entry; anything else gives no entry and leaves no copy behind. Only
// the item's folder and the user's private temporary folder may be touched.
#include "FuzzSupport.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "SDBitmap.h"
#include "utf8utils.h"

#include <QImage>
#include <QImageReader>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Scene {
    std::string folder;
    std::string privateFolder;
    CGalleryManifest* manifest = nullptr;
    CGalleryActivity* activity = nullptr;
    CGalleryFile* file = nullptr;
    CGalleryDisplayResources resources;
};

Scene& TheScene()
{
    static Scene* scene = nullptr;
    if (scene)
        return *scene;
    FuzzSupport::EnsureApplication();
    // Qt looks for its picture readers once, outside the watch below.
    QImageReader::supportedImageFormats();
    QImage warm(2, 2, QImage::Format_ARGB32);
    warm.loadFromData(QByteArray("\x89PNG"), "PNG");
    scene = new Scene;
    scene->folder = FuzzSupport::MakeTempFolder("gallerythumbnail");
    scene->privateFolder = std::string(MakeUTF8StringFromUnicodeString(
        COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathString()).GetString());
    CGalleryManifest::CreateInstance(&scene->manifest);
    scene->manifest->SetXmlPath(CAtlString((scene->folder + "/imsmanifest.xml").c_str()));
    CGalleryOrganization* organization = nullptr;
    CGalleryOrganization::CreateInstance(&organization);
    organization->SetManifest(scene->manifest);
    scene->manifest->GetOrganizations()->Add(organization);
    CGalleryActivity::CreateInstance(&scene->activity);
    scene->activity->SetOrganization(organization);
    organization->GetActivities()->Add(scene->activity);
    CGalleryFile::CreateInstance(&scene->file);
    scene->file->SetParent(scene->activity);
    scene->file->SetHref(L"item.galleryitem");
    scene->activity->GetFiles()->Add(scene->file);
    return *scene;
}

int CountPreviewCopies(const std::string& folder)
{
    int count = 0;
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing))
            if (std::strncmp(entry->d_name, "fskdroppreviewimage", 19) == 0)
                ++count;
        closedir(listing);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Scene& scene = TheScene();
    FuzzSupport::WriteFile(scene.folder + "/item.galleryitem", data, size);
    // A new identifier each time, so that every run makes its entry anew.
    static unsigned long run = 0;
    scene.file->GetMetadata()->SetIdentifier(CAtlString(std::to_string(++run).c_str()));

    FuzzSupport::OutsideAccessWatch watch({scene.folder, scene.privateFolder});
    const int before = CountPreviewCopies(scene.privateFolder);
    boost::shared_ptr<CThumbnailCacheItem> entry = scene.resources.GetThumbnailCacheItem(scene.file);
    if (!entry) {
        FuzzSupport::Check(CountPreviewCopies(scene.privateFolder) == before, "no copy without an entry");
        return 0;
    }
    FuzzSupport::Check(entry->thumbnail && entry->thumbnail->GetWidth() == 68 && entry->thumbnail->GetHeight() == 68,
                       "thumbnails are 68 x 68");
    const std::string copy(MakeUTF8StringFromUnicodeString(entry->path.GetFilePathString()).GetString());
    struct stat status;
    FuzzSupport::Check(copy.compare(0, scene.privateFolder.size(), scene.privateFolder) == 0,
                       "the copy lies in the private folder");
    FuzzSupport::Check(lstat(copy.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                           (status.st_mode & 0777) == 0600,
                       "the copy is a file of the user's alone");
    scene.resources.DeleteFileThumbnail(scene.file);
    entry.reset();
    FuzzSupport::Check(lstat(copy.c_str(), &status) != 0, "the copy goes with its entry");
    FuzzSupport::Check(scene.resources.GetCachedThumbnailCount() == 0, "the cache lets go");
    return 0;
}
