#include "PageLinksAnswer.h"

#include "INotePageModel.h"
#include "PageChanges.h"

bool CPageLinksAnswer::HasLinks(const boost::shared_ptr<INotePageModel>& page, float zoom)
{
    if (!page)
        return false;
    if (m_page.lock() != page || m_fZoom != zoom || !CatchUp(*page)) {
        m_bPresent = page->HasAnnotationWithLinkOnPage(zoom);
        m_page = page;
        m_fZoom = zoom;
    }
    m_nRevision = page->Changes().Revision();
    return m_bPresent;
}

bool CPageLinksAnswer::CatchUp(INotePageModel& page)
{
    using Kind = CPageChanges::Kind;
    bool anew = false;
    // Objects come on top, mostly: the list is searched from there.
    const auto links = [&](ANNOTATION_ID id) {
        CComPtr<IAnnotation4Base> object = page.FindInMasterList(id);
        return object && !page.GetLinkRedrawRect(object, m_fZoom).IsRectEmpty() && page.IsInForegroundList(id);
    };
    const bool kept = page.Changes().Since(m_nRevision, [&](const CPageChanges::Change& change) {
        switch (change.kind) {
        case Kind::Entered:
            m_bPresent = m_bPresent || links(change.id);
            break;
        case Kind::Replaced:
        case Kind::Contents:
            // A group's members bring their links with them.
            if (m_bPresent)
                anew = true;
            else
                m_bPresent = links(change.id);
            break;
        case Kind::Marked:
            // The object may be a member of a group on the page.
            anew = true;
            break;
        case Kind::Left:
            anew = anew || m_bPresent;
            break;
        case Kind::Order:
        case Kind::All:
            anew = true;
            break;
        default:
            break;
        }
    });
    return kept && !anew;
}
