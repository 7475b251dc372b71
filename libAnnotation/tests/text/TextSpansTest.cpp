/*
 * Checks the text model's data rules: font comparison, runs, the SVG, HTML and plain text forms,
 * layout arithmetic and hit testing. Models are nested by hand, runs into lines into paragraphs,
 * or read from XML; the round-trip tests send one through WriteSVG and ReadSVG and compare the
 * result with what went in. Font sizes are points in the model and pixels in the SVG, a factor of
 * 4/3, while positions and widths are written as they are. Colours keep red in the low byte, so
 * 0x0000FF appears as #ff0000.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <cmath>
#include <limits>
#include <string>

#include "SDFont.h"
#include "TextSpans.h"
#include "TextTestSupport.h"

namespace {

// Given as a code number with its own terminator, so it can be used wherever a wide string is
// expected, whatever the encoding of the source.
const wchar_t kBullet[] = {0x00B7, 0};

// The y is the run's baseline, not its top. The full font constructor marks its attributes as
// valid, so a run made here takes part in font combining without further setup. Tests that look
// only at text or fonts pass zeros for the position and width.
CTSpan* MakeSpan(const wchar_t* text, float x, float y, float width, float size = 12,
                 COLORREF colour = 0, const wchar_t* face = L"Arial")
{
    CTSpan* span = new CTSpan;
    span->m_strText = text;
    span->m_fX = x;
    span->m_fY = y;
    span->m_fWidth = width;
    span->m_FontInfo = CFontInfo(face, 0, size, false, false, false, colour);
    return span;
}

// The runs keep the order of the list and are not sorted by position; the right-to-left test
// depends on that. The pointers go into the line and the tests do not delete them afterwards.
CSpanLines* MakeLine(std::initializer_list<CTSpan*> spans)
{
    CSpanLines* line = new CSpanLines;
    for (CTSpan* s : spans)
        line->m_arrSpans.Add(s);
    return line;
}

// An empty list gives a paragraph without lines, which is enough for tests that only look at the
// alignment. The bullet flag does not add a bullet run; a test that needs one puts it into the
// line itself.
CParagraph* MakeParagraph(std::initializer_list<CSpanLines*> lines,
                          LINEJUSTIFICATION justification = LINEJUSTIFICATION_LEFT,
                          bool bullet = false)
{
    CParagraph* p = new CParagraph;
    for (CSpanLines* l : lines)
        p->m_arrLines.Add(l);
    p->m_eJustification = justification;
    p->m_bBullet = bullet;
    return p;
}

// The model's SVG inside a text element.
std::string WriteSVG(const CTextProperties& model)
{
    // GenerateSVG puts the edit size and other attributes on the element that is already open, so
    // the text element has to be started before the call and ended after it.
    IORVELXMLWriter* writer = NewStringWriter();
    writer->startElement("text");
    model.GenerateSVG(writer);
    writer->endElement("text");
    // Copied into a string of its own while the writer still exists, because the result has to
    // outlive the Release below.
    std::string out = writer->get_output().GetString();
    writer->Release();
    return out;
}

// Reads a text element into a fresh model; returns the reader's result.
HRESULT ReadSVG(const std::string& xml, CTextProperties& model)
{
    // The document is held in a local until the read is over, since the root element belongs to
    // it. The result is returned unchecked so that tests of failing input can compare the code
    // itself.
    auto document = ParseXML(xml.c_str());
    return model.LoadFromSVG(document->RootElement());
}

// Goes through UTF-8, so expectations with letters beyond ASCII match as long as narrow literals
// are UTF-8 too.
std::string Narrow(const CAtlString& text)
{
    return std::string(CAtlStringA(QString(text).toUtf8().constData()).GetString());
}

} // namespace

// ---------------------------------------------------------------------------
// Fonts

TEST(FontInfo, DefaultIsEmptyAndFullConstructorSetsEveryFlag)
{
    CFontInfo empty;
    EXPECT_EQ(empty.m_dwValidFields, 0u);
    EXPECT_EQ(empty.m_fSize, 0.0f);
    EXPECT_TRUE(empty.m_strFace.IsEmpty());
    // An unset colour has a value of its own, distinct from black and from the white 0x00FFFFFF,
    // so it cannot pass for a chosen one.
    EXPECT_EQ(empty.GetFontColor(), 0xFFFFFFFEu);

    CFontInfo font(L"Arial", 2, 12.5f, true, false, true, 0x0000FF);
    // The mask tells which attributes are known, not which are switched on: italic is false here
    // and the mask is still the full one. Later tests compare with this same value after reading
    // or combining.
    EXPECT_EQ(font.m_dwValidFields, 0xE803000Fu);
    EXPECT_EQ(font.m_byCharSet, 2);
    EXPECT_EQ(font.GetFontColor(), 0x0000FFu);
    // The readable form shows whole points: 12.5 appears as 12.
    EXPECT_EQ(Narrow(font.GetFontString()), "Arial - 12");
    // False empties the mask and true brings back the complete one, the same as after the full
    // constructor.
    font.ResetValidFields(false);
    EXPECT_EQ(font.m_dwValidFields, 0u);
    font.ResetValidFields(true);
    EXPECT_EQ(font.m_dwValidFields, 0xE803000Fu);
}

TEST(FontInfo, IsEqualToleratesSmallSizeDifferencesAndIgnoresFlags)
{
    CFontInfo a(L"Arial", 0, 12, true, false, false, 0xFF);
    CFontInfo b = a;
    // A difference of 0.009 is still equal, while the 0.02 in the table below is not, so the
    // tolerance lies between them. The mask, character set and reduced size changed next do not
    // count for IsEqual, but operator== sees a difference.
    b.m_fSize = 12.009f;
    b.m_dwValidFields = 0;
    b.m_byCharSet = 7;
    b.m_fSuperSubSize = 5;
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a == b);

    struct Change {
        const char* what;
        void (*apply)(CFontInfo&);
    };
    const Change changes[] = {
        {"size", [](CFontInfo& f) { f.m_fSize += 0.02f; }},
        {"bold", [](CFontInfo& f) { f.m_bBold = !f.m_bBold; }},
        {"colour", [](CFontInfo& f) { f.m_crColor = 1; }},
        {"italic", [](CFontInfo& f) { f.m_bItalic = true; }},
        {"underline", [](CFontInfo& f) { f.m_bUnderline = true; }},
        {"strike", [](CFontInfo& f) { f.m_bStrikeOut = true; }},
        {"face case", [](CFontInfo& f) { f.m_strFace = L"arial"; }},
        {"reserved", [](CFontInfo& f) { f.m_byReserved = 1; }},
        {"super", [](CFontInfo& f) { f.m_bSuperscript = true; }},
        {"sub", [](CFontInfo& f) { f.m_bSubscript = true; }},
    };
    // Each change is applied to a fresh copy of the font, so a failure points at one attribute,
    // named in the message. The face is compared with regard to case.
    for (const Change& c : changes) {
        CFontInfo changed = a;
        c.apply(changed);
        EXPECT_FALSE(a.IsEqual(&changed)) << c.what;
    }
}

TEST(FontInfo, ExactEqualityTreatsNaNAsMatching)
{
    CFontInfo a(L"Arial", 0, 12, false, false, false, 0);
    CFontInfo b = a;
    EXPECT_TRUE(a == b);
    // NaN is unequal to everything under the language's own comparison, so the match has to come
    // from asking whether one value is smaller or larger, which is false for NaN both ways. The
    // result must also not depend on which side holds it.
    b.m_fBaselineShift = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    b = a;
    b.m_dwValidFields = 1;
    EXPECT_TRUE(a != b);
    b = a;
    // A step of 0.001 would pass the tolerant IsEqual; the exact comparison has to reject it.
    b.m_fSize = 12.001f;
    EXPECT_TRUE(a != b);
}

TEST(FontInfo, CombineClearsOnlyTheFlagsOfDifferingAttributes)
{
    CFontInfo a(L"Arial", 0, 12, true, true, false, 0xFF);
    CFontInfo b = a;
    b.m_strFace = L"Times";
    // Combining turns the mask of the left font into a record of what both fonts share. A
    // differing face takes two bits with it, 0x28000000, while the attribute values of the left
    // font remain as they were.
    a.Combine(b);
    EXPECT_EQ(a.m_dwValidFields, 0xE803000Fu & ~0x28000000u);
    EXPECT_EQ(Narrow(a.m_strFace), "Arial"); // values stay

    // Starts from a new pair, because the first font has already lost bits that this check needs
    // to see intact.
    CFontInfo c(L"Arial", 0, 12, true, true, false, 0xFF);
    CFontInfo d = c;
    d.m_fSize = 12.005f; // within tolerance
    d.m_bBold = false;
    d.m_crColor = 0;
    d.m_bSuperscript = true;
    c.Combine(d);
    // Three real differences clear three bits: bold, colour and superscript. The size differs by
    // only 0.005 and keeps its bit until the next call brings 13 against 12.
    EXPECT_EQ(c.m_dwValidFields, 0xE803000Fu & ~(0x1u | 0x40000000u | 0x20000u));
    d.m_fSize = 13;
    c.Combine(d);
    EXPECT_EQ(c.m_dwValidFields & 0x80000000u, 0u);
}

// ---------------------------------------------------------------------------
// Runs

TEST(TextRuns, BulletAndTabRecognition)
{
    CTSpan span;
    EXPECT_TRUE(span.IsAllTabs()); // empty counts
    span.m_strText = L"\t\t";
    EXPECT_TRUE(span.IsAllTabs());
    span.m_strText = L"\ta";
    EXPECT_FALSE(span.IsAllTabs());
    span.m_strText = kBullet;
    EXPECT_TRUE(span.IsBulletChar());
    // The bullet has to be the entire text of the run; a bullet followed by a letter is ordinary
    // text.
    span.m_strText = CAtlString(kBullet) + L"x";
    EXPECT_FALSE(span.IsBulletChar());
}

TEST(TextRuns, TabsStayInRunsOfTheirOwn)
{
    // All runs share one font and carry no positions, so only the kind of text decides, until the
    // bold copy shows that a differing font also keeps runs apart. Tabs may join tabs, but a tab
    // and a letter stay separate in either order.
    std::unique_ptr<CTSpan> word(MakeSpan(L"ab", 0, 0, 0));
    std::unique_ptr<CTSpan> tab(MakeSpan(L"\t", 0, 0, 0));
    std::unique_ptr<CTSpan> letter(MakeSpan(L"c", 0, 0, 0));
    std::unique_ptr<CTSpan> bold(MakeSpan(L"c", 0, 0, 0));
    bold->m_FontInfo.m_bBold = true;
    EXPECT_TRUE(word->CanCombineSpans(letter.get()));
    EXPECT_FALSE(word->CanCombineSpans(tab.get()));
    EXPECT_FALSE(tab->CanCombineSpans(letter.get()));
    EXPECT_TRUE(tab->CanCombineSpans(tab.get()));
    EXPECT_FALSE(word->CanCombineSpans(bold.get()));
}

TEST(TextRuns, ResetBasicFontInfoKeepsEffectsAndShifts)
{
    CTSpan span;
    span.m_FontInfo = CFontInfo(L"Arial", 0, 12, false, false, true, 0);
    span.m_FontInfo.m_bSuperscript = true;
    span.m_FontInfo.m_fBaselineShift = -4;
    span.m_FontInfo.m_fSuperSubSize = 8;
    CFontInfo font(L"Times", 3, 20, true, true, false, 0xFF);
    // Neither value is what the font constructor leaves, so finding them in the run afterwards
    // proves they were copied and not just reset to the usual full mask.
    font.m_dwValidFields = 0x40000000u;
    font.m_byReserved = 9;
    span.ResetBasicFontInfo(&font);
    // A null font is accepted and leaves the run alone. All checks below come after this call, so
    // they also prove that it changed nothing.
    span.ResetBasicFontInfo(nullptr);
    EXPECT_EQ(Narrow(span.m_FontInfo.m_strFace), "Times");
    EXPECT_EQ(span.m_FontInfo.m_byCharSet, 3);
    EXPECT_EQ(span.m_FontInfo.m_fSize, 20.0f);
    EXPECT_TRUE(span.m_FontInfo.m_bBold);
    EXPECT_TRUE(span.m_FontInfo.m_bItalic);
    EXPECT_EQ(span.m_FontInfo.m_crColor, 0xFFu);
    EXPECT_EQ(span.m_FontInfo.m_dwValidFields, 0x40000000u);
    EXPECT_EQ(span.m_FontInfo.m_byReserved, 9);
    // The new font says no underline, yet the run's own underline survives, as do superscript,
    // shift and reduced size. Only the basic attributes are replaced.
    EXPECT_TRUE(span.m_FontInfo.m_bUnderline);
    EXPECT_TRUE(span.m_FontInfo.m_bSuperscript);
    EXPECT_EQ(span.m_FontInfo.m_fBaselineShift, -4.0f);
    EXPECT_EQ(span.m_FontInfo.m_fSuperSubSize, 8.0f);
}

TEST(TextRuns, ResetBasicFontInfoReachesEveryRunOfItsParagraphs)
{
    CTextProperties model;
    // The six runs are spread unevenly, two and one, then one and two, so a loop that stopped at
    // the first run, line or paragraph would leave an old face in the list.
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"a", 0, 10, 5), MakeSpan(L"b", 5, 10, 5)}),
                                             MakeLine({MakeSpan(L"c", 0, 30, 5)})}));
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"d", 0, 50, 5)}),
                                             MakeLine({MakeSpan(L"e", 0, 70, 5), MakeSpan(L"f", 5, 70, 5)})}));
    // Marks the very last run, so that the end of the test can see the effect outlive both the
    // paragraph's and the model's font change.
    model.m_arrParagraphs[1]->m_arrLines[1]->m_arrSpans[1]->m_FontInfo.m_bUnderline = true;
    // Lists the faces in reading order, each followed by a space, so one string comparison covers
    // the whole model and shows where a run was missed.
    auto faces = [&model] {
        std::string all;
        for (size_t p = 0; p < model.m_arrParagraphs.GetCount(); ++p)
            for (size_t l = 0; l < model.m_arrParagraphs[p]->m_arrLines.GetCount(); ++l)
                for (size_t s = 0; s < model.m_arrParagraphs[p]->m_arrLines[l]->m_arrSpans.GetCount(); ++s)
                    all += Narrow(model.m_arrParagraphs[p]->m_arrLines[l]->m_arrSpans[s]->m_FontInfo.m_strFace) + " ";
        return all;
    };

    // A paragraph changes its own runs only.
    CFontInfo times(L"Times", 0, 20, true, false, false, 0xFF);
    model.m_arrParagraphs[1]->ResetBasicFontInfo(&times);
    EXPECT_EQ(faces(), "Arial Arial Arial Times Times Times ");
    model.m_arrParagraphs[1]->ResetBasicFontInfo(nullptr);
    EXPECT_EQ(faces(), "Arial Arial Arial Times Times Times ");

    // The model changes every run of every line of every paragraph.
    CFontInfo verdana(L"Verdana", 0, 9, false, true, false, 0xFF00);
    model.ResetBasicFontInfo(&verdana);
    model.ResetBasicFontInfo(nullptr);
    EXPECT_EQ(faces(), "Verdana Verdana Verdana Verdana Verdana Verdana ");
    const CFontInfo& last = model.m_arrParagraphs[1]->m_arrLines[1]->m_arrSpans[1]->m_FontInfo;
    EXPECT_EQ(last.m_fSize, 9.0f);
    EXPECT_TRUE(last.m_bItalic);
    EXPECT_FALSE(last.m_bBold);
    EXPECT_TRUE(last.m_bUnderline);
}

TEST(TextRuns, PrintingColourReplacesWhiteOnly)
{
    CTextProperties model;
    // The third colour equals white in its low three bytes but has the top byte set. It must stay,
    // so the comparison has to use all 32 bits and not just the colour part.
    model.m_arrParagraphs.Add(MakeParagraph(
        {MakeLine({MakeSpan(L"a", 0, 10, 5, 12, 0x00FFFFFF), MakeSpan(L"b", 5, 10, 5, 12, 0xFF),
                   MakeSpan(L"c", 10, 10, 5, 12, 0xFFFFFFFF)})}));
    model.SetColorForPrinting(0x123456);
    CSpanLines* line = model.m_arrParagraphs[0]->m_arrLines[0];
    EXPECT_EQ(line->m_arrSpans[0]->m_FontInfo.m_crColor, 0x123456u);
    EXPECT_EQ(line->m_arrSpans[1]->m_FontInfo.m_crColor, 0xFFu);
    EXPECT_EQ(line->m_arrSpans[2]->m_FontInfo.m_crColor, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// SVG form

TEST(TextSVG, WritesAttributesInOrderAndPositionsOnlyWhereNeeded)
{
    CTextProperties model;
    model.m_fEditWidth = 212;
    model.m_fEditHeight = 41;
    CTSpan* hello = MakeSpan(L"Hello", 10, 27, 61, 24);
    // Begins at 71, where the run before ends (10 + 61), and both are plain text on one baseline,
    // so the writer can leave its position out.
    CTSpan* world = MakeSpan(L"world<&>", 71, 27, 70, 24, 0x0000FF);
    world->m_FontInfo.m_bBold = true;
    world->m_FontInfo.m_bStrikeOut = true;
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({hello, world})}));
    std::string xml = WriteSVG(model);
    EXPECT_NE(xml.find("<text editwidth=\"212.00\" editheight=\"41.00\" forcewidth=\"0\" "
                       "textdirection=\"0\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<tspan justification=\"left\" bullet=\"0\"><tspan>"), std::string::npos)
        << xml;
    // 24 points are written as 32 pixels (24 * 4/3). The x, y and textLength are the model's
    // numbers with two decimals and no conversion.
    EXPECT_NE(xml.find("<tspan x=\"10.00\" y=\"27.00\" textLength=\"61.00\" font-family=\"Arial\" "
                       "font-size=\"32.00\" fill=\"#000000\">Hello</tspan>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<tspan textLength=\"70.00\" font-family=\"Arial\" font-size=\"32.00\" "
                       "font-weight=\"bold\" fill=\"#ff0000\">world&lt;&amp;&gt;</tspan>"),
              std::string::npos)
        << xml;
    // Strike-out is set on the second run but is not part of the saved form, so a reader cannot
    // get it back from there.
    EXPECT_EQ(xml.find("line-through"), std::string::npos);
}

TEST(TextSVG, RoundTripKeepsStructureFontsAndText)
{
    CTextProperties model;
    model.m_fEditWidth = 300;
    model.m_fEditHeight = 80;
    model.m_bForceWidth = true;
    CTSpan* a = MakeSpan(L"Gr\u00fc\u00df", 4, 20, 50, 18, 0x00336699, L"Liberation Serif");
    a->m_FontInfo.m_bItalic = true;
    a->m_FontInfo.m_bUnderline = true;
    // The tab keeps the default face and colour, unlike the run before it. That difference is what
    // the cached font check at the end of the test relies on.
    CTSpan* tab = MakeSpan(L"\t", 54, 20, 30, 18);
    CTSpan* after = MakeSpan(L"x", 84, 20, 9, 18);
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({a, tab, after})}, LINEJUSTIFICATION_CENTER));
    // Two lines in one paragraph, to show that wrapped lines come back as lines of the same
    // paragraph and not as paragraphs of their own.
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"b", 0, 50, 9, 12)}),
                                             MakeLine({MakeSpan(L"c", 0, 70, 9, 12)})},
                                            LINEJUSTIFICATION_FULL, true));
    std::string xml = WriteSVG(model);

    CTextProperties back;
    ASSERT_EQ(ReadSVG(xml, back), S_OK);
    EXPECT_EQ(back.m_fEditWidth, 300.0f);
    EXPECT_EQ(back.m_fEditHeight, 80.0f);
    EXPECT_TRUE(back.m_bForceWidth);
    ASSERT_EQ(back.m_arrParagraphs.GetCount(), 2u);
    EXPECT_EQ(back.m_arrParagraphs[0]->m_eJustification, LINEJUSTIFICATION_CENTER);
    EXPECT_EQ(back.m_arrParagraphs[1]->m_eJustification, LINEJUSTIFICATION_FULL);
    EXPECT_TRUE(back.m_arrParagraphs[1]->m_bBullet);
    EXPECT_EQ(back.m_arrParagraphs[1]->GetLineCount(), 2);
    CSpanLines* line = back.m_arrParagraphs[0]->m_arrLines[0];
    ASSERT_EQ(line->m_arrSpans.GetCount(), 3u);
    const CTSpan* r = line->m_arrSpans[0];
    EXPECT_EQ(Narrow(r->m_strText), "Gr\u00fc\u00df");
    EXPECT_EQ(Narrow(r->m_FontInfo.m_strFace), "Liberation Serif");
    // 18 points go out as 24 pixels and come back as exactly 18, with no drift from the
    // conversion.
    EXPECT_EQ(r->m_FontInfo.m_fSize, 18.0f);
    EXPECT_EQ(r->m_FontInfo.m_crColor, 0x00336699u);
    EXPECT_TRUE(r->m_FontInfo.m_bItalic);
    EXPECT_TRUE(r->m_FontInfo.m_bUnderline);
    EXPECT_FALSE(r->m_FontInfo.m_bBold);
    EXPECT_EQ(r->m_FontInfo.m_dwValidFields, 0xE803000Fu);
    // NaN in the cached rectangle marks it as not yet measured; a run fresh from a file must not
    // claim a measured box.
    EXPECT_TRUE(std::isnan(r->m_rcfCache.X));
    // The run after a tab carries its own position.
    EXPECT_EQ(line->m_arrSpans[2]->m_fX, 84.0f);
    EXPECT_EQ(Narrow(back.m_arrParagraphs[1]->GetPlainText()), "bc");
    // A run of white space alone keeps its text, though the parser drops
    // character data of white space.
    EXPECT_EQ(Narrow(line->m_arrSpans[1]->m_strText), "\t");
    EXPECT_EQ(Narrow(back.m_arrParagraphs[0]->GetPlainText()), "Gr\u00fc\u00df\tx");
    // Run colours differ, the face differs: the cached font knows neither.
    EXPECT_EQ(back.m_CachedFontInfo.m_dwValidFields & 0x60000000u, 0u);
}

TEST(TextSVG, FontSizesAreSnappedOnReading)
{
    struct Case {
        const char* attribute;
        float size;
    };
    // Sizes in pixels are taken times 0.75 and settled on a whole size: 32 gives 24, 16 gives 12,
    // and 30 gives 22.5, which becomes 22. A missing or unreadable size gives 8.
    const Case cases[] = {{"", 8}, {" font-size=\"32.00\"", 24}, {" font-size=\"30.00\"", 22},
                          {" font-size=\"16.00\"", 12}, {" font-size=\"junk\"", 8}};
    for (const Case& c : cases) {
        // The three nested tspan elements stand for paragraph, line and run; only the innermost
        // carries the position and font.
        std::string xml = std::string("<text editwidth=\"100\" editheight=\"20\"><tspan><tspan>"
                                      "<tspan x=\"1\" y=\"2\"") +
                          c.attribute + ">t</tspan></tspan></tspan></text>";
        CTextProperties model;
        ASSERT_EQ(ReadSVG(xml, model), S_OK);
        EXPECT_EQ(model.m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0]->m_FontInfo.m_fSize,
                  c.size)
            << c.attribute;
    }
}

TEST(TextSVG, SuperscriptRoundTrip)
{
    CTextProperties model;
    model.m_fEditHeight = 40;
    CTSpan* base = MakeSpan(L"x", 0, 30, 10, 24);
    CTSpan* sup = MakeSpan(L"2", 10, 30, 8, 24);
    sup->m_FontInfo.m_bSuperscript = true;
    // A raised run carries two sizes: m_fSize stays the size of the surrounding text, and this one
    // is the reduced size it is drawn in. The negative shift means upwards.
    sup->m_FontInfo.m_fSuperSubSize = 16;
    sup->m_FontInfo.m_fBaselineShift = -9;
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({base, sup})}));
    std::string xml = WriteSVG(model);
    // The original 24 points become 32 pixels, the reduced 16 become 21.33, and the shift changes
    // its sign but not its scale, from -9 to 9.
    EXPECT_NE(xml.find("supersuboriginalfont=\"32.00\" baseline-shift=\"9.00\" "
                       "font-size=\"21.33\""),
              std::string::npos)
        << xml;

    CTextProperties back;
    ASSERT_EQ(ReadSVG(xml, back), S_OK);
    const CFontInfo& f = back.m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[1]->m_FontInfo;
    EXPECT_TRUE(f.m_bSuperscript);
    EXPECT_FALSE(f.m_bSubscript);
    EXPECT_FLOAT_EQ(f.m_fSize, 24.0f);
    // The written 21.33 times 0.75 is 15.9975, so getting 16 back needs the size to be settled on
    // reading and not merely scaled.
    EXPECT_FLOAT_EQ(f.m_fSuperSubSize, 16.0f);
    EXPECT_FLOAT_EQ(f.m_fBaselineShift, -9.0f);

    // The sign of baseline-shift alone decides here: a negative one in the file means subscript
    // and becomes positive in the model. No original size is given, which must not stop the read.
    const char* subscript = "<text editwidth=\"100\" editheight=\"20\"><tspan><tspan>"
                            "<tspan baseline-shift=\"-3\" font-size=\"16\">s</tspan>"
                            "</tspan></tspan></text>";
    CTextProperties sub;
    ASSERT_EQ(ReadSVG(subscript, sub), S_OK);
    const CFontInfo& s = sub.m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0]->m_FontInfo;
    EXPECT_TRUE(s.m_bSubscript);
    EXPECT_FLOAT_EQ(s.m_fBaselineShift, 3.0f);
}

TEST(TextSVG, RunsWithoutPositionFollowTheRunBefore)
{
    // The third run does have an x and y, but 0.00 for both counts as no position, so it must be
    // placed after the second run like one without them. The %d takes the text direction.
    const char* xml = "<text editwidth=\"100\" editheight=\"20\" textdirection=\"%d\">"
                      "<tspan><tspan>"
                      "<tspan x=\"5\" y=\"20\" textLength=\"30\">a</tspan>"
                      "<tspan textLength=\"10\">b</tspan>"
                      "<tspan x=\"0.00\" y=\"0.00\" textLength=\"10\">c</tspan>"
                      "</tspan></tspan></text>";
    for (int vertical = 0; vertical < 2; ++vertical) {
        char text[512];
        snprintf(text, sizeof(text), xml, vertical);
        CTextProperties model;
        ASSERT_EQ(ReadSVG(text, model), S_OK);
        CSpanLines* line = model.m_arrParagraphs[0]->m_arrLines[0];
        if (vertical) {
            // textLength is the extent along the column.
            EXPECT_EQ(line->m_arrSpans[1]->m_fX, 5.0f);
            // Down a column, plain addition is enough: 20 + 30 = 50 for the second run and 50 + 10
            // = 60 for the third. No bearings are involved.
            EXPECT_EQ(line->m_arrSpans[1]->m_fY, 50.0f);
            EXPECT_EQ(line->m_arrSpans[2]->m_fY, 60.0f);
        } else {
            // A position is where a run's ink begins. The next run goes on
            // where the pen left the run before, after its own bearing; a run
            // is drawn stretched to its laid-out width, its pen's advance
            // with it.
            QFontMetricsF metrics(*SDFont(L"", 8, SDFontStyleRegular, SDUnitPoint).GetRawFont());
            auto bearing = [&](char c) { return float(metrics.leftBearing(QChar(c))); };
            // Takes the bearing off the ink position to get where the pen started, then adds the
            // advance, stretched as the run is. With x 5, bearing 1, width 30, advance 6 and
            // natural width 5, say, the pen ends at 5 - 1 + 30 * 6 / 5 = 40.
            auto penEnd = [&](char c, float x, float width) {
                const QString text(QChar{c});
                const int flags = Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces;
                const double natural =
                    metrics.boundingRect(QRectF(0, 0, 1000, 1000), flags, text).width();
                return x - bearing(c) + float(width * metrics.horizontalAdvance(text) / natural);
            };
            const float b = penEnd('a', 5, 30) + bearing('b');
            EXPECT_FLOAT_EQ(line->m_arrSpans[1]->m_fX, b);
            EXPECT_EQ(line->m_arrSpans[1]->m_fY, 20.0f);
            // Builds on the computed place of the second run, so an error in the first step would
            // carry through to this one.
            EXPECT_FLOAT_EQ(line->m_arrSpans[2]->m_fX, penEnd('b', b, 10) + bearing('c'));
            EXPECT_EQ(line->m_arrSpans[2]->m_fY, 20.0f);
        }
    }
}

TEST(TextSVG, RightToLeftLineWritesEveryPosition)
{
    // The first line runs from 100 back to 80, so its second run cannot be found by following on
    // and has to write its own position. The second line goes from 10 to 20 and needs only the
    // first position.
    CTextProperties model;
    model.m_arrParagraphs.Add(MakeParagraph(
        {MakeLine({MakeSpan(L"a", 100, 20, 10), MakeSpan(L"b", 80, 20, 10)}),
         MakeLine({MakeSpan(L"c", 10, 40, 10), MakeSpan(L"d", 20, 40, 10)})}));
    EXPECT_TRUE(model.m_arrParagraphs[0]->m_arrLines[0]->HasOutOfOrderSpans());
    EXPECT_FALSE(model.m_arrParagraphs[0]->m_arrLines[1]->HasOutOfOrderSpans());
    std::string xml = WriteSVG(model);
    EXPECT_NE(xml.find("x=\"80.00\" y=\"20.00\""), std::string::npos) << xml;
    // The search includes the x, because 20.00 also occurs as a baseline in the first line.
    EXPECT_EQ(xml.find("x=\"20.00\""), std::string::npos) << xml;
}

TEST(TextSVG, MissingOrEmptyEditWidthFails)
{
    CTextProperties missing;
    // A missing edit width is reported as E_INVALIDARG, before any paragraph is added to the
    // model. An attribute that is present but empty is a different failure, E_FAIL, and a null
    // element counts as a bad argument again.
    EXPECT_EQ(ReadSVG("<text><tspan/></text>", missing), static_cast<HRESULT>(0x80070057));
    EXPECT_EQ(missing.m_arrParagraphs.GetCount(), 0u);
    CTextProperties empty;
    EXPECT_EQ(ReadSVG("<text editwidth=\"\"><tspan/></text>", empty),
              static_cast<HRESULT>(0x80004005));
    CTextProperties null;
    EXPECT_EQ(null.LoadFromSVG(nullptr), static_cast<HRESULT>(0x80070057));
}

TEST(TextSVG, ZeroSizesAreRecomputedFromTheRuns)
{
    const char* xml = "<text editwidth=\"0\" editheight=\"0\"><tspan><tspan>"
                      "<tspan x=\"10\" y=\"30\" textLength=\"128\" font-size=\"16\">abc</tspan>"
                      "</tspan></tspan></text>";
    CTextProperties model;
    ASSERT_EQ(ReadSVG(xml, model), S_OK);
    // The run ends at 10 + 128 = 138; adding its 12 points and taking off 10 gives 140. This is
    // the same rule the trimming tests below check.
    EXPECT_FLOAT_EQ(model.m_fEditWidth, 10 + 128 + 12 - 10);
    // The baseline at 30 plus half of the 12 points.
    EXPECT_FLOAT_EQ(model.m_fEditHeight, 30 + 6);
    EXPECT_EQ(model.m_CachedFontInfo.m_fSize, 12.0f);
    // With one run there is nothing to disagree with, so the cached font keeps the complete mask.
    EXPECT_EQ(model.m_CachedFontInfo.m_dwValidFields, 0xE803000Fu);
}

// ---------------------------------------------------------------------------
// HTML and plain text

TEST(TextHTML, ParagraphWrapsRunsWithFontTags)
{
    CTextProperties model;
    CTSpan* hi = MakeSpan(L"Hi", 0, 10, 10, 12, 0x000000FF);
    hi->m_FontInfo.m_bBold = true;
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({hi})}));
    // Unlike the SVG, the HTML gives the size in points, with six decimals.
    EXPECT_EQ(Narrow(model.GetHTMLText()),
              "<p align='left'><font size='12.000000' face='Arial' color = '#ff0000'>"
              "<b>Hi</b></font></p>");

    // The loop index is cast to the alignment type, so the order of these names has to follow the
    // order of its values.
    const char* aligns[] = {"left", "right", "center", "justify"};
    for (int j = 0; j < 4; ++j) {
        std::unique_ptr<CParagraph> p(MakeParagraph({MakeLine({MakeSpan(L"t", 0, 0, 0)})},
                                                    static_cast<LINEJUSTIFICATION>(j)));
        EXPECT_EQ(Narrow(p->GetHTMLText()).find(std::string("<p align='") + aligns[j] + "'>"),
                  0u);
    }
    // A paragraph without lines gives no text at all, not even an empty pair of tags.
    std::unique_ptr<CParagraph> empty(new CParagraph);
    EXPECT_TRUE(empty->GetHTMLText().IsEmpty());
}

TEST(TextHTML, BulletRunsAndStylesNestInOrder)
{
    // The bullet run is not written as it stands: 12-point Symbol comes out as bold Georgia at 13,
    // and only its colour and character are kept. The word after it shows the normal treatment,
    // with bold outside italic outside underline.
    CTSpan* bullet = MakeSpan(kBullet, 0, 10, 6, 12, 0x00FF00, L"Symbol");
    CTSpan* word = MakeSpan(L"w", 24, 10, 6, 14, 0x00FF00);
    word->m_FontInfo.m_bBold = true;
    word->m_FontInfo.m_bItalic = true;
    word->m_FontInfo.m_bUnderline = true;
    std::unique_ptr<CParagraph> p(
        MakeParagraph({MakeLine({bullet, word})}, LINEJUSTIFICATION_LEFT, true));
    std::string html = Narrow(p->GetHTMLText());
    std::string bulletHtml = "<font size='13.000000' face='Georgia' color = '#00ff00'><b>";
    bulletHtml += Narrow(kBullet);
    bulletHtml += "</b></font>";
    EXPECT_EQ(html, "<p align='left'>" + bulletHtml +
                        "<font size='14.000000' face='Arial' color = '#00ff00'>"
                        "<b><i><u>w</u></i></b></font></p>");
}

TEST(TextHTML, TextAndFaceAreEscaped)
{
    // The face is written inside single quotes, so an unescaped apostrophe in the name would end
    // the attribute early and turn the rest into markup. The text needs all five characters
    // replaced.
    std::unique_ptr<CParagraph> p(
        MakeParagraph({MakeLine({MakeSpan(L"a<b>&'\"", 0, 0, 0, 12, 0, L"Evil' onload='x")})}));
    std::string html = Narrow(p->GetHTMLText());
    EXPECT_NE(html.find("a&lt;b&gt;&amp;&#39;&quot;"), std::string::npos) << html;
    EXPECT_NE(html.find("face='Evil&#39; onload=&#39;x'"), std::string::npos) << html;
}

TEST(TextPlain, ParagraphsJoinWithLineFeedsAndWrappedLinesDoNot)
{
    CTextProperties model;
    EXPECT_TRUE(model.GetPlainText().IsEmpty());
    // The first paragraph is one text wrapped into two lines, so its pieces join without a
    // separator. Only the step to the next paragraph adds a line feed, and none follows the last
    // one.
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"A", 0, 0, 0)}),
                                             MakeLine({MakeSpan(L"a", 0, 0, 0)})}));
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"B", 0, 0, 0)})}));
    EXPECT_EQ(Narrow(model.GetPlainText()), "Aa\nB");
    EXPECT_EQ(model.GetTotalLineCount(), 3);
}

// ---------------------------------------------------------------------------
// Widths, heights and shifts

TEST(TextLayoutRules, WidthImportance)
{
    struct Case {
        const char* what;
        int lines;
        LINEJUSTIFICATION first;
        LINEJUSTIFICATION second;
        bool force;
        bool important;
    };
    // The width matters once something depends on it: a wrapped line, centering, paragraphs with
    // different alignment, or a width that was forced. Single lines that are all left or all right
    // aligned can do without.
    const Case cases[] = {
        {"single left lines", 1, LINEJUSTIFICATION_LEFT, LINEJUSTIFICATION_LEFT, false, false},
        {"single right lines", 1, LINEJUSTIFICATION_RIGHT, LINEJUSTIFICATION_RIGHT, false, false},
        {"mixed alignment", 1, LINEJUSTIFICATION_LEFT, LINEJUSTIFICATION_RIGHT, false, true},
        {"centered", 1, LINEJUSTIFICATION_CENTER, LINEJUSTIFICATION_CENTER, false, true},
        {"wrapped", 2, LINEJUSTIFICATION_LEFT, LINEJUSTIFICATION_LEFT, false, true},
        {"forced", 1, LINEJUSTIFICATION_LEFT, LINEJUSTIFICATION_LEFT, true, true},
    };
    for (const Case& c : cases) {
        CTextProperties model;
        model.m_bForceWidth = c.force;
        CParagraph* p1 = MakeParagraph({MakeLine({MakeSpan(L"a", 0, 0, 0)})}, c.first);
        // Only the first paragraph gets the second line, which shows that one wrapped paragraph is
        // enough.
        if (c.lines == 2)
            p1->m_arrLines.Add(MakeLine({MakeSpan(L"b", 0, 0, 0)}));
        model.m_arrParagraphs.Add(p1);
        model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"c", 0, 0, 0)})}, c.second));
        EXPECT_EQ(model.WidthIsImportant(), c.important) << c.what;
    }
    // Without paragraphs nothing contradicts right alignment, so the question is answered with
    // yes. Code that acts on the answer has to expect this for an empty model.
    CTextProperties empty;
    EXPECT_FALSE(empty.WidthIsImportant());
    EXPECT_TRUE(empty.IsRightJustified());
}

TEST(TextLayoutRules, TrimWidthAddsThePointSizeAfterTheLastRun)
{
    CTextProperties model;
    model.m_arrParagraphs.Add(MakeParagraph(
        {MakeLine({MakeSpan(L"a", 10, 20, 40, 12), MakeSpan(L"b", 50, 20, 100, 12)})}));
    model.TrimControlWidth();
    // The last run ends at 50 + 100 = 150; its 12 points added and 10 taken off make 152, down
    // from the initial width of 800.
    EXPECT_FLOAT_EQ(model.m_fEditWidth, 152.0f);
    model.m_fEditWidth = 100;
    model.TrimControlWidth(); // never widens
    EXPECT_FLOAT_EQ(model.m_fEditWidth, 100.0f);

    // Where the lines break depends on the width, so a wrapped text keeps its 800. Vertical text
    // below keeps it as well, even with a single line.
    CTextProperties wrapped;
    wrapped.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"a", 10, 20, 40)}),
                                               MakeLine({MakeSpan(L"b", 10, 40, 40)})}));
    wrapped.TrimControlWidth();
    EXPECT_FLOAT_EQ(wrapped.m_fEditWidth, 800.0f);

    CTextProperties vertical;
    vertical.m_bVertical = true;
    vertical.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"a", 10, 20, 40)})}));
    vertical.TrimControlWidth();
    EXPECT_FLOAT_EQ(vertical.m_fEditWidth, 800.0f);
}

TEST(TextLayoutRules, TrimmingRightAlignedTextShiftsItLeft)
{
    CTextProperties model;
    // Both lines end at 788, as right-aligned lines do, but start at 700 and 750. The free 700 on
    // the left is cut away, leaving 800 - 700 = 100.
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"a", 700, 20, 88, 12)})},
                                            LINEJUSTIFICATION_RIGHT));
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"b", 750, 40, 38, 12)})},
                                            LINEJUSTIFICATION_RIGHT));
    model.TrimControlWidth();
    EXPECT_FLOAT_EQ(model.m_fEditWidth, 100.0f);
    // A shift that would reach 0 keeps the old position.
    EXPECT_FLOAT_EQ(model.m_arrParagraphs[0]->m_arrLines[0]->GetLeft(), 700.0f);
    // 750 less the shift of 700.
    EXPECT_FLOAT_EQ(model.m_arrParagraphs[1]->m_arrLines[0]->GetLeft(), 50.0f);
}

TEST(TextLayoutRules, ControlHeightIsTheLastBaselinePlusHalfTheSize)
{
    CTextProperties model;
    // A stale height must be overwritten, not kept or only raised: with no lines the result is 0.
    model.m_fEditHeight = 999;
    model.CalculateControlHeight();
    EXPECT_EQ(model.m_fEditHeight, 0.0f);
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"a", 0, 20, 10, 12)})}));
    model.m_arrParagraphs.Add(MakeParagraph(
        {MakeLine({MakeSpan(L"b", 0, 50, 10, 12), MakeSpan(L"c", 10, 48, 10, 20)})}));
    model.CalculateControlHeight();
    // In the last line each run counts its baseline plus half its size, 50 + 6 = 56 and 48 + 10 =
    // 58, and the larger wins. So the lowest baseline does not decide alone.
    EXPECT_FLOAT_EQ(model.m_fEditHeight, 58.0f);
}

TEST(TextLayoutRules, ShiftsKeepRunsThatWouldLeaveThePositiveArea)
{
    // Moving by 10 would take the first run from 5 to -5, so it stays, while the second goes from
    // 50 to 40. Each run is judged for itself, which means a shift can change the distance between
    // runs.
    std::unique_ptr<CSpanLines> line(
        MakeLine({MakeSpan(L"a", 5, 5, 1), MakeSpan(L"b", 50, 50, 1)}));
    line->m_arrSpans[1]->m_rcfCache = RectF(1, 2, 3, 4);
    line->ShiftLeft(10);
    line->ShiftTop(10);
    EXPECT_EQ(line->m_arrSpans[0]->m_fX, 5.0f);
    EXPECT_EQ(line->m_arrSpans[0]->m_fY, 5.0f);
    EXPECT_EQ(line->m_arrSpans[1]->m_fX, 40.0f);
    EXPECT_EQ(line->m_arrSpans[1]->m_fY, 40.0f);
    // The rectangle was measured for the old position, so a shift has to drop it or later users
    // would work with the wrong place.
    EXPECT_FALSE(line->m_arrSpans[1]->HasCachedRect());
}

TEST(TextLayoutRules, BulletInsertion)
{
    std::unique_ptr<CSpanLines> left(
        MakeLine({MakeSpan(L"a", 5, 30, 10, 12, 0xAB), MakeSpan(L"b", 15, 30, 10, 10)}));
    left->InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    ASSERT_EQ(left->m_arrSpans.GetCount(), 3u);
    // The bullet takes colour, size and baseline from the first text run, here 0xAB, 12 and 30,
    // but always the Symbol face. Its width is half the size, 6.
    const CTSpan* b = left->m_arrSpans[0];
    EXPECT_TRUE(b->IsBulletChar());
    EXPECT_EQ(Narrow(b->m_FontInfo.m_strFace), "Symbol");
    EXPECT_EQ(b->m_FontInfo.m_dwValidFields, 0xE803000Fu);
    EXPECT_EQ(b->m_FontInfo.m_crColor, 0xABu);
    EXPECT_EQ(b->m_FontInfo.m_fSize, 12.0f);
    EXPECT_EQ(b->m_fX, 0.0f);
    EXPECT_EQ(b->m_fY, 30.0f);
    EXPECT_EQ(b->m_fWidth, 6.0f);
    // The first run moves from 5 to 24, and the one after it by the same 19, from 15 to 34, so
    // their distance stays.
    EXPECT_EQ(left->m_arrSpans[1]->m_fX, 24.0f);
    EXPECT_EQ(left->m_arrSpans[2]->m_fX, 34.0f);
    // A line that already starts with a bullet is left alone, so the call may be repeated.
    left->InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    EXPECT_EQ(left->m_arrSpans.GetCount(), 3u);

    std::unique_ptr<CSpanLines> right(MakeLine({MakeSpan(L"a", 100, 30, 10, 12)}));
    right->InsertBulletAtStart(LINEJUSTIFICATION_RIGHT, false);
    // With right alignment the text stays where it is and the bullet goes one font size before it:
    // 100 - 12 = 88.
    EXPECT_EQ(right->m_arrSpans[0]->m_fX, 88.0f);
    EXPECT_EQ(right->m_arrSpans[1]->m_fX, 100.0f);

    std::unique_ptr<CSpanLines> vertical(MakeLine({MakeSpan(L"a", 7, 40, 10, 12)}));
    vertical->InsertBulletAtStart(LINEJUSTIFICATION_CENTER, true);
    // In a column the bullet goes above the text instead, 40 - 12 = 28, and its half size is set
    // as height rather than width.
    EXPECT_EQ(vertical->m_arrSpans[0]->m_fY, 28.0f);
    EXPECT_EQ(vertical->m_arrSpans[0]->m_fX, 7.0f);
    EXPECT_EQ(vertical->m_arrSpans[0]->m_fHeight, 6.0f);

    // An empty line has no run to take a font from and gets no bullet.
    std::unique_ptr<CSpanLines> empty(new CSpanLines);
    empty->InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    EXPECT_EQ(empty->m_arrSpans.GetCount(), 0u);
}

TEST(TextLayoutRules, CachedFontSkipsBulletsAndCombinesParagraphs)
{
    CTextProperties model;
    // The bullet differs from the text in face and in size. If it were counted, the face could not
    // come out as Arial with its bits still set; only the difference between 12 and 14 points may
    // clear a bit.
    model.m_arrParagraphs.Add(MakeParagraph(
        {MakeLine({MakeSpan(kBullet, 0, 10, 6, 30, 0, L"Symbol"), MakeSpan(L"a", 20, 10, 5)})},
        LINEJUSTIFICATION_LEFT, true));
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({MakeSpan(L"b", 0, 30, 5, 14)})}));
    model.GenerateCachedFontInfo();
    EXPECT_EQ(Narrow(model.m_CachedFontInfo.m_strFace), "Arial");
    EXPECT_EQ(model.m_CachedFontInfo.m_dwValidFields, 0xE803000Fu & ~0x80000000u);

    CTextProperties empty;
    // With no runs to learn from, the cached font keeps what it had before, so an empty text does
    // not lose the font set for it.
    empty.m_CachedFontInfo = CFontInfo(L"Keep", 0, 9, false, false, false, 0);
    empty.GenerateCachedFontInfo();
    EXPECT_EQ(Narrow(empty.m_CachedFontInfo.m_strFace), "Keep");
    std::unique_ptr<CSpanLines> bulletsOnly(MakeLine({MakeSpan(kBullet, 0, 0, 0)}));
    // A mask of zero says that no attribute is known, since a line of bullets holds no text run.
    EXPECT_EQ(bulletsOnly->GetFontInfo().m_dwValidFields, 0u);
}

TEST(TextLayoutRules, NewEditObjectWidthAndAlignment)
{
    CTextProperties model;
    // A width this close to zero counts as none given: nothing is forced and the initial 800
    // remains.
    model.SetControlWidthForNewEditObject(0.00001f);
    EXPECT_FALSE(model.m_bForceWidth);
    EXPECT_EQ(model.GetControlWidth(), 800.0f);
    model.SetControlWidthForNewEditObject(400);
    EXPECT_TRUE(model.m_bForceWidth);
    EXPECT_EQ(model.GetControlWidth(), 400.0f);

    // Neither paragraph is left or right aligned to begin with, so both calls below have to change
    // every paragraph: false makes them right aligned, true left aligned.
    model.m_arrParagraphs.Add(MakeParagraph({}, LINEJUSTIFICATION_CENTER));
    model.m_arrParagraphs.Add(MakeParagraph({}, LINEJUSTIFICATION_FULL));
    model.SetAlignment(false);
    EXPECT_TRUE(model.IsRightJustified());
    model.SetAlignment(true);
    EXPECT_EQ(model.m_arrParagraphs[1]->m_eJustification, LINEJUSTIFICATION_LEFT);
}

TEST(TextLayoutRules, CloneIsDeepAndLeavesMetricsUnmeasured)
{
    CTextProperties model;
    model.m_fEditWidth = 321;
    model.m_fEditHeight = 45;
    model.m_bForceWidth = true;
    model.m_bKeepScaling = true;
    model.m_bVertical = true;
    model.m_CachedFontInfo = CFontInfo(L"Arial", 0, 9, false, false, false, 0);
    CTSpan* span = MakeSpan(L"x", 1, 2, 3);
    span->m_iEditPos = 7;
    span->m_dwReserved = 11;
    // Pretends that the run was measured, with an ascent no real measurement would give here, so a
    // copied value would be noticed. The clone has to start unmeasured and take its own metrics.
    span->m_bMetricsValid = true;
    span->m_fAscent = 99;
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({span})}, LINEJUSTIFICATION_RIGHT, true));

    std::unique_ptr<CTextProperties> copy(model.Clone());
    EXPECT_EQ(copy->m_fEditWidth, 321.0f);
    EXPECT_EQ(copy->m_fEditHeight, 45.0f);
    EXPECT_TRUE(copy->m_bForceWidth && copy->m_bKeepScaling && copy->m_bVertical);
    EXPECT_TRUE(copy->m_CachedFontInfo == model.m_CachedFontInfo);
    ASSERT_EQ(copy->m_arrParagraphs.GetCount(), 1u);
    // The copy has paragraphs and runs of its own, so changing or deleting one model leaves the
    // other alone.
    EXPECT_NE(copy->m_arrParagraphs[0], model.m_arrParagraphs[0]);
    EXPECT_EQ(copy->m_arrParagraphs[0]->m_eJustification, LINEJUSTIFICATION_RIGHT);
    EXPECT_TRUE(copy->m_arrParagraphs[0]->m_bBullet);
    const CTSpan* c = copy->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    EXPECT_NE(c, span);
    EXPECT_EQ(c->m_iEditPos, 7);
    EXPECT_EQ(c->m_dwReserved, 11u);
    EXPECT_FALSE(c->m_bMetricsValid);
    EXPECT_EQ(c->m_fAscent, 0.0f);
}

// ---------------------------------------------------------------------------
// Hit testing

TEST(TextHit, BoxRunsFromTheAscentToAboveTheDescentWithAMargin)
{
    EnsureWidgetApplication();
    CTSpan span;
    span.m_strText = L"Hello";
    span.m_fX = 10;
    span.m_fY = 50;
    span.m_fWidth = 40;
    span.m_FontInfo = CFontInfo(L"Liberation Sans", 0, 24, false, false, false, 0);
    SDFont font(L"Liberation Sans", 24, SDFontStyleRegular, SDUnitPoint);
    QFontMetricsF metrics(*font.GetRawFont());
    float top = 50 - float(metrics.ascent());
    float bottom = 50 - float(metrics.descent()); // the descent is taken off

    // The margin is 5 on each side. The left and top edges belong to the box, so 10 - 5 = 5 still
    // hits; the right edge, 10 + 40 + 5 = 55, does not.
    EXPECT_TRUE(span.IsHit(PointF(5, top - 5), 1, false));
    EXPECT_FALSE(span.IsHit(PointF(5, top - 5.2f), 1, false));
    EXPECT_FALSE(span.IsHit(PointF(4.8f, 40), 1, false));
    EXPECT_TRUE(span.IsHit(PointF(54.9f, 40), 1, false));
    EXPECT_FALSE(span.IsHit(PointF(55, 40), 1, false));
    EXPECT_TRUE(span.IsHit(PointF(20, bottom + 4.9f), 1, false));
    EXPECT_FALSE(span.IsHit(PointF(20, bottom + 5.1f), 1, false));
    // The first hit test measures the font and keeps the result in the run, with the descent
    // stored as a negative number.
    EXPECT_TRUE(span.m_bMetricsValid);
    EXPECT_FLOAT_EQ(span.m_fAscent, float(metrics.ascent()));
    EXPECT_FLOAT_EQ(span.m_fNegDescent, -float(metrics.descent()));

    // The box scales, the margin does not.
    EXPECT_TRUE(span.IsHit(PointF(104.9f, 2 * bottom + 4.9f), 2, false));
    // At scale 2 the right edge lies at 2 * 50 + 5 = 105, so 104.9 hits and 106 misses. A scaled
    // margin would put it at 110 and let both hit.
    EXPECT_FALSE(span.IsHit(PointF(106, 2 * bottom), 2, false));

    span.m_strText = L" \t ";
    // The point lies well inside the box, but a run of white space alone is not hit.
    EXPECT_FALSE(span.IsHit(PointF(20, 40), 1, false));
}

TEST(TextHit, SuperscriptGrowsUpwardsAndVerticalRunsUseTheirCell)
{
    EnsureWidgetApplication();
    CTSpan span;
    span.m_strText = L"2";
    span.m_fX = 0;
    span.m_fY = 100;
    span.m_fWidth = 20;
    span.m_FontInfo = CFontInfo(L"Liberation Sans", 0, 12, false, false, false, 0);
    span.m_FontInfo.m_bSuperscript = true;
    span.m_FontInfo.m_fSuperSubSize = 30; // A = 30 - (-2) - 12 = 20
    span.m_FontInfo.m_fBaselineShift = -2;
    SDFont font(L"Liberation Sans", 30, SDFontStyleRegular, SDUnitPoint);
    QFontMetricsF metrics(*font.GetRawFont());
    // The ascent is that of the 30-point reduced size, not of the 12-point base, and the box rises
    // by the further 20 worked out above.
    float top = 100 - float(metrics.ascent()) - 20;
    EXPECT_TRUE(span.IsHit(PointF(5, top - 4.9f), 1, false));
    EXPECT_FALSE(span.IsHit(PointF(5, top - 5.1f), 1, false));

    CTSpan column;
    column.m_strText = L"v";
    column.m_fX = 10;
    column.m_fY = 10;
    column.m_fHeight = 50;
    // For vertical text the font size is the width of the cell: it spans 10 to 30 across and 10 to
    // 60 down, so with the margin it ends at 35 and 65.
    column.m_FontInfo.m_fSize = 20;
    EXPECT_TRUE(column.IsHit(PointF(34.9f, 64.9f), 1, true));
    EXPECT_FALSE(column.IsHit(PointF(35, 30), 1, true));
    // The cell needs only the stored size and height, so the font is not measured for it.
    EXPECT_FALSE(column.m_bMetricsValid);

    CTextProperties model;
    model.m_bVertical = true;
    // The model gets a clone because the original lives on the stack, while a line holds runs made
    // with new.
    model.m_arrParagraphs.Add(MakeParagraph({MakeLine({column.Clone()})}));
    EXPECT_TRUE(model.IsHit(PointF(20, 20), 1));
    EXPECT_FALSE(model.IsHit(PointF(200, 20), 1));
}
