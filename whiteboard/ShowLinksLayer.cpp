/*
 * Keeps a list of the page objects found to carry a link and paints their marks over what the next
 * layer has drawn. OnShowAllLinks fills the list and returns the area to redraw,
 * RefreshBackingStore walks the list on each repaint, and ClearShowAllLinks empties it, after
 * which repaints add nothing.
 */
#include "ShowLinksLayer.h"

#include "IAnnotation4Base.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"

CShowLinksLayer::CShowLinksLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                 boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CShowLinksLayer", host, next), m_documentUIState(uiState)
{
}

CShowLinksLayer::~CShowLinksLayer()
{
    m_marked.RemoveAll();
}

CRect CShowLinksLayer::OnShowAllLinks(unsigned long start)
{
    // The tick is kept for later repaints, which hand it to each object's animation.
    m_start = start;
    m_marked.RemoveAll();
    CRect area(0, 0, 0, 0);
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
    if (model) {
        const float zoom = m_host->GetRenderZoom();
        for (unsigned i = 0, count = model->GetForegroundAnnotationCount(); i < count; ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            CRect link = model->GetLinkRedrawRect(object, zoom);
            if (link.IsRectEmpty())
                continue;
            m_marked.Add(object);
            if (area.IsRectEmpty())
                area = link;
            else
                area.UnionRect(&area, &link);
        }
    }
    area.InflateRect(10, 10);
    return area;
}

bool CShowLinksLayer::ClearShowAllLinks()
{
    // No repaint is requested here: marks already painted stay until their area is next refreshed.
    m_marked.RemoveAll();
    return true;
}

void CShowLinksLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    // The next layer paints first, so that the marks land on top of its output.
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, rect);
    if (!context || !m_host)
        return;
    const CRect refreshed(rect);
    for (size_t i = 0; i < m_marked.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_marked[i];
        if (!object)
            continue;
        CRect redraw = object->get_RedrawRect(true, m_host->GetRawZoom());
        // IntersectRect returns false for an empty overlap, so an object that merely touches the
        // refreshed edge is skipped.
        CRect meet;
        if (meet.IntersectRect(&redraw, &refreshed))
            object->DrawAnnotationLinkAnimation(context, m_host->GetRenderZoom(), m_start);
    }
}
