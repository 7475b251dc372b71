#include "ForegroundKeptPaint.h"

#include <algorithm>

#include "ForegroundPaintIndex.h"
#include "INotePageModel.h"
#include "PageChanges.h"
#include "SDGraphicsContext.h"

namespace {

// Objects put on top followed at once; the oldest beyond goes, and the
// pixels kept without it with it.
const size_t kMostAdded = 64;

RectF AreaOf(const tagRECT& rect)
{
    return CAskedRepaints::AreaOf(rect);
}

} // namespace

void CForegroundKeptPaint::Forget()
{
    m_pixels.ForgetAll();
    m_added.clear();
    m_asked.Clear();
}

void CForegroundKeptPaint::Follow(INotePageModel& model, float zoom)
{
    const CPageChanges& changes = model.Changes();
    if (&model != m_model) {
        Forget();
        m_model = &model;
        m_revision = changes.Revision();
        return;
    }
    if (changes.Revision() == m_revision)
        return;
    CPageChanges::Sorted sorted;
    const bool kept = changes.SortedSince(m_revision, sorted);
    m_revision = changes.Revision();
    if (!kept || sorted.other || !PutOnTop(model, sorted.entered, zoom)) {
        Forget();
        return;
    }
    // An object put on top may change again until it is first painted: the
    // pixels are kept without it.
    for (ANNOTATION_ID id : sorted.changed)
        if (!IsUnpainted(model.FindInMasterList(id))) {
            Forget();
            return;
        }
}

bool CForegroundKeptPaint::PutOnTop(INotePageModel& model, const std::vector<ANNOTATION_ID>& entered, float zoom)
{
    if (!CForegroundPaintIndex::LieOnTop(model, entered))
        return false;
    const unsigned first = model.GetForegroundAnnotationCount() - unsigned(entered.size());
    for (size_t i = 0; i < entered.size(); ++i) {
        CComPtr<IAnnotation4Base> object = model.FindInMasterList(entered[i]);
        m_added.push_back(Added{object, first + unsigned(i), CForegroundPaintIndex::AreaOf(object, zoom), {}, false});
    }
    return true;
}

bool CForegroundKeptPaint::IsUnpainted(IAnnotation4Base* object) const
{
    for (const Added& added : m_added)
        if (object && added.object.p == object && !added.mapped)
            return true;
    return false;
}

void CForegroundKeptPaint::NotePropertyChanged(INotePageModel& model, ANNOTATION_ID id, float zoom)
{
    Follow(model, zoom);
    if (!IsUnpainted(model.FindInMasterList(id)))
        Forget();
}

void CForegroundKeptPaint::NoteRefresh(INotePageModel& model, const tagRECT& rect, float zoom)
{
    Follow(model, zoom);
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // A repaint of an object put on top and not painted since leaves what
    // lies beneath it as it was.
    bool explained = false;
    for (Added& added : m_added) {
        if (added.mapped)
            continue;
        added.area = CForegroundPaintIndex::AreaOf(added.object, zoom);
        explained = explained || CForegroundPaintIndex::Explains(added.area, rect);
    }
    if (explained)
        m_asked.Add(rect);
    else
        Forget();
}

// The objects followed are still where they were put, nothing above them.
bool CForegroundKeptPaint::StillOnTop(INotePageModel& model) const
{
    if (m_added.empty())
        return true;
    if (m_added.back().index + 1 != model.GetForegroundAnnotationCount())
        return false;
    for (const Added& added : m_added)
        if (model.GetForegroundAnnotationByIndex(added.index).p != added.object.p)
            return false;
    return true;
}

// Until first painted, none of the object's area is kept with it.
void CForegroundKeptPaint::Map(Added& added) const
{
    if (added.mapped)
        return;
    added.unpainted = m_pixels.Touching(RectF(float(added.area.left), float(added.area.top),
                                              float(added.area.Width()), float(added.area.Height())));
    added.mapped = true;
}

bool CForegroundKeptPaint::Lay(const CPageLayer::Context& context, const tagRECT& rect, float zoom,
                               INotePageModel& model, std::vector<OnTop>& drawn)
{
    drawn.clear();
    Follow(model, zoom);
    if (!context || m_generation != m_pixels.Generation() || !m_asked.Cover(rect, zoom))
        return false;
    if (!StillOnTop(model)) {
        Forget();
        return false;
    }
    // Over each pixel go, in their order, the objects put on top since it
    // was kept.
    const QRegion pixels = m_pixels.Touching(AreaOf(rect));
    for (Added& added : m_added) {
        const bool whole = !added.mapped;
        if (whole)
            added.area = CForegroundPaintIndex::AreaOf(added.object, zoom);
        Map(added);
        const QRegion within = added.unpainted & pixels;
        if (within.isEmpty())
            continue;
        if (whole || (pixels & m_pixels.Touching(AreaOf(added.area))) == within) {
            drawn.push_back(OnTop{added.object, QRegion()});
            continue;
        }
        // Only pen ink keeps to the clip it is given.
        if (added.object->GetAnnotationType() != ANNOTATION_PEN)
            return false;
        drawn.push_back(OnTop{added.object, within});
    }
    if (m_pixels.Lay(*context, AreaOf(rect)))
        return true;
    drawn.clear();
    return false;
}

void CForegroundKeptPaint::DrawWithin(const CPageLayer::Context& context, const QRegion& within,
                                      const std::function<void()>& draw)
{
    if (within.isEmpty() || !context)
        draw();
    else
        SDKeptPixels::DrawWithin(*context, within, draw);
}

void CForegroundKeptPaint::Keep(const CPageLayer::Context& context, const tagRECT& rect, float zoom,
                               INotePageModel& model)
{
    Follow(model, zoom);
    m_asked.Clear();
    if (!context || !m_pixels.Keep(*context, AreaOf(rect))) {
        Forget();
        return;
    }
    // Kept afresh: only the area painted now is kept, with everything.
    if (m_generation != m_pixels.Generation()) {
        m_generation = m_pixels.Generation();
        m_added.clear();
        return;
    }
    const QRegion painted = m_pixels.Covering(AreaOf(rect));
    for (Added& added : m_added) {
        Map(added);
        added.unpainted -= painted;
    }
    m_added.erase(std::remove_if(m_added.begin(), m_added.end(), [](const Added& a) { return a.unpainted.isEmpty(); }),
                  m_added.end());
    while (m_added.size() > kMostAdded) {
        m_pixels.Forget(m_added.front().unpainted);
        m_added.erase(m_added.begin());
    }
}
