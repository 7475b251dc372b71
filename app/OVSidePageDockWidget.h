// The side dock of the main window: the side panels (page sorter, gallery,
// attachments, properties, add-ons) in one tab widget, beside the central
// view in the window's splitter.
#pragma once

#include "FoliosetAppTypes.h"
#include "orvelfileutils.h"

#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

class CGalleryObject;
class CProperties;
class GalleryDisplayWnd;
class GalleryNotificationObserver;
class QAction;
class QMenu;
class AddonTabController;
class AddonWebView;
class OVGalleryItemModel;
class OVGalleryTabWidget;
class OVGalleryTreeView;
class OVPageSorterListView;
class AttachmentsWnd;
class OVPropertiesTabWindow;
class PropertiesTabView;
class QStackedWidget;
class QWebView;

class OVSidePageDockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OVSidePageDockWidget(QWidget* parent);
    ~OVSidePageDockWidget() override;

    OVGalleryTabWidget* getTabWidget() const { return m_tabWidget; }
    // The page sorter tab's list of the document's pages.
    OVPageSorterListView* pageSorter() const { return m_pageSorter; }
    // The page sorter's groups button's menu: one entry per group of the
    // document, then "Edit Groups...".
    QMenu* groupsMenu() const { return m_groupsMenu; }
    // The bridge to the properties tab.
    const boost::shared_ptr<CProperties>& propertiesBridge() const { return m_properties; }
    // Whether the strip shows a sixth tab (the second gallery, which this
    // dock has no page for).
    bool hasExtraTab() const { return m_extraTab; }

    // true: the gallery search box at its top place; false: at the bottom
    // (the main toolbar is at the bottom).
    void moveGallerySearch(bool top);
    bool gallerySearchAtTop() const { return m_searchAtTop; }

    void setTabsLeft();
    void setTabsRight();

    // The index of the tab the dock shows, kept while it is collapsed.
    void setCurrentIndex(int index) { m_currentIndex = index; }
    int getCurrentIndex() const { return m_currentIndex; }
    void setCurrentTab(int index);

    // The properties tab: its group buttons, the selected group's editors
    // and the Save Tool Properties button. Null once something else deleted
    // it.
    PropertiesTabView* propertiesTabView() const;

    // The properties window, made with the dock's parent; it knows the
    // properties tab's panel. Null once something else deleted it.
    OVPropertiesTabWindow* propertiesTabWindow() const;
    // The add-on tab: one page per add-on of the current document, filled
    // on every document change; the controller exists from the first one.
    QStackedWidget* addonStack() const { return m_addonStack; }
    AddonWebView* addonHeaderView() const { return m_addonHeader; }
    AddonTabController* addonTabController() const { return m_addonController.get(); }
    // Whether the content add-on has been loaded into its own stack.
    bool galixMade() const { return m_galixMade; }
    // The gallery's view of online pages; its page is an OVWebPage.
    QWebView* galleryWebView() const { return m_galleryWebView; }
    // The gallery tab's folder tree and the content pane that shows its
    // current node.
    OVGalleryTreeView* galleryTree() const { return m_galleryTree; }
    GalleryDisplayWnd* galleryPane() const { return m_galleryPane; }
    // The attachments tab's page.
    AttachmentsWnd* attachmentsTab() const { return m_attachments; }

signals:
    void onPageListChanged();
    void currentDocumentChanged(IFoliosetDocumentPtr document);
    void pageChanged(PAGE_ID from, PAGE_ID to);
    // A page's picture is to be drawn again.
    void pageUpdated(PAGE_ID page);
    // The page sorter's name editor on the row is to close, keeping its text.
    void finishRenamingPage(int row);
    // Outside data is about to be dropped on the page sorter.
    void setDropOnSelf();
    void showEditGroupView();
    void moveSideDockWidget();
    void autoHideSideTab(int state);
    // The dock's auto-hide setting, passed on to its panels.
    void autoHideChanged(bool hide);
    // The screen shade's state, for the panels that show it.
    void setScreenCurtainCheckbox(bool on);
    // The proxy settings changed in the preferences, for the web panels.
    void updateProxyInformation();
    // The gallery pane's requests for the page, passed on.
    void insertMimeDataFromClipBoardRequest();
    void insertFoliosetFiles(QStringList files);
    void notifyUseTheme(COrvelFilePath csThemeFile);
    void notifyEditTheme(CGalleryObject* pObject);
    void notifyUseToCreateNewTheme(COrvelFilePath csThemeFile);

public slots:
    void autoHideSlot(bool hide);
    void SlotCurrentDocumentChanged(IFoliosetDocumentPtr document);
    // Deletes the page sorter's selected pages, asking first when other
    // pages link to the current one.
    void SlotOnDeleteCurrentPage();

private slots:
    void buildGroupsMenu();
    void groupNameSelected(QAction* action);

private:
    void addPageSorter(QWidget* page);
    void addAddonPages(QWidget* page);
    void refreshAddons();
    void addGalleryWebView(QWidget* page);
    void addGallery(QWidget* page);
    void placeTabs(QTabWidget::TabPosition position);
    void stopFollowingThumbnails();

    OVGalleryTabWidget* m_tabWidget;
    OVPageSorterListView* m_pageSorter = nullptr;
    AddonWebView* m_addonHeader = nullptr;
    QStackedWidget* m_addonStack = nullptr;
    QStackedWidget* m_galixStack = nullptr;
    boost::shared_ptr<AddonTabController> m_addonController;
    bool m_galixMade = false;
    QWebView* m_galleryWebView = nullptr;
    OVGalleryTreeView* m_galleryTree = nullptr;
    GalleryDisplayWnd* m_galleryPane = nullptr;
    std::unique_ptr<GalleryNotificationObserver> m_galleryReady;
    AttachmentsWnd* m_attachments = nullptr;
    boost::shared_ptr<CProperties> m_properties;
    bool m_extraTab = false;
    bool m_searchAtTop = true;
    int m_currentIndex = 0;
    QPointer<OVPropertiesTabWindow> m_propertiesWindow;
    // The current document, whose invalidated thumbnails reach the page
    // sorter, and the place of that subscription; -1 while there is none.
    IFoliosetDocumentPtr m_document;
    int m_thumbnailListener = -1;
    QMenu* m_groupsMenu = nullptr;
    QAction* m_editGroupsAction = nullptr;
    QList<QAction*> m_groupActions;
    QPointer<PropertiesTabView> m_propertiesTab;
};
