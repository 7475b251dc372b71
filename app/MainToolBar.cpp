#include "MainToolBar.h"

#include "MainWindow.h"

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

int MainToolBar::OnWhiteboardActivated(int x, int y)
{
    CMainWindow* window = CMainWindow::instance();
    if (!window || !window->autoHideContextualToolbar() || !m_pContextualToolBar ||
        !m_pContextualToolBar->isVisible())
        return 0;
    const QPoint touched = window->getWhiteBoardView()->mapToGlobal(QPoint(x, y));
    const QRect area(m_pContextualToolBar->mapToGlobal(QPoint(0, 0)), m_pContextualToolBar->size());
    if (area.contains(touched))
        return 1;
    m_pContextualToolBar->hide();
    return 0;
}

void MainToolBar::setToolbarObjectMap(CAtlMap<CAtlString, QObject*>& map)
{
    m_objects.RemoveAll();
    for (POSITION pos = map.GetStartPosition(); pos;) {
        const auto* pair = map.GetNext(pos);
        m_objects.SetAt(pair->m_key, pair->m_value);
    }
}

QObject* MainToolBar::toolbarObject(const CAtlString& id) const
{
    QObject* object = nullptr;
    return m_objects.Lookup(id, object) ? object : nullptr;
}

QStringList MainToolBar::defaultLayout()
{
    // Page and file commands, the drawing tools, then the view commands.
    return QStringList{
        QStringLiteral("Folioset.Toolbar.PrevPageButton"), QStringLiteral("Folioset.Toolbar.NextPageButton"),
        QStringLiteral("Folioset.Toolbar.AddPageButton"), QString(),
        QStringLiteral("Folioset.Toolbar.OpenDocButton"), QStringLiteral("Folioset.Toolbar.SaveDocButton"),
        QStringLiteral("Folioset.Toolbar.PasteButton"), QStringLiteral("Folioset.Toolbar.UndoButton"),
        QStringLiteral("Folioset.Toolbar.RedoButton"), QStringLiteral("Folioset.Toolbar.DeleteButton"), QString(),
        QStringLiteral("Folioset.Toolbar.ScreenCurtainButton"), QStringLiteral("Folioset.Toolbar.FullscreenButton"),
        QStringLiteral("Folioset.Toolbar.TableButton"), QString(),
        QStringLiteral("Folioset.Toolbar.SelectToolButton"), QStringLiteral("Folioset.Toolbar.PenToolButton"),
        QStringLiteral("Folioset.Toolbar.PresentationToolButton"),
        QStringLiteral("Folioset.Toolbar.CalligraphicToolButton"),
        QStringLiteral("Folioset.Toolbar.FancyPenToolButton"), QStringLiteral("Folioset.Toolbar.EraserToolButton"),
        QStringLiteral("Folioset.Toolbar.ShapeRecognitionToolButton"),
        QStringLiteral("Folioset.Toolbar.LineToolButton"), QStringLiteral("Folioset.Toolbar.ShapeToolButton"),
        QStringLiteral("Folioset.Toolbar.FillToolButton"), QStringLiteral("Folioset.Toolbar.TextToolButton"),
        QString(), QStringLiteral("Folioset.Toolbar.PropertiesButton"),
        QStringLiteral("Folioset.Toolbar.ToggleToolbarPositionButton")};
}

void MainToolBar::initFromDefaultFileOrDefaultModel()
{
    // The user's toolbar file comes with the toolbar document; until then
    // every start shows the default layout.
    applyLayout(defaultLayout());
}

void MainToolBar::applyLayout(const QStringList& ids)
{
    clear();
    for (const QString& id : ids) {
        if (id.isEmpty()) {
            addSeparator();
            continue;
        }
        if (auto* action = qobject_cast<QAction*>(toolbarObject(CAtlString(id))))
            addAction(action);
    }
}

void MainToolBar::setCustomizable(bool on)
{
    m_customizable = on;
}
