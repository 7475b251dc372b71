// When the teacher last gave input to the program (pointer, pen, touch or
// key) and whether a button is held: work that can wait, such as drawing
// the sorter's thumbnails after an open or the slices of a recovery write,
// waits while the teacher draws, so that it never stands between a stroke
// and its showing.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class InputActivity : public QObject
{
public:
    // Starts watching the application's input, once.
    static InputActivity& instance();
    // How long work that can wait should still wait: 0 when the input has
    // been quiet for `quietMs` and nothing is held.
    qint64 waitMs(qint64 quietMs) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputActivity();

    QElapsedTimer m_sinceInput;
    bool m_held = false;
};
