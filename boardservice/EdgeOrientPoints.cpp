/*
 * Frees and deep-copies the row arrays of the matrices. The destructor and CopyPoints free only
 * when ownsArrays is set, while Clear itself does not look at the flag.
 */
#include "EdgeOrientPoints.h"

CEdgeOrientPoints::~CEdgeOrientPoints()
{
    if (ownsArrays)
        Clear();
}

void CEdgeOrientPoints::Clear()
{
    for (Matrix& matrix : matrices) {
        if (!matrix.rows)
            continue;
        for (int row = 0; row < matrix.rowCount; ++row)
            delete[] matrix.rows[row];
        delete[] matrix.rows;
        // Clear skips a matrix whose rows is null, so a second call frees nothing twice.
        matrix.rows = nullptr;
    }
}

void CEdgeOrientPoints::CopyPoints(const CEdgeOrientPoints* source)
{
    // Copying a set onto itself has to stop here, since Clear would free the rows about to be
    // read.
    if (!source || source == this)
        return;
    if (ownsArrays)
        Clear();
    for (int value = 0; value < kValueCount; ++value)
        values[value] = source->values[value];
    ownsArrays = true;
    for (int index = 0; index < kMatrixCount; ++index) {
        const Matrix& from = source->matrices[index];
        Matrix& to = matrices[index];
        to.rowCount = from.rowCount;
        to.columnCount = from.columnCount;
        to.rows = nullptr;
        if (from.rowCount <= 0)
            continue;
        // A matrix with rows but no columns still gets its row array, with rows of length zero.
        const int columns = from.columnCount > 0 ? from.columnCount : 0;
        to.rows = new float*[from.rowCount];
        for (int row = 0; row < from.rowCount; ++row) {
            to.rows[row] = new float[columns]();
            const float* copied = from.rows ? from.rows[row] : nullptr;
            for (int column = 0; copied && column < columns; ++column)
                to.rows[row][column] = copied[column];
        }
    }
}
