// A gallery download whose result goes into a document: what its
// completion carries to the whiteboard view. The document services make
// these downloads (through the registered IGalleryDownloads) and fill in
// their fields; the view reads them when the download completes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "GalleryDownload.h"
#include "IGalleryDownloads.h"

class IFoliosetDocument;

class CDocumentGalleryDownload : public CGalleryDownload, public IDocumentGalleryDownload
{
public:
    // A download of one address: drag and preview downloads.
    CDocumentGalleryDownload(GalleryDownloadType kind, const CAtlString& url,
                             const boost::shared_ptr<IFoliosetDocument>& document, float width, float height,
                             int pageIndex = 0, void* userData = nullptr);
    // A download of a store item: full downloads; no size.
    CDocumentGalleryDownload(GalleryDownloadType kind, const MarketplaceDownloadSpecifier& specifier,
                             const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex, void* userData);
    // Releases the document before the base leaves the registry.
    ~CDocumentGalleryDownload() override;

    // IDocumentGalleryDownload
    long GetDownloadID() const override { return GetID(); }
    GalleryDownloadType GetKind() const override { return m_kind; }
    void ChangeDownloadTypeToPreview() override;
    long GetLinkedDownloadID() const override { return m_contentId; }
    void SetLinkedDownloadID(long id) override { m_contentId = id; }
    int GetPageIndex() const override { return m_pageIndex; }
    boost::shared_ptr<IFoliosetDocument> GetDocument() const override { return m_document; }
    HRESULT StartDownload() override { return Download(); }
    COrvelFilePath GetDownloadedFile() const override { return GetTargetFilePath(); }
    COrvelFilePath GetDownloadedMetadataFile() const override { return GetMetadataFilePath(); }

    GalleryDownloadType m_kind;
    boost::shared_ptr<IFoliosetDocument> m_document;
    // The content download that follows a preview; -1 for none.
    long m_contentId = -1;
    // The address the download was made with, matched against the preview
    // address of a drag.
    CAtlString m_marketplaceId;
    float m_width;
    float m_height;
    int m_pageIndex;
    // Kept for the caller; never read here.
    void* m_userData;
    // Set when the download's owner deletes it, not the view.
    bool m_keep = false;

    // From the start of its deletion on, no event fires for it.
    bool IsLeaving() const { return m_leaving; }

protected:
    // Called on the worker thread. The document's notifier belongs to the
    // GUI thread: progress and completion are handed to it (always queued)
    // and fire there only while the download is still registered.
    void Progress(int percent) override;
    void DetailProgress(unsigned long done, unsigned long total) override;
    void Complete(long result) override;

private:
    std::atomic<bool> m_leaving{false};
};

// The registry as the document services see it; registered by the gallery
// at start-up.
class CDocumentGalleryDownloads : public IGalleryDownloads
{
public:
    std::shared_ptr<void> LockRegistry() override;
    // Only a link whose every address lies on the configured store host,
    // over https (plain http only for a loopback store), is taken.
    bool ParseStoreLink(const CAtlString& url, MarketplaceDownloadSpecifier& specifier) override;
    IDocumentGalleryDownload* MakeDownload(GalleryDownloadType kind, const CAtlString& url,
                                           const boost::shared_ptr<IFoliosetDocument>& document, float width,
                                           float height, int pageIndex, void* userData) override;
    IDocumentGalleryDownload* MakeDownload(GalleryDownloadType kind, const MarketplaceDownloadSpecifier& specifier,
                                           const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex,
                                           void* userData) override;
    long FindDownloadInProgress(const CAtlString& url, IDocumentGalleryDownload* except) override;
    void GetExistingDownloads(const CAtlString& url, IDocumentGalleryDownload* except,
                              CAtlArray<IDocumentGalleryDownload*>& downloads) override;
    CAtlString GetUrl(long id) override { return CGalleryDownload::GetUrl(id); }
    bool IsDownloadInProgress(long id) override { return CGalleryDownload::IsDownloadInProgress(id); }
    bool IsDownloadCompleted(long id) override { return CGalleryDownload::IsDownloadCompleted(id); }
    ANNOTATION_ID GetAnnotation(long id) override { return CGalleryDownload::GetAnnotation(id); }
    bool GetCancelledDownloadSpec(long id, MarketplaceDownloadSpecifier& specifier) override
    {
        return CGalleryDownload::GetCancelledDownloadSpec(id, specifier);
    }
    bool IsDownloadRequired(const COrvelFilePath& shortcut) override
    {
        return CGalleryDownload::IsDownloadRequired(shortcut);
    }
    CAtlString GetUrlFromFile(const COrvelFilePath& shortcut) override
    {
        return CGalleryDownload::GetUrlFromFile(shortcut);
    }

    // Whether every address of the specifier is one the store serves.
    static bool IsStoreSpecifier(const MarketplaceDownloadSpecifier& specifier, const CAtlString& storeHost);
    // Whether the address lies on the store host (scheme, host and port),
    // a store over https or, on the loopback only, plain http.
    static bool IsStoreAddress(const CAtlString& address, const CAtlString& storeHost);
};
