// Opens the standard colour dialog for the colour pickers of the menus.
// Tests put an answer of their own in its place, so that no modal dialog
// waits for a user. GUI thread only.
#pragma once

#include <QColor>

#include <functional>

class QToolButton;
class QWidget;

namespace ColorDialogRunner {

// The colour the user accepted, or an invalid colour when cancelled.
typedef std::function<QColor(const QColor& initial, QWidget* parent)> Runner;

QColor getColor(const QColor& initial, QWidget* parent);
// An empty runner brings the real dialog back.
void setForTesting(const Runner& runner);
// The "More..." buttons that open the dialog show their text in blue.
void markMoreButton(QToolButton* button);

} // namespace ColorDialogRunner
