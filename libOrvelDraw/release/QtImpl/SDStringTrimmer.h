// Shortens a string that does not fit its layout rectangle, ending it (or, for
// path trimming, cutting its middle) with "...", before a context draws it.
#pragma once

#include <QFontMetrics>
#include <QRectF>
#include <QString>
#include <QTextOption>

#include "SDTypes.h"

class SDStringTrimmer
{
public:
    // The text unchanged unless the rectangle has a width, the trimming asks
    // for an ellipsis and the text is wider than the rectangle and more lines
    // than fit its height would be needed.
    static QString Shorten(QString const& text, QFontMetrics const& metrics, QRectF const& rect,
                           eSDStringTrimming trimming, QTextOption::WrapMode wrap);

private:
    // Sum of the widths of the lines that fit the height; `fits` tells whether
    // every line fitted.
    static int FittingWidth(QString const& text, QFontMetrics const& metrics, QRectF const& rect,
                            QTextOption::WrapMode wrap, bool* fits);
    static int LineLength(QString const& rest, QFontMetrics const& metrics, qreal width,
                          QTextOption::WrapMode wrap);
    static QString EllipsisAtEnd(QString const& text, QFontMetrics const& metrics, int budget);
    static QString EllipsisInMiddle(QString const& text, QFontMetrics const& metrics, int budget);
};
