/*
 * Thins a polyline in one pass while holding back one point. FilterPath clears the output, works
 * out the tolerance box and sends M and L commands to AddToPoly and Z to ClosePoly. The anchor is
 * the last point written; the pending point is written only once the next one shows a turn, or
 * when FinishPoly ends the subpath. The two point versions build an M and L path first and unpack
 * the result. The state sits in members, so one object can run one filtering at a time.
 */
#include "WhittlePointFilter.h"

#include <cmath>

#include "PointBounds.h"

const float CWhittlePointFilter::DEFAULT_COS_THETA_THRESHOLD = -0.98917598f;
const float CWhittlePointFilter::DEFAULT_SIZE_PERCENTAGE_THRESHOLD = 0.03125f;

namespace {

// Serves both as a distance per axis and as the slack around a cosine of -1, which is a bend of
// about 0.8 degrees.
const float kCoincide = 0.0001f;

bool Coincide(const PointF& a, const PointF& b)
{
    return std::fabs(a.X - b.X) < kCoincide && std::fabs(a.Y - b.Y) < kCoincide;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

CGraphicsPathCommand MakeCommand(char letter, const PointF& point)
{
    CGraphicsPathCommand command;
    command.SetCommand(letter);
    command.SetPoint(point);
    return command;
}

} // namespace

CWhittlePointFilter::CWhittlePointFilter()
    : m_pOutPath(nullptr), m_fCosThreshold(0.0f), m_fSizeShare(0.0f), m_fToleranceX(0.0f), m_fToleranceY(0.0f),
      m_fDirX(0.0f), m_fDirY(0.0f), m_fDirLength(0.0f), m_iCount(0)
{
}

CWhittlePointFilter::~CWhittlePointFilter() = default;

HRESULT CWhittlePointFilter::FilterPath(const CAtlArray<CGraphicsPathCommand>& in,
                                        CAtlArray<CGraphicsPathCommand>& out, SizeF size, float cosThreshold,
                                        float sizeShare)
{
    m_pOutPath = &out;
    m_fCosThreshold = cosThreshold;
    m_fSizeShare = sizeShare;
    m_szReference = size;
    // Emptied before the input is read, so in and out must be different arrays.
    out.RemoveAll();

    // The ranges are tested in negated form so that a NaN is refused too.
    if (!(cosThreshold >= -1.0f && cosThreshold <= 1.0f) || !(sizeShare >= 0.0f && sizeShare <= 1.0f))
        return E_INVALIDARG;
    if (in.IsEmpty())
        return S_OK;
    if (in[0].GetCommand() != 'M')
        return E_INVALIDARG;

    if (m_szReference.Width == 0.0f && m_szReference.Height == 0.0f) {
        CPointBounds bounds;
        HRESULT hr = bounds.AddGraphicsPath(in);
        if (FAILED(hr))
            return hr;
        m_szReference = bounds.GetSize();
    }
    // A 320 by 160 reference with a share of 0.03125 gives a box reaching 10 across and 5 up and
    // down from the anchor.
    m_fToleranceX = std::fabs(m_szReference.Width * sizeShare);
    m_fToleranceY = std::fabs(m_szReference.Height * sizeShare);
    m_iCount = 0;

    for (size_t i = 0; i < in.GetCount(); ++i) {
        const CGraphicsPathCommand& command = in[i];
        HRESULT hr = S_OK;
        switch (command.GetCommand()) {
        case 'M':
            // The pending point of the subpath before has to be written ahead of the new start.
            hr = FinishPoly();
            if (SUCCEEDED(hr))
                hr = AddToPoly(command);
            break;
        case 'L':
            hr = AddToPoly(command);
            break;
        case 'Z':
            hr = ClosePoly(command);
            break;
        default:
            hr = E_INVALIDARG;
            break;
        }
        if (FAILED(hr))
            return hr;
    }
    return FinishPoly();
}

void CWhittlePointFilter::Emit(const CGraphicsPathCommand& command)
{
    // A command that finds no room is dropped by the array; the run goes on.
    m_pOutPath->Add(command);
}

HRESULT CWhittlePointFilter::AddToPoly(const CGraphicsPathCommand& command)
{
    PointF p;
    HRESULT hr = command.GetPoint(p);
    if (FAILED(hr))
        return hr;

    if (m_iCount == 0) {
        m_cmdAnchor = command;
        Emit(command);
        ++m_iCount;
        return S_OK;
    }

    PointF a;
    hr = m_cmdAnchor.GetPoint(a);
    if (FAILED(hr))
        return hr;

    if (m_iCount == 1) {
        m_cmdPending = command;
        // The direction points back from the second point to the anchor, so going straight on
        // gives a cosine of -1 below.
        m_fDirX = a.X - p.X;
        m_fDirY = a.Y - p.Y;
        m_fDirLength = Length(m_fDirX, m_fDirY);
        ++m_iCount;
        return S_OK;
    }

    PointF b;
    hr = m_cmdPending.GetPoint(b);
    if (FAILED(hr))
        return hr;

    const float sx = p.X - b.X;
    const float sy = p.Y - b.Y;
    const float s = Length(sx, sy);
    const bool pendingOnAnchor = Coincide(b, a);

    // Testing for coincident points first keeps both lengths in the division above zero.
    bool replace = pendingOnAnchor || Coincide(p, b);
    if (!replace) {
        const float cosTheta = (m_fDirX * sx + m_fDirY * sy) / (s * m_fDirLength);
        // An exactly straight run may go on without limit; a slight bend is absorbed only inside
        // the box. From (0,0) and (1,0), the point (2,0) gives -1 and replaces (1,0); then (2,5)
        // gives 0, so (2,0) is written.
        replace = std::fabs(cosTheta + 1.0f) <= kCoincide ||
                  (cosTheta <= m_fCosThreshold && std::fabs(p.X - a.X) <= m_fToleranceX &&
                   std::fabs(p.Y - a.Y) <= m_fToleranceY);
    }

    if (replace) {
        m_cmdPending = command;
        // Otherwise the direction stays that of the first step from the anchor, so many small
        // bends cannot add up to an unnoticed turn.
        if (pendingOnAnchor) {
            m_fDirX = a.X - p.X;
            m_fDirY = a.Y - p.Y;
            m_fDirLength = Length(m_fDirX, m_fDirY);
        }
    } else {
        Emit(m_cmdPending);
        m_cmdAnchor = m_cmdPending;
        m_cmdPending = command;
        m_fDirX = b.X - p.X;
        m_fDirY = b.Y - p.Y;
        m_fDirLength = s;
    }
    ++m_iCount;
    return S_OK;
}

HRESULT CWhittlePointFilter::FinishPoly()
{
    if (m_iCount > 1) {
        PointF a;
        PointF b;
        HRESULT hr = m_cmdAnchor.GetPoint(a);
        if (SUCCEEDED(hr))
            hr = m_cmdPending.GetPoint(b);
        if (FAILED(hr))
            return hr;
        // An end lying on the last written point adds nothing and is dropped.
        if (!Coincide(a, b))
            Emit(m_cmdPending);
    }
    m_iCount = 0;
    return S_OK;
}

HRESULT CWhittlePointFilter::ClosePoly(CGraphicsPathCommand close)
{
    HRESULT hr = FinishPoly();
    if (FAILED(hr))
        return hr;
    Emit(close);
    return S_OK;
}

HRESULT CWhittlePointFilter::FilterBuiltPath(const CAtlArray<CGraphicsPathCommand>& path, CAtlArray<PointF>& out,
                                             SizeF size, float cosThreshold, float sizeShare)
{
    CAtlArray<CGraphicsPathCommand> kept;
    HRESULT hr = FilterPath(path, kept, size, cosThreshold, sizeShare);
    // The array is local, so the pointer to it must not outlast this call.
    m_pOutPath = nullptr;
    if (FAILED(hr))
        return hr;
    for (size_t i = 0; i < kept.GetCount(); ++i) {
        PointF point;
        if (SUCCEEDED(kept[i].GetPoint(point)))
            out.Add(point);
    }
    return S_OK;
}

HRESULT CWhittlePointFilter::FilterPenPoints(const CAtlArray<tagPenPointF>& in, CAtlArray<PointF>& out, SizeF size,
                                             float cosThreshold, float sizeShare)
{
    out.RemoveAll();
    CAtlArray<CGraphicsPathCommand> path;
    for (size_t i = 0; i < in.GetCount(); ++i)
        path.Add(MakeCommand(i == 0 ? 'M' : 'L', PointF(in[i].x, in[i].y)));
    return FilterBuiltPath(path, out, size, cosThreshold, sizeShare);
}

HRESULT CWhittlePointFilter::FilterPoints(const CAtlArray<PointF>& in, CAtlArray<PointF>& out, SizeF size,
                                          float cosThreshold, float sizeShare)
{
    out.RemoveAll();
    CAtlArray<CGraphicsPathCommand> path;
    for (size_t i = 0; i < in.GetCount(); ++i)
        path.Add(MakeCommand(i == 0 ? 'M' : 'L', in[i]));
    return FilterBuiltPath(path, out, size, cosThreshold, sizeShare);
}
