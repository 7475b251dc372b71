/*
 * Undo steps whose actual work is done by someone else: the active content of a page object, the
 * listeners of the document's notifier, or a panel. Each step keeps what it needs to repeat the
 * call in either direction and changes no page data itself.
 */
#include "ActiveAnnotationGeneric.h"

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "IFlashPanel.h"
#include "PageObjectProperties.h"

CActiveAnnotationGeneric::CActiveAnnotationGeneric(CFoliosetDocument* document, ANNOTATION_ID object,
                                                   boost::any state)
    : m_pDocument(document), m_Object(object), m_State(state)
{
}

bool CActiveAnnotationGeneric::Perform(bool undo)
{
    // The object is looked up by id on each run, because it may have been deleted or recreated
    // since the step was made. If it is gone or has no active content, the step reports false.
    CComPtr<IAnnotation4Base> object = m_pDocument ? m_pDocument->FindAnnotation(m_Object) : nullptr;
    if (!object)
        return false;
    CComPtr<IAnnotation4ActiveContent> active =
        PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
    if (!active)
        return false;
    // The same state goes to both directions; the active content itself has to tell from the call
    // which way to go.
    if (undo)
        active->PerformUndo(m_State);
    else
        active->PerformRedo(m_State);
    return true;
}

bool CActiveAnnotationGeneric::Undo()
{
    return Perform(true);
}

bool CActiveAnnotationGeneric::Redo()
{
    return Perform(false);
}

CWidgetActionAddedBit::CWidgetActionAddedBit(CFoliosetDocument* document, const PAGE_ID&, const ANNOTATION_ID& object,
                                             const CAtlString& widget, int callback)
    : CUndoBit(object), m_pDocument(document), m_nCallback(callback), m_Widget(widget)
{
}

bool CWidgetActionAddedBit::Undo()
{
    // Without a document nobody is told, yet the step still counts as done.
    if (m_pDocument)
        m_pDocument->GetNotifier()->WidgetActionUndone(m_Widget, m_nCallback);
    return true;
}

bool CWidgetActionAddedBit::Redo()
{
    if (m_pDocument)
        m_pDocument->GetNotifier()->WidgetActionRedone(m_Widget, m_nCallback);
    return true;
}

// Holds a reference to the panel, so the panel object outlives its removal for as long as the step
// exists.
CPanelVariableChanged::CPanelVariableChanged(CComPtr<IFlashPanel> panel, const CAtlString& name,
                                             const CAtlString& before, const CAtlString& after)
    : m_pPanel(panel), m_Name(name), m_Before(before), m_After(after)
{
}

bool CPanelVariableChanged::Undo()
{
    if (m_pPanel)
        m_pPanel->SetPanelVariable(m_Name, m_Before);
    return true;
}

bool CPanelVariableChanged::Redo()
{
    if (m_pPanel)
        m_pPanel->SetPanelVariable(m_Name, m_After);
    return true;
}
