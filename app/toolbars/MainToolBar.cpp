/*
 * Lays out a Qt toolbar from a document model and keeps the two in step. A load fills m_document,
 * then CreateToolbarsFromDocument clears the Qt toolbar, places the main toolbar's children
 * through insertOVLWidget and builds the contextual views. setToolbarObjectMap has to run before a
 * load, because a widget other than a separator is placed only when its id has an object there.
 * Two maps of raw pointers tie placed models to their actions, and both must change together.
 * Tool, geometry, activation and visibility changes are passed on to the controller.
 */
#include "MainToolBar.h"

#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "IMainToolBarWindow.h"
#include "MainToolBarController.h"
#include "MainWindow.h"
#include "OvlDocumentModel.h"
#include "OvlQtWidget.h"
#include "OvlScrollingToolbarView.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"
#include "ToolbarConstants.h"
#include "ToolbarUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The text a toolbar action carries: its widget's XML, which is also what
// a drag of its button carries.
QVariant xmlVariant(const OvlWidgetModel& widget)
{
    return QVariant(QString::fromUtf8(widget.GetXmlElementString().GetString()));
}

} // namespace

MainToolBar::MainToolBar(QWidget* parent)
    : DadaruToolbar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
    setAcceptDrops(true);
    setFloatable(false);
    setCustomizable(false);
    m_filePath = COrvelFilePath(toolbarFilePath());
    m_fullButtonList = GenerateFullToolbarButtonList();
    // With a parent of another type, m_window stays null until setHostWindow supplies one.
    if (auto* window = qobject_cast<CMainWindow*>(parent))
        m_window = IMainToolBarWindow::forMainWindow(window);
    m_controller.reset(new MainToolBarController(this, parent));
    m_contextualHost = new OvlQtWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // The guard turns null when the parent deletes the host; contextualHost() then answers null
    // and the destructor's delete does nothing, so the host is not freed twice.
    m_hostGuard = m_contextualHost;
    m_contextualHost->hide();
}

MainToolBar::~MainToolBar()
{
    // The host shows views of this toolbar's controller, so it goes first
    // even when the parent would delete it later.
    delete contextualHost();
    // These shared pointers keep contextual views alive, so they are dropped before the controller
    // the views were created with.
    m_currentContextual.reset();
    m_contextualToolbars.RemoveAll();
    m_pendingModel.reset();
    m_controller.reset();
}

bool MainToolBar::saveToDefaultFile()
{
    // On a first run the settings folder appears only when the settings
    // are flushed, which may come after this.
    const CAtlString path = m_filePath.GetFilePathString();
    QDir().mkpath(QFileInfo(QString(path)).absolutePath());
    return saveToFile(path);
}

bool MainToolBar::saveToFile(const CAtlString& path)
{
    return m_document && m_document->SaveToFile(COrvelFilePath(path));
}

CAtlString MainToolBar::toolbarFilePath()
{
    // QSettings() derives its file from the organisation and application names, so these must be
    // set before a toolbar is constructed, which stores this path. Settings in folder/app.conf
    // give folder/Toolbar.ovl.
    const QString folder = QFileInfo(QSettings().fileName()).absolutePath();
    return CAtlString(QDir(folder).filePath(QStringLiteral("Toolbar.ovl")));
}

void MainToolBar::setToolbarObjectMap(CAtlMap<CAtlString, QObject*>& map)
{
    // The map passed in must not be the one from toolbarObjectMap(), as this would empty it before
    // the copy. Only pointers are copied, so the objects must outlive their use here.
    m_objects.RemoveAll();
    for (POSITION pos = map.GetStartPosition(); pos;) {
        const auto* pair = map.GetNext(pos);
        m_objects.SetAt(pair->m_key, pair->m_value);
        auto* action = qobject_cast<QAction*>(pair->m_value);
        // Objects that are not actions are still registered; they just get no XML label. An action
        // whose id is not in the full button list keeps the data it had.
        if (!action || !m_fullButtonList)
            continue;
        if (const boost::shared_ptr<OvlWidgetModel> widget = m_fullButtonList->GetWidgetWithId(pair->m_key))
            action->setData(xmlVariant(*widget));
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
    return initFromFile(m_filePath.GetFilePathString());
}

bool MainToolBar::initFromFile(const CAtlString& path)
{
    // The previous document is given up before the file is read, so after a failed read m_document
    // is the one that failed until resetToDefaultModel replaces it.
    m_document.reset(new OvlDocumentModel());
    if (!m_document->InitializeFromFile(COrvelFilePath(path)))
        return false;
    // The reset replaces m_document with the default one and lays it out; the call below then lays
    // out that same document again and supplies the answer.
    if (ToolbarUtils::IsDocumentOlderThanCurrentVersion(m_document))
        resetToDefaultModel();
    return CreateToolbarsFromDocument(m_document, m_controller);
}

void MainToolBar::resetToDefaultModel()
{
    m_movingButton = nullptr;
    m_document.reset();
    m_document = GenerateDefaultToolbarDocument();
    CreateToolbarsFromDocument(m_document, m_controller);
}

bool MainToolBar::CreateToolbarsFromDocument(const boost::shared_ptr<OvlDocumentModel>& document,
                                             const boost::shared_ptr<OvlController>& controller)
{
    const boost::shared_ptr<OvlToolbarModel> main =
        document ? boost::dynamic_pointer_cast<OvlToolbarModel>(document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR))
                 : boost::shared_ptr<OvlToolbarModel>();
    // Nothing has been changed up to here, so a document without a main toolbar leaves the Qt
    // toolbar and both maps as they were.
    if (!main)
        return false;

    // While this is null, insertOVLWidget leaves the model alone; otherwise the children placed
    // below would also be added to the model of the earlier build.
    m_toolbarModel.reset();
    clear();
    // The actions of an earlier build are gone from the toolbar; a model
    // freed since may come back at the same address.
    m_modelToAction.RemoveAll();
    m_actionToModel.RemoveAll();
    // A copy: placing a widget must not change the list being walked.
    const OvlWidgetList children = *main->Widgets();
    // The result is ignored on purpose of the loop: a child that cannot be placed is missing from
    // the Qt toolbar but stays in the document, and the rest still follow.
    for (const boost::shared_ptr<OvlWidgetModel>& child : children)
        addOVLWidget(child);
    main->SetAllowsDuplicateWidgets(false);
    m_toolbarModel = main;

    struct Contextual {
        const CAtlString* id;
        TOOL tool;
    };
    const Contextual contextual[] = {
        {&ToolbarConstants::ID_PENS_TOOLBAR, TOOL(1)},          {&ToolbarConstants::ID_FANCYPENS_TOOLBAR, TOOL(4)},
        {&ToolbarConstants::ID_CALLIGRAPHIC_TOOLBAR, TOOL(2)},  {&ToolbarConstants::ID_ERASER_TOOLBAR, TOOL(11)},
        {&ToolbarConstants::ID_LINE_TOOLBAR, TOOL(6)},          {&ToolbarConstants::ID_SHAPE_TOOLBAR, TOOL(8)},
        {&ToolbarConstants::ID_MATHTOOLS_TOOLBAR, TOOL(16)},    {&ToolbarConstants::ID_TEXT_TOOLBAR, TOOL(5)},
        {&ToolbarConstants::ID_REGULAR_POLYGON_TOOLBAR, TOOL(9)}};
    OvlWidgetView* parentView = contextualHost();
    for (const Contextual& entry : contextual) {
        const boost::shared_ptr<OvlScrollingToolbarView> view =
            CreateScrollingToolbarFromDocument(document, *entry.id, controller, parentView);
        // Stored before the check, so a missing toolbar replaces the view of an earlier build with
        // an empty entry. The main toolbar is already laid out when this returns false.
        m_contextualToolbars.SetAt(entry.tool, view);
        if (!view)
            return false;
    }
    return true;
}

bool MainToolBar::addOVLWidget(const boost::shared_ptr<OvlWidgetModel>& widget)
{
    return insertOVLWidget(nullptr, widget);
}

bool MainToolBar::insertOVLWidget(QAction* before, const boost::shared_ptr<OvlWidgetModel>& widget)
{
    if (!widget)
        return false;
    const QVariant data = xmlVariant(*widget);

    if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget)) {
        const float width = widget->GetWidth();
        QAction* action = nullptr;
        // The width selects the kind of separator: 0.95 takes this branch, while exactly 1.0 falls
        // through to the plain ones.
        if (width > 0.9f && width < 1.0f)
            action = insertSeparator(before, true);
        else if (before)
            action = insertSeparator(before, false);
        else
            action = addSeparator();
        if (!action)
            return false;
        action->setData(data);
        if (m_toolbarModel) {
            // The toolbar model gets a separator of its own with defaults.
            insertIntoModel(before, boost::shared_ptr<OvlWidgetModel>(new OvlSeparatorModel()));
        }
        m_modelToAction.SetAt(widget.get(), action);
        m_actionToModel.SetAt(action, widget.get());
        return true;
    }

    QObject* object = toolbarObject(widget->GetId());
    if (!object)
        return false;
    QAction* action = nullptr;
    if (auto* qaction = qobject_cast<QAction*>(object)) {
        action = qaction;
        if (auto* dragable = qobject_cast<DragableWidgetAction*>(action)) {
            dragable->setDragable(m_customizable);
            dragable->setData(data);
        } else {
            action->setData(data);
        }
        // The height counts only for an action added at the end; in front of another action the
        // last argument is false whatever the height.
        if (before)
            insertAction(before, action, false);
        else
            addAction(action, widget->GetHeight() >= float(BIG_BUTTON_HEIGHT));
        if (auto* button = qobject_cast<DragableToolButton*>(widgetForAction(action, true))) {
            // The window's look of its tool buttons.
            button->setIconSize(iconSize());
            button->setToolButtonStyle(toolButtonStyle());
            // The buttons live in the columns, out of reach of childEvent.
            wireButton(button, true);
        }
    } else if (auto* qwidget = qobject_cast<QWidget*>(object)) {
        if (auto* button = qobject_cast<DragableToolButton*>(qwidget))
            button->setDragable(m_customizable);
        action = before ? insertWidget(before, qwidget) : addWidget(qwidget);
        if (!action)
            return false;
        action->setData(data);
    } else {
        return false;
    }

    // Reached only once the widget is on the Qt toolbar, so a failed placement leaves the model
    // unchanged.
    if (m_toolbarModel)
        insertIntoModel(before, widget);

    // The two maps stay each other's reverse: the action's earlier model
    // no longer shows through it.
    OvlWidgetModel* earlier = nullptr;
    QAction* earlierAction = nullptr;
    // If action A was placed for model M1 and is now placed for M2, M1's entry is removed and A
    // and M2 point at each other. The last test spares M1's entry when it already leads to another
    // action. The earlier pointer serves only as a key and is not dereferenced, so its model may
    // be gone.
    if (m_actionToModel.Lookup(action, earlier) && earlier != widget.get() &&
        m_modelToAction.Lookup(earlier, earlierAction) && earlierAction == action)
        m_modelToAction.RemoveKey(earlier);
    m_modelToAction.SetAt(widget.get(), action);
    m_actionToModel.SetAt(action, widget.get());

    // The first button placed while a drag hovers, with none being moved yet, becomes the moving
    // button and can be dragged even when the toolbar is not customizable.
    if (m_dragHover && !m_movingButton) {
        if (auto* button = qobject_cast<DragableToolButton*>(widgetForAction(action, true))) {
            m_movingButton = button;
            button->setDragable(true);
        }
    }
    shrinkToLayout();
    return true;
}

void MainToolBar::insertIntoModel(QAction* before, const boost::shared_ptr<OvlWidgetModel>& widget)
{
    // Callers check m_toolbarModel first. A null action, or one whose model is not in the list,
    // leads to the append at the end; with children A, B, C and the action of B, the index is 1.
    OvlWidgetModel* beforeModel = modelForAction(before);
    const OvlWidgetList& children = *m_toolbarModel->Widgets();
    for (size_t i = 0; beforeModel && i < children.size(); ++i)
        if (children[i].get() == beforeModel) {
            // The list being walked is the model's own, so the loop must end as soon as it is
            // changed.
            m_toolbarModel->InsertWidget(uint32_t(i), widget);
            return;
        }
    m_toolbarModel->AddWidget(widget);
}

bool MainToolBar::removeOVLWidget(OvlWidgetModel* widget)
{
    QAction* action = actionForModel(widget);
    if (!action)
        return false;
    removeAction(action);
    shrinkToLayout();
    if (m_toolbarModel) {
        OvlWidgetList& children = *m_toolbarModel->Widgets();
        for (auto it = children.begin(); it != children.end(); ++it)
            if (it->get() == widget) {
                // This may release the last reference to the widget; from here on the pointer is
                // used only as a map key.
                children.erase(it);
                break;
            }
    }
    m_actionToModel.RemoveKey(action);
    m_modelToAction.RemoveKey(widget);
    return true;
}

QAction* MainToolBar::actionForModel(OvlWidgetModel* widget) const
{
    QAction* action = nullptr;
    return widget && m_modelToAction.Lookup(widget, action) ? action : nullptr;
}

OvlWidgetModel* MainToolBar::modelForAction(QAction* action) const
{
    OvlWidgetModel* widget = nullptr;
    return action && m_actionToModel.Lookup(action, widget) ? widget : nullptr;
}

void MainToolBar::shrinkToLayout()
{
    // QWidget::resize raises a size that is too small to the widget's minimum, so asking for next
    // to nothing yields the smallest size allowed.
    resize(1, 0);
    resize(-1, 0);
}

void MainToolBar::setCustomizable(bool on)
{
    // Kept as well as applied, because insertOVLWidget reads it for widgets placed later. The loop
    // reaches only placed actions of the draggable type.
    m_customizable = on;
    for (POSITION pos = m_actionToModel.GetStartPosition(); pos;) {
        const auto* pair = m_actionToModel.GetNext(pos);
        if (auto* action = qobject_cast<DragableWidgetAction*>(pair->m_key))
            action->setDragable(on);
    }
}

void MainToolBar::OnCurrentToolChange(TOOL tool, int pointer)
{
    // The controller is null until the constructor has made it and again once the destructor has
    // dropped it; calls that arrive then are ignored, here and in the handlers below.
    if (m_controller)
        m_controller->OnCurrentToolChange(tool, POINTER_ID(pointer));
}

void MainToolBar::mainWindowGeometryChange()
{
    if (m_controller)
        m_controller->mainWindowGeometryChange();
}

void MainToolBar::mainWindowActivationChange()
{
    if (m_controller)
        m_controller->mainWindowActivationChange();
}

void MainToolBar::whiteboardViewGeometryChange()
{
    if (m_controller)
        m_controller->whiteboardViewGeometryChange();
}

void MainToolBar::showEvent(QShowEvent* event)
{
    DadaruToolbar::showEvent(event);
    // The base class handles the event first, so the controller hears of the change after the
    // toolbar has dealt with it; hideEvent keeps the same order.
    if (m_controller)
        m_controller->toolbarVisibilityChanged();
}

void MainToolBar::hideEvent(QHideEvent* event)
{
    DadaruToolbar::hideEvent(event);
    if (m_controller)
        m_controller->toolbarVisibilityChanged();
}

void MainToolBar::moveEvent(QMoveEvent* event)
{
    DadaruToolbar::moveEvent(event);
    // Emitted after the base class has handled the move, so that listeners run last.
    emit toolbarMoved();
}

void MainToolBar::paintEvent(QPaintEvent* event)
{
    DadaruToolbar::paintEvent(event);
}
