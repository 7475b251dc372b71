// The side dock's gallery search row and options menu, in their plainest
// form: the search button follows the text, the menu exists and is empty.
#include "OVSidePageDockWidget.h"

#include "Gallery.h"
#include "OVAppInfo.h"
#include "OVSearchLineEdit.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

void OVSidePageDockWidget::SlotSearchComboTextChanged(QString text)
{
    // The prompt counts as no text, because the combo box holds it as ordinary edit text: "" and
    // the prompt disable the button, "maps" enables it.
    m_ui.SearchToolButton->setEnabled(!text.isEmpty() && text != OVSearchLineEdit::prompt());
}

void OVSidePageDockWidget::changeSearchButton(bool stop)
{
    m_ui.SearchToolButton->setIcon(OVAppInfo::getResource<QIcon>(
        stop ? QStringLiteral("gallery_searchstopbuttonicon.png") : QStringLiteral("gallery_searchbuttonicon.png")));
    m_ui.SearchToolButton->setText(stop ? tr("Stop") : tr("Search"));
    // Enabled whatever the field holds, so Stop can be clicked over an empty field; the next text
    // change applies the text rule again.
    m_ui.SearchToolButton->setEnabled(true);
}

void OVSidePageDockWidget::LoadRecentSearchItems()
{
    m_ui.SearchComboBox->setEditText(OVSearchLineEdit::prompt());
}

void OVSidePageDockWidget::SaveRecentSearchItems() {}

void OVSidePageDockWidget::AddRecentSearchItem(QString text)
{
    // Replaces the edit text only; the drop-down list gains no entry.
    m_ui.SearchComboBox->setEditText(text);
}

void OVSidePageDockWidget::slotAddSearchItem(CAtlString sSearch)
{
    AddRecentSearchItem(QString::fromWCharArray(sSearch.GetString()));
}

void OVSidePageDockWidget::performGallerySearch() {}

void OVSidePageDockWidget::createGalleryOptionsMenu()
{
    // setMenu() does not take ownership, so the dock is made the parent and deletes the menu with
    // itself.
    m_optionsAction->setMenu(new QMenu(this));
}

QMenu* OVSidePageDockWidget::GetExtensionMenu(CAtlString, bool, bool)
{
    // Null for any arguments, so callers must be ready for it.
    return nullptr;
}

HRESULT OVSidePageDockWidget::launchGallerySetup(unsigned)
{
    return E_FAIL;
}

CGalleryObject* OVSidePageDockWidget::currentActivity()
{
    CGalleryObject* current = currentTreeObject();
    // With nothing selected, or an object of another type than GOT_Activity, the answer falls back
    // to CGallery::GetMyContent().
    return current && current->GetType() == GOT_Activity ? current : CGallery::GetMyContent();
}

void OVSidePageDockWidget::slotAdminContentLocations() {}
void OVSidePageDockWidget::slotAddFiles() {}
void OVSidePageDockWidget::slotAddCurrentPage() {}
void OVSidePageDockWidget::slotAddCurrentFolioset() {}
void OVSidePageDockWidget::slotAddRepositories() {}
void OVSidePageDockWidget::slotCheckForUpdates() {}
