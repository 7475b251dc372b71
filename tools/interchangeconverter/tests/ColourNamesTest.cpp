// The importer's colour reader: its forms, the format's own name table and
// texts that fit no rule.
#include "ParseIWBFile.h"
#include "ParseText.h"

#include <gtest/gtest.h>

namespace {

// Runs the colour reader and the line cap reader over tables of texts and compares each result
// with a fixed value. Both tables hold near misses, such as another case or a missing trailing
// space, so they also pin how exactly a name must match.
TEST(ColorRefFromString, ReadsEveryFormAndTheFormatsOwnNames)
{
    const COLORREF grey = 0xCCCCCC;
    // Red sits in the low byte, so "#ff0000" gives 0x0000FF. Odd lengths and large numbers still
    // give a colour: "#123" reads 12 as red and 3 as green, 0x0312, and 300 keeps its low byte,
    // 0x2C.
    const struct { const char* text; COLORREF colour; } rows[] = {
        {"none", static_cast<COLORREF>(-1)},
        {"None", 0xFFFFFF},
        {"#ff0000", 0x0000FF},
        {"#00FF80", 0x80FF00},
        {"#123", 0x0312},
        {"#", 0},
        {"RGB(255, 0, 0)", 0x0000FF},
        {"rgb(300,0,1)", 0x01002C},
        {"rgb(", 0},
        {"red", 0x0000FF},
        {"RED", 0x0000FF},
        {"lightgrey", 0xD3D3D3},
        {"lightgray", grey},
        {"grey", grey},
        {"darkslategrey", grey},
        {"gray", 0x808080},
        {"indianred", grey},
        {"indianred ", 0x5C5CCD},
        {"indigo", grey},
        {"indigo ", 0x82004B},
        {"feldspar", 0x7592D1},
        {"lightslateblue", 0xFF7084},
        {"violetred", 0x9020D0},
        {"mediumpurple", 0xD87093},
        {"palevioletred", 0x9370D8},
        {"transparent", grey},
        {"no such colour", grey},
        {"", grey},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ColorRefFromString(CAtlStringA(row.text)), row.colour) << '"' << row.text << '"';
}

TEST(ParseLineCapInfo, KnownNamesGiveTheirAnchorAndOthersLeaveTheCap)
{
    const struct { const char* name; eSDLineCap cap; } rows[] = {
        {"arrow", SDLineCapArrowAnchor}, {"circle", SDLineCapRoundAnchor}, {"line", SDLineCapSquareAnchor},
        {"Arrow", SDLineCapRound},       {"", SDLineCapRound},
    };
    for (const auto& row : rows) {
        // Starts on a value that no known name gives, so an untouched cap shows.
        eSDLineCap cap = SDLineCapRound;
        ParseLineCapInfo(CAtlStringA(row.name), cap);
        EXPECT_EQ(cap, row.cap) << row.name;
    }
}

} // namespace
