// The side dock of the main window: the side panels (page sorter, gallery,
// attachments, properties, add-ons) in one tab widget, beside the central
// view in the window's splitter.
#pragma once

#include "FoliosetAppTypes.h"

#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class CProperties;
class OVAddonsPanel;
class OVGalleryTabWidget;
class OVPageSorterListView;
class OVPropertiesTabWindow;

class OVSidePageDockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OVSidePageDockWidget(QWidget* parent);
    ~OVSidePageDockWidget() override;

    OVGalleryTabWidget* getTabWidget() const { return m_tabWidget; }
    // The page sorter tab's list of the document's pages.
    OVPageSorterListView* pageSorter() const { return m_pageSorter; }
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

    // The properties window, made with the dock's parent; it knows the
    // properties tab's panel. Null once something else deleted it.
    OVPropertiesTabWindow* propertiesTabWindow() const;
    // The add-on tab's list of the current document's add-ons.
    OVAddonsPanel* addonsPanel() const { return m_addons; }

signals:
    void onPageListChanged();
    void currentDocumentChanged(IFoliosetDocumentPtr document);
    void pageChanged(PAGE_ID from, PAGE_ID to);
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
    // Deletes the current page through the page sorter, once it exists.
    void SlotOnDeleteCurrentPage() {}

private:
    void addPageSorter(QWidget* page);

    OVGalleryTabWidget* m_tabWidget;
    OVPageSorterListView* m_pageSorter = nullptr;
    OVAddonsPanel* m_addons = nullptr;
    boost::shared_ptr<CProperties> m_properties;
    bool m_extraTab = true;
    bool m_searchAtTop = true;
    int m_currentIndex = 0;
    QPointer<OVPropertiesTabWindow> m_propertiesWindow;
};
