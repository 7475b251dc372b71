// What the current document asks of the main window: conversions and the
// questions and notices it shows the user, and the window's answer to a
// touch on the whiteboard.
#include "MainWindow.h"

#include "BoardNote.h"
#include "FoliosetDocument.h"
#include "IPageListModel.h"
#include "MainToolBar.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "OVFourButtonedMessageBox.h"
#include "PageShapeCheck.h"
#include "UnixWinEmul.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// Message-box answers as the document library reads them.
const int kIdYes = 6;
const int kIdYesToAll = 7;
const int kIdNo = 2;
const int kIdCancel = 3;

} // namespace

int CMainWindow::showDocumentMessage(int icon, const QString& text)
{
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), OVAppInfo::applicationName(), text, QMessageBox::Ok, this);
    RunMessageBox(box);
    return 1;
}

void CMainWindow::OnPageSizeChanged()
{
}

bool CMainWindow::ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to)
{
    OVFileConvertor convertor;
    return convertor.ConvertFile(from, to);
}

HRESULT CMainWindow::HandleQVKFileDrop(const COrvelFilePath&)
{
    return E_FAIL;
}

HRESULT CMainWindow::HandleQVIFileDrop(const CAtlArray<COrvelFilePath>&)
{
    return E_FAIL;
}

int CMainWindow::MessageBoxAttachEXE(const CAtlString& name)
{
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(),
                    tr("The file '%1' you are attaching is a program file. \nPrograms often need to be installed. "
                       "\nIf you open this Folioset file on a different computer the attachment may not work.")
                        .arg(QString(name)),
                    QMessageBox::NoButton, this);
    // Two plain answers and no Escape: the user has to choose.
    QPushButton* copy = box.addButton(tr("Copy Anyway"), QMessageBox::ActionRole);
    box.addButton(tr("Cancel"), QMessageBox::ActionRole);
    box.setDefaultButton(copy);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    RunMessageBox(box);
    return box.clickedButton() == copy ? kIdYes : kIdNo;
}

int CMainWindow::MessageBoxRecoveryCopyBehind(bool noRoom)
{
    return showDocumentMessage(
        QMessageBox::Warning,
        noRoom ? tr("The copy of your lesson that is kept in case the program ends unexpectedly cannot be updated: "
                    "there is no room left on its disk. \nYour work is not protected until you save it.")
               : tr("The copy of your lesson that is kept in case the program ends unexpectedly cannot be updated. "
                    "\nYour work is not protected until you save it."));
}

int CMainWindow::MessageBoxPageFull()
{
    // Said once the stroke's own handling has ended. What the page refused
    // would have taken it past the limit: the page itself may hold far less.
    // The words fit every route that is refused: a stroke, a drop, an undo,
    // an add-on's or a script's change.
    QTimer::singleShot(0, this, [this] {
        showRefusedStrokeNote(m_pPageFullNote,
                              tr("That change does not fit on this page: a page holds at most %1 points of pen "
                                 "strokes, and it would take this one past them. \nIt was not made: go on on a new "
                                 "page, or erase some strokes first.")
                                  .arg(QLocale().toString(qulonglong(PageShapeLimits().mostPointsPerPage))));
    });
    return 0;
}

int CMainWindow::MessageBoxStrokeTooLong()
{
    QTimer::singleShot(0, this, [this] {
        showRefusedStrokeNote(m_pStrokeTooLongNote,
                              tr("A pen stroke can hold at most %1 points. \nWhat you drew or placed last has a "
                                 "longer one and was not kept: draw it as shorter strokes.")
                                  .arg(QLocale().toString(qulonglong(PageShapeLimits().mostPointsPerStroke))));
    });
    return 0;
}

BoardNote* CMainWindow::makeBoardNote(const QString& text)
{
    return new BoardNote(text, this);
}

void CMainWindow::showRefusedStrokeNote(BoardNote*& note, const QString& text)
{
    // A box that waited for an answer would stop the teacher at the board,
    // and the strokes drawn meanwhile would go untold.
    if (note == nullptr)
        note = makeBoardNote(text);
    // Shown anew for a stroke refused while it shows.
    note->showAgain();
}

int CMainWindow::MessageBoxPageKeptAsStored(const PAGE_ID& page)
{
    // Said once the refused change's own handling has ended.
    QTimer::singleShot(0, this, [this, page] { showPageKeptAsStoredNote(page); });
    return 0;
}

void CMainWindow::showPageKeptAsStoredNote(const PAGE_ID& page)
{
    auto* document = dynamic_cast<CFoliosetDocument*>(m_pCurrentDocument.get());
    const bool listed =
        document != nullptr && document->GetPageListModel()->GetPageDisplayIndex(page) != static_cast<unsigned>(-1);
    const QString place = listed ? pagePlaces(*document, {page}) : tr("this page");
    const QString cause = document != nullptr ? unreadablePageCause(*document, page) : QString();
    BoardNote* note = makeBoardNote(
        tr("What you did on %1 was not kept: the page could not be opened and is kept as its file holds it, so it "
           "cannot be changed here.")
                .arg(place) +
        (cause.isEmpty() ? QString() : QStringLiteral("\n") + cause) + openedInPartNote());
    // Told once for the page: the note goes once it is answered.
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->showAgain();
}

int CMainWindow::MessageBoxAttachBadShortcut()
{
    return showDocumentMessage(QMessageBox::Critical,
                               tr("The file or shortcut you are trying to attach no longer exists."));
}

int CMainWindow::MessageBoxDuplicateAttachment(const CAtlString& name, bool several)
{
    const QString text =
        tr("Your Folioset file already contains an attachment named '%1'.\n\nDo you want to overwrite it?\n")
            .arg(QString(name));
    if (several) {
        std::unique_ptr<OVFourButtonedMessageBox> box(
            new OVFourButtonedMessageBox(this, 0, OVAppInfo::applicationName(), text));
        switch (box->exec()) {
        case QMessageBox::Yes: return kIdYes;
        case QMessageBox::YesToAll: return kIdYesToAll;
        case QMessageBox::No: return kIdNo;
        default: return kIdCancel;
        }
    }
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setEscapeButton(QMessageBox::No);
    RunMessageBox(box);
    return box.clickedButton() == box.button(QMessageBox::Yes) ? kIdYes : kIdNo;
}

// A link that could start a program or leave the web is opened only when
// the teacher says so; No is the default and the escape.
bool CMainWindow::ConfirmOpenLink(const CAtlString& target)
{
    const QString text = tr("This link could start a program or open something other than a web page:\n%1\n\n"
                            "Do you want to open it?")
                             .arg(QString(target));
    QMessageBox box(QMessageBox::Question, OVAppInfo::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    RunMessageBox(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

int CMainWindow::MessageBoxAttachmentNameTooLong()
{
    return showDocumentMessage(QMessageBox::Critical,
                               tr("The attachment name is too long. Please use a shorter name."));
}

int CMainWindow::MessageBoxLostData()
{
    return showDocumentMessage(
        QMessageBox::Warning,
        tr("Folioset software encountered an error while reading the file. \nSome information may be lost."));
}

int CMainWindow::MessageBoxFileInUse()
{
    return showDocumentMessage(QMessageBox::Warning,
                               tr("This file is in use. Folioset software is opening a read-only copy."));
}

int CMainWindow::MessageBoxCantOpenDroppedFile(const CAtlString& name, long)
{
    return showDocumentMessage(QMessageBox::Critical, tr("Unable to open file %1.").arg(QString(name)));
}

int CMainWindow::MessageBoxAttachmentFailed()
{
    return showDocumentMessage(QMessageBox::Critical,
                               tr("Could not add the attachment into your Folioset file. \nWe recommend that you "
                                  "save your changes and restart Folioset software. \nWe apologize for any "
                                  "inconvenience."));
}

int CMainWindow::MessageBoxCantOpenWebLink(const CAtlString& link)
{
    return showDocumentMessage(QMessageBox::Critical, tr("Unable to open %1.").arg(QString(link)));
}

int CMainWindow::MessageBoxCantOpenFileLink()
{
    showDocumentMessage(QMessageBox::Warning, tr("Cannot find the linked file."));
    return 0;
}

int CMainWindow::MessageBoxCantOpenPageLink()
{
    showDocumentMessage(QMessageBox::Critical, tr("Cannot find the linked page."));
    return 0;
}

bool CMainWindow::OnWhiteboardActivated(int x, int y)
{
    return m_pMainToolBar && m_pMainToolBar->OnWhiteboardActivated(x, y) != 0;
}
