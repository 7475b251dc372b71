// The foreground layer is its page's call-back for response panels: it
// registers itself when it hooks a panel up, passes the panel's commands and
// variable changes to the page, and withdraws before it goes.
#include <gtest/gtest.h>

#include "ForegroundLayerTestSupport.h"
#include "annotationflashpanel.h"

namespace {

class ForegroundPanelTest : public ForegroundFixture
{
protected:
    CComPtr<CoAnnotationFlashPanel> PlacePanel()
    {
        CComPtr<CoAnnotationFlashPanel> panel;
        panel.Attach(new CoAnnotationFlashPanel(nullptr));
        const ANNOTATION_ID id = model->AddToMasterList(static_cast<IAnnotation4Base*>(panel.p), true);
        model->AddToForeground(id, 0xFFFFFFFFu);
        return panel;
    }
    static ANNOTATION_ID PanelId(CoAnnotationFlashPanel* panel)
    {
        CLongProp id(PROPID_ANNOTATIONID);
        panel->GetProperty(&id);
        return static_cast<ANNOTATION_ID>(id.m_value);
    }
};

TEST_F(ForegroundPanelTest, AHookedPanelsCommandsAndVariablesReachThePage)
{
    CComPtr<CoAnnotationFlashPanel> panel = PlacePanel();
    layer->HookupAnnotation(panel);
    EXPECT_EQ(static_cast<IFlashPanelCallback*>(layer.get()), panel->GetCallback());

    const int movie = panel->GetEnhancedFlashID();
    panel->OnFlashMessageHandler(movie, CAtlString(L"<votecommand command='nextquestion'/>"));
    panel->OnFlashMessageHandler(movie, CAtlString(L"<variables><variable name='Q' value='2'/></variables>"));
    const std::string id = std::to_string(PanelId(panel));
    EXPECT_EQ(std::vector<std::string>({"panel command " + id + " nextquestion", "panel variable " + id + " Q  2"}),
              host.calls);
}

TEST_F(ForegroundPanelTest, APanelKeepsNoCallbackOfALayerThatLetItGo)
{
    CComPtr<CoAnnotationFlashPanel> panel = PlacePanel();
    layer->HookupAnnotation(panel);
    layer->UnhookAnnotationSinks(PanelId(panel));
    EXPECT_EQ(nullptr, panel->GetCallback());

    // Unhooking the whole page clears it too, for panels hooked or not.
    layer->HookupAnnotation(panel);
    layer->UnhookAllAnnotationSinks();
    EXPECT_EQ(nullptr, panel->GetCallback());
}

} // namespace
