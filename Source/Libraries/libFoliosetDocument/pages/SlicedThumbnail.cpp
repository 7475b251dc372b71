/*
 * Builds a page's thumbnail over repeated DrawSlice calls. Begin obtains a context and bitmap from
 * the page, copies its object list and notes its revision; DrawSlice advances through that copy
 * and, after the last object, ends the drawing and gives the bitmap to the page.
 */
#include "SlicedThumbnail.h"

#include <QElapsedTimer>

#include "NotePageModel.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

CSlicedThumbnail::CSlicedThumbnail(boost::shared_ptr<CNotePageModel> page) : m_pPage(std::move(page))
{
    if (!m_pPage) {
        m_bDone = true;
        return;
    }
    Begin();
}

void CSlicedThumbnail::Begin()
{
    m_pContext.reset();
    m_pBitmap.reset();
    m_nRevision = m_pPage->Changes().Revision();
    m_pContext = m_pPage->StartThumbnail(m_pBitmap);
    const CForegroundList& foreground = m_pPage->m_ForegroundList;
    m_Objects.assign(foreground.GetData(), foreground.GetData() + foreground.GetCount());
    m_nNext = 0;
}

CSlicedThumbnail::~CSlicedThumbnail() = default;

bool CSlicedThumbnail::DrawSlice(int ms)
{
    if (m_bDone)
        return true;
    // Slices drawn before a change would mix two states of the page.
    if (m_pPage->Changes().Revision() != m_nRevision)
        Begin();
    QElapsedTimer slice;
    slice.start();
    for (size_t count = 1; m_nNext < m_Objects.size(); ++count) {
        m_pPage->DrawThumbnailObject(m_pContext, m_Objects[m_nNext++]);
        // The clock is read once per 32 objects: with 100 objects and ms 0, calls stop at 32, 64
        // and 96, and the fourth finishes.
        if (count % 32 == 0 && slice.elapsed() >= ms)
            return false;
    }
    m_pPage->EndThumbnail(m_pContext, true);
    // The context lets go of the bitmap before the page shows it.
    m_pContext.reset();
    m_pPage->TakeThumbnail(m_pBitmap);
    m_bDone = true;
    return true;
}
