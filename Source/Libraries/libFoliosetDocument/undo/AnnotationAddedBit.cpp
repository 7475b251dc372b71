/*
 * Takes an object off its page's foreground and puts it back, with the added and deleted bits
 * running the same two helpers in opposite directions. Each step looks the object up again by
 * identifier, settles a download first and only then touches the page, so a step that returns
 * false has left the foreground alone. The graph parent kept in the bit links a removal to the
 * insertion that later reverses it.
 */
#include "AnnotationAddedBit.h"

#include "FoliosetDocument.h"
#include "INotePageController.h"
#include "NotePageModel.h"
#include "annotationhelper.h"

namespace {

const POINTER_ID kAllPointers = -1;
const SELECTION_ID kAllSelections = -1;

// A missing document and an object that is not found both give null, so callers need a single
// test.
CComPtr<IAnnotation4Base> Find(CFoliosetDocument* document, ANNOTATION_ID object)
{
    return document ? document->FindAnnotation(object) : CComPtr<IAnnotation4Base>();
}

// Takes the object off the page and out of every selection.
void TakeOff(INotePageController* page, ANNOTATION_ID id, CComPtr<IAnnotation4Base> object,
             CComPtr<IAnnotation4Base>& graphParent)
{
    if (!page)
        return;
    // The parent is passed by reference to the bit's own member, so whatever the call stores there
    // lasts until PutBack hands it over again.
    page->RemoveAnnotationFromParentIfOnGraph(object, graphParent);
    page->RemoveFromForeground(id, kAllPointers);
    page->RemoveSelection(id, kAllSelections);
}

// An object no page lists any more (a page script emptied or restored the
// page) changes nothing, nor does one the page holds already (a script gave
// the page back with it), by itself or inside another. A page that refuses
// it tells the teacher, and the record gives its step back whole from that.
void PutBack(INotePageController* page, CNotePageModel* model, ANNOTATION_ID id, uint32_t position,
             CComPtr<IAnnotation4Base> object, CComPtr<IAnnotation4Base>& graphParent)
{
    // Without a model the test for an object already on the page is skipped and the insertion goes
    // ahead.
    if (!page || (model && model->IsOnPage(object)))
        return;
    page->InsertAnnotationToParentIfOnGraph(object, graphParent);
    static_cast<void>(page->AddToForeground(id, position, nullptr, kAllPointers));
}

} // namespace

bool IsDownloadOfTag(CFoliosetDocument* document, ANNOTATION_ID object, long downloadTag)
{
    CComPtr<IAnnotation4Base> found = Find(document, object);
    // The kind is tested before the tag, so an ordinary object never has its download tag read and
    // a null one ends the test at once.
    return found && CAnnotationManipulator::IsDownloadAnnotation(found) &&
           CAnnotationManipulator::GetDownloadTag(found) == downloadTag;
}

CAnnotationAddedBit::CAnnotationAddedBit(CFoliosetDocument* document,
                                         const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object,
                                         unsigned int position)
    : CUndoBitOnOnePage(page, object), m_nPosition(position), m_Object(object), m_pDocument(document)
{
}

bool CAnnotationAddedBit::Undo()
{
    CComPtr<IAnnotation4Base> object = Find(m_pDocument, m_Object);
    // A web page gives up its browser whether or not the removal goes ahead.
    if (object)
        CAnnotationManipulator::DisconnectBrowserDelegate(object);
    // Declining to cancel the download returns before TakeOff, so the object keeps its place and
    // its selection.
    if (object && CAnnotationManipulator::IsDownloadAnnotation(object) &&
        !CAnnotationManipulator::ConfirmDownloadCancellation(object))
        return false;
    TakeOff(m_pPageController.get(), m_Object, object, m_pGraphParent);
    return true;
}

bool CAnnotationAddedBit::Redo()
{
    CComPtr<IAnnotation4Base> object = Find(m_pDocument, m_Object);
    // The download has to be taken up again before anything returns to the page; if that fails,
    // the object stays off and its browser is not reconnected.
    if (object && CAnnotationManipulator::IsDownloadAnnotation(object) &&
        !CAnnotationManipulator::HandleRedoDownload(object))
        return false;
    if (object)
        CAnnotationManipulator::ReconnectBrowserDelegate(object);
    PutBack(m_pPageController.get(), PageModel().get(), m_Object, m_nPosition, object, m_pGraphParent);
    return true;
}

bool CAnnotationAddedBit::IsDownloadInBit(long downloadTag)
{
    return IsDownloadOfTag(m_pDocument, m_Object, downloadTag);
}

CAnnotationDeletedBit::CAnnotationDeletedBit(CFoliosetDocument* document,
                                             const boost::shared_ptr<INotePageController>& page,
                                             ANNOTATION_ID object, unsigned int position)
    : CUndoBitOnOnePage(page, object), m_nPosition(position), m_Object(object), m_pDocument(document)
{
    // Building this bit already acts on the page: it detaches the object from its graph. The first
    // Undo needs the parent found here, since no TakeOff of this bit has run by then.
    CComPtr<IAnnotation4Base> found = Find(m_pDocument, m_Object);
    if (m_pPageController)
        m_pPageController->RemoveAnnotationFromParentIfOnGraph(found, m_pGraphParent);
}

bool CAnnotationDeletedBit::Undo()
{
    CComPtr<IAnnotation4Base> object = Find(m_pDocument, m_Object);
    if (object && CAnnotationManipulator::IsDownloadAnnotation(object) &&
        !CAnnotationManipulator::HandleRedoDownload(object))
        return false;
    PutBack(m_pPageController.get(), PageModel().get(), m_Object, m_nPosition, object, m_pGraphParent);
    return true;
}

// TakeOff passes the graph parent member in again, so the next Undo works from this removal and
// not from the one at construction.
bool CAnnotationDeletedBit::Redo()
{
    CComPtr<IAnnotation4Base> object = Find(m_pDocument, m_Object);
    if (object && CAnnotationManipulator::IsDownloadAnnotation(object) &&
        !CAnnotationManipulator::ConfirmDownloadCancellation(object))
        return false;
    TakeOff(m_pPageController.get(), m_Object, object, m_pGraphParent);
    return true;
}

bool CAnnotationDeletedBit::IsDownloadInBit(long downloadTag)
{
    return IsDownloadOfTag(m_pDocument, m_Object, downloadTag);
}
