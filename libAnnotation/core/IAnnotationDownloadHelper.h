// The helper that answers for pending gallery downloads of placeholder
// objects: it confirms deletions and cancellations with the user, cancels a
// download once no placeholder waits for it and restarts it when an undo
// brings a placeholder back. The whiteboard view implements it.
#pragma once

#include "AnnotationTypes.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

// Not reference-counted: the registrant keeps it alive while its download
// tags are registered. The slots are in the order callers rely on.
class IAnnotationDownloadHelper
{
public:
    virtual ~IAnnotationDownloadHelper() {}

    // Confirms later with the user and then deletes the placeholder of that
    // id; returns at once.
    virtual void ConfirmAnnotationDelete(ANNOTATION_ID id) = 0;
    // Drops the object's share of its download, cancelling the download
    // when it was the last one.
    virtual void PerformAnnotationDelete(CComPtr<IAnnotation4Base> object) = 0;
    // Whether the placeholder may go: true at once while other placeholders
    // share the download, else the user's answer to cancelling it.
    virtual bool ConfirmDownloadCancellation(CComPtr<IAnnotation4Base> object) = 0;
    // A placeholder came back: it shares the download again, or the
    // download is restarted.
    virtual bool HandleRedoDownload(CComPtr<IAnnotation4Base> object) = 0;
    // Whether a page holding the placeholder may be deleted.
    virtual bool ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base> object) = 0;
};

// The share count of one download tag: how many placeholder objects refer
// to the download. It never goes below 0.
class CAnnotationDownloadRefCounter
{
public:
    CAnnotationDownloadRefCounter() : m_count(0) {}
    virtual ~CAnnotationDownloadRefCounter() {}

    LONG m_count;
};
