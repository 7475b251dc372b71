// The side dock of the main window: the six side panels (page sorter,
// gallery, attachments, properties, add-ons, Galix) in one tab widget, and
// the controller that wires them to each other, to the open document and to
// the gallery: it starts the gallery and turns its notifications into
// folders shown and items selected.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "FoliosetAppTypes.h"
#include "GalleryObject.h"
#include "GalleryObserver.h"
#include "SidePageWidgetForm.h"
#include "orvelfileutils.h"

#include <QMetaType>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class OVWebPage;

class AddonTabController;
class AddonWebView;
class AttachmentsWnd;
class OVGalleryOptionsMenu;
class OVGallerySearch;
class CProperties;
class GalleryDisplayWnd;
class OVAppInfo;
class OVEditKeywordsDialog;
class OVGalleryTabWidget;
class OVGalleryTreeView;
class OVPageSorterListView;
class OVPropertiesTabWindow;
class OVSearchLineEdit;
class PropertiesTabView;
class QAction;
class QMenu;
class QMoveEvent;
class QStackedWidget;
class QWebView;

// The recent searches' preference names: "Item%01d" values under the
// gallery's key followed by "Recent Search Items"; an empty value is read as
// INVALID_KEY_VALUE.
extern const wchar_t* const PREFERENCES_VALUE_NAME_FORMAT;
extern const wchar_t* const RECENT_SEARCH_ITEMS_FOLDER;
extern const wchar_t* const INVALID_KEY_VALUE;

// One object of a gallery notification, as the GUI thread finds it again:
// a notification from a worker thread is handled later, when the object
// itself may be gone. It is found by kind, identifier and content folder
// (a repository, which has no identifier, by its folder alone). A removed
// object carries the folder to show instead.
struct GalleryNotifiedObject {
    std::wstring identifier;
    eGalleryObjectType type = GOT_None;
    std::wstring folder;
    std::wstring relativeIdentifier;
    eGalleryObjectType relativeType = GOT_None;
    std::wstring relativeFolder;
    bool hasRelative = false;
};
typedef QVector<GalleryNotifiedObject> GalleryNotifiedObjects;
Q_DECLARE_METATYPE(GalleryNotifiedObjects)

class OVSidePageDockWidget : public QWidget, public IGalleryObserver
{
    Q_OBJECT
public:
    explicit OVSidePageDockWidget(QWidget* parent);
    ~OVSidePageDockWidget() override;

    // Starts the gallery core with its display resources; each dock runs it
    // once it observes the gallery. Tests put in their own; an empty one
    // restores the real start.
    using GalleryStarter = std::function<void()>;
    static void setGalleryStarter(const GalleryStarter& starter);

    OVGalleryTabWidget* getTabWidget() const { return m_ui.GalleryTabWidget; }
    void setCurrentTab(int index);
    void setEnabledTab(int index, bool enable);
    // Hides or shows the page widget of that tab.
    void HidePage(int index, bool hide);
    // The index of the tab the dock shows, kept while it is collapsed.
    int getCurrentIndex() const { return m_currentIndex; }
    void setTabsLeft();
    void setTabsRight();
    // Moves the attachments panel's check-box row to its top (false, the
    // main toolbar is at the bottom) or back below the buttons (true).
    void moveGallerySearch(bool top);
    // Whether the attachments panel's rows stand in their built order.
    bool gallerySearchAtTop() const;
    int runSpecifiedAttachment(tagATTACHMENT_ID id);
    void observeAttachmentsChanged(unsigned count);
    void createTabIcons(OVAppInfo* info, double angle);

    void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) override;

    // The form's widgets.
    const Ui_SidePageWidget& form() const { return m_ui; }
    OVPageSorterListView* pageSorter() const { return m_ui.PageSorterListView; }
    QMenu* groupsMenu() const { return m_groupsMenu; }
    QAction* editGroupsAction() const { return m_editGroupsAction; }
    const boost::shared_ptr<CProperties>& propertiesBridge() const { return m_properties; }
    PropertiesTabView* propertiesTabView() const { return m_ui.propertiesTabView; }
    OVPropertiesTabWindow* propertiesTabWindow() const;
    QStackedWidget* addonStack() const { return m_ui.AddonStackWidget; }
    AddonWebView* addonHeaderView() const { return m_ui.AddonHeaderView; }
    AddonTabController* addonTabController() const { return m_addonController.get(); }
    // Set once the add-on controller has loaded the Galix add-on; the main
    // window then offers the sixth tab.
    bool galixMade() const { return m_galixMade; }
    bool hasExtraTab() const { return m_galixMade; }
    QWebView* galleryWebView() const { return m_ui.GalleryWebView; }
    OVGalleryTreeView* galleryTree() const { return m_ui.GalleryTreeView; }
    GalleryDisplayWnd* galleryPane() const { return m_ui.GalleryDisplayView; }
    AttachmentsWnd* attachmentsTab() const { return m_ui.attachmentsWnd; }
    OVSearchLineEdit* searchLineEdit() const { return m_searchLineEdit; }
    OVEditKeywordsDialog* galleryPropertiesDialog() const { return m_propertiesDialog; }
    QAction* optionsAction() const { return m_optionsAction; }
    OVGallerySearch* gallerySearch() const { return m_search; }
    OVGalleryOptionsMenu* galleryOptionsMenu() const { return m_optionsMenu; }

signals:
    void galleryNotify(int nType, GalleryNotifiedObjects objects);
    void showWaitDisplay(QString title, QString subtitle);
    void insertMimeDataFromClipBoardRequest();
    void CurrentDocumentChanged(IFoliosetDocumentPtr document);
    void createDisplayMenu();
    void sidePageDockWidgetMoved(OVSidePageDockWidget* dock);
    void moveSideDockWidget();
    // Emitted into the dock from outside and passed on to the page sorter.
    void currentDocumentChanged(IFoliosetDocumentPtr document);
    void onPageListChanged();
    void pageUpdated(PAGE_ID page);
    void pageChanged(PAGE_ID oldpage, PAGE_ID newpage);
    void finishRenamingPage(int row);
    void setScreenCurtainCheckbox(bool bScreenCurtain);
    void autoHideSideTab(int state);
    void autoHideSignal(bool hide);
    void insertFoliosetFiles(QStringList files);
    void setDropOnSelf();
    void notifyUseToCreateNewTheme(COrvelFilePath csThemeFile);
    void notifyEditTheme(CGalleryObject* pObject);
    void notifyUseTheme(COrvelFilePath csThemeFile);
    void notifyCreateNewTheme();
    void showEditGroupView();
    void updateProxyInformation();

public slots:
    void slotModelRebuilt();
    void SlotUpdateGalleryPropertiesDlg(CGalleryObject* pObject, bool bAutoDisable, bool bCanShowDlg);
    void SlotShowGalleryPropertiesDlg(CGalleryObject* pObject, bool bAutoDisable);
    void SlotCloseGalleryPropertiesDlg();
    void SlotOnDeleteCurrentPage();
    void autoHideSlot(bool hide);
    void setCurrentIndex(int iIndex);
    void showWebBrowser(QString csUrl);
    void showGalleryDisplay();
    void SlotCurrentDocumentChanged(IFoliosetDocumentPtr pDoc);

protected:
    void moveEvent(QMoveEvent* event) override;

private slots:
    void slotLoadPropertiesTab();
    void slotGalleryNotify(int nType, GalleryNotifiedObjects objects);
    void slotMoveSideDockWidget();
    void autoHideTabSlot(bool bHide);
    void groupNameSelected(QAction* action);
    void buildGroupsMenu();
    // The gallery tab's search row: the pane's searches join the recent ones.
    void slotAddSearchItem(CAtlString sSearch);

private:
    // The web engine comes with the first online page the gallery shows,
    // not with the dock.
    void useGalleryWebPage();
    void installSearchLineEdit();
    void fitSearchBoxToPrompt();
    void makePropertiesWindow();
    void wireTreeAndPane();
    void wireSearchButtons();
    void startGallery();
    void relayPaneAndTree();
    void wirePageSorter();
    void wireAutoHide();
    void makeGroupsMenu();
    void createGalleryTree();
    void showPortalWhenCurrent(CGalleryObject* portal, bool resetSearchButton);
    void walkNotifiedObjects(int nType, const GalleryNotifiedObjects& objects);
    CGalleryObject* currentTreeObject() const;
    void stopFollowingPageUpdates();
    // The search row's button: the Stop state while a search runs.
    void changeSearchButton(bool stop);
    // Built once, before the gallery starts.
    void createGalleryOptionsMenu();

    IFoliosetDocumentPtr m_document;
    Ui_SidePageWidget m_ui;
    QAction* m_optionsAction = nullptr;
    // The search row and the options menu; children of the dock.
    OVGallerySearch* m_search = nullptr;
    OVGalleryOptionsMenu* m_optionsMenu = nullptr;
    OVEditKeywordsDialog* m_propertiesDialog = nullptr;
    int m_currentIndex = 0;
    // The page-updated listener on the current document's notifier; -1
    // while there is none.
    int m_pageUpdatedListener = -1;
    bool m_galixMade = false;
    // Owned, though a child of the main window: guarded in case the window
    // goes first.
    QPointer<OVPropertiesTabWindow> m_propertiesWindow;
    QAction* m_editGroupsAction = nullptr;
    QMenu* m_groupsMenu = nullptr;
    // The groups' entries of the menu, made afresh each time it shows.
    QList<QAction*> m_groupActions;
    boost::shared_ptr<CProperties> m_properties;
    boost::shared_ptr<AddonTabController> m_addonController;
    OVSearchLineEdit* m_searchLineEdit = nullptr;
    // Whether this dock registered with the gallery and still is.
    bool m_observing = false;
    OVWebPage* m_galleryWebPage = nullptr;
};
