// Bounding boxes of a stroke's stored points by blocks of segments, and of
// the blocks by groups, kept up to date while points are appended, so that a
// repaint finds the few stretches of a long stroke near the area it covers.
#pragma once

#include <vector>

#include "SDPolylineSource.h"

class CInkSegmentIndex
{
public:
    // Segments per block, and blocks per group.
    static const int kFanOut = 32;

    // The box of a block or group: all coordinates of its points, or
    // unbounded once a point is not finite.
    struct Box
    {
        float minX, minY, maxX, maxY;
        bool bounded;
    };

    CInkSegmentIndex();

    // Empty, and usable again after Invalidate.
    void Clear();
    // Appends the next point of the stroke.
    void Append(float x, float y);
    // Appends made out of step with the stroke leave the index unusable.
    void Invalidate();
    bool IsUsable() const;
    int GetCount() const;

    // Segment s runs from point s - 1 to point s. Answers the first segment
    // from `segment` on, and below `end`, whose block may reach the window
    // once its box is mapped onto the page by `toPage` (a box in, a box out,
    // never shrinking what the points map to); `end` when none may.
    template <class ToPage>
    int SkipOutside(int segment, int end, SDLineWindow const& window, ToPage toPage) const;

private:
    static void Grow(Box& box, float x, float y);
    static bool Misses(Box const& page, SDLineWindow const& window);
    void GrowBlock(size_t block, float x, float y);

    std::vector<Box> m_blocks;
    std::vector<Box> m_groups;
    int m_count;
    bool m_usable;
};

template <class ToPage>
int CInkSegmentIndex::SkipOutside(int segment, int end, SDLineWindow const& window, ToPage toPage) const
{
    const int blockSpan = kFanOut;
    const int groupSpan = kFanOut * kFanOut;
    int s = segment;
    while (s < end && s >= 1 && s < m_count) {
        const size_t block = size_t(s - 1) / blockSpan;
        const size_t group = block / kFanOut;
        if (Misses(toPage(m_groups[group]), window)) {
            s = int(group + 1) * groupSpan + 1;
            continue;
        }
        if (Misses(toPage(m_blocks[block]), window)) {
            s = int(block + 1) * blockSpan + 1;
            continue;
        }
        return s;
    }
    return s < end ? s : end;
}
