#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "AnnotationCreationLayer.h"
#include "BridgeComponentFakes.h"
#include "BrowserLayer.h"
#include "DragDropLayer.h"
#include "EnhancedFlashLayer.h"
#include "ExtendPageLayer.h"
#include "FoliosetNotifier.h"
#include "ForegroundLayer.h"
#include "IPointFilterLayer.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "SelectedAnnotationLayer.h"
#include "WhiteboardPage.h"
#include "WhiteboardTestSupport.h"

namespace {

std::string Narrow(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

const std::vector<std::string> kChainFromTheHead = {
    "CExtendPageLayer",        "CHUDLayer",           "CGestureDetectionLayer",   "CPointFilter",
    "CLensLayer",              "CScreenCurtainLayer", "CZoomLayer",               "CSpotLayer",
    "CBrowserLayer",           "CTextEditingLayer",   "CEnhancedFlashLayer",      "CPolygonCreationLayer",
    "CAnnotationCreationLayer", "CEraserLayer",       "CDomEventLayer",           "CVertexManipulationLayer",
    "CSelectedAnnotationLayer", "CPageLayer",         "CTableLayer",              "CShowLinksLayer",
    "CGestureLayer",           "CForegroundLayer",    "CRectangleSelectionLayer", "CTemplateLayer",
    "CDragDropLayer"};

class WhiteboardPageTest : public ::testing::Test
{
protected:
    WhiteboardPageTest()
    {
        EnsureWhiteboardTestEnvironment();
        strings.outOfMemory = L"Out of memory";
        strings.extendPage = L"Extend Page";
        page = CreateWhiteboardPage(strings, document);
    }

    void Initialize()
    {
        ASSERT_EQ(page->Initialize(nullptr, boost::shared_ptr<IPlatformServices>(), &parent,
                                   boost::shared_ptr<IToolManager>(), model, controller, false),
                  S_OK);
    }

    std::vector<boost::shared_ptr<CPageLayer>> Chain()
    {
        std::vector<boost::shared_ptr<CPageLayer>> layers;
        for (boost::shared_ptr<CPageLayer> layer = page->GetTopPageLayer(); layer && layers.size() < 100;
             layer = layer->GetNextLayer())
            layers.push_back(layer);
        return layers;
    }

    template <class Layer>
    boost::shared_ptr<Layer> Find()
    {
        for (const boost::shared_ptr<CPageLayer>& layer : Chain())
            if (boost::shared_ptr<Layer> found = boost::dynamic_pointer_cast<Layer>(layer))
                return found;
        return boost::shared_ptr<Layer>();
    }

    tagWBStrings strings;
    boost::shared_ptr<CWhiteboardTestDocument> document{new CWhiteboardTestDocument()};
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(document.get(), L"page7.svg", L"Page 7")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(document.get(), model)};
    CFakePageParent parent;
    boost::shared_ptr<CWhiteboardPage> page;
};

} // namespace

TEST_F(WhiteboardPageTest, ANewPageHasNoLayersAndAnswersEmpty)
{
    EXPECT_FALSE(page->GetTopPageLayer());
    EXPECT_FALSE(page->DragDropLayer());
    EXPECT_FALSE(page->GetBrowserLayer());
    EXPECT_FALSE(page->GetAnnotationLayer());
    EXPECT_FALSE(page->GetPointFilterLayer());
    EXPECT_FALSE(page->GetNotePageController());
    EXPECT_FALSE(page->GetGestureController(L"page7.svg"));
    EXPECT_FALSE(page->GetAllUsersSelPtr());
    EXPECT_EQ(page->GetDocument(), document);
    EXPECT_EQ(page->GetMostRecentPointerID(), 0);
    EXPECT_EQ(page->InitializeMultiplePages(nullptr, {}, &parent, {}, model, controller, false), E_FAIL);
    EXPECT_FALSE(page->GetTopPageLayer());
}

TEST_F(WhiteboardPageTest, InitializeBuildsTheTwentyFiveLayersInChainOrder)
{
    Initialize();
    std::vector<std::string> names;
    for (const boost::shared_ptr<CPageLayer>& layer : Chain()) {
        names.push_back(Narrow(layer->GetLayerName()));
        EXPECT_EQ(layer->GetHost(), static_cast<IWhiteboardPageLayerHost*>(page.get())) << names.back();
    }
    EXPECT_EQ(names, kChainFromTheHead);
    EXPECT_FALSE(Chain().back()->GetNextLayer());
    EXPECT_EQ(Chain().back(), page->DragDropLayer());
    EXPECT_EQ(Chain().front(), page->GetTopPageLayer());
}

TEST_F(WhiteboardPageTest, TheSpotlightLeadsToTheBrowserAndOnlyObjectCreationToTheEraser)
{
    Initialize();
    std::vector<std::string> leadingToEraser;
    for (const boost::shared_ptr<CPageLayer>& layer : Chain()) {
        const boost::shared_ptr<CPageLayer>& next = layer->GetNextLayer();
        if (next && Narrow(next->GetLayerName()) == "CEraserLayer")
            leadingToEraser.push_back(Narrow(layer->GetLayerName()));
        if (Narrow(layer->GetLayerName()) == "CSpotLayer") {
            EXPECT_EQ(next, boost::static_pointer_cast<CPageLayer>(page->GetBrowserLayer()));
        }
    }
    EXPECT_EQ(leadingToEraser, (std::vector<std::string>{"CAnnotationCreationLayer"}));
    EXPECT_EQ(boost::static_pointer_cast<CPageLayer>(page->GetAnnotationLayer()),
              Find<CAnnotationCreationLayer>());
}

TEST_F(WhiteboardPageTest, TheLayersAreWiredBeforeThePageAnnouncesItself)
{
    bridgefakes::Bridge().RegisterAll();
    std::vector<std::string> announced;
    int wiredWhenAnnounced = -1;
    document->GetNotifier()->InvalidateThumbnail.addEventListener(
        [&](PAGE_ID id) {
            announced.push_back(Narrow(id));
            const boost::shared_ptr<CEnhancedFlashLayer> flash = Find<CEnhancedFlashLayer>();
            wiredWhenAnnounced = flash->GetListenerId(CEnhancedFlashLayer::kInjectXML) >= 0 &&
                                 flash->GetListenerId(CEnhancedFlashLayer::kMove) >= 0 &&
                                 flash->GetListenerId(CEnhancedFlashLayer::kDoDragDrop) >= 0 &&
                                 flash->GetListenerId(CEnhancedFlashLayer::kGetCurrentLanguage) >= 0 &&
                                 Find<CSelectedAnnotationLayer>()->GetListenerCount() == 2 &&
                                 Find<CForegroundLayer>()->IsHookedUp();
        },
        ListenerPriority::Normal);
    Initialize();
    EXPECT_EQ(announced, (std::vector<std::string>{"page7.svg"}));
    EXPECT_EQ(wiredWhenAnnounced, 1);

    CDragDropLayer* dragDrop = page->DragDropLayer().get();
    EXPECT_EQ(Find<CForegroundLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Find<CSelectedAnnotationLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Find<CAnnotationCreationLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Find<CEnhancedFlashLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Narrow(Find<CExtendPageLayer>()->GetExtendPageString()), "Extend Page");
}

TEST_F(WhiteboardPageTest, AccessorsHandOutThePagesMembers)
{
    Initialize();
    EXPECT_EQ(page->GetNotePageController(), controller);
    EXPECT_EQ(page->GetNotePageModel(), model);
    boost::shared_ptr<IPointFilterLayer> filter = page->GetPointFilterLayer();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->GetMinimumMovementThreshold(), 4u);
    EXPECT_EQ(filter->GetMinimumPointsPerSecond(), 2u);
}

TEST_F(WhiteboardPageTest, TheGestureControllerIsTheViewsFirstWhateverThePage)
{
    Initialize();
    // The gesture-detection layer takes the page's controller as it is built.
    EXPECT_EQ(parent.indexes, (std::vector<int>{0}));
    parent.indexes.clear();
    EXPECT_EQ(page->GetGestureController(L"page7.svg"), parent.controller);
    EXPECT_EQ(page->GetGestureController(L"elsewhere.svg"), parent.controller);
    EXPECT_EQ(parent.indexes, (std::vector<int>{0, 0}));
}

TEST_F(WhiteboardPageTest, WithoutAViewStateTheLayersAreStillBuilt)
{
    document->uiState.reset();
    Initialize();
    EXPECT_EQ(Chain().size(), kChainFromTheHead.size());
    EXPECT_FALSE(page->IsInDualWriteMode());
}

TEST_F(WhiteboardPageTest, ReleasingThePageReleasesEveryLayer)
{
    Initialize();
    std::vector<boost::weak_ptr<CPageLayer>> layers;
    for (const boost::shared_ptr<CPageLayer>& layer : Chain())
        layers.push_back(layer);
    ASSERT_EQ(layers.size(), 25u);
    // A layer someone else still holds outlives the page; its next layer
    // with it.
    boost::shared_ptr<CPageLayer> kept = layers[23].lock();
    page.reset();
    for (size_t i = 0; i < layers.size(); ++i)
        EXPECT_EQ(layers[i].expired(), i < 23) << kChainFromTheHead[i];
    kept.reset();
    EXPECT_TRUE(layers[24].expired());
}
