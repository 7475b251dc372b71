// The main window's current document: making a document current, new and
// opened documents, import, the recent-file list, the window title and the
// zoom carried from one document to the next.
#include "MainWindow.h"

#include "AttachmentsWnd.h"
#include "IAttachmentsModel.h"
#include "IPublicAttachmentInfo.h"
#include "OVSidePageDockWidget.h"

#include "AnnotationFactory.h"
#include "AtomicFileReplace.h"
#include "DesktopInfo.h"
#include "Events.h"
#include "FSSDKAddons.h"
#include "FoliosetDocument.h"
#include "PageShapeCheck.h"
#include "ZipArchive.h"
#include "FoliosetNotifier.h"
#include "FoliosetSettings.h"
#include "FullScreenToolWidget.h"
#include "HeldWindowInput.h"
#include "KeptPageContent.h"
#include "ICrashRecovery.h"
#include "IDocumentCommandsView.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "MainToolBar.h"
#include "OVSidePageDockWidget.h"
#include "ITempFileManager.h"
#include "OVAppInfo.h"
#include "OVProgressDialog.h"
#include "QMimeDataUtils.h"
#include "RegularFile.h"
#include "RubyController.h"
#include "UnixWinEmul.h"
#include "WinBase.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace {

// What the window's title and the recent files show of a document, changed
// as it is or by what is typed into it.
QString ShownFileState(IFoliosetDocument& document, bool changed)
{
    const QChar sep(0x1f);
    return QString::number(reinterpret_cast<quintptr>(&document)) + sep + QString(document.GetFoliosetName()) +
           sep + QString(document.GetFileName().GetFilePathString()) + sep + QLatin1Char(changed ? 'd' : '-') +
           QLatin1Char(document.IsRecoveredFile() ? 'r' : '-') + QLatin1Char(document.IsAccessReadOnly() ? 'o' : '-');
}

const HRESULT kGeneralFailure = static_cast<HRESULT>(0x80004005L);
const HRESULT kFileNotFound = static_cast<HRESULT>(0x80030003L);
const HRESULT kCannotConvert = static_cast<HRESULT>(0x80030104L);
// A lesson file whose first bytes are not those of a container.
const HRESULT kNotAContainer = static_cast<HRESULT>(0x80070057L);
const int kRecentFiles = 4;
// The mode the window's own lock is opened with; the lock keeps it only
// for its callers.
const int kLockMode = 33;

// A lesson file of no bytes, which opens as a new lesson.
bool isEmptyLessonFile(const COrvelFilePath& path)
{
    const QFileInfo file(QString(path.GetFilePathString()));
    return !path.IsEmptyPath() && file.isFile() && file.size() == 0 &&
           file.suffix().compare(QLatin1String("folioset"), Qt::CaseInsensitive) == 0;
}

bool isNoRoomError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// The lesson can be read: only then is it worth saying that it opens
// read-only (a file the user may not read opens not at all).
bool isReadableFile(const COrvelFilePath& path)
{
    const int fd = RegularFile::OpenForReading(path.GetFilePathStringA_UTF8().GetString());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool hasExtension(const QString& path, const char* extension)
{
    return QFileInfo(path).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// A lesson that cannot be opened may have beside it the complete copy that a
// save, killed before its last step, left there. Asked, the newest such copy
// becomes "<name> (recovered).folioset" beside the lesson, which stays as it
// is; that path, or an empty one.
COrvelFilePath offerInterruptedSaveCopy(QWidget* parent, const COrvelFilePath& lesson)
{
    const std::vector<std::string> copies =
        AtomicFileReplace::Leftovers(lesson.GetFilePathStringA_UTF8().GetString(), ".~fsksav");
    if (copies.empty())
        return COrvelFilePath();
    const QFileInfo newest(QString::fromStdString(copies.back()));
    const QFileInfo original(QString(lesson.GetFilePathString()));
    QString target = original.dir().filePath(original.completeBaseName() + QObject::tr(" (recovered)") + ".folioset");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = original.dir().filePath(original.completeBaseName() + QObject::tr(" (recovered %1)").arg(n) +
                                         ".folioset");
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                    QObject::tr("A complete copy of this lesson, from a save on %1 that did not finish, was found "
                                "beside it.\nOpen that copy? It is kept as \"%2\"; the lesson itself stays as it is.")
                        .arg(QLocale().toString(newest.lastModified(), QLocale::ShortFormat),
                             QFileInfo(target).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    RunMessageBox(box);
    if (box.clickedButton() != box.button(QMessageBox::Yes) || !QFile::rename(newest.filePath(), target))
        return COrvelFilePath();
    return COrvelFilePath(CAtlString(target));
}

} // namespace

void CMainWindow::SetCurrentFoliosetDocument(IFoliosetDocumentPtr document)
{
    if (!document)
        return;
    // Nothing else may see a document without pages.
    if (document->GetPageListModel() && document->GetPageListModel()->GetNumberOfPages() == 0 &&
        document->GetPageListController())
        document->GetPageListController()->AddPageWithGroup(tagGROUPID(), 0, false);

    unsubscribeFromNotifier();
    IFoliosetDocumentPtr previous;
    {
        // Readers on other threads hold their own reference to the old
        // document, so it outlives their use of it.
        std::lock_guard<std::mutex> guard(s_documentMutex);
        previous = m_pCurrentDocument;
        m_pCurrentDocument = document;
    }
    // The scripts' listeners move from the old document to the new one
    // while the old one still exists.
    if (!m_bScriptsWaitForWindow)
        RubyController::GetInstance()->StartRuby();
    // The add-on events stop listening to the old document while it exists.
    if (previous)
        v1_0_0::Events::documentClosing(previous.get());
    previous.reset();
    subscribeToNotifier();
    // Each document gets its own working copies of the add-ons, before the
    // add-on tab lists them.
    FSSDK::Addons::LoadAddonsForNewDocument();
    emit CurrentDocumentChanged(document);

    if (boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState()) {
        IVisiblePartOfDocumentChangedNotifier* visible =
            m_pDocumentCommandsView ? m_pDocumentCommandsView->visiblePartNotifier() : nullptr;
        state->SetObservers(m_pZoomNotifier.get(), visible, m_pFullScreenNotifier.get(), this,
                            m_pUsersNotifier.get(), m_pTransparentBackgroundNotifier.get(), false);
        // The page is fitted to the window and painted (the view repaints at
        // once on a zoom) before the title names the lesson: a teacher who
        // draws as the window shows it meets the page ready, not its first
        // paint.
        state->SetGlobalZoomRatio(m_nZoomRatio);
    }
    UpdateCurrentFile();
    UpdateRecentFileList();
}

void CMainWindow::subscribeToNotifier()
{
    CFoliosetNotifier* notifier = m_pCurrentDocument ? m_pCurrentDocument->GetNotifier() : nullptr;
    if (!notifier)
        return;
    const auto priority = ListenerPriority::Normal;
    m_subscriptions[0] = notifier->CurrentPageChanged.addEventListener(
        [this](PAGE_ID from, PAGE_ID to) { OnCurrentPageChanged(from, to); }, priority);
    m_subscriptions[1] = notifier->PageAdded.addEventListener(
        [this](PAGE_ID page, unsigned int index) { OnPageListChanged(page, index); }, priority);
    m_subscriptions[2] = notifier->PageDeleted.addEventListener(
        [this](tagGROUPID group, PAGE_ID page, unsigned int index) { OnPageDeleted(group, page, index); },
        priority);
    m_subscriptions[3] = notifier->PagesReordered.addEventListener(
        [this](PAGE_ID page, tagGROUPID from, unsigned int fromIndex, tagGROUPID to, unsigned int toIndex) {
            OnPagesReordered(page, from, fromIndex, to, toIndex);
        },
        priority);
    m_subscriptions[4] = notifier->CommandEnded.addEventListener([this] { UndoCommandFinished(); }, priority);
    m_subscriptions[5] =
        notifier->InvalidateThumbnail.addEventListener([this](PAGE_ID page) { OnInvalidateThumbnail(page); }, priority);
}

void CMainWindow::unsubscribeFromNotifier()
{
    CFoliosetNotifier* notifier = m_pCurrentDocument ? m_pCurrentDocument->GetNotifier() : nullptr;
    if (m_subscriptions[0] == -1 || !notifier)
        return;
    notifier->CurrentPageChanged.removeEventListener(m_subscriptions[0]);
    notifier->PageAdded.removeEventListener(m_subscriptions[1]);
    notifier->PageDeleted.removeEventListener(m_subscriptions[2]);
    notifier->PagesReordered.removeEventListener(m_subscriptions[3]);
    notifier->CommandEnded.removeEventListener(m_subscriptions[4]);
    notifier->InvalidateThumbnail.removeEventListener(m_subscriptions[5]);
    for (int& position : m_subscriptions)
        position = -1;
}

void CMainWindow::OnCurrentPageChanged(PAGE_ID from, PAGE_ID to)
{
    emit CurrentPageChanged(from, to);
    scheduleAutoExportAfterPageChange();
    if (auto* files = dynamic_cast<ITempFileManagerEx*>(
            m_pCurrentDocument ? m_pCurrentDocument->GetTempFileManager() : nullptr))
        files->FlushFilesIfRequired();
    QTimer::singleShot(0, this, &CMainWindow::RefreshMenuActions);
    retitleFullScreenToolWidget();
    if (m_pShowLinksAutoAction && m_pShowLinksAutoAction->isChecked() && hasLinksOnPage())
        OnShowAllLinks();
}

void CMainWindow::retitleFullScreenToolWidget()
{
    if (!IsFullScreen() || !m_pFullScreenToolWidget)
        return;
    const unsigned pages =
        m_pCurrentDocument->GetPageListModel() ? m_pCurrentDocument->GetPageListModel()->GetNumberOfPages() : 0;
    m_pFullScreenToolWidget->setWindowTitle(
        tr("%1 of %2").arg(m_pCurrentDocument->GetDocUIState()->GetCurrentPageIndex() + 1).arg(pages));
}

void CMainWindow::OnPageListChanged(PAGE_ID, unsigned int)
{
    RefreshMenuActions();
    emit onPageListChanged();
    retitleFullScreenToolWidget();
}

void CMainWindow::OnPageDeleted(tagGROUPID, PAGE_ID, unsigned int)
{
    OnPageListChanged(PAGE_ID(), 0);
}

void CMainWindow::OnPagesReordered(PAGE_ID, tagGROUPID, unsigned int, tagGROUPID, unsigned int)
{
    OnPageListChanged(PAGE_ID(), 0);
}

// Pages moved together, and their undo, end a command without a page
// change or a page-list event of their own.
void CMainWindow::UndoCommandFinished()
{
    RefreshMenuActions();
    retitleFullScreenToolWidget();
}

void CMainWindow::OnInvalidateThumbnail(PAGE_ID)
{
    RefreshMenuActions();
}

void CMainWindow::SlotNewDocument()
{
    if (!SaveDocumentIfDirty())
        return;
    boost::shared_ptr<CFoliosetDocument> document;
    int error = 0;
    try {
        document = CreateFoliosetDocument(CAtlString(tr("Untitled")), this, COrvelDirectoryPath(),
                                          COrvelFilePath(L""), COrvelFilePath(L""), -1);
    } catch (const std::system_error& failure) {
        // No working folder could be made for it: told below, with why.
        error = failure.code().value();
    }
    if (!document || FAILED(document->InitializeNewEmptyFolioset())) {
        // The old document stays current, and so does the lock on its file.
        showDocumentMessage(QMessageBox::Critical, newLessonFailure(error));
        return;
    }
    releaseDocumentLock();
    m_pFileLock.reset();
    document->MarkWorkingFolderSaved();
    SetCurrentFoliosetDocument(document);
}

IFoliosetDocumentPtr CMainWindow::OpenFoliosetDocument(const COrvelFilePath& path)
{
    if (m_pCurrentDocument && m_pCurrentDocument->GetFileName().GetFilePathString() == path.GetFilePathString())
        return IFoliosetDocumentPtr();

    const QString resources = OVAppInfo::applicationInfo()->applicationResourcesPath();
    boost::shared_ptr<CFoliosetDocument> document;
    try {
        document = CreateFoliosetDocument(
            CAtlString(tr("Untitled")), this, COrvelDirectoryPath(),
            COrvelFilePath(CAtlString(resources + QStringLiteral("/videoplayer/videoplayer.swf"))),
            COrvelFilePath(CAtlString(resources + QStringLiteral("/videoplayer/videoplayerskin.swf"))), -1);
    } catch (const std::system_error& error) {
        // No folder could be made to unpack the lesson into.
        showDocumentMessage(QMessageBox::Warning,
                            path.IsEmptyPath()
                                ? newLessonFailure(error.code().value())
                                : workingFolderFailure(QString(path.GetFilePathString()),
                                                       QString(GetCrashRecoveryBasePath().GetDirectoryPathString()),
                                                       error.code().value()));
        return IFoliosetDocumentPtr();
    }
    if (!document)
        return IFoliosetDocumentPtr();

    HRESULT result;
    const bool empty = isEmptyLessonFile(path);
    if (path.IsEmptyPath()) {
        result = document->OpenFile(path, nullptr, true);
    } else {
        bool cancelled = false;
        result = readDocument(*document, path, cancelled);
        if (cancelled)
            return IFoliosetDocumentPtr();
    }
    if (FAILED(result)) {
        // The old document stays current with its lock in place. A failed
        // converter has shown its own box by now; this one says that the
        // file did not open.
        showOpenFailure(result, path, *document);
        const COrvelFilePath copy = offerInterruptedSaveCopy(this, path);
        return copy.IsEmptyPath() ? IFoliosetDocumentPtr() : OpenFoliosetDocument(copy);
    }

    if (empty)
        showDocumentMessage(QMessageBox::Information,
                            tr("The file %1 is empty: it holds no lesson. It opens as a new lesson, which Save "
                               "writes into it.")
                                .arg(QString(path.GetFilePathString())));
    if (document->GetAutoExportType() != 0)
        confirmStoredAutoExport(*document);
    if (document->GetUnreadablePageCount() > 0) {
        const std::vector<PAGE_ID>& pages = document->GetUnreadablePages();
        showDocumentMessage(QMessageBox::Warning,
                            tr("Some pages of this file could not be read and are shown as empty pages (%1). ")
                                    .arg(pagePlaces(*document, pages)) +
                                unreadablePageCauses(*document) +
                                (document->IsOpenedInPart() ? openedInPartNote()
                                                            : tr("\nThe file itself stays as it was unless you save it.")));
    }
    if (document->IsResponseDataUnreadable())
        showDocumentMessage(QMessageBox::Warning,
                            tr("The response data of this file could not be read; the questions on its pages "
                               "describe themselves anew. \nThe file itself stays as it was unless you save it."));
    if (document->HoldsConflictingEntries())
        showDocumentMessage(QMessageBox::Warning,
                            tr("This file is damaged: it holds some of its parts twice, with different contents. "
                               "It opens with the first of each. \nThe file itself stays as it was unless you save "
                               "it."));
    if (document->GetPagesLeftOutPastTheLimit() > 0)
        showDocumentMessage(QMessageBox::Warning,
                            tr("This file lists more pages than can be opened. It opens with its first %1 pages; "
                               "%2 more are left out.")
                                    .arg(document->GetMostPages())
                                    .arg(document->GetPagesLeftOutPastTheLimit()) +
                                openedInPartNote());
    if (PagesHoldKeptContent(document->GetPageListModel()))
        showDocumentMessage(QMessageBox::Information,
                            tr("This lesson holds content that this version of the program cannot show. \nIt is "
                               "kept as it is, and saved with the lesson."));
    // Only now that the new document has opened does the old file go free.
    releaseDocumentLock();
    m_pFileLock.reset();
    if (m_pCurrentDocument && !path.IsEmptyPath())
        renewFileLock(path);
    document->SetNewFileName(path);
    // As read (or new and empty), the lesson is all in its file.
    if (!document->IsDirty())
        document->MarkWorkingFolderSaved();
    return document;
}

QString CMainWindow::pagePlaces(CFoliosetDocument& document, const std::vector<PAGE_ID>& pages)
{
    // Each named by its place, as the page sorter shows it; a long list is
    // cut short.
    const int mostNamed = 20;
    QStringList places;
    for (const PAGE_ID& page : pages) {
        if (places.size() == mostNamed) {
            places << tr("and %n more", nullptr, int(pages.size()) - mostNamed);
            break;
        }
        const unsigned index = document.GetPageListModel()->GetPageDisplayIndex(page);
        if (index != static_cast<unsigned>(-1))
            places << QString::number(index + 1);
    }
    return (places.size() == 1 ? tr("page") : tr("pages")) + QLatin1Char(' ') + places.join(QStringLiteral(", "));
}

namespace {

using PageReadFailure = CFoliosetDocument::PageReadFailure;

// What the teacher is told of a page the open could not read, by its cause.
QString PageReadFailureText(PageReadFailure cause)
{
    const PageShapeLimits limits;
    const QLocale locale;
    switch (cause) {
    case PageReadFailure::Missing: return CMainWindow::tr("The file of the page is missing from the lesson.");
    case PageReadFailure::Damaged: return CMainWindow::tr("The file of the page is damaged.");
    case PageReadFailure::OutsideTheLesson:
        return CMainWindow::tr("The lesson names a file outside itself for the page; such a file is never read.");
    case PageReadFailure::TooManyPoints:
        return CMainWindow::tr(
                   "Its pen strokes have more points than a page can hold (at most %1 on a page, %2 in one stroke).")
            .arg(locale.toString(qulonglong(limits.mostPointsPerPage)),
                 locale.toString(qulonglong(limits.mostPointsPerStroke)));
    case PageReadFailure::TooLarge:
        return CMainWindow::tr(
                   "It is larger or more deeply nested than a page can be (at most %1 MB, %2 levels of groups).")
            .arg(locale.toString(qulonglong(limits.mostFileBytes >> 20)),
                 locale.toString(qulonglong(limits.mostDepth)));
    }
    return QString();
}

} // namespace

QString CMainWindow::unreadablePageCauses(CFoliosetDocument& document)
{
    const PageReadFailure causes[] = {PageReadFailure::Missing, PageReadFailure::Damaged,
                                      PageReadFailure::OutsideTheLesson, PageReadFailure::TooManyPoints,
                                      PageReadFailure::TooLarge};
    QString text;
    for (const PageReadFailure cause : causes) {
        std::vector<PAGE_ID> pages;
        for (size_t i = 0; i < document.GetUnreadablePages().size(); ++i)
            if (document.GetUnreadablePageCauses()[i] == cause)
                pages.push_back(document.GetUnreadablePages()[i]);
        if (!pages.empty())
            text += QStringLiteral("\n") + tr("%1: %2").arg(pagePlaces(document, pages), PageReadFailureText(cause));
    }
    return text;
}

QString CMainWindow::unreadablePageCause(CFoliosetDocument& document, const PAGE_ID& page)
{
    const std::vector<PAGE_ID>& pages = document.GetUnreadablePages();
    for (size_t i = 0; i < pages.size() && i < document.GetUnreadablePageCauses().size(); ++i)
        if (pages[i] == page)
            return PageReadFailureText(document.GetUnreadablePageCauses()[i]);
    return QString();
}

QString CMainWindow::openedInPartNote()
{
    return tr("\nThe lesson opens read-only, so that what could not be opened stays in its file as it is. Use Save "
              "As to keep your changes in another file.");
}

// The library's answer; cancelled when that answer came from the user's
// Cancel in the progress dialog.
HRESULT CMainWindow::readDocument(CFoliosetDocument& document, const COrvelFilePath& path, bool& cancelled)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    updateReceiveMouseEvents(false);
    if (path.FileExists() && !path.CanFileBeWrittenTo() && isReadableFile(path))
        showDocumentMessage(QMessageBox::Warning, tr("Folioset software is opening a read-only copy."));

    OVProgressDialog progress(this);
    m_pReading = &progress;
    HRESULT result = document.OpenFile(path, &progress, true);
    // What came in since the last page was read joins the input held for
    // the lesson before a message about the read can block the window, which
    // would drop it; a close meanwhile waits as during the read.
    QCoreApplication::processEvents();
    m_pReading = nullptr;
    // The library answers a general failure for a cancel and for a file it
    // could not unpack; only the cancel goes unreported.
    cancelled = result == kGeneralFailure && progress.wasCancelled();
    if (SUCCEEDED(result) && hasExtension(QString(path.GetFilePathString()), "qvk"))
        document.SetShouldSaveFormat(XSAVE_LEGACY_9);
    progress.destroyWnd();
    QApplication::restoreOverrideCursor();
    updateReceiveMouseEvents(true);
    if (m_bCloseAfterReading) {
        m_bCloseAfterReading = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
    return result;
}

void CMainWindow::showOpenFailure(HRESULT result, const COrvelFilePath& path, CFoliosetDocument& document)
{
    const QString name(path.GetFilePathString());
    // A lesson file is read as it is; any other file was converted first,
    // and a failed conversion has no cause of its own to tell.
    const bool lesson = hasExtension(name, "folioset");
    QString text;
    const QString workingFolder(document.GetWorkingDirectory().GetDirectoryPathString());
    if (result == kFileNotFound)
        text = tr("The file %1 cannot be found.").arg(name);
    else if (result == CFoliosetDocument::kNotALessonFile)
        text = tr("The file %1 cannot be opened: it is not a file but a folder, a pipe or a device.").arg(name);
    else if (result == CFoliosetDocument::kLessonUnreadable)
        text = tr("The file %1 cannot be read: %2.")
                   .arg(name, QString::fromLocal8Bit(std::strerror(document.GetOpenSystemError())));
    else if (result == CFoliosetDocument::kWorkingFolderNotWritable)
        text = workingFolderFailure(name, workingFolder, document.GetOpenSystemError());
    else if (result == kCannotConvert)
        text = tr("Folioset software could not convert this file from an older file format.");
    else if (lesson && isEmptyLessonFile(path))
        text = tr("The file %1 is empty: it holds no lesson.").arg(name);
    else if (lesson && result == kNotAContainer)
        text = tr("The file %1 is no Folioset lesson: what it holds is of another kind.").arg(name);
    else if (result == CFoliosetDocument::kDamagedContainer)
        text = tr("The file %1 is damaged: it is cut short, or its contents do not unpack.").arg(name);
    else if (result == CFoliosetDocument::kContainerTooLarge)
        text = tr("The file %1 cannot be opened: unpacked, it would take more than %2 GB.")
                   .arg(name)
                   .arg(CZipArchive::kDefaultExtractionLimit >> 30);
    else if (result == CFoliosetDocument::kNoLessonInContainer)
        text = tr("The file %1 holds no lesson: it has neither a list of pages nor any page.").arg(name);
    else
        text = tr("Can't open the file. \nIf it was created with a newer version of Folioset software, try saving "
                  "it as a version %1 document.")
                   .arg(OVAppInfo::applicationVersion());
    showDocumentMessage(QMessageBox::Warning, text);
}

QString CMainWindow::workingFolderFailure(const QString& name, const QString& folder, int error)
{
    if (isNoRoomError(error))
        return tr("The file %1 cannot be opened: there is no room left on the disk that holds the folder it is "
                  "unpacked into (%2). \nFree some space, then open it again.")
            .arg(name, folder);
    return tr("The file %1 cannot be opened: the folder it is unpacked into (%2) cannot be written: %3.")
        .arg(name, folder, QString::fromLocal8Bit(std::strerror(error)));
}

QString CMainWindow::newLessonFailure(int error)
{
    const QString folder(GetCrashRecoveryBasePath().GetDirectoryPathString());
    if (error == 0)
        return tr("Unable to create a new Folioset file.");
    if (isNoRoomError(error))
        return tr("Unable to create a new Folioset file: there is no room left on the disk that holds the folder "
                  "of its working copy (%1). \nFree some space, then try again.")
            .arg(folder);
    return tr("Unable to create a new Folioset file: the folder of its working copy (%1) cannot be written: %2.")
        .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
}

void CMainWindow::renewFileLock(const COrvelFilePath& path)
{
    m_pFileLock = CreateFileLock();
    // The document holds a lock of its own; this one may well not be had.
    m_pFileLock->Open(path, kLockMode);
}

bool CMainWindow::OpenDocument(const QString& file)
{
    if (!SaveDocumentIfDirty())
        return false;
    const COrvelFilePath path{CAtlString(file)};
    if (!MimeUtils::fileHasExtension(path, eAllFoliosetFiles)) {
        if (MimeUtils::fileHasExtension(path, eImageFile)) {
            if (m_pDocumentCommandsView)
                m_pDocumentCommandsView->OnInsertImageFiles(QStringList{file});
            return true;
        }
        if (MimeUtils::fileHasExtension(path, eAllContentFiles | eCollectionsFiles)) {
            if (m_pDocumentCommandsView)
                m_pDocumentCommandsView->insertFiles(QStringList{file});
            return true;
        }
    }
    // The reading's progress and the messages that can follow it turn the
    // event loop while the window is disabled: input to the window meanwhile
    // waits, and reaches the lesson that shows next (the old one when the
    // open fails), in its order. The board's pens wait as long, for the
    // window to be enabled again.
    HeldWindowInput held(this);
    updateReceiveMouseEvents(false);
    IFoliosetDocumentPtr document = OpenFoliosetDocument(path);
    if (!document) {
        updateReceiveMouseEvents(true);
        return false;
    }
    SetCurrentFoliosetDocument(document);
    updateReceiveMouseEvents(true);
    // However it was opened (a file dialog, the recent files, the command
    // line), the lesson that shows takes the keys.
    if (m_pView)
        m_pView->setFocus(Qt::OtherFocusReason);
    // An interchange file is never written back: the next Save asks for a
    // name. Its path has entered the recent-file list by now.
    if (hasExtension(file, "iwb"))
        document->SetNewFileName(COrvelFilePath());
    held.release();
    return true;
}

void CMainWindow::SlotOpenDocument()
{
    openWithFileDialog(eAllFoliosetFiles, true);
}

void CMainWindow::SlotOnFileImport()
{
    openWithFileDialog(eIwbFile, false);
}

void CMainWindow::openWithFileDialog(unsigned types, bool allFiles)
{
    const QString filter =
        MimeUtils::getFileFilterString(QList<eFoliosetFileType>{static_cast<eFoliosetFileType>(types)}, allFiles);
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Open"), OVAppInfo::getLastBrowsedDirectory(), filter, nullptr);
    if (file.isEmpty())
        return;
    if (!PathFileExists(CAtlString(file))) {
        QMessageBox box(QMessageBox::Critical, OVAppInfo::applicationName(),
                        tr("Could not find the specified file."), QMessageBox::NoButton, this);
        QPushButton* ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
        RunMessageBox(box);
        return;
    }
    OpenDocument(file);
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(file).path());
}

void CMainWindow::SlotOpenRecentFile()
{
    if (QAction* action = qobject_cast<QAction*>(sender()))
        OpenDocument(action->data().toString());
}

void CMainWindow::UpdateRecentFileList()
{
    if (!m_recentFileActions[0])
        return;
    const QStringList files = QSettings().value(FoliosetSettings::RecentFileListKey).toStringList();
    const int count = qMin(files.size(), kRecentFiles);
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* action = m_recentFileActions[i];
        if (i < count) {
            action->setText(tr("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            action->setData(files[i]);
        }
        action->setVisible(i < count);
    }
    m_pRecentFileSeparator->setVisible(count > 0);
}

void CMainWindow::UpdateCurrentFileWhenChanged()
{
    if (m_pCurrentDocument && ShownFileState(*m_pCurrentDocument, shownChanged()) != m_shownFileState)
        UpdateCurrentFile();
}

// The title's mark is there whenever closing would ask to save: also while
// the first words are typed, before they reach the page.
bool CMainWindow::shownChanged()
{
    return m_pCurrentDocument && (m_pCurrentDocument->IsDirty() || openEditChanged());
}

void CMainWindow::UpdateCurrentFile()
{
    if (!m_pCurrentDocument)
        return;
    const bool changed = shownChanged();
    m_shownFileState = ShownFileState(*m_pCurrentDocument, changed);
    QString title = QString(m_pCurrentDocument->GetFoliosetName());
    if (changed)
        title += QStringLiteral(" *");
    if (m_pCurrentDocument->IsRecoveredFile()) {
        DesktopInfo::setWindowTitle(*this, title + tr(" - %1 (Recovered)").arg(OVAppInfo::applicationName()));
        return;
    }
    title += QStringLiteral(" - %1").arg(OVAppInfo::applicationName());
    if (m_pCurrentDocument->IsAccessReadOnly())
        title += tr(" (Read-Only)");
    DesktopInfo::setWindowTitle(*this, title);

    const QString path = QString(m_pCurrentDocument->GetFileName().GetFilePathString());
    if (path.isEmpty())
        return;
    QSettings settings;
    QStringList files = settings.value(FoliosetSettings::RecentFileListKey).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles)
        files.removeLast();
    settings.setValue(FoliosetSettings::RecentFileListKey, files);
}

void CMainWindow::SlotUpdateZoom(QAction* action)
{
    if (!action)
        return;
    m_nZoomRatio = action->data().toInt();
    if (m_pCurrentDocument && m_pCurrentDocument->GetDocUIState())
        m_pCurrentDocument->GetDocUIState()->SetGlobalZoomRatio(m_nZoomRatio);
}

void CMainWindow::updatePageZoomByRatio(int)
{
    // The window's own ratio is what every document gets.
    if (m_pCurrentDocument && m_pCurrentDocument->GetDocUIState())
        m_pCurrentDocument->GetDocUIState()->SetGlobalZoomRatio(m_nZoomRatio);
}

void CMainWindow::updateReceiveMouseEvents(bool enable)
{
    if (!enable && m_busyDepth++ > 0)
        return;
    if (enable && m_busyDepth > 0 && --m_busyDepth > 0)
        return;
    if (!enable && !m_focusBeforeBusy)
        m_focusBeforeBusy = focusWidget();
    if (m_pMainToolBar)
        m_pMainToolBar->setEnabled(enable);
    if (QWidget* bar = menuWidget())
        bar->setEnabled(enable);
    if (m_pView)
        m_pView->setEnabled(enable);
    if (m_pSideDock)
        m_pSideDock->setEnabled(enable);
    if (enable)
        restoreFocusAfterBusy();
}

void CMainWindow::restoreFocusAfterBusy()
{
    QWidget* target = m_focusBeforeBusy;
    m_focusBeforeBusy.clear();
    // The widget may have gone, or been hidden, while the work ran (the new
    // document's panels replace the old ones'): the page takes the keys then.
    if (!target || target->window() != this || !target->isEnabled() || !target->isVisibleTo(this))
        target = m_pView;
    if (target && target != focusWidget())
        target->setFocus(Qt::OtherFocusReason);
}

HRESULT CMainWindow::OpenFSFileLink(const CAtlString& link)
{
    tagLINK_TYPE type = LINK_TYPE_NONE;
    FindFSLinkType(link, type);
    if (type == LINK_TYPE_URL) {
        // What keeps the page from showing is told once the opener knows,
        // as for the help pages.
        const QPointer<CMainWindow> window(this);
        const QString address(link);
        return DesktopInfo::openWebAddress(address,
                                           [window, address](const QString& reason) {
                                               if (window)
                                                   window->showDocumentMessage(
                                                       QMessageBox::Critical,
                                                       tr("Unable to open %1: %2").arg(address, reason));
                                           })
                   ? S_OK
                   : S_FALSE;
    }
    if (!link.IsEmpty() && QString(link).startsWith(QLatin1String("attachments"), Qt::CaseInsensitive)) {
        // Attachments run through the side dock's attachments tab, found by
        // the name of their stored file.
        const QString stored = QString(link).mid(int(wcslen(L"attachments"))).section(QLatin1Char('/'), -1);
        boost::shared_ptr<IAttachmentsModel> attachments =
            m_pCurrentDocument ? m_pCurrentDocument->GetAttachmentsModel() : nullptr;
        if (!attachments || !m_pSideDock)
            return kGeneralFailure;
        CAtlArray<tagATTACHMENT_ID> ids;
        attachments->GetAttachmentIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            boost::shared_ptr<IPublicAttachmentInfo> info;
            if (SUCCEEDED(attachments->GetAttachmentInfo(ids[i], &info)) && info &&
                QString(COrvelFilePath(info->GetRawFilePath()).GetFileName()).compare(stored, Qt::CaseInsensitive) == 0)
                return m_pSideDock->runSpecifiedAttachment(ids[i]);
        }
        return kGeneralFailure;
    }
    if (!PathFileExists(link))
        return S_FALSE;
    return DesktopInfo::runFile(QString(link)) ? S_OK : S_FALSE;
}
