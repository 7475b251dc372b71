/*
 * Brings the progress and completion of gallery downloads from the worker thread to the document's
 * notifier, and gives the document services their view of the download registry. The worker's
 * overrides queue only the download's id and a number; the queued call looks the download up again
 * under the registry's lock and fires nothing if it has gone. Deletion therefore marks the
 * download as leaving and waits for the worker before the document is released. The registry class
 * mostly forwards to CGalleryDownload, and adds the check that a link's addresses lie on the
 * configured store.
 */
#include "DocumentGalleryDownload.h"

#include <QCoreApplication>
#include <QUrl>

#include <functional>

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "GalleryOnlineResources.h"

namespace {

// The registered document download of the id that is not being deleted;
// null otherwise. Called under the registry's lock.
CDocumentGalleryDownload* Registered(long id)
{
    CAtlArray<CGalleryDownload*> all;
    CGalleryDownload::GetAllDownloads(all);
    // The cast gives null for other kinds of download. It does so too for one whose destruction
    // has already reached the base class, since its dynamic type is then the base.
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (all[i]->GetID() == id)
            return dynamic_cast<CDocumentGalleryDownload*>(all[i]);
    return nullptr;
}

// Runs on the GUI thread, later; at once where there is no application
// (no GUI thread to wait for).
void OnGuiThread(std::function<void()> call)
{
    // The queued call runs after the caller has returned, so it must hold copies. The callers
    // capture an id and not a pointer, because the download may be deleted before the call's turn
    // comes.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
    else
        call();
}

// The document and kind of a download still registered, read under the
// lock; the event fires after it is released, so that a listener that asks
// the user something keeps no download thread waiting.
bool Lookup(long id, CDocumentGalleryDownload*& download, boost::shared_ptr<IFoliosetDocument>& document,
            GalleryDownloadType& kind)
{
    CGalleryDownload::CCriticalSection lock;
    download = Registered(id);
    // False for a download that is gone, is being deleted or has no document. The pointer may be
    // set even then, so the results count only when true is returned.
    if (!download || download->IsLeaving() || !download->m_document)
        return false;
    // The copied shared pointer keeps the document alive once the lock is released.
    document = download->m_document;
    kind = download->m_kind;
    return true;
}

bool IsLoopback(const QUrl& url)
{
    // Only these two spellings count, not the IPv6 loopback. QUrl returns the host in lower case,
    // so "LOCALHOST" matches too.
    return url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
}

} // namespace

CDocumentGalleryDownload::CDocumentGalleryDownload(GalleryDownloadType kind, const CAtlString& url,
                                                   const boost::shared_ptr<IFoliosetDocument>& document, float width,
                                                   float height, int pageIndex, void* userData)
    : CGalleryDownload(url), m_kind(kind), m_document(document), m_marketplaceId(url), m_width(width),
      m_height(height), m_pageIndex(pageIndex), m_userData(userData)
{
}

// The content address takes the place that the single address has in the other constructor, as the
// marketplace id.
CDocumentGalleryDownload::CDocumentGalleryDownload(GalleryDownloadType kind,
                                                   const MarketplaceDownloadSpecifier& specifier,
                                                   const boost::shared_ptr<IFoliosetDocument>& document,
                                                   int pageIndex, void* userData)
    : CGalleryDownload(specifier), m_kind(kind), m_document(document), m_marketplaceId(specifier.content),
      m_width(0.0f), m_height(0.0f), m_pageIndex(pageIndex), m_userData(userData)
{
}

// The order matters: with the flag up first, a Lookup made during the wait already fails, and the
// document is let go only when the worker can no longer call in.
CDocumentGalleryDownload::~CDocumentGalleryDownload()
{
    // The worker may still be on its way out: it calls this class's
    // overrides, so it must be done before this part goes.
    m_leaving = true;
    Join();
    m_document.reset();
}

void CDocumentGalleryDownload::ChangeDownloadTypeToPreview()
{
    // Other kinds stay as they are, so a second call changes nothing. The change still counts for
    // a running download, because Complete reads the kind only when its queued call runs.
    if (m_kind == GalleryDownloadDrag)
        m_kind = GalleryDownloadPreview;
}

void CDocumentGalleryDownload::Progress(int percent)
{
    const long id = GetID();
    OnGuiThread([id, percent] {
        CDocumentGalleryDownload* download = nullptr;
        boost::shared_ptr<IFoliosetDocument> document;
        GalleryDownloadType kind = GalleryDownloadDrag;
        // Only content downloads report progress; for the other kinds the queued call ends here.
        if (Lookup(id, download, document, kind) && kind == GalleryDownloadContent)
            document->GetNotifier()->FileDownloadProgress(id, percent);
    });
}

// The detailed counts are dropped; listeners get the percentage from Progress.
void CDocumentGalleryDownload::DetailProgress(unsigned long, unsigned long) {}

void CDocumentGalleryDownload::Complete(long result)
{
    const long id = GetID();
    OnGuiThread([id, result] {
        CDocumentGalleryDownload* download = nullptr;
        boost::shared_ptr<IFoliosetDocument> document;
        // Only a starting value: Lookup sets the real kind before the switch reads it.
        GalleryDownloadType kind = GalleryDownloadDrag;
        if (!Lookup(id, download, document, kind))
            return;
        // The kind is read now: a drag download may have become a preview
        // while it ran.
        switch (kind) {
        case GalleryDownloadDrag:
        case GalleryDownloadPreview:
        case GalleryDownloadContent:
            document->GetNotifier()->FileDownloadComplete(result, download);
            break;
        case GalleryDownloadRequestPreview:
        case GalleryDownloadRequestContent:
            document->GetNotifier()->OtherDownloadComplete(result, download);
            break;
        }
    });
}

// --- The registry for the document services -------------------------------------------------

std::shared_ptr<void> CDocumentGalleryDownloads::LockRegistry()
{
    // The lock is held until the last copy of the pointer goes, so a caller that drops the result
    // unlocks at once. A shared_ptr<void> still destroys the object as its real type.
    return std::make_shared<CGalleryDownload::CCriticalSection>();
}

bool CDocumentGalleryDownloads::IsStoreSpecifier(const MarketplaceDownloadSpecifier& specifier,
                                                 const CAtlString& storeHost)
{
    // The content address is required, while the other three may be empty. A specifier with only a
    // content address on the store passes; adding a preview on another host makes it fail.
    if (specifier.content.IsEmpty())
        return false;
    for (const CAtlString* address : {&specifier.preview, &specifier.metadata, &specifier.content, &specifier.report}) {
        if (!address->IsEmpty() && !IsStoreAddress(*address, storeHost))
            return false;
    }
    return true;
}

bool CDocumentGalleryDownloads::IsStoreAddress(const CAtlString& address, const CAtlString& storeHost)
{
    // Despite its name, storeHost must be a whole address with its scheme: a bare host name is
    // parsed as a path, leaves the host empty and gives false.
    const QUrl store{QString(storeHost)};
    if (!store.isValid() || store.host().isEmpty())
        return false;
    if (store.scheme() != QLatin1String("https") && !(store.scheme() == QLatin1String("http") && IsLoopback(store)))
        return false;
    const QUrl url{QString(address)};
    // A missing port is read as 443 on both sides, so an https address without a port equals one
    // with :443 but not one with :8443.
    return url.isValid() && url.scheme() == store.scheme() &&
           url.host().compare(store.host(), Qt::CaseInsensitive) == 0 && url.port(443) == store.port(443);
}

bool CDocumentGalleryDownloads::ParseStoreLink(const CAtlString& url, MarketplaceDownloadSpecifier& specifier)
{
    // The specifier is overwritten even when the link is refused, so it is meant for use only
    // after true.
    specifier = CGalleryDownload::ParseMarketplaceUrl(url);
    return IsStoreSpecifier(specifier, CUrlResources::GetStoreHost());
}

IDocumentGalleryDownload* CDocumentGalleryDownloads::MakeDownload(GalleryDownloadType kind, const CAtlString& url,
                                                                  const boost::shared_ptr<IFoliosetDocument>& document,
                                                                  float width, float height, int pageIndex,
                                                                  void* userData)
{
    return new CDocumentGalleryDownload(kind, url, document, width, height, pageIndex, userData);
}

IDocumentGalleryDownload* CDocumentGalleryDownloads::MakeDownload(GalleryDownloadType kind,
                                                                  const MarketplaceDownloadSpecifier& specifier,
                                                                  const boost::shared_ptr<IFoliosetDocument>& document,
                                                                  int pageIndex, void* userData)
{
    return new CDocumentGalleryDownload(kind, specifier, document, pageIndex, userData);
}

long CDocumentGalleryDownloads::FindDownloadInProgress(const CAtlString& url, IDocumentGalleryDownload* except)
{
    // The interface and CGalleryDownload are unrelated types, so only a dynamic_cast can cross
    // from one to the other within the object. A null except stays null.
    return CGalleryDownload::FindDownloadInProgress(url, dynamic_cast<CGalleryDownload*>(except));
}

void CDocumentGalleryDownloads::GetExistingDownloads(const CAtlString& url, IDocumentGalleryDownload* except,
                                                     CAtlArray<IDocumentGalleryDownload*>& downloads)
{
    // Matches are added to what the caller's array already holds. Downloads that are not document
    // downloads are left out.
    CAtlArray<CGalleryDownload*> found;
    CGalleryDownload::GetExistingDownloads(url, dynamic_cast<CGalleryDownload*>(except), found);
    for (size_t i = 0; i < found.GetCount(); ++i)
        if (auto* download = dynamic_cast<CDocumentGalleryDownload*>(found[i]))
            downloads.Add(download);
}
