// Anchor-shaped line caps (square, round, diamond, arrow) that line objects
// put on their ends. Qt has no such caps, so the library draws them itself.
#pragma once

#include <memory>

#include <QPointF>
#include <QRectF>

#include "SDTypes.h"

class QPainter;
class SDGraphicsPath;
class SDPen;

// What a custom cap carries. Only the kind and the width scale are read back.
struct SDCustomLineCapData
{
    eSDLineCap secondCap;
    eSDLineCap kind;
    float baseInset;
    float widthScale;
};

class SDCustomLineCap
{
public:
    // The paths only describe the outline to a reader of the code; they are
    // neither read nor kept.
    SDCustomLineCap(SDGraphicsPath const* fillPath, SDGraphicsPath const* strokePath,
                    eSDLineCap kind, eSDLineCap secondCap, float baseInset);
    SDCustomLineCap(SDCustomLineCap const&) = delete;
    SDCustomLineCap& operator=(SDCustomLineCap const&) = delete;
    virtual ~SDCustomLineCap();

    virtual HRESULT SetWidthScale(float scale);
    virtual float GetWidthScale() const;
    virtual SDCustomLineCapData const* GetRawCap() const;

private:
    std::unique_ptr<SDCustomLineCapData> m_data;
};

// A new cap of an anchor kind (17 to 20) that the caller owns; null for
// every other kind.
SDCustomLineCap* CreateLineCap(eSDLineCap kind);

// Fills the anchor cap of `kind` centred at `to`, aligned with from->to, in
// the pen's colour. Other kinds draw nothing. The square, diamond and arrow
// leave the painter without a pen; the painter's brush is not changed.
void DrawCapType(eSDLineCap kind, boost::shared_ptr<QPainter> const& painter, SDPen const* pen,
                 QPointF const& from, QPointF const& to);

// The room DrawCapType takes (sizes not rounded down); empty for other kinds
// and for a cap without direction.
QRectF DetermineCapRect(eSDLineCap kind, SDPen const* pen, PointF const& from,
                        PointF const& to);
