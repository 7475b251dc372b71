// The main toolbar's fill button: a paint bucket whose colour menu sets the
// fill tool's colour.
#include "AnnProp.h"
#include "AppTestEnvironment.h"
#include "BrushProperties.h"
#include "ColorPickerTestSupport.h"
#include "DrawingTool.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVColorMenu.h"
#include "OVCommandArgs.h"
#include "OVFillToolButton.h"
#include "OVMenuColorPicker.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QAction>

#include <memory>

TEST(MainWindowFillButtonTest, TheToolbarShowsTheFillButtonWhoseMenuSetsTheFillToolsColour)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    OVFillToolButton* button = window->fillToolButton();
    ASSERT_NE(nullptr, button);
    QAction* fill = button->defaultAction();
    ASSERT_NE(nullptr, fill);
    EXPECT_EQ(QStringLiteral("Fill"), fill->text());
    EXPECT_EQ(button, window->mainToolBar()->widgetForAction(fill, true));
    EXPECT_EQ(button->colorMenu(), button->menu());
    EXPECT_TRUE(button->colorPicker()->singleColorPicker());
    EXPECT_EQ(QToolButton::DelayedPopup, button->popupMode());

    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    colorpicker::clickCell(button->colorPicker()->outlineGrid(), 5);
    const QColor picked = colorpicker::selectedColor(button->colorPicker()->outlineGrid());
    ASSERT_TRUE(picked.isValid());
    EXPECT_EQ(picked, button->color());

    CColorProp colour(PROPID_FILLCOLOR);
    ASSERT_EQ(S_OK, view->GetFillItemProperties(&colour));
    EXPECT_EQ(ULONG(picked.red()) | (ULONG(picked.green()) << 8) | (ULONG(picked.blue()) << 16), colour.m_value);
    CBrushProperties brush(TOOLPROP_BRUSH);
    ASSERT_EQ(S_OK, view->GetFillItemProperties(&brush));
    EXPECT_EQ(SDBrushTypeSolidColor, brush.m_value.m_eBrushType);
    EXPECT_EQ(Color(255, BYTE(picked.red()), BYTE(picked.green()), BYTE(picked.blue())).GetValue(),
              brush.m_value.m_SolidBrush.m_Color.GetValue());
    EXPECT_TRUE(fill->isChecked()) << "the fill tool pours the colour chosen";
}
