/*
 * Holds a QTransform and gives it GDI+-style calls that answer with an HRESULT. The order of calls
 * matters, since each new step acts on points before the earlier ones: after Scale(2, 2) and
 * Translate(10, 0), the point (1, 0) maps to (22, 0).
 */
#include "SDMatrix.h"

SDMatrix::SDMatrix() = default;

SDMatrix::SDMatrix(float* e)
{
    // Null leaves the identity; otherwise six floats are read. The fixed third column keeps the
    // transform affine.
    if (e)
        m_matrix.setMatrix(e[0], e[1], 0.0, e[2], e[3], 0.0, e[4], e[5], 1.0);
}

SDMatrix::SDMatrix(SDMatrix const& other) : m_matrix(other.m_matrix) {}

SDMatrix& SDMatrix::operator=(SDMatrix const& other)
{
    if (this != &other)
        m_matrix = other.m_matrix;
    return *this;
}

SDMatrix::~SDMatrix() = default;

HRESULT SDMatrix::Rotate(float degrees)
{
    m_matrix.rotate(degrees);
    return S_OK;
}

HRESULT SDMatrix::RotateAt(float degrees, PointF const& centre)
{
    // Points meet these calls in reverse: centre to origin, turn, and back. Turning (11, 0) by 90
    // degrees about (10, 0) gives (1, 0), (0, 1) and then (10, 1).
    m_matrix.translate(centre.X, centre.Y);
    m_matrix.rotate(degrees);
    m_matrix.translate(-centre.X, -centre.Y);
    return S_OK;
}

HRESULT SDMatrix::Scale(float sx, float sy)
{
    m_matrix.scale(sx, sy);
    return S_OK;
}

HRESULT SDMatrix::GetElements(float* out, unsigned int) const
{
    if (!out)
        return E_INVALIDARG;
    out[0] = float(m_matrix.m11());
    out[1] = float(m_matrix.m12());
    out[2] = float(m_matrix.m21());
    out[3] = float(m_matrix.m22());
    out[4] = float(m_matrix.dx());
    out[5] = float(m_matrix.dy());
    return S_OK;
}

HRESULT SDMatrix::TransformPoints(PointF* points, int count)
{
    if (!points && count > 0)
        return E_INVALIDARG;
    for (int i = 0; i < count; ++i) {
        QPointF const mapped = m_matrix.map(QPointF(points[i].X, points[i].Y));
        points[i] = PointF(float(mapped.x()), float(mapped.y()));
    }
    return S_OK;
}

HRESULT SDMatrix::Translate(float dx, float dy)
{
    m_matrix.translate(dx, dy);
    return S_OK;
}

HRESULT SDMatrix::Reset()
{
    m_matrix.reset();
    return S_OK;
}

HRESULT SDMatrix::GetInverse(SDMatrix& out) const
{
    // The inverse is a finished value before it is stored, so `out` may be this matrix.
    return out.setMatrix(m_matrix.inverted());
}

HRESULT SDMatrix::GetInverse(boost::shared_ptr<SDMatrix>& out) const
{
    if (!out)
        return E_INVALIDARG;
    // Fills the matrix the pointer already holds, so its other owners see the change too.
    return out->setMatrix(m_matrix.inverted());
}

HRESULT SDMatrix::Multiply(boost::shared_ptr<SDMatrix>& other)
{
    if (!other)
        return E_INVALIDARG;
    m_matrix = m_matrix * other->m_matrix;
    return S_OK;
}

HRESULT SDMatrix::setMatrix(QTransform const& matrix)
{
    m_matrix = matrix;
    return S_OK;
}

boost::shared_ptr<SDMatrix> SDMatrix::Clone() const
{
    return boost::shared_ptr<SDMatrix>(new SDMatrix(*this));
}
