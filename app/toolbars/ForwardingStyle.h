// A style for single widgets that answers every call with the application's
// current style, fetched anew at each call, so the widget looks like the
// rest of the application; subclasses change only what they override.
#pragma once

#include <QProxyStyle>

// Derives from QProxyStyle but gives it no base style, because the target is looked up per call
// instead. A style call is forwarded only if it has an override here; one without goes to
// QProxyStyle's own handling. QWidget::setStyle does not take ownership, so whoever creates an
// instance must keep it alive while a widget uses it.
class ForwardingStyle : public QProxyStyle
{
public:
    ForwardingStyle();

    // The three polish overloads belong together: declaring just one would hide the others by name
    // for calls made through this class. The same holds for unpolish.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    void polish(QPalette& palette) override;
    QRect itemTextRect(const QFontMetrics& metrics, const QRect& rectangle, int flags, bool enabled,
                       const QString& text) const override;
    QRect itemPixmapRect(const QRect& rectangle, int flags, const QPixmap& pixmap) const override;
    // Default arguments are taken from the static type and are not inherited by an override, so
    // they are repeated here and below. Keep them equal to the base class's, or the same call
    // would behave differently through a QStyle pointer.
    void drawItemText(QPainter* painter, const QRect& rectangle, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rectangle, int alignment,
                        const QPixmap& pixmap) const override;
    QPalette standardPalette() const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& position, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    // Takes no widget, so an override can judge only by mode, pixmap and option.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;

protected:
    // The application's style at this moment.
    static QStyle* current();
};
