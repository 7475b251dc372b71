// Printing the current document: one page per sheet or handouts of 2, 4 or
// 6 pages per sheet, to a printer or a PDF file, each page framed and
// captioned with its name, each sheet numbered.
#include "MainWindow.h"

#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "OVAppInfo.h"
#include "PrintSheetLayout.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDStringFormat.h"
#include "UnixWinEmul.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

#include <unistd.h>

namespace {

// Prints the current document in two stages. SlotPrintDocument shows the print dialog with an
// added layout selector, repeats it until the target is usable, and turns the chosen range into a
// list of page IDs. printSheets then scales each page into a cell of the sheet and draws its
// frame, caption and sheet number. Both read m_pCurrentDocument, which has to stay set until
// printing ends. Page widths are taken as this constant, while heights come from each page.
const int kPageWidth = 800;

// Holds the replaceable dialog function in a static that is created on first use. It stays empty
// until a test sets it, and an empty runner means the real dialog is shown.
CMainWindow::PrintDialogRunner& printDialogRunner()
{
    static CMainWindow::PrintDialogRunner runner;
    return runner;
}

void showPrintTargetError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, OVAppInfo::applicationName(), text, QMessageBox::Ok, parent);
    RunMessageBox(box);
}

// Puts the "Print what:" selector into the dialog's output group, or on an
// options tab of its own when the dialog has no such group.
QComboBox* addPrintWhatSelector(QPrintDialog& dialog)
{
    auto* selector = new QComboBox;
    selector->setObjectName(QStringLiteral("printWhat"));
    selector->addItem(CMainWindow::tr("Pages"));
    selector->addItem(CMainWindow::tr("Handouts - 2 pages/sheet"));
    selector->addItem(CMainWindow::tr("Handouts - 4 pages/sheet"));
    selector->addItem(CMainWindow::tr("Handouts - 6 pages/sheet"));
    selector->setCurrentIndex(0);

    const QString title = CMainWindow::tr("Output Settings");
    // The group is found by its translated title, so the text must match the dialog's own wording
    // in the current language. A missing group, or one without a grid layout, leads to the
    // separate tab below.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (group->title() != title)
            continue;
        auto* grid = qobject_cast<QGridLayout*>(group->layout());
        if (!grid)
            break;
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(CMainWindow::tr("Print what:"), group));
        row->addWidget(selector);
        // Uses the last existing row of the grid, and a column span of -1 stretches the selector
        // to the right edge. With three rows, that is row index 2.
        grid->addLayout(row, grid->rowCount() - 1, 0, 1, -1);
        return selector;
    }
    auto* tab = new QWidget;
    tab->setWindowTitle(CMainWindow::tr("Print what:"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(CMainWindow::tr("Print what:"), tab));
    row->addWidget(selector);
    auto* column = new QVBoxLayout(tab);
    column->addLayout(row);
    column->addStretch(1);
    dialog.setOptionTabs({tab});
    return selector;
}

// Whether a print-to-file target can be written; shows why not.
bool printTargetUsable(QWidget* parent, const QPrinter& printer)
{
    // Without a file name the job goes to a printer, so there is no folder to check.
    if (printer.outputFileName().isEmpty() || printer.outputFormat() == QPrinter::NativeFormat)
        return true;
    const QFileInfo file(printer.outputFileName());
    if (!file.dir().exists()) {
        showPrintTargetError(parent, CMainWindow::tr("Could not save the specified file. \nMake sure that the path "
                                                     "exists."));
        return false;
    }
    // absolutePath() is the folder without the file name, so this tests whether new files can be
    // created there.
    if (access(QFile::encodeName(file.absolutePath()).constData(), W_OK) != 0) {
        showPrintTargetError(parent, CMainWindow::tr("Could not save the specified file. \nMake sure that you have "
                                                     "permissions to write to the folder."));
        return false;
    }
    return true;
}

} // namespace

void CMainWindow::setPrintDialogRunnerForTesting(PrintDialogRunner runner)
{
    printDialogRunner() = std::move(runner);
}

// Does nothing without a document, and prints nothing if the dialog is not accepted or no pages
// are selected.
void CMainWindow::SlotPrintDocument()
{
    if (!m_pCurrentDocument)
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(OVAppInfo::applicationName());
    QComboBox* selector = addPrintWhatSelector(dialog);

    CAtlArray<PAGE_ID> listed;
    boost::shared_ptr<IPageListModel> pageList = m_pCurrentDocument->GetPageListModel();
    if (pageList)
        pageList->GetPageIDs(listed);
    const int pageCount = static_cast<int>(listed.GetCount());
    dialog.setMinMax(1, pageCount);

    // Ends only on a usable target or an answer other than Accepted. The same dialog object is
    // shown again after an error, so the user's settings are kept.
    for (;;) {
        const int answer = printDialogRunner() ? printDialogRunner()(dialog) : dialog.exec();
        if (answer != QDialog::Accepted)
            return;
        if (printTargetUsable(this, printer))
            break;
    }

    int from = 1;
    int to = pageCount;
    // Any choice other than a page range keeps the full span from 1 to pageCount.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    CAtlArray<PAGE_ID> order;
    // The printing order comes from the group list; the page list above supplied only the count
    // for the dialog.
    boost::shared_ptr<IGroupListModel> groups = m_pCurrentDocument->GetGroupListModel();
    if (boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>())
        all->GetPageIDs(order);
    CAtlArray<PAGE_ID> pages;
    PrintSheetLayout::selectPages(order, from, to, printer.pageOrder() == QPrinter::LastPageFirst, pages);
    if (pages.IsEmpty() || !pageList)
        return;
    // The selector's index picks the layout, so its entries must stay in the order that
    // pagesPerSheet expects.
    printSheets(printer, pages, PrintSheetLayout::pagesPerSheet(selector->currentIndex()));
}

void CMainWindow::printSheets(QPrinter& printer, const CAtlArray<PAGE_ID>& pages, int perSheet)
{
    boost::shared_ptr<IPageListModel> pageList = m_pCurrentDocument->GetPageListModel();
    // Only the width and height are used, because the painter's origin is already the top left
    // corner of the printable area.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const int width = area.width();
    const int height = area.height();
    const int gy = height / 13;
    CRect cells[PrintSheetLayout::kMostCells];
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    PrintSheetLayout::computeCells(perSheet, width, height, landscape, cells);

    boost::shared_ptr<QPainter> painter(new QPainter);
    if (!painter->begin(&printer))
        return;
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(painter));
    SDPen borderPen(Color(0xFF010101), 1.0f);
    SDPen textPen(Color(0xFF010101), 1.0f);
    SDBrush* textBrush = textPen.GetBrush();
    // Captions and sheet numbers are set at their size on paper.
    SDFont captionFont(CAtlString(L"Helvetica"), SDGraphicsContext::PointSizeOnDevice(10.5f, printer),
                       SDFontStyleRegular, SDUnitPoint);
    SDFont numberFont(CAtlString(L"Courier"), SDGraphicsContext::PointSizeOnDevice(12.0f, printer),
                      SDFontStyleRegular, SDUnitPoint);
    SDStringFormat centred(SDSFTypeGenericDefault);
    centred.SetAlignment(SDStringAlignmentCenter);

    // A print system that makes the copies itself gets the sheets once.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    const int count = static_cast<int>(pages.GetCount());
    for (int copy = 0; copy < copies; ++copy) {
        for (int k = 0; k < count; ++k) {
            const CRect& r = cells[k % perSheet];
            boost::shared_ptr<INotePageModel> page = pageList->GetPageModel(pages[k]);
            const int h = page ? page->GetPageHeight() : 0;
            if (page && h > 0) {
                // The smaller ratio makes the whole page fit without distortion. For a 400 by 600
                // cell and a page height of 600, s is min(0.5, 1.0) = 0.5; the page becomes 400 by
                // 300 and dy places it 150 below the cell's top.
                const float s = std::min(float(r.right - r.left) / kPageWidth, float(r.bottom - r.top) / h);
                const float cx = r.left + (r.right - r.left) * 0.5f;
                const float cy = r.top + (r.bottom - r.top) * 0.5f;
                const float dx = cx - kPageWidth * s * 0.5f;
                const float dy = cy - h * s * 0.5f;
                context->SaveContext();
                context->TranslateTransform(dx, dy);
                context->ScaleTransform(s, s);
                page->DrawPage(context, CRect(0, 0, kPageWidth, h), nullptr);
                context->RestoreContext();
                // The frame is drawn in a second pass without the scaling, so its line keeps the
                // same width in every layout.
                context->SaveContext();
                context->TranslateTransform(dx, dy);
                context->DrawRectangle(&borderPen, 0.0f, 0.0f, kPageWidth * s, h * s);
                context->RestoreContext();
                const CAtlString name = page->GetPageName();
                context->DrawString(name, name.GetLength(), &captionFont,
                                    RectF(float(r.left), float(r.bottom), float(r.right - r.left), float(gy)),
                                    &centred, textBrush);
            }
            // Closes a full sheet, or the last one even if it is partly empty. With 6 pages at 4
            // per sheet this happens at k = 3 (sheet 1) and k = 5 (sheet 2).
            if ((k + 1) % perSheet == 0 || k == count - 1) {
                // Just below the printable area, 20 units left of its edge.
                const CAtlString number(QString::number(k / perSheet + 1));
                context->DrawString(number, number.GetLength(), &numberFont,
                                    PointF(float(width - 20), float(height)), textBrush);
                context->ResetTransform();
                // No new page follows the very last sheet, which would add a blank one. Between
                // copies it is still needed, so each copy starts on a fresh sheet.
                if (!(copy == copies - 1 && k == count - 1))
                    printer.newPage();
            }
        }
    }
    // The context shares the painter, so it is released while the painter is still active; end()
    // then completes the job.
    context.reset();
    painter->end();
}
