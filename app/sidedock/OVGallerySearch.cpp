/*
 * Runs gallery searches from a combo box and a button that doubles as Stop, and keeps the list of
 * recent searches. Return and clicks both end in search, which either cancels the running search
 * or sets new text on the shared results object, then selects that object's node in the tree. The
 * button's enabled state is the gate for both ways in, so text changes and button changes have to
 * stay in step. The combo box holds the recent list between loading and SaveRecentSearchItems.
 */
#include "OVGallerySearch.h"

#include "Gallery.h"
#include "GallerySearchHistory.h"
#include "GallerySearchResults.h"
#include "OVAppInfo.h"
#include "OVGalleryTreeView.h"
#include "OVSearchLineEdit.h"
#include "Preference.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

// The side dock's texts, translated where the dock's are.
QString translate(const char* text)
{
    return QCoreApplication::translate("OVSidePageDockWidget", text);
}

} // namespace

OVGallerySearch::OVGallerySearch(QComboBox* comboBox, QToolButton* searchButton, OVGalleryTreeView* tree,
                                 QObject* parent)
    : QObject(parent), m_comboBox(comboBox), m_searchButton(searchButton), m_tree(tree),
      m_history(new CGallerySearchHistory)
{
    m_searchButton->setToolTip(translate("Search"));
    m_searchButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    changeSearchButton(false);
    connect(m_comboBox, &QComboBox::editTextChanged, this, &OVGallerySearch::SlotSearchComboTextChanged);
    connect(m_searchButton, &QToolButton::clicked, this, &OVGallerySearch::performGallerySearch);
    if (QLineEdit* edit = m_comboBox->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, &OVGallerySearch::performGallerySearch);
    // Comes after the connections: the prompt it puts in the box then reaches
    // SlotSearchComboTextChanged, which disables the button that changeSearchButton has just
    // enabled.
    LoadRecentSearchItems();
}

OVGallerySearch::~OVGallerySearch() = default;

QString OVGallerySearch::prompt()
{
    return OVSearchLineEdit::prompt();
}

void OVGallerySearch::changeSearchButton(bool searching)
{
    const char* icon = searching ? "gallery_searchstopbuttonicon.png" : "gallery_searchbuttonicon.png";
    m_searchButton->setIcon(OVAppInfo::getResource<QIcon>(QLatin1String(icon)));
    m_searchButton->setText(searching ? translate("Stop") : translate("Search"));
    m_searchButton->setEnabled(true);
}

void OVGallerySearch::SlotSearchComboTextChanged(QString text)
{
    m_searchButton->setEnabled(!text.isEmpty() && text != prompt());
}

void OVGallerySearch::performGallerySearch()
{
    // Return arrives with the line edit as sender, so the cast gives null; a direct call has no
    // sender and counts the same.
    search(qobject_cast<QToolButton*>(sender()) != nullptr);
}

void OVGallerySearch::search(bool fromSearchButton)
{
    CGallerySearchResults* results = CGallery::GetSearchResults();
    // A disabled button blocks Return as well, so neither an empty box nor the prompt starts a
    // search.
    if (!m_searchButton->isEnabled() || !results)
        return;
    if (fromSearchButton && !results->IsFinished()) {
        // The search-finished notification gives the button back.
        m_searchButton->setEnabled(false);
        results->Cancel();
        return;
    }
    const QString text = m_comboBox->lineEdit() ? m_comboBox->lineEdit()->text() : m_comboBox->currentText();
    const CAtlString wide = CAtlString(text);
    // Blank text starts no search, but the results node is still shown.
    if (!CGallery::IsEmptyString(wide)) {
        changeSearchButton(true);
        emit showWaitDisplay(translate("Searching..."), QString());
        results->SetSearchText(wide, false);
    }
    showSearchResultsNode();
}

void OVGallerySearch::showSearchResultsNode()
{
    if (!m_tree)
        return;
    m_tree->rebuildTree();
    CGallerySearchResults* search = CGallery::GetSearchResults();
    if (!search)
        return;
    const QModelIndex hit = m_tree->findObject(search);
    if (hit.isValid())
        m_tree->setCurrentIndex(hit);
}

void OVGallerySearch::slotAddSearchItem(CAtlString sSearch)
{
    AddRecentSearchItem(QString(sSearch));
}

void OVGallerySearch::AddRecentSearchItem(QString text)
{
    if (text.size() < 1 || text.size() > MaxRecordedLength)
        return;
    // A repeated text leaves its old place so that it can return at the top. A new text in a full
    // list of 40 drops index 39, and the insertion brings the count back to 40.
    const int same = m_comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (same >= 0)
        m_comboBox->removeItem(same);
    else if (m_comboBox->count() >= MaxRecentSearches)
        m_comboBox->removeItem(m_comboBox->count() - 1);
    CGallerySearchResults* search = CGallery::GetSearchResults();
    if (search && search->GetSuccessful()) {
        m_comboBox->insertItem(0, text);
        m_comboBox->setCurrentIndex(0);
    }
    // Removing and inserting items can change the edit text, so it is set again.
    m_comboBox->setEditText(text);
}

void OVGallerySearch::LoadRecentSearchItems()
{
    const CAtlString key = CGallerySearchHistory::GetKeyPath();
    for (int number = 1; number <= MaxRecentSearches; ++number) {
        CAtlString name;
        name.Format(CGallerySearchHistory::PREFERENCES_VALUE_NAME_FORMAT, number);
        unsigned long status = PREFERENCE_OK;
        const CAtlString value =
            GetPreferenceString(PREFERENCE_SCOPE_USER, key, name, CAtlString(), &status, CGallery::PreferenceFile);
        // The first number that cannot be read ends the list: without number 3, number 4 is not
        // looked at. An empty value is merely skipped.
        if (status != PREFERENCE_OK)
            break;
        if (!value.IsEmpty())
            m_comboBox->addItem(QString(value));
    }
    m_comboBox->setEditText(prompt());
}

void OVGallerySearch::SaveRecentSearchItems()
{
    if (!m_history)
        return;
    const int last = std::min(m_comboBox->count(), MaxRecentSearches) - 1;
    // Goes from the bottom up, so the top entry is the last one added.
    for (int i = last; i >= 0; --i)
        m_history->Add(CAtlString(m_comboBox->itemText(i)));
}
