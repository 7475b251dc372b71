// The standard font sizes offered in font pickers and snapped to when text is
// read, each paired with its value at a scale such as the view zoom.
#pragma once

#include "AtlContainers.h"

class CFontSizeList
{
public:
    // Sizes that round to the same scaled value as the entry before them
    // are left out, so small scales give a shorter list.
    explicit CFontSizeList(float scale);
    ~CFontSizeList();

    int GetCount() const;
    // The index must lie in 0 .. GetCount() - 1.
    int GetOriginalFontSize(int index) const;
    int GetScaledFontSize(int index) const;

    // First index holding that size; -1 when none does.
    int FindScaledIndex(int size) const;
    int FindUnscaledIndex(int size) const;
    // The standard size shown as `size` at this scale; -1 when none is.
    int UnScaleFontSize(int size) const;

    // Appends a size of the user's own as both its scaled and unscaled value;
    // false for a size that is not positive or already listed.
    bool ManuallyAddFontSize(int size);

private:
    [[maybe_unused]] float m_fScale;
    CSimpleArray<int> m_arrScaledSizes;
    CSimpleArray<int> m_arrOriginalSizes;

    static const int m_OriginalFontSizes[16];
};

// The standard size nearest to a point size read from a file.
float adjustFontHeight(float pointSize);
