// The in-place rich-text editor that the view puts over the page while a
// text is edited. The text editing layer holds it from the start of an edit
// to its end; the view hands its creation reference over with it, so the
// layer's release at the end of the edit destroys the editor.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CTextProperties;

class IRichEditWrapper : public IUnknown
{
public:
    // True when the point is on the editor's box or its tracker; the box
    // comes back in the rectangle.
    virtual bool HitTestAgainstRectTracker(tagPOINT point, bool includeTracker, CRect* box) = 0;
    // A hit code of the text rectangle's tracker; -1 outside.
    virtual int HitTestAgainstTextRectTracker(PointF point) = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Delete() = 0;
    // Types the character; 0 only prepares the editor.
    virtual void CreateFromChar(unsigned character) = 0;
    // Hides the editor and gives its text as a new model, null when the text
    // is empty; the box (page units) and the scale (1 when unchanged) are
    // filled in.
    virtual boost::shared_ptr<CTextProperties> FinishEditingText(CRect* box, float* scale) = 0;
    virtual void MakeNonEmpty() = 0;
    // Non-zero when the editor set the cursor; -1 declines for the chain.
    virtual int SetCursor() = 0;
    virtual void HighlightFontToolbar() = 0;
    virtual void SetFocus() = 0;
    virtual void ActivateTextEditing() = 0;
    virtual void ForceManualWidth(float width) = 0;
    virtual void SelectAll() = 0;
    virtual void SetInATable(bool inTable) = 0;
    virtual void SetInABrowser(bool inBrowser) = 0;
    // The answer of a short-answer question may hold numbers only.
    virtual void SetShortAnswerNumberFilter(bool /*numbersOnly*/) {}
};
