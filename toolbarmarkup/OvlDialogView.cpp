/*
 * Builds the view tree first and then creates the popup window around its first child, so a dialog
 * without children gets no window. Closing runs through a trigger: OnInternalTrigger recognises
 * the command, informs the controller and then closes the window.
 */
#include "OvlDialogView.h"

#include "IOvlNativeWindow.h"
#include "OvlCommonStrings.h"
#include "OvlController.h"
#include "OvlDialogModel.h"
#include "OvlEvent.h"
#include "OvlTrigger.h"

OvlDialogView::OvlDialogView() = default;

OvlDialogView::~OvlDialogView() = default;

void OvlDialogView::Initialize(const boost::shared_ptr<OvlDialogModel>& model,
                               const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_dialogModel = model;
    if (controller) {
        // With no parent given, the native window takes that place.
        if (!parent)
            parent = NativeWindowPtr().get();
        OvlPanelView::Initialize(boost::shared_ptr<OvlPanelModel>(model), controller, parent);
    }
    // Read only after the base's Initialize, which has to come first for the children to exist.
    const boost::shared_ptr<OvlWidgetViewList> children = WidgetViews();
    if (children->empty() || !children->front())
        return;
    // The first child is what the window shows; this view stays its parent.
    NativeWindowPtr()->Initialize(children->front());
    CreateOvlWindowFromModel(model, OvlWindowView::GetWidth(), OvlWindowView::GetHeight());
}

boost::shared_ptr<OvlDialogModel> OvlDialogView::GetDialogModel() const
{
    return m_dialogModel;
}

void OvlDialogView::OnInternalTrigger(OvlWidgetView*, const boost::shared_ptr<OvlTrigger>& trigger,
                                      const boost::shared_ptr<OvlEvent>&)
{
    // The match is exact, and other commands end here without reaching the controller.
    if (!trigger || trigger->GetCommand().Compare(OvlCommand::csDialogClose) != 0)
        return;
    if (const boost::shared_ptr<OvlController> controller = GetController()) {
        boost::shared_ptr<OvlTrigger> stop(new OvlTrigger);
        stop->SetCommand(OvlCommand::csStopCustomization);
        // Sent before the window closes and with an empty event, which the controller must be able
        // to take.
        controller->OnTrigger(this, stop, boost::shared_ptr<OvlEvent>());
    }
    OvlCloseWindow();
}

CAtlString OvlDialogView::GetTranslatedTitle(const CAtlString& title)
{
    // Without a controller the title is used as written.
    if (const boost::shared_ptr<OvlController> controller = GetController())
        return controller->GetStringForAlias(title);
    return title;
}
