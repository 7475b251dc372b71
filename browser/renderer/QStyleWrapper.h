// The renderer's application style: the platform's default style, with an
// active state that follows the web-page object's focus in the main program.
#pragma once

#include <QProxyStyle>

class QStyleWrapper : public QProxyStyle
{
    Q_OBJECT

public:
    QStyleWrapper() = default;

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};
