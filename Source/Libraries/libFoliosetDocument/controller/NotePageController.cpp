/*
 * Makes the changes to one page and keeps track of who has what selected on it. An edit that may
 * be refused is weighed by the page model first, then carried out there, and then told to the
 * listeners through the document's notifier. A selected object belongs to one set in the registry
 * m_pSelectionSets and is mirrored in the all-users view, in its pointer's view and in its input's
 * view, so adding and removing must touch them together. Separate maps record which pointer is
 * handling which set or object.
 */
#include "NotePageController.h"

#include <cassert>

#include <QCoreApplication>
#include <QThread>

#include "AnnProp.h"
#include "ClearDataSet.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Parent.h"
#include "IAnnotation4Table.h"
#include "IAnnotationConnection.h"
#include "IdSet.h"
#include "IFlashAnnotation.h"
#include "IFoliosetRdf.h"
#include "FoliosetDocument.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"
#include "stringbuffer.h"
#include "tags.h"

using namespace PageObjects;

namespace {

// Tells FireChildEvents which of the three notifications to repeat for the children of an object.
enum EventKind { kAdding, kAdded, kDeleted };

// A fixed area that FireWholePageRefresh hands to the screen; it is not worked out from the page's
// height.
const tagRECT kWholePage = {0, 0, 800, 6000};

// Null gives -1, so callers can compare the type of a missing object without a null check of their
// own.
ANNOTATION_TYPE TypeOf(IAnnotation4Base* object)
{
    return object != nullptr ? object->GetAnnotationType() : ANNOTATION_TYPE(-1);
}

// Callers test the result for null, which stands for an object without children of this kind, so
// their loops over children simply do not run.
CComPtr<IAnnotation4Parent> ParentOf(IAnnotation4Base* object)
{
    return Query<IAnnotation4Parent>(object, UUID_IAnnotation4Parent);
}

// The objects that get events of their own beside their holder's: the
// members of a group, the objects in a table's cells.
CComPtr<IAnnotation4List> EventChildrenOf(IAnnotation4Base* object)
{
    const ANNOTATION_TYPE type = TypeOf(object);
    if (type == ANNOTATION_COLLECTION)
        return ListOf(object);
    if (type == ANNOTATION_TABLE) {
        // The table fills a list it is given; it makes none.
        CComPtr<IAnnotation4List> cells;
        CAnnotationManipulator::GetSubAnnotationInTable(object, cells);
        return cells;
    }
    // Everything else, a graph included, gives null: FireChildEvents then tells nothing about its
    // children.
    return CComPtr<IAnnotation4List>();
}

// A parent is its own list of children: a graph answers no list interface.
CComPtr<IAnnotation4List> ChildListOf(IAnnotation4Base* object)
{
    // The new pointer is built straight from the parent interface, without a second query, and is
    // null when ParentOf gives null.
    return CComPtr<IAnnotation4List>(ParentOf(object).p);
}

// Copies one property only when the source answers it; otherwise the target keeps the value it
// has. Any success code counts, S_FALSE included.
template <class Prop>
void CopyIfReadable(IAnnotation4Base* from, IAnnotation4Base* to, PROPERTYID id)
{
    Prop property(id);
    if (SUCCEEDED(from->GetProperty(&property)))
        to->PutProperty(property);
}

// The answer of the read is not looked at: when the source cannot give the property, the target
// still gets the value the property object was built with, which overwrites its own.
template <class Prop>
void CopyAlways(IAnnotation4Base* from, IAnnotation4Base* to, PROPERTYID id)
{
    Prop property(id);
    from->GetProperty(&property);
    to->PutProperty(property);
}

// The object types that CameOnForeground treats as answers to a question and provides with a vote
// id.
bool IsChoice(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_QUESTIONCHOICE || type == ANNOTATION_MULTIPLECHOICE || type == ANNOTATION_CHOICE ||
           type == ANNOTATION_JUNIORQUESTIONCHOICE;
}

// Pairs of object id and index for things coming on. The order counts: the object itself stands
// first and its children follow, which PlaceToComeBackTo relies on when it reads the list
// backwards.
typedef std::vector<CNotePageModel::CForegroundEntry> Entries;

// A graph's children stand on the page beside it, at the tool boundary;
// those the page does not list are left out, as ever.
void AppendChildrenComing(CNotePageModel& model, IAnnotation4Base* object, Entries& on)
{
    CComPtr<IAnnotation4Parent> parent = ParentOf(object);
    for (unsigned i = 0; parent != nullptr && i < parent->GetCount(); ++i) {
        const ANNOTATION_ID child = IdOf(parent->GetSubAnnotationByIndex(i));
        if (child != -1 && model.FindInMasterList(child) != nullptr)
            on.push_back({child, CNotePageModel::kAtToolBoundary});
    }
}

// Those leaving need no listing: the page counts off only what it holds.
void AppendChildrenLeaving(IAnnotation4Base* object, CAtlArray<ANNOTATION_ID>& off)
{
    // Callers add the holder's own id after this call, so the holder ends up behind its children.
    // TakeOffForeground depends on that when it reads the last place as the holder's.
    CComPtr<IAnnotation4Parent> parent = ParentOf(object);
    for (unsigned i = 0; parent != nullptr && i < parent->GetCount(); ++i)
        off.Add(IdOf(parent->GetSubAnnotationByIndex(i)));
}

// What a replacement in the foreground takes off (a graph's children, then
// the old object) and brings on (the new one at the index, and its children).
void ReplacementExchange(CNotePageModel& model, IAnnotation4Base* oldObject, ANNOTATION_ID oldId,
                         IAnnotation4Base* newObject, ANNOTATION_ID newId, unsigned int index,
                         CAtlArray<ANNOTATION_ID>& off, Entries& on)
{
    // For example, graph 5 with children 6 and 7 gives way at index 3 to graph 9 with child 10,
    // which the master list holds: off becomes 6, 7, 5 and on becomes 9 at 3, then 10 at the tool
    // boundary.
    AppendChildrenLeaving(oldObject, off);
    off.Add(oldId);
    on.push_back({newId, index});
    AppendChildrenComing(model, newObject, on);
}

// A plain walk through the list, meant for the short lists of one exchange; AppendMissing uses an
// id set for whole pages.
bool Contains(const CAtlArray<ANNOTATION_ID>& ids, ANNOTATION_ID id)
{
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (ids[i] == id)
            return true;
    return false;
}

// Where the object that came on goes back to once it has left again: its
// children leave before it, as a redo finds the page.
unsigned int PlaceToComeBackTo(CNotePageModel& model, const Entries& on)
{
    // With 9, 10 and 11 coming on, 9 being the holder, the list asked about is 11, 10, 9. The
    // answers follow that order, so the last one belongs to 9, counted with its children already
    // gone.
    CAtlArray<ANNOTATION_ID> ids;
    for (size_t i = on.size(); i-- > 0;)
        ids.Add(on[i].id);
    return model.PlacesToComeBackTo(ids).back();
}

}  // namespace

CNotePageController::CNotePageController(IFoliosetDocument* document, const boost::shared_ptr<CNotePageModel>& model)
    : m_pDocument(document), m_pModel(model), m_bDirty(true)
{
    // The selection gets the plain this pointer, since shared_from_this does not work until a
    // shared pointer owns the finished controller. Pointer id -1 marks the view of all users.
    m_pAllUsersSelection.reset(new CNotePageSelection(document, this, model, -1));
    m_pSelectionSets.reset(new CSelectionSets());
}

CNotePageController::~CNotePageController() = default;

ANNOTATION_ID CNotePageController::AddToMasterList(IAnnotation4Base* object, bool assignNewId)
{
    // Set before the checks, so the page counts as changed even when -1 is returned.
    m_bDirty = true;
    if (object == nullptr || !m_pModel)
        return -1;
    CComPtr<IAnnotation4List> children = ChildListOf(object);
    // Registers the direct children, then the object itself, all with the same choice about new
    // ids. The id returned is the object's, never a child's.
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child != nullptr)
            m_pModel->AddToMasterList(child, assignNewId);
    }
    return m_pModel->AddToMasterList(CComPtr<IAnnotation4Base>(object), assignNewId);
}

HRESULT CNotePageController::AddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp* property,
                                             const POINTER_ID& pointer)
{
    // Nothing leaves in this case, so the index given is announced unchanged with the object.
    return PutInForeground(CAtlArray<ANNOTATION_ID>(), id, index, property, pointer);
}

HRESULT CNotePageController::AddToForegroundInPlaceOf(const CAtlArray<ANNOTATION_ID>& leaving, ANNOTATION_ID id,
                                                      unsigned int index, const POINTER_ID& pointer)
{
    return PutInForeground(leaving, id, index, nullptr, pointer);
}

// The object and a graph's children come on, those leaving and their
// children go, as one change of the model, asked before anything is
// announced: the object comes in at the index while those it replaces still
// stand, so it lands on their side of the tool boundary, then they leave.
// The leaving are announced first, then the object, each with the place that
// puts it back once the others are back as they were: undo and redo replay
// the change in that order.
HRESULT CNotePageController::PutInForeground(const CAtlArray<ANNOTATION_ID>& leaving, ANNOTATION_ID id,
                                             unsigned int index, const CStringProp* property,
                                             const POINTER_ID& pointer, bool redraw)
{
    // The object must have been registered through the master list beforehand; an unknown id fails
    // here with nothing changed.
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return E_FAIL;
    // A graph's children leave before it, as they come back after it: its
    // place is counted without them.
    CAtlArray<ANNOTATION_ID> off;
    std::vector<size_t> leaverAt;
    for (size_t i = 0; i < leaving.GetCount(); ++i) {
        // Skips what is not on the page and what is already counted: an id listed twice, or the
        // child of a graph that came earlier in the list. Otherwise it would be announced as
        // leaving twice.
        if (!m_pModel->IsInForegroundList(leaving[i]) || Contains(off, leaving[i]))
            continue;
        AppendChildrenLeaving(m_pModel->FindInMasterList(leaving[i]), off);
        // Remembers where each leaver itself sits in off, since its children are put in before it.
        // Graph 5 with children 6 and 7, then text 8, gives off 6, 7, 5, 8 and leaverAt 2, 3. Only
        // those positions are announced; the graph's children go without an event.
        leaverAt.push_back(off.GetCount());
        off.Add(leaving[i]);
    }
    Entries on{{id, index}};
    AppendChildrenComing(*m_pModel, object, on);
    // A refusal has to come from here: the steps below take connections off and send events.
    const HRESULT room = m_pModel->CheckExchange(off, on);
    if (FAILED(room))
        return room;
    // Their connections go first, as when each is taken off by itself.
    for (size_t at : leaverAt)
        RemoveConnectionsOf(m_pModel->FindInMasterList(off[at]), pointer);
    // Counted after the connections have gone, since each one taken off can shift the places of
    // the others, and before the exchange, while the leavers still stand on the page.
    const std::vector<unsigned int> places = m_pModel->PlacesToComeBackTo(off);
    DeletePageRdf();
    // Sent while the object is not yet on the page, and before the property is put on it.
    NotifyAnnotationAdding(object);
    if (property != nullptr)
        object->PutProperty(*property);
    const HRESULT added = m_pModel->ExchangeInForeground(off, on);
    if (FAILED(added))
        return added;
    for (size_t at : leaverAt)
        LeftForeground(m_pModel->FindInMasterList(off[at]));
    // Must follow LeftForeground. When one question replaces another, the leaving one sets the
    // page to ordinary and the coming one sets it back to a question page; the other way round the
    // page would end up ordinary.
    CameOnForeground(object);
    AddPageRdf();
    for (size_t at : leaverAt)
        AnnounceLeft(off[at], places[at], pointer);
    // The place is counted afresh only when something left, because the leavers stood on the page
    // when the index was used. Otherwise the caller's index is passed on as it came.
    NotifyAnnotationAdded(object, leaverAt.empty() ? index : PlaceToComeBackTo(*m_pModel, on), true, pointer);
    m_bDirty = true;
    if (redraw)
        RedrawAnnotation(id);
    // Only the concrete document class is told of the new size. The model is asked to grow first
    // in the condition below, so the page grows even when this cast gives null.
    CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(m_pDocument);
    // A graph's children lie within it.
    if (m_pModel->GrowPageHeightFor(object) && document != nullptr)
        document->OnPageSizeChanged();
    return S_OK;
}

// Sets up what an object needs once it stands on the page: the page's kind for a question, a vote
// id for a choice, live data for a connection. LeftForeground undoes the page's kind; connections
// are undone earlier, by RemoveConnectionsOf.
void CNotePageController::CameOnForeground(IAnnotation4Base* object)
{
    if (TypeOf(object) == ANNOTATION_QUESTION && m_pModel->GetTallixPageAttr() != nullptr)
        m_pModel->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    if (IsChoice(TypeOf(object))) {
        // A choice keeps its vote id; one without gets a fresh one.
        CStringAProp vote(PROPID_RESPONSEID);
        object->GetProperty(&vote);
        if (vote.m_value.IsEmpty()) {
            const CAtlString fresh(Tallix::NewId(Tallix::U16(u"")));
            object->PutProperty(CStringAProp(PROPID_RESPONSEID, CAtlStringA(fresh.GetString())));
        }
    }
    if (TypeOf(object) == ANNOTATION_CONNECTION) {
        CAnnotationManipulator::EnableConnection(object);
        CAnnotationArray ends;
        CAnnotationManipulator::GetEndPoints(object, ends, false);
        // The first equation among the ends sends its data out to its connections and the search
        // stops there; without this a new connection would be enabled but not yet fed from here.
        for (size_t i = 0; i < ends.GetCount(); ++i)
            if (TypeOf(ends[i]) == ANNOTATION_EQUATION) {
                CAnnotationManipulator::DistributeDataToConnections(ends[i], true);
                break;
            }
    }
}

// Runs after the model has let the object go. It unhooks the controls of media objects and of
// tables, and gives the page its ordinary kind back when a question leaves.
void CNotePageController::LeftForeground(IAnnotation4Base* object)
{
    const ANNOTATION_TYPE type = TypeOf(object);
    if (type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO) {
        CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
        if (flash != nullptr)
            flash->UnhookControls();
    } else if (type == ANNOTATION_TABLE) {
        CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
        if (table != nullptr)
            table->UnhookControls();
    }
    if (type == ANNOTATION_QUESTION && m_pModel->GetTallixPageAttr() != nullptr)
        m_pModel->GetTallixPageAttr()->m_nKind = CTallixPageAttr::OrdinaryPage;
}

// The object is looked up in the master list, so this works only while an object that left the
// page is still registered there. The place is the one counted before it left, not a current
// index.
void CNotePageController::AnnounceLeft(ANNOTATION_ID id, unsigned int place, const POINTER_ID& pointer, bool redraw)
{
    NotifyDeleted(m_pModel->FindInMasterList(id), place, true, pointer);
    if (redraw)
        RedrawAnnotation(id);
}

// Changes the model only: no event is sent for the children, since the holder's event stands for
// them and its return brings them back.
void CNotePageController::RemoveChildrenFromForeground(IAnnotation4Parent* parent)
{
    for (unsigned i = 0; parent != nullptr && i < parent->GetCount(); ++i)
        m_pModel->RemoveFromForeground(IdOf(parent->GetSubAnnotationByIndex(i)));
}

void CNotePageController::RemoveFromForeground(ANNOTATION_ID id, const POINTER_ID& pointer)
{
    TakeOffForeground(id, pointer, true);
}

// Does the work for RemoveFromForeground. With redraw false the caller sees to repainting the
// area.
void CNotePageController::TakeOffForeground(ANNOTATION_ID id, const POINTER_ID& pointer, bool redraw)
{
    m_bDirty = true;
    // An object that is not on the page sends no event and loses no connection; only the unsaved
    // flag has been set.
    if (!m_pModel || !m_pModel->IsInForegroundList(id))
        return;
    CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(id);
    // Its connections go first, each told with its place beside the object:
    // an undo puts the object back before them, at the place it has once
    // they are gone.
    RemoveConnectionsOf(object, pointer);
    // Its place is counted once a graph's children have gone, as they come
    // back after it.
    CComPtr<IAnnotation4Parent> parent = ParentOf(object);
    CAtlArray<ANNOTATION_ID> ids;
    // The children first and the object last, so that back() below is the object's own place. The
    // removals further down follow the same order.
    AppendChildrenLeaving(object, ids);
    ids.Add(id);
    const unsigned int place = m_pModel->PlacesToComeBackTo(ids).back();
    // From here to AddPageRdf the page's record is out, so the record put back is made after the
    // object and its children have gone.
    DeletePageRdf();
    if (parent != nullptr)
        RemoveChildrenFromForeground(parent);
    m_pModel->RemoveFromForeground(id);
    LeftForeground(object);
    AddPageRdf();
    AnnounceLeft(id, place, pointer, redraw);
}

void CNotePageController::DeletePageRdf()
{
    // Paired with AddPageRdf: the code that changes the foreground calls this before the change
    // and the other after it.
    m_pDocument->DeletePageRdf(m_pModel);
}

void CNotePageController::AddPageRdf()
{
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    if (!rdf)
        return;
    // Stays empty when no shared pointer owns this controller, in which case shared_from_this
    // throws and the record is added without it.
    boost::shared_ptr<INotePageController> self;
    try {
        self = shared_from_this();
    } catch (const boost::bad_weak_ptr&) {
        // A controller not owned by a shared pointer records without itself.
    }
    rdf->addPageRdf(m_pModel, self, false, false);
}

// Works in two ways. Given a connection, it only cuts the link between its ends and leaves taking
// it off the page to the caller. Given any other object, it takes each of its connections off the
// page, with events.
void CNotePageController::RemoveConnectionsOf(IAnnotation4Base* object, const POINTER_ID& pointer)
{
    CAnnotationArray ends;
    if (TypeOf(object) == ANNOTATION_CONNECTION) {
        CAnnotationManipulator::GetEndPoints(object, ends, false);
        CAnnotationManipulator::DisableConnection(object, false);
        CComPtr<IAnnotation4Base> graph;
        CAtlString equationGuid;
        // Kept apart from the GUID text, so that finding an equation does not depend on the GUID
        // having been read.
        bool equationFound = false;
        for (size_t i = 0; i < ends.GetCount(); ++i) {
            if (TypeOf(ends[i]) == ANNOTATION_GRAPH2D)
                graph = ends[i];
            else if (TypeOf(ends[i]) == ANNOTATION_EQUATION) {
                ReadString(ends[i], PROPID_GUID, equationGuid);
                equationFound = true;
            }
        }
        // Needs both ends: the graph, which holds the data, and the equation, whose GUID names the
        // data to clear. A connection between other kinds of object leaves nothing to clear here.
        if (graph != nullptr && equationFound) {
            // The graph drops what it holds from the equation.
            boost::shared_ptr<IMathDataSet> data(new ClearDataSet());
            data->setConnectionGuid(equationGuid);
            CAnnotationManipulator::SetDataOnEndPoint(graph, data, false);
            RedrawAnnotation(IdOf(graph));
        }
        return;
    }
    if (!CAnnotationManipulator::IsConnected(object))
        return;
    CAnnotationArray connections;
    // The ends are listed while the connections still exist, since they are reached through them;
    // they are redrawn once the connections have gone.
    CAnnotationManipulator::GetEndPoints(object, ends, false);
    CAnnotationManipulator::GetConnections(object, connections);
    // Calls back into TakeOffForeground, which calls this method again for the connection. That
    // call takes the first branch and returns, so it goes no deeper. The loop runs over a list of
    // its own, which the removals do not shorten.
    for (size_t i = 0; i < connections.GetCount(); ++i)
        RemoveFromForeground(IdOf(connections[i]), pointer);
    for (size_t i = 0; i < ends.GetCount(); ++i)
        RedrawAnnotation(IdOf(ends[i]));
}

// Replaces a child of a graph, which stands both on the page and in the graph's child list. The
// page's list is changed first, because it can refuse; the graph's list follows only once that has
// worked.
HRESULT CNotePageController::ReplaceInGraph(IAnnotation4Base* graph, IAnnotation4Base* oldObject,
                                            ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                                            const POINTER_ID& pointer)
{
    RedrawAnnotation(oldId);
    // A child not on the page comes in at the tool boundary (index -1).
    const int index = m_pModel->GetForegroundAnnotationIndex(oldId);
    CAtlArray<ANNOTATION_ID> off;
    off.Add(oldId);
    const HRESULT exchanged = m_pModel->ExchangeInForeground(off, {{newId, static_cast<unsigned>(index)}});
    if (FAILED(exchanged))
        return exchanged;
    CComPtr<IAnnotation4List> children = ChildListOf(graph);
    if (children != nullptr) {
        // The old child is taken out only when it really belongs to this graph, while the new one
        // joins the graph's children in either case.
        if (CAnnotationManipulator::HasSameParent(oldObject, graph))
            children->RemoveAnnotation(oldObject);
        children->InsertAnnotation2(m_pModel->FindInMasterList(newId), -1);
    }
    FireWholePageRefresh();
    m_pDocument->GetNotifier()->AnnotationReplaced(GetUniquePageID(), oldId, newId, parentId, pointer);
    RedrawAnnotation(newId);
    return S_OK;
}

// The flag plays no part here. The removal is recorded under pointer -1, and the answer is S_OK
// even when the object was not on the page.
HRESULT CNotePageController::RemoveFromForeground(ANNOTATION_ID id, bool)
{
    RemoveFromForeground(id, POINTER_ID(-1));
    return S_OK;
}

// Weighs what ReplaceAnnotation is about to do and changes nothing. Its cases must match those of
// ReplaceInForeground and ReplaceInHolder, or the page would weigh one change and receive another.
HRESULT CNotePageController::CheckReplacement(IAnnotation4Base* oldObject, ANNOTATION_ID oldId,
                                              IAnnotation4Base* newObject, ANNOTATION_ID newId,
                                              ANNOTATION_ID parentId, bool textCase)
{
    if (parentId != -1)
        return m_pModel->CheckReplacement(oldObject, newObject);
    // Nothing will come onto the page in this case: ReplaceInForeground answers S_FALSE for it.
    if (!m_pModel->IsInForegroundList(oldId) && !textCase)
        return S_OK;
    CAtlArray<ANNOTATION_ID> off;
    // The edited text already stands on the page and is lifted off before it comes on again, so it
    // is counted off here; otherwise its content would be weighed twice.
    if (textCase)
        off.Add(newId);
    Entries on;
    // Nothing is placed by this, so the index is simply 0; the real place is looked up later, in
    // ReplaceInForeground.
    ReplacementExchange(*m_pModel, oldObject, oldId, newObject, newId, 0, off, on);
    return m_pModel->CheckExchange(off, on);
}

// Checks both objects, weighs the change, moves or drops the connections and then hands over to
// the page or the holder. Connections come before the exchange because they are reached through
// the old object.
HRESULT CNotePageController::ReplaceAnnotation(ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                                               bool propagateConnections, const POINTER_ID& pointer)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> oldObject = m_pModel ? m_pModel->FindInMasterList(oldId) : nullptr;
    if (oldObject == nullptr)
        return E_INVALIDARG;
    CComPtr<IAnnotation4Base> newObject = m_pModel->FindInMasterList(newId);
    // A replacement the master list does not hold would only take the old
    // object off the page: change nothing.
    if (newObject == nullptr)
        return E_INVALIDARG;
    // True for an edited text whose new version is already on the page: both are texts, no holder
    // is involved and the new id is listed. Then two objects leave and one comes on.
    const bool textCase = parentId == -1 && TypeOf(oldObject) == ANNOTATION_TEXT &&
                          TypeOf(newObject) == ANNOTATION_TEXT && m_pModel->IsInForegroundList(newId);
    // Weighed before anything changes: a refusal leaves the page, its
    // connections, its undo and its events as they were.
    const HRESULT room = CheckReplacement(oldObject, oldId, newObject, newId, parentId, textCase);
    if (FAILED(room))
        return room;
    // A connection that replaces another takes over the link: the old one is switched off before
    // the new one is switched on.
    if (TypeOf(oldObject) == ANNOTATION_CONNECTION) {
        CAnnotationManipulator::DisableConnection(oldObject, false);
        CAnnotationManipulator::EnableConnection(newObject);
    } else if (propagateConnections) {
        // The library lists the connections it made for the new object second.
        CAnnotationArray previous, made;
        CAnnotationManipulator::PropagateConnections(oldObject, newObject, previous, made);
        // Only connections without an id are new and need registering and placing. One that has an
        // id is left alone, as is a null entry.
        for (size_t i = 0; i < made.GetCount(); ++i) {
            if (made[i] == nullptr || IdOf(made[i]) != -1)
                continue;
            // A connection holds no strokes: the page weighed above takes it.
            const HRESULT added =
                AddToForeground(AddToMasterList(made[i], true), CNotePageModel::kAtToolBoundary, nullptr, pointer);
            if (FAILED(added))
                return added;
        }
    }
    // Whatever still hangs on the old object is taken off the page now, each with its own undoable
    // event, after the new connections have been derived from it.
    if (CAnnotationManipulator::IsConnected(oldObject)) {
        CAnnotationArray connections;
        CAnnotationManipulator::GetConnections(oldObject, connections);
        for (size_t i = 0; i < connections.GetCount(); ++i) {
            const ANNOTATION_ID connection = IdOf(connections[i]);
            RemoveFromForeground(connection, pointer);
            RedrawAnnotation(connection);
        }
    }
    // A parent id of -1 means the object stands on the page itself; any other id names the graph,
    // table or group that holds it.
    if (parentId == -1)
        return ReplaceInForeground(oldObject, oldId, newObject, newId, textCase, pointer);
    return ReplaceInHolder(oldObject, oldId, newObject, newId, parentId, pointer);
}

HRESULT CNotePageController::ReplaceInForeground(IAnnotation4Base* oldObject, ANNOTATION_ID oldId,
                                                 IAnnotation4Base* newObject, ANNOTATION_ID newId, bool textCase,
                                                 const POINTER_ID& pointer)
{
    // Read before anything moves, since the new object has to land where the old one stands.
    int index = m_pModel->GetForegroundAnnotationIndex(oldId);
    RedrawAnnotation(oldId);
    // The old object may be registered without standing on the page. Then there is no place to
    // fill and nothing is announced.
    if (!m_pModel->IsInForegroundList(oldId) && !textCase)
        return S_FALSE;
    bool cloner = false;
    ReadBool(newObject, PROPID_CLONER, cloner);
    // An edited text takes the place of the copy already standing.
    if (textCase) {
        // With page order 3, 8, 5 and text 8 replacing 5, the index becomes 1. Lifting 8 off
        // leaves 3, 5; it comes on again at 1 and 5 leaves, giving 3, 8. Without the lift, 8 would
        // be on the page already when it is brought on.
        index = m_pModel->GetForegroundAnnotationIndex(newId);
        m_pModel->RemoveFromForeground(newId);
    }
    // The new object and a graph's children come on, the old object and
    // its children go, as one change.
    CAtlArray<ANNOTATION_ID> off;
    Entries on;
    ReplacementExchange(*m_pModel, oldObject, oldId, newObject, newId, static_cast<unsigned>(index), off, on);
    const HRESULT exchanged = m_pModel->ExchangeInForeground(off, on);
    if (FAILED(exchanged))
        return exchanged;
    // The flag was read before the exchange and is written back after it, for objects with
    // children only. If it could not be read, false is written.
    if (ParentOf(newObject) != nullptr)
        newObject->PutProperty(CBoolProp(PROPID_CLONER, cloner));
    // A table's copy shares the GUIDs of its cells' contents with the table
    // it stands for: the page names by them the contents of the one it shows.
    if (CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(newObject, UUID_IAnnotation4Table))
        ListCellContents(table);
    FireWholePageRefresh();
    m_pDocument->GetNotifier()->AnnotationReplaced(GetUniquePageID(), oldId, newId, -1, pointer);
    RedrawAnnotation(newId);
    return S_OK;
}

// Chooses the way by the kind of holder: a graph's children also stand on the page, a table keeps
// its contents in cells, and any other holder has a plain member list.
HRESULT CNotePageController::ReplaceInHolder(IAnnotation4Base* oldObject, ANNOTATION_ID oldId,
                                             IAnnotation4Base* newObject, ANNOTATION_ID newId,
                                             ANNOTATION_ID parentId, const POINTER_ID& pointer)
{
    // The holder is redrawn before and after, so that both the area it covered and the area it
    // covers now are painted again.
    RedrawAnnotation(parentId);
    CComPtr<IAnnotation4Base> parent = m_pModel->FindInMasterList(parentId);
    if (parent == nullptr)
        return E_INVALIDARG;
    if (TypeOf(parent) == ANNOTATION_GRAPH2D) {
        const HRESULT replaced = ReplaceInGraph(parent, oldObject, oldId, newId, parentId, pointer);
        RedrawAnnotation(parentId);
        return replaced;
    }
    if (TypeOf(parent) == ANNOTATION_TABLE) {
        CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(parent, UUID_IAnnotation4Table);
        const HRESULT replaced = table != nullptr ? ReplaceInTable(table, oldId, newId, pointer) : E_INVALIDARG;
        RedrawAnnotation(parentId);
        return replaced;
    }
    CComPtr<IAnnotation4List> list = ListOf(parent);
    if (list == nullptr)
        return E_INVALIDARG;
    // The member list may refuse; then no event is sent and the refusal goes back to the caller.
    const HRESULT replaced = CAnnotationManipulator::ReplaceMember(list, oldObject, newObject);
    if (FAILED(replaced))
        return replaced;
    m_pDocument->GetNotifier()->AnnotationReplaced(GetUniquePageID(), oldId, newId, parentId, pointer);
    RedrawAnnotation(parentId);
    return S_OK;
}

// Exchanges the object behind an id without changing the id. Listeners are told of a removal and
// an addition under the same id, and neither counts as undoable.
HRESULT CNotePageController::SubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object)
{
    m_bDirty = true;
    if (!m_pModel)
        return E_FAIL;
    // Read once, before the exchange, so that the two events below come as a pair or not at all.
    // An object off the page is exchanged silently.
    const bool inForeground = m_pModel->IsInForegroundList(id);
    // What comes onto the page has its room first, the object it replaces
    // counted off; a refusal leaves the page as it was, unannounced.
    const HRESULT room = m_pModel->CheckSubstitute(id, object);
    if (FAILED(room))
        return room;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    // Sent before the exchange, while the id still leads listeners to the old object; the added
    // event follows once it leads to the new one.
    if (inForeground)
        notifier->AnnotationDeleted(GetUniquePageID(), id, 0, false, POINTER_ID(-1), true);
    const HRESULT substituted = m_pModel->Substitute(id, object);
    if (FAILED(substituted))
        return substituted;
    if (inForeground) {
        notifier->AnnotationAdded(GetUniquePageID(), id, 0, false, POINTER_ID(-1), true);
        RedrawAnnotation(id);
        FireWholePageRefresh();
    }
    return S_OK;
}

// The holder is announced before its children. FireChildEvents calls back here for each child, so
// groups inside groups are covered too.
void CNotePageController::NotifyAnnotationAdding(IAnnotation4Base* object)
{
    m_pDocument->GetNotifier()->AnnotationAdding(GetUniquePageID(), GetAnnotationIDForAnn(object));
    FireChildEvents(object, kAdding, 0, POINTER_ID(-1));
}

// Only the holder's event carries the caller's undoable flag. The children are announced as not
// undoable, so that undo does not handle them a second time beside their holder.
void CNotePageController::NotifyAnnotationAdded(IAnnotation4Base* object, unsigned long index, bool undoable,
                                                const POINTER_ID& pointer)
{
    m_pDocument->GetNotifier()->AnnotationAdded(GetUniquePageID(), GetAnnotationIDForAnn(object),
                                                static_cast<ULONG>(index), undoable, pointer, false);
    FireChildEvents(object, kAdded, index, pointer);
}

// Follows the same pattern as the added event, and does nothing for null, so callers may pass the
// result of a lookup directly.
void CNotePageController::NotifyDeleted(IAnnotation4Base* object, unsigned long index, bool undoable,
                                        const POINTER_ID& pointer)
{
    if (object == nullptr)
        return;
    m_pDocument->GetNotifier()->AnnotationDeleted(GetUniquePageID(), GetAnnotationIDForAnn(object),
                                                  static_cast<ULONG>(index), undoable, pointer, true);
    FireChildEvents(object, kDeleted, index, pointer);
}

// Repeats an event for each member of a group or each object in a table's cells. Together with the
// three methods above it forms a recursion that ends at objects without such children. Children
// are told the holder's index, not one of their own.
void CNotePageController::FireChildEvents(IAnnotation4Base* object, int kind, unsigned long index,
                                          const POINTER_ID& pointer)
{
    CComPtr<IAnnotation4List> children = EventChildrenOf(object);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child == nullptr)
            continue;
        if (kind == kAdding)
            NotifyAnnotationAdding(child);
        else if (kind == kAdded)
            NotifyAnnotationAdded(child, index, false, pointer);
        else
            NotifyDeleted(child, index, false, pointer);
    }
}

// Works from the master list, so the area of an object that has just left the page can still be
// repainted. An unknown id does nothing.
void CNotePageController::RedrawAnnotation(ANNOTATION_ID id)
{
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : nullptr;
    if (object == nullptr)
        return;
    CRect rect = object->get_RedrawRect(false, 1.0f);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->RefreshScreen(GetUniquePageID(), rect);
    notifier->PageRectInvalidated(GetUniquePageID(), &rect);
}

void CNotePageController::redrawAnnotations()
{
    if (!m_pModel)
        return;
    // The objects are gathered into a list first, then redrawn one by one.
    CAtlArray<CComPtr<IAnnotation4Base>> objects;
    m_pModel->GetAllAnnotations(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        RedrawAnnotation(GetAnnotationIDForAnn(objects[i]));
}

// Answers true even without a model, when there is nothing to bring up to date.
bool CNotePageController::RedrawThumbnail()
{
    if (m_pModel)
        m_pModel->SynchronizeThumbnailBitmap();
    return true;
}

void CNotePageController::FireWholePageRefresh()
{
    m_pDocument->GetNotifier()->RefreshScreen(GetUniquePageID(), kWholePage);
}

// Carries over what belongs to the object's role on the page, such as links, sounds, rotation and
// animation, when another object takes its place. Either object being null leaves both alone.
void CNotePageController::PreserveAnnotationPropertiesAfterReplacement(CComPtr<IAnnotation4Base> from,
                                                                       CComPtr<IAnnotation4Base> to)
{
    if (from == nullptr || to == nullptr)
        return;
    CopyIfReadable<CLongProp>(from, to, PROPID_LINKLAUNCH);
    CopyIfReadable<CStringProp>(from, to, PROPID_LINK);
    // Stricter than the helper: only an exact S_OK is copied, so a source that answers S_FALSE
    // leaves the target's transparency alone.
    CLongProp transparency(PROPID_TRANSPARENCY);
    if (from->GetProperty(&transparency) == S_OK)
        to->PutProperty(transparency);
    to->put_Rotation(from->get_Rotation(), nullptr);
    // These three are written whether or not the source could be read, so the target's earlier
    // sound and theme settings do not survive the replacement.
    CopyAlways<CStringProp>(from, to, PROPID_SOUND);
    CopyAlways<CLongProp>(from, to, PROPID_SOUNDLAUNCH);
    CopyAlways<CBoolProp>(from, to, PROPID_THEMETEXT);
    CopyIfReadable<CBoolProp>(from, to, PROPID_FLIPHORIZONTAL);
    CopyIfReadable<CBoolProp>(from, to, PROPID_FLIPVERTICAL);
    CopyIfReadable<CStringProp>(from, to, PROPID_ANIMATIONTYPE);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONOCCURS);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONREPEATS);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONSPEED);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONOPTIONS);
}

PAGE_ID CNotePageController::GetUniquePageID()
{
    return m_pModel ? m_pModel->GetUniquePageID() : PAGE_ID();
}

CAtlString CNotePageController::GetXmlId()
{
    return m_pModel ? m_pModel->GetXmlId() : CAtlString();
}

// Without a model the order list is left just as the caller passed it.
void CNotePageController::MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& ids,
                                                     CAtlArray<ANNOTATION_ID>& order)
{
    if (m_pModel)
        m_pModel->MergeForegroundAnnotations(ids, order);
}

// Without a model this gives 0, not the 0xFFFFFF that the interface answers by default.
COLORREF CNotePageController::GetBackgroundColor()
{
    return m_pModel ? m_pModel->GetBackgroundColor() : COLORREF(0);
}

CAtlString CNotePageController::GetPageScript()
{
    return m_pModel ? m_pModel->GetPageScript() : CAtlString();
}

boost::shared_ptr<INotePageSelection> CNotePageController::GetAllUsersPageSelection()
{
    return m_pAllUsersSelection;
}

ANNOTATION_ID GetAnnotationIDForAnn(IAnnotation4Base* object)
{
    return IdOf(object);
}

// Lists the object before what it holds, at every depth: group 4 with members 5 and table 6, whose
// cell holds 7, gives 4, 5, 6, 7. A table needs its own way because its contents are not reached
// as a member list.
void RecursiveAddAllIds(IAnnotation4Base* object, CAtlArray<ANNOTATION_ID>& out)
{
    out.Add(IdOf(object));
    CComPtr<IAnnotation4List> children;
    if (TypeOf(object) == ANNOTATION_TABLE)
        children = EventChildrenOf(object);
    else
        children = ListOf(object);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child != nullptr)
            RecursiveAddAllIds(child, out);
    }
}

// An id the master list no longer knows is left out altogether, so the comparisons below cannot
// report it.
void RecursiveAddAllIds(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& out)
{
    for (size_t i = 0; model != nullptr && i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]);
        if (object != nullptr)
            RecursiveAddAllIds(object, out);
    }
}

namespace {

// Appends the ids of `from` that `in` leaves out.
void AppendMissing(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& in,
                   CAtlArray<ANNOTATION_ID>& out)
{
    // A set: both may list every object of a page of many thousands.
    const CIdSet kept(in);
    // Keeps the order of the first list, and an id that occurs twice there is added twice.
    for (size_t i = 0; i < from.GetCount(); ++i)
        if (!kept.Contains(from[i]))
            out.Add(from[i]);
}

}  // namespace

// Both lists are widened with what the objects hold now. If object 9 has moved into group 4,
// before is 4, 9 and after is 4, but widening after gives 4, 9 as well, so 9 is not taken for
// removed.
void ListRemovedIDs(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& before,
                    const CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& removed)
{
    CAtlArray<ANNOTATION_ID> expandedBefore, expandedAfter;
    RecursiveAddAllIds(model, before, expandedBefore);
    RecursiveAddAllIds(model, after, expandedAfter);
    AppendMissing(expandedBefore, expandedAfter, removed);
}

// The same comparison made in both directions over the same two widened lists, so an object that
// only moved into or out of a group appears in neither result.
void ListRemovedAndAddedIDs(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& before,
                            const CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& removed,
                            CAtlArray<ANNOTATION_ID>& added)
{
    CAtlArray<ANNOTATION_ID> expandedBefore, expandedAfter;
    RecursiveAddAllIds(model, before, expandedBefore);
    RecursiveAddAllIds(model, after, expandedAfter);
    AppendMissing(expandedBefore, expandedAfter, removed);
    AppendMissing(expandedAfter, expandedBefore, added);
}

// --- Selection ownership ----------------------------------------------------

void CNotePageController::AssertGuiThread() const
{
    // The list lock and this controller's lock are taken in opposite orders
    // on the add and remove roads; that is safe only while membership
    // changes on the GUI thread alone.
    assert(QCoreApplication::instance() == nullptr ||
           QThread::currentThread() == QCoreApplication::instance()->thread());
}

namespace {

// Changes a set without letting it announce; the controller announces once.
class CMuted
{
public:
    // Remembers whether the set was announcing, so that nested uses restore the right state: an
    // inner one puts back silence and the outermost one puts back the original setting.
    explicit CMuted(const boost::shared_ptr<CNotePageSelection>& set)
        : m_pSet(set), m_bWas(set->ShouldSendSelectionNotifications())
    {
        set->SetSelectionNotificationsEnabled(false);
    }
    ~CMuted() { m_pSet->SetSelectionNotificationsEnabled(m_bWas); }
    // Allows the one-line use on a temporary, which lives until the end of the statement: the set
    // is silent for exactly that one call.
    CNotePageSelection* operator->() const { return m_pSet.get(); }

private:
    // A share of its own, so the set still exists when the destructor restores the flag, even if
    // its bin was dropped in the meantime.
    boost::shared_ptr<CNotePageSelection> m_pSet;
    bool m_bWas;
};

}  // namespace

boost::shared_ptr<CNotePageSelection> CNotePageController::NewSelection(POINTER_ID pointer, bool inert,
                                                                        bool removeAsSet)
{
    // Creates a set without keeping it: the caller decides whether it goes into a map. The zoom is
    // taken from the all-users view, so a set made later starts with the same value.
    boost::shared_ptr<CNotePageSelection> set(
        new CNotePageSelection(m_pDocument, this, m_pModel, pointer, inert, removeAsSet));
    set->SetCurrentZoom(m_pAllUsersSelection->GetCurrentZoom());
    return set;
}

boost::shared_ptr<CNotePageSelection> CNotePageController::PointerSelection(POINTER_ID pointer)
{
    if (pointer == -1)
        return m_pAllUsersSelection;
    // A reference into the map, so the set made below is stored under the pointer. Asking for a
    // pointer's view therefore creates it.
    boost::shared_ptr<CNotePageSelection>& set = m_PointerSelections[pointer];
    if (!set)
        set = NewSelection(pointer, false, false);
    return set;
}

void CNotePageController::AnnounceSelectionChange()
{
    m_pDocument->GetNotifier()->NotifySelectionChanged(GetUniquePageID());
}

// Mirrors one selected object into the views: first all users, then the pointer, then the
// pointer's input. The registry is the caller's business, and so is the announcement, since each
// view is muted here.
void CNotePageController::AddToViews(ANNOTATION_ID id, POINTER_ID pointer)
{
    CMuted(m_pAllUsersSelection)->AddOwnSelection(id, -1);
    // Pointer -1 stands for all users, whose view has just been filled.
    if (pointer == -1)
        return;
    CMuted(PointerSelection(pointer))->AddOwnSelection(id, -1);
    boost::shared_ptr<CNotePageSelection>& input = m_InputSelections[GetInputId(pointer)];
    if (!input)
        input = NewSelection(pointer, false, false);
    CMuted(input)->AddOwnSelection(id, -1);
}

void CNotePageController::AddSelection(ANNOTATION_ID id, POINTER_ID pointer, SELECTION_ID set, bool first)
{
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(id);
    AddSelection(ids, pointer, set, first);
}

void CNotePageController::AddSelection(const CAtlArray<ANNOTATION_ID>& ids, POINTER_ID pointer, SELECTION_ID set,
                                       bool first)
{
    AssertGuiThread();
    if (!m_pSelectionSets || !m_pModel)
        return;
    std::vector<ANNOTATION_ID> wanted;
    // Keeps only objects that stand on the page and that nobody has selected yet, so an object
    // never ends up in two sets. Members of a group do not pass unless the page itself lists them.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (m_pModel->IsInForegroundList(ids[i]) && !m_pAllUsersSelection->IsSelected(ids[i]))
            wanted.push_back(ids[i]);
    if (wanted.empty())
        return;
    // The lock is recursive, so a call that comes back into this controller on the same thread
    // does not block itself.
    std::lock_guard<boost::recursive_mutex> guard(m_SelectionLock);
    CSelectionSets& sets = *m_pSelectionSets;
    auto found = sets.m_Sets.find(set);
    boost::shared_ptr<CNotePageSelection> target;
    // An id without a registered set, -1 included, starts a new set. A rectangle selection gets
    // here with its first object, because MarqueeSelectBegin hands out an id but makes no set.
    if (found == sets.m_Sets.end()) {
        target = NewSelection(pointer, false, true);
        CMuted muted(target);
        for (ANNOTATION_ID id : wanted) {
            // With set -1 the registry picks an id for the first object, and the loop takes it
            // over for the rest. If object 5 is put in set 12, object 6 is then added to 12 as
            // well instead of opening a set of its own.
            sets.selectAnnotation(target, id, pointer, set);
            if (set == -1)
                set = sets.m_Objects.count(id) != 0 ? sets.m_Objects[id] : set;
        }
    } else if (found->second) {
        target = found->second;
        CMuted muted(target);
        for (ANNOTATION_ID id : wanted) {
            // The set exists already, so the object is added to it directly and the registry's
            // maps are brought into line by hand.
            target->AddOwnSelection(id, set);
            sets.updateSelectionSetMaps(id, GetInputId(pointer), pointer, set);
        }
    }
    // Marks the set as first when it is the only one in the registry or when the caller asks for
    // it.
    if (target && (sets.m_Sets.size() == 1 || first))
        target->MarkAsFirstSet(true);
    for (ANNOTATION_ID id : wanted)
        AddToViews(id, pointer);
    // One announcement for the whole batch, sent after the registry and the views agree.
    AnnounceSelectionChange();
}

void CNotePageController::RemoveFromBin(std::map<int32_t, boost::shared_ptr<CNotePageSelection>, UnsignedOrder>& bins,
                                        int32_t key, ANNOTATION_ID id, SELECTION_ID set)
{
    auto bin = bins.find(key);
    if (bin == bins.end() || !bin->second)
        return;
    // The muting ends with this statement, before the bin may be erased. An emptied bin is
    // dropped, and the next request for that key makes a fresh set; anyone still holding the old
    // one keeps an empty set.
    CMuted(bin->second)->RemoveOwnSelection(id, set);
    if (bin->second->GetCount() == 0)
        bins.erase(bin);
}

void CNotePageController::RemoveSelection(ANNOTATION_ID id, SELECTION_ID set)
{
    AssertGuiThread();
    std::lock_guard<boost::recursive_mutex> guard(m_SelectionLock);
    // Pointer and input are looked up before the registry forgets the object.
    RemoveFromBin(m_PointerSelections, FindSelectionPointerID(id), id, set);
    RemoveFromBin(m_InputSelections, FindSelectionInputID(id), id, set);
    // The registry entry goes after both views, because the pointer and the input are found
    // through it. The set argument is only passed on to the views; the registry finds the set by
    // the object.
    m_pSelectionSets->removeSelection(id);
    CMuted(m_pAllUsersSelection)->RemoveOwnSelection(id, set);
    AnnounceSelectionChange();
}

void CNotePageController::RemoveSelectionInTheSameSet(const CAtlArray<ANNOTATION_ID>& ids)
{
    AssertGuiThread();
    if (ids.IsEmpty())
        return;
    std::lock_guard<boost::recursive_mutex> guard(m_SelectionLock);
    // Looked up once, from the first object, which is right only when all the ids belong to the
    // same set. The registry must still know that object at this point, so its entries are removed
    // in a later loop.
    const POINTER_ID pointer = FindSelectionPointerID(ids[0]);
    const INPUT_ID input = FindSelectionInputID(ids[0]);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        RemoveFromBin(m_PointerSelections, pointer, ids[i], -1);
        RemoveFromBin(m_InputSelections, input, ids[i], -1);
    }
    for (size_t i = 0; i < ids.GetCount(); ++i)
        m_pSelectionSets->removeSelection(ids[i]);
    for (size_t i = 0; i < ids.GetCount(); ++i)
        CMuted(m_pAllUsersSelection)->RemoveOwnSelection(ids[i], -1);
    AnnounceSelectionChange();
}

void CNotePageController::RemoveSelectionByInputType(POINTER_ID pointer)
{
    AssertGuiThread();
    std::lock_guard<boost::recursive_mutex> guard(m_SelectionLock);
    // With nothing selected it returns without an announcement.
    if (m_pAllUsersSelection->GetCount() == 0)
        return;
    auto entry = m_pSelectionSets->m_Inputs.find(GetInputId(pointer));
    if (entry == m_pSelectionSets->m_Inputs.end())
        return;
    // A copy, because removing the objects below changes the registry while this loop is still
    // running.
    const CSelectionSets::IdSet ids = entry->second;
    for (SELECTION_ID set : ids) {
        auto found = m_pSelectionSets->m_Sets.find(set);
        // A set that is being handled, or is still being drawn as a rectangle, keeps its objects
        // even though it belongs to this input.
        if (found == m_pSelectionSets->m_Sets.end() || !found->second || SelectionIsBeingManipulated(set) ||
            IsMarqueeSelecting(set))
            continue;
        CAtlArray<ANNOTATION_ID> objects;
        found->second->GetSelection(objects);
        for (size_t i = 0; i < objects.GetCount(); ++i) {
            CMuted(m_pAllUsersSelection)->RemoveOwnSelection(objects[i], -1);
            // Both lookups go through the registry, so the object's entry there is removed last.
            RemoveFromBin(m_PointerSelections, FindSelectionPointerID(objects[i]), objects[i], -1);
            RemoveFromBin(m_InputSelections, FindSelectionInputID(objects[i]), objects[i], -1);
            m_pSelectionSets->removeSelection(objects[i]);
        }
    }
    AnnounceSelectionChange();
}

// --- Manipulation records -----------------------------------------------------

void CNotePageController::SetSelectionBeingManipulated(SELECTION_ID set, POINTER_ID pointer)
{
    // A set has one pointer and a pointer has one set; the first claim stands. If pointer 2
    // handles set 7, then pointer 3 asking for 7 and pointer 2 asking for 8 are both ignored until
    // the record is cleared.
    if (m_SetManipulator.count(set) != 0 || m_ManipulatedSet.count(pointer) != 0)
        return;
    m_SetManipulator[set] = pointer;
    m_ManipulatedSet[pointer] = set;
}

void CNotePageController::ClearSelectionBeingManipulated(SELECTION_ID set)
{
    auto found = m_SetManipulator.find(set);
    if (found == m_SetManipulator.end())
        return;
    // The two maps mirror each other, so both entries go. The partner is erased first, while the
    // iterator that names it is still valid.
    m_ManipulatedSet.erase(found->second);
    m_SetManipulator.erase(found);
}

void CNotePageController::ClearSelectionBeingManipulatedBy(POINTER_ID pointer)
{
    auto found = m_ManipulatedSet.find(pointer);
    if (found != m_ManipulatedSet.end()) {
        m_SetManipulator.erase(found->second);
        m_ManipulatedSet.erase(found);
    }
    CAtlArray<ANNOTATION_ID> objects;
    // Also frees the objects the pointer has selected, whichever pointer was recorded as handling
    // them. For pointer -1 this is the all-users view, so the records of all selected objects go.
    GetPageSelection(pointer)->GetSelection(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        ClearAnnotationBeingManipulated(m_pModel->FindInMasterList(objects[i]));
}

bool CNotePageController::SelectionIsBeingManipulated(SELECTION_ID set) const
{
    return m_SetManipulator.count(set) != 0;
}

SELECTION_ID CNotePageController::GetSelectionIDManipulatedBy(POINTER_ID pointer) const
{
    auto found = m_ManipulatedSet.find(pointer);
    return found != m_ManipulatedSet.end() ? found->second : -1;
}

POINTER_ID CNotePageController::GetPointerIDManipulating(SELECTION_ID set) const
{
    auto found = m_SetManipulator.find(set);
    return found != m_SetManipulator.end() ? found->second : -1;
}

// Empties the three maps together, since the first two must go on mirroring each other.
void CNotePageController::ResetManipulationMaps()
{
    m_SetManipulator.clear();
    m_ManipulatedSet.clear();
    m_ManipulatedObject.clear();
}

void CNotePageController::SetAnnotationIsBeingManipulated(POINTER_ID pointer, CComPtr<IAnnotation4Base> object)
{
    if (object == nullptr || pointer == -1)
        return;
    // The pointer's previous object is let go first, so a pointer can claim the same object again.
    // If another pointer holds the new object, this one ends up with none.
    ClearAnnotationBeingManipulated(pointer);
    if (AnnotationIsBeingManipulated(object))
        return;
    m_ManipulatedObject[pointer] = object;
}

void CNotePageController::ClearAnnotationBeingManipulated(POINTER_ID pointer)
{
    m_ManipulatedObject.erase(pointer);
}

void CNotePageController::ClearAnnotationBeingManipulated(CComPtr<IAnnotation4Base> object)
{
    for (auto entry = m_ManipulatedObject.begin(); entry != m_ManipulatedObject.end(); ++entry)
        if (entry->second == object) {
            // Erasing makes the iterator invalid, so the loop must end here. One entry is enough,
            // as an object is recorded for one pointer at most.
            m_ManipulatedObject.erase(entry);
            return;
        }
}

bool CNotePageController::AnnotationIsBeingManipulated(CComPtr<IAnnotation4Base> object) const
{
    return GetPointerManipulatingAnnotation(object) != -1;
}

// Searches by object, since the map is keyed by pointer. The answer -1 cannot be a real entry,
// because SetAnnotationIsBeingManipulated turns that pointer away.
POINTER_ID CNotePageController::GetPointerManipulatingAnnotation(CComPtr<IAnnotation4Base> object) const
{
    for (const auto& entry : m_ManipulatedObject)
        if (entry.second == object)
            return entry.first;
    return -1;
}

CComPtr<IAnnotation4Base> CNotePageController::PointerIDIsManipulating(POINTER_ID pointer) const
{
    auto found = m_ManipulatedObject.find(pointer);
    return found != m_ManipulatedObject.end() ? found->second : CComPtr<IAnnotation4Base>();
}

// --- Rectangle selections ------------------------------------------------------

SELECTION_ID CNotePageController::MarqueeSelectBegin()
{
    // Only reserves an id and marks it as being drawn; the set itself appears when AddSelection
    // first brings an object under that id.
    const SELECTION_ID id = ++m_pSelectionSets->m_LastId;
    m_pSelectionSets->m_MarqueeIds.insert(id);
    return id;
}

void CNotePageController::MarqueeSelectEnd(SELECTION_ID set)
{
    m_pSelectionSets->m_MarqueeIds.erase(set);
    auto found = m_pSelectionSets->m_Sets.find(set);
    // A rectangle that caught something leaves its set in place; one that ended up empty has its
    // set removed from the registry.
    if (found != m_pSelectionSets->m_Sets.end() && found->second && found->second->GetCount() == 0)
        m_pSelectionSets->removeSelectionSet(set);
}

bool CNotePageController::IsMarqueeSelecting(SELECTION_ID set) const
{
    if (m_pSelectionSets->m_MarqueeIds.empty())
        return false;
    // Asking with -1 means any rectangle selection at all, and one is known to be open at this
    // point.
    return set == -1 || m_pSelectionSets->m_MarqueeIds.count(set) != 0;
}

unsigned CNotePageController::GetMarqueeCount() const
{
    return static_cast<unsigned>(m_pSelectionSets->m_MarqueeIds.size());
}

SELECTION_ID CNotePageController::GetMarqueeSelectionIDAt(unsigned index) const
{
    if (index >= m_pSelectionSets->m_MarqueeIds.size())
        return -1;
    // The ids are walked from the beginning to the index; the check above keeps the walk inside
    // the container.
    return *std::next(m_pSelectionSets->m_MarqueeIds.begin(), index);
}

// --- Queries --------------------------------------------------------------------

boost::shared_ptr<INotePageSelection> CNotePageController::GetPageSelection(POINTER_ID pointer)
{
    return PointerSelection(pointer);
}

boost::shared_ptr<CNotePageSelection> CNotePageController::GetPageSelectionOfAnnotation(ANNOTATION_ID id)
{
    const SELECTION_ID set = FindSelectionSetID(id);
    auto found = m_pSelectionSets->m_Sets.find(set);
    // An object in no set gets a fresh empty set that is not kept, so callers can use the result
    // without a null check, and changes to it do not last.
    if (id == -1 || set == -1 || found == m_pSelectionSets->m_Sets.end() || !found->second)
        return NewSelection(-1, true, false);
    return found->second;
}

boost::shared_ptr<CNotePageSelection> CNotePageController::GetPageSelectionOfSet(SELECTION_ID set)
{
    auto found = m_pSelectionSets->m_Sets.find(set);
    if (set == -1 || found == m_pSelectionSets->m_Sets.end())
        return NewSelection(-1, true, true);
    // May be null if the registry holds an empty entry under this id, which is why
    // DeselectNonMarqueeingOrManipulatedSets tests the result.
    return found->second;
}

boost::shared_ptr<CNotePageSelection> CNotePageController::GetPageSelectionByInputType(POINTER_ID pointer)
{
    if (pointer == -1)
        return m_pAllUsersSelection;
    // Pointers of the same input share this view, and it is made for whichever of them asks first.
    // AddToViews fills the same entry.
    boost::shared_ptr<CNotePageSelection>& set = m_InputSelections[GetInputId(pointer)];
    if (!set)
        set = NewSelection(pointer, false, false);
    return set;
}

boost::shared_ptr<INotePageSelection> CNotePageController::GetPageSelectionForAnnotation(ANNOTATION_ID id)
{
    return GetPageSelectionOfAnnotation(id);
}

boost::shared_ptr<INotePageSelection> CNotePageController::GetPageSelectionForSet(SELECTION_ID set)
{
    return GetPageSelectionOfSet(set);
}

boost::shared_ptr<INotePageSelection> CNotePageController::GetPageSelectionForInputType(POINTER_ID pointer)
{
    return GetPageSelectionByInputType(pointer);
}

boost::shared_ptr<INotePageSelection> CNotePageController::GetPageSelectionForInput(INPUT_ID input)
{
    return GetPageSelectionOfInput(input);
}

// Goes from the object to its set and from the set to the pointer that lists it, so it works only
// while the registry still knows the object.
POINTER_ID CNotePageController::FindSelectionPointerID(ANNOTATION_ID id) const
{
    const SELECTION_ID set = FindSelectionSetID(id);
    if (set == -1)
        return -1;
    for (const auto& entry : m_pSelectionSets->m_Pointers)
        if (entry.second.count(set) != 0)
            return entry.first;
    return -1;
}

// Asks the set for the pointer it was made for, where the lookup by object searches the registry's
// pointer lists.
POINTER_ID CNotePageController::FindSelectionPointerIDOfSet(SELECTION_ID set) const
{
    auto found = m_pSelectionSets->m_Sets.find(set);
    return found != m_pSelectionSets->m_Sets.end() && found->second ? found->second->GetPointerID() : -1;
}

INPUT_ID CNotePageController::FindSelectionInputID(ANNOTATION_ID id) const
{
    const SELECTION_ID set = FindSelectionSetID(id);
    return set == -1 ? -1 : FindSelectionInputIDOfSet(set);
}

INPUT_ID CNotePageController::FindSelectionInputIDOfSet(SELECTION_ID set) const
{
    for (const auto& entry : m_pSelectionSets->m_Inputs)
        if (entry.second.count(set) != 0)
            return entry.first;
    return -1;
}

SELECTION_ID CNotePageController::FindSelectionSetID(ANNOTATION_ID id) const
{
    auto found = m_pSelectionSets->m_Objects.find(id);
    return found != m_pSelectionSets->m_Objects.end() ? found->second : -1;
}

INPUT_ID CNotePageController::GetInputId(POINTER_ID pointer) const
{
    // No kind of input is stated, so the answer rests on the pointer id alone.
    return CSelectionSets::getInputId(pointer, InputType::Undefined);
}

namespace {
template <class Map>
unsigned CountFilled(const Map& bins)
{
    unsigned count = 0;
    // Counts only bins that hold something. The methods that list the keys include empty bins, so
    // they can return more ids than this count.
    for (const auto& entry : bins)
        count += entry.second && entry.second->GetCount() != 0 ? 1 : 0;
    return count;
}
}  // namespace

unsigned CNotePageController::GetPerPointerSelectionBinCount() const
{
    return CountFilled(m_PointerSelections);
}

unsigned CNotePageController::GetPerInputSelectionBinCount() const
{
    return CountFilled(m_InputSelections);
}

unsigned CNotePageController::GetPerSelectionSetBinCount() const
{
    return CountFilled(m_pSelectionSets->m_Sets);
}

void CNotePageController::GetPerSelectionSetBinSelectionIDs(CAtlArray<SELECTION_ID>& ids) const
{
    for (const auto& entry : m_pSelectionSets->m_Sets)
        ids.Add(entry.first);
}

SELECTION_ID CNotePageController::FindBestPossibleSelectionId(POINTER_ID pointer) const
{
    if (m_pSelectionSets->m_Sets.empty())
        return -1;
    const INPUT_ID input = GetInputId(pointer);
    // Prefers the first set that belongs to the pointer's input. When there is none, the last set
    // in the registry's order is taken, whoever it belongs to; -1 comes back only when there are
    // no sets at all.
    for (const auto& entry : m_pSelectionSets->m_Sets)
        if (FindSelectionInputIDOfSet(entry.first) == input)
            return entry.first;
    return m_pSelectionSets->m_Sets.rbegin()->first;
}

void CNotePageController::DeselectNonMarqueeingOrManipulatedSets(INPUT_ID input)
{
    DeselectSelectedTableCells();
    // The ids are copied first, because unselecting can remove sets from the registry during the
    // loop.
    CAtlArray<SELECTION_ID> ids;
    GetPerSelectionSetBinSelectionIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        if (SelectionIsBeingManipulated(ids[i]) || IsMarqueeSelecting(ids[i]))
            continue;
        boost::shared_ptr<CNotePageSelection> set = GetPageSelectionOfSet(ids[i]);
        if (!set)
            continue;
        if (input != -1) {
            // The set's input is found through its first object. Input -1 from the caller means
            // every input, and a set whose owner cannot be found is emptied as well.
            const INPUT_ID owner = FindSelectionInputID(PageObjects::IdOf(set->GetAt(0)));
            if (owner != input && owner != -1)
                continue;
        }
        set->UnselectAll(true);
    }
}

bool CNotePageController::GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& objects)
{
    if (id == -1)
        return false;
    // An object in no set gives an empty temporary set here, which the count below turns into
    // false.
    boost::shared_ptr<CNotePageSelection> set = GetPageSelectionOfAnnotation(id);
    if (!set || set->GetCount() == 0)
        return false;
    set->GetSelection(objects);
    return true;
}

bool CNotePageController::SwitchSelectionOwner(CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer,
                                               const CComPtr<IAnnotation4Base>& object)
{
    objects.RemoveAll();
    if (!GetSelSet(PageObjects::IdOf(object), objects) || objects.IsEmpty())
        return false;
    // The ids were copied out first, as the old set empties during this loop. The removal has to
    // come before the adding, because this controller's AddSelection passes over anything the
    // all-users view still holds.
    for (size_t i = 0; i < objects.GetCount(); ++i)
        RemoveSelection(objects[i], -1);
    boost::shared_ptr<CNotePageSelection> own = PointerSelection(pointer);
    own->AddSelection(objects, -1, false);
    return true;
}

void CNotePageController::AddToExistingSelectionSet(SELECTION_ID& set, POINTER_ID pointer, ANNOTATION_ID object)
{
    // A set has to belong to the pointer that extends it. If it is another's, its objects move
    // over to this pointer first.
    if (FindSelectionInputIDOfSet(set) != GetInputId(pointer) || FindSelectionPointerIDOfSet(set) != pointer) {
        CAtlArray<ANNOTATION_ID> objects;
        GetPageSelectionOfSet(set)->GetSelection(objects);
        if (!objects.IsEmpty()) {
            CAtlArray<ANNOTATION_ID> moved;
            SwitchSelectionOwner(moved, pointer, m_pModel->FindInMasterList(objects[0]));
            // The objects were selected again without a set id, so they may now be under a
            // different one. The caller's variable is updated, and the new object joins them
            // there.
            set = FindSelectionSetID(objects[0]);
        }
    }
    GetPageSelection(pointer)->AddSelection(m_pModel->FindInMasterList(object), set);
}

// Returns a copy, so the caller can remove sets while going through it; an unknown input gives an
// empty one.
CSelectionSets::IdSet CNotePageController::FindSelectionSets(INPUT_ID input) const
{
    if (!m_pSelectionSets)
        return CSelectionSets::IdSet();
    auto found = m_pSelectionSets->m_Inputs.find(input);
    return found != m_pSelectionSets->m_Inputs.end() ? found->second : CSelectionSets::IdSet();
}

INPUT_ID CNotePageController::FindSelectionInputIDOfPointer(POINTER_ID pointer) const
{
    auto own = m_pSelectionSets->m_Pointers.find(pointer);
    if (own == m_pSelectionSets->m_Pointers.end())
        return -1;
    // Looks for the first input that shares a set with the pointer. A pointer without a set gives
    // -1.
    for (const auto& entry : m_pSelectionSets->m_Inputs)
        for (SELECTION_ID set : entry.second)
            if (own->second.count(set) != 0)
                return entry.first;
    return -1;
}

boost::shared_ptr<CNotePageSelection> CNotePageController::GetPageSelectionOfInput(INPUT_ID input)
{
    boost::shared_ptr<CNotePageSelection>& set = m_InputSelections[input];
    if (!set)
        set = NewSelection(-1, true, false);
    return set;
}

boost::shared_ptr<CNotePageSelection> CNotePageController::GetInputSelectionAt(unsigned index)
{
    if (index >= m_InputSelections.size())
        return NewSelection(-1, true, false);
    // The position follows the map's order and changes when bins come or go, so an index is good
    // only until the next change of selection.
    return std::next(m_InputSelections.begin(), index)->second;
}

boost::shared_ptr<CNotePageSelection> CNotePageController::GetSelectionSetAt(unsigned index)
{
    if (index >= m_pSelectionSets->m_Sets.size())
        return NewSelection(-1, true, false);
    return std::next(m_pSelectionSets->m_Sets.begin(), index)->second;
}

// Lists every key in the map, including views that were made by a query and hold nothing.
void CNotePageController::GetPerPointerSelectionBinPointerIDs(CAtlArray<POINTER_ID>& ids) const
{
    for (const auto& entry : m_PointerSelections)
        ids.Add(entry.first);
}

void CNotePageController::GetPerInputSelectionBinInputIDs(CAtlArray<INPUT_ID>& ids) const
{
    for (const auto& entry : m_InputSelections)
        ids.Add(entry.first);
}

SDBrushConfigure& CNotePageController::GetBackgroundBrush()
{
    // Gives the returned reference something to refer to when there is no model. It is one object
    // for all controllers, so a change made through it would be seen by the next caller without a
    // model.
    static SDBrushConfigure none;
    return m_pModel ? m_pModel->GetBackgroundBrush() : none;
}
