// The commands of menus, toolbars and scripts on the selected objects. Each
// collects the selected ids and hands the change to the page controller,
// whose events make the undo records; the caller brackets the command in an
// undo command. Afterwards the selection is put right.
#include "NotePageSelection.h"

#include <memory>

#include <QString>

#include "BrushProperties.h"
#include "FoliosetNotifier.h"
#include "IAnnotation3D.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserHost.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "ITempFileManager.h"
#include "IToolManager.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "OrvelFeatureEnabler.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"
#include "applauncher.h"

using PageObjects::IdOf;
using PageObjects::Query;

namespace {

const float kCloneOffset = 30.0f;
const tagRECT kWholePage = {0, 0, 800, 6000};
const ANNOTATION_TYPE kCompass = ANNOTATION_TYPE(34);
const PROPERTYID kBrushProperty = 81;
const int kMoveLock = 2;
const int kGroupLock = 16;

void OpenWithDesktop(const CAtlString& address)
{
    CAppLauncher::OpenDefaultBrowser(address);
}

CNotePageSelection::BrowserOpener g_browserOpener = &OpenWithDesktop;

// Only web addresses go to the desktop browser: a page could otherwise
// make it open a local file or another program's scheme.
bool IsWebAddress(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

CAtlString ToAtl(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

// Reads a copy of value from the object; value takes it on success.
bool ReadInto(IAnnotation4Base* object, CAnnProp* value)
{
    if (object == nullptr)
        return false;
    std::unique_ptr<CAnnProp> copy(value->Clone());
    if (FAILED(object->GetProperty(copy.get())))
        return false;
    value->CopyFrom(*copy);
    return true;
}

}  // namespace

void CNotePageSelection::SetBrowserOpener(BrowserOpener opener)
{
    g_browserOpener = opener != nullptr ? opener : &OpenWithDesktop;
}

void CNotePageSelection::CopySelectedIds(CAtlArray<ANNOTATION_ID>& ids)
{
    Guard guard(m_list->lock);
    GetSelection(ids);
}

HRESULT CNotePageSelection::DoClone(const boost::shared_ptr<ITempFileManager>& files)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController == nullptr || !m_pageModel)
        return S_OK;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = m_pageModel->GetUniquePageID();
    CAnnotationArray originals, copies;
    for (unsigned i = 0; i < GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object == nullptr)
            continue;
        // The parent's copy brings a selected member along.
        if (object->HasAnnotationParent() && IsSelected(IdOf(object->GetAnnotationParent())))
            continue;
        float left = 0, top = 0, right = 0, bottom = 0;
        object->get_RawPosition(&left, &top, &right, &bottom);
        object->put_RawPosition(left + kCloneOffset, top + kCloneOffset, right + kCloneOffset,
                                bottom + kCloneOffset, true);
        CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(object, files.get());
        object->put_RawPosition(left, top, right, bottom, true);
        if (copy == nullptr)
            continue;
        if (copy->GetAnnotationType() == kCompass && pGlobalToolManager) {
            CColorProp colour(PROPID_LINECOLOR, ULONG(-2));
            if (SUCCEEDED(pGlobalToolManager->GetToolProperty(&colour, TOOL(1))))
                copy->PutProperty(colour);
        }
        originals.Add(object);
        copies.Add(copy);
    }
    // The copies come on as one change: all of them, or none when the page
    // has no room for them all.
    CAtlArray<ANNOTATION_ID> newIds;
    std::vector<CNotePageModel::CForegroundEntry> on;
    for (size_t i = 0; i < copies.GetCount(); ++i) {
        newIds.Add(m_pController->AddToMasterList(copies[i], true));
        on.push_back({newIds[i], CNotePageModel::kAtToolBoundary});
    }
    const HRESULT room = m_pageModel->CheckExchange(CAtlArray<ANNOTATION_ID>(), on);
    if (FAILED(room))
        return room;
    for (size_t i = 0; i < copies.GetCount(); ++i) {
        const HRESULT added =
            m_pController->AddToForeground(newIds[i], CNotePageModel::kAtToolBoundary, nullptr, m_pointerId);
        if (FAILED(added))
            return added;
        notifier->UserAnnotationCreated(page, newIds[i]);
        const boost::shared_ptr<IDocumentUIState> state = m_pDocument->GetDocUIState();
        notifier->AnnotationCloned(m_pDocument->GetFileName().GetFilePathString(),
                                   state ? CAtlString(state->GetCurrentPage()) : CAtlString(),
                                   PageObjects::StringOf(originals[i], PROPID_GUID),
                                   PageObjects::StringOf(copies[i], PROPID_GUID));
        if (boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf())
            rdf->resetTempGraph();
    }
    CAnnotationManipulator::FixUpConnections(copies);
    UnselectAll(true);
    AddSelection(newIds, -1, false);
    return S_OK;
}

HRESULT CNotePageSelection::DoDelete()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController == nullptr || !m_pageModel)
        return S_OK;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = m_pageModel->GetUniquePageID();
    CAtlArray<ANNOTATION_ID> removed;
    HandleConnectedAnnotations(removed);
    const bool browsers = COrvelFeatureEnabler::Instance()->IsEnabled(L"browser");
    for (unsigned i = 0; i < GetCount();) {
        const ANNOTATION_ID id = GetIDAt(i);
        CComPtr<IAnnotation4Base> object = m_pageModel->FindInMasterList(id);
        if (browsers && CAnnotationManipulator::GetBrowserDelegate(object))
            CAnnotationManipulator::SetBrowserDelegate(object, boost::shared_ptr<IAnnotationBrowserDelegate>());
        if (!ConfirmDeleteIfNecessary(id)) {
            ++i;
        } else {
            if (CAnnotationManipulator::IsConnectionAnnotation(object)) {
                ++i;
            } else {
                const unsigned before = GetCount();
                m_pController->RemoveFromForeground(id, m_pointerId);
                removed.Add(id);
                // An object the removal left selected must not stop the walk.
                if (GetCount() >= before)
                    ++i;
            }
            if (boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDocument->GetXml())
                xml->deleteAnnotation(id, m_pageModel, m_pDocument);
        }
        notifier->UserAnnotationDeleted(page, id);
    }
    notifier->AnnotationsRemoved(page, removed);
    if (!IsTableSelection())
        return S_OK;
    CComPtr<IAnnotation4Table> table = m_table;
    CAtlArray<ANNOTATION_ID> inCells;
    table->GetSelectedAnnotationIDs(inCells);
    bool missed = false;
    for (size_t i = 0; i < inCells.GetCount(); ++i) {
        if (!ConfirmDeleteIfNecessary(inCells[i]))
            continue;
        // Emptying a cell takes no room; only a page kept as stored
        // refuses it (told), and the refusal is answered.
        const HRESULT emptied = m_pController->ReplaceInTable(table, inCells[i], -1, m_pointerId);
        if (FAILED(emptied))
            return emptied;
        // The page lists another object under the content's id: its cell
        // was not emptied, and the delete must not answer that it was.
        missed = missed || emptied == S_FALSE;
    }
    return missed ? E_FAIL : S_OK;
}

HRESULT CNotePageSelection::DoGroup()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (GetCount() < 2 || m_pController == nullptr)
        return E_INVALIDARG;
    CAtlArray<ANNOTATION_ID> ids, leftOut;
    CopySelectedIds(ids);
    ANNOTATION_ID group = -1;
    // A group refused leaves the selection as it was.
    const HRESULT grouped = m_pController->DoGroup(ids, leftOut, m_pointerId, group);
    if (FAILED(grouped))
        return grouped;
    UnselectAll(true);
    AddSelection(group, -1);
    for (size_t i = 0; i < leftOut.GetCount(); ++i)
        AddSelection(leftOut[i], -1);
    return S_OK;
}

HRESULT CNotePageSelection::DoUngroup()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (IsLockedSelection(kGroupLock, false))
        return S_OK;
    if (GetCount() == 0 || m_pController == nullptr)
        return E_FAIL;
    const SELECTION_ID set = m_pController->FindSelectionSetID(GetIDAt(0));
    CAtlArray<ANNOTATION_ID> groups;
    for (unsigned i = 0, count = GetCount(); i < count; ++i)
        if (Query<IAnnotation4List>(GetAt(i), UUID_IAnnotation4List) != nullptr)
            groups.Add(GetIDAt(i));
    for (size_t g = 0; g < groups.GetCount(); ++g) {
        CAtlArray<ANNOTATION_ID> members;
        if (SUCCEEDED(m_pController->UngroupForegroundAnnotation(groups[g], members, m_pointerId)))
            for (size_t m = 0; m < members.GetCount(); ++m)
                AddSelection(members[m], set);
        RemoveSelection(groups[g], -1);
    }
    EnsureTableSelection();
    return S_OK;
}

HRESULT CNotePageSelection::DoConvertToQuestionChoice()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController == nullptr)
        return S_OK;
    Guard guard(m_list->lock);
    CAtlArray<ANNOTATION_ID> ids;
    GetSelection(ids);
    const ANNOTATION_ID made = m_pController->DoConvertToQuestionChoice(ids.IsEmpty() ? ANNOTATION_ID(-1) : ids[0]);
    if (made != -1) {
        UnselectAll(true);
        AddSelection(made, -1);
    }
    return S_OK;
}

HRESULT CNotePageSelection::DoMoveToFront()
{
    CAtlArray<ANNOTATION_ID> ids;
    CopySelectedIds(ids);
    return m_pController ? m_pController->DoMoveToFront(ids) : E_FAIL;
}

HRESULT CNotePageSelection::DoMoveToBack()
{
    CAtlArray<ANNOTATION_ID> ids;
    CopySelectedIds(ids);
    return m_pController ? m_pController->DoMoveToBack(ids) : E_FAIL;
}

HRESULT CNotePageSelection::DoMoveForward()
{
    CAtlArray<ANNOTATION_ID> ids;
    CopySelectedIds(ids);
    return m_pController ? m_pController->DoMoveForward(ids, IndexOfFirstSelectionNotTopMost()) : E_FAIL;
}

HRESULT CNotePageSelection::DoMoveBackward()
{
    CAtlArray<ANNOTATION_ID> ids;
    CopySelectedIds(ids);
    return m_pController ? m_pController->DoMoveBackward(ids, IndexOfFirstSelectionNotBottomMost()) : E_FAIL;
}

// The eight alignment commands need two objects and pass the rest on.
#define SELECTION_ALIGN_COMMAND(Name)                          \
    HRESULT CNotePageSelection::Name()                         \
    {                                                          \
        if (GetCount() < 2 || m_pController == nullptr)        \
            return E_INVALIDARG;                               \
        CAtlArray<ANNOTATION_ID> ids;                          \
        CopySelectedIds(ids);                                  \
        return m_pController->Name(ids);                       \
    }

SELECTION_ALIGN_COMMAND(DoVerticalAlignLeft)
SELECTION_ALIGN_COMMAND(DoVerticalAlignRight)
SELECTION_ALIGN_COMMAND(DoVerticalAlignCenter)
SELECTION_ALIGN_COMMAND(DoHorizontalAlignTop)
SELECTION_ALIGN_COMMAND(DoHorizontalAlignCenter)
SELECTION_ALIGN_COMMAND(DoHorizontalAlignBottom)
SELECTION_ALIGN_COMMAND(DoHorizontalDistribution)
SELECTION_ALIGN_COMMAND(DoVerticalDistribution)

#undef SELECTION_ALIGN_COMMAND

HRESULT CNotePageSelection::PutBackgroundProperty(const CAnnProp& value)
{
    if (value.m_propertyID == PROPID_FILLCOLOR) {
        if (const CColorProp* colour = PropAs<CColorProp>(value))
            return m_pController->SetBackgroundColor(colour->m_value);
        if (const CLongProp* number = PropAs<CLongProp>(value))
            return m_pController->SetBackgroundColor(ULONG(number->m_value));
        return S_OK;
    }
    if (value.m_propertyID == kBrushProperty) {
        if (const CBrushProperties* brush = PropAs<CBrushProperties>(value))
            return m_pController->SetBackgroundBrush(brush->m_value);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT CNotePageSelection::DoPutSelectedItemsProperty(const CAnnProp& value, const POINTER_ID& pointer)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController == nullptr)
        return S_OK;
    Guard guard(m_list->lock);
    CAtlArray<ANNOTATION_ID> ids;
    GetSelection(ids);
    if (IsBackgroundSelected()) {
        const HRESULT put = PutBackgroundProperty(value);
        return FAILED(put) ? put : S_OK;
    }
    const bool notify = m_notificationsEnabled;
    m_notificationsEnabled = false;
    bool replaced = false;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        ANNOTATION_ID replacement = -1;
        m_pController->PutAnnotationProperty(ids[i], value, &replacement, PointerOr(pointer));
        if (replacement == -1)
            continue;
        RemoveSelection(ids[i], -1);
        AddSelection(replacement, -1);
        replaced = true;
    }
    m_notificationsEnabled = notify;
    if (replaced)
        SendSelectionNotification();
    return S_OK;
}

void CNotePageSelection::AddTableIdOnce(CAtlArray<ANNOTATION_ID>& ids)
{
    if (!IsTableSelection())
        return;
    const ANNOTATION_ID table = IdOf(Query<IAnnotation4Base>(m_table, UUID_IAnnotation4Base));
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (ids[i] == table)
            return;
    ids.Add(table);
}

bool CNotePageSelection::PutPropertiesOnEach(const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<CAnnProp*>& values,
                                             POINTER_ID pointer)
{
    bool replaced = false;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        ANNOTATION_ID replacement = -1;
        m_pController->PutAnnotationProperties(ids[i], values, &replacement, pointer);
        if (replacement == -1)
            continue;
        const SELECTION_ID set = m_pController->FindSelectionSetID(ids[i]);
        RemoveSelection(ids[i], -1);
        AddSelection(replacement, set);
        replaced = true;
    }
    return replaced;
}

HRESULT CNotePageSelection::DoPutSelectedItemsProperties(CAtlArray<CAnnProp*>& values, const POINTER_ID& pointer)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController == nullptr)
        return S_OK;
    CAtlArray<ANNOTATION_ID> ids;
    CopySelectedIds(ids);
    AddTableIdOnce(ids);
    if (IsBackgroundSelected()) {
        for (size_t i = 0; i < values.GetCount(); ++i) {
            const HRESULT put = values[i] != nullptr ? PutBackgroundProperty(*values[i]) : S_OK;
            if (FAILED(put))
                return put;
        }
        return S_OK;
    }
    const bool notify = m_notificationsEnabled;
    m_notificationsEnabled = false;
    const bool replaced = PutPropertiesOnEach(ids, values, PointerOr(pointer));
    m_notificationsEnabled = notify;
    bool cloner = false;
    for (size_t i = 0; i < values.GetCount(); ++i)
        cloner = cloner || (values[i] != nullptr && values[i]->m_propertyID == PROPID_CLONER &&
                            PropAs<CBoolProp>(*values[i]) != nullptr);
    if (replaced || cloner)
        SendSelectionNotification();
    return S_OK;
}

HRESULT CNotePageSelection::DoPutSelectedItemsTextProperties(CAtlArray<CAnnProp*>& values,
                                                             const POINTER_ID& pointer)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController == nullptr)
        return S_OK;
    const bool notify = m_notificationsEnabled;
    m_notificationsEnabled = false;
    CAtlArray<ANNOTATION_ID> ids;
    GetSelectedTextAnnotations(ids);
    AddTableIdOnce(ids);
    // One value per text object: any other count is the caller's mistake,
    // reported rather than passed over as success.
    if (ids.GetCount() != values.GetCount()) {
        m_notificationsEnabled = notify;
        return E_INVALIDARG;
    }
    bool replaced = false;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CAtlArray<CAnnProp*> one;
        one.Add(values[i]);
        CAtlArray<ANNOTATION_ID> target;
        target.Add(ids[i]);
        replaced = PutPropertiesOnEach(target, one, PointerOr(pointer)) || replaced;
    }
    m_notificationsEnabled = notify;
    if (replaced)
        SendSelectionNotification();
    return S_OK;
}

HRESULT CNotePageSelection::DoPutSelectedItemsLinkProperties(const CAtlString& link, int launch,
                                                             const POINTER_ID& pointer)
{
    if (GetCount() == 0)
        return S_OK;
    CStringProp address(PROPID_LINK, link);
    CLongProp launching(PROPID_LINKLAUNCH, launch);
    CAtlArray<CAnnProp*> values;
    values.Add(&address);
    values.Add(&launching);
    return DoPutSelectedItemsProperties(values, PointerOr(pointer));
}

HRESULT CNotePageSelection::GetSelectedItemsProperty(CAnnProp* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    if (IsTableSelection())
        return m_table->GetSelectedItemsProperty(value);
    const unsigned count = GetCount();
    if (count == 0) {
        if (!IsBackgroundSelected())
            return E_UNEXPECTED;
        if (value->m_propertyID != kBrushProperty)
            return E_NOTIMPL;
        CBrushProperties* brush = PropAs<CBrushProperties>(value);
        if (brush != nullptr && m_pController != nullptr) {
            const SDBrushConfigure& background = m_pController->GetBackgroundBrush();
            if (!brush->m_value.IsSame(background))
                brush->m_value = background;
        }
        return S_OK;
    }
    if (count == 1)
        return ReadInto(GetAt(0), value) ? S_OK : E_NOTIMPL;
    bool first = true;
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object == nullptr)
            continue;
        std::unique_ptr<CAnnProp> copy(value->Clone());
        if (FAILED(object->GetProperty(copy.get())))
            continue;
        if (first) {
            value->CopyFrom(*copy);
            first = false;
        } else if (!value->IsEqual(*copy)) {
            value->SetInvalidValue();
            return S_FALSE;
        }
    }
    return S_OK;
}

HRESULT CNotePageSelection::GetAnnotationProperty(ANNOTATION_ID id, CAnnProp* value)
{
    if (value == nullptr || !m_pageModel)
        return S_FALSE;
    return ReadInto(m_pageModel->FindInMasterList(id), value) ? S_OK : S_FALSE;
}

void CNotePageSelection::DoAnnotationDisguise(bool disguise)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && object->CanDisguise())
            object->SetDisguised(disguise);
    }
}

void CNotePageSelection::DoAnnotationChangeDisguise(bool a, bool b)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && object->CanDisguise())
            object->ChangeDisguise(a, b);
    }
}

HRESULT CNotePageSelection::DoTinyMoveWithArrowKeys(int dx, int dy)
{
    if (GetCount() == 0 || IsLockedSelection(kMoveLock, false) || m_pController == nullptr)
        return E_FAIL;
    CAtlArray<ANNOTATION_ID> ids;
    CopySelectedIds(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        const boost::shared_ptr<IDocumentUIState> state = m_pDocument->GetDocUIState();
        const int ratio = state ? state->GetGlobalZoomRatio() : 100;
        // Page width and the whole page are no percentage: the zoom the page
        // is shown at sizes the repaint's margins, which at a hundredth
        // would take in far more of the page than the move changed.
        float zoom = ratio < 0 ? m_pController->GetAllUsersPageSelection()->GetCurrentZoom() : float(ratio / 100.0);
        if (zoom <= 0.0f)
            zoom = 0.01f;
        m_pController->OffsetAnnotation(ids[i], float(dx), float(dy), zoom, POINTER_ID(-1));
    }
    return S_OK;
}

void CNotePageSelection::IssueFlashCommand(eFlashCmd command)
{
    if (m_table != nullptr)
        m_table->IssueFlashCommand(command);
}

void CNotePageSelection::DoResetAnimation()
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i)
        if (CComPtr<IAnnotation3D> model = Query<IAnnotation3D>(GetAt(i), UUID_IAnnotation3D))
            model->OnResetAnimation();
}

void CNotePageSelection::DoPlayPauseAnimation()
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i)
        if (CComPtr<IAnnotation3D> model = Query<IAnnotation3D>(GetAt(i), UUID_IAnnotation3D))
            model->OnPlayPauseAnimation();
}

void CNotePageSelection::DoAnn3DResetRotation()
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i)
        if (CComPtr<IAnnotation3D> model = Query<IAnnotation3D>(GetAt(i), UUID_IAnnotation3D))
            model->OnRotateReset();
    if (!m_pageModel)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->RefreshScreen(m_pageModel->GetUniquePageID(), kWholePage);
    notifier->InvalidateThumbnail(m_pageModel->GetUniquePageID());
}

bool CNotePageSelection::CanDoDeveloperAction(const CAtlString&)
{
    // Add-ons and scripts reach these too, so the developer mode that the
    // context menu asks for is checked here as well.
    if (!COrvelFeatureEnabler::Instance()->IsEnabled(L"extensionDeveloperMode"))
        return false;
    return GetCount() == 1 && CAnnotationManipulator::MakeBrowserHost(GetAt(0)) != nullptr;
}

void CNotePageSelection::DoDeveloperAction(const CAtlString& name)
{
    if (!CanDoDeveloperAction(name))
        return;
    CComPtr<IAnnotation4Base> object = GetAt(0);
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    if (name == CAtlString(L"chrome")) {
        CMetaProp chrome(CAtlString(L"chrome"), CBoolProp(PROPID_METAPROPERTY, false));
        if (FAILED(object->GetProperty(&chrome)))
            return;
        CBoolProp* shown = PropAs<CBoolProp>(chrome.m_pValue);
        if (shown == nullptr)
            return;
        shown->m_value = !shown->m_value;
        ANNOTATION_ID replacement = -1;
        if (m_pController != nullptr)
            m_pController->PutAnnotationProperty(IdOf(object), chrome, &replacement, m_pointerId);
        return;
    }
    if (name == CAtlString(L"launchExternalWidget")) {
        boost::shared_ptr<IAnnotationBrowserDelegate> delegate = host->GetDelegate();
        if (!delegate)
            return;
        const QString address = QString::fromStdString(delegate->CurrentUrl()).trimmed();
        if (IsWebAddress(address))
            g_browserOpener(ToAtl(address));
    }
}
