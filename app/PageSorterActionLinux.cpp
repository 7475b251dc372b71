/*
 * Copies, pastes, clones and deletes whole pages of a document. The clipboard carries the pages
 * from copy() to paste(), and clonePage() is one followed by the other, so cloning replaces what
 * the clipboard held. Deletion first asks about linked pages, through a replaceable prompt
 * function.
 */
#include "PageSorterActionLinux.h"

#include "ConvertUtils.h"
#include "DocumentUtils.h"
#include "GroupHelper.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "PageListController.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>

namespace {

// One prompt shared by all instances and created on first use.
CPageSorterActionLinux::Prompt& prompt()
{
    static CPageSorterActionLinux::Prompt instance;
    return instance;
}

bool askWithMessageBox(const CAtlString& message, const CAtlString& title)
{
    // Only Yes gives true; No is the default button.
    return QMessageBox::question(QApplication::activeWindow(), ConvertUtils::ConvertCAtlStringToQString(title),
                                 ConvertUtils::ConvertCAtlStringToQString(message), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

CPageSorterActionLinux::CPageSorterActionLinux() = default;

CPageSorterActionLinux::CPageSorterActionLinux(const IFoliosetDocumentPtr& document) : PageSorterAction(document)
{
}

bool CPageSorterActionLinux::copy(const CAtlArray<PAGE_ID>& pages)
{
    if (pages.IsEmpty() || !m_pageListModel)
        return false;
    boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>> models(
        new CAtlArray<boost::shared_ptr<INotePageModel>>());
    // Pages without a model are skipped: of three ids with one unknown, two are copied. Only when
    // none is left does the copy fail.
    for (size_t i = 0; i < pages.GetCount(); ++i)
        if (boost::shared_ptr<INotePageModel> model = m_pageListModel->GetPageModel(pages[i]))
            models->Add(model);
    if (models->IsEmpty())
        return false;
    QMimeData* data = new QMimeData();
    MimeUtils::fillMimeDataWithPageModelsData(data, models);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool CPageSorterActionLinux::paste(const boost::any& target)
{
    // The clipboard helpers paste into the current document only.
    const int* index = boost::any_cast<int>(&target);
    // The pointer form of any_cast gives null instead of throwing, so a target that holds no int
    // ends here.
    if (!index || !m_document || m_document != DocumentUtils::getCurrentFoliosetDocument())
        return false;
    return SUCCEEDED(MimeUtils::pastePage(*index));
}

void CPageSorterActionLinux::clonePage(const boost::any& target, const PAGE_ID& page)
{
    CAtlArray<PAGE_ID> pages;
    pages.Add(page);
    // After a failed copy the clipboard still holds its older content, which must not be pasted.
    if (copy(pages))
        paste(target);
}

bool CPageSorterActionLinux::deletePageWithPageLinkCheck(const boost::any&, const std::vector<PAGE_ID>& pages)
{
    if (!m_document || pages.empty())
        return false;
    CAtlArray<PAGE_ID> ids;
    std::vector<unsigned> rows;
    for (const PAGE_ID& page : pages) {
        ids.Add(page);
        // Rows are looked up before anything is deleted, while they still match the document, and
        // stay in step with ids.
        rows.push_back(CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), page));
    }
    // The same question the page sorter asks, here for every page given.
    if (isAnyPageLinked(ids)) {
        const QString text = QCoreApplication::translate(
            "OVPageSorterListView",
            "Other pages in this file link to this page. Are you sure you want to delete this page?");
        if (!PromptMessage(CAtlString(text.toStdWString().c_str()),
                           CAtlString(OVAppInfo::applicationName().toStdWString().c_str())))
            return false;
    }
    deletePagesInOneStep(ids, rows, std::function<void(bool)>());
    return true;
}

bool CPageSorterActionLinux::PromptMessage(const CAtlString& message, const CAtlString& title)
{
    return prompt() ? prompt()(message, title) : askWithMessageBox(message, title);
}

void CPageSorterActionLinux::setPrompt(const Prompt& replacement)
{
    // An empty function brings the message box back.
    prompt() = replacement;
}
