// A 5 by 5 colour transformation matrix in GDI+'s layout, kept for callers
// written against that shape; the library never applies it to pixels.
#pragma once

#include <boost/shared_ptr.hpp>

// Row by row: m[row][column].
struct ColorMatrix
{
    float m[5][5];
};

class SDColorMatrix
{
public:
    SDColorMatrix();
    virtual ~SDColorMatrix();

    void SetToIdentity();
    // Both hand out the object's own matrix, not a copy.
    boost::shared_ptr<ColorMatrix> GetRawMatrix() const { return m_matrix; }
    boost::shared_ptr<ColorMatrix> GetMutableRawMatrix() const { return m_matrix; }

private:
    boost::shared_ptr<ColorMatrix> m_matrix;
};
