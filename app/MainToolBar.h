// The main toolbar of the main window, built from its markup document and
// kept in the user's toolbar file.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "DadaruToolbar.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>

#include <QPointer>

class CDrawingTool;
class OvlButtonModel;
class OvlDocumentModel;
class OvlPanelModel;
class OvlScrollingToolbarModel;
class OvlToggleButtonModel;
class OvlToolbarModel;

class MainToolBar : public DadaruToolbar
{
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent);

    // Writes the user's current layout to the toolbar document file.
    bool saveToDefaultFile();
    // Writes the toolbar document; false without one or when writing fails.
    bool saveToFile(const CAtlString& path);
    // Lays the toolbar out from a toolbar document file; false when the
    // file cannot be read or lacks the main or a contextual toolbar. A
    // file of an older release gives way to the default document.
    bool initFromFile(const CAtlString& path);
    bool initFromDefaultFile();
    // Lays the toolbar out from the generated default document.
    void resetToDefaultModel();
    // The user's toolbar file, "Toolbar.ovl" beside the settings file.
    static CAtlString toolbarFilePath();
    // The document the toolbar was laid out from; none before a load.
    boost::shared_ptr<OvlDocumentModel> toolbarDocument() const { return m_document; }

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
    void setCustomizable(bool on);
    bool isCustomizable() const { return m_customizable; }
    // The window or the view changed geometry: a shown contextual toolbar
    // follows once it exists.
    void mainWindowGeometryChange() {}
    void whiteboardViewGeometryChange() {}
    // The window was activated or deactivated.
    void mainWindowActivationChange() {}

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

signals:
    // The toolbar was moved to another area of the window.
    void toolbarMoved();

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    // One pair per contextual toolbar kind, in the order of the toolbar ids
    // in MainToolBarDefaults.cpp.
    struct IdsAndCommands {
        CAtlArray<CAtlString> ids;
        CAtlArray<CAtlString> commands;
    };
    static const int CONTEXTUAL_KINDS = 10;
    // The index of the pair of a toolbar id, -1 for others.
    static int contextualIndex(const CAtlString& toolbarId);

    // Shows the buttons of a main toolbar model through the window's
    // actions, in the model's order.
    void applyLayout(const boost::shared_ptr<OvlToolbarModel>& model);

    IdsAndCommands m_contextualLists[CONTEXTUAL_KINDS];

    QPointer<QWidget> m_pContextualToolBar;
    // The document the toolbar was laid out from; none before a load.
    boost::shared_ptr<OvlDocumentModel> m_document;
    CAtlMap<CAtlString, QObject*> m_objects;
    bool m_customizable = false;
};
