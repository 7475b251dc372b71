// Timed save: the wizard that sets how and when the current document is
// written out on its own, and the automatic export itself, on the window's
// timer or shortly after each change of page.
#include "MainWindow.h"

#include "FoliosetDocument.h"
#include "FoliosetImageExport.h"
#include "OVAppInfo.h"
#include "TimedSave.h"
#include "UnixWinEmul.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

const int kPageChangeDelay = 500;
const int kOnPageChange = -1;

} // namespace

void CMainWindow::SlotTimedSave()
{
    if (!m_pCurrentDocument)
        return;
    TimedSave wizard(nullptr);
    if (wizard.exec() != QDialog::Accepted)
        return;
    if (m_pAutoExportTimer->isActive())
        m_pAutoExportTimer->stop();
    if (wizard.GetAutoExportTime() == 0) {
        m_pCurrentDocument->SetAutoExportType(AEXP_NONE);
        return;
    }
    m_pCurrentDocument->SetAutoExportTime(wizard.GetAutoExportTime());
    m_pCurrentDocument->SetAutoExportType(wizard.GetAutoExportType());
    m_pCurrentDocument->SetAutoExportPath(COrvelFilePath(CAtlString(wizard.GetAutoExportPath())));
    m_pCurrentDocument->SetAutoExportImageWidth(wizard.GetAutoExportImageWidth());
    if (m_pCurrentDocument->GetAutoExportTime() > 0) {
        connect(m_pAutoExportTimer, &QTimer::timeout, this, &CMainWindow::SlotAutoExportTimer, Qt::UniqueConnection);
        m_autoExportDocument = m_pCurrentDocument;
        m_pAutoExportTimer->start(m_pCurrentDocument->GetAutoExportTime());
    }
}

void CMainWindow::SlotAutoExportTimer()
{
    // The timer writes only the document it was set up for, never whatever
    // document happens to be open at the time.
    if (!m_pCurrentDocument || m_autoExportDocument.lock() != m_pCurrentDocument)
        return;
    AutoExport();
}

void CMainWindow::doAutoExport()
{
    AutoExport();
}

void CMainWindow::scheduleAutoExportAfterPageChange()
{
    if (!m_pCurrentDocument || m_pCurrentDocument->GetAutoExportType() == AEXP_NONE ||
        m_pCurrentDocument->GetAutoExportTime() != kOnPageChange)
        return;
    const boost::weak_ptr<IFoliosetDocument> document = m_pCurrentDocument;
    QTimer::singleShot(kPageChangeDelay, this, [this, document] {
        if (m_pCurrentDocument && document.lock() == m_pCurrentDocument)
            doAutoExport();
    });
}

HRESULT CMainWindow::saveDocumentCopy(const COrvelFilePath& path)
{
    // A copy as the document writes it: its lock stays on its own file, a
    // recovered document stays unsaved, and pictures and pages are written
    // as for any save.
    return m_pCurrentDocument->SaveCopyToFoliosetFile(path);
}

void CMainWindow::AutoExport()
{
    const IFoliosetDocumentPtr document = m_pCurrentDocument;
    if (!document || !document->IsAutoExportDirty())
        return;
    // The save's progress lets the timer in: an export now would write the
    // working folder under the save (a copy is a save of its own). It waits.
    auto* lesson = dynamic_cast<CFoliosetDocument*>(document.get());
    if (m_bSaving) {
        m_bAutoExportAfterSaving = true;
        return;
    }
    if (lesson && lesson->IsSaving()) {
        QTimer::singleShot(kPageChangeDelay, this, &CMainWindow::doAutoExport);
        return;
    }
    const long width = document->GetAutoExportImageWidth();
    const AEXP_TYPE type = document->GetAutoExportType();
    const COrvelFilePath path = document->GetAutoExportPath();
    HRESULT result = S_OK;
    switch (type) {
    case AEXP_HTML:
        result = exportWebPage(path);
        break;
    case AEXP_BMP:
    case AEXP_JPEG:
    case AEXP_PNG:
    case AEXP_GIF: {
        const wchar_t* extension = type == AEXP_BMP    ? L".bmp"
                                   : type == AEXP_JPEG ? L".jpeg"
                                   : type == AEXP_PNG  ? L".png"
                                                       : L".gif";
        COrvelFilePathArray files;
        bool anyExists = false;
        result = CalcSaveFoliosetToImageFilesList(document, CAtlString(extension),
                                                  COrvelDirectoryPath(path.GetFilePathString()), files, anyExists,
                                                  CAtlString());
        if (SUCCEEDED(result))
            result = DoSaveFoliosetToImageFiles(document, files, static_cast<int>(width));
        break;
    }
    case AEXP_PDF:
        result = exportFoliosetToPDF(QString(path.GetFilePathString()));
        break;
    case AEXP_TIMESTAMPED_PDF: {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MMMM d, yyyy - hh:mm:ss"));
        const QFileInfo stored(QString(path.GetFilePathString()));
        result = exportFoliosetToPDF(
            QStringLiteral("%1/%2(%3).pdf").arg(stored.path(), stored.completeBaseName(), stamp));
        break;
    }
    case AEXP_DOCUMENT:
        result = saveDocumentCopy(path);
        break;
    default:
        document->ClearAutoExportDirty();
        return;
    }
    if (FAILED(result)) {
        // One warning, then automatic export stays off for this document.
        document->SetAutoExportType(AEXP_NONE);
        showDocumentMessage(QMessageBox::Warning, tr("Folioset software encountered a problem with autoexport. "
                                                     "\nCheck the path and autoexport settings."));
    }
    document->ClearAutoExportDirty();
}

void CMainWindow::confirmStoredAutoExport(IFoliosetDocument& document)
{
    // The settings come from the file being opened and would write to its
    // stored path without asking: the user agrees to that path first.
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                    tr("The file you are opening has the timed-save feature turned on. \nTo change this setting, "
                       "select the Timed Save option on the File menu.") +
                        QStringLiteral("\n\n") +
                        tr("It writes to %1 without asking. \nDo you want to keep saving there automatically?")
                            .arg(QString(document.GetAutoExportPath().GetFilePathString())),
                    QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    RunMessageBox(box);
    if (box.clickedButton() != yes)
        document.SetAutoExportType(AEXP_NONE);
}
