// The one rule by which a table cell sets its text: laid out inside the
// cell's side margins, its row at least as high as the text needs, and the
// laid-out text fitted to the cell and centred. The cell keeps to it when
// it takes a text, and the in-place editor shows a cell's text by it while
// the text is typed, so the text stands where it was typed when the edit ends.
#pragma once

#include "SDTypes.h"

#include <memory>

class CTextProperties;

class CCellTextLayout
{
public:
    // Between a cell's side line and its text.
    static const float kSideMargin;

    // The text laid out again as a cell of the width lays it out.
    static std::unique_ptr<CTextProperties> Rewrap(const CTextProperties& model, float cellWidth);
    // The height a laid-out text needs in its row.
    static float Need(const CTextProperties& model);
    // The box a content of the natural size (and pen width, for ink) takes
    // in the cell: scaled to the largest size that fits, centred.
    static RectF Fit(const RectF& cell, float width, float height, float pen = 0.0f);

    // Where the cell sets a text: the text laid out for the cell and the
    // box it is drawn in, its row grown to the text's need.
    struct Placement {
        std::unique_ptr<CTextProperties> text;
        RectF box;
    };
    static Placement Place(const CTextProperties& model, const RectF& cell);
};
