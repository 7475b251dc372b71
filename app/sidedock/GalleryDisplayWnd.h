// The gallery tab's content pane: shows the node chosen in the folder tree
// through one gallery display at a time (a folder's tiles, search results,
// a wait or nothing-found page), passes paint, scroll, mouse, key, focus and
// drag events to it, serves it as its host, and owns the item commands of
// the content area: the context menu, shortcuts, renaming in place,
// dragging items out and dropping data into the shown folder.
#pragma once

#include "IGalleryDisplayWnd.h"
#include "GalleryShortcutMenu.h"
#include "OVGalleryItemModel.h"
#include "orvelfileutils.h"

#include <QAbstractScrollArea>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>

#include <memory>

class CGalleryActivity;
class CGalleryActivityCollection;
class CGalleryDisplay;
class CGalleryFileCollection;
class CGalleryStringCollection;
class GalleryNotificationObserver;
class QAction;
class QLineEdit;
class QMenu;
class QMimeData;
class QTimer;

class GalleryDisplayWnd : public QAbstractScrollArea, public IGalleryDisplayWnd
{
    Q_OBJECT
public:
    explicit GalleryDisplayWnd(QWidget* parent = nullptr);
    ~GalleryDisplayWnd() override;

    void setFocus(Qt::FocusReason reason);
    // Selects the objects once the display has laid them out (at the next
    // paint). E_FAIL, storing nothing, for none or without a display.
    HRESULT selectObjects(GalleryObjectArray& objects);
    void OnItemPropertiesChanged(CGalleryObject* object);

    CGalleryDisplay* display() const { return m_display; }
    CGalleryObject* currentNode() const { return m_currentNode; }
    // The file last told to have new properties, redrawn at the next paint.
    CGalleryObject* changedObject() const { return m_changedObject; }
    eGalleryShortcutMenuContext menuContext() const { return m_menuContext; }
    const GalleryObjectArray& pendingSelection() const { return m_pendingSelection; }
    // The fifteen commands in the order of the menu's table; empty until
    // createMenu has run.
    QList<QAction*> commandActions() const;
    // The shortcut menu of the objects (the display's selection, else the
    // current node, for null).
    CGalleryShortcutMenu shortcutMenu(CGalleryObject* object = nullptr) const;
    // The context menu as it would be shown now, built but not run; the
    // caller owns it.
    QMenu* buildContextMenu();

    // Host of the display.
    void Invalidate(RectF area) override;
    void NotifyChangeFolder(CGalleryObject* folder) override;
    HRESULT AddListItemToFoliosetDocument(CGalleryFile* item) override;
    void DisplayContextMenu(const PointF& at, CGalleryObject* object) override;
    void NotifySelectionChange(CGalleryObject* object) override;
    void SetGalleryCursor(unsigned int kind) override;
    void SearchFromSuggestion(const CAtlString& text) override;
    void OpenFile(const CAtlString&, const CAtlString&) override {}
    void OpenControlPanel(const CAtlString&) override {}
    bool HaveControlPanelInfo() override { return false; }
    void ShowRenameDialog(CGalleryObject* object, const RectF& area) override;
    void NotifyChangeLayout() override;

signals:
    void notifyChangeFolder(CGalleryObject*);
    void commitLineEditData(QLineEdit* e);
    void closeLineEditor(QLineEdit* e);
    void insertMimeDataFromClipBoardRequest();
    void selectionChanged(CGalleryObject*);
    void notifyAddObjectsToMyContent(GalleryObjectArray&);
    void notifyAddFilesToActivity(CGalleryActivity* pActivity);
    void addSearchItem(CAtlString);
    void updatePropertiesDlg(CGalleryObject* pObject, bool bAutoDisable, bool bCanShowDlg);
    void showPropertiesDlg(CGalleryObject* pObject, bool bAutoDisable);
    void exportObjectsAsCollectionFile(GalleryObjectArray& objects);
    void deleteObjects(GalleryObjectArray& objects);
    void renameFolder();
    void fillMimeDataFromGalleryObjects(QMimeData* mdata, GalleryObjectArray& objects, bool bCopyToTemp);
    void copyObjectsToClipboard(GalleryObjectArray& objects, bool bCopyToTemp);
    void insertFoliosetFiles(QStringList files);
    // By reference: the gallery's arrays are not copied.
    void setDisplayWndDragObjects(const GalleryObjectArray& objects);
    void notifyUseToCreateNewTheme(COrvelFilePath csThemeFile);
    void notifyEditTheme(CGalleryObject* pObject);
    void notifyUseTheme(COrvelFilePath csThemeFile);
    void showWebBrowser(QString csUrl);
    void showGalleryDisplay();

public slots:
    void currentSelectionChanged(QModelIndex index);
    void currentSelectionChanged(QModelIndex current, QModelIndex previous);
    void showWaitDisplay(QString title, QString subtitle);
    void createMenu();
    void getAllObjects(GalleryObjectArray& objects, bool bFilesOnly);

private slots:
    void animateWaitDisplay();
    void deleteItem();
    void insertItem();
    void pasteItem();
    void copyItem();
    void cutItem();
    void renameItem();
    void showProperties();
    void openFolderContainingItem();
    void exportAsCollectionFile();
    void addToMyContent();
    void addToMyContentDotDotDot();
    void openFolder();
    void slotCommitLineEditData(QLineEdit* editor);
    void slotCloseLineEditor(QLineEdit* editor);
    void slotUsetoCreateNewTheme();
    void slotEditTheme();
    void slotUseTheme();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearDisplay();
    void showDisplay(CGalleryDisplay* display);
    void showSearchResults(CGalleryObject* node);
    void showFolder(CGalleryObject* node);
    GalleryObjectArray selection() const;
    // The Insert and Copy commands share the copy step.
    bool copySelection();
    bool enabled(eGalleryShortcutMenuItemState CGalleryShortcutMenu::*item) const;
    void scrollToSelectedItem(bool force);
    void onKeyScroll(int key);
    void startDrag();
    // The gallery is about to free these objects.
    void forgetObjects(const GalleryObjectArray& objects);
    PointF toContent(const QPoint& point) const;
    QPoint toViewport(const PointF& point) const;

    CGalleryDisplay* m_display = nullptr;
    CGalleryFileCollection* m_files = nullptr;
    CGalleryActivityCollection* m_activities = nullptr;
    CGalleryStringCollection* m_suggestions = nullptr;
    eGalleryShortcutMenuContext m_menuContext = GSMC_None;
    CGalleryObject* m_changedObject = nullptr;
    CGalleryObject* m_reportedObject = nullptr;
    QPoint m_pressPosition;
    QTimer* m_animationTimer;
    QAction* m_insertAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_openContainingAction = nullptr;
    QAction* m_newThemeAction = nullptr;
    QAction* m_editThemeAction = nullptr;
    QAction* m_useThemeAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_addToMyContentAction = nullptr;
    QAction* m_addToMyContentDotsAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    CGalleryObject* m_currentNode = nullptr;
    GalleryObjectArray m_pressSelection;
    GalleryObjectArray m_pendingSelection;
    // The object whose title the open rename editor edits, by identifier,
    // so that the edit reaches that tile and nothing after it is gone.
    CAtlString m_renameIdentifier;
    std::unique_ptr<GalleryNotificationObserver> m_observer;
};
