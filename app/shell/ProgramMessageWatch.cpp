#include "ProgramMessageWatch.h"

#include "OVFourButtonedMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QProgressDialog>

ProgramMessageWatch::ProgramMessageWatch(QWidget* window) : QObject(window), m_window(window)
{
    // The messages are made all over the program, each where it is told:
    // their deactivation is seen where every window's is.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ProgramMessageWatch::~ProgramMessageWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool ProgramMessageWatch::isOwnMessage(const QWidget* widget) const
{
    // Every window of this process is the program's, whatever its parent:
    // a converter's progress and many a message box stand alone.
    return m_window && (qobject_cast<const QMessageBox*>(widget) || qobject_cast<const QProgressDialog*>(widget) ||
                        qobject_cast<const OVFourButtonedMessageBox*>(widget));
}

bool ProgramMessageWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The window taking the keys is already the active one. A message going
    // (answered, or shown anew) gives them back to the window.
    if (event->type() != QEvent::WindowDeactivate || !watched->isWidgetType())
        return false;
    const auto* message = static_cast<const QWidget*>(watched);
    if (message->isHidden() || !isOwnMessage(message))
        return false;
    const QWidget* active = QApplication::activeWindow();
    if (active != m_window && !isOwnMessage(active))
        emit userTurnedAway();
    return false;
}
