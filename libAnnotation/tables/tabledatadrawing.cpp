// How a table model paints itself: cell by cell in index order, then the
// grid lines over all cells.
#include "tabledata.h"

#include "SDBrush.h"
#include "SDCustomLineCap.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

namespace {

const Color kHiddenCellGrey(0xFFA4A4A4u);
const Color kBallDark(0xFF3C3C3Cu);
const Color kBallLight(0xFFE6E6E6u);
// The alpha of 0x1E is 30 of 255, about 12 percent, so the cell's content stays readable under the
// tint.
const Color kSelectionBlue(0x1E0000FFu);
const Color kDropFeedbackBlue(0xFF0000FFu);
const float kDropFeedbackWidth = 3.0f;
// The hidden-cell ball's diameter at zoom 1.
const float kBallSize = 10.0f;

// The comparison is exact on purpose of its use: the smallest change of a cell's rectangle makes
// DrawCell rebuild the gradient.
bool SameRect(const RectF& a, const RectF& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

void FillSolid(const boost::shared_ptr<SDGraphicsContext>& gc, Color colour, const RectF& rect)
{
    SDSolidBrush brush(colour);
    gc->FillRectangle(&brush, rect);
}

// Grey with a shaded ball in its middle.
void DrawHiddenMark(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& r, float zoom)
{
    FillSolid(gc, kHiddenCellGrey, r);
    const float d = zoom * kBallSize;
    // Half the diameter is taken off the middle on each axis. For a cell at 0,0 of 100 by 40 and
    // zoom 2, d is 20 and the ball starts at 40,10.
    RectF ball(r.X + r.Width / 2 - d / 2, r.Y + r.Height / 2 - d / 2, d, d);
    SDLinearGradientBrush shade(ball, kBallDark, kBallLight, SDLinearGradientModeForwardDiagonal);
    gc->FillEllipse(&shade, ball);
}

} // namespace

void CTableData::Draw(const boost::shared_ptr<SDGraphicsContext>& gc, bool flag, float zoom)
{
    if (!gc)
        return;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        DrawCell(gc, int(i), flag, zoom);
    // The lines come last because the cells' fills reach up to their borders and would cover them.
    DrawGridLines(gc, flag);
}

void CTableData::DrawCell(const boost::shared_ptr<SDGraphicsContext>& gc, int index, bool flag, float zoom)
{
    // The index is not checked here, and the two brush arrays are read at the same index as the
    // cells, so all three must stay in step.
    CTableCell& cell = *m_cells[size_t(index)];
    const RectF r = GetCellRect(index);
    if (cell.GetShow()) {
        UpdateCachedBrush(index);
        // Both are references into the cached arrays, so a box or brush renewed below is still
        // there at the next painting.
        SDBrushConfigure& fill = m_cellBrushConfigs[size_t(index)];
        boost::shared_ptr<SDBrush>& brush = m_cellBrushes[size_t(index)];
        const eSDBrushType kind = fill.m_eBrushType;
        // A gradient is laid out over a fixed box. When the cell has moved or changed size, the
        // box is set first and the brush is then made from it; otherwise the cached brush is used
        // again.
        if (kind == SDBrushTypeLinearGradient && !SameRect(fill.m_LinearGradientBrush.m_BoundingBox, r)) {
            fill.m_LinearGradientBrush.SetBoundingBox(r);
            brush.reset(fill.GetBrush(fill.m_Alpha, false, nullptr));
        }
        if (kind == SDBrushTypeTextureFill || kind == SDBrushTypeHatchFill) {
            // The pattern's gaps show white.
            FillSolid(gc, Color(fill.m_Alpha, 255, 255, 255), r);
            if (kind == SDBrushTypeTextureFill)
                fill.SetBoundingBox(RectF(0, 0, r.Width, r.Height));
        }
        if (brush)
            gc->FillRectangle(brush.get(), r);
        if (const CComPtr<IAnnotation4Base>& content = cell.GetContent()) {
            gc->SaveContext();
            // Clipped to the cell within what is being painted: a repaint
            // beside the cell neither draws its content nor paints it over
            // the pixels kept around the repaint.
            if (gc->IntersectClip(r) == S_OK) {
                content->DrawAnnotation(gc, static_cast<tagRECT*>(nullptr), flag, 1.0f);
                content->DrawLink(gc, 1.0f);
                content->DrawSound(gc, 1.0f);
            }
            // Restoring is outside the clip test so that each save is matched, and the tint and
            // feedback frame below are not held to the content's clip.
            gc->RestoreContext();
        }
    } else {
        DrawHiddenMark(gc, r, zoom);
    }
    if (cell.IsSelected())
        FillSolid(gc, kSelectionBlue, r);
    if (index == m_dropFeedbackCell) {
        SDPen pen(kDropFeedbackBlue, kDropFeedbackWidth);
        // The frame is drawn 2 units inside the cell. Its pen is 3 wide and centred on the line,
        // so it covers 0.5 to 3.5 units from the edge and does not spill into the neighbours.
        gc->DrawRectangle(&pen, RectF(r.X + 2, r.Y + 2, r.Width - 4, r.Height - 4));
    }
}

void CTableData::DrawGridLines(const boost::shared_ptr<SDGraphicsContext>& gc, bool flag)
{
    const CBasicLineProperty line = m_tableProperty.GetOutLineProperty();
    SDPen pen(Color::FromCOLORREF(COLORREF(line.GetColor()), m_tableProperty.GetTransparency()),
              float(line.GetLineThickness()));
    const boost::shared_ptr<SDCustomLineCap>& start = m_tableProperty.GetOutLineStartCap();
    const boost::shared_ptr<SDCustomLineCap>& end = m_tableProperty.GetOutLineEndCap();
    // The custom caps are used only as a pair and only when flag is false; if either is missing,
    // both ends become flat and stop exactly at the segment's ends.
    if (start && end && !flag) {
        pen.SetCustomStartCap(start.get());
        pen.SetCustomEndCap(end.get());
    } else {
        pen.SetStartCap(SDLineCapFlat);
        pen.SetEndCap(SDLineCapFlat);
    }
    pen.SetDashStyle(line.GetDashStyle());
    // A horizontal segment's position is its y and its start and end are x values; for the
    // vertical ones below it is the other way round, hence the swapped arguments.
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        const CHorizontalSeperator& separator = *m_horizontalSeperators[i];
        gc->DrawLine(&pen, separator.GetStartPosition(), separator.GetPosition(), separator.GetEndPosition(),
                     separator.GetPosition());
    }
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        const CVerticalSeperator& separator = *m_verticalSeperators[i];
        gc->DrawLine(&pen, separator.GetPosition(), separator.GetStartPosition(), separator.GetPosition(),
                     separator.GetEndPosition());
    }
}
