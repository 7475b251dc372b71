// Exports of the current document: a PDF with one page per sheet, a web
// page, one image file per page and the interchange format.
#include "MainWindow.h"

#include "ExportToImagesDialog.h"
#include "FileManipulator.h"
#include "FoliosetHTMLExport.h"
#include "FoliosetImageExport.h"
#include "IDocumentCommandsView.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "UnixWinEmul.h"
#include "layoutmanager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace {

// The top bit is set, so the cast gives a negative HRESULT and the FAILED() tests in the callers
// see it as an error.
const HRESULT kFailed = static_cast<HRESULT>(0x80004005L);
// Width of a page in its own drawing units for the PDF. It is fixed, while the height is asked of
// each page.
const int kPageWidth = 800;

} // namespace

// An empty result means the user cancelled, and the callers then end without a message.
QString CMainWindow::askExportTarget(unsigned fileType)
{
    const QString filter = MimeUtils::getFileFilterString({eFoliosetFileType(fileType)}, false);
    QString path = QFileDialog::getSaveFileName(this, tr("Save As"), OVAppInfo::getLastBrowsedDirectory(), filter);
    if (path.isEmpty())
        return QString();
    const QString extension = MimeUtils::getExtFromFileFilter(filter);
    // suffix() is only what follows the last dot, and the extension is added rather than swapped
    // in: with the extension pdf, "lesson.v2" becomes "lesson.v2.pdf".
    if (QFileInfo(path).suffix() != extension)
        path += QLatin1Char('.') + extension;
    return path;
}

HRESULT CMainWindow::exportFoliosetToPDF(QString path)
{
    if (!m_pCurrentDocument)
        return kFailed;
    // Which pages are printed, and in what order, comes from the group that GetAllGroups() gives.
    // The page list only turns each id into a page.
    CAtlArray<PAGE_ID> pages;
    boost::shared_ptr<IGroupListModel> groups = m_pCurrentDocument->GetGroupListModel();
    if (boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>())
        all->GetPageIDs(pages);
    boost::shared_ptr<IPageListModel> pageList = m_pCurrentDocument->GetPageListModel();
    if (!pageList)
        return kFailed;

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setCopyCount(1);
    printer.setOutputFileName(path);
    // The resolution has to be settled before the painter begins, as it cannot change while
    // printing. The caption font and the measures below are also worked out from it, so moving
    // this step down would leave them at the wrong scale.
    const QList<int> resolutions = printer.supportedResolutions();
    if (!resolutions.isEmpty()) {
        const int best = *std::max_element(resolutions.begin(), resolutions.end());
        if (best != printer.resolution())
            printer.setResolution(best);
    }

    // A file that cannot be opened stops the painter before the first page.
    boost::shared_ptr<QPainter> painter(new QPainter);
    if (!painter->begin(&printer))
        return kFailed;
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(painter));
    SDPen framePen(Color(0xFF020202), 2.0f);
    SDPen textPen(Color(0xFF010101), 1.0f);
    SDBrush* textBrush = textPen.GetBrush();
    // The caption is set at its size on paper, not at the page's text size.
    SDFont captionFont(CAtlString(L"Helvetica"), SDGraphicsContext::PointSizeOnDevice(14.0f, printer),
                       SDFontStyleRegular, SDUnitPoint);

    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const float width = area.width();
    const float height = area.height();
    const float deviceWidth = printer.width();
    const float deviceHeight = printer.height();
    const int count = static_cast<int>(pages.GetCount());
    HRESULT result = S_OK;
    for (int i = 0; i < count; ++i) {
        boost::shared_ptr<INotePageModel> page = pageList->GetPageModel(pages[i]);
        // A page that cannot be had or has no height leaves its sheet blank but keeps its number,
        // so the captions after it still count correctly. The height test also guards the division
        // below.
        const int h = page ? page->GetPageHeight() : 0;
        if (page && h > 0) {
            // The page is fitted to the narrower limit, with 30 pixels kept at the bottom for the
            // caption. On a sheet of 1000 by 800 pixels, a page 600 units high gives min(1.25,
            // 1.28) = 1.25. Then dx is 0 and dy is 400 - 375 - 20 = 5, so the page ends at 755,
            // above the caption at 770.
            const float s = std::min(width / kPageWidth, (height - 30) / h);
            const float dx = deviceWidth * 0.5f - kPageWidth * s * 0.5f;
            const float dy = deviceHeight * 0.5f - h * s * 0.5f - 20;
            context->SaveContext();
            context->TranslateTransform(dx, dy);
            context->ScaleTransform(s, s);
            page->DrawPage(context, CRect(0, 0, kPageWidth, h), nullptr);
            context->RestoreContext();
            // The frame is drawn with the shift but without the scale: its pen keeps the same
            // thickness whatever size the page is, and the width and height are multiplied by s by
            // hand instead.
            context->SaveContext();
            context->TranslateTransform(dx, dy);
            context->DrawRectangle(&framePen, 0.0f, 0.0f, kPageWidth * s, h * s);
            const CAtlString caption(tr("Title : %1 (Page %2 of %3)")
                                         .arg(QString(page->GetPageName()))
                                         .arg(i + 1)
                                         .arg(count));
            RectF box;
            context->MeasureString(caption, caption.GetLength(), &captionFont, PointF(0.0f, 0.0f), &box);
            // Back to the sheet's own coordinates, since the caption is centred on the sheet and
            // not on the page. With a width of 1000 and a text 200 wide it starts at 400.
            context->RestoreContext();
            context->DrawString(caption, caption.GetLength(), &captionFont,
                                PointF(width * 0.5f - box.Width * 0.5f, height - 30), textBrush);
        }
        context->ResetTransform();
        // A new sheet is asked for only between pages, so three pages make two calls and no blank
        // sheet follows the last. If one is refused the loop ends, but the painter is still closed
        // below.
        if (i < count - 1 && !printer.newPage()) {
            result = kFailed;
            break;
        }
    }
    // The context shares the painter, so it is released before end() finishes the PDF. Both must
    // happen while the printer still exists.
    context.reset();
    painter->end();
    return result;
}

void CMainWindow::SlotOnFileExportPDF()
{
    if (!m_pCurrentDocument)
        return;
    const QString path = askExportTarget(ePdfFile);
    if (path.isEmpty())
        return;
    if (FAILED(exportFoliosetToPDF(path))) {
        showDocumentMessage(QMessageBox::Critical, tr("Unable to export the file you selected. Make sure you have "
                                                      "permission to save to that folder."));
        return;
    }
    // The folder is remembered only after a successful export, so one that could not be written to
    // does not become the next starting point.
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(path).path());
}

// The texts are handed over as a plain array without keys, so only their position tells them
// apart: keep the order when changing the list. They are translated at each call, in the language
// then in use.
CAtlArray<CAtlString> CMainWindow::webExportTexts() const
{
    const QString texts[] = {
        tr("Page"),
        tr("Normal View"),
        tr("Slide Sorter View"),
        tr("Attachments"),
        tr("The Adobe SVG Viewer is not installed. Download now?"),
        tr("To view this page you need an SVG viewer."),
        tr("Click here for more information."),
        tr("To view this page you need an SVG viewer. There is currently no Adobe SVG Viewer available for your "
           "browser."),
    };
    CAtlArray<CAtlString> result;
    for (const QString& text : texts)
        result.Add(CAtlString(text));
    return result;
}

HRESULT CMainWindow::exportWebPage(const COrvelFilePath& target)
{
    const CAtlArray<CAtlString> texts = webExportTexts();
    const COrvelDirectoryPath resources(
        CAtlString(OVAppInfo::applicationInfo()->applicationResourcesPath() + QStringLiteral("/HTMLExport")));
    // The layout manager may have no language object yet, so it is asked to set one up. If there
    // is still none, the export goes on left to right with language id 0.
    IGUILang* language = CBasicLayoutManager::m_pGUILang;
    if (!language)
        language = CBasicLayoutManager::InitLayoutManager(nullptr);
    const bool rightToLeft = language && language->IsUIRightToLeft();
    const DWORD languageId = language ? language->GetCurrentUserLanguageID() : 0;
    return SaveFoliosetToHTMLFiles(m_pCurrentDocument, target, resources, texts, false, rightToLeft, languageId);
}

void CMainWindow::SlotOnFileExportWeb()
{
    if (!m_pCurrentDocument)
        return;
    const QString path = askExportTarget(eHtmlFile);
    if (path.isEmpty())
        return;
    if (FAILED(exportWebPage(COrvelFilePath(CAtlString(path))))) {
        showDocumentMessage(QMessageBox::Critical, tr("Unable to export the file you selected. \nMake sure you have "
                                                      "permission to save to that folder."));
        return;
    }
    OVAppInfo::updateLastBrowsedDirectory(QFileInfo(path).path());
}

void CMainWindow::SlotOnFileExportImage()
{
    if (!m_pCurrentDocument)
        return;
    ExportToImagesDialog dialog(this);
    dialog.setExportFileName(QString(m_pCurrentDocument->GetFoliosetName()));
    if (dialog.exec() != QDialog::Accepted)
        return;

    // The target files are worked out first, so the user can be asked about existing ones before
    // the save is called with that same list. A failure here skips both the question and the save
    // and ends in the one message at the bottom.
    COrvelFilePathArray files;
    bool anyExists = false;
    HRESULT result = CalcSaveFoliosetToImageFilesList(
        m_pCurrentDocument, CAtlString(dialog.getImageType()),
        COrvelDirectoryPath(CAtlString(dialog.getExportPath())), files, anyExists,
        CAtlString(dialog.getExportFileName()));
    if (SUCCEEDED(result) && anyExists) {
        QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                        tr("Some of the files you are exporting already exist. \nWould you like to overwrite them?"),
                        QMessageBox::NoButton, this);
        QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(overwrite);
        // Escape counts as Cancel, and any answer other than Overwrite leaves without a message.
        box.setEscapeButton(cancel);
        RunMessageBox(box);
        if (box.clickedButton() != overwrite)
            return;
    }
    if (SUCCEEDED(result))
        result = DoSaveFoliosetToImageFiles(m_pCurrentDocument, files, dialog.getExportImgWidth());
    if (FAILED(result))
        showDocumentMessage(QMessageBox::Critical, tr("Unable to export the file you selected. Make sure you have "
                                                      "permission to save to that folder."));
}

void CMainWindow::SlotOnFileExportCFF()
{
    if (!m_pCurrentDocument)
        return;
    // This comes before IsDirty() is asked below, so that an edit still open in the view can count
    // as a change and be part of the copy.
    if (m_pDocumentCommandsView)
        m_pDocumentCommandsView->CommitPendingEditsBeforeSave();
    const QString target = askExportTarget(eIwbFile);
    if (target.isEmpty())
        return;

    // A document whose own file does not hold what is shown (changed, never
    // saved or recovered) is converted from a copy in its working folder.
    COrvelFilePath source = m_pCurrentDocument->GetFileName();
    // Stays empty when the document's own file is converted directly. The clean-up at the end
    // relies on this: it deletes only a copy made here, never the user's file.
    COrvelFilePath copy;
    const bool recovered = m_pCurrentDocument->IsRecoveredFile();
    if (m_pCurrentDocument->IsDirty() || source.IsEmptyPath() || recovered) {
        copy = m_pCurrentDocument->GetWorkingDirectory().CreateFilePath(L"tempIWB.folioset");
        if (FAILED(saveDocumentCopy(copy))) {
            // A failed save may have left part of a file behind, so it is removed before giving
            // up.
            CFileManipulator::DeleteFile(copy);
            return;
        }
        source = copy;
    }
    // The conversion reads from a file and not from the open document, which is why the source had
    // to be settled first. The copy must stay until this call returns.
    ConvertFile(source, COrvelFilePath(CAtlString(target)));
    if (!copy.IsEmptyPath())
        CFileManipulator::DeleteFile(copy);
}
