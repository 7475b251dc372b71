// The Qt slots of a browser delegate: the renderer connection's update
// signals become redraw requests to the object, a drop-down choice reaches
// the delegate, and each renderer that (re)connects gets the object's size
// and address.
#pragma once

#include <QObject>
#include <QRect>

class CQtWebkitViewDelegate;

class WebkitViewDelegate : public QObject
{
    Q_OBJECT

public:
    explicit WebkitViewDelegate(CQtWebkitViewDelegate* owner);
    ~WebkitViewDelegate() override;

public slots:
    void paintRequested();
    // The area in page pixels, as the renderer painted it.
    void paintRequested(const QRect& area);
    void comboSelectionActivated(int index);
    void updateSize();

private:
    CQtWebkitViewDelegate* m_owner;
};
