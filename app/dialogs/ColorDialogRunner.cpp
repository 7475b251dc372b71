#include "ColorDialogRunner.h"

#include <QColorDialog>
#include <QToolButton>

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

void markMoreButton(QToolButton* button)
{
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::ButtonText, Qt::blue);
    button->setPalette(palette);
}

} // namespace ColorDialogRunner
