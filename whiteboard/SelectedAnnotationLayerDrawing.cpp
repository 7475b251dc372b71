// Drawing the selection frames and handles over the page, and the cursor
// over selected objects.
#include "SelectedAnnotationLayer.h"

#include <set>

#include "Alignment.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "IDocumentUIState.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "RectangleSelectionLayer.h"
#include "annotationhelper.h"

namespace {

const unsigned long long kFrameOnly = 0x2;
const unsigned long long kMenuOnly = 0x40;
const unsigned long long kMenuAndRotate = 0x60;
const unsigned long long kAllHandles = 0x70;
const unsigned long long kHigh10 = 0x10ULL << 32;

// Cursor numbers of the platform services.
const PFCURSOR kArrow = 0;
const PFCURSOR kHand = 4;
const PFCURSOR kMove = 14;
const PFCURSOR kResizeArrow = 15;
const PFCURSOR kRotateCursor = 16;

bool Meets(const CRect& a, const tagRECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Which of the four counters an input's sets are numbered by.
int CounterOf(INPUT_ID input)
{
    switch ((static_cast<uint32_t>(input) >> 8) & 0xFFu) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 0:
        return 2;
    default:
        return 3;
    }
}

} // namespace

void CSelectedAnnotationLayer::RefreshBackingStore(const Context& context, const tagRECT& update)
{
    CNotePageController* controller = Editing();
    if (!m_host || !controller)
        return;
    // The frames lie over the layers beneath and over the marquees.
    CPageLayer::RefreshBackingStore(context, update);
    if (m_rectangleSelectionLayer)
        m_rectangleSelectionLayer->DrawBackingStoreOnTop(context, update);

    m_selectionSetIndex = selectionSetIndex();
    const float rawZoom = m_host->GetRawZoom();
    const float renderZoom = m_host->GetRenderZoom();
    const bool active = m_host->HasFocus() || m_host->IsInDualWriteMode();
    const unsigned sets = controller->GetPerSelectionSetBinCount();
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    // A connected neighbour widens the test area of one frame per repaint.
    std::set<IAnnotation4Base*> counted;
    for (unsigned b = 0; b < sets; ++b) {
        boost::shared_ptr<CNotePageSelection> set = controller->GetSelectionSetAt(b);
        if (!set)
            continue;
        const unsigned count = set->GetCount();
        INPUT_ID input = -1;
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> object = set->GetAt(i);
            if (!object)
                continue;
            input = controller->FindSelectionInputID(PageObjects::IdOf(object));
            unsigned long long handles = count == 1 && !set->IsLockedSelection(30, false) ? kAllHandles : kMenuAndRotate;
            if (m_studentMode) {
                if (!CAnnotationManipulator::IsStudentMoveableAnnotation(object))
                    continue;
                if (object->GetAnnotationType() == ANNOTATION_MATCHING)
                    handles = kFrameOnly;
            }
            CRect test = object->get_RedrawRect(true, rawZoom);
            if ((CAnnotationManipulator::IsConnected(object) || CAnnotationManipulator::IsConnectionAnnotation(object) ||
                 CAnnotationManipulator::HasConnection(object)) &&
                !CAnnotationManipulator::IsCollectionAnnotation(object)) {
                CAnnotationArray neighbours;
                CAnnotationManipulator::GetConnections(object, neighbours);
                CAnnotationManipulator::GetEndPoints(object, neighbours, true);
                for (size_t n = 0; n < neighbours.GetCount(); ++n) {
                    IAnnotation4Base* neighbour = neighbours[n].p;
                    if (!neighbour || counted.count(neighbour) != 0)
                        continue;
                    if (everyone && everyone->IsSelected(PageObjects::IdOf(neighbour)))
                        continue;
                    counted.insert(neighbour);
                    const CRect more = neighbour->get_RedrawRect(true, rawZoom);
                    test.UnionRect(&test, &more);
                }
            }
            if (!Meets(test, update))
                continue;
            const uint32_t colour = GetSelectionBoxColor(input, m_selectionSetIndex, sets == 1);
            if (object->IsVisible())
                object->DrawAnnotationSelectionStuff(context, renderZoom, handles, active, Color(colour));
        }
        uint32_t& counter = m_selectionSetIndex.counters[CounterOf(input)];
        counter = (counter + 1) % 3;
        if (count == 0)
            continue;
        if (set->IsTableSelection()) {
            if (!set->IsLockedSelection(62, false))
                continue;
            // A locked table shows only its menu button.
            CComPtr<IAnnotation4Table> table = set->GetTableSelection(nullptr);
            CComPtr<IAnnotation4Base> object = PageObjects::Query<IAnnotation4Base>(table, UUID_IAnnotation4Base);
            if (object && Meets(object->get_RedrawRect(true, rawZoom), update))
                object->DrawAnnotationSelectionStuff(context, renderZoom, kMenuOnly, active);
            continue;
        }
        ANNOTATION_ID checked = -1;
        if (SUCCEEDED(m_host->GetIDOfTextAnnotationBeingSpellingChecked(checked)) && checked != -1) {
            boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
            if (CComPtr<IAnnotation4Base> text = model ? model->FindInMasterList(checked) : nullptr)
                text->DrawAnnotationSelectionStuff(context, renderZoom, kAllHandles, false);
        }
    }

    if (m_alignmentSnapped) {
        boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
        const float pageCentreY = model ? model->GetPageHeight() * 0.5f : 0.0f;
        const bool guides = m_documentUIState && m_documentUIState->ShowGuides();
        const unsigned long colour = m_documentUIState ? m_documentUIState->GuideColor() : 0;
        for (const auto& entry : controller->GetAnnotationsBeingManipulatedMap()) {
            if (!entry.second)
                continue;
            RectF area = entry.second->get_RedrawRectF(true);
            DrawAlignmentFeedback(context, m_alignmentTargets, rawZoom, area, guides, guides, 400.0f, pageCentreY,
                                  colour);
        }
    }
}

void CSelectedAnnotationLayer::InvalidateAnnotation(IAnnotation4Base* object)
{
    CFoliosetNotifier* notifier = Notifier();
    if (!object || !notifier || !m_host)
        return;
    CRect area = object->get_RedrawRect(true, m_host->GetRenderZoom());
    const PAGE_ID page = PageId();
    notifier->RefreshScreen(page, area);
    notifier->PageRectInvalidated(page, &area);
}

HRESULT CSelectedAnnotationLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                            tagPOINT point)
{
    // A drawing tool shows its own cursor.
    if (!m_host || (m_toolManager && m_toolManager->GetCursorTool() != TOOL_SELECTION))
        return CPageLayer::SetCursor(pointer, services, point);
    CNotePageController* controller = Editing();
    const float rawZoom = m_host->GetRawZoom();
    if (m_hitTestByPointer[pointer] == 0x200) {
        CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(pointer) : nullptr;
        if (CComPtr<IAnnotation4ActiveContent> active =
                PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent))
            active->SetCursor(point, rawZoom);
        return S_OK;
    }

    const PointF at(float(point.x), float(point.y));
    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    CComPtr<IAnnotation4Base> object = CheckForHitOnSelectedAnnotations(at, hit, pointer, ids, false);
    PFCURSOR cursor = kArrow;
    switch (hit.Bits()) {
    case 0x80:
    case 0x100:
    case 0x8000:
    case 0x10000:
    case kHigh10:
        cursor = kHand;
        break;
    case 0x10:
        cursor = kResizeArrow;
        break;
    case 0x20:
        cursor = kRotateCursor;
        break;
    case 0x2:
        cursor = kMove;
        break;
    case 0x40:
        cursor = kArrow;
        break;
    case 0x200: {
        boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
        HITTEST topHit;
        CComPtr<IAnnotation4Base> top =
            model ? model->GetForegroundAnnotationByPoint(at, rawZoom, kHigh10 | 0x8584, &topHit, nullptr)
                  : CComPtr<IAnnotation4Base>();
        if (top && top.p != object.p)
            return CPageLayer::SetCursor(pointer, services, point);
        CComPtr<IAnnotation4ActiveContent> active =
            PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
        // The object chooses its own cursor; one that declines shows the move cursor.
        if (active && !active->SetCursor(point, m_host->GetRenderZoom()))
            return S_OK;
        cursor = kMove;
        break;
    }
    default:
        return CPageLayer::SetCursor(pointer, services, point);
    }
    if (services)
        services->SetCursor(cursor);
    return S_OK;
}
