/*
 * Opens QTabWidget's protected setTabBar to callers outside the class.
 */
#include "OVGalleryTabWidget.h"

OVGalleryTabWidget::OVGalleryTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

void OVGalleryTabWidget::setCurrentTabBar(QTabBar* bar)
{
    setTabBar(bar);
}
