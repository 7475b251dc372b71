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
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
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

namespace {

// The strip of the fill colour under the paint bucket, for a 24 by 24 icon.
QColor stripColour(const QAction* fill)
{
    return fill->icon().pixmap(QSize(24, 24)).toImage().pixelColor(10, 21);
}

ULONG packed(const QColor& colour)
{
    return ULONG(colour.red()) | (ULONG(colour.green()) << 8) | (ULONG(colour.blue()) << 16);
}

} // namespace

TEST(MainWindowFillButtonTest, TheButtonStartsWithTheFillToolsColourAndShowsWithTheWindow)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    OVFillToolButton* button = window->fillToolButton();
    ASSERT_NE(nullptr, button);
    CColorProp tool(PROPID_FILLCOLOR);
    ASSERT_EQ(S_OK, view->GetFillItemProperties(&tool));
    QColor start(int(tool.m_value & 0xFF), int((tool.m_value >> 8) & 0xFF), int((tool.m_value >> 16) & 0xFF));
    EXPECT_EQ(start, button->color()) << "the tool's own colour, not the button's empty one";
    // The tool's grey reads the same with red and blue swapped: a colour
    // whose red and blue differ shows the button takes each from its place.
    CColorProp orange(PROPID_FILLCOLOR);
    orange.m_value = 0x000A64F0; // red F0, green 64, blue 0A
    view->SetFillItemProperties(orange);
    window->showFillToolColourOnButton();
    start = QColor(0xF0, 0x64, 0x0A);
    EXPECT_EQ(start, button->color());

    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->size().isEmpty());
    // Shown at the toolbar's icon size, the strip in the tool's colour.
    button->repaint();
    const QPixmap shown = button->defaultAction()->icon().pixmap(button->iconSize());
    EXPECT_EQ(button->iconSize(), shown.size());
    EXPECT_EQ(start, shown.toImage().pixelColor(10, shown.height() - 3));
}

TEST(MainWindowFillButtonTest, TheButtonAndItsColourMenuSurviveAResetAndAReloadOfTheToolbar)
{
    AppTestEnvironment::resetForNewWindow();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    MainToolBar* toolbar = window->mainToolBar();
    const QPointer<OVFillToolButton> button(window->fillToolButton());
    ASSERT_FALSE(button.isNull());
    QAction* fill = button->defaultAction();
    const CAtlString saved(folder.filePath("Toolbar.ovl"));

    const struct {
        const char* what;
        std::function<bool()> rebuild;
        int cell;
    } steps[] = {
        {"reset to the default layout", [&] { toolbar->resetToDefaultModel(); return true; }, 5},
        {"reloaded from a saved layout", [&] { return toolbar->saveToFile(saved) && toolbar->initFromFile(saved); }, 9},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.rebuild());
        ASSERT_FALSE(button.isNull()) << "the window's own button is gone";
        EXPECT_EQ(button.data(), toolbar->widgetForAction(fill, true));
        EXPECT_EQ(fill, button->defaultAction());
        EXPECT_EQ(button->colorMenu(), button->menu());
        // The toolbar lays its new columns out once the event loop runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button.isNull() && button->isVisible(); }, 5000));
        ASSERT_FALSE(button.isNull());

        colorpicker::clickCell(button->colorPicker()->outlineGrid(), step.cell);
        const QColor picked = colorpicker::selectedColor(button->colorPicker()->outlineGrid());
        ASSERT_TRUE(picked.isValid());
        EXPECT_EQ(picked, button->color());
        EXPECT_EQ(picked, stripColour(fill));
        CColorProp colour(PROPID_FILLCOLOR);
        ASSERT_EQ(S_OK, view->GetFillItemProperties(&colour));
        EXPECT_EQ(packed(picked), colour.m_value) << "the menu still sets the fill tool's colour";
    }
}
