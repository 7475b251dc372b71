#include "RichEditWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include "AnnProp.h"
#include "ConvertUtils.h"
#include "FontInfoProp.h"
#include "FoliosetRichEditCtrl.h"
#include "IAnnotation4Base.h"
#include "RectTracker.h"
#include "RichEditToolBar.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "TextTabStops.h"
#include "WhiteBoardView.h"

namespace {

const PROPERTYID kColour = 1;
const PROPERTYID kLock = 5;
const PROPERTYID kTextModel = 25;
const PROPERTYID kTextShape = 26;
const PROPERTYID kFont = 28;
const PROPERTYID kBullet = 29;
const PROPERTYID kAlignment = 30;
const float kPageRight = 800.0f;

// The text-in-shape record carries its relative rectangle as the floats'
// bit patterns.
RectF RelativeRect(const CTextShape& shape)
{
    float f[4];
    std::memcpy(f, shape.m_values, sizeof(f));
    return RectF(f[0], f[1], f[2], f[3]);
}

void SetRelativeRect(CTextShape& shape, const RectF& rect)
{
    const float f[4] = {rect.X, rect.Y, rect.Width, rect.Height};
    std::memcpy(shape.m_values, f, sizeof(f));
}

} // namespace

CRichEditWrapper::CRichEditWrapper(CWhiteBoardView* view, CRectTracker* tracker)
    : QObject(nullptr)
    , m_editor(tracker ? tracker->getEditCtrl() : nullptr)
    , m_tracker(tracker)
    , m_view(view)
{
    if (m_editor)
        m_editor->installEventFilter(this);
}

CRichEditWrapper::~CRichEditWrapper()
{
    emit FinishedEditingText();
    forgetView();
}

void CRichEditWrapper::forgetView()
{
    if (m_editor)
        m_editor->removeEventFilter(this);
    m_view = nullptr;
    m_tracker = nullptr;
    m_editor = nullptr;
}

// --- IUnknown ----------------------------------------------------------------------------

HRESULT CRichEditWrapper::QueryInterface(const _GUID&, void**)
{
    return E_NOTIMPL;
}

ULONG CRichEditWrapper::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG CRichEditWrapper::Release()
{
    const int left = --m_references;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// --- Loading and placing -------------------------------------------------------------------

HRESULT CRichEditWrapper::Initialize(CWhiteBoardView*, unsigned int, IAnnotation4Base* object, float zoom)
{
    if (!object || !m_editor || !m_view)
        return S_OK;
    float left = 0, top = 0, right = 0, bottom = 0;
    m_object = object;
    object->get_RawPosition(&left, &top, &right, &bottom);
    CTextPropertiesPtr modelValue(kTextModel, nullptr);
    object->GetProperty(&modelValue);
    // The object answers a copy of its model.
    std::unique_ptr<CTextProperties> model(modelValue.m_value);
    CTextShape shape(kTextShape);
    SetRelativeRect(shape, RectF(0, 0, 1, 1));
    object->GetProperty(&shape);

    const RectF bounds(left, top, right - left, bottom - top);
    const RectF edit = CTextHelper::BoundingRectToEditRect(bounds, RelativeRect(shape));

    m_scale = 1.0f;
    m_boxScale = 1.0f;
    if (!shape.m_object && model && model->GetControlWidth() > 0) {
        const float ratio = edit.Width / model->GetControlWidth();
        const float rounded = std::trunc(ratio * 1000.0f + 0.5f) / 1000.0f;
        // A ratio that rounds to nothing would divide sizes by zero later.
        if (rounded > 0 && std::isfinite(rounded)) {
            m_scale = rounded;
            m_boxScale = ratio;
        }
    }
    m_zoom = zoom;
    m_zoomPercent = static_cast<int>(m_scale * zoom * 100.0f);
    if (m_zoomPercent <= 0)
        m_zoomPercent = 1;

    // The text area stands on the pixel nearest to where the page draws the
    // text's box, not on the whole page unit before it.
    const QPoint corner = DevicePixel(edit.X, edit.Y);
    QRect rect(corner.x(), corner.y(), static_cast<int>(zoom * edit.Width), static_cast<int>(zoom * edit.Height));

    {
        const QScopedValueRollback<bool> loading(m_loadingText, true);
        LoadText(object, m_zoomPercent / 100.0f);
    }

    const int lowest = QFontMetrics(m_editor->currentFont()).height() + 5;
    if (rect.height() < lowest)
        rect.setHeight(lowest);
    const int across = m_tracker ? m_tracker->getFrameBorderWidth() : 15;
    const int down = m_tracker ? m_tracker->getFrameBorderHeight() : 18;
    rect.adjust(-across, -down, across, down);

    MoveRichEditCtrl(rect, true);
    if (CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(m_editor))
        control->setZoom(m_zoomPercent);
    return S_OK;
}

void CRichEditWrapper::LoadText(IAnnotation4Base* object, float fontZoom)
{
    m_fontZoom = fontZoom;
    CTextPropertiesPtr modelValue(kTextModel, nullptr);
    object->GetProperty(&modelValue);
    std::unique_ptr<CTextProperties> model(modelValue.m_value);
    CFontInfoProp font(kFont);
    if (SUCCEEDED(object->GetProperty(&font)))
        m_editor->mergeCurrentCharFormat(font.m_value.MakeCF2());
    QTextCharFormat current = m_editor->currentCharFormat();
    if (current.fontPointSize() > 0) {
        current.setFontPointSize(current.fontPointSize() * fontZoom);
        m_editor->mergeCurrentCharFormat(current);
    }

    // Tabs and the margin they count from are shown at the fonts' zoom: the
    // finished text, drawn and laid out again at zoom 1, keeps them there.
    CTextTabStops::ApplyTo(m_editor, fontZoom);
    if (model)
        model->SendToRichEditControl(HandleFromEditor(m_editor), nullptr, fontZoom, 0);
    if (CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(m_editor)) {
        control->moveCursorToStart();
        control->setZoom(static_cast<int>(std::lround(fontZoom * 100.0f)));
    } else {
        m_editor->moveCursor(QTextCursor::Start);
    }
    // The editor's Undo takes back what the teacher does, never the text
    // it was given.
    m_editor->document()->clearUndoRedoStacks();
}

QPoint CRichEditWrapper::DevicePixel(float x, float y) const
{
    const PointF device = m_view->ConvertFromDocumentToDeviceCoordinates(PointF(x, y));
    return QPoint(static_cast<int>(std::lround(device.X)), static_cast<int>(std::lround(device.Y)));
}

QTextDocument* CRichEditWrapper::GetRichEditTextDocument() const
{
    return m_editor ? m_editor->document() : nullptr;
}

void CRichEditWrapper::MoveRichEditCtrl(const QRect& rect, bool)
{
    if (!m_editor || !m_view)
        return;
    const QRect old = m_editor->frameGeometry();
    m_editor->resize(rect.size());
    m_editor->move(rect.topLeft());
    const QRect placed = m_editor->frameGeometry();
    m_view->viewport()->repaint(old.united(placed).adjusted(0, 0, 20, 20));
}

void CRichEditWrapper::MoveRichEditCtrl(int x, int y)
{
    if (!m_editor)
        return;
    MoveRichEditCtrl(QRect(QPoint(x, y), m_editor->frameGeometry().size()), true);
}

void CRichEditWrapper::ResetTextBoxSize()
{
    // A cell's text keeps to the cell's width.
    if (!m_editor || !m_view || m_inCell)
        return;
    const QRect frame = m_editor->frameGeometry();
    const float x = static_cast<float>(
        m_view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.left(), frame.top())).x);
    const float w = static_cast<float>(frame.width());
    const float a = m_zoomPercent / 100.0f / m_scale;
    if (x + w / a <= kPageRight)
        return;
    m_editor->setGeometry(frame.left(), frame.top(), static_cast<int>((kPageRight - x) * a), frame.height());
    m_editor->document()->setTextWidth((kPageRight - x - 30.0f) * a);
}

// --- Hit tests ------------------------------------------------------------------------------

bool CRichEditWrapper::HitTestAgainstRectTracker(tagPOINT point, bool, CRect* box)
{
    if (!m_editor || !m_view)
        return false;
    const QRect pixels = DevicePixelsOf(point);
    bool hit = false;
    if (CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(m_editor))
        hit = control->getResizeRegion().intersects(pixels) || control->getMoveRegion().intersects(pixels);
    if (box) {
        const QRect frame = m_editor->frameGeometry();
        const CPoint topLeft = m_view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.left(), frame.top()));
        const CPoint beyond =
            m_view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.right() + 1, frame.bottom() + 1));
        *box = CRect(topLeft.x, topLeft.y, beyond.x, beyond.y);
    }
    return hit;
}

// A contact reaches the page as the whole page unit it lies in. Zoomed in,
// a unit spans several of the view's pixels and a tap on any of them gives
// the same point: the point stands for all of them, or a tap on the band's
// outer or inner pixels would miss it and end the edit.
QRect CRichEditWrapper::DevicePixelsOf(tagPOINT point) const
{
    const CPoint nearest = m_view->ConvertFromDocumentToDeviceCoordinates(CPoint(point.x, point.y));
    // A unit's pixels lie from just before the nearest one to a zoom beyond.
    const int reach = static_cast<int>(std::ceil(m_view->GetRawZoomForCurrentPage())) + 1;
    auto span = [this, reach](int from, LONG unit, bool across) {
        int first = from + reach + 1;
        int last = from - reach - 1;
        for (int pixel = from - reach; pixel <= from + reach; ++pixel) {
            const float at = static_cast<float>(pixel);
            const PointF page = m_view->ConvertFromDeviceToDocumentCoordinates(PointF(at, at));
            if (static_cast<LONG>(across ? page.X : page.Y) == unit) {
                first = std::min(first, pixel);
                last = std::max(last, pixel);
            }
        }
        // Zoomed out, a unit may fall between two pixels.
        return first <= last ? std::make_pair(first, last) : std::make_pair(from, from);
    };
    const auto x = span(nearest.x, point.x, true);
    const auto y = span(nearest.y, point.y, false);
    return QRect(QPoint(x.first, y.first), QPoint(x.second, y.second));
}

int CRichEditWrapper::HitTestAgainstTextRectTracker(PointF)
{
    return -1;
}

// --- Format ------------------------------------------------------------------------------------

HRESULT CRichEditWrapper::GetSelectedItemsProperty(CAnnProp* property)
{
    if (!m_editor || !property)
        return S_OK;
    const QTextCursor cursor = m_editor->textCursor();
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection() && m_toolBar) {
        QTextCharFormat merged;
        m_toolBar->selectionFormat(merged);
        format = merged;
    }
    const QTextBlockFormat block = cursor.blockFormat();
    switch (property->m_propertyID) {
    case kColour: {
        const QRgb colour = m_editor->textColor().rgba();
        if (CColorProp* value = dynamic_cast<CColorProp*>(property))
            value->m_value = colour;
        else if (CLongProp* value = dynamic_cast<CLongProp*>(property))
            value->m_value = static_cast<LONG>(colour);
        return S_OK;
    }
    case kLock:
        if (CLongProp* value = dynamic_cast<CLongProp*>(property))
            value->m_value = 0;
        return S_OK;
    case kFont:
        if (CFontInfoProp* value = dynamic_cast<CFontInfoProp*>(property)) {
            value->m_value.FromCF2(&format);
            value->m_value.m_fSize /= m_fontZoom / m_scale;
        }
        return S_OK;
    case kBullet:
        if (CBoolProp* value = dynamic_cast<CBoolProp*>(property))
            value->m_value = cursor.currentList() != nullptr;
        return S_OK;
    case kAlignment: {
        int alignment = static_cast<int>(block.alignment());
        if (alignment == 0)
            alignment = Qt::AlignLeft;
        if (CLongProp* value = dynamic_cast<CLongProp*>(property))
            value->m_value = alignment;
        return S_OK;
    }
    default:
        return E_NOTIMPL;
    }
}

HRESULT CRichEditWrapper::SetControlProperty(const CAnnProp&)
{
    return S_OK;
}

void CRichEditWrapper::SetFontFace(CAtlString& face)
{
    if (m_toolBar)
        m_toolBar->onFontFamilyChanged(ConvertUtils::ConvertCAtlStringToQString(face));
}

void CRichEditWrapper::SetFontSize(int points)
{
    if (m_toolBar)
        m_toolBar->onFontSizeChanged(QString::number(points));
}

void CRichEditWrapper::SetFontStyleBold(bool on)
{
    if (m_toolBar)
        m_toolBar->setBold(on);
}

void CRichEditWrapper::SetFontStyleItalic(bool on)
{
    if (m_toolBar)
        m_toolBar->setItalic(on);
}

void CRichEditWrapper::SetFontStyleUnderline(bool on)
{
    if (m_toolBar)
        m_toolBar->setUnderline(on);
}

void CRichEditWrapper::SetFontStyleSubscript(bool on)
{
    if (m_toolBar)
        m_toolBar->setSubscript(on);
}

void CRichEditWrapper::SetFontStyleSuperscript(bool on)
{
    if (m_toolBar)
        m_toolBar->setSuperscript(on);
}

void CRichEditWrapper::SetTextColor(unsigned long colour)
{
    if (!m_toolBar)
        return;
    const QColor value = ConvertUtils::convertRGBToQColor(colour);
    m_toolBar->updateOutlineColor(value);
    m_toolBar->onFontColorChanged(value);
}

// --- Editing -------------------------------------------------------------------------------------

void CRichEditWrapper::SelectAll()
{
    if (m_editor)
        m_editor->selectAll();
}

bool CRichEditWrapper::CanUndo()
{
    return m_editor && m_editor->document()->isUndoAvailable();
}

bool CRichEditWrapper::CanRedo()
{
    return m_editor && m_editor->document()->isRedoAvailable();
}

bool CRichEditWrapper::Undo()
{
    if (!m_editor)
        return false;
    m_editor->document()->undo();
    return true;
}

bool CRichEditWrapper::Redo()
{
    if (!m_editor)
        return false;
    m_editor->document()->redo();
    return true;
}

void CRichEditWrapper::Delete()
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    cursor.deleteChar();
    m_editor->setTextCursor(cursor);
}

void CRichEditWrapper::CreateFromChar(unsigned character)
{
    if (!m_editor)
        return;
    {
        // Made ready for the character; only the character is typed.
        const QScopedValueRollback<bool> loading(m_loadingText, true);
        QTextCursor cursor = m_editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        const QTextCharFormat last = cursor.charFormat();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(cursor);
        {
            const QSignalBlocker blocker(m_editor);
            QTextCursor all = m_editor->textCursor();
            all.removeSelectedText();
            m_editor->setTextCursor(all);
        }
        m_editor->mergeCurrentCharFormat(last);
    }
    if (character != 0) {
        m_editor->insertPlainText(QString(QChar(static_cast<ushort>(character))));
        m_editor->moveCursor(QTextCursor::End);
    }
}

boost::shared_ptr<CTextProperties> CRichEditWrapper::FinishEditingText(CRect* box, float* scale)
{
    if (scale)
        *scale = m_scale;
    if (!m_editor)
        return boost::shared_ptr<CTextProperties>();
    if (m_view)
        m_view->DeleteTextToolBar();
    m_editor->hide();
    const QRect frame = m_editor->frameGeometry();
    if (box && m_view) {
        const CPoint topLeft = m_view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.left() + 15, frame.top() + 18));
        const CPoint bottomRight =
            m_view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.right() - 15, frame.bottom() - 18));
        *box = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    return CurrentText();
}

boost::shared_ptr<CTextProperties> CRichEditWrapper::CurrentText()
{
    if (!m_editor || m_editor->toPlainText().isEmpty())
        return boost::shared_ptr<CTextProperties>();
    boost::shared_ptr<CTextProperties> text(new CTextProperties());
    text->CreateFromRichEditControl(HandleFromEditor(m_editor), m_fontZoom);
    return text;
}

void CRichEditWrapper::SetFocus()
{
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void CRichEditWrapper::ActivateTextEditing()
{
    if (!m_editor)
        return;
    m_editor->show();
    SetFocus();
}

// A table cell's text: the finished cell lays it out at zoom 1 at the
// cell's width, so the editor's text takes that width at the fonts' zoom
// (1 for a cell's text, laid out as the cell lays it out) and wraps where
// the cell will, and the editor no longer widens as the text grows.
void CRichEditWrapper::ForceManualWidth(float width)
{
    if (!m_editor || !m_view || !(width >= 1.0f) || !(m_zoom > 0.0f))
        return;
    // The cell lays its text out in whole units.
    const qreal cellWidth = std::lround(width / m_zoom);
    const int wrap = static_cast<int>(m_fontZoom * cellWidth);
    m_cellPixels = static_cast<int>(width);
    m_cellWrap = wrap;
    FitCellFrame();
    m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_editor->setLineWrapColumnOrWidth(wrap);
    if (m_tracker) {
        m_tracker->keepWidth();
        m_tracker->texChanged();
    }
}

// The text area holds the whole wrapped width as it shows: the cell may
// show its text larger than the page's zoom.
void CRichEditWrapper::FitCellFrame()
{
    if (m_cellWrap <= 0)
        return;
    CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(m_editor);
    const qreal shown = control ? control->shownScale() : 1.0;
    const int across = m_tracker ? m_tracker->getFrameBorderWidth() : 15;
    QRect frame = m_editor->frameGeometry();
    frame.setWidth(std::max(m_cellPixels, static_cast<int>(std::ceil(shown * m_cellWrap))) + 2 * across);
    if (frame != m_editor->frameGeometry())
        MoveRichEditCtrl(frame, true);
}

void CRichEditWrapper::ShowTextAt(PointF origin, float scale)
{
    if (!m_editor || !m_view)
        return;
    // The cell's box grows and shrinks its text as lines come and go.
    CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(m_editor);
    if (m_inCell && control && scale > 0 && std::isfinite(scale) && scale * m_zoom != control->shownScale()) {
        control->setShownScale(scale * m_zoom);
        FitCellFrame();
        if (m_tracker)
            m_tracker->texChanged();
    }
    const QPoint corner = DevicePixel(origin.X, origin.Y) - m_editor->viewport()->geometry().topLeft();
    if (corner != m_editor->frameGeometry().topLeft())
        MoveRichEditCtrl(QRect(corner, m_editor->frameGeometry().size()), true);
}

// A table cell's text is laid out in the editor as the cell lays it out: at
// its own size, the size the cell lays it out at. Laid out at the page's
// zoom, its fonts would take the nearest whole pixel size there, wider or
// narrower than the cell's drawn at that zoom, and its lines would break
// and stand elsewhere than the finished cell's. The editor shows it at the
// size the cell draws it.
void CRichEditWrapper::SetInATable(bool inTable)
{
    CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(m_editor);
    if (!inTable || m_inCell || !control || !m_object)
        return;
    m_inCell = true;
    const QScopedValueRollback<bool> loading(m_loadingText, true);
    control->clear();
    LoadText(m_object, 1.0f);
    control->setShownScale(m_boxScale * m_zoom);
}

void CRichEditWrapper::SetInABrowser(bool inBrowser)
{
    m_inABrowser = inBrowser;
}

// --- What this editor does not do ----------------------------------------------------------------

void CRichEditWrapper::SetShortAnswerNumberFilter(bool) {}
void CRichEditWrapper::MakeNonEmpty() {}
void CRichEditWrapper::HighlightFontToolbar() {}
void CRichEditWrapper::SetSpellChecking(bool) {}
void CRichEditWrapper::SetTextLimit(long) {}
void CRichEditWrapper::SetMathTableNumberFilter(bool) {}
void CRichEditWrapper::AppendChar(unsigned) {}
void CRichEditWrapper::DropTextEditRect() {}

int CRichEditWrapper::SetCursor()
{
    return 0;
}

bool CRichEditWrapper::ValidNumericResponse()
{
    return false;
}

CAtlString CRichEditWrapper::GetPlainText()
{
    return CAtlString();
}

CRect CRichEditWrapper::GetTextEditRect()
{
    return CRect(0, 0, 0, 0);
}

int CRichEditWrapper::TrackBegin(PointF, int, bool)
{
    return 0;
}

int CRichEditWrapper::TrackMove(PointF, int, bool)
{
    return 0;
}

int CRichEditWrapper::TrackEnd(PointF, int, bool)
{
    return 0;
}

// --- Keys in a browser's address -------------------------------------------------------------------

bool CRichEditWrapper::eventFilter(QObject* watched, QEvent* event)
{
    if (m_inABrowser && watched == m_editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            // The holders of the edit may let go of this service while it
            // signals: it stays alive until the signal is through.
            AddRef();
            emit FinishedEditingText();
            forgetView();
            Release();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
