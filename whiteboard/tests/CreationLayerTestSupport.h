// A page to draw on for the object-creation layer: a real document (its
// notifier and undo manager), a real page model and editing controller, the
// real tool manager, and a host that hands them to the layer. The page list
// answers the one page's controller, so undo reaches it.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <QRect>

#include "../../Source/Libraries/libFoliosetDocument/tests/ToolManagerTestSupport.h"
#include "AnnProp.h"
#include "AnnotationBase.h"
#include "AnnotationCreationLayer.h"
#include "AnnotationPen.h"
#include "EquationTool.h"
#include "FillTool.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Constraining.h"
#include "IPageListController.h"
#include "IPlatformServices.h"
#include "IWhiteboardPageLayerHost.h"
#include "MeasurementTool.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "SpotLayer.h"
#include "UndoRedoManager.h"
#include "WhiteboardTestSupport.h"
#include "ZoomLayer.h"

// Takes over the one reference a new object is born with.
template <class T>
CComPtr<T> Own(T* object)
{
    // Attach takes the pointer without adding a reference. Building the CComPtr from the raw
    // pointer would add a second one that nobody releases, and the object would leak.
    CComPtr<T> held;
    held.Attach(object);
    return held;
}

// A box of fixed bounds: what other objects are to the snapping.
class CBox : public CAnnotationBase
{
public:
    explicit CBox(RectF bounds, ANNOTATION_TYPE type = ANNOTATION_TYPE(3)) : CAnnotationBase(nullptr), m_type(type)
    {
        SetBoundingRect(bounds);
    }
    // The redraw area is exactly the bounds with no margin for handles or line width, whatever the
    // flag says.
    RectF get_RedrawRectF(bool) override { return m_boundingRect; }
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override
    {
        // Only the call is counted and nothing is painted, so a test can tell whether and how
        // often the box was asked to draw.
        ++draws;
        return S_OK;
    }
    int draws = 0;

private:
    ANNOTATION_TYPE m_type;
};

inline CComPtr<IAnnotation4Base> MakeBox(RectF bounds, ANNOTATION_TYPE type = ANNOTATION_TYPE(3))
{
    // The conversion to the interface pointer adds a reference and the temporary from Own releases
    // its own, so the caller ends up with the only one.
    return CComPtr<IAnnotation4Base>(Own(new CBox(bounds, type)));
}

// A ruler whose drawing edge is the line y = edgeY: strokes made through it
// are pen ink; it can refuse to go on and turn while a stroke is drawn.
class CFakeRuler : public CBox, public IAnnotation4Constraining
{
public:
    // The box spans y 95 to 105, which puts the default edge of 100 along its middle. Changing
    // edgeY later moves the edge but not these bounds.
    CFakeRuler() : CBox(RectF(0, 95, 600, 10), ANNOTATION_RULER) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The constraining interface is a second base that CBox does not know of, so it is
        // answered here. The cast is needed because that base may sit at another address within
        // the object, and the reference is added because a pointer handed out by QueryInterface
        // belongs to the caller.
        if (riid == UUID_IAnnotation4Constraining) {
            *out = static_cast<IAnnotation4Constraining*>(this);
            AddRef();
            return S_OK;
        }
        return CBox::QueryInterface(riid, out);
    }
    // Both bases lead to these two overrides, which forward to CBox, so references taken through
    // either interface share one count.
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }

    bool ConstrainPoint(PointF& point) override
    {
        // Counted before the refusal test, so refused calls count too. With refuseAfter = 2, calls
        // 1 and 2 snap the point and call 3 (3 > 2) returns false with the point and the rotation
        // untouched. Zero refuses from the first call, and a negative value switches refusal off.
        ++constrained;
        if (refuseAfter >= 0 && constrained > refuseAfter)
            return false;
        // Only y is moved to the edge; x stays as it came, since the edge is horizontal.
        point.Y = edgeY;
        if (turnBy != 0.0f)
            put_Rotation(get_Rotation() + turnBy, nullptr);
        return true;
    }
    bool ConstrainPoint(tagPOINT& point) override
    {
        // The integer form drops the fraction of the edge, so 100.7 gives 100. It neither counts
        // nor refuses, which leaves the script of the float form undisturbed.
        point.y = LONG(edgeY);
        return true;
    }
    bool ConstrainPointEnd(PointF& point) override
    {
        // Ends have their own counter and ignore refuseAfter, so a stroke that was refused midway
        // can still be ended on the edge.
        ++ended;
        point.Y = edgeY;
        return true;
    }
    CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* prototype,
                                               tagINTERACTION_TYPE& interaction, CURSORACTION&) override
    {
        // The count, the snapped point and the interaction are all set before the early returns
        // below, so the caller gets them even when no stroke comes back.
        ++created;
        point.Y = edgeY;
        interaction = turns ? INTERACTION_TYPE_ROTATE : INTERACTION_TYPE_NONE;
        if (!makesStrokes)
            return CComPtr<IAnnotation4Base>();
        // A prepared stroke takes precedence over the prototype and is returned as it is, without
        // being positioned.
        if (strokeToMake)
            return strokeToMake;
        // A prototype is not copied: the very object passed in is positioned and returned. Fresh
        // ink is made only when there is none.
        CComPtr<IAnnotation4Base> stroke = prototype ? CComPtr<IAnnotation4Base>(prototype) : MakeInk();
        // The point has already been snapped, so a start at (20, 130) with the default settings
        // gives a stroke from (20, 100) to (25, 101).
        stroke->put_RawPosition(point.X, point.Y, point.X + strokeWidth, point.Y + 1, false);
        return stroke;
    }
    bool StartConstrainPoint(PointF&) override { return acceptsStart; }

    static CComPtr<IAnnotation4Base> MakeInk() { return CComPtr<IAnnotation4Base>(Own(new CoAnnotationPen(nullptr))); }

    CComPtr<IAnnotation4Base> strokeToMake;
    float edgeY = 100.0f;
    float strokeWidth = 5.0f;
    bool makesStrokes = true;
    bool acceptsStart = false;
    bool turns = false;
    float turnBy = 0.0f;
    // The number of float ConstrainPoint calls to accept over the ruler's whole life; constrained
    // is not reset between strokes.
    int refuseAfter = -1;
    int constrained = 0;
    int ended = 0;
    int created = 0;
};

// The page model, with an optional scripted answer to point hit tests.
class CCreationPageModel : public CNotePageModel
{
public:
    using CNotePageModel::CNotePageModel;
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByPoint(PointF point, float tolerance, unsigned long long mask,
                                                             HITTEST* hit,
                                                             const CAtlArray<ANNOTATION_ID>* excluded) override
    {
        // Recorded before the scripted answer is considered, so masks lists the real and the
        // scripted queries alike, in call order.
        masks.push_back(mask);
        if (!scripted)
            return CNotePageModel::GetForegroundAnnotationByPoint(point, tolerance, mask, hit, excluded);
        // The scripted answer ignores the point, tolerance, mask and exclusions. The hit pointer
        // is optional and is written only when given.
        if (hit)
            *hit = HITTEST(scriptedHit);
        return scripted;
    }

    // The page holds what its hit tests answer.
    bool HoldsObjectOfKind(ANNOTATION_TYPE kind) const override
    {
        return (scripted && scripted->GetAnnotationType() == kind) || CNotePageModel::HoldsObjectOfKind(kind);
    }

    // While this is null, hit tests go to the real model.
    CComPtr<IAnnotation4Base> scripted;
    unsigned long long scriptedHit = 0x2;
    std::vector<unsigned long long> masks;
};

// The editing controller, recording what it cannot yet do for real.
class CCreationPageController : public CNotePageController
{
public:
    using CNotePageController::CNotePageController;
    HRESULT PutAnnotationProperties(ANNOTATION_ID id, CAtlArray<CAnnProp*>& properties, ANNOTATION_ID*,
                                    const POINTER_ID& pointer) override
    {
        std::vector<PROPERTYID> ids;
        // Only the ids are copied, so the record stays valid after the caller's property objects
        // are gone. The values are not kept or applied, and the ANNOTATION_ID pointer is left
        // unwritten.
        for (size_t i = 0; i < properties.GetCount(); ++i)
            ids.push_back(properties[i]->GetPropertyID());
        propertyCalls.push_back({id, pointer, ids});
        return S_OK;
    }
    void PutRotation(ANNOTATION_ID id, float angle, const POINTER_ID& pointer, PointF*) override
    {
        // The rotation is recorded but not passed to the base, so the object itself does not turn.
        rotations.push_back({id, angle, pointer});
    }
    void ForceGroupableWritingFinish(POINTER_ID pointer) override
    {
        // Unlike the two calls above, this one is counted and then also carried out by the real
        // controller.
        ++forcedFinishes;
        CNotePageController::ForceGroupableWritingFinish(pointer);
    }

    struct PropertyCall {
        // The record is filled by position from a braced list, so the order of these fields must
        // match the push_back in PutAnnotationProperties.
        ANNOTATION_ID id;
        POINTER_ID pointer;
        std::vector<PROPERTYID> ids;
    };
    struct Rotation {
        // Filled by position as well, with the angle before the pointer.
        ANNOTATION_ID id;
        float angle;
        POINTER_ID pointer;
    };
    std::vector<PropertyCall> propertyCalls;
    std::vector<Rotation> rotations;
    int forcedFinishes = 0;
};

// Every page id gets the same controller, and adding, deleting or moving pages has no effect.
class CSinglePageList : public IPageListController
{
public:
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID) override { return controller; }
    void DeleteMultiplePages(CAtlArray<boost::shared_ptr<PageDeleteRecord>>&) override {}
    PAGE_ID AddPageWithGroup(tagGROUPID, unsigned, bool) override { return PAGE_ID(); }
    void MoveMultiplePages(CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&) override {}

    // Null until assigned, and until then page lookups answer null.
    boost::shared_ptr<INotePageController> controller;
};

class CCreationDocument : public CWhiteboardTestDocument
{
public:
    boost::shared_ptr<IPageListController> GetPageListController() override { return pages; }
    // The list is created with the document, but its controller still has to be assigned
    // separately.
    boost::shared_ptr<CSinglePageList> pages{new CSinglePageList()};
};

class CCreationHost : public IWhiteboardPageLayerHost
{
public:
    boost::shared_ptr<INotePageController> GetNotePageController() override { return controller; }
    boost::shared_ptr<INotePageModel> GetNotePageModel() override { return model; }
    boost::shared_ptr<IFoliosetDocument> GetDocument() override { return document; }
    boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) override
    {
        // Selections come from the real controller, so controller must be set before a layer asks
        // for one. The other selection queries answer empty.
        return controller->GetPageSelection(pointer);
    }
    bool GetSelSet(ANNOTATION_ID, CAtlArray<ANNOTATION_ID>&) override { return false; }
    boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID) override { return {}; }
    boost::shared_ptr<INotePageSelection> GetSelPtrForSet(SELECTION_ID) override { return {}; }
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtrForInput(INPUT_ID) override { return {}; }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override { return {}; }
    boost::shared_ptr<INotePageSelection> GetInputTypeSelPtr(POINTER_ID) override { return {}; }
    boost::shared_ptr<MultiUserSelectingMap> getMultiUserIsSelecting() override { return {}; }
    void setMultiUserIsSelecting(POINTER_ID, bool) override {}
    bool IsInDualWriteMode() override { return false; }
    POINTER_ID GetMostRecentPointerID() const override { return mostRecent; }
    std::shared_ptr<IGestureController> GetGestureController(PAGE_ID const&) override { return {}; }
    boost::shared_ptr<CPageLayer> GetTopPageLayer() override { return {}; }
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override { return {}; }
    boost::shared_ptr<CBrowserLayer> GetBrowserLayer() override { return {}; }
    float GetRawZoom() override { return zoom; }

    // A plain field read on each call, so a test can change the zoom between two steps.
    float zoom = 1.0f;
    boost::shared_ptr<IFoliosetDocument> document;
    boost::shared_ptr<CCreationPageModel> model;
    boost::shared_ptr<CCreationPageController> controller;
    POINTER_ID mostRecent = 0;
};

class CRecordingPlatformServices : public IPlatformServices
{
public:
    HRESULT SetCursor(PFCURSOR cursor) override
    {
        // Every request is kept in order, repeats included.
        cursors.push_back(cursor);
        return S_OK;
    }
    std::vector<PFCURSOR> cursors;
};

// A next layer that records what reaches it.
class CRecordingNextLayer : public CPageLayer
{
public:
    CRecordingNextLayer() : CPageLayer(L"next", nullptr, NULL_PAGE_LAYER) {}
    bool WantDragStart(tagPOINT, POINTER_ID) override
    {
        // Each drag is accepted, so the count shows how many times the layer above passed the
        // question on.
        ++dragQuestions;
        return true;
    }
    HRESULT CreateFromChar(tagPOINT, unsigned, unsigned) override
    {
        ++chars;
        return S_OK;
    }
    // What lies beneath: the colours of the parts (document units), each
    // over the one before, within the area asked for.
    void RefreshBackingStore(const Context& context, const tagRECT&) override
    {
        // Counted before the context is looked at, so a call with a null context still counts as a
        // paint although nothing is filled.
        ++paints;
        for (const auto& part : beneath) {
            SDSolidBrush brush{Color(part.second)};
            // Width and height are used because QRect's right() and bottom() lie one unit short of
            // the true edge: for x 10 and width 30, right() is 39, not 40.
            if (context)
                context->FillRectangle(&brush, RectF(float(part.first.x()), float(part.first.y()),
                                                     float(part.first.width()), float(part.first.height())));
        }
    }
    int dragQuestions = 0;
    int chars = 0;
    int paints = 0;
    std::vector<std::pair<QRect, uint32_t>> beneath;
};

// A fill tool whose reads fail from the given one on (1 colour, 2 transparency, 3 brush).
class CFailingFillTool : public CFillTool
{
public:
    explicit CFailingFillTool(int failFrom) : CFillTool(0x0000FF, 128, CAtlStringA()), m_failFrom(failFrom) {}
    HRESULT GetProperty(CAnnProp* property) const override
    {
        // Failure goes by the number of reads, not by which property is asked for, so the caller's
        // reading order decides what fails. With failFrom = 2 the first read reaches the real tool
        // and every later one returns E_INVALIDARG with the property untouched.
        if (++m_reads >= m_failFrom)
            return E_INVALIDARG;
        return CFillTool::GetProperty(property);
    }

private:
    int m_failFrom;
    // Mutable because GetProperty is const. It is never reset, so each failing sequence needs a
    // new tool.
    mutable int m_reads = 0;
};
