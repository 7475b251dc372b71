/*
 * Moves, resizes and grows the text editor laid over a view. A press on a handle or the band
 * starts a drag, moves record the pointer, painting draws a hatched frame from it, and the release
 * applies the result. The resize rectangle is worked out while painting and kept for the release,
 * so painting is a working step of a resize. The mouse handlers leave the editor in place until
 * the release, so its geometry is the fixed start each frame is measured from. Text changes take a
 * separate path, which widens or heightens the editor when its text outgrows it.
 */
#include "RectTracker.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "CustomStyle.h"
#include "FoliosetRichEditCtrl.h"
#include "OVAppInfo.h"
#include "WhiteBoardView.h"

namespace {

const int kBand = 15;

} // namespace

CRectTracker::CRectTracker(QWidget* view)
    : QObject(view)
    , m_view(view)
    , m_pendingRect(QPoint(0, 0), QPoint(-1, -1))
{
    m_editor = new CFoliosetRichEditCtrl(view, this);
    m_style = new CustomStyle(m_editor);
    m_editor->setStyle(m_style);
    // The text box begins the border height below the frame's top, deeper
    // than the frame: the text is shown where it will stand.
    m_editor->setTextAreaInset(getFrameBorderHeight() - m_editor->frameWidth());
    m_editor->move(0, 0);
    connect(m_editor.data(), &QTextEdit::textChanged, this, &CRectTracker::texChanged);
    m_moveCursor = new QCursor(OVAppInfo::getResource<QCursor>(QStringLiteral("movecursor.png")));
}

CRectTracker::~CRectTracker()
{
    delete m_editor.data();
    delete m_style;
    delete m_moveCursor;
}

QTextEdit* CRectTracker::getEditCtrl() const
{
    return m_editor;
}

// Goes through global coordinates, so the result does not depend on which widget received the
// event. It is in the coordinates of the editor's parent, the same ones frameGeometry and the
// handle regions use, and can be compared with them directly.
QPoint CRectTracker::pointOf(QMouseEvent* event) const
{
    QWidget* parent = m_editor ? m_editor->parentWidget() : nullptr;
    return parent ? parent->mapFromGlobal(event->globalPos()) : m_view->mapFromGlobal(event->globalPos());
}

void CRectTracker::raiseOverlay()
{
    if (CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(m_view))
        view->raiseOverlay();
}

void CRectTracker::lowerOverlay()
{
    if (CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(m_view))
        view->lowerOverlay();
}

// A box moved or resized is the teacher's change, as typing is.
void CRectTracker::noteEditChanged()
{
    if (CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(m_view))
        view->NoteOpenEditChanged();
}

// --- Mouse --------------------------------------------------------------------------

bool CRectTracker::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = pointOf(event);
    if (!(event->buttons() & Qt::LeftButton) || !m_editor)
        return false;
    if (m_editor->getResizeRegion().contains(p)) {
        m_resizing = true;
        // The index found here is stored as the handle and later switched on in getResizedRect, so
        // this order has to match the enumerators named there.
        const QRegion handles[] = {m_editor->leftTop(),     m_editor->leftMiddle(),  m_editor->leftBottom(),
                                   m_editor->rightTop(),    m_editor->rightMiddle(), m_editor->rightBottom(),
                                   m_editor->topMiddle(),   m_editor->bottomMiddle()};
        for (int i = 0; i < 8; ++i) {
            if (handles[i].contains(p)) {
                m_handle = i;
                break;
            }
        }
    } else if (m_editor->getMoveRegion().contains(p)) {
        m_moving = true;
        m_movePressPoint = p;
    } else {
        // A press inside the text or outside the editor starts no drag, and false tells the caller
        // that it was not taken.
        m_moving = false;
        m_resizing = false;
        return false;
    }
    // A drag goes from here: a release with no travel (a pen's or a finger's
    // tap, which hovers nowhere first) changes nothing.
    m_mousePoint = p;
    // Corners (0,0) and (-1,-1) give a width and height of 0, which the release refuses. Without
    // this reset, a tap on a handle could apply the rectangle of an earlier drag.
    m_pendingRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    raiseOverlay();
    return true;
}

void CRectTracker::mouseMoveEvent(QMouseEvent* event)
{
    m_mousePoint = pointOf(event);
    // During a drag the cursor shape is left alone, so it stays as it was when the drag began even
    // if the pointer leaves the handle.
    if (m_moving || m_resizing) {
        m_drawFrame = true;
        return;
    }
    if (!m_editor)
        return;
    const QPoint p = m_mousePoint;
    struct {
        QRegion region;
        Qt::CursorShape shape;
    } const handles[] = {{m_editor->leftTop(), Qt::SizeFDiagCursor},     {m_editor->leftMiddle(), Qt::SizeHorCursor},
                         {m_editor->leftBottom(), Qt::SizeBDiagCursor},  {m_editor->rightTop(), Qt::SizeBDiagCursor},
                         {m_editor->rightMiddle(), Qt::SizeHorCursor},   {m_editor->rightBottom(), Qt::SizeFDiagCursor},
                         {m_editor->topMiddle(), Qt::SizeVerCursor},     {m_editor->bottomMiddle(), Qt::SizeVerCursor}};
    for (const auto& handle : handles) {
        if (handle.region.contains(p)) {
            setCur(QCursor(handle.shape));
            return;
        }
    }
    if (!m_editor->getMoveRegion().contains(p)) {
        const QRect frame(m_editor->frameGeometry().topLeft(), m_editor->frameSize());
        setCur(QCursor(frame.contains(p) ? Qt::IBeamCursor : Qt::ArrowCursor));
        return;
    }
    setCur(*m_moveCursor);
}

void CRectTracker::mouseReleaseEvent(QMouseEvent*)
{
    const QRect before = m_editor ? m_editor->frameGeometry() : QRect();
    if (m_resizing && m_editor) {
        // The rectangle is the one drawResizeRect painted last. It is empty when nothing was
        // painted since the press, or when the pointer was dragged past the opposite edge; the
        // editor then keeps its size and place.
        if (m_pendingRect.width() >= 1 && m_pendingRect.height() >= 1) {
            m_editor->resize(m_pendingRect.size());
            // Read after the resize, because a new width wraps the text anew. If the text is now
            // 50 high in a viewport of 30, the editor grows by 20, so a box cannot be dragged much
            // smaller than its text.
            const qreal layoutHeight = m_editor->shownDocumentSize().height();
            const int viewportHeight = m_editor->viewport()->height();
            if (layoutHeight > viewportHeight)
                m_editor->resize(m_editor->width(), m_editor->height() + int(layoutHeight - viewportHeight));
            m_editor->move(m_pendingRect.topLeft());
        }
        // From here on texChanged no longer widens the editor to keep text on one line; it only
        // adds height, so the width that was dragged stays.
        m_resized = true;
        lowerOverlay();
    } else if (m_moving && m_editor) {
        // Keeps the grabbed point under the pointer. With the corner at (100,50), a press at
        // (110,55) and the pointer last at (150,75), the new corner is (140,70). drawMoveRect does
        // the same sum, so the editor lands where its frame was drawn.
        const QPoint corner = m_editor->frameGeometry().topLeft();
        m_editor->move(m_mousePoint.x() - (m_movePressPoint.x() - corner.x()),
                       m_mousePoint.y() - (m_movePressPoint.y() - corner.y()));
        lowerOverlay();
    }
    // A drag that leaves the box as it was changes nothing.
    if (m_editor && m_editor->frameGeometry() != before)
        noteEditChanged();
    m_moving = false;
    m_resizing = false;
    m_drawFrame = false;
}

void CRectTracker::setCur(const QCursor& cursor)
{
    // Override cursors form a stack. Taking the top one off before setting the next keeps repeated
    // mouse moves from piling them up.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(cursor);
}

// --- Rubber frame -----------------------------------------------------------------------

QRect CRectTracker::getResizedRect(int L, int T, int mx, int my, int W, int H) const
{
    // The edges opposite the dragged handle stay fixed. For a frame at (100,50) of 200 by 80,
    // LeftTop with the pointer at (120,60) gives (120,60) of 180 by 70: right and bottom remain at
    // 300 and 130. Past the opposite edge the width or height becomes zero or negative.
    switch (m_handle) {
    case LeftTop:
        return QRect(mx, my, L + W - mx, T + H - my);
    case LeftMiddle:
        return QRect(mx, T, L + W - mx, H);
    case LeftBottom:
        return QRect(mx, T, L + W - mx, my - T);
    case RightTop:
        return QRect(L, my, mx - L, T + H - my);
    case RightMiddle:
        return QRect(L, T, mx - L, H);
    case RightBottom:
        return QRect(L, T, mx - L, my - T);
    case TopMiddle:
        return QRect(L, my, W, T + H - my);
    case BottomMiddle:
    default:
        return QRect(L, T, W, my - T);
    }
}

void CRectTracker::drawResizeMoveRect(QPainter* painter)
{
    if (m_moving)
        drawMoveRect(painter);
    else
        drawResizeRect(painter);
}

void CRectTracker::paintBand(QPainter* painter, const QRect& r)
{
    QPainterPath path;
    // The side strips start below the top strip and end above the bottom one. The path's default
    // odd-even rule would leave overlapping corners unfilled. A frame 60 high gets side strips 30
    // high.
    path.addRect(r.x(), r.y(), r.width(), kBand);
    path.addRect(r.x(), r.y() + r.height() - kBand, r.width(), kBand);
    path.addRect(r.x(), r.y() + kBand, kBand, r.height() - 2 * kBand);
    path.addRect(r.x() + r.width() - kBand, r.y() + kBand, kBand, r.height() - 2 * kBand);
    const QBrush hatch(Qt::black, Qt::Dense4Pattern);
    painter->setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(hatch);
    painter->drawPath(path);
}

void CRectTracker::drawResizeRect(QPainter* painter)
{
    if (!m_editor)
        return;
    const QRect frame(m_editor->frameGeometry().topLeft(), m_editor->frameSize());
    const QRect r = getResizedRect(frame.left(), frame.top(), m_mousePoint.x(), m_mousePoint.y(), frame.width(),
                                   frame.height());
    paintBand(painter, r);
    // Kept for mouseReleaseEvent, which has no other source for the new size and place.
    m_pendingRect = r;
    m_drawFrame = false;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
}

void CRectTracker::drawMoveRect(QPainter* painter)
{
    if (!m_editor)
        return;
    const QPoint corner = m_editor->frameGeometry().topLeft();
    const QRect r(QPoint(m_mousePoint.x() - (m_movePressPoint.x() - corner.x()),
                         m_mousePoint.y() - (m_movePressPoint.y() - corner.y())),
                  m_editor->frameSize());
    paintBand(painter, r);
    m_drawFrame = false;
}

// --- Growth ----------------------------------------------------------------------------------

bool CRectTracker::overflows() const
{
    // Uses the editor without a null check, so callers test it first, as texChanged does.
    return m_editor->shownDocumentSize().height() > m_editor->viewport()->height();
}

int CRectTracker::lineCount() const
{
    // Looks at the first paragraph only, which is enough for texChanged, as it asks only for a
    // document of one block. It is read afresh because a resize can change the wrapping.
    QTextLayout* layout = m_editor->document()->firstBlock().layout();
    return layout ? layout->lineCount() : 0;
}

void CRectTracker::texChanged()
{
    if (!m_editor)
        return;
    QTextDocument* document = m_editor->document();
    QWidget* viewport = m_editor->parentWidget();
    bool singleLine = false;
    int lineWidth = 0;
    // Two lines still count as a single line here, since a line that has just become too long is
    // already wrapped when this runs.
    if (!m_resized && document->blockCount() == 1) {
        QTextLayout* layout = document->firstBlock().layout();
        const int lines = layout ? layout->lineCount() : 0;
        // QRect's right() is one less than the true edge: a frame at 100 that is 200 wide has
        // right() 299 and just fits a viewport of 300.
        const bool inside = !viewport || m_editor->frameGeometry().right() + 1 <= viewport->width();
        if ((lines == 1 || lines == 2) && inside) {
            singleLine = true;
            lineWidth = int(layout->lineAt(0).naturalTextWidth());
        }
    }
    const QFontMetrics metrics(m_editor->currentCharFormat().font());
    if (!overflows())
        return;
    if (singleLine) {
        // Widening goes in steps of five of the font's widest characters, so that not every typed
        // letter resizes the editor. With a widest character of 20 the step is 100; a first line
        // of 230 in a viewport of 300 makes 330, and the editor becomes 100 wider.
        const int step = 5 * metrics.maxWidth();
        if (lineWidth + step > m_editor->viewport()->width())
            m_editor->resize(m_editor->width() + step, m_editor->height());
        // Widening mends a wrapped line; a line taller than the box (a larger
        // font) still overflows, and the editor would scroll its first line
        // out of sight: such a line grows the editor downwards as well.
        if (!overflows() || lineCount() != 1)
            return;
    }
    // Rounded up, since a fraction left over would still count as overflow: text 100.2 high in a
    // viewport of 80 adds 21. The view is told the same amount the editor grew by.
    const int overflow = int(std::ceil(m_editor->shownDocumentSize().height() - m_editor->viewport()->height()));
    m_editor->resize(m_editor->width(), m_editor->height() + overflow);
    if (CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(m_view))
        view->ExpandPage(overflow, true);
}
