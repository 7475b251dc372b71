// The main toolbar of the main window, built from its markup document and
// kept in the user's toolbar file.
#pragma once

#include <QPointer>
#include <QToolBar>

class MainToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent);

    // Writes the user's current layout to the toolbar document file.
    void saveToDefaultFile();

    // A touch on the whiteboard at (x, y) of the view: 1 when it lies on
    // the contextual toolbar, which hides automatically and shows; else
    // that toolbar hides, and the answer is 0.
    int OnWhiteboardActivated(int x, int y);
    // The toolbar of the selection's commands; none until it is built.
    void setContextualToolBar(QWidget* toolbar) { m_pContextualToolBar = toolbar; }
    QWidget* contextualToolBar() const { return m_pContextualToolBar; }

signals:
    // The toolbar was moved to another area of the window.
    void toolbarMoved();

private:
    QPointer<QWidget> m_pContextualToolBar;
};
