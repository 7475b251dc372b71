/*
 * Carries a board number and its own deep copy of a point set to and from the wire. Sizing,
 * writing and reading all use ValueCount, so they agree on which matrices carry values; a change
 * to the layout has to be made in all three.
 */
#include "EdgeOrientPtsMessage.h"

#include "ExceptionBase.h"
#include "Serializer.h"

using Messaging::CSerializer;

namespace {

// The number of values a matrix holds on the wire: none unless both sizes
// are positive.
long long ValueCount(const CEdgeOrientPoints::Matrix& matrix)
{
    // Each size is checked by itself because two negative ones would multiply to a positive count:
    // -2 by -3 would give 6.
    if (matrix.rowCount <= 0 || matrix.columnCount <= 0)
        return 0;
    // Widened before multiplying, since 65536 by 65536 does not fit an int.
    return static_cast<long long>(matrix.rowCount) * matrix.columnCount;
}

} // namespace

CEdgeOrientPtsMessage::CEdgeOrientPtsMessage(int32_t messageId, int board, const CEdgeOrientPoints* points)
    : CAsyncMessageBase(messageId), m_board(board)
{
    // Set before the copy because CopyPoints returns early on null and would leave the flag false;
    // rows made later by DeserializeContent would then not be freed.
    m_points.ownsArrays = true;
    m_points.CopyPoints(points);
}

void CEdgeOrientPtsMessage::GetEdgeOrientData(int* board, CEdgeOrientPoints* points) const
{
    if (board)
        *board = m_board;
    if (points)
        points->CopyPoints(&m_points);
}

int CEdgeOrientPtsMessage::GetContentSize()
{
    long long values = 0;
    for (const CEdgeOrientPoints::Matrix& matrix : m_points.matrices)
        values += ValueCount(matrix);
    // An empty set takes 4 + 32 + 16 = 52 bytes; a single 2 by 3 matrix adds 24.
    return static_cast<int>(4 + 8 * CEdgeOrientPoints::kMatrixCount + 4 * CEdgeOrientPoints::kValueCount +
                            4 * values);
}

void CEdgeOrientPtsMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeInt(cursor, m_board);
    for (const CEdgeOrientPoints::Matrix& matrix : m_points.matrices) {
        CSerializer::SerializeInt(cursor, matrix.rowCount);
        CSerializer::SerializeInt(cursor, matrix.columnCount);
        // The two sizes are already written at this point, so a 3 by 0 matrix travels as 3 and 0
        // and is read back as 0 by 0.
        if (ValueCount(matrix) == 0)
            continue;
        for (int row = 0; row < matrix.rowCount; ++row)
            for (int column = 0; column < matrix.columnCount; ++column)
                CSerializer::SerializeFloat(cursor, matrix.rows ? matrix.rows[row][column] : 0.0f);
    }
    for (float value : m_points.values)
        CSerializer::SerializeFloat(cursor, value);
}

bool CEdgeOrientPtsMessage::DeserializeContent(char** cursor, const char* end)
{
    // Clear keeps the counts, so each matrix is reset as well; a message that is read twice starts
    // from an empty set.
    m_points.Clear();
    for (CEdgeOrientPoints::Matrix& matrix : m_points.matrices)
        matrix = CEdgeOrientPoints::Matrix();
    m_board = 0;
    m_board = CSerializer::DeserializeInt(cursor, end);
    for (CEdgeOrientPoints::Matrix& matrix : m_points.matrices) {
        matrix.rowCount = CSerializer::DeserializeInt(cursor, end);
        matrix.columnCount = CSerializer::DeserializeInt(cursor, end);
        const long long values = ValueCount(matrix);
        if (values == 0) {
            // A matrix without values holds no rows either.
            matrix.rowCount = 0;
            matrix.columnCount = 0;
            continue;
        }
        // The sizes come from the peer: the values must be there before
        // any row is made for them.
        if (values > (end - *cursor) / CSerializer::GetFloatSize()) {
            // The counts are set but no rows exist yet; the reset keeps them from describing
            // arrays that were not made.
            matrix = CEdgeOrientPoints::Matrix();
            throw CMalformedDataException();
        }
        // The row pointers start as null so that Clear can still free this matrix if making a
        // later row throws.
        matrix.rows = new float*[matrix.rowCount]();
        for (int row = 0; row < matrix.rowCount; ++row) {
            matrix.rows[row] = new float[matrix.columnCount];
            for (int column = 0; column < matrix.columnCount; ++column)
                matrix.rows[row][column] = CSerializer::DeserializeFloat(cursor, end);
        }
    }
    for (float& value : m_points.values)
        value = CSerializer::DeserializeFloat(cursor, end);
    return true;
}
