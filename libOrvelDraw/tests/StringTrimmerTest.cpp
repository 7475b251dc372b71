/*
 * Shortens text with SDStringTrimmer::Shorten and measures the results with the same QFontMetrics
 * that was handed to it. The rectangles are mostly sized as fractions of the text's own measured
 * width and line height, so the expectations hold whatever pixel sizes the font really has. Each
 * test fixes one rule: when text stays untouched, how much one or two lines keep, and where the
 * cut falls for characters, words and paths.
 */
#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "SDStringTrimmer.h"
#include "TestApp.h"

namespace {

class StringTrimmerTest : public ::testing::Test
{
protected:
    // The comma operator makes the application exist before the QFont and the metrics are built,
    // since Qt's font code needs a QGuiApplication.
    StringTrimmerTest() : metrics((EnsureGuiApplication(), QFont("Arial", 12))) {}

    int Width(QString const& s) const { return metrics.horizontalAdvance(s); }
    int Line() const { return metrics.height(); }

    // Takes the trimming as a plain int so that the tables and loops can hold numbers; the cast to
    // the enum happens here only.
    QString Shorten(QString const& text, qreal width, qreal height, int trimming,
                    QTextOption::WrapMode wrap) const
    {
        return SDStringTrimmer::Shorten(text, metrics, QRectF(0, 0, width, height),
                                        eSDStringTrimming(trimming), wrap);
    }

    QFontMetrics metrics;
};

QString const kText = QStringLiteral("The quick brown fox jumps over the lazy dog again");

} // namespace

TEST_F(StringTrimmerTest, TextIsKeptWhenNoEllipsisIsAskedOrNeeded)
{
    int const full = Width(kText);
    struct Case {
        qreal width, height;
        int trimming;
        QTextOption::WrapMode wrap;
    } const cases[] = {
        {full / 2.0, 1.0 * Line(), 2, QTextOption::WordWrap},     // no ellipsis asked
        {full / 2.0, 1.0 * Line(), 0, QTextOption::NoWrap},
        {0, 1.0 * Line(), 3, QTextOption::WrapAnywhere},         // no width
        {-20, 1.0 * Line(), 3, QTextOption::WrapAnywhere},
        {full + 1.0, 1.0 * Line(), 3, QTextOption::WrapAnywhere}, // fits on one line
        {full / 2.0, 10.0 * Line(), 3, QTextOption::WrapAnywhere}, // every line fits
        {full / 2.0, 10.0 * Line(), 4, QTextOption::WordWrap},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Shorten(kText, c.width, c.height, c.trimming, c.wrap), kText)
            << c.width << " " << c.height << " " << c.trimming;
}

TEST_F(StringTrimmerTest, OneLineRectangleKeepsTheLongestPrefixThatFitsWithTheEllipsis)
{
    qreal const width = Width(kText) / 2.0;
    for (int trimming : {3, 4}) {
        QTextOption::WrapMode const wrap =
            trimming == 3 ? QTextOption::WrapAnywhere : QTextOption::WordWrap;
        QString const shortened = Shorten(kText, width, Line(), trimming, wrap);
        ASSERT_TRUE(shortened.endsWith("...")) << shortened.toStdString();
        QString const prefix = shortened.left(shortened.length() - 3);
        ASSERT_FALSE(prefix.isEmpty());
        EXPECT_TRUE(kText.startsWith(prefix));
        EXPECT_LE(Width(shortened), width);
        // Broken anywhere, one more character would not fit in the first line.
        QString const longer = kText.left(prefix.length() + 1) + "...";
        // The slack of one W covers the width of the added character: with a width of 200 and a W
        // of 15, the longer candidate must exceed 185. Word wrapping may drop a whole word, so it
        // has no such bound.
        if (trimming == 3) {
            EXPECT_GT(Width(longer), width - Width("W"));
        }
    }
}

TEST_F(StringTrimmerTest, TwoLineRectangleKeepsAboutTwoLinesWorth)
{
    qreal const width = Width(kText) / 4.0;
    QString const oneLine = Shorten(kText, width, Line(), 3, QTextOption::WrapAnywhere);
    // The second line ends at two heights plus the leading between them; without the leading it
    // would not fit wholly.
    QString const twoLines =
        Shorten(kText, width, 2 * Line() + metrics.leading(), 3, QTextOption::WrapAnywhere);
    EXPECT_TRUE(twoLines.endsWith("..."));
    EXPECT_GT(twoLines.length(), oneLine.length());
    // The result is measured as if on a single line, so two lines' worth lies between one and two
    // rectangle widths.
    EXPECT_GT(Width(twoLines), width);
    EXPECT_LE(Width(twoLines), 2 * width);
}

TEST_F(StringTrimmerTest, WordWrapBreaksAtWhiteSpaceSoLessOfTheTextFits)
{
    // A word wider than what is left of the line goes wholly to the next one.
    QString const text = QStringLiteral("ab ") + QString("m").repeated(40);
    // The line has room for "ab" and five of the forty letters, so breaking anywhere keeps part of
    // the long word, while word wrapping leaves only the start.
    qreal const width = Width("ab mmmmm");
    QString const anywhere = Shorten(text, width, Line(), 3, QTextOption::WrapAnywhere);
    QString const words = Shorten(text, width, Line(), 4, QTextOption::WordWrap);
    EXPECT_TRUE(words.endsWith("..."));
    EXPECT_LT(words.length(), anywhere.length());
    EXPECT_TRUE(words.startsWith("a"));
}

TEST_F(StringTrimmerTest, RectangleNarrowerThanOneCharacterKeepsTheFirstCharacter)
{
    // At one pixel wide not even the ellipsis fits, yet the result is never cut down to the dots
    // alone.
    EXPECT_EQ(Shorten(kText, 1, Line(), 3, QTextOption::WrapAnywhere), QString("T..."));
}

TEST_F(StringTrimmerTest, PathTrimmingKeepsBothEnds)
{
    QString const path = QStringLiteral("/home/teacher/lessons/geometry/triangles/week12.folioset");
    qreal const width = Width(path) / 2.0;
    QString const shortened = Shorten(path, width, Line(), 5, QTextOption::WordWrap);
    int const cut = shortened.indexOf("...");
    // Rules out both -1 (no ellipsis) and 0 (nothing kept in front). The path has no three dots in
    // a row itself, so the first match is the ellipsis.
    ASSERT_GT(cut, 0);
    EXPECT_TRUE(path.startsWith(shortened.left(cut)));
    QString const tail = shortened.mid(cut + 3);
    EXPECT_FALSE(tail.isEmpty());
    EXPECT_TRUE(path.endsWith(tail));
    EXPECT_LE(Width(shortened), width);
}
