// Identifiers shared by the drawing tools and the memory of who draws with
// which tool: the tool kind, the pointer of a multi-user board and the input
// of a pointer.
#pragma once

#include <cstdint>

// A pointer of the board; 0 is the mouse and -1 all pointers.
typedef int32_t POINTER_ID;

// One input of a pointer: byte 0 the pointer's low byte, byte 1 the input
// type (0 mouse, 1 finger, 2 pen, 3 eraser, 4 undefined); 0 is the mouse and
// -1 all inputs or none. Ordered as an unsigned number.
typedef int32_t INPUT_ID;

// The input type held in byte 1 of an input.
inline int InputTypeOf(INPUT_ID input)
{
    return (static_cast<uint32_t>(input) >> 8) & 0xFF;
}

// The kind of a drawing tool.
enum TOOL : int32_t {
    TOOL_SELECTION = 0,
    TOOL_PEN = 1,
    TOOL_CALLIGRAPHIC = 2,
    TOOL_HILIGHTER = 3,
    TOOL_FANCYPEN = 4,
    TOOL_TEXT = 5,
    TOOL_STRAIGHTLINE = 6,
    TOOL_CURVELINE = 7,
    TOOL_SHAPE = 8,
    TOOL_REGULARPOLYGON = 9,
    TOOL_IRREGULARPOLYGON = 10,
    TOOL_ERASER = 11,
    TOOL_FILL = 12,
    TOOL_SHAPERECOGNITION = 13,
    TOOL_PRESENTATION = 14,
    TOOL_EQUATION = 15,
    TOOL_MEASUREMENT = 16
};

// The input type of the board's eraser end.
const int INPUT_TYPE_ERASER = 3;
