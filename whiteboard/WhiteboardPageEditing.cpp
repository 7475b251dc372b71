// The page's entry points for editing its content: in-place text editing,
// the inert equation editing, spelling, recognition, polygons, run-time
// attributes and the rebuild of a graph's data table.
#include "WhiteboardPage.h"

#include <cmath>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationFactory.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IAnnotation4Table.h"
#include "IAnnotationConnection.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageParent.h"
#include "IToolManager.h"
#include "MathUtilities.h"
#include "PolygonCreationLayer.h"
#include "SelectedAnnotationLayer.h"
#include "TextEditingLayer.h"
#include "TextEditingLayerSupport.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"

using TextEditing::QueryAs;

namespace {

const ANNOTATION_TYPE kShortAnswerTypes[] = {ANNOTATION_TYPE(26), ANNOTATION_TYPE(27)};
const PROPERTYID kPropNumbersOnly = 101;
// Any kind of lock sets this bit of the lock flags.
const int kAnyLock = 16;
// 0x10 in the high 32 bits, 0x584 in the low: the hit mask of the spelling
// command's search for the edited object.
const unsigned long long kSpellingHitMask = 0x0000001000000584ULL;
const POINTER_ID kAllPointers = -1;
const float kCellTextWidth = 800.0f;
const float kCellTextHeight = 400.0f;

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (!object || FAILED(object->GetProperty(&id)))
        return ANNOTATION_ID(-1);
    return ANNOTATION_ID(id.m_value);
}

bool IsShortAnswer(IAnnotation4Base* object)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    return type == kShortAnswerTypes[0] || type == kShortAnswerTypes[1];
}

// The document owns its working folder; the object library only borrows it.
boost::shared_ptr<ITempFileManager> Borrowed(ITempFileManager* folder)
{
    return folder ? boost::shared_ptr<ITempFileManager>(folder, [](ITempFileManager*) {})
                  : boost::shared_ptr<ITempFileManager>();
}

// round(10^p v) / 10^p, half away from zero, with 10^p in single precision.
double RoundToDecimals(double value, int precision)
{
    const float scale = std::pow(10.0f, float(precision));
    return std::round(double(scale) * value) / double(scale);
}

CComPtr<IAnnotation4Base> MakeCellText(double value, int precision)
{
    static const CFontInfo font(L"Times New Roman", 0, 20.0f, false, false, false, 0);
    const CAtlString text = CMathUtilities::NumberToStringBasedOnLocale(RoundToDecimals(value, precision));
    return CTextHelper::CreateTextAnnotation(text, &font, nullptr, int(kCellTextWidth), int(kCellTextHeight), true);
}

// Puts the replacement where the old object sits inside its graph: as the
// same label, or at the same child index. Other parents are left alone.
void SwapInsideGraph(IAnnotation4Base* old, CComPtr<IAnnotation4Base>& replacement)
{
    if (!old || !old->HasAnnotationParent())
        return;
    CComPtr<IAnnotation4Base> parent = old->GetAnnotationParent();
    CComPtr<IAnnotation4Graph2D> graph = QueryAs<IAnnotation4Graph2D>(parent, UUID_IAnnotation4Graph2D);
    if (!graph)
        return;
    const int label = graph->GetLabelType(CComPtr<IAnnotation4Base>(old));
    if (label != -1) {
        graph->SetLabel(replacement, LabelType_t(label));
        return;
    }
    CComPtr<IAnnotation4Parent> children = QueryAs<IAnnotation4Parent>(parent, UUID_IAnnotation4Parent);
    if (!children)
        return;
    const unsigned index = children->GetIndexForAnnotation(old);
    children->RemoveAnnotation(old);
    children->InsertAnnotation(replacement, int(index));
}

} // namespace

// --- Text editing ----------------------------------------------------------------------

CComPtr<IRichEditWrapper> CWhiteboardPage::StartEditingText(CComPtr<IAnnotation4Base>& object)
{
    return m_pageParent ? m_pageParent->StartEditingText(object) : CComPtr<IRichEditWrapper>();
}

// The old object stays in the edit's undo record; its clone takes its place
// in the page and is edited. Without an editor the swap stands, with its
// events, and the empty editor is returned.
CComPtr<IRichEditWrapper> CWhiteboardPage::ReplaceAnnotationAndStartEditing(CComPtr<IAnnotation4Base> const& old,
                                                                            CComPtr<IAnnotation4Base>& replacement)
{
    if (!m_pageModel || !m_pageController || !replacement)
        return CComPtr<IRichEditWrapper>();
    const ANNOTATION_ID oldId = IdOf(old);
    const int index = m_pageModel->GetForegroundAnnotationIndex(oldId);
    if (index < 0 || !m_pageModel->GetForegroundAnnotationByIndex(unsigned(index)))
        return CComPtr<IRichEditWrapper>();

    SwapInsideGraph(old, replacement);
    CStringProp xmlId(PROPID_GUID);
    replacement->GetProperty(&xmlId);

    replacement->PutProperty(CBoolProp(PROPID_BEINGEDITED, true));
    const ANNOTATION_ID newId = m_pageController->AddToMasterList(replacement, true);
    replacement->PutProperty(xmlId);
    // The copy comes in at the old object's place, on its side of the tool
    // boundary, as the old one leaves, in one change: should the page refuse
    // it (told), the old one stays.
    CAtlArray<ANNOTATION_ID> leaving;
    leaving.Add(oldId);
    if (FAILED(m_pageController->AddToForegroundInPlaceOf(leaving, newId, unsigned(index), kAllPointers)))
        return CComPtr<IRichEditWrapper>();
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->UserAnnotationDeleted(m_pageController->GetUniquePageID(), oldId);
    if (CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(m_document.get())) {
        CComPtr<IAnnotation4Base> before = old;
        document->NotifyAnnotationGuidChange(before, replacement);
    }

    CComPtr<IAnnotation4Base> text = replacement;
    if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(replacement) ||
        CAnnotationManipulator::IsQuestionTextAnnotation(replacement)) {
        if (CComPtr<IAnnotation4List> list = TextEditing::ListOf(replacement))
            text = list->GetSubAnnotationByIndex(1);
    }
    CComPtr<IRichEditWrapper> editor = StartEditingText(text);
    if (editor) {
        if (m_textEditingLayer)
            m_textEditingLayer->OnTextEditingStarted(editor, replacement, true);
        if (old && IsShortAnswer(old)) {
            CBoolProp numbersOnly(kPropNumbersOnly, false);
            old->GetProperty(&numbersOnly);
            editor->SetShortAnswerNumberFilter(numbersOnly.m_value);
        }
        editor->ActivateTextEditing();
    }
    FireRefreshScreen(WholePageArea());
    return editor;
}

void CWhiteboardPage::StartEditingSelectedText()
{
    boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr();
    if (!all || !m_pageModel || !m_textEditingLayer)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    all->GetSelectedTextAnnotations(ids);
    if (ids.GetCount() != 1 || all->IsLockedSelection(kAnyLock, false))
        return;
    CComPtr<IAnnotation4Base> object = m_pageModel->FindInMasterList(ids[0]);
    if (!object)
        return;
    CComPtr<IAnnotation4Base> clone =
        CAnnotationManipulator::CloneAnnotation(object, m_document ? m_document->GetTempFileManager() : nullptr);
    if (!clone)
        return;
    m_textEditingLayer->StartEditingCommand(object, clone);
}

bool CWhiteboardPage::FinishAnyTextEditing()
{
    if (!m_textEditingLayer)
        return false;
    return m_textEditingLayer->FinishEditingText() != nullptr;
}

void CWhiteboardPage::NoteTextTyped()
{
    if (m_textEditingLayer)
        m_textEditingLayer->NoteTextTyped();
}

bool CWhiteboardPage::IsCurrentlyTextEditing() const
{
    return m_textEditingLayer && m_textEditingLayer->IsCurrentlyEditing();
}

// --- Equations: the page has no equation editor -------------------------------------------

bool CWhiteboardPage::StartEditingEquation(const CRect&, const boost::shared_ptr<CEquationDataManifest>&)
{
    return false;
}

void CWhiteboardPage::FinishEditingEquation(const CRect&, const boost::shared_ptr<CEquationDataManifest>&)
{
}

void CWhiteboardPage::SetCurrentlyEditingEquation()
{
    m_isEditingEquation = true;
}

void CWhiteboardPage::ClearCurrentlyEditingEquation()
{
    m_isEditingEquation = false;
}

bool CWhiteboardPage::IsCurrentlyEquationEditing() const
{
    return m_equationEditor && m_isEditingEquation;
}

// --- Spelling -----------------------------------------------------------------------------

// An open edit is finished first and the object it left is selected, so
// that its text is checked too; the check ends with the selection empty.
HRESULT CWhiteboardPage::OnCheckSpelling()
{
    boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr();
    if (IsCurrentlyTextEditing()) {
        CComPtr<IAnnotation4Base> edited = m_textEditingLayer->FinishEditingText();
        if (edited && m_pageModel) {
            const CRect box = edited->get_RedrawRect(true, GetRawZoom());
            const PointF centre(float(box.left + box.Width() / 2), float(box.top + box.Height() / 2));
            HITTEST hit = 0;
            CComPtr<IAnnotation4Base> found = m_pageModel->GetForegroundAnnotationByPoint(
                centre, GetRawZoom(), kSpellingHitMask, &hit, static_cast<const CAtlArray<ANNOTATION_ID>*>(nullptr));
            if (found && all) {
                all->UnselectAll(true);
                all->AddSelection(found, SELECTION_ID(-1));
            }
        }
    }
    CAtlArray<ANNOTATION_ID> ids;
    if (all) {
        all->GetSelectedTextAnnotations(ids);
        if (ids.GetCount() > 0)
            all->UnselectAll(true);
    }
    DoSpellingCheck(&ids);
    return S_OK;
}

HRESULT CWhiteboardPage::DoSpellingCheck(CAtlArray<ANNOTATION_ID>* ids)
{
    return m_pageParent ? m_pageParent->DoSpellingCheck(ids) : S_OK;
}

HRESULT CWhiteboardPage::OnSpellingSuggestions()
{
    if (m_pageParent)
        m_pageParent->DoSpellingSuggestions();
    return S_OK;
}

HRESULT CWhiteboardPage::OnToggleContinuousSpellChecking()
{
    if (m_pageParent)
        m_pageParent->DoToggleContinuousSpellChecking();
    return S_OK;
}

HRESULT CWhiteboardPage::SetTextAnnotationBeingSpellingChecked(ANNOTATION_ID id)
{
    return m_pageParent ? m_pageParent->SetTextAnnotationBeingSpellingChecked(id) : S_OK;
}

HRESULT CWhiteboardPage::GetIDOfTextAnnotationBeingSpellingChecked(ANNOTATION_ID& id)
{
    return m_pageParent ? m_pageParent->GetIDOfTextAnnotationBeingSpellingChecked(id) : S_OK;
}

// --- Recognition, polygons and run-time attributes ----------------------------------------------

HRESULT CWhiteboardPage::DoRecognize()
{
    return m_selectedAnnotationLayer ? m_selectedAnnotationLayer->DoRecognize() : S_OK;
}

HRESULT CWhiteboardPage::DoRecognize(unsigned index, const CAtlString& text)
{
    return m_selectedAnnotationLayer ? m_selectedAnnotationLayer->DoRecognize(index, text) : S_OK;
}

void CWhiteboardPage::FinishIrregularPolygonCreation()
{
    if (m_polygonLayer)
        m_polygonLayer->FinishIrregularPolygonCreation();
}

void CWhiteboardPage::SetRuntimeAttributeForAnnotations(const AnnotationRuntime::CAttribute& attribute, bool redraw)
{
    if (!m_pageModel)
        return;
    CAnnotationArray objects;
    m_pageModel->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i])
            objects[i]->SetRuntimeAttribute(attribute);
    }
    if (redraw)
        FireRefreshScreen(WholePageArea());
}

// --- The data table of a graph ------------------------------------------------------------------

// Two columns, x and y: a header row, then one row per point of the data
// set. Half-filled rows of the old table are kept below the points; full
// and empty rows are regenerated.
void CWhiteboardPage::RegenerateGraphTable(CComPtr<IAnnotation4Base> tableObject,
                                           const boost::shared_ptr<IMathDataSet>& data)
{
    CComPtr<IAnnotation4Table> table = TextEditing::TableOf(tableObject);
    if (!table)
        return;
    const ANNOTATION_ID oldId = IdOf(tableObject);
    boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr();
    const bool wasSelected = all && all->IsSelected(oldId);
    if (wasSelected)
        all->RemoveSelection(oldId, SELECTION_ID(-1));
    RectF position;
    tableObject->get_RawPosition(&position);

    CAnnotationArray cells;
    if (boost::shared_ptr<IDataIterator> points = data ? data->iterator() : nullptr) {
        const int xPrecision = data->getPrecision(0);
        const int yPrecision = data->getPrecision(1);
        while (points->hasNext()) {
            const MathPoint point = points->value(0.0);
            cells.Add(MakeCellText(point.x, xPrecision));
            cells.Add(MakeCellText(point.y, yPrecision));
        }
    }

    const int count = table->GetCellCount();
    if (count <= 1)
        return;
    ITempFileManager* folder = m_document ? m_document->GetTempFileManager() : nullptr;
    for (int row = 1; row < count / 2; ++row) {
        IAnnotation4Base* leftHeld = nullptr;
        IAnnotation4Base* rightHeld = nullptr;
        table->GetCellContent(2 * row, &leftHeld);
        table->GetCellContent(2 * row + 1, &rightHeld);
        CComPtr<IAnnotation4Base> left(leftHeld);
        CComPtr<IAnnotation4Base> right(rightHeld);
        if (bool(left) == bool(right))
            continue;
        CComPtr<IAnnotation4Base> kept = CAnnotationManipulator::CloneAnnotation(left ? left : right, folder);
        cells.Add(left ? kept : CComPtr<IAnnotation4Base>());
        cells.Add(left ? CComPtr<IAnnotation4Base>() : kept);
    }

    const unsigned rows = unsigned(cells.GetCount() / 2 + 1);
    CComPtr<IAnnotation4Base> newObject = CreateGraphTableAnnotation(Borrowed(folder), rows, 2);
    CComPtr<IAnnotation4Table> newTable = TextEditing::TableOf(newObject);
    if (!newTable || !m_pageController)
        return;
    for (int header = 0; header < 2; ++header) {
        IAnnotation4Base* held = nullptr;
        table->GetCellContent(header, &held);
        CComPtr<IAnnotation4Base> content(held);
        if (content && content->GetAnnotationType() == ANNOTATION_TEXT)
            newTable->SetCellContent(header, CAnnotationManipulator::CloneAnnotation(content, folder));
    }
    for (size_t k = 0; k < cells.GetCount(); ++k)
        newTable->SetCellContent(int(k + 2), cells[k]);

    const POINTER_ID pointer = m_toolManager ? m_toolManager->GetLastReceivedPointerID() : POINTER_ID(0);
    const ANNOTATION_ID newId = m_pageController->AddToMasterList(newObject, true);
    // A page that refuses the new table (told) keeps the old one.
    if (FAILED(m_pageController->ReplaceAnnotation(oldId, newId, ANNOTATION_ID(-1), true, pointer)))
        return;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    table->GetCellBoundingBox(0, x, y, width, height);
    newObject->put_RawPosition(RectF(position.X, position.Y, position.Width, float(rows) * height));
    // The new table is the one on the page now: its rows are evened out.
    m_pageController->MakeAllCellsSameHeight(newTable, pointer);
    if (wasSelected)
        all->AddSelection(newObject, SELECTION_ID(-1));
}
