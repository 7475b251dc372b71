// The program's vocabulary for clipboard and drag data and for the file
// types of its file dialogs: which formats it writes and accepts, what kind
// of content a QMimeData holds, which files and web addresses it names, and
// the filter strings of the open, import, insert and export dialogs.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "WhiteboardTypes.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class CAnnotationArray;
class CExternalDataProvider;
class CTemplateInfo;
class IFoliosetDocument;
class IGroupModel;
class INotePageModel;
class QMimeData;
class SDImage;

// Document file types, combined with OR.
enum eFoliosetFileType : unsigned {
    eFoliosetFile = 0x1,
    eQvk90File = 0x2,
    eQvk80File = 0x4,
    eGalleryFile = 0x10,
    eCollectionFile = 0x20,
    eGalleryItemFile = 0x40,
    eZipFile = 0x80,
    eLegacyContentFile = 0x100,
    eImageFile = 0x200,
    ePdfFile = 0x400,
    eHtmlFile = 0x800,
    eAllLegacyFiles = 0x1000,
    eAllFoliosetFiles = 0x2000,
    eAllGalleryFiles = 0x4000,
    eAllContentFiles = 0x8000,
    eCollectionsFiles = 0x10000,
    eFlashFile = 0x20000,
    eVideoFile = 0x40000,
    eSoundFile = 0x80000,
    eIwbFile = 0x100000
};

namespace MimeUtils {

// Tests of the program's own formats.
bool isAnnotationData(const QMimeData* data);
bool isPageModelData(const QMimeData* data);
bool isGroupModelData(const QMimeData* data);
bool isAttachmentsTabFormat(const QMimeData* data);
bool isPageTemplateBgData(const QMimeData* data);
bool isPageTemplateData(const QMimeData* data);

// The types that pages, the page sorter and the gallery accept for drops.
QStringList supportedMimeTypes();
QString galleryDisplayWndFormat();

// The clipboard's data, else the X11 selection's (where there is one); may
// be null. The clipboard keeps ownership.
const QMimeData* getMimeDataFromClipboard();
const QMimeData* getMimeDataFromSelectionClipboard();

// Whether the data can be pasted or dropped on a page.
bool isSupportedMimeData(const QMimeData* data);
// Whether the data names usable files or web addresses.
bool isSupportedUrlData(const QMimeData* data);
// Appends the existing local files and the web addresses the data names.
void getFilePathsFromMimeData(const QMimeData* data, CAtlArray<COrvelFilePath>& files,
                              CAtlArray<CAtlString>& webAddresses);

bool isSupportedImageType(const COrvelFilePath& file);
bool HasFoliosetFileInMimeType(const QMimeData* data);
bool HasThemeGalleryItemInMimeType(const QMimeData* data);
// The first theme gallery item the data names; empty when there is none.
COrvelFilePath GetFirstThemeGalleryItemFromMimeType(const QMimeData* data);

FSK_DRAG_TYPE mimeDataToDragType(const QMimeData* data);

// Add-on addresses ("fssdk://") and download addresses to insert
// ("insertinfolioset"). The getters leave out untouched when no address
// matches, and give the last one when several do.
bool isFSSDKUrl(const QMimeData* data);
void getFSSDKUrl(const QMimeData* data, CAtlString& out);
bool isDownloadUrl(const QMimeData* data);
void getDownloadUrl(const QMimeData* data, CAtlString& out);

bool isQVKFile(const QString& path);
bool isGalleryCollection(const QString& path);

// Whether the file's extension is one of the patterns of the given types.
bool fileHasExtension(const COrvelFilePath& file, unsigned types);
// "Description (patterns);;..." for a file dialog, optionally ending with
// the all-files entry.
QString getFileFilterString(QList<eFoliosetFileType> types, bool allFiles);
QString getAllFilesFilterString();
// The text after "(*." up to ")" of one filter entry.
QString getExtFromFileFilter(const QString& filter);

// The data provider of the last copy or drag; null before the first.
CExternalDataProvider* currentExternalDataProvider();

// Copy, paste and drop of page content (QMimeDataUtilsTransfer.cpp). The
// writers fill data the caller owns and later hands to the clipboard or a
// drag; each object, page, page-list or group writer makes the current data
// provider anew, whose files the data names (the older provider's files are
// deleted with it).
void fillMimeDataWithAnnotationData(QMimeData* data, CAnnotationArray& objects);
void fillMimeDataWithPageModelData(QMimeData* data, const boost::shared_ptr<INotePageModel>& page);
void fillMimeDataWithPageModelsData(QMimeData* data,
                                    const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>& pages);
void fillMimeDataWithGroupModelData(QMimeData* data, const boost::shared_ptr<IGroupModel>& group);
void fillMimeDataWithAttachmentData(QMimeData* data, CAtlArray<COrvelFilePath>& files);
// The objects, filled as above, onto the clipboard.
void addAnnotationDataToClipboard(CAnnotationArray& objects);
// The plain text and the HTML of the first object, a text object.
CAtlStringA createPlainTextFromTextAnnotation(CAnnotationArray& objects);
QString createHtmlFromTextAnnotation(CAnnotationArray& objects);

// Appends the objects the data's own object XML (or attachment entry)
// describes, made in the current document's working folder.
HRESULT getAnnotationsFromMimeData(const QMimeData* data, CAnnotationArray& objects);
// Appends link text objects for the web addresses, or else one text object
// from the data's HTML or plain text.
HRESULT createTextAnnotationsFromMimeData(const QMimeData* data, const CAtlArray<CAtlString>& webAddresses,
                                          CAnnotationArray& objects);
// One page from the page XML entry; the caller owns *page (null on failure).
HRESULT getTemplateFromMimeData(const QMimeData* data, CTemplateInfo** page);
// The drag feedback image; null when there is none.
boost::shared_ptr<SDImage> getPreviewImage(const QMimeData* data, bool renew);

// The page commands; each answers 0, or 0x80004005 without a document or
// clipboard data.
HRESULT copyCurrentPage(int unused);
HRESULT cloneCurrentPage(int index);
HRESULT pastePage(int index);
// Inserts pasted or dropped data into the current page at the point, as one
// undo record of the type; newIds receives the new objects.
HRESULT addMimeDataToCurrentPage(const QMimeData* data, const QPoint& point, bool centre, bool keepInView,
                                 tagUNDOREDOTYPE undoType, CAtlArray<ANNOTATION_ID>& newIds);
HRESULT addClipBoardDataToCurrentPage(const QPoint& point, bool centre, bool keepInView, tagUNDOREDOTYPE undoType,
                                      CAtlArray<ANNOTATION_ID>& newIds);
// A page template into the document's page list at the index, or, for a
// background-only template, into the current page.
HRESULT addMimeDataToPageList(const boost::shared_ptr<IFoliosetDocument>& document, const QMimeData* data,
                              unsigned index);

} // namespace MimeUtils
