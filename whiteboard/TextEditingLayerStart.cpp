// Opening edits: a double click over an object, a typed character, the end of
// a text-tool drag, a table cell, a polygon's side length and a browser's
// address. Every path opens one undo record that stays open until the edit
// finishes.
#include "TextEditingLayer.h"

#include "BasicCellProperty.h"
#include "FoliosetNotifier.h"
#include "FoliosetTheme.h"
#include "FontInfoProp.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotationBrowserHost.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageModel.h"
#include "TextEditingLayerSupport.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "suitefeatures.h"

using namespace TextEditing;

namespace {

// DoubleClickOnOther compares the current tool with this value: table cells and shapes open for
// editing only under it, or when the layer has no tool manager.
const TOOL TOOL_SELECTION_KIND = TOOL(0);
// Parts a double click looks at: body, cells and content, high-word extras.
const unsigned long long DOUBLE_CLICK_FLAGS = (0x1010ull << 32) | 0x584;
// The address area of a browser object: body in the low word, the address
// field in the high word.
const unsigned long long ADDRESS_FLAGS = (0x1000ull << 32) | 0x2;
// The same high-word bit that ADDRESS_FLAGS asks for, tested against the hit result to tell the
// address field from the browser's body.
const unsigned long long ADDRESS_HIT = 0x1000ull << 32;
const LONG LOCKED_FOR_EDITING = 0x10;
// A font whose every field is set.
const DWORD ALL_FONT_FIELDS = 0xE803000F;
// Right bound for new typed text in CreateFromChar; the bound is exclusive, so x = 799 is kept and
// x = 800 is not.
const float PAGE_WIDTH = 800.0f;

CRect WholePage()
{
    return CRect(0, 0, 800, 6000);
}

// Counts a missing decision, or one that carries no boolean, as false, so MayEditDecoratedText
// then applies no restriction that depends on it.
bool Decision3Holds()
{
    Tallix::SuiteFeatures::DecisionPtr decision =
        Tallix::SuiteFeatures::SupportsFeature(Tallix::SuiteFeatures::DECISIONID(3), false);
    const Tallix::CSuiteBoolDecision* answer = dynamic_cast<const Tallix::CSuiteBoolDecision*>(decision.get());
    return answer && answer->Value;
}

// The value passed in names the property and also carries it across. When the source does not give
// the property, the target keeps the one it already had.
void CopyProperty(IAnnotation4Base* from, IAnnotation4Base* to, CAnnProp& value)
{
    if (SUCCEEDED(from->GetProperty(&value)))
        to->PutProperty(value);
}

// The copy of the text model, narrowed to a new box's width, put back.
void FixEditWidth(IAnnotation4Base* text, float width)
{
    std::unique_ptr<CTextProperties> model = ReadModel(text);
    if (!model)
        return;
    // ReadModel hands over a model owned here, so the new width reaches the object only through
    // the PutProperty that follows.
    model->SetControlWidthForNewEditObject(width);
    text->PutProperty(CTextPropertiesPtr(PROPID_TEXTMODEL, model.get()));
}

// Gives 0 for an object without a text model; callers that add the result to x then get a box of
// no width.
float ControlWidthOf(IAnnotation4Base* text)
{
    std::unique_ptr<CTextProperties> model = ReadModel(text);
    return model ? model->GetControlWidth() : 0.0f;
}

// Tells active content that typing has begun. It passes character 0, not the typed one; the typed
// character reaches the text through TypeIntoEdit.
void TypeIntoActiveContent(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4ActiveContent> active =
        QueryAs<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
    if (active)
        active->OnChar(tagPOINT{0, 0}, 0);
}

} // namespace

// --- Double click ------------------------------------------------------------------

HRESULT CTextEditingLayer::OnDoubleClick(tagPOINT point)
{
    // An open edit is not closed here: the double click goes to the base class, and the edit stays
    // as it is.
    if (IsCurrentlyEditing() || IsTransparentBackground())
        return CPageLayer::OnDoubleClick(point);
    boost::shared_ptr<INotePageModel> model = Model();
    if (!model)
        return CPageLayer::OnDoubleClick(point);
    HITTEST hit = HITTEST(1);
    CComPtr<IAnnotation4Base> object =
        model->GetForegroundAnnotationByPoint(PointF(static_cast<float>(point.x), static_cast<float>(point.y)),
                                              RawZoom(), DOUBLE_CLICK_FLAGS, &hit, nullptr);
    if (!object)
        return CPageLayer::OnDoubleClick(point);
    const int type = static_cast<int>(object->GetAnnotationType());
    // A locked object swallows the double click, since S_OK stops it from going to the base class.
    // Types 26 and 27 skip the lock test.
    if (type != 26 && type != 27 && CAnnotationManipulator::IsLockedAnnotation(object, LOCKED_FOR_EDITING))
        return S_OK;
    CStringProp animation(PROPID_ANIMATIONTYPE);
    // An object with an animation type set is not opened for editing; the click counts as handled.
    if (SUCCEEDED(object->GetProperty(&animation)) && !animation.m_value.IsEmpty())
        return S_OK;

    if (type == 41) {
        const HRESULT result = EditBrowserAddress(object, point);
        // S_FALSE is itself a success code, so the result is compared by value: it alone means
        // that no address edit was tried and the browser is handled like other objects.
        if (result != S_FALSE)
            return result;
        return DoubleClickOnOther(object, point);
    }
    if (CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation(object))
        return CPageLayer::OnDoubleClick(point);
    // Tested before the branch below, which accepts teacher-editable text without asking again
    // whether this page permits the edit.
    if (CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(object) && !MayEditDecoratedText(object))
        return CPageLayer::OnDoubleClick(point);
    if (CAnnotationManipulator::IsTextAnnotation(object) ||
        CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(object)) {
        // The edit runs on a clone that takes the object's place. The result of
        // StartEditingCommand is not passed on, so the click counts as handled even when the start
        // was declined.
        CComPtr<IAnnotation4Base> replacement =
            CAnnotationManipulator::CloneAnnotation(object, WorkingFolder().get());
        StartEditingCommand(object, replacement);
        return S_OK;
    }
    return DoubleClickOnOther(object, point);
}

// Refuses two cases and permits the rest: type 14 on a page that does not support questions, and
// type 28 on a yes/no or true/false question while decision 3 holds. Without a CNotePageModel,
// type 14 is refused too.
bool CTextEditingLayer::MayEditDecoratedText(IAnnotation4Base* object)
{
    CNotePageModel* page = dynamic_cast<CNotePageModel*>(Model().get());
    const int type = static_cast<int>(object->GetAnnotationType());
    if (type == 14 && !(page && page->IsQuestionSupported()))
        return false;
    if (type == 28 && Decision3Holds()) {
        CComPtr<IAnnotation4Base> question = page ? page->GetQuestionAnnotation() : CComPtr<IAnnotation4Base>();
        if (CAnnotationManipulator::IsYesNoQuestion(question) || CAnnotationManipulator::IsTrueFalseQuestion(question))
            return false;
    }
    return true;
}

// Sorts what is neither plain text nor an address field: a table opens the cell under the point, a
// parentless object of type 3 opens its side length or a text inside it, and the rest goes to the
// base class.
HRESULT CTextEditingLayer::DoubleClickOnOther(CComPtr<IAnnotation4Base>& object, tagPOINT point)
{
    const PointF at(static_cast<float>(point.x), static_cast<float>(point.y));
    const bool selectionTool = !m_pToolManager || m_pToolManager->GetCurrentTool() == TOOL_SELECTION_KIND;
    CComPtr<IAnnotation4Table> table = TableOf(object);
    if (selectionTool && table) {
        tagTABLE_SHOW_STATE state = TABLE_SHOW_NONE;
        // A part of the table that is currently hidden takes the click without opening, so its
        // content is not revealed by editing it.
        if (table->QueryShowStateAtPoint(at, state) && state == TABLE_SHOW_HIDDEN)
            return S_OK;
        int cell = -1;
        table->GetCellFromPoint(at, &cell);
        if (cell == -1)
            return S_OK;
        CAtlArray<int> cells;
        cells.Add(cell);
        if (boost::shared_ptr<INotePageSelection> selection = m_host ? m_host->GetAllUsersSelPtr() : nullptr)
            selection->SetTableSelection(table, cells);
        // Covers the case where setting the page selection left the table with no selected cell,
        // for instance because the host gave no selection.
        if (table->GetSelCount() == 0)
            table->SelectCells(cells);
        // Character 0 means that nothing was typed, so text already in the cell is opened for
        // editing and not replaced.
        return StartEditingTableCell(table, 0);
    }
    if (selectionTool && object->GetAnnotationType() == ANNOTATION_TYPE(3) && !object->HasAnnotationParent()) {
        boost::shared_ptr<INotePageSelection> selection = m_host ? m_host->GetAllUsersSelPtr() : nullptr;
        // A side length opens only on a shape that is already selected, shows its side lengths and
        // was hit with type 1. The same double click on an unselected shape opens a text inside
        // it.
        if (object->GetShapeHitType() == 1 && selection && selection->IsSelected(IdOf(object)) &&
            object->IsSideLengthsDisplayEnabled())
            return EditSideLength(object, point);
        return EditTextInShape(object);
    }
    return CPageLayer::OnDoubleClick(point);
}

// S_FALSE when the point is not on an address field, or no text can be made.
HRESULT CTextEditingLayer::EditBrowserAddress(IAnnotation4Base*, tagPOINT point)
{
    boost::shared_ptr<INotePageModel> model = Model();
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    HITTEST hit = HITTEST(1);
    CComPtr<IAnnotation4Base> browser = model->GetForegroundAnnotationByPoint(
        PointF(x, y), RawZoom(), ADDRESS_FLAGS, &hit, ANNOTATION_TYPE(41), nullptr);
    // A hit that carries only the body bit 0x2 masks to zero here and gives S_FALSE; the address
    // bit must be present.
    if (!browser || (hit.Bits() & ADDRESS_HIT) == 0)
        return S_FALSE;
    CStringProp address(PROPID_BROWSERADDRESS);
    browser->GetProperty(&address);
    const CFontInfo font(CAtlString(L"Arial"), 1, 16.0f, true, false, false, 0);
    CComPtr<IAnnotation4Base> text =
        CTextHelper::CreateTextAnnotation(address.m_value, &font, WorkingFolder().get(), 800, 400, true);
    if (!text)
        return S_FALSE;
    // A provisional box at the clicked point. It remains in force only if no browser host can be
    // made to tell where the address field lies.
    text->put_RawPosition(x, y, x + ControlWidthOf(text), y + 300.0f, false);
    m_nEditCommand = StartTextCommand();
    // The browser is the text's parent only while the host starts the editor; the link is cleared
    // straight after, before the edit is registered with this layer.
    text->SetAnnotationParent(CComPtr<IAnnotation4Base>(browser));
    if (CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(browser)) {
        const RectF field = host->AddressUrlRect();
        // The text is inset by 5 at the left and 2 at the top, while its right and bottom stay on
        // the field's edges. A field at (100, 50) sized 300 by 20 gives a box from (105, 52) to
        // (400, 70).
        text->put_RawPosition(field.X + 5, field.Y + 2, field.X + field.Width, field.Y + field.Height, false);
    }
    CComPtr<IRichEditWrapper> editor = m_host->StartEditingText(text);
    text->SetAnnotationParent(CComPtr<IAnnotation4Base>());
    OnTextEditingStarted(editor, text, true);
    // Whether an edit is really open is asked of the layer after registering the editor. The calls
    // on the editor below depend on this test, because the host may have started none.
    if (!IsCurrentlyEditing()) {
        AbandonStart();
        return S_OK;
    }
    editor->ActivateTextEditing();
    editor->SetInABrowser(true);
    editor->SetFocus();
    editor->SelectAll();
    Repaint(WholePage());
    // WriteBack reads this to send the typed text to the browser's address and discard the
    // temporary text object. It is set only once the edit is open.
    m_pUrlBrowser = browser;
    return S_OK;
}

HRESULT CTextEditingLayer::EditSideLength(CComPtr<IAnnotation4Base>& shape, tagPOINT point)
{
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    // The layer owns this property through a raw pointer and keeps it after the method returns,
    // because WriteBack puts it back on the shape. One left from an earlier edit is freed first.
    delete m_pSideLengthProp;
    m_pSideLengthProp = new CSideLengthProperty(PROPID_SIDELENGTH);
    // The property is question and answer in one: the point must be set before GetProperty, which
    // returns the label in m_object.
    m_pSideLengthProp->m_point = PointF(x, y);
    shape->GetProperty(m_pSideLengthProp);
    CComPtr<IAnnotation4Base> label = m_pSideLengthProp->m_object;
    if (!label) {
        // No label at the point: no edit and no undo record.
        delete m_pSideLengthProp;
        // Cleared after the delete, or the next call would free the same property again and
        // WriteBack could take it for a live one.
        m_pSideLengthProp = nullptr;
        return S_OK;
    }
    label->put_RawPosition(x, y, x + ControlWidthOf(label), y + 300.0f, false);
    m_nEditCommand = StartTextCommand();
    CComPtr<IRichEditWrapper> editor = m_host->StartEditingText(label);
    OnTextEditingStarted(editor, label, true);
    if (!IsCurrentlyEditing()) {
        AbandonStart();
        return S_OK;
    }
    editor->ActivateTextEditing();
    // WriteBack needs both the shape and the property to treat the edit as a side length, so the
    // shape is recorded only when the editor has opened.
    m_pSideLengthShape = shape;
    Repaint(WholePage());
    return S_OK;
}

HRESULT CTextEditingLayer::EditTextInShape(CComPtr<IAnnotation4Base>& shape)
{
    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(shape, WorkingFolder().get());
    // Used for measuring and for reading settings; the shape itself serves when cloning fails. The
    // new text embeds the shape, not this copy.
    IAnnotation4Base* source = copy ? copy.p : shape.p;
    CTextShape inShape(PROPID_TEXTSHAPE);
    inShape.m_object = shape;
    SetLayout(inShape, CAnnotationManipulator::FindBestTextEditRect(source));
    CComPtr<IAnnotation4Base> text =
        m_pToolManager ? m_pToolManager->CreateTextPrototype(WorkingFolder()) : CComPtr<IAnnotation4Base>();
    // Leaving here, before StartEditingCommand, keeps the shape on the page and opens no undo
    // record.
    if (!text)
        return E_UNEXPECTED;
    text->PutProperty(inShape);
    float left = 0, top = 0, right = 0, bottom = 0;
    source->get_RawPosition(&left, &top, &right, &bottom);
    text->put_RawPosition(left, top, right, bottom, false);

    // The text object takes the shape's place on the page, so the shape's settings must move to
    // it, or its locks, link, sound and the rest would no longer apply. A setting the source
    // cannot give stays as the prototype has it.
    CBoolProp groupable(PROPID_GROUPABLE);
    CopyProperty(source, text, groupable);
    CLongProp locks(PROPID_LOCKFLAGS);
    CopyProperty(source, text, locks);
    CStringProp snapHint(PROPID_SNAPHINT);
    CopyProperty(source, text, snapHint);
    CStringProp link(PROPID_LINK);
    CopyProperty(source, text, link);
    CLongProp linkLaunch(PROPID_LINKLAUNCH);
    CopyProperty(source, text, linkLaunch);
    CStringProp comment(PROPID_COMMENT);
    CopyProperty(source, text, comment);
    CColorProp colour(PROPID_LINECOLOR);
    CopyProperty(source, text, colour);
    CLongProp alpha(PROPID_TRANSPARENCY);
    CopyProperty(source, text, alpha);
    CStringProp sound(PROPID_SOUND);
    CopyProperty(source, text, sound);
    CLongProp soundLaunch(PROPID_SOUNDLAUNCH);
    CopyProperty(source, text, soundLaunch);
    CBoolProp themeText(PROPID_THEMETEXT);
    CopyProperty(source, text, themeText);

    // From here the shape lives inside the text. If the text is emptied, EmptyEditedTextObject
    // puts a clone of the shape back in the same place.
    StartEditingCommand(shape, text);
    return S_OK;
}

// --- The common openings ---------------------------------------------------------

HRESULT CTextEditingLayer::StartEditingCommand(CComPtr<IAnnotation4Base>& target,
                                               CComPtr<IAnnotation4Base>& replacement)
{
    if (!target || !replacement)
        return E_UNEXPECTED;
    IFoliosetDocument* document = Document();
    boost::shared_ptr<INotePageController> controller = Controller();
    // Asked before anything is touched: if the dialog is declined, S_FALSE leaves the target, any
    // open edit and the undo state as they were.
    if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(target) && document &&
        document->GetFSTallixManager() && controller && !controller->InvokeClearResultsDialog(true))
        return S_FALSE;
    // An open edit ends in its own record before this one opens.
    if (IsCurrentlyEditing())
        FinishEditingText();
    // Reset only after the previous edit has finished, since PositionAnnotationFromEditRect still
    // uses that edit's width.
    m_fRotatedWidth = 0.0f;
    if (target->get_Rotation() != 0.0f) {
        RectF raw;
        target->get_RawPosition(&raw);
        // Kept so that the finished object can be shifted by half of its change in width. If it
        // grows from 200 to 260, it moves by (200 - 260) * 0.5 = -30 and keeps its horizontal
        // centre.
        m_fRotatedWidth = raw.Width;
    }
    m_nEditCommand = StartTextCommand();
    m_host->ReplaceAnnotationAndStartEditing(target, replacement);
    if (!IsCurrentlyEditing())
        AbandonStart();
    return S_OK;
}

// Unlike StartEditingCommand, which swaps an existing object, this puts a new one on the page. The
// undo record opens first, so that the addition falls inside it, and a failure afterwards must go
// through AbandonStart.
void CTextEditingLayer::AddNewObjectAndStartEditing(CComPtr<IAnnotation4Base>& object, wchar_t ch)
{
    if (!object)
        return;
    if (IsCurrentlyEditing())
        FinishEditingText();
    m_nEditCommand = StartTextCommand();
    if (boost::shared_ptr<INotePageController> controller = Controller()) {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        // A page that refuses the text (told) gets no edit.
        if (FAILED(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)))) {
            AbandonStart();
            return;
        }
    }
    // Done before the editor starts, so that the editor opens on a text that already has the
    // theme's font.
    SetDefaultPageFont(object);
    CComPtr<IRichEditWrapper> editor = m_host ? m_host->StartEditingText(object) : CComPtr<IRichEditWrapper>();
    OnTextEditingStarted(editor, object, true);
    if (!IsCurrentlyEditing()) {
        AbandonStart();
        return;
    }
    if (ch != 0)
        TypeIntoActiveContent(object);
    TypeIntoEdit(static_cast<unsigned>(ch));
    editor->ActivateTextEditing();
    editor->SetFocus();
    Repaint(WholePage());
}

// Gives the object the theme font of the document's current page. If the state, page list, page or
// theme is missing, the object keeps the font it came with.
void CTextEditingLayer::SetDefaultPageFont(CComPtr<IAnnotation4Base>& object)
{
    IFoliosetDocument* document = Document();
    if (!object || !document)
        return;
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    if (!state || !pages)
        return;
    boost::shared_ptr<INotePageModel> page = pages->GetPageModel(state->GetCurrentPage());
    boost::shared_ptr<CFoliosetTheme> theme = page ? page->GetPageTheme() : nullptr;
    if (!theme)
        return;
    CFontInfo font = theme->GetThemeFont();
    // Marks the whole font as valid, whatever mask the theme's font carried.
    font.m_dwValidFields = ALL_FONT_FIELDS;
    object->PutProperty(CFontInfoProp(PROPID_FONTINFO, font));
}

// --- Typing --------------------------------------------------------------------

HRESULT CTextEditingLayer::CreateFromChar(tagPOINT point, unsigned character, unsigned flags)
{
    // With an edit open, the point and flags do not matter: the character goes to the editor and
    // is not offered to the next layer.
    if (m_pRichEdit) {
        TypeIntoEdit(character);
        return S_OK;
    }
    const HRESULT offered = m_nextLayer ? m_nextLayer->CreateFromChar(point, character, flags) : PASS_ON;
    // A layer that accepts the character ends the search. A space (32) or a control character such
    // as Enter (13) starts no text here, while "A" (65) goes on.
    if (SUCCEEDED(offered) || character <= 32)
        return offered;

    boost::shared_ptr<INotePageSelection> selection = m_host ? m_host->GetAllUsersSelPtr() : nullptr;
    if (selection) {
        CComPtr<IAnnotation4Table> table;
        CAtlArray<int> cells;
        selection->GetTableSelection(table, cells);
        // With exactly one cell selected, the typed character starts a new text for that cell
        // instead of a text box on the page.
        if (table && table->GetSelCount() == 1)
            return StartEditingTableCell(table, character);
    }
    CComPtr<IAnnotation4Base> text =
        m_pToolManager ? m_pToolManager->CreateTextPrototype(WorkingFolder()) : CComPtr<IAnnotation4Base>();
    if (!text)
        return E_UNEXPECTED;
    float x = static_cast<float>(point.x);
    float y = static_cast<float>(point.y);
    // Both coordinates are reset together when either is out of range: a point at (900, 100) puts
    // the text at (0, 0), not at (0, 100).
    if (!(x >= 0 && x < PAGE_WIDTH && y >= 0 && y < PageHeight()))
        x = y = 0;
    // A text that holds a shape gets a fixed width of 200, and its model must be set to the same
    // width as its box; a plain text takes its box width from its model.
    if (ShapeOf(text)) {
        text->put_RawPosition(x, y, x + 200.0f, y + 300.0f, false);
        FixEditWidth(text, 200.0f);
    } else {
        text->put_RawPosition(x, y, x + ControlWidthOf(text), y + 300.0f, false);
    }
    UnselectAll();
    AddNewObjectAndStartEditing(text, static_cast<wchar_t>(character));
    return S_OK;
}

// A character the teacher typed goes to the editor and changes the edit; 0
// only prepares the editor.
void CTextEditingLayer::TypeIntoEdit(unsigned character)
{
    if (!m_pRichEdit)
        return;
    // FinishEditingText relies on this flag: an edit not marked as changed may be given back, and
    // its text is then not written.
    if (character != 0)
        m_bEditChanged = true;
    m_pRichEdit->CreateFromChar(character);
}

// --- Table cells -----------------------------------------------------------------

HRESULT CTextEditingLayer::StartEditingTableCell(IAnnotation4Table* table, unsigned ch)
{
    CComPtr<IAnnotation4Base> tableObject = BaseOf(table);
    if (!table || !tableObject)
        return E_FAIL;
    RectF cellRect;
    // The table reports both the cell's text area and the index of the cell. The format query and
    // the box lookups below use that index, so this call must come first.
    CComPtr<IAnnotation4Base> content = table->StartEditingText(&cellRect, &m_nEditedCell);
    if (content) {
        content->PutProperty(CBoolProp(PROPID_BEINGEDITED, true));
        // Remembered so that FinishEditingText can clear the being-edited mark even if the cell's
        // content is not the object being edited.
        m_pEditedCellContent = content;
    }
    CTableCellProperties cellFormat(PROPID_TABLECELLPROPERTIES, nullptr, m_nEditedCell);
    tableObject->GetProperty(&cellFormat);
    const bool contentIsText = content && CAnnotationManipulator::IsTextAnnotation(content);
    CComPtr<IAnnotation4Base> text;
    // Only plain text opened without a character is cloned. A typed character, or content set in a
    // shape, starts from an empty prototype, so typing replaces what the cell held.
    if (contentIsText && ch == 0 && !ShapeOf(content)) {
        text = CAnnotationManipulator::CloneAnnotation(content, WorkingFolder().get());
    } else if (m_pToolManager) {
        text = m_pToolManager->CreateTextPrototype(WorkingFolder());
        // New text is written in the cell's font, not the text tool's: the
        // cell takes the text's font back when the edit ends.
        if (text && cellFormat.m_pCell)
            text->PutProperty(CFontInfoProp(PROPID_FONTINFO, cellFormat.m_pCell->GetFont()));
    }
    if (!text) {
        // Nothing to edit the cell with: no edit and no undo record.
        AbandonStart();
        return S_OK;
    }
    // Must be set before PlaceInEditedCell, which finds the cell's box through this member.
    m_pEditedTable = table;
    // The text is edited where and at the size the cell will set it: in the
    // box the cell gives it, at the width the cell lays it out to.
    const std::unique_ptr<CTextProperties> model = ReadModel(text);
    const CCellTextLayout::Placement placed = PlaceInEditedCell(model.get(), text);
    if (placed.text) {
        FixEditWidth(text, placed.text->GetControlWidth());
        text->put_RawPosition(placed.box);
    } else {
        // A table that cannot tell its cell's box: the text starts at the
        // text area the table gave.
        RectF raw;
        text->get_RawPosition(&raw);
        raw.X = cellRect.X;
        raw.Y = cellRect.Y;
        // New text takes the width the table gave, while existing text keeps its own; the height
        // is left alone in both cases.
        if (!contentIsText)
            raw.Width = cellRect.Width;
        text->put_RawPosition(raw);
        FixEditWidth(text, raw.Width);
    }

    CComPtr<IRichEditWrapper> editor = m_host ? m_host->StartEditingText(text) : CComPtr<IRichEditWrapper>();
    // The page selection holds the cell selection: it stays.
    OnTextEditingStarted(editor, text, false);
    if (!IsCurrentlyEditing()) {
        AbandonStart();
        return S_OK;
    }
    if (ch != 0)
        TypeIntoActiveContent(text);
    editor->SetInATable(true);
    // An empty cell still needs the call with 0 to prepare the editor. Existing content opened by
    // a double click skips it.
    if (ch != 0 || !content)
        TypeIntoEdit(ch);
    editor->ActivateTextEditing();
    // The editor's width is the cell's width times the zoom: a cell 150 wide at zoom 2 gives 300.
    editor->ForceManualWidth(RawZoom() * cellRect.Width);
    FollowEditedCell();
    // Opened last, unlike in the other paths: the text is not put on the page at the start, and
    // the table receives it only in WriteIntoCell.
    m_nEditCommand = StartTextCommand();
    return S_OK;
}

// The rectangle is meaningful only when this returns true; it is false when no table cell is being
// edited.
bool CTextEditingLayer::EditedCellBox(RectF& cell) const
{
    return m_pEditedTable &&
           SUCCEEDED(m_pEditedTable->GetCellBoundingBox(m_nEditedCell, cell.X, cell.Y, cell.Width, cell.Height));
}

// Works out where the cell will set a text and how wide. A result without a text means that no
// placement was found, and callers test for that before using the box.
CCellTextLayout::Placement CTextEditingLayer::PlaceInEditedCell(const CTextProperties* text,
                                                                IAnnotation4Base* object) const
{
    CCellTextLayout::Placement none;
    RectF cell;
    if (!EditedCellBox(cell))
        return none;
    // The text is dereferenced on the next line, so this relies on IsEmptyText counting a null
    // text as empty.
    if (!IsEmptyText(text))
        return CCellTextLayout::Place(*text, cell);
    // Nothing typed yet: the cell will set the first line as it sets a line
    // in the text's font.
    CFontInfoProp font(PROPID_FONTINFO);
    if (!object || FAILED(object->GetProperty(&font)))
        return none;
    // A single space gives a line with the font's height to measure. The object is used only for
    // that and does not go on the page.
    CComPtr<IAnnotation4Base> line =
        CTextHelper::CreateTextAnnotation(CAtlString(L" "), &font.m_value, WorkingFolder().get(), 800, 400, true);
    std::unique_ptr<CTextProperties> model = line ? ReadModel(line) : nullptr;
    if (!model)
        return none;
    return CCellTextLayout::Place(*model, cell);
}

// The cell centres its text in the row: the editor follows as lines come
// and go, so what is typed stands where the finished cell draws it.
void CTextEditingLayer::FollowEditedCell()
{
    RectF cell;
    if (!m_pRichEdit || !m_pEditedAnnotation || !EditedCellBox(cell))
        return;
    // Taken from the editor because the edited object does not receive the typed text until the
    // edit ends.
    const boost::shared_ptr<CTextProperties> live = m_pRichEdit->CurrentText();
    const CCellTextLayout::Placement placed = PlaceInEditedCell(live.get(), m_pEditedAnnotation);
    // The last argument is the scale at which the cell draws the text: a box 90 wide for a text
    // laid out to 180 gives 0.5. The width test also prevents a division by zero.
    if (placed.text && placed.text->GetControlWidth() > 0)
        m_pRichEdit->ShowTextAt(PointF(placed.box.X, placed.box.Y), placed.box.Width / placed.text->GetControlWidth());
}
