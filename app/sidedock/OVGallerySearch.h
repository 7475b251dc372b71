// The gallery tab's search row: starting and stopping a gallery search from
// the search box and its button, and the recent searches kept in the box's
// list and in the user's preferences. The side dock makes one over its form's
// combo box, search button and folder tree.
#pragma once

#include "AtlString.h"

#include <QObject>
#include <QString>

#include <memory>

class CGallerySearchHistory;
class OVGalleryTreeView;
class QComboBox;
class QToolButton;

class OVGallerySearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxRecentSearches = 40;
    // Longer texts are searched but not recorded.
    static const int MaxRecordedLength = 255;

    // The combo box must already hold its search line edit. Connects the
    // box's edit text, the button's clicks and the line edit's Return, gives
    // the button its Search state and loads the recent searches.
    OVGallerySearch(QComboBox* comboBox, QToolButton* searchButton, OVGalleryTreeView* tree, QObject* parent);
    ~OVGallerySearch() override;

    // The prompt shown in an empty, unfocused search box.
    static QString prompt();

    // true: the Stop state of a running search; false: Search. Both enable
    // the button.
    void changeSearchButton(bool searching);
    void AddRecentSearchItem(QString text);
    void LoadRecentSearchItems();
    // Writes the box's list to the preferences; the side dock calls it while
    // its form still exists, before the box goes.
    void SaveRecentSearchItems();
    // What performGallerySearch does, told where the call came from; true
    // for the search button, which stops a running search.
    void search(bool fromSearchButton);

signals:
    void showWaitDisplay(QString title, QString subtitle);

public slots:
    // From the button while a search runs: stops it. Otherwise searches for
    // the box's text and shows the search results node.
    void performGallerySearch();
    void SlotSearchComboTextChanged(QString text);
    void slotAddSearchItem(CAtlString sSearch);

private:
    void showSearchResultsNode();

    QComboBox* m_comboBox;
    QToolButton* m_searchButton;
    OVGalleryTreeView* m_tree;
    std::unique_ptr<CGallerySearchHistory> m_history;
};
