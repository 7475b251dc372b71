// What the foreground layer last painted (the layers beneath and its
// objects), kept as pixels: a repaint asked for only by objects put on top
// of the page lays them back and draws just those objects over them, so a
// stroke just drawn costs the same on a full page as on an empty one. Any
// other change forgets what is kept, and the layer paints in full again.
#pragma once

#include <functional>
#include <vector>

#include <QRegion>

#include "AskedRepaints.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "PageLayer.h"
#include "SDKeptPixels.h"

class INotePageModel;

class CForegroundKeptPaint
{
public:
    // An object to draw over the kept pixels, and the device pixels it is
    // drawn in (empty: wherever the repaint reaches).
    struct OnTop
    {
        IAnnotation4Base* object;
        QRegion within;
    };

    // Anything may have changed: nothing kept stands.
    void Forget();
    // `object` was put on top of all the page's objects, at `index`.
    void NoteAdded(IAnnotation4Base* object, unsigned index, float zoom);
    // `object` (if any) changed: unless it is one put on top since its
    // whole area was last painted, nothing kept stands.
    void NoteChanged(IAnnotation4Base* object);
    // The page asked for a repaint of `rect` other than for live ink: one
    // of an object put on top is kept in mind, any other forgets all.
    void NoteRefresh(const tagRECT& rect, float zoom);
    // Lays the kept pixels of `rect` when the repaint is one the objects
    // put on top asked for and nothing else changed there; `drawn` then
    // holds, bottom first, the objects to draw over them. False when the
    // layer must paint in full.
    bool Lay(const CPageLayer::Context& context, const tagRECT& rect, float zoom, INotePageModel& model,
             std::vector<OnTop>& drawn);
    // Draws with `draw` within the pixels `within` (empty: unchanged clip).
    static void DrawWithin(const CPageLayer::Context& context, const QRegion& within,
                           const std::function<void()>& draw);
    // The layer painted `rect` of the page `model`: what it shows there now
    // is kept.
    void Keep(const CPageLayer::Context& context, const tagRECT& rect, INotePageModel& model);

private:
    // An object put on top, and the pixels of its area kept without it.
    struct Added
    {
        CComPtr<IAnnotation4Base> object;
        unsigned index;
        CRect area;
        QRegion unpainted;
        bool mapped;
    };

    bool StillOnTop(INotePageModel& model) const;
    void Map(Added& added) const;

    SDKeptPixels m_pixels;
    unsigned m_generation = 0;
    // The page the pixels were kept of.
    const INotePageModel* m_model = nullptr;
    std::vector<Added> m_added;
    // The repaints the objects put on top asked for since the last paint.
    CAskedRepaints m_asked;
};
