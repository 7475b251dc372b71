// Where the objects of the shown page lie, for the foreground layer's
// repaints: a repaint of a small area asks only the objects whose area
// reaches it, however many the page holds. The areas are measured once and
// follow the page's own list of changes, whichever route made them: objects
// put on top are measured as they come, an object taken off the top goes
// alone, an object moved, turned or changed in place is measured again
// alone, and any other change of the foreground has them all measured
// again. Any other repaint the page asks for has them measured again too,
// for a change made straight on an object that the page does not note. Only
// an object put on top or changed in place and not yet painted, or taken
// off the top since the last paint, accounts for the repaints of its area:
// once painted, a repaint there may be another object that changed.
#pragma once

#include <cstdint>
#include <vector>

#include "AtlGeometry.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"

class INotePageModel;

class CForegroundPaintIndex
{
public:
    // Everything is measured again at the next query.
    void Forget();
    // The page `model` asked for a repaint of `rect` (document units), other
    // than for live ink.
    void NoteRefresh(INotePageModel& model, const tagRECT& rect);
    // The layer painted: the objects put on top so far are shown.
    void NotePainted();
    // The foreground indexes, bottom first, of the objects whose drawing
    // may reach `area` at that zoom.
    void ObjectsIn(INotePageModel& model, float zoom, const RectF& area, std::vector<unsigned>& indexes);

    // The area the drawing of `object` may reach at that zoom.
    static CRect AreaOf(IAnnotation4Base* object, float zoom);
    // Whether a repaint of `rect` is one asked for an object of that area.
    static bool Explains(const CRect& area, const tagRECT& rect);
    // Whether the objects `entered` are the page's topmost, in that order.
    static bool LieOnTop(INotePageModel& model, const std::vector<ANNOTATION_ID>& entered);
    // How often every object of the page was measured.
    unsigned Measures() const { return m_nMeasures; }

private:
    // Brings the areas up to the page's changes since they were last looked
    // at, or forgets them when that cannot be done object by object.
    void Follow(INotePageModel& model);
    // False when the changes after `since` cannot be followed object by object.
    bool FollowChanges(INotePageModel& model, uint64_t since);
    // The object `id` left the page: false unless it is the topmost of
    // those measured, or among those still to be put on top (`entered`).
    bool TakeOffTop(INotePageModel& model, ANNOTATION_ID id, std::vector<ANNOTATION_ID>& entered);
    // The objects `entered` came onto the page, in that order: false unless
    // they lie on top of all those measured, nothing between.
    bool Append(INotePageModel& model, const std::vector<ANNOTATION_ID>& entered);
    void Append(IAnnotation4Base* object);
    // The object `id` of the page changed in place: its index, or -1 when it
    // is not one of those measured.
    int Remeasure(INotePageModel& model, ANNOTATION_ID id);
    bool IsCurrent(INotePageModel& model, float zoom) const;
    void Measure(INotePageModel& model, float zoom);
    void Remeasure(unsigned index);
    void Collect(const CRect& rect, std::vector<unsigned>& indexes) const;
    void File(unsigned index);
    void Unfile(unsigned index);

    bool m_bMeasured = false;
    INotePageModel* m_pModel = nullptr;
    // The revision of the page's changes the areas stand for.
    uint64_t m_nRevision = 0;
    float m_fZoom = 0.0f;
    std::vector<CComPtr<IAnnotation4Base>> m_Objects;
    std::vector<CRect> m_Areas;
    // Rows of columns, each the indexes of the objects whose area reaches it.
    std::vector<std::vector<unsigned>> m_Cells;
    // The objects put on top since the last measuring, measured again at
    // every repaint asked for.
    std::vector<unsigned> m_Added;
    // Those of them not painted yet: repaints of their areas leave the rest
    // of the page as it was.
    std::vector<unsigned> m_Unpainted;
    // The areas of the objects taken off the top since the last paint.
    std::vector<CRect> m_Left;
    unsigned m_nMeasures = 0;
};
