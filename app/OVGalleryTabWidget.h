// The side dock's tab widget: one page per side panel, with a tab bar that
// the main window may replace by its own side tab strip.
#pragma once

#include <QTabBar>
#include <QTabWidget>

class OVGalleryTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit OVGalleryTabWidget(QWidget* parent = nullptr);

    QTabBar* tabBar() const { return QTabWidget::tabBar(); }
    // Puts the given bar in place of the current one (the widget owns it).
    void setCurrentTabBar(QTabBar* bar);
};
