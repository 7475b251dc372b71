// Picks the tab under a drag once the pointer has rested on it for half a
// second, so that something can be dragged onto a panel that is not shown.
// Serves either a tab widget (finding its strip under the pointer) or a
// bare tab strip.
#pragma once

#include <QObject>
#include <QPoint>

class QTabBar;
class QTabWidget;
class QTimer;

class TabDragHandler : public QObject
{
    Q_OBJECT
public:
    explicit TabDragHandler(QTabWidget* tabs);
    explicit TabDragHandler(QTabBar* strip);

    // Whether a tab is under the position (in the served widget's
    // coordinates); a new tab restarts the wait, the same one does not.
    bool startHoverTimer(QPoint position);
    void invalidateHover();
    int hoverIndex() const { return m_hoverIndex; }

signals:
    void setTabIndex(int index);

private slots:
    void slotHoverTimeout();

private:
    void init();

    QTimer* m_timer = nullptr;
    int m_hoverIndex = -1;
    QTabBar* m_strip = nullptr;
    QTabWidget* m_tabs = nullptr;
};
