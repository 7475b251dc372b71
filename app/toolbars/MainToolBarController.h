// The controller of the main toolbar's contextual toolbars: it answers
// their buttons (tool variants, measurement tools, close), resolves their
// images and texts, follows tool changes with check marks, previews and
// the toolbar of the new tool, and keeps that toolbar placed while the
// windows move.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "OvlController.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <QObject>

class CMainWindow;
class MainToolBar;
class OvlScrollingToolbarView;
class QWidget;

class MainToolBarController : public QObject, public OvlController
{
    Q_OBJECT
public:
    // The contextual toolbar of the current tool and where it goes, in
    // global screen pixels; the toolbar is not kept alive by the record.
    struct CurrentContextualToolbarInfo {
        boost::weak_ptr<OvlScrollingToolbarView> toolbar;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        ~CurrentContextualToolbarInfo();
        void clear();
    };

    // Held by the toolbar's shared pointer only: parent is the main window
    // it serves, not its Qt owner.
    MainToolBarController(MainToolBar* toolbar, QWidget* parent);
    ~MainToolBarController() override;

    void OnTrigger(OvlWidgetView* source, const boost::shared_ptr<OvlTrigger>& trigger,
                   const boost::shared_ptr<OvlEvent>& event) override;
    CAtlString GetStringForAlias(const CAtlString& alias) override;
    boost::shared_ptr<SDImage> GetImageResource(const CAtlString& imageId) override;

    void OnCurrentToolChange(TOOL tool, POINTER_ID pointer);
    static bool toolHasContextualToolbar(TOOL tool);
    void enableAppropriateToolButton(TOOL tool);
    void updateToolButtonMenu(TOOL tool, POINTER_ID pointer);
    void BeginIgnoreToolChanges();
    // True when the count is back at 0.
    bool EndIgnoreToolChanges();

    // --- Contextual toolbar placement and showing ------------------------
    void determineContextualToolbarPositionAndSize(const boost::shared_ptr<OvlScrollingToolbarView>& toolbar,
                                                   const QWidget* anchor, int& x, int& y, int& width,
                                                   int& height);
    void ShowCurrentContextualToolbar();
    void HideCurrentContextualToolbar();
    void updateContextualToolbarPreviewImages(TOOL tool, POINTER_ID pointer);
    const CurrentContextualToolbarInfo& currentContextualToolbarInfo() const { return m_current; }
    // The image table's file name of an image id; empty for none.
    CAtlString imageFileName(const CAtlString& imageId) const;
    int imageTableSize() const { return int(m_images.GetCount()); }

public slots:
    // Tool buttons with a contextual toolbar are connected here; the
    // toolbar follows through the tool change instead.
    void slotToolButtonClicked(bool checked);
    void slotToolbarMoved();
    void updateContextualToolbarLocation();
    void toolbarVisibilityChanged();
    void mainWindowGeometryChange();
    void whiteboardViewGeometryChange();
    void mainWindowActivationChange();

private:
    void initializeResourceMap();
    // The number of menu tools of a kind.
    static int menuToolCount(TOOL kind);

    MainToolBar* m_pMainToolBar;
    CMainWindow* m_pMainWindow;
    CAtlMap<CAtlString, CAtlString> m_images;
    bool m_reshowPending = false;
    bool m_firstCreativePenChange = true;
    int m_ignoreCount = 0;
    CurrentContextualToolbarInfo m_current;
};
