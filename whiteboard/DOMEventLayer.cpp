/*
 * Watches contacts on their way down the layer chain and turns a press and release on a
 * click-triggered object into a notifier event. OnMultiPointContact sends each contact to the
 * handler for its state: a press on a clickable object opens a pending record for its pointer,
 * moves are measured against that record, and the release closes it. A non-negative result removes
 * the contact from the list, and what is left goes to the next layer. Selections to be undone are
 * gathered in a local list and removed after the next layer has run.
 */
#include "DOMEventLayer.h"

#include <cmath>

#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

// As a failure code it tells the loop in OnMultiPointContact that the contact was not consumed and
// must travel on.
const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
// Motion below this, in x and in y, is jitter of a click.
const float kClickTravel = 10.0f;
// Body, link, sound, Flash area, learning-object and disguise buttons.
const unsigned long long kClickMask = 0x584ULL | (0x10ULL << 32);
// Any of the lock levels.
const LONG kAnyLock = 62;

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (object)
        object->GetProperty(&id);
    return static_cast<ANNOTATION_ID>(id.m_value);
}

bool HasOnClickScript(IAnnotation4Base* object)
{
    CStringProp script(PROPID_ONCLICK);
    return SUCCEEDED(object->GetProperty(&script)) && !script.m_value.IsEmpty();
}

bool ReadsLong(IAnnotation4Base* object, PROPERTYID property, LONG wanted)
{
    CLongProp value(property);
    return SUCCEEDED(object->GetProperty(&value)) && value.m_value == wanted;
}

// An animation that starts "When the object is clicked" or repeats "Until
// the object is clicked".
bool IsClickTriggered(IAnnotation4Base* object)
{
    return object && (ReadsLong(object, PROPID_ANIMATIONOCCURS, 0) || ReadsLong(object, PROPID_ANIMATIONREPEATS, -2));
}

} // namespace

CDOMEventLayer::CDOMEventLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                               boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CDomEventLayer", host, next), m_documentUIState(uiState)
{
}

CDOMEventLayer::~CDOMEventLayer()
{
    m_lastClicked.Release();
    m_clicked.clear();
    m_pending.clear();
}

CComPtr<IAnnotation4Base> CDOMEventLayer::ObjectAt(Contact const& contact) const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model)
        return CComPtr<IAnnotation4Base>();
    HITTEST hit;
    return model->GetForegroundAnnotationByPoint(PointF(contact.x, contact.y), m_host->GetRawZoom(), kClickMask,
                                                 &hit, nullptr);
}

void CDOMEventLayer::CreatePerPointerInfo(Contact const& contact, ANNOTATION_ID id)
{
    PerPointerInfo& info = m_pending[contact.pointerId];
    info.contact = contact;
    info.id = id;
}

HRESULT CDOMEventLayer::OnMultiPointContact(const Context& context, ContactList& contacts)
{
    boost::shared_ptr<INotePageSelection> everyone = m_host ? m_host->GetAllUsersSelPtr() : nullptr;
    // This runs one event late, since m_lastClicked is set before the lower layers handle the
    // release and may select the object.
    if (m_lastClicked) {
        // A locked object that a click selected does not stay selected.
        if (everyone && CAnnotationManipulator::IsLockedAnnotation(m_lastClicked, kAnyLock))
            everyone->RemoveSelection(IdOf(m_lastClicked), SELECTION_ID(-1));
        m_lastClicked.Release();
    }
    DeselectList deselect;
    const int count = contacts.GetCount();
    if (count == 0)
        return kNotImplemented;
    // The bound is the count on entry. After a deletion the slots past the new end read as
    // BAD_CONTACT, whose hover state takes the default case and just advances i.
    for (int i = 0; i < count;) {
        const Contact contact = contacts.GetAt(i);
        HRESULT result = kNotImplemented;
        switch (contact.state) {
        case WhiteboardPage::ContactDown:
            result = OnSingleContactDown(context, contact, deselect);
            break;
        case WhiteboardPage::ContactMove:
            result = OnSingleContactMove(context, contact, deselect);
            break;
        case WhiteboardPage::ContactUp:
            result = OnSingleContactUp(context, contact, deselect);
            break;
        default:
            break;
        }
        // A swallowed move leaves; the contact moved into its slot is next.
        if (result >= 0)
            contacts.Delete(i);
        else
            ++i;
    }
    HRESULT answer = S_OK;
    if (contacts.GetCount() > 0 && m_nextLayer)
        answer = m_nextLayer->OnMultiPointContact(context, contacts);
    if (everyone) {
        for (const auto& entry : deselect)
            everyone->RemoveSelection(entry.second, SELECTION_ID(-1));
    }
    return answer;
}

HRESULT CDOMEventLayer::OnSingleContactDown(const Context&, Contact const& contact, DeselectList&)
{
    CComPtr<IAnnotation4Base> object = ObjectAt(contact);
    const ANNOTATION_ID id = IdOf(object);
    // A press anywhere else forgets which objects were clicked, so the next click on one of them
    // counts as a first click again.
    if (object && (HasOnClickScript(object) || IsClickTriggered(object)))
        CreatePerPointerInfo(contact, id);
    else
        m_clicked.clear();
    return kNotImplemented;
}

HRESULT CDOMEventLayer::OnSingleContactMove(const Context& context, Contact const& contact, DeselectList&)
{
    auto found = m_pending.find(contact.pointerId);
    if (found == m_pending.end())
        return kNotImplemented;
    PerPointerInfo& info = found->second;
    // Only the state is overwritten; x and y stay those of the press, so travel is measured from
    // there. After a press at (100, 100), a move to (109, 109) is swallowed and one to (110, 100)
    // ends the click.
    info.contact.state = contact.state;
    if (std::fabs(contact.x - info.contact.x) < kClickTravel && std::fabs(contact.y - info.contact.y) < kClickTravel)
        return S_OK;
    // The click is off: the layers below see the press where it was, then
    // this move.
    ContactList replay;
    // The lower layers already had the press itself, so the stored contact reaches them as a move
    // at the press position.
    replay.Add(info.contact);
    // Copied first because erasing the record ends the life of info.
    const ANNOTATION_ID id = info.id;
    m_pending.erase(found);
    m_clicked.erase(id);
    if (m_nextLayer)
        m_nextLayer->OnMultiPointContact(context, replay);
    return kNotImplemented;
}

HRESULT CDOMEventLayer::OnSingleContactUp(const Context&, Contact const& contact, DeselectList& deselect)
{
    auto found = m_pending.find(contact.pointerId);
    if (found == m_pending.end())
        return kNotImplemented;
    const ANNOTATION_ID id = found->second.id;
    m_pending.erase(found);

    CComPtr<IAnnotation4Base> object = ObjectAt(contact);
    boost::shared_ptr<INotePageSelection> everyone = m_host ? m_host->GetAllUsersSelPtr() : nullptr;
    const bool nothingSelected = !everyone || everyone->GetCount() == 0;
    // The object under the release decides, and it must be selected already unless nothing is. A
    // missing selection makes nothingSelected true, so everyone is not dereferenced when null.
    const bool counts = object && IsClickTriggered(object) &&
                        (nothingSelected || everyone->IsSelected(IdOf(object)));
    if (counts) {
        boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
        boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
        if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
            notifier->AnnotationClicked(model ? model->GetUniquePageID() : PAGE_ID(), id);
        m_lastClicked = object;
    }
    // The first click on an unselected object records it and queues its deselection; a further
    // click that counts finds the id here and leaves the selection alone.
    if (m_clicked.count(id) != 0) {
        if (!counts)
            m_clicked.erase(id);
    } else if (counts && !(everyone && everyone->IsSelected(id))) {
        m_clicked.insert(id);
        deselect[contact.pointerId] = id;
    }
    return kNotImplemented;
}
