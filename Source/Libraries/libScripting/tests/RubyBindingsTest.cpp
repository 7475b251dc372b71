/*
 * Checks the Ruby annotation classes from both sides: a test makes C++ page objects, runs a Ruby
 * snippet through Eval, and compares the text of its result or reads back what the snippet wrote
 * into the object. Snippets reach an object by id, GUID or address, and MakeRubyObject puts the
 * host's own Ruby object into the global $made for the snippets that follow. Exceptions come back
 * as text of class and message, so a refusal is compared like any result. The compass test watches
 * recorded calls instead, because sizing a compass leaves its box alone.
 */
#include "ScriptingTestSupport.h"

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "ITempFileManager.h"
#include "RubyObjectTable.h"
#include "ruby_annotation.h"
#include "ruby_core.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

using RubyBindingsTest = RubyTest;

// Makes the Ruby object the host hands out for the page object with that id,
// as $made.
void MakeRubyObject(ANNOTATION_ID id)
{
    // Starts as nil, so $made is nil if the host hands out nothing. A Ruby global is a garbage
    // collection root, which keeps the object alive between two Eval calls.
    VALUE made = Qnil;
    Scripting::get_annotation_for_annotation_id(id, made);
    rb_gv_set("$made", made);
}

// Rectangles and points are compared as text, which makes a failure readable and rounds each
// number to the six decimals of std::to_string.
std::string Text(const RectF& r)
{
    return std::to_string(r.X) + " " + std::to_string(r.Y) + " " + std::to_string(r.Width) + " " +
           std::to_string(r.Height);
}

std::string Text(const PointF& p)
{
    return std::to_string(p.X) + " " + std::to_string(p.Y);
}

std::string Id(ANNOTATION_ID id)
{
    return std::to_string(id);
}

// The callers ask only for properties that were written before. 0xDEADBEEF marks a property of
// another type and cannot be mistaken for a colour, since the colours compared here fill three
// bytes at most.
ULONG Color(const CBagObject* bag, int id)
{
    const CColorProp* color = PropAs<CColorProp>(*bag->Written(id));
    return color ? color->m_value : 0xDEADBEEF;
}

// One sentinel covers both a property never written and one of another type. It is not 0, because
// 0 is a value the tests expect to find written.
LONG Long(const CBagObject* bag, int id)
{
    const CLongProp* value = bag->Written(id) ? PropAs<CLongProp>(*bag->Written(id)) : nullptr;
    return value ? value->m_value : -12345;
}

TEST_F(RubyBindingsTest, AnObjectIsFoundByGuidThenByIdThenByHandedOutAddress)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE, &bag);
    // The rotation serves as the mark of this object: a snippet that answers 30.0 has found it,
    // and nil means that nothing was found.
    bag->put_Rotation(30, nullptr);
    const std::string guid = CAtlStringA(GuidOf(bag)).GetString();

    EXPECT_EQ("30.0", Eval("a = Annotation.new; a.guid = '" + guid + "'; a.rotation"));
    // The script's initializer keeps the id: found in the page's master list.
    EXPECT_EQ("30.0", Eval("Annotation.new(" + Id(id) + ").rotation"));
    // A GUID of no object on this page falls back to the id.
    EXPECT_EQ("30.0", Eval("a = Annotation.new(" + Id(id) + "); a.guid = '{elsewhere}'; a.rotation"));

    // Without an id only an address the host handed out counts.
    MakeRubyObject(id);
    // $made.c_address is an address the host gave out through MakeRubyObject, so it resolves
    // although the new Annotation has neither id nor GUID.
    EXPECT_EQ("30.0", Eval("a = Annotation.new; a.c_address = $made.c_address; a.rotation"));
    CBagObject* other = nullptr;
    AddBag(ANNOTATION_SHAPE, &other);
    // The address of a living object that was never handed out. It must give nil just like 0 and
    // -1: a number from a script is looked up, not followed as a pointer.
    const std::string raw = std::to_string(reinterpret_cast<uintptr_t>(other));
    EXPECT_EQ("nil", Eval("a = Annotation.new; a.c_address = " + raw + "; a.rotation"));
    EXPECT_EQ("nil", Eval("a = Annotation.new; a.c_address = 0; a.rotation"));
    // An assignment in Ruby evaluates to its right-hand side, whatever the setter returns. Calling
    // the setter through send shows the method's own answer, here nil.
    EXPECT_EQ("nil", Eval("a = Annotation.new; a.c_address = -1; a.send(:rotation=, 5)"));
    EXPECT_EQ("nil", Eval("Annotation.new(999999).rotation"));
    // The id alone would find the object, yet the nil GUID raises, because the GUID is read before
    // the id gets its turn.
    EXPECT_EQ("TypeError: no implicit conversion of nil into String",
              Eval("a = Annotation.new(" + Id(id) + "); a.guid = nil; a.rotation"));
}

TEST_F(RubyBindingsTest, PageObjectsBecomeRubyObjectsOfTheirKind)
{
    struct Case {
        ANNOTATION_TYPE type;
        const char* klass;
    };
    // Several kinds share one Ruby class, such as pen and curve line as Line, while a raster image
    // arrives as a plain Annotation. A kind that moves to another class must be changed here too.
    const Case cases[] = {{ANNOTATION_PEN, "Line"},         {ANNOTATION_CURVELINE, "Line"},
                          {ANNOTATION_HILIGHTER, "Ink"},     {ANNOTATION_FANCYPEN, "Ink"},
                          {ANNOTATION_CALLIGRAPHIC, "CalligraphicLine"},
                          {ANNOTATION_SHAPE, "Shape"},       {ANNOTATION_STRAIGHTLINE, "StraightLine"},
                          {ANNOTATION_RASTERIMAGE, "Annotation"}};
    for (const Case& c : cases) {
        CBagObject* bag = nullptr;
        const ANNOTATION_ID id = AddBag(c.type, &bag);
        // Both 3.5 and the whole numbers are exact as floats, so they print in Ruby without stray
        // digits.
        bag->points = {PointF(1, 2), PointF(3.5f, 4)};
        MakeRubyObject(id);
        const std::string guid = CAtlStringA(GuidOf(bag)).GetString();
        EXPECT_EQ(std::string("[") + c.klass + ", " + Id(id) + ", \"" + guid + "\", true]",
                  Eval("[$made.class, $made.annotation_id, $made.guid, $made.xml.is_a?(String)]"))
            << c.klass;
        // Points are asked only of the stroke kinds; the three kinds left out here are checked for
        // class, id, GUID and XML alone.
        if (c.type != ANNOTATION_SHAPE && c.type != ANNOTATION_STRAIGHTLINE && c.type != ANNOTATION_RASTERIMAGE) {
            EXPECT_EQ("[[1.0, 2.0], [3.5, 4.0]]", Eval("$made.points")) << c.klass;
        }
    }
}

TEST_F(RubyBindingsTest, ColoursCrossAsThreePartsAndAreClampedWhenWritten)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE, &bag);
    const std::string a = "Annotation.new(" + Id(id) + ")";
    // Red sits in the lowest byte: 0x0000FF reads as [1.0, 0.0, 0.0].
    bag->PutProperty(CColorProp(PROPERTYID(1), 0x0000FF));
    EXPECT_EQ("[1.0, 0.0, 0.0]", Eval(a + ".line_color"));

    // The fill takes five parts: three colour fractions, then two whole numbers that go unscaled
    // into properties 4 and 172. With send, equal? can show that the setter returns its receiver.
    EXPECT_EQ("true", Eval("x = " + a + "; x.send(:fill_color=, [1.0, 0.5, 0.0, 128, 0]).equal?(x)"));
    // 0.5 * 255 is 127.5 and is cut to 127, or 0x7F, in the green byte. Read back, 127 / 255 gives
    // the 0.498... expected below, so a colour need not survive a round trip exactly.
    EXPECT_EQ(0x007FFFu, Color(bag, 2));
    EXPECT_EQ(128, Long(bag, 4));
    EXPECT_EQ(0, Long(bag, 172));
    EXPECT_EQ("[1.0, 0.4980392156862745, 0.0]", Eval(a + ".fill_color"));

    // Parts beyond 0 to 1 stay at the nearest end instead of wrapping.
    Eval(a + ".line_color = [2.0, -1.0, 0.5]");
    // 2.0 is held at 1.0 and gives red 0xFF, -1.0 is held at 0.0 and gives green 0x00, and 0.5
    // gives blue 0x7F.
    EXPECT_EQ(0x7F00FFu, Color(bag, 1));

    // Anything but the right count of numbers changes nothing.
    for (const char* wrong : {"[1, 0]", "[1, 0, 0, 0]", "[1, 'x', 0]", "'red'", "nil"}) {
        // Both setters get the same bad values. Four parts are wrong for the fill as well,
        // although it accepts five.
        EXPECT_EQ("nil", Eval(a + ".send(:line_color=, " + std::string(wrong) + ")")) << wrong;
        EXPECT_EQ("nil", Eval(a + ".send(:fill_color=, " + std::string(wrong) + ")")) << wrong;
    }
    EXPECT_EQ(0x7F00FFu, Color(bag, 1));
    EXPECT_EQ(0x007FFFu, Color(bag, 2));
}

TEST_F(RubyBindingsTest, NumbersAndSettingsAreReadAndWritten)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_STRAIGHTLINE, &bag);
    // This is source text, not an object: each snippet that uses it builds a new Annotation. A
    // value read back therefore comes from the page object and not from something the Ruby object
    // remembered.
    const std::string a = "Annotation.new(" + Id(id) + ")";
    EXPECT_EQ("1.0", Eval(a + ".transparency"));
    Eval(a + ".transparency = 0.5");
    // Transparency is a fraction in Ruby and a number up to 255 in property 4: 0.5 * 255 = 127.5,
    // cut to 127. The fill colour's fourth part lands in the same property.
    EXPECT_EQ(127, Long(bag, 4));
    // Fractions are cut, not rounded: 7.9 is kept as 7 and, further down, 3.7 as 3. The thickness
    // still reads back as a float, the dash style as an integer.
    Eval(a + ".line_thickness = 7.9");
    EXPECT_EQ("7.0", Eval(a + ".line_thickness"));
    EXPECT_EQ("5", Eval(a + ".line_dashstyle"));
    Eval(a + ".line_dashstyle = 2");
    EXPECT_EQ("2", Eval(a + ".line_dashstyle"));
    Eval(a + ".straightlineends = 3.7");
    EXPECT_EQ(3, Long(bag, 34));
    Eval(a + ".rotation = 45");
    EXPECT_FLOAT_EQ(45.0f, bag->get_Rotation());
    // Mirroring in one direction must leave the other alone, so the vertical flag is read first,
    // after only the horizontal one was flipped.
    EXPECT_EQ("false", Eval(a + ".mirror_horizontal!; " + a + ".properties['mirrored_vertical']"));
    EXPECT_EQ("true", Eval(a + ".properties['mirrored_horizontal']"));
    EXPECT_EQ("TypeError: no implicit conversion of String into Integer",
              Eval(a + ".line_dashstyle = 'dotted'"));
}

TEST_F(RubyBindingsTest, PositionAndSizeMoveTheBoxByKind)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE, &bag);
    const std::string a = "Annotation.new(" + Id(id) + ")";
    EXPECT_EQ("[SizeProxy, 100.0, 50.0]", Eval("s = " + a + ".size; [s.class, s.width, s.height]"));
    EXPECT_EQ("[PointProxy, 10.0, 20.0]", Eval("p = " + a + ".position; [p.class, p.x, p.y]"));
    // Setting the position keeps the size, and setting the size keeps the top left corner. Both
    // take a plain array, although reading gives a proxy object.
    Eval(a + ".position = [5, 6]");
    EXPECT_EQ(Text(RectF(5, 6, 100, 50)), Text(bag->Box()));
    Eval(a + ".size = [30, 40]");
    EXPECT_EQ(Text(RectF(5, 6, 30, 40)), Text(bag->Box()));

    struct Case {
        ANNOTATION_TYPE type;
        RectF expected;
    };
    // From the box 10, 20, 100 x 50 to 100 x 50 wanted... as 40 x 30: the
    // measuring tools keep the middle of their base and their bottom edge.
    const Case cases[] = {{ANNOTATION_PROTRACTOR, RectF(40, 40, 40, 30)},
                          {ANNOTATION_GEODREIECK, RectF(40, 40, 40, 30)},
                          {ANNOTATION_RULER, RectF(10, 20, 40, 30)}};
    for (const Case& c : cases) {
        CBagObject* tool = nullptr;
        const ANNOTATION_ID toolId = AddBag(c.type, &tool);
        Eval("Annotation.new(" + Id(toolId) + ").size = [40, 30]");
        EXPECT_EQ(Text(c.expected), Text(tool->Box())) << c.type;
    }
}

// A compass that records how it was sized.
class CCompassBag : public CBagObject, public IAnnotation4ActiveContent
{
public:
    CCompassBag() : CBagObject(ANNOTATION_COMPASS) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // Answers for the one interface CBagObject does not offer from this class. The cast
        // matters because the second base lies at another address within the object than the
        // first.
        if (riid == UUID_IAnnotation4ActiveContent) {
            *out = static_cast<IAnnotation4ActiveContent*>(this);
            AddRef();
            return S_OK;
        }
        return CBagObject::QueryInterface(riid, out);
    }
    // Both bases reach the same reference count through these overrides, so a reference taken by
    // way of one interface can be released by way of the other.
    ULONG AddRef() override { return CBagObject::AddRef(); }
    ULONG Release() override { return CBagObject::Release(); }
    HRESULT OnMouseMove(unsigned flags, PointF point, float zoom) override
    {
        // The drag flag is noted at the moment of the move. It is cleared again before the script
        // call returns, so reading it afterwards could not show that it had been set.
        moves.push_back({flags, point, zoom, GetDragFlag()});
        return S_OK;
    }
    void SetDragValue(PointF value) override { dragValue = value; }
    bool GetDragFlag() override { return drag; }
    void SetDragFlag(bool flag) override { drag = flag; }

    struct Move {
        unsigned flags;
        PointF point;
        float zoom;
        bool dragging;
    };
    std::vector<Move> moves;
    PointF dragValue;
    bool drag = false;
};

TEST_F(RubyBindingsTest, ACompassIsSizedAsADragOfItsHandle)
{
    CCompassBag* compass = new CCompassBag;
    CComPtr<IAnnotation4Base> held;
    // Attach takes over the reference the new object starts with, without adding one. The cast
    // names the CBagObject base as the way to the interface.
    held.Attach(static_cast<CBagObject*>(compass));
    const ANNOTATION_ID id = AddObject(held);
    fakeHost().zoom = 2.5f;
    const RectF box = compass->Box();
    Eval("Annotation.new(" + Id(id) + ").size = [70, 80]");
    // Sizing must come as exactly one mouse move to the wanted point with the host's zoom. The
    // ASSERT guards the element accesses below, which need an entry to read.
    ASSERT_EQ(1u, compass->moves.size());
    EXPECT_EQ(0xFFFFFFFFu, compass->moves[0].flags);
    EXPECT_EQ(Text(PointF(70, 80)), Text(compass->moves[0].point));
    EXPECT_FLOAT_EQ(2.5f, compass->moves[0].zoom);
    EXPECT_TRUE(compass->moves[0].dragging);
    // The flag was on during the move and is off afterwards, so the compass is not left in the
    // middle of a drag. Its box stays as it was, since this compass only records the call.
    EXPECT_FALSE(compass->GetDragFlag());
    EXPECT_EQ(Text(box), Text(compass->Box()));

    // Negative sizes take another path: no further move is made, and the amounts arrive without
    // their sign through SetDragValue.
    Eval("Annotation.new(" + Id(id) + ").size = [-7, -9]");
    EXPECT_EQ(1u, compass->moves.size());
    EXPECT_EQ(Text(PointF(7, 9)), Text(compass->dragValue));
}

TEST_F(RubyBindingsTest, AnimationSettingsAreReadAndWrittenAsAHash)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE, &bag);
    const std::string a = "Annotation.new(" + Id(id) + ")";
    const std::string guid = CAtlStringA(GuidOf(bag)).GetString();
    // An object without animation still answers four keys, with an empty type. The comparison is
    // on the printed hash, so the order in which keys are inserted counts as well.
    EXPECT_EQ("{\"animation_type\"=>\"\", \"guid\"=>\"" + guid +
                  "\", \"mirrored_horizontal\"=>false, \"mirrored_vertical\"=>false}",
              Eval(a + ".properties"));

    // Shows three conversions at once: 5.9 repeats are cut to 5, the guid entry is ignored even
    // when it is nil, and keys that are left out, like mirrored_horizontal, keep their value.
    Eval(a + ".set_property({'animation_type' => 'Fly Out', 'animation_options' => 2, 'animation_occurs' => 1, "
             "'animation_speed' => 0, 'animation_repeats' => 5.9, 'mirrored_vertical' => true, "
             "'original_positionX' => 12, 'original_positionY' => 34, 'guid' => nil})");
    EXPECT_EQ("{\"animation_type\"=>\"Fly Out\", \"animation_options\"=>2, \"animation_occurs\"=>1, "
              "\"animation_speed\"=>0, \"animation_repeats\"=>5, \"guid\"=>\"" +
                  guid +
                  "\", \"mirrored_horizontal\"=>false, \"mirrored_vertical\"=>true, \"original_positionX\"=>12, "
                  "\"original_positionY\"=>34}",
              Eval(a + ".properties"));
    // An object that cannot be found gives an empty hash instead of nil, so a script can index the
    // result without a check.
    EXPECT_EQ("{}", Eval("Annotation.new(999999).properties"));
    EXPECT_EQ("TypeError: wrong argument type Array (expected Hash)", Eval(a + ".set_property([1])"));
}

TEST_F(RubyBindingsTest, IsValidTellsWhetherTheObjectIsOnThePage)
{
    CBagObject* shown = nullptr;
    const ANNOTATION_ID onPage = AddBag(ANNOTATION_SHAPE, &shown);
    CComPtr<IAnnotation4Base> hidden;
    hidden.Attach(new CBagObject(ANNOTATION_SHAPE));
    // Added with false, the object has an id but does not stand on the page. Having an id is
    // therefore not enough for is_valid.
    const ANNOTATION_ID offPage = AddObject(hidden, false);
    EXPECT_EQ("[true, false, false]", Eval("[Annotation.new(" + Id(onPage) + ").is_valid, Annotation.new(" +
                                           Id(offPage) + ").is_valid, Annotation.new(999999).is_valid]"));
    const std::string guid = CAtlStringA(GuidOf(shown)).GetString();
    EXPECT_EQ("true", Eval("a = Annotation.new; a.guid = '" + guid + "'; a.is_valid"));
    MakeRubyObject(onPage);
    EXPECT_EQ("true", Eval("a = Annotation.new; a.c_address = $made.c_address; a.is_valid"));
    EXPECT_EQ("false", Eval("a = Annotation.new; a.c_address = 12345; a.is_valid"));
}

TEST_F(RubyBindingsTest, ScriptsMakeInkTextAndPictureObjectsOfTheirOwn)
{
    // What the methods print is read before anything is checked.
    ::testing::internal::CaptureStdout();
    // The objects are kept in globals because later snippets go on working with $line.
    const std::string line =
        Eval("$line = Line.new; $line.create_c_object; [$line.line_thickness, $line.transparency, $line.line_color]");
    const std::string calligraphic =
        Eval("$calligraphic = CalligraphicLine.new; $calligraphic.create_c_object; $calligraphic.line_thickness");
    // Ends the capture. Googletest writes its failure messages to stdout too, so a check made
    // before this would add its own text to the text under test.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("[3.0, 1.0, [0.0, 0.0, 0.0]]", line);
    EXPECT_EQ("3.0", calligraphic);
    // Position 0 means that this message is the very first output. The next check begins with a
    // line break and so wants the second message on a line of its own.
    EXPECT_EQ(0u, printed.find("created line annotation at address 0x"));
    EXPECT_NE(std::string::npos, printed.find("\ncreated calligraphic annotation at address 0x"));

    // The points go into the object; a copy starts empty with a GUID of its own.
    EXPECT_EQ("[[1.0, 2.0], [3.5, 4.0]]",
              Eval("$line.points = [[1, 2], [3.5, 4]]; $line.update; Annotation.new.from_xml($line.xml).points"));
    // The GUID is first checked for not being empty, since an empty one would also differ from the
    // original's and pass the comparison.
    EXPECT_EQ("[Line, true, []]",
              Eval("c = $line.clone_empty; [c.class, c.guid != '' && c.guid != Annotation.new.from_xml($line.xml).guid, c.points]"));

    ::testing::internal::CaptureStdout();
    // The text is read back through the XML instead of from t, so it must have reached the object
    // behind it. The umlaut and the sharp s show that UTF-8 survives the way there and back.
    const std::string text =
        Eval("t = Text.new; t.create_c_object; t.text = 'Grüße'; t.update; Annotation.new.from_xml(t.xml).text");
    const std::string textPrinted = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("\"Grüße\"", text);
    EXPECT_NE(std::string::npos, textPrinted.find("created text annotation at address 0x"));
    EXPECT_NE(std::string::npos, textPrinted.find("update text annotation at address 0x"));

    // Without a picture file nothing is made.
    QTemporaryDir folder;
    // The folder was created just now and is empty, so the file named here cannot exist.
    EXPECT_EQ("nil", Eval("i = Image.new; i.path = '" + (folder.path() + "/missing.png").toStdString() +
                          "'; i.create_c_object"));
}

TEST_F(RubyBindingsTest, ShapesTellTheirKind)
{
    CBagObject* circle = nullptr;
    CBagObject* square = nullptr;
    CBagObject* line = nullptr;
    const ANNOTATION_ID c = AddBag(ANNOTATION_SHAPE, &circle);
    const ANNOTATION_ID s = AddBag(ANNOTATION_SHAPE, &square);
    const ANNOTATION_ID l = AddBag(ANNOTATION_STRAIGHTLINE, &line);
    circle->PutProperty(CLongProp(PROPERTYID(148), 0));
    square->PutProperty(CLongProp(PROPERTYID(148), 2));
    square->PutProperty(CBoolProp(PROPERTYID(145), true));
    // The same value 0 in property 148 makes a shape a circle but must not do so for a straight
    // line. Wrapping the line in Shape by its id is what lets the script ask at all.
    line->PutProperty(CLongProp(PROPERTYID(148), 0));
    MakeRubyObject(c);
    EXPECT_EQ("[true, false]", Eval("[$made.is_circle, $made.is_always_constrain]"));
    MakeRubyObject(s);
    EXPECT_EQ("[false, true]", Eval("[$made.is_circle, $made.is_always_constrain]"));
    EXPECT_EQ("[false, false]", Eval("x = Shape.new(" + Id(l) + "); [x.is_circle, x.is_always_constrain]"));
}

TEST_F(RubyBindingsTest, APictureFillComesFromTheScriptsFile)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE, &bag);
    QTemporaryDir folder;
    const QString picture = folder.path() + "/tile.png";
    QImage(2, 2, QImage::Format_RGB32).save(picture);
    // This only shows that the assignment ran without raising; what it wrote is checked on the C++
    // object below.
    EXPECT_EQ("true", Eval("a = Annotation.new(" + Id(id) + "); a.txt_image = '" + picture.toStdString() +
                           "'; a.equal?(a)"));
    const CBrushProperties* fill = bag->Written(81) ? PropAs<CBrushProperties>(*bag->Written(81)) : nullptr;
    ASSERT_NE(nullptr, fill);
    EXPECT_EQ(SDBrushTypeTextureFill, fill->m_value.m_eBrushType);
    // The fill remembers the script's own path and also a token relative to the document. The
    // picture is copied into the document's images directory under the same file name.
    EXPECT_EQ(CAtlString(picture), fill->m_value.m_TextureBrush.m_strPath);
    EXPECT_EQ(CAtlString(L"images/tile.png"), fill->m_value.m_TextureBrush.m_strToken);
    EXPECT_TRUE(fakeHost().document->GetTempFileManager()->GetImagesDirectoryPath()
                    .CreateFilePath(CAtlString(L"tile.png"))
                    .FileExists());
    // The expression is nil by Ruby's rule for assignments, so this checks that nil is accepted
    // without an exception.
    EXPECT_EQ("nil", Eval("Annotation.new(" + Id(id) + ").txt_image = nil"));
}

TEST_F(RubyBindingsTest, FinishedAnimationsAreAnnouncedByGuid)
{
    CBagObject* bag = nullptr;
    const ANNOTATION_ID id = AddBag(ANNOTATION_SHAPE, &bag);
    std::vector<CAtlString> finished;
    const int listener = Notifier()->AnnotationFinishedAnimating.addEventListener(
        [&](const CAtlString& guid) { finished.push_back(guid); }, ListenerPriority::Normal);
    Eval("a = Annotation.new(" + Id(id) + "); a.guid = '" + std::string(CAtlStringA(GuidOf(bag)).GetString()) +
         "'; a.finished_animating");
    // The listener holds a reference to the local vector and must be gone before the vector is.
    Notifier()->AnnotationFinishedAnimating.removeEventListener(listener);
    ASSERT_EQ(1u, finished.size());
    EXPECT_EQ(GuidOf(bag), finished[0]);
}

TEST_F(RubyBindingsTest, HandedOutObjectsLiveWhileOnlyScriptsKnowThemAndGoAfterwards)
{
    bool gone = false;
    struct CWatched : CBagObject {
        explicit CWatched(bool* flag) : CBagObject(ANNOTATION_SHAPE), flag(flag) {}
        // Tells the test when the last reference is released. The flag is declared ahead of the
        // object, because the destructor writes through this pointer.
        ~CWatched() override { *flag = true; }
        bool* flag;
    };
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CWatched(&gone));
    object->put_Rotation(12, nullptr);
    VALUE made = Qnil;
    Scripting::get_annotation_for_IAnnotation4Base(object, made);
    rb_gv_set("$made", made);
    // The address is kept as text, so that it can still be tried after the object is gone.
    const std::string address = Eval("$made.c_address");
    // Gives up the test's own reference. The object must survive this, held by the table that
    // recorded it when it was handed out.
    object.Release();
    EXPECT_FALSE(gone);
    EXPECT_EQ("12.0", Eval("a = Annotation.new; a.c_address = " + address + "; a.rotation"));

    // The next tick lets go of what nothing but the table holds.
    Scripting::tick_ruby();
    // $made still exists in Ruby here, so the Ruby object does not keep the C++ object alive. The
    // stale address must then give nil, which needs the table entry to go together with the
    // object.
    EXPECT_TRUE(gone);
    EXPECT_EQ("nil", Eval("a = Annotation.new; a.c_address = " + address + "; a.rotation"));
}

} // namespace
