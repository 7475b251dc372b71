/*
 * Passes style calls on to whatever style the application has at that moment. Each override here
 * is a single call through current() with its arguments unchanged, so nothing is cached and a
 * change of application style takes effect at the next call. A subclass overrides the calls it
 * wants to alter and can fall back to these for the rest.
 */
#include "ForwardingStyle.h"

#include <QApplication>

ForwardingStyle::ForwardingStyle() = default;

// An instance must not itself be installed as the application's style: current() would then return
// the same object and each forwarded call would recurse without end.
QStyle* ForwardingStyle::current()
{
    return QApplication::style();
}

// The widget passed on is the real one, so the application's style can prepare it as it would any
// other widget.
void ForwardingStyle::polish(QWidget* widget)
{
    current()->polish(widget);
}

void ForwardingStyle::unpolish(QWidget* widget)
{
    current()->unpolish(widget);
}

void ForwardingStyle::polish(QApplication* application)
{
    current()->polish(application);
}

void ForwardingStyle::unpolish(QApplication* application)
{
    current()->unpolish(application);
}

// The palette is changed in place by the application's style; there is no result to return.
void ForwardingStyle::polish(QPalette& palette)
{
    current()->polish(palette);
}

QRect ForwardingStyle::itemTextRect(const QFontMetrics& metrics, const QRect& rectangle, int flags, bool enabled,
                                    const QString& text) const
{
    return current()->itemTextRect(metrics, rectangle, flags, enabled, text);
}

QRect ForwardingStyle::itemPixmapRect(const QRect& rectangle, int flags, const QPixmap& pixmap) const
{
    return current()->itemPixmapRect(rectangle, flags, pixmap);
}

void ForwardingStyle::drawItemText(QPainter* painter, const QRect& rectangle, int flags, const QPalette& palette,
                                   bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    current()->drawItemText(painter, rectangle, flags, palette, enabled, text, textRole);
}

void ForwardingStyle::drawItemPixmap(QPainter* painter, const QRect& rectangle, int alignment,
                                     const QPixmap& pixmap) const
{
    current()->drawItemPixmap(painter, rectangle, alignment, pixmap);
}

QPalette ForwardingStyle::standardPalette() const
{
    return current()->standardPalette();
}

// A subclass's override is reached by calls made on this object. When the application's style
// draws a primitive from within its own drawControl, that call stays with the application's style
// and does not come back here.
void ForwardingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    current()->drawPrimitive(element, option, painter, widget);
}

void ForwardingStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    current()->drawControl(element, option, painter, widget);
}

QRect ForwardingStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    return current()->subElementRect(element, option, widget);
}

void ForwardingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    current()->drawComplexControl(control, option, painter, widget);
}

// The return type stands before the class scope is entered, so SubControl needs its QStyle
// qualifier here but not in the parameter list.
QStyle::SubControl ForwardingStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                          const QPoint& position, const QWidget* widget) const
{
    return current()->hitTestComplexControl(control, option, position, widget);
}

QRect ForwardingStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl subControl, const QWidget* widget) const
{
    return current()->subControlRect(control, option, subControl, widget);
}

// Option and widget may both be null, as the declaration's defaults allow, and are handed on as
// they are.
int ForwardingStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return current()->pixelMetric(metric, option, widget);
}

QSize ForwardingStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    return current()->sizeFromContents(type, option, size, widget);
}

// Any extra answer is written straight into the caller's returnData by the application's style; it
// may be null when the caller wants only the number.
int ForwardingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    return current()->styleHint(hint, option, widget, returnData);
}

QPixmap ForwardingStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                        const QWidget* widget) const
{
    return current()->standardPixmap(pixmap, option, widget);
}

QPixmap ForwardingStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                             const QStyleOption* option) const
{
    return current()->generatedIconPixmap(mode, pixmap, option);
}
