#include "CaptureGalleryItemFileHelper.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "CaptureAnnotationManipulator.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryItemPackageFiles.h"
#include "IAnnotation4Base.h"
#include "ICrashRecovery.h"
#include "IFlashAnnotation.h"
#include "utf8utils.h"

namespace capture {

namespace {

// The folders a packed file may come from: where the capture tool writes
// its temporary files and where documents keep their working folders.
bool LiesInSourceFolder(const COrvelDirectoryPath& folder, bool strictlyBelow)
{
    for (const COrvelDirectoryPath& root :
         {COrvelDirectoryPath::GetTempFileDirectoryPath(), GetCrashRecoveryBasePath()}) {
        if (folder.IsSubdirectoryOf(root) && !(strictlyBelow && root.IsSubdirectoryOf(folder)))
            return true;
    }
    return false;
}

// A regular file, once every link on its way is followed, below the folder.
bool IsRegularFileBelow(const COrvelFilePath& file, const COrvelDirectoryPath* folder)
{
    char real[PATH_MAX];
    struct stat info;
    if (!::realpath(file.GetFilePathStringA_UTF8().GetString(), real) || ::stat(real, &info) != 0 ||
        !S_ISREG(info.st_mode))
        return false;
    const COrvelDirectoryPath resolved = COrvelFilePath(MakeWideStringFromUTF8String(CAtlStringA(real))).GetDirectoryPath();
    return folder ? resolved.IsSubdirectoryOf(*folder) : LiesInSourceFolder(resolved, false);
}

// Drops the entries from first on that may not travel with the package.
void KeepPackable(COrvelFilePathArray& files, size_t first, const COrvelDirectoryPath* folder = nullptr)
{
    for (size_t i = files.GetCount(); i > first; --i) {
        if (!IsRegularFileBelow(files[i - 1], folder))
            files.RemoveAt(i - 1);
    }
}

void CopyInto(const COrvelFilePathArray& files, size_t first, COrvelDirectoryPath folder, const wchar_t* name)
{
    if (first >= files.GetCount())
        return;
    folder.AddDirectoryToPath(name);
    CDirectoryManipulator::CreateDirectory(folder);
    for (size_t i = first; i < files.GetCount(); ++i)
        CFileManipulator::CopyFileTo(files[i], folder.CreateFilePath(files[i].GetFileName()), true);
}

HRESULT CopyMovieFolder(IAnnotation4Base* object, const COrvelDirectoryPath& folder, COrvelFilePathArray& listed,
                        bool isVideo)
{
    CComQIPtr<IFlashAnnotation, &UUID_IFlashAnnotation> movie(object);
    if (!movie)
        return E_FAIL;
    const COrvelDirectoryPath source = movie->GetTempFilePath().GetDirectoryPath();
    // A movie lying loose in a source folder, or outside them, would take a
    // whole folder of unrelated files along.
    if (source.IsEmptyPath() || !source.DirectoryExists() || !LiesInSourceFolder(source, true))
        return S_OK;
    COrvelDirectoryPathArray folders, subfolders;
    source.ListSubDirectories(CAtlString(L"*"), subfolders, true);
    folders.Add(source);
    folders.Append(subfolders);
    const size_t first = listed.GetCount();
    for (size_t i = 0; i < folders.GetCount(); ++i)
        folders[i].FindFilesInDirectory(CAtlString(L"*.*"), listed);
    // The copy leaves out links that lead out of the folder; so does the list.
    KeepPackable(listed, first, &source);

    COrvelDirectoryPath target = folder;
    if (!isVideo)
        target.AddDirectoryToPath(CAtlString(L"flash"));
    target.AddDirectoryToPath(source.GetLastDirectoryName());
    CDirectoryManipulator::CreateDirectory(target);
    CDirectoryManipulator::RecursivelyCopyDirectory(source, target, false);
    return S_OK;
}

// Where the copies of the files lie in the package, under their own names.
void CopiesIn(const COrvelFilePathArray& files, COrvelDirectoryPath folder, const wchar_t* name,
              COrvelFilePathArray& copies)
{
    folder.AddDirectoryToPath(name);
    for (size_t i = 0; i < files.GetCount(); ++i)
        copies.Add(folder.CreateFilePath(files[i].GetFileName()));
}

// The copies of a movie folder's listed files, at the same places below
// the folder's copy.
void MovieCopiesIn(IAnnotation4Base* object, const COrvelFilePathArray& files, COrvelDirectoryPath folder,
                   bool isVideo, COrvelFilePathArray& copies)
{
    CComQIPtr<IFlashAnnotation, &UUID_IFlashAnnotation> movie(object);
    if (!movie || files.GetCount() == 0)
        return;
    const COrvelDirectoryPath source = movie->GetTempFilePath().GetDirectoryPath();
    if (!isVideo)
        folder.AddDirectoryToPath(CAtlString(L"flash"));
    folder.AddDirectoryToPath(source.GetLastDirectoryName());
    const int prefix = source.GetDirectoryPathString().GetLength();
    for (size_t i = 0; i < files.GetCount(); ++i)
        copies.Add(COrvelFilePath(folder.GetDirectoryPathString() + files[i].GetFilePathString().Mid(prefix)));
}

// The capture tool's dependent files and manifest inside the main saver.
class CCapturePackageFiles : public IGalleryItemPackageFiles
{
public:
    HRESULT WritePackageFiles(IAnnotation4Base* object, const COrvelDirectoryPath& folder,
                              const COrvelFilePath& page) override
    {
        COrvelFilePathArray images, sounds, flash, videos, attachments;
        HRESULT hr =
            CGalleryItemFileHelper::ExtractDependentFilesToFolder(object, folder, images, sounds, flash, videos,
                                                                  attachments);
        if (FAILED(hr))
            return hr;
        // The manifest names the package's copies, not the files they came from.
        COrvelFilePathArray pages, imageCopies, soundCopies, flashCopies, videoCopies;
        pages.Add(page);
        CopiesIn(images, folder, L"images", imageCopies);
        CopiesIn(sounds, folder, L"sounds", soundCopies);
        MovieCopiesIn(object, flash, folder, false, flashCopies);
        MovieCopiesIn(object, videos, folder, true, videoCopies);
        CStringList links, descriptions;
        for (size_t i = 0; i < attachments.GetCount(); ++i) {
            links.Add(L"file://attachments/" + attachments[i].GetFileName());
            descriptions.Add(attachments[i].GetFileName());
        }
        const bool written = CGalleryItemFileHelper::WriteManifestXml(
            folder.CreateFilePath(L"imsmanifest.xml"), pages, imageCopies, soundCopies, links, descriptions,
            flashCopies, videoCopies, COrvelFilePathArray(), COrvelFilePathArray(), CStringToStringMap(),
            CStringToStringMap(), CStringList(), CStringList(), CFilePathArrayList());
        return written ? S_OK : E_FAIL;
    }
};

} // namespace

HRESULT CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(IAnnotation4Base* object, const COrvelFilePath& file)
{
    CCapturePackageFiles files;
    return SaveAnnotationToGalleryItemFileWith(object, file, files);
}

HRESULT CGalleryItemFileHelper::ExtractDependentFilesToFolder(IAnnotation4Base* object,
                                                              const COrvelDirectoryPath& folder,
                                                              COrvelFilePathArray& images,
                                                              COrvelFilePathArray& sounds,
                                                              COrvelFilePathArray& flashFiles,
                                                              COrvelFilePathArray& videoFiles,
                                                              COrvelFilePathArray& attachments)
{
    if (!object)
        return S_OK;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO) {
        const bool isVideo = type == ANNOTATION_VIDEO;
        HRESULT hr = CopyMovieFolder(object, folder, isVideo ? videoFiles : flashFiles, isVideo);
        if (FAILED(hr))
            return hr;
    }
    // Only what this object adds is looked at; the lists may be shared.
    const size_t firstImage = images.GetCount(), firstSound = sounds.GetCount();
    const size_t firstAttachment = attachments.GetCount();
    CAnnotationManipulator::GetDependenciesForAnnotation(object, images, sounds, attachments);
    KeepPackable(images, firstImage);
    KeepPackable(sounds, firstSound);
    KeepPackable(attachments, firstAttachment);
    CopyInto(images, firstImage, folder, L"images");
    CopyInto(sounds, firstSound, folder, L"sounds");
    CopyInto(attachments, firstAttachment, folder, L"attachments");
    return S_OK;
}

} // namespace capture
