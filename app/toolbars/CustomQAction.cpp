#include "CustomQAction.h"

int CustomQAction::s_counter = 0;

CustomQAction::CustomQAction(const QPixmap& pixmap, QObject* parent)
    : QAction(parent)
    , m_pixmap(pixmap)
{
    setText(getNextId());
    setCheckable(true);
}

QString CustomQAction::getNextId()
{
    return QStringLiteral("<%1>").arg(s_counter++);
}
