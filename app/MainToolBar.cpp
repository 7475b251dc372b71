#include "MainToolBar.h"

#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "MainWindow.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"
#include "OvlDocumentModel.h"
#include "ToolbarConstants.h"
#include "ToolbarUtils.h"
#include "orvelfileutils.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

MainToolBar::MainToolBar(QWidget* parent)
    : DadaruToolbar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
}

bool MainToolBar::saveToDefaultFile()
{
    // On a first run the settings folder appears only when the settings
    // are flushed, which may come after this.
    const CAtlString path = toolbarFilePath();
    QDir().mkpath(QFileInfo(QString(path)).absolutePath());
    return saveToFile(path);
}

bool MainToolBar::saveToFile(const CAtlString& path)
{
    return m_document && m_document->SaveToFile(COrvelFilePath(path));
}

CAtlString MainToolBar::toolbarFilePath()
{
    const QString folder = QFileInfo(QSettings().fileName()).absolutePath();
    return CAtlString(QDir(folder).filePath(QStringLiteral("Toolbar.ovl")));
}

void MainToolBar::moveEvent(QMoveEvent* event)
{
    QToolBar::moveEvent(event);
    emit toolbarMoved();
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
    if (!initFromDefaultFile())
        resetToDefaultModel();
}

bool MainToolBar::initFromDefaultFile()
{
    return initFromFile(toolbarFilePath());
}

bool MainToolBar::initFromFile(const CAtlString& path)
{
    m_document.reset(new OvlDocumentModel());
    if (!m_document->InitializeFromFile(COrvelFilePath(path)))
        return false;
    if (ToolbarUtils::IsDocumentOlderThanCurrentVersion(m_document)) {
        resetToDefaultModel();
        return true;
    }
    // The contextual toolbars are built from the same document, so a file
    // without any of them is as unusable as one without the main toolbar.
    for (const CAtlString* id : {&ToolbarConstants::ID_PENS_TOOLBAR, &ToolbarConstants::ID_FANCYPENS_TOOLBAR,
                                 &ToolbarConstants::ID_CALLIGRAPHIC_TOOLBAR, &ToolbarConstants::ID_ERASER_TOOLBAR,
                                 &ToolbarConstants::ID_LINE_TOOLBAR, &ToolbarConstants::ID_SHAPE_TOOLBAR,
                                 &ToolbarConstants::ID_MATHTOOLS_TOOLBAR, &ToolbarConstants::ID_TEXT_TOOLBAR,
                                 &ToolbarConstants::ID_REGULAR_POLYGON_TOOLBAR})
        if (!m_document->GetWidgetWithId(*id))
            return false;
    const auto toolbar =
        boost::dynamic_pointer_cast<OvlToolbarModel>(m_document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR));
    if (!toolbar)
        return false;
    applyLayout(toolbar);
    return true;
}

void MainToolBar::resetToDefaultModel()
{
    m_document = GenerateDefaultToolbarDocument();
    const auto toolbar =
        boost::dynamic_pointer_cast<OvlToolbarModel>(m_document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR));
    if (toolbar)
        applyLayout(toolbar);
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
