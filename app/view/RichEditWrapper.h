// The in-place text editor service: loads a text object into the frame
// tracker's editor at the object's place and zoom, answers and applies
// the edited text's format, and builds a new text model from the editor
// when the edit ends. The view makes one per edit; the text editing layer
// holds it and its last release ends it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextEdit>

#include "IRichEditWrapper.h"
#include "RichEditToolBar.h"

class CRectTracker;
class CWhiteBoardView;
class IAnnotation4Base;
class QTextDocument;

class CRichEditWrapper : public QObject, public IRichEditWrapper
{
    Q_OBJECT
public:
    // Starts with one reference, which the view hands to its caller.
    CRichEditWrapper(CWhiteBoardView* view, CRectTracker* tracker);
    // Signals the end of the edit first.
    ~CRichEditWrapper() override;

    // IUnknown
    HRESULT QueryInterface(const _GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IRichEditWrapper
    bool HitTestAgainstRectTracker(tagPOINT point, bool includeTracker, CRect* box) override;
    int HitTestAgainstTextRectTracker(PointF point) override;
    HRESULT GetSelectedItemsProperty(CAnnProp* property) override;
    HRESULT SetControlProperty(const CAnnProp& property) override;
    void SetShortAnswerNumberFilter(bool numbersOnly) override;
    void SelectAll() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool Undo() override;
    bool Redo() override;
    void Delete() override;
    void CreateFromChar(unsigned character) override;
    boost::shared_ptr<CTextProperties> FinishEditingText(CRect* box, float* scale) override;
    boost::shared_ptr<CTextProperties> CurrentText() override;
    void MakeNonEmpty() override;
    int SetCursor() override;
    void MoveRichEditCtrl(int x, int y) override;
    void HighlightFontToolbar() override;
    void SetFocus() override;
    void ActivateTextEditing() override;
    void ForceManualWidth(float width) override;
    void ShowTextAt(PointF origin, float scale) override;
    void SetFontFace(CAtlString& face) override;
    void SetFontSize(int points) override;
    void SetFontStyleBold(bool on) override;
    void SetFontStyleItalic(bool on) override;
    void SetFontStyleUnderline(bool on) override;
    void SetFontStyleSubscript(bool on) override;
    void SetFontStyleSuperscript(bool on) override;
    void SetTextColor(unsigned long colour) override;
    void SetSpellChecking(bool on) override;
    bool ValidNumericResponse() override;
    CAtlString GetPlainText() override;
    void SetTextLimit(long limit) override;
    void SetInATable(bool inTable) override;
    void SetMathTableNumberFilter(bool numbersOnly) override;
    void SetInABrowser(bool inBrowser) override;
    void AppendChar(unsigned character) override;
    CRect GetTextEditRect() override;
    void DropTextEditRect() override;
    int TrackBegin(PointF point, int handle, bool flag) override;
    int TrackMove(PointF point, int handle, bool flag) override;
    int TrackEnd(PointF point, int handle, bool flag) override;

    // Loads the object into the editor and places the editor over it; the
    // view and the value are not used. Always 0.
    HRESULT Initialize(CWhiteBoardView* view, unsigned int value, IAnnotation4Base* object, float zoom);
    void setToolBar(CRichEditToolBar* toolBar) { m_toolBar = toolBar; }
    QTextDocument* GetRichEditTextDocument() const;
    // Keeps the editor inside the page's width.
    void ResetTextBoxSize();
    // Gives the editor the rectangle's size and corner and repaints the view
    // over the old and the new place at once.
    void MoveRichEditCtrl(const QRect& rect, bool flag);

    QTextEdit* editor() const { return m_editor; }
    CRichEditToolBar* toolBar() const { return m_toolBar; }
    float scale() const { return m_scale; }
    int zoomPercent() const { return m_zoomPercent; }
    bool inABrowser() const { return m_inABrowser; }
    // The editor's text is being put there by the program (the object's
    // text, a cell's text again), not typed.
    bool loadingText() const { return m_loadingText; }

signals:
    void FinishedEditingText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forgetView();
    // The view's pixel nearest to a page point.
    QPoint DevicePixel(float x, float y) const;
    // The view's pixels whose contacts reach the page as this point.
    QRect DevicePixelsOf(tagPOINT point) const;
    // The object's text and font in the editor, its fonts at the zoom; the
    // editor's undo history starts after it.
    void LoadText(IAnnotation4Base* object, float fontZoom);
    // The frame around the text area as wide as the cell's text shows.
    void FitCellFrame();

    // Guarded: the view deletes the editor and the toolbar on its own time.
    QPointer<QTextEdit> m_editor;
    CRectTracker* m_tracker;
    CWhiteBoardView* m_view;
    int m_references = 1;
    float m_scale = 1.0f;
    // The page's zoom the editor was placed at.
    float m_zoom = 1.0f;
    int m_zoomPercent = 100;
    // The size of the document's fonts to the size of the text's own.
    float m_fontZoom = 1.0f;
    // The object edited, kept to load it again as a table cell's text.
    CComPtr<IAnnotation4Base> m_object;
    // The box's width to the width its text is laid out to, unrounded.
    float m_boxScale = 1.0f;
    // A table cell's text: laid out as the cell lays it out and shown at the
    // size the cell draws it.
    bool m_inCell = false;
    // The cell's text area and its wrapped width, in pixels and units.
    int m_cellPixels = 0;
    int m_cellWrap = 0;
    QPointer<CRichEditToolBar> m_toolBar;
    bool m_inABrowser = false;
    bool m_loadingText = false;
};
