// The main toolbar of the main window, built from its markup document and
// kept in the user's toolbar file.
#pragma once

#include <QToolBar>

class MainToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent);

    // Writes the user's current layout to the toolbar document file.
    void saveToDefaultFile();

signals:
    // The toolbar was moved to another area of the window.
    void toolbarMoved();
};
