// Contacts handed into objects that take pointer input themselves (Flash
// movies, measuring tools, the document camera, web pages), and what the
// layer keeps to finish and undo the interaction the object chose.
#include "SelectedAnnotationLayer.h"

#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "IDocumentUIState.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"

using WhiteboardPage::Contact;

namespace {

// These values match the hit test's codes, because both write them into m_hitTestByPointer.
const unsigned long long kNothing = 0x1;
const unsigned long long kInteractive = 0x200;
const unsigned long long kFlash = 0x400;

// The interactive objects' own settings.
const PROPERTYID kSetting116 = 116;
// Nonzero means metric, as RecordFlippedProperty passes it on to the document.
const PROPERTYID kMetricUnits = 117;
const PROPERTYID kSetting141 = 141;
const PROPERTYID kSetting142 = 142;
const PROPERTYID kSetting143 = 143;

const tagUNDOREDOTYPE kUndoWriting = tagUNDOREDOTYPE(19);
const tagUNDOREDOTYPE kUndoUnits = tagUNDOREDOTYPE(105);
const tagUNDOREDOTYPE kUndoSetting143 = tagUNDOREDOTYPE(106);
// The index the page model reads as "on top of every object".
const unsigned kOnTop = 0xFFFFFFFFu;

CComPtr<IAnnotation4ActiveContent> ActiveContentOf(IAnnotation4Base* object)
{
    return PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
}

} // namespace

// Selects the object for this pointer and offers it the contact. S_FALSE means there is no host or
// no selection to put it in. S_OK comes back even if the object declines the press, so the caller
// does not pass the contact on.
HRESULT CSelectedAnnotationLayer::PassToInteractiveAnnotation(const Context& context, Contact const& contact,
                                                              CURSORACTION& cursor, CComPtr<IAnnotation4Base> object)
{
    if (!m_host)
        return S_FALSE;
    const POINTER_ID p = contact.pointerId;
    const PointF point(contact.x, contact.y);
    const float zoom = m_host->GetRawZoom();
    CNotePageController* controller = Editing();
    if (controller)
        controller->DeselectNonMarqueeingOrManipulatedSets(controller->GetInputId(p));
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    if (boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(p)) {
        if (object)
            selection->AddSelection(object, -1);
    }
    // Fetched again after the object was added; without a selection for the pointer the
    // interaction has nothing to work on.
    if (!m_host->GetSelPtr(p))
        return S_FALSE;
    m_selectionIdByPointer[p] = controller ? controller->FindSelectionSetID(id) : SELECTION_ID(-1);

    if (CComPtr<IFlashAnnotation> movie = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation)) {
        // One movie takes input at a time; contacts on others do nothing.
        if (!m_flashInputTarget) {
            m_flashInputContact = contact;
            m_flashInputTarget = movie;
            m_hitTestByPointer.SetAt(p, kFlash);
            movie->OnActivate(true, point, zoom);
            // These calls, without a context, leave the interaction type alone. The longer
            // OnLButtonDown below lets the object choose it.
            if (CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(object)) {
                active->OnMouseMove(0, point, zoom);
                active->OnLButtonDown(contact.flags, point, zoom);
            }
            // The cast drops the fraction: 12.7 becomes 12 and -12.7 becomes -12.
            m_flashDownPoint.x = static_cast<LONG>(point.X);
            m_flashDownPoint.y = static_cast<LONG>(point.Y);
        }
        return S_OK;
    }
    if (CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(object)) {
        // Starts from the type the pointer already has, which the object may replace. It is stored
        // even if the press is declined, whereas the variant for selected objects stores it only
        // on success.
        tagINTERACTION_TYPE type = GetInteractionType(p);
        const HRESULT taken = active->OnLButtonDown(context, point, contact.flags, zoom, cursor, type);
        m_interactionTypeByPointer.SetAt(p, type);
        if (taken == S_OK) {
            if (controller)
                controller->SetAnnotationIsBeingManipulated(p, object);
            m_hitTestByPointer.SetAt(p, kInteractive);
            m_manipulationStartPoint = point;
            RecordInteraction(context, p, object, type, nullptr, false);
        }
    }
    return S_OK;
}

// For an object that is already selected, so the selection is not changed. The ids of the hit set
// go along, because a rotation has to record every member.
void CSelectedAnnotationLayer::PassToSelectedInteractiveAnnotation(const Context& context, Contact const& contact,
                                                                   CComPtr<IAnnotation4Base> object,
                                                                   CAtlArray<ANNOTATION_ID>& ids)
{
    const POINTER_ID p = contact.pointerId;
    const PointF point(contact.x, contact.y);
    CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(object);
    tagINTERACTION_TYPE type = GetInteractionType(p);
    CURSORACTION cursor = 0;
    if (!active || active->OnLButtonDown(context, point, contact.flags, m_host->GetRawZoom(), cursor, type) != S_OK) {
        // The object declined, so the stored kInteractive is withdrawn and later events of this
        // pointer do not treat it as an interaction.
        m_hitTestByPointer.SetAt(p, kNothing);
        return;
    }
    m_interactionTypeByPointer.SetAt(p, type);
    if (CNotePageController* controller = Editing())
        controller->SetAnnotationIsBeingManipulated(p, object);
    RecordInteraction(context, p, object, type, &ids, true);
    // The two toggles are finished on contact down and need no starting point; the other types may
    // be measured from it.
    if (type != INTERACTION_TYPE_TOGGLE_143 && type != INTERACTION_TYPE_TOGGLE_UNITS)
        m_manipulationStartPoint = point;
}

// Saves the state from before the interaction, according to the type the object chose.
// selectedVariant is true with hitIds from the selected path, and false with null ids when the
// object was only just selected.
void CSelectedAnnotationLayer::RecordInteraction(const Context& context, POINTER_ID pointer, IAnnotation4Base* object,
                                                 tagINTERACTION_TYPE type, CAtlArray<ANNOTATION_ID> const* hitIds,
                                                 bool selectedVariant)
{
    switch (type) {
    case INTERACTION_TYPE_ROTATE: {
        m_startRotationByPointer.SetAt(pointer, object->get_Rotation());
        boost::shared_ptr<CAtlArray<float>> rotations(new CAtlArray<float>());
        std::vector<ANNOTATION_ID> recorded;
        // Members come from the hit ids or from the pointer's selection. Either way an angle and
        // its id are added together, so equal indexes mean the same object. No positions are
        // recorded, unlike in StartRotation.
        if (selectedVariant) {
            boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
            for (size_t i = 0; model && hitIds && i < hitIds->GetCount(); ++i)
                if (CComPtr<IAnnotation4Base> member = model->FindInMasterList((*hitIds)[i])) {
                    rotations->Add(member->get_Rotation());
                    recorded.push_back((*hitIds)[i]);
                }
        } else if (boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(pointer)) {
            for (unsigned i = 0; i < selection->GetCount(); ++i)
                if (CComPtr<IAnnotation4Base> member = selection->GetAt(i)) {
                    rotations->Add(member->get_Rotation());
                    recorded.push_back(PageObjects::IdOf(member));
                }
        }
        m_selectionRotationsByPointer.SetAt(pointer, rotations);
        RecordRotationIds(pointer, recorded);
        break;
    }
    case INTERACTION_TYPE_RESIZE: {
        RectF bounds;
        object->get_RawPosition(&bounds);
        m_startBoundsByPointer.SetAt(pointer, bounds);
        break;
    }
    case INTERACTION_TYPE_MOVE:
        // Kept by annotation id and not by pointer, and only for an object that was not selected
        // before.
        if (!selectedVariant) {
            RectF bounds;
            object->get_RawPosition(&bounds);
            m_startBoundsByAnnotation.SetAt(PageObjects::IdOf(object), bounds);
        }
        break;
    case INTERACTION_TYPE_SETTINGS: {
        CLongProp first(kSetting142);
        CLongProp second(kSetting143);
        object->GetProperty(&first);
        object->GetProperty(&second);
        // Erased first because emplace does not overwrite: a value left from an earlier
        // interaction would otherwise stay.
        m_savedPropertyByPointer.erase(pointer);
        m_savedPropertyByPointer.emplace(pointer, first);
        m_savedSecondPropertyByPointer.erase(pointer);
        m_savedSecondPropertyByPointer.emplace(pointer, second);
        break;
    }
    case INTERACTION_TYPE_TOGGLE_143:
        RecordFlippedProperty(pointer, object, kSetting143, false);
        break;
    case INTERACTION_TYPE_TOGGLE_UNITS:
        // Only the unselected path also changes the document's unit setting.
        RecordFlippedProperty(pointer, object, kMetricUnits, !selectedVariant);
        break;
    case INTERACTION_TYPE_SETTING_141:
    case INTERACTION_TYPE_SETTING_116: {
        CLongProp saved(type == INTERACTION_TYPE_SETTING_141 ? kSetting141 : kSetting116);
        object->GetProperty(&saved);
        m_savedPropertyByPointer.erase(pointer);
        m_savedPropertyByPointer.emplace(pointer, saved);
        break;
    }
    case INTERACTION_TYPE_NEW_OBJECT:
        InjectNewAnnotation(context, object, selectedVariant);
        break;
    default:
        break;
    }
}

// Called after the object has already flipped the property itself. If the property cannot be read,
// nothing is saved or changed.
void CSelectedAnnotationLayer::RecordFlippedProperty(POINTER_ID pointer, IAnnotation4Base* object,
                                                     PROPERTYID property, bool setDocumentMetric)
{
    CLongProp flipped(property);
    if (FAILED(object->GetProperty(&flipped)))
        return;
    // If the object now reads 1, the old value was 0. The object is set back to 0, and the
    // controller then puts 1 again inside the command. Any nonzero value counts as 1 when the old
    // one is worked out.
    const LONG now = flipped.m_value;
    // Put the old value back quietly, so that the controller sees the change
    // and records it in one undo step.
    CLongProp old(property, now == 0 ? 1 : 0);
    m_savedSecondPropertyByPointer.erase(pointer);
    m_savedSecondPropertyByPointer.emplace(pointer, old);
    object->PutProperty(old);
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    {
        // The braces end the command before the document's unit setting is touched, so that
        // setting stays outside it.
        CAutoUndoCommand command(document.get(), property == kSetting143 ? kUndoSetting143 : kUndoUnits, pointer, 0);
        if (boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController())
            controller->PutAnnotationProperty(PageObjects::IdOf(object), flipped, nullptr, pointer);
    }
    if (property == kMetricUnits && setDocumentMetric && m_documentUIState)
        m_documentUIState->SetMetric(now != 0);
}

// Puts an object supplied by the interactive one on the page, above all others. Nothing happens if
// none is supplied.
void CSelectedAnnotationLayer::InjectNewAnnotation(const Context& context, IAnnotation4Base* object,
                                                   bool selectedVariant)
{
    CComPtr<IAnnotation4Base> made = object->GetInjectionAnnotation(context);
    boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController();
    if (!made || !controller)
        return;
    // Has to come before the object enters the master list, which returns the id used from then
    // on.
    if (!selectedVariant)
        made->GenerateGUID();
    // The object must be in the master list first, since AddToForeground is given only its id.
    // This step lies outside the undo command.
    const ANNOTATION_ID id = controller->AddToMasterList(made, true);
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    {
        CAutoUndoCommand command(document.get(), kUndoWriting, POINTER_ID(-1), 0);
        // What the page refuses (told) was never made.
        if (FAILED(controller->AddToForeground(id, kOnTop, nullptr, POINTER_ID(-1))))
            return;
    }
    if (selectedVariant) {
        // Reached only after the page has accepted the object, because a refusal returns above.
        if (CFoliosetNotifier* notifier = Notifier())
            notifier->UserAnnotationCreated(PageId(), id);
    }
}
