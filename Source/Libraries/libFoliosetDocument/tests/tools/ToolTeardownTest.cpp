// What the tool classes own and let go of when they are destroyed.
#include <gtest/gtest.h>

#include <functional>

#include <boost/weak_ptr.hpp>

#include "CalligraphicTool.h"
#include "EraserTool.h"
#include "FancyPenTool.h"
#include "HilighterTool.h"
#include "IrregularPolygonTool.h"
#include "PenTool.h"
#include "PresentationTool.h"
#include "RegularPolygonTool.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "SelectionTool.h"
#include "ShapeRecognitionTool.h"
#include "ToolState.h"
#include "ToolTestSupport.h"

namespace {

typedef boost::shared_ptr<CDrawingTool> Tool;
// Takes the menu image as a shared pointer, so a test can watch how long the tools keep it.
typedef std::function<Tool(const boost::shared_ptr<SDImage>&)> InkToolMaker;

Tool Pen(const boost::shared_ptr<SDImage>& image)
{
    return Tool(new CPenTool(0, 3, 255, 0, false, SDLineCapNoAnchor, SDLineCapNoAnchor, SDDashStyleSolid, image));
}

// The number of references the object holds when the caller holds one.
ULONG OthersHolding(IAnnotation4Base* object)
{
    // Release returns the count that is left after the extra reference is gone, and one of those
    // is the caller's. With the tool and the caller holding it, the count goes from 2 to 3 and
    // back to 2, which gives 1. The caller must hold a reference, or the unsigned subtraction
    // would wrap.
    object->AddRef();
    return object->Release() - 1;
}

} // namespace

TEST(ToolTeardown, InkToolsShareTheirMenuImage)
{
    const std::pair<const char*, InkToolMaker> makers[] = {
        {"pen", Pen},
        {"calligraphic", [](const boost::shared_ptr<SDImage>& i) { return Tool(new CCalligraphicTool(0, 3, 0, i)); }},
        {"hilighter", [](const boost::shared_ptr<SDImage>& i) { return Tool(new CHilighterTool(0xFFFF, 21, i)); }},
        {"creative pen",
         [](const boost::shared_ptr<SDImage>& i) { return Tool(new CFancyPenTool(CAtlStringA(), 10, 0, i)); }},
        {"recognition pen",
         [](const boost::shared_ptr<SDImage>& i) {
             return Tool(new CShapeRecognitionTool(0, 3, SDDashStyleSolid, i));
         }},
    };
    for (const auto& maker : makers) {
        boost::shared_ptr<SDImage> image(new SDImage());
        // A weak pointer sees the image without keeping it alive.
        boost::weak_ptr<SDImage> watch(image);
        Tool first = maker.second(image);
        Tool second = maker.second(image);
        // Drops the test's own reference, leaving the two tools as the holders.
        image.reset();

        first.reset();
        EXPECT_FALSE(watch.expired()) << maker.first << ": the other tool still holds the image";
        second.reset();
        EXPECT_TRUE(watch.expired()) << maker.first << ": the last holder frees the image";
    }
}

TEST(ToolTeardown, EraserReleasesItsBitmap)
{
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(4, 4));
    boost::weak_ptr<SDBitmap> watch(bitmap);
    Tool eraser(new CEraserTool(bitmap, 20, CAtlStringA()));
    // From here on the eraser is what keeps the bitmap alive.
    bitmap.reset();
    EXPECT_FALSE(watch.expired());
    eraser.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(ToolTeardown, DestroyingAToolReleasesItsPrototypeOnce)
{
    Tool pen = Pen(boost::shared_ptr<SDImage>());
    // Built from a raw pointer, the CComPtr adds a reference of its own, so the object outlives
    // the tool and can still be counted.
    CComPtr<IAnnotation4Base> prototype(pen->GetPrototype());
    ASSERT_TRUE(prototype != nullptr);
    EXPECT_EQ(1u, OthersHolding(prototype));
    pen.reset();
    // The count falls by exactly one, which leaves the test as the single holder.
    EXPECT_EQ(0u, OthersHolding(prototype));
}

TEST(ToolTeardown, SelectionAndEraserMakeNoPrototype)
{
    Tool selection(new CSelectionTool());
    Tool eraser(new CEraserTool(boost::shared_ptr<SDBitmap>(), 20, CAtlStringA()));
    // The braces copy both shared pointers, but those copies end with the loop, so the resets
    // below do destroy the tools.
    for (const Tool& tool : {selection, eraser}) {
        EXPECT_TRUE(tool->CreateToolPrototype(boost::shared_ptr<ITempFileManager>()) == nullptr);
        EXPECT_TRUE(tool->GetPrototype() == nullptr);
    }
    // Nothing to release: destruction with an empty prototype is safe.
    selection.reset();
    eraser.reset();

    Tool presentation(new CPresentationTool(0, 3, 0));
    EXPECT_EQ(CSize(1, 1), CSelectionTool().GetMenuItemSize());
    EXPECT_EQ(CSize(1, 1), presentation->GetMenuItemSize());
}

TEST(ToolTeardown, PolygonToolsAreShapeTools)
{
    Tool regular(new CRegularPolygonTool(0, 3, 0xFFFFFFFEu, 0, CAtlStringA(), SDDashStyleSolid));
    Tool irregular(new CIrregularPolygonTool(0, 3, 0xFFFFFFFEu, 0, CAtlStringA(), SDDashStyleSolid));
    // The cast gives null unless the object derives from CShapeTool.
    EXPECT_NE(nullptr, dynamic_cast<CShapeTool*>(regular.get()));
    EXPECT_NE(nullptr, dynamic_cast<CShapeTool*>(irregular.get()));
    // Although both are shape tools, each reports a type of its own.
    EXPECT_EQ(TOOL(9), regular->GetCurrentToolType());
    EXPECT_EQ(TOOL(10), irregular->GetCurrentToolType());
}

TEST(ToolTeardown, MapsOwnTheToolsTheyHold)
{
    CAtlMap<POINTER_ID, Tool> perPointer;
    CAtlMap<INPUT_ID, Tool> perInput;
    Tool pen = Pen(boost::shared_ptr<SDImage>());
    boost::weak_ptr<CDrawingTool> watch(pen);
    // The maps store shared pointers by value, so each entry counts as a holder.
    perPointer[POINTER_ID(3)] = pen;
    perInput[INPUT_ID(0x203)] = pen;
    pen.reset();

    // Removing one of the two entries must not destroy the tool.
    perPointer.RemoveKey(POINTER_ID(3));
    EXPECT_FALSE(watch.expired()) << "the input map still holds it";
    perInput.RemoveAll();
    EXPECT_TRUE(watch.expired());
}

TEST(ToolTeardown, ToolStateLetsGoOfReplacedAndClearedTools)
{
    // Declared before the state, so the fake manager is there for the state's whole life.
    CFakeToolManagerScope scope;
    CToolState state;
    Tool first = Pen(boost::shared_ptr<SDImage>());
    boost::weak_ptr<CDrawingTool> watchFirst(first);
    state.SetTool(first, POINTER_ID(5));
    first.reset();
    EXPECT_FALSE(watchFirst.expired());
    // Setting another tool on the same pointer must drop the old one at once, since the test gave
    // up its own reference above.
    state.SetTool(Tool(new CSelectionTool()), POINTER_ID(5));
    EXPECT_TRUE(watchFirst.expired()) << "the replaced tool had no other holder";

    Tool cached = Pen(boost::shared_ptr<SDImage>());
    boost::weak_ptr<CDrawingTool> watchCached(cached);
    // The order matters: caching pairs the pointer's current tool with the XML reported for it, so
    // both must be set first.
    state.SetTool(cached, POINTER_ID(6));
    state.SetDrawingToolXml(POINTER_ID(6), CAtlString(L"<pen/>"));
    state.CacheDrawingTool(POINTER_ID(6));
    // Takes the pen off the pointer. After the reset below, the cache entry is all that keeps it.
    state.SetTool(Tool(new CSelectionTool()), POINTER_ID(6));
    cached.reset();
    EXPECT_FALSE(watchCached.expired()) << "the cache entry holds it";
    state.ClearCachedDrawingTool(POINTER_ID(6), true);
    EXPECT_TRUE(watchCached.expired());
}
