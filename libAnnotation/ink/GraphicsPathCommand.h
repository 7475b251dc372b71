// One command of a polyline path (move to, line to, close) with its point and
// a short SVG-like text form; arrays of them feed the ink path simplifier.
#pragma once

#include "AtlString.h"
#include "SDTypes.h"

class CGraphicsPathCommand
{
public:
    CGraphicsPathCommand();
    ~CGraphicsPathCommand();

    char GetCommand() const;
    // Accepts 'M', 'L' and 'Z'.
    HRESULT SetCommand(char command);
    // Only 'M' and 'L' carry a point; a close answers E_NOTIMPL.
    HRESULT GetPoint(PointF& point) const;
    HRESULT SetPoint(PointF point);
    bool Equals(CGraphicsPathCommand const& other) const;
    // "M1.00 2.00 " for a move, "Z " for a close.
    HRESULT ToString(CAtlStringA& text) const;
    // Reads one command from the start of the text.
    HRESULT FromString(CAtlStringA const& text);

private:
    char m_command;
    float m_x;
    float m_y;
};

// Index of the first character other than ' ' at or after start (tabs count
// as characters); -1 when start is out of range or only blanks follow.
int FindNonSpace(CAtlStringA const& text, int start);
