// The 3D model object's drawing: through the GPU render context, from its
// snapshot, and its rotation handles and ring.
#include "Annotation3D.h"

#include <cmath>

#include "FloatBox.h"
#include "IGPURenderContext.h"
#include "IGraphics3DUtil.h"
#include "ITempFileManager.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

// Both can return null when nothing has been attached, so each use below checks the result.
IGraphics3DUtil* Graphics3DUtilOfAnnotation3D();
IObject3DPool* Object3DPoolOfAnnotation3D();

namespace {

// Gives the shared render context only when it exists, is ready and is not blocked. Null tells the
// caller to leave the object's state alone and try again on a later draw.
IGPURenderContext* UsableContext()
{
    IGPURenderContext* context = SDGraphicsContext::GetSharedGPURenderContext();
    if (context == nullptr || !context->IsReady() || context->IsBlocked())
        return nullptr;
    return context;
}

} // namespace

// Returns S_OK only when the loaded model was rendered with its box up to date; E_FAIL leaves the
// remaining work for a later draw. The order matters: load, zoom, view, turn, view transform,
// measuring, box, position, render, labels. Each step uses what the ones before it have set.
HRESULT CoAnnotation3D::DrawAnnotation3D(const SDGraphicsContextPtr& gc, RectF, float zoom)
{
    if (!m_object3D)
        return E_FAIL;
    // A deferred object is not asked whether it is valid, since it is about to be replaced. The
    // full model is checked below before it takes over.
    if (!m_bLoadPending && m_object3D->IsInvalid())
        return E_FAIL;
    IGPURenderContext* context = UsableContext();
    if (context == nullptr)
        return E_FAIL;
    // The cover goes to the overlay and the method carries on, so the model is still loaded and
    // rendered beneath it.
    if (CanDisguise() && IsDisguised()) {
        if (SDGraphicsContextPtr overlay = context->GetOverlayContext(0))
            DrawDisguise(overlay, m_boundingRect, false);
    }
    // An object that is not loaded yet is still passed to the renderer, but nothing is measured.
    // The first-draw and dirty flags stay set for the draw that finds it loaded.
    if (!m_object3D->IsLoaded()) {
        context->Render(m_object3D.get());
        return E_FAIL;
    }
    // Written as a negated test so that NaN is caught along with zero and negative values. The
    // context's own zoom is then used, under the same condition.
    if (!(zoom > 0)) {
        zoom = context->GetZoom();
        if (!(zoom > 0))
            return E_FAIL;
    }
    bool reloaded = false;
    float matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (m_bLoadPending) {
        IObject3DPool* pool = Object3DPoolOfAnnotation3D();
        if (pool == nullptr || m_pTempFileManager == nullptr)
            return E_FAIL;
        // The turn sits in the deferred object, so it is copied out before that object is
        // replaced.
        m_object3D->GetRotationMatrix(matrix);
        const COrvelFilePath path = m_pTempFileManager->CreateAbsoluteFilePathFromToken(m_strModelToken);
        // The deferred object stays until the full one proves usable, so a
        // refused model keeps what was read from the file.
        boost::shared_ptr<IObject3D> loaded(pool->CreateObject3D(path, false, true));
        if (!loaded || loaded->IsInvalid())
            return E_FAIL;
        m_bLoadPending = false;
        m_object3D = loaded;
        // The box read from the file is set aside here, because a dirty object is measured further
        // down and its box is then overwritten.
        m_bRestoreRect = true;
        m_savedRect = m_boundingRect;
        // Setting the state to its own value looks idle, but m_object3D has just changed and the
        // setter now runs with the new object in place.
        SetDisguised(IsDisguised());
        reloaded = true;
    }
    if (zoom != m_lastZoom || std::isnan(zoom) || std::isnan(m_lastZoom)) {
        m_object3D->SetZoom(m_lastZoom, zoom);
        m_lastZoom = zoom;
    }
    if (m_bFirstDraw) {
        m_object3D->InitializeView();
        m_object3D->ResetView();
        m_bFirstDraw = false;
    }
    // The saved turn goes in after the first-draw setup, so that resetting the view cannot replace
    // it.
    if (reloaded)
        m_object3D->SetRotationMatrix(matrix);
    if (gc) {
        boost::shared_ptr<SDMatrix> transform(new SDMatrix());
        gc->GetTransform(transform);
        // The engine keeps the pointer; the object keeps the matrix alive.
        m_viewTransform = transform;
        m_object3D->SetViewTransform(transform.get());
    }
    // The flag is cleared last because CacheAndSaveCached3DImage does nothing when it is already
    // false.
    if (m_bDirty) {
        UpdateRectFrom3DObjectBounds();
        CacheAndSaveCached3DImage();
        m_bDirty = false;
    }
    if (m_bRestoreRect) {
        m_bRestoreRect = false;
        // Calls the base version, which changes the box without running this class's override.
        // m_referenceRect keeps the measured size, so if the model measured 200 wide and the
        // file's box is 100, the next step halves the scale to fit.
        CAnnotationBase::put_RawPosition(m_savedRect.X, m_savedRect.Y, m_savedRect.X + m_savedRect.Width,
                                         m_savedRect.Y + m_savedRect.Height, true);
    }
    Update3DObjectPositionAndScale();
    context->Render(m_object3D.get());
    // Label positions are stored relative to the box, so the text is read only now that the box is
    // final.
    if (!m_strLabelText.IsEmpty())
        LoadLabelFromProxyXML();
    m_pendingMoveX = 0;
    m_pendingMoveY = 0;
    return S_OK;
}

// Takes the box from the model: the engine gives the projected bounds in view coordinates, and the
// inverse view transform brings them back to the page. Update3DObjectPositionAndScale goes the
// other way.
void CoAnnotation3D::UpdateRectFrom3DObjectBounds()
{
    IGPURenderContext* context = UsableContext();
    if (context == nullptr || !m_object3D)
        return;
    SDMatrix* view = m_object3D->GetViewTransform();
    if (view == nullptr)
        return;
    CRect bounds(0, 0, 0, 0);
    PointF anchor(0, 0);
    m_object3D->GetProjectedBounds(context, bounds, anchor, true);
    m_object3D->GetScale(m_scaleX, m_scaleY);
    const float width = float(bounds.right - bounds.left), height = float(bounds.bottom - bounds.top);
    // With bounds from 100 to 300 and the anchor at 150, the share is (150 - 100) / 200 = 0.25.
    // Bounds without width or height give 0 instead of a division by zero.
    m_anchorFractionX = width != 0 ? (anchor.X - bounds.left) / width : 0;
    m_anchorFractionY = height != 0 ? (anchor.Y - bounds.top) / height : 0;
    bool invertible = false;
    const QTransform inverse = view->GetRawMatrix().inverted(&invertible);
    // A view that cannot be inverted gives no page coordinates, so the box and the reference stay
    // as they were.
    if (!invertible)
        return;
    const QPointF a = inverse.map(QPointF(bounds.left, bounds.top));
    const QPointF b = inverse.map(QPointF(bounds.right, bounds.bottom));
    CAnnotationBase::put_RawPosition(float(a.x()), float(a.y()), float(b.x()), float(b.y()), true);
    // Copied after the base has stored the new box, so that the ratio of box to reference starts
    // at 1.
    m_referenceRect = m_boundingRect;
}

// Sends the page box to the engine. It does not measure the model, so it can follow each change of
// the box at little cost, and it relies on the shares and scale left by the last measuring.
void CoAnnotation3D::Update3DObjectPositionAndScale()
{
    if (!m_object3D)
        return;
    SDMatrix* view = m_object3D->GetViewTransform();
    if (view == nullptr)
        return;
    const RectF& r = m_boundingRect;
    const QPointF p1 = view->GetRawMatrix().map(QPointF(r.X, r.Y));
    const QPointF p2 = view->GetRawMatrix().map(QPointF(r.X + r.Width, r.Y + r.Height));
    // A reference 200 wide, a box now 300 wide and a measured scale of 2 give 300 / 200 * 2 = 3.
    // An empty reference leaves the measured scale unchanged.
    const float scaleX = m_referenceRect.Width != 0 ? r.Width / m_referenceRect.Width * m_scaleX : m_scaleX;
    const float scaleY = m_referenceRect.Height != 0 ? r.Height / m_referenceRect.Height * m_scaleY : m_scaleY;
    // The anchor is passed in view coordinates, the box in page coordinates. With corners mapped
    // to 100 and 500 and a share of 0.25, the anchor lands at 200.
    m_object3D->SetPositionAndScale(float(p1.x() + (p2.x() - p1.x()) * m_anchorFractionX),
                                    float(p1.y() + (p2.y() - p1.y()) * m_anchorFractionY), r.X, r.Y, r.Width,
                                    r.Height, scaleX, scaleY);
}

HRESULT CoAnnotation3D::CacheAndSaveCached3DImage()
{
    if (!m_bDirty)
        return S_OK;
    IGPURenderContext* context = SDGraphicsContext::GetSharedGPURenderContext();
    if (context == nullptr || !m_object3D)
        return E_FAIL;
    // The old image is dropped before rendering, so after a failure DrawAnnotation turns to the
    // stored picture instead of showing an outdated one.
    m_snapshot.reset();
    if (!context->RenderToImage(m_object3D.get(), m_snapshot))
        return E_FAIL;
    m_bSnapshotToStore = true;
    return S_OK;
}

// Draws the image at the box's own size, centred on the midpoint between corners 0 and 3 of the
// transformed box. A midpoint of (300, 200) and a box of 100 by 50 give a top left corner of (250,
// 175). The context's transform is put back even when drawing fails.
HRESULT CoAnnotation3D::DrawCacheImage(const SDGraphicsContextPtr& gc, const boost::shared_ptr<SDImage>& image)
{
    if (!gc || !image)
        return E_UNEXPECTED;
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, nullptr);
    RectF rect(0, 0, 100, 0);
    get_RawPosition(&rect);
    const CFloatBox box = Transform2dRectangle(rect);
    const PointF mid((box.x0 + box.x3) / 2, (box.y0 + box.y3) / 2);
    const HRESULT hr =
        gc->DrawImage(image, RectF(mid.X - rect.Width / 2, mid.Y - rect.Height / 2, rect.Width, rect.Height));
    gc->SetTransform(saved);
    return SUCCEEDED(hr) ? S_OK : E_UNEXPECTED;
}

// With a file manager the image comes from the stored token alone, and m_snapshot is not used even
// if the lookup finds nothing.
HRESULT CoAnnotation3D::DrawCacheImageByFileToken(const SDGraphicsContextPtr& gc, bool thumbnail)
{
    boost::shared_ptr<SDImage> image = m_snapshot;
    if (m_pTempFileManager != nullptr)
        image = thumbnail ? m_pTempFileManager->GetThumbnail(m_strSnapshotToken)
                          : m_pTempFileManager->GetImage(m_strSnapshotToken);
    return DrawCacheImage(gc, image);
}

// A covered model draws its cover and still returns E_UNEXPECTED, so a failure here does not mean
// that nothing was painted. The flag also selects the thumbnail when the stored picture is used.
HRESULT CoAnnotation3D::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF, bool flag, float)
{
    if (CanDisguise() && IsDisguised()) {
        DrawDisguise(gc, m_boundingRect, flag);
        return E_UNEXPECTED;
    }
    // Without an engine the snapshot stands for the model.
    if (m_object3D && !m_object3D->IsLoaded())
        return E_UNEXPECTED;
    HRESULT hr = E_UNEXPECTED;
    if (m_snapshot)
        hr = DrawCacheImage(gc, m_snapshot);
    if (hr != S_OK && !m_strSnapshotToken.IsEmpty())
        hr = DrawCacheImageByFileToken(gc, flag);
    return hr;
}

// Draws the frame first and then, if allowed, the rotation handles and the ring. Cases where
// handles are not wanted return S_OK; only a failure of the base drawing is reported as an error.
HRESULT CoAnnotation3D::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                     unsigned long long mask, bool flag, Color color)
{
    IGraphics3DUtil* util = Graphics3DUtilOfAnnotation3D();
    if (IsInSceneExplorationMode() || util == nullptr || IsRotating() || IsAttachedToManipulative() || !gc)
        return S_OK;
    if (CanDisguise())
        DrawDisguiseIcon(gc, zoom);
    if (FAILED(CAnnotationBase::DrawAnnotationSelectionStuff(gc, zoom, mask, flag, color)))
        return E_FAIL;
    IGPURenderContext* context = SDGraphicsContext::GetSharedGPURenderContext();
    if (context == nullptr || context->IsHandleDrawingSuppressed() || (m_lockFlags & 0x8) || IsDisguised())
        return S_OK;
    RectF handles[3];
    PointF c;
    float r = 0;
    if (!MakeRotationHandles(handles, c, r, zoom))
        return S_OK;
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    gc->GetTransform(saved);
    ApplySelectionDrawingMatrix(gc);
    const Color colours[3] = {Color(0xFFFF0000), Color(0xFF0000FF), Color(0xFF00C400)};
    SDSolidBrush white(Color(0xFFFFFFFF));
    // Runs from the last handle to the first, so that handle 0 ends up on top where they overlap.
    for (int axis = 2; axis >= 0; --axis) {
        const RectF& h = handles[axis];
        boost::shared_ptr<SDImage> image = util->GetHandleImage(axis);
        if (image && !m_bSmallHandles) {
            gc->DrawImage(image, h);
            continue;
        }
        // Without an image, or with small handles, the handle is a white disc with a coloured one
        // set in by 2 on each side: a handle 20 wide gets a coloured disc 16 wide.
        SDSolidBrush coloured(colours[axis]);
        gc->FillEllipse(&white, h);
        gc->FillEllipse(&coloured, RectF(h.X + 2, h.Y + 2, h.Width - 4, h.Height - 4));
    }
    if (m_bRingShown) {
        // The ring is a half-transparent disc with an outline and two arcs that suggest a ball.
        // Every curve is drawn thick in white first and thin in colour afterwards, which leaves a
        // white edge. Pen widths are divided by the zoom, so at zoom 2 they are 2 and 0.5. With a
        // radius of 40 the upright arc belongs to an ellipse 20 wide and 80 high.
        SDSolidBrush grey(Color(0x80808080));
        gc->FillEllipse(&grey, RectF(c.X - r, c.Y - r, 2 * r, 2 * r));
        SDPen thick(Color(0xFFFFFFFF), 4 / zoom);
        gc->DrawEllipse(&thick, RectF(c.X - r, c.Y - r, 2 * r, 2 * r));
        gc->DrawArc(&thick, c.X - r / 4, c.Y - r, r / 2, 2 * r, 80, 200);
        gc->DrawArc(&thick, c.X - r, c.Y - r / 4, 2 * r, r / 2, -10, 200);
        SDPen green(Color(0xFF008000), 1 / zoom), red(Color(0xFFFF0000), 1 / zoom), blue(Color(0xFF0000FF), 1 / zoom);
        gc->DrawEllipse(&green, RectF(c.X - r, c.Y - r, 2 * r, 2 * r));
        gc->DrawArc(&red, c.X - r / 4, c.Y - r, r / 2, 2 * r, 80, 200);
        gc->DrawArc(&blue, c.X - r, c.Y - r / 4, 2 * r, r / 2, -10, 200);
    }
    gc->SetTransform(saved);
    return S_OK;
}
