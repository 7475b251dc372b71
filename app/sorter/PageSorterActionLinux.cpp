#include "PageSorterActionLinux.h"

#include "ConvertUtils.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryMetadata.h"
#include "GalleryLanguageStringCollection.h"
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
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

CPageSorterActionLinux::Prompt& prompt()
{
    static CPageSorterActionLinux::Prompt instance;
    return instance;
}

bool askWithMessageBox(const CAtlString& message, const CAtlString& title)
{
    return QMessageBox::question(QApplication::activeWindow(), ConvertUtils::ConvertCAtlStringToQString(title),
                                 ConvertUtils::ConvertCAtlStringToQString(message), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// The page's name as one file name of its own: nothing that leaves or climbs
// out of the folder it is made in.
QString galleryItemBaseName(const CAtlString& pageName)
{
    QString name = ConvertUtils::ConvertCAtlStringToQString(COrvelFilePath::MakeNameLegal(pageName));
    name.remove(QChar(0));
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("page");
    return name;
}

// The item shows the page's own name as its title: only its file's name
// loses what a file name may not hold (a colon of "8:31 PM", for one).
void titleItemAfterPage(const COrvelFilePath& file, const CAtlString& pageName)
{
    if (ConvertUtils::ConvertCAtlStringToQString(pageName).trimmed().isEmpty())
        return;
    CGalleryMetadata* metadata = nullptr;
    if (FAILED(CGalleryMetadata::CreateInstance(&metadata)))
        return;
    const bool loaded = SUCCEEDED(metadata->Load(file));
    metadata->GetTitle()->ReplaceString(CGallery::GetCurrentLanguage(), pageName);
    metadata->Write(file, !loaded);
    CGalleryMetadata::DeleteInstance(&metadata);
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
    for (size_t i = 0; i < pages.GetCount(); ++i)
        if (boost::shared_ptr<INotePageModel> model = m_pageListModel->GetPageModel(pages[i]))
            models->Add(model);
    if (models->IsEmpty())
        return false;
    QMimeData* data = new QMimeData();
    MimeUtils::fillMimeDataWithPageModelsData(data, models);
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool CPageSorterActionLinux::paste(const boost::any& target)
{
    // The clipboard helpers paste into the current document only.
    const int* index = boost::any_cast<int>(&target);
    if (!index || !m_document || m_document != DocumentUtils::getCurrentFoliosetDocument())
        return false;
    return SUCCEEDED(MimeUtils::pastePage(*index));
}

void CPageSorterActionLinux::clonePage(const boost::any& target, const PAGE_ID& page)
{
    CAtlArray<PAGE_ID> pages;
    pages.Add(page);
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
    prompt() = replacement;
}

bool CPageSorterActionLinux::addPageToGallery(const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return false;
    // The item takes its name from the file, so the file keeps the page's
    // name; a folder of its own, made afresh and readable by us alone, keeps
    // that name from meeting anybody else's file. It goes with its file, also
    // when the save fails.
    const QString temp = ConvertUtils::ConvertCAtlStringToQString(
        COrvelDirectoryPath::GetFoliosetTempDirectoryPath().GetDirectoryPathString());
    QDir().mkpath(temp);
    QTemporaryDir folder(QDir(temp).filePath(QStringLiteral("pageitem-XXXXXX")));
    if (!folder.isValid())
        return false;
    const QString path = folder.filePath(galleryItemBaseName(page->GetPageName()) + QStringLiteral(".galleryitem"));
    const int made = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0)
        return false;
    ::close(made);
    const COrvelFilePath file(CAtlString(path.toStdWString().c_str()));
    if (FAILED(page->SaveToGalleryItemFile(file)))
        return false;
    titleItemAfterPage(file, page->GetPageName());
    CAtlArray<COrvelFilePath> files, notAdded;
    files.Add(file);
    CGallery::AddFilePathsToGallery(static_cast<CGalleryActivity*>(CGallery::GetMyContent()), files, notAdded, true);
    return true;
}
