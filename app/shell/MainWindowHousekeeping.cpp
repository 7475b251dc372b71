// Start-up housekeeping of the main window: other runs of the program, the
// run's own temporary folder and documents left by a crashed run.
#include "MainWindow.h"

#include "CrashRecoveryFolders.h"
#include "FoliosetDocument.h"
#include "ICrashRecovery.h"
#include "InstanceFile.h"
#include "OVAppInfo.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "UnixWinEmul.h"
#include "UserFolders.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

COrvelDirectoryPath& userTemporaryFolderOverride()
{
    static COrvelDirectoryPath folder;
    return folder;
}

COrvelDirectoryPath& stateFolderOverride()
{
    static COrvelDirectoryPath folder;
    return folder;
}

COrvelDirectoryPath child(COrvelDirectoryPath folder, const wchar_t* name)
{
    folder.AddDirectoryToPath(CAtlString(name));
    return folder;
}

QString toQString(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

COrvelDirectoryPath makerTemporaryFolder()
{
    return child(CMainWindow::userTemporaryFolder(), L"Orvel Technologies");
}

QString instanceFilePath()
{
    return toQString(CMainWindow::userTemporaryFolder().GetDirectoryPathString()) + "/folioset.pid";
}

} // namespace

COrvelDirectoryPath CMainWindow::userTemporaryFolder()
{
    if (!userTemporaryFolderOverride().IsEmptyPath())
        return userTemporaryFolderOverride();
    return COrvelDirectoryPath::GetTempDirectoryPath();
}

COrvelDirectoryPath CMainWindow::applicationTemporaryFolder()
{
    return child(makerTemporaryFolder(), L"Orvel Folioset");
}

COrvelDirectoryPath CMainWindow::crashRecoveryBaseFolder()
{
    // In the user's state folder, not the temporary one: the system empties
    // that at every boot, and what a crashed run leaves must reach the next
    // start even across a reboot.
    const COrvelDirectoryPath product = child(child(stateFolder(), L"Orvel Technologies"), L"Orvel Folioset");
    SetCrashRecoveryBasePath(child(product, L"FoliosetCrashRecovery"));
    CDirectoryManipulator::CreateDirectory(product);
    return GetCrashRecoveryBasePath();
}

COrvelDirectoryPath CMainWindow::stateFolder()
{
    if (!stateFolderOverride().IsEmptyPath())
        return stateFolderOverride();
    return CUserFolders::StateHome();
}

void CMainWindow::setStateFolderForTesting(const COrvelDirectoryPath& folder)
{
    stateFolderOverride() = folder;
}

void CMainWindow::setUserTemporaryFolderForTesting(const COrvelDirectoryPath& folder)
{
    userTemporaryFolderOverride() = folder;
}

CInstanceFile& CMainWindow::instanceFile()
{
    if (!m_pInstanceFile)
        m_pInstanceFile.reset(new CInstanceFile(instanceFilePath()));
    return *m_pInstanceFile;
}

bool CMainWindow::IsOtherInstanceRunning()
{
    return instanceFile().isOtherInstanceRunning();
}

void CMainWindow::deleteInstanceFile()
{
    instanceFile().clear();
}

void CMainWindow::addPid()
{
    instanceFile().append(::getpid());
}

void CMainWindow::createTemporaryDirectory()
{
    const COrvelDirectoryPath appFolder = applicationTemporaryFolder();
    m_tempDirectory = appFolder;
    CDirectoryManipulator::CreateDirectory(appFolder);

    // Each try is one mkdir, so a folder another run claims between our
    // test and our making it is passed over, never shared.
    CAtlString name;
    for (int n = 1;; ++n) {
        name.Format(L"%s(%d)", L"TempFiles", n);
        CAtlString path;
        path.Format(L"%s%c%s", appFolder.GetDirectoryPathString().GetString(), L'/', name.GetString());
        const CAtlStringA text = COrvelDirectoryPath(path).GetDirectoryPathStringA();
        if (::mkdir(text.GetString(), 0700) == 0 || errno != EEXIST)
            break;
    }
    m_tempDirectory.AddDirectoryToPath(name);
    COrvelDirectoryPath::SetTempFileDirectoryPath(m_tempDirectory);
    CDirectoryManipulator::CreateDirectory(m_tempDirectory);
    // Documents keep their working folders where recovery looks.
    crashRecoveryBaseFolder();

    // The folder is claimed: other runs may go on.
    m_pInstanceFile.reset();
}

void CMainWindow::RemoveOldFoliosetAndMarkerTempFiles()
{
    RemoveOldTempFolders();
    RemoveOldTempFiles(child(applicationTemporaryFolder(), L"TempFiles"), L"*.*", 1);
    RemoveOldTempFiles(child(child(makerTemporaryFolder(), L"Vovoze"), L"TempFiles"), L"*.*", 1);
    const COrvelDirectoryPath userFolder = userTemporaryFolder();
    for (const wchar_t* pattern : {L"*.galleryitem", L"fsk*.png", L"FSK*.png", L"FSK*.bmp", L"FSK*.jpg", L"FSK*.qvk"})
        RemoveOldTempFiles(userFolder, pattern, 1);
}

void CMainWindow::RemoveOldTempFolders()
{
    const COrvelDirectoryPath appFolder = applicationTemporaryFolder();
    const QDir listing(toQString(appFolder.GetDirectoryPathString()));
    for (const QString& entry : listing.entryList()) {
        if (!entry.contains(QLatin1String("TempFile")))
            continue;
        COrvelDirectoryPath folder = appFolder;
        folder.AddDirectoryToPath(CAtlString(entry));
        if (folder.DirectoryExists())
            CDirectoryManipulator::RemoveDirectoryAndContents(folder);
    }
}

void CMainWindow::RemoveOldTempFiles(COrvelDirectoryPath folder, CAtlString pattern, int days)
{
    COrvelFilePathArray files;
    folder.FindFilesInDirectory(pattern, files);
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (files[i].GetNumberOfDaysOld() >= days)
            CFileManipulator::DeleteFile(files[i]);
}

void CMainWindow::FindCrashRecoveryFolders(CAtlArray<COrvelDirectoryPath>& folders)
{
    const COrvelDirectoryPath base = crashRecoveryBaseFolder();
    // Lessons an earlier version kept in the temporary folder are offered
    // once more from here.
    MoveRecoveryFolders(child(applicationTemporaryFolder(), L"FoliosetCrashRecovery"), base);
    ::FindCrashRecoveryFolders(base, folders);
    if (folders.GetCount() == 0 || MessageBoxCrashRecovery(static_cast<int>(folders.GetCount())) == 6)
        return;
    // No gives up the lesson that a Yes would have opened. The others (two
    // programs that ended together) were never offered: like after a Yes,
    // the next start offers them.
    EmptyRecoveryFolder(folders[0]);
    CDirectoryManipulator::RemoveDirectory(folders[0]);
    folders.RemoveAll();
}

int CMainWindow::MessageBoxCrashRecovery(int lessons)
{
    // Asked before the window is shown: a box tied to a hidden (or
    // minimised) window is hidden with it by the window manager, and the
    // start waits on a question no one sees. It goes to the front instead.
    QWidget* owner = isVisible() && !isMinimized() ? this : nullptr;
    QString text = tr("Orvel Folioset found crash recovery data that might allow you to retrieve some of your "
                      "lost work. \nWould you like to try to recover the lost file(s)?");
    // One lesson is offered at a start, whichever runs left the lessons;
    // the others wait for the starts after, one at each.
    if (lessons > 1)
        text += tr("\n\n%n more lesson(s) will be offered at the next starts of Orvel Folioset, one at each start.",
                   nullptr, lessons - 1);
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowState((box.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    RunMessageBox(box);
    return box.clickedButton() == box.button(QMessageBox::Yes) ? 6 : 7;
}

HRESULT CMainWindow::CrashRecoverInitialDocument(const COrvelDirectoryPath& folder)
{
    // Opening rewrites the page files it cannot read; a damaged lesson is
    // set aside as it was found.
    // Without the run's own folder (an empty path names the working folder
    // of the process) the folder is set aside as opening left it.
    if (m_tempDirectory.GetDirectoryPathString().IsEmpty())
        return openRecoveredDocument(folder, COrvelDirectoryPath());
    COrvelDirectoryPath asFound = m_tempDirectory;
    asFound.AddDirectoryToPath(L"recovery as found");
    CopyRecoveryFiles(folder, asFound);
    const HRESULT result = openRecoveredDocument(folder, asFound);
    CDirectoryManipulator::RemoveDirectoryAndContents(asFound);
    return result;
}

HRESULT CMainWindow::openRecoveredDocument(const COrvelDirectoryPath& folder, const COrvelDirectoryPath& asFound)
{
    IFoliosetDocumentPtr document = OpenCrashRecoveryDocument(folder, CAtlString(tr("Untitled")), this,
                                                              COrvelDirectoryPath(L" "), COrvelFilePath(L" "),
                                                              COrvelFilePath(L" "));
    if (!document) {
        // Neither offered again at every start nor deleted unasked.
        const COrvelDirectoryPath aside = SetAsideRecoveryFolder(folder, false, asFound);
        showDocumentMessage(QMessageBox::Warning,
                            aside.IsEmptyPath()
                                ? tr("The lesson left by an earlier run could not be recovered.")
                                : tr("The lesson left by an earlier run could not be recovered. Its files were set "
                                     "aside in %1.")
                                      .arg(toQString(aside.GetDirectoryPathString())));
        return E_FAIL;
    }
    const auto read = boost::dynamic_pointer_cast<CFoliosetDocument>(document);
    if (read && read->GetUnreadablePageCount() > 0) {
        // The pages are rewritten as the lesson is edited; the damaged
        // files are kept as they were found.
        const COrvelDirectoryPath aside = SetAsideRecoveryFolder(folder, true, asFound);
        QString text = tr("Some pages of the recovered lesson could not be read and are shown as empty pages.") +
                       unreadablePageCauses(*read);
        if (!aside.IsEmptyPath())
            text += tr(" \nThe files as they were found were set aside in %1.")
                        .arg(toQString(aside.GetDirectoryPathString()));
        showDocumentMessage(QMessageBox::Warning, text);
    }
    // As a lesson file's open says it; the recovered lesson's saves carry
    // the pages it left out, as they are.
    if (read && read->GetPagesLeftOutPastTheLimit() > 0)
        showDocumentMessage(QMessageBox::Warning,
                            tr("The recovered lesson lists more pages than can be opened. It opens with its first %1 "
                               "pages; %2 more are left out.")
                                    .arg(read->GetMostPages())
                                    .arg(read->GetPagesLeftOutPastTheLimit()) +
                                tr("\nThe pages left out are kept as they are, and saved with the lesson."));
    SetCurrentFoliosetDocument(document);
    return S_OK;
}

void CMainWindow::DeleteCrashRecoveryFolders()
{
    CAtlArray<COrvelDirectoryPath> folders;
    ::FindCrashRecoveryFolders(crashRecoveryBaseFolder(), folders);
    for (size_t i = 0; i < folders.GetCount(); ++i) {
        CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folders[i]);
        CDirectoryManipulator::RemoveDirectory(folders[i]);
    }
}
