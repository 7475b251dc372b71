// The working folder of one open document: a private folder holding the
// unpacked document and every file its objects use. Objects keep file
// tokens (working-folder-relative names such as images/ball.png) and ask
// this manager for the files behind them. The manager deletes the folder
// with everything in it when it dies.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ITempFileManager.h"
#include "ManagedTempFile.h"
#include "DocumentTypes.h"

class CAttachmentsController;
class CFoliosetDocument;
class INotePageModel;

class TiXmlDocument;
class TiXmlElement;

// Whether a name is a page file name this system writes: "page" and digits,
// ".svg", lower case, no folder.
bool IsBarePageFileName(const CAtlString& name);
// Records a fresh "page%i.svg" for a page whose name is taken (or is not a
// bare page file name) and marks the name it ends with as used.
void checkPageForDuplicate(const CAtlString& pageName, CAtlMap<CAtlString, CAtlString>& fixups,
                           CAtlMap<CAtlString, bool>& usedNames);

// Receives the response metadata and assessment that imported pages bring.
class IImportedResponseData
{
public:
    virtual ~IImportedResponseData() {}
    virtual void keepACopyOfThisRdf(const COrvelFilePath& rdf, bool merge) = 0;
    virtual void add(const COrvelFilePath& rdf) = 0;
    virtual void keepACopyOfThisAssessment(const boost::shared_ptr<Tallix::XmlDocument>& assessment) = 0;
    virtual void appendAssessment(const boost::shared_ptr<Tallix::XmlDocument>& assessment) = 0;
};

// The start file of an unpacked Flash bundle: the one "startingfile.txt"
// names, else the bundle's only movie.
HRESULT UnpackQVFToFolder(const COrvelFilePath& file, const COrvelDirectoryPath& folder, COrvelFilePath& start);

// Narrows objects wider than the maximum, keeping their top-left corner and
// aspect ratio (together: all scaled alike to the page width).
void LimitAnnotationsToMaximumWidth(CAnnotationArray& objects, float maximum, bool together);

class CTempFileManager : public ITempFileManagerEx
{
public:
    CTempFileManager(CFoliosetDocument* document, const boost::shared_ptr<CAttachmentsController>& attachments,
                     const COrvelDirectoryPath& workingFolder, const COrvelFilePath& videoPlayerFile,
                     const COrvelFilePath& videoPlayerSkinFile, const COrvelDirectoryPath& titlePageTemplateFolder);
    ~CTempFileManager() override;

    CTempFileManager(const CTempFileManager&) = delete;
    CTempFileManager& operator=(const CTempFileManager&) = delete;

    // --- Tokens and the working set ---------------------------------------
    COrvelFilePath GetPathNameForToken(const CAtlString& token) override;
    HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                 CAtlString& token) override;
    HRESULT MoveStagingAreaFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                            CAtlString& token) override;
    int32_t GetSizeOfWorkingSet() override;
    HRESULT CreateFlashPanel(const CAtlString& name, COrvelFilePath& path) override;
    CAtlString GetStagingAreaPath() const override;
    COrvelDirectoryPath GetImagesDirectoryPath() override;
    CAtlString UnManageFile(const CAtlString& token) override;
    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString& token) override;
    bool Query3DResourceFileByToken(const CAtlString& token, COrvelFilePath& path) override;
    bool isImageCompressible(const COrvelFilePath& path) override;
    bool hadRdf() override { return m_bHadRdf; }
    void setHadRdf(bool had) override { m_bHadRdf = had; }
    bool isFromCompactGalleryItem() override { return m_bIsFromCompactGalleryItem; }
    void setIsFromCompactGalleryItem(bool from) override { m_bIsFromCompactGalleryItem = from; }
    bool fromClone() override { return m_bFromClone; }

    // --- Decoded images ---------------------------------------------------
    boost::shared_ptr<SDImage> GetImage(const CAtlString& token) override;
    boost::shared_ptr<SDImage> GetThumbnail(const CAtlString& token) override;
    bool DescribePicture(const CAtlString& token, CAtlArray<long>& delays, GUID& dimension,
                         unsigned& frames) override;
    unsigned GetNumberOfFrames(const CAtlString& token, GUID* dimension) override;
    long GetFrameDelay(const CAtlString& token, long frame) override;
    void FlushFilesIfRequired() override;
    void FlushImagesNotUsedOnPage(const boost::shared_ptr<INotePageModel>& page) override;
    void DecodeBackgroundPictures(const std::vector<boost::shared_ptr<INotePageModel>>& pages) override;
    void OnCurrentPageChanged(PAGE_ID oldPage, PAGE_ID newPage);
    // Managed files whose image is decoded now.
    uint32_t GetLoadedImageCount() const { return m_nLoadedImages; }
    // Bytes of decoded images kept beyond those drawn since the last page
    // change: the least recently drawn go first once a decode passes it.
    void SetDecodedImageBudget(size_t bytes) { m_nDecodedImageBudget = bytes; }
    size_t GetDecodedImageBytes() const;
    static constexpr size_t kDefaultDecodedImageBudget = size_t(96) << 20;

    // --- Used files -------------------------------------------------------
    void CalculateUsedFiles(const boost::shared_ptr<IPageListModel>& pages, COrvelFilePathArray& files,
                            COrvelDirectoryPathArray& flashFolders, COrvelDirectoryPathArray& folders3D) override;
    void CalculateNon3DUsedFiles(const boost::shared_ptr<IPageListModel>& pages, COrvelFilePathArray& files,
                                 COrvelDirectoryPathArray& flashFolders) override;
    void CalculateUsedFilesOnPage(const boost::shared_ptr<INotePageModel>& page, COrvelFilePathArray& files,
                                  COrvelDirectoryPathArray& flashFolders, COrvelDirectoryPathArray& folders3D);
    void CalculateNon3DUsedFilesOnPage(const boost::shared_ptr<INotePageModel>& page, COrvelFilePathArray& files,
                                       COrvelDirectoryPathArray& flashFolders);
    void CalculateUsedFilesInAnnotation(IAnnotation4Base* object, COrvelFilePathArray& files,
                                        COrvelDirectoryPathArray& flashFolders, COrvelDirectoryPathArray& folders3D);

    // --- Loading, import and the staging area ------------------------------
    HRESULT CreateSWFToWrapFLVVideo(const CAtlString& video, COrvelFilePath& player, CAtlString& token,
                                    const CAtlString& name) override;
    HRESULT CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray& files, CAnnotationArray& objects) override;
    HRESULT CreatePagesOnFilesInStagingArea(const COrvelFilePathArray& files, CTemplateInfoArray& pages,
                                            CAtlArray<CAtlString>& names, CAtlArray<CAtlArray<CAtlString>>& nameLists,
                                            bool asThemes) override;
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects) override;
    HRESULT LoadAnnotationsFromPrivateClipboardFormat(TiXmlElement* element, CAnnotationArray& objects) override;
    HRESULT LoadPageFromPrivateClipboardFormat(TiXmlElement* element, boost::shared_ptr<CTemplateInfo>* page) override;
    HRESULT CreateBrushOnFileInStagingArea(const COrvelFilePath& file, SDBrushConfigure& brush) override;
    HRESULT CreateThemePagesOnFilesInStagingArea(const COrvelFilePath& file, CTemplateInfoArray& pages) override;
    CComPtr<IAnnotation4Base> HandleStagingAreaDownloadPreview(const COrvelFilePath& file) override;
    HRESULT HandleStagingAreaDownloadContent(const COrvelFilePath& preview, const COrvelFilePath& content,
                                             IAnnotation4Base** object) override;
    bool IsLearningObject(const COrvelFilePath& file, CAtlString& startPage) override;
    CComPtr<IAnnotation4Base> HandleStagingAreaLearningObject(const COrvelFilePath& file,
                                                              const CAtlString& name) override;
    HRESULT UnpackLearningObject(const COrvelFilePath& file, CAtlArray<CAtlString>& tokens) override;
    HRESULT InsertAssessmentXml(const boost::shared_ptr<Tallix::XmlDocument>& xml, const CAtlString& kind,
                                CAtlString& token) override;
    HRESULT Create3DAnnotationsOnFileSources(const COrvelFilePathArray& files, CAnnotationArray& objects) override;
    HRESULT AddDeepLevelSubFoldersAndFiles(const CAtlString& folder, const CAtlString& prefix,
                                           CAtlArray<CAtlString>& folders, CAtlArray<CAtlString>& files,
                                           bool recursive) override;

    // --- Loading a document's files and reference fix-ups ----------------
    typedef CAtlMap<CAtlString, CAtlString> FixupMap;
    // Registers the files of a document just unpacked into the folder.
    void InitializeFrom95ZipFile();
    // Unpacks a package into the fix-up scratch folder and moves its files
    // into the working set, noting every reference that changes.
    HRESULT UnzipAndMakeFixups(const COrvelFilePath& package, FixupMap& fixups);
    // The fix-ups of the files unpacked in the scratch folder.
    HRESULT MakeFixups(FixupMap& fixups);
    HRESULT AddFolderAndCalculateFixups(const COrvelDirectoryPath& folder, FixupMap& fixups, bool withSubfolders);
    HRESULT AddFlashFolderAndCalculateFixups(const COrvelDirectoryPath& folder, FixupMap& fixups);
    HRESULT AddAttachmentsAndCalculateFixups(const COrvelDirectoryPath& folder, FixupMap& fixups);
    // Rewrites the references of the element and everything below it.
    HRESULT OrvelGalleryFixup(TiXmlElement* element, const FixupMap& fixups);
    HRESULT FixupPageInFixupFolder(const COrvelFilePath& page, const FixupMap& fixups,
                                   const boost::shared_ptr<TiXmlDocument>& document);
    // Reads a page of the scratch folder, fixed up, under its final name.
    void fixupPageName(const CAtlString& pageName, const FixupMap& fixups, CTemplateInfoArray& pages, bool flag);
    // Gives each pasted Flash object a private copy of its folder.
    void CreateNewFoldersForFlashFiles(TiXmlElement* element);
    COrvelDirectoryPath GetFixupScratchFolder() const { return m_FixupScratchFolder; }

    // --- Import of web content, learning objects, gallery items, pages ----
    // Moves a folder of web pages in and makes its web-page object; on
    // failure nothing of it is left.
    HRESULT LoadHTMLDirectory(const COrvelDirectoryPath& folder, CComPtr<IAnnotation4Base>& object);
    CComPtr<IAnnotation4Base> HandleOriginalColladaFiles(const COrvelFilePath& file);
    HRESULT GetLearningObjectUrisFromImsManifest(const COrvelFilePath& manifest, CAtlArray<CAtlString>& uris);
    HRESULT GetLearningObjectUrisFromFolder(const COrvelDirectoryPath& folder, CAtlArray<CAtlString>& uris);
    HRESULT ProcessGalleryItemFile(const COrvelFilePath& file, CAnnotationArray& objects, bool unused);
    HRESULT LoadPageFromGalleryItemFile(const COrvelFilePath& file, boost::shared_ptr<CTemplateInfo>& page,
                                        bool keepCopy, bool merge);
    HRESULT LoadPagesFromFoliosetFile(const COrvelFilePath& file, CTemplateInfoArray& pages,
                                      CAtlArray<CAtlString>& groupTitles,
                                      CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>>& groupPages, bool keepCopy);
    bool PrepareTitlePageTemplate(const COrvelDirectoryPath& folder);

    // --- The staging area -------------------------------------------------
    CComPtr<IAnnotation4Base> HandleStagingAreaImage(const COrvelFilePath& file);
    // Undoes the taking of a staged file into the working set under the
    // token: the file is where it was staged again, and the working set
    // keeps only a copy it held before (not takenNow).
    void GiveBackToStagingArea(const CAtlString& token, bool takenNow, const COrvelFilePath& file);
    // The pixel size of a picture just taken into the working set; (0, 0)
    // when it cannot be decoded.
    CSize StagedPictureSize(const CAtlString& token);
    // The one "image" element an image object is made from.
    static CAtlStringA ImageElementText(const CAtlString& token, long width, long height);
    HRESULT HandleStagingAreaBrush(const COrvelFilePath& image, SDBrushConfigure& fill);
    COrvelFilePath GetTitlePageTemplateFile() const { return m_TitlePageTemplateFile; }
    COrvelFilePath GetVideoPlayerSkinFile() const { return m_VideoPlayerSkinFile; }
    // Where response metadata and assessments of imported content go; none
    // until the response system is attached.
    void SetImportedResponseData(const boost::shared_ptr<IImportedResponseData>& data) { m_pResponseData = data; }

    // --- Members shared by the parts of the class -------------------------
    // A free path for a new working-set file; the folder follows the
    // extension.
    COrvelFilePath CreateWorkingFilePathName(const CAtlString& baseName, const CAtlString& extension);
    // Registers a file already in the working set and gives its token; a
    // picture is decoded now or when first drawn.
    CAtlString AddNewFileToMap(const COrvelFilePath& path, bool decodeNow = true);
    // The same with the file's checksum taken already.
    CAtlString AddNewFileToMap(const COrvelFilePath& path, bool decodeNow, DWORD checksum);
    // The folder's files (pattern) or subfolders, in name order.
    static void ListFiles(const COrvelDirectoryPath& folder, const CAtlString& pattern, COrvelFilePathArray& files);
    static void ListFolders(const COrvelDirectoryPath& folder, COrvelDirectoryPathArray& folders);
    void RegisterFilesOf(const COrvelDirectoryPath& folder);
    // Files of each subfolder matching the pattern, into the movie map.
    void RegisterMoviesOf(const COrvelDirectoryPath& folder, const CAtlString& pattern);
    // A managed file with the same bytes as the file.
    bool IsFileAlreadyManaged(const COrvelFilePath& path, CManagedTempFilePtr& managed);
    HRESULT CopyOrMoveToWorkingSet(const COrvelFilePath& source, const CAtlString& name, CAtlString& token,
                                   bool copy);
    CManagedTempFilePtr LookupToken(const CAtlString& token);
    // Keeps a 3D model file where it is, under the caller's token.
    HRESULT Add3DFileMap(const COrvelFilePath& path, const CAtlString& token);

private:
    HRESULT AddHtmlFolder(const COrvelDirectoryPath& folder, CAtlString& token, bool copy);
    HRESULT AddFlashFile(const COrvelFilePath& file, CAtlString& token, bool copy);
    HRESULT AddHtmlFile(const COrvelFilePath& file, CAtlString& token, bool copy);
    void CalculateUsedFilesOnPage(const boost::shared_ptr<INotePageModel>& page, COrvelFilePathArray& files,
                                  COrvelDirectoryPathArray& flashFolders, COrvelDirectoryPathArray& folders3D,
                                  bool with3D);
    void AddFilesOfPageScript(const boost::shared_ptr<INotePageModel>& page, COrvelFilePathArray& files);
    // Objects of one staging-area file appended; true for kinds made into
    // pages elsewhere, which never become attachments.
    bool HandleStagingAreaFile(const COrvelFilePath& file, CAnnotationArray& objects);
    COrvelFilePath PngCopyInStagingArea(const COrvelFilePath& file);
    // The path below the working folder that a relative name gives; empty
    // for absolute names, ".." and anything else that would leave it.
    COrvelFilePath PathInsideWorkingFolder(const CAtlString& relative) const;
    // The custom-properties side file of an object's GUID when it exists.
    COrvelFilePath SideFileOf(const CAtlString& guid);

    // The custom-properties folder's names, read once for a pass over all
    // pages; null outside such a pass.
    class SideFileNames;
    SideFileNames* m_pSideFileNames = nullptr;

    COrvelDirectoryPath m_WorkingFolder;
    COrvelDirectoryPath m_ImagesFolder;
    COrvelDirectoryPath m_VideosFolder;
    COrvelDirectoryPath m_SoundsFolder;
    COrvelDirectoryPath m_PlayingVideosFolder;
    COrvelDirectoryPath m_FlashFolder;
    COrvelDirectoryPath m_HtmlFolder;
    COrvelDirectoryPath m_StagingArea;
    COrvelDirectoryPath m_AnnotationMetadataFolder;
    COrvelDirectoryPath m_PresentationsFolder;
    COrvelDirectoryPath m_SubmissionsFolder;
    COrvelDirectoryPath m_LearningObjectsFolder;
    COrvelDirectoryPath m_FixupScratchFolder;
    COrvelDirectoryPath m_3DFolder;
    int m_nCurrentPageListener;
    uint32_t m_nLoadedImages;
    // Lets go of the least recently drawn images not drawn since the last
    // page change until the decoded bytes are within the budget.
    void KeepDecodedImagesWithinBudget();
    size_t m_nDecodedImageBudget = kDefaultDecodedImageBudget;
    // Counts page changes; a managed file drawn in the current turn stays.
    unsigned m_nPageTurn = 1;
    CAtlMap<CAtlString, CManagedTempFilePtr> m_ManagedFiles;
    CAtlMap<CAtlString, COrvelFilePath> m_FlashAnd3DFiles;
    CAtlMap<CAtlString, COrvelFilePath> m_HtmlFolders;
    COrvelDirectoryPath m_VideoPlayerFolder;
    COrvelFilePath m_VideoPlayerSkinFile;
    COrvelDirectoryPath m_QuestionsFolder;
    COrvelFilePath m_TitlePageTemplateFile;
    boost::shared_ptr<CAttachmentsController> m_pAttachments;
    CFoliosetDocument* m_pDoc;
    bool m_bHadRdf;
    bool m_bIsFromCompactGalleryItem;
    bool m_bFromClone;
    CAtlMap<CAtlString, COrvelFilePath> m_3DResources;
    boost::shared_ptr<IImportedResponseData> m_pResponseData;
};
