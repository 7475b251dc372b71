// The stroked record kinds of a compound-file page: lines, pen strokes and
// rectangles or ellipses, with the stroke attributes they share.
#pragma once

#include "CAnnotationBaseData.h"

#include <vector>

class CAnnotationLineBasedData : public CAnnotationBaseData
{
public:
    using CAnnotationBaseData::CAnnotationBaseData;
    // Raster code 13 draws opaque; every other one half transparent.
    static void Rop2CodeToLTransparency(int code, long& opacity);
    // "stroke", "stroke-width" and, unless opaque, "opacity".
    void AddAttributes(IORVELXMLWriter* writer) const;

    long m_strokeWidth = 3;
};

class CAnnotationLineData : public CAnnotationLineBasedData
{
public:
    using CAnnotationLineBasedData::CAnnotationLineBasedData;
    HRESULT LoadAnnotation(IStream* stream) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;

    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
};

struct tagCPenPoint
{
    float x;
    float y;
    bool flag;
};

class CAnnotationPenData : public CAnnotationLineBasedData
{
public:
    using CAnnotationLineBasedData::CAnnotationLineBasedData;
    HRESULT LoadAnnotation(IStream* stream) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    // Point i mapped from the pen frame into the bounding box; along an
    // axis where the frame is empty, onto the box's edge.
    tagCPenPoint GetPoint(int i) const;

    std::vector<tagCPenPoint> m_points;
    float m_frameLeft = 0;
    float m_frameTop = 0;
    float m_frameWidth = 0;
    float m_frameHeight = 0;
};

class CAnnotationShapeData : public CAnnotationLineBasedData
{
public:
    enum Shape { ShapePolygon, ShapeEllipse };
    static constexpr COLORREF kNoFill = 0xFFFFFFFFu;

    using CAnnotationLineBasedData::CAnnotationLineBasedData;
    HRESULT LoadAnnotation(IStream* stream) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    static void BFillToFillColor(bool filled, COLORREF colour, COLORREF& fill);

    Shape m_shape = ShapePolygon;
    COLORREF m_fillColour = kNoFill;
};
