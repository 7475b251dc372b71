// The properties form: every editor exists under its object name, in the
// panel and at the place that decide its order in the tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

#include "OVChoiceButtonsWidget.h"
#include "OVColorFillWidget.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVPropertyWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesForm.h"
#include "PropertiesTabView.h"

// Runs setupUi on a plain dialog and compares the resulting widgets with a table of object names,
// parent names and geometries. The second test then reads texts, ranges and button settings, and
// sorts the children of two panels by height. The two belong together: the y values in the table
// decide the order that the sort produces, so a box moved in the form can fail both. Each test
// builds its own dialog and form, so nothing is shared between them.
TEST(PropertiesFormTest, EveryWidgetIsMadeWithItsNameParentAndPlace)
{
    // The dialog owns the widgets through Qt's parent chain, while the form only holds pointers to
    // them. The pointers are therefore good only as long as this local dialog lives.
    QDialog dialog;
    Ui_PropertiesDialog form;
    form.setupUi(&dialog);
    EXPECT_EQ(dialog.objectName(), "PropertiesDialog");
    EXPECT_EQ(dialog.size(), QSize(1043, 532));
    EXPECT_EQ(dialog.windowTitle(), "Properties");

    // One row for each form member. The parent is given by object name, so a row checks the
    // nesting as well as the widget itself, and the geometry is x, y, width and height relative to
    // that parent.
    struct Case
    {
        QWidget* widget;
        const char* name;
        const char* parent;
        QRect geometry;
    };
    // The four fill controls share the position 10, 170 and differ in height only, so their y
    // gives no order among them. The boxes of LineProperties and TextStyle each have a y of their
    // own, which makes their order definite.
    const Case cases[] = {
        {form.FillProperties, "FillProperties", "PropertiesDialog", {250, 10, 250, 501}},
        {form.TransparencyBox, "TransparencyBox", "FillProperties", {10, 10, 250, 80}},
        {form.TransparencyDecrease, "TransparencyDecrease", "TransparencyBox", {0, 30, 41, 41}},
        {form.TransparencyIncrease, "TransparencyIncrease", "TransparencyBox", {180, 30, 41, 41}},
        {form.TransparencyPicker, "TransparencyPicker", "TransparencyBox", {50, 40, 121, 24}},
        {form.FillEffectChoiceControl, "FillEffectChoiceControl", "FillProperties", {10, 90, 250, 121}},
        {form.SolidFillControl, "SolidFillControl", "FillProperties", {10, 170, 250, 180}},
        {form.GradientFillControl, "GradientFillControl", "FillProperties", {10, 170, 250, 560}},
        {form.PatternFillControl, "PatternFillControl", "FillProperties", {10, 170, 250, 400}},
        {form.ImageFillControl, "ImageFillControl", "FillProperties", {10, 170, 250, 250}},
        {form.LineProperties, "LineProperties", "PropertiesDialog", {0, 10, 250, 501}},
        {form.LineStyleBox, "LineStyleBox", "LineProperties", {0, 320, 250, 50}},
        {form.LineStyleCombo, "LineStyleCombo", "LineStyleBox", {50, 20, 100, 22}},
        {form.LineStartCapBox, "LineStartCapBox", "LineProperties", {0, 380, 250, 50}},
        {form.LineStartCapCombo, "LineStartCapCombo", "LineStartCapBox", {50, 20, 100, 22}},
        {form.LineEndCapBox, "LineEndCapBox", "LineProperties", {0, 440, 250, 50}},
        {form.LineEndCapCombo, "LineEndCapCombo", "LineEndCapBox", {50, 20, 100, 22}},
        {form.ColorFillControl, "ColorFillControl", "LineProperties", {10, 170, 250, 180}},
        {form.LineThicknessPickerBox, "LineThicknessPickerBox", "LineProperties", {0, 180, 250, 121}},
        {form.LineThicknessPicker, "LineThicknessPicker", "LineThicknessPickerBox", {0, 20, 250, 91}},
        {form.TextStyle, "TextStyle", "PropertiesDialog", {500, 10, 250, 501}},
        {form.FontStyleBox, "FontStyleBox", "TextStyle", {0, 130, 250, 130}},
        {form.FontStyleButtons, "FontStyleButtons", "FontStyleBox", {50, 30, 121, 81}},
        {form.BoldButton, "BoldButton", "FontStyleButtons", {0, 0, 41, 41}},
        {form.UnderlineButton, "UnderlineButton", "FontStyleButtons", {80, 0, 41, 41}},
        {form.SubscriptButton, "SubscriptButton", "FontStyleButtons", {0, 40, 41, 41}},
        {form.ItalicButton, "ItalicButton", "FontStyleButtons", {40, 0, 41, 41}},
        {form.SuperscriptButton, "SuperscriptButton", "FontStyleButtons", {40, 40, 41, 41}},
        {form.FontFaceBox, "FontFaceBox", "TextStyle", {0, 10, 250, 50}},
        {form.FontFaceCombo, "FontFaceCombo", "FontFaceBox", {30, 20, 160, 22}},
        {form.FontSizeBox, "FontSizeBox", "TextStyle", {0, 70, 250, 50}},
        {form.FontSizeCombo, "FontSizeCombo", "FontSizeBox", {30, 20, 50, 22}},
        {form.line, "line", "PropertiesDialog", {770, 240, 261, 16}},
        {form.ObjectAnimationBox, "ObjectAnimationBox", "PropertiesDialog", {760, 10, 261, 231}},
        {form.label_2, "label_2", "ObjectAnimationBox", {20, 20, 57, 17}},
        {form.label_3, "label_3", "ObjectAnimationBox", {20, 70, 57, 17}},
        {form.label_4, "label_4", "ObjectAnimationBox", {170, 70, 57, 17}},
        {form.label_5, "label_5", "ObjectAnimationBox", {20, 120, 57, 17}},
        {form.label_6, "label_6", "ObjectAnimationBox", {20, 170, 57, 17}},
        {form.typeCombo, "typeCombo", "ObjectAnimationBox", {20, 40, 161, 26}},
        {form.directionCombo, "directionCombo", "ObjectAnimationBox", {20, 90, 141, 26}},
        {form.speedCombo, "speedCombo", "ObjectAnimationBox", {170, 90, 81, 26}},
        {form.occursCombo, "occursCombo", "ObjectAnimationBox", {20, 140, 231, 26}},
        {form.repeatsCombo, "repeatsCombo", "ObjectAnimationBox", {20, 190, 231, 26}},
        {form.PageRecordingBox, "PageRecordingBox", "PropertiesDialog", {770, 260, 261, 131}},
        {form.recordButton, "recordButton", "PageRecordingBox", {30, 30, 91, 61}},
        {form.playButton, "playButton", "PageRecordingBox", {130, 30, 71, 61}},
    };
    // Guards the table itself: a row dropped by accident would otherwise go unnoticed, since the
    // loop checks only what is listed. Adding a widget to the table means raising this number too.
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), 47u);
    for (const Case& c : cases) {
        // An ASSERT, because the next lines dereference the pointer. It ends the whole test, so
        // the rows after a null widget are not checked in that run.
        ASSERT_NE(c.widget, nullptr) << c.name;
        EXPECT_EQ(c.widget->objectName(), c.name);
        // The parent is dereferenced on the next line, so a widget without one must stop the test
        // here.
        ASSERT_TRUE(c.widget->parentWidget()) << c.name;
        EXPECT_EQ(c.widget->parentWidget()->objectName(), c.parent) << c.name;
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.name;
    }
}

TEST(PropertiesFormTest, TextsSettingsAndTheTabsStackingOrder)
{
    QDialog dialog;
    Ui_PropertiesDialog form;
    form.setupUi(&dialog);
    EXPECT_EQ(form.TransparencyBox->title(), "Object transparency");
    EXPECT_EQ(form.FontFaceBox->title(), "Font");
    EXPECT_EQ(form.ObjectAnimationBox->title(), "Object Animation");
    EXPECT_EQ(form.PageRecordingBox->title(), "Page Recording");
    EXPECT_EQ(form.recordButton->text(), "Start Recording");
    EXPECT_EQ(form.playButton->text(), "Play");
    EXPECT_EQ(form.label_6->text(), "Repeats");
    EXPECT_TRUE(form.BoldButton->text().isEmpty());

    // Six positions, 0 to 5, with the slider starting at 0. Code that turns a slider position into
    // a transparency value depends on this range.
    EXPECT_EQ(form.TransparencyPicker->minimum(), 0);
    EXPECT_EQ(form.TransparencyPicker->maximum(), 5);
    EXPECT_EQ(form.TransparencyPicker->value(), 0);
    EXPECT_EQ(form.LineThicknessPicker->propertyType(), OVPropertyWidget::LineWidth);
    // The style buttons must be checkable to hold an on or off state between clicks. Qt::TabFocus
    // lets the Tab key reach them, but a mouse click does not move the focus to them, so it stays
    // where it was.
    for (QPushButton* style : {form.BoldButton, form.ItalicButton, form.UnderlineButton, form.SubscriptButton,
                               form.SuperscriptButton}) {
        EXPECT_TRUE(style->isCheckable()) << style->objectName().toStdString();
        EXPECT_EQ(style->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_TRUE(form.SolidFillControl->isFlat());
    EXPECT_TRUE(form.TransparencyIncrease->isFlat());

    // The tab stacks a panel's children by their y positions.
    auto order = [](QWidget* panel) {
        // Direct children only: a recursive search would also return the combos and buttons inside
        // the boxes, whose y is relative to their own box and cannot be compared with that of the
        // boxes.
        QList<QWidget*> children = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // A stable sort keeps children of equal y in the order the panel holds them, so ties do
        // not make the result vary.
        std::stable_sort(children.begin(), children.end(),
                         [](QWidget* a, QWidget* b) { return yLocationLessThan(a, b); });
        QStringList names;
        for (QWidget* child : children)
            names << child->objectName();
        return names;
    };
    QStringList line = order(form.LineProperties);
    // Children without an object name are dropped, so the comparison covers just the named
    // editors.
    line.removeAll(QString());
    // Follows from the y values 170, 180, 320, 380 and 440 in the geometry table.
    EXPECT_EQ(line, (QStringList{"ColorFillControl", "LineThicknessPickerBox", "LineStyleBox", "LineStartCapBox",
                                 "LineEndCapBox"}));
    QStringList text = order(form.TextStyle);
    text.removeAll(QString());
    // The y values are 10, 70 and 130, so the font face comes first and the style buttons last.
    EXPECT_EQ(text, (QStringList{"FontFaceBox", "FontSizeBox", "FontStyleBox"}));
}
