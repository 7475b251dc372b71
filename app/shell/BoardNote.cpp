#include "BoardNote.h"

#include "OVAppInfo.h"

#include <QApplication>
#include <QEvent>

BoardNote::BoardNote(const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, OVAppInfo::applicationName(), text, QMessageBox::Ok, parent)
{
    setWindowModality(Qt::NonModal);
}

void BoardNote::showAgain()
{
    hide();
    show();
    raise();
    activateWindow();
}

bool BoardNote::isBoardNote(const QWidget* window)
{
    return qobject_cast<const BoardNote*>(window) != nullptr;
}

bool BoardNote::event(QEvent* event)
{
    // The window taking the keys is already the active one. A note going
    // (answered, or shown anew) gives them back to the board.
    if (event->type() == QEvent::WindowDeactivate && !isHidden()) {
        const QWidget* active = QApplication::activeWindow();
        const QWidget* board = parentWidget() ? parentWidget()->window() : nullptr;
        if (active != board && !isBoardNote(active))
            emit userTurnedAway();
    }
    return QMessageBox::event(event);
}
