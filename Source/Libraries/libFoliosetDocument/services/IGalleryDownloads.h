// What the document services need of the gallery's downloads: the parts of
// a store download address, the downloads whose result goes into a
// document, and the process-wide registry that holds them. The gallery
// implements and registers these (it sits above this library); the
// converter reaches downloads only through them.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IFoliosetDocument;

// The parts of a content-store download address; the letter is the key of
// the address's query that fills each.
struct MarketplaceDownloadSpecifier {
    CAtlString preview;      // "p": picture shown while the content downloads
    CAtlString metadata;     // "m"
    CAtlString content;      // "c": what is downloaded
    CAtlString report;       // "r": where the outcome is posted
    float width = 0.0f;      // "s": placeholder size
    float height = 0.0f;     // "s"
    CAtlString suffix1;      // "o": appended to relative addresses
    CAtlString suffix2;      // "t": appended after suffix1
    int32_t sizeInBytes = 0; // "z": expected size of the content
    CAtlString name;         // "a": title, the base of the file's name
};

// 0 the picture of an item dragged over the view, 1 the preview of an item
// whose content follows, 2 the content itself; 3 and 4 the preview and the
// content of a gallery request, whose completion nobody hears.
enum GalleryDownloadType {
    GalleryDownloadDrag = 0,
    GalleryDownloadPreview = 1,
    GalleryDownloadContent = 2,
    GalleryDownloadRequestPreview = 3,
    GalleryDownloadRequestContent = 4
};

// One download for a document, as the converter handles it. Deleting it
// removes it from the registry.
class IDocumentGalleryDownload
{
public:
    virtual ~IDocumentGalleryDownload() = default;
    virtual long GetDownloadID() const = 0;
    virtual GalleryDownloadType GetKind() const = 0;
    // A drag download becomes a preview download; other kinds stay.
    virtual void ChangeDownloadTypeToPreview() = 0;
    // For a preview: the content download that starts when it completes.
    virtual long GetLinkedDownloadID() const = 0;
    virtual void SetLinkedDownloadID(long id) = 0;
    // The page the request was made on; used when no placeholder is left.
    virtual int GetPageIndex() const = 0;
    virtual boost::shared_ptr<IFoliosetDocument> GetDocument() const = 0;
    // Starts the worker; the outcome arrives later on the GUI thread.
    virtual HRESULT StartDownload() = 0;
    virtual COrvelFilePath GetDownloadedFile() const = 0;
    // Empty when there was no metadata to fetch.
    virtual COrvelFilePath GetDownloadedMetadataFile() const = 0;
};

class IGalleryDownloads
{
public:
    virtual ~IGalleryDownloads() = default;

    // The registry's lock, held while the returned handle lives.
    virtual std::shared_ptr<void> LockRegistry() = 0;
    // The address read into a specifier; false for an address this
    // program does not take content from.
    virtual bool ParseStoreLink(const CAtlString& url, MarketplaceDownloadSpecifier& specifier) = 0;
    // Registered, not started.
    virtual IDocumentGalleryDownload* MakeDownload(GalleryDownloadType kind, const CAtlString& url,
                                                   const boost::shared_ptr<IFoliosetDocument>& document, float width,
                                                   float height, int pageIndex, void* userData) = 0;
    virtual IDocumentGalleryDownload* MakeDownload(GalleryDownloadType kind,
                                                   const MarketplaceDownloadSpecifier& specifier,
                                                   const boost::shared_ptr<IFoliosetDocument>& document,
                                                   int pageIndex, void* userData) = 0;

    // The registry, as the gallery's own lookups answer (-1 is no download).
    virtual long FindDownloadInProgress(const CAtlString& url, IDocumentGalleryDownload* except) = 0;
    // The document downloads among them, in registry order.
    virtual void GetExistingDownloads(const CAtlString& url, IDocumentGalleryDownload* except,
                                      CAtlArray<IDocumentGalleryDownload*>& downloads) = 0;
    virtual CAtlString GetUrl(long id) = 0;
    virtual bool IsDownloadInProgress(long id) = 0;
    virtual bool IsDownloadCompleted(long id) = 0;
    virtual ANNOTATION_ID GetAnnotation(long id) = 0;
    virtual bool GetCancelledDownloadSpec(long id, MarketplaceDownloadSpecifier& specifier) = 0;
    virtual bool IsDownloadRequired(const COrvelFilePath& shortcut) = 0;
    virtual CAtlString GetUrlFromFile(const COrvelFilePath& shortcut) = 0;

    // The registered implementation; null while none is registered.
    static IGalleryDownloads* Get();
    static void Register(IGalleryDownloads* downloads);
};
