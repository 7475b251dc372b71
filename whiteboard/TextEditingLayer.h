// The text-editing layer: edits text in place. While an edit is open it holds
// the view's in-place editor and the object being edited, routes undo, redo,
// delete, cursor, focus and right-button requests to the editor and ends the
// edit when the user leaves it. With no edit open it drags out new text boxes
// with the text tool, reveals shaded table cells tapped with the selection
// tool and opens edits on a double click or a typed character. The page has
// one edit at a time; every edit is one undo record.
#pragma once

#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "CellTextLayout.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IOpenTextEdit.h"
#include "IRichEditWrapper.h"
#include "PageLayer.h"

class CFoliosetDocument;
class CFoliosetNotifier;
class CTextProperties;
class CUndoRedoManager;
class IAnnotation4Table;
class IDocumentUIState;
class IFoliosetDocument;
class INotePageController;
class INotePageModel;
class ITempFileManager;
class IToolManager;

class CTextEditingLayer : public CPageLayer, public IOpenTextEdit
{
public:
    // The layer asks the document for its view state when it needs it; the
    // state given here is not used.
    CTextEditingLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                      IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    // Finishes an open edit first.
    ~CTextEditingLayer() override;

    // --- The edit --------------------------------------------------------------
    // An edit belongs to the page, not to a pointer or an input: the three
    // answer alike.
    bool IsCurrentlyEditing() const;
    bool IsCurrentlyEditingForInput(INPUT_ID input) const;
    bool IsCurrentlyEditingForPointer(POINTER_ID pointer) const;
    // The one place where an edit opens; an open edit is finished first.
    void OnTextEditingStarted(CComPtr<IRichEditWrapper>& editor, CComPtr<IAnnotation4Base>& object, bool unselect);
    // Ends the open edit, writes the text back and closes the edit's undo
    // record; a copy of the resulting object, or null. An edit in which
    // nothing was typed ends as though it had never been opened, unless the
    // page took another change into its record meanwhile.
    CComPtr<IAnnotation4Base> FinishEditingText();
    // The teacher typed or formatted in the open edit, or moved or resized
    // its box: a cell's editor follows where the cell will set the text,
    // the page's crash recovery writes it a moment later, the edit still
    // open, and the edit's end writes it back.
    void NoteTextTyped();
    // The crash-recovery writer lends the page the editor's text while it
    // writes the page: a text object's own text and the object shown.
    PAGE_ID EditedPage() const override;
    void WriteWithLiveText(const std::function<void()>& write) override;
    void HighlightFontToolbar();
    void SetFocus();

    // --- Starting edits ----------------------------------------------------------
    // Opens the edit's undo record and has the host put the replacement in
    // the target's place with the editor over it. S_FALSE when the user
    // keeps a question's results and nothing starts.
    HRESULT StartEditingCommand(CComPtr<IAnnotation4Base>& target, CComPtr<IAnnotation4Base>& replacement);
    // Puts a new text object on the page and opens its edit; ch (0 for none)
    // is the first character.
    void AddNewObjectAndStartEditing(CComPtr<IAnnotation4Base>& object, wchar_t ch);
    // Gives a new text object the font of the current page's theme.
    void SetDefaultPageFont(CComPtr<IAnnotation4Base>& object);
    // Opens an edit in the table's selected cell; E_FAIL for a null table or
    // one that is no page object.
    HRESULT StartEditingTableCell(IAnnotation4Table* table, unsigned ch);
    // The edited cell's box; false when no cell is edited or the table
    // cannot tell.
    bool EditedCellBox(RectF& cell) const;
    // Where the edited cell sets a text, the object's font standing in for
    // a text with nothing in it yet.
    CCellTextLayout::Placement PlaceInEditedCell(const CTextProperties* text, IAnnotation4Base* object) const;
    // Keeps the editor's text where the edited cell will set it.
    void FollowEditedCell();

    // --- Finishing edits ---------------------------------------------------------
    // Takes the edited object off the page, or puts back the shape it was
    // written into.
    void EmptyEditedTextObject();
    // Places the object where the edit box was.
    void PositionAnnotationFromEditRect(IAnnotation4Base* object, float scale, CRect editBox, bool rightJustified,
                                        bool rightToLeft);
    // Moves the object back so that at least 10 units of it stay on the page.
    void AdjustPosition(IAnnotation4Base* object);

    // --- The chain ---------------------------------------------------------------
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    // A contact on the open editor's frame is the editor's: no gesture.
    bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer) override;
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact) override;
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    HRESULT OnDelete() override;
    HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) override;
    HRESULT OnKeyUp(unsigned key, unsigned flags) override;
    HRESULT CreateFromChar(tagPOINT point, unsigned character, unsigned flags) override;
    bool OnOverrideUndo() override;
    bool OnOverrideRedo() override;
    bool OnOverrideCanUndo() override;
    bool OnOverrideCanRedo() override;

    // The text box the pointer is dragging out with the text tool, or null.
    CComPtr<IAnnotation4Base> GetTextPrototype(POINTER_ID pointer) const;


private:
    // Small services.
    IFoliosetDocument* Document() const;
    boost::shared_ptr<INotePageModel> Model() const;
    boost::shared_ptr<INotePageController> Controller() const;
    PAGE_ID PageId() const;
    float RawZoom() const;
    boost::shared_ptr<ITempFileManager> WorkingFolder() const;
    CFoliosetNotifier* Notifier() const;
    void Repaint(const CRect& area);
    void UnselectAll();
    bool IsTransparentBackground() const;
    float PageHeight() const;
    // Opens the edit's undo record (type 15, all pointers); its status.
    int StartTextCommand();
    // Closes the edit's undo record when it opened one.
    void CloseEditCommand();
    // Gives back what the edit's undo record holds (the edited object's
    // copy, a new empty box) and keeps no record.
    void GiveBackEditCommand();
    CUndoRedoManager* UndoManager() const;
    // The changes held by the undo record open for all pointers.
    size_t OpenRecordBits() const;
    // The edit's end may give its record back: nothing else joined it.
    bool EditMayBeGivenBack() const;
    void ForgetEditedObject();
    // The document that keeps a crash-recovery folder; null for another.
    CFoliosetDocument* RecoveredDocument() const;
    // The edited object holds the editor's text itself (no question part,
    // table cell, side length or address).
    bool EditedObjectTakesText() const;
    void AbandonStart();
    void TypeIntoEdit(unsigned character);

    // Starting paths.
    HRESULT EditBrowserAddress(IAnnotation4Base* browser, tagPOINT point);
    HRESULT DoubleClickOnOther(CComPtr<IAnnotation4Base>& object, tagPOINT point);
    HRESULT EditSideLength(CComPtr<IAnnotation4Base>& shape, tagPOINT point);
    HRESULT EditTextInShape(CComPtr<IAnnotation4Base>& shape);
    HRESULT RevealShadedCell(POINTER_ID pointer, PointF point);
    bool MayEditDecoratedText(IAnnotation4Base* object);

    // Finishing paths.
    CComPtr<IAnnotation4Base> WriteBack(IAnnotation4Base* object, CTextProperties* text, float scale,
                                        const CRect& box);
    // What an edit left as it was answers: a copy of the text object.
    CComPtr<IAnnotation4Base> LeaveAsItWas(IAnnotation4Base* object);
    void WriteIntoSubObject(IAnnotation4Base* object, CTextPropertiesPtr& text, float scale, const CRect& box,
                            bool rightJustified, bool rightToLeft);
    CComPtr<IAnnotation4Base> WriteIntoCell(IAnnotation4Base* object, bool empty);
    void RefreshTableConnections(IAnnotation4Base* table);

    CTextPropertiesPtr m_NoTextProperties;
    boost::shared_ptr<IToolManager> m_pToolManager;
    CComPtr<IRichEditWrapper> m_pRichEdit;
    CComPtr<IAnnotation4Base> m_pEditedAnnotation;
    CComPtr<IAnnotation4Base> m_pEditedCellContent;
    CComPtr<IAnnotation4Base> m_pSideLengthShape;
    CSideLengthProperty* m_pSideLengthProp;
    int m_nSavedAlpha;
    int m_nEditCommand;
    // The teacher changed something in the open edit.
    bool m_bEditChanged = false;
    // What the open undo record held once the edit had started.
    size_t m_nStartBits = 0;
    float m_fRotatedWidth;
    CComPtr<IAnnotation4Base> m_pUrlBrowser;
    // One text box per pointer, so that pointers dragging out boxes at the
    // same time do not reshape or end each other's.
    std::map<POINTER_ID, CComPtr<IAnnotation4Base>> m_textPrototypes;
    CComPtr<IAnnotation4Table> m_pEditedTable;
    int m_nEditedCell;
    // The empty model that m_NoTextProperties carries.
    std::unique_ptr<CTextProperties> m_emptyText;
};
