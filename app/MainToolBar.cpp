#include "MainToolBar.h"

MainToolBar::MainToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
}

void MainToolBar::saveToDefaultFile()
{
    // The layout has nothing of the user's own until the toolbar is built
    // from its markup document.
}
