// Saving the current document: Save, Save As in the current or an older
// format, and the questions about unsaved changes before the document is
// replaced or the program ends.
#include "MainWindow.h"

#include "DragableWidgetAction.h"
#include "FoliosetDocument.h"
#include "IAttachmentsModel.h"
#include "IDocumentCommandsView.h"
#include "IPageListModel.h"
#include "OVAppInfo.h"
#include "OVProgressDialog.h"
#include "QMimeDataUtils.h"
#include "UnixWinEmul.h"
#include "obFileDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>

#include <memory>

namespace {

bool hasUnsavedChanges(IFoliosetDocument& document)
{
    return document.IsDirty() || document.IsRecoveredFile();
}

// A critical box with one button labelled "OK".
void showCritical(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, OVAppInfo::applicationName(), text, QMessageBox::NoButton, parent);
    box.setDefaultButton(box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole));
    RunMessageBox(box);
}

} // namespace

bool CMainWindow::SaveWithProgressDialog(const COrvelFilePath& path)
{
    m_bSaving = true;
    const bool saved = writeWithProgress(path);
    m_bSaving = false;
    // An automatic export that came due during the save follows it.
    if (m_bAutoExportAfterSaving)
        QTimer::singleShot(0, this, &CMainWindow::doAutoExport);
    m_bAutoExportAfterSaving = false;
    if (m_bQuitAfterSaving)
        QTimer::singleShot(0, this, &CMainWindow::SlotBeforeQuit);
    else if (m_bCloseAfterSaving)
        QTimer::singleShot(0, this, &QWidget::close);
    m_bQuitAfterSaving = m_bCloseAfterSaving = false;
    return saved;
}

bool CMainWindow::writeWithProgress(const COrvelFilePath& path)
{
    // The window's own lock would stand in the document's way; the callers
    // take it again afterwards.
    if (m_pFileLock)
        m_pFileLock->Close();
    if (!mayReplaceFile(path))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    updateReceiveMouseEvents(false);
    const unsigned attachments = m_pCurrentDocument->GetAttachmentsModel()
                                     ? static_cast<unsigned>(m_pCurrentDocument->GetAttachmentsModel()->GetNumberOfAttachments())
                                     : 0;
    const unsigned pages =
        m_pCurrentDocument->GetPageListModel() ? m_pCurrentDocument->GetPageListModel()->GetNumberOfPages() : 0;
    HRESULT result;
    {
        OVProgressDialog progress(this, tr("Saving Folioset File"), pages, attachments);
        result = m_pCurrentDocument->SaveToFoliosetFile(path, &progress, true, false);
        progress.SetPos(100);
        progress.destroyWnd();
    }
    QApplication::restoreOverrideCursor();
    updateReceiveMouseEvents(true);
    if (FAILED(result)) {
        // Another program may have taken the file while the lesson was written.
        if (m_pCurrentDocument->IsFileLockedElsewhere(path)) {
            showFileInUse(path);
            return false;
        }
        showDocumentMessage(QMessageBox::Critical, saveFailureText(path));
        return false;
    }
    // A change that came in while the lesson was written (a timer, an
    // add-on) is not in the file: the lesson stays unsaved, and its
    // recovery copy, which has the change, stays to be offered after a crash.
    auto* document = dynamic_cast<CFoliosetDocument*>(m_pCurrentDocument.get());
    const bool changedMeanwhile = document && document->ChangedSinceLastSaveTookItsPages();
    m_pCurrentDocument->SetNewFileName(path);
    if (!changedMeanwhile) {
        m_pCurrentDocument->SetDirty(false);
        if (document)
            document->MarkWorkingFolderSaved();
    }
    UpdateCurrentFile();
    UpdateRecentFileList();
    reportLeftOutFiles();
    return true;
}

QString CMainWindow::saveFailureText(const COrvelFilePath& path)
{
    if (!path.GetDirectoryPath().CanDirectoryBeWrittenTo())
        return tr("Could not save the specified file. \nMake sure that you have permissions to write to the folder.");
    auto* document = dynamic_cast<CFoliosetDocument*>(m_pCurrentDocument.get());
    switch (document ? document->LastSaveFailure() : CFoliosetDocument::SaveFailure::None) {
    case CFoliosetDocument::SaveFailure::NoRoom:
        return tr("Could not save the specified file: there is not enough room on the disk. \nFree some space, or "
                  "save the file to another disk.");
    case CFoliosetDocument::SaveFailure::NotChecked:
        return tr("Could not save the specified file: the written file could not be checked, so it was not kept. "
                  "\nYour lesson has not been saved. Try again, or save it to another folder.");
    case CFoliosetDocument::SaveFailure::SourceChanged:
        return tr("Could not save the specified file: a file of the lesson was changed while it was being saved, so "
                  "the written file was not kept. \nYour lesson has not been saved. Try again.");
    case CFoliosetDocument::SaveFailure::None:
        break;
    }
    return tr("Unable to save the file.");
}

bool CMainWindow::mayReplaceFile(const COrvelFilePath& path)
{
    // What a lesson opened in part left out is only in its file.
    auto* opened = dynamic_cast<CFoliosetDocument*>(m_pCurrentDocument.get());
    if (opened && opened->WouldLoseLeftOutContent(path)) {
        showDocumentMessage(QMessageBox::Warning,
                            tr("This lesson was opened only in part: saving it over %1 would lose what could not "
                               "be opened. \nYour lesson has not been saved. Save it under a different name.")
                                .arg(QString(path.GetFileName())));
        return false;
    }
    // As opening does, a save asks the lock whether another program has the
    // file open: replacing it would lose that program's work, and its next
    // save would lose this one's.
    if (m_pCurrentDocument->IsFileLockedElsewhere(path)) {
        showFileInUse(path);
        return false;
    }
    const COrvelFilePath own = m_pCurrentDocument->GetFileName();
    const bool ownFile = path.GetFilePathString().CompareNoCase(own.GetFilePathString()) == 0;
    if (!ownFile || !m_pCurrentDocument->HasOwnFileChanged())
        return true;
    QMessageBox box(QMessageBox::Warning, OVAppInfo::applicationName(),
                    tr("The file %1 has been changed by another program since you opened or last saved it. "
                       "\nDo you want to replace it with your lesson?")
                        .arg(QString(path.GetFileName())),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    RunMessageBox(box);
    if (box.clickedButton() != box.button(QMessageBox::Yes))
        return false;
    // Yes takes the file now on disk as the lesson's own, to be replaced.
    if (!m_pCurrentDocument->CreateWriteLockOnFile(path)) {
        showFileInUse(path);
        return false;
    }
    return true;
}

void CMainWindow::showFileInUse(const COrvelFilePath& path)
{
    showDocumentMessage(QMessageBox::Warning,
                        tr("The file %1 is in use by another program, so it cannot be replaced. \nYour lesson has "
                           "not been saved. Close the file in the other program, or save your lesson under a "
                           "different name.")
                            .arg(QString(path.GetFileName())));
}

void CMainWindow::reportLeftOutFiles()
{
    auto* document = dynamic_cast<CFoliosetDocument*>(m_pCurrentDocument.get());
    if (!document)
        return;
    const std::vector<CAtlString> names = document->TakeUnreportedLeftOutFiles();
    if (names.empty())
        return;
    QStringList list;
    for (const CAtlString& name : names)
        list << QString::fromWCharArray(name.GetString());
    showDocumentMessage(QMessageBox::Warning,
                        tr("The lesson was saved, but these files of it are missing or damaged and could not "
                           "be kept:\n%1")
                            .arg(list.join(QLatin1Char('\n'))));
}

bool CMainWindow::SlotSaveDocument()
{
    if (!m_pCurrentDocument)
        return false;
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->CommitPendingEditsBeforeSave();
    const COrvelFilePath file = m_pCurrentDocument->GetFileName();
    // A recovered document is never written over its old file unasked.
    if (file.IsEmptyPath() || m_pCurrentDocument->IsRecoveredFile())
        return SlotSaveAsDocument();
    // A copy opened while another program holds the file is read-only too.
    if (!file.CanFileBeWrittenTo() || m_pCurrentDocument->IsAccessReadOnly()) {
        showDocumentMessage(QMessageBox::Warning, tr("This file is read-only. \nUse Save As on the File menu to save "
                                                     "the file with a different name."));
        return false;
    }
    const bool saved = SaveWithProgressDialog(file);
    // The lock goes back on the file whether or not the write succeeded.
    if (!m_pCurrentDocument->GetFileName().IsEmptyPath())
        renewFileLock(m_pCurrentDocument->GetFileName());
    return saved;
}

bool CMainWindow::SlotSaveAsDocument()
{
    if (!m_pCurrentDocument)
        return false;
    if (m_pCurrentDocument->LoadedFSK() && m_pCurrentDocument->GetFileName().IsEmptyPath())
        showDocumentMessage(QMessageBox::Information,
                            tr("The file you are trying to save must be converted from its old file format to the "
                               "new Folioset file format.  Please specify a name for the converted file."));

    const QString nativeFilter = MimeUtils::getFileFilterString({eFoliosetFile}, false);
    const QString filter90 = MimeUtils::getFileFilterString({eQvk90File}, false);
    const QString filter80 = MimeUtils::getFileFilterString({eQvk80File}, false);
    std::unique_ptr<obFileDialog> dialog(new obFileDialog(this, tr("Save As"), OVAppInfo::getLastBrowsedDirectory(),
                                                          nativeFilter + ";;" + filter90 + ";;" + filter80));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const XSAVE current = m_pCurrentDocument->GetShouldSaveFormat();
    dialog->selectNameFilter(current == XSAVE_LEGACY_9 ? filter90 : current == XSAVE_LEGACY_8 ? filter80 : nativeFilter);
    if (dialog->exec() != QDialog::Accepted)
        return false;

    const QString selected = dialog->selectedNameFilter();
    QString extension = MimeUtils::getExtFromFileFilter(selected);
    XSAVE format = XSAVE_NORMAL;
    if (selected == filter90 || selected == filter80) {
        QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                        tr("This Folioset file may contain features that are not compatible with older versions of "
                           "the software.\nAre you sure you want to save the document in the older format?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setEscapeButton(QMessageBox::No);
        RunMessageBox(box);
        if (box.clickedButton() == box.button(QMessageBox::Yes)) {
            format = selected == filter90 ? XSAVE_LEGACY_9 : XSAVE_LEGACY_8;
        } else {
            extension = MimeUtils::getExtFromFileFilter(nativeFilter);
        }
    }
    // The chosen format stays set even when the save below stops.
    m_pCurrentDocument->SetShouldSaveFormat(format);
    const QStringList files = dialog->selectedFiles();
    dialog.reset();

    QString path = files.isEmpty() ? QString() : files.first();
    if (QFileInfo(path).fileName().isEmpty()) {
        showCritical(this, tr("Invalid file name."));
        return false;
    }
    if (QFileInfo(path).suffix() != extension) {
        path += QLatin1Char('.') + extension;
        // The dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(path) && !confirmOverwrite(path))
            return false;
    }
    const bool saved = SaveWithProgressDialog(COrvelFilePath(CAtlString(path)));
    // On the new file after a save, else again on the lesson's own.
    if (!m_pCurrentDocument->GetFileName().IsEmptyPath())
        renewFileLock(m_pCurrentDocument->GetFileName());
    if (!saved)
        return false;
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(path).path());
    return true;
}

bool CMainWindow::confirmOverwrite(const QString& path)
{
    QMessageBox box(QMessageBox::Warning, OVAppInfo::applicationName(),
                    tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    RunMessageBox(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

bool CMainWindow::SaveDocumentIfDirty()
{
    if (!m_pCurrentDocument)
        return true;
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->FinishEditing();
    // Through the action, so that the toolbar and the menus show the tool too.
    m_pSelectAction->trigger();
    if (!hasUnsavedChanges(*m_pCurrentDocument))
        return true;
    QMessageBox box(QMessageBox::Information, OVAppInfo::applicationName(),
                    tr("Do you want to save the changes to %1?")
                        .arg(QString(m_pCurrentDocument->GetDisplayableFoliosetName())),
                    QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    RunMessageBox(box);
    if (box.clickedButton() == yes)
        return SlotSaveDocument();
    return box.clickedButton() == no;
}

int CMainWindow::saveDocBeforeExit()
{
    if (!m_pCurrentDocument)
        return 0;
    // What is still being typed belongs to the lesson asked about: it makes
    // the lesson changed and is saved on a Yes. An open edit, typed into or
    // not, stays open while the teacher is asked, so that Cancel leaves it
    // as it was, its caret and the keys with it.
    if (!openEditChanged() && !hasUnsavedChanges(*m_pCurrentDocument)) {
        // Left as it was, the edit changes nothing as it ends.
        finishEditing();
        if (!hasUnsavedChanges(*m_pCurrentDocument))
            return 0;
    }
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                    tr("Do you want to save the changes to %1?")
                        .arg(QString(m_pCurrentDocument->GetDisplayableFoliosetName())),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    RunMessageBox(box);
    QAbstractButton* clicked = box.clickedButton();
    if (clicked != box.button(QMessageBox::No) && clicked != box.button(QMessageBox::Yes))
        return -1;
    finishEditing();
    if (clicked == box.button(QMessageBox::No))
        return 0;
    // Quitting after a failed or cancelled save would lose the changes.
    return SlotSaveDocument() ? 0 : -1;
}

bool CMainWindow::openEditChanged()
{
    return m_pDocumentCommandsView && m_pDocumentCommandsView->OpenEditChangedText();
}

void CMainWindow::finishEditing()
{
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->FinishEditing();
}
