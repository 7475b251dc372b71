// What the foreground layer last painted (the layers beneath and its
// objects), kept as pixels: a repaint asked for only by objects put on top
// of the page lays them back and draws just those objects over them, so a
// stroke just drawn costs the same on a full page as on an empty one. It
// follows the page's own list of changes, whichever route made them: any
// change but objects put on top (and such an object changed again before
// any of it was painted), and any repaint asked for other than theirs,
// forgets what is kept, and the layer paints in full again.
#pragma once

#include <cstdint>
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
    // A route told that it changed a property of the object `id`: unless it
    // is one put on top and not painted since, nothing kept stands. The page
    // notes every property put on an object; this hears what changed some
    // other way (a table's shade opened at a point).
    void NotePropertyChanged(INotePageModel& model, ANNOTATION_ID id, float zoom);
    // The page `model` asked for a repaint of `rect` other than for live
    // ink: one of an object put on top is kept in mind, any other forgets
    // all.
    void NoteRefresh(INotePageModel& model, const tagRECT& rect, float zoom);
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
    void Keep(const CPageLayer::Context& context, const tagRECT& rect, float zoom, INotePageModel& model);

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

    // Takes in the page's changes since the pixels were last looked at.
    void Follow(INotePageModel& model, float zoom);
    // The objects `entered` came onto the page, in that order: false unless
    // they lie on top of all its others.
    bool PutOnTop(INotePageModel& model, const std::vector<ANNOTATION_ID>& entered, float zoom);
    // Whether `object` is one put on top and not painted since.
    bool IsUnpainted(IAnnotation4Base* object) const;
    bool StillOnTop(INotePageModel& model) const;
    void Map(Added& added) const;

    SDKeptPixels m_pixels;
    unsigned m_generation = 0;
    // The page the pixels were kept of, and the revision of its changes
    // they stand for.
    const INotePageModel* m_model = nullptr;
    uint64_t m_revision = 0;
    std::vector<Added> m_added;
    // The repaints the objects put on top asked for since the last paint.
    CAskedRepaints m_asked;
};
