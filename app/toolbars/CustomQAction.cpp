/*
 * Gives picture entries a generated key as text and draws a deferred picture on first request,
 * keeping the result.
 */
#include "CustomQAction.h"

int CustomQAction::s_counter = 0;

CustomQAction::CustomQAction(const QPixmap& pixmap, QObject* parent)
    : QAction(parent)
    , m_pixmap(pixmap)
{
    setText(getNextId());
    setCheckable(true);
}

CustomQAction::CustomQAction(const QSize& size, std::function<QPixmap()> draw, QObject* parent)
    : QAction(parent)
    , m_draw(std::move(draw))
    , m_drawnSize(size)
{
    setText(getNextId());
    setCheckable(true);
}

QPixmap CustomQAction::pixmap() const
{
    if (m_draw) {
        // The function leaves the member before it runs, so a nested call returns the stored
        // pixmap instead of drawing again.
        const std::function<QPixmap()> draw = std::move(m_draw);
        m_draw = nullptr;
        m_pixmap = draw();
    }
    return m_pixmap;
}

void CustomQAction::setPixmap(const QPixmap& pixmap)
{
    m_draw = nullptr;
    m_pixmap = pixmap;
}

QString CustomQAction::getNextId()
{
    return QStringLiteral("<%1>").arg(s_counter++);
}
