/*
 * Hands each colour request to a runner set by a test, or to Qt's own colour dialog when that
 * runner is empty.
 */
#include "ColorDialogRunner.h"

#include <QColorDialog>

namespace ColorDialogRunner {

namespace {

Runner& testRunner()
{
    static Runner runner;
    return runner;
}

} // namespace

QColor getColor(const QColor& initial, QWidget* parent)
{
    if (testRunner())
        return testRunner()(initial, parent);
    return QColorDialog::getColor(initial, parent);
}

void setForTesting(const Runner& runner)
{
    testRunner() = runner;
}

} // namespace ColorDialogRunner
