// The gallery tab's options menu: adding the current page, the current file
// or other files to My Content, the administrator's content locations, new
// repositories, the content creators' tools and the update programs of
// shared content collections, from the gallery extensions in the
// preferences. Built once by the side dock, whose child it is.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "FoliosetAppTypes.h"
#include "WinTypes.h"

#include <QList>
#include <QMenu>
#include <QString>

#include <cstdint>

class CGalleryObject;
class OVGalleryTreeView;
class QAction;

class OVGalleryOptionsMenu : public QMenu
{
    Q_OBJECT
public:
    // The tree gives the target folder of the add commands; the side dock
    // is the parent of the menu and of the dialogs it opens.
    OVGalleryOptionsMenu(OVGalleryTreeView* tree, QWidget* sideDock);
    ~OVGalleryOptionsMenu() override;

    // The document whose page or file the add commands take.
    void setCurrentDocument(IFoliosetDocumentPtr document) { m_document = document; }

    // A new menu without parent with one action per usable extension of the
    // type, titled from its metadata; null when none qualifies.
    QMenu* GetExtensionMenu(CAtlString type, bool requireWritableManifest, bool onlyEnabled);
    // Starts the update program of the shared content collection at that
    // index, detached. E_FAIL when there is none or it cannot start.
    HRESULT launchGallerySetup(unsigned index);
    // The tree's current folder, else My Content.
    CGalleryObject* currentActivity() const;

    QAction* addCurrentPageAction() const { return m_addCurrentPage; }
    QAction* addCurrentFileAction() const { return m_addCurrentFile; }
    QAction* addOtherFilesAction() const { return m_addOtherFiles; }
    // Null unless made.
    QAction* updatesPlaceholderAction() const { return m_updatesPlaceholder; }
    QAction* administrationAction() const { return m_administration; }
    QAction* addRepositoryAction() const { return m_addRepository; }
    const CAtlMap<QAction*, uint32_t>& updateActions() const { return m_updateActions; }

signals:
    void showWaitDisplay(QString title, QString subtitle);

public slots:
    void slotAddCurrentPage();
    void slotAddCurrentFolioset();
    void slotAddFiles();
    void slotAddRepositories();
    void slotAdminContentLocations();
    void slotCheckForUpdates();

private:
    void createGalleryOptionsMenu();
    QAction* addSubmenuAction(const QString& text, QMenu* submenu);
    bool addFileToTarget(const COrvelFilePath& file);
    QWidget* sideDock() const;

    OVGalleryTreeView* m_tree;
    IFoliosetDocumentPtr m_document;
    CAtlMap<QAction*, uint32_t> m_updateActions;
    QAction* m_addCurrentPage = nullptr;
    QAction* m_addCurrentFile = nullptr;
    QAction* m_addOtherFiles = nullptr;
    QAction* m_updatesPlaceholder = nullptr;
    QAction* m_administration = nullptr;
    QAction* m_addRepository = nullptr;
    // The extension submenus have no parent; they go with this menu.
    QList<QMenu*> m_submenus;
};
