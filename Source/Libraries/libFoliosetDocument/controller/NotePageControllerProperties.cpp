// Changing the properties of objects on the page: in place with an event
// that undo can reverse, or by replacing the object with a changed clone
// where a change cannot be reversed in place. Also the search by property
// value, the shape display toggles, shape division and choice labels.
#include "NotePageController.h"

#include <memory>

#include "AnnProp.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Parent.h"
#include "IAnnotation4Table.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "TableBasicProperties.h"
#include "TextSpansLinux.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

const tagRECT kWholePage = {0, 0, 800, 6000};
const PROPERTYID kTextProperties = 25;
const PROPERTYID kFont = 28;
const PROPERTYID kFill = 81;
const PROPERTYID kLeftToRight = 122;
const PROPERTYID kDisplayLabel = 151;
const tagUNDOREDOTYPE kUndoDivideShape = tagUNDOREDOTYPE(109);

// Set on a composite itself, never handed on to its children.
bool IsObjectLevel(PROPERTYID property)
{
    switch (property) {
    case 5: case 6: case 9: case 10: case 11: case 12: case 13: case 14: case 50: case 51:
    case 65: case 66: case 67: case 68: case 69: case 70: case 71: case 72: case 73: case 76:
    case 83: case 84: case 106: case 118:
        return true;
    default:
        return false;
    }
}

// A table's format is compared and announced as one record.
bool IsTableFormatProperty(PROPERTYID property)
{
    return property == PROPID_FILLCOLOR || property == PROPID_TRANSPARENCY || property == kFont ||
           property == kFill || property == PROPID_TABLEBASICPROPERTIES;
}

// The choice lays out left to right unless it says otherwise.
bool LaysOutLeftToRight(IAnnotation4Base* object)
{
    CBoolProp leftToRight(kLeftToRight, true);
    if (FAILED(object->GetProperty(&leftToRight)))
        return true;
    return leftToRight.m_value;
}

RectF RawPosition(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

}  // namespace

bool PropertyChangeRequiresCloning(IAnnotation4Base* object, unsigned int property)
{
    if (property != PROPID_LINECOLOR && property != kTextProperties && property != kFont)
        return false;
    return CAnnotationManipulator::IsTextAnnotation(object) || CAnnotationManipulator::IsTableAnnotation(object);
}

bool PropertyChangeRequiresCloning(IAnnotation4Base* object, CAtlArray<CAnnProp*>& values)
{
    for (size_t i = 0; i < values.GetCount(); ++i)
        if (values[i] != nullptr && PropertyChangeRequiresCloning(object, values[i]->m_propertyID))
            return true;
    return false;
}

HRESULT CNotePageController::PutAnnotationProperty(ANNOTATION_ID id, const CAnnProp& value,
                                                   ANNOTATION_ID* replacement, const POINTER_ID& pointer)
{
    std::unique_ptr<CAnnProp> copy(value.Clone());
    CAtlArray<CAnnProp*> values;
    values.Add(copy.get());
    return PutAnnotationProperties(id, values, replacement, pointer);
}

HRESULT CNotePageController::PutAnnotationProperties(ANNOTATION_ID id, CAtlArray<CAnnProp*>& values,
                                                     ANNOTATION_ID* replacement, const POINTER_ID& pointer)
{
    if (replacement != nullptr)
        *replacement = -1;
    return PutAnnotationPropertiesInternal(nullptr, id, values, replacement, -1, pointer);
}

HRESULT CNotePageController::PutAnnotationPropertyInTable(IAnnotation4Table* table, ANNOTATION_ID id,
                                                          const CAnnProp& value, ANNOTATION_ID* replacement,
                                                          const POINTER_ID& pointer)
{
    std::unique_ptr<CAnnProp> copy(value.Clone());
    CAtlArray<CAnnProp*> values;
    values.Add(copy.get());
    return PutAnnotationPropertiesInTable(table, id, values, replacement, pointer);
}

HRESULT CNotePageController::PutAnnotationPropertiesInTable(IAnnotation4Table* table, ANNOTATION_ID id,
                                                            CAtlArray<CAnnProp*>& values, ANNOTATION_ID* replacement,
                                                            const POINTER_ID& pointer)
{
    if (replacement != nullptr)
        *replacement = -1;
    return PutAnnotationPropertiesInternal(table, id, values, replacement, -1, pointer);
}

HRESULT CNotePageController::PutAnnotationPropertiesInternal(IAnnotation4Table* table, ANNOTATION_ID id,
                                                             CAtlArray<CAnnProp*>& values, ANNOTATION_ID* replacement,
                                                             ANNOTATION_ID parentId, const POINTER_ID& pointer)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return E_INVALIDARG;
    // A size of type or a width can make the object larger.
    m_pModel->NoteGeometryChanged(id);

    CComPtr<IAnnotation4List> children = ListOf(object);
    if (children != nullptr) {
        FireRefresh(object->get_RedrawRect(true, 1.0f));
        if (parentId == -1)
            for (size_t i = 0; i < values.GetCount(); ++i)
                if (IsObjectLevel(values[i]->m_propertyID))
                    ChangePropertyIfNeeded(object, values[i], pointer);
        for (unsigned i = 0; i < children->GetCount(); ++i) {
            CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
            if (child != nullptr)
                PutAnnotationPropertiesInternal(table, IdOf(child), values, nullptr, id, pointer);
        }
        children->RecalculateBoundingRect(true);
        FireRefresh(object->get_RedrawRect(true, 1.0f));
        return S_OK;
    }

    if (PropertyChangeRequiresCloning(object, values)) {
        CComPtr<IAnnotation4Base> clone = CloneAnnotationAndApplyNonReversableProperties(object, values);
        if (clone == nullptr)
            return S_OK;
        // Asked before the clone takes the object's identity or place: a
        // refusal leaves the object as it was.
        const HRESULT room = m_pModel->CheckReplacement(
            object, clone, table != nullptr ? Query<IAnnotation4Base>(table, UUID_IAnnotation4Base) : nullptr);
        if (FAILED(room))
            return room;
        ANNOTATION_ID newId = AddToMasterList(clone, true);
        // A text keeps its id and identity across the change: the clone
        // takes them, the old object the fresh ones.
        if (CAnnotationManipulator::IsTextAnnotation(clone)) {
            m_pModel->SwapAnnotations(object, clone);
            newId = IdOf(clone);
        }
        const ANNOTATION_ID objectId = IdOf(object);
        if (table != nullptr) {
            const HRESULT replaced = ReplaceInTable(table, objectId, newId, pointer);
            if (FAILED(replaced))
                return replaced;
            if (replacement != nullptr)
                *replacement = newId;
            return S_OK;
        }
        CComPtr<IAnnotation4Base> parent = object->GetAnnotationParent();
        CComPtr<IAnnotation4Parent> parentList = Query<IAnnotation4Parent>(parent, UUID_IAnnotation4Parent);
        CComPtr<IAnnotation4Graph2D> graph = Query<IAnnotation4Graph2D>(parent, UUID_IAnnotation4Graph2D);
        if (parentList != nullptr && graph != nullptr) {
            const int labelType = graph->GetLabelType(object);
            if (labelType == -1) {
                parentList->RemoveAnnotation(object);
                parentList->InsertAnnotation(clone, -1);
            } else {
                graph->SetLabel(clone, LabelType_t(labelType));
            }
        }
        const HRESULT replaced = ReplaceAnnotation(objectId, newId, parentId, true, pointer);
        if (FAILED(replaced))
            return replaced;
        if (replacement != nullptr)
            *replacement = newId;
        return S_OK;
    }

    for (size_t i = 0; i < values.GetCount(); ++i) {
        if (parentId != -1 && IsObjectLevel(values[i]->m_propertyID))
            continue;
        ChangePropertyIfNeeded(object, values[i], pointer);
    }
    return S_OK;
}

void CNotePageController::ChangePropertyIfNeeded(IAnnotation4Base* object, CAnnProp* value, const POINTER_ID& pointer)
{
    if (value == nullptr || object == nullptr)
        return;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    std::unique_ptr<CAnnProp> old, now;
    if ((type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE) && IsTableFormatProperty(value->m_propertyID)) {
        old.reset(new CTableBasicProperties());
        now.reset(new CTableBasicProperties());
    } else {
        old.reset(value->Clone());
        now.reset(value->Clone());
    }
    if (SUCCEEDED(object->GetProperty(old.get())) && old->IsEqual(*value))
        return;
    if (value->m_propertyID == kFill && !m_pDocument->GetThemeDesignMode()) {
        CBrushProperties* fill = PropAs<CBrushProperties>(value);
        if (fill != nullptr && fill->m_value.m_nID == -1)
            fill->m_value.ResetID();
    }
    m_bDirty = true;
    const CRect before = object->get_RedrawRect(false, 1.0f);
    FireRefresh(kWholePage);
    FireRefresh(before);
    if (SUCCEEDED(object->PutProperty(*value))) {
        // An object of this page told it of the put itself.
        if (object->GetChangeListener() != static_cast<IAnnotationChangeListener*>(m_pModel.get()))
            m_pModel->NotePropertyChanged(IdOf(object));
        FireRefresh(kWholePage);
        if (SUCCEEDED(object->GetProperty(now.get())))
            m_pDocument->GetNotifier()->PropertyChanged(GetUniquePageID(), IdOf(object), old.get(), now.get(),
                                                        pointer);
    }
    FireRefresh(object->get_RedrawRect(false, 1.0f));
    m_pDocument->GetNotifier()->PageRectInvalidated(GetUniquePageID(), nullptr);
}

// The old object's display properties are carried over before the values
// go on, so that a requested change of one of them is not overwritten.
CComPtr<IAnnotation4Base> CNotePageController::CloneAnnotationAndApplyNonReversableProperties(
    CComPtr<IAnnotation4Base> object, CAtlArray<CAnnProp*>& values)
{
    CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(object, m_pDocument->GetTempFileManager());
    if (clone == nullptr)
        return clone;
    CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
    CComPtr<IAnnotation4Table> clonedTable = Query<IAnnotation4Table>(clone, UUID_IAnnotation4Table);
    if (table != nullptr && clonedTable != nullptr) {
        CAtlArray<int> cells;
        table->GetAllSelectCellsIndex(cells);
        clonedTable->SelectCells(cells);
    }
    PreserveAnnotationPropertiesAfterReplacement(object, clone);
    for (size_t i = 0; i < values.GetCount(); ++i)
        clone->PutProperty(*values[i]);
    return clone;
}

bool CNotePageController::FindAnnotationsWithProperty(const CAnnProp& property, CAtlArray<ANNOTATION_ID>& ids)
{
    if (m_pModel) {
        std::unique_ptr<CAnnProp> read(property.Clone());
        CAtlArray<CComPtr<IAnnotation4Base>> objects;
        m_pModel->GetAllAnnotations(objects);
        for (size_t i = 0; i < objects.GetCount(); ++i)
            if (objects[i] != nullptr && objects[i]->GetProperty(read.get()) == S_OK && read->IsEqual(property))
                ids.Add(IdOf(objects[i]));
    }
    return !ids.IsEmpty();
}

void CNotePageController::ToggleDisplay(CAtlArray<ANNOTATION_ID>& ids, void (IAnnotation4Base::*toggle)())
{
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();
        if (object == nullptr)
            continue;
        RedrawAnnotation(ids[i]);
        (object.p->*toggle)();
        RedrawAnnotation(ids[i]);
    }
}

void CNotePageController::ToggleInteriorAngleDisplay(CAtlArray<ANNOTATION_ID>& ids)
{
    ToggleDisplay(ids, &IAnnotation4Base::ToggleInteriorAngleDisplay);
}

void CNotePageController::ToggleSideLengthsDisplay(CAtlArray<ANNOTATION_ID>& ids)
{
    ToggleDisplay(ids, &IAnnotation4Base::ToggleSideLengthsDisplay);
}

void CNotePageController::ToggleVertexDisplay(CAtlArray<ANNOTATION_ID>& ids)
{
    ToggleDisplay(ids, &IAnnotation4Base::ToggleVertexDisplay);
}

void CNotePageController::ToggleVertexPointDisplay(CAtlArray<ANNOTATION_ID>& ids)
{
    ToggleDisplay(ids, &IAnnotation4Base::ToggleVertexPointDisplay);
}

// A shape that delivers no parts stays on the page: taking it away would
// lose it.
void CNotePageController::DivideShape(CAtlArray<ANNOTATION_ID>& ids, unsigned count)
{
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        const ANNOTATION_ID id = ids[i];
        CComPtr<IAnnotation4Base> shape = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
        if (shape == nullptr || !shape->IsShapeDivisionAllowed())
            continue;
        CUndoRedoManager* undo = m_pDocument->GetUndoRedoManager();
        const int command = undo != nullptr ? undo->StartCommand(kUndoDivideShape, POINTER_ID(-1), 0, CAtlString())
                                            : 0;
        CAtlArray<CComPtr<IAnnotation4Base>> parts;
        shape->DivideShape(count, parts);
        // The parts take the shape's place only as a whole.
        std::vector<CNotePageModel::CForegroundEntry> on;
        for (size_t p = 0; p < parts.GetCount(); ++p)
            on.push_back({AddToMasterList(parts[p], true), CNotePageModel::kAtToolBoundary});
        CAtlArray<ANNOTATION_ID> off;
        off.Add(id);
        bool taken = !parts.IsEmpty() && SUCCEEDED(m_pModel->CheckExchange(off, on));
        size_t placed = 0;
        while (taken && placed < on.size()) {
            if (FAILED(AddToForeground(on[placed].id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)))) {
                taken = false;
                break;
            }
            RedrawAnnotation(on[placed].id);
            ++placed;
        }
        // A part refused after all: the shape stays whole, its parts go.
        for (size_t p = 0; !taken && p < placed; ++p)
            RemoveFromForeground(on[p].id, POINTER_ID(-1));
        if (taken) {
            GetAllUsersPageSelection()->RemoveSelection(id, SELECTION_ID(-1));
            RemoveFromForeground(id, POINTER_ID(-1));
            RedrawAnnotation(id);
        }
        if (undo != nullptr)
            undo->FinishCommand(command, POINTER_ID(-1));
    }
}

void CNotePageController::SetDisplayLabel(IAnnotation4Base* choice, const CAtlString& text)
{
    m_bDirty = true;
    if (choice == nullptr)
        return;
    if (choice->GetAnnotationType() == ANNOTATION_JUNIORQUESTIONCHOICE) {
        choice->PutProperty(CStringProp(kDisplayLabel, text));
        CComPtr<IAnnotation4List> parts = ListOf(choice);
        CComPtr<IAnnotation4Base> child = parts != nullptr ? parts->GetSubAnnotationByIndex(2) : nullptr;
        if (child != nullptr)
            AddToMasterList(child, true);
        return;
    }
    CComPtr<IAnnotation4List> parts;
    if (CAnnotationManipulator::IsTableAnnotation(choice))
        CAnnotationManipulator::GetSubAnnotationInTable(choice, parts);
    else
        parts = ListOf(choice);
    if (parts == nullptr || parts->GetCount() < 2)
        return;
    CComPtr<IAnnotation4Base> oldLabel = parts->GetSubAnnotationByIndex(0);
    CComPtr<IAnnotation4Base> content = parts->GetSubAnnotationByIndex(1);
    if (oldLabel == nullptr || content == nullptr)
        return;
    CFontInfoProp font(kFont);
    oldLabel->GetProperty(&font);
    CComPtr<IAnnotation4Base> label = CTextHelper::CreateTextAnnotation(text, &font.m_value, nullptr, 800, 600, false);
    if (label == nullptr)
        return;
    const int width = static_cast<int>(label->get_RedrawRectF(true).Width);
    const RectF oldRect = RawPosition(oldLabel);
    const RectF newRect = RawPosition(label);
    // An empty text has no height to scale by: it keeps its own size.
    const float scale = newRect.Height != 0 ? oldRect.Height / newRect.Height : 1.0f;
    label->put_RawPosition(oldRect.X, oldRect.Y, oldRect.X + newRect.Width * scale, oldRect.Y + oldRect.Height, true);
    const ANNOTATION_ID labelId = AddToMasterList(label, true);
    // A page kept as stored refuses the new label, and the choice keeps its own.
    if (FAILED(ReplaceAnnotation(IdOf(oldLabel), labelId, IdOf(choice), true, POINTER_ID(-1))))
        return;
    const RectF c = RawPosition(content);
    const float offset = width * scale;
    if (LaysOutLeftToRight(choice)) {
        content->put_RawPosition(oldRect.X + offset, c.Y, oldRect.X + offset + c.Width, c.Y + c.Height, true);
    } else {
        content->put_RawPosition(oldRect.X - offset - c.Width, c.Y, oldRect.X - offset, c.Y + c.Height, true);
        label->PutProperty(CBoolProp(kLeftToRight, false));
    }
    parts->RecalculateBoundingRect(true);
}
