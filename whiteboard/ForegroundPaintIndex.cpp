#include "ForegroundPaintIndex.h"

#include <algorithm>
#include <cmath>

#include "INotePageModel.h"
#include "PageChanges.h"

namespace {

// Document units a side: a repaint of a stroke's area touches a few cells.
const int kCellSide = 64;
// Room beside an object's redraw area (which its corner icons and tags
// keep within), in pixels.
const float kBesidePixels = 8.0f;
// Room by which a repaint asked for an object put on top may exceed the
// area measured here (its redraw area is taken at another zoom).
const int kRefreshSlack = 16;
// Objects put on top followed one by one, before the page is measured again.
const size_t kMostAdded = 64;

// The grid covers the page and some room around it; what lies beyond goes
// into its edge cells.
const int kGridLeft = -512;
const int kGridTop = -512;
const int kColumns = 32;
const int kRows = 112;

int Clamped(int value, int last)
{
    return std::max(0, std::min(value, last));
}

int ColumnOf(int x)
{
    return Clamped((x - kGridLeft) / kCellSide, kColumns - 1);
}

int RowOf(int y)
{
    return Clamped((y - kGridTop) / kCellSide, kRows - 1);
}

bool Contains(const CRect& outer, const tagRECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

void CForegroundPaintIndex::Forget()
{
    m_bMeasured = false;
    m_Objects.clear();
    m_Areas.clear();
    m_Cells.clear();
    m_Added.clear();
    m_Unpainted.clear();
    m_Left.clear();
}

void CForegroundPaintIndex::NoteRefresh(INotePageModel& model, const tagRECT& rect)
{
    Follow(model);
    if (!m_bMeasured)
        return;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // What lies in the area is measured again, and the repaint must be one
    // of an object put on top and not painted yet: anything else may have
    // moved anything, into the area too.
    bool explained = false;
    std::vector<unsigned> inside;
    Collect(CRect(rect), inside);
    inside.insert(inside.end(), m_Added.begin(), m_Added.end());
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    for (unsigned index : inside)
        Remeasure(index);
    for (unsigned index : m_Unpainted)
        explained = explained || Explains(m_Areas[index], rect);
    for (const CRect& left : m_Left)
        explained = explained || Explains(left, rect);
    if (!explained)
        Forget();
}

void CForegroundPaintIndex::NotePainted()
{
    m_Unpainted.clear();
    m_Left.clear();
}

void CForegroundPaintIndex::ObjectsIn(INotePageModel& model, float zoom, const RectF& area,
                                      std::vector<unsigned>& indexes)
{
    indexes.clear();
    Follow(model);
    if (!IsCurrent(model, zoom))
        Measure(model, zoom);
    const CRect wanted(int(std::floor(area.X)), int(std::floor(area.Y)), int(std::ceil(area.X + area.Width)),
                       int(std::ceil(area.Y + area.Height)));
    Collect(wanted, indexes);
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Only those really reaching the area, and each still where it was
    // measured: a page changed behind the index is measured again.
    std::vector<unsigned> reaching;
    for (unsigned index : indexes) {
        if (model.GetForegroundAnnotationByIndex(index).p != m_Objects[index].p) {
            Measure(model, zoom);
            ObjectsIn(model, zoom, area, indexes);
            return;
        }
        CRect overlap;
        if (overlap.IntersectRect(m_Areas[index], wanted))
            reaching.push_back(index);
    }
    indexes.swap(reaching);
}

void CForegroundPaintIndex::Follow(INotePageModel& model)
{
    if (!m_bMeasured)
        return;
    if (&model != m_pModel) {
        Forget();
        return;
    }
    const CPageChanges& changes = model.Changes();
    if (changes.Revision() == m_nRevision)
        return;
    const uint64_t since = m_nRevision;
    m_nRevision = changes.Revision();
    if (!FollowChanges(model, since))
        Forget();
}

bool CForegroundPaintIndex::FollowChanges(INotePageModel& model, uint64_t since)
{
    using Kind = CPageChanges::Kind;
    // In the order they came: objects put on top, and taken off the top
    // again (a group of writing taking its first stroke's place, or renewed).
    std::vector<ANNOTATION_ID> entered, changed, gone;
    bool followed = true;
    const auto each = [&](const CPageChanges::Change& change) {
        switch (change.kind) {
        case Kind::Entered:
            entered.push_back(change.id);
            return;
        case Kind::Left:
            gone.push_back(change.id);
            followed = followed && TakeOffTop(model, change.id, entered);
            return;
        case Kind::Moved:
        case Kind::Marked:
        case Kind::Property:
        case Kind::Points:
        case Kind::Contents:
            changed.push_back(change.id);
            return;
        // What lies beneath the objects changes nothing of where they lie.
        case Kind::Page:
        case Kind::Protected:
            return;
        default:
            followed = false;
        }
    };
    const CPageChanges& changes = model.Changes();
    if (!changes.Since(since, each) || !changes.MovesSince(since, each) || !followed || !Append(model, entered))
        return false;
    // Those just put on top were measured as they are now; an object changed
    // in place accounts for the repaints of its area until it is painted.
    // The moves are kept apart: one may be of an object that left since.
    const auto left = [&](ANNOTATION_ID id) {
        return std::find(gone.begin(), gone.end(), id) != gone.end() && model.GetForegroundAnnotationIndex(id) < 0;
    };
    for (ANNOTATION_ID id : changed) {
        if (std::find(entered.begin(), entered.end(), id) != entered.end() || left(id))
            continue;
        const int index = Remeasure(model, id);
        if (index < 0)
            return false;
        if (std::find(m_Unpainted.begin(), m_Unpainted.end(), unsigned(index)) == m_Unpainted.end())
            m_Unpainted.push_back(unsigned(index));
    }
    return true;
}

bool CForegroundPaintIndex::TakeOffTop(INotePageModel& model, ANNOTATION_ID id, std::vector<ANNOTATION_ID>& entered)
{
    // Put on top and taken off again before it was followed.
    const auto coming = std::find(entered.begin(), entered.end(), id);
    if (coming != entered.end()) {
        entered.erase(coming);
        return true;
    }
    CComPtr<IAnnotation4Base> object = model.FindInMasterList(id);
    if (!entered.empty() || m_Objects.empty() || !object || m_Objects.back().p != object.p)
        return false;
    // What lay beneath it shows where it was: repaints there account for it.
    const unsigned index = unsigned(m_Objects.size() - 1);
    m_Left.push_back(m_Areas[index]);
    Unfile(index);
    m_Objects.pop_back();
    m_Areas.pop_back();
    m_Added.erase(std::remove(m_Added.begin(), m_Added.end(), index), m_Added.end());
    m_Unpainted.erase(std::remove(m_Unpainted.begin(), m_Unpainted.end(), index), m_Unpainted.end());
    return true;
}

bool CForegroundPaintIndex::Append(INotePageModel& model, const std::vector<ANNOTATION_ID>& entered)
{
    if (entered.empty())
        return true;
    if (m_Objects.size() + entered.size() != model.GetForegroundAnnotationCount() ||
        m_Added.size() + entered.size() > kMostAdded || !LieOnTop(model, entered))
        return false;
    for (ANNOTATION_ID id : entered)
        Append(model.FindInMasterList(id));
    return true;
}

void CForegroundPaintIndex::Append(IAnnotation4Base* object)
{
    const unsigned index = unsigned(m_Objects.size());
    m_Objects.push_back(CComPtr<IAnnotation4Base>(object));
    m_Areas.push_back(AreaOf(object, m_fZoom));
    File(index);
    m_Added.push_back(index);
    m_Unpainted.push_back(index);
}

int CForegroundPaintIndex::Remeasure(INotePageModel& model, ANNOTATION_ID id)
{
    const int index = model.GetForegroundAnnotationIndex(id);
    if (index < 0 || unsigned(index) >= m_Objects.size() ||
        m_Objects[unsigned(index)].p != model.FindInMasterList(id).p)
        return -1;
    Remeasure(unsigned(index));
    return index;
}

bool CForegroundPaintIndex::IsCurrent(INotePageModel& model, float zoom) const
{
    return m_bMeasured && m_pModel == &model && m_fZoom == zoom &&
           m_Objects.size() == model.GetForegroundAnnotationCount();
}

void CForegroundPaintIndex::Measure(INotePageModel& model, float zoom)
{
    Forget();
    ++m_nMeasures;
    m_pModel = &model;
    m_fZoom = zoom;
    m_nRevision = model.Changes().Revision();
    const unsigned count = model.GetForegroundAnnotationCount();
    // Room for the objects followed one by one until the next measuring: a
    // stroke put on a very full page never has the lists copied.
    m_Objects.reserve(count + kMostAdded);
    m_Areas.reserve(count + kMostAdded);
    for (unsigned i = 0; i < count; ++i) {
        m_Objects.push_back(model.GetForegroundAnnotationByIndex(i));
        m_Areas.push_back(AreaOf(m_Objects.back(), m_fZoom));
        File(i);
    }
    m_bMeasured = true;
}

bool CForegroundPaintIndex::LieOnTop(INotePageModel& model, const std::vector<ANNOTATION_ID>& entered)
{
    const unsigned count = model.GetForegroundAnnotationCount();
    if (entered.size() > count)
        return false;
    const unsigned first = count - unsigned(entered.size());
    for (size_t i = 0; i < entered.size(); ++i) {
        CComPtr<IAnnotation4Base> object = model.FindInMasterList(entered[i]);
        if (!object || model.GetForegroundAnnotationByIndex(first + unsigned(i)).p != object.p)
            return false;
    }
    return true;
}

CRect CForegroundPaintIndex::AreaOf(IAnnotation4Base* object, float zoom)
{
    if (!object)
        return CRect(0, 0, 0, 0);
    CRect area = object->get_RedrawRect(true, zoom);
    const int beside = int(std::ceil(kBesidePixels / std::max(zoom, 0.01f)));
    area.InflateRect(beside, beside);
    return area;
}

bool CForegroundPaintIndex::Explains(const CRect& area, const tagRECT& rect)
{
    CRect room = area;
    room.InflateRect(kRefreshSlack, kRefreshSlack);
    return Contains(room, rect);
}

void CForegroundPaintIndex::Remeasure(unsigned index)
{
    const CRect area = AreaOf(m_Objects[index], m_fZoom);
    if (area == m_Areas[index])
        return;
    Unfile(index);
    m_Areas[index] = area;
    File(index);
}

void CForegroundPaintIndex::Collect(const CRect& rect, std::vector<unsigned>& indexes) const
{
    if (m_Cells.empty())
        return;
    for (int row = RowOf(rect.top); row <= RowOf(rect.bottom); ++row)
        for (int column = ColumnOf(rect.left); column <= ColumnOf(rect.right); ++column) {
            const std::vector<unsigned>& cell = m_Cells[size_t(row * kColumns + column)];
            indexes.insert(indexes.end(), cell.begin(), cell.end());
        }
}

void CForegroundPaintIndex::File(unsigned index)
{
    const CRect& area = m_Areas[index];
    if (area.IsRectEmpty())
        return;
    if (m_Cells.empty())
        m_Cells.resize(size_t(kColumns * kRows));
    for (int row = RowOf(area.top); row <= RowOf(area.bottom); ++row)
        for (int column = ColumnOf(area.left); column <= ColumnOf(area.right); ++column)
            m_Cells[size_t(row * kColumns + column)].push_back(index);
}

void CForegroundPaintIndex::Unfile(unsigned index)
{
    const CRect& area = m_Areas[index];
    if (area.IsRectEmpty() || m_Cells.empty())
        return;
    for (int row = RowOf(area.top); row <= RowOf(area.bottom); ++row)
        for (int column = ColumnOf(area.left); column <= ColumnOf(area.right); ++column) {
            std::vector<unsigned>& cell = m_Cells[size_t(row * kColumns + column)];
            cell.erase(std::remove(cell.begin(), cell.end(), index), cell.end());
        }
}
