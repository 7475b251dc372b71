// The in-place rich-text editor that the view puts over the page while a
// text is edited. The text editing layer holds it from the start of an edit
// to its end; the view hands its creation reference over with it, so the
// layer's release at the end of the edit destroys the editor.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CAnnProp;
class CTextProperties;

class IRichEditWrapper : public IUnknown
{
public:
    // True when the point (page units) is on the editor's move or resize
    // band; the editor's outer frame (page units) comes back in the box.
    virtual bool HitTestAgainstRectTracker(tagPOINT point, bool includeTracker, CRect* box) = 0;
    // A hit code of the text rectangle's tracker; -1 outside.
    virtual int HitTestAgainstTextRectTracker(PointF point) = 0;
    // The edited text's format: colour (1), lock (5), font (28), bullet
    // (29), alignment (30); E_NOTIMPL for any other property.
    virtual HRESULT GetSelectedItemsProperty(CAnnProp* property) = 0;
    virtual HRESULT SetControlProperty(const CAnnProp& property) = 0;
    // The answer of a short-answer question may hold numbers only.
    virtual void SetShortAnswerNumberFilter(bool numbersOnly) = 0;
    virtual void SelectAll() = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual void Delete() = 0;
    // Replaces the whole text by the character, keeping the format of the
    // text's end; 0 only empties the editor.
    virtual void CreateFromChar(unsigned character) = 0;
    // Hides the editor and gives its text as a new model, null when the text
    // is empty; the box (page units) and the scale (1 when unchanged) are
    // filled in.
    virtual boost::shared_ptr<CTextProperties> FinishEditingText(CRect* box, float* scale) = 0;
    // The text as it stands while the edit goes on, as a new model; null
    // when empty. The editor, its caret and its selection stay as they are.
    virtual boost::shared_ptr<CTextProperties> CurrentText() = 0;
    virtual void MakeNonEmpty() = 0;
    // Non-zero when the editor set the cursor; -1 declines for the chain.
    virtual int SetCursor() = 0;
    // Moves the editor's frame to the device point.
    virtual void MoveRichEditCtrl(int x, int y) = 0;
    virtual void HighlightFontToolbar() = 0;
    virtual void SetFocus() = 0;
    virtual void ActivateTextEditing() = 0;
    virtual void ForceManualWidth(float width) = 0;
    // Moves the editor so that its text area's top left corner shows the
    // page point; a table cell's text is shown at the scale the cell draws
    // it at (its box's width to the width it is laid out to).
    virtual void ShowTextAt(PointF origin, float scale) = 0;
    // Formatting of the selection or of the typing position.
    virtual void SetFontFace(CAtlString& face) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontStyleBold(bool on) = 0;
    virtual void SetFontStyleItalic(bool on) = 0;
    virtual void SetFontStyleUnderline(bool on) = 0;
    virtual void SetFontStyleSubscript(bool on) = 0;
    virtual void SetFontStyleSuperscript(bool on) = 0;
    // A packed colour, red in the low byte.
    virtual void SetTextColor(unsigned long colour) = 0;
    virtual void SetSpellChecking(bool on) = 0;
    virtual bool ValidNumericResponse() = 0;
    virtual CAtlString GetPlainText() = 0;
    virtual void SetTextLimit(long limit) = 0;
    virtual void SetInATable(bool inTable) = 0;
    virtual void SetMathTableNumberFilter(bool numbersOnly) = 0;
    // In a browser's address field Enter and Return end the edit.
    virtual void SetInABrowser(bool inBrowser) = 0;
    virtual void AppendChar(unsigned character) = 0;
    virtual CRect GetTextEditRect() = 0;
    virtual void DropTextEditRect() = 0;
    virtual int TrackBegin(PointF point, int handle, bool flag) = 0;
    virtual int TrackMove(PointF point, int handle, bool flag) = 0;
    virtual int TrackEnd(PointF point, int handle, bool flag) = 0;
};
