// A set of edge orientation points that the board settings requests send:
// four matrices of floats and four single values. A set made by CopyPoints
// owns its arrays and frees them; one filled field by field by the
// application (the flag false) leaves its arrays to the application.
#pragma once

class CEdgeOrientPoints
{
public:
    static constexpr int kMatrixCount = 4;
    static constexpr int kValueCount = 4;

    // Rows of columnCount floats each.
    struct Matrix
    {
        float** rows = nullptr;
        int rowCount = 0;
        int columnCount = 0;
    };

    CEdgeOrientPoints() = default;
    ~CEdgeOrientPoints();
    // A plain copy would share the arrays: copies go through CopyPoints.
    CEdgeOrientPoints(const CEdgeOrientPoints&) = delete;
    CEdgeOrientPoints& operator=(const CEdgeOrientPoints&) = delete;

    // Frees every matrix's rows and row array; counts, values and the flag
    // stay.
    void Clear();
    // Becomes a copy of source with arrays of its own; null changes nothing.
    void CopyPoints(const CEdgeOrientPoints* source);

    Matrix matrices[kMatrixCount];
    float values[kValueCount] = {};
    bool ownsArrays = false;
};
