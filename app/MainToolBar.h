// The main toolbar of the main window, built from its markup document and
// kept in the user's toolbar file.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"

#include <QPointer>
#include <QStringList>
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

    // The window's actions by button identifier; the toolbar keeps a copy.
    void setToolbarObjectMap(CAtlMap<CAtlString, QObject*>& map);
    QObject* toolbarObject(const CAtlString& id) const;
    // Loads the user's layout; without one, the default layout.
    void initFromDefaultFileOrDefaultModel();
    // The button identifiers of the default layout, in order; an empty
    // identifier stands for a separator.
    static QStringList defaultLayout();
    void setCustomizable(bool on);
    bool isCustomizable() const { return m_customizable; }
    // The window or the view changed geometry: a shown contextual toolbar
    // follows once it exists.
    void mainWindowGeometryChange() {}
    void whiteboardViewGeometryChange() {}
    // The window was activated or deactivated.
    void mainWindowActivationChange() {}

signals:
    // The toolbar was moved to another area of the window.
    void toolbarMoved();

private:
    void applyLayout(const QStringList& ids);

    QPointer<QWidget> m_pContextualToolBar;
    CAtlMap<CAtlString, QObject*> m_objects;
    bool m_customizable = false;
};
