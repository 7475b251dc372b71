#include "SDColorMatrix.h"

// Callers fill every value or call SetToIdentity; zeros keep an unfilled
// matrix from holding stray memory.
SDColorMatrix::SDColorMatrix() : m_matrix(new ColorMatrix())
{
}

SDColorMatrix::~SDColorMatrix()
{
}

void SDColorMatrix::SetToIdentity()
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            m_matrix->m[row][col] = row == col ? 1.0f : 0.0f;
}
