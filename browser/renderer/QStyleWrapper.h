// The renderer's application style: the platform's default style, with an
// active state that follows the web-page object's focus in the main
// program. An engine that asks (initOption) gets the whole state of a
// control; the stock engine does not ask, so the options it draws with get
// the active state as they pass through the drawing calls.
#pragma once

#include "IWebkitStyle.h"

#include <QProxyStyle>

class QStyleWrapper : public QProxyStyle, public IWebkitStyle
{
    Q_OBJECT
    Q_INTERFACES(IWebkitStyle)

public:
    // Over no base style: the platform's default.
    explicit QStyleWrapper(QStyle* base = nullptr);

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // Replaces the option's state: enabled, focused, under the mouse and
    // focused from the keyboard, and active when the wrapper is.
    void initOption(QStyleOption* option) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    bool m_active = false;
};
