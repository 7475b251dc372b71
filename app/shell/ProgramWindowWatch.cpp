#include "ProgramWindowWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ProgramWindowWatch::ProgramWindowWatch(QWidget* window) : QObject(window), m_window(window)
{
    // The windows are made all over the program, each where it is needed:
    // their deactivation is seen where every window's is.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ProgramWindowWatch::~ProgramWindowWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool ProgramWindowWatch::isOwnWindow(const QWidget* widget) const
{
    // Every window of this process is the program's, whatever its parent:
    // a converter's progress and many a message box stand alone.
    return m_window && widget && widget->isWindow();
}

bool ProgramWindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The window taking the keys is already the active one. A window going
    // (answered, closed, or shown anew) gives them back to the main window,
    // whose own deactivation it judges itself.
    if (event->type() != QEvent::WindowDeactivate || !watched->isWidgetType() || watched == m_window)
        return false;
    const auto* own = static_cast<const QWidget*>(watched);
    if (own->isHidden() || !isOwnWindow(own))
        return false;
    if (!isOwnWindow(QApplication::activeWindow()))
        emit userTurnedAway();
    return false;
}
