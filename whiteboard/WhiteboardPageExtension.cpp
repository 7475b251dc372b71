// Making the page taller with the extend-page strip.
#include "WhiteboardPage.h"

#include "IDocumentUIState.h"
#include "INotePageModel.h"

namespace {

const int kMaxPageHeight = 6000;

} // namespace

bool CWhiteboardPage::IsBottomExpandButtonEnabled()
{
    return m_pageModel && m_pageModel->GetPageHeight() < kMaxPageHeight;
}

HRESULT CWhiteboardPage::ExpandPage(int amount, bool showBottom)
{
    if (!IsBottomExpandButtonEnabled() || amount < 0)
        return S_OK;
    if (amount != 0) {
        const int height = m_pageModel->GetPageHeight();
        // Summed in 64 bits: a huge amount must not wrap below the limit.
        const long long grown = static_cast<long long>(height) + amount;
        SetPageHeight(grown <= kMaxPageHeight - 1 ? static_cast<int>(grown) : kMaxPageHeight);
    }
    RecalculateScrollBarsAndZoom(false);
    if (!showBottom || amount == 0)
        return S_OK;
    IDocumentUIState* state = UIState();
    if (!state)
        return S_OK;
    CRect visible = state->GetVisiblePartOfDocument();
    const int pageHeight = m_pageModel->GetPageHeight();
    if (visible.bottom < pageHeight) {
        visible.OffsetRect(0, pageHeight - visible.bottom);
        state->SetVisiblePartOfDocument(visible);
    }
    return S_OK;
}
