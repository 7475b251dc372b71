// The widget bridge layer's listeners, window control, language and the
// objects that movies inject into the page.
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

#include "EnhancedFlashLayer.h"
#include "WidgetBridgeTestSupport.h"
#include "layoutmanager.h"

using namespace bridgefakes;

namespace {

class CGermanInterface : public CGenericGUILang
{
public:
    CAtlString GetCurrentUserLanguageLocaleCode() override { return CAtlString(L"de_DE"); }
};

class WidgetBridgeLayerTest : public BridgePageFixture
{
protected:
    WidgetBridgeLayerTest()
    {
        Bridge().RegisterAll();
        layer = MakeLayer();
    }
    ~WidgetBridgeLayerTest() override
    {
        layer.reset();
        Bridge().RegisterAll();
    }

    boost::shared_ptr<CEnhancedFlashLayer> MakeLayer()
    {
        boost::shared_ptr<CEnhancedFlashLayer> made(
            new CEnhancedFlashLayer(tools, document->uiState.get(), &host, below));
        made->addInjectionListeners();
        made->addWindowControlListeners();
        made->addDndListeners();
        made->addLocalizationListeners();
        return made;
    }
    CComPtr<CMovie> Movie(int player, RectF place)
    {
        CComPtr<CMovie> movie = Placed(new CMovie(player, place));
        movie->tempDir = movieFolder.toStdString();
        return movie;
    }
    std::string WriteFile(const QString& path, const char* text = "data")
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path.toStdString();
    }
    unsigned Count() { return model->GetForegroundAnnotationCount(); }
    CComPtr<IAnnotation4Base> Top() { return model->GetForegroundAnnotationByIndex(Count() - 1); }

    boost::shared_ptr<CEnhancedFlashLayer> layer;
    QTemporaryDir outer;
    QString movieFolder = [this] {
        QDir(outer.path()).mkdir("movie");
        return outer.path() + "/movie";
    }();
};

// --- Listeners -------------------------------------------------------------------------

TEST_F(WidgetBridgeLayerTest, EveryListenerHoldsTheIdItsComponentAnsweredAndNoneOutlivesTheLayer)
{
    typedef CEnhancedFlashLayer L;
    const std::pair<L::Listener, int> expected[] = {
        {L::kDoDragDrop, 700}, {L::kDoDragScreenCapture, 800}, {L::kSupportedType, 900},
        {L::kInjectXML, 100},  {L::kInjectText, 200},          {L::kInjectScreenCapture, 300},
        {L::kMove, 400},       {L::kGetDesktopBounds, 500},     {L::kSetSize, 600},
        {L::kGetCurrentLanguage, 1000}};
    for (const auto& entry : expected)
        EXPECT_EQ(layer->GetListenerId(entry.first), entry.second) << entry.first;

    layer.reset();
    CBridge& bridge = Bridge();
    EXPECT_TRUE(bridge.injection.xml.listeners.empty() && bridge.injection.text.listeners.empty() &&
                bridge.injection.capture.listeners.empty());
    EXPECT_TRUE(bridge.window.move.listeners.empty() && bridge.window.bounds.listeners.empty() &&
                bridge.window.size.listeners.empty());
    EXPECT_TRUE(bridge.dnd.drag.listeners.empty() && bridge.dnd.capture.listeners.empty() &&
                bridge.dnd.type.listeners.empty());
    EXPECT_TRUE(bridge.localization.language.listeners.empty());
}

TEST_F(WidgetBridgeLayerTest, AMissingComponentLeavesItsSetUnregisteredAndTheRestOfThePageWorking)
{
    layer.reset();
    Bridge().RegisterAll();
    Bridge().Withdraw(WINDOW_CONTROL_HOST_GUID);
    Bridge().Withdraw(DRAG_AND_DROP_HOST_GUID);
    layer = MakeLayer();
    EXPECT_EQ(layer->GetListenerId(CEnhancedFlashLayer::kMove), CEnhancedFlashLayer::kNoListener);
    EXPECT_EQ(layer->GetListenerId(CEnhancedFlashLayer::kSetSize), CEnhancedFlashLayer::kNoListener);
    EXPECT_EQ(layer->GetListenerId(CEnhancedFlashLayer::kDoDragDrop), CEnhancedFlashLayer::kNoListener);
    EXPECT_EQ(layer->GetListenerId(CEnhancedFlashLayer::kInjectText), 200);

    // Back before the layer goes: the window set is removed even with its
    // unregistered ids, the drag-and-drop set only when it was registered.
    Bridge().RegisterAll();
    layer.reset();
    EXPECT_EQ(Bridge().window.move.removed, (std::vector<int>{CEnhancedFlashLayer::kNoListener}));
    EXPECT_EQ(Bridge().window.size.removed, (std::vector<int>{CEnhancedFlashLayer::kNoListener}));
    EXPECT_TRUE(Bridge().dnd.drag.removed.empty());
}

// --- Window control and language ---------------------------------------------------------

TEST_F(WidgetBridgeLayerTest, AMoveMovesEveryObjectOfThePlayerAndBoundsAnswerTheFirstOnly)
{
    CComPtr<CMovie> first = Movie(7, RectF(10, 20, 100, 50));
    CComPtr<CMovie> other = Movie(8, RectF(300, 300, 100, 50));
    CComPtr<CMovie> second = Movie(7, RectF(500, 20, 100, 50));
    EXPECT_EQ(controller->SetPageHeight(1200), S_OK);

    Bridge().window.move.Fire(7, 15, 25);
    EXPECT_EQ(PositionOf(first).X, 25.0f);
    EXPECT_EQ(PositionOf(first).Y, 45.0f);
    EXPECT_EQ(PositionOf(second).X, 515.0f);
    EXPECT_EQ(PositionOf(other).X, 300.0f);

    Bridge().window.bounds.Fire(7);
    EXPECT_EQ(first->log, (std::vector<std::string>{"bounds 7 (0,0,800,1200) (25,45,100,50)"}));
    EXPECT_TRUE(second->log.empty());
    Bridge().window.bounds.Fire(99);
    EXPECT_TRUE(other->log.empty());
}

TEST_F(WidgetBridgeLayerTest, ASizeRequestRepaintsThePageForAKnownPlayerAndAlwaysMarksItDirty)
{
    Movie(7, RectF(10, 20, 100, 50));
    controller->SetDirty(false);
    redraws.clear();
    Bridge().window.size.Fire(99, 640, 480);
    EXPECT_TRUE(redraws.empty());
    EXPECT_TRUE(controller->IsDirty());

    Bridge().window.size.Fire(7, 640, 480);
    EXPECT_EQ(redraws, (std::vector<CRect>{CRect(0, 0, 800, 6000)}));
}

TEST_F(WidgetBridgeLayerTest, ALanguageRequestAnswersTheInterfaceLanguagesLocale)
{
    CComPtr<CMovie> movie = Movie(7, RectF(10, 20, 100, 50));
    CGermanInterface german;
    IGUILang* before = CBasicLayoutManager::m_pGUILang;
    CBasicLayoutManager::m_pGUILang = &german;
    Bridge().localization.language.Fire(7);
    Bridge().localization.language.Fire(99);
    CBasicLayoutManager::m_pGUILang = before;
    EXPECT_EQ(movie->log, (std::vector<std::string>{"language de_DE"}));
}

// --- Injection ------------------------------------------------------------------------------

TEST_F(WidgetBridgeLayerTest, AnInjectedObjectIsPlacedOverItsMovieKeptOnThePageAndTurnedLikeTheMovie)
{
    struct Case {
        RectF movie;
        float angle;
        RectF area;
        RectF placed;
    } cases[] = {
        // Centre maps to x 700: a 300 wide object stops at the right edge.
        {RectF(600, 100, 200, 150), 0.0f, RectF(-50, 0, 300, 100), RectF(500, 100, 300, 100)},
        // Centre above the page: the top is 0.
        {RectF(100, 50, 200, 150), 0.0f, RectF(0, -300, 300, 100), RectF(100, 0, 300, 100)},
        // Left of the page: the left is 0.
        {RectF(0, 50, 200, 150), 30.0f, RectF(-100, 0, 100, 40), RectF(0, 50, 100, 40)},
    };
    for (const Case& c : cases) {
        CComPtr<CMovie> movie = Movie(7, c.movie);
        movie->put_Rotation(c.angle, nullptr);
        CComPtr<IAnnotation4Base> object = MakeBox(RectF(0, 0, 1, 1));
        const unsigned before = Count();
        layer->TranslateInjectedAnnotation(object, movie, c.area);
        const RectF placed = PositionOf(object);
        EXPECT_EQ(placed.X, c.placed.X);
        EXPECT_EQ(placed.Y, c.placed.Y);
        EXPECT_EQ(placed.Width, c.placed.Width);
        EXPECT_EQ(placed.Height, c.placed.Height);
        EXPECT_EQ(object->get_Rotation(), c.angle);
        EXPECT_EQ(Count(), before + 1);
        EXPECT_EQ(Top(), object);
    }
}

TEST_F(WidgetBridgeLayerTest, XmlOfTypeSvgOrFileInAnyCaseIsInjectedAndOtherTypesMakeNothing)
{
    Movie(7, RectF(0, 0, 800, 600));
    const std::string picture = WriteFile(movieFolder + "/pic.png");
    const std::string url = "file://" + picture;
    struct Case {
        const char* type;
        std::string data;
        bool made;
    } cases[] = {
        {"svg", "<svg><rect/></svg>", true},   {"SVG", "<svg><rect/></svg>", true},
        {"Svg", "<svg><rect/></svg>", true},   {"FILE", url, true},
        {"File", url, true},                   {"png", url, false},
        {"text", "hello", false},
    };
    for (const Case& c : cases) {
        const unsigned before = Count();
        Bridge().injection.xml.Fire(7, 0, 0, CAtlString(c.type), Wide(c.data));
        EXPECT_EQ(Count(), before + (c.made ? 1u : 0u)) << c.type;
    }
    ASSERT_EQ(document->files.imported.size(), 5u);
    EXPECT_EQ(document->files.imported[3], picture);
}

TEST_F(WidgetBridgeLayerTest, AnSvgPackageHoldsTheShapesAndTheMoviesResourcesButNoDefs)
{
    Movie(7, RectF(0, 0, 800, 600));
    WriteFile(movieFolder + "/pic.png");
    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"svg"),
                                CAtlString(L"<svg><defs><resource galleryitemfolder=\"images\" xlink:href=\"pic.png\"/>"
                                           L"<other/></defs><rect width=\"10\"/><circle r=\"3\"/></svg>"));
    ASSERT_EQ(document->files.imported.size(), 1u);
    EXPECT_EQ(document->files.entries, (std::vector<std::string>{"images/pic.png", "page0.svg"}));
    const std::string& page = document->files.pageText;
    EXPECT_EQ(page.rfind("<svg><rect", 0), 0u) << page;
    EXPECT_NE(page.find("<circle"), std::string::npos) << page;
    EXPECT_EQ(page.substr(page.size() - 6), "</svg>");
    EXPECT_EQ(page.find("defs"), std::string::npos);
    EXPECT_EQ(page.find("resource"), std::string::npos);
    // The private folder of the import is gone with its package.
    EXPECT_FALSE(QFileInfo(QString::fromStdString(document->files.imported[0])).dir().exists());
}

TEST_F(WidgetBridgeLayerTest, BracedCharacterDataIsRestoredOnlyAfterTheStartOfTheText)
{
    Movie(7, RectF(0, 0, 800, 600));
    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"svg"),
                                CAtlString(L"<svg><text>{![CDATA[a<b]]}</text></svg>"));
    ASSERT_EQ(document->files.imported.size(), 1u);
    const std::string& page = document->files.pageText;
    EXPECT_TRUE(page.find("a&lt;b") != std::string::npos || page.find("<![CDATA[a<b]]>") != std::string::npos)
        << page;

    // At the very start it stays as it is, and the text is no XML.
    const unsigned before = Count();
    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"svg"), CAtlString(L"{![CDATA[<svg/>]]}"));
    EXPECT_EQ(document->files.imported.size(), 1u);
    EXPECT_EQ(Count(), before);
}

TEST_F(WidgetBridgeLayerTest, AFailedSvgImportInjectsNothingAndLeavesNothingForTheNextPackage)
{
    Movie(7, RectF(0, 0, 800, 600));
    WriteFile(movieFolder + "/pic.png");
    const unsigned before = Count();
    // The first resource is copied before the second, without its folder, fails.
    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"svg"),
                                CAtlString(L"<svg><defs><resource galleryitemfolder=\"images\" xlink:href=\"pic.png\"/>"
                                           L"<Resource xlink:href=\"pic.png\"/></defs><rect/></svg>"));
    EXPECT_TRUE(document->files.imported.empty());
    EXPECT_EQ(Count(), before);

    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"svg"), CAtlString(L"<svg><rect/></svg>"));
    EXPECT_EQ(document->files.entries, (std::vector<std::string>{"page0.svg"}));
}

TEST_F(WidgetBridgeLayerTest, AResourceOrFileFromOutsideTheMoviesOwnFolderIsRefused)
{
    Movie(7, RectF(0, 0, 800, 600));
    WriteFile(movieFolder + "/pic.png");
    const std::string outside = WriteFile(outer.path() + "/outside.txt", "secret");
    ASSERT_EQ(::symlink(outside.c_str(), (movieFolder + "/link.txt").toStdString().c_str()), 0);
    struct Case {
        int player;
        const wchar_t* folder;
        const wchar_t* href;
    } refused[] = {
        {7, L"../escape", L"pic.png"},  // out of the package
        {7, L"a/b", L"pic.png"},        // not one name
        {7, L".", L"pic.png"},
        {7, L"..", L"pic.png"},
        {7, L"images", L"../outside.txt"}, // out of the movie's folder
        {7, L"images", L"link.txt"},       // the same through a link
        {99, L"images", L"pic.png"},       // a movie that is not on the page has no folder
    };
    const unsigned before = Count();
    for (const Case& c : refused) {
        CAtlString svg;
        svg.Format(L"<svg><defs><resource galleryitemfolder=\"%s\" xlink:href=\"%s\"/></defs><rect/></svg>",
                   c.folder, c.href);
        CComPtr<IAnnotation4Base> made;
        EXPECT_EQ(layer->CreateAnnotationFromSVG(svg, &made.p, c.player), E_ACCESSDENIED) << Narrow(svg);
        EXPECT_FALSE(made);
    }
    EXPECT_FALSE(QFileInfo::exists(outer.path() + "/escape"));

    // A file URL names a file of the movie's own folder, nothing else.
    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"file"), Wide("file://" + outside));
    Bridge().injection.xml.Fire(7, 0, 0, CAtlString(L"file"), Wide("file://" + movieFolder.toStdString() + "/link.txt"));
    Bridge().injection.xml.Fire(99, 0, 0, CAtlString(L"file"), Wide("file://" + movieFolder.toStdString() + "/pic.png"));
    EXPECT_TRUE(document->files.imported.empty());
    EXPECT_EQ(Count(), before);
}

TEST_F(WidgetBridgeLayerTest, ACaptureUsesRightAndBottomAsItsSizeAndItsFileIsRemoved)
{
    CComPtr<CMovie> movie = Movie(7, RectF(50, 60, 400, 300));
    movie->captureFile = (outer.path() + "/capture.png").toStdString();
    tagRECT area = {10, 20, 100, 50};
    Bridge().injection.capture.Fire(7, 5, 6, area);
    ASSERT_EQ(movie->captures.size(), 1u);
    EXPECT_EQ(CMovie::Rect(movie->captures[0]), "(10,20,100,50)");
    EXPECT_EQ(document->files.imported, (std::vector<std::string>{movie->captureFile}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(movie->captureFile)));
    // The area (5, 6, 100, 50) over a movie at (50, 60).
    EXPECT_EQ(CMovie::Rect(PositionOf(Top())), "(55,66,100,50)");

    // A capture that cannot be imported leaves no file behind either.
    document->files.makesObjects = false;
    const unsigned before = Count();
    Bridge().injection.capture.Fire(7, 5, 6, area);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(movie->captureFile)));
    EXPECT_EQ(Count(), before);
}

TEST_F(WidgetBridgeLayerTest, InjectedTextLandsOverItsMovieAndAnUnknownPlayerGetsNothing)
{
    Movie(7, RectF(100, 100, 400, 300));
    const unsigned before = Count();
    Bridge().injection.text.Fire(99, 0, 0, CAtlString(L"lost"));
    EXPECT_EQ(Count(), before);
    Bridge().injection.text.Fire(7, 10, 20, CAtlString(L"Hello"));
    ASSERT_EQ(Count(), before + 1);
    EXPECT_EQ(Top()->GetAnnotationType(), ANNOTATION_TEXT);
    EXPECT_EQ(PositionOf(Top()).X, 110.0f);
    EXPECT_EQ(PositionOf(Top()).Y, 120.0f);
}

} // namespace

TEST_F(WidgetBridgeLayerTest, ACaptureIsHeldWithinTheMoviesStageAndAnEmptyOneCapturesNothing)
{
    // A stage of 400 by 300 units; at a stage scale of 2 it has 200 by 150.
    const struct {
        const char* name;
        float stageScale;
        tagRECT area;
        const char* captured;
    } cases[] = {
        {"inside", 1.0f, {10, 20, 100, 50}, "(10,20,100,50)"},
        {"beyond the right and bottom", 1.0f, {350, 280, 1000000, 2000000000}, "(350,280,50,20)"},
        {"before the left and top", 1.0f, {-5, -7, 30, 40}, "(0,0,30,40)"},
        {"the largest numbers", 1.0f, {2147483647, 0, 2147483647, 2147483647}, nullptr},
        {"from the origin at its largest", 1.0f, {-2147483647 - 1, 0, 2147483647, 2147483647}, "(0,0,400,300)"},
        {"all zero", 1.0f, {0, 0, 0, 0}, nullptr},
        {"no width", 1.0f, {10, 10, 0, 20}, nullptr},
        {"a negative height", 1.0f, {10, 10, 20, -20}, nullptr},
        {"off the stage", 1.0f, {400, 10, 20, 20}, nullptr},
        {"a scaled stage", 2.0f, {150, 100, 500, 500}, "(150,100,50,50)"},
    };
    int player = 100;
    for (const auto& c : cases) {
        CComPtr<CMovie> movie = Movie(++player, RectF(50, 60, 400, 300));
        movie->stageScale = c.stageScale;
        Bridge().injection.capture.Fire(player, 0, 0, c.area);
        Bridge().dnd.capture.Fire(player, c.area);
        if (!c.captured) {
            EXPECT_TRUE(movie->captures.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(movie->captures.size(), 2u) << c.name;
        EXPECT_EQ(CMovie::Rect(movie->captures[0]), c.captured) << c.name;
        EXPECT_EQ(CMovie::Rect(movie->captures[1]), c.captured) << c.name;
    }
}
