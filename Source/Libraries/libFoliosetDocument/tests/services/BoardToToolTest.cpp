/*
 * Exercises the conversion of the board's tool-change XML into drawing tools, and their
 * installation for a pointer, through CBoardToTool and the tool manager. The tests come in three
 * layers: plain parsing helpers that need no manager, reading tests that turn a text into a filled
 * CreatedToolInfo_t, and stream tests that hand such an info to SetToolToStream. In the reading
 * tests a recorder notes which maker of the manager was called and with what values, so the
 * expected results are strings such as "Eraser(30)". Reading also sets the manager's contact and
 * software flags, and installing consults those flags together with the saved, buffered and last
 * tools; the stream tests therefore set up that manager state by hand before they install.
 */
#include "BoardToToolTestSupport.h"

#include "brushhelper.h"

#include "ICurrentToolChangedNotifier.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a wide XML text into UTF-8 so that it can be streamed into a gtest failure message. The
// input must be null-terminated, as no length is passed.
std::string Text(const wchar_t* xml)
{
    return QString::fromWCharArray(xml).toStdString();
}

// The expected field is what the output argument must hold after the call. Each call starts from
// 7, so a row with found false and 7 shows that a failed lookup leaves the caller's value alone.
struct PointerCase {
    const wchar_t* xml;
    bool found;
    POINTER_ID expected;
};

TEST(BoardToTool, ThePointerOfAChangeIsTheFirstMetadataElementsPointerId)
{
    CBoardToTool converter(nullptr);
    // The attribute counts on tool_meta_data, not on the tool element, hence the miss for a
    // polyline with pointer_id 5. With two metadata elements the first one decides (3, not 4). A
    // missing or empty attribute, an unterminated element and an empty text are all misses, while
    // -1 is a valid id that is returned as found.
    const PointerCase cases[] = {
        {L"<polyline /><tool_meta_data pointer_id=\"258\" />", true, 258},
        {L"<polyline /><tool_meta_data pointer_id=\"-1\" />", true, -1},
        {L"<polyline /><tool_meta_data pointer_id=\"3\" /><tool_meta_data pointer_id=\"4\" />", true, 3},
        {L"<polyline pointer_id=\"5\" />", false, 7},
        {L"<polyline /><tool_meta_data />", false, 7},
        {L"<polyline /><tool_meta_data pointer_id=\"\" />", false, 7},
        {L"<polyline /><tool_meta_data pointer_id=\"3\"", false, 7},
        {L"", false, 7},
    };
    for (const PointerCase& c : cases) {
        POINTER_ID pointer = 7;
        EXPECT_EQ(c.found, converter.GetPointerIdFromXMLString(c.xml, pointer)) << Text(c.xml);
        EXPECT_EQ(c.expected, pointer) << Text(c.xml);
    }
    // A null text is reported as not found, like an empty one, and also leaves the output at 7.
    POINTER_ID pointer = 7;
    EXPECT_FALSE(converter.GetPointerIdFromXMLString(nullptr, pointer));
    EXPECT_EQ(7, pointer);
}

// Unlike the pointer lookup, this one writes its output even when it returns false: the expected
// field then holds an input of the undefined type, 0x04 in the high byte.
struct InputCase {
    const wchar_t* xml;
    bool recognised;
    INPUT_ID expected;
};

TEST(BoardToTool, TheInputTypeComesFromTheLastModeElseTheLastMetaInputType)
{
    CBoardToTool converter(nullptr);
    // An input id packs the type into the high byte and the low byte of the pointer id into the
    // low byte. Pointer 258 is 0x0102, so mode ERASER (type 3) gives 0x0302, overriding the "pen"
    // of the meta element. In the finger row the type comes from the first metadata element, the
    // last one with a mode, but the pointer from the second: 0x0104. Names are matched without
    // regard to case, and "stylus" is not a recognised type.
    const InputCase cases[] = {
        {L"<polyline /><meta input_type=\"Pen\" />", true, 0x0200},
        {L"<polyline /><meta input_type=\"pen\" /><tool_meta_data mode=\"ERASER\" pointer_id=\"258\" />", true,
         0x0302},
        {L"<polyline /><tool_meta_data mode=\"finger\" pointer_id=\"3\" /><tool_meta_data pointer_id=\"4\" />", true,
         0x0104},
        {L"<polyline /><tool_meta_data mode=\"mouse\" /><tool_meta_data mode=\"stylus\" />", false, 0x0400},
        {L"<polyline /><tool_meta_data pointer_id=\"6\" />", false, 0x0406},
        {L"<polyline />", false, 0x0400},
    };
    for (const InputCase& c : cases) {
        // Starts at a value that no row expects, so a call that forgot to write its output would
        // show up.
        INPUT_ID input = -1;
        EXPECT_EQ(c.recognised, converter.GetInputIDFromXMLString(c.xml, input)) << Text(c.xml);
        EXPECT_EQ(c.expected, input) << Text(c.xml);
    }
    CAtlStringA value;
    // The first element of the given name is the one that is asked, so k is 1 here. If that
    // element lacks the attribute the lookup fails and does not go on to a later element, as the c
    // and b pair shows.
    EXPECT_TRUE(converter.GetTextValueFromXMLString(L"<a /><b k=\"1\" /><b k=\"2\" />", "b", "k", value));
    EXPECT_STREQ("1", value.GetString());
    EXPECT_FALSE(converter.GetTextValueFromXMLString(L"<a /><c /><b k=\"2\" />", "c", "k", value));
    EXPECT_FALSE(converter.GetTextValueFromXMLString(L"<a", "a", "k", value));
}

// The two expected columns belong to two different conversions of the same opacity. Which of them
// applies depends on the tool being made, so they must not be merged into one.
struct AlphaCase {
    float opacity;
    int truncating;
    int clamped;
};

TEST(BoardToTool, OpacityBecomesAnAlphaByTruncationOrByClamping)
{
    // Truncating multiplies by 255 and drops the fraction: 0.5 gives 127.5, so 127, and 200 gives
    // 51000, with no upper bound except the largest int, as for 1e30. Clamping rounds instead
    // (127.5 becomes 128) and takes an opacity above 1 as an alpha already on the 0 to 255 scale:
    // 200 stays 200, 1.5 rounds to 2 and 300 is cut to 255. Below zero it gives 0, where
    // truncating gives -127.
    const AlphaCase cases[] = {
        {1.0f, 255, 255}, {0.5f, 127, 128}, {0.0f, 0, 0},     {0.1f, 25, 26},        {200.0f, 51000, 200},
        {1.5f, 382, 2},   {-0.5f, -127, 0}, {300.0f, 76500, 255}, {1e30f, 2147483647, 255},
    };
    for (const AlphaCase& c : cases) {
        EXPECT_EQ(c.truncating, CBoardToTool::TruncatingAlpha(c.opacity)) << c.opacity;
        EXPECT_EQ(c.clamped, CBoardToTool::ClampedAlpha(c.opacity)) << c.opacity;
    }
}

// Adds nothing to the fixture; it gives the reading tests a suite name apart from the installing
// ones.
class BoardToToolReadTest : public BoardToToolFixture
{
};

// The calls field is the recorder's text for the maker that ran. Colours and fills in it are
// hexadecimal with red in the lowest byte, so "#102030" appears as 302010 and "#0000ff" as ff0000.
struct CreatorCase {
    const wchar_t* xml;
    const char* calls;
};

TEST_F(BoardToToolReadTest, EachToolElementCallsItsMakerWithItsAttributes)
{
    // The rows also fix precedence and defaults. A calligraphicink class wins over
    // shaperecognition, lineType curve wins over tooltype, and stroke-width wins over totalwidth.
    // For a pen the values after colour, width and alpha are fade time (6 when absent), fade flag,
    // dash style and the two line caps, where 16 means no anchor and is also the result for an
    // unknown marker. Opacity 0.5 becomes 127 for pens, lines and plain shapes, but 128 for
    // regular polygons and fills. An unknown element falls back to a selection tool.
    const CreatorCase cases[] = {
        {L"<no_tool />", "Selection()"},
        {L"<unknown_tool stroke=\"#ff0000\" />", "Selection()"},
        {L"<polyline class=\"calligraphicink\" shaperecognition=\"1\" stroke=\"#102030\" stroke-width=\"5\" "
         L"opacity=\"0.5\" />",
         "Calligraphic(302010,5,127)"},
        {L"<polyline hilighter=\"1\" stroke=\"#102030\" fill=\"#ffffff\" stroke-width=\"20\" />",
         "Hilighter(20,302010)"},
        {L"<polyline stroke=\"#ff0000\" stroke-width=\"3\" opacity=\"0.5\" />", "Pen(ff,3,127,6,0,0,16,16)"},
        {L"<polyline stroke-dasharray=\"4,2\" marker-start=\"url(#ArrowStart1)\" marker-end=\"url(#Circle2)\" "
         L"fade-time=\"9\" fade-enable=\"1\" />",
         "Pen(0,0,255,9,1,1,20,18)"},
        {L"<polyline hilighter=\"0\" magicpen=\"0\" stroke-dasharray=\"3,3\" />", "Pen(0,0,255,6,0,2,16,16)"},
        {L"<polyline shaperecognition=\"1\" stroke=\"#ff0000\" stroke-width=\"4\" stroke-dasharray=\"3,3\" />",
         "ShapeRecognition(ff,4,2)"},
        {L"<polyline magicpen=\"1\" stroke=\"#ff0000\" stroke-width=\"4\" />", "Presentation(ff,4,0)"},
        {L"<polyline magicpen=\"1\" fade-time=\"3\" />", "Presentation(0,0,3)"},
        {L"<eraser_tool stroke-width=\"30\" />", "Eraser(30)"},
        {L"<line stroke=\"#0000ff\" stroke-width=\"2\" opacity=\"0.5\" stroke-dasharray=\"1,2,3,4\" "
         L"marker-end=\"url(#Diamond)\" />",
         "Connector(ff0000,2,127,3,16,19)"},
        {L"<line marker-start=\"url(#Square)\" marker-end=\"url(#Bogus)\" />", "Connector(0,0,255,0,17,16)"},
        {L"<path lineType=\"curve\" tooltype=\"regular\" stroke-dasharray=\"1,2,3,4,5,6\" />",
         "Curveline(0,0,255,4,16,16)"},
        {L"<path tooltype=\"regular\" opacity=\"0.5\" fill=\"#00ff00\" />", "RegularPolygon(0,0,ff00,128,xml,0)"},
        {L"<path tooltype=\"irregular\" opacity=\"200\" />", "IrregularPolygon(0,0,0,200,xml,0)"},
        {L"<path opacity=\"0.5\" stroke-dasharray=\"1,2,3\" />", "Shape(0,0,0,127,xml,0)"},
        {L"<g totalwidth=\"7\" pentype=\"3\" />", "FancyPen(7,255,3,xml,0)"},
        {L"<g stroke-width=\"4\" totalwidth=\"7\" opacity=\"0.5\" />", "FancyPen(4,127,0,xml,0)"},
        {L"<g />", "FancyPen(1,255,0,xml,0)"},
        {L"<ellipse stroke=\"none\" />", "Shape(ffffffff,0,0,255,xml,0)"},
        {L"<rect stroke-width=\"2\" />", "Shape(0,2,0,255,xml,0)"},
        {L"<polygon fill=\"#000001\" />", "Shape(0,0,10000,255,xml,0)"},
        {L"<equation />", "Equation()"},
        {L"<fill_tool fill=\"#ff0000\" opacity=\"200\" type=\"eSDSolidBrush\" />", "Fill(ff,200,kind 0)"},
        {L"<fill_tool opacity=\"0.5\" type=\"eSDHatchBrush\" />", "Fill(0,128,kind 3)"},
        {L"<fill_tool type=\"other\" />", "Fill(0,255,kind 4)"},
    };
    for (const CreatorCase& c : cases) {
        // Read must come first in the loop, because it fills the result and info members that the
        // following checks look at.
        EXPECT_EQ(c.calls, Read(c.xml)) << Text(c.xml);
        EXPECT_EQ(0, result) << Text(c.xml);
        EXPECT_TRUE(info.tool) << Text(c.xml);
        // The info keeps the received text unchanged, even when the element was unknown and a
        // selection tool was made for it.
        EXPECT_EQ(Text(c.xml), Text(info.toolXml.GetString()));
    }
}

TEST_F(BoardToToolReadTest, AMadeToolIsNamedAfterItsElement)
{
    Read(L"<polyline stroke=\"#ff0000\" />");
    ASSERT_TRUE(info.tool);
    EXPECT_STREQ("polyline", info.tool->GetName().GetString());
    // The name is the element's own, not that of the kind of tool made: an unknown element yields
    // a selection tool that is still called "bogus".
    Read(L"<bogus />");
    ASSERT_TRUE(info.tool);
    EXPECT_STREQ("bogus", info.tool->GetName().GetString());
}

TEST_F(BoardToToolReadTest, ADefinitionsChangeLoadsTheWholeTextAsAnObject)
{
    // A definitions element yields no object of its own: no tool at all.
    EXPECT_EQ("", Read(L"<defs tooltype=\"regular\" />"));
    // Reading succeeds although no tool comes out, so a caller must test info.tool and not rely on
    // the return code alone.
    EXPECT_EQ(0, result);
    EXPECT_FALSE(info.tool);
}

TEST_F(BoardToToolReadTest, ATextElementIsLoadedAsAnObject)
{
    const std::string calls = Read(L"<text />");
    // Position 0 means that the record begins with this call; what follows the parenthesis is left
    // open.
    EXPECT_EQ(0u, calls.find("TextFromObject(")) << calls;
    EXPECT_EQ(0, result);
}

// Two outcomes share one rule here. A closing marker is a valid text without a tool and returns 0,
// while a text that is no readable element returns E_INVALIDARG. In both cases not one field of
// the info may be written.
TEST_F(BoardToToolReadTest, ClosingMarkersAndUnreadableTextLeaveTheInfoAlone)
{
    const wchar_t* cases[] = {L"<no_tool source=\"Vovoze\" /><tool_meta_data pointer_id=\"4\" source=\"x\" />",
                              L"<polyline", L"", L"just text"};
    for (const wchar_t* xml : cases) {
        CBoardToTool converter(nullptr, manager);
        // Filled with values that none of the texts would produce, so that any write to the info
        // becomes visible. The first text even names pointer 4 and source "x", which must not get
        // through.
        CreatedToolInfo_t untouched;
        untouched.pointerId = 9;
        untouched.inputId = 9;
        untouched.source = "kept";
        const long code = converter.CreateToolFromXml(2, xml, untouched);
        EXPECT_EQ(std::wcscmp(xml, cases[0]) == 0 ? 0 : static_cast<long>(E_INVALIDARG), code) << Text(xml);
        EXPECT_FALSE(untouched.tool);
        EXPECT_EQ(9, untouched.pointerId);
        EXPECT_EQ(9, untouched.inputId);
        EXPECT_STREQ("kept", untouched.source.GetString());
        EXPECT_TRUE(untouched.toolXml.IsEmpty());
    }
    // An empty record shows that no maker ran for any of the four texts.
    EXPECT_EQ("", recorder->Take());
    // Only a no_tool element sourced so closes.
    Read(L"<no_tool source=\"vovoze\" />");
    // The source is compared with case: "vovoze" in lower case does not close, so the element is
    // read as an ordinary put-back and makes a tool.
    EXPECT_TRUE(info.tool);
}

// The caller field is the pointer id passed to the reading; pointer and input are what the info
// must hold afterwards.
struct TargetCase {
    const wchar_t* xml;
    POINTER_ID caller;
    POINTER_ID pointer;
    INPUT_ID input;
};

TEST_F(BoardToToolReadTest, ThePointerAndInputOfAChangeFollowItsMetadata)
{
    // The pointer id is kept whole while the input takes its low byte: pointer 258 with mode pen
    // gives 258 and 0x0202. An internal_meta_data element with source "pontavo" makes the input
    // undefined in spite of the named pen, so pointer 5 gets 0x0405 and not 0x0205. It also lifts
    // the mouse rule, which is why pointer 0 then gets 0x0400 rather than 0.
    const TargetCase cases[] = {
        // No pointer named: the caller's, with an undefined input.
        {L"<polyline />", 3, 3, 0x0403},
        // The mouse stays the mouse whatever input the text names.
        {L"<polyline /><meta input_type=\"pen\" />", 0, 0, 0},
        {L"<polyline /><meta input_type=\"pen\" />", 5, 5, 0x0205},
        {L"<polyline /><internal_meta_data source=\"pontavo\" /><meta input_type=\"pen\" />", 5, 5, 0x0405},
        {L"<polyline /><internal_meta_data source=\"pontavo\" />", 0, 0, 0x0400},
        {L"<polyline /><tool_meta_data pointer_id=\"258\" mode=\"pen\" />", 3, 258, 0x0202},
        {L"<polyline /><tool_meta_data pointer_id=\"7\" />", 3, 7, 0x0407},
    };
    for (const TargetCase& c : cases) {
        Read(c.xml, c.caller);
        EXPECT_EQ(c.pointer, info.pointerId) << Text(c.xml);
        EXPECT_EQ(c.input, info.inputId) << Text(c.xml);
    }
}

TEST_F(BoardToToolReadTest, OnlyTheFirstMetadataElementGivesSourceAndMidStream)
{
    // The two elements disagree on every attribute, to show which one each value comes from.
    // Pointer, source and mid_stream follow the first, but the input follows the last: finger and
    // pointer 4 give 0x0104, although info.pointerId is 3.
    Read(L"<polyline /><tool_meta_data source=\"tool contact\" mid_stream=\"yes\" pointer_id=\"3\" mode=\"pen\" />"
         L"<tool_meta_data source=\"software\" mid_stream=\"no\" pointer_id=\"4\" mode=\"finger\" />");
    EXPECT_TRUE(info.hasSource);
    EXPECT_STREQ("tool contact", info.source.GetString());
    EXPECT_TRUE(info.midStream);
    EXPECT_EQ(3, info.pointerId);
    EXPECT_EQ(0x0104, info.inputId);
    EXPECT_TRUE(manager->IsMetaContactTool());
    EXPECT_FALSE(manager->IsMetaSoftwareTool());

    // The mid_stream of the second element is not picked up when the first has none. The contact
    // flag left by the previous read is cleared at the same time as the software flag is set.
    Read(L"<polyline /><tool_meta_data source=\"software\" /><tool_meta_data mid_stream=\"yes\" />");
    EXPECT_FALSE(info.midStream);
    EXPECT_FALSE(manager->IsMetaContactTool());
    EXPECT_TRUE(manager->IsMetaSoftwareTool());

    // A source on a meta element does not count, and a change without a source clears both flags,
    // so nothing carries over from the change before.
    Read(L"<polyline /><meta source=\"tool contact\" />");
    EXPECT_FALSE(info.hasSource);
    EXPECT_FALSE(manager->IsMetaContactTool());
    EXPECT_FALSE(manager->IsMetaSoftwareTool());
}

TEST_F(BoardToToolReadTest, APenPutBackFromAnUnnamedInputBecomesTheFingersOwnTool)
{
    // Finger type 1 in the high byte and pointer 3 in the low byte, so this is the finger
    // belonging to the pointer used below.
    const INPUT_ID finger = 0x0103;
    manager->UpdatePointerInputID(3, finger, true);
    manager->PutCurrentTool(3,
                            manager->CreatePenTool(0x0000FF, 9, 255, 6, false, SDDashStyleSolid, SDLineCapNoAnchor,
                                                   SDLineCapNoAnchor),
                            false);
    // The rest of the test depends on the manager having filed the pen under the finger's input
    // when it was made current.
    ASSERT_TRUE(manager->GetToolState().GetToolOfInput(finger));
    // Making the pen above was recorded too; without clearing, the check for a record that begins
    // with "Pen(ff,9," could pass on that earlier call.
    recorder->calls.clear();
    // Since "stylus" is not a known type, the put-back looks up the tool of the same pointer's
    // finger and has a pen made with its colour and width in place of a selection tool. The input
    // reported stays the undefined one, 0x0403.
    EXPECT_EQ(0u, Read(L"<no_tool /><meta input_type=\"stylus\" />", 3).find("Pen(ff,9,"));
    ASSERT_TRUE(info.tool);
    EXPECT_EQ(TOOL_PEN, info.tool->GetCurrentToolType());
    EXPECT_STREQ("polyline", info.tool->GetName().GetString());
    EXPECT_EQ(0x0403, info.inputId);
    // The received text is kept, not the finger's.
    EXPECT_EQ("<no_tool /><meta input_type=\"stylus\" />", Text(info.toolXml.GetString()));

    // A named input takes the change as it is.
    EXPECT_EQ("Selection()", Read(L"<no_tool /><meta input_type=\"pen\" />", 3));
    // Another pointer's finger has no tool.
    EXPECT_EQ("Selection()", Read(L"<no_tool />", 4));
}

TEST_F(BoardToToolReadTest, FillIdsFromTheBoardTakeTheNextIdOrRaiseTheCounterWithinBounds)
{
    // The counter is static and shared by the whole program, so it is given a known start here and
    // set back to 1 at the end for the tests that run later.
    SDBrushHelper::m_IDCounter = 50;
    Read(L"<fill_tool type=\"eSDSolidBrush\" solid_fill=\"#102030\" />");
    EXPECT_EQ(51, recorder->lastFill.m_nID);
    EXPECT_EQ(0xFF102030u, recorder->lastFill.m_SolidBrush.m_Color.GetValue());
    Read(L"<fill_tool st_id=\"0\" />");
    EXPECT_EQ(52, recorder->lastFill.m_nID);
    // An id below the counter is used as given and does not lower the counter. An id above it,
    // such as 900, is used and pulls the counter up, so that the next id handed out cannot repeat
    // it.
    Read(L"<fill_tool st_id=\"20\" />");
    EXPECT_EQ(20, recorder->lastFill.m_nID);
    EXPECT_EQ(52, SDBrushHelper::m_IDCounter);
    Read(L"<fill_tool st_id=\"900\" />");
    EXPECT_EQ(900, recorder->lastFill.m_nID);
    EXPECT_EQ(900, SDBrushHelper::m_IDCounter);
    // Ids past the saved range (or wrapping) are not taken from outside.
    const wchar_t* wild[] = {L"<fill_tool st_id=\"4294967295\" />", L"<fill_tool st_id=\"-1\" />",
                             L"<fill_tool st_id=\"4000001\" />"};
    // Each refused id is replaced by the next free one: 901, 902 and 903. The check raises
    // expected after comparing, so the counter is compared with expected - 1, the id just given.
    int expected = 901;
    for (const wchar_t* xml : wild) {
        Read(xml);
        EXPECT_EQ(expected++, recorder->lastFill.m_nID) << Text(xml);
        EXPECT_EQ(expected - 1, SDBrushHelper::m_IDCounter) << Text(xml);
    }
    SDBrushHelper::m_IDCounter = 1;
}

TEST_F(BoardToToolReadTest, FillKindsTakeTheirColoursAsOpaqueArgbAndTheClampedAlpha)
{
    Read(L"<fill_tool type=\"eSDLinearGradientBrush\" opacity=\"0.5\" color1=\"#ff0000\" color2=\"#00ff00\" "
         L"colors=\"2\" mode=\"1\" />");
    // Refers to the recorder's one fill, which the next Read overwrites. Everything about the
    // gradient has to be checked before then; the hatch reference below names the same object.
    const SDBrushConfigure& gradient = recorder->lastFill;
    EXPECT_EQ(SDBrushTypeLinearGradient, gradient.m_eBrushType);
    EXPECT_EQ(0xFFFF0000u, gradient.m_LinearGradientBrush.m_Color1.GetValue());
    EXPECT_EQ(0xFF00FF00u, gradient.m_LinearGradientBrush.m_Color2.GetValue());
    EXPECT_EQ(2, gradient.m_LinearGradientBrush.m_nColors);
    EXPECT_EQ(1, static_cast<int>(gradient.m_LinearGradientBrush.m_Mode));
    EXPECT_EQ(128, gradient.m_Alpha);

    Read(L"<fill_tool type=\"eSDHatchBrush\" opacity=\"0.5\" st_hbbkcolor=\"#0000ff\" st_hbstyle=\"3\" />");
    const SDBrushConfigure& hatch = recorder->lastFill;
    EXPECT_EQ(SDBrushTypeHatchFill, hatch.m_eBrushType);
    EXPECT_EQ(0xFF0000FFu, hatch.m_HatchBrush.m_BackColor.GetValue());
    // No foreground colour is given in the text, so opaque black is the default.
    EXPECT_EQ(0xFF000000u, hatch.m_HatchBrush.m_ForeColor.GetValue());
    EXPECT_EQ(3, static_cast<int>(hatch.m_HatchBrush.m_Style));

    Read(L"<fill_tool type=\"eSDNoBrush\" opacity=\"0.5\" />");
    EXPECT_EQ(4, static_cast<int>(recorder->lastFill.m_eBrushType));
    // With no brush the opacity is not applied: 0.5 would give 128, yet the alpha stays 255.
    EXPECT_EQ(255, recorder->lastFill.m_Alpha);
}

TEST_F(BoardToToolReadTest, ATexturePictureIsTakenOnlyFromTheToolResources)
{
    const QString inside = folder.filePath("tools/paper.png");
    const QString outside = folder.filePath("secret.png");
    for (const QString& path : {inside, outside}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is deliberately no image. Acceptance at this stage rests on where the file
        // lies and whether it exists, not on whether it can be decoded.
        file.write("not really a picture");
    }
    struct {
        QString path;
        // Whether the path must reach the fill; otherwise the path must be empty, though the brush
        // is still a texture brush.
        bool taken;
    } cases[] = {
        {inside, true},
        {outside, false},
        {folder.filePath("tools/../secret.png"), false},
        {folder.filePath("tools/missing.png"), false},
        {QString("/etc/passwd"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        const std::wstring xml =
            L"<fill_tool type=\"eSDTextureBrush\" file_path=\"" + c.path.toStdWString() + L"\" />";
        Read(xml.c_str());
        EXPECT_EQ(SDBrushTypeTextureFill, recorder->lastFill.m_eBrushType);
        const QString taken = QString::fromStdWString(recorder->lastFill.m_TextureBrush.m_strPath.GetString());
        // An accepted path is stored in canonical form. Resolving it matters for the
        // "tools/../secret.png" row, which starts with the right folder but ends up outside it.
        if (c.taken)
            EXPECT_EQ(QFileInfo(inside).canonicalFilePath(), taken) << c.path.toStdString();
        else
            EXPECT_TRUE(taken.isEmpty()) << c.path.toStdString() << " gave " << taken.toStdString();
    }
}

namespace {

// The board's side of the tool manager: takes every report.
class CTakingBoard : public ICurrentToolChangedNotifier
{
public:
    void OnNotifyCurrentToolChanged(TOOL, POINTER_ID) override {}
    // Keeps the text of each change for the test to count, and returns true to tell the manager
    // that the change was delivered.
    bool sendToolChangeToOBSDK(POINTER_ID, INPUT_ID, const CAtlStringA& xml, bool) override
    {
        sent.push_back(xml.GetString());
        return true;
    }
    std::vector<std::string> sent;
};

} // namespace

// A picture the tool manager sent the board in a fill (one in the lesson's
// working folder) comes back with the board's change, under any spelling of
// its path; a file beside it that was never sent, or the sent name now a
// link to another file, does not.
TEST_F(BoardToToolReadTest, ATexturePictureTheProgramSentTheBoardIsTakenBack)
{
    QDir(folder.path()).mkpath("lesson/images");
    const QString sent = folder.filePath("lesson/images/paper.png");
    const QString beside = folder.filePath("lesson/images/other.png");
    QImage paper(4, 4, QImage::Format_ARGB32);
    paper.fill(Qt::red);
    // Both files are real, identical pictures, so the refusal of the second one can come only from
    // its not having been sent.
    ASSERT_TRUE(paper.save(sent) && paper.save(beside));
    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    texture.m_TextureBrush.m_strPath = CAtlString(sent.toStdWString().c_str());
    CTakingBoard board;
    manager->SetObservers(&board);
    // Sending the fill is what makes its picture acceptable later. The input is the pen type for
    // pointer 2, 0x0202.
    ASSERT_TRUE(manager->SendToolChangeToOBSDK(2, INPUT_ID(2 | (2 << 8)), manager->CreateFillTool(0, 255, texture), true));
    ASSERT_EQ(1u, board.sent.size());
    struct {
        QString path;
        bool taken;
    } cases[] = {
        {sent, true},
        {folder.filePath("lesson/images/../images/paper.png"), true},
        {beside, false},
    };
    for (const auto& c : cases) {
        const std::wstring xml =
            L"<fill_tool type=\"eSDTextureBrush\" file_path=\"" + c.path.toStdWString() + L"\" />";
        Read(xml.c_str());
        const QString taken = QString::fromStdWString(recorder->lastFill.m_TextureBrush.m_strPath.GetString());
        if (c.taken)
            EXPECT_EQ(QFileInfo(sent).canonicalFilePath().toStdString(), taken.toStdString()) << c.path.toStdString();
        else
            EXPECT_TRUE(taken.isEmpty()) << c.path.toStdString() << " gave " << taken.toStdString();
    }
    // The name sent, now a link to a file the program never sent.
    ASSERT_TRUE(QFile::remove(sent));
    // The path is spelled exactly as it was sent but now leads to another file, so a comparison of
    // names alone would accept it. The target is written next, so that the refusal is not merely
    // due to a link that leads nowhere.
    ASSERT_TRUE(QFile::link(folder.filePath("secret.png"), sent));
    QFile secret(folder.filePath("secret.png"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("not for the board");
    secret.close();
    const std::wstring linked = L"<fill_tool type=\"eSDTextureBrush\" file_path=\"" + sent.toStdWString() + L"\" />";
    Read(linked.c_str());
    EXPECT_TRUE(recorder->lastFill.m_TextureBrush.m_strPath.IsEmpty());
    // The board is a local object; the manager must let go of it before the function returns and
    // destroys it.
    manager->SetObservers(nullptr);
}

// --- Installing ------------------------------------------------------------------------------

class BoardToToolStreamTest : public BoardToToolFixture
{
protected:
    // Makes a solid pen of width 3 and names it as reading would have done. These tests skip the
    // reading step, so the element name has to be set by hand.
    boost::shared_ptr<CDrawingTool> Pen(unsigned long colour)
    {
        boost::shared_ptr<CDrawingTool> pen = manager->CreatePenTool(colour, 3, 255, 6, false, SDDashStyleSolid,
                                                                     SDLineCapNoAnchor, SDLineCapNoAnchor);
        pen->SetName("polyline");
        return pen;
    }
    boost::shared_ptr<CDrawingTool> Named(boost::shared_ptr<CDrawingTool> tool, const char* name)
    {
        tool->SetName(name);
        return tool;
    }
    // Installs a tool through a fresh info, so no source, mid-stream mark or input is left from an
    // earlier call. Afterwards info.tool holds the tool that was really installed, which may
    // differ from the one passed in.
    long Install(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool, bool menu = false)
    {
        CBoardToTool converter(nullptr, manager);
        info = CreatedToolInfo_t();
        info.tool = tool;
        return converter.SetToolToStream(pointer, info, menu, false, true);
    }
};

TEST_F(BoardToToolStreamTest, AnEmptyChangeFailsAndChangesNothing)
{
    // The contact flag and a floating tool are set so that a put-back would have something to
    // consume. The failure has to come before that, leaving the floating tool in its slot.
    manager->SetIsMetaContactTool(true);
    manager->PutSavedFloatingTool(Pen(1));
    EXPECT_EQ(static_cast<long>(E_FAIL), Install(2, boost::shared_ptr<CDrawingTool>()));
    EXPECT_TRUE(manager->GetSavedFloatingTool());
    EXPECT_EQ(TOOL_SELECTION, manager->GetCurrentTool(POINTER_ID(2)));

    CBoardToTool converter(nullptr, manager);
    // The codes tell the two steps apart. A closing marker reads well but gives no tool, so the
    // installing step returns E_FAIL; a broken text already fails in reading with E_INVALIDARG.
    EXPECT_EQ(static_cast<long>(E_FAIL), converter.SetToolToStreamFromXML(2, L"<no_tool source=\"Vovoze\" />"));
    EXPECT_EQ(static_cast<long>(E_INVALIDARG), converter.SetToolToStreamFromXML(2, L"<no_tool"));
}

TEST_F(BoardToToolStreamTest, APenOfARememberedColourBringsBackThePointersLastTool)
{
    manager->SetIsMetaContactTool(true);
    boost::shared_ptr<CDrawingTool> last = Named(manager->CreateEraserTool(40), "eraser_tool");
    // The colour stored with the last tool is the key: an eraser has none of its own, but it is
    // remembered under the pen colour it was used with.
    manager->PutLastTool(last, 2, 0x0000FF);
    boost::shared_ptr<CDrawingTool> incoming = Pen(0x0000FF);
    EXPECT_EQ(0, Install(2, incoming));
    // The pen is swapped for the remembered eraser both in the info and in the manager, while the
    // pen's colour is still noted for pointer 2.
    EXPECT_EQ(last, info.tool);
    EXPECT_EQ(last, manager->GetCurrentToolPtr(2));
    EXPECT_EQ(0x0000FFu, manager->GetPenMap().GetPenColorByID(2));
    EXPECT_EQ(0x0000FFu, manager->GetMetaContactToolColor(2));

    // A held buffered tool keeps the incoming pen.
    manager->PutOneBufferedTool(Pen(5));
    // A tool in the buffered slot switches the swap off, although colour and pointer match as
    // before.
    EXPECT_EQ(0, Install(2, incoming));
    EXPECT_EQ(incoming, manager->GetCurrentToolPtr(2));

    // Another colour finds no last tool of that colour.
    manager->PutOneBufferedTool(boost::shared_ptr<CDrawingTool>());
    boost::shared_ptr<CDrawingTool> green = Pen(0x00FF00);
    EXPECT_EQ(0, Install(2, green));
    EXPECT_EQ(green, manager->GetCurrentToolPtr(2));

    // Without the contact flag nothing is remembered.
    manager->SetIsMetaContactTool(false);
    boost::shared_ptr<CDrawingTool> blue = Pen(0x0000FF);
    EXPECT_EQ(0, Install(2, blue));
    EXPECT_EQ(blue, manager->GetCurrentToolPtr(2));
}

TEST_F(BoardToToolStreamTest, ALastToolWithoutColourIsTakenAndGetsThePensColour)
{
    manager->SetIsMetaContactTool(true);
    boost::shared_ptr<CDrawingTool> last = Named(manager->CreateEraserTool(40), "eraser_tool");
    // TOOL_NO_COLOR acts as a match for any pen colour. The first pen to arrive then fixes it,
    // here to 0x123456, so later pens are compared with that colour.
    manager->PutLastTool(last, 3, TOOL_NO_COLOR);
    EXPECT_EQ(0, Install(3, Pen(0x123456)));
    EXPECT_EQ(last, manager->GetCurrentToolPtr(3));
    unsigned long colour = 0;
    ASSERT_TRUE(manager->GetLastToolColor(3, colour));
    EXPECT_EQ(0x123456u, colour);
}

TEST_F(BoardToToolStreamTest, PuttingAPenBackInstallsTheFloatingToolForThePointerAndTheMouse)
{
    manager->SetIsMetaContactTool(true);
    manager->SetMetaContactToolPointer(2);
    boost::shared_ptr<CDrawingTool> floating = Pen(0x00FF00);
    manager->PutSavedFloatingTool(floating);
    // A no_tool in contact mode stands for the pen going back. The floating tool takes its place
    // for pointer 2 and also for the mouse, pointer 0, its slot is emptied, and the contact
    // pointer returns to -1.
    EXPECT_EQ(0, Install(2, Named(manager->CreateSelectionTool(), "no_tool")));
    EXPECT_EQ(floating, manager->GetCurrentToolPtr(2));
    EXPECT_EQ(floating, manager->GetCurrentToolPtr(0));
    EXPECT_FALSE(manager->GetSavedFloatingTool());
    EXPECT_EQ(-1, manager->GetMetaContactToolPointer(false));

    // The buffered tool comes first and its slot is emptied.
    boost::shared_ptr<CDrawingTool> buffered = Pen(0x0000FF);
    manager->PutOneBufferedTool(buffered);
    manager->PutSavedFloatingTool(floating);
    EXPECT_EQ(0, Install(2, Named(manager->CreateSelectionTool(), "no_tool")));
    EXPECT_EQ(buffered, manager->GetCurrentToolPtr(2));
    EXPECT_FALSE(manager->GetOneBufferedTool());
    // Only one slot is used up per put-back: the buffered tool was taken, so the floating one
    // stays for the next.
    EXPECT_EQ(floating, manager->GetSavedFloatingTool());
}

TEST_F(BoardToToolStreamTest, TheDuplicatedToolReplacesAPutBackPenOnlyInMidStream)
{
    manager->SetIsMetaContactTool(true);
    boost::shared_ptr<CDrawingTool> duplicated = Pen(0x0000FF);
    for (bool midStream : {false, true}) {
        // Filled anew in each round, because installing empties the slot even when the duplicated
        // tool was not used.
        manager->PutDuplicatedBufferedTool(duplicated);
        CBoardToTool converter(nullptr, manager);
        CreatedToolInfo_t change;
        boost::shared_ptr<CDrawingTool> none = Named(manager->CreateSelectionTool(), "no_tool");
        change.tool = none;
        change.midStream = midStream;
        EXPECT_EQ(0, converter.SetToolToStream(2, change, false, false, true));
        EXPECT_EQ(midStream ? duplicated : none, manager->GetCurrentToolPtr(2)) << midStream;
        EXPECT_FALSE(manager->GetDuplicatedBufferedTool());
    }
}

TEST_F(BoardToToolStreamTest, PutBackForTheMouseOrAllPointersReplacesNothing)
{
    manager->SetIsMetaContactTool(true);
    boost::shared_ptr<CDrawingTool> floating = Pen(0x00FF00);
    manager->PutSavedFloatingTool(floating);
    boost::shared_ptr<CDrawingTool> none = Named(manager->CreateSelectionTool(), "no_tool");
    // Pointer 0 is excluded from the replacement, so the selection tool itself is installed and
    // the floating tool remains.
    EXPECT_EQ(0, Install(0, none));
    EXPECT_EQ(none, manager->GetCurrentToolPtr(0));
    EXPECT_EQ(floating, manager->GetSavedFloatingTool());

    // Gives pointer 2 a last tool under the same colour as the pen installed next, so a swap would
    // be possible if -1, meaning all pointers, were treated like a single one.
    manager->PutLastTool(Pen(7), 2, 0x0000FF);
    manager->PutToolForInput(Pen(9), 0x0102);
    boost::shared_ptr<CDrawingTool> everyone = Pen(0x0000FF);
    EXPECT_EQ(0, Install(-1, everyone));
    EXPECT_EQ(everyone, info.tool);
    EXPECT_EQ(floating, manager->GetSavedFloatingTool());
}

TEST_F(BoardToToolStreamTest, ASoftwareToolIsSavedAsTheFloatingToolExceptForTheMouse)
{
    manager->SetIsMetaSoftwareTool(true);
    boost::shared_ptr<CDrawingTool> mouse = Pen(1);
    EXPECT_EQ(0, Install(0, mouse));
    EXPECT_FALSE(manager->GetSavedFloatingTool());
    boost::shared_ptr<CDrawingTool> board = Pen(2);
    EXPECT_EQ(0, Install(4, board));
    EXPECT_EQ(board, manager->GetSavedFloatingTool());
    // A put-back does not overwrite the floating tool, which would otherwise be lost to a
    // selection tool.
    EXPECT_EQ(0, Install(4, Named(manager->CreateSelectionTool(), "no_tool")));
    EXPECT_EQ(board, manager->GetSavedFloatingTool());
}

TEST_F(BoardToToolStreamTest, OnlyTheFirstEraserFromThePenTrayIsSaved)
{
    manager->SetIsMetaContactTool(true);
    boost::shared_ptr<CDrawingTool> first = Named(manager->CreateEraserTool(20), "eraser_tool");
    boost::shared_ptr<CDrawingTool> second = Named(manager->CreateEraserTool(30), "eraser_tool");
    EXPECT_EQ(0, Install(2, first));
    EXPECT_TRUE(manager->IsEraserFromMetaContactTool(2));
    // The second eraser becomes current but does not replace the saved one. The eraser mark for
    // the pointer lasts until another kind of tool, here a pen, is installed.
    EXPECT_EQ(0, Install(2, second));
    EXPECT_EQ(first, manager->GetSavedEraserTool());
    EXPECT_EQ(second, manager->GetCurrentToolPtr(2));
    EXPECT_EQ(0, Install(2, Pen(1)));
    EXPECT_FALSE(manager->IsEraserFromMetaContactTool(2));
}

TEST_F(BoardToToolStreamTest, TheMenuIndexFollowsTheInstalledToolWhenTheMenuHasEntries)
{
    CAtlArray<boost::shared_ptr<CDrawingTool>> pens;
    manager->GetCopyOfToolsForMenu(TOOL_PEN, pens);
    ASSERT_GT(pens.GetCount(), 1u);
    // The selected index is kept per input, so it must be read back for the input that was
    // received last.
    const INPUT_ID input = manager->GetLastReceivedInputID();
    EXPECT_EQ(0, Install(2, pens[1], true));
    EXPECT_EQ(1u, manager->GetCurrentSelectedToolIndex(TOOL_PEN, input));
    EXPECT_EQ(0, Install(2, Pen(0x010203), true));
    // A pen that matches no menu entry sets the index to 0xFFFFFFFF, meaning none selected. With
    // the menu argument false, the next install leaves it there although pens[1] is an entry.
    EXPECT_EQ(0xFFFFFFFFu, manager->GetCurrentSelectedToolIndex(TOOL_PEN, input));
    EXPECT_EQ(0, Install(2, pens[1], false));
    EXPECT_EQ(0xFFFFFFFFu, manager->GetCurrentSelectedToolIndex(TOOL_PEN, input));

    // A kind without menu entries leaves its index alone.
    manager->GetToolSettings().DeleteAllTools();
    CAtlArray<boost::shared_ptr<CDrawingTool>> none;
    manager->GetCopyOfToolsForMenu(TOOL_PEN, none);
    ASSERT_EQ(0u, none.GetCount());
    // Any value that differs from the none-selected mark will do; it must still be 5 after the
    // install.
    manager->UpdateCurrentSelectedToolIndex(TOOL_PEN, 5);
    EXPECT_EQ(0, Install(2, Pen(0x010203), true));
    EXPECT_EQ(5u, manager->GetCurrentSelectedToolIndex(TOOL_PEN, input));
}

TEST_F(BoardToToolStreamTest, AChangeFromXmlIsReadAndInstalledForItsNamedPointer)
{
    // Both selection flags are raised first so that the test can see the installation of an eraser
    // lower them.
    manager->SetExtraSelectionToolMsg(true);
    manager->SetIsSelectionToolFromBoard(true);
    CBoardToTool converter(nullptr, manager);
    // Pointer 2 is just the caller's value. The metadata names pointer 5, and that is the one that
    // receives the eraser.
    EXPECT_EQ(0, converter.SetToolToStreamFromXML(
                     2, L"<eraser_tool stroke-width=\"25\" /><tool_meta_data pointer_id=\"5\" mode=\"eraser\" />"));
    EXPECT_EQ(TOOL_ERASER, manager->GetCurrentTool(POINTER_ID(5)));
    EXPECT_FALSE(manager->IsExtraSelectionToolMsg());
    EXPECT_FALSE(manager->IsSelectionToolFromBoard());
    observer.notified.clear();
}

} // namespace
