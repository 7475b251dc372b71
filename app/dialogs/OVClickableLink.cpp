/*
 * Turns a left press on the label into opening the address cut from its own rich text, and
 * recolours that text to mark the link as visited.
 */
#include "OVClickableLink.h"

#include "DesktopInfo.h"

#include <QMouseEvent>

OVClickableLink::OVClickableLink(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

// A text with <a href="page.html">Help</a> gives page.html: all up to the last href=" is dropped,
// then the rest is cut at the first ">. A text without an href comes back whole.
QString OVClickableLink::linkOf(const QString& richText)
{
    QString link = richText.section(QStringLiteral("href=\""), -1);
    const int end = link.indexOf(QStringLiteral("\">"));
    if (end >= 0)
        link.truncate(end);
    if (link.contains(QLatin1Char('@')))
        link.prepend(QStringLiteral("mailto:"));
    return link;
}

void OVClickableLink::enterEvent(QEvent*)
{
    setCursor(Qt::PointingHandCursor);
}

void OVClickableLink::leaveEvent(QEvent*)
{
    unsetCursor();
}

void OVClickableLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QString link = linkOf(text());
    QString shown = text();
    shown.replace(QStringLiteral("#0000ff"), QStringLiteral("#840084"));
    setText(shown);
    // The opener would read a leading '-' as one of its options.
    if (link.isEmpty() || link.startsWith(QLatin1Char('-')))
        return;
    DesktopInfo::runFile(link);
}
