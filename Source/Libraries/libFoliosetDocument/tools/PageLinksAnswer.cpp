#include "PageLinksAnswer.h"

#include "INotePageModel.h"

bool CPageLinksAnswer::HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom)
{
    if (!page)
        return false;
    const unsigned objects = page->GetForegroundAnnotationCount();
    if (!m_bKnown || m_page.lock() != page || m_fZoom != zoom || m_nObjects != objects) {
        m_bPresent = page->HasAnnotationWithLinkOnPage(zoom);
        m_bKnown = true;
        m_page = page;
        m_fZoom = zoom;
        m_nObjects = objects;
    }
    return m_bPresent;
}

boost::shared_ptr<INotePageModel> CPageLinksAnswer::KnownPage(const PAGE_ID& page) const
{
    boost::shared_ptr<INotePageModel> model = m_bKnown ? m_page.lock() : nullptr;
    return model && model->GetUniquePageID() == page ? model : nullptr;
}

void CPageLinksAnswer::NoteAdded(const PAGE_ID& page, ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    if (!model)
        return;
    if (!m_bPresent)
        m_bPresent = !model->GetLinkRedrawRect(model->FindInMasterList(id), m_fZoom).IsRectEmpty();
    m_nObjects = model->GetForegroundAnnotationCount();
}

void CPageLinksAnswer::NoteRemoved(const PAGE_ID& page)
{
    boost::shared_ptr<INotePageModel> model = KnownPage(page);
    // Taking objects away brings no links.
    if (model && !m_bPresent)
        m_nObjects = model->GetForegroundAnnotationCount();
    else
        Forget();
}

void CPageLinksAnswer::Forget()
{
    m_bKnown = false;
    m_page.reset();
}
