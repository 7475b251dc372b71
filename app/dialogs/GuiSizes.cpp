/*
 * Holds the picker tables and picture sizes, with the counts that callers use to walk them.
 */
#include "GuiSizes.h"

namespace GuiSizes {

const int iLineThickness[8] = {1, 2, 3, 6, 10, 15, 21, 28};
const int iTransparency[6] = {255, 214, 170, 130, 89, 51};

const QSize LineWidthItemSize(120, 35);
const QSize TransparencyItemSize(68, 58);

int numberOfLineWidthItems()
{
    // Taken from the table itself, so the count follows when an entry is added.
    return int(sizeof(iLineThickness) / sizeof(iLineThickness[0]));
}

int numberOfTransparencyItems()
{
    return int(sizeof(iTransparency) / sizeof(iTransparency[0]));
}

int numberOfLineCaps()
{
    return 5;
}

int numberOfLineStyles()
{
    return 5;
}

} // namespace GuiSizes
