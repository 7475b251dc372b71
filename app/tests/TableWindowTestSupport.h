// Tables in the main window's page for the window tests: one inserted as
// the teacher inserts one, and what its cells are and hold.
#pragma once

#include "IAnnotation4Table.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "PageObjectProperties.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "PenStrokeTestSupport.h"
#include "ViewPointerTestSupport.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TableWindow {

// A 3 x 3 table inserted through the view, moved down by the offset.
inline CComPtr<IAnnotation4Table> InsertTable(CWhiteBoardView* view, INotePageModel* model, float down)
{
    const unsigned before = model->GetForegroundAnnotationCount();
    view->SlotInsertTable(3, 3);
    ViewPointer::SettleWindow();
    EXPECT_EQ(before + 1, model->GetForegroundAnnotationCount());
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(before);
    CComPtr<IAnnotation4Table> table;
    if (object)
        object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
    if (object && down != 0.0f)
        object->OffsetBoundingRect(0.0f, down);
    return table;
}

inline ANNOTATION_ID IdOf(IUnknown* object)
{
    CComPtr<IAnnotation4Base> base;
    if (object)
        object->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&base.p));
    return PageObjects::IdOf(base);
}

inline RectF CellBox(IAnnotation4Table* table, int cell)
{
    RectF box;
    EXPECT_EQ(S_OK, table->GetCellBoundingBox(cell, box.X, box.Y, box.Width, box.Height));
    return box;
}

inline PointF Centre(const RectF& box)
{
    return PointF(box.X + box.Width / 2, box.Y + box.Height / 2);
}

// The stroke points the cell holds; -1 for an empty cell.
inline long long HeldPoints(IAnnotation4Table* table, int cell)
{
    IAnnotation4Base* content = nullptr;
    if (!table->GetCellContent(cell, &content) || content == nullptr)
        return -1;
    return static_cast<long long>(CPagePointBudget::StrokePointsOf(content));
}

// Straight strokes at the page's foot until it holds that many points.
inline void FillPageTo(INotePageModel* model, INotePageController* controller, size_t points)
{
    const PageShapeLimits limits;
    for (float y = 900; CPagePointBudget::StrokePointsOn(*model) < points; y += 4) {
        const size_t now = CPagePointBudget::StrokePointsOn(*model);
        CComPtr<IAnnotation4Base> stroke = StraightPenStroke(std::min(limits.mostPointsPerStroke, points - now), y);
        const ANNOTATION_ID id = controller->AddToMasterList(stroke, true);
        ASSERT_EQ(S_OK, controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)));
    }
}

} // namespace TableWindow
