#include "MainToolBar.h"

#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "MainWindow.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"

MainToolBar::MainToolBar(QWidget* parent)
    : DadaruToolbar(parent)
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

void MainToolBar::initFromDefaultFileOrDefaultModel()
{
    // The user's toolbar file comes with the toolbar document; until then
    // every start shows the generated default main toolbar.
    applyLayout(GenerateDefaultMainToolbar());
}

void MainToolBar::applyLayout(const boost::shared_ptr<OvlToolbarModel>& model)
{
    clear();
    const boost::shared_ptr<OvlWidgetList> widgets = model->Widgets();
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *widgets) {
        if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget)) {
            const float width = widget->GetWidth();
            // A stretching separator: what follows sits at the far end.
            insertSeparator(nullptr, width > 0.9f && width < 1.0f);
            continue;
        }
        auto* action = qobject_cast<QAction*>(toolbarObject(widget->GetId()));
        if (!action)
            continue;
        addAction(action, widget->GetHeight() > SMALL_BUTTON_HEIGHT);
        if (auto* button = qobject_cast<DragableToolButton*>(widgetForAction(action, true))) {
            button->setIconSize(iconSize());
            button->setToolButtonStyle(toolButtonStyle());
            // A drag of the button carries the XML of the widget it shows.
            button->setData(QString::fromUtf8(widget->GetXmlElementString().GetString()));
        }
    }
}

void MainToolBar::setCustomizable(bool on)
{
    m_customizable = on;
    for (POSITION pos = m_objects.GetStartPosition(); pos;) {
        const auto* pair = m_objects.GetNext(pos);
        if (auto* action = qobject_cast<DragableWidgetAction*>(pair->m_value))
            action->setDragable(on);
    }
}
