/*
 * Drives CExternalDataConverter from clipboards, file lists and work folders, and checks the drawn
 * objects, their positions, the gathered file copies and the result codes. Most clipboard tests go
 * through the fixture's Paste, which builds a scripted clipboard and a new converter, initialises
 * it and then asks for the objects; the clipboard logs each request, so the tests can check which
 * sources were consulted and in what order. The others build a converter themselves, either to
 * call the placing overload of GetAnnotations with a point, bounds and scale, or to control when
 * the converter is destroyed. In both cases one of the Initialize calls has to come before the
 * objects or gathered files are requested.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "AnnotationFactory.h"
#include "ExternalDataConverter.h"
#include "ExternalDataTestSupport.h"
#include "GalleryItemFileHelper.h"
#include "NullToolManager.h"
#include "WorkingFolderTestSupport.h"
#include "xmlannotation.h"

using namespace WorkingFolderTest;

namespace {

// The union of both rectangles starts at (300, 200), away from the origin, so a paste that moves
// it to the origin must shift both by the same amount and keep the gap between them.
const char kTwoRects[] = "<svg><rect x=\"300\" y=\"200\" width=\"40\" height=\"30\" stroke-width=\"1\"/>"
                         "<rect x=\"500\" y=\"250\" width=\"60\" height=\"20\" stroke-width=\"1\"/></svg>";

// Answers for one case only, property 1 of the pen as a colour, and fails for everything else. A
// pasted object that ends up with this colour can therefore only have got it by asking for the
// pen.
class CPenColourToolManager : public CNullToolManager
{
public:
    HRESULT GetToolProperty(CAnnProp* property, TOOL tool) override
    {
        CColorProp* colour = dynamic_cast<CColorProp*>(property);
        // The cast gives null for another property type and for a null property, and it is tested
        // before GetPropertyID is called, so the order of these conditions matters.
        if (tool != TOOL_PEN || !colour || property->GetPropertyID() != 1)
            return E_FAIL;
        colour->m_value = 0x0000FFu;
        return S_OK;
    }
};

std::string Rect(int x, int y, int w, int h)
{
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" stroke-width=\"1\"/>";
}

class ExternalDataConverterTest : public WorkingFolderFixture
{
protected:
    boost::shared_ptr<ITempFileManager> Lent() const
    {
        // The empty deleter leaves ownership with the fixture: the converter can hold and drop its
        // shared pointer without destroying the manager. The fixture's manager must outlive every
        // pointer handed out here.
        return boost::shared_ptr<ITempFileManager>(manager.get(), [](ITempFileManager*) {});
    }

    // Converts the clipboard for the document and answers the objects made.
    HRESULT Paste(ClipboardContent content, CAnnotationArray& objects, CTableClipboard** seen = nullptr)
    {
        // Clipboard and converter are members rather than locals so that tests can go on querying
        // them after Paste returns. The pointer given through seen is valid only until the next
        // Paste replaces the clipboard.
        clipboard.reset(new CTableClipboard(std::move(content)));
        converter.reset(new CExternalDataConverter(false, 0, 0));
        CAnnotationArray unused;
        const HRESULT hr =
            converter->InitializeToTempFileManager(Lent(), clipboard.get(), &runner, nullptr, unused, false);
        // Called even when initialising failed, so that the failure cases can check that no
        // objects come out. Only the result of the initialising call is returned.
        converter->GetAnnotations(objects);
        if (seen)
            *seen = clipboard.get();
        return hr;
    }

    // A gallery item of one rectangle, for the positioned lists; copies
    // write theirs into the program's temporary-file folder.
    QString RectItem(const QString& name, int w, int h, bool inTempFolder = true)
    {
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(Rect(0, 0, w, h).c_str(), manager.get(), &object,
                                                                   false),
                  S_OK);
        const QString path =
            (inTempFolder ? Q(COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString()) + "/"
                          : root.path() + "/sources/") +
            name;
        EXPECT_EQ(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(object, COrvelFilePath(W(path))), S_OK);
        // Remembered for the destructor, because the default location is the program's
        // temporary-file folder and not the fixture's root.
        created << path;
        return path;
    }

    ~ExternalDataConverterTest() override
    {
        // QFile::remove merely returns false for a file that is already gone, so it does not
        // matter whether a test or the converter removed one first.
        for (const QString& file : created)
            QFile::remove(file);
    }

    // Declared before the converter, so it is destroyed after it; members are destroyed in reverse
    // order.
    std::unique_ptr<CTableClipboard> clipboard;
    std::unique_ptr<CExternalDataConverter> converter;
    CScriptedFileConverter runner;
    QStringList created;
};

TEST_F(ExternalDataConverterTest, OwnObjectsStartAtTheOriginAndBringTheirCompanions)
{
    ClipboardContent content;
    content.ownXml = kTwoRects;
    content.sourceFile = "/lessons/a.folioset";
    content.sourcePage = "page4.svg";
    content.pointer = POINTER_ID(769);
    content.tagIds = {{L"7", L"tag-a"}};
    content.files = {QString(Picture("ignored.png").GetFilePathString())};
    CAnnotationArray objects;
    CTableClipboard* seen = nullptr;
    EXPECT_EQ(Paste(content, objects, &seen), S_OK);
    ASSERT_EQ(objects.GetCount(), 2u);
    EXPECT_EQ(std::make_pair(PositionOf(objects[0]).X, PositionOf(objects[0]).Y), std::make_pair(0.0f, 0.0f));
    // The shift that takes the first rectangle from (300, 200) to (0, 0) takes the second from
    // (500, 250) to (200, 50).
    EXPECT_EQ(std::make_pair(PositionOf(objects[1]).X, PositionOf(objects[1]).Y), std::make_pair(200.0f, 50.0f));
    EXPECT_TRUE(converter->IsOwnData());
    EXPECT_EQ(converter->GetPointerID(), POINTER_ID(769));
    CAtlString text;
    converter->GetSrcFilePathOfOwnAnns(text);
    EXPECT_EQ(Q(text), QStringLiteral("/lessons/a.folioset"));
    converter->GetSrcPageIDOfOwnAnns(text);
    EXPECT_EQ(Q(text), QStringLiteral("page4.svg"));
    std::map<CAtlString, CAtlString> tags;
    converter->GetTagIDsOfAnns(tags);
    EXPECT_EQ(tags.size(), 1u);
    // The files the data also offers are not looked at.
    EXPECT_EQ(seen->calls, (std::vector<std::string>{"attach", "release"}));
    EXPECT_TRUE(converter->GetGatheredFiles().IsEmpty());
}

TEST_F(ExternalDataConverterTest, APastedCompassTakesThePenColour)
{
    // The tool manager is global to the process, so the previous one is kept and put back for the
    // tests that follow.
    const boost::shared_ptr<IToolManager> saved = pGlobalToolManager;
    pGlobalToolManager.reset(new CPenColourToolManager);
    // Measurement tools are not made by this library: a stand-in compass.
    const bool hadCompass = CAnnotationFactory::IsKindRegistered(ANNOTATION_COMPASS);
    CAnnotationFactory::RegisterKind(ANNOTATION_COMPASS, [](ITempFileManager*) -> IAnnotation4Base* {
        return new CDrawnObject(ANNOTATION_COMPASS);
    });
    ClipboardContent content;
    content.ownXml = "<svg><compass/></svg>";
    CAnnotationArray objects;
    Paste(content, objects);
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // skip the restore.
    pGlobalToolManager = saved;
    if (!hadCompass)
        CAnnotationFactory::UnregisterKind(ANNOTATION_COMPASS);
    ASSERT_EQ(objects.GetCount(), 1u);
    // Asks for property 1, the ID the pen colour was given out under.
    CColorProp colour(1, 0);
    ASSERT_EQ(objects[0]->GetProperty(&colour), S_OK);
    EXPECT_EQ(colour.m_value, 0x0000FFu);
}

TEST_F(ExternalDataConverterTest, TheFirstSourceThatAppliesWinsAndFailuresEndTheReading)
{
    const QString picture = QString(Picture("photo.png").GetFilePathString());
    // Each row gives what the clipboard offers, the expected result, the object count and the
    // exact log of requests. When own XML is present but unreadable, its error comes back
    // unchanged and the picture beside it is not tried; XML that does not parse gives
    // E_INVALIDARG, as does a clipboard with nothing usable.
    const struct {
        const char* name;
        // Filled by position, so the rows depend on the declaration order of ClipboardContent. The
        // own XML and its read result come first; the four flags in a row stand for a rich text
        // table, an HTML table, rich text objects and equations, followed by the files.
        ClipboardContent content;
        HRESULT result;
        size_t objects;
        // Compared as a whole, so a request for a lower-ranking source also fails the row: the
        // rich text table beside a picture must not log "copy files". Every row ends with
        // "release", failures included.
        std::vector<std::string> calls;
    } cases[] = {
        {"own XML that cannot be read", {"x", E_ACCESSDENIED, "", "", "", {}, -1, false, false, false, false, {picture}, S_OK, ""},
         E_ACCESSDENIED, 0, {"attach", "release"}},
        {"own XML that does not parse", {"<svg><rect", S_OK, "", "", "", {}, -1, false, false, false, false, {picture}, S_OK, ""},
         E_INVALIDARG, 0, {"attach", "release"}},
        {"a table as rich text beside files", {"", S_OK, "", "", "", {}, -1, true, false, false, false, {picture}, S_OK, ""},
         S_OK, 1, {"attach", "rtf table", "release"}},
        {"a table as HTML", {"", S_OK, "", "", "", {}, -1, false, true, false, false, {}, S_OK, ""}, S_OK, 1,
         {"attach", "html table", "release"}},
        {"rich text objects", {"", S_OK, "", "", "", {}, -1, false, false, true, false, {}, S_OK, ""}, S_OK, 1,
         {"attach", "rtf objects", "release"}},
        {"equations", {"", S_OK, "", "", "", {}, -1, false, false, false, true, {}, S_OK, ""}, S_OK, 1,
         {"attach", "equation", "release"}},
        {"plain files", {"", S_OK, "", "", "", {}, -1, false, false, false, false, {picture}, S_OK, ""}, S_OK, 1,
         {"attach", "copy files", "release"}},
        {"nothing usable", {}, E_INVALIDARG, 0, {"attach", "release"}},
    };
    for (const auto& c : cases) {
        CAnnotationArray objects;
        CTableClipboard* seen = nullptr;
        const HRESULT hr = Paste(c.content, objects, &seen);
        EXPECT_EQ(hr, c.result) << c.name;
        // The converter keeps the result of its initialisation and reports it here as an HRESULT,
        // not as a bool.
        EXPECT_EQ(converter->isInitializedToFolder(), c.result) << c.name;
        EXPECT_EQ(objects.GetCount(), c.objects) << c.name;
        EXPECT_EQ(seen->calls, c.calls) << c.name;
        // Made from rich text or tables: moved to the origin.
        for (const auto& made : seen->made)
            EXPECT_EQ(std::make_pair(PositionOf(made).X, PositionOf(made).Y), std::make_pair(0.0f, 0.0f)) << c.name;
    }
}

TEST_F(ExternalDataConverterTest, WithoutAWorkingFolderOnlyFilesAreTaken)
{
    // Offers own XML and a rich text table beside the picture. With a working folder the XML would
    // win; here neither is requested.
    CTableClipboard data(ClipboardContent{kTwoRects, S_OK, "", "", "", {}, -1, true, false, false, false,
                                          {QString(Picture("photo.png").GetFilePathString())}, S_OK, ""});
    CExternalDataConverter converter(false, 0, 0);
    QTemporaryDir folder;
    CAnnotationArray objects;
    EXPECT_EQ(converter.InitializeToFolder(COrvelDirectoryPath(W(folder.path())), &data, nullptr,
                                           boost::shared_ptr<SDImage>(), nullptr, objects),
              S_OK);
    // There is no "attach" entry, unlike in every log of the document route.
    EXPECT_EQ(data.calls, (std::vector<std::string>{"copy files", "release"}));
    ASSERT_EQ(converter.GetGatheredFiles().GetCount(), 1u);
    EXPECT_TRUE(converter.GetGatheredFiles()[0].FileExists());
}

TEST_F(ExternalDataConverterTest, PositionedItemsArePlacedAndMissingCoordinatesCarryOver)
{
    const QString a = RectItem("a.galleryitem", 40, 30), b = RectItem("b.galleryitem", 20, 10);
    // Files the program did not write for a copy are not read.
    const QString elsewhere = RectItem("elsewhere.galleryitem", 70, 70, false);
    const QString notAnItem = Q(Picture("photo.png").GetFilePathString());
    ClipboardContent content;
    // Read in order: the first item sets x to 10 and y to 20. The second has no address, so its x
    // of 99 must not be remembered. The next two are dropped, one for its location and one for its
    // content. The last gives only y, so it lands at (10, 5.5).
    content.positionedItems = ("<clipboard><item xlink:href=\"" + a + "\" x=\"10.000000\" y=\"20.000000\"/>"
                               "<item x=\"99\"/>"
                               "<item xlink:href=\"" + elsewhere + "\"/><item xlink:href=\"" + notAnItem + "\"/>"
                               "<item xlink:href=\"" + b + "\" y=\"5.5\"/></clipboard>")
                                  .toStdString();
    CAnnotationArray objects;
    EXPECT_EQ(Paste(content, objects), S_OK);
    ASSERT_EQ(objects.GetCount(), 2u);
    const RectF first = PositionOf(objects[0]), second = PositionOf(objects[1]);
    EXPECT_EQ(std::vector<float>({first.X, first.Y, first.Width, first.Height}), std::vector<float>({10, 20, 40, 30}));
    // An item without an address is skipped whole; a missing x is the one
    // before.
    EXPECT_EQ(std::vector<float>({second.X, second.Y, second.Width}), std::vector<float>({10, 5.5f, 20}));
    EXPECT_TRUE(converter->IsOwnData());

    ClipboardContent broken;
    // Cut off inside a tag, so the list cannot be parsed. That must give a failure, no objects,
    // and data that does not count as the program's own.
    broken.positionedItems = "<clipboard><item";
    CAnnotationArray none;
    EXPECT_TRUE(FAILED(Paste(broken, none)));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(converter->IsOwnData());
}

TEST_F(ExternalDataConverterTest, LooseFilesMadeAtTheOriginCascade)
{
    COrvelFilePathArray files;
    // Eighteen pictures are needed to reach index 17, where the x offset is back at 0.
    for (int i = 0; i < 18; ++i)
        files.Add(Picture(QStringLiteral("p%1.png").arg(i), 10, 10));
    CExternalDataConverter converter(false, 0, 0);
    CAnnotationArray unused, objects;
    converter.InitializeToTempFileManager(Lent(), files, nullptr, nullptr, unused);
    ASSERT_EQ(converter.GetAnnotations(PointF(0, 0), false, nullptr, objects, 1.0f), S_OK);
    ASSERT_EQ(objects.GetCount(), 18u);
    // Each object moves 17 right and 19 down from the one before, so index 2 is at (34, 38). At
    // index 17 x has restarted at 0 instead of reaching 289, while y carries on to 323.
    const struct {
        size_t index;
        float x, y;
    } cases[] = {{0, 0, 0}, {1, 17, 19}, {2, 34, 38}, {17, 0, 17 * 19}};
    for (const auto& c : cases) {
        EXPECT_EQ(PositionOf(objects[c.index]).X, c.x) << c.index;
        EXPECT_EQ(PositionOf(objects[c.index]).Y, c.y) << c.index;
    }
    // The sources stay where they are; the copies went into the document.
    EXPECT_TRUE(files[0].FileExists());
    EXPECT_TRUE(converter.GetGatheredFiles().IsEmpty());
}

TEST_F(ExternalDataConverterTest, PlacingCentresKeepsInBoundsAndHoldsThePageWidth)
{
    RectF view(0, 0, 600, 400);
    // Centring 100 by 40 on (300, 200) gives left 250 and top 180. At x 580 the right edge would
    // be 680, so the view's 600 pulls left back to 500; at y 390 the bottom would be 430, so 400
    // pulls top up to 360. An object 900 wide must end at 800, which puts left at -100: the right
    // edge takes precedence over keeping left at 0.
    const struct {
        const char* name;
        std::string xml;
        PointF point;
        bool center;
        // Null means no view to stay inside; the limits of the page still apply, as the rows
        // without a view show.
        RectF* bounds;
        // At scale 2 a width of 700 becomes 350, but a width of 900 stays 900 and is only moved to
        // end at 800.
        float scale;
        std::vector<float> first;  // left, top, right of the first object
    } cases[] = {
        {"centred on the point", "<svg>" + Rect(50, 60, 100, 40) + "</svg>", PointF(300, 200), true, nullptr, 1.0f,
         {250, 180, 350}},
        {"pushed back into the view", "<svg>" + Rect(0, 0, 100, 40) + "</svg>", PointF(580, 100), false, &view, 1.0f,
         {500, 100, 600}},
        // The view is wider than high, so a bottom edge held by the width lets it hang out.
        {"pushed up from the view's bottom", "<svg>" + Rect(0, 0, 100, 40) + "</svg>", PointF(100, 390), false,
         &view, 1.0f, {100, 360, 200}},
        {"never above or left of the page", "<svg>" + Rect(0, 0, 100, 40) + "</svg>", PointF(-30, -40), false,
         nullptr, 1.0f, {0, 0, 100}},
        {"900 wide ends at the page's right edge", "<svg>" + Rect(0, 0, 900, 40) + "</svg>", PointF(0, 0), false,
         nullptr, 1.0f, {-100, 0, 800}},
        {"halved at scale 2", "<svg>" + Rect(0, 0, 700, 40) + "</svg>", PointF(0, 0), false, nullptr, 2.0f,
         {0, 0, 350}},
        {"not halved when it reaches past the page", "<svg>" + Rect(0, 0, 900, 40) + "</svg>", PointF(0, 0), false,
         nullptr, 2.0f, {-100, 0, 800}},
    };
    for (const auto& c : cases) {
        ClipboardContent content;
        content.ownXml = c.xml;
        clipboard.reset(new CTableClipboard(content));
        converter.reset(new CExternalDataConverter(false, 0, 0));
        CAnnotationArray unused, objects;
        converter->InitializeToTempFileManager(Lent(), clipboard.get(), nullptr, nullptr, unused, false);
        ASSERT_EQ(converter->GetAnnotations(c.point, c.center, c.bounds, objects, c.scale), S_OK) << c.name;
        ASSERT_EQ(objects.GetCount(), 1u) << c.name;
        const RectF p = PositionOf(objects[0]);
        EXPECT_EQ(std::vector<float>({p.X, p.Y, p.X + p.Width}), c.first) << c.name;
    }
}

TEST_F(ExternalDataConverterTest, AFileWhosePathWouldBeTooLongGetsAShortenedNumberedName)
{
    // With its extension the name has 254 characters, so the full path grows well beyond that once
    // a folder is put in front.
    const QString longName = QString(250, QChar('n')) + ".png";
    COrvelFilePathArray files;
    files.Add(Picture(longName, 4, 4));
    CExternalDataConverter converter(false, 0, 0);
    CAnnotationArray unused;
    converter.InitializeToTempFileManager(Lent(), files, nullptr, nullptr, unused);
    // Read without calling GetAnnotations, after which the cascade test finds this list empty.
    ASSERT_EQ(converter.GetGatheredFiles().GetCount(), 1u);
    const COrvelFilePath copy = converter.GetGatheredFiles()[0];
    EXPECT_TRUE(copy.FileExists());
    EXPECT_LE(Q(copy.GetFilePathString()).size(), 259 + 20);
    const QString name = Q(copy.GetFileName());
    // The shortened name keeps its leading letters and its extension, with a number in brackets
    // between them.
    EXPECT_TRUE(QRegExp("n+\\(\\d+\\)\\.png").exactMatch(name)) << name.toStdString();
    EXPECT_LT(name.size(), 250);
}

TEST_F(ExternalDataConverterTest, ThreeDimensionalModelsStayApartAndTheirFailureFailsTheObjects)
{
    const struct {
        const wchar_t* name;
        // The extension decides, regardless of case, as b.DAE shows. The name "objects" merely
        // begins with the letters of an extension and has no dot, so it must not match.
        bool model;
    } names[] = {{L"a.obj", true}, {L"b.DAE", true}, {L"c.fbx", true}, {L"d.png", false}, {L"objects", false}};
    for (const auto& n : names)
        EXPECT_EQ(CExternalDataConverter::is3DFileHandled(COrvelFilePath(n.name)), n.model) << Q(n.name).toStdString();

    COrvelFilePathArray files;
    // The extension marks it as a model while the content is plain text, so it is taken as one and
    // then cannot be converted.
    files.Add(Source("broken.obj", "not a model"));
    CExternalDataConverter converter(false, 0, 0);
    CAnnotationArray unused, objects;
    converter.InitializeToTempFileManager(Lent(), files, nullptr, nullptr, unused);
    EXPECT_TRUE(converter.GetGatheredFiles().IsEmpty());
    // The failure surfaces only when objects are requested, and both overloads must report it.
    EXPECT_EQ(converter.GetAnnotations(objects), E_FAIL);
    EXPECT_EQ(converter.GetAnnotations(PointF(0, 0), false, nullptr, objects, 1.0f), E_FAIL);
}

TEST_F(ExternalDataConverterTest, TheWorkFolderGoesWithTheConverterUnlessItIsATemporaryFolderItself)
{
    // Not created by the test: the converter makes the folder when it copies the picture in.
    const QString work = root.path() + "/scratch";
    {
        CExternalDataConverter converter(false, 0, 0);
        COrvelFilePathArray files;
        files.Add(Picture("x.png"));
        converter.InitializeToFiles(files, COrvelDirectoryPath(W(work)), nullptr, boost::shared_ptr<SDImage>());
        // Checked inside the block, because the converter's destructor runs at the closing brace
        // and takes the folder with it.
        EXPECT_TRUE(QFileInfo(work + "/x.png").exists());
    }
    EXPECT_FALSE(QDir(work).exists());

    QTemporaryDir user;
    const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray previous = qgetenv("TMPDIR");
    // Has to be set before the temporary directory is requested, so that the converter is handed a
    // throwaway folder and not the user's real one.
    qputenv("TMPDIR", user.path().toUtf8());
    const COrvelDirectoryPath temp = COrvelDirectoryPath::GetTempDirectoryPath();
    // A witness file: if the destructor cleared the temporary folder, this would be gone.
    WriteBytes(Q(temp.GetDirectoryPathString()) + "/keep.txt", "kept");
    {
        CExternalDataConverter converter(false, 0, 0);
        COrvelFilePathArray none;
        converter.InitializeToFiles(none, temp, nullptr, boost::shared_ptr<SDImage>());
    }
    EXPECT_TRUE(QFileInfo(Q(temp.GetDirectoryPathString()) + "/keep.txt").exists());
    // An unset variable and an empty one both read back as an empty array, so whether it was set
    // is remembered separately and the exact state is restored.
    if (wasSet)
        qputenv("TMPDIR", previous);
    else
        qunsetenv("TMPDIR");
}

TEST_F(ExternalDataConverterTest, CollectionItemsTypesAndConversionIdsAreAnswered)
{
    CExternalDataConverter plain(false, 0, 0);
    CAnnotationArray objects;
    EXPECT_FALSE(plain.isCollectionGalleryItem(objects));
    // A null entry ahead of the collection must be passed over without ending the search or being
    // dereferenced.
    objects.Add(CComPtr<IAnnotation4Base>());
    objects.Add(CComPtr<IAnnotation4Base>(MakeDrawn(ANNOTATION_COLLECTION).p));
    EXPECT_TRUE(plain.isCollectionGalleryItem(objects));
    objects[1] = MakeDrawn(ANNOTATION_SHAPE).p;
    EXPECT_FALSE(plain.isCollectionGalleryItem(objects));

    ClipboardContent content;
    content.ownXml = kTwoRects;
    CAnnotationArray made;
    Paste(content, made);
    CAtlArray<ANNOTATION_TYPE> types;
    // Already holds an entry, so a count of 2 afterwards proves that the array is emptied before
    // the two rectangles' types are added.
    types.Add(ANNOTATION_PEN);
    converter->GetAnnTypes(types);
    ASSERT_EQ(types.GetCount(), 2u);
    EXPECT_EQ(types[0], ANNOTATION_SHAPE);
    CAtlArray<CAtlString> ids;
    // No conversion took place, so the expected answer is an empty list, and the old entry must be
    // cleared rather than left in place.
    ids.Add(L"stale");
    converter->GetAnnIDAfterConver(ids);
    EXPECT_TRUE(ids.IsEmpty());
}

} // namespace
