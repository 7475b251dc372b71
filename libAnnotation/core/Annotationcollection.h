// CoAnnotationCollection: the group object (type 5) that the user makes by
// grouping objects. It moves, turns, resizes, draws, erases and saves its
// members as one object, and offers them through the object list interface
// so that they can be walked, added and taken out again (ungrouping).
#pragma once

#include <functional>
#include <vector>

#include "IAnnotation4List.h"
#include "compoundannotationbase.h"

class CoAnnotationCollection : public CCompoundAnnotation, public virtual IAnnotation4List
{
public:
    explicit CoAnnotationCollection(ITempFileManager* manager);
    ~CoAnnotationCollection() override;

    // Makes groups for type 5 (and so for "g" elements of class "group").
    static bool RegisterWithFactory();

    // IUnknown
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base slots the group changes, in slot order
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    // A pen stroke made from the ink data becomes a new member.
    HRESULT LoadFromISF(long* data, int count, long width, float scale, long flags) override;
    CRect get_RedrawRect(bool withHandles, float zoom) override;
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* changed) override;
    HRESULT EraseRegion(SDRegion& region, CRect* changed) override;
    HRESULT ErasePolygon(const PointF* points, CRect* changed) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CCompoundAnnotation::DrawAnnotation;
    HRESULT GetAnnotationAsVectorList(bool flag, CAtlArray<tagPenPointF>& points, bool flag2) override;
    HRESULT RestoreFromErasing(bool* changed, CAnnotationArray& pieces) override;
    HRESULT DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                          bool a, bool b, bool c) override;
    HRESULT DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom, unsigned long step) override;
    HRESULT DrawLink(const SDGraphicsContextPtr& gc, float zoom) override;
    HRESULT DrawSound(const SDGraphicsContextPtr& gc, float zoom) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    bool CanBeDroppedIntoTable() const override;
    bool NeedsLegacySave(XSAVE mode) const override;

    // IAnnotation4List
    unsigned GetCount() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    unsigned GetIndexForAnnotation(IAnnotation4Base* object) override;
    // Neither the bounds nor the widest line are recomputed: whoever takes
    // members out calls RecalculateBoundingRect.
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override;
    // E_INVALIDARG for a null object, the group itself, or an object that
    // may not be grouped (property 24).
    HRESULT InsertAnnotation(IAnnotation4Base* object, int position) override;
    HRESULT InsertAnnotations(IAnnotation4List* list) override;
    // InsertAnnotation without the may-be-grouped test.
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) override;
    HRESULT RemoveAll() override;
    // Puts `now` in the member `old`'s place as one change: a group on a
    // page asks it for room with the old member counted off. E_INVALIDARG
    // when `old` is no member.
    HRESULT ReplaceMember(IAnnotation4Base* old, IAnnotation4Base* now);
    // 0 with the first member that has a snap hint; 1 when none has one.
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) override;
    HRESULT RecalculateBoundingRect(bool follow) override;
    bool HasAnnotation(ANNOTATION_ID id) override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type) override;
    using CCompoundAnnotation::GetSubAnnotationByPoint;

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    HRESULT Insert(IAnnotation4Base* object, int position);
    // Takes `coming` in as `place` puts it, `leaving` (or null) going out
    // in the same change: a group on a page asks it for room first, then
    // tells it the contents changed.
    HRESULT TakeMember(IAnnotation4Base* coming, IAnnotation4Base* leaving, const std::function<void()>& place);
    // Records the object and widens the widest line by its line thickness
    // (by the widest line of its members, for a group).
    void CheckIfPolygonAndRememberThickness(IAnnotation4Base* object);
    // Applies the group's rotation and flips, and runs the decoration of
    // every member, when there are members.
    template <class Draw>
    void DrawMemberDecorations(const SDGraphicsContextPtr& gc, Draw draw);

    // Every object inserted (a nested group stands for its members).
    // Compared by address only, never dereferenced: the entries hold no
    // references.
    std::vector<IAnnotation4Base*> m_members;
    LONG m_widestLine;
};
