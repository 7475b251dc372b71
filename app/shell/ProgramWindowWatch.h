// The program's own windows (its dialogs, the file dialogs of the menus
// among them, its message boxes, the board's notes and the four-answer
// question, the progress of a lesson being read or written or of a file
// being converted, its toolbars), over the main window or standing alone, as
// the teacher's tools see them: a window of the program that takes the keys
// or blocks the main window is no turning away from the board, so the inputs
// keep the tools they were given; the keys going on from one of them to
// another program are, as from the main window itself.
#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

class ProgramWindowWatch : public QObject
{
    Q_OBJECT

public:
    explicit ProgramWindowWatch(QWidget* window);
    ~ProgramWindowWatch() override;

    // Whether the widget is a window of this program, whatever its kind and
    // its parent.
    bool isOwnWindow(const QWidget* widget) const;

signals:
    void userTurnedAway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};
