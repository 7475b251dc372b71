// The side dock of the main window: the side panels (page sorter, gallery,
// attachments, properties, add-ons) in one tab widget, beside the central
// view in the window's splitter.
#pragma once

#include "FoliosetAppTypes.h"

#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class CProperties;
class QAction;
class QMenu;
class OVAddonsPanel;
class OVGalleryTabWidget;
class OVPageSorterListView;
class AttachmentsWnd;
class OVPropertiesTabWindow;
class PropertiesTabView;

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
    // Whether the strip shows a fifth tab for the add-ons.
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
    // The add-on tab's list of the current document's add-ons.
    OVAddonsPanel* addonsPanel() const { return m_addons; }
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
    void stopFollowingThumbnails();

    OVGalleryTabWidget* m_tabWidget;
    OVPageSorterListView* m_pageSorter = nullptr;
    AttachmentsWnd* m_attachments = nullptr;
    OVAddonsPanel* m_addons = nullptr;
    boost::shared_ptr<CProperties> m_properties;
    bool m_extraTab = true;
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
