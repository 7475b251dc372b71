// The gallery's folder tree on the gallery tab: My Content, the collections,
// team content, the online portals, web sites, search results and their
// folders, with the expansion kept across rebuilds, the back-button history,
// a context menu and a drop-down button on the current row. It also does
// for the content pane what the pane hands over: selecting a folder, the
// clipboard and drag data of gallery objects, deletion, export, adding to
// My Content and adding files to a folder.
#pragma once

#include "GalleryNavigationHistory.h"
#include "GalleryObserver.h"
#include "GalleryShortcutMenu.h"
#include "OVGalleryItemModel.h"
#include "OVToolButton.h"
#include "orvelfileutils.h"

#include <QItemDelegate>
#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QSize>
#include <QToolButton>
#include <QTreeView>

class CGalleryActivity;
class CGalleryCachedObject;
class CGalleryObject;
class GalleryNotificationObserver;
class QMenu;
class QMimeData;
class QStandardItemModel;
class QTimer;

// Writes an edited title into the gallery: an empty title becomes
// "Untitled", in the current gallery language only.
class TreeViewItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit TreeViewItemDelegate(QObject* parent) : QItemDelegate(parent) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

class OVGalleryTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit OVGalleryTreeView(QWidget* parent = nullptr);
    ~OVGalleryTreeView() override;

    // The gallery drag data's mark.
    static const char* const GalleryItemFormat;

    void rebuildTree();
    // The object of the current row; null without one.
    CGalleryObject* getCurrentObject() const;
    // The first row, anywhere in the tree, that shows the object.
    QModelIndex findObject(CGalleryObject* object) const;
    // Fills the children of the node at row under parent (the top level for
    // a null object).
    static void createGalleryTreeModel(QAbstractItemModel* model, int row, const QModelIndex& parent,
                                       CGalleryObject* pObject);
    void setModel(QAbstractItemModel* model) override;
    CGalleryShortcutMenu getShortcutMenu() const;

    // While set, changes of the current row are neither recorded in the
    // history nor reported to the back button.
    void setHistorySuppressed(bool suppressed) { m_suppressHistory = suppressed; }
    bool historySuppressed() const { return m_suppressHistory; }
    const CGalleryNavigationHistory& history() const { return m_history; }
    QMenu* contextMenu() const { return m_menu; }
    // The ten commands in menu order.
    const QList<QAction*>& commandActions() const { return m_actions; }
    QToolButton* toolButtonFor(const QModelIndex& index) const { return m_toolButtons.value(index); }
    QSize buttonSize() const { return m_buttonSize; }

    // The gallery is about to delete the objects: their rows and history
    // entries stop pointing at them.
    void forgetObjects(const GalleryObjectArray& objects);

signals:
    void modelRebuilt();
    void updatePropertiesDlg(CGalleryObject* pObject, bool bAutoDisable, bool bCanShowDlg);
    void showPropertiesDlg(CGalleryObject* pObject, bool bAutoDisable);
    void enableBackButton(bool bEnable);
    void getAllObjects(GalleryObjectArray& objects, bool bFilesOnly);
    void notifyCreateNewTheme();

public slots:
    void selectCurrentFolder(CGalleryObject* pObject);
    void backButtonClicked();
    void exportObjectsAsCollectionFile(GalleryObjectArray& objects);
    void addObjectsToMyContent(GalleryObjectArray& objects);
    void addFilesToActivity(CGalleryActivity* pActivity);
    void deleteObjects(GalleryObjectArray& objects);
    void renameFolder();
    void copyObjectsToClipboard(GalleryObjectArray& objects, bool bCopyToTemp);
    void fillMimeDataFromGalleryObjects(QMimeData* mdata, GalleryObjectArray& objects, bool bCopyToTemp);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected slots:
    void updateGeometries() override;

private slots:
    void expandItem();
    void showProperties();
    void createNewFolder();
    void deleteFolder();
    void exportAsCollectionFile();
    void pasteContent();
    void copyContent();
    void addToMyContent();
    void addToMyContentDotDotDot();
    void updateContextMenu();
    void SlotCreateNewTheme();

private:
    void initContextMenu(const QModelIndex& index);
    void createMenu();
    QToolButton* createToolButton(const QModelIndex& index);
    void saveState(QStandardItemModel* model, QList<CGalleryCachedObject>& state);
    void convertFilesAndAddToGallery(COrvelFilePathArray& files, CGalleryActivity* pActivity);
    void showFailedAddFilesDialog(COrvelFilePathArray& failed);

    QPersistentModelIndex m_pendingExpand;
    QTimer* m_expandTimer;
    QAction* m_newFolderAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_addToMyContentAction = nullptr;
    QAction* m_addToMyContentDotsAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    QAction* m_createNewThemeAction = nullptr;
    CGalleryNavigationHistory m_history;
    bool m_suppressHistory = false;
    QSize m_buttonSize;
    QList<QAction*> m_actions;
    QMap<QPersistentModelIndex, QToolButton*> m_toolButtons;
    QMenu* m_menu = nullptr;
    // Deletions reach the tree on whatever thread made them, just before
    // the objects are freed.
    GalleryNotificationObserver* m_observer;
};
