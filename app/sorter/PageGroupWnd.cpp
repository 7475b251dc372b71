// The page-group window: scrolling, painting, mouse, keys, drops, the title
// editor and the document's events.
#include "PageGroupWnd.h"

#include "AutoUndoCommand.h"
#include "ConvertUtils.h"
#include "ExternalDataConverter.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "LineEditorKeys.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "PageRecords.h"
#include "PageSorterActionLinux.h"
#include "QMimeDataAdaptor.h"
#include "QMimeDataUtils.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDTextureBrush.h"
#include "pagegroupview.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace {

const tagUNDOREDOTYPE kDropUndo = tagUNDOREDOTYPE(32);
const tagUNDOREDOTYPE kConverterDropUndo = tagUNDOREDOTYPE(17);
const tagUNDOREDOTYPE kRenamePageUndo = tagUNDOREDOTYPE(37);
const tagUNDOREDOTYPE kRenameGroupUndo = tagUNDOREDOTYPE(86);
const eSDSmoothingMode kSmoothing = eSDSmoothingMode(2);

// One runner shared by all windows, created on first use. While it is empty, startDrag runs the
// drag itself.
CPageGroupWnd::DragRunner& dragRunner()
{
    static CPageGroupWnd::DragRunner instance;
    return instance;
}

// Keeps Ctrl and Shift, which may both be set, and drops other modifiers.
int modifierFlags(Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= CPageGroupView::kCtrl;
    if (modifiers & Qt::ShiftModifier)
        flags |= CPageGroupView::kShift;
    return flags;
}

CAtlString toAtl(const QString& text)
{
    // The temporary wide string lives until the end of this expression, long enough for the
    // CAtlString to copy its text.
    return CAtlString(text.toStdWString().c_str());
}

boost::shared_ptr<SDImage> resourceBitmap(const char* name)
{
    const QString path = OVAppInfo::pathForResource(QString::fromLatin1(name), QString());
    return boost::shared_ptr<SDImage>(new SDBitmap(toAtl(path), false));
}

} // namespace

CPageGroupWnd::CPageGroupWnd(QWidget* parent) : QAbstractScrollArea(parent)
{
    // -1 stands for not registered; unRegisterListeners reads it, so it must be set before a
    // document arrives.
    for (int& id : m_listenerIds)
        id = -1;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    // Drops arrive at the viewport, which passes them to the window.
    viewport()->setAcceptDrops(true);
    createPageActions();
    createGroupActions();

    m_titleEditor = new QLineEdit(this);
    // Lets eventFilter see the editor's events before the editor does.
    m_titleEditor->installEventFilter(this);
    m_titleEditor->setFrame(false);
    m_titleEditor->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_titleEditor->hide();

    // Direct connections run the slot before the emit returns. eventFilter depends on this: the
    // commit must be finished before the close clears the ids it needs.
    connect(this, &CPageGroupWnd::commitLineEditData, this, &CPageGroupWnd::slotCommitLineEditData,
            Qt::DirectConnection);
    connect(this, &CPageGroupWnd::closeLineEditor, this, &CPageGroupWnd::slotCloseLineEditor, Qt::DirectConnection);

    m_autoScrollTimer = new QTimer(this);
    connect(m_autoScrollTimer, &QTimer::timeout, this, &CPageGroupWnd::doAutoScroll);
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(30);
    connect(m_animationTimer, &QTimer::timeout, this, &CPageGroupWnd::animationTick);

    m_pageCommands.reset(new CPageSorterActionLinux());
}

CPageGroupWnd::~CPageGroupWnd()
{
    // The document may outlive the window and must not call into it.
    unRegisterListeners();
    // The editor is a child and is deleted by the base class, after this class's members are gone,
    // so its events must stop coming here first.
    m_titleEditor->removeEventFilter(this);
}

void CPageGroupWnd::setDragRunner(const DragRunner& runner)
{
    dragRunner() = runner;
}

// ---- Document -----------------------------------------------------------------------

void CPageGroupWnd::currentDocumentChanged(IFoliosetDocumentPtr document)
{
    // A null document changes nothing: the former document, its listeners and its view stay.
    if (!document)
        return;
    // Must come before registerListeners, which overwrites the ids needed for the removal.
    unRegisterListeners();
    m_document = document;
    m_pageCommands->OnDocumentChanged(document);
    registerListeners();

    boost::shared_ptr<ImageResources> images(new ImageResources);
    images->titleTexture = new SDTextureBrush(resourceBitmap("gallery_categoryheading_texture.png"), SDWrapModeTile);
    images->titleLeftCap = resourceBitmap("gallery_categoryheading_left.png");
    // The former view is released here, though a drag or drop in progress holds its own pointer to
    // it. The layout comes after, since recalcLayout does nothing without a view.
    m_view.reset(new CPageGroupView(document, document->GetGroupListModel(), this, images, false));
    LayoutChange();
}

// Each slot of m_listenerIds belongs to one event, and unRegisterListeners uses the same
// numbering, so a new event must be added in both. The callbacks hold a plain pointer to this
// window and must be removed before it dies. Without a notifier the ids stay at -1.
void CPageGroupWnd::registerListeners()
{
    CFoliosetNotifier* n = m_document ? m_document->GetNotifier() : nullptr;
    if (!n)
        return;
    const ListenerPriority::PriorityValue normal = ListenerPriority::Normal;
    m_listenerIds[0] = n->PageDeleted.addEventListener([this](tagGROUPID, PAGE_ID, unsigned) { refreshView(); }, normal);
    m_listenerIds[1] = n->PageRenamed.addEventListener(
        [this](PAGE_ID, const CAtlString&, const CAtlString&) { refreshView(); }, normal);
    m_listenerIds[2] = n->PageAdded.addEventListener([this](PAGE_ID, unsigned) { refreshView(); }, normal);
    m_listenerIds[3] = n->PagesReordered.addEventListener(
        [this](PAGE_ID, tagGROUPID, unsigned, tagGROUPID, unsigned) { refreshView(); }, normal);
    m_listenerIds[4] = n->PageGroupAdded.addEventListener([this](tagGROUPID, int) { refreshView(); }, normal);
    m_listenerIds[5] = n->PageGroupDeleted.addEventListener([this](tagGROUPID, int) { refreshView(); }, normal);
    m_listenerIds[6] = n->PageGroupReordered.addEventListener([this](tagGROUPID, int, int) { refreshView(); }, normal);
    m_listenerIds[7] = n->MultiplePagesMoved.addEventListener(
        [this](const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&) { refreshView(); }, normal);
    m_listenerIds[8] = n->MultiplePagesDeleted.addEventListener(
        [this](const CAtlArray<boost::shared_ptr<PageDeleteRecord>>&) { refreshView(); }, normal);
    m_listenerIds[9] = n->GroupRenamed.addEventListener(
        [this](tagGROUPID, const CAtlString&, const CAtlString&) { refreshView(); }, normal);
    m_listenerIds[10] =
        n->InvalidateThumbnail.addEventListener([this](PAGE_ID page) { onThumbnailInvalidated(page); }, normal);
    // Remembers whose notifier the ids belong to, so the removal doesn't depend on what m_document
    // holds by then.
    m_listenedDocument = m_document;
}

void CPageGroupWnd::unRegisterListeners()
{
    // The ids are set together, so the first one speaks for all and a second call does nothing.
    if (m_listenerIds[0] == -1)
        return;
    if (CFoliosetNotifier* n = m_listenedDocument ? m_listenedDocument->GetNotifier() : nullptr) {
        n->PageDeleted.removeEventListener(m_listenerIds[0]);
        n->PageRenamed.removeEventListener(m_listenerIds[1]);
        n->PageAdded.removeEventListener(m_listenerIds[2]);
        n->PagesReordered.removeEventListener(m_listenerIds[3]);
        n->PageGroupAdded.removeEventListener(m_listenerIds[4]);
        n->PageGroupDeleted.removeEventListener(m_listenerIds[5]);
        n->PageGroupReordered.removeEventListener(m_listenerIds[6]);
        n->MultiplePagesMoved.removeEventListener(m_listenerIds[7]);
        n->MultiplePagesDeleted.removeEventListener(m_listenerIds[8]);
        n->GroupRenamed.removeEventListener(m_listenerIds[9]);
        n->InvalidateThumbnail.removeEventListener(m_listenerIds[10]);
    }
    for (int& id : m_listenerIds)
        id = -1;
    m_listenedDocument.reset();
}

// A changed thumbnail touches one page, so the items and the layout are left alone.
void CPageGroupWnd::onThumbnailInvalidated(const PAGE_ID& page)
{
    if (m_view && isVisible())
        m_view->UpdatePage(page);
}

// The order matters: the layout works on what initView leaves, and the repaint uses the rectangles
// from the layout.
void CPageGroupWnd::refreshView()
{
    if (!m_view)
        return;
    m_view->initView();
    recalcLayout();
    viewport()->update();
}

// Places the view's items for the viewport's present size and sets the scroll range from the
// height that results.
void CPageGroupWnd::recalcLayout()
{
    if (!m_view)
        return;
    // Measuring text needs a graphics context, and Qt allows painting on a widget only during its
    // paint event, so a small pixmap stands in.
    QPixmap scratch(30, 30);
    boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&scratch));
    gc->SetSmoothingMode(kSmoothing);
    SizeF size;
    m_view->LayoutItems(gc, RectF(0, 0, float(viewport()->width()), float(viewport()->height())), size);
    gc.reset();
    // Content 1000 high in a window 400 high scrolls from 0 to 600. For shorter content the
    // maximum is negative and Qt raises it to 0. A value beyond the new range is pulled back.
    verticalScrollBar()->setRange(0, int(size.Height) - height());
    verticalScrollBar()->setPageStep(height());
    verticalScrollBar()->setSingleStep(20);
}

void CPageGroupWnd::startGroupTitleEditing(const tagGROUPID& group)
{
    if (m_view)
        m_view->EditGroupTitle(group);
}

// ---- Coordinates --------------------------------------------------------------------

int CPageGroupWnd::scroll() const
{
    return verticalScrollBar()->value();
}

// Widget to content coordinates, which the view uses throughout: a click at Y 50 with the content
// scrolled by 200 is at 250.
PointF CPageGroupWnd::offsetPoint(const QPoint& p) const
{
    return PointF(float(p.x()), float(p.y() + scroll()));
}

QPoint CPageGroupWnd::unScrolledPoint(const PointF& p) const
{
    return QPoint(int(p.X), int(p.Y) - scroll());
}

QRect CPageGroupWnd::unScrolledRect(const RectF& r) const
{
    const int left = int(r.X);
    const int top = int(r.Y) - scroll();
    // A QRect made from two points includes both, hence the -1: left 5 and width 10 give the
    // columns 5 to 14.
    return QRect(QPoint(left, top), QPoint(left + int(r.Width) - 1, top + int(r.Height) - 1));
}

// ---- What the view asks of its host -------------------------------------------------

QRect CPageGroupWnd::invalidatedRect(const RectF& area) const
{
    // Adds three pixels on every side, since frames are drawn on X + W, just outside the
    // rectangle, and would leave traces. For X 10 and width 20, the area's columns are 10 to 29
    // and the result covers 7 to 32.
    const int s = scroll();
    return QRect(QPoint(int(area.X) - 3, int(area.Y) - s - 3),
                 QPoint(int(area.X) + int(area.Width) + 2, int(area.Y) + int(area.Height) + 2 - s));
}

// This only schedules a paint, so several calls may end in a single one. The area is mapped with
// the present scroll position, so a caller about to scroll must invalidate the old place first.
void CPageGroupWnd::InvalidateArea(const RectF& area)
{
    viewport()->update(invalidatedRect(area));
}

void CPageGroupWnd::NotifyCloseView()
{
    emit notifyCloseView();
}

void CPageGroupWnd::LayoutChange()
{
    recalcLayout();
    viewport()->update();
}

RectF CPageGroupWnd::VisibleDisplayArea()
{
    return RectF(0, float(scroll()), float(width()), float(height()));
}

// The horizontal position is ignored, as there is no sideways scrolling. The scroll bar clamps the
// value, and a change leads to scrollContentsBy and so to a repaint.
void CPageGroupWnd::SetScrollBarPosition(int, int y)
{
    verticalScrollBar()->setValue(y);
}

PointF CPageGroupWnd::ScrollBarPosition()
{
    return PointF(0, float(scroll()));
}

PointF CPageGroupWnd::MaximumScrollPos()
{
    return PointF(0, float(verticalScrollBar()->maximum()));
}

void CPageGroupWnd::StartAutoScrollTimer()
{
    // Ten ticks a second, and with the view's step of 30 at most about 300 pixels a second.
    m_autoScrollTimer->start(100);
}

void CPageGroupWnd::StopAutoScrollTimer()
{
    // Left running, the timer would tick for the window's whole life.
    m_autoScrollTimer->stop();
}

void CPageGroupWnd::StartAnimationTimer()
{
    // The clock starts along with the timer, so the first tick doesn't count the time before the
    // animation.
    m_animationClock.start();
    m_animationTimer->start();
}

void CPageGroupWnd::StopAnimationTimer()
{
    m_animationTimer->stop();
}

void CPageGroupWnd::animationTick()
{
    if (!m_view)
        return;
    // Passes the time that really went by and not the timer's interval: a tick that comes after 60
    // ms gives 0.06, so a busy program slows the frames but not the motion.
    const double seconds = double(m_animationClock.restart()) / 1000.0;
    m_view->Update(seconds);
}

void CPageGroupWnd::EnsureGroupVisible(const tagGROUPID& group)
{
    if (m_view)
        m_view->EnsureGroupVisible(group);
}

void CPageGroupWnd::doAutoScroll()
{
    if (m_view)
        m_view->DoAutoScroll();
}

// Repaints the whole viewport. There are no child widgets or pixels to shift, because paintEvent
// applies the scroll position itself.
void CPageGroupWnd::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---- Qt events ----------------------------------------------------------------------

void CPageGroupWnd::paintEvent(QPaintEvent* event)
{
    if (!m_view)
        return;
    const int s = scroll();
    boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(viewport()));
    gc->SetSmoothingMode(kSmoothing);
    const QRect r = event->rect();
    // The exposed rectangle is turned into content coordinates and the context shifted the other
    // way. Scrolled by 200, widget row 50 asks for content Y 250, and what is drawn at 250 lands
    // on row 50.
    const RectF area(float(r.left()), float(r.top() + s), float(r.width()), float(r.height()));
    gc->TranslateTransform(0, float(-s));
    m_view->OnPaint(gc, area);
}

void CPageGroupWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The layout is given the viewport's size and the range depends on the window's height, so
    // both are out of date after a resize.
    recalcLayout();
}

void CPageGroupWnd::mousePressEvent(QMouseEvent* event)
{
    // Kept in widget coordinates; mouseMoveEvent measures the drag distance from it.
    m_pressPosition = event->pos();
    m_dragStarted = false;
    if (!m_view)
        return;
    const int flags = modifierFlags(event->modifiers());
    if (event->button() == Qt::LeftButton)
        m_view->OnLButtonDown(offsetPoint(event->pos()), flags);
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonDown(offsetPoint(event->pos()), flags);
}

void CPageGroupWnd::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragStarted = false;
    if (m_view)
        m_view->OnLButtonUp(offsetPoint(event->pos()), modifierFlags(event->modifiers()));
}

void CPageGroupWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_view)
        m_view->OnLButtonDblClick(offsetPoint(event->pos()), modifierFlags(event->modifiers()));
}

void CPageGroupWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_view || !(event->buttons() & Qt::LeftButton))
        return;
    // Moves this close to the press count as a shaky click and start neither a drag nor a rubber
    // band.
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    const int flags = modifierFlags(event->modifiers());
    // The view is asked once per press, and with the place of the press, so that what was under
    // the mouse then is dragged and not what it has reached since. If it declines, the moves go on
    // to the rubber band.
    if (!m_dragStarted) {
        m_dragStarted = true;
        if (m_view->OnDragStart(offsetPoint(m_pressPosition), flags))
            startDrag();
    }
    // The drag may have ended with a new document and no view.
    if (m_view)
        m_view->OnMouseMove(offsetPoint(event->pos()), flags);
}

// Runs a drag from start to end. Selected pages are what is dragged; with none selected it is the
// group. The caller has checked m_view.
void CPageGroupWnd::startDrag()
{
    QMimeData* data = new QMimeData;
    boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>> pages = m_view->GetSelectedNotePageModels();
    if (pages && !pages->IsEmpty())
        MimeUtils::fillMimeDataWithPageModelsData(data, pages);
    else
        MimeUtils::fillMimeDataWithGroupModelData(data, m_view->GetDragGroupModel());
    QDrag* drag = new QDrag(this);
    // The drag takes ownership of the data here.
    drag->setMimeData(data);
    // exec runs its own event loop, in which a new document can replace m_view. This pointer keeps
    // the view that began the drag alive, so that EndDragDrop reaches it whether the drag was
    // dropped or cancelled.
    boost::shared_ptr<CPageGroupView> view = m_view;
    if (dragRunner())
        dragRunner()(drag);
    else
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    view->EndDragDrop();
}

void CPageGroupWnd::keyPressEvent(QKeyEvent* event)
{
    // An exact comparison: Ctrl+Shift+L clears nothing.
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_L)
            slotClearPage();
        else if (event->key() == Qt::Key_M)
            slotInsertPage();
        else if (event->key() == Qt::Key_D)
            slotClonePage();
    }
    // The view gets the key even after a shortcut. The base class is not called, as it would
    // scroll by itself on the arrow keys.
    if (m_view)
        m_view->OnKeyDown(unsigned(event->key()), unsigned(modifierFlags(event->modifiers())));
}

// This and focusOutEvent stay empty because the base class would repaint the window at every
// change of focus.
void CPageGroupWnd::focusInEvent(QFocusEvent*)
{
}

void CPageGroupWnd::focusOutEvent(QFocusEvent*)
{
}

void CPageGroupWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_view)
        return;
    const bool fromSelf = m_view->IsDragFromSelf();
    const QMimeData* data = event->mimeData();
    // Returning without accepting makes Qt send no moves and no drop for this drag.
    if (!MimeUtils::isPageModelData(data) && !MimeUtils::isGroupModelData(data) &&
        !MimeUtils::HasFoliosetFileInMimeType(data))
        return;
    boost::shared_ptr<SDImage> preview;
    // A drag from this view needs no preview, since OnPaint builds its picture from the selection.
    if (!fromSelf)
        preview = MimeUtils::getPreviewImage(data, true);
    event->acceptProposedAction();
    m_view->OnDragEnter(preview, offsetPoint(event->pos()));
}

void CPageGroupWnd::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_view)
        m_view->OnDragging(offsetPoint(event->pos()));
}

void CPageGroupWnd::dragLeaveEvent(QDragLeaveEvent*)
{
    if (m_view)
        m_view->OnDragLeave();
}

void CPageGroupWnd::dropEvent(QDropEvent* event)
{
    if (!m_view || !m_document)
        return;
    // Holds the view through the whole drop, even if handling it replaces m_view.
    boost::shared_ptr<CPageGroupView> view = m_view;
    const PointF point = offsetPoint(event->pos());
    view->RemoveDragFeedback();
    QMimeDataAdaptor adaptor(event->mimeData(), true);
    {
        // Everything the drop changes falls under this command, which ends with the block.
        CAutoUndoCommand command(m_document.get(), kDropUndo, POINTER_ID(-1), 0);
        // The view tries the drop first. If it declines, the data is converted as external content
        // and added at the group and index under the same point. If the converter can't be set up,
        // nothing is added, yet the drop is still accepted.
        if (!view->HandleDrop(point)) {
            std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
            OVFileConvertor convertor;
            CAnnotationArray objects;
            if (converter && SUCCEEDED(converter->InitializeToTempFileManager(m_document->GetTempFileManager(),
                                                                               &adaptor, &convertor, nullptr,
                                                                               objects, false))) {
                const tagGROUPID group = view->GroupAtPosition(point);
                const unsigned index = view->GetItemFromPosition(group, point);
                converter->AddExternalDataToGroupView(kConverterDropUndo, m_document, group, int(index), false,
                                                      false);
            }
        }
        event->acceptProposedAction();
    }
    // The files that were copied are in; those that were not are named,
    // once the drop's step is closed.
    adaptor.TellFilesLeftOut(this);
}

// ---- Title editor -------------------------------------------------------------------

void CPageGroupWnd::StartGroupTitleEditing(const RectF& area, const tagGROUPID& group)
{
    // Remembers what is edited until the commit or the close. A group without a model opens with
    // an empty text.
    m_editedGroup = group;
    boost::shared_ptr<IGroupListModel> groups = m_document ? m_document->GetGroupListModel() : nullptr;
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : nullptr;
    openTitleEditor(area, model ? ConvertUtils::ConvertCAtlStringToQString(model->GetTitle()) : QString());
}

void CPageGroupWnd::StartPageTitleEditing(const RectF& area, const PAGE_ID& page)
{
    m_editedPage = page;
    boost::shared_ptr<IPageListModel> pages = m_document ? m_document->GetPageListModel() : nullptr;
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    openTitleEditor(area, model ? ConvertUtils::ConvertCAtlStringToQString(model->GetPageName()) : QString());
}

void CPageGroupWnd::openTitleEditor(const RectF& area, const QString& text)
{
    // The area comes in content coordinates, while the editor is a child of the window and needs
    // widget coordinates.
    m_titleEditor->setGeometry(unScrolledRect(area).translated(2, 2));
    m_titleEditor->setText(text);
    m_titleEditor->show();
    // With everything selected, typing replaces the old text at once.
    m_titleEditor->selectAll();
    m_titleEditor->setFocus(Qt::OtherFocusReason);
}

// LineEditorStepFor decides what an event means for the editor. Returning true keeps the event
// from the editor, false lets it work as usual.
bool CPageGroupWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_titleEditor)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (LineEditorStepFor(event)) {
    case LineEditorStep::CommitAndClose:
        // The commit must go first, because the close clears the ids that tell what is being
        // renamed.
        emit commitLineEditData(m_titleEditor);
        emit closeLineEditor(m_titleEditor);
        return true;
    case LineEditorStep::Close:
        emit closeLineEditor(m_titleEditor);
        return true;
    default:
        return false;
    }
}

void CPageGroupWnd::slotCloseLineEditor(QLineEdit* editor)
{
    // Hiding the focused editor takes its focus, and a focus out commits:
    // an editor closed without a commit (Escape) must keep the old text.
    m_editedPage = PAGE_ID();
    m_editedGroup = tagGROUPID();
    editor->hide();
    // Gives the keyboard back to the window, so the arrow keys and shortcuts work again.
    setFocus(Qt::OtherFocusReason);
}

// The page id is looked at first and the group id when that is empty. With both empty there is
// nothing to rename and the call does nothing.
void CPageGroupWnd::slotCommitLineEditData(QLineEdit* editor)
{
    if (!m_document)
        return;
    QString text = editor->text();
    if (m_editedPage.IsEmpty()) {
        if (m_editedGroup.IsEmpty())
            return;
        const tagGROUPID group = m_editedGroup;
        // Cleared before the rename, so that a second commit, such as one from the loss of focus,
        // finds no id and returns.
        m_editedGroup = tagGROUPID();
        boost::shared_ptr<IGroupModel> model = m_document->GetGroupListModel()->GetGroup(group);
        // Unchanged text is left alone, so closing the editor without an edit adds no undo step.
        if (model && ConvertUtils::ConvertCAtlStringToQString(model->GetTitle()) != text) {
            CAutoUndoCommand command(m_document.get(), kRenameGroupUndo, POINTER_ID(-1), 0);
            // A group title is never set to empty: a cleared text becomes one space. Page names
            // below are passed on as typed.
            if (text.isEmpty())
                text = QStringLiteral(" ");
            m_document->GetGroupListController()->SetGroupTitle(toAtl(text), group);
        }
        return;
    }
    const PAGE_ID page = m_editedPage;
    m_editedPage = PAGE_ID();
    boost::shared_ptr<INotePageModel> model = m_document->GetPageListModel()->GetPageModel(page);
    if (model && ConvertUtils::ConvertCAtlStringToQString(model->GetPageName()) != text) {
        CAutoUndoCommand command(m_document.get(), kRenamePageUndo, POINTER_ID(-1), 0);
        // A page kept as stored keeps its name (told); the list shows it again.
        if (boost::shared_ptr<INotePageController> controller =
                m_document->GetPageListController()->GetPageController(page))
            static_cast<void>(controller->SetPageName(toAtl(text)));
    }
}
