// The main toolbar of the main window, built from its markup document and
// kept in the user's toolbar file, with the contextual toolbar of the
// current drawing tool and the rearranging of its buttons by dragging.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "DadaruToolbar.h"
#include "ToolTypes.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

#include <QPointer>

#include <functional>
#include <memory>

class CDrawingTool;
class DragableToolButton;
class IMainToolBarWindow;
class MainToolBarController;
class OvlButtonModel;
class OvlController;
class OvlDocumentModel;
class OvlPanelModel;
class OvlQtWidget;
class OvlScrollingToolbarModel;
class OvlScrollingToolbarView;
class OvlToggleButtonModel;
class OvlToolbarModel;
class OvlWidgetModel;
class OvlWidgetView;
class QDropEvent;
class QMimeData;

class MainToolBar : public DadaruToolbar
{
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent);
    ~MainToolBar() override;

    // Writes the user's current layout to the toolbar document file.
    bool saveToDefaultFile();
    // Writes the toolbar document; false without one or when writing fails.
    bool saveToFile(const CAtlString& path);
    // Lays the toolbars out from a toolbar document file; false when the
    // file cannot be read or lacks the main or a contextual toolbar. A
    // file of an older release gives way to the default document.
    bool initFromFile(const CAtlString& path);
    bool initFromDefaultFile();
    // Loads the user's layout; without a usable one, the default layout.
    void initFromDefaultFileOrDefaultModel();
    // Lays the toolbars out from the generated default document; nothing is
    // saved.
    void resetToDefaultModel();
    // Fills the Qt toolbar from the document's main toolbar and builds the
    // contextual toolbars; false when one of them is missing.
    bool CreateToolbarsFromDocument(const boost::shared_ptr<OvlDocumentModel>& document,
                                    const boost::shared_ptr<OvlController>& controller);
    // The user's toolbar file, "Toolbar.ovl" beside the settings file.
    static CAtlString toolbarFilePath();
    // The document the toolbar was laid out from; none before a load.
    boost::shared_ptr<OvlDocumentModel> toolbarDocument() const { return m_document; }
    // The document's main toolbar; none while the Qt toolbar is rebuilt.
    boost::shared_ptr<OvlToolbarModel> toolbarModel() const { return m_toolbarModel; }

    // The window's actions by button identifier; the toolbar keeps a copy
    // and labels each action with the XML of its button.
    void setToolbarObjectMap(CAtlMap<CAtlString, QObject*>& map);
    CAtlMap<CAtlString, QObject*>& toolbarObjectMap() { return m_objects; }
    QObject* toolbarObject(const CAtlString& id) const;
    void setCustomizable(bool on);
    bool isCustomizable() const { return m_customizable; }

    // Puts a widget on the Qt toolbar, at the end or in front of before,
    // and into the toolbar model; false when nothing was placed.
    bool addOVLWidget(const boost::shared_ptr<OvlWidgetModel>& widget);
    bool insertOVLWidget(QAction* before, const boost::shared_ptr<OvlWidgetModel>& widget);
    // Takes a placed widget off the Qt toolbar and out of the toolbar model.
    bool removeOVLWidget(OvlWidgetModel* widget);
    // The toolbar action showing a placed widget model and back; null for
    // none.
    QAction* actionForModel(OvlWidgetModel* widget) const;
    OvlWidgetModel* modelForAction(QAction* action) const;

    // The whiteboard view reports the current tool.
    void OnCurrentToolChange(TOOL tool, int pointer);
    boost::shared_ptr<MainToolBarController> controller() const { return m_controller; }
    // What the toolbar needs of the main window; the toolbar's parent when
    // it is the main window, unless a test gives another.
    IMainToolBarWindow* hostWindow() const { return m_window.get(); }
    void setHostWindow(const std::shared_ptr<IMainToolBarWindow>& window) { m_window = window; }

    // --- Contextual toolbars (MainToolBarContextual.cpp) -------------------
    // The hidden window that shows one contextual toolbar at a time.
    OvlQtWidget* contextualHost() const { return m_hostGuard ? m_contextualHost : nullptr; }
    // Builds one contextual toolbar view; none when the document lacks it.
    boost::shared_ptr<OvlScrollingToolbarView> CreateScrollingToolbarFromDocument(
        const boost::shared_ptr<OvlDocumentModel>& document, const CAtlString& toolbarId,
        const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parentView);
    // The tool's toolbar; the highlighter's is the pens' and the curve's the
    // lines'. A tool without one leaves an empty entry behind.
    boost::shared_ptr<OvlScrollingToolbarView> getContextualToolbarForTool(TOOL tool);
    boost::shared_ptr<OvlScrollingToolbarView> getContextualToolbarForToolId(const CAtlString& id);
    static CAtlString convertToolToId(TOOL tool);
    static TOOL convertIdToTool(const CAtlString& id);
    // The main-toolbar button of the tool, or null.
    QObject* widgetForTool(TOOL tool);
    // Shows the toolbar at that place, unless it is already the current one.
    void showContextualToolbar(const boost::shared_ptr<OvlScrollingToolbarView>& toolbar, int x, int y, int width,
                               int height);
    // Places and shows the tool's toolbar.
    void showContextualToolbar(TOOL tool);
    // Shows the current toolbar again when it is hidden.
    void showContextualToolbar();
    void hideContextualToolbar();
    void repositionContextualToolbar(int x, int y, int width, int height);
    void raiseContextualToolbar();
    void lowerContextualToolbar();
    bool isContextualToolbarShowing() const;
    boost::shared_ptr<OvlScrollingToolbarView> getCurrentContextualToolbar() const { return m_currentContextual; }
    // A touch on the whiteboard at (x, y) of the view: 1 when it lies on the
    // shown contextual toolbar; elsewhere that toolbar hides when it hides
    // automatically, and the answer is 0.
    int OnWhiteboardActivated(int x, int y);

    // --- The generated default documents (MainToolBarDefaults.cpp) ---------
    // They build models only, and a new tree on every call.
    static boost::shared_ptr<OvlDocumentModel> GenerateDefaultToolbarDocument();
    static boost::shared_ptr<OvlToolbarModel> GenerateDefaultMainToolbar();
    // Every button the user may drag onto the main toolbar.
    static boost::shared_ptr<OvlToolbarModel> GenerateFullToolbarButtonList();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultPensToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultFancyPensToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultCalligraphicPensToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultEraserToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultLineToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultShapeToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultTextToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultMathToolbar();
    static boost::shared_ptr<OvlScrollingToolbarModel> GenerateDefaultRegularPolygonToolbar();

    // A main-toolbar button: label, id, command, image id, image size.
    static boost::shared_ptr<OvlButtonModel> GenerateDefaultButton(const CAtlString& label, const CAtlString& id,
                                                                  const CAtlString& command,
                                                                  const CAtlString& imageId, float imageWidth,
                                                                  float imageHeight);
    static boost::shared_ptr<OvlToggleButtonModel> GenerateDefaultToggleButton(
        const CAtlString& label, const CAtlString& id, const CAtlString& command, const CAtlString& imageId,
        float imageWidth, float imageHeight);
    static void InitDefaultButton(const boost::shared_ptr<OvlButtonModel>& button, const CAtlString& label,
                                  const CAtlString& id, const CAtlString& command, const CAtlString& imageId,
                                  float imageWidth, float imageHeight);
    // A contextual button showing a preview of the tool; id first here.
    static boost::shared_ptr<OvlToggleButtonModel> GenerateDefaultButton(const CAtlString& id,
                                                                        const CAtlString& label,
                                                                        const boost::shared_ptr<CDrawingTool>& tool,
                                                                        TOOL kind, float buttonWidth);
    static boost::shared_ptr<OvlToggleButtonModel> GenerateDefaultImageButton(const CAtlString& id,
                                                                             const CAtlString& label,
                                                                             const CAtlString& imageId);
    static boost::shared_ptr<OvlButtonModel> GenerateDefaultNoToggleImageButton(const CAtlString& id,
                                                                               const CAtlString& label,
                                                                               const CAtlString& imageId);

    // Refills the id and command lists of the contextual toolbar with that
    // id from the panel's widgets; other ids and a panel without widget list
    // leave every list as it was.
    void InitializeIdAndCommandArrays(const CAtlString& toolbarId, const boost::shared_ptr<OvlPanelModel>& panel);
    // The button ids and commands of a contextual toolbar, entry k for its
    // k-th button; none for an id that names no contextual toolbar.
    const CAtlArray<CAtlString>* contextualIds(const CAtlString& toolbarId) const;
    const CAtlArray<CAtlString>* contextualCommands(const CAtlString& toolbarId) const;

    // --- Rearranging by dragging (MainToolBarDragDrop.cpp) -----------------
    // Turns the drag's widget into a model and schedules its insertion at
    // the drag position.
    void insertDropObject(QDropEvent* event);
    // Brings the toolbar model's order, button heights and separator widths
    // in step with the Qt layout.
    void updateToolbarModel();
    // The button being dragged, or null.
    QObject* movingButton() const { return m_movingButton.data(); }
    bool isDragHovering() const { return m_dragHover; }
    // Runs a drag of a toolbar button; tests replace the nested drag loop.
    typedef std::function<void(MainToolBar&, QMimeData*)> DragRunner;
    static void setDragRunnerForTesting(const DragRunner& runner);
    // Synthesised drops have no source; tests name the one they stand for.
    static void setDropSourceForTesting(QObject* source);

signals:
    // The toolbar was moved.
    void toolbarMoved();

public slots:
    void slotButtonRemoved(QAction* action) override;
    void slotStartButtonMove(QWidget* button) override;
    void insertWidgetTimeout();
    void mainWindowGeometryChange();
    void mainWindowActivationChange();
    void whiteboardViewGeometryChange();

protected:
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Puts a widget into the toolbar model in front of before's model, or
    // at the end when before shows none.
    void insertIntoModel(QAction* before, const boost::shared_ptr<OvlWidgetModel>& widget);
    // One pair per contextual toolbar kind, in the order of the toolbar ids
    // in MainToolBarDefaults.cpp.
    struct IdsAndCommands {
        CAtlArray<CAtlString> ids;
        CAtlArray<CAtlString> commands;
    };
    static const int CONTEXTUAL_KINDS = 10;
    // The index of the pair of a toolbar id, -1 for others.
    static int contextualIndex(const CAtlString& toolbarId);
    // The smallest size the layout allows.
    void shrinkToLayout();
    // Connects a button of the toolbar to the toolbar and, for a tool with
    // a contextual toolbar, to the controller; once each.
    void wireButton(DragableToolButton* button, bool connecting);
    // The move rules of a dragged button of this toolbar.
    void moveBigButton(const QPoint& position);
    void moveSmallButton(const QPoint& position);
    // Moves a column or a new one in front of before and records it.
    void placeColumnBefore(ButtonColumn* column, QAction* before);
    void setModelHeight(QAction* action, float height);
    // The XML text that a drag carries, or empty.
    static QString dragText(const QDropEvent* event);

    IdsAndCommands m_contextualLists[CONTEXTUAL_KINDS];

    boost::shared_ptr<OvlDocumentModel> m_document;
    boost::shared_ptr<OvlToolbarModel> m_toolbarModel;
    boost::shared_ptr<OvlToolbarModel> m_fullButtonList;
    COrvelFilePath m_filePath;
    boost::shared_ptr<OvlScrollingToolbarView> m_currentContextual;
    // The host belongs to the parent widget, which may delete it first.
    OvlQtWidget* m_contextualHost = nullptr;
    QPointer<QObject> m_hostGuard;
    boost::shared_ptr<MainToolBarController> m_controller;
    CAtlMap<CAtlString, QObject*> m_objects;
    CAtlMap<OvlWidgetModel*, QAction*> m_modelToAction;
    CAtlMap<QAction*, OvlWidgetModel*> m_actionToModel;
    CAtlMap<TOOL, boost::shared_ptr<OvlScrollingToolbarView>> m_contextualToolbars;
    bool m_customizable = false;
    bool m_dragHover = false;
    QAction* m_pendingBefore = nullptr;
    boost::shared_ptr<OvlWidgetModel> m_pendingModel;
    QPointer<QObject> m_movingButton;
    std::shared_ptr<IMainToolBarWindow> m_window;
};
