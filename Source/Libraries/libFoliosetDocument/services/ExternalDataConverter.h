// Turns outside data (a drop, the clipboard, a list of files, a gallery
// item) into page objects and gallery-item files. A caller makes one per
// operation, sets it up once (the Initialize... operations gather the data
// into a work folder or straight into objects), asks it for objects or
// gallery files, and destroys it; its work folder goes with it. Data is
// read only through ICrossPlatformClipboard. Outside data never loads as
// trusted: local paths in it are not read.
// The application makes converters through Create, so that tests can put
// fakes in the registered external-data factory.
#pragma once

#include <boost/shared_ptr.hpp>
#include <functional>
#include <map>

#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IGalleryDownloads.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "orvelfileutils.h"

class IDocumentGalleryDownload;
class CTemplateInfo;
class IAnnotation4Base;
class IAnnotationDownloadHelper;
class ICommandUiDelegate;
class ICrossPlatformClipboard;
class IFileConverter;
class IFoliosetDocument;
class ITempFileManager;
class SDBrushConfigure;
class SDImage;

// Installs a collection file into the user's personal collection; the
// gallery registers it (the document services cannot link the gallery).
typedef std::function<HRESULT(const COrvelFilePath& collection)> GalleryCollectionInstaller;

class CExternalDataConverter
{
public:
    // flag is kept and not consulted; the masks are the media converter's
    // sound and video capabilities.
    CExternalDataConverter(bool flag, unsigned long soundCapabilities, unsigned long videoCapabilities);
    // Removes the work folder and what is in it, unless it is the user's or
    // the maker's temporary folder.
    virtual ~CExternalDataConverter();

    // Through the registered factory; null while none is registered.
    static CExternalDataConverter* Create(bool flag, unsigned long first, unsigned long second);
    static void SetGalleryCollectionInstaller(const GalleryCollectionInstaller& installer);
    static const GalleryCollectionInstaller& GetGalleryCollectionInstaller();

    // --- Set-up ---------------------------------------------------------------------------
    virtual HRESULT InitializeToFolder(const COrvelDirectoryPath& folder, ICrossPlatformClipboard* clipboard,
                                       IFileConverter* fileConverter, const boost::shared_ptr<SDImage>& soundImage,
                                       ICommandUiDelegate* uiDelegate, CAnnotationArray& annotations);
    HRESULT InitializeToTempFileManager(const boost::shared_ptr<ITempFileManager>& manager,
                                        ICrossPlatformClipboard* clipboard, IFileConverter* fileConverter,
                                        ICommandUiDelegate* uiDelegate, CAnnotationArray& annotations, bool flag);
    // The document's working folder lent for the converter's life.
    virtual HRESULT InitializeToTempFileManager(ITempFileManager* manager, ICrossPlatformClipboard* clipboard,
                                                IFileConverter* fileConverter, ICommandUiDelegate* uiDelegate,
                                                CAnnotationArray& annotations, bool flag);
    HRESULT InitializeToTempFileManager(const boost::shared_ptr<ITempFileManager>& manager,
                                        COrvelFilePathArray& files, IFileConverter* fileConverter,
                                        ICommandUiDelegate* uiDelegate, CAnnotationArray& annotations);
    HRESULT InitializeToTempFileManagerForMultiTabs(const boost::shared_ptr<ITempFileManager>& manager,
                                                    ICrossPlatformClipboard* clipboard, IFileConverter* fileConverter);
    HRESULT InitializeToFiles(COrvelFilePathArray& files, const COrvelDirectoryPath& folder,
                              IFileConverter* fileConverter, const boost::shared_ptr<SDImage>& soundImage);
    HRESULT PreProcessClipboard(ICrossPlatformClipboard* clipboard);

    // --- Objects ------------------------------------------------------------------------------
    // Makes objects from what is still gathered; all objects so far.
    HRESULT GetAnnotations(CAnnotationArray& out);
    // The same, placed at the point (centred on it when asked), kept inside
    // the bounds when given, cascaded when they all stand at 0,0.
    HRESULT GetAnnotations(PointF point, bool center, RectF* bounds, CAnnotationArray& out, float scale);
    void GetAnnTypes(CAtlArray<ANNOTATION_TYPE>& types);
    void GetTagIDsOfAnns(std::map<CAtlString, CAtlString>& tagIds);
    void GetSrcPageIDOfOwnAnns(CAtlString& page);
    void GetSrcFilePathOfOwnAnns(CAtlString& path);
    HRESULT isInitializedToFolder() const { return m_setupResult; }
    bool isCollectionGalleryItem(const CAnnotationArray& objects);
    HRESULT BuildBrush(SDBrushConfigure& brush);
    void GetAnnIDBeforeConvert(CAtlArray<CAtlString>& ids);
    void GetAnnIDAfterConver(CAtlArray<CAtlString>& ids);

    // --- Gallery-item files and conversions ----------------------------------------------------
    // Appends one gallery-item file per object, pending page and loose
    // file; E_FAIL at the first media file (what was appended stays);
    // S_FALSE when an item could not be made (it is left out, the rest
    // follows).
    virtual HRESULT GetGalleryFiles(COrvelFilePathArray& out);
    // The gathered files of which the last GetGalleryFiles made no item (a
    // media file that ended it, and every file after it, included).
    const COrvelFilePathArray& GetFilesWithoutItem() const { return m_filesWithoutItem; }
    // Builds the item folder for one file in folder and zips it to target;
    // copy false moves the source in. A failed step fails the item.
    HRESULT ConvertToOrvelGalleryFile(const COrvelDirectoryPath& folder, const COrvelFilePath& source,
                                      const COrvelFilePath& target, bool copy);
    static unsigned GetFormatFromFile(const COrvelFilePath& file, CAtlString& format);
    bool IsVideoConvertible(const CAtlString& extension) const;
    bool IsSoundConvertible(const CAtlString& extension) const;
    bool NeedToConvertFiles();
    HRESULT ConvertFilesThatNeedConversion(IFileConverter* converter);
    HRESULT ConvertFilesThatNeedImageCompression(ICommandUiDelegate* delegate, CAnnotationArray& objects);
    void AddGalleryFilesToGallery();
    static bool is3DFileHandled(const COrvelFilePath& file);
    HRESULT ReconstructCompactGalleryItem(const COrvelFilePath& item, const COrvelDirectoryPath& folder);

    // A page form that goes with the data (insertion adds them after the
    // pages made from files).
    void AddPendingPage(const boost::shared_ptr<CTemplateInfo>& page) { m_pendingPages.Add(page); }
    // A lone page form then dresses the target page itself (its background,
    // background patterns and objects) instead of becoming a page before
    // it: a new quiz cover page takes its page template this way.
    void SetPageFormOntoTargetPage(bool onto) { m_formOntoTarget = onto; }
    // What was gathered, for the callers that read files rather than
    // objects.
    const COrvelFilePathArray& GetGatheredFiles() const { return m_files; }
    const COrvelDirectoryPath& GetWorkFolder() const { return m_workFolder; }
    bool IsOwnData() const { return m_ownData; }
    POINTER_ID GetPointerID() const { return m_pointer; }

    // --- Insertion into pages, the page list and page groups -----------------------------------
    // Objects onto the page at pageIndex of the group, then any pages after
    // it; the caller opens the undo command. 0x80070006 when a question was
    // refused on a question page (the rest is added), E_INVALIDARG without
    // the page, E_FAIL when the objects could not be made. second changes
    // nothing.
    virtual HRESULT AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>& document,
                                          int pageIndex, bool centre, bool keepInView,
                                          CAtlArray<ANNOTATION_ID>& newIds, CAtlString groupId, bool withAssessments,
                                          bool second, bool newGuids, bool followZoom);
    // The same for the page at pageIndex of the whole document, also giving
    // the objects added and their identifiers before and after conversion;
    // a refused question is left out without an error.
    HRESULT AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex,
                                  bool centre, bool keepInView, CAtlArray<ANNOTATION_ID>& newIds,
                                  CAnnotationArray& addedObjects, bool withAssessments, bool second, bool newGuids,
                                  bool followZoom);
    // Pages into a page group, as one undo command of the type; 0.
    HRESULT AddExternalDataToGroupView(tagUNDOREDOTYPE type, const boost::shared_ptr<IFoliosetDocument>& document,
                                       tagGROUPID group, int index, bool withAssessments, bool newAssessmentIds);
    // A drop or paste in the page sorter, as one undo command of the type.
    virtual HRESULT AddExternalDataToSidePageSorter(tagUNDOREDOTYPE type, PointF point,
                                                    const boost::shared_ptr<IFoliosetDocument>& document,
                                                    tagGROUPID group, int index, bool withAssessments,
                                                    bool newAssessmentIds);
    bool AddPages(const boost::shared_ptr<IFoliosetDocument>& document, int index, CAtlString groupId,
                  bool withAssessments, bool newAssessmentIds);
    // True when pages were added or a page's background or the theme design
    // page was replaced.
    bool AddPagesAndGroupsToDocument(const boost::shared_ptr<IFoliosetDocument>& document, const tagGROUPID& group,
                                     int index, CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages,
                                     bool withAssessments, bool newAssessmentIds, bool unused);
    bool AddPagesAtTheGroupEnd(const boost::shared_ptr<IFoliosetDocument>& document, const tagGROUPID& group,
                               int index, CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages, bool withAssessments,
                               bool newAssessmentIds);
    // Page forms made from the gathered files, then the pending ones; the
    // group titles and per-group page ids of a lesson document.
    HRESULT GetPages(CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages, CAtlArray<CAtlString>& groupTitles,
                     CAtlArray<CAtlArray<CAtlString>>& groupPageIds, bool withAssessments);

    // --- Gallery downloads into the document --------------------------------------------------
    // A drop carrying a store download address: the downloads start and a
    // placeholder goes on the current page at the point. True when the data
    // carried a download (a refused address included); false without one or
    // when the current page has no controller.
    virtual bool HandleFileDownload(const boost::shared_ptr<IFoliosetDocument>& document, CPoint point,
                                    ICrossPlatformClipboard* data, IFileConverter* runner,
                                    IAnnotationDownloadHelper* helper);
    // The same for the first internet shortcut among inserted files that
    // asks for insertion; the downloads remember the current page.
    bool HandleFileDownload(const boost::shared_ptr<IFoliosetDocument>& document, CPoint point,
                            COrvelFilePathArray& files, IFileConverter* runner, IAnnotationDownloadHelper* helper);
    // A drag entering the view: its preview picture is fetched once.
    virtual void HandleDragForDownload(const boost::shared_ptr<IFoliosetDocument>& document, const CAtlString& url);
    // 1, or 0 without a download address.
    int HandleGalleryDownload(const boost::shared_ptr<IFoliosetDocument>& document, ICrossPlatformClipboard* data,
                              IFileConverter* runner, void* userData);
    // Starts, links or reuses the downloads (owning both) and gives the
    // object to put on the page, or null.
    CComPtr<IAnnotation4Base> PerformGalleryDownload(const boost::shared_ptr<IFoliosetDocument>& document,
                                                     const MarketplaceDownloadSpecifier& specifier,
                                                     IDocumentGalleryDownload* preview,
                                                     IDocumentGalleryDownload* full, IFileConverter* runner,
                                                     CPoint point, bool createPlaceholder,
                                                     IAnnotationDownloadHelper* helper);
    // A placeholder that a redo brought back after its download was
    // cancelled gets a new download.
    virtual bool RestartFileDownload(const boost::shared_ptr<IFoliosetDocument>& document,
                                     CComPtr<IAnnotation4Base>& placeholder, IFileConverter* runner,
                                     IAnnotationDownloadHelper* helper);
    // Placeholders among objects about to be inserted: kept while their
    // download runs, replaced by a copy of what a completed one produced,
    // removed otherwise.
    void HandleDownloadAnnotationInsertion(CAnnotationArray& objects,
                                           const boost::shared_ptr<IFoliosetDocument>& document);
    // The downloaded file (the first gathered file) in the place of the
    // download's placeholders; E_FAIL when it gave no object.
    virtual HRESULT ReplaceAnnotations(IDocumentGalleryDownload* download, CAtlArray<ANNOTATION_ID>& ids);

protected:
    // For stand-ins that answer everything themselves.
    CExternalDataConverter();

private:
    CExternalDataConverter(const CExternalDataConverter&) = delete;
    CExternalDataConverter& operator=(const CExternalDataConverter&) = delete;

    void UseWorkFolder(const COrvelDirectoryPath& folder);
    void ReadOwnCompanions(ICrossPlatformClipboard* clipboard, bool withPointer);
    HRESULT ReadPositionedGalleryItems(ICrossPlatformClipboard* clipboard);
    void CopyClipboardFiles(ICrossPlatformClipboard* clipboard);
    COrvelFilePath GatheringTarget(const COrvelFilePath& file) const;
    HRESULT ConvertOneFile(size_t index, IFileConverter* converter, bool& supported, bool& failed);
    bool OfferGalleryItemPicture(size_t index, const CAnnotationArray& objects);
    // The document's working folder becomes the converter's (lent).
    void UseDocumentFiles(IFoliosetDocument* document);
    // Downloads for a store address and their placeholder on the current
    // page; the downloads remember pageIndex.
    bool PlaceDownload(const boost::shared_ptr<IFoliosetDocument>& document, const CAtlString& url, CPoint point,
                       int pageIndex, IFileConverter* runner, IAnnotationDownloadHelper* helper);

    boost::shared_ptr<ITempFileManager> m_manager;
    COrvelFilePathArray m_files;
    COrvelFilePathArray m_filesWithoutItem;
    COrvelDirectoryPath m_workFolder;
    CAnnotationArray m_objects;
    CAtlString m_sourceFile;
    CAtlString m_sourcePage;
    std::map<CAtlString, CAtlString> m_tagIds;
    bool m_ownData;
    boost::shared_ptr<SDImage> m_soundImage;
    HRESULT m_setupResult;
    POINTER_ID m_pointer;
    CAtlArray<boost::shared_ptr<CTemplateInfo>> m_pendingPages;
    bool m_formOntoTarget = false;
    bool m_flag;
    unsigned long m_soundCapabilities;
    unsigned long m_videoCapabilities;
    CAtlArray<CAtlString> m_idsBeforeConversion;
    CAtlArray<CAtlString> m_idsAfterConversion;
    bool m_has3DFiles;
    COrvelFilePathArray m_3DFiles;
};

// One page form per object: an object wider than the page is fitted to its
// width at the top left, the page is as high as the object's bottom edge
// and titled with the object's name ("Untitled" without one). True.
bool ConvertAnnotationsToTemplates(const boost::shared_ptr<ITempFileManager>& manager,
                                   const CAnnotationArray& objects,
                                   CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages);

// True for the extensions that a converter program turns into a format
// documents hold (lower case).
bool NeedsConversion(const CAtlString& extension);
