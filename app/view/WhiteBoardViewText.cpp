// In-place text editing as the view runs it: the editor service, its frame
// tracker and formatting toolbar made for each edit and removed at its end,
// and the format commands that act on the edited text, the selected objects
// or the current tool.
#include "WhiteBoardView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextDocument>

#include "FontInfoProp.h"
#include "INotePageController.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "Painter.h"
#include "RectTracker.h"
#include "RichEditToolBar.h"
#include "RichEditWrapper.h"
#include "TextToolWidget.h"
#include "ToolManager.h"

namespace {

const PROPERTYID kLockProperty = 5;
const PROPERTYID kFontProperty = 28;
const LONG kHighestFormattableLock = 29;
const TOOL kFillTool = TOOL(12);

enum FontStyle { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4 };

} // namespace

// --- The edit ------------------------------------------------------------------------------

CComPtr<IRichEditWrapper> CWhiteBoardView::StartEditingText(CComPtr<IAnnotation4Base>& object)
{
    if (!object)
        return CComPtr<IRichEditWrapper>();
    m_services->PauseClearToolAssignments();

    m_tracker = new CRectTracker(this);
    m_textEditWrapper = new CRichEditWrapper(this, m_tracker);
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    m_textEditWrapper->Initialize(this, 0, object, page ? page->GetRawZoom() : 1.0f);

    m_textToolWidget = new CTextToolWidget(m_tracker->getEditCtrl(), this);
    m_textEditWrapper->setToolBar(m_textToolWidget->toolBar());

    connect(m_textEditWrapper, &CRichEditWrapper::FinishedEditingText, this,
            &CWhiteBoardView::SlotOnFinishedEditingText);
    connect(m_textEditWrapper->GetRichEditTextDocument(), &QTextDocument::contentsChanged, this,
            &CWhiteBoardView::SlotOnTextReachPageEdge);
    // Typed text is kept for crash recovery while the edit stays open, and
    // counts as a change of the lesson before it reaches the page; the text
    // the editor is given is no change.
    m_openEditChanged = false;
    connect(m_textEditWrapper->GetRichEditTextDocument(), &QTextDocument::contentsChanged, this, [this] {
        if (m_textEditWrapper && !m_textEditWrapper->loadingText())
            NoteOpenEditChanged();
    });

    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (Painter* painter = qobject_cast<Painter*>(m_overlay))
        painter->setTracker(m_tracker);

    // The service's creation reference goes to the caller; the view keeps
    // none, so the caller's release ends the edit.
    CComPtr<IRichEditWrapper> service;
    service.Attach(m_textEditWrapper);
    return service;
}

void CWhiteBoardView::NoteOpenEditChanged()
{
    if (!m_tracker)
        return;
    m_openEditChanged = true;
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->NoteTextTyped();
}

void CWhiteBoardView::SlotOnFinishedEditingText()
{
    // The service signals again as it goes; the first signal ended it all.
    if (!m_tracker)
        return;
    FinishEditing();
    emit TextEditingFinished();

    if (m_textEditWrapper) {
        disconnect(m_textEditWrapper, nullptr, this, nullptr);
        if (QTextDocument* document = m_textEditWrapper->GetRichEditTextDocument())
            disconnect(document, nullptr, this, nullptr);
    }
    delete m_tracker;
    m_tracker = nullptr;
    DeleteTextToolBar();
    m_textEditWrapper = nullptr;

    if (Painter* painter = qobject_cast<Painter*>(m_overlay))
        painter->setTracker(nullptr);
    m_overlay->setGeometry(QRect(QPoint(0, 0), QPoint(-1, -1)));

    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    // A view being torn down may sit among widgets already half gone: it
    // takes no window, place or focus any more.
    if (m_tearingDown)
        return;
    activateWindow();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void CWhiteBoardView::FinishEditing()
{
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->FinishAnyTextEditing();
}

void CWhiteBoardView::slotOnEditText()
{
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->StartEditingSelectedText();
}

void CWhiteBoardView::SlotOnTextToolBarClosed()
{
    m_textToolWidget = nullptr;
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->FinishAnyTextEditing();
}

void CWhiteBoardView::DeleteTextToolBar()
{
    if (m_textToolWidget)
        m_textToolWidget->deleteLater();
    m_textToolWidget = nullptr;
}

void CWhiteBoardView::SlotOnTextReachPageEdge()
{
    if (m_textEditWrapper)
        m_textEditWrapper->ResetTextBoxSize();
}

void CWhiteBoardView::SlotTextEditSelectionChanged()
{
    CComPtr<IRichEditWrapper> service(m_textEditWrapper);
    m_services->TextEditSelectionChanged(service);
}

QTextEdit* CWhiteBoardView::editedTextControl() const
{
    return m_tracker ? m_tracker->getEditCtrl() : nullptr;
}

// --- Format commands and properties ------------------------------------------------------------

namespace {

bool StyleOf(const CFontInfo& font, int style)
{
    return style == StyleBold ? font.m_bBold : style == StyleItalic ? font.m_bItalic : font.m_bUnderline;
}

void InvertStyle(CFontInfo& font, int style)
{
    if (style == StyleBold)
        font.m_bBold = !font.m_bBold;
    else if (style == StyleItalic)
        font.m_bItalic = !font.m_bItalic;
    else
        font.m_bUnderline = !font.m_bUnderline;
    font.m_dwValidFields = static_cast<DWORD>(style);
}

} // namespace

// Bold, italic and underline share one path: toggle the edited text's
// state, or invert the font of the selection or the current tool.
static void ToggleStyle(CWhiteBoardView& view, int style)
{
    CFontInfoProp font(kFontProperty, CFontInfo());
    if (view.CheckProperty(&font) == E_NOTIMPL)
        return;
    CRichEditWrapper* service = view.GetTextEditWrapper();
    if (view.CurrentlyEditing() && service) {
        const bool on = !StyleOf(font.m_value, style);
        if (style == StyleBold)
            service->SetFontStyleBold(on);
        else if (style == StyleItalic)
            service->SetFontStyleItalic(on);
        else
            service->SetFontStyleUnderline(on);
        return;
    }
    InvertStyle(font.m_value, style);
    view.ApplyProperty(font);
}

void CWhiteBoardView::SlotOnFormatBold()
{
    ToggleStyle(*this, StyleBold);
}

void CWhiteBoardView::SlotOnFormatItalic()
{
    ToggleStyle(*this, StyleItalic);
}

void CWhiteBoardView::SlotOnFormatUnderline()
{
    ToggleStyle(*this, StyleUnderline);
}

HRESULT CWhiteBoardView::CheckProperty(CAnnProp* property)
{
    if (m_tracker && m_textEditWrapper) {
        m_textEditWrapper->GetSelectedItemsProperty(property);
        return S_OK;
    }
    if (AreSelectedAnnotations()) {
        boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection();
        CLongProp lock(kLockProperty);
        all->GetSelectedItemsProperty(&lock);
        if (lock.m_value > kHighestFormattableLock)
            return E_NOTIMPL;
        return all->GetSelectedItemsProperty(property);
    }
    return pGlobalToolManager_G ? pGlobalToolManager_G->GetCurrentToolProperty(property) : E_NOTIMPL;
}

void CWhiteBoardView::ApplyProperty(const CAnnProp& property)
{
    if (AreSelectedAnnotations()) {
        if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
            all->DoPutSelectedItemsProperty(property, POINTER_ID(-1));
        return;
    }
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->PutCurrentToolProperty(POINTER_ID(0), property);
    DeselectCustomTextTool();
}

void CWhiteBoardView::DeselectCustomTextTool()
{
    QMenu* menu = m_services->TextMenu();
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isChecked())
            action->setChecked(false);
    }
}

HRESULT CWhiteBoardView::GetFillItemProperties(CAnnProp* property)
{
    return pGlobalToolManager_G ? pGlobalToolManager_G->GetToolProperty(property, kFillTool) : E_NOTIMPL;
}

HRESULT CWhiteBoardView::SetFillItemProperties(const CAnnProp& property)
{
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->PutPropertyForThisTool(kFillTool, property);
    return S_OK;
}

void CWhiteBoardView::CommitPendingEditsBeforeSave()
{
    UnSelectAnnotations();
}
