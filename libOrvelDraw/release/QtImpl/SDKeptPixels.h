// Pixels of a target kept as they were painted, in the target's device
// pixels, so that an area painted before can be laid on again under the
// target's clip instead of painted anew. Kept pixels stand only for the
// target they came from: a target of another size or placement (scale,
// offset) finds none.
#pragma once

#include <functional>
#include <memory>

#include <QRegion>

#include "SDTypes.h"

class SDGraphicsContext;

class SDKeptPixels
{
public:
    SDKeptPixels();
    ~SDKeptPixels();
    SDKeptPixels(SDKeptPixels const&) = delete;
    SDKeptPixels& operator=(SDKeptPixels const&) = delete;

    // Keeps what the target holds over `area` (logical units); only pixels
    // wholly inside it count as kept. False, keeping nothing, when the
    // target is not one pixels can be kept for (no painter, not a raster
    // device, a rotation or shear).
    bool Keep(SDGraphicsContext& target, RectF const& area);
    // Lays the kept pixels over `area` on the target under its clip; false,
    // laying nothing, unless every pixel the area touches is kept for this
    // target.
    bool Lay(SDGraphicsContext& target, RectF const& area);
    // The pixels over `area` are no longer what the target would hold.
    void Forget(RectF const& area);
    void Forget(QRegion const& pixels);
    // The device pixels of the kept target that `area` touches, and those it
    // wholly covers.
    QRegion Touching(RectF const& area) const;
    QRegion Covering(RectF const& area) const;
    // Runs `draw` on the target clipped to the device pixels `pixels` too.
    static void DrawWithin(SDGraphicsContext& target, QRegion const& pixels, std::function<void()> const& draw);
    // Changes whenever all that was kept is gone (another target, ForgetAll).
    unsigned Generation() const;
    void ForgetAll();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
