// Where the eraser can reach the objects of a page's foreground, so that an
// eraser is handed only the objects near it, however many the page holds.
// A stroke is filed under the circle it says the erasers cannot pass
// (CAnnotationInkbased::GetEraseReach); every other object, and one whose
// moves the page does not hear, is handed every eraser. The page's
// foreground list tells it which objects come on and go off; the page tells
// it which objects changed in place, where it hears of the change. Those
// are measured again when it is next asked.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"

class SDRegion;

class CEraseReachIndex
{
public:
    // An eraser's area on the page, as the page's erase operations hand it on.
    class CArea
    {
    public:
        static CArea Round(tagPOINT centre, int radius);
        // No corners reach every object.
        static CArea Corners(const PointF* corners);
        static CArea Region(const SDRegion& region);

    private:
        friend class CEraseReachIndex;
        enum class Kind { Round, Corners, Region, Everything };
        CArea(Kind kind, float x, float y, float size, RectF box) : kind(kind), x(x), y(y), size(size), box(box) {}

        Kind kind;
        // Round: the centre and the radius; four corners: their box's centre
        // and half diagonal.
        float x, y, size;
        // Region: the box of the points it accepts (empty: none).
        RectF box;
    };

    // The listed object of an id when the page hears its moves; null when
    // it does not, or when the id lists nothing.
    typedef std::function<CComPtr<IAnnotation4Base>(ANNOTATION_ID)> Finder;

    void Entered(ANNOTATION_ID id);
    void Left(ANNOTATION_ID id);
    // The object moved, turned, was resized or changed in place, or another
    // object now stands under its id.
    void Changed(ANNOTATION_ID id);
    // The foreground is empty.
    void Clear();

    // The foreground objects the area may reach, each once, in no set order.
    void Reachable(const CArea& area, const Finder& find, std::vector<ANNOTATION_ID>& ids);

private:
    struct CEntry {
        PointF centre;
        float radius = 0;
        float roundStretch = 1;
        bool filed = false;
        // The cells it is filed in, inclusive.
        int left = 0, top = 0, right = -1, bottom = -1;
    };

    void Measure(ANNOTATION_ID id, CEntry& entry, const Finder& find);
    void File(ANNOTATION_ID id, CEntry& entry);
    void Unfile(ANNOTATION_ID id, CEntry& entry);
    // Room for the erasers' own float arithmetic, in page units.
    float Slack(const CArea& area) const;
    // Whether the area may reach the filed entry.
    static bool Reaches(const CArea& area, const CEntry& entry, float slack);
    // The page box that any filed entry the area may reach meets.
    RectF Reach(const CArea& area, float slack) const;
    static uint64_t Key(int column, int row);

    std::unordered_map<ANNOTATION_ID, CEntry> m_Entries;
    std::unordered_set<ANNOTATION_ID> m_Unmeasured;
    // Handed every eraser.
    std::unordered_set<ANNOTATION_ID> m_Everywhere;
    std::unordered_map<uint64_t, std::vector<ANNOTATION_ID>> m_Cells;
    // The largest round stretch of the filed entries since the index was
    // last empty: round erasers look that far.
    float m_fMostStretch = 1.0f;
};
