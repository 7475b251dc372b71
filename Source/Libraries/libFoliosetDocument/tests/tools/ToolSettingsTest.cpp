// The numbers each tool kind holds, compares and puts on its prototype, and
// the menu previews of the stroke kinds.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "CalligraphicTool.h"
#include "ConnectorTool.h"
#include "CurvelineTool.h"
#include "EquationTool.h"
#include "EraserTool.h"
#include "FancyPenTool.h"
#include "FillTool.h"
#include "FontInfoProp.h"
#include "HilighterTool.h"
#include "MeasurementTool.h"
#include "PenTool.h"
#include "PresentationTool.h"
#include "SDGraphicsContext.h"
#include "SelectionTool.h"
#include "ShapeRecognitionTool.h"
#include "ShapeTool.h"
#include "TextTool.h"

namespace {

typedef boost::shared_ptr<CDrawingTool> ToolPtr;
// Builds one tool of a kind from the annotation whose settings it should start with. A null
// annotation leaves the tool at its starting values. Kinds whose constructors take no annotation
// ignore the argument.
typedef std::function<ToolPtr(IAnnotation4Base*)> ToolFromObject;

// An empty menu image for the ink tool constructors. The settings under test do not depend on it.
const boost::shared_ptr<SDImage> kNoImage;

// The numbers tried on each kind. One that is missing here is tested neither as held nor as
// refused, so a new setting has to be added here as well as to the kinds that hold it.
const PROPERTYID kEveryNumber[] = {PROPID_LINECOLOR,  PROPID_FILLCOLOR,    PROPID_LINETHICKNESS,
                                   PROPID_TRANSPARENCY, TOOLPROP_LINESTART, TOOLPROP_LINEEND,
                                   TOOLPROP_DASHSTYLE, TOOLPROP_FONT,       TOOLPROP_BRUSH,
                                   TOOLPROP_TEXTUREPATH, TOOLPROP_FADETIME, TOOLPROP_FADEENABLE};

// A record of the class a number is spoken in; the simple classes hold a
// value that is no kind's probe default.
std::unique_ptr<CAnnProp> RecordFor(PROPERTYID id)
{
    // The record's class matters as much as its number, because a tool can refuse a held number
    // spoken in another class. Each call returns a new record with the same value, so one can be
    // put on a tool while another serves as the expected value.
    switch (id) {
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
        return std::unique_ptr<CAnnProp>(new CColorProp(id, 0x00123456u));
    case TOOLPROP_LINESTART:
    case TOOLPROP_LINEEND:
        return std::unique_ptr<CAnnProp>(new CLineCapProp(id, SDLineCapArrowAnchor));
    case TOOLPROP_DASHSTYLE:
        return std::unique_ptr<CAnnProp>(new CDashStyleProp(id, SDDashStyleDot));
    case TOOLPROP_FADEENABLE:
        return std::unique_ptr<CAnnProp>(new CBoolProp(id, true));
    case TOOLPROP_FONT:
        // Font, brush and texture records carry their number but no chosen value, so IsSimple
        // keeps them out of the store-and-read check.
        return std::unique_ptr<CAnnProp>(new CFontInfoProp(id));
    case TOOLPROP_BRUSH:
        return std::unique_ptr<CAnnProp>(new CBrushProperties(id));
    case TOOLPROP_TEXTUREPATH:
        return std::unique_ptr<CAnnProp>(new CStringProp(id));
    default:
        // Thickness, transparency and fade time land here. 7 differs from their probes (0, 1 and
        // 0) and from the creative pen's starting width of 3, so reading 7 shows that it was
        // stored.
        return std::unique_ptr<CAnnProp>(new CLongProp(id, 7));
    }
}

// The probe default of the pens and lines: what a number reads as when the
// other side does not hold it.
std::unique_ptr<CAnnProp> ProbeFor(PROPERTYID id)
{
    // The record classes must match those of RecordFor, since the two are compared with IsEqual.
    switch (id) {
    case PROPID_LINECOLOR:
    case PROPID_FILLCOLOR:
        return std::unique_ptr<CAnnProp>(new CColorProp(id, 0xFFFFFFFEu));
    case TOOLPROP_LINESTART:
    case TOOLPROP_LINEEND:
        // The cast makes a cap value out of a plain number, so the probe can differ from the named
        // cap that RecordFor uses.
        return std::unique_ptr<CAnnProp>(new CLineCapProp(id, static_cast<eSDLineCap>(255)));
    case TOOLPROP_DASHSTYLE:
        return std::unique_ptr<CAnnProp>(new CDashStyleProp(id, static_cast<eSDDashStyle>(5)));
    case TOOLPROP_FADEENABLE:
        return std::unique_ptr<CAnnProp>(new CBoolProp(id, false));
    case PROPID_TRANSPARENCY:
        // Transparency needs a case of its own because it probes as 1, while thickness and fade
        // time fall through to 0.
        return std::unique_ptr<CAnnProp>(new CLongProp(id, 1));
    default:
        return std::unique_ptr<CAnnProp>(new CLongProp(id, 0));
    }
}

bool IsSimple(PROPERTYID id)
{
    // False for the three numbers whose RecordFor record has no value set.
    return id != TOOLPROP_FONT && id != TOOLPROP_BRUSH && id != TOOLPROP_TEXTUREPATH;
}

bool Contains(const std::vector<PROPERTYID>& ids, PROPERTYID id)
{
    // An empty list gives false for each number, which is how the selection, equation and
    // measurement kinds come to hold nothing.
    for (PROPERTYID held : ids)
        if (held == id)
            return true;
    return false;
}

// One row of the table that drives the settings tests: how to make the kind, what it must answer,
// and how it refuses the rest.
struct Kind {
    // Printed when a check fails, and also matched as text by later tests to pick out special
    // cases. Renaming a kind here means renaming it there too.
    const char* name;
    // Made from no object, so every setting stands at its probe default.
    ToolFromObject make;
    // GetProperty must return S_OK for these. The prototype test also puts them on the tool and
    // expects to find them on the annotation it makes.
    std::vector<PROPERTYID> held;
    // The numbers GetProperty answers for none of the others.
    HRESULT notHeld;
};

// Builds the table anew on each call, so a caller that keeps pointers to rows must keep the
// returned vector alive.
std::vector<Kind> EveryKind()
{
    // Shared by the straight and the curved line, and the base of the pen's list.
    const std::vector<PROPERTYID> line = {PROPID_LINECOLOR, PROPID_LINETHICKNESS, PROPID_TRANSPARENCY,
                                          TOOLPROP_LINESTART, TOOLPROP_LINEEND, TOOLPROP_DASHSTYLE};
    // The pen holds the six line numbers plus the two fade settings, eight in all.
    std::vector<PROPERTYID> pen = line;
    pen.push_back(TOOLPROP_FADETIME);
    pen.push_back(TOOLPROP_FADEENABLE);
    return {
        {"pen", [](IAnnotation4Base* o) { return ToolPtr(new CPenTool(o, kNoImage)); }, pen, E_NOTIMPL},
        {"calligraphic", [](IAnnotation4Base* o) { return ToolPtr(new CCalligraphicTool(o, kNoImage)); },
         {PROPID_LINECOLOR, PROPID_LINETHICKNESS, PROPID_TRANSPARENCY}, E_NOTIMPL},
        {"highlighter", [](IAnnotation4Base* o) { return ToolPtr(new CHilighterTool(o, kNoImage)); },
         {PROPID_LINECOLOR, PROPID_LINETHICKNESS}, E_NOTIMPL},
        {"creative pen", [](IAnnotation4Base* o) { return ToolPtr(new CFancyPenTool(o, kNoImage)); },
         {PROPID_LINECOLOR, PROPID_LINETHICKNESS, PROPID_TRANSPARENCY}, E_NOTIMPL},
        {"presentation", [](IAnnotation4Base* o) { return ToolPtr(new CPresentationTool(o)); },
         {PROPID_LINECOLOR, PROPID_LINETHICKNESS, TOOLPROP_FADETIME}, E_NOTIMPL},
        {"shape recognition",
         [](IAnnotation4Base* o) {
             // The recognition pen gets its dash style from this argument and not from the
             // annotation, so the probe style 5 is passed by hand.
             return ToolPtr(new CShapeRecognitionTool(o, kNoImage, static_cast<eSDDashStyle>(5)));
         },
         {PROPID_LINECOLOR, PROPID_LINETHICKNESS, TOOLPROP_DASHSTYLE}, E_NOTIMPL},
        {"straight line", [](IAnnotation4Base* o) { return ToolPtr(new CConnectorTool(o)); }, line, E_NOTIMPL},
        {"curved line", [](IAnnotation4Base* o) { return ToolPtr(new CCurvelineTool(o)); }, line, E_NOTIMPL},
        {"shape", [](IAnnotation4Base* o) { return ToolPtr(new CShapeTool(o)); },
         {PROPID_LINECOLOR, PROPID_LINETHICKNESS, PROPID_TRANSPARENCY, TOOLPROP_DASHSTYLE, TOOLPROP_BRUSH},
         E_NOTIMPL},
        {"fill", [](IAnnotation4Base*) { return ToolPtr(new CFillTool(CAtlStringA())); },
         {PROPID_FILLCOLOR, PROPID_TRANSPARENCY, TOOLPROP_BRUSH}, E_NOTIMPL},
        {"text", [](IAnnotation4Base* o) { return ToolPtr(new CTextTool(o)); },
         {PROPID_LINECOLOR, PROPID_TRANSPARENCY, TOOLPROP_FONT}, E_NOTIMPL},
        {"eraser",
         [](IAnnotation4Base*) { return ToolPtr(new CEraserTool(boost::shared_ptr<SDBitmap>(), 0, CAtlStringA())); },
         {PROPID_LINETHICKNESS}, E_NOTIMPL},
        {"selection", [](IAnnotation4Base*) { return ToolPtr(new CSelectionTool); }, {}, E_NOTIMPL},
        {"equation", [](IAnnotation4Base*) { return ToolPtr(new CEquationTool(CAtlStringA())); }, {}, E_FAIL},
        {"measurement", [](IAnnotation4Base*) { return ToolPtr(new CMeasurementTool(0, CAtlStringA())); }, {},
         E_FAIL},
    };
}

} // namespace

// Tries each number on each kind. A held number must be answered and, if simple, must survive
// being stored; any other must give the kind's own refusal code.
TEST(ToolSettings, EachKindAnswersAndStoresItsOwnNumbersOnly)
{
    for (const Kind& kind : EveryKind()) {
        ToolPtr tool = kind.make(nullptr);
        for (PROPERTYID id : kEveryNumber) {
            // The record has the class the number is spoken in, so a refusal here comes from the
            // kind not holding the number and not from a wrong class.
            std::unique_ptr<CAnnProp> record = RecordFor(id);
            const bool held = Contains(kind.held, id);
            EXPECT_EQ(held ? S_OK : kind.notHeld, tool->GetProperty(record.get())) << kind.name << " " << id;
            // For font, brush and texture only the returned status is checked.
            if (!held || !IsSimple(id))
                continue;
            // Stored, and read back the same.
            std::unique_ptr<CAnnProp> put = RecordFor(id);
            tool->PutProperty(*put);
            // The first GetProperty overwrote this record with the starting value, so equality
            // needs both the store and this second read. A pen's transparency reads 1 first, then
            // 7 is put, and 7 must come back.
            tool->GetProperty(record.get());
            EXPECT_TRUE(record->IsEqual(*put)) << kind.name << " " << id;
        }
        // A record of another class for a held number is refused and stores nothing.
        if (Contains(kind.held, PROPID_LINETHICKNESS)) {
            // The loop above left the thickness at 7. Had the colour record been accepted, the
            // thickness would now read 99.
            tool->PutProperty(CColorProp(PROPID_LINETHICKNESS, 99));
            CBoolProp wrong(PROPID_LINETHICKNESS, false);
            EXPECT_EQ(E_INVALIDARG, tool->GetProperty(&wrong)) << kind.name;
            // The last argument differs from the expected 7, so a read that merely handed it back
            // would fail.
            EXPECT_EQ(7, ToolProperty::ReadLong(tool.get(), PROPID_LINETHICKNESS, 0)) << kind.name;
        }
    }
    // A null record is answered with E_POINTER and is not dereferenced.
    EXPECT_EQ(E_POINTER, CPenTool(nullptr, kNoImage).GetProperty(nullptr));
}

// An exception to the rule that a record of another class is refused: caps and dash styles are
// accepted and answered as CLongProp as well as in their own classes.
TEST(ToolSettings, CapsAndDashStylesAlsoTravelAsPlainNumbers)
{
    CConnectorTool line(nullptr);
    line.PutProperty(CLongProp(TOOLPROP_LINEEND, SDLineCapRoundAnchor));
    line.PutProperty(CLongProp(TOOLPROP_DASHSTYLE, SDDashStyleDashDot));
    // Asks for the cap as a plain number too, so this direction is covered as well as the store.
    CLongProp end(TOOLPROP_LINEEND, 0);
    ASSERT_EQ(S_OK, line.GetProperty(&end));
    EXPECT_EQ(SDLineCapRoundAnchor, end.m_value);
    // Put as a plain number and read back as a dash style: both forms reach the same setting.
    EXPECT_EQ(SDDashStyleDashDot, ToolProperty::ReadDashStyle(&line, TOOLPROP_DASHSTYLE, 0));
}

// Checks the starting values one by one, then checks that IsSameTool looks at each compared
// number, by changing a single one at a time.
TEST(ToolSettings, ProbeDefaultsAreTheSettingsOfAToolMadeFromNoObject)
{
    // A tool made from no object matches a tool that holds nothing, whose
    // numbers all read as probes; any one compared setting changed breaks it.
    struct Case {
        const char* name;
        std::function<ToolPtr()> make;
        // The numbers whose change must make IsSameTool answer false.
        std::vector<PROPERTYID> compared;
    };
    std::vector<Case> cases;
    for (const Kind& kind : EveryKind()) {
        // A std::string is needed because == on two const char pointers would compare addresses.
        const std::string name = kind.name;
        if (name == "creative pen" || name == "shape" || name == "text" || name == "selection" ||
            name == "equation" || name == "measurement")
            continue; // these compare otherwise (see their own tests)
        ToolFromObject make = kind.make;
        std::vector<PROPERTYID> compared = kind.held;
        // The fill is built from explicit numbers here, and its brush is left out of the compared
        // list.
        if (name == "fill") {
            cases.push_back({kind.name,
                             [] { return ToolPtr(new CFillTool(TOOL_NO_COLOR, 0, CAtlStringA())); },
                             {PROPID_FILLCOLOR, PROPID_TRANSPARENCY}});
            continue;
        }
        // The maker is captured by value because the lambda runs after this loop has ended, when
        // the local variable is gone.
        cases.push_back({kind.name, [make] { return make(nullptr); }, compared});
    }
    // A selection tool answers none of the numbers, so it stands for the tool that holds nothing.
    CSelectionTool nothing;
    for (const Case& c : cases) {
        // The fill case was built from explicit numbers, so its values are not read against the
        // probes.
        if (std::string(c.name) != "fill") {
            for (PROPERTYID id : c.compared) {
                // Starts with the RecordFor value, which differs from the probe, so a GetProperty
                // that left the record untouched would fail the comparison.
                std::unique_ptr<CAnnProp> found = RecordFor(id);
                ASSERT_EQ(S_OK, c.make()->GetProperty(found.get())) << c.name << " " << id;
                EXPECT_TRUE(found->IsEqual(*ProbeFor(id))) << c.name << " " << id;
            }
        }
        EXPECT_TRUE(c.make()->IsSameTool(&nothing)) << c.name;
        // A null tool compares like one that holds nothing.
        EXPECT_TRUE(c.make()->IsSameTool(nullptr)) << c.name;
        for (PROPERTYID id : c.compared) {
            // A new tool for each number, so that one setting alone differs. With thickness, for
            // example, 7 stands against the probe 0 while the rest still match.
            ToolPtr changed = c.make();
            changed->PutProperty(*RecordFor(id));
            EXPECT_FALSE(changed->IsSameTool(&nothing)) << c.name << " " << id;
            // A changed tool still matches itself, so the mismatch above comes from the values and
            // not from the change as such.
            EXPECT_TRUE(changed->IsSameTool(changed.get())) << c.name << " " << id;
        }
    }

    // The creative pen reads a width of 3 and a transparency of 0.
    CFancyPenTool fancy(nullptr, kNoImage);
    // In this and the following reads the last argument differs from the expected value, so the
    // result has to come from the tool.
    EXPECT_EQ(3, ToolProperty::ReadLong(&fancy, PROPID_LINETHICKNESS, 0));
    EXPECT_EQ(0, ToolProperty::ReadLong(&fancy, PROPID_TRANSPARENCY, 1));
    EXPECT_EQ(TOOL_NO_COLOR, ToolProperty::ReadColor(&fancy, PROPID_LINECOLOR, 0));
    // The shape's transparency starts at 0 and its dash style at 5.
    CShapeTool shape(nullptr);
    EXPECT_EQ(0, ToolProperty::ReadLong(&shape, PROPID_TRANSPARENCY, 1));
    EXPECT_EQ(5, ToolProperty::ReadDashStyle(&shape, TOOLPROP_DASHSTYLE, 0));
}

// Follows the settings in a full circle: put on a tool, carried to the annotation it makes, and
// read back by a second tool built from that annotation.
TEST(ToolSettings, PrototypesCarryTheSettingsAndMakeTheSameTool)
{
    // The names must match those of EveryKind. The presentation and recognition tools both make
    // plain pen annotations, so the annotation type alone does not tell which tool made it.
    struct Case {
        const char* name;
        ANNOTATION_TYPE type;
    } cases[] = {{"pen", ANNOTATION_PEN},           {"calligraphic", ANNOTATION_CALLIGRAPHIC},
                 {"highlighter", ANNOTATION_HILIGHTER}, {"presentation", ANNOTATION_PEN},
                 {"shape recognition", ANNOTATION_PEN}, {"straight line", ANNOTATION_STRAIGHTLINE},
                 {"curved line", ANNOTATION_CURVELINE}};
    // Kept for the whole test because the kind pointer below points into this vector.
    const std::vector<Kind> kinds = EveryKind();
    for (const Case& c : cases) {
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (std::string(k.name) == c.name)
                kind = &k;
        // Catches a name that is missing from EveryKind before the pointer is used.
        ASSERT_TRUE(kind != nullptr) << c.name;
        ToolPtr tool = kind->make(nullptr);
        // Moves each held setting off its starting value, so that a setting lost on the way shows
        // up below.
        for (PROPERTYID id : kind->held)
            tool->PutProperty(*RecordFor(id));
        CComPtr<IAnnotation4Base> object = tool->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
        ASSERT_TRUE(object) << c.name;
        EXPECT_EQ(c.type, object->GetAnnotationType()) << c.name;
        for (PROPERTYID id : kind->held) {
            std::unique_ptr<CAnnProp> expected = RecordFor(id);
            std::unique_ptr<CAnnProp> found = RecordFor(id);
            // The status of the GetProperty below is not checked, so the record must not already
            // hold the expected value. Without this line an unanswered number would pass.
            found->SetInvalidValue();
            object->GetProperty(found.get());
            EXPECT_TRUE(found->IsEqual(*expected)) << c.name << " " << id;
        }
        // A tool of the kind made from that object holds the same settings
        // (the recognition pen takes its dash style from its maker).
        ToolPtr again = kind->make(object);
        // Its maker passes dash style 5 whatever the annotation holds, so the dot style has to be
        // put back before comparing.
        if (std::string(c.name) == "shape recognition")
            again->PutProperty(CDashStyleProp(TOOLPROP_DASHSTYLE, SDDashStyleDot));
        // Compared both ways, since each tool decides with its own IsSameTool.
        EXPECT_TRUE(again->IsSameTool(tool.get())) << c.name;
        EXPECT_TRUE(tool->IsSameTool(again.get())) << c.name;
        // Find returns 0 when the text starts with the bracket and -1 when there is none, so empty
        // XML fails here.
        EXPECT_EQ(0, again->GetToolXML().Find("<")) << c.name;
    }
}

TEST(ToolSettings, ShapesIgnoreTheDashStyleWhenCompared)
{
    // A square with sides of 10 and no dash attribute, so a dash style can come from PutProperty
    // alone.
    const char kSquare[] = "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L10.00 10.00 L0.00 10.00 \" "
                           "fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" shapename=\"3\"/>";
    // Both tools come from the same XML and differ in nothing but what is put on them afterwards.
    CShapeTool square(CDrawingTool::ObjectFromXML(CAtlStringA(kSquare), nullptr));
    CShapeTool dotted(CDrawingTool::ObjectFromXML(CAtlStringA(kSquare), nullptr));
    dotted.PutProperty(CDashStyleProp(TOOLPROP_DASHSTYLE, SDDashStyleDot));
    EXPECT_EQ(SDDashStyleDot, ToolProperty::ReadDashStyle(&dotted, TOOLPROP_DASHSTYLE, 0));
    EXPECT_TRUE(square.IsSameTool(&dotted));
    // The prototype carries it all the same.
    CComPtr<IAnnotation4Base> object = dotted.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(object);
    // Read from the annotation and not from the tool, which shows that the ignored style still
    // reaches what is drawn with it.
    EXPECT_EQ(SDDashStyleDot, ToolProperty::ReadDashStyle(object.p, TOOLPROP_DASHSTYLE, 0));
    // A control: transparency does count in the comparison, so the match above is not a shape tool
    // agreeing with everything.
    dotted.PutProperty(CLongProp(PROPID_TRANSPARENCY, 40));
    EXPECT_FALSE(square.IsSameTool(&dotted));
}

namespace {

// The tool's menu entry alone on a transparent surface.
QImage PaintEntry(CDrawingTool& tool, const CRect& cell)
{
    // Larger than the cell used below and with an alpha channel, so that paint spilling past the
    // cell stays on the surface and can be counted.
    QImage surface(200, 100, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels. Without the fill, leftover alpha would count as
    // paint.
    surface.fill(Qt::transparent);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&surface));
    tool.DrawItem(context, cell, false, false);
    return surface;
}

int PaintedOutside(const QImage& image, const CRect& cell)
{
    // Any alpha above zero counts, so faint edge smoothing does too, and one pixel of margin is
    // allowed around the cell. For the cell (10, 20, 110, 61), x from 9 to 110 and y from 19 to 61
    // are inside.
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0 &&
                (x < cell.left - 1 || x > cell.right || y < cell.top - 1 || y > cell.bottom))
                ++outside;
    return outside;
}

} // namespace

TEST(ToolSettings, StraightAndCurvedPreviewsDifferInsideTheirCell)
{
    CConnectorTool line(0x000000FFu, 4, 255, SDDashStyleSolid, SDLineCapNoAnchor, SDLineCapNoAnchor);
    CCurvelineTool curve(0x000000FFu, 4, 255, SDDashStyleSolid, SDLineCapNoAnchor, SDLineCapNoAnchor);
    CPenTool pen(0x000000FFu, 4, 255, 0, false, SDLineCapNoAnchor, SDLineCapNoAnchor, SDDashStyleSolid, kNoImage);
    CCalligraphicTool calligraphic(0x000000FFu, 4, 255, kNoImage);
    CHilighterTool marker(0x000000FFu, 4, kNoImage);
    CShapeRecognitionTool recognition(0x000000FFu, 4, SDDashStyleSolid, kNoImage);
    // 110 - 10 = 100 wide and 61 - 20 = 41 high, the size that GetMenuItemSize must report for
    // both line kinds.
    const CRect cell(10, 20, 110, 61);
    EXPECT_EQ(CSize(100, 41), line.GetMenuItemSize());
    EXPECT_EQ(CSize(100, 41), curve.GetMenuItemSize());

    const QImage straight = PaintEntry(line, cell);
    const QImage curved = PaintEntry(curve, cell);
    EXPECT_EQ(0, PaintedOutside(straight, cell));
    EXPECT_EQ(0, PaintedOutside(curved, cell));
    // QImage compares the pixels, so the two previews must look different.
    EXPECT_NE(straight, curved);
    // The pens draw a wavy sample of their own, inside the cell too.
    const QImage blankCell = [] {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    CDrawingTool* pens[] = {&pen, &marker, &recognition, &calligraphic};
    for (CDrawingTool* tool : pens) {
        const QImage entry = PaintEntry(*tool, cell);
        EXPECT_EQ(0, PaintedOutside(entry, cell)) << tool->GetCurrentToolType();
        // An entry that painted nothing would also have nothing outside the cell, so the check
        // above needs this one beside it.
        EXPECT_NE(blankCell, entry) << tool->GetCurrentToolType();
        EXPECT_NE(straight, entry) << tool->GetCurrentToolType();
    }
    // The presentation pen has no entry.
    CPresentationTool presentation(pen.GetPrototype());
    QImage blank(200, 100, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    // Compared with an untouched surface, so a single painted pixel would fail.
    EXPECT_EQ(blank, PaintEntry(presentation, cell));
    EXPECT_EQ(CSize(1, 1), presentation.GetMenuItemSize());
}
