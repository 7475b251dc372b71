/*
 * Holds one path command as a letter with an optional point and converts it to and from text. The
 * letter decides whether the coordinates count: the point accessors, comparison and text output
 * all check it first, so set the command before the point.
 */
#include "GraphicsPathCommand.h"

#include <cmath>
#include <cstdlib>

#include "xmlgetfromnode.h"

namespace {

bool CarriesPoint(char command)
{
    return command == 'M' || command == 'L';
}

bool IsKnown(char command)
{
    return CarriesPoint(command) || command == 'Z';
}

} // namespace

CGraphicsPathCommand::CGraphicsPathCommand() : m_command('Z'), m_x(0.0f), m_y(0.0f) {}

CGraphicsPathCommand::~CGraphicsPathCommand() = default;

char CGraphicsPathCommand::GetCommand() const
{
    return m_command;
}

// An unknown letter leaves the command as it was. The stored coordinates are not cleared, so going
// from 'M' to 'Z' and back brings the old point back.
HRESULT CGraphicsPathCommand::SetCommand(char command)
{
    if (!IsKnown(command))
        return E_INVALIDARG;
    m_command = command;
    return S_OK;
}

HRESULT CGraphicsPathCommand::GetPoint(PointF& point) const
{
    if (!CarriesPoint(m_command))
        return E_NOTIMPL;
    point = PointF(m_x, m_y);
    return S_OK;
}

HRESULT CGraphicsPathCommand::SetPoint(PointF point)
{
    if (!CarriesPoint(m_command))
        return E_NOTIMPL;
    m_x = point.X;
    m_y = point.Y;
    return S_OK;
}

bool CGraphicsPathCommand::Equals(CGraphicsPathCommand const& other) const
{
    if (m_command != other.m_command)
        return false;
    // Each axis may differ by less than 0.0001; for a close the coordinates are ignored.
    if (CarriesPoint(m_command))
        return std::fabs(m_x - other.m_x) < 0.0001f && std::fabs(m_y - other.m_y) < 0.0001f;
    return m_command == 'Z';
}

HRESULT CGraphicsPathCommand::ToString(CAtlStringA& text) const
{
    if (CarriesPoint(m_command)) {
        // Two decimals lose detail: 1.234 is written as 1.23, which Equals no longer takes as the
        // same. The trailing blank separates joined commands.
        text.Format("%c%.2f %.2f ", m_command, double(m_x), double(m_y));
        return S_OK;
    }
    if (m_command == 'Z') {
        text.Format("%c ", m_command);
        return S_OK;
    }
    return E_UNEXPECTED;
}

HRESULT CGraphicsPathCommand::FromString(CAtlStringA const& text)
{
    // Any failure below leaves a close, since the letter is stored only once both numbers are
    // located. For "M1.00 2.00 " the letter is at 0, x at 1, the blank at 5 and y at 6.
    m_command = 'Z';
    int const letterAt = FindNonSpace(text, 0);
    if (letterAt < 0)
        return E_INVALIDARG;
    char const letter = text[letterAt];
    if (letter == 'Z')
        return S_OK;
    if (!CarriesPoint(letter))
        return E_UNEXPECTED;

    int const xAt = FindNonSpace(text, letterAt + 1);
    if (xAt < 0)
        return E_INVALIDARG;
    int const blankAt = text.Find(' ', xAt + 1);
    if (blankAt < 0)
        return E_INVALIDARG;
    int const yAt = FindNonSpace(text, blankAt + 1);
    if (yAt < 0)
        return E_INVALIDARG;

    char const* chars = text;
    m_x = FiniteFloatFromText(chars + xAt);
    m_y = FiniteFloatFromText(chars + yAt);
    m_command = letter;
    return S_OK;
}

int FindNonSpace(CAtlStringA const& text, int start)
{
    int const length = text.GetLength();
    // A start equal to the length gives -1, so a lone "M" is rejected without reading past the
    // end.
    if (start < 0 || start >= length)
        return -1;
    for (int i = start; i < length; ++i)
        if (text[i] != ' ')
            return i;
    return -1;
}
