// The teacher's input to a window that cannot take it for a while (a lesson
// being read, whose progress turns the event loop while the window is
// disabled): held from the start, and handed to the window in the order it
// came once the window can take it, so that a stroke drawn meanwhile is drawn
// and not dropped.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

class HeldWindowInput : public QObject
{
public:
    // Holds the input to the window and its widgets from now on; windows of
    // their own (the progress of the reading, a message box) take theirs.
    explicit HeldWindowInput(QWidget* window);
    // Hands over what is still held.
    ~HeldWindowInput() override;
    HeldWindowInput(const HeldWindowInput&) = delete;
    HeldWindowInput& operator=(const HeldWindowInput&) = delete;

    // Stops holding, then sends each held event to its receiver, in order;
    // events of receivers gone since are let go.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* receiver) const;

    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    QPointer<QWidget> m_window;
    bool m_holding = true;
    std::vector<Held> m_held;
};
