/*
 * Draws the small pictures that stand for line widths, dash styles, line caps and transparency
 * levels. The item functions start from a fully transparent pixmap of the asked size and paint
 * into it, through an anti-aliased SDGraphicsContext or, for transparency, a QPainter. The two
 * example functions draw into a context that the caller supplies. The transparency pictures sit in
 * one shared list: until setTransparencyPixmaps has filled it, the functions that render them draw
 * nothing or return a null pixmap.
 */
#include "GuiDrawing.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationGUIHelper.h"
#include "GuiSizes.h"
#include "IAnnotation4Base.h"
#include "MenuPaintingHelper.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"

#include <QPainter>

namespace GuiDrawing {

namespace {

// The list is built on the first call, so it does not depend on the order in which static objects
// start up.
QList<QPixmap>& transparencyPixmaps()
{
    static QList<QPixmap> pixmaps;
    return pixmaps;
}

QPixmap transparentPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    // A new QPixmap has undefined contents, so it must be cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

boost::shared_ptr<SDGraphicsContext> smoothContext(QPixmap* pixmap)
{
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(pixmap));
    context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    return context;
}

} // namespace

void renderLineExample(int index, const boost::shared_ptr<SDGraphicsContext>& context, const CRect& rect)
{
    if (!context)
        return;
    context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    if (!stroke)
        return;
    // The index is used unchecked and must lie within the table, 0 to 7.
    stroke->PutProperty(CLongProp(PROPID_LINETHICKNESS, GuiSizes::iLineThickness[index]));
    stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0));
    const float cx = static_cast<float>((rect.left + rect.right) / 2);
    const SDGraphicsContextPtr none;
    // The stroke is made as a pen drag would make it: button down near the top, button up near the
    // bottom. In a rectangle from y 0 to 60 it runs from 15 to 43.
    stroke->OnCreateButtonDown(none, cx, static_cast<float>(rect.top + 15), 0, 1.0f);
    stroke->OnCreateButtonUp(none, cx, static_cast<float>(rect.bottom - 17), 1.0f);
    stroke->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, 1.0f);
}

void renderTransparencyExample(int index, const boost::shared_ptr<SDGraphicsContext>& context, const CRect& rect)
{
    const QList<QPixmap>& pixmaps = transparencyPixmaps();
    if (!context || index < 0 || index >= pixmaps.size())
        return;
    boost::shared_ptr<SDImage> picture(new SDImage(pixmaps.at(index)));
    context->DrawImage(picture, RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                      static_cast<float>(rect.Width()), static_cast<float>(rect.Height())));
}

QPixmap renderTransparencyItem(const QSize& size, int index)
{
    const QList<QPixmap>& pixmaps = transparencyPixmaps();
    if (index < 0 || index >= pixmaps.size())
        return QPixmap();
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    painter.drawPixmap(5, 5, pixmaps.at(index));
    return pixmap;
}

void getTransparencyPixmaps(QList<QPixmap>& pixmaps)
{
    pixmaps = transparencyPixmaps();
}

void setTransparencyPixmaps(const QList<QPixmap>& pixmaps)
{
    QList<QPixmap>& kept = transparencyPixmaps();
    kept.clear();
    // copy() gives the list pixel data of its own, apart from the caller's pixmaps.
    for (const QPixmap& pixmap : pixmaps)
        kept.append(pixmap.copy());
}

QPixmap renderLineWidthItem(const QSize& size, int width)
{
    QPixmap pixmap = transparentPixmap(size);
    {
        // The block drops this function's hold on the context before the pixmap is returned.
        const boost::shared_ptr<SDGraphicsContext> context = smoothContext(&pixmap);
        CAnnotationGUIHelper::DrawLineWidthMenuItem(context, CRect(5, 0, size.width() - 5, size.height()), width,
                                                    false, false, true, false);
    }
    return pixmap;
}

QPixmap renderLineStyleItem(int x, int y, const QSize& size, eSDDashStyle style)
{
    QPixmap pixmap = transparentPixmap(size);
    {
        const boost::shared_ptr<SDGraphicsContext> context = smoothContext(&pixmap);
        // The size gives the right and bottom edges, not an extent from (x, y): x 10 with width
        // 100 leaves 90 pixels.
        CMenuPaintingHelper::DrawDashStyleItem(context, CRect(x, y, size.width(), size.height()), style);
    }
    return pixmap;
}

QPixmap renderLineStyleItem(const QSize& size, eSDDashStyle style)
{
    return renderLineStyleItem(0, 0, size, style);
}

QPixmap renderLineCap(const QSize& size, eSDLineCap cap, bool atStart)
{
    QPixmap pixmap = transparentPixmap(size);
    {
        const boost::shared_ptr<SDGraphicsContext> context = smoothContext(&pixmap);
        const eSDLineCap plain = static_cast<eSDLineCap>(16);
        // The cap goes to one end and the plain value to the other, chosen by atStart.
        CMenuPaintingHelper::DrawLineCap(false, context, CRect(0, 0, size.width(), size.height()),
                                         atStart ? cap : plain, atStart ? plain : cap, false, false, false, false);
    }
    return pixmap;
}

} // namespace GuiDrawing
