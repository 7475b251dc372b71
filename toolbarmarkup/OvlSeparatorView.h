// The view of a separator: a dark and a light line side by side across the
// space a flow panel gives it, horizontal when it is wider than high.
#pragma once

#include "OvlWidgetView.h"

class OvlSeparatorModel;
class SDPen;

class OvlSeparatorView : public OvlWidgetView
{
public:
    OvlSeparatorView();
    ~OvlSeparatorView() override;

    using OvlWidgetView::Initialize;

    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;

    virtual void Initialize(const boost::shared_ptr<OvlSeparatorModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlSeparatorModel> GetSeparatorModel() const;

private:
    boost::shared_ptr<OvlSeparatorModel> m_separatorModel;
    boost::shared_ptr<SDPen> m_darkPen;
    boost::shared_ptr<SDPen> m_lightPen;
};
