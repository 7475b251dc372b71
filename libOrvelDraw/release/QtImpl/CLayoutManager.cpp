/*
 * Flips x coordinates about the middle of a client area when the interface language reads right to
 * left, and keeps one text format per reading direction. The adjusting functions ask IsRightToLeft
 * first and leave their input alone when it says no. The formats are shared by all callers and
 * made on demand.
 */
#include "CLayoutManager.h"

#include "SDMatrix.h"
#include "SDStringFormat.h"
#include "layoutmanager.h"

boost::shared_ptr<SDStringFormat> CLayoutManager::m_pStringFormatLtoR;
boost::shared_ptr<SDStringFormat> CLayoutManager::m_pStringFormatRtoL;

bool CLayoutManager::IsRightToLeft()
{
    // The language is loaded on the first question; if there is still none afterwards, the answer
    // is left to right.
    if (!CBasicLayoutManager::m_pGUILang)
        CBasicLayoutManager::InitLayoutManager(nullptr);
    IGUILang const* language = CBasicLayoutManager::m_pGUILang;
    return language && language->IsUIRightToLeft();
}

float CLayoutManager::MirrorAxis(CRect const& client)
{
    return float(client.left + client.right) / 2.0f;
}

void CLayoutManager::AdjustPointsAccordingToCurrentGUILang(PointF* points, int count, float axis)
{
    if (!IsRightToLeft() || !points)
        return;
    for (int i = 0; i < count; ++i)
        points[i].X = 2.0f * axis - points[i].X;
}

void CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(RectF& rect, CRect client)
{
    if (!IsRightToLeft())
        return;
    // The old right edge becomes the new left one: in a client from 0 to 200, X = 10 with Width =
    // 30 moves to 200 - 40 = 160.
    rect.X = 2.0f * MirrorAxis(client) - (rect.X + rect.Width);
}

void CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(CRect& rect, CRect client)
{
    if (!IsRightToLeft())
        return;
    float const axis = MirrorAxis(client);
    // The edges swap roles so that left stays below right, and both are worked out before either
    // is stored: 10 to 40 in a client from 0 to 200 becomes 160 to 190.
    int const left = int(2.0f * axis - float(rect.right));
    int const right = int(2.0f * axis - float(rect.left));
    rect.left = left;
    rect.right = right;
}

boost::shared_ptr<SDMatrix> CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(
    CRect client)
{
    if (!IsRightToLeft())
        return boost::shared_ptr<SDMatrix>(new SDMatrix);
    float elements[6] = {-1.0f, 0.0f, 0.0f, 1.0f, float(client.left + client.right), 0.0f};
    return boost::shared_ptr<SDMatrix>(new SDMatrix(elements));
}

void CLayoutManager::InitStringFormat()
{
    if (!m_pStringFormatRtoL) {
        m_pStringFormatRtoL.reset(new SDStringFormat(SDSFTypeGenericDefault));
        m_pStringFormatRtoL->SetFormatFlags(SDStringFormatFlagsDirectionRightToLeft);
        m_pStringFormatRtoL->SetLineAlignment(SDStringAlignmentCenter);
    }
    if (!m_pStringFormatLtoR) {
        m_pStringFormatLtoR.reset(new SDStringFormat(SDSFTypeGenericDefault));
        m_pStringFormatLtoR->SetLineAlignment(SDStringAlignmentCenter);
    }
}

SDStringFormat* CLayoutManager::GetStringFormat()
{
    if (!m_pStringFormatRtoL || !m_pStringFormatLtoR)
        InitStringFormat();
    return IsRightToLeft() ? m_pStringFormatRtoL.get() : m_pStringFormatLtoR.get();
}

void CLayoutManager::ReleaseStringFormat()
{
    // Pointers handed out earlier by GetStringFormat must no longer be used; its next call makes
    // new formats.
    m_pStringFormatRtoL.reset();
    m_pStringFormatLtoR.reset();
}
