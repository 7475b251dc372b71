/*
 * Tests the tool manager's record of which tool and input each pointer has, and whom it tells when
 * one changes. The observer stands for both listeners: reports collects what is offered to the
 * board, notified collects the tool kinds announced to the program, and boardTakes decides whether
 * the board accepts an offer. A tool put for an input is applied and announced only if the board
 * declines it. Tests that look at the observer must call Observe first. Inputs hold the pointer in
 * the low byte and the type in the byte above, where type 4 is the answer when nothing is stored.
 */
#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "FontInfoProp.h"
#include "ToolManagerTestSupport.h"
#include "ToolTestSupport.h"

namespace {

class ToolManagerTest : public ToolManagerFixture
{
protected:
    // Attaching the observer is left to each test, because the manager behaves differently without
    // one: tools put for an input are then not applied at all.
    void Observe() { manager->SetObservers(&observer); }

    // Gives a new object on each call. Two pens with equal settings are still different pointers,
    // which the tests use to tell which one the manager kept. A COLORREF has red in its low byte,
    // so the default colour is red.
    boost::shared_ptr<CDrawingTool> Pen(COLORREF colour = 0x0000FF, int width = 3)
    {
        return manager->CreatePenTool(colour, width, 255, 6, false, static_cast<eSDDashStyle>(0),
                                      static_cast<eSDLineCap>(2), static_cast<eSDLineCap>(2));
    }

    boost::shared_ptr<CDrawingTool> Eraser() { return manager->CreateEraserTool(20); }

    // The tool fills in the property object it is handed. A tool that does not know the line
    // colour would leave the starting value 0.
    COLORREF ColourOf(const boost::shared_ptr<CDrawingTool>& tool)
    {
        CColorProp colour(PROPID_LINECOLOR, 0);
        tool->GetProperty(&colour);
        return colour.m_value;
    }
};

} // namespace

TEST_F(ToolManagerTest, APointerWithoutAToolDrawsWithAFreshSelectionToolThatIsNotKept)
{
    EXPECT_EQ(manager->GetCurrentTool(POINTER_ID(9)), TOOL_SELECTION);
    // Both tools are held at the same time on purpose. If the first were released before the
    // second was made, the second could get the same address and the comparison would say nothing.
    boost::shared_ptr<CDrawingTool> first = manager->GetCurrentToolPtr(9);
    boost::shared_ptr<CDrawingTool> second = manager->GetCurrentToolPtr(9);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetCurrentToolType(), TOOL_SELECTION);
    CAtlArray<POINTER_ID> pointers;
    manager->GetToolState().GetPointerIDs(pointers);
    // Asking for a tool must not store one, otherwise looking at an unknown pointer would already
    // change the state.
    EXPECT_EQ(pointers.GetCount(), 0u);
    EXPECT_EQ(manager->GetCurrentToolProperty(9, nullptr), E_UNEXPECTED);
    EXPECT_FALSE(manager->CreateToolPrototype(9, boost::shared_ptr<ITempFileManager>()));
}

TEST_F(ToolManagerTest, InputsOfPointersAreRememberedOnlyWhenAsked)
{
    // An unknown pointer is answered with type 4 and its own number: 0x400 + 7 = 0x407.
    EXPECT_EQ(manager->GetInputID(7), 0x00000407);
    EXPECT_EQ(manager->GetInputID(0), 0) << "the mouse is known from the start";
    // With false only the last received pointer and input change, and the stored input of pointer
    // 7 stays unknown. With true the input is stored as well.
    manager->UpdatePointerInputID(7, 0x00000207, false);
    EXPECT_EQ(manager->GetInputID(7), 0x00000407);
    EXPECT_EQ(manager->GetLastReceivedPointerID(), 7);
    EXPECT_EQ(manager->GetLastReceivedInputID(), 0x00000207);
    manager->UpdatePointerInputID(7, 0x00000207, true);
    EXPECT_EQ(manager->GetInputID(7), 0x00000207);
}

TEST_F(ToolManagerTest, AToolForAnInputIsReportedForItsPointerAndAppliedOnlyWhenTheBoardDoesNotTakeIt)
{
    Observe();
    // The pointer comes from the low byte, so 0x205 belongs to pointer 5. Type 0 is the mouse, so
    // 0x005 goes to pointer 0 although its low byte is 5.
    struct Case {
        INPUT_ID input;
        POINTER_ID pointer;
        bool boardTakes;
    } cases[] = {{0x00000205, 5, false}, {0x00000005, 0, false}, {0x00000106, 6, true}};
    for (const Case& c : cases) {
        observer.reports.clear();
        observer.notified.clear();
        observer.boardTakes = c.boardTakes;
        boost::shared_ptr<CDrawingTool> pen = Pen();
        manager->PutToolForInput(pen, c.input);
        ASSERT_EQ(observer.reports.size(), 1u) << c.input;
        EXPECT_EQ(observer.reports[0].pointer, c.pointer);
        EXPECT_EQ(observer.reports[0].input, c.input);
        EXPECT_FALSE(observer.reports[0].flag);
        if (c.boardTakes) {
            EXPECT_TRUE(observer.notified.empty());
            // When the board takes the tool the manager leaves its own state alone.
            EXPECT_NE(manager->GetToolState().GetTool(c.pointer), pen);
        } else {
            EXPECT_EQ(manager->GetToolState().GetTool(c.pointer), pen);
            ASSERT_EQ(observer.notified.size(), 1u);
            EXPECT_EQ(observer.notified[0], std::make_pair(TOOL_PEN, c.pointer));
            // The flag is up while the observer is being called and down again afterwards, so a
            // listener can tell this change from others.
            EXPECT_TRUE(observer.handlingDuringCall[0]);
            EXPECT_FALSE(manager->IsHandlingMenuToolChange());
        }
    }
}

TEST_F(ToolManagerTest, WithoutAnObserverNothingIsReportedAndInputToolsStayAsTheyWere)
{
    // The result is false because there is nobody to offer the change to. PutToolForInput relies
    // on an observer and leaves pointer 3 without a tool, whereas PutCurrentTool below does not
    // need one.
    EXPECT_FALSE(manager->SendToolChangeToOBSDK(3, 0x203, Pen(), true));
    manager->PutToolForInput(Pen(), 0x203);
    EXPECT_FALSE(manager->GetToolState().GetTool(3));
    // Direct changes still apply.
    boost::shared_ptr<CDrawingTool> pen = Pen();
    manager->PutCurrentTool(3, pen, true);
    EXPECT_EQ(manager->GetToolState().GetTool(3), pen);
}

TEST_F(ToolManagerTest, TheEraserEndOfAPenIsSentOnlyErasers)
{
    Observe();
    manager->PutCurrentTool(4, Pen(), false);
    // Type 3 is the eraser end. A pen is answered with true although nothing goes to the board,
    // and the observer only hears a tool kind for pointer 4.
    EXPECT_TRUE(manager->SendToolChangeToOBSDK(4, 0x00000304, Pen(), true));
    EXPECT_TRUE(observer.reports.empty());
    ASSERT_EQ(observer.notified.size(), 1u);
    EXPECT_EQ(observer.notified[0], std::make_pair(TOOL_PEN, POINTER_ID(4)));

    // An eraser does pass the filter, so it reaches the board as XML.
    observer.boardTakes = true;
    EXPECT_TRUE(manager->SendToolChangeToOBSDK(4, 0x00000304, Eraser(), true));
    ASSERT_EQ(observer.reports.size(), 1u);
    EXPECT_NE(observer.reports[0].xml.find("eraser_tool"), std::string::npos);
    EXPECT_TRUE(manager->SendToolChangeToOBSDK(4, 0x00000304, boost::shared_ptr<CDrawingTool>(), true))
        << "no tool: nothing to report";
}

TEST_F(ToolManagerTest, ChangingASettingOfAPointersToolLeavesNoMenuEntryChosen)
{
    Observe();
    boost::shared_ptr<CDrawingTool> pen = Pen(0x0000FF);
    manager->PutCurrentTool(0, pen, false);

    // The new value is compared with the tool's present one first. Without that, setting the same
    // colour again would take the tool off its menu entry and send a needless report.
    manager->PutCurrentToolProperty(0, CColorProp(PROPID_LINECOLOR, 0x0000FF));
    EXPECT_TRUE(observer.reports.empty() && observer.notified.empty()) << "an equal value changes nothing";

    manager->PutCurrentToolProperty(0, CColorProp(PROPID_LINECOLOR, 0x00FF00));
    EXPECT_EQ(ColourOf(pen), 0x00FF00u);
    // 0xFFFFFFFF is the index for no entry: the changed tool no longer matches the menu entry it
    // may have come from. The pen held by the test shows the new colour because the manager
    // changes that very object.
    EXPECT_EQ(manager->GetCurrentSelectedToolIndex(TOOL_PEN, 0), 0xFFFFFFFFu);
    ASSERT_EQ(observer.reports.size(), 1u);
    // The flag marks a changed setting; a tool put for an input is reported with false.
    EXPECT_TRUE(observer.reports[0].flag);
    ASSERT_EQ(observer.notified.size(), 1u) << "the board did not take it";

    // A pointer writing with its eraser end changes nothing.
    boost::shared_ptr<CDrawingTool> other = Pen(0x0000FF);
    manager->PutCurrentTool(6, other, false);
    // The input has to be stored, hence true. Its type 3 is what makes the property change below
    // pass the pen by, so the pen stays at 0x0000FF.
    manager->UpdatePointerInputID(6, 0x00000306, true);
    manager->PutCurrentToolProperty(6, CColorProp(PROPID_LINECOLOR, 0x00FF00));
    EXPECT_EQ(ColourOf(other), 0x0000FFu);
}

TEST_F(ToolManagerTest, ChangingASettingOfAKindsToolIsNotReportedToTheBoard)
{
    Observe();
    // Asking by kind and input creates the tool from the set when there is none and keeps it. That
    // is unlike asking for a pointer's tool, which hands out a new selection tool each time.
    boost::shared_ptr<CDrawingTool> shape = manager->GetCurrentTool(TOOL_SHAPE, 0);
    ASSERT_TRUE(shape);
    EXPECT_EQ(manager->GetCurrentSelectedToolIndex(TOOL_SHAPE, 0), 0u) << "the first shape of the set";
    EXPECT_EQ(manager->GetCurrentTool(TOOL_SHAPE, 0), shape) << "kept for the input";

    manager->PutPropertyForThisTool(TOOL_SHAPE, CColorProp(PROPID_LINECOLOR, 0x123456));
    EXPECT_EQ(ColourOf(shape), 0x123456u);
    // The index goes from 0 to no entry, and it is this step that is announced. Once it is there,
    // further changes still alter the tool but announce nothing.
    EXPECT_EQ(manager->GetCurrentSelectedToolIndex(TOOL_SHAPE, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(observer.reports.empty());
    ASSERT_EQ(observer.notified.size(), 1u);
    EXPECT_EQ(observer.notified[0].first, TOOL_SHAPE);
    // Already off the menu: a second change tells nobody.
    manager->PutPropertyForThisTool(TOOL_SHAPE, CColorProp(PROPID_LINECOLOR, 0x654321));
    EXPECT_EQ(observer.notified.size(), 1u);
}

TEST_F(ToolManagerTest, SwitchingTheMainToolTellsTheKindOfTheMousesTool)
{
    Observe();
    // The mouse gets a pen so that its kind differs from the highlighter given to pointer 5. The
    // announcement then pairs the mouse's kind, TOOL_PEN, with pointer 5, not the kind just
    // switched to.
    manager->PutCurrentTool(0, Pen(), false);
    manager->SwitchMainTool(TOOL_HILIGHTER, 5, 0x00000205);
    ASSERT_EQ(observer.reports.size(), 1u);
    EXPECT_EQ(manager->GetCurrentTool(POINTER_ID(5)), TOOL_HILIGHTER);
    ASSERT_EQ(observer.notified.size(), 1u);
    EXPECT_EQ(observer.notified[0], std::make_pair(TOOL_PEN, POINTER_ID(5)));
    EXPECT_TRUE(observer.handlingDuringCall[0]);
}

TEST_F(ToolManagerTest, AToolChosenFromAMenuIsACopyOfTheSetsEntry)
{
    Observe();
    manager->OnToolSelectedFromMenu(TOOL_PEN, 2);
    boost::shared_ptr<CDrawingTool> chosen = manager->GetToolState().GetTool(0);
    ASSERT_TRUE(chosen);
    // Being another object with equal settings matters: later changes to the mouse's tool must not
    // alter the entry in the set.
    EXPECT_NE(chosen, manager->GetToolSettings().GetTool(TOOL_PEN, 2));
    EXPECT_TRUE(chosen->IsSameTool(manager->GetToolSettings().GetTool(TOOL_PEN, 2).get()));
    EXPECT_EQ(manager->GetCurrentSelectedToolIndex(TOOL_PEN, 0), 2u);
    ASSERT_EQ(observer.notified.size(), 1u);
    EXPECT_TRUE(observer.handlingDuringCall[0]);
}

TEST_F(ToolManagerTest, CustomisedToolsAreKeptInTheToolboxForTheNextStart)
{
    CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
    manager->GetCopyOfToolsForMenu(TOOL_PEN, tools);
    // Entry 2 is changed below, so the menu needs at least three tools.
    ASSERT_GT(tools.GetCount(), 2u);
    // As the properties panel hands them over: every entry of the menu, the
    // changed one among them.
    tools[2]->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00ABCDEFu));
    tools[2]->PutProperty(CLongProp(PROPID_LINETHICKNESS, 17));
    CAnnotationArray prototypes;
    for (size_t i = 0; i < tools.GetCount(); ++i)
        prototypes.Add(tools[i]->CreateToolPrototype(boost::shared_ptr<ITempFileManager>()));
    // The position in the array is the position in the menu, so the prototypes are added in order
    // and the changed one comes back as entry 2.
    manager->SetCustomizedTools(TOOL_PEN, prototypes);
    EXPECT_EQ(ColourOf(manager->GetToolSettings().GetTool(TOOL_PEN, 2)), 0x00ABCDEFu);

    // Building the fixture's manager again plays the next start. The colour and width checked
    // afterwards can then only come from what was stored.
    Build();
    boost::shared_ptr<CDrawingTool> pen = manager->GetToolSettings().GetTool(TOOL_PEN, 2);
    ASSERT_TRUE(pen);
    EXPECT_EQ(ColourOf(pen), 0x00ABCDEFu);
    EXPECT_EQ(ToolProperty::ReadLong(pen.get(), PROPID_LINETHICKNESS, 0), 17);
    // The neighbouring entry must not have picked up the new colour.
    EXPECT_NE(ColourOf(manager->GetToolSettings().GetTool(TOOL_PEN, 1)), 0x00ABCDEFu);
}

TEST_F(ToolManagerTest, ReassignedPointersTakeTheirInputsAlongAndBack)
{
    manager->UpdatePointerInputID(1, 0x00000201, true);
    boost::shared_ptr<CDrawingTool> pen = Pen();
    manager->PutCurrentTool(1, pen, false);

    // Pointer 1 now acts as pointer 5. The pen moves over to 5, but the type 2 of the stored 0x201
    // does not: both pointers answer type 4.
    manager->EnablePointerReassignment(PointerReassignmentMap{{1, 5}});
    EXPECT_EQ(manager->GetLastReceivedPointerID(), 5);
    EXPECT_EQ(manager->GetLastReceivedInputID(), 0x00000400);
    EXPECT_EQ(manager->GetInputID(5), 0x00000405);
    EXPECT_EQ(manager->GetInputID(1), 0x00000401) << "nothing stored for the source";
    EXPECT_EQ(manager->GetToolState().GetTool(5), pen);
    POINTER_ID pointer = 1;
    // The argument is changed in place and the result tells whether a reassignment applied.
    // ReversePointerReassignment goes the other way, from 5 back to 1.
    EXPECT_TRUE(manager->CheckForPointerReassignment(pointer));
    EXPECT_EQ(pointer, 5);
    manager->ReversePointerReassignment(pointer);
    EXPECT_EQ(pointer, 1);

    // Turning it off hands the pen back to pointer 1. With no map left, neither direction changes
    // a pointer any more.
    manager->DisablePointerReassignment();
    EXPECT_EQ(manager->GetInputID(1), 0x00000401);
    EXPECT_EQ(manager->GetInputID(5), 0x00000405) << "the undefined input: nothing stored";
    EXPECT_EQ(manager->GetLastReceivedPointerID(), 1);
    EXPECT_EQ(manager->GetLastReceivedInputID(), 0x00000405);
    EXPECT_EQ(manager->GetToolState().GetTool(1), pen);
    pointer = 1;
    EXPECT_FALSE(manager->CheckForPointerReassignment(pointer));
    pointer = 5;
    manager->ReversePointerReassignment(pointer);
    EXPECT_EQ(pointer, 5);
}

TEST_F(ToolManagerTest, ContactsBoardsAndTransparentModeAnswerForUnknownValues)
{
    EXPECT_EQ(manager->GetPointerContactState(12), OBSDK_CONTACT_UP);
    manager->SetPointerContactState(12, OBSDK_CONTACT_MOVE);
    EXPECT_EQ(manager->GetPointerContactState(12), OBSDK_CONTACT_MOVE);
    EXPECT_EQ(manager->GetPointerContactStateMap().size(), 1u);

    // The second argument is the fallback for a board that has no mask. 0x1E accepts types 1 to 4;
    // once 0x10 is set for board 2, only type 4 remains.
    EXPECT_EQ(manager->AcceptableBoardInputModes(2, 0x1E), 0x1E);
    manager->SetAcceptableBoardInputModes(std::map<int, int>{{2, 0x10}});
    EXPECT_EQ(manager->AcceptableBoardInputModes(2, 0x1E), 0x10);

    EXPECT_TRUE(manager->IsToolForInputSupportedInTransparentMode(0x00000203)) << "no tool";
    manager->UpdatePointerInputID(0, 0, true);
    // Sets the tool directly in the state, past the observer and the board, since only the tool's
    // kind matters for this question.
    manager->GetToolState().SetTool(Pen(), 0);
    EXPECT_TRUE(manager->IsToolForInputSupportedInTransparentMode(0));
    manager->GetToolState().SetTool(manager->CreateEquationTool(), 0);
    EXPECT_FALSE(manager->IsToolForInputSupportedInTransparentMode(0));
}

TEST_F(ToolManagerTest, PenColoursAndSetAsideToolsAreFoundByPointer)
{
    CPenToIDMap pens;
    // An ID without a colour gives 0xFFFFFFFE. Two unknown IDs therefore share a colour and count
    // as the same pen until one of them is given its own.
    EXPECT_EQ(pens.GetPenColorByID(3), 0xFFFFFFFEu);
    EXPECT_TRUE(pens.IsTwoIDPointToSamePen(3, 4));
    pens.SetPenIDAndColorMap(3, 0xFF);
    EXPECT_FALSE(pens.IsTwoIDPointToSamePen(3, 4));

    boost::shared_ptr<CDrawingTool> pen = Pen();
    manager->PutSelectedToolForPointer(pen, 3, 0x0000FF00);
    EXPECT_EQ(manager->GetSelectedToolForPointer(3, 0x000000FF), pen) << "selected tools ignore colours";

    // Last tools are looked up by pointer and colour together, so 0xFE finds nothing where 0xFF
    // does. The lookup by pointer ID alone needs no colour.
    manager->PutLastTool(pen, 3, 0xFF);
    EXPECT_EQ(manager->GetLastTool(3, 0xFF), pen);
    EXPECT_FALSE(manager->GetLastTool(3, 0xFE));
    EXPECT_EQ(manager->GetLastToolByPointerID(3), pen);
    unsigned long colour = 0;
    EXPECT_TRUE(manager->SetLastToolColor(3, 0xAB));
    EXPECT_TRUE(manager->GetLastToolColor(3, colour));
    EXPECT_EQ(colour, 0xABu);
    EXPECT_FALSE(manager->GetLastToolColor(4, colour));
    // Starting over drops the remembered tools, and the colour goes back to the value for none.
    manager->InitMetaContactTool();
    EXPECT_FALSE(manager->GetLastToolByPointerID(3));
    EXPECT_EQ(manager->GetMetaContactToolColor(0), 0xFFFFFFFEu);
}

TEST_F(ToolManagerTest, AToolInAnObjectsStyleTakesItsSettingsOrTheFallbacks)
{
    Observe();
    // A pen stroke holds no fill colour: the recognition pen becomes white.
    CComPtr<IAnnotation4Base> stroke = Pen(0x0000FF, 5)->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(stroke);
    manager->UpdateCurrentTool(TOOL_SHAPERECOGNITION, stroke, 0);
    boost::shared_ptr<CDrawingTool> recognition = manager->GetToolState().GetTool(0);
    ASSERT_TRUE(recognition);
    EXPECT_EQ(recognition->GetCurrentToolType(), TOOL_SHAPERECOGNITION);
    EXPECT_EQ(ColourOf(recognition), 0xFFFFFFu);

    // The same stroke does hold a line colour, so a pen made in its style takes 0x0000FF and needs
    // no fallback.
    manager->UpdateCurrentTool(TOOL_PEN, stroke, 0);
    EXPECT_EQ(ColourOf(manager->GetToolState().GetTool(0)), 0x0000FFu);

    const boost::shared_ptr<CDrawingTool> before = manager->GetToolState().GetTool(0);
    // A shape index of -1 and a kind such as selection are ignored, and the tool stays the same
    // object. An index that is too large is not ignored: 99 gives a shape tool.
    manager->UpdateCurrentTool(TOOL_SHAPE, stroke, -1);
    manager->UpdateCurrentTool(TOOL_SELECTION, stroke, 0);
    EXPECT_EQ(manager->GetToolState().GetTool(0), before);
    manager->UpdateCurrentTool(TOOL_SHAPE, stroke, 99);
    EXPECT_EQ(manager->GetCurrentTool(POINTER_ID(0)), TOOL_SHAPE) << "past the end: the first shape";
}

TEST_F(ToolManagerTest, FactoriesMakeTheirKindWithTheGivenSettings)
{
    CFontInfo font(CAtlString(L"Arial"), 0, 20, false, false, false, 0x112233);
    SDBrushConfigure brush;
    // Only the kinds marked true carry a prototype to draw from. Selection, eraser, text, fill and
    // equation tools have none, so callers must expect null from GetPrototype.
    struct Case {
        boost::shared_ptr<CDrawingTool> tool;
        TOOL kind;
        bool prototype;
    } cases[] = {
        {manager->CreateSelectionTool(), TOOL_SELECTION, false},
        {manager->CreatePresentationTool(0xFF, 4, 6), TOOL_PRESENTATION, true},
        {manager->CreateHilighterTool(12, 0xFFFF), TOOL_HILIGHTER, true},
        {Pen(), TOOL_PEN, true},
        {manager->CreateCalligraphicTool(0xFF, 4, 255), TOOL_CALLIGRAPHIC, true},
        {manager->CreateEraserTool(30), TOOL_ERASER, false},
        {manager->CreateConnectorTool(0xFF, 2, 255, static_cast<eSDDashStyle>(0), static_cast<eSDLineCap>(2),
                                      static_cast<eSDLineCap>(2)),
         TOOL_STRAIGHTLINE, true},
        {manager->CreateCurvelineTool(0xFF, 2, 255, static_cast<eSDDashStyle>(0), static_cast<eSDLineCap>(2),
                                      static_cast<eSDLineCap>(2)),
         TOOL_CURVELINE, true},
        {manager->CreateTextTool(font, 255), TOOL_TEXT, false},
        {manager->CreateShapeRecognitionTool(0xFF, 3, static_cast<eSDDashStyle>(0)), TOOL_SHAPERECOGNITION, true},
        {manager->CreateFillTool(0xFF, 255), TOOL_FILL, false},
        {manager->CreateFillTool(0xFF, 255, brush), TOOL_FILL, false},
        {manager->CreateEquationTool(), TOOL_EQUATION, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.tool);
        EXPECT_EQ(c.tool->GetCurrentToolType(), c.kind);
        EXPECT_EQ(c.tool->GetPrototype() != nullptr, c.prototype) << c.kind;
    }
    EXPECT_EQ(manager->CreateSelectionTool()->CreateXmlForToolChanges(), CAtlStringA("<no_tool />"));
    // Width and colour are both plain integers, so swapping them would still compile; the colour
    // read back would then be 12.
    EXPECT_EQ(ColourOf(manager->CreateHilighterTool(12, 0x00FFFF)), 0x00FFFFu) << "width comes first";

    boost::shared_ptr<CShapeTool> firstShape =
        boost::dynamic_pointer_cast<CShapeTool>(manager->GetToolSettings().GetTool(TOOL_SHAPE, 0));
    ASSERT_TRUE(firstShape);
    // Borrows the XML of a shape from the set, so both factories below get a description the
    // program itself uses.
    const CAtlStringA xml = firstShape->GetShapeXML();
    // A fill colour of 0xFFFFFFFF means no fill and gives brush type 4, while a real colour such
    // as 0x00FF00 gives type 0.
    boost::shared_ptr<CDrawingTool> unfilled =
        manager->CreateShapeTool(0xFF, 2, 0xFFFFFFFF, 255, xml.GetString(), static_cast<eSDDashStyle>(0));
    ASSERT_TRUE(unfilled && unfilled->GetPrototype());
    EXPECT_EQ(boost::dynamic_pointer_cast<CShapeTool>(unfilled)->GetBrush().GetActiveBrushType(), 4);
    boost::shared_ptr<CDrawingTool> filled =
        manager->CreateRegularPolygonTool(0xFF, 2, 0x00FF00, 255, xml.GetString(), static_cast<eSDDashStyle>(0));
    EXPECT_EQ(filled->GetCurrentToolType(), TOOL_REGULARPOLYGON);
    EXPECT_EQ(boost::dynamic_pointer_cast<CShapeTool>(filled)->GetBrush().GetActiveBrushType(), 0);
}

TEST_F(ToolManagerTest, ToolNamesComeFromTheLanguagesTable)
{
    // GetCurrentToolName takes no pointer, so this makes pointer 2 the last one received before
    // its tool is named. It has no tool yet, and the name is empty.
    manager->UpdatePointerInputID(2, 0x202, true);
    EXPECT_TRUE(manager->GetCurrentToolName().IsEmpty());
    manager->PutCurrentTool(2, Pen(), false);
    EXPECT_EQ(manager->GetCurrentToolName(), CAtlString(L"Pen"));
    manager->PutCurrentTool(2, Eraser(), false);
    // An eraser also gives an empty name, so callers cannot take an empty name to mean that there
    // is no tool.
    EXPECT_TRUE(manager->GetCurrentToolName().IsEmpty());
}
