// Test doubles for compound objects and groups: a child whose properties,
// hit answers and erase answers the test sets, that writes and reads its
// place as an SVG "rect", and a bare compound kind.
#pragma once

#include <map>
#include <vector>

#include <tinyxml.h>

#include "AnnotationListTestSupport.h"
#include "Annotationcollection.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "compoundannotationbase.h"
#include "xmlannotation.h"

class CProbeAnnotation : public CFakeAnnotation
{
public:
    explicit CProbeAnnotation(RectF raw = RectF(0, 0, 10, 10), ANNOTATION_TYPE type = ANNOTATION_SHAPE,
                              ITempFileManager* manager = nullptr)
        : CFakeAnnotation(manager, type)
    {
        SetBounds(raw);
    }

    // Properties answered beyond those of the base.
    HRESULT GetProperty(CAnnProp* property) override
    {
        const PROPERTYID id = property->m_propertyID;
        if (floats.count(id) != 0) {
            if (CFloatProp* value = dynamic_cast<CFloatProp*>(property)) {
                value->m_value = floats[id];
                return S_OK;
            }
        }
        if (longs.count(id) != 0) {
            if (CLongProp* value = dynamic_cast<CLongProp*>(property)) {
                value->m_value = longs[id];
                return S_OK;
            }
        }
        if (texts.count(id) != 0) {
            if (CStringProp* value = dynamic_cast<CStringProp*>(property)) {
                value->m_value = texts[id];
                return S_OK;
            }
        }
        return CFakeAnnotation::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        const PROPERTYID id = property.m_propertyID;
        puts.push_back(id);
        if (const CLongProp* value = dynamic_cast<const CLongProp*>(&property)) {
            if (longs.count(id) != 0) {
                longs[id] = value->m_value;
                return S_OK;
            }
        }
        if (const CFloatProp* value = dynamic_cast<const CFloatProp*>(&property)) {
            if (floats.count(id) != 0) {
                floats[id] = value->m_value;
                return S_OK;
            }
        }
        return CFakeAnnotation::StoreProperty(property);
    }
    int PutCount(PROPERTYID id) const
    {
        int count = 0;
        for (PROPERTYID put : puts)
            count += put == id ? 1 : 0;
        return count;
    }

    // Answers hitBits for points inside hitArea (in the frame it is asked
    // in), nothing elsewhere.
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long, CAtlString& text) override
    {
        hitPoints.push_back(point);
        if (!Contains(hitArea, point))
            return HITTEST(HITTEST_NOTHING);
        if (!hitText.IsEmpty())
            text = hitText;
        return HITTEST(hitBits);
    }
    HITTEST ATSelectAnnotationIfHit(PointF point) override
    {
        return Contains(hitArea, point) ? HITTEST(selectBits) : HITTEST(HITTEST_NOTHING);
    }

    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override
    {
        erasedAt.push_back(PointF(float(centre.x), float(centre.y)));
        lastRadius = radius;
        *invalid = eraseAnswer;
        return S_OK;
    }
    HRESULT ErasePolygon(const PointF* points, CRect* invalid) override
    {
        erasedAt.assign(points, points + 4);
        *invalid = eraseAnswer;
        return S_OK;
    }
    HRESULT EraseRegion(SDRegion&, CRect* invalid) override
    {
        ++regionErases;
        *invalid = eraseAnswer;
        return S_OK;
    }

    HRESULT DrawLink(const SDGraphicsContextPtr&, float) override
    {
        ++linkDraws;
        return S_OK;
    }
    HRESULT DrawSound(const SDGraphicsContextPtr&, float) override
    {
        ++soundDraws;
        return S_OK;
    }
    HRESULT DrawAnnotationLinkAnimation(const SDGraphicsContextPtr&, float, unsigned long) override
    {
        ++animationDraws;
        return S_OK;
    }
    HRESULT GetAnnotationAsVectorList(bool, CAtlArray<tagPenPointF>& points, bool) override
    {
        if (strokes.empty())
            return E_NOTIMPL;
        for (const tagPenPointF& point : strokes)
            points.Add(point);
        return S_OK;
    }
    void GoingOutOfScope() override { ++outOfScope; }
    bool CanBeDroppedIntoTable() const override { return droppable; }

    // The place, in the element of a shape.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override
    {
        ++saves;
        rotationWhenSaved = get_Rotation();
        boundsWhenSaved = Bounds();
        if (saveResult != S_OK && saveResult != S_FALSE)
            return saveResult;
        writer->startElement("rect");
        writer->WriteFloatAttribute("x", Bounds().X);
        writer->WriteFloatAttribute("y", Bounds().Y);
        writer->WriteFloatAttribute("width", Bounds().Width);
        writer->WriteFloatAttribute("height", Bounds().Height);
        AddAttributes(mode, writer);
        writer->endElement("rect");
        (void)page;
        return saveResult;
    }
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        HRESULT hr = CFakeAnnotation::LoadFromXML(element);
        float x = 0, y = 0, right = 0, bottom = 0;
        if (CXMLAnnotationHelper::LoadBoundingBoxFromXML(element, x, y, right, bottom))
            SetBounds(RectF(x, y, right - x, bottom - y));
        return hr;
    }

    void SetGroupable(bool groupable) { m_bGroupable = groupable; }
    void SetParentObject(IAnnotation4Base* parent) { m_pParent = parent; }
    void SetSnapHint(const char* hint) { m_strSnapHint = hint; }

    static bool Contains(const RectF& r, PointF p)
    {
        return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
    }

    std::map<PROPERTYID, float> floats;
    std::map<PROPERTYID, LONG> longs;
    std::map<PROPERTYID, CAtlString> texts;
    std::vector<PROPERTYID> puts;
    RectF hitArea = RectF(0, 0, 0, 0);
    unsigned long long hitBits = 0x2;
    unsigned long long selectBits = 0x2;
    CAtlString hitText;
    std::vector<PointF> hitPoints;
    CRect eraseAnswer = CRect(0, 0, 0, 0);
    std::vector<PointF> erasedAt;
    int lastRadius = 0;
    int regionErases = 0;
    int linkDraws = 0;
    int soundDraws = 0;
    int animationDraws = 0;
    std::vector<tagPenPointF> strokes;
    int outOfScope = 0;
    bool droppable = true;
    int saves = 0;
    HRESULT saveResult = S_OK;
    float rotationWhenSaved = 0.0f;
    RectF boundsWhenSaved;
};

inline CProbeAnnotation* AsProbe(IAnnotation4Base* object)
{
    return dynamic_cast<CProbeAnnotation*>(object);
}

inline CComPtr<IAnnotation4Base> NewProbe(float left, float top, float width, float height,
                                          ANNOTATION_TYPE type = ANNOTATION_SHAPE)
{
    return Hold(new CProbeAnnotation(RectF(left, top, width, height), type));
}

// A compound kind with nothing of its own, and access to the fields.
class CTestCompound : public CCompoundAnnotation
{
public:
    explicit CTestCompound(ANNOTATION_TYPE type = ANNOTATION_QUESTION, ITempFileManager* manager = nullptr)
        : CCompoundAnnotation(manager), m_type(type)
    {
    }
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("g");
        writer->WriteTextAttribute("class", "testcompound");
        HRESULT hr = SaveSubAnnotationsToXML(mode, writer);
        writer->endElement("g");
        return hr;
    }
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }

    void Add(const CComPtr<IAnnotation4Base>& child) { m_annotations.Add(child); }
    CAnnotationArray& Children() { return m_annotations; }
    RectF Bounds() const { return m_boundingRect; }
    void SetBounds(RectF rect) { SetBoundingRect(rect); }
    void SetRotation(float angle) { m_fRotation = angle; }
    void SetFlips(bool horizontal, bool vertical)
    {
        m_bFlipHorizontal = horizontal;
        m_bFlipVertical = vertical;
    }
    bool FlipHorizontal() const { return m_bFlipHorizontal; }
    bool FlipVertical() const { return m_bFlipVertical; }
    void SetAnimationOrigin(float x, float y)
    {
        m_fAnimationOriginalX = x;
        m_fAnimationOriginalY = y;
    }
    PointF AnimationOrigin() const { return PointF(m_fAnimationOriginalX, m_fAnimationOriginalY); }
    float KeptInflation() const { return m_fLineThicknessInflation; }
    float SelectionMargin() const { return m_fSelectionMargin; }
    bool ResizeFlag() const { return m_bResize; }
    LONG Alpha() const { return m_alpha; }
    PointF CreateStart() const { return m_createStart; }

private:
    ANNOTATION_TYPE m_type;
};

// A group with access to the fields the tests check.
class CTestGroup : public CoAnnotationCollection
{
public:
    explicit CTestGroup(ITempFileManager* manager = nullptr) : CoAnnotationCollection(manager) {}
    RectF Bounds() const { return m_boundingRect; }
    void SetBounds(RectF rect) { SetBoundingRect(rect); }
    void SetRotation(float angle) { m_fRotation = angle; }
    void SetFlips(bool horizontal, bool vertical)
    {
        m_bFlipHorizontal = horizontal;
        m_bFlipVertical = vertical;
    }
    CAtlString GUID() const { return m_strGUID; }
    CAtlString LoadedGUID() const { return m_strLoadedGUID; }
    LONG LockFlags() const { return m_lockFlags; }
    float KeptInflation() const { return m_fLineThicknessInflation; }
    ULONG RefCount() const { return ULONG(m_refCount); }
};

inline CTestGroup* NewGroup(CComPtr<IAnnotation4Base>& holder, ITempFileManager* manager = nullptr)
{
    CTestGroup* group = new CTestGroup(manager);
    holder.Attach(static_cast<IAnnotation4Base*>(group));
    return group;
}

// Registers probes for shapes and real groups, so that object XML of
// "rect" and group elements reads back into them.
class CProbeKindRegistration
{
public:
    CProbeKindRegistration()
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* {
            return new CProbeAnnotation(RectF(0, 0, 10, 10), ANNOTATION_SHAPE, manager);
        });
        CoAnnotationCollection::RegisterWithFactory();
    }
    ~CProbeKindRegistration()
    {
        CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE);
        CAnnotationFactory::UnregisterKind(ANNOTATION_COLLECTION);
    }
};

inline ::testing::AssertionResult Near(PointF p, float x, float y, float tolerance = 0.01f)
{
    if (std::fabs(p.X - x) <= tolerance && std::fabs(p.Y - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "point (" << p.X << ", " << p.Y << ")";
}

// The context's transform is back to the identity.
inline bool IsIdentity(const SDGraphicsContextPtr& gc)
{
    boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
    gc->GetTransform(matrix);
    float m[6] = {0};
    matrix->GetElements(m, 6);
    return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0;
}
