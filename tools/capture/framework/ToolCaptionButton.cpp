#include "ToolCaptionButton.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>

CToolCaptionButton::CToolCaptionButton(QMenu* menu, QIcon* icon) : m_menu(menu)
{
    connect(this, &QAbstractButton::released, this, &CToolCaptionButton::OnButtonClick);
    AdoptIcon(icon);
}

QPoint CToolCaptionButton::MenuPosition() const
{
    const QRect contents = contentsRect();
    QPoint at = mapToGlobal(QPoint(contents.left(), contents.bottom() + 1));
    const int menuHeight = m_menu ? m_menu->height() : 0;
    if (at.y() + menuHeight > VirtualDesktopGeometry().height())
        at.setY(at.y() - (height() + menuHeight));
    return at;
}

void CToolCaptionButton::OnButtonClick()
{
    if (!m_menu)
        return;
    m_menu->popup(MenuPosition());
}

void CToolCaptionButton::paintEvent(QPaintEvent*)
{
    const QPixmap face = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off);
    QPainter painter(this);
    painter.drawPixmap(contentsRect(), face);
}
