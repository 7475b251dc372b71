/*
 * Places a text in a cell: Place wraps it to the cell's width, grows the row if the text needs
 * more height, then scales and centres the text's box in that row.
 */
#include "CellTextLayout.h"

#include <algorithm>

#include "TextSpans.h"
#include "TextSpansLinux.h"

const float CCellTextLayout::kSideMargin = 3.0f;

namespace {

// The factor for one direction: a content thinner than the pen counts as
// the pen's width.
float FitFactor(float cell, float content, float pen)
{
    if (content == 0.0f)
        return 1.0f;
    if (pen == 0.0f || pen <= content)
        return cell / content;
    return cell / pen;
}

} // namespace

std::unique_ptr<CTextProperties> CCellTextLayout::Rewrap(const CTextProperties& model, float cellWidth)
{
    // The margin comes off both sides: a cell 100 wide wraps at 94.
    return std::unique_ptr<CTextProperties>(CTextHelper::Rewrap(&model, cellWidth - 2.0f * kSideMargin, false));
}

float CCellTextLayout::Need(const CTextProperties& model)
{
    // Adds half a font size of slack: height 40 at size 20 needs 50.
    return model.GetControlHeight() + 0.5f * model.m_CachedFontInfo.m_fSize;
}

RectF CCellTextLayout::Fit(const RectF& cell, float width, float height, float pen)
{
    float sx, sy;
    // A pen wider than half the cell sets both factors by itself, whatever the content's size.
    if (pen > cell.Width * 0.5f) {
        sx = cell.Width / pen;
        sy = cell.Height / pen;
    } else {
        sx = FitFactor(cell.Width, width, pen);
        sy = FitFactor(cell.Height, height, pen);
    }
    float s = 1.0f;
    // The smaller factor serves both directions, so proportions hold: 50x50 content in a 100x50
    // cell with pen 0 gives 2 and 1, hence 1. If a factor is NaN, both tests fail and the scale
    // stays 1.
    if (sx < sy)
        s = sx;
    else if (sy <= sx)
        s = sy;
    return RectF(cell.X + cell.Width * 0.5f - s * width * 0.5f, cell.Y + cell.Height * 0.5f - s * height * 0.5f,
                 s * width, s * height);
}

CCellTextLayout::Placement CCellTextLayout::Place(const CTextProperties& model, const RectF& cell)
{
    Placement placed;
    placed.text = Rewrap(model, cell.Width);
    // On failure the caller gets a placement with null text.
    if (!placed.text)
        return placed;
    RectF row = cell;
    row.Height = std::max(cell.Height, Need(*placed.text));
    // A text object keeps its model's proportions at any width.
    placed.box = Fit(row, placed.text->GetControlWidth(), placed.text->GetControlHeight());
    return placed;
}
