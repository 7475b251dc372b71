/*
 * Each drawing call lends the caller's option the wrapper's active bit, lets the base style draw,
 * and then puts the old state back. initOption instead overwrites the state for good. Both read
 * m_active at the moment of the call, so a change of focus shows only when a control is next
 * drawn.
 */
#include "QStyleWrapper.h"

#include <QStyleOption>

namespace {

// The option's active bit follows the wrapper while one drawing call runs;
// the caller's option is left as it was.
class ActiveState
{
public:
    ActiveState(const QStyleOption* option, bool active)
        : m_option(const_cast<QStyleOption*>(option)), m_saved(option ? option->state : QStyle::State())
    {
        if (!m_option)
            return;
        // Cleared first, so that an option arriving as enabled and active is drawn as enabled only
        // while the wrapper is inactive.
        m_option->state &= ~QStyle::State_Active;
        if (active)
            m_option->state |= QStyle::State_Active;
    }
    ~ActiveState()
    {
        if (m_option)
            m_option->state = m_saved;
    }
    // A copy would restore the state a second time, perhaps after the option is gone.
    ActiveState(const ActiveState&) = delete;
    ActiveState& operator=(const ActiveState&) = delete;

private:
    QStyleOption* m_option;
    QStyle::State m_saved;
};

} // namespace

QStyleWrapper::QStyleWrapper(QStyle* base) : QProxyStyle(base) {}

void QStyleWrapper::initOption(QStyleOption* option)
{
    if (!option)
        return;
    QStyle::State state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver |
                          QStyle::State_KeyboardFocusChange;
    if (m_active)
        state |= QStyle::State_Active;
    option->state = state;
}

void QStyleWrapper::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // Named, so that it lives until the function returns; an unnamed temporary would put the state
    // back before the base style draws.
    const ActiveState state(option, m_active);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void QStyleWrapper::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const ActiveState state(option, m_active);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void QStyleWrapper::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const ActiveState state(option, m_active);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
