// The view of a dialog element: a window view that is also the popup window
// in which its first child is shown; "close" closes it and tells the
// controller that customisation has stopped.
#pragma once

#include "OvlPopupWindow.h"
#include "OvlWindowView.h"

class OvlDialogModel;

class OvlDialogView : public OvlWindowView, public OvlPopupWindow
{
public:
    OvlDialogView();
    ~OvlDialogView() override;

    using OvlWindowView::Initialize;

    void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event) override;
    // The controller's text for the title, when there is a controller.
    CAtlString GetTranslatedTitle(const CAtlString& title) override;

    // Without a controller nothing is built; the window is placed, not shown.
    virtual void Initialize(const boost::shared_ptr<OvlDialogModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    boost::shared_ptr<OvlDialogModel> GetDialogModel() const;

private:
    boost::shared_ptr<OvlDialogModel> m_dialogModel;
};
