#include "SlicedPageImage.h"

#include <algorithm>

#include <QElapsedTimer>

#include "DrawPageHelper.h"
#include "MathUtilities.h"
#include "NotePageModel.h"
#include "PageChanges.h"
#include "SDBackingStore.h"

namespace {

// Objects drawn between two looks at the clock.
const size_t kObjectsBetweenLooks = 32;

} // namespace

CSlicedPageImage::CSlicedPageImage(boost::shared_ptr<CNotePageModel> page, const COrvelFilePath& file, int maxWidth,
                                   int maxHeight, bool flag)
    : m_pPage(std::move(page)), m_File(file), m_nMaxWidth(maxWidth), m_nMaxHeight(maxHeight), m_bFlag(flag)
{
    // Begun with the first slice: even its start is a slice's work.
    if (!m_pPage)
        End(E_POINTER);
}

CSlicedPageImage::~CSlicedPageImage() = default;

// The store and the page's background as SaveToImage makes them.
void CSlicedPageImage::Begin()
{
    m_pStore.reset();
    m_Objects.RemoveAll();
    m_nNext = 0;
    m_nRevision = m_pPage->Changes().Revision();
    const long pageHeight = m_pPage->m_nPageHeight;
    if (pageHeight <= 0) {
        End(E_FAIL);
        return;
    }
    const float s = std::min(static_cast<float>(m_nMaxWidth) / CNotePageModel::kPageWidth,
                             static_cast<float>(m_nMaxHeight) / pageHeight);
    const int width = CMathUtilities::Round(s * CNotePageModel::kPageWidth);
    const int height = CMathUtilities::Round(s * pageHeight);
    if (width <= 0 || height <= 0) {
        End(E_FAIL);
        return;
    }
    m_Rect = CRect(0, 0, width, height);
    m_pStore.reset(new SDBackingStore(width, height, false));
    m_pStore->Clear(Color(0xFFFFFFFF));
    m_pPage->GetAnnotationArray(m_Objects);
    CAnnotationArray none;
    DrawPageHelper2(m_pStore->GetGraphics(), m_Rect, m_bFlag, true, none, m_pPage->m_BackgroundBrush, pageHeight,
                    m_pPage->m_pProtectedNonRepeatingPattern, m_pPage->m_pProtectedRepeatingPattern, nullptr);
}

bool CSlicedPageImage::DrawSlice(int ms)
{
    if (m_bDone)
        return true;
    // Slices drawn before a change would mix two states of the page.
    if (!m_pStore || m_pPage->Changes().Revision() != m_nRevision) {
        Begin();
        // Beginning a very full page is a slice's work already.
        if (m_bDone || ms >= 0)
            return m_bDone;
    }
    QElapsedTimer slice;
    slice.start();
    do {
        m_nNext = DrawPageObjectsHelper(m_pStore->GetGraphics(), m_Rect, m_bFlag, true, m_Objects, m_nNext,
                                        m_nNext + kObjectsBetweenLooks, m_pPage->m_nPageHeight);
    } while (m_nNext < m_Objects.GetCount() && (ms < 0 || slice.elapsed() < ms));
    if (m_nNext < m_Objects.GetCount())
        return false;
    End(m_pPage->SaveStore(*m_pStore, m_File));
    return true;
}

void CSlicedPageImage::Finish()
{
    DrawSlice(-1);
}

void CSlicedPageImage::End(HRESULT result)
{
    m_pStore.reset();
    m_Objects.RemoveAll();
    m_Result = result;
    m_bDone = true;
}
