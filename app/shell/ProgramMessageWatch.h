// The program's own messages (its message boxes, the board's notes and the
// four-answer question among them, and the progress of a lesson being read
// or written or of a file being converted), over the main window or
// standing alone, as the teacher's tools see them: a message that takes the
// keys or blocks the window is no turning away from the board, so the inputs
// keep the tools they were given; the keys going on from a message to
// another program are, as from the window itself.
#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

class ProgramMessageWatch : public QObject
{
    Q_OBJECT

public:
    explicit ProgramMessageWatch(QWidget* window);
    ~ProgramMessageWatch() override;

    // Whether the widget is a message box, a four-answer question or a
    // progress window of the program, whatever its parent.
    bool isOwnMessage(const QWidget* widget) const;

signals:
    void userTurnedAway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};
