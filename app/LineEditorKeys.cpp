#include "LineEditorKeys.h"

#include <QKeyEvent>

LineEditorStep LineEditorStepFor(const QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        return LineEditorStep::CommitAndClose;
    if (event->type() != QEvent::KeyPress)
        return LineEditorStep::None;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return LineEditorStep::CommitAndClose;
    case Qt::Key_Escape:
        return LineEditorStep::Close;
    default:
        return LineEditorStep::None;
    }
}
