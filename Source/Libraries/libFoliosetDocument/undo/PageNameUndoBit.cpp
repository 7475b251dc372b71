#include "PageNameUndoBit.h"

#include "INotePageController.h"

// A page that refuses a step (the user is told) keeps it to be taken again.

CPageNameUndoBit::CPageNameUndoBit(const boost::shared_ptr<INotePageController>& page, const CAtlString& before,
                                   const CAtlString& after)
    : CUndoBitOnOnePage(page), m_Before(before), m_After(after)
{
}

bool CPageNameUndoBit::Undo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetPageName(m_Before));
}

bool CPageNameUndoBit::Redo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetPageName(m_After));
}

CScreenCurtainUndoBit::CScreenCurtainUndoBit(const boost::shared_ptr<INotePageController>& page, CRect before,
                                             unsigned int beforeType, CRect after, unsigned int afterType)
    : CUndoBitOnOnePage(page), m_Before(before), m_nBeforeType(beforeType), m_After(after), m_nAfterType(afterType)
{
}

bool CScreenCurtainUndoBit::Undo()
{
    // Always the form that makes the rectangle the current shade.
    return !m_pPageController || SUCCEEDED(m_pPageController->SetScreenCurtain(m_Before, m_nBeforeType, true));
}

bool CScreenCurtainUndoBit::Redo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetScreenCurtain(m_After, m_nAfterType, true));
}

CUndoPageBackgroundChangeBit::CUndoPageBackgroundChangeBit(const boost::shared_ptr<INotePageController>& page,
                                                           unsigned int before, unsigned int after)
    : CUndoBitOnOnePage(page), m_nBefore(before), m_nAfter(after)
{
}

bool CUndoPageBackgroundChangeBit::Undo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetBackgroundColor(m_nBefore));
}

bool CUndoPageBackgroundChangeBit::Redo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetBackgroundColor(m_nAfter));
}

CUndoPageBackgroundBrushChangeBit::CUndoPageBackgroundBrushChangeBit(
    const boost::shared_ptr<INotePageController>& page, const SDBrushConfigure& before, const SDBrushConfigure& after)
    : CUndoBitOnOnePage(page), m_Before(before), m_After(after)
{
}

bool CUndoPageBackgroundBrushChangeBit::Undo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetBackgroundBrush(m_Before));
}

bool CUndoPageBackgroundBrushChangeBit::Redo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetBackgroundBrush(m_After));
}

CUndoPageRecordingChangeBit::CUndoPageRecordingChangeBit(const boost::shared_ptr<INotePageController>& page,
                                                         CAtlString before, CAtlString after)
    : CUndoBitOnOnePage(page), m_Before(before), m_After(after)
{
}

bool CUndoPageRecordingChangeBit::Undo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetPageScript(m_Before));
}

bool CUndoPageRecordingChangeBit::Redo()
{
    return !m_pPageController || SUCCEEDED(m_pPageController->SetPageScript(m_After));
}
