/*
 * Exercises the static fill registry in SDBrushHelper: XML pattern and gradient definitions go in
 * through LoadFromXML, and filled SDBrushConfigure objects come back out through QueryBrush. The
 * registry's tables, its two id counters, its save flag and its working folder pointer are static,
 * so they outlive a single test and the fixture has to reset them around each one. Definitions
 * pile up until a page or document change empties the tables, and ids that are read push the
 * counter for new ids upwards. The later tests follow texture pictures, whose tokens are resolved
 * against the attached folder and can be copied into it.
 */
#include <QFile>
#include <QString>

#include <memory>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "FillTestSupport.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "brushconfig.h"
#include "brushhelper.h"

namespace {

// Every test starts a fresh document without a working folder.
class FillRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object comes first, before any helper call. BeginDocument then puts both
        // id counters back to their start, which the tests that compare exact ids rely on.
        EnsureFillTestApplication();
        SDBrushHelper::BeginDocument();
        SDBrushHelper::AttachTempFileManager(nullptr);
        // Some tests finish with a save still open, for instance the one about saved ids. Closing
        // it here lets the next test start outside a save, where AddSavedBrush has no effect.
        SDBrushHelper::EndSaveSVG();
    }
    void TearDown() override
    {
        // Tests attach folders that are local variables and already destroyed when this runs.
        // Ending the document and attaching null keep the static pointer from referring to such a
        // folder in the next test.
        SDBrushHelper::EndDocument();
        SDBrushHelper::AttachTempFileManager(nullptr);
    }

    // Parses the text and passes its root element to the registry, returning the registry's own
    // result. A parse error is reported but does not stop the test, so the text needs exactly one
    // well-formed root element to give a meaningful answer. Loads add to what earlier loads
    // stored; nothing is cleared here.
    HRESULT Load(char const* xml)
    {
        // The document is a member, so the parsed elements stay alive after the call; they go away
        // with the next Load or with the fixture.
        doc.reset(new TiXmlDocument);
        doc->Parse(xml);
        EXPECT_FALSE(doc->Error()) << xml;
        return SDBrushHelper::LoadFromXML(doc->RootElement());
    }

    // The key is the id text as written in the XML, not a number. On false, out keeps its former
    // contents, as the test of incomplete definitions checks with the value 99.
    bool Query(wchar_t const* id, SDBrushConfigure& out)
    {
        return SDBrushHelper::QueryBrush(CAtlString(id), out);
    }

    std::unique_ptr<TiXmlDocument> doc;
};

// A complete hatch with the classes spelled out and style 4. Other tests load a second definition
// of id 7 with style 2, so the style tells which of the two is stored.
char const* const kHatch7 =
    "<defs class='st_brush'><pattern class='st_pattern' id='7' width='8' height='9' "
    "st_hbfgcolor='#ff0000' st_hbbkcolor='none' st_hbstyle='4'/></defs>";

} // namespace

// Both counters hold the last id given out and are raised before use: from 1 the first saved id is
// 2, and from 4000001 the first temporary id is 4000002. ResetID draws from the same saved
// counter, so it receives 3 after the direct request took 2.
TEST_F(FillRegistry, CountersAndIds)
{
    EXPECT_EQ(SDBrushHelper::GetNextAvailableID(false), 2);
    EXPECT_EQ(SDBrushHelper::GetNextAvailableID(true), 4000002);
    SDBrushConfigure fill;
    fill.ResetID();
    EXPECT_EQ(fill.m_nID, 3);
    // Starting a document again drops the counters from 3 and 4000002 to their initial values.
    SDBrushHelper::BeginDocument();
    EXPECT_EQ(SDBrushHelper::m_IDCounter, 1);
    EXPECT_EQ(SDBrushHelper::m_nTempCounter, 4000001);

    SDBrushHelper::SetNonFSDraw(true);
    EXPECT_TRUE(SDBrushHelper::GetNonFSDraw());
    // The flag is static and SetUp does not touch it, so the test has to switch it back itself.
    SDBrushHelper::SetNonFSDraw(false);
}

// One block holds three kinds of input: a hatch, a gradient with one stop more than its colour
// count of 2, and a gradient with no stops. The first two stops supply the colours and the third,
// rgb(1,1,1), must leave no trace.
TEST_F(FillRegistry, ReadsHatchAndGradientDefinitions)
{
    EXPECT_EQ(Load("<defs class='st_brush'>"
                   "<pattern id='3' width='8' height='9' st_hbfgcolor='#00ff00' "
                   "st_hbbkcolor='none' st_hbstyle='5'/>"
                   "<linearGradient id='12' st_lgmode='3' st_lgcolors='2'>"
                   "<stop offset='0%' style='stop-color:rgb(255,0,0);stop-opacity:1.000000'/>"
                   "<stop offset='100%' style='stop-color:rgb(0,0,255)'/>"
                   "<stop offset='100%' style='stop-color:rgb(1,1,1);stop-opacity:1'/>"
                   "</linearGradient>"
                   "<linearGradient id='13' st_lgmode='1' st_lgcolors='2'/>"
                   "</defs>"),
              S_OK);
    SDBrushConfigure hatch;
    ASSERT_TRUE(Query(L"3", hatch)) << "a pattern without class is a hatch";
    EXPECT_EQ(hatch.GetActiveBrushType(), SDBrushTypeHatchFill);
    EXPECT_EQ(hatch.m_nID, 3);
    // The six hex digits gain full opacity: #00ff00 becomes 0xFF00FF00.
    EXPECT_EQ(hatch.m_HatchBrush.m_ForeColor.GetValue(), 0xFF00FF00u);
    EXPECT_EQ(hatch.m_HatchBrush.m_BackColor.GetValue(), 0xFFFFFFFFu) << "none reads as white";
    EXPECT_EQ(hatch.m_HatchBrush.m_Style, 5);
    EXPECT_EQ(hatch.m_HatchBrush.m_fPatternWidth, 8);
    EXPECT_EQ(hatch.m_HatchBrush.m_fPatternHeight, 9);

    SDBrushConfigure gradient;
    ASSERT_TRUE(Query(L"12", gradient));
    EXPECT_EQ(gradient.GetActiveBrushType(), SDBrushTypeLinearGradient);
    EXPECT_EQ(gradient.m_LinearGradientBrush.m_Mode, 3);
    EXPECT_EQ(gradient.m_LinearGradientBrush.m_Color1.GetValue(), 0xFFFF0000u);
    EXPECT_EQ(gradient.m_LinearGradientBrush.m_Color2.GetValue(), 0x000000FFu)
        << "a stop without opacity is transparent";
    SDBrushConfigure noStops;
    ASSERT_TRUE(Query(L"13", noStops));
    // Without any stop element the definition is still stored, and both colours are opaque black.
    EXPECT_EQ(noStops.m_LinearGradientBrush.m_Color1.GetValue(), 0xFF000000u);
    EXPECT_EQ(noStops.m_LinearGradientBrush.m_Color2.GetValue(), 0xFF000000u);

    // Reading raises the saved counter to at least the largest id met, here 13, so that new fills
    // do not collide with loaded ones.
    EXPECT_GE(SDBrushHelper::m_IDCounter, 13);
}

// Each row lacks one thing a definition needs: gradient mode, an empty mode, colour count, a
// stop's style, either hatch colour, hatch style, the id, or a known class. A stop without a style
// rejects the gradient, although a gradient with no stops at all is accepted.
TEST_F(FillRegistry, IncompleteDefinitionsAreNotStored)
{
    struct Case
    {
        char const* definition;
    };
    const Case cases[] = {
        {"<linearGradient id='20' st_lgcolors='2'/>"},
        {"<linearGradient id='20' st_lgmode='' st_lgcolors='2'/>"},
        {"<linearGradient id='20' st_lgmode='0'/>"},
        {"<linearGradient id='20' st_lgmode='0' st_lgcolors='2'><stop offset='0%'/></linearGradient>"},
        {"<pattern id='20' st_hbbkcolor='#ffffff' st_hbstyle='1'/>"},
        {"<pattern id='20' st_hbfgcolor='#ffffff' st_hbstyle='1'/>"},
        {"<pattern id='20' st_hbfgcolor='#ffffff' st_hbbkcolor='#ffffff'/>"},
        {"<pattern st_hbfgcolor='#ffffff' st_hbbkcolor='#ffffff' st_hbstyle='1'/>"},
        {"<pattern class='other' id='20' st_hbfgcolor='#ffffff' st_hbbkcolor='#ffffff' st_hbstyle='1'/>"},
    };
    for (auto const& c : cases) {
        // Every row uses id 20, so the table is emptied first; otherwise a definition stored by an
        // earlier row could answer the query.
        SDBrushHelper::BeginPage();
        std::string xml = std::string("<defs>") + c.definition + "</defs>";
        EXPECT_EQ(Load(xml.c_str()), S_OK) << "single failures are ignored";
        SDBrushConfigure out;
        // A marker value that shows whether a failed query writes to its output.
        out.m_nID = 99;
        EXPECT_FALSE(Query(L"20", out)) << c.definition;
        EXPECT_EQ(out.m_nID, 99) << "untouched";
    }
}

// The loads share one table because no page change lies between them. The hatch with style 4 is
// replaced by the one with style 2, and the third load, which lacks a back colour and a style,
// must leave style 2 in place.
TEST_F(FillRegistry, LaterDefinitionReplacesEarlierOne)
{
    Load(kHatch7);
    Load("<defs><pattern id='7' st_hbfgcolor='#0000ff' st_hbbkcolor='#000000' st_hbstyle='2'/></defs>");
    SDBrushConfigure out;
    ASSERT_TRUE(Query(L"7", out));
    EXPECT_EQ(out.m_HatchBrush.m_Style, 2);
    EXPECT_GE(SDBrushHelper::m_IDCounter, 7);

    // A broken duplicate does not destroy the good definition.
    Load("<defs><pattern id='7' st_hbfgcolor='#0000ff'/></defs>");
    ASSERT_TRUE(Query(L"7", out));
    EXPECT_EQ(out.m_HatchBrush.m_Style, 2);
}

// Text that yields no positive number ('abc', '0', '-3') stays the lookup key, while the stored
// fill receives a number from the temporary range. '5x' yields 5, so it is filed under "5" and
// cannot be found under "5x".
TEST_F(FillRegistry, NonNumericIdsGetTemporaryIds)
{
    Load("<defs>"
         "<pattern id='abc' st_hbfgcolor='#000000' st_hbbkcolor='#000000' st_hbstyle='1'/>"
         "<pattern id='0' st_hbfgcolor='#000000' st_hbbkcolor='#000000' st_hbstyle='1'/>"
         "<pattern id='-3' st_hbfgcolor='#000000' st_hbbkcolor='#000000' st_hbstyle='1'/>"
         "<pattern id='5x' st_hbfgcolor='#000000' st_hbbkcolor='#000000' st_hbstyle='1'/>"
         "</defs>");
    SDBrushConfigure out;
    for (wchar_t const* key : {L"abc", L"0", L"-3"}) {
        ASSERT_TRUE(Query(key, out)) << QString::fromWCharArray(key).toStdString();
        EXPECT_GT(out.m_nID, 4000001);
    }
    // Only '5x' moved the saved counter, from 1 to 5. The three other definitions drew on the
    // temporary counter.
    EXPECT_EQ(SDBrushHelper::m_IDCounter, 5) << "temporary ids leave the saved counter alone";
    ASSERT_TRUE(Query(L"5", out)) << "the leading number is the id";
    EXPECT_EQ(out.m_nID, 5);
    EXPECT_FALSE(Query(L"5x", out));
}

// The class of the defs block decides whether it is read. Leaving the attribute out is accepted,
// as other tests do, but an empty class is refused just like a foreign one.
TEST_F(FillRegistry, ForeignDefsBlocksAreIgnored)
{
    EXPECT_EQ(SDBrushHelper::LoadFromXML(nullptr), E_FAIL);
    EXPECT_EQ(Load("<defs class='other'><pattern id='1' st_hbfgcolor='#000000' "
                   "st_hbbkcolor='#000000' st_hbstyle='1'/></defs>"),
              E_FAIL);
    SDBrushConfigure out;
    EXPECT_FALSE(Query(L"1", out));
    EXPECT_EQ(Load("<defs class=''><pattern id='1' st_hbfgcolor='#000000' "
                   "st_hbbkcolor='#000000' st_hbstyle='1'/></defs>"),
              E_FAIL);
    // The three parsers are also called directly, since each has to turn down a null element by
    // itself.
    EXPECT_EQ(SDBrushHelper::ParseHatchBrush(nullptr), E_FAIL);
    EXPECT_EQ(SDBrushHelper::ParseLinearGradient(nullptr), E_FAIL);
    EXPECT_EQ(SDBrushHelper::ParseTextureBrush(nullptr), E_FAIL);
}

// Three events empty the table: a new page, the end of the document and the cache clean-up. It is
// filled again before each of them, so every failed query can be put down to one event.
TEST_F(FillRegistry, TablesLiveUntilTheNextPageOrDocument)
{
    Load(kHatch7);
    SDBrushConfigure out;
    SDBrushHelper::BeginPage();
    EXPECT_FALSE(Query(L"7", out));
    Load(kHatch7);
    SDBrushHelper::EndDocument();
    EXPECT_FALSE(Query(L"7", out));

    // The drawing library's cache clean-up empties the tables too.
    Load(kHatch7);
    SDBrushHelper::BeginSaveSVG();
    SDBrushHelper::AddSavedBrush(7);
    int counter = SDBrushHelper::m_IDCounter;
    PerformOrvelDrawCacheCleanup();
    // The clean-up drops the definitions and the list of saved ids but leaves the save flag and
    // the id counter. Resetting the counter in the middle of a document would hand out ids already
    // in use.
    EXPECT_FALSE(Query(L"7", out));
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(7));
    EXPECT_TRUE(SDBrushHelper::m_bSaveSVG);
    EXPECT_EQ(SDBrushHelper::m_IDCounter, counter);
}

// An id added before BeginSaveSVG is not remembered, adding one twice is harmless, and both the
// end of a save and the start of the next one leave the list empty.
TEST_F(FillRegistry, SavedIdsCountOnlyDuringASave)
{
    SDBrushHelper::AddSavedBrush(4);
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(4));
    SDBrushHelper::BeginSaveSVG();
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(4));
    SDBrushHelper::AddSavedBrush(4);
    SDBrushHelper::AddSavedBrush(4);
    EXPECT_TRUE(SDBrushHelper::IsBrushSaved(4));
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(5));
    SDBrushHelper::EndSaveSVG();
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(4));
    SDBrushHelper::BeginSaveSVG();
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(4)) << "each save starts empty";
}

TEST_F(FillRegistry, FillsSurviveASaveAndReload)
{
    SDBrushConfigure gradient;
    gradient.m_eBrushType = SDBrushTypeLinearGradient;
    // After SetUp the gradient receives id 2 and the hatch id 3. The ids become part of the
    // written definitions and are the keys used after reloading.
    gradient.ResetID();
    gradient.m_LinearGradientBrush.m_Color1 = Color(0xFF102030);
    gradient.m_LinearGradientBrush.m_Color2 = Color(0xFFA0B0C0);
    gradient.m_LinearGradientBrush.m_Mode = SDLinearGradientModeForwardDiagonal;
    SDBrushConfigure hatch;
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    hatch.ResetID();
    hatch.m_HatchBrush.m_Style = SDHatchStyle50Percent;
    hatch.m_HatchBrush.m_ForeColor = Color(0xFF123456);

    QString page = "<svg>" + QString(gradient.GetSVGString()) + QString(hatch.GetSVGString()) + "</svg>";
    // This puts the id counter back to 1, so only the ids read below can raise it again. Without
    // that, the fresh fill at the end would receive 2, which belongs to the gradient.
    SDBrushHelper::BeginDocument();
    TiXmlDocument parsed;
    parsed.Parse(page.toUtf8().constData());
    ASSERT_FALSE(parsed.Error());
    for (TiXmlElement* defs = parsed.RootElement()->FirstChildElement("defs"); defs;
         defs = defs->NextSiblingElement("defs"))
        EXPECT_EQ(SDBrushHelper::LoadFromXML(defs), S_OK);

    for (SDBrushConfigure* original : {&gradient, &hatch}) {
        SDBrushConfigure back;
        ASSERT_TRUE(SDBrushHelper::QueryBrush(original->GetAlias(), back));
        EXPECT_TRUE(back.IsSame(*original)) << QString(original->GetAlias()).toStdString();
    }
    SDBrushConfigure fresh;
    fresh.ResetID();
    EXPECT_GT(fresh.m_nID, hatch.m_nID) << "read ids are never handed out again";
}

// The id ends at the first closing parenthesis, so a following stroke entry is left out. Without
// that parenthesis, or without a reference, the result is an empty string.
TEST_F(FillRegistry, FillReferenceInAStyle)
{
    struct Case
    {
        wchar_t const* style;
        wchar_t const* id;
    };
    const Case cases[] = {
        {L"fill:url(#12)", L"12"},
        {L"fill:url(#12);stroke:none", L"12"},
        {L"fill:url(#abc)", L"abc"},
        {L"fill:url(#12", L""},
        {L"fill:none", L""},
        {L"", L""},
        {L"fill:url12)", L""},
        // Only a reference at the very start gives an id.
        {L"stroke:red;fill:url(#3)", L"stroke:red;fill:url(#3"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(QString(SDBrushHelper::GetSVGFillStyleID(CAtlString(c.style))),
                  QString::fromWCharArray(c.id))
            << QString::fromWCharArray(c.style).toStdString();
}

// Pure red gives white. For blue, equal red and green parts above 200 show that the hue is kept
// while the colour gets lighter.
TEST_F(FillRegistry, SecondGradientColourIsLighter)
{
    EXPECT_EQ(SDBrushHelper::GetSecondGradientColorFromFirstGradientColor(Color(0xFFFF0000)).GetValue(),
              0xFFFFFFFFu);
    // Dark blue turns light blue and keeps the first colour's opacity.
    Color second = SDBrushHelper::GetSecondGradientColorFromFirstGradientColor(Color(0x800000FF));
    EXPECT_EQ(second.GetA(), 0x80);
    EXPECT_EQ(second.GetB(), 255);
    EXPECT_EQ(second.GetR(), second.GetG());
    EXPECT_GT(second.GetR(), 200);
    // COLORREF form: red in the low byte, no alpha in the result.
    EXPECT_EQ(SDBrushHelper::GetSecondGradientColorFromFirstGradientColor(0x000000FFul), 0xFFFFFFul);
    // The shift leaves only the top byte, where an alpha value would show up.
    EXPECT_EQ(SDBrushHelper::GetSecondGradientColorFromFirstGradientColor(0x00800000ul) >> 24, 0ul);
}

// The definition is loaded before a folder is attached, so the pointer has to be filled in by the
// query and not by the load. All three brush parts receive it, whichever of them is active.
TEST_F(FillRegistry, QueryAttachesTheWorkingFolder)
{
    Load(kHatch7);
    FakeTempFileManager folder;
    SDBrushHelper::AttachTempFileManager(&folder);
    SDBrushConfigure out;
    ASSERT_TRUE(Query(L"7", out));
    EXPECT_EQ(out.m_HatchBrush.m_pTempFileManager, &folder);
    EXPECT_EQ(out.m_TextureBrush.m_pTempFileManager, &folder);
    EXPECT_EQ(out.m_LinearGradientBrush.m_pTempFileManager, &folder);

    // The folder is forgotten with its document.
    SDBrushHelper::EndDocument();
    EXPECT_EQ(SDBrushHelper::m_pTempFileManager, nullptr);
}

// Ids 1, 2 and 7 point into the images folder with different case and separators. The others must
// yield no picture: 3 is an absolute path, 4 climbs out with '..', 5 merely begins with the
// folder's name and 6 has no image element.
TEST_F(FillRegistry, TexturePicturesComeOnlyFromTheWorkingFolder)
{
    FakeTempFileManager folder;
    WritePng(folder.ImagesDir() + "/pic.png", 10, 4);
    QTemporaryDir outside;
    CAtlString secret = WritePng(outside.path() + "/secret.png", 3, 3);
    SDBrushHelper::AttachTempFileManager(&folder);

    std::string xml = "<defs>"
                      "<pattern class='st_texture' id='1' st_tbmode='3'><image xlink:href='Images/pic.png'/></pattern>"
                      "<pattern class='st_texture' id='2'><image xlink:href='IMAGES\\pic.png'/></pattern>"
                      "<pattern class='st_texture' id='3'><image xlink:href='" +
                      QString(secret).toStdString() +
                      "'/></pattern>"
                      "<pattern class='st_texture' id='4'><image xlink:href='images/../../secret.png'/></pattern>"
                      "<pattern class='st_texture' id='5'><image xlink:href='imagesX/pic.png'/></pattern>"
                      "<pattern class='st_texture' id='6'/>"
                      "<pattern class='st_texture' id='7'><image xlink:href='images/pic.png'/></pattern>"
                      "</defs>";
    EXPECT_EQ(Load(xml.c_str()), S_OK);

    SDBrushConfigure out;
    struct Token
    {
        wchar_t const* id;
        char const* token;
    };
    for (Token t : {Token{L"1", "Images/pic.png"}, Token{L"2", "IMAGES\\pic.png"}}) {
        ASSERT_TRUE(Query(t.id, out));
        EXPECT_EQ(out.GetActiveBrushType(), SDBrushTypeTextureFill);
        EXPECT_EQ(QString(out.m_TextureBrush.m_strToken), QString(t.token))
            << "any case of images is a token";
        EXPECT_EQ(QString(out.m_TextureBrush.m_strPath),
                  QString(folder.GetPathNameForToken(CAtlString(t.token)).GetFilePathString()));
        EXPECT_EQ(out.m_TextureBrush.m_pTempFileManager, &folder);
    }
    // The loop ended with id 2, which has no st_tbmode, so out still holds that fill here. Id 1
    // gives the mode as 3.
    EXPECT_EQ(out.m_TextureBrush.m_WrapMode, 0) << "absent mode reads as 0";
    ASSERT_TRUE(Query(L"1", out));
    EXPECT_EQ(out.m_TextureBrush.m_WrapMode, 3);
    ASSERT_TRUE(Query(L"7", out));
    ASSERT_TRUE(out.m_TextureBrush.GetImage());
    EXPECT_EQ(out.m_TextureBrush.GetImage()->GetWidth(), 10u);

    for (wchar_t const* id : {L"3", L"4", L"5", L"6"}) {
        ASSERT_TRUE(Query(id, out)) << "the definition is still stored";
        // The same out held the picture of id 7 a moment ago, so the empty token and path also
        // show that a successful query replaces the old contents.
        EXPECT_FALSE(out.m_TextureBrush.GetImage());
        EXPECT_TRUE(out.m_TextureBrush.m_strToken.IsEmpty());
        EXPECT_TRUE(out.m_TextureBrush.m_strPath.IsEmpty());
    }
    EXPECT_EQ(folder.copies, 0) << "no outside file is copied into the document";
    EXPECT_FALSE(QFile::exists(folder.ImagesDir() + "/secret.png"));
}

// With no folder attached, a token inside images is kept as text and the path stays empty until a
// folder can resolve it.
TEST_F(FillRegistry, TextureTokensWaitForAWorkingFolder)
{
    Load("<defs><pattern class='st_texture' id='8'><image xlink:href='images/pic.png'/></pattern>"
         "<pattern class='st_texture' id='9'><image xlink:href='/etc/hostname'/></pattern></defs>");
    SDBrushConfigure out;
    ASSERT_TRUE(Query(L"8", out));
    EXPECT_EQ(QString(out.m_TextureBrush.m_strToken), QString("images/pic.png"));
    EXPECT_TRUE(out.m_TextureBrush.m_strPath.IsEmpty());
    ASSERT_TRUE(Query(L"9", out));
    EXPECT_TRUE(out.m_TextureBrush.m_strPath.IsEmpty()) << "an outside path is not taken";

    // Once the object joins a document, the token resolves there.
    ASSERT_TRUE(Query(L"8", out));
    FakeTempFileManager folder;
    WritePng(folder.ImagesDir() + "/pic.png", 7, 7);
    out.AttachTempFileManager(&folder);
    // Flush comes after the attach and before GetImage, so that the picture is looked up with the
    // folder in place. The width of 7 shows that it came from there.
    out.m_TextureBrush.Flush();
    ASSERT_TRUE(out.m_TextureBrush.GetImage());
    EXPECT_EQ(out.m_TextureBrush.GetImage()->GetWidth(), 7u);
}

// Relocation copies the file named by the path into the images folder and notes it as a token,
// 'images/' plus the file name. Without a folder the fill stays as it was.
TEST_F(FillRegistry, RelocationCopiesATexturePictureIn)
{
    FakeTempFileManager folder;
    QTemporaryDir source;
    CAtlString picture = WritePng(source.path() + "/tile.png", 5, 5);

    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeTextureFill;
    fill.m_TextureBrush.m_strPath = picture;
    SDBrushHelper::RelocateBrushImageResource(nullptr, fill);
    EXPECT_TRUE(fill.m_TextureBrush.m_strToken.IsEmpty());

    SDBrushHelper::RelocateBrushImageResource(&folder, fill);
    EXPECT_EQ(QString(fill.m_TextureBrush.m_strToken), QString("images/tile.png"));
    EXPECT_EQ(fill.m_TextureBrush.m_pTempFileManager, &folder);
    EXPECT_TRUE(QFile::exists(folder.ImagesDir() + "/tile.png"));

    // An existing file of that name is not replaced; other fills are left alone.
    SDBrushConfigure second;
    second.m_eBrushType = SDBrushTypeTextureFill;
    second.m_TextureBrush.m_strPath = WritePng(source.path() + "/other/tile.png", 9, 9);
    QDir().mkpath(source.path() + "/other");
    second.m_TextureBrush.m_strPath = WritePng(source.path() + "/other/tile.png", 9, 9);
    SDBrushHelper::RelocateBrushImageResource(&folder, second);
    // The first picture is 5 pixels wide and the second 9, so a width of 5 shows that the copy
    // made first is still there.
    EXPECT_EQ(QImage(folder.ImagesDir() + "/tile.png").width(), 5);

    SDBrushConfigure hatch;
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    // The path is filled in although the fill is a hatch. The active brush type decides, so no
    // token may appear.
    hatch.m_TextureBrush.m_strPath = picture;
    SDBrushHelper::RelocateBrushImageResource(&folder, hatch);
    EXPECT_TRUE(hatch.m_TextureBrush.m_strToken.IsEmpty());
}
