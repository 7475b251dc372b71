// The interface of every page object (ink, shape, text, table, picture,
// media, tool, question, group) and the identifiers of the object library's
// interfaces. Objects are reference-counted and asked for further interfaces
// by the UUID_ constants below.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "PenPointF.h"
#include "SDTypes.h"
#include "WinTypes.h"

// The interface uses these types only by pointer, by reference or inside a shared pointer, so
// their names are enough here. A file that makes a property record or walks an object array
// includes the full header itself, as FakeAnnotation4List.cpp does with AnnProp.h.
class TiXmlElement;
class IORVELXMLWriter;
class SDGraphicsContext;
class SDRegion;
class CAnnProp;
class CAnnotationArray;
class IAnnotationChangeListener;

namespace AnnotationRuntime {
class CAttribute;
class CQueryAttribute;
}

// QueryInterface bodies compare the requested identifier with these constants, as
// CFakeAnnotation4List does with UUID_IAnnotation4List. The result travels through a void pointer,
// so the compiler cannot check that the constant matches the pointer type: the caller must pair
// them correctly.
extern const IID UUID_IAnnotation4Base;
extern const IID UUID_IAnnotation4List;
extern const IID UUID_IFileBasedAnnotation;
extern const IID UUID_IAnnotation4ActiveContent;
extern const IID UUID_IFlashPanel;
extern const IID UUID_IFlashAnnotation;
extern const IID UUID_IDropTargetAnnotation;
extern const IID UUID_IAnnotation4Table;
extern const IID UUID_IAnnotationMatching;
extern const IID UUID_IAnnotationOrdering;
extern const IID UUID_IAnnotationQuestionChoice;
extern const IID UUID_IAnnotation4Rebuildable;
extern const IID UUID_IAnnotationConnectionEndPoint;
extern const IID UUID_IAnnotationConnection;
extern const IID UUID_IAnnotation4Parent;
extern const IID UUID_IAnnotationMathControllerHost;
extern const IID UUID_IAnnotation4Constraining;
extern const IID UUID_IAnnotation4Calligraphic;
extern const IID UUID_ITextAnnotation;
extern const IID UUID_IAnnotationBrowserHost;
extern const IID UUID_IThumbnailRedrawAdvisor;
extern const IID UUID_IAnnotation4DocumentScanner;
extern const IID UUID_IAnnotation4Graph2D;
extern const IID UUID_IAnnotation3D;

// A boost shared pointer may name an incomplete type, since its deleter is fixed where the pointer
// is first made. Passing it by const reference, as the drawing methods do, leaves the use count
// alone.
typedef boost::shared_ptr<SDGraphicsContext> SDGraphicsContextPtr;

// The slots are in the order every object kind relies on; do not reorder.
class IAnnotation4Base : public IUnknown
{
public:
    // The destructor is virtual, so a delete through an interface pointer also runs the destructor
    // of the concrete object kind.
    ~IAnnotation4Base() override {}

    // A class that joins several of these interfaces, such as CoAnnotationCollection, overrides
    // the three IUnknown methods once, and that one set serves each of its bases.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override = 0;
    ULONG AddRef() override = 0;
    // Object kinds inherit the counting Release of the base class; this one
    // only serves kinds that are never shared.
    ULONG Release() override
    {
        // No count is consulted: the first Release ends the object, even if AddRef was called
        // before, and other holders would be left with a dangling pointer. A kind held by more
        // than one CComPtr therefore needs a counting override.
        delete this;
        return 0;
    }

    // The record arrives as its base class, so the receiver has to find out the concrete record
    // class before reading the value. It belongs to the caller and may be gone after the call;
    // what must last has to be copied.
    virtual HRESULT PutProperty(const CAnnProp& property) = 0;
    // The caller makes a record with the wanted property code and the object fills it in. The
    // result code matters: CFakeAnnotation4List takes success as proof that the object has a snap
    // hint.
    virtual HRESULT GetProperty(CAnnProp* property) = 0;
    virtual void SetRuntimeAttribute(const AnnotationRuntime::CAttribute& attribute) = 0;
    // The answer goes into the query object itself. With no result code, whether it was answered
    // can only be learned from that object.
    virtual void GetRuntimeAttribute(AnnotationRuntime::CQueryAttribute& attribute) = 0;
    virtual void SetCalculateStraightLineEndPropertyNeeded(bool needed) = 0;
    virtual CAtlString getPlainText() const = 0;
    virtual HRESULT LoadFromXML(TiXmlElement* element) = 0;
    virtual HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) = 0;
    virtual HRESULT LoadFromISF(long* data, int count, long width, float scale, long flags) = 0;
    virtual void setNewGuidNeeded(bool needed) = 0;
    virtual bool isNewGuidNeeded() = 0;
    // Only this integer form takes a zoom; the float form below gives its caller no way to pass
    // one.
    virtual CRect get_RedrawRect(bool withHandles, float zoom) = 0;
    virtual RectF get_RedrawRectF(bool withHandles) = 0;
    // Two results come back: the hit code as the return value and a string through `text`.
    virtual HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                  CAtlString& text) = 0;
    virtual void ResumeTimer() = 0;
    virtual void CancelTimer() = 0;
    virtual void ShowSpinner() = 0;
    virtual void HideSpinner() = 0;
    virtual void SetGrouped(bool grouped) = 0;
    virtual bool IsGrouped() const = 0;
    virtual HITTEST HitTestAnnotationAgainstBoundingRect(const tagRECT& rect) = 0;
    virtual HITTEST HitTestAnnotationAgainstRedrawRect(const tagRECT& rect) = 0;
    virtual HITTEST HitTestAnnotationAgainstSnapRect(const tagRECT& rect) = 0;
    virtual HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) = 0;
    virtual HRESULT EraseRegion(SDRegion& region, CRect* invalid) = 0;
    // No point count is passed, so caller and implementation must agree on the number of points by
    // other means.
    virtual HRESULT ErasePolygon(const PointF* points, CRect* invalid) = 0;
    // Overriding one DrawAnnotation form hides the other in that class. CoAnnotationCollection
    // overrides only the RectF form and restores the rest with a using declaration. The same C++
    // rule holds for the other overloaded names here, such as DrawAnnotationSelectionStuff and
    // put_RawPosition.
    virtual HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, tagRECT* rect, bool flag, float zoom) = 0;
    virtual HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) = 0;
    virtual HRESULT GetAnnotationAsVectorList(bool flag, CAtlArray<tagPenPointF>& points, bool flag2) = 0;
    // This takes plain PointF values while GetAnnotationAsVectorList gives tagPenPointF values, so
    // a list read from one object has to be converted before it can be fed to another.
    virtual HRESULT InitializeAnnotationFromVectorList(CAtlArray<PointF>& points) = 0;
    virtual HRESULT OnCreateButtonDown(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                                       float zoom) = 0;
    // Of the three creation steps, only this one can report an area to its caller, through
    // `invalid`.
    virtual HRESULT OnCreateMouseMove(const SDGraphicsContextPtr& gc, float x, float y, unsigned flags,
                                      float zoom, tagRECT* invalid) = 0;
    virtual HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float zoom) = 0;
    // The pieces go into the caller's array, which holds counted pointers, so each one lives at
    // least as long as its entry.
    virtual HRESULT RestoreFromErasing(bool* changed, CAnnotationArray& pieces) = 0;
    virtual HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                 unsigned long long mask, bool flag) = 0;
    virtual HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                 unsigned long long mask, bool flag, Color color) = 0;
    // The three flags are all bool, so swapped arguments compile silently; keep their order in
    // calls and overrides.
    virtual HRESULT DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                  unsigned long long mask, bool a, bool b, bool c) = 0;
    virtual HRESULT DrawAnnotationRegionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                              unsigned long long mask, bool a, bool b) = 0;
    virtual HRESULT DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                unsigned long step) = 0;
    virtual HRESULT DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                                  unsigned long step) = 0;
    virtual HRESULT DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual SizeF GetMinimumSize() const = 0;
    virtual HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                                   PointF* corner) = 0;
    virtual void moveResizeHandleByDistance(PointF& out, PointF distance, float zoom) = 0;
    virtual void moveResizeHandleByDistanceWhenNeeded(PointF& out, PointF distance, PointF target,
                                                      float zoom) = 0;
    // The first four floats are the old edges and the next four the new ones, each as left, top,
    // right, bottom. All are plain floats, so a mixed-up order is not caught by the compiler.
    virtual void ResizeAnnotationAsPartOfGroup(float oldLeft, float oldTop, float oldRight, float oldBottom,
                                               float newLeft, float newTop, float newRight, float newBottom,
                                               float groupRotation) = 0;
    virtual void get_RawPosition(float* left, float* top, float* right, float* bottom) = 0;
    virtual void get_RawPosition(RectF* rect) = 0;
    // These are edges, not a position with a size: for a span from x 10 to 50, `right` is 50, not
    // 40. Only this form lets the caller choose `follow`.
    virtual void put_RawPosition(float left, float top, float right, float bottom, bool follow) = 0;
    virtual void put_RawPosition(RectF rect) = 0;
    virtual void OffsetBoundingRect(float dx, float dy) = 0;
    virtual float get_Rotation() = 0;
    virtual void put_Rotation(float angle, PointF* centre) = 0;
    // CoAnnotationCollection overrides this and DrawSound so that its members' own decorations are
    // drawn; it declares no override for the icon, tag and decorator draws below.
    virtual HRESULT DrawLink(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual HRESULT DrawSound(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual HRESULT DrawDisguiseIcon(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual HRESULT DrawObjectTag(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual HRESULT DrawDecorators(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual int AddDecorator(const CAtlStringA& xml, unsigned flags) = 0;
    virtual void RemoveDecorator(int id) = 0;
    virtual void RemoveAllDecorators() = 0;
    virtual ANNOTATION_TYPE GetAnnotationType() = 0;
    virtual bool IsVertexDisplayEnabled() = 0;
    virtual bool IsSideLengthsDisplayEnabled() = 0;
    virtual bool IsInterialAngleDisplayEnabled() = 0;
    virtual bool IsVertexPointDisplayEnabled() = 0;
    virtual bool IsVertexDisplayAllowed() = 0;
    virtual void MoveVertex(PointF point, bool finished) = 0;
    virtual void ToggleInteriorAngleDisplay() = 0;
    virtual void ToggleSideLengthsDisplay() = 0;
    virtual void ToggleVertexPointDisplay() = 0;
    virtual void ToggleVertexDisplay() = 0;
    virtual bool IsShapeDivisionAllowed() = 0;
    // The array receives counted pointers, so a piece nobody else takes over is released when the
    // caller's array is emptied or destroyed.
    virtual void DivideShape(unsigned parts, CAtlArray<CComPtr<IAnnotation4Base>>& pieces) = 0;
    virtual bool IsResizeAlwayConstrained() = 0;
    virtual HITTEST ATSelectAnnotationIfHit(PointF point) = 0;
    virtual void GoingOutOfScope() = 0;
    virtual HRESULT GenerateGUID() = 0;
    virtual HRESULT DrawInformation(const SDGraphicsContextPtr& gc, float zoom) = 0;
    virtual void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) = 0;
    // IAnnotation4ActiveContent declares a method with this same name and signature. In a class
    // that derives from both interfaces, a single override fills both slots, so it has to serve
    // callers of either one.
    virtual HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom) = 0;
    virtual HRESULT AdviseInvalidateRect(const tagRECT* rect, bool erase) = 0;
    // The context is passed by value here, so the call holds its own share of it until it returns.
    virtual CComPtr<IAnnotation4Base> GetInjectionAnnotation(SDGraphicsContextPtr gc) = 0;
    virtual int GesturesWanted(PointF point, float zoom) = 0;
    virtual bool HasAnnotationParent() = 0;
    virtual CComPtr<IAnnotation4Base> GetAnnotationParent() = 0;
    // An implementation that keeps a counted pointer to its parent, while the parent keeps one to
    // it, forms a cycle that reference counting alone does not free; one side then has to let go
    // explicitly.
    virtual void SetAnnotationParent(const CComPtr<IAnnotation4Base>& parent) = 0;
    virtual void CalculateAppropriateScaledBoundingRect() = 0;
    virtual int GetShapeHitType() const = 0;
    virtual int GetHitHandleType() = 0;
    virtual PointF GetCenterPoint() = 0;
    virtual PointF GetAnnotationRotationPoint() = 0;
    virtual void PutAnnotationRotationPoint(PointF point) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual bool GetDragFlag() = 0;
    virtual void SetDragFlag(bool flag) = 0;
    // The drag flag can be read back through this interface, but the drag value cannot.
    virtual void SetDragValue(PointF value) = 0;
    // The caller's rectangle is passed by reference and may be changed in place; keep a copy if
    // the original is still needed.
    virtual void ValidateBoundingRect(RectF& rect) = 0;
    virtual HRESULT ParseInfoFromXML(TiXmlElement* element) = 0;
    // Object kinds that say nothing may go into a table; one that must be kept out, or has to
    // decide case by case, overrides this, as CoAnnotationCollection does.
    virtual bool CanBeDroppedIntoTable() const { return true; }
    virtual bool CanDisguise() const = 0;
    virtual bool IsDisguised() const = 0;
    virtual void SetDisguised(bool disguised) = 0;
    // The two flags are independent. CDisguiseFactory supplies colours but answers null for each
    // kind, so an implementation that draws on it must cope with having no cover object.
    virtual void ChangeDisguise(bool newKind, bool newColor) = 0;
    virtual void SetLinkShow(bool show) = 0;
    // The one listener told of every change the object makes to what its
    // page holds (its place, marks, stroke points, cells); null for none.
    virtual void SetChangeListener(IAnnotationChangeListener* listener) = 0;
    // There is room for one listener only, so setting another displaces it; read the current one
    // here first if it has to be put back. It is a plain pointer that holds no reference, so a
    // listener should be withdrawn with null before it is destroyed.
    virtual IAnnotationChangeListener* GetChangeListener() const = 0;
    // False for an object whose raw position follows other objects (a
    // question answer sized by its text): its listener is not told of
    // every change, so the position must be asked for.
    virtual bool TellsPlaceChanges() const = 0;
};
