// The working folder of an open document: maps the file tokens that page
// objects store to files inside it, brings files into it, caches their
// decoded images and turns staged files into objects and pages. Objects
// borrow the manager; it must outlive them.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "OrvelDrawImageHelper.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class CTemplateInfo;
class IAnnotation4Base;
class INotePageModel;
class IPageListModel;
class SDBrushConfigure;
class SDImage;
class TiXmlElement;
namespace Tallix {
class XmlDocument;
}

typedef CAtlArray<boost::shared_ptr<CTemplateInfo>> CTemplateInfoArray;

class ITempFileManager
{
public:
    virtual ~ITempFileManager() {}

    // The full path of the file or folder a token names; empty when the
    // token is unknown.
    virtual COrvelFilePath GetPathNameForToken(const CAtlString& token) = 0;

    // Copies a file into the working folder and gives the token of the copy.
    // An ".xml" file lands in "annotationmetadata" as baseName + ".xml"
    // ('&' removed, "(n)" added when the name is taken). E_INVALIDARG for an
    // empty path or a missing file.
    virtual HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                         CAtlString& token) = 0;

    // Decoded image and 80 by 60 thumbnail of a managed file; empty for an
    // unknown token or a file that is no image.
    virtual boost::shared_ptr<SDImage> GetImage(const CAtlString& token) = 0;
    virtual boost::shared_ptr<SDImage> GetThumbnail(const CAtlString& token) = 0;
    // Frame count (at least 1 for a known token, 0 for an unknown one); the
    // frame dimension is written for a known token only.
    virtual unsigned GetNumberOfFrames(const CAtlString& token, GUID* dimension) = 0;
    // The display time of one frame; 0 when the token or frame is unknown.
    virtual long GetFrameDelay(const CAtlString& token, long frame) = 0;
    // What drawing the token's picture needs, without keeping it decoded:
    // its frame delays (emptied first; empty for a still picture), frame
    // dimension and frame count. False for an unknown token or a file that
    // gives no picture. Here from the decoded image; a working folder that
    // can tell without decoding answers sooner.
    virtual bool DescribePicture(const CAtlString& token, CAtlArray<long>& delays, GUID& dimension,
                                 unsigned& frames)
    {
        delays.RemoveAll();
        boost::shared_ptr<SDImage> image = GetImage(token);
        if (!image)
            return false;
        OrvelDrawImageHelper::GetFrameDelays(image, delays);
        frames = OrvelDrawImageHelper::GetNumberOfFrames(image, &dimension);
        return true;
    }

    // Bytes of the files directly in the working folder.
    virtual int32_t GetSizeOfWorkingSet() = 0;

    virtual HRESULT CreateSWFToWrapFLVVideo(const CAtlString& video, COrvelFilePath& player,
                                            CAtlString& token, const CAtlString& name) = 0;
    // The quiz title page template.
    virtual HRESULT CreateFlashPanel(const CAtlString& name, COrvelFilePath& path) = 0;
    virtual CAtlString GetStagingAreaPath() const = 0;

    virtual HRESULT CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray& files,
                                                          CAnnotationArray& objects) = 0;
    virtual HRESULT CreatePagesOnFilesInStagingArea(const COrvelFilePathArray& files, CTemplateInfoArray& pages,
                                                    CAtlArray<CAtlString>& names,
                                                    CAtlArray<CAtlArray<CAtlString>>& nameLists,
                                                    bool asThemes) = 0;
    virtual HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects) = 0;

    // As CopyFileToWorkingSet, but the staged file is moved, not copied.
    virtual HRESULT MoveStagingAreaFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                                    CAtlString& token) = 0;

    virtual HRESULT LoadAnnotationsFromPrivateClipboardFormat(TiXmlElement* element,
                                                              CAnnotationArray& objects) = 0;
    virtual HRESULT LoadPageFromPrivateClipboardFormat(TiXmlElement* element,
                                                       boost::shared_ptr<CTemplateInfo>* page) = 0;

    // The folder of pictures inside the working folder.
    virtual COrvelDirectoryPath GetImagesDirectoryPath() = 0;

    virtual HRESULT CreateBrushOnFileInStagingArea(const COrvelFilePath& file, SDBrushConfigure& brush) = 0;
    virtual HRESULT CreateThemePagesOnFilesInStagingArea(const COrvelFilePath& file,
                                                         CTemplateInfoArray& pages) = 0;
    // The picture moved into the working folder as a download-image object
    // of its size; null when it could not be moved.
    virtual CComPtr<IAnnotation4Base> HandleStagingAreaDownloadPreview(const COrvelFilePath& file) = 0;
    virtual HRESULT HandleStagingAreaDownloadContent(const COrvelFilePath& preview, const COrvelFilePath& content,
                                                     IAnnotation4Base** object) = 0;
    virtual bool IsLearningObject(const COrvelFilePath& file, CAtlString& startPage) = 0;
    // The zip moved into the working folder as a learning object; null
    // when it could not be moved.
    virtual CComPtr<IAnnotation4Base> HandleStagingAreaLearningObject(const COrvelFilePath& file,
                                                                      const CAtlString& name) = 0;
    virtual HRESULT UnpackLearningObject(const COrvelFilePath& file, CAtlArray<CAtlString>& tokens) = 0;
    virtual HRESULT InsertAssessmentXml(const boost::shared_ptr<Tallix::XmlDocument>& xml, const CAtlString& kind,
                                        CAtlString& token) = 0;

    // Pages carrying response metadata were read.
    virtual bool hadRdf() = 0;
    virtual void setHadRdf(bool had) = 0;
    virtual bool isFromCompactGalleryItem() = 0;
    virtual void setIsFromCompactGalleryItem(bool from) = 0;
    // Pages were taken from another document or a gallery item.
    virtual bool fromClone() = 0;

    // Calls CopyFileToWorkingSet with the same arguments.
    virtual HRESULT CopyFileToWorkingSetEx(const COrvelFilePath& source, const CAtlString& baseName,
                                           CAtlString& token)
    {
        return CopyFileToWorkingSet(source, baseName, token);
    }

    // Forgets a managed token and gives its path; the file stays on disk.
    virtual CAtlString UnManageFile(const CAtlString& token) = 0;

    virtual HRESULT Create3DAnnotationsOnFileSources(const COrvelFilePathArray& files,
                                                     CAnnotationArray& objects) = 0;
    virtual HRESULT AddDeepLevelSubFoldersAndFiles(const CAtlString& folder, const CAtlString& prefix,
                                                   CAtlArray<CAtlString>& folders, CAtlArray<CAtlString>& files,
                                                   bool recursive) = 0;

    // The working folder's path, "/" and the token, whether or not the file
    // exists.
    virtual COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString& token) = 0;

    // The own path of a 3D model file registered under the token.
    virtual bool Query3DResourceFileByToken(const CAtlString& token, COrvelFilePath& path) = 0;
    virtual bool isImageCompressible(const COrvelFilePath& path) = 0;
};

// The working folder's services for the save and the page changes.
class ITempFileManagerEx : public ITempFileManager
{
public:
    // Drops decoded images that have not been asked for lately.
    virtual void FlushFilesIfRequired() = 0;
    // Drops every decoded image the page does not use (all of them without
    // a page): pictures decoded to draw other pages, such as thumbnails,
    // need not stay; they are decoded again when next asked for.
    virtual void FlushImagesNotUsedOnPage(const boost::shared_ptr<INotePageModel>& page) = 0;
    // Decodes the not yet decoded background pictures of these pages side
    // by side, ahead of the pages being drawn one after the other.
    virtual void DecodeBackgroundPictures(const std::vector<boost::shared_ptr<INotePageModel>>& pages) = 0;
    // Appends the files and folders that the pages' objects use.
    virtual void CalculateUsedFiles(const boost::shared_ptr<IPageListModel>& pages, COrvelFilePathArray& files,
                                    COrvelDirectoryPathArray& flashFolders,
                                    COrvelDirectoryPathArray& folders3D) = 0;
    virtual void CalculateNon3DUsedFiles(const boost::shared_ptr<IPageListModel>& pages,
                                         COrvelFilePathArray& files, COrvelDirectoryPathArray& flashFolders) = 0;
};
