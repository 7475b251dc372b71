#include "DocumentGalleryDownload.h"

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"

void CDocumentGalleryDownload::Progress(int percent)
{
    if (m_kind == GalleryDownloadContent && m_document)
        m_document->GetNotifier()->FileDownloadProgress(GetID(), percent);
}

void CDocumentGalleryDownload::DetailProgress(unsigned long, unsigned long) {}

void CDocumentGalleryDownload::Complete(long result)
{
    if (m_document)
        m_document->GetNotifier()->FileDownloadComplete(result, this);
}
