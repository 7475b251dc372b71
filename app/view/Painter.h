// The see-through widget over the whiteboard view's page that draws the
// frame of the text being edited in place; mouse events pass through it.
#pragma once

#include <QWidget>

class CRectTracker;

class Painter : public QWidget
{
    Q_OBJECT
public:
    explicit Painter(QWidget* parent) : QWidget(parent) {}

    void setTracker(CRectTracker* tracker) { m_tracker = tracker; }
    CRectTracker* tracker() const { return m_tracker; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CRectTracker* m_tracker = nullptr;
};
