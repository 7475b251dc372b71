// The generated default toolbar document: the main toolbar, the palette of
// all its buttons, the nine contextual toolbars with their tool previews,
// the button builders they share, and the id and command lists by which
// contextual buttons are recognised.
#include "MainToolBar.h"

#include "DrawingTool.h"
#include "IOvlNativeWindow.h"
#include "OvlAnnotationModel.h"
#include "OvlButtonModel.h"
#include "OvlCommonStrings.h"
#include "OvlDocumentModel.h"
#include "OvlImageModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlSeparatorModel.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolbarModel.h"
#include "OvlTrigger.h"
#include "OvlWidgetStyle.h"
#include "ToolManager.h"
#include "ToolbarConstants.h"
#include "ToolbarUtils.h"
#include "xmlannotation.h"

#include <QtGlobal>

using namespace ToolbarConstants;

namespace {

// The height InitDefaultButton gives every plain button. Main toolbar rows that carry this value
// need no further height call.
const float kSmallHeight = 32;
// The height of the Previous Page, Next Page and Full Screen rows, set over the 32 that the
// builder has already given them.
const float kBigHeight = 60;
// The height of every contextual button, whether it shows a tool preview or a picture.
const float kContextualHeight = 36;
const float kImageButtonWidth = 48;
// Equal to kContextualHeight, so the picture fills the button from top to bottom; across, it takes
// 36 of the 48 units of kImageButtonWidth.
const float kContextualImageSize = 36;
// A separator this wide (between 0.9 and 1) stretches on the main toolbar.
const float kStretchingSeparatorWidth = 0.999f;

// One entry of the main toolbar or of the palette. Without a label it is a
// separator, and its size is its width (0: the separator's default).
struct ButtonRow {
    // The untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction, and its
    // "MainToolBar" context has to match the class whose tr() later looks the text up, or the
    // translation is not found.
    const char* label;
    // Chooses the model class in buttonFromRow: true builds an OvlToggleButtonModel, false a plain
    // OvlButtonModel.
    bool toggle;
    // The row holds addresses of the shared string constants, not copies, so building the table
    // does not read the strings. All three pointers are null in a separator row and must be set in
    // a button row, because buttonFromRow dereferences them unchecked.
    const CAtlString* id;
    const CAtlString* command;
    const CAtlString* image;
    // For a button in the main toolbar this is its height. In the palette it is 0 and is not read,
    // so palette buttons keep the builder's 32.
    float size;
};

// Row order is widget order on the toolbar. Each id occurs once, in line with the toolbar's ban on
// duplicate widgets, and each button here also has a row in kPalette. A new default button should
// go into both tables.
const ButtonRow kMainToolbar[] = {
    {QT_TRANSLATE_NOOP("MainToolBar", "Previous Page"), false, &ID_PREVPAGE_BUTTON, &COMMAND_PREVPAGE,
     &IMAGE_RESOURCE_ID_TB_PREVPAGE, kBigHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Next Page"), false, &ID_NEXTPAGE_BUTTON, &COMMAND_NEXTPAGE,
     &IMAGE_RESOURCE_ID_TB_NEXTPAGE, kBigHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Undo"), false, &ID_UNDO_BUTTON, &COMMAND_UNDO, &IMAGE_RESOURCE_ID_TB_UNDO,
     kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Add Page"), false, &ID_ADDPAGE_BUTTON, &COMMAND_ADDPAGE,
     &IMAGE_RESOURCE_ID_TB_ADDPAGE, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Redo"), false, &ID_REDO_BUTTON, &COMMAND_REDO, &IMAGE_RESOURCE_ID_TB_REDO,
     kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Delete"), false, &ID_DELETE_BUTTON, &COMMAND_DELETE,
     &IMAGE_RESOURCE_ID_TB_DELETE, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Open File"), false, &ID_OPENDOC_BUTTON, &COMMAND_OPENDOC,
     &IMAGE_RESOURCE_ID_TB_OPENDOC, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Save"), false, &ID_SAVEDOC_BUTTON, &COMMAND_SAVEDOC,
     &IMAGE_RESOURCE_ID_TB_SAVEDOC, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Full Screen"), false, &ID_FULLSCREEN_BUTTON, &COMMAND_FULLSCREEN,
     &IMAGE_RESOURCE_ID_TB_FULLSCREEN, kBigHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Screen Snapper"), false, &ID_SCREENSNAPPER_BUTTON, &COMMAND_SCREENSNAPPER,
     &IMAGE_RESOURCE_ID_TB_SCREENSNAP, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Show/Hide Screen Shade"), false, &ID_SCREENCURTAIN_BUTTON,
     &COMMAND_SCREENCURTAIN, &IMAGE_RESOURCE_ID_TB_SCREENCURTAIN, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Measurement Tools"), true, &ID_MATHTOOLS_BUTTON, &COMMAND_MEASUREMENTTOOL,
     &IMAGE_RESOURCE_ID_TB_MATHTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Insert Table"), false, &ID_TABLE_BUTTON, &COMMAND_TABLE,
     &IMAGE_RESOURCE_ID_TB_INSERTTABLE, kSmallHeight},
    {nullptr, false, nullptr, nullptr, nullptr, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Select"), true, &ID_SELECTTOOL_BUTTON, &COMMAND_SELECTTOOL,
     &IMAGE_RESOURCE_ID_TB_SELECTTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Pens"), true, &ID_PENTOOL_BUTTON, &COMMAND_PENTOOL,
     &IMAGE_RESOURCE_ID_TB_PENTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Text"), true, &ID_TEXTTOOL_BUTTON, &COMMAND_TEXTTOOL,
     &IMAGE_RESOURCE_ID_TB_TEXTTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Calligraphic Pens"), true, &ID_CALLIGRAPHICTOOL_BUTTON,
     &COMMAND_CALLIGRAPHICTOOL, &IMAGE_RESOURCE_ID_TB_CALLIGRAPHICTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Lines"), true, &ID_LINETOOL_BUTTON, &COMMAND_LINETOOL,
     &IMAGE_RESOURCE_ID_TB_LINETOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Creative Pens"), true, &ID_FANCYPENTOOL_BUTTON, &COMMAND_FANCYPENTOOL,
     &IMAGE_RESOURCE_ID_TB_FANCYPENTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Shapes"), true, &ID_SHAPETOOL_BUTTON, &COMMAND_SHAPETOOL,
     &IMAGE_RESOURCE_ID_TB_SHAPETOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Magic Pen"), true, &ID_PRESENTATIONTOOL_BUTTON, &COMMAND_PRESENTATIONTOOL,
     &IMAGE_RESOURCE_ID_TB_PRESENTATIONTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Regular Polygons"), true, &ID_REGULARPOLYGON_BUTTON, &COMMAND_REGULARPOLYGON,
     &IMAGE_RESOURCE_ID_TB_POLYGONSHAPE, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Shape Recognition Pen"), true, &ID_SHAPERECOGNITIONTOOL_BUTTON,
     &COMMAND_SHAPERECOGNITIONTOOL, &IMAGE_RESOURCE_ID_TB_SHAPERECOGNITIONTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Fill"), true, &ID_FILLTOOL_BUTTON, &COMMAND_FILLTOOL,
     &IMAGE_RESOURCE_ID_TB_FILLTOOL, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Eraser"), true, &ID_ERASERTOOL_BUTTON, &COMMAND_ERASERTOOL,
     &IMAGE_RESOURCE_ID_TB_ERASERTOOL, kSmallHeight},
    {nullptr, false, nullptr, nullptr, nullptr, kStretchingSeparatorWidth},
    {QT_TRANSLATE_NOOP("MainToolBar", "Customize Toolbar..."), false, &ID_CUSTOMIZETOOLBAR_BUTTON,
     &COMMAND_START_CUSTOMIZE, &IMAGE_RESOURCE_ID_TB_CUSTOMIZETOOLBAR, kSmallHeight},
    {QT_TRANSLATE_NOOP("MainToolBar", "Move Toolbar"), false, &ID_TOGGLETOOLBARPOSITION_BUTTON,
     &COMMAND_TOGGLETOOLBAR, &IMAGE_RESOURCE_ID_TB_TOGGLETOOLBAR, kSmallHeight},
};

// Every row here must be a button: the palette loop passes rows straight to buttonFromRow without
// the label test that the main toolbar makes, so a separator row would dereference null pointers.
const ButtonRow kPalette[] = {
    {QT_TRANSLATE_NOOP("MainToolBar", "Previous Page"), false, &ID_PREVPAGE_BUTTON, &COMMAND_PREVPAGE,
     &IMAGE_RESOURCE_ID_TB_PREVPAGE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Next Page"), false, &ID_NEXTPAGE_BUTTON, &COMMAND_NEXTPAGE,
     &IMAGE_RESOURCE_ID_TB_NEXTPAGE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Add Page"), false, &ID_ADDPAGE_BUTTON, &COMMAND_ADDPAGE,
     &IMAGE_RESOURCE_ID_TB_ADDPAGE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Open File"), false, &ID_OPENDOC_BUTTON, &COMMAND_OPENDOC,
     &IMAGE_RESOURCE_ID_TB_OPENDOC, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Save"), false, &ID_SAVEDOC_BUTTON, &COMMAND_SAVEDOC,
     &IMAGE_RESOURCE_ID_TB_SAVEDOC, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Paste"), false, &ID_PASTE_BUTTON, &COMMAND_PASTE, &IMAGE_RESOURCE_ID_TB_PASTE,
     0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Undo"), false, &ID_UNDO_BUTTON, &COMMAND_UNDO, &IMAGE_RESOURCE_ID_TB_UNDO, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Redo"), false, &ID_REDO_BUTTON, &COMMAND_REDO, &IMAGE_RESOURCE_ID_TB_REDO, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Delete"), false, &ID_DELETE_BUTTON, &COMMAND_DELETE,
     &IMAGE_RESOURCE_ID_TB_DELETE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Show/Hide Screen Shade"), false, &ID_SCREENCURTAIN_BUTTON,
     &COMMAND_SCREENCURTAIN, &IMAGE_RESOURCE_ID_TB_SCREENCURTAIN, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Full Screen"), false, &ID_FULLSCREEN_BUTTON, &COMMAND_FULLSCREEN,
     &IMAGE_RESOURCE_ID_TB_FULLSCREEN, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Screen Snapper"), false, &ID_SCREENSNAPPER_BUTTON, &COMMAND_SCREENSNAPPER,
     &IMAGE_RESOURCE_ID_TB_SCREENSNAP, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Insert Table"), false, &ID_TABLE_BUTTON, &COMMAND_TABLE,
     &IMAGE_RESOURCE_ID_TB_INSERTTABLE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Measurement Tools"), true, &ID_MATHTOOLS_BUTTON, &COMMAND_MEASUREMENTTOOL,
     &IMAGE_RESOURCE_ID_TB_MATHTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Select"), true, &ID_SELECTTOOL_BUTTON, &COMMAND_SELECTTOOL,
     &IMAGE_RESOURCE_ID_TB_SELECTTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Pens"), true, &ID_PENTOOL_BUTTON, &COMMAND_PENTOOL,
     &IMAGE_RESOURCE_ID_TB_PENTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Calligraphic Pens"), true, &ID_CALLIGRAPHICTOOL_BUTTON,
     &COMMAND_CALLIGRAPHICTOOL, &IMAGE_RESOURCE_ID_TB_CALLIGRAPHICTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Creative Pens"), true, &ID_FANCYPENTOOL_BUTTON, &COMMAND_FANCYPENTOOL,
     &IMAGE_RESOURCE_ID_TB_FANCYPENTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Eraser"), true, &ID_ERASERTOOL_BUTTON, &COMMAND_ERASERTOOL,
     &IMAGE_RESOURCE_ID_TB_ERASERTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Lines"), true, &ID_LINETOOL_BUTTON, &COMMAND_LINETOOL,
     &IMAGE_RESOURCE_ID_TB_LINETOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Shapes"), true, &ID_SHAPETOOL_BUTTON, &COMMAND_SHAPETOOL,
     &IMAGE_RESOURCE_ID_TB_SHAPETOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Regular Polygons"), true, &ID_REGULARPOLYGON_BUTTON, &COMMAND_REGULARPOLYGON,
     &IMAGE_RESOURCE_ID_TB_POLYGONSHAPE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Shape Recognition Pen"), true, &ID_SHAPERECOGNITIONTOOL_BUTTON,
     &COMMAND_SHAPERECOGNITIONTOOL, &IMAGE_RESOURCE_ID_TB_SHAPERECOGNITIONTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Magic Pen"), true, &ID_PRESENTATIONTOOL_BUTTON, &COMMAND_PRESENTATIONTOOL,
     &IMAGE_RESOURCE_ID_TB_PRESENTATIONTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Fill"), true, &ID_FILLTOOL_BUTTON, &COMMAND_FILLTOOL,
     &IMAGE_RESOURCE_ID_TB_FILLTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Text"), true, &ID_TEXTTOOL_BUTTON, &COMMAND_TEXTTOOL,
     &IMAGE_RESOURCE_ID_TB_TEXTTOOL, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Properties"), false, &ID_PROPERTIES_BUTTON, &COMMAND_PROPERTIES,
     &IMAGE_RESOURCE_ID_TB_PROPERTIESTAB, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Move Toolbar"), false, &ID_TOGGLETOOLBARPOSITION_BUTTON,
     &COMMAND_TOGGLETOOLBAR, &IMAGE_RESOURCE_ID_TB_TOGGLETOOLBAR, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Zoom"), false, &ID_ZOOM_BUTTON, &COMMAND_ZOOM, &IMAGE_RESOURCE_ID_TB_ZOOM, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Show All Links"), false, &ID_SHOWLINKS_BUTTON, &COMMAND_SHOWLINKS,
     &IMAGE_RESOURCE_ID_TB_SHOWLINKS, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Orvel Keyboard"), false, &ID_KEYBOARD_BUTTON, &COMMAND_KEYBOARD,
     &IMAGE_RESOURCE_ID_TB_KEYBOARD, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Customize"), false, &ID_CUSTOMIZETOOLBAR_BUTTON, &COMMAND_START_CUSTOMIZE,
     &IMAGE_RESOURCE_ID_TB_CUSTOMIZETOOLBAR, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Print"), false, &ID_PRINT_BUTTON, &COMMAND_PRINT, &IMAGE_RESOURCE_ID_TB_PRINT,
     0},
    {QT_TRANSLATE_NOOP("MainToolBar", "show/Hide Alignment"), false, &ID_ALIGNMENT_BUTTON, &COMMAND_ALIGNMENT,
     &IMAGE_RESOURCE_ID_TB_ALIGNMENT, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Clear Page"), false, &ID_CLEARPAGE_BUTTON, &COMMAND_CLEARPAGE,
     &IMAGE_RESOURCE_ID_TB_CLEARPAGE, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Clear Ink from Page"), false, &ID_CLEARINK_BUTTON, &COMMAND_CLEARINK,
     &IMAGE_RESOURCE_ID_TB_CLEARINK, 0},
    {QT_TRANSLATE_NOOP("MainToolBar", "Clone Page"), false, &ID_CLONEPAGE_BUTTON, &COMMAND_CLONEPAGE,
     &IMAGE_RESOURCE_ID_TB_CLONEPAGE, 0},
};

// The contextual toolbar ids, in the order of the id and command lists.
const CAtlString* const kContextualToolbars[] = {
    &ID_PENS_TOOLBAR,      &ID_CALLIGRAPHIC_TOOLBAR, &ID_FANCYPENS_TOOLBAR, &ID_ERASER_TOOLBAR,
    &ID_LINE_TOOLBAR,      &ID_SHAPE_TOOLBAR,        &ID_MATHTOOLS_TOOLBAR, &ID_TEXT_TOOLBAR,
    &ID_REGULAR_POLYGON_TOOLBAR, &ID_IRREGULAR_POLYGON_TOOLBAR};

// Turns a table row into a button for both the main toolbar and the palette. The small picture is
// chosen by comparing the address of the id, not its text, so a row gets 16 instead of 24 only if
// it points at ID_TOGGLETOOLBARPOSITION_BUTTON itself. The row must not be a separator.
boost::shared_ptr<OvlWidgetModel> buttonFromRow(const ButtonRow& row)
{
    // Translation happens now, when the button is built, so the label keeps the language in force
    // at this moment. This does not touch the command, which has its own column.
    const CAtlString label(MainToolBar::tr(row.label));
    // The toolbar-position button has the small picture.
    const float image = row.id == &ID_TOGGLETOOLBARPOSITION_BUTTON ? 16 : 24;
    // Both builders take the label first and the id second, the reverse of the contextual builders
    // further down.
    if (row.toggle)
        return MainToolBar::GenerateDefaultToggleButton(label, *row.id, *row.command, *row.image, image, image);
    return MainToolBar::GenerateDefaultButton(label, *row.id, *row.command, *row.image, image, image);
}

// Fills a printf-style pattern with one number: L"Pen Tool %d" and 3 give "Pen Tool 3". The
// pattern must contain exactly one integer placeholder, since Format cannot check its arguments
// against it.
CAtlString numbered(const wchar_t* pattern, int number)
{
    CAtlString text;
    text.Format(pattern, number);
    return text;
}

// The copies of the default tools of a kind, in the tool manager's order.
void toolCopies(TOOL kind, CAtlArray<boost::shared_ptr<CDrawingTool>>& tools)
{
    // Clearing first means that without a tool manager the caller gets an empty list, not the
    // tools left from the kind it asked for before.
    tools.RemoveAll();
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->GetCopyOfToolsForMenu(kind, tools);
}

// The common start of every contextual toolbar: an empty scrolling toolbar with its id and the
// round panel style. The id should be one of those in kContextualToolbars, because contextualIndex
// finds the lists of a toolbar by it.
boost::shared_ptr<OvlScrollingToolbarModel> newContextualToolbar(const CAtlString& id)
{
    boost::shared_ptr<OvlScrollingToolbarModel> toolbar(new OvlScrollingToolbarModel(id));
    toolbar->SetStyle(OvlWidgetStyle::GetStyle(STYLE_FOLIOSET_PANEL_ROUND));
    return toolbar;
}

// A contextual toolbar of tool-preview buttons for one or two tool kinds;
// the second kind's buttons are numbered on after the first's.
boost::shared_ptr<OvlScrollingToolbarModel> toolButtonToolbar(const CAtlString& id, const TOOL* kinds, int kindCount,
                                                              const wchar_t* idPattern, const wchar_t* labelPattern,
                                                              float buttonWidth)
{
    // The toolbar is returned even if no tools are found; it then simply has no buttons.
    boost::shared_ptr<OvlScrollingToolbarModel> toolbar = newContextualToolbar(id);
    CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
    // The number of buttons made for the kinds already handled, which is where the next kind
    // starts counting.
    int first = 0;
    for (int k = 0; k < kindCount; ++k) {
        toolCopies(kinds[k], tools);
        for (size_t i = 0; i < tools.GetCount(); ++i) {
            // With three tools of the first kind and two of the second, the first kind gets 0, 1
            // and 2, and the second gets 3 + 0 = 3 and 3 + 1 = 4. Ids and labels therefore stay
            // unique across the toolbar.
            const int number = first + static_cast<int>(i);
            // Id and label take the same number, so a button's position, its id and the command it
            // sends all agree. The kind goes along because the preview is drawn according to it.
            toolbar->AddWidget(MainToolBar::GenerateDefaultButton(numbered(idPattern, number),
                                                                  numbered(labelPattern, number), tools[i],
                                                                  kinds[k], buttonWidth));
        }
        // This must come after the inner loop, which numbers from the old value, and before
        // toolCopies refills the array and changes its count.
        first += static_cast<int>(tools.GetCount());
    }
    return toolbar;
}

// The form for a single kind. It passes the address of its own parameter as a one-element array,
// which is valid because the other overload finishes with it before returning.
boost::shared_ptr<OvlScrollingToolbarModel> toolButtonToolbar(const CAtlString& id, TOOL kind,
                                                              const wchar_t* idPattern, const wchar_t* labelPattern,
                                                              float buttonWidth)
{
    return toolButtonToolbar(id, &kind, 1, idPattern, labelPattern, buttonWidth);
}

// Builds the picture that goes inside a button. Callers pass the bare image id, as the "#" in
// front of it is added here.
boost::shared_ptr<OvlImageModel> imageChild(const CAtlString& imageId, float width, float height)
{
    boost::shared_ptr<OvlImageModel> image(new OvlImageModel());
    image->SetSource(CAtlString(L"#") + imageId);
    image->SetSize(width, height);
    return image;
}

// Shared by the toggling and the plain contextual image buttons, which is why it takes the base
// class. The id comes before the label here, unlike in InitDefaultButton; both are strings, so the
// compiler will not notice a swap.
void initContextualImageButton(const boost::shared_ptr<OvlButtonModel>& button, const CAtlString& id,
                               const CAtlString& label, const CAtlString& imageId)
{
    button->SetId(id);
    button->SetLabel(label);
    button->SetSize(kImageButtonWidth, kContextualHeight);
    button->SetStyle(OvlWidgetStyle::GetStyle(STYLE_FOLIOSET_BUTTON_CONTEXT));
    // An empty image id is allowed and gives a button without a picture that still has its size,
    // label and click trigger.
    if (!imageId.IsEmpty())
        button->AddWidget(imageChild(imageId, kContextualImageSize, kContextualImageSize));
    // The label doubles as the command: the controller knows the button by it.
    button->AddTrigger(TRIGGER_BUTTON_CLICK, ID_TARGET, label);
}

} // namespace

// --- Button builders --------------------------------------------------------

void MainToolBar::InitDefaultButton(const boost::shared_ptr<OvlButtonModel>& button, const CAtlString& label,
                                    const CAtlString& id, const CAtlString& command, const CAtlString& imageId,
                                    float imageWidth, float imageHeight)
{
    // Works through the base class so that plain and toggle buttons are set up alike. Label and
    // command are separate arguments here, so the label can be translated while the click still
    // sends a fixed command.
    button->SetId(id);
    button->SetLabel(label);
    // Every button starts at 32 by 32. GenerateDefaultMainToolbar raises the height afterwards for
    // its tall rows.
    button->SetRect(0, 0, 32, kSmallHeight);
    button->AddWidget(imageChild(imageId, imageWidth, imageHeight));
    // The click goes to ID_TARGET, while the drag trigger below is addressed to the native window.
    button->AddTrigger(TRIGGER_BUTTON_CLICK, ID_TARGET, command);
    // An Ovl toolbar view stops this one; elsewhere it starts a drag.
    button->AddTrigger(TRIGGER_MOUSE_DRAG, IOvlNativeWindow::NATIVEWND_ID_STRING, OvlCommand::csStartDnd);
}

boost::shared_ptr<OvlButtonModel> MainToolBar::GenerateDefaultButton(const CAtlString& label, const CAtlString& id,
                                                                     const CAtlString& command,
                                                                     const CAtlString& imageId, float imageWidth,
                                                                     float imageHeight)
{
    boost::shared_ptr<OvlButtonModel> button(new OvlButtonModel());
    InitDefaultButton(button, label, id, command, imageId, imageWidth, imageHeight);
    return button;
}

boost::shared_ptr<OvlToggleButtonModel> MainToolBar::GenerateDefaultToggleButton(
    const CAtlString& label, const CAtlString& id, const CAtlString& command, const CAtlString& imageId,
    float imageWidth, float imageHeight)
{
    // The toggling class is created here and not in InitDefaultButton, which only sees the base
    // class; that is the sole difference from the plain builder.
    boost::shared_ptr<OvlToggleButtonModel> button(new OvlToggleButtonModel());
    InitDefaultButton(button, label, id, command, imageId, imageWidth, imageHeight);
    return button;
}

// Builds a contextual button that shows what its tool draws. It shares its name with the plain
// builder, and the tool argument selects this overload; the id now comes first and the label
// second.
boost::shared_ptr<OvlToggleButtonModel> MainToolBar::GenerateDefaultButton(const CAtlString& id,
                                                                           const CAtlString& label,
                                                                           const boost::shared_ptr<CDrawingTool>& tool,
                                                                           TOOL kind, float buttonWidth)
{
    boost::shared_ptr<OvlToggleButtonModel> button(new OvlToggleButtonModel());
    button->SetId(id);
    button->SetLabel(label);
    button->SetSize(buttonWidth, kContextualHeight);
    button->SetStyle(OvlWidgetStyle::GetStyle(STYLE_FOLIOSET_BUTTON_CONTEXT));

    // A tool that makes no object gets no preview; the button still works.
    CComPtr<IAnnotation4Base> prototype;
    // A null tool leaves the prototype empty. The prototype is made without a temporary file
    // manager, an empty pointer being passed in its place.
    if (tool)
        prototype = tool->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    if (prototype) {
        // The preview is set up before the prototype is written to XML, so that the XML stored in
        // the button already includes it.
        ToolbarUtils::GenerateToolPreview(kind, prototype);
        CAtlStringA xml;
        // The prototype is tested again after the preview step. If it is gone or cannot be written
        // as XML, the button is left without a picture and no error is reported.
        if (prototype && SUCCEEDED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(prototype, xml, XSAVE(0)))) {
            boost::shared_ptr<OvlAnnotationModel> preview(new OvlAnnotationModel());
            // The button keeps the XML text, not the prototype, which is released when this
            // function returns.
            preview->SetAnnotation(xml);
            button->AddWidget(preview);
        }
    }
    // The label is sent as the command, so "Pen Tool 2" is both the name and the message.
    // InitializeIdAndCommandArrays relies on this when it reads labels back as commands; a
    // translated label would change the command too.
    button->AddTrigger(TRIGGER_BUTTON_CLICK, ID_TARGET, label);
    return button;
}

// The eraser toolbar uses this toggling form, with a fixed picture where other tools have a drawn
// preview.
boost::shared_ptr<OvlToggleButtonModel> MainToolBar::GenerateDefaultImageButton(const CAtlString& id,
                                                                                const CAtlString& label,
                                                                                const CAtlString& imageId)
{
    boost::shared_ptr<OvlToggleButtonModel> button(new OvlToggleButtonModel());
    initContextualImageButton(button, id, label, imageId);
    return button;
}

// Looks and acts like the image button above but is a plain button model; the measurement toolbar
// uses it.
boost::shared_ptr<OvlButtonModel> MainToolBar::GenerateDefaultNoToggleImageButton(const CAtlString& id,
                                                                                  const CAtlString& label,
                                                                                  const CAtlString& imageId)
{
    boost::shared_ptr<OvlButtonModel> button(new OvlButtonModel());
    initContextualImageButton(button, id, label, imageId);
    return button;
}

// --- The main toolbar and the palette ---------------------------------------

boost::shared_ptr<OvlToolbarModel> MainToolBar::GenerateDefaultMainToolbar()
{
    boost::shared_ptr<OvlToolbarModel> toolbar(new OvlToolbarModel());
    toolbar->SetId(ID_MAIN_TOOLBAR);
    toolbar->SetSize(200, kSmallHeight);
    // Goes with the tables, in which no button id is repeated.
    toolbar->SetAllowsDuplicateWidgets(false);
    // A right click on the toolbar sends the same command as the Customize Toolbar button.
    toolbar->AddTrigger(TRIGGER_MOUSE_CLICK_RIGHT, ID_TARGET, COMMAND_START_CUSTOMIZE);
    for (const ButtonRow& row : kMainToolbar) {
        // Separators have to be caught here, before buttonFromRow, because their id, command and
        // image pointers are null.
        if (!row.label) {
            boost::shared_ptr<OvlSeparatorModel> separator(new OvlSeparatorModel());
            // The table has one separator of each sort: the one after Insert Table has 0 and keeps
            // the model's own width, and the one before Customize Toolbar is given 0.999 and
            // stretches.
            if (row.size != 0)
                separator->SetWidth(row.size);
            toolbar->AddWidget(separator);
            continue;
        }
        boost::shared_ptr<OvlWidgetModel> button = buttonFromRow(row);
        // The builder has already set 32, so in practice only the three rows with 60 get here.
        if (row.size != kSmallHeight)
            button->SetHeight(row.size);
        toolbar->AddWidget(button);
    }
    // Addressed to the native window, like the drag trigger of the buttons, and carries an empty
    // command string.
    toolbar->AddTrigger(TRIGGER_DND_DROP, IOvlNativeWindow::NATIVEWND_ID_STRING, CAtlString());
    return toolbar;
}

boost::shared_ptr<OvlToolbarModel> MainToolBar::GenerateFullToolbarButtonList()
{
    // The palette gets no id, size or triggers of its own, unlike the main toolbar; it is only a
    // container for the buttons.
    boost::shared_ptr<OvlToolbarModel> toolbar(new OvlToolbarModel());
    toolbar->SetAllowsDuplicateWidgets(false);
    for (const ButtonRow& row : kPalette)
        toolbar->AddWidget(buttonFromRow(row));
    return toolbar;
}

// --- The contextual toolbars -------------------------------------------------

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultPensToolbar()
{
    // The order decides the numbering: pens come first and highlighters continue after them.
    // Swapping the two would give existing button ids and commands to different tools.
    const TOOL kinds[] = {TOOL_PEN, TOOL_HILIGHTER};
    // Highlighters share the pens' patterns, so with four pens the first highlighter is PenButton4
    // with the label "Pen Tool 4".
    return toolButtonToolbar(ID_PENS_TOOLBAR, kinds, 2, L"Folioset.Toolbar.PensToolbar.PenButton%d", L"Pen Tool %d",
                             64);
}

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultFancyPensToolbar()
{
    return toolButtonToolbar(ID_FANCYPENS_TOOLBAR, TOOL_FANCYPEN, L"Folioset.Toolbar.FancyPensToolbar.FancyPenButton%d",
                             L"Fancy Pen Tool %d", 64);
}

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultCalligraphicPensToolbar()
{
    return toolButtonToolbar(ID_CALLIGRAPHIC_TOOLBAR, TOOL_CALLIGRAPHIC,
                             L"Folioset.Toolbar.CalligraphicToolbar.CalligraphicPenButton%d",
                             L"Calligraphic Pen Tool %d", 64);
}

// Does not go through toolButtonToolbar because erasers show fixed pictures; the tools are fetched
// only to learn how many buttons are needed.
boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultEraserToolbar()
{
    boost::shared_ptr<OvlScrollingToolbarModel> toolbar = newContextualToolbar(ID_ERASER_TOOLBAR);
    CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
    toolCopies(TOOL_ERASER, tools);
    // Ordered from thin to thick to match the button numbers. The last picture is used for every
    // further eraser: with five tools, numbers 0 to 4 take entries 0, 1, 2, 2 and 2. The limit in
    // qMin must stay the last index of this array.
    const CAtlString* images[] = {&IMAGE_RESOURCE_ID_TB_ERASERTOOLTHIN, &IMAGE_RESOURCE_ID_TB_ERASERTOOLMEDIUM,
                                  &IMAGE_RESOURCE_ID_TB_ERASERTOOLTHICK};
    for (size_t i = 0; i < tools.GetCount(); ++i) {
        const int number = static_cast<int>(i);
        toolbar->AddWidget(GenerateDefaultImageButton(numbered(L"Folioset.Toolbar.EraserToolbar.EraserButton%d", number),
                                                      numbered(L"Eraser Tool %d", number),
                                                      *images[qMin(number, 2)]));
    }
    return toolbar;
}

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultLineToolbar()
{
    // Straight lines are numbered first and curved lines follow, so two straight lines make the
    // first curved one "Line Tool 2".
    const TOOL kinds[] = {TOOL_STRAIGHTLINE, TOOL_CURVELINE};
    return toolButtonToolbar(ID_LINE_TOOLBAR, kinds, 2, L"Folioset.Toolbar.LineToolbar.LineButton%d",
                             L"Line Tool %d", 64);
}

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultShapeToolbar()
{
    // Shape buttons are 48 wide, as the regular polygon buttons are; pens, lines and text use 64.
    return toolButtonToolbar(ID_SHAPE_TOOLBAR, TOOL_SHAPE, L"Folioset.Toolbar.ShapeToolbar.ShapeButton%d",
                             L"Shape Tool %d", 48);
}

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultTextToolbar()
{
    return toolButtonToolbar(ID_TEXT_TOOLBAR, TOOL_TEXT, L"Folioset.Toolbar.TextToolbar.TextButton%d",
                             L"Text Tool %d", 64);
}

// Here the label is not a numbered text but a command constant, such as COMMAND_RULER, and since
// the label is sent on a click, the button sends that command. Only the ids carry a number.
boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultMathToolbar()
{
    boost::shared_ptr<OvlScrollingToolbarModel> toolbar = newContextualToolbar(ID_MATHTOOLS_TOOLBAR);
    CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
    toolCopies(TOOL_MEASUREMENT, tools);
    // Every copy past the third is another compass.
    const std::pair<const CAtlString*, const CAtlString*> kinds[] = {
        {&COMMAND_RULER, &IMAGE_RESOURCE_ID_TB_RULER},
        {&COMMAND_PROTRACTOR, &IMAGE_RESOURCE_ID_TB_PROTRACTOR},
        {&COMMAND_GEODREIECK, &IMAGE_RESOURCE_ID_TB_GEODREIECK},
        {&COMMAND_COMPASS, &IMAGE_RESOURCE_ID_TB_COMPASS}};
    for (size_t i = 0; i < tools.GetCount(); ++i) {
        const int number = static_cast<int>(i);
        // The position alone picks the entry, not the tool itself, so the tool manager must
        // deliver ruler, protractor, geodreieck and compass in this order. Numbers 3, 4 and 5 all
        // give entry 3, so those buttons differ in id but send the same command.
        const auto& kind = kinds[qMin(number, 3)];
        toolbar->AddWidget(GenerateDefaultNoToggleImageButton(
            numbered(L"Folioset.Toolbar.MeasurementToolbar.MeasurementButton%d", number), *kind.first,
            *kind.second));
    }
    return toolbar;
}

boost::shared_ptr<OvlScrollingToolbarModel> MainToolBar::GenerateDefaultRegularPolygonToolbar()
{
    return toolButtonToolbar(ID_REGULAR_POLYGON_TOOLBAR, TOOL_REGULARPOLYGON,
                             L"Folioset.Toolbar.RegularPolygonToolbar.RegularPolygonButton%d",
                             L"Regular Polygon Tool %d", 48);
}

// --- The document ------------------------------------------------------------

boost::shared_ptr<OvlDocumentModel> MainToolBar::GenerateDefaultToolbarDocument()
{
    // Every call builds a new document with new widgets, and nothing is cached. The tool buttons
    // reflect the tool manager at this moment, so the manager should exist beforehand; without it
    // the contextual toolbars are added empty.
    boost::shared_ptr<OvlDocumentModel> document(new OvlDocumentModel());
    document->SetInfo(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_CURRENT);
    document->Add(GenerateDefaultMainToolbar());
    document->Add(GenerateDefaultPensToolbar());
    document->Add(GenerateDefaultFancyPensToolbar());
    document->Add(GenerateDefaultCalligraphicPensToolbar());
    document->Add(GenerateDefaultEraserToolbar());
    document->Add(GenerateDefaultLineToolbar());
    document->Add(GenerateDefaultShapeToolbar());
    document->Add(GenerateDefaultTextToolbar());
    document->Add(GenerateDefaultMathToolbar());
    document->Add(GenerateDefaultRegularPolygonToolbar());
    return document;
}

// --- The id and command lists --------------------------------------------------

int MainToolBar::contextualIndex(const CAtlString& toolbarId)
{
    // The result indexes both kContextualToolbars and m_contextualLists, so CONTEXTUAL_KINDS must
    // not exceed the ten entries of the table or the size of the member array. Compare is
    // case-sensitive, so an id has to match exactly.
    for (int i = 0; i < CONTEXTUAL_KINDS; ++i)
        if (toolbarId.Compare(*kContextualToolbars[i]) == 0)
            return i;
    // Stands for any toolbar that is not contextual, the main toolbar included. Callers must test
    // for it before indexing.
    return -1;
}

// Records the buttons of a contextual toolbar so that they can be recognised later. It reads the
// panel it is given, not the default tables, so the lists follow the buttons that panel really
// holds.
void MainToolBar::InitializeIdAndCommandArrays(const CAtlString& toolbarId,
                                               const boost::shared_ptr<OvlPanelModel>& panel)
{
    const int index = contextualIndex(toolbarId);
    if (index < 0 || !panel)
        return;
    // Each of the early returns comes before the lists are cleared, so an unknown id, a null panel
    // or a missing widget list leaves the earlier contents as they were.
    const boost::shared_ptr<OvlWidgetList> widgets = panel->Widgets();
    if (!widgets)
        return;
    IdsAndCommands& lists = m_contextualLists[index];
    // Emptying both lists lets the function be called again for the same toolbar; otherwise the
    // old buttons would stay in front of the new ones.
    lists.ids.RemoveAll();
    lists.commands.RemoveAll();
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *widgets) {
        // A null widget is left out of both lists, so later entries move up together and stay
        // paired, though an index may then differ from the widget's place in the panel.
        if (!widget)
            continue;
        lists.ids.Add(widget->GetId());
        // The label is stored as the command because contextual buttons send their label on a
        // click. Entry i here belongs to entry i of the ids: PenButton0 pairs with "Pen Tool 0".
        lists.commands.Add(widget->GetLabel());
    }
}

// Null means the id is not a contextual toolbar; a known toolbar that has not been filled yet
// gives an empty list instead. The pointer leads into this object, so it must not outlive it, and
// the contents change when InitializeIdAndCommandArrays runs again for that toolbar.
const CAtlArray<CAtlString>* MainToolBar::contextualIds(const CAtlString& toolbarId) const
{
    const int index = contextualIndex(toolbarId);
    return index < 0 ? nullptr : &m_contextualLists[index].ids;
}

// The counterpart of contextualIds, with the same null and lifetime rules. An index found in one
// list can be used in the other.
const CAtlArray<CAtlString>* MainToolBar::contextualCommands(const CAtlString& toolbarId) const
{
    const int index = contextualIndex(toolbarId);
    return index < 0 ? nullptr : &m_contextualLists[index].commands;
}
