// The main window's own messages (message boxes over it, the board's notes
// among them, and the progress of a lesson being read or written) as the
// teacher's tools see them: a message that takes the keys or blocks the
// window is no turning away from the board, so the inputs keep the tools they
// were given; the keys going on from a message to another program are, as
// from the window itself.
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

    // Whether the widget is a message box or a progress window over the
    // window.
    bool isOwnMessage(const QWidget* widget) const;

signals:
    void userTurnedAway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};
