/*
 * Paints a pen button in layers: the empty push button, a sample stroke in the tool's own style,
 * and the pen icon on top. The constructor takes the icon away from the base button so that it is
 * not drawn below the stroke. The stroke comes from a clone of the tool's annotation, which is fed
 * a made-up mouse drag and then moved into place.
 */
#include "PenButton.h"

#include "AnnProp.h"
#include "AnnotationTypes.h"
#include "annotationhelper.h"
#include "SDGraphicsContext.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace
{

constexpr int kSamplePointCount = 10;
constexpr LONG kWideSampleWidth = 4;
constexpr LONG kSampleWidth = 2;

} // namespace

CPenButton::CPenButton(CDrawToolModel* drawModel, CBaseController* baseController)
    : CAnnotToolButton(drawModel, baseController), m_penIcon(icon()), m_penIconSize(iconSize()),
      m_hasPenIcon(drawModel != nullptr)
{
    // The members above must copy the icon before it is cleared here.
    setIcon(QIcon());
}

void CPenButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QRect contents = contentsRect();
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect) {
        DrawMiddleLayer(context, rect);
    });
    if (!m_hasPenIcon || m_penIcon.isNull())
        return;
    // With contents 30 wide and an icon 24 wide the offset is 3 + 1 = 4, or 5 while pressed. The
    // same offset serves both axes.
    const int offset = (contents.width() - m_penIconSize.width()) / 2 + (isDown() ? 2 : 1);
    QPainter painter(this);
    painter.drawPixmap(contents.left() + offset, contents.top() + offset,
                       m_penIcon.pixmap(m_penIconSize, QIcon::Normal, QIcon::Off));
}

void CPenButton::DrawMiddleLayer(const boost::shared_ptr<SDGraphicsContext>& context, QRect*)
{
    IAnnotation4Base* object = ToolAnnotation();
    if (!object)
        return;
    // The points are the same for every painting, so they are computed once: x runs from 10 to 19,
    // and y from about 24.2 up to 25 and slightly back.
    if (m_samplePoints.empty())
    {
        // A gentle arc near the bottom of the icon.
        for (int i = 0; i < kSamplePointCount; ++i)
            m_samplePoints.push_back({static_cast<float>(i + 10),
                                      static_cast<float>(10 * std::cos((i - 6.283185307179586) * 0.06283185307179587) + 15)});
    }
    if (context)
        context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    // Thickness and position are changed below, so the work is done on a clone and the tool's
    // annotation keeps its own values.
    CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(object, nullptr);
    if (!clone)
        return;
    const ANNOTATION_TYPE type = clone->GetAnnotationType();
    const bool wide = type == ANNOTATION_HILIGHTER || type == ANNOTATION_FANCYPEN;
    clone->PutProperty(CLongProp(PROPID_LINETHICKNESS, wide ? kWideSampleWidth : kSampleWidth));

    const SDGraphicsContextPtr none;
    tagRECT unused = {0, 0, 0, 0};
    const SamplePoint& first = m_samplePoints.front();
    // The drag needs its order of down, moves, up. The first and last points serve the two ends,
    // so the loop covers only points 1 to 8, and the empty context means nothing is drawn yet.
    clone->OnCreateButtonDown(none, first.x, first.y, 0, 1.0f);
    for (size_t i = 1; i + 1 < m_samplePoints.size(); ++i)
        clone->OnCreateMouseMove(none, m_samplePoints[i].x, m_samplePoints[i].y, 0, 1.0f, &unused);
    const SamplePoint& last = m_samplePoints.back();
    clone->OnCreateButtonUp(none, last.x, last.y, 1.0f);

    const float k = isDown() ? 1.0f : 0.0f;
    const float w = m_hasPenIcon ? static_cast<float>(m_penIconSize.width()) : -1.0f;
    const float h = m_hasPenIcon ? static_cast<float>(m_penIconSize.height()) : -1.0f;
    // An icon 24 wide and high puts the stroke between 5 and 23 on both axes, or 6 and 24 while
    // pressed.
    clone->put_RawPosition(5 + k, 5 + k, w - 1 + k, h - 1 + k, false);
    clone->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, 1.0f);
}
