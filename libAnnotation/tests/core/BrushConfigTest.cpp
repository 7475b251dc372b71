/*
 * Checks the fill settings SDBrushConfigure and its sub-settings: the brushes they make, the SVG
 * definitions they write and parse, how they compare and copy, and where a texture gets its
 * picture. The active kind in m_eBrushType decides which sub-setting is used, so tests set it
 * before asking for a brush, a text or a box. Texture tests share a fixture whose temporary folder
 * holds real PNG files. A texture resolves and reads its picture when it is asked for, and Flush
 * must follow a change of token or path. A last test covers the property record that carries a
 * fill.
 */
#include <QBrush>
#include <QDateTime>
#include <QFile>
#include <QGradient>
#include <QString>

#include <memory>

#include <gtest/gtest.h>

#include "FillTestSupport.h"
#include "SDBrush.h"
#include "SDImage.h"
#include "BrushProperties.h"
#include "brushconfig.h"
#include "brushhelper.h"

namespace {

QString Svg(SDBrushConfigure& fill)
{
    return QString(fill.GetSVGString());
}

// Sets only the gradient part. The solid, hatch and texture parts keep their defaults, which tests
// of other kinds then overwrite.
SDBrushConfigure Gradient(Color first, Color second, eSDLinearGradientMode mode, int id)
{
    SDBrushConfigure fill(id, CAtlString());
    fill.m_eBrushType = SDBrushTypeLinearGradient;
    fill.m_LinearGradientBrush.m_Color1 = first;
    fill.m_LinearGradientBrush.m_Color2 = second;
    fill.m_LinearGradientBrush.m_Mode = mode;
    return fill;
}

// The result is laid out as 0xAARRGGBB, so a comparison with a hex number checks the alpha as
// well. The brush must not be null.
QRgb RawColour(SDBrush const* brush)
{
    return brush->GetRawBrush()->color().rgba();
}

// googletest builds a new fixture for each test, so every test starts with its own folder and
// files of one test do not reach another.
class TextureFill : public ::testing::Test
{
protected:
    void SetUp() override { EnsureFillTestApplication(); }

    // A texture fill of a picture in the working folder's images folder.
    SDBrushConfigure Texture(int width, int height, RectF box = RectF())
    {
        // The file has to exist before the picture is first used, since that is when the texture
        // reads it. Without a readable file there is no picture and no brush.
        WritePng(folder.ImagesDir() + "/pic.png", width, height);
        SDBrushConfigure fill(3, CAtlString());
        fill.m_eBrushType = SDBrushTypeTextureFill;
        fill.m_TextureBrush.m_strToken = L"images/pic.png";
        fill.AttachTempFileManager(&folder);
        // Makes the texture forget any earlier picture, so the next request goes by the token and
        // manager set just above.
        fill.m_TextureBrush.Flush();
        // This must come after the kind is set, because the box is passed to the active kind's
        // sub-setting only.
        fill.SetBoundingBox(box);
        return fill;
    }

    // Fills keep the address of this manager. As a fixture member it outlives the fills that a
    // test body creates.
    FakeTempFileManager folder;
};

} // namespace

// A fill made without arguments has kind 4, the transparent one, with id -1 and no SVG text. Its
// brush is nevertheless white with the requested alpha, so 0x40 gives 0x40FFFFFF, and without a
// request it is opaque.
TEST(BrushConfig, DefaultFillIsTransparent)
{
    EnsureFillTestApplication();
    SDBrushConfigure fill;
    EXPECT_EQ(fill.GetActiveBrushType(), 4);
    EXPECT_EQ(fill.m_nID, -1);
    EXPECT_EQ(fill.m_Alpha, 255);
    EXPECT_TRUE(Svg(fill).isEmpty());
    EXPECT_STREQ(QString(fill.GetAlias()).toUtf8().constData(), "-1");
    EXPECT_EQ(fill.Pseudo_GetColor(), 0xFFFFFFu);

    std::unique_ptr<SDBrush> brush(fill.GetBrush(0x40, false, nullptr));
    ASSERT_TRUE(brush);
    EXPECT_EQ(RawColour(brush.get()), 0x40FFFFFFu);
    EXPECT_EQ(brush->GetID(), -1);
    std::unique_ptr<SDBrush> opaque(fill.GetBrush(false));
    EXPECT_EQ(RawColour(opaque.get()), 0xFFFFFFFFu);

    // Sub-settings start at their defaults.
    EXPECT_EQ(fill.m_SolidBrush.m_Color.GetValue(), 0xFF000000u);
    EXPECT_EQ(fill.m_LinearGradientBrush.m_nColors, 2);
    EXPECT_EQ(fill.m_HatchBrush.m_BackColor.GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(fill.m_HatchBrush.m_Style, 53);

    // Resetting is not the same as constructing: the kind becomes solid and the colour white,
    // where a new fill is transparent with a black solid colour. The id is not touched.
    fill.SetDefault();
    EXPECT_EQ(fill.GetActiveBrushType(), SDBrushTypeSolidColor);
    EXPECT_EQ(fill.m_SolidBrush.m_Color.GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(fill.m_nID, -1);
}

TEST(BrushConfig, BrushesOfEveryKindCarryTheId)
{
    EnsureFillTestApplication();
    // All sub-settings are filled on one object, and the test then switches the kind. This also
    // shows that the inactive parts keep their values.
    SDBrushConfigure fill = Gradient(Color(0xFFFF0000), Color(0xFF0000FF), SDLinearGradientModeVertical, 21);
    fill.m_SolidBrush.m_Color = Color(0x80112233);
    fill.m_HatchBrush.m_Style = SDHatchStyleCross;
    fill.m_HatchBrush.m_ForeColor = Color(0xFF00FF00);

    struct Case
    {
        int kind;
        int brushType;
    };
    // Transparent, kind 4, is made as a brush of type 0. Textures are left out of the table
    // because they make no brush without a picture, as the end of this test shows.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 0}};
    for (auto const& c : cases) {
        fill.m_eBrushType = static_cast<eSDBrushType>(c.kind);
        // The caller owns each returned brush, hence the unique_ptr. The three calls cover the
        // plain form, the form with an alpha and the thumbnail form, and all must carry the fill's
        // id.
        std::unique_ptr<SDBrush> plain(fill.GetBrush(false));
        std::unique_ptr<SDBrush> faded(fill.GetBrush(0x33, false, nullptr));
        std::unique_ptr<SDBrush> thumb(fill.GetBrushForThumbnail(0x33, false, 10, 10, nullptr));
        for (SDBrush* brush : {plain.get(), faded.get(), thumb.get()}) {
            ASSERT_TRUE(brush) << "kind " << c.kind;
            EXPECT_EQ(brush->GetBrushType(), c.brushType) << "kind " << c.kind;
            EXPECT_EQ(brush->GetID(), 21) << "kind " << c.kind;
        }
    }

    fill.m_eBrushType = SDBrushTypeSolidColor;
    std::unique_ptr<SDBrush> solid(fill.GetBrush(false));
    EXPECT_EQ(RawColour(solid.get()), 0x80112233u) << "as stored";
    std::unique_ptr<SDBrush> solidFaded(fill.GetBrush(0x33, false, nullptr));
    // The given alpha replaces the stored one rather than being multiplied with it: 0x80 and 0x33
    // give 0x33, where a product would be 0x19.
    EXPECT_EQ(RawColour(solidFaded.get()), 0x33112233u);

    fill.m_eBrushType = SDBrushTypeHatchFill;
    std::unique_ptr<SDBrush> hatch(fill.GetBrush(0x33, false, nullptr));
    EXPECT_EQ(hatch->GetRawBrush()->style(), Qt::CrossPattern);
    // For a hatch the brush colour is the foreground colour, again with its alpha replaced.
    EXPECT_EQ(RawColour(hatch.get()), 0x3300FF00u);

    // The given box wins over the stored one; colours take the alpha.
    fill.m_eBrushType = SDBrushTypeLinearGradient;
    fill.SetBoundingBox(RectF(0, 0, 10, 10));
    RectF other(100, 200, 10, 50);
    std::unique_ptr<SDBrush> boxed(fill.GetBrush(0x33, false, &other));
    // The cast relies on the fill being a linear gradient at this point, because QBrush hands out
    // only the base QGradient.
    auto const* gradient = static_cast<QLinearGradient const*>(boxed->GetRawBrush()->gradient());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->start(), QPointF(100, 200));
    // A vertical gradient runs down the left edge of the box, from the top at 200 to 200 + 50 =
    // 250.
    EXPECT_EQ(gradient->finalStop(), QPointF(100, 250));
    EXPECT_EQ(gradient->stops().first().second.rgba(), 0x33FF0000u);
    std::unique_ptr<SDBrush> stored(fill.GetBrush(false));
    auto const* storedGradient = static_cast<QLinearGradient const*>(stored->GetRawBrush()->gradient());
    // With no box given the stored one applies, so the end lies at 0 + 10, and the colours keep
    // their own alpha of 0xFF.
    EXPECT_EQ(storedGradient->finalStop(), QPointF(0, 10));
    EXPECT_EQ(storedGradient->stops().first().second.rgba(), 0xFFFF0000u);

    fill.m_eBrushType = static_cast<eSDBrushType>(7);
    // A kind outside the known ones is answered with a null brush, so callers have to be ready for
    // null.
    EXPECT_EQ(fill.GetBrush(false), nullptr);
    EXPECT_EQ(fill.GetBrush(0x33, false, nullptr), nullptr);
    // A texture without a picture makes no brush.
    fill.m_eBrushType = SDBrushTypeTextureFill;
    EXPECT_EQ(fill.GetBrush(false), nullptr);
}

TEST(BrushConfig, GradientDefinitionFollowsTheMode)
{
    struct Case
    {
        int mode;
        char const* ends;
    };
    // The modes differ in the end points of the gradient. The unknown mode 9 takes the end points
    // of mode 0, yet its number is still written to st_lgmode as it stands.
    const Case cases[] = {
        {0, "x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"0%\""},
        {1, "x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\""},
        {2, "x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\""},
        {3, "x1=\"100%\" y1=\"0%\" x2=\"0%\" y2=\"100%\""},
        {9, "x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"0%\""},
    };
    for (auto const& c : cases) {
        SDBrushConfigure fill = Gradient(Color(0xFFFF0000), Color(0x80102030),
                                         static_cast<eSDLinearGradientMode>(c.mode), 12);
        // The %1 and %2 are filled in by arg. The other percent signs are followed by a quote and
        // not a digit, so they stay literal. The second stop shows the opacity format: 0x80 is
        // 128, and 128/255 = 0.501961.
        QString expected = QString("<defs class=\"st_brush\"><linearGradient id=\"12\" %1 "
                                   "st_lgmode=\"%2\" st_lgcolors=\"2\">"
                                   "<stop offset=\"0%\" style=\"stop-color:rgb(255,0,0);stop-opacity:1.000000\"/>"
                                   "<stop offset=\"100%\" style=\"stop-color:rgb(16,32,48);stop-opacity:0.501961\"/>"
                                   "</linearGradient></defs>")
                               .arg(c.ends)
                               .arg(c.mode);
        EXPECT_EQ(Svg(fill), expected);
    }
}

TEST(BrushConfig, HatchDefinitionTruncatesItsSize)
{
    SDBrushConfigure fill(5, CAtlString());
    fill.m_eBrushType = SDBrushTypeHatchFill;
    // The sizes are cut and not rounded, so 7.9 is written as 7 and 3.2 as 3. The foreground's
    // alpha of 0x80 does not appear in the text either, as the colour has only its six digits.
    fill.m_HatchBrush.m_fPatternWidth = 7.9f;
    fill.m_HatchBrush.m_fPatternHeight = 3.2f;
    fill.m_HatchBrush.m_ForeColor = Color(0x80FF0000);
    fill.m_HatchBrush.m_Style = SDHatchStyleCross;
    EXPECT_EQ(Svg(fill), QString("<defs class=\"st_brush\"><pattern class=\"st_pattern\" id=\"5\" "
                                 "patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"7\" "
                                 "height=\"3\" st_hbfgcolor=\"#ff0000\" st_hbbkcolor=\"#ffffff\" "
                                 "st_hbstyle=\"4\"/></defs>"));

    // Solid fills are written by their objects, never as definitions.
    fill.m_eBrushType = SDBrushTypeSolidColor;
    EXPECT_TRUE(Svg(fill).isEmpty());
    // A solid fill has nothing to write, so the call succeeds even though it gets no target.
    EXPECT_EQ(fill.GenerateSVG(nullptr), S_OK);
}

TEST(BrushConfig, StopStyleText)
{
    EXPECT_STREQ(SDBrushHelper::GetSVGLinearGradientStyle(Color(0xFFFF0000)),
                 "stop-color:rgb(255,0,0);stop-opacity:1.000000");
    EXPECT_STREQ(SDBrushHelper::GetSVGLinearGradientStyle(Color(0x00010203)),
                 "stop-color:rgb(1,2,3);stop-opacity:0.000000");

    struct Case
    {
        char const* style;
        uint32_t colour;
    };
    // Numbers follow the C prefixes: 0x10 is 16 and 010 is octal 8. Each channel keeps its low
    // byte, so 256 gives 0, 257 gives 1 and -1 gives 255. Missing channels are 0, and a missing
    // closing bracket makes the whole colour 0. The opacity is cut: 0.5 * 255 = 127.5 becomes
    // 0x7F.
    const Case cases[] = {
        {"stop-color:rgb(255,0,0);stop-opacity:1.000000", 0xFFFF0000},
        // A missing opacity means fully transparent.
        {"stop-color:rgb(255,0,0)", 0x00FF0000},
        {"stop-color:rgb(255,0,0);stop-opacity:", 0x00FF0000},
        {"stop-color:rgb(0x10,010,9);stop-opacity:0.5", 0x7F100809},
        {"stop-color:rgb(256,257,-1);stop-opacity:1", 0xFF0001FF},
        {"stop-color:rgb();stop-opacity:1", 0},
        {"stop-color:rgb(1,2,3;stop-opacity:1", 0},
        {") (1,2,3", 0},
        {"1,2,3)", 0x00010203},
        {"rgb(7)stop-opacity:0.2", 0x33070000},
        {"", 0},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SDBrushHelper::GetColorFromSVGLinearGradient(c.style).GetValue(), c.colour)
            << c.style;
}

TEST(BrushConfig, SameSettings)
{
    SDBrushConfigure a = Gradient(Color(0xFF010203), Color(0xFF040506), SDLinearGradientModeVertical, 4);
    SDBrushConfigure b = a;
    // Two differences are planted that must not count: the box, which is placement and not a
    // setting, and the solid colour, which is inactive while the kind is gradient.
    b.SetBoundingBox(RectF(1, 2, 3, 4));
    b.m_SolidBrush.m_Color = Color(0xFF999999);
    EXPECT_TRUE(a.IsSame(b)) << "box and inactive kinds do not count";
    EXPECT_TRUE(a == b);

    b.m_LinearGradientBrush.m_nColors = 3;
    EXPECT_TRUE(a != b);
    // Starting again from a clean copy keeps each check down to a single difference.
    b = a;
    b.m_Alpha = 7;
    EXPECT_FALSE(a.IsSame(b));

    b = a;
    b.m_nID = 5;
    EXPECT_FALSE(a.IsSame(b));
    // The out value is preset so that an unwanted write would show. If the ids differ, the
    // function returns false and leaves it alone; if they match, it returns true and the out value
    // tells whether the settings agree.
    bool same = true;
    EXPECT_FALSE(a.IsSameSettingWithID(b, same));
    EXPECT_TRUE(same) << "left as it was";
    b.m_nID = 4;
    // Only the alpha differs from the colour in the other fill, 0x00 against 0xFF, and that is
    // enough to make the settings unequal.
    b.m_LinearGradientBrush.m_Color2 = Color(0x00040506);
    EXPECT_TRUE(a.IsSameSettingWithID(b, same));
    EXPECT_FALSE(same) << "colours compare all four bytes";

    // Hatch: colours and style, not the pattern size.
    a.m_eBrushType = b.m_eBrushType = SDBrushTypeHatchFill;
    b.m_HatchBrush.m_fPatternWidth = 9;
    EXPECT_TRUE(a.IsSame(b));
    b.m_HatchBrush.m_Style = SDHatchStyleVertical;
    EXPECT_FALSE(a.IsSame(b));
    // Transparent fills compare kind, id and alpha only.
    a.m_eBrushType = b.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    // The hatch styles still differ from the step above. Equality therefore shows that the
    // transparent kind looks at no sub-setting.
    EXPECT_TRUE(a.IsSame(b));
}

TEST(BrushConfig, RepresentativeColours)
{
    SDBrushConfigure fill = Gradient(Color(0xFFFF0001), Color(0xFF00FF02), SDLinearGradientModeVertical, 1);
    // The result has red in the lowest byte. Red is (255 + 0) / 2 = 127, green the same, and blue
    // (1 + 2) / 2 = 1 after the cut, which gives 0x017F7F.
    EXPECT_EQ(fill.Pseudo_GetColor(), 0x017F7Fu) << "channel averages, truncated";
    fill.m_eBrushType = SDBrushTypeSolidColor;
    fill.m_SolidBrush.m_Color = Color(0x80112233);
    // The order of the bytes is turned round and the alpha dropped: red 0x11 goes from the top of
    // the colour to the bottom of the result.
    EXPECT_EQ(fill.Pseudo_GetColor(), 0x332211u);
    fill.m_eBrushType = SDBrushTypeHatchFill;
    fill.m_HatchBrush.m_ForeColor = Color(0xFF000000);
    fill.m_HatchBrush.m_BackColor = Color(0xFFFFFFFF);
    EXPECT_EQ(fill.Pseudo_GetColor(), 0x7F7F7Fu);
    fill.m_eBrushType = SDBrushTypeTextureFill;
    // A texture has no single colour of its own, so it reports white just as the transparent kind
    // does.
    EXPECT_EQ(fill.Pseudo_GetColor(), 0xFFFFFFu);
}

TEST(BrushConfig, IdsAndBoxes)
{
    // Restarts the id counter. Without it the ids expected below would depend on how many fills
    // earlier tests had numbered.
    SDBrushHelper::BeginDocument();
    SDBrushConfigure fill;
    fill.ResetID();
    // The first id handed out after the restart is 2, and each further reset takes the next
    // number. The alias text follows the id.
    EXPECT_EQ(fill.m_nID, 2);
    EXPECT_STREQ(QString(fill.GetAlias()).toUtf8().constData(), "2");
    fill.ResetID();
    EXPECT_EQ(fill.m_nID, 3);

    // The box goes to the active kind's sub-setting only.
    fill.m_eBrushType = SDBrushTypeSolidColor;
    fill.SetBoundingBox(RectF(1, 1, 5, 5));
    // With the solid kind active the box reaches neither the gradient nor the texture, so a fill
    // that gets its box too early paints without one.
    EXPECT_EQ(fill.m_LinearGradientBrush.m_BoundingBox.Width, 0);
    EXPECT_EQ(fill.m_TextureBrush.m_BoundingBox.Width, 0);
    fill.m_eBrushType = SDBrushTypeLinearGradient;
    fill.SetBoundingBox(RectF(1, 1, 5, 5));
    EXPECT_EQ(fill.m_LinearGradientBrush.m_BoundingBox.Width, 5);
    EXPECT_EQ(fill.m_TextureBrush.m_BoundingBox.Width, 0);
    fill.m_eBrushType = SDBrushTypeTextureFill;
    fill.SetBoundingBox(RectF(1, 1, 6, 6));
    EXPECT_EQ(fill.m_TextureBrush.m_BoundingBox.Width, 6);
}

TEST_F(TextureFill, AssignmentKeepsManagerAndBoxRules)
{
    // The source has its own box, picture and manager, so the checks below can tell which of the
    // three an assignment or a copy takes over.
    SDBrushConfigure source = Texture(8, 4, RectF(0, 0, 50, 50));
    ASSERT_TRUE(source.m_TextureBrush.GetImage());

    SDBrushConfigure target;
    FakeTempFileManager otherFolder;
    target.AttachTempFileManager(&otherFolder);
    target.m_TextureBrush.SetBoundingBox(RectF(0, 0, 9, 9));
    // A copy of the source is stripped of its manager so that the assignment can be tried with a
    // null one.
    SDBrushConfigure withoutManager = source;
    withoutManager.AttachTempFileManager(nullptr);
    target = withoutManager;
    // Both sub-settings hold a manager pointer of their own, and neither may lose it when the
    // assigned fill has none.
    EXPECT_EQ(target.m_LinearGradientBrush.m_pTempFileManager, &otherFolder)
        << "a null manager does not replace one";
    EXPECT_EQ(target.m_TextureBrush.m_pTempFileManager, &otherFolder);
    EXPECT_EQ(target.m_TextureBrush.m_BoundingBox.Width, 9) << "assignment keeps the box";
    EXPECT_EQ(target.m_nID, 3);

    target = source;
    // A manager that is not null does replace the old one. This is needed for the token to lead to
    // the source's folder.
    EXPECT_EQ(target.m_TextureBrush.m_pTempFileManager, &folder);
    ASSERT_TRUE(target.m_TextureBrush.GetImage());
    // Comparing the pointers and not the sizes shows that the picture was shared and not decoded a
    // second time.
    EXPECT_EQ(target.m_TextureBrush.GetImage(), source.m_TextureBrush.GetImage())
        << "a copy shares the picture decoded from the same unchanged file";

    // Once the file changes, a copy decodes it anew; the source keeps its picture.
    WritePng(folder.ImagesDir() + "/pic.png", 12, 6);
    // Both writes may fall within the resolution of the file clock. Moving the modification time
    // five seconds ahead makes sure the file counts as changed.
    QFile(folder.ImagesDir() + "/pic.png")
        .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    SDBrushConfigure later(source);
    ASSERT_TRUE(later.m_TextureBrush.GetImage());
    EXPECT_EQ(later.m_TextureBrush.GetImage()->GetWidth(), 12u);
    EXPECT_EQ(source.m_TextureBrush.GetImage()->GetWidth(), 8u);

    SDBrushConfigure copy(source);
    // Unlike assignment, which left the target's own box in place, copy construction takes over
    // the box of the source.
    EXPECT_EQ(copy.m_TextureBrush.m_BoundingBox.Width, 50) << "the copy takes the box";
    ASSERT_TRUE(copy.m_TextureBrush.GetImage());
    EXPECT_EQ(copy.m_TextureBrush.GetImage()->GetWidth(), 12u);
    // The two hold different pictures, 12 and 8 wide, and are still the same. Settings are
    // compared and decoded pictures are not.
    EXPECT_TRUE(copy.IsSame(source));
}

// A working folder that hands out its decoded pictures, and counts the asks.
class PictureKeepingFolder : public FakeTempFileManager {
public:
    boost::shared_ptr<SDImage> GetImage(const CAtlString& token) override
    {
        // The request is noted even when there is no picture to give, so a test can tell whether
        // the folder was asked at all.
        asked.push_back(QString(token));
        return kept;
    }
    boost::shared_ptr<SDImage> kept;
    QStringList asked;
};

TEST_F(TextureFill, APictureOfTheWorkingFolderIsTakenFromItsDecodedImages)
{
    PictureKeepingFolder keeping;
    WritePng(keeping.ImagesDir() + "/pic.png", 8, 4);
    // This picture is decoded separately from the same file. A texture that reads the file itself
    // gets another object, so comparing pointers reveals where its picture came from.
    keeping.kept = SDImage::FromFile(Wide(keeping.ImagesDir() + "/pic.png"));
    ASSERT_EQ(keeping.kept->GetWidth(), 8u);

    struct Case {
        const wchar_t* token;
        const wchar_t* path;
        bool fromFolder;
    };
    // The path column holds markers, not real paths: own and elsewhere are replaced in the loop,
    // because the folder's location is known only at run time. Both slash styles in a token must
    // lead to the folder's picture.
    const Case cases[] = {
        {L"images/pic.png", L"", true},
        {L"images\\pic.png", L"", true},
        // A token below the images folder names another file than the one
        // GetPathToTempFile reads, and a stored path wins over the token.
        {L"images/sub/pic.png", L"", false},
        {L"images/pic.png", L"elsewhere", false},
        // The path a page read stores is the working folder's own file.
        {L"images/pic.png", L"own", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.token).toStdString());
        // The folder is shared by all rows, so earlier requests have to be cleared before each
        // one.
        keeping.asked.clear();
        SDTextureBrushConfigure texture;
        texture.AttachTempFileManager(&keeping);
        texture.m_strToken = c.token;
        const std::wstring path(c.path);
        if (path == L"own")
            texture.m_strPath = keeping.GetPathNameForToken(c.token).GetFilePathString();
        else if (path == L"elsewhere")
            texture.m_strPath = WritePng(keeping.ImagesDir() + "/../elsewhere.png", 8, 4);
        // The token and path are set by now. Flush makes the texture go by them, yet it must not
        // load anything itself.
        texture.Flush();
        // Nothing is asked of the folder before the picture is used.
        EXPECT_TRUE(keeping.asked.empty());
        ASSERT_TRUE(texture.GetImage());
        EXPECT_EQ(texture.GetImage() == keeping.kept, c.fromFolder);
        EXPECT_EQ(!keeping.asked.empty(), c.fromFolder);
        // The folder may drop its picture again: the texture holds none.
        if (c.fromFolder) {
            // One owner is left, the folder's own member. If the texture kept a reference, the
            // folder could not free the memory by dropping its picture.
            EXPECT_EQ(keeping.kept.use_count(), 1);
        }
    }

    // A folder that cannot give the picture leaves the texture to read the file.
    keeping.kept.reset();
    SDTextureBrushConfigure texture;
    texture.AttachTempFileManager(&keeping);
    texture.m_strToken = L"images/pic.png";
    texture.Flush();
    ASSERT_TRUE(texture.GetImage());
    EXPECT_EQ(texture.GetImage()->GetWidth(), 8u);
}

TEST_F(TextureFill, TileSizes)
{
    struct Case
    {
        int iw, ih;
        RectF box;
        bool thumb;
        int rw, rh;
        float w, h;
    };
    // A wide picture is reduced evenly: 100 by 50 in a width of 40 has the factor 0.4 and gives 40
    // by 20. Smaller pictures are not enlarged, and a box with a zero side leaves the size alone.
    // In the fifth row the factor 0.01 would make the height 0.01, so it is held at 1.
    const Case cases[] = {
        {100, 50, RectF(0, 0, 40, 200), false, 0, 0, 40, 20},
        {100, 50, RectF(0, 0, 0, 200), false, 0, 0, 100, 50},
        {100, 50, RectF(0, 0, 200, 0), false, 0, 0, 100, 50},
        {30, 20, RectF(0, 0, 40, 200), false, 0, 0, 30, 20},
        {1000, 1, RectF(0, 0, 10, 10), false, 0, 0, 10, 1},
        // Thumbnail: the picture shrinks with the box against the reference.
        {100, 50, RectF(0, 0, 40, 200), true, 80, 400, 40, 20},
        {100, 50, RectF(0, 0, 40, 80), true, 80, 40, 40, 80},
    };
    for (auto const& c : cases) {
        SDBrushConfigure fill = Texture(c.iw, c.ih, c.box);
        // The start values are sizes that cannot occur, so an output that was left unset would
        // fail the comparison.
        float w = -1, h = -1;
        // In the last row the axes scale separately. Fitted into the 80 by 40 reference, 100 by 50
        // becomes 80 by 40, and the box against the reference gives 40/80 = 0.5 across and 80/40 =
        // 2 down, hence 40 by 80.
        fill.m_TextureBrush.GetBrushImageSize(w, h, c.thumb, c.rw, c.rh);
        EXPECT_FLOAT_EQ(w, c.w) << c.iw << "x" << c.ih << " in " << c.box.Width << "x" << c.box.Height;
        EXPECT_FLOAT_EQ(h, c.h) << c.iw << "x" << c.ih << " in " << c.box.Width << "x" << c.box.Height;
    }

    SDTextureBrushConfigure empty;
    float w = 0, h = 0;
    empty.GetBrushImageSize(w, h, false, 0, 0);
    // Without a picture the size is 1 by 1 and not 0, so a caller can divide by it.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST_F(TextureFill, BrushesTileTheScaledPicture)
{
    SDBrushConfigure fill = Texture(100, 50, RectF(0, 0, 40, 200));
    std::unique_ptr<SDBrush> brush(fill.GetBrush(0x10, false, nullptr));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->GetBrushType(), SDBrushTypeTextureFill);
    EXPECT_EQ(brush->GetID(), 3);
    QPixmap tile = brush->GetRawBrush()->texture();
    // The tile has the reduced size, 100 * 0.4 = 40 by 50 * 0.4 = 20, and not the size of the
    // picture file.
    EXPECT_EQ(tile.width(), 40);
    EXPECT_EQ(tile.height(), 20);
    EXPECT_EQ(tile.toImage().pixel(5, 5), qRgb(0, 128, 255)) << "alpha is not applied to pictures";

    // A reference with both sides zero does not count as degenerate and still yields a brush. Just
    // one zero side, tried next, does not.
    std::unique_ptr<SDBrush> unscaled(fill.GetBrushForThumbnail(255, false, 0, 0, nullptr));
    ASSERT_TRUE(unscaled);

    // A zero reference height would make an endless tile: no brush.
    std::unique_ptr<SDBrush> degenerate(fill.GetBrushForThumbnail(255, false, 80, 0, nullptr));
    EXPECT_FALSE(degenerate);
}

TEST_F(TextureFill, DefinitionNamesThePicture)
{
    SDTextureBrushConfigure bare;
    // Without a picture the definition falls back to 32 by 32 and has no link. The %1 marks the
    // place where the link attribute goes, so the later checks differ from the first in that part
    // alone.
    QString noPicture = "<defs class=\"st_brush\"><pattern class=\"st_texture\" id=\"9\" "
                        "patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"32\" height=\"32\" "
                        "st_tbmode=\"2\"><image xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "transform=\"rotate(0.00,0.00,0.00)\" x=\"0.00\" y=\"0.00\" width=\"32.00\" "
                        "height=\"32.00\"%1/></pattern></defs>";
    SDBrushConfigure fill(9, CAtlString());
    fill.m_eBrushType = SDBrushTypeTextureFill;
    fill.m_TextureBrush.m_WrapMode = SDWrapModeTileFlipY;
    EXPECT_EQ(Svg(fill), noPicture.arg(""));

    fill.m_TextureBrush.m_strPath = L"/missing/a.png";
    fill.m_TextureBrush.m_strToken = L"images/a.png";
    // The file does not exist, so the size stays at 32 while the link is still written. Without a
    // manager it names the path, and with one it names the token, which does not depend on where
    // the folder lies.
    EXPECT_EQ(Svg(fill), noPicture.arg(" xlink:href=\"/missing/a.png\"")) << "no manager: the path";
    fill.AttachTempFileManager(&folder);
    EXPECT_EQ(Svg(fill), noPicture.arg(" xlink:href=\"images/a.png\""));

    SDBrushConfigure real = Texture(12, 7);
    // Once the picture can be read, its natural size replaces the fallback, because this fill has
    // no box. The pattern gets whole numbers, and the image inside it two decimals.
    EXPECT_TRUE(Svg(real).contains("width=\"12\" height=\"7\""));
    EXPECT_TRUE(Svg(real).contains("width=\"12.00\" height=\"7.00\" xlink:href=\"images/pic.png\""));
}

TEST_F(TextureFill, PicturePaths)
{
    WritePng(folder.ImagesDir() + "/b.png", 3, 3);
    SDTextureBrushConfigure texture;
    // A token written with a backslash must still resolve to the file in the images folder.
    texture.m_strToken = L"images\\b.png";
    EXPECT_TRUE(texture.GetPathToTempFile().IsEmptyPath()) << "no manager, no path";
    texture.AttachTempFileManager(&folder);
    EXPECT_EQ(QString(texture.GetPathToTempFile().GetFilePathString()), folder.ImagesDir() + "/b.png");
    texture.Flush();
    ASSERT_TRUE(texture.GetImage());

    // A stored path wins over the token.
    texture.m_strPath = WritePng(folder.ImagesDir() + "/../c.png", 5, 5);
    // The texture still holds the picture of b.png, 3 wide. Flush drops it so that the new path
    // takes effect.
    texture.Flush();
    EXPECT_EQ(texture.GetImage()->GetWidth(), 5u);
    // An unreadable file leaves no picture.
    texture.m_strPath = Wide(folder.ImagesDir() + "/none.png");
    texture.Flush();
    // The picture from the previous path must not linger after a failed read: the texture ends up
    // with none.
    EXPECT_FALSE(texture.GetImage());

    SDTextureBrushConfigure same, other;
    same.m_strPath = L"/X/Pic.PNG";
    other.m_strPath = L"/x/pic.png";
    EXPECT_TRUE(same.IsSame(other)) << "paths compare without case";
}

TEST_F(TextureFill, ReattachLinksToTheFolder)
{
    // Stands for a folder that holds the picture directly, without an images folder inside. Only
    // the file name of the token or path is looked up in it.
    QTemporaryDir itemDir;
    WritePng(itemDir.path() + "/tex.png", 6, 2);
    COrvelDirectoryPath item(Wide(itemDir.path()));

    SDTextureBrushConfigure byToken;
    byToken.m_strToken = L"images/tex.png";
    byToken.ReAttachTextureImage(item);
    // The images part of the token is dropped in the search, and the path found is stored, so the
    // picture can be read without a manager.
    EXPECT_EQ(QString(byToken.m_strPath), itemDir.path() + "/tex.png");
    ASSERT_TRUE(byToken.GetImage());

    SDTextureBrushConfigure byPath;
    // The old location does not exist here. Only its last part, tex.png, is used: it is looked up
    // in the given folder and also becomes a new token below images.
    byPath.m_strPath = L"C:\\old\\place\\tex.png";
    byPath.ReAttachTextureImage(item);
    EXPECT_EQ(QString(byPath.m_strToken), QString("images\\tex.png"));
    EXPECT_EQ(QString(byPath.m_strPath), itemDir.path() + "/tex.png");
    EXPECT_TRUE(byPath.GetImage());

    SDTextureBrushConfigure managed;
    managed.AttachTempFileManager(&folder);
    managed.m_strToken = L"images/tex.png";
    managed.ReAttachTextureImage(item);
    // With a manager attached the token is enough to find the file, so no path is stored, even
    // though the folder given here does hold a matching file.
    EXPECT_TRUE(managed.m_strPath.IsEmpty()) << "a managed texture stays as it is";
}

TEST_F(TextureFill, PrivateCopyWithoutWorkingFolder)
{
    SDTextureBrushConfigure texture;
    // A source file that does not exist is refused before anything is stored, so the path stays
    // empty.
    EXPECT_EQ(texture.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(L"/no/such.png")),
              E_INVALIDARG);
    EXPECT_TRUE(texture.m_strPath.IsEmpty());

    CAtlString original = WritePng(folder.ImagesDir() + "/own.png", 4, 4);
    EXPECT_EQ(texture.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(original)), S_OK);
    COrvelFilePath copy(texture.m_strPath);
    EXPECT_TRUE(copy.FileExists());
    // The texture must point at a copy of its own and not at the original, so that later changes
    // to the original do not reach it. The copy keeps the extension.
    EXPECT_FALSE(copy.IsEqualPath(COrvelFilePath(original)));
    EXPECT_EQ(QString(copy.GetFileExtension()), QString(".png"));
    EXPECT_FALSE(texture.GetImage()) << "the picture is not reloaded";
    QFile::remove(QString(texture.m_strPath));
}

TEST(BrushPropertiesRecord, ClonesComparesAndResetsToTheDefaultFill)
{
    SDBrushConfigure red;
    red.m_eBrushType = SDBrushTypeSolidColor;
    red.m_SolidBrush.m_Color = Color(255, 255, 0, 0);
    CBrushProperties record(12, red);

    // Clone returns a new record through the base type, and the caller owns it. The property id is
    // copied along with the fill.
    std::unique_ptr<CAnnProp> copy(record.Clone());
    EXPECT_TRUE(record.IsEqual(*copy));
    EXPECT_EQ(12, copy->m_propertyID);

    CBrushProperties other(40);
    EXPECT_FALSE(record.IsEqual(other));
    other.CopyFrom(record);
    // The records are equal although their ids are 12 and 40: CopyFrom transfers the fill but not
    // the id, and IsEqual looks at the fill.
    EXPECT_TRUE(other.IsEqual(record));
    EXPECT_EQ(40, other.m_propertyID);

    other.SetInvalidValue();
    // The invalid value is a fill as the default constructor makes it, the transparent one, and
    // not the solid white that SetDefault would produce.
    EXPECT_TRUE(other.GetValue() == SDBrushConfigure());
    EXPECT_FALSE(other.IsEqual(record));
}
