// The generated toolbar documents: the default main toolbar, the palette of
// all buttons, the contextual toolbars built from the tool manager's tools,
// and the id and command lists by which contextual buttons are recognised.
#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "MainToolBar.h"
#include "OvlAnnotationModel.h"
#include "OvlButtonModel.h"
#include "OvlDocumentModel.h"
#include "OvlImageModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlSeparatorModel.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolbarModel.h"
#include "OvlTrigger.h"
#include "SelectionTool.h"
#include "orvelfileutils.h"
#include "ToolManagerTestSupport.h"
#include "ToolbarConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

using namespace ToolbarConstants;

namespace {

// Turns the model's string type into a QString so that expectations can compare it with literals,
// QStringLists and QString::arg results, and so that lists can be built with the stream operator.
QString q(const CAtlString& text)
{
    return QString(text);
}

// The list is returned by value, while the models in it are shared. A loop may therefore run over
// the widgets of a temporary toolbar, because the copy keeps them alive, and a setter called
// through the copy changes the panel's own widget.
std::vector<boost::shared_ptr<OvlWidgetModel>> widgetsOf(const boost::shared_ptr<OvlPanelModel>& panel)
{
    return *panel->Widgets();
}

// A separator is written as "|" whatever its own id is, so one list comparison checks both the
// order of the buttons and where the gaps fall.
QStringList idsOf(const boost::shared_ptr<OvlPanelModel>& panel)
{
    QStringList ids;
    for (const auto& widget : widgetsOf(panel))
        ids << (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget) ? QString("|") : q(widget->GetId()));
    return ids;
}

// Separators are not left out here, so an index into the labels is also an index into the panel's
// widgets.
QStringList labelsOf(const boost::shared_ptr<OvlPanelModel>& panel)
{
    QStringList labels;
    for (const auto& widget : widgetsOf(panel))
        labels << q(widget->GetLabel());
    return labels;
}

// Type, target and command of each trigger.
QStringList triggersOf(const boost::shared_ptr<OvlWidgetModel>& widget)
{
    // The three parts are joined by single spaces even when one is empty. A trigger without a
    // command therefore ends in a space, as in "dnd.drop NativeWindow ", and expected strings must
    // keep it.
    QStringList triggers;
    for (const auto& trigger : *widget->Triggers())
        triggers << q(trigger->GetTypeString()) + " " + q(trigger->GetTarget()) + " " + q(trigger->GetCommand());
    return triggers;
}

// Gives null unless the widget is a panel whose single child is an image. A button with no child,
// with two children or with an annotation preview fails the same way, so callers assert the result
// before they read it.
boost::shared_ptr<OvlImageModel> onlyImage(const boost::shared_ptr<OvlWidgetModel>& widget)
{
    auto panel = boost::dynamic_pointer_cast<OvlPanelModel>(widget);
    if (!panel || panel->Widgets()->size() != 1)
        return boost::shared_ptr<OvlImageModel>();
    return boost::dynamic_pointer_cast<OvlImageModel>(panel->Widgets()->front());
}

// A tool manager of the test's own, with the default tool set; the
// application's settings folders come back afterwards.
class ContextualToolbarsTest : public ToolManagerFixture
{
protected:
    // The annotation kinds have to be registered before the base fixture runs, since that is where
    // the tools get set up.
    void SetUp() override
    {
        // The tools' prototypes are page objects.
        RegisterBuiltInAnnotationKinds();
        ToolManagerFixture::SetUp();
    }

    void TearDown() override
    {
        // The base fixture finishes first. The paths set after it are static in QSettings and hold
        // for the whole process, so both formats and both scopes are put back for the tests that
        // follow.
        ToolManagerFixture::TearDown();
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, AppTestEnvironment::root() + "/config");
            QSettings::setPath(format, QSettings::SystemScope, AppTestEnvironment::root() + "/system");
        }
    }

    // Expected numbers are read from the tool manager at the time of the call, so the tests follow
    // the default tool set and mostly need no fixed counts.
    unsigned count(TOOL kind) { return manager->GetToolSettings().GetNumberOfTools(kind); }
};

} // namespace

TEST(MainToolBarDefaultsTest, DefaultMainToolbarHoldsItsButtonsInOrder)
{
    boost::shared_ptr<OvlToolbarModel> toolbar = MainToolBar::GenerateDefaultMainToolbar();
    EXPECT_EQ(q(ID_MAIN_TOOLBAR), q(toolbar->GetId()));
    EXPECT_EQ(200.f, toolbar->GetWidth());
    EXPECT_EQ(32.f, toolbar->GetHeight());
    EXPECT_FALSE(toolbar->AllowsDuplicateWidgets());
    // The extra parentheses around the list are needed: without them the preprocessor would split
    // the macro's arguments at the comma between the braces. The drop trigger has no command,
    // hence the space at its end.
    EXPECT_EQ((QStringList{"mouse.click.right " + q(ID_TARGET) + " Customize Toolbar", "dnd.drop NativeWindow "}),
              triggersOf(toolbar));

    const QStringList expected{
        "Folioset.Toolbar.PrevPageButton", "Folioset.Toolbar.NextPageButton", "Folioset.Toolbar.UndoButton",
        "Folioset.Toolbar.AddPageButton", "Folioset.Toolbar.RedoButton", "Folioset.Toolbar.DeleteButton",
        "Folioset.Toolbar.OpenDocButton", "Folioset.Toolbar.SaveDocButton", "Folioset.Toolbar.FullscreenButton",
        "Folioset.Toolbar.ScreenSnapperButton", "Folioset.Toolbar.ScreenCurtainButton",
        "Folioset.Toolbar.MeasurementToolButton", "Folioset.Toolbar.TableButton", "|",
        "Folioset.Toolbar.SelectToolButton", "Folioset.Toolbar.PenToolButton", "Folioset.Toolbar.TextToolButton",
        "Folioset.Toolbar.CalligraphicToolButton", "Folioset.Toolbar.LineToolButton",
        "Folioset.Toolbar.FancyPenToolButton", "Folioset.Toolbar.ShapeToolButton",
        "Folioset.Toolbar.PresentationToolButton", "Folioset.Toolbar.RegularPolygonsButton",
        "Folioset.Toolbar.ShapeRecognitionToolButton", "Folioset.Toolbar.FillToolButton",
        "Folioset.Toolbar.EraserToolButton", "|", "Folioset.Toolbar.CustomizeToolbarButton",
        "Folioset.Toolbar.ToggleToolbarPositionButton"};
    EXPECT_EQ(expected, idsOf(toolbar));

    // The fixed positions below lean on the order just checked: 13 and 26 are the two separators
    // and 27 is the customise button. A button added to the toolbar shifts all three.
    const auto widgets = widgetsOf(toolbar);
    // The first separator keeps its default width; the second stretches.
    EXPECT_NE(0.999f, widgets[13]->GetWidth());
    EXPECT_EQ(0.999f, widgets[26]->GetWidth());
    EXPECT_EQ("Customize Toolbar...", q(widgets[27]->GetLabel()));

    // Collects the labels of the 60 high buttons in toolbar order. A button of another height must
    // be exactly 32, so a third size fails at once with the label in the message.
    QStringList big;
    for (const auto& widget : widgets) {
        if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget))
            continue;
        if (widget->GetHeight() == 60.f)
            big << q(widget->GetLabel());
        else
            EXPECT_EQ(32.f, widget->GetHeight()) << q(widget->GetLabel()).toStdString();
        EXPECT_EQ(32.f, widget->GetWidth());
        // Tools and the measurement tools toggle; the commands do not.
        const bool toggles = idsOf(toolbar).indexOf(q(widget->GetId())) >= 11 && widget->GetId() != ID_TABLE_BUTTON &&
                             widget->GetId() != ID_CUSTOMIZETOOLBAR_BUTTON &&
                             widget->GetId() != ID_TOGGLETOOLBARPOSITION_BUTTON;
        // Position 11 is the measurement button, and the tools follow from 14 to 25. Undo at 2 is
        // below the limit and so must be a plain button, the pen at 15 must be a toggle, and the
        // table, customise and position buttons lie past the limit but are excluded by id.
        EXPECT_EQ(toggles, bool(boost::dynamic_pointer_cast<OvlToggleButtonModel>(widget)))
            << q(widget->GetId()).toStdString();
    }
    EXPECT_EQ((QStringList{"Previous Page", "Next Page", "Full Screen"}), big);
}

TEST(MainToolBarDefaultsTest, MainToolbarButtonCarriesImageClickAndDragTriggers)
{
    // This overload takes the image's resource id and size. The label and the command are separate
    // arguments, which is what lets a label be translated while its command stays the same.
    boost::shared_ptr<OvlButtonModel> undo = MainToolBar::GenerateDefaultButton(
        CAtlString(L"Undo"), ID_UNDO_BUTTON, COMMAND_UNDO, IMAGE_RESOURCE_ID_TB_UNDO, 24, 24);
    EXPECT_EQ((QStringList{"button.click " + q(ID_TARGET) + " Undo", "mouse.drag NativeWindow start dnd"}),
              triggersOf(undo));
    EXPECT_EQ(0.f, undo->GetX());
    EXPECT_EQ(0.f, undo->GetY());
    // The image is the button's only child. Its source is the resource name with "#" in front, and
    // its size is the one passed in, not the button's own 32.
    boost::shared_ptr<OvlImageModel> image = onlyImage(undo);
    ASSERT_TRUE(image);
    EXPECT_EQ("#Folioset.Toolbar.Image.Undo", q(image->GetSource()));
    EXPECT_EQ(24.f, image->GetWidth());
    // No tooltip of its own (the label stands in), no style, and a toggle
    // starts unchecked.
    EXPECT_EQ("Undo", q(undo->GetToolTipString()));
    EXPECT_TRUE(undo->GetStyle().IsEmpty());
    EXPECT_FALSE(MainToolBar::GenerateDefaultToggleButton(CAtlString(L"Pens"), ID_PENTOOL_BUTTON, COMMAND_PENTOOL,
                                                          IMAGE_RESOURCE_ID_TB_PENTOOL, 24, 24)
                     ->IsChecked());

    // Only the toolbar-position button has the small picture.
    for (const auto& widget : widgetsOf(MainToolBar::GenerateDefaultMainToolbar())) {
        // A separator has no picture, so onlyImage would give null for it and the assertion below
        // would stop the test.
        if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget))
            continue;
        boost::shared_ptr<OvlImageModel> picture = onlyImage(widget);
        ASSERT_TRUE(picture) << q(widget->GetId()).toStdString();
        EXPECT_EQ(widget->GetId() == ID_TOGGLETOOLBARPOSITION_BUTTON ? 16.f : 24.f, picture->GetHeight());
    }
}

TEST(MainToolBarDefaultsTest, PaletteHoldsEveryButtonOnceWithoutSeparators)
{
    // The palette has the type of a toolbar but neither id nor triggers: it lists what can be
    // dragged onto the main toolbar and takes no drops or right clicks through triggers of its
    // own.
    boost::shared_ptr<OvlToolbarModel> palette = MainToolBar::GenerateFullToolbarButtonList();
    EXPECT_TRUE(palette->GetId().IsEmpty());
    EXPECT_TRUE(palette->Triggers()->empty());
    const QStringList labels = labelsOf(palette);
    // A button added to or taken from the palette changes this number, which has to be updated
    // together with the generator.
    ASSERT_EQ(37, labels.size());
    EXPECT_FALSE(idsOf(palette).contains("|"));
    EXPECT_EQ(1, labels.count("Print"));
    // These two checks fix three neighbours: "Customize", then "Print", then "show/Hide
    // Alignment". The count before them makes sure that "Print" is present, so a position of -1
    // cannot slip through.
    EXPECT_EQ(labels.indexOf("Customize") + 1, labels.indexOf("Print"));
    EXPECT_EQ(labels.indexOf("Print") + 1, labels.indexOf("show/Hide Alignment"));
    EXPECT_EQ("Clone Page", labels.last());

    // A palette button is the main toolbar's button apart from label and
    // height.
    boost::shared_ptr<OvlToolbarModel> main = MainToolBar::GenerateDefaultMainToolbar();
    for (const auto& button : widgetsOf(palette)) {
        EXPECT_EQ(32.f, button->GetHeight());
        // Looks up the same button on the main toolbar. Palette buttons that the main toolbar does
        // not show by default give null here and are passed over.
        boost::shared_ptr<OvlWidgetModel> same = main->GetWidgetWithId(button->GetId());
        if (!same)
            continue;
        // The two allowed differences are levelled first. Previous Page, for example, goes from 60
        // down to the palette's 32. The whole XML must then match, so a difference in width,
        // picture or triggers shows up without being named here.
        same->SetLabel(button->GetLabel());
        same->SetHeight(button->GetHeight());
        // Wrapped in std::string so that the contents are compared, not the addresses of two
        // character buffers, and so that a failure prints both texts.
        EXPECT_EQ(std::string(same->GetXmlElementString().GetString()),
                  std::string(button->GetXmlElementString().GetString()));
    }
}

TEST(MainToolBarDefaultsTest, MainToolbarLabelsAreTranslatedWhenGenerated)
{
    // A translator for the toolbar's context only, made in memory.
    class Toolbar : public QTranslator
    {
    public:
        // Returns a null string for other contexts, which Qt takes as "no translation" and answers
        // with the source text. The angle brackets make a translated label easy to tell from an
        // untranslated one.
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QString(context) == "MainToolBar" ? QString("<") + source + ">" : QString();
        }
        // No translation file is loaded, so the base class would call this translator empty; the
        // override tells Qt that it has something to offer.
        bool isEmpty() const override { return false; }
    } translator;
    // The translator is installed only while the two toolbars are generated. The checks run after
    // it has been removed, so brackets that are still there show that a label is translated once,
    // at generation, and then stored as plain text.
    QCoreApplication::installTranslator(&translator);
    boost::shared_ptr<OvlToolbarModel> translated = MainToolBar::GenerateDefaultMainToolbar();
    boost::shared_ptr<OvlToolbarModel> palette = MainToolBar::GenerateFullToolbarButtonList();
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ("<Previous Page>", labelsOf(translated).first());
    EXPECT_EQ("<Clone Page>", labelsOf(palette).last());
    // Commands are never translated.
    EXPECT_EQ((QStringList{"button.click " + q(ID_TARGET) + " Previous Page", "mouse.drag NativeWindow start dnd"}),
              triggersOf(widgetsOf(translated).front()));
    // Generated again without the translator, the label is back to its source text, so no
    // translated label was kept between calls.
    EXPECT_EQ("Previous Page", labelsOf(MainToolBar::GenerateDefaultMainToolbar()).first());
}

TEST_F(ContextualToolbarsTest, PensToolbarNumbersPensThenHighlighters)
{
    // Both kinds must be present, because the preview checks at the end read button 0 as a pen and
    // button number "pens" as a highlighter.
    const int pens = count(TOOL_PEN);
    const int highlighters = count(TOOL_HILIGHTER);
    ASSERT_GT(pens, 0);
    ASSERT_GT(highlighters, 0);

    boost::shared_ptr<OvlScrollingToolbarModel> toolbar = MainToolBar::GenerateDefaultPensToolbar();
    EXPECT_EQ(q(ID_PENS_TOOLBAR), q(toolbar->GetId()));
    EXPECT_EQ("folioset.panel.round", q(toolbar->GetStyle()));
    // The buttons sit in the toolbar inside the scrolling toolbar; the scroll buttons are held
    // apart from them and are not part of this count.
    const auto buttons = widgetsOf(toolbar->GetToolbar());
    ASSERT_EQ(size_t(pens + highlighters), buttons.size());
    // Ids and labels count on without a break from pens into highlighters. With three pens the
    // first highlighter is PenButton3 and "Pen Tool 3", so adding a pen renumbers the highlighters
    // after it.
    for (int i = 0; i < pens + highlighters; ++i) {
        const auto& button = buttons[i];
        EXPECT_EQ(QString("Folioset.Toolbar.PensToolbar.PenButton%1").arg(i), q(button->GetId()));
        EXPECT_EQ(QString("Pen Tool %1").arg(i), q(button->GetLabel()));
        EXPECT_TRUE(boost::dynamic_pointer_cast<OvlToggleButtonModel>(button));
        EXPECT_EQ(64.f, button->GetWidth());
        EXPECT_EQ(36.f, button->GetHeight());
        EXPECT_EQ("folioset.button.context", q(button->GetStyle()));
        // The label is the command; no drag trigger on contextual buttons.
        EXPECT_EQ(QStringList{"button.click " + q(ID_TARGET) + QString(" Pen Tool %1").arg(i)}, triggersOf(button));
        // The button is itself a panel, and its one child is the preview. An annotation stands
        // here where the main toolbar's buttons have an image.
        auto panel = boost::dynamic_pointer_cast<OvlPanelModel>(button);
        ASSERT_EQ(1u, panel->Widgets()->size());
        auto preview = boost::dynamic_pointer_cast<OvlAnnotationModel>(panel->Widgets()->front());
        ASSERT_TRUE(preview);
        EXPECT_FALSE(preview->GetAnnotationXml().IsEmpty());
    }
    // The previews follow the tool manager's order: a highlighter's stroke
    // after the pens'.
    auto previewOf = [&buttons](int i) {
        // Needs no null checks, since the loop above has already asserted the one child of each
        // button and its type.
        auto panel = boost::dynamic_pointer_cast<OvlPanelModel>(buttons[i]);
        return QString::fromUtf8(
            boost::dynamic_pointer_cast<OvlAnnotationModel>(panel->Widgets()->front())->GetAnnotationXml().GetString());
    };
    EXPECT_FALSE(previewOf(0).contains("hilighter"));
    // The button numbered "pens" is the first one past the pens. If the generator mixed the kinds
    // or put highlighters first, this check or the one on button 0 would fail.
    EXPECT_TRUE(previewOf(pens).contains("hilighter")) << previewOf(pens).toStdString();
}

TEST_F(ContextualToolbarsTest, EraserAndMeasurementButtonsTakeTheirPicturesByPosition)
{
    boost::shared_ptr<OvlScrollingToolbarModel> erasers = MainToolBar::GenerateDefaultEraserToolbar();
    const auto eraserButtons = widgetsOf(erasers->GetToolbar());
    // The first size ties the toolbar to the tool manager; the second keeps the index within the
    // three pictures listed below.
    ASSERT_EQ(size_t(count(TOOL_ERASER)), eraserButtons.size());
    ASSERT_EQ(3u, eraserButtons.size());
    // Pictures go by position and not by the size of the tool: button 0 is shown as thin even if
    // the eraser behind it were changed.
    const char* eraserImages[] = {"EraserToolThin", "EraserToolMedium", "EraserToolThick"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QString("Eraser Tool %1").arg(i), q(eraserButtons[i]->GetLabel()));
        EXPECT_EQ(QString("Folioset.Toolbar.EraserToolbar.EraserButton%1").arg(i), q(eraserButtons[i]->GetId()));
        EXPECT_TRUE(boost::dynamic_pointer_cast<OvlToggleButtonModel>(eraserButtons[i]));
        EXPECT_EQ(48.f, eraserButtons[i]->GetWidth());
        // Erasers show a fixed image 36 wide and not an annotation preview, so onlyImage works
        // here although it would give null for a pen's button.
        boost::shared_ptr<OvlImageModel> image = onlyImage(eraserButtons[i]);
        ASSERT_TRUE(image);
        EXPECT_EQ(QString("#Folioset.Toolbar.Image.") + eraserImages[i], q(image->GetSource()));
        EXPECT_EQ(36.f, image->GetWidth());
    }

    boost::shared_ptr<OvlScrollingToolbarModel> math = MainToolBar::GenerateDefaultMathToolbar();
    const auto mathButtons = widgetsOf(math->GetToolbar());
    ASSERT_EQ(4u, mathButtons.size());
    // Label and picture names differ only in the third entry, where "Geodreieck Protractor" goes
    // with the picture "Geodreieck"; that is why there are two lists.
    const char* names[] = {"Ruler", "Protractor", "Geodreieck Protractor", "Compass"};
    const char* images[] = {"Ruler", "Protractor", "Geodreieck", "Compass"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], q(mathButtons[i]->GetLabel()));
        EXPECT_EQ(QString("Folioset.Toolbar.MeasurementToolbar.MeasurementButton%1").arg(i), q(mathButtons[i]->GetId()));
        // Plain buttons: pressing one inserts a tool, it selects no mode.
        EXPECT_FALSE(boost::dynamic_pointer_cast<OvlToggleButtonModel>(mathButtons[i]));
        // The command is the tool's plain name and carries no number, unlike "Eraser Tool 0".
        // Renaming a label here also renames the command that has to be recognised.
        EXPECT_EQ(QStringList{"button.click " + q(ID_TARGET) + " " + names[i]}, triggersOf(mathButtons[i]));
        boost::shared_ptr<OvlImageModel> image = onlyImage(mathButtons[i]);
        ASSERT_TRUE(image);
        EXPECT_EQ(QString("#Folioset.Toolbar.Image.") + images[i], q(image->GetSource()));
    }
}

TEST_F(ContextualToolbarsTest, ToolbarsTakeEveryCopyOfTheirKinds)
{
    // Each row pairs a generator with the id, number of buttons, label pattern and button width it
    // must give. The counts are read while the table is built, after SetUp has filled the tool
    // manager. The line toolbar draws on two kinds, so its count is a sum.
    const struct {
        boost::shared_ptr<OvlScrollingToolbarModel> (*generate)();
        const CAtlString& id;
        unsigned copies;
        const char* label;
        float width;
    } cases[] = {
        {&MainToolBar::GenerateDefaultFancyPensToolbar, ID_FANCYPENS_TOOLBAR, count(TOOL_FANCYPEN),
         "Fancy Pen Tool %1", 64},
        {&MainToolBar::GenerateDefaultCalligraphicPensToolbar, ID_CALLIGRAPHIC_TOOLBAR, count(TOOL_CALLIGRAPHIC),
         "Calligraphic Pen Tool %1", 64},
        {&MainToolBar::GenerateDefaultLineToolbar, ID_LINE_TOOLBAR,
         count(TOOL_STRAIGHTLINE) + count(TOOL_CURVELINE), "Line Tool %1", 64},
        {&MainToolBar::GenerateDefaultShapeToolbar, ID_SHAPE_TOOLBAR, count(TOOL_SHAPE), "Shape Tool %1", 48},
        {&MainToolBar::GenerateDefaultTextToolbar, ID_TEXT_TOOLBAR, count(TOOL_TEXT), "Text Tool %1", 64},
        {&MainToolBar::GenerateDefaultRegularPolygonToolbar, ID_REGULAR_POLYGON_TOOLBAR,
         count(TOOL_REGULARPOLYGON), "Regular Polygon Tool %1", 48},
    };
    for (const auto& entry : cases) {
        boost::shared_ptr<OvlScrollingToolbarModel> toolbar = entry.generate();
        EXPECT_EQ(q(entry.id), q(toolbar->GetId()));
        const auto buttons = widgetsOf(toolbar->GetToolbar());
        // A count of zero has to stop the test here: the count is unsigned, so taking one from it
        // would wrap round to a huge number, and back() must not be called on an empty list.
        ASSERT_GT(entry.copies, 0u) << entry.label;
        ASSERT_EQ(size_t(entry.copies), buttons.size()) << entry.label;
        // Looking at the last button is enough for the numbering's end: with five tools it must be
        // number 4, which fits the count only if numbering starts at 0.
        const auto& last = buttons.back();
        EXPECT_EQ(QString(entry.label).arg(entry.copies - 1), q(last->GetLabel()));
        EXPECT_EQ(entry.width, last->GetWidth()) << entry.label;
        EXPECT_TRUE(boost::dynamic_pointer_cast<OvlAnnotationModel>(
            boost::dynamic_pointer_cast<OvlPanelModel>(last)->Widgets()->front()))
            << entry.label;
    }
    // Line numbers run on from the straight lines into the curves.
    const auto lines = widgetsOf(MainToolBar::GenerateDefaultLineToolbar()->GetToolbar());
    // The straight lines take the numbers from 0, so their count is the index of the first curve.
    // With four straight lines that is LineButton4, where a count started afresh would give
    // LineButton0 a second time.
    EXPECT_EQ(QString("Folioset.Toolbar.LineToolbar.LineButton%1").arg(count(TOOL_STRAIGHTLINE)),
              q(lines[count(TOOL_STRAIGHTLINE)]->GetId()));
}

TEST_F(ContextualToolbarsTest, KindsWithoutToolsGiveEmptyToolbars)
{
    // The generators ask the tool manager on each call, so deleting the tools first is enough.
    // This goes for the measurement toolbar too, although its names and pictures are fixed.
    manager->GetToolSettings().DeleteAllTools();
    for (auto generate : {&MainToolBar::GenerateDefaultPensToolbar, &MainToolBar::GenerateDefaultEraserToolbar,
                          &MainToolBar::GenerateDefaultLineToolbar, &MainToolBar::GenerateDefaultMathToolbar}) {
        boost::shared_ptr<OvlScrollingToolbarModel> toolbar = generate();
        // The inner toolbar is still there and merely has no widgets, so callers can loop over it
        // without a null check.
        EXPECT_TRUE(toolbar->GetToolbar()->Widgets()->empty());
        // Its scroll buttons stay.
        EXPECT_TRUE(toolbar->GetButton1());
        EXPECT_TRUE(toolbar->GetButton2());
    }
}

TEST_F(ContextualToolbarsTest, ToolWithoutPrototypeGetsAButtonWithoutPreview)
{
    // The overload that takes a tool builds the contextual kind of button. The selection tool has
    // no prototype, so there is nothing to draw a preview from.
    boost::shared_ptr<CDrawingTool> selection(new CSelectionTool());
    boost::shared_ptr<OvlToggleButtonModel> button = MainToolBar::GenerateDefaultButton(
        CAtlString(L"Folioset.Toolbar.X.Button0"), CAtlString(L"X Tool 0"), selection, TOOL_SELECTION, 64);
    // Such a button has no child at all, not an empty preview. Code that goes straight to
    // Widgets()->front() has to allow for this.
    EXPECT_TRUE(button->Widgets()->empty());
    EXPECT_EQ("X Tool 0", q(button->GetLabel()));
    EXPECT_EQ(QStringList{"button.click " + q(ID_TARGET) + " X Tool 0"}, triggersOf(button));
}

TEST_F(ContextualToolbarsTest, DefaultDocumentSavesAsAnOvlFileAndReadsBack)
{
    boost::shared_ptr<OvlDocumentModel> document = MainToolBar::GenerateDefaultToolbarDocument();
    EXPECT_EQ("Generated by Folioset 11", q(document->GetInfo()));
    EXPECT_EQ("2.0", q(document->GetVersion()));
    QStringList order;
    // The document keeps its objects under a general type, so each is cast to a widget to reach
    // its id. The list fixes the order too: the main toolbar first, then the nine contextual ones.
    for (const auto& object : *document->Objects())
        order << q(boost::dynamic_pointer_cast<OvlWidgetModel>(object)->GetId());
    EXPECT_EQ((QStringList{"Folioset.Toolbar", "Folioset.Toolbar.PensToolbar", "Folioset.Toolbar.FancyPensToolbar",
                           "Folioset.Toolbar.CalligraphicToolbar", "Folioset.Toolbar.EraserToolbar",
                           "Folioset.Toolbar.LineToolbar", "Folioset.Toolbar.ShapeToolbar",
                           "Folioset.Toolbar.TextToolbar", "Folioset.Toolbar.MeasurementToolbar",
                           "Folioset.Toolbar.RegularPolygonToolbar"}),
              order);

    // Written to the fixture's own folder, so the test leaves the application's toolbar file
    // alone.
    const QString path = QDir(folder.path()).filePath("Toolbar.ovl");
    ASSERT_TRUE(document->SaveToFile(COrvelFilePath(CAtlString(path))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("<OVLDocument")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("info=\"Generated by Folioset 11\""));
    // Nine of the ten toolbars scroll; the main toolbar is the plain one and is written under
    // another element name.
    EXPECT_EQ(9, text.count("<ScrollingToolbar"));

    boost::shared_ptr<OvlDocumentModel> again(new OvlDocumentModel());
    ASSERT_TRUE(again->InitializeFromFile(COrvelFilePath(CAtlString(path))));
    // Comparing the XML of both documents covers the whole tree at once: something that is written
    // but not read back makes the second text differ.
    EXPECT_EQ(std::string(document->GetXmlElementString().GetString()),
              std::string(again->GetXmlElementString().GetString()));
}

TEST_F(ContextualToolbarsTest, IdAndCommandListsAreRefilledNotDoubled)
{
    MainToolBar toolbar(nullptr);
    boost::shared_ptr<OvlScrollingToolbarModel> pens = MainToolBar::GenerateDefaultPensToolbar();
    // The same panel is handed in twice. The counts below must equal the number of buttons; a fill
    // that did not empty the lists first would give twice as many.
    for (int round = 0; round < 2; ++round)
        toolbar.InitializeIdAndCommandArrays(ID_PENS_TOOLBAR, pens->GetToolbar());
    const CAtlArray<CAtlString>* ids = toolbar.contextualIds(ID_PENS_TOOLBAR);
    const CAtlArray<CAtlString>* commands = toolbar.contextualCommands(ID_PENS_TOOLBAR);
    ASSERT_TRUE(ids && commands);
    const size_t buttons = pens->GetToolbar()->Widgets()->size();
    ASSERT_EQ(buttons, ids->GetCount());
    ASSERT_EQ(buttons, commands->GetCount());
    // The two lists run in parallel: entry 1 in each belongs to the second button, so an index
    // found in one can be used in the other.
    EXPECT_EQ("Folioset.Toolbar.PensToolbar.PenButton1", q((*ids)[1]));
    EXPECT_EQ("Pen Tool 1", q((*commands)[1]));

    // Other lists stay as they were; unknown ids and missing panels change
    // nothing.
    EXPECT_EQ(0u, toolbar.contextualIds(ID_IRREGULAR_POLYGON_TOOLBAR)->GetCount());
    // The main toolbar has no list of its own, so this call has nowhere to store its buttons. The
    // call after it names a known list but brings no panel, and must leave the pens' entries
    // standing instead of clearing them.
    toolbar.InitializeIdAndCommandArrays(ID_MAIN_TOOLBAR, MainToolBar::GenerateDefaultMainToolbar());
    toolbar.InitializeIdAndCommandArrays(ID_PENS_TOOLBAR, boost::shared_ptr<OvlPanelModel>());
    // Null means that the id has no list, while a known toolbar that has not been filled gives a
    // list of length 0. Callers have to tell the two apart.
    EXPECT_FALSE(toolbar.contextualIds(ID_MAIN_TOOLBAR));
    EXPECT_EQ(buttons, toolbar.contextualIds(ID_PENS_TOOLBAR)->GetCount());

    // A different case of letters names no list.
    EXPECT_FALSE(toolbar.contextualIds(CAtlString(L"folioset.toolbar.penstoolbar")));
}
