// The program's pictures as the code asks for them: every name resolves
// among the resources and loads at the size its use needs; the pointer
// pictures carry ink at their hot spots; the contextual toolbars' image ids
// resolve through the toolbar controller; the page recorder's buttons lie
// beside the program. A process of its own: the main test binary carries
// small stand-ins of some of these names.
#include "AppPathUtils.h"
#include "MainToolBar.h"
#include "MainToolBarController.h"
#include "OVAppInfo.h"
#include "OvlDocumentModel.h"
#include "OvlImageModel.h"
#include "OvlPanelModel.h"
#include "PlatformSpecificServicesForLibraries.h"
#include "SDImage.h"
#include "ToolManagerTestSupport.h"
#include "ToolbarConstants.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

namespace {

struct Picture {
    const char* name;
    int size;
};

// Every picture the program asks for by name, at the size its use needs.
const Picture kPictures[] = {
    // Main toolbar buttons without a larger form, and the menus' pictures.
    {"Toolbar_NewDocument.png", 24}, {"Toolbar_HighlighterPen.png", 24}, {"Toolbar_Zoom.png", 24},
    {"Toolbar_Keyboard.png", 24}, {"Toolbar_ToggleToolbar.png", 24}, {"Toolbar_ArrowSideways.png", 24},
    {"Toolbar_Customize.png", 24},
    // Asked for in their larger form only.
    {"Toolbar_Print_32x32.png", 32}, {"Toolbar_ClearPage_32x32.png", 32}, {"Toolbar_ClearInk_32x32.png", 32},
    {"Toolbar_ClonePage_32x32.png", 32}, {"Toolbar_Alignment_32x32.png", 32},
    {"Toolbar_Properties_32x32.png", 32}, {"Toolbar_ShowAllLinks_32x32.png", 32},
    // Half of a colour button's icon.
    {"Toolbar_Shadow.png", 12},
    // The contextual toolbars' image buttons.
    {"Toolbar_EraserMenuThinLine.png", 36}, {"Toolbar_EraserMenuMedLine.png", 36},
    {"Toolbar_EraserMenuThickLine.png", 36}, {"Toolbar_Ruler.png", 36}, {"Toolbar_Protractor.png", 36},
    {"Toolbar_Geodreieck.png", 36}, {"Toolbar_Compass.png", 36},
    // Side dock tabs and the text format buttons.
    {"PageSorter_Tab.png", 16}, {"Gallery_Tab.png", 16}, {"Attachment_Tab.png", 16}, {"Properties_Tab.png", 16},
    {"bold.png", 16}, {"italic.png", 16}, {"underline.png", 16}, {"justleft.png", 16}, {"justcenter.png", 16},
    {"justright.png", 16}, {"bullet.png", 16}, {"subscript.png", 16}, {"superscript.png", 16},
    // Pointer pictures.
    {"handcursor.png", 32}, {"rotatecursor.png", 32}, {"movecursor.png", 32}, {"textcursor.png", 32},
    {"updownshadecursor.png", 32}, {"leftrightshadecursor.png", 32}, {"noneshadecursor.png", 32},
    {"connectorcursor.png", 32}, {"shapecursor.png", 32}, {"fillcursor.png", 32},
    {"highlightercursor_24X24.png", 24},
    // Marks on page objects: the 16x16 context button, the 18x18 corners.
    {"lockicon.png", 16}, {"infinity.png", 16}, {"link_web_18X18.png", 18}, {"link_page_18X18.png", 18},
    {"link_attachment_18X18.png", 18}, {"sound_18x18.png", 18}, {"play_learningObject_18x18.png", 18},
    {"info_icon.png", 18},
    // The link dialog's tab buttons.
    {"link_web_24X24.png", 24}, {"link_page_24X24.png", 24}, {"link_fileBrowse_24x24.png", 24},
    {"link_attachment_24X24.png", 24},
    {"flashdefault.png", 96}, {"noflash.png", 96}, {"learningobject.png", 64},
    {"circular_closebutton.png", 24}, {"screencurtain_closebutton.png", 16},
    // The page browser's control bar.
    {"browser_left_arrow_icon.png", 24}, {"browser_right_arrow_icon.png", 24}, {"browser_home-button.png", 24},
    {"browser_set-home-button.png", 24}, {"browser_flip-chrome-bar-button.png", 24},
    {"browser_go-button.png", 24}, {"browser_stop-loading-button.png", 24},
    {"browser_onscreen-keyboard-button.png", 24}, {"browser_reload-page-button.png", 24},
    {"browser_dev-tools-button.png", 24}, {"oops-face-21-21.png", 21},
    // The gallery's search row.
    {"gallery_searchbuttonicon.png", 16}, {"gallery_searchstopbuttonicon.png", 16}, {"gallery_backbutton.png", 16},
    {"gallery_optionsbuttonicon.png", 16}, {"gallery_peninputbuttonicon.png", 16},
};

// Main toolbar buttons whose icon carries the "_32x32" form beside the
// 24x24 picture.
const char* const kToolbarPairs[] = {
    "Toolbar_Cursor.png",       "Toolbar_Pen.png",           "Toolbar_Presentation.png", "Toolbar_FancyPen.png",
    "Toolbar_Calligraphic.png", "Toolbar_ShapeRecognition.png", "Toolbar_Eraser.png",    "Toolbar_Line.png",
    "Toolbar_Shapes.png",       "Toolbar_Polygon.png",       "Toolbar_Fill.png",         "Toolbar_Text.png",
    "Toolbar_MathTools.png",    "Toolbar_Table.png",         "Toolbar_OpenDocument.png", "Toolbar_SaveDocument.png",
    "Toolbar_PasteObject.png",  "Toolbar_Undo.png",          "Toolbar_Redo.png",         "Toolbar_DeleteObject.png",
    "Toolbar_PreviousPage.png", "Toolbar_NextPage.png",      "Toolbar_AddPage.png",      "Toolbar_ScreenCurtain.png",
    "Toolbar_ScreenSnapper.png", "Toolbar_FullScreen.png",   "Toolbar_FullScreenExit.png",
    "Toolbar_FullScreenMenu.png",
};

QString largeForm(QString name)
{
    return name.insert(name.lastIndexOf(QLatin1String(".png")), QLatin1String("_32x32"));
}

void expectPicture(const QString& name, int size)
{
    const QString path = OVAppInfo::pathForResource(name, QString());
    ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << qPrintable(name);
    EXPECT_EQ(QSize(size, size), image.size()) << qPrintable(name);
    EXPECT_TRUE(image.hasAlphaChannel()) << qPrintable(name);
}

TEST(ProgramPictures, EveryNameTheProgramAsksForLoadsAtItsSize)
{
    for (const Picture& picture : kPictures)
        expectPicture(QLatin1String(picture.name), picture.size);
    for (const char* name : kToolbarPairs) {
        expectPicture(QLatin1String(name), 24);
        expectPicture(largeForm(QLatin1String(name)), 32);
    }
    // A name nobody drew stays unresolved.
    EXPECT_TRUE(OVAppInfo::pathForResource(QStringLiteral("Toolbar_Nothing.png"), QString()).isEmpty());
    EXPECT_TRUE(OVAppInfo::getResource<QPixmap>(QStringLiteral("Toolbar_Nothing.png")).isNull());
}

// Some ink within three pixels of the point.
bool inkNear(const QImage& image, const QPoint& point)
{
    for (int y = point.y() - 3; y <= point.y() + 3; ++y)
        for (int x = point.x() - 3; x <= point.x() + 3; ++x)
            if (image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) >= 128)
                return true;
    return false;
}

TEST(ProgramPictures, PointerPicturesTouchTheirHotSpots)
{
    CPlatformSpecificServicesForLibraries services;
    // The page's cursor values that show a picture; the rest are Qt's own.
    for (PFCURSOR value : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 20, 21}) {
        const QCursor cursor = services.cursorFor(value);
        EXPECT_EQ(Qt::BitmapCursor, cursor.shape()) << value;
        const QImage image = cursor.pixmap().toImage();
        ASSERT_FALSE(image.isNull()) << value;
        const QPoint hot = cursor.hotSpot();
        EXPECT_TRUE(hot.x() >= 0 && hot.y() >= 0 && hot.x() <= image.width() && hot.y() <= image.height())
            << value << " " << hot.x() << "," << hot.y();
        EXPECT_TRUE(inkNear(image, hot)) << value << " " << hot.x() << "," << hot.y();
        // Transparent around the shape: a corner shows the page through.
        EXPECT_EQ(0, qAlpha(image.pixel(image.width() - 1, 0)) * qAlpha(image.pixel(0, 0))) << value;
    }
    const QCursor move = OVAppInfo::getResource<QCursor>(QStringLiteral("movecursor.png"));
    EXPECT_FALSE(move.pixmap().isNull());
    EXPECT_EQ(QPoint(16, 16), move.hotSpot());
}

// Every image of a panel and of the panels inside it, as "#id" sources.
void collectImageSources(const boost::shared_ptr<OvlObjectModel>& object, QStringList& sources)
{
    if (auto image = boost::dynamic_pointer_cast<OvlImageModel>(object))
        sources << QString(image->GetSource());
    if (auto panel = boost::dynamic_pointer_cast<OvlPanelModel>(object))
        if (panel->Widgets())
            for (const auto& widget : *panel->Widgets())
                collectImageSources(widget, sources);
}

// The object kinds the tools make are registered by the test environment.
class ContextualToolbarPictures : public ToolManagerFixture
{
};

// The main toolbar's buttons show their actions' icons; the contextual
// toolbars show the controller's images.
TEST_F(ContextualToolbarPictures, EveryImageIdResolvesThroughTheController)
{
    MainToolBarController controller(nullptr, nullptr);
    const boost::shared_ptr<OvlDocumentModel> document = MainToolBar::GenerateDefaultToolbarDocument();
    QStringList sources;
    for (const auto& object : *document->Objects()) {
        auto widget = boost::dynamic_pointer_cast<OvlWidgetModel>(object);
        if (widget && widget->GetId().Compare(ToolbarConstants::ID_MAIN_TOOLBAR) != 0)
            collectImageSources(object, sources);
    }
    // Three eraser widths and the four measurement tools.
    ASSERT_EQ(7, sources.size()) << qPrintable(sources.join(' '));
    for (const QString& source : sources) {
        ASSERT_TRUE(source.startsWith('#')) << qPrintable(source);
        const boost::shared_ptr<SDImage> image = controller.GetImageResource(CAtlString(source.mid(1)));
        ASSERT_TRUE(image) << qPrintable(source);
        EXPECT_EQ(36u, image->GetWidth()) << qPrintable(source);
        EXPECT_EQ(36u, image->GetHeight()) << qPrintable(source);
    }
}

TEST(ProgramPictures, RecorderButtonsLieBesideTheProgram)
{
    // Where the page recorder reads them: "resources/" in the program's folder.
    CAtlString folder = CAppPathUtils::GetAppDirectory() + L"/resources/";
    for (const wchar_t* name : {L"rewind_off.png", L"rewind_on.png", L"pause_off.png", L"pause_on.png",
                                L"play_off.png", L"play_on.png", L"record_off.png", L"record_on.png",
                                L"animation_recording.png"}) {
        const boost::shared_ptr<SDImage> image = SDImage::FromFile(folder + name);
        ASSERT_TRUE(image) << QString::fromWCharArray(name).toStdString();
        EXPECT_EQ(48u, image->GetWidth());
    }
}

} // namespace
