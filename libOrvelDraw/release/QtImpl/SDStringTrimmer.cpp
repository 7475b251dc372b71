/*
 * Works out how much text a rectangle can show and cuts the string to match. FittingWidth splits
 * the text with LineLength and adds up the widths of the lines that fit, which gives a budget in
 * pixels. The cutting methods then treat the text as one long line that has to stay within that
 * budget, ellipsis included. Nothing is kept between calls.
 */
#include "SDStringTrimmer.h"

namespace {

QString const kEllipsis = QStringLiteral("...");

bool WantsEllipsis(eSDStringTrimming trimming)
{
    return trimming == SDStringTrimmingEllipsisCharacter ||
           trimming == SDStringTrimmingEllipsisWord || trimming == SDStringTrimmingEllipsisPath;
}

} // namespace

QString SDStringTrimmer::Shorten(QString const& text, QFontMetrics const& metrics,
                                 QRectF const& rect, eSDStringTrimming trimming,
                                 QTextOption::WrapMode wrap)
{
    if (rect.width() <= 0 || !WantsEllipsis(trimming) ||
        metrics.horizontalAdvance(text) <= rect.width())
        return text;
    bool fits = false;
    // If two lines fit and they are 90 and 80 wide, the budget is 170.
    int const budget = FittingWidth(text, metrics, rect, wrap, &fits);
    if (fits || metrics.horizontalAdvance(text) <= budget)
        return text;
    if (trimming == SDStringTrimmingEllipsisPath)
        return EllipsisInMiddle(text, metrics, budget);
    return EllipsisAtEnd(text, metrics, budget);
}

// Breaks the text into lines the way Qt would wrap it in the rectangle's
// width, and adds up the widths of the lines that fit its height (the first
// line always counts).
int SDStringTrimmer::FittingWidth(QString const& text, QFontMetrics const& metrics,
                                  QRectF const& rect, QTextOption::WrapMode wrap, bool* fits)
{
    qreal height = rect.height();
    int sum = 0;
    int accepted = 0;
    QString rest = text;
    bool tookAll = false;
    do {
        int const length = LineLength(rest, metrics, rect.width(), wrap);
        QString const line = rest.left(length);
        rest = rest.mid(length);
        tookAll = rest.isEmpty();
        QRect const bounds = metrics.boundingRect(line);
        height -= bounds.height();
        if (height >= 0 || accepted == 0) {
            sum += bounds.width();
            height -= metrics.leading();
            ++accepted;
        }
    } while (height > 0 && !tookAll);
    *fits = rest.isEmpty() && height >= 0;
    return sum;
}

int SDStringTrimmer::LineLength(QString const& rest, QFontMetrics const& metrics, qreal width,
                                QTextOption::WrapMode wrap)
{
    if (rest.isEmpty() || wrap == QTextOption::NoWrap)
        return rest.length();
    // At least one character is taken even if it is wider than the line; otherwise the loop in
    // FittingWidth would not advance.
    int k = 1;
    while (k < rest.length() && metrics.horizontalAdvance(rest.left(k + 1)) < width)
        ++k;
    if (k < rest.length() && k > 1 && wrap != QTextOption::WrapAnywhere) {
        // Break before the last white space that fits, which starts the next line.
        for (int j = k; j >= 1; --j) {
            if (rest.at(j).isSpace())
                return j;
        }
    }
    return k;
}

QString SDStringTrimmer::EllipsisAtEnd(QString const& text, QFontMetrics const& metrics,
                                       int budget)
{
    int const ellipsis = metrics.horizontalAdvance(kEllipsis);
    QString prefix;
    for (QChar c : text) {
        // With a budget of 60 and an ellipsis 12 wide, the prefix may grow to 48.
        if (metrics.horizontalAdvance(prefix + c) + ellipsis > budget)
            break;
        prefix += c;
    }
    // One character is kept even when it exceeds the budget.
    if (prefix.isEmpty())
        prefix = text.left(1);
    return prefix + kEllipsis;
}

// Keeps the start and the end of the text, taking characters from each in
// turn while they fit beside the ellipsis.
QString SDStringTrimmer::EllipsisInMiddle(QString const& text, QFontMetrics const& metrics,
                                          int budget)
{
    QString head, tail;
    int first = 0;
    int last = text.length() - 1;
    bool fromFront = true;
    // With room for three characters, "abcdef" gives a, then f, then b: "ab...f". The first
    // character that does not fit ends the loop, even if one from the other side would.
    while (first <= last) {
        QString nextHead = head, nextTail = tail;
        if (fromFront)
            nextHead += text.at(first);
        else
            nextTail.prepend(text.at(last));
        if (metrics.horizontalAdvance(nextHead + kEllipsis + nextTail) > budget)
            break;
        head = nextHead;
        tail = nextTail;
        if (fromFront)
            ++first;
        else
            --last;
        fromFront = !fromFront;
    }
    // The front goes first, so an empty head means the tail is empty too.
    if (head.isEmpty())
        head = text.left(1);
    return head + kEllipsis + tail;
}
