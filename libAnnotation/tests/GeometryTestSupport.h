// Test doubles for geometry, hit tests and decoration drawing: an object
// kind whose protected state the tests set directly, a disguise, a
// connection end point, and a drawing context that records what is drawn.
#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QPen>
#include <QTransform>

#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "IAnnotationConnection.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDMatrix.h"
#include "SDPen.h"

class CGeometryFake : public CFakeAnnotation
{
public:
    explicit CGeometryFake(ANNOTATION_TYPE type = ANNOTATION_SHAPE, bool canDisguise = false,
                           ITempFileManager* manager = nullptr)
        : CFakeAnnotation(manager, type, canDisguise)
    {
    }

    void SetAnimationOrigin(float x, float y)
    {
        m_fAnimationOriginalX = x;
        m_fAnimationOriginalY = y;
    }
    PointF AnimationOrigin() const { return PointF(m_fAnimationOriginalX, m_fAnimationOriginalY); }
    void SetCreationStart(DWORD tick) { m_creationStartTime = tick; }
    float AspectRatio() const { return m_fAspectRatio; }
    void SetLock(LONG flags) { m_lockFlags = flags; }
    void SetDisguisedFlag(bool disguised) { m_bDisguised = disguised; }
    void SetLink(const wchar_t* link, DWORD launch, tagLINK_TYPE type = LINK_TYPE_URL)
    {
        m_strLink = link;
        m_linkLaunch = launch;
        m_linkType = type;
    }
    void SetSound(const wchar_t* token, DWORD launch)
    {
        m_strSoundToken = token;
        m_soundLaunch = launch;
    }
    void SetLinkEverywhere(bool everywhere) { m_bLinkEverywhere = everywhere; }
    void SetLearningObject(const wchar_t* id) { m_strLearningObjectID = id; }
    void SetThemeText(bool themeText) { m_bThemeText = themeText; }
    void SetClonerFlag(bool cloner) { m_bCloner = cloner; }
    void SetLinkShowFlag(bool show) { m_bLinkShow = show; }
    void GiveDisguise(IDisguise* disguise) { m_pDisguise.reset(disguise); }
    void SetHitHandleType(LONG type) { m_hitHandleType = type; }

    // Kinds with a margin between bounds and selection grow the rectangle.
    void AdjustBoundingRectToSelectionRect(RectF& rect, float) override
    {
        rect.X -= selectionGrow;
        rect.Y -= selectionGrow;
        rect.Width += 2.0f * selectionGrow;
        rect.Height += 2.0f * selectionGrow;
    }
    void AdjustSelectionRectToBoundingRect(RectF& rect, float) override
    {
        rect.X += selectionGrow;
        rect.Y += selectionGrow;
        rect.Width -= 2.0f * selectionGrow;
        rect.Height -= 2.0f * selectionGrow;
    }

    bool HasMoveHandle() override { return moveHandle; }
    void AddDecoratorObject(int id, IAnnotation4Base* decorator, unsigned flags)
    {
        m_decorators[id].reset(new CAnnotationDecorator(CComPtr<IAnnotation4Base>(decorator), flags));
    }
    void AddEmptyDecoratorEntry(int id) { m_decorators[id].reset(); }

    int GetShapeHitType() const override { return shapeHitType; }
    HITTEST HitTestRegion(PointF point, float, unsigned long long) override
    {
        lastRegionPoint = point;
        return regionHit;
    }
    HITTEST HitTestAnnotationAgainstVertex(PointF) override { return vertexHit; }

    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property != nullptr && property->GetPropertyID() == 34) {
            if (!holdsSizeProperty)
                return E_NOTIMPL;
            static_cast<CLongProp*>(property)->m_value = sizeProperty;
            return S_OK;
        }
        return CFakeAnnotation::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.GetPropertyID() == 34) {
            if (!holdsSizeProperty)
                return E_NOTIMPL;
            ++sizePuts;
            sizeProperty = static_cast<const CLongProp&>(property).m_value;
            return S_OK;
        }
        return CFakeAnnotation::StoreProperty(property);
    }

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (endPoint != nullptr && riid == UUID_IAnnotationConnectionEndPoint) {
            *out = endPoint;
            endPoint->AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }

    float selectionGrow = 0.0f;
    bool moveHandle = false;
    int shapeHitType = 0;
    HITTEST regionHit;
    HITTEST vertexHit;
    PointF lastRegionPoint;
    bool holdsSizeProperty = false;
    LONG sizeProperty = 0;
    int sizePuts = 0;
    IAnnotationConnectionEndPoint* endPoint = nullptr;
};

// A stack-held end point whose connected state the test chooses.
class CFakeEndPoint : public IAnnotationConnectionEndPoint
{
public:
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    void Connect(IAnnotationConnection*) override {}
    void Disconnect(IAnnotationConnection*) override {}
    CComPtr<IAnnotation4Base> GetConnection(IAnnotation4Base*, bool) override { return {}; }
    bool IsConnectedTo(IAnnotation4Base*, bool) override { return connected; }
    bool IsConnected() override { return connected; }
    void GetEndPoints(CAnnotationArray&, bool) override {}
    void GetConnections(CAnnotationArray&, bool) override {}
    void SetDataGuid(const CAtlString&, const CAtlString&) override {}
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base*, bool) override { return {}; }
    void SetData(const boost::shared_ptr<IMathDataSet>&, bool) override {}
    void IsCreating(bool) override {}
    void GetPosition(CFloatBox&) override {}
    void UpdatePosition(const CFloatBox&) override {}
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override { return false; }
    bool UpdateMyData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override
    {
        return false;
    }
    void SendData(bool) override {}

    bool connected = false;
    ULONG refs = 1;
};

// A disguise of no particular kind; counts itself.
class CFakeDisguise : public IDisguise
{
public:
    eDisguise GetDisguiseType() const override { return static_cast<eDisguise>(0); }
    Color GetColor() const override { return m_color; }
    void SetColor(Color color) override { m_color = color; }
    void SetBoundingRect(const RectF& rect) override { bounds = rect; }
    void Draw(const boost::shared_ptr<SDGraphicsContext>&) override { ++draws; }

    RectF bounds;
    int draws = 0;

private:
    Color m_color;
};

// Records which icon was asked for where.
class CRecordingResource : public IAnnotationResource
{
public:
    struct Icon {
        std::string name;
        RectF rect;
        QTransform transform;
    };

    void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override { Add("link", gc, rect); }
    void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override
    {
        Add("filelink", gc, rect);
    }
    void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override
    {
        Add("pagelink", gc, rect);
    }
    void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override { Add("sound", gc, rect); }
    void DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override { Add("lock", gc, rect); }
    void DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override
    {
        Add("cloner", gc, rect);
    }
    void DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override
    {
        Add("disguise", gc, rect);
    }
    void DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override
    {
        Add("information", gc, rect);
    }
    void DrawObjectFlags(const CAtlString& xmlId, const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect,
                         float rotation, float zoom) override
    {
        Add("flags", gc, rect);
        flagsId = xmlId;
        flagsRotation = rotation;
        flagsZoom = zoom;
    }
    HRESULT GetPageNumFromHyperlink(const CAtlString&, int, int&) override { return E_FAIL; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Icon& icon : icons)
            names.push_back(icon.name);
        return names;
    }

    std::vector<Icon> icons;
    CAtlString flagsId;
    float flagsRotation = 0.0f;
    float flagsZoom = 0.0f;

private:
    void Add(const char* name, const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect)
    {
        boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
        gc->GetTransform(matrix);
        icons.push_back(Icon{name, rect, matrix->GetRawMatrix()});
    }
};

// Installs a recording icon service for the scope and empties the slot
// again afterwards.
class ScopedResource
{
public:
    ScopedResource() : resource(new CRecordingResource()) { pAnnotationResource_G = resource; }
    ~ScopedResource() { pAnnotationResource_G.reset(); }
    CRecordingResource* operator->() { return resource.get(); }
    boost::shared_ptr<CRecordingResource> resource;
};

// One drawing operation as the recording context saw it, with the world
// transform in force at the time.
struct DrawCall
{
    std::string op;         // "rect", "fillrect", "ellipse", "fillellipse", "line", "polygon", "path", "fillpath"
    RectF rect;             // rectangles and ellipses
    PointF a, b;            // lines
    std::vector<PointF> points;
    uint32_t color = 0;     // pen colour, or the solid brush colour
    float width = 0.0f;     // pen width
    Qt::PenStyle style = Qt::SolidLine;
    Qt::PenCapStyle cap = Qt::SquareCap;  // as the painter draws the pen's ends
    eSDBrushType brush = SDBrushTypeSolidColor;
    uint32_t gradientStart = 0, gradientEnd = 0;
    QTransform transform;
};

// Draws into an image and records each call.
class CRecordingContext : public SDGraphicsContext
{
public:
    explicit CRecordingContext(QImage* image) : SDGraphicsContext(image) {}

    HRESULT DrawRectangle(SDPen const* pen, RectF const& rect) override
    {
        DrawCall call = PenCall("rect", pen);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::DrawRectangle(pen, rect);
    }
    HRESULT DrawEllipse(SDPen const* pen, RectF const& rect) override
    {
        DrawCall call = PenCall("ellipse", pen);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::DrawEllipse(pen, rect);
    }
    HRESULT DrawLine(SDPen const* pen, PointF const& a, PointF const& b) override
    {
        DrawCall call = PenCall("line", pen);
        call.a = a;
        call.b = b;
        calls.push_back(call);
        return SDGraphicsContext::DrawLine(pen, a, b);
    }
    HRESULT DrawPath(SDPen const* pen, SDGraphicsPath const* path) override
    {
        calls.push_back(PenCall("path", pen));
        return SDGraphicsContext::DrawPath(pen, path);
    }
    HRESULT FillEllipse(SDBrush const* brush, RectF const& rect) override
    {
        DrawCall call = BrushCall("fillellipse", brush);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::FillEllipse(brush, rect);
    }
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        DrawCall call = BrushCall("fillrect", brush);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::FillRectangle(brush, rect);
    }
    HRESULT FillPolygon(SDBrush const* brush, PointF const* points, int count, eSDFillMode mode) override
    {
        DrawCall call = BrushCall("polygon", brush);
        call.points.assign(points, points + count);
        calls.push_back(call);
        return SDGraphicsContext::FillPolygon(brush, points, count, mode);
    }

    QTransform Transform() const
    {
        boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
        GetTransform(matrix);
        return matrix->GetRawMatrix();
    }

    std::vector<DrawCall> Of(const std::string& op) const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& call : calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }

    std::vector<DrawCall> calls;

protected:
    DrawCall PenCall(const char* op, SDPen const* pen) const
    {
        DrawCall call;
        call.op = op;
        call.transform = Transform();
        if (pen != nullptr) {
            call.color = const_cast<SDPen*>(pen)->GetColor().GetValue();
            call.width = pen->GetWidth();
            call.style = pen->GetRawPen()->style();
            call.cap = pen->GetRawPen()->capStyle();
        }
        return call;
    }
    DrawCall BrushCall(const char* op, SDBrush const* brush) const
    {
        DrawCall call;
        call.op = op;
        call.transform = Transform();
        if (brush == nullptr)
            return call;
        call.brush = brush->GetBrushType();
        const QBrush* raw = brush->GetRawBrush();
        if (call.brush == SDBrushTypeLinearGradient && raw != nullptr && raw->gradient() != nullptr) {
            QGradientStops stops = raw->gradient()->stops();
            call.gradientStart = stops.front().second.rgba();
            call.gradientEnd = stops.back().second.rgba();
        } else if (raw != nullptr) {
            call.color = raw->color().rgba();
        }
        return call;
    }
};

// A fresh recording context on its own image.
struct RecordingCanvas
{
    RecordingCanvas() : image(400, 400, QImage::Format_ARGB32_Premultiplied), context(new CRecordingContext(&image))
    {
        image.fill(0);
    }

    CRecordingContext& Rec() { return *static_cast<CRecordingContext*>(context.get()); }

    QImage image;
    boost::shared_ptr<SDGraphicsContext> context;
};

// A geometry fake with the given bounds, kind and rotation.
inline CComPtr<CGeometryFake> MakeObject(RectF bounds, ANNOTATION_TYPE type = ANNOTATION_SHAPE, float rotation = 0.0f,
                                         bool canDisguise = false)
{
    CComPtr<CGeometryFake> object;
    object.Attach(new CGeometryFake(type, canDisguise));
    object->SetBounds(bounds);
    object->SetRotation(rotation);
    return object;
}

inline void ExpectRectNear(const RectF& actual, float x, float y, float w, float h, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
    EXPECT_NEAR(actual.Width, w, tolerance);
    EXPECT_NEAR(actual.Height, h, tolerance);
}

inline void ExpectPointNear(const PointF& actual, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
}
