// The style the in-place text editor's tracker puts on its edit control: a
// 15-pixel hatched frame with round resize handles around that one widget,
// no frame around others, no focus rectangle; Fusion for everything else.
#pragma once

#include <QProxyStyle>

class CustomStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // The width of the tracker frame, and of its handles.
    static const int FRAME_WIDTH = 15;

    explicit CustomStyle(QWidget* styled);
    CustomStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

protected:
    bool event(QEvent* event) override;

private:
    void drawTrackerFrame(const QRect& area, QPainter* painter) const;

    QWidget* m_styled;
};
