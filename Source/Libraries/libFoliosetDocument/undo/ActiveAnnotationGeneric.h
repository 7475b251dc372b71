// The undo bits of changes that objects and widgets keep themselves: an
// object's own interaction state, a widget's registered action and a
// response panel's variable.
#pragma once

#include <boost/any.hpp>

#include "AtlString.h"
#include "ComPtr.h"
#include "UndoBit.h"

class IFlashPanel;

// Hands the object's own undo state back to it.
class CActiveAnnotationGeneric : public CUndoBit
{
public:
    CActiveAnnotationGeneric(CFoliosetDocument* document, ANNOTATION_ID object, boost::any state);
    bool Undo() override;
    bool Redo() override;

private:
    bool Perform(bool undo);

    CFoliosetDocument* m_pDocument;
    ANNOTATION_ID m_Object;
    boost::any m_State;
};

// Changes nothing on the page: tells the widget to undo or redo its action.
class CWidgetActionAddedBit : public CUndoBit
{
public:
    CWidgetActionAddedBit(CFoliosetDocument* document, const PAGE_ID& page, const ANNOTATION_ID& object,
                          const CAtlString& widget, int callback);
    bool Undo() override;
    bool Redo() override;

private:
    CFoliosetDocument* m_pDocument;
    int32_t m_nCallback;
    CAtlString m_Widget;
};

class CPanelVariableChanged : public CUndoBit
{
public:
    CPanelVariableChanged(CComPtr<IFlashPanel> panel, const CAtlString& name, const CAtlString& before,
                          const CAtlString& after);
    bool Undo() override;
    bool Redo() override;

private:
    CComPtr<IFlashPanel> m_pPanel;
    CAtlString m_Name;
    CAtlString m_Before;
    CAtlString m_After;
};
