// The working folder's cache of decoded images and its flushing.
#include "TempFileManager.h"

#include "INotePageModel.h"
#include "SDBitmap.h"
#include "brushconfig.h"
#include "SDImage.h"
#include "SDTypes.h"

namespace {

// Compares through IsEqualPath, so that the path class decides what counts as the same file.
bool UsedBy(const COrvelFilePathArray& files, const COrvelFilePath& path)
{
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (files[i].IsEqualPath(path))
            return true;
    return false;
}

} // namespace

// Returns the picture for a token, decoding it if need be, or a null pointer for an unknown token.
// It also marks the file as used in the current page turn, which is what shields it from
// KeepDecodedImagesWithinBudget.
boost::shared_ptr<SDImage> CTempFileManager::GetImage(const CAtlString& token)
{
    CManagedTempFilePtr managed = LookupToken(token);
    if (!managed)
        return NULL_SDImagePtr;
    // Asked before GetImage, because that call may load the picture. Otherwise a fresh decode
    // could not be told from a repeated use and the count of loaded images would be wrong.
    const bool wasLoaded = managed->IsImageLoaded();
    boost::shared_ptr<SDImage> image = managed->GetImage();
    managed->SetTurn(m_nPageTurn);
    if (!wasLoaded && image) {
        ++m_nLoadedImages;
        // Runs after SetTurn; were it called earlier, the picture just decoded could be chosen for
        // flushing.
        KeepDecodedImagesWithinBudget();
    }
    return image;
}

size_t CTempFileManager::GetDecodedImageBytes() const
{
    size_t bytes = 0;
    POSITION position = m_ManagedFiles.GetStartPosition();
    while (position)
        bytes += m_ManagedFiles.GetNextValue(position)->GetDecodedBytes();
    return bytes;
}

// Flushes the picture idle longest, then the next, until the total fits. With a budget of 100 and
// a total of 130, flushing 25 leaves 105, so a further one goes. When only pictures of the current
// turn remain loaded, it stops above the budget.
void CTempFileManager::KeepDecodedImagesWithinBudget()
{
    size_t bytes = GetDecodedImageBytes();
    const DWORD now = CManagedTempFile::Now();
    while (bytes > m_nDecodedImageBudget) {
        CManagedTempFilePtr oldest;
        uint32_t oldestIdle = 0;
        POSITION position = m_ManagedFiles.GetStartPosition();
        while (position) {
            const CManagedTempFilePtr& managed = m_ManagedFiles.GetNextValue(position);
            // What the page in view draws stays, whatever it costs.
            if (!managed->IsImageLoaded() || managed->GetTurn() == m_nPageTurn)
                continue;
            // Unsigned subtraction stays right when the clock wraps round: with now at 5 and a
            // last use at 4294967290 the result is 11.
            const uint32_t idle = static_cast<uint32_t>(now - managed->GetLastUse());
            if (!oldest || idle > oldestIdle) {
                oldest = managed;
                oldestIdle = idle;
            }
        }
        if (!oldest)
            return;
        // Subtracted while the picture is still decoded, since the flush releases the very bytes
        // being counted.
        bytes -= oldest->GetDecodedBytes();
        oldest->FlushImage();
        if (m_nLoadedImages > 0)
            --m_nLoadedImages;
    }
}

boost::shared_ptr<SDImage> CTempFileManager::GetThumbnail(const CAtlString& token)
{
    CManagedTempFilePtr managed = LookupToken(token);
    if (!managed)
        return NULL_SDImagePtr;
    return managed->GetThumbnail();
}

// On false the delays are empty, while dimension and frames keep what the caller put in them.
bool CTempFileManager::DescribePicture(const CAtlString& token, CAtlArray<long>& delays, GUID& dimension,
                                       unsigned& frames)
{
    delays.RemoveAll();
    CManagedTempFilePtr managed = LookupToken(token);
    if (!managed || !managed->HasPicture())
        return false;
    delays.Copy(managed->GetFrameDelays());
    dimension = managed->GetFrameDimension();
    frames = managed->GetFrameCount();
    return true;
}

unsigned CTempFileManager::GetNumberOfFrames(const CAtlString& token, GUID* dimension)
{
    CManagedTempFilePtr managed = LookupToken(token);
    if (!managed)
        return 0;
    if (dimension)
        *dimension = managed->GetFrameDimension();
    return managed->GetNumberOfFrames();
}

long CTempFileManager::GetFrameDelay(const CAtlString& token, long frame)
{
    CManagedTempFilePtr managed = LookupToken(token);
    return managed ? managed->GetFrameDelay(frame) : 0;
}

// With five images loaded the idle limit is 120000, with six it is 1000, both in the units of
// Now(). Page turns play no part here, unlike in the budget pass.
void CTempFileManager::FlushFilesIfRequired()
{
    // The limit is chosen once: a pass that starts crowded stays strict.
    const DWORD idleLimit = m_nLoadedImages < 6 ? 120000 : 1000;
    POSITION position = m_ManagedFiles.GetStartPosition();
    while (position) {
        CManagedTempFilePtr& managed = m_ManagedFiles.GetNextValue(position);
        if (!managed->IsImageLoaded())
            continue;
        const uint32_t idle = static_cast<uint32_t>(CManagedTempFile::Now() - managed->GetLastUse());
        if (idle > idleLimit) {
            managed->FlushImage();
            if (m_nLoadedImages > 0)
                --m_nLoadedImages;
        }
    }
}

// Goes by the page's files instead of by age: a loaded picture the page does not use is flushed
// however recently it was drawn. The two folder lists are filled by the call but not needed here.
void CTempFileManager::FlushImagesNotUsedOnPage(const boost::shared_ptr<INotePageModel>& page)
{
    COrvelFilePathArray kept;
    COrvelDirectoryPathArray flashFolders;
    COrvelDirectoryPathArray folders3D;
    CalculateUsedFilesOnPage(page, kept, flashFolders, folders3D);
    POSITION position = m_ManagedFiles.GetStartPosition();
    while (position) {
        CManagedTempFilePtr& managed = m_ManagedFiles.GetNextValue(position);
        if (!managed->IsImageLoaded() || UsedBy(kept, managed->GetPath()))
            continue;
        managed->FlushImage();
        if (m_nLoadedImages > 0)
            --m_nLoadedImages;
    }
}

// Gathers the texture backgrounds of the pages, picks those not yet loaded and decodes them in one
// call. Because the second loop walks the managed files, a picture shared by several pages is
// decoded once.
void CTempFileManager::DecodeBackgroundPictures(const std::vector<boost::shared_ptr<INotePageModel>>& pages)
{
    COrvelFilePathArray pictures;
    for (const boost::shared_ptr<INotePageModel>& page : pages) {
        if (!page)
            continue;
        SDBrushConfigure& background = page->GetBackgroundBrush();
        if (background.GetActiveBrushType() == SDBrushTypeTextureFill)
            pictures.Add(background.m_TextureBrush.GetPathToTempFile());
    }
    std::vector<CManagedTempFilePtr> waiting;
    std::vector<CAtlString> paths;
    POSITION position = m_ManagedFiles.GetStartPosition();
    while (position) {
        CManagedTempFilePtr& managed = m_ManagedFiles.GetNextValue(position);
        if (managed->IsImageLoaded() || !UsedBy(pictures, managed->GetPath()) || !managed->GetPath().FileExists())
            continue;
        waiting.push_back(managed);
        paths.push_back(managed->GetPath().GetFilePathString());
    }
    // One picture gains nothing from being decoded here.
    if (waiting.size() < 2)
        return;
    const std::vector<boost::shared_ptr<SDImage>> images = SDImage::FromFiles(paths);
    // images[i] belongs to waiting[i], as paths was filled in step with it. A picture that did not
    // decode is not counted as loaded.
    for (size_t i = 0; i < waiting.size(); ++i) {
        waiting[i]->TakeDecodedImage(images[i]);
        if (waiting[i]->IsImageLoaded())
            ++m_nLoadedImages;
    }
}

void CTempFileManager::OnCurrentPageChanged(PAGE_ID, PAGE_ID)
{
    // Raised first, so pictures stamped for the page being left lose their shield against the
    // budget pass.
    ++m_nPageTurn;
    FlushFilesIfRequired();
}
