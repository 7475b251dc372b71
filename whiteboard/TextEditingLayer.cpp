/*
 * Keeps the page's one in-place text edit and steers contacts, undo, delete and cursor requests
 * either to its editor or on along the layer chain. OnTextEditingStarted installs the editor and
 * the object; a press outside the editor, a tool change or an undo the editor cannot serve leads
 * to FinishEditingText. m_nEditCommand holds the status of the edit's undo record, 0 for none, and
 * m_nStartBits the record's size at the start, so that a record that has grown since is not given
 * back. Boxes still being dragged out live apart from the edit in m_textPrototypes, one per
 * pointer, until their contact lifts.
 */
#include "TextEditingLayer.h"

#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Table.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "TableShadeProp.h"
#include "TextEditingLayerSupport.h"
#include "TextSpans.h"
#include "UndoRedoManager.h"

using namespace TextEditing;

namespace {

// Also stands in for the current tool when there is no tool manager.
const TOOL TOOL_SELECTION_KIND = TOOL(0);
const TOOL TOOL_TEXT_KIND = TOOL(5);
// Parts a shade tap looks at: body, cells and content, high-word disguise.
const unsigned long long SHADE_HIT_FLAGS = (0x10ull << 32) | 0x584;

// The contact lands on the editor's box or its frame.
bool IsOnEditor(IRichEditWrapper& editor, WhiteboardPage::Contact const& contact)
{
    // The casts drop any fraction, so a contact at 12.9 is tested at 12.
    tagPOINT point{static_cast<LONG>(contact.x), static_cast<LONG>(contact.y)};
    CRect box(0, 0, 0, 0);
    return editor.HitTestAgainstRectTracker(point, true, &box);
}

} // namespace

CTextEditingLayer::CTextEditingLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState*,
                                     IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CTextEditingLayer", host, next), m_NoTextProperties(PROPID_TEXTMODEL, nullptr),
      m_pToolManager(tools), m_pSideLengthProp(nullptr), m_nSavedAlpha(255), m_nEditCommand(0),
      m_fRotatedWidth(0.0f), m_nEditedCell(-1), m_emptyText(new CTextProperties())
{
    // Members are initialized in declaration order and m_emptyText comes last, so its model does
    // not exist yet when m_NoTextProperties is built with null. The pointer is filled in here;
    // m_emptyText keeps the ownership.
    m_NoTextProperties.m_value = m_emptyText.get();
}

CTextEditingLayer::~CTextEditingLayer()
{
    // Must run while the members are still alive, since finishing works on the editor, the object
    // and the undo record they hold.
    FinishEditingText();
    delete m_pSideLengthProp;
    m_pSideLengthProp = nullptr;
}

// --- Small services ------------------------------------------------------------

IFoliosetDocument* CTextEditingLayer::Document() const
{
    // The result is null without a host, and the helpers below test for that before they use it.
    return m_host ? m_host->GetDocument().get() : nullptr;
}

boost::shared_ptr<INotePageModel> CTextEditingLayer::Model() const
{
    return m_host ? m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
}

boost::shared_ptr<INotePageController> CTextEditingLayer::Controller() const
{
    return m_host ? m_host->GetNotePageController() : boost::shared_ptr<INotePageController>();
}

PAGE_ID CTextEditingLayer::PageId() const
{
    boost::shared_ptr<INotePageModel> model = Model();
    return model ? model->GetUniquePageID() : PAGE_ID();
}

float CTextEditingLayer::RawZoom() const
{
    // With no host the zoom falls back to 1, so hit tests and drawing still get a usable factor.
    return m_host ? m_host->GetRawZoom() : 1.0f;
}

float CTextEditingLayer::PageHeight() const
{
    boost::shared_ptr<INotePageModel> model = Model();
    return model ? static_cast<float>(model->GetPageHeight()) : 0.0f;
}

// The pointer handed out does not keep the folder alive, so it must not be used after the document
// is gone.
boost::shared_ptr<ITempFileManager> CTextEditingLayer::WorkingFolder() const
{
    IFoliosetDocument* document = Document();
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    // The document owns its working folder; the tools only borrow it.
    return folder ? boost::shared_ptr<ITempFileManager>(folder, [](ITempFileManager*) {})
                  : boost::shared_ptr<ITempFileManager>();
}

CFoliosetNotifier* CTextEditingLayer::Notifier() const
{
    IFoliosetDocument* document = Document();
    return document ? document->GetNotifier() : nullptr;
}

void CTextEditingLayer::Repaint(const CRect& area)
{
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->RefreshScreen(PageId(), area);
}

void CTextEditingLayer::UnselectAll()
{
    boost::shared_ptr<INotePageSelection> selection = m_host ? m_host->GetAllUsersSelPtr() : nullptr;
    if (selection)
        selection->UnselectAll(true);
}

bool CTextEditingLayer::IsTransparentBackground() const
{
    IFoliosetDocument* document = Document();
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    return state && state->IsTransparentBackground();
}

CUndoRedoManager* CTextEditingLayer::UndoManager() const
{
    IFoliosetDocument* document = Document();
    return document ? document->GetUndoRedoManager() : nullptr;
}

// Answers 0 when there is no undo manager, the same value that CloseEditCommand and
// GiveBackEditCommand read as no open record. The pointer id -1 has to match the one used to
// finish, give back or look up the record.
int CTextEditingLayer::StartTextCommand()
{
    CUndoRedoManager* undo = UndoManager();
    return undo ? undo->StartCommand(tagUNDOREDOTYPE(15), POINTER_ID(-1), 0, CAtlString(L"")) : 0;
}

void CTextEditingLayer::CloseEditCommand()
{
    if (m_nEditCommand == 0)
        return;
    if (CUndoRedoManager* undo = UndoManager())
        undo->FinishCommand(m_nEditCommand, POINTER_ID(-1));
    // Cleared even when the undo manager is missing, so a second call returns at once and no
    // record is closed twice.
    m_nEditCommand = 0;
}

// The counterpart of CloseEditCommand: an edit's record ends through one or the other, and
// whichever runs first clears the status, which makes the other a no-op.
void CTextEditingLayer::GiveBackEditCommand()
{
    if (m_nEditCommand == 0)
        return;
    if (CUndoRedoManager* undo = UndoManager())
        undo->GiveBackCommand(m_nEditCommand, POINTER_ID(-1));
    m_nEditCommand = 0;
}

// Answers 0 both for no record and for an empty one, which is why EditMayBeGivenBack also asks
// whether the record exists.
size_t CTextEditingLayer::OpenRecordBits() const
{
    CUndoRedoManager* undo = UndoManager();
    const boost::shared_ptr<CUndoRedoRecord> record =
        undo ? undo->GetUndoRedoRecord(POINTER_ID(-1)) : boost::shared_ptr<CUndoRedoRecord>();
    return record ? record->GetBitCount() : 0;
}

// Only a record the edit opened itself, holding no more than what the
// edit's start put there, is given back. What else the page took while the
// edit stayed open (a drop, an insert, an add-on's object) joined that
// record and must stay.
bool CTextEditingLayer::EditMayBeGivenBack() const
{
    CUndoRedoManager* undo = UndoManager();
    if (!undo || m_nEditCommand != undo->GetStatusCommand(POINTER_ID(-1)))
        return false;
    // For example, a record that held 2 changes at the start and holds 3 now has taken in
    // something else, so it is kept.
    return undo->GetUndoRedoRecord(POINTER_ID(-1)) && OpenRecordBits() == m_nStartBits;
}

// --- The edit ----------------------------------------------------------------------

bool CTextEditingLayer::IsCurrentlyEditing() const
{
    return m_pRichEdit.p != nullptr;
}

bool CTextEditingLayer::IsCurrentlyEditingForInput(INPUT_ID) const
{
    return IsCurrentlyEditing();
}

// The tool manager is needed only to turn the pointer into an input; the answer does not depend on
// which input that is.
bool CTextEditingLayer::IsCurrentlyEditingForPointer(POINTER_ID pointer) const
{
    if (!m_pToolManager)
        return IsCurrentlyEditing();
    return IsCurrentlyEditingForInput(m_pToolManager->GetInputID(pointer));
}

// The caller may have set up the members of its path (a table cell's former
// content above all) before the editor opened: only an edit that is really
// open is finished here, so those members survive.
void CTextEditingLayer::OnTextEditingStarted(CComPtr<IRichEditWrapper>& editor, CComPtr<IAnnotation4Base>& object,
                                             bool unselect)
{
    if (IsCurrentlyEditing())
        FinishEditingText();
    m_pRichEdit = editor;
    m_bEditChanged = false;
    // Counted after any earlier edit was finished and before the steps below, so a change they add
    // to the record counts as growth and keeps it from being given back.
    m_nStartBits = OpenRecordBits();
    if (unselect)
        UnselectAll();
    m_pEditedAnnotation = object;
    m_nSavedAlpha = 255;
    if (object) {
        // An object with a shape stays visible and only the shape's transparency is remembered.
        // Any other object has its own value saved first and is then set to 0: one at 128 leaves
        // 128 in m_nSavedAlpha. Reading after the write would save 0 and lose the real value.
        CComPtr<IAnnotation4Base> shape = ShapeOf(object);
        if (!shape) {
            m_nSavedAlpha = ReadLong(object, PROPID_TRANSPARENCY, 255);
            // Hidden under the editor while the edit is open.
            object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 0));
        } else {
            m_nSavedAlpha = ReadLong(shape, PROPID_TRANSPARENCY, 255);
        }
    }
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->TextEditingStarted(object);
    // Registers this layer as the open edit with the document that keeps crash recovery. It comes
    // last, when the editor, object and saved transparency are already in place.
    if (m_pRichEdit)
        if (CFoliosetDocument* document = RecoveredDocument())
            document->OpenTextEditStarted(this);
}

// Drops what the edit was about: the object, browser, table cell and side
// length, so no later edit acts on them.
void CTextEditingLayer::ForgetEditedObject()
{
    m_pEditedAnnotation.Release();
    m_pUrlBrowser.Release();
    m_pEditedTable.Release();
    m_nEditedCell = -1;
    m_pSideLengthShape.Release();
    delete m_pSideLengthProp;
    // Reset after the delete because the destructor deletes this pointer again, which is harmless
    // only for null.
    m_pSideLengthProp = nullptr;
}

// A start path whose editor never opened: nothing stays hidden or marked and
// the undo record it opened is closed, so the page does not wait on an edit
// that cannot end.
void CTextEditingLayer::AbandonStart()
{
    // Finishing comes first because it still needs the object and cell that the next call drops.
    // The record is closed last and only if finishing left it open.
    FinishEditingText();
    ForgetEditedObject();
    m_fRotatedWidth = 0.0f;
    CloseEditCommand();
}

void CTextEditingLayer::HighlightFontToolbar()
{
    if (m_pRichEdit)
        m_pRichEdit->HighlightFontToolbar();
}

void CTextEditingLayer::SetFocus()
{
    if (m_pRichEdit)
        m_pRichEdit->SetFocus();
}

CComPtr<IAnnotation4Base> CTextEditingLayer::GetTextPrototype(POINTER_ID pointer) const
{
    // Looks up with find because operator[] would insert a null entry for an unknown pointer, and
    // RefreshBackingStore draws through every entry without a test.
    auto found = m_textPrototypes.find(pointer);
    return found == m_textPrototypes.end() ? CComPtr<IAnnotation4Base>() : found->second;
}

// --- Contacts --------------------------------------------------------------------

HRESULT CTextEditingLayer::OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact)
{
    const TOOL tool = m_pToolManager ? m_pToolManager->GetCurrentTool(contact.pointerId) : TOOL_SELECTION_KIND;
    if (m_pRichEdit) {
        // The extra reference keeps the editor alive through the hit test, even if the layer lets
        // go of it meanwhile.
        CComPtr<IRichEditWrapper> editor = m_pRichEdit;
        if (IsOnEditor(*editor, contact))
            return S_OK;
        // Finishes only the editor that was tested. If the layer holds another one or none by now,
        // the press goes on to the tool handling below.
        if (m_pRichEdit.p == editor.p) {
            FinishEditingText();
            // With the text tool the click that ends an edit does nothing more.
            return tool == TOOL_TEXT_KIND ? S_OK : PASS_ON;
        }
    }
    if (tool == TOOL_TEXT_KIND) {
        if (IsTransparentBackground())
            return S_OK;
        UnselectAll();
        // m_pToolManager is not null here: without it the tool would have been the selection tool.
        // A null prototype still ends the press, but leaves no entry in the map.
        CComPtr<IAnnotation4Base> prototype = m_pToolManager->CreateToolPrototype(contact.pointerId, WorkingFolder());
        // A pointer pressing again starts a new box in place of its old one.
        m_textPrototypes.erase(contact.pointerId);
        if (!prototype)
            return S_OK;
        m_textPrototypes[contact.pointerId] = prototype;
        prototype->OnCreateButtonDown(context, contact.x, contact.y, contact.flags, RawZoom());
        return S_OK;
    }
    if (tool != TOOL_SELECTION_KIND)
        return PASS_ON;
    return RevealShadedCell(contact.pointerId, PointF(contact.x, contact.y));
}

// Answers S_OK only when the point lies on a hidden cell of an object of type 15, and PASS_ON in
// every other case, so an ordinary tap reaches the layers below.
HRESULT CTextEditingLayer::RevealShadedCell(POINTER_ID pointer, PointF point)
{
    boost::shared_ptr<INotePageModel> model = Model();
    if (!model)
        return PASS_ON;
    HITTEST hit = HITTEST(1);
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByPoint(point, RawZoom(), SHADE_HIT_FLAGS, &hit,
                                                                             nullptr);
    if (!object || object->GetAnnotationType() != ANNOTATION_TYPE(15))
        return PASS_ON;
    CComPtr<IAnnotation4Table> table = TableOf(object);
    tagTABLE_SHOW_STATE state = TABLE_SHOW_NONE;
    if (!table || !table->QueryShowStateAtPoint(point, state) || state != TABLE_SHOW_HIDDEN)
        return PASS_ON;
    {
        // The inner block bounds the life of the undo command, so the change and its notification
        // both happen while it exists. The shade is read before and after SetShowAtPoint, because
        // the notification needs both values.
        CAutoUndoCommand command(Document(), tagUNDOREDOTYPE(87), pointer, 1);
        CTableShadeProp before;
        object->GetProperty(&before);
        table->SetShowAtPoint(point);
        Repaint(object->get_RedrawRect(true, RawZoom()));
        CTableShadeProp after;
        object->GetProperty(&after);
        if (CFoliosetNotifier* notifier = Notifier())
            notifier->PropertyChanged(PageId(), IdOf(object), &before, &after, pointer);
    }
    return S_OK;
}

HRESULT CTextEditingLayer::OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact)
{
    CComPtr<IAnnotation4Base> prototype = GetTextPrototype(contact.pointerId);
    if (!prototype)
        return PASS_ON;
    tagRECT changed{0, 0, 0, 0};
    prototype->OnCreateMouseMove(context, contact.x, contact.y, contact.flags, RawZoom(), &changed);
    CRect area(changed);
    // An empty area means there is nothing to repaint. Otherwise it grows by 2 on each side: 10 to
    // 50 across becomes 8 to 52.
    if (!area.IsRectEmpty()) {
        ::InflateRect(&area, 2, 2);
        Repaint(area);
    }
    return S_OK;
}

HRESULT CTextEditingLayer::OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact)
{
    CComPtr<IAnnotation4Base> prototype = GetTextPrototype(contact.pointerId);
    // An up that belongs to no dragged box is treated as a left button up, with bit 1 added to its
    // flags: 8 becomes 9.
    if (!prototype)
        return OnLButtonUp(contact.pointerId, context, contact.flags | 1u, PointF(contact.x, contact.y));
    // Taken out of the map before the box is completed, so a repaint from here on no longer draws
    // it as a box in progress. The local reference keeps it alive.
    m_textPrototypes.erase(contact.pointerId);
    prototype->OnCreateButtonUp(context, contact.x, contact.y, RawZoom());
    // A plain text box goes on the page with its editor open and no first character. One that has
    // a shape is only added to the page, first to the master list for its id, then to the
    // foreground by that id.
    if (!ShapeOf(prototype)) {
        AddNewObjectAndStartEditing(prototype, 0);
    } else if (boost::shared_ptr<INotePageController> controller = Controller()) {
        // A page that refuses the shape says so; nothing more is done.
        const ANNOTATION_ID id = controller->AddToMasterList(prototype, true);
        const HRESULT added = controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1));
        if (FAILED(added))
            return added;
    }
    return S_OK;
}

void CTextEditingLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, rect);
    // Drawn after the next layer, so boxes in progress lie over what it painted.
    for (auto& entry : m_textPrototypes)
        entry.second->DrawAnnotation(context, RectF(0, 0, 10000, 10000), false, RawZoom());
}

// --- Requests routed to the editor ---------------------------------------------------

bool CTextEditingLayer::OnOverrideUndo()
{
    // The editor's own steps are undone first. Once it has none left, the edit is finished before
    // the request goes on, so the next layer never undoes page changes under an open editor.
    if (m_pRichEdit && m_pRichEdit->CanUndo()) {
        m_pRichEdit->Undo();
        return true;
    }
    FinishEditingText();
    return m_nextLayer ? m_nextLayer->OnOverrideUndo() : false;
}

bool CTextEditingLayer::OnOverrideRedo()
{
    if (m_pRichEdit && m_pRichEdit->CanRedo()) {
        m_pRichEdit->Redo();
        return true;
    }
    FinishEditingText();
    return m_nextLayer ? m_nextLayer->OnOverrideRedo() : false;
}

bool CTextEditingLayer::OnOverrideCanUndo()
{
    // While an editor is open it alone answers, and the edit stays open; the chain is asked only
    // without one.
    if (m_pRichEdit)
        return m_pRichEdit->CanUndo();
    return CPageLayer::OnOverrideCanUndo();
}

bool CTextEditingLayer::OnOverrideCanRedo()
{
    if (m_pRichEdit)
        return m_pRichEdit->CanRedo();
    return CPageLayer::OnOverrideCanRedo();
}

HRESULT CTextEditingLayer::OnDelete()
{
    // Both are needed: an editor without an edited object leaves the delete to the chain.
    if (m_pRichEdit && m_pEditedAnnotation) {
        m_pRichEdit->Delete();
        return S_OK;
    }
    return CPageLayer::OnDelete();
}

HRESULT CTextEditingLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    if (m_pRichEdit) {
        // The answer -1 means the point is off the editor's text box. Any other answer keeps the
        // edit open and ends the click here; off the box, the edit is finished before the chain
        // sees the click.
        if (m_pRichEdit->HitTestAgainstTextRectTracker(point) != -1)
            return S_OK;
        FinishEditingText();
    }
    return CPageLayer::OnRButtonDown(pointer, flags, point);
}

void CTextEditingLayer::OnCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    // The edit ends before the rest of the chain learns of the new tool.
    if (m_pRichEdit)
        FinishEditingText();
    CPageLayer::OnCurrentToolChanged(tool, pointer);
}

HRESULT CTextEditingLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                     tagPOINT point)
{
    if (m_pRichEdit) {
        // Three outcomes: -1 passes the request on at once, 0 leaves the cursor to the base class,
        // and any other value means the editor has dealt with it.
        const int answer = m_pRichEdit->SetCursor();
        if (answer == -1)
            return PASS_ON;
        if (answer != 0)
            return S_OK;
    }
    return CPageLayer::SetCursor(pointer, services, point);
}

bool CTextEditingLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    if (m_pRichEdit) {
        if (pointer == -1 && m_host)
            pointer = m_host->GetMostRecentPointerID();
        // With an editor open only the answer 0 lets a drag start be considered further. Every
        // other answer refuses it, including -1, which OnRButtonDown reads as off the box.
        if (m_pRichEdit->HitTestAgainstTextRectTracker(
                PointF(static_cast<float>(point.x), static_cast<float>(point.y))) != 0)
            return false;
    }
    return CPageLayer::WantDragStart(point, pointer);
}

// Held for the gesture recognizers, a press on the frame would come back
// where they tell a drag from a tap, off the band as often as not, and end
// the edit that the teacher is moving.
bool CTextEditingLayer::WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer)
{
    CComPtr<IRichEditWrapper> editor = m_pRichEdit;
    if (editor && IsOnEditor(*editor, contact))
        return false;
    return CPageLayer::WantGesture(contact, pointer);
}

HRESULT CTextEditingLayer::OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers)
{
    // Keys are not handled here even while an edit is open; they go down the chain unchanged.
    return CPageLayer::OnKeyDown(key, repeat, flags, modifiers);
}

HRESULT CTextEditingLayer::OnKeyUp(unsigned key, unsigned flags)
{
    return CPageLayer::OnKeyUp(key, flags);
}
