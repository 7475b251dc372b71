#include "OvlToolbarCustomizationDialogView.h"

#include "OvlButtonView.h"
#include "OvlFlowPanelView.h"
#include "OvlToolPalettePanelModel.h"
#include "OvlToolbarCustomizationDialogModel.h"

OvlToolbarCustomizationDialogView::OvlToolbarCustomizationDialogView() = default;

OvlToolbarCustomizationDialogView::~OvlToolbarCustomizationDialogView() = default;

void OvlToolbarCustomizationDialogView::Initialize(const boost::shared_ptr<OvlToolbarCustomizationDialogModel>& model,
                                                   const boost::shared_ptr<OvlController>& controller,
                                                   OvlWidgetView* parent)
{
    OvlDialogView::Initialize(boost::shared_ptr<OvlDialogModel>(model), controller, parent);
    m_customizationModel = model;
    EnableScrollbars(true);
    if (!model || !model->GetToolPaletteModel())
        return;
    const auto palette =
        boost::dynamic_pointer_cast<OvlFlowPanelView>(GetSubViewWithId(model->GetToolPaletteModel()->GetId()));
    if (!palette)
        return;
    for (const boost::shared_ptr<OvlWidgetView>& child : OvlWidgetViewList(*palette->WidgetViews())) {
        const auto row = boost::dynamic_pointer_cast<OvlFlowPanelView>(child);
        if (!row)
            return;
        for (const boost::shared_ptr<OvlWidgetView>& item : OvlWidgetViewList(*row->WidgetViews())) {
            if (const auto button = boost::dynamic_pointer_cast<OvlButtonView>(item)) {
                button->SetViewMode(OVL_BUTTON_VIEW_MODE_LABEL);
                button->EnableClick(false);
            }
        }
        row->RepackLayout();
    }
    palette->SetWidth(0.0f);
    palette->RepackLayout();

    const CAtlString id = model->GetId();
    const auto content = boost::dynamic_pointer_cast<OvlFlowPanelView>(
        GetSubViewWithId(id + OvlToolbarCustomizationDialogModel::csContentPanelId));
    float rowWidth = 0.0f;
    if (content) {
        content->RepackLayout();
        const float margin = content->GetFlowPanelModel() ? content->GetFlowPanelModel()->GetMargin() : 0.0f;
        rowWidth = content->GetWidth() - 2.0f * margin;
    }
    if (const boost::shared_ptr<OvlWidgetView> customRow =
            GetSubViewWithId(id + OvlToolbarCustomizationDialogModel::csCustomRowId)) {
        customRow->SetWidth(rowWidth);
        if (const auto panel = boost::dynamic_pointer_cast<OvlPanelView>(customRow))
            panel->RepackLayout();
    }
    if (content)
        content->RepackLayout();
    OvlWindowView::SetSize(0.0f, 0.0f);
    if (content)
        content->RepackLayout();
    OvlShowWindow(OvlWindowView::GetWidth(), OvlWindowView::GetHeight());
}
