#include "PageLinksAnswer.h"

#include "AnnotationMarkings.h"
#include "INotePageModel.h"

bool CPageLinksAnswer::HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom)
{
    if (!page)
        return false;
    const unsigned objects = page->GetForegroundAnnotationCount();
    if (KnownPage(page->GetUniquePageID()) != page || m_fZoom != zoom || m_nObjects != objects) {
        m_nMarkings = CAnnotationMarkings::Changes();
        m_bPresent = page->HasAnnotationWithLinkOnPage(zoom);
        m_bKnown = true;
        m_page = page;
        m_fZoom = zoom;
        m_nObjects = objects;
    }
    return m_bPresent;
}

boost::shared_ptr<INotePageModel> CPageLinksAnswer::KnownPage(const PAGE_ID& page)
{
    if (m_bKnown && CAnnotationMarkings::Changes() != m_nMarkings)
        Forget();
    boost::shared_ptr<INotePageModel> model = m_bKnown ? m_page.lock() : nullptr;
    return model && model->GetUniquePageID() == page ? model : nullptr;
}

void CPageLinksAnswer::NoteAdded(const PAGE_ID& page, ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    if (!model)
        return;
    // One object put on the page brings its own links; the members
    // of what was added are no objects of the page; anything else (a graph
    // brings its children with it) has the page looked at anew.
    const unsigned objects = model->GetForegroundAnnotationCount();
    CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
    CComPtr<IAnnotation4Base> top = objects ? model->GetForegroundAnnotationByIndex(objects - 1) : nullptr;
    // Objects come on top, mostly: the list is searched only for one that did not.
    if (objects == m_nObjects + 1 && object && (top == object || model->IsInForegroundList(id))) {
        if (!m_bPresent)
            m_bPresent = !model->GetLinkRedrawRect(object, m_fZoom).IsRectEmpty();
        m_nObjects = objects;
        return;
    }
    if (objects == m_nObjects && !model->IsInForegroundList(id))
        return;
    Forget();
}

void CPageLinksAnswer::NoteRemoved(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    // Taking objects away brings no links.
    const unsigned objects = model ? model->GetForegroundAnnotationCount() : 0;
    if (model && !m_bPresent && objects <= m_nObjects)
        m_nObjects = objects;
    else
        Forget();
}

void CPageLinksAnswer::Forget()
{
    m_bKnown = false;
    m_page.reset();
}
