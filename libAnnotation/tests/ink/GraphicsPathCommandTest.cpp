/*
 * Exercises a path command made of one letter and one point: its defaults, comparison, text form
 * and parsing. Two small helpers build a command and turn one into a std::string, so that most
 * cases fit on a line. Parsing is checked with a table of accepted and refused texts, then by a
 * round trip through the command's own output.
 */
#include <gtest/gtest.h>

#include "GraphicsPathCommand.h"

namespace {

CGraphicsPathCommand Command(char letter, float x = 0, float y = 0)
{
    CGraphicsPathCommand c;
    // The letter must come first: a new command is a 'Z', which refuses a point. For 'Z' itself
    // that refusal is ignored here.
    c.SetCommand(letter);
    c.SetPoint(PointF(x, y));
    return c;
}

std::string Text(CGraphicsPathCommand const& c)
{
    // Starting with old content shows that ToString replaces the text and does not append.
    CAtlStringA text("old");
    EXPECT_EQ(c.ToString(text), S_OK);
    return std::string(static_cast<char const*>(text));
}

} // namespace

TEST(GraphicsPathCommand, DefaultsToCloseAndRefusesUnknownLetters)
{
    CGraphicsPathCommand c;
    EXPECT_EQ(c.GetCommand(), 'Z');
    // The value 7 shows that a refused GetPoint leaves the caller's point untouched.
    PointF p(7, 7);
    EXPECT_EQ(c.GetPoint(p), E_NOTIMPL);
    EXPECT_EQ(c.SetPoint(PointF(1, 1)), E_NOTIMPL);
    EXPECT_EQ(p.X, 7.0f);

    EXPECT_EQ(c.SetCommand('L'), S_OK);
    EXPECT_EQ(c.SetCommand('C'), E_INVALIDARG);
    EXPECT_EQ(c.GetCommand(), 'L');
    EXPECT_EQ(c.GetPoint(p), S_OK);
    EXPECT_EQ(p.X, 0.0f); // the default point
    EXPECT_EQ(c.SetPoint(PointF(2, 3)), S_OK);
    EXPECT_EQ(c.GetPoint(p), S_OK);
    EXPECT_EQ(p.Y, 3.0f);
}

TEST(GraphicsPathCommand, EqualityUsesTheLetterAndASmallTolerance)
{
    // A difference of 0.00005 is equal and one of 0.0002 is not.
    EXPECT_TRUE(Command('M', 1, 1).Equals(Command('M', 1.00005f, 1)));
    EXPECT_FALSE(Command('M', 1, 1).Equals(Command('M', 1.0002f, 1)));
    EXPECT_FALSE(Command('M', 1, 1).Equals(Command('M', 1, 0.9998f)));
    EXPECT_FALSE(Command('M', 1, 1).Equals(Command('L', 1, 1)));
    EXPECT_TRUE(Command('Z').Equals(Command('Z')));
}

TEST(GraphicsPathCommand, TextFormHasTwoDecimalsAndTrailingBlanks)
{
    EXPECT_EQ(Text(Command('L', 1.5f, -2)), "L1.50 -2.00 ");
    EXPECT_EQ(Text(Command('M', 0.004f, 1234.567f)), "M0.00 1234.57 ");
    EXPECT_EQ(Text(Command('Z')), "Z ");
}

TEST(GraphicsPathCommand, ReadingOneCommand)
{
    // Coordinates are compared only if the command yields a point, so the zeros in the 'Z' rows go
    // unread. An unknown letter gives E_UNEXPECTED, while empty or incomplete text gives
    // E_INVALIDARG.
    struct Case {
        char const* text;
        HRESULT result;
        char letter;
        float x, y;
    } const cases[] = {
        {"  M3 4", S_OK, 'M', 3, 4},
        {"L 1.5   -2.25 junk", S_OK, 'L', 1.5f, -2.25f},
        {"M1e2 5x", S_OK, 'M', 100, 5},
        {"L1.50 -2.00 ", S_OK, 'L', 1.5f, -2},
        {"Z 1 2", S_OK, 'Z', 0, 0},
        {"Q 1 2", E_UNEXPECTED, 'Z', 0, 0},
        {"", E_INVALIDARG, 'Z', 0, 0},
        {"   ", E_INVALIDARG, 'Z', 0, 0},
        {"M 3", E_INVALIDARG, 'Z', 0, 0},
        {"M 3 ", E_INVALIDARG, 'Z', 0, 0},
        {"M", E_INVALIDARG, 'Z', 0, 0},
        {"M1,2", E_INVALIDARG, 'Z', 0, 0},
    };
    for (Case const& c : cases) {
        CGraphicsPathCommand command;
        EXPECT_EQ(command.FromString(CAtlStringA(c.text)), c.result) << c.text;
        EXPECT_EQ(command.GetCommand(), c.letter) << c.text;
        PointF p;
        if (SUCCEEDED(command.GetPoint(p))) {
            EXPECT_FLOAT_EQ(p.X, c.x) << c.text;
            EXPECT_FLOAT_EQ(p.Y, c.y) << c.text;
        }
    }
}

TEST(GraphicsPathCommand, AFailedReadLeavesACloseAndKeepsThePoint)
{
    CGraphicsPathCommand c = Command('L', 8, 9);
    EXPECT_EQ(c.FromString(CAtlStringA("L 1")), E_INVALIDARG);
    EXPECT_EQ(c.GetCommand(), 'Z');
    // The point is out of reach while the letter is 'Z'; setting 'L' shows that 8, 9 survived.
    c.SetCommand('L');
    PointF p;
    c.GetPoint(p);
    EXPECT_EQ(p.X, 8.0f);
}

TEST(GraphicsPathCommand, TextRoundTrip)
{
    // Both values are exact at two decimals, so the text loses nothing.
    CGraphicsPathCommand const original = Command('M', -12.25f, 7.5f);
    CAtlStringA text;
    original.ToString(text);
    CGraphicsPathCommand copy;
    EXPECT_EQ(copy.FromString(text), S_OK);
    EXPECT_TRUE(copy.Equals(original));
}

TEST(GraphicsPathCommand, FindNonSpaceSkipsOnlyBlanks)
{
    EXPECT_EQ(FindNonSpace(CAtlStringA("   "), 0), -1);
    EXPECT_EQ(FindNonSpace(CAtlStringA("\t"), 0), 0);
    EXPECT_EQ(FindNonSpace(CAtlStringA("  ab"), 0), 2);
    EXPECT_EQ(FindNonSpace(CAtlStringA("  ab"), 3), 3);
    // A start at the length or below zero finds nothing.
    EXPECT_EQ(FindNonSpace(CAtlStringA("ab"), 2), -1);
    EXPECT_EQ(FindNonSpace(CAtlStringA("ab"), -1), -1);
    EXPECT_EQ(FindNonSpace(CAtlStringA(""), 0), -1);
}
