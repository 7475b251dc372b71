// The button of a pen or highlighter tool: a short sample stroke in the
// tool's colour under the pen icon, whose transparent parts show it.
#pragma once

#include "AnnotToolButton.h"

#include <QIcon>
#include <QSize>

#include <vector>

class QPaintEvent;

class CPenButton : public CAnnotToolButton
{
    Q_OBJECT

public:
    CPenButton(CDrawToolModel* drawModel, CBaseController* baseController);

    // Paints the sample stroke; rect is the contents rectangle.
    virtual void DrawMiddleLayer(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct SamplePoint {
        float x;
        float y;
    };
    std::vector<SamplePoint> m_samplePoints;
    // The push button paints no picture; the pen icon is drawn over the
    // stroke by the button itself.
    QIcon m_penIcon;
    QSize m_penIconSize;
    bool m_hasPenIcon;
};
