// Links (insert, activation, the show-all-links animation), the theme
// requests, the script lock and queue, and the screen curtain and screen
// snapshot commands.
#include "WhiteBoardView.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "IPublicAttachmentInfo.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "OVAppInfo.h"
#include "annotationhelper.h"

namespace {

const tagUNDOREDOTYPE kLinkUndo = tagUNDOREDOTYPE(4);
const tagUNDOREDOTYPE kCurtainOnUndo = tagUNDOREDOTYPE(59);
const tagUNDOREDOTYPE kCurtainOffUndo = tagUNDOREDOTYPE(60);
const PROPERTYID kLink = 9;
const PROPERTYID kLinkLaunch = 11;
// On top of the foreground's lower band.
const unsigned kForegroundBand = 0xFFFFFFFFu;
// All four edges of the curtain can be dragged.
const ULONG kAllCurtainEdges = 15;

bool StartsWithNoCase(const CAtlString& text, const wchar_t* prefix)
{
    return QString(text).startsWith(QString::fromWCharArray(prefix), Qt::CaseInsensitive);
}

} // namespace

// --- Links --------------------------------------------------------------------------

void CWhiteBoardView::SlotInsertLink()
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all)
        return;
    CStringProp link(kLink);
    // A failed read must not leave a half-set value for the dialog, so the link falls back to
    // empty here and the launch value to 0 below.
    if (FAILED(all->GetSelectedItemsProperty(&link)))
        link.m_value.Empty();
    CLongProp launch(kLinkLaunch, 0);
    if (FAILED(all->GetSelectedItemsProperty(&launch)))
        launch.m_value = 0;
    const bool flag = (all->HasVideoAnnotations() && all->HasFlashOrVideoAnnotations() && all->GetCount() != 0) ||
                      all->HasSoundAndObjectLaunchAnns();
    const ViewLinkDialogAnswer answer =
        m_services->ExecLinkDialog(link.m_value, m_context->m_pDocument, int(launch.m_value), flag);
    // Nothing has been written up to this point, so any answer other than 1 leaves the document as
    // it was.
    if (answer.answer != 1)
        return;
    // Both parts are needed for this branch. With an empty link the chosen path is ignored, and
    // the empty link goes on to the last call of the method.
    if (!answer.link.IsEmpty() && !answer.attachment.IsEmptyPath()) {
        // The file must first become an attachment of the document.
        boost::shared_ptr<IAttachmentsController> attachments = m_context->m_pDocument->GetAttachmentsController();
        boost::shared_ptr<IAttachmentsModel> model = m_context->m_pDocument->GetAttachmentsModel();
        // The attachment is added before any link is written: if adding it or reading back its
        // information fails, the command ends with no object changed.
        const tagATTACHMENT_ID id = attachments ? attachments->AddThisPath(answer.attachment, true) : tagATTACHMENT_ID();
        boost::shared_ptr<IPublicAttachmentInfo> info;
        if (id.IsEmpty() || !model || FAILED(model->GetAttachmentInfo(id, &info)) || !info)
            return;
        const CAtlString name = COrvelFilePath(info->GetRawFilePath()).GetFileName();
        PutLinkProperties(CAtlString(L"file://attachments/") + name, answer.text, answer.area);
        return;
    }
    PutLinkProperties(answer.link, answer.text, answer.area);
}

// A selection with objects in it receives the link; otherwise a new text object is made to carry
// it. S_OK does not prove that anything changed: an unrecognised link or a text object that could
// not be created also ends with it.
HRESULT CWhiteBoardView::PutLinkProperties(const CAtlString& link, const CAtlString& text, int area)
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController)
        return E_FAIL;
    // This object lives until the method returns, so the edits of either branch fall within its
    // lifetime.
    CAutoUndoCommand command(m_context->m_pDocument.get(), kLinkUndo, POINTER_ID(-1), 0);
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (all && all->GetCount() != 0) {
        // An empty link is passed on here too, whereas the branch for a new object turns it away.
        // The dialog's text is not used for objects that already exist.
        all->DoPutSelectedItemsLinkProperties(link, area, POINTER_ID(-1));
        return S_OK;
    }
    tagLINK_TYPE kind = LINK_TYPE_URL;
    // Only S_OK counts as recognised; another success code such as S_FALSE ends the method as
    // well. The kind found here decides both the default label and the size.
    if (link.IsEmpty() || FindFSLinkType(link, kind) != S_OK)
        return S_OK;
    CAtlString label = text;
    // Text typed by the user wins over the defaults. A kind without a case below, such as
    // LINK_TYPE_URL, keeps an empty label.
    if (label.IsEmpty()) {
        switch (kind) {
        case LINK_TYPE_FILE:
            label = StartsWithNoCase(link, L"file://") ? link.Mid(7) : link;
            break;
        case LINK_TYPE_FIRSTPAGE: label = CAtlString(tr("First Page")); break;
        case LINK_TYPE_LASTPAGE: label = CAtlString(tr("Last Page")); break;
        case LINK_TYPE_PREVIOUSPAGE: label = CAtlString(tr("Previous Page")); break;
        case LINK_TYPE_NEXTPAGE: label = CAtlString(tr("Next Page")); break;
        case LINK_TYPE_PAGE:
            // Some page name: the current page's.
            if (m_context->m_pPageModel)
                label = m_context->m_pPageModel->GetPageName();
            break;
        default: break;
        }
    }
    CComPtr<IAnnotation4Base> object;
    const int size = kind == LINK_TYPE_FILE ? 14 : 20;
    if (FAILED(CAnnotationManipulator::CreateTextAnnotationForLink(link, label, m_context->m_pDocument->GetTempFileManager(),
                                                                  &object, size)) ||
        !object)
        return S_OK;
    // The launch value is set before the object joins the page. The order after that is fixed too,
    // because the foreground call needs the id that the master list returns.
    object->PutProperty(CLongProp(kLinkLaunch, area));
    const ANNOTATION_ID id = m_context->m_pPageController->AddToMasterList(object, true);
    return m_context->m_pPageController->AddToForeground(id, kForegroundBand, nullptr, POINTER_ID(-1));
}

// Opening waits for one double-click interval, and starting a running timer restarts it. With an
// interval of 500 ms, calls at 0 and 300 ms open only the second link, at about 800 ms.
HRESULT CWhiteBoardView::ActivateHyperlinkOnTimer(const CAtlString& link)
{
    // A second click within the interval replaces the first link.
    m_pendingHyperlink = link;
    m_hyperlinkTimer->start(QApplication::doubleClickInterval());
    return S_OK;
}

void CWhiteBoardView::SlotHyperlinkTimer()
{
    // A QTimer repeats by default; stopping it here gives one run for each start.
    m_hyperlinkTimer->stop();
    if (m_pendingHyperlink.IsEmpty())
        return;
    CAtlString link = m_pendingHyperlink;
    // This call only queues the link, so the pending one is emptied before anything opens and
    // cannot wipe out a link set during the opening.
    ActivateHyperlink(link);
    m_pendingHyperlink.Empty();
}

HRESULT CWhiteBoardView::ActivateHyperlink(CAtlString& link)
{
    // The page asks while its layers still take the click: a page or lesson
    // opened now would destroy that page and its layers under them. The link
    // opens once they have returned, in the document that asked, after the
    // links asked for before it.
    if (!m_context || !m_context->m_pDocument)
        return S_OK;
    // The entry refers to its document weakly: a waiting link does not keep a closed document
    // alive.
    m_linksToOpen.push_back(LinkToOpen{m_context->m_pDocument, link});
    // One posted call serves the whole queue. Three links asked for before the event loop runs
    // again lead to a single OpenAskedLinks, which opens them in order.
    if (!m_linksPosted) {
        m_linksPosted = true;
        QMetaObject::invokeMethod(this, [this] { OpenAskedLinks(); }, Qt::QueuedConnection);
    }
    return S_OK;
}

void CWhiteBoardView::OpenAskedLinks()
{
    // Cleared before any link opens, so a link that arrives during a question's loop posts a new
    // call. That call returns at the check below, and the outer loop picks the link up afterwards.
    m_linksPosted = false;
    // A link whose opening asks the teacher first waits in that question's
    // loop: the links after it wait for her answer, as they did before.
    if (m_openingLinks)
        return;
    m_openingLinks = true;
    while (!m_linksToOpen.empty()) {
        // The entry is copied and removed before it is opened, since the opening may run an event
        // loop in which further links are appended.
        const LinkToOpen next = m_linksToOpen.front();
        m_linksToOpen.pop_front();
        // Checked anew for each link, because the one before may have changed the document. A link
        // whose document is gone or no longer current is dropped silently.
        if (m_context && m_context->m_pDocument && m_context->m_pDocument == next.document.lock())
            OpenHyperlink(next.link);
    }
    m_openingLinks = false;
}

void CWhiteBoardView::OpenHyperlink(const CAtlString& link)
{
    CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(m_context->m_pDocument.get());
    boost::shared_ptr<IPageListModel> pages = m_context->m_pDocument->GetPageListModel();
    if (!document || !pages)
        return;
    CAtlArray<PAGE_ID> ids;
    pages->GetPageIDs(ids);
    tagLINK_TYPE kind = LINK_TYPE_FILE;
    // This relies on the order of the enumeration: kinds placed after LINK_TYPE_PAGE are not
    // opened.
    if (FindFSLinkType(link, kind) != S_OK || kind > LINK_TYPE_PAGE)
        return;
    CAtlString target = link;
    const CAtlString pagePrefix(L"page://");
    switch (kind) {
    case LINK_TYPE_FIRSTPAGE:
        if (!ids.IsEmpty())
            target = pagePrefix + ids[0];
        break;
    case LINK_TYPE_LASTPAGE:
        if (!ids.IsEmpty())
            target = pagePrefix + ids[ids.GetCount() - 1];
        break;
    case LINK_TYPE_PREVIOUSPAGE: target = pagePrefix + GetPreviousPage(); break;
    case LINK_TYPE_NEXTPAGE: target = pagePrefix + GetNextPage(); break;
    default: break;
    }
    // The document limits which schemes it opens.
    bool handled = false;
    document->ActivateLink(target, handled);
}

// The three animation calls each look up the current page anew, so after a page change the next
// call reaches the new page. E_FAIL tells the caller that there is none.
HRESULT CWhiteBoardView::OnShowAllLinks(unsigned long start)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->OnShowAllLinks(start) : E_FAIL;
}

HRESULT CWhiteBoardView::AnimateLinks()
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->Animate() : E_FAIL;
}

HRESULT CWhiteBoardView::StopAnimateLinks()
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->ClearShowAllLinks() : E_FAIL;
}

// --- Themes ------------------------------------------------------------------------------

void CWhiteBoardView::requestTheme(ViewThemeRequest request, const COrvelFilePath& path, CGalleryObject* item)
{
    // Every theme slot ends here. Without a document the request is dropped silently, and slots
    // that have no path or item pass an empty path or null.
    if (m_context && m_context->m_pDocument)
        m_services->ThemeRequest(request, m_context->m_pDocument, path, item);
}

void CWhiteBoardView::SlotUseTheme(COrvelFilePath path)
{
    requestTheme(ViewThemeRequest::Use, path, nullptr);
}

void CWhiteBoardView::SlotEditTheme(CGalleryObject* item)
{
    requestTheme(ViewThemeRequest::Edit, COrvelFilePath(), item);
}

void CWhiteBoardView::SlotUseToCreateNewTheme(COrvelFilePath path)
{
    requestTheme(ViewThemeRequest::UseToCreateNew, path, nullptr);
}

void CWhiteBoardView::SlotOnCreateNewTheme()
{
    requestTheme(ViewThemeRequest::CreateNew, COrvelFilePath(), nullptr);
}

void CWhiteBoardView::SlotOnUsePagetoCreateTheme()
{
    requestTheme(ViewThemeRequest::UsePageToCreate, COrvelFilePath(), nullptr);
}

HRESULT CWhiteBoardView::ShowThemeInformationDialog()
{
    QMessageBox box(QMessageBox::Information, OVAppInfo::applicationName(),
                    tr("Set the font and color of this special text annotation to set the default text style for "
                       "this theme.This annotation will not appear in the complete theme."),
                    QMessageBox::Ok, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Blocks in the box's own event loop until it is closed; the result is S_OK however that
    // happens.
    box.exec();
    return S_OK;
}

// --- Scripts ---------------------------------------------------------------------------------

void CWhiteBoardView::LockScriptExecution()
{
    // Locks nest: after two locks, the queued scripts run at the second unlock, not at the first.
    ++m_scriptLock;
}

void CWhiteBoardView::UnlockScriptExecution()
{
    // Each unlock must match an earlier lock. Scripts run only at a count of exactly zero, so a
    // count below it would hold them back.
    if (--m_scriptLock == 0)
        ExecuteScripts();
}

void CWhiteBoardView::OnExecuteScript(CAtlString script)
{
    // Queued even when nothing is locked, so a new script never overtakes those already waiting.
    m_queuedScripts.AddTail(script);
    if (m_scriptLock == 0)
        ExecuteScripts();
}

void CWhiteBoardView::ExecuteScripts()
{
    // Scripts queued while no script service is registered are dropped.
    if (m_services->HasScriptService()) {
        // A script may queue another; it runs in this pass.
        while (!m_queuedScripts.IsEmpty()) {
            // The script leaves the queue before it runs, so a nested pass started by the script
            // cannot run it again.
            const CAtlString script = m_queuedScripts.RemoveHead();
            m_services->RunScript(CAtlStringA(QString(script)));
        }
    }
    m_queuedScripts.RemoveAll();
}

// --- Screen curtain and screen snapshot -------------------------------------------------------

void CWhiteBoardView::SlotSetScreenCurtain(bool on)
{
    if (!m_context || !m_context->m_pDocument || !m_context->m_pPageController || !m_context->m_pPageModel)
        return;
    {
        CAutoUndoCommand command(m_context->m_pDocument.get(), on ? kCurtainOnUndo : kCurtainOffUndo, POINTER_ID(-1),
                                 0);
        // A page that refuses (kept as stored) keeps its shade, told.
        if (on)
            static_cast<void>(m_context->m_pPageController->SetScreenCurtain(
                CRect(0, 0, 800, m_context->m_pPageModel->GetPageHeight()), kAllCurtainEdges, false));
        else
            static_cast<void>(m_context->m_pPageController->SetScreenCurtain(CRect(0, 0, 0, 0), 0, false));
    }
    // The box shows what the page holds.
    CRect shade;
    // Read only after the command's block has closed. If the page refuses to switch the curtain
    // on, this sends false and the box is unticked again.
    emit setScreenCurtainCheckbox(m_context->m_pPageModel->GetScreenCurtain(shade) != 0);
}

void CWhiteBoardView::SlotLaunchScreenSnapper()
{
    m_services->LaunchScreenSnapper();
}
