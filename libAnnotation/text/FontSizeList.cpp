/*
 * Keeps two parallel arrays of font sizes, one scaled and one unscaled, where one index names the
 * same entry in both, so a find in one gives the partner in the other. The constructor fills both
 * from a fixed ascending table, and sizes added later are appended to both. The free function at
 * the end builds such a list at scale 1 to snap a point size to a table entry.
 */
#include "FontSizeList.h"

#include <cmath>
#include <cstdlib>

const int CFontSizeList::m_OriginalFontSizes[16] = {8,  9,  10, 11, 12, 14, 16, 18,
                                                    20, 22, 24, 26, 28, 36, 48, 72};

CFontSizeList::CFontSizeList(float scale) : m_fScale(scale)
{
    bool first = true;
    int lastScaled = 0;
    for (int size : m_OriginalFontSizes) {
        int scaled = static_cast<int>(static_cast<float>(size) * scale + 0.5f);
        if (scaled == 0)
            scaled = 1;
        // Comparing with the last kept value is enough because the table ascends. At scale 0.5
        // both 9 and 10 give 5, so 10 is left out and UnScaleFontSize(5) answers 9.
        if (!first && scaled == lastScaled)
            continue;
        first = false;
        lastScaled = scaled;
        m_arrScaledSizes.Add(scaled);
        m_arrOriginalSizes.Add(size);
    }
}

CFontSizeList::~CFontSizeList()
{
    m_arrScaledSizes.RemoveAll();
    m_arrOriginalSizes.RemoveAll();
}

int CFontSizeList::GetCount() const
{
    return m_arrScaledSizes.GetSize();
}

int CFontSizeList::GetOriginalFontSize(int index) const
{
    return m_arrOriginalSizes[index];
}

int CFontSizeList::GetScaledFontSize(int index) const
{
    return m_arrScaledSizes[index];
}

int CFontSizeList::FindScaledIndex(int size) const
{
    return m_arrScaledSizes.Find(size);
}

int CFontSizeList::FindUnscaledIndex(int size) const
{
    return m_arrOriginalSizes.Find(size);
}

int CFontSizeList::UnScaleFontSize(int size) const
{
    int index = FindScaledIndex(size);
    if (index < 0 || index >= m_arrOriginalSizes.GetSize())
        return -1;
    return m_arrOriginalSizes[index];
}

bool CFontSizeList::ManuallyAddFontSize(int size)
{
    if (size <= 0 || FindScaledIndex(size) >= 0)
        return false;
    m_arrScaledSizes.Add(size);
    m_arrOriginalSizes.Add(size);
    return true;
}

float adjustFontHeight(float pointSize)
{
    // Whole-number conversion of a size beyond the int range (or NaN) is
    // undefined; such a size is far from every standard size anyway.
    if (!(std::fabs(pointSize) < 1.0e9f))
        return pointSize;

    CFontSizeList list(1.0f);
    int rounded = static_cast<int>(pointSize + 0.5f);
    int index = list.FindUnscaledIndex(rounded);
    if (index >= 0)
        return static_cast<float>(list.GetOriginalFontSize(index));

    int whole = static_cast<int>(pointSize);
    int best = -1;
    // A tie keeps the smaller size: 15 lies 1 from both 14 and 16 and gives 14. A size 1000 or
    // more from every entry, such as 2000, comes back unchanged.
    int bestDistance = 1000;
    for (int i = 0; i < list.GetCount(); ++i) {
        int distance = std::abs(list.GetOriginalFontSize(i) - whole);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    if (best < 0)
        return pointSize;
    return static_cast<float>(list.GetOriginalFontSize(best));
}
