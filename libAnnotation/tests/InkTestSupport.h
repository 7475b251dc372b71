// Test support for stroked and ink objects: private settings files, parsed
// XML of what an object wrote, a concrete stroked kind and a painter that
// records the pens and shapes it is asked to draw.
#pragma once

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QBrush>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QSettings>
#include <QTemporaryDir>

#include <tinyxml.h>

#include "AnnotationTestSupport.h"
#include "ICachableAnnotation.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "XMLHelper.h"
#include "annotationlinebased.h"

// Points every settings file at a private folder for the life of the test
// process, so that no preference of the machine reaches the objects.
inline void UsePrivateSettings()
{
    // Static, so the folder lasts until the process ends and is then removed with the settings in
    // it.
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt keeps one path for each pair of format and scope, so all four are set. Settings objects
    // that already exist keep their old path, which is why this must run before any are made.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder.path() + "/user");
        QSettings::setPath(format, QSettings::SystemScope, folder.path() + "/system");
    }
    // A QSettings made without arguments takes its file name from these two names.
    QCoreApplication::setOrganizationName("Orvel Technologies");
    QCoreApplication::setApplicationName("Orvel Folioset");
}

// The XML an object wrote, parsed; several top-level elements are wrapped
// in one root.
class CParsedXML
{
public:
    // Without `wrap`, Root() is the first top-level element. With it, "<a/><b/>" becomes
    // "<root><a/><b/></root>", so Root() and Attr() then speak of the added root and the written
    // elements are its children.
    explicit CParsedXML(const CAtlStringA& text, bool wrap = false) : m_document(new TiXmlDocument())
    {
        CAtlStringA source = text;
        if (wrap) {
            source = "<root>";
            source += text;
            source += "</root>";
        }
        // A parse failure is only remembered; tests should check ok() before they trust what the
        // other methods return.
        m_ok = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(m_document, source.GetString()));
    }

    bool ok() const { return m_ok; }
    // Belongs to the document and is valid only while this object or a copy of it lives.
    TiXmlElement* Root() const { return m_document->RootElement(); }
    // Null both for a missing attribute and for a document without a root.
    const char* Attr(const char* name) const { return Root() ? Root()->Attribute(name) : nullptr; }
    bool Has(const char* name) const { return Attr(name) != nullptr; }
    // Attribute names of the root in the order written.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TiXmlAttribute* a = Root() ? Root()->FirstAttribute() : nullptr; a; a = a->Next())
            names.push_back(a->Name());
        return names;
    }

private:
    // Copies of this object share one parsed document.
    boost::shared_ptr<TiXmlDocument> m_document;
    bool m_ok;
};

// A stroked kind that writes itself as a "line" element, with its markers.
class CTestStroke : public CAnnotationLinebased
{
public:
    explicit CTestStroke(ITempFileManager* manager = nullptr) : CAnnotationLinebased(manager) {}

    // Markers follow the closed "line" element as siblings, so output that has them needs
    // CParsedXML's `wrap`. The element is closed before the result is checked, which keeps the XML
    // balanced on failure; the markers are then left out.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("line");
        HRESULT hr = AddAttributes(mode, writer);
        writer->endElement("line");
        if (FAILED(hr))
            return hr;
        return WriteMarkersIfNeeded(mode, writer);
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_STRAIGHTLINE; }

    int Width() const { return m_iStrokeWidth; }
    eSDDashStyle Dash() const { return m_eDashStyle; }
    eSDLineCap StartKind() const { return m_eStartCap; }
    eSDLineCap EndKind() const { return m_eEndCap; }
    // The stroke keeps ownership of the cap; null when it holds no custom one.
    SDCustomLineCap* StartCap() const { return m_spStartCap.get(); }
    SDCustomLineCap* EndCap() const { return m_spEndCap.get(); }
    ULONG Colour() const { return m_lineColor; }
    LONG Alpha() const { return m_alpha; }
    bool KeepRatio() const { return m_bResize; }
    void SetKeepRatio(bool keep) { m_bResize = keep; }
};

// A stamp or tile object that records where it was drawn and whether its
// cached picture was renewed.
class CStampProbe : public CTestStroke, public ICachableAnnotation
{
public:
    // Nothing is painted. Elements 4 and 5 of the matrix are its translation, so a context moved
    // by (30, 40) records the point (30, 40); scale and rotation are not kept.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF, bool, float) override
    {
        boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
        gc->GetTransform(matrix);
        float m[6] = {};
        matrix->GetElements(m, 6);
        drawnAt.push_back(PointF(m[4], m[5]));
        return S_OK;
    }
    void UpdateCache() override { ++cacheUpdates; }

    std::vector<PointF> drawnAt;
    int cacheUpdates = 0;
};

// The property carries the ID in and the value out. Pass `result` where a failed query must be
// told from a real value, since the number is returned either way.
inline LONG GetLong(IAnnotation4Base* object, PROPERTYID id, HRESULT* result = nullptr)
{
    CLongProp property(id);
    HRESULT hr = object->GetProperty(&property);
    if (result != nullptr)
        *result = hr;
    return property.m_value;
}

inline float GetFloat(IAnnotation4Base* object, PROPERTYID id, HRESULT* result = nullptr)
{
    CFloatProp property(id);
    HRESULT hr = object->GetProperty(&property);
    if (result != nullptr)
        *result = hr;
    return property.m_value;
}

// One drawing call as the recording painter saw it.
struct CDrawnItem {
    // The kind tells which shape field is filled: POLYLINE uses points, ELLIPSE and RECT use rect.
    // PATH uses path when it came from drawPath, but points when it came from a closed polygon.
    enum Kind { PATH, POLYLINE, ELLIPSE, RECT } kind;
    QPen pen;
    QBrush brush;
    QPainterPath path;
    std::vector<QPointF> points;
    QRectF rect;
    // Meaningful only when `clipped` is true.
    QRegion clip;
    bool clipped;
};

// A paint engine that keeps every drawing call instead of painting.
class CRecordingPaintEngine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter hand shapes over without emulating any of them. The
    // painter's transform is not recorded with them.
    CRecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // QPainter becomes active only if this returns true. Items from an earlier painter are kept,
    // so a test that draws twice sees both drawings unless it clears them.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // QPainter reports only what changed, marked by the dirty flags, so the last known pen, brush
    // and clip are kept here for the drawing calls that follow.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brush = state.brush();
        if (state.state() & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath |
                             QPaintEngine::DirtyClipEnabled)) {
            // A clip can be set and yet switched off, so both conditions count.
            m_clipped = state.isClipEnabled() && state.clipOperation() != Qt::NoClip;
            // Asking the painter gives a region whether the clip was set as a region or as a path.
            m_clip = painter()->clipRegion();
        }
    }
    // Pictures leave no item.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override { Add(CDrawnItem::PATH).path = path; }
    // Only PolylineMode is an open line; the other modes describe filled, closed shapes and are
    // recorded as PATH.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        CDrawnItem& item = Add(mode == PolylineMode ? CDrawnItem::POLYLINE : CDrawnItem::PATH);
        item.points.assign(points, points + count);
    }
    // Each line becomes an item of its own: a call with three lines adds three POLYLINE items of
    // two points.
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(CDrawnItem::POLYLINE).points = {lines[i].p1(), lines[i].p2()};
    }
    void drawEllipse(const QRectF& rect) override { Add(CDrawnItem::ELLIPSE).rect = rect; }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(CDrawnItem::RECT).rect = rects[i];
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<CDrawnItem> items;

private:
    // Copies the current pen, brush and clip into a new item, so later state changes do not alter
    // it. The reference is good only until the next Add, which may move the items; callers fill in
    // the shape at once.
    CDrawnItem& Add(CDrawnItem::Kind kind)
    {
        CDrawnItem item;
        item.kind = kind;
        item.pen = m_pen;
        item.brush = m_brush;
        item.clip = m_clip;
        item.clipped = m_clipped;
        items.push_back(item);
        return items.back();
    }

    QPen m_pen;
    QBrush m_brush;
    QRegion m_clip;
    bool m_clipped = false;
};

// Open a QPainter on this device, draw, then read Items(). The list can be changed, so a test can
// clear it between drawings.
class CRecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<CDrawnItem>& Items() { return m_engine.items; }

protected:
    // Describes a device of 1000 by 1000 pixels at 96 dots per inch, the same on every machine, so
    // recorded sizes do not depend on a screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This metric is the ratio times a fixed scale, as metrics are integers. A plain 1
            // would be read as a ratio close to zero.
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return 1;
        }
    }

private:
    // Mutable because paintEngine() is const but must hand out an engine that can be changed.
    mutable CRecordingPaintEngine m_engine;
};

#include "AnnotationInkBased.h"

// A freehand kind that records its growing-end drawing and makes pieces of
// its own kind.
class CTestInk : public CAnnotationInkbased
{
public:
    explicit CTestInk(ITempFileManager* manager = nullptr) : CAnnotationInkbased(manager) {}

    // Points are written with six decimals and a blank after each, the last included: (1, 2.5)
    // gives "1.000000,2.500000 ". The element is closed even if the attributes fail, and that
    // failure is returned.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("polyline");
        CAtlStringA points;
        for (int i = 0; i < GetNumberOfPoints(); ++i) {
            PointF p = GetPoint(i, false, false);
            points.AppendFormat("%.6f,%.6f ", double(p.X), double(p.Y));
        }
        writer->WriteTextAttribute("points", points.GetString());
        HRESULT hr = AddAttributes(mode, writer);
        writer->endElement("polyline");
        return hr;
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_PEN; }
    void IntermediateDraw(const SDGraphicsContextPtr&, float) override { ++intermediateDraws; }
    CComPtr<IAnnotation4Base> CreateMatchingSegment(CAtlArray<PointF>& points, bool keepStart,
                                                    bool keepEnd) override
    {
        CComPtr<IAnnotation4Base> piece;
        // Attach takes over the new object's first reference without adding another, which would
        // keep the piece from ever being freed.
        piece.Attach(new CTestInk(m_pTempFileManager));
        piece->InitializeAnnotationFromVectorList(points);
        // The flags are kept here in the order the pieces were made, and are not passed to the
        // piece itself.
        pieceFlags.push_back(std::make_pair(keepStart, keepEnd));
        return piece;
    }

    // Access for the tests.
    static int Averaging() { return m_iAvgPoint; }
    RectF Virtual() const { return m_rcVirtual; }
    RectF Bounds() const { return m_boundingRect; }
    // Goes through the base's setter, unlike the setters below, which write the fields directly
    // and so trigger none of the object's other work.
    void SetBounds(RectF rect) { SetBoundingRect(rect); }
    void SetRotation(float angle) { m_fRotation = angle; }
    void SetFlips(bool horizontal, bool vertical)
    {
        m_bFlipHorizontal = horizontal;
        m_bFlipVertical = vertical;
    }
    void SetAnimationOrigin(float x, float y)
    {
        m_fAnimationOriginalX = x;
        m_fAnimationOriginalY = y;
    }
    PointF AnimationOrigin() const { return PointF(m_fAnimationOriginalX, m_fAnimationOriginalY); }
    int Width() const { return m_iStrokeWidth; }
    float Multiplier() const { return m_fWidthMultiplier; }
    eSDDashStyle Dash() const { return m_eDashStyle; }
    eSDLineCap StartKind() const { return m_eStartCap; }
    eSDLineCap EndKind() const { return m_eEndCap; }
    bool Creating() const { return m_bCreating; }
    bool StartErased() const { return m_bStartErased; }
    bool EndErased() const { return m_bEndErased; }
    size_t OriginalCount() const { return m_aOriginalPoints.GetCount(); }
    // The index must be in range, and the reference holds only while the point array is unchanged.
    const tagPenPointF& Raw(int i) const { return m_aPoints[size_t(i)]; }
    float Margin() const { return m_fSelectionMargin; }
    boost::shared_ptr<CPointFilterChain> Chain() const { return m_spFilterChain; }

    int intermediateDraws = 0;
    std::vector<std::pair<bool, bool>> pieceFlags;
};

// Without points, the ink stays as its constructor left it; otherwise it is initialised from the
// list in the given order.
inline CComPtr<CTestInk> NewInk(std::initializer_list<PointF> points = {})
{
    // Must come before the object is made, so that construction already finds the private
    // settings.
    UsePrivateSettings();
    CComPtr<CTestInk> ink;
    ink.Attach(new CTestInk());
    CAtlArray<PointF> list;
    for (const PointF& p : points)
        list.Add(p);
    if (!list.IsEmpty())
        ink->InitializeAnnotationFromVectorList(list);
    return ink;
}

#include "IAnnotationChangeListener.h"

// A page that counts what an object tells it of its stroke points written
// in place, unasked; it lets every change it is asked for.
class CPointWritesHeard : public IAnnotationChangeListener
{
public:
    void AnnotationPlaceChanged(IAnnotation4Base*) override {}
    void AnnotationMarkingChanged(IAnnotation4Base*) override {}
    void AnnotationPropertyChanged(IAnnotation4Base*, PROPERTYID) override {}
    // Asked before the change, and the result is the answer: S_OK lets it go ahead.
    HRESULT AnnotationPointsChanging(IAnnotation4Base*, size_t, size_t) override { return S_OK; }
    // Counts notifications, not points: five points reported by one call add one.
    void AnnotationPointsWritten(IAnnotation4Base*) override { ++written; }
    HRESULT AnnotationContentsChanging(IAnnotation4Base*, const CAnnotationArray&, const CAnnotationArray&) override
    {
        return S_OK;
    }
    void AnnotationContentsChanged(IAnnotation4Base*) override {}

    int written = 0;
};
