// The pen of the drawing library: a Qt pen plus what GDI+ pens have and Qt
// pens lack: separate anchor caps for each end, a highlighter mode, and a way
// back from the pen to a library brush.
#pragma once

#include <memory>

#include "SDTypes.h"

class QPen;
class SDBrush;
class SDCustomLineCap;

class SDPen
{
public:
    // A negative width becomes 1. A highlighter paints with alpha 0.35
    // whatever alpha the colour has; that alpha comes back when the mode is
    // switched off.
    SDPen(Color const& color, float width = 1.0f, bool highlighter = false);
    // The brush must not be null.
    SDPen(SDBrush const* brush, float width = 1.0f, bool highlighter = false);
    SDPen(SDPen const&) = delete;
    SDPen& operator=(SDPen const&) = delete;
    // Custom caps stay with their owner.
    virtual ~SDPen();

    // Made on the first call from the pen's brush and owned by the pen; null
    // for a path gradient, which cannot be rebuilt from a Qt brush.
    virtual SDBrush* GetBrush();
    virtual HRESULT SetBrush(SDBrush* brush);
    virtual float GetWidth() const;
    virtual HRESULT SetWidth(float width);
    virtual Color GetColor() const;
    virtual HRESULT SetColor(Color const& color);
    virtual HRESULT SetHighlighter(bool highlighter);
    // 5 (custom) draws solid; values above 5 draw nothing.
    virtual HRESULT SetDashStyle(eSDDashStyle style);
    // Qt pens have one cap for both ends: the later call wins for both.
    virtual HRESULT SetStartCap(eSDLineCap cap);
    virtual HRESULT SetEndCap(eSDLineCap cap);
    virtual eSDLineJoin GetLineJoin();
    virtual HRESULT SetLineJoin(eSDLineJoin join);
    // Accepted; the pen keeps the miter limit it was made with.
    virtual HRESULT SetMiterLimit(float limit);
    // The caller keeps the cap alive while the pen may use it.
    virtual HRESULT SetCustomStartCap(SDCustomLineCap const* cap);
    virtual HRESULT SetCustomEndCap(SDCustomLineCap const* cap);

    QPen* GetRawPen() const;
    bool IsHighlighter() const;
    // The kind of the custom cap at that end; round (2) without one, which
    // leaves the end to Qt's own cap.
    eSDLineCap GetStartCap() const;
    eSDLineCap GetEndCap() const;

private:
    void RememberAlphaAndFade();

    std::unique_ptr<QPen> m_pen;
    eSDBrushType m_brushType;
    SDCustomLineCap const* m_startCap;
    SDCustomLineCap const* m_endCap;
    std::unique_ptr<SDBrush> m_brush;
    float m_alpha;
    bool m_highlighter;
};
