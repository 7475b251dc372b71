#include "ShowLinksLayer.h"

#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"

CShowLinksLayer::CShowLinksLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                 boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CShowLinksLayer", host, next), m_documentUIState(uiState)
{
}

CRect CShowLinksLayer::OnShowAllLinks(unsigned long value)
{
    m_value = value;
    m_linksShown = true;
    CRect area(0, 0, 0, 0);
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
    if (!model)
        return area;
    const float zoom = m_host->GetRawZoom();
    for (unsigned i = 0, count = model->GetForegroundAnnotationCount(); i < count; ++i) {
        CRect link = model->GetLinkRedrawRect(model->GetForegroundAnnotationByIndex(i), zoom);
        if (link.IsRectEmpty())
            continue;
        if (area.IsRectEmpty())
            area = link;
        else
            area.UnionRect(&area, &link);
    }
    return area;
}

HRESULT CShowLinksLayer::ClearShowAllLinks()
{
    m_linksShown = false;
    return S_OK;
}
