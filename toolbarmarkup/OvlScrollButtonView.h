// A scroll button of a scrolling toolbar: draws only an arrow pointing the
// way it scrolls, dark while it can be used and light otherwise. Its arrow
// drawing also serves the overflow button styles.
#pragma once

#include "OvlButtonView.h"
#include "OvlFlowPanelModel.h"

class OvlScrollButtonModel;
class SDBrush;

class OvlScrollButtonView : public OvlButtonView
{
public:
    static constexpr int ARROW_POINTS_COUNT = 3;

    OvlScrollButtonView();
    ~OvlScrollButtonView() override;

    using OvlButtonView::Initialize;

    // No background and no test against the area.
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;

    virtual void Initialize(const boost::shared_ptr<OvlScrollButtonModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlScrollButtonModel> GetScrollButtonModel() const;
    virtual DirectionType GetDirection() const;

    static void RenderScrollArrow(OvlButtonView* view, DirectionType direction, const boost::shared_ptr<SDBrush>& brush,
                                  const boost::shared_ptr<SDBrush>& inactiveBrush,
                                  const boost::shared_ptr<SDGraphicsContext>& context);
    static void RenderScrollArrow(OvlButtonView* view, DirectionType direction,
                                  const boost::shared_ptr<SDGraphicsContext>& context);

private:
    boost::shared_ptr<OvlScrollButtonModel> m_scrollModel;
    boost::shared_ptr<SDBrush> m_arrowBrush;
    boost::shared_ptr<SDBrush> m_inactiveArrowBrush;
};
