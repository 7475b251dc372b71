#include "PageLinksAnswer.h"

#include <QTimer>

#include "INotePageModel.h"

CPageLinksAnswer::CPageLinksAnswer() : m_pExpiry(new QTimer())
{
    m_pExpiry->setSingleShot(true);
    QObject::connect(m_pExpiry.get(), &QTimer::timeout, [this] { Forget(); });
}

CPageLinksAnswer::~CPageLinksAnswer() = default;

bool CPageLinksAnswer::HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom)
{
    if (!page)
        return false;
    if (!m_bKnown || m_page.lock() != page || m_fZoom != zoom) {
        m_bPresent = page->HasAnnotationWithLinkOnPage(zoom);
        m_bKnown = true;
        m_page = page;
        m_fZoom = zoom;
        m_pExpiry->start(0);
    }
    return m_bPresent;
}

void CPageLinksAnswer::NoteAdded(const PAGE_ID& page, ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = m_page.lock();
    if (!m_bKnown || m_bPresent || !model || model->GetUniquePageID() != page)
        return;
    m_bPresent = !model->GetLinkRedrawRect(model->FindInMasterList(id), m_fZoom).IsRectEmpty();
}

void CPageLinksAnswer::Forget()
{
    m_bKnown = false;
    m_page.reset();
}
