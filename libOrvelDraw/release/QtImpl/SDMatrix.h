// Affine transform of the drawing library (object placement, world transforms),
// owning one QTransform with GDI+-style operations.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QTransform>

#include "SDTypes.h"

// Maps (x, y) to (m11*x + m21*y + dx, m12*x + m22*y + dy). Translate, Scale
// and Rotate act on points before the existing transform, as in Qt.
class SDMatrix
{
public:
    SDMatrix();
    // Elements e[0]..e[5] as m11, m12, m21, m22, dx, dy.
    explicit SDMatrix(float* elements);
    SDMatrix(SDMatrix const& other);
    SDMatrix& operator=(SDMatrix const& other);
    virtual ~SDMatrix();

    virtual HRESULT Rotate(float degrees);
    virtual HRESULT RotateAt(float degrees, PointF const& centre);
    virtual HRESULT Scale(float sx, float sy);
    // Writes six floats; the count is not consulted.
    virtual HRESULT GetElements(float* out, unsigned int count) const;
    virtual HRESULT TransformPoints(PointF* points, int count);
    virtual HRESULT Translate(float dx, float dy);
    virtual HRESULT Reset();
    // A singular matrix inverts to the identity, without an error.
    virtual HRESULT GetInverse(SDMatrix& out) const;
    virtual HRESULT GetInverse(boost::shared_ptr<SDMatrix>& out) const;
    // this = this x other: points go through this matrix first, then other.
    virtual HRESULT Multiply(boost::shared_ptr<SDMatrix>& other);
    virtual HRESULT setMatrix(QTransform const& matrix);

    boost::shared_ptr<SDMatrix> Clone() const;
    QTransform const& GetRawMatrix() const { return m_matrix; }

private:
    QTransform m_matrix;
};
