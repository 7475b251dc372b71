// The board service's message of a board's edge orientation points: the
// board number, the four matrices of the point set row by row with their
// sizes, and its four single values.
#pragma once

#include "EdgeOrientPoints.h"
#include "MessageCommonBase.h"

class CEdgeOrientPtsMessage : public CAsyncMessageBase
{
public:
    // A copy of the point set with all its arrays; null gives empty
    // matrices and zero values.
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int board, const CEdgeOrientPoints* points)
    {
        *out = new CEdgeOrientPtsMessage(messageId, board, points);
    }

    // Each output when given; the points receive a copy with arrays of
    // their own.
    void GetEdgeOrientData(int* board, CEdgeOrientPoints* points) const;

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CEdgeOrientPtsMessage(int32_t messageId, int board, const CEdgeOrientPoints* points);

    int32_t m_board;
    CEdgeOrientPoints m_points;
};
