// The view of the toolbar customisation dialog: shows the palette's buttons
// with their labels and without click behaviour, sizes the content and
// shows the window.
#pragma once

#include "OvlDialogView.h"

class OvlToolbarCustomizationDialogModel;

class OvlToolbarCustomizationDialogView : public OvlDialogView
{
public:
    OvlToolbarCustomizationDialogView();
    ~OvlToolbarCustomizationDialogView() override;

    using OvlDialogView::Initialize;

    // Without a palette view the window stays hidden and unsized.
    virtual void Initialize(const boost::shared_ptr<OvlToolbarCustomizationDialogModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);

private:
    boost::shared_ptr<OvlToolbarCustomizationDialogModel> m_customizationModel;
};
