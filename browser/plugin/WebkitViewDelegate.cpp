#include "WebkitViewDelegate.h"

#include "IOVRequestRedraw.h"
#include "QtWebkitViewDelegate.h"

WebkitViewDelegate::WebkitViewDelegate(CQtWebkitViewDelegate* owner) : QObject(nullptr), m_owner(owner)
{
}

WebkitViewDelegate::~WebkitViewDelegate()
{
    m_owner = nullptr;
}

void WebkitViewDelegate::paintRequested()
{
    if (m_owner && m_owner->redrawTarget())
        m_owner->redrawTarget()->RequestRedraw();
}

void WebkitViewDelegate::paintRequested(const QRect& area)
{
    if (m_owner && m_owner->redrawTarget())
        m_owner->redrawTarget()->RequestRedraw(RectF(float(area.left()), float(area.top()),
                                                     float(area.right() - area.left() + 1),
                                                     float(area.bottom() - area.top() + 1)));
}

void WebkitViewDelegate::comboSelectionActivated(int index)
{
    if (m_owner)
        m_owner->setComboSelection(index);
}

void WebkitViewDelegate::updateSize()
{
    if (!m_owner)
        return;
    m_owner->Reinitialize();
    m_owner->NavigateTo(m_owner->CurrentUrl());
}
