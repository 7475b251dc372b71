#include "PageNameUndoBit.h"

#include "INotePageController.h"

CPageNameUndoBit::CPageNameUndoBit(const boost::shared_ptr<INotePageController>& page, const CAtlString& before,
                                   const CAtlString& after)
    : CUndoBitOnOnePage(page), m_Before(before), m_After(after)
{
}

bool CPageNameUndoBit::Undo()
{
    if (m_pPageController)
        m_pPageController->SetPageName(m_Before);
    return true;
}

bool CPageNameUndoBit::Redo()
{
    if (m_pPageController)
        m_pPageController->SetPageName(m_After);
    return true;
}

CScreenCurtainUndoBit::CScreenCurtainUndoBit(const boost::shared_ptr<INotePageController>& page, CRect before,
                                             unsigned int beforeType, CRect after, unsigned int afterType)
    : CUndoBitOnOnePage(page), m_Before(before), m_nBeforeType(beforeType), m_After(after), m_nAfterType(afterType)
{
}

bool CScreenCurtainUndoBit::Undo()
{
    // Always the form that makes the rectangle the current shade.
    if (m_pPageController)
        m_pPageController->SetScreenCurtain(m_Before, m_nBeforeType, true);
    return true;
}

bool CScreenCurtainUndoBit::Redo()
{
    if (m_pPageController)
        m_pPageController->SetScreenCurtain(m_After, m_nAfterType, true);
    return true;
}

CUndoPageBackgroundChangeBit::CUndoPageBackgroundChangeBit(const boost::shared_ptr<INotePageController>& page,
                                                           unsigned int before, unsigned int after)
    : CUndoBitOnOnePage(page), m_nBefore(before), m_nAfter(after)
{
}

bool CUndoPageBackgroundChangeBit::Undo()
{
    if (m_pPageController)
        m_pPageController->SetBackgroundColor(m_nBefore);
    return true;
}

bool CUndoPageBackgroundChangeBit::Redo()
{
    if (m_pPageController)
        m_pPageController->SetBackgroundColor(m_nAfter);
    return true;
}

CUndoPageBackgroundBrushChangeBit::CUndoPageBackgroundBrushChangeBit(
    const boost::shared_ptr<INotePageController>& page, const SDBrushConfigure& before, const SDBrushConfigure& after)
    : CUndoBitOnOnePage(page), m_Before(before), m_After(after)
{
}

bool CUndoPageBackgroundBrushChangeBit::Undo()
{
    if (m_pPageController)
        m_pPageController->SetBackgroundBrush(m_Before);
    return true;
}

bool CUndoPageBackgroundBrushChangeBit::Redo()
{
    if (m_pPageController)
        m_pPageController->SetBackgroundBrush(m_After);
    return true;
}

CUndoPageRecordingChangeBit::CUndoPageRecordingChangeBit(const boost::shared_ptr<INotePageController>& page,
                                                         CAtlString before, CAtlString after)
    : CUndoBitOnOnePage(page), m_Before(before), m_After(after)
{
}

bool CUndoPageRecordingChangeBit::Undo()
{
    if (m_pPageController)
        m_pPageController->SetPageScript(m_Before);
    return true;
}

bool CUndoPageRecordingChangeBit::Redo()
{
    if (m_pPageController)
        m_pPageController->SetPageScript(m_After);
    return true;
}
