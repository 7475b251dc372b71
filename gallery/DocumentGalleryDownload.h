// A gallery download whose result goes into a document: what its
// completion carries to the whiteboard view. The document services make
// these downloads and fill in their fields; the view reads them when the
// download completes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "GalleryDownload.h"

class IFoliosetDocument;

// 0 the picture of an item dragged over the view, 1 the preview of an item
// whose content follows, 2 the content itself.
enum GalleryDownloadType { GalleryDownloadDrag = 0, GalleryDownloadPreview = 1, GalleryDownloadContent = 2 };

class CDocumentGalleryDownload : public CGalleryDownload
{
public:
    CDocumentGalleryDownload(GalleryDownloadType kind, const CAtlString& url,
                             const boost::shared_ptr<IFoliosetDocument>& document, float width, float height)
        : CGalleryDownload(url), m_kind(kind), m_document(document), m_width(width), m_height(height)
    {
    }

    GalleryDownloadType m_kind;
    boost::shared_ptr<IFoliosetDocument> m_document;
    // The content download that follows a preview; -1 for none.
    long m_contentId = -1;
    // The store item's identifier, matched against the text of a drag.
    CAtlString m_marketplaceId;
    float m_width;
    float m_height;
    // Set when the download's owner deletes it, not the view.
    bool m_keep = false;

protected:
    // On the worker thread, through the document's notifier: the content's
    // percentage, and every completion of the three kinds.
    void Progress(int percent) override;
    void DetailProgress(unsigned long done, unsigned long total) override;
    void Complete(long result) override;
};
