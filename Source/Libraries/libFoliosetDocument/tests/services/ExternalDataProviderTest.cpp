/*
 * Checks what CExternalDataProvider offers when it is built from drawn objects, from pages or from
 * a group: text, ink, XML, gallery item files and a preview picture. The fixture points the
 * application's temp directory at a folder of its own, so the tests can count the files a provider
 * writes there and see them vanish with it. Drawn objects come from MakeDrawn, get their fields
 * set by hand and are packed into an array by Objects before the provider sees them. Several tests
 * ask for the same result twice, because the provider makes it once and must then hand back the
 * same text or path.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <tinyxml.h>

#include "DocumentTestSupport.h"
#include "ExternalDataProvider.h"
#include "ExternalDataTestSupport.h"
#include "GroupModel.h"
#include "NotePageModel.h"

namespace {

// The temp directory is a setting shared by the whole process, so the fixture borrows it for one
// test and puts the old value back afterwards.
class ExternalDataProviderTest : public ::testing::Test
{
protected:
    // The old directory is read before the new one is set; the other way round the destructor
    // would restore the test's own folder, which is gone by the time the next test runs.
    ExternalDataProviderTest()
    {
        EnsureDocumentTestEnvironment();
        previousTemp = COrvelDirectoryPath::GetTempFileDirectoryPath();
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temp.path())));
    }
    // The body of a destructor runs before the members are destroyed, so the setting no longer
    // names the QTemporaryDir when that removes its folder.
    ~ExternalDataProviderTest() override { COrvelDirectoryPath::SetTempFileDirectoryPath(previousTemp); }

    // Takes raw pointers, so CComPtr arguments convert by themselves. A temporary from MakeDrawn
    // used in the braces lives until the end of the full expression, which is long enough for Add
    // to take its own CComPtr to the object.
    static CAnnotationArray Objects(std::initializer_list<CDrawnObject*> list)
    {
        CAnnotationArray objects;
        for (CDrawnObject* o : list)
            objects.Add(CComPtr<IAnnotation4Base>(o));
        return objects;
    }
    // Gives bare names without folders, in QDir's default name order, so two listings taken at
    // different times can be compared directly.
    QStringList FilesInTemp() const { return QDir(temp.path()).entryList(QDir::Files); }

    QTemporaryDir temp;
    COrvelDirectoryPath previousTemp;
};

TEST_F(ExternalDataProviderTest, TextIsOfferedForExactlyOneTextObjectWithoutAShape)
{
    CComPtr<CDrawnObject> text = MakeDrawn(ANNOTATION_TEXT);
    CComPtr<CDrawnObject> shapedText = MakeDrawn(ANNOTATION_TEXT);
    shapedText->shape = MakeDrawn(ANNOTATION_SHAPE).p;
    CComPtr<CDrawnObject> other = MakeDrawn(ANNOTATION_TEXT);
    // The four cases are plain text, text with a shape attached, two text objects, and a lone
    // shape. A failure prints the index of its case, counted from 0.
    const struct {
        CAnnotationArray objects;
        bool text;
    } cases[] = {
        {Objects({text}), true},
        {Objects({shapedText}), false},
        {Objects({text, other}), false},
        {Objects({MakeDrawn(ANNOTATION_SHAPE)}), false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CExternalDataProvider provider(cases[i].objects, POINTER_ID(-1));
        EXPECT_EQ(provider.HasText(), cases[i].text) << i;
    }
}

TEST_F(ExternalDataProviderTest, InkIsOfferedOnlyWhenEveryObjectIsPenInk)
{
    CComPtr<CDrawnObject> a = MakeDrawn(ANNOTATION_PEN), b = MakeDrawn(ANNOTATION_PEN), c = MakeDrawn(ANNOTATION_PEN);
    // Three pen objects and nothing else: both ways of asking say yes, and GetInk hands over all
    // three.
    CExternalDataProvider strokes(Objects({a, b, c}), POINTER_ID(-1));
    EXPECT_TRUE(strokes.HasInk());
    EXPECT_TRUE(strokes.CalculateIfHasInk());
    CAnnotationArray ink;
    strokes.GetInk(ink);
    EXPECT_EQ(ink.GetCount(), 3u);

    CExternalDataProvider mixed(Objects({a, MakeDrawn(ANNOTATION_SHAPE)}), POINTER_ID(-1));
    EXPECT_FALSE(mixed.HasInk());
    EXPECT_FALSE(mixed.CalculateIfHasInk());
    // One shape spoils the whole selection. GetInk does not fall back to the pen object in it but
    // leaves the caller's array empty, so the array starts empty here to make that visible.
    CAnnotationArray untouched;
    mixed.GetInk(untouched);
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST_F(ExternalDataProviderTest, ObjectXmlHoldsEveryObjectThatCouldWriteItselfAndNoBrokenElement)
{
    // The failing object sits in the middle, so the test shows both that the element written
    // before it survives and that writing goes on after it.
    CComPtr<CDrawnObject> first = MakeDrawn(ANNOTATION_SHAPE), broken = MakeDrawn(ANNOTATION_SHAPE),
                          last = MakeDrawn(ANNOTATION_SHAPE);
    first->name = "first";
    broken->name = "broken";
    broken->saveFails = true;
    last->name = "last";
    CExternalDataProvider provider(Objects({first, broken, last}), POINTER_ID(-1));
    const CAtlStringA xml = provider.GetAnnotationXMLFromMyself();
    EXPECT_STREQ(xml.GetString(), "<svg><shape name=\"first\"/><shape name=\"last\"/></svg>");
    // Parsing the text catches a half-written element that a later change to the expected string
    // might let through.
    TiXmlDocument parsed;
    parsed.Parse(xml.GetString());
    EXPECT_FALSE(parsed.Error());
    // Made once.
    first->name = "changed";
    // A string built anew would contain name="changed"; getting the old text shows that the first
    // result is kept, so later changes to the objects do not reach it.
    EXPECT_STREQ(provider.GetAnnotationXMLFromMyself().GetString(), xml.GetString());

    CAnnotationArray none;
    CExternalDataProvider empty(none, POINTER_ID(-1));
    // With no objects the query says no, yet the getter still returns a well-formed empty root. A
    // caller that wants to know whether there is content has to ask the query.
    EXPECT_FALSE(empty.HasAnnotationXMLFromMyself());
    EXPECT_STREQ(empty.GetAnnotationXMLFromMyself().GetString(), "<svg/>");
}

TEST_F(ExternalDataProviderTest, PointerIdXmlSplitsBoardAndContact)
{
    // The low 8 bits are the board and the bits above them the contact: 769 = 3 * 256 + 1 gives
    // board 1 and contact 3. For -1 all 32 bits are set, so the board is 255 and the contact 2^24
    // - 1 = 16777215, which also shows that the shift must be unsigned.
    const struct {
        POINTER_ID pointer;
        const char* xml;
    } cases[] = {
        {POINTER_ID(769), "<pointer_id asInteger=\"769\" boardNumber=\"1\" contactNumber=\"3\"/>"},
        {POINTER_ID(-1), "<pointer_id asInteger=\"-1\" boardNumber=\"255\" contactNumber=\"16777215\"/>"},
    };
    for (const auto& c : cases) {
        CAnnotationArray none;
        CExternalDataProvider provider(none, c.pointer);
        // -1 counts as having no pointer, but its XML can still be asked for.
        EXPECT_EQ(provider.HasPointerIDXMLFromMyself(), c.pointer != POINTER_ID(-1));
        EXPECT_EQ(QString(provider.GetPointerIDXMLFromMyself()), QString(c.xml));
    }
}

TEST_F(ExternalDataProviderTest, TheTagMapIsWrittenInKeyOrderOnceAndOnlyCountsWithObjects)
{
    // The keys are given in reverse order; std::map sorts them, so a1 is expected before b2. The
    // value t<2> has to come out escaped as t&lt;2&gt;.
    std::map<CAtlString, CAtlString> tags{{L"b2", L"t<2>"}, {L"a1", L"t1"}};
    CAnnotationArray objects = Objects({MakeDrawn(ANNOTATION_PEN)});
    CExternalDataProvider provider(objects, tags);
    EXPECT_TRUE(provider.HastagIDsOfOwnAnnotations());
    // The argument differs from the map given at construction, and the expected text shows the
    // constructor's map: the argument does not replace a result that is already made.
    std::map<CAtlString, CAtlString> other{{L"z", L"z"}};
    EXPECT_EQ(QString(provider.ConvertTagIDsMapToXML(other)),
              QStringLiteral("<Annotation_TagIDs_Map><Ann_Tag_IDs Ann_ID=\"a1\" Tag_IDs=\"t1\"/>"
                             "<Ann_Tag_IDs Ann_ID=\"b2\" Tag_IDs=\"t&lt;2&gt;\"/></Annotation_TagIDs_Map>"));

    std::map<CAtlString, CAtlString> empty;
    CAnnotationArray none;
    // Without tags the result is a self-closed root element instead of an empty string.
    CExternalDataProvider nothing(none, empty);
    EXPECT_FALSE(nothing.HastagIDsOfOwnAnnotations());
    EXPECT_EQ(QString(nothing.ConvertTagIDsMapToXML(empty)), QStringLiteral("<Annotation_TagIDs_Map/>"));
}

TEST_F(ExternalDataProviderTest, SourcesAreAnsweredOnlyForObjects)
{
    CExternalDataProvider objects(Objects({MakeDrawn(ANNOTATION_PEN)}), L"/docs/a.folioset", L"page3.svg",
                                  POINTER_ID(5));
    EXPECT_TRUE(objects.HasSourceFilePathOfOwnAnnotations());
    EXPECT_EQ(QString(objects.GetSrcPageIDStrOfAnns()), QStringLiteral("page3.svg"));
    CAnnotationArray none;
    // Gets the same path and page as the provider above but no objects, so the answers can differ
    // for that reason alone.
    CExternalDataProvider nothing(none, L"/docs/a.folioset", L"page3.svg", POINTER_ID(5));
    EXPECT_FALSE(nothing.HasSourcePageIDOfOwnAnnotations());
    EXPECT_TRUE(nothing.GetSrcFilePathStrOfAnns().IsEmpty());
}

TEST_F(ExternalDataProviderTest, PositionedItemsAreRelativeToTheSetWithSixDecimalsAndMadeOnce)
{
    // Positions are measured from the top left corner of the box around both objects, here (100,
    // 10), the smallest x and the smallest y, which come from different objects. So a lands at (0,
    // 30) and b at (150, 0).
    CComPtr<CDrawnObject> a = MakeDrawn(ANNOTATION_SHAPE, RectF(100, 40, 50, 50));
    CComPtr<CDrawnObject> b = MakeDrawn(ANNOTATION_SHAPE, RectF(250, 10, 50, 50));
    QTemporaryDir pictures;
    // An object with a picture path lends the picture's name to its item file, here cat; the
    // object without one gets a name starting with folioset.
    b->strings[38] = CAtlString(WritePicture(pictures.path() + "/cat.png", 4, 4, "PNG"));
    CExternalDataProvider provider(Objects({a, b}), POINTER_ID(-1));
    const CAtlStringA list = provider.GetPositionedGalleryItems();
    COrvelFilePathArray files;
    provider.GetGalleryItemFiles(files);
    // The two files are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(files.GetCount(), 2u);
    EXPECT_TRUE(QFileInfo(QString(files[0].GetFileName())).fileName().startsWith("folioset"));
    EXPECT_TRUE(QString(files[1].GetFileName()).startsWith("cat"));
    EXPECT_TRUE(QString(files[1].GetFileName()).endsWith(".galleryitem"));
    // Both paths go in through one call of arg with two values. Chained calls would scan the first
    // path again and could replace a % sequence inside it.
    const QString expected = QStringLiteral("<clipboard><item xlink:href=\"%1\" x=\"0.000000\" y=\"30.000000\"/>"
                                            "<item xlink:href=\"%2\" x=\"150.000000\" y=\"0.000000\"/></clipboard>")
                                 .arg(QString(files[0].GetFilePathString()), QString(files[1].GetFilePathString()));
    EXPECT_EQ(QString::fromUtf8(list.GetString()), expected);
    for (size_t i = 0; i < files.GetCount(); ++i)
        EXPECT_TRUE(HasEntry(ZipEntries(QString(files[i].GetFilePathString())), "page0.svg")) << i;

    // Asked again: the same files, none new.
    const QStringList before = FilesInTemp();
    EXPECT_STREQ(provider.GetPositionedGalleryItems().GetString(), list.GetString());
    COrvelFilePathArray again;
    provider.GetGalleryItemFiles(again);
    EXPECT_EQ(again.GetCount(), 2u);
    EXPECT_EQ(FilesInTemp(), before);
}

TEST_F(ExternalDataProviderTest, AnObjectThatCannotBeSavedAsAnItemIsNeitherListedNorLeftOnDisk)
{
    CComPtr<CDrawnObject> good = MakeDrawn(ANNOTATION_SHAPE, RectF(10, 10, 20, 20));
    CComPtr<CDrawnObject> broken = MakeDrawn(ANNOTATION_SHAPE, RectF(30, 30, 20, 20));
    broken->saveFails = true;
    CExternalDataProvider provider(Objects({good, broken}), POINTER_ID(-1));
    // The files are asked for before the positions, the reverse of the test above, so either
    // getter may be the one that makes the items.
    COrvelFilePathArray files;
    provider.GetGalleryItemFiles(files);
    ASSERT_EQ(files.GetCount(), 1u);
    EXPECT_EQ(QString::fromUtf8(provider.GetPositionedGalleryItems().GetString()).count("<item"), 1);
    // Counts what is on disk, not what the provider reports, so a partly written item that was
    // left behind would show up as a second file.
    EXPECT_EQ(FilesInTemp().size(), 1);
}

TEST_F(ExternalDataProviderTest, ThePreviewShowsTheObjectsAndEveryFileGoesWithTheProvider)
{
    {
        // The inner block ends the provider's life before the last check, because its destructor
        // is what removes the files.
        CExternalDataProvider provider(Objects({MakeDrawn(ANNOTATION_SHAPE, RectF(100, 50, 40, 30))}),
                                       POINTER_ID(-1));
        const COrvelFilePath preview = provider.GetPreviewPNG();
        ASSERT_TRUE(preview.FileExists());
        EXPECT_TRUE(QString(preview.GetFileName()).startsWith("fskpreviewimage"));
        EXPECT_FALSE(QImage(QString(preview.GetFilePathString())).isNull());
        // The second call gives the same path, so no second preview is added to the count below.
        EXPECT_TRUE(provider.GetPreviewPNG().IsEqualPath(preview));
        COrvelFilePathArray files;
        provider.GetGalleryItemFiles(files);
        // The preview and one gallery item, both still present while the provider lives.
        EXPECT_EQ(FilesInTemp().size(), 2);
    }
    EXPECT_TRUE(FilesInTemp().isEmpty());
}

TEST_F(ExternalDataProviderTest, APageListGivesTheWrappedPagesItemsPerPageAndTheLastPageAsPreview)
{
    // The page models hold a pointer to the document. It is declared first and so destroyed last.
    CTestDocument document;
    boost::shared_ptr<INotePageModel> first(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
    boost::shared_ptr<INotePageModel> second(new CNotePageModel(&document, L"page1.svg", L"Page 2"));
    // Gives the second page a height of its own, so the size of the preview tells which page was
    // drawn.
    EXPECT_TRUE(static_cast<CNotePageModel*>(second.get())->SetPageHeight(1200));
    boost::shared_ptr<CNotePageModelArray> pages(new CNotePageModelArray);
    pages->Add(first);
    pages->Add(second);
    {
        CExternalDataProvider provider(pages);
        EXPECT_TRUE(provider.HasPageXMLFromMyself());
        const QString xml = QString::fromUtf8(provider.GetPageXMLFromMyself().GetString());
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                   "<ORVEL_SVG_XML_PAGE_LIST><svg"))
            << xml.toStdString();
        EXPECT_TRUE(xml.endsWith("</ORVEL_SVG_XML_PAGE_LIST>"));
        TiXmlDocument parsed;
        parsed.Parse(xml.toUtf8().constData());
        int count = 0;
        // Walks direct children of the root only, so an svg nested inside a page would not be
        // counted as a page.
        for (TiXmlElement* e = parsed.RootElement()->FirstChildElement("svg"); e; e = e->NextSiblingElement("svg"))
            ++count;
        EXPECT_EQ(count, 2);
        COrvelFilePathArray files;
        provider.GetGalleryItemFiles(files);
        EXPECT_EQ(files.GetCount(), 2u);
        // Pages get item files but no positions, so the list has no entries although two files
        // exist. The empty list is written with a start and an end tag here.
        EXPECT_STREQ(provider.GetPositionedGalleryItems().GetString(), "<clipboard></clipboard>");
        // The last page, 1200 high, fitted into 800 x 600.
        const QImage preview(QString(provider.GetPreviewPNG().GetFilePathString()));
        // The page is 800 x 1200, and the scale is the smaller of 800/800 and 600/1200, that is
        // 0.5, giving 400 x 600. The first page, 800 x 600, would have filled the whole frame.
        EXPECT_EQ(preview.size(), QSize(400, 600));
    }
    {
        // One page: the page as it writes itself, without the list.
        CExternalDataProvider provider(first);
        const QString xml = QString::fromUtf8(provider.GetPageXMLFromMyself().GetString());
        EXPECT_TRUE(xml.contains("<svg width=\"800\" height=\"600\"")) << xml.toStdString();
        EXPECT_FALSE(xml.contains("ORVEL_SVG_XML_PAGE_LIST"));
    }
    boost::shared_ptr<CNotePageModelArray> none(new CNotePageModelArray);
    // An empty list still yields a complete document with its declaration and an empty root, while
    // the query reports that there are no pages.
    CExternalDataProvider empty(none);
    EXPECT_FALSE(empty.HasPageXMLFromMyself());
    EXPECT_EQ(QString::fromUtf8(empty.GetPageXMLFromMyself().GetString()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><ORVEL_SVG_XML_PAGE_LIST/>"));
}

TEST_F(ExternalDataProviderTest, AGroupGivesItsElementAndNoFiles)
{
    boost::shared_ptr<IGroupModel> group(new CGroupModel(L"group-7"));
    // The ampersand makes sure the title is escaped on its way into the attribute.
    group->SetTitle(L"Fractions & more");
    CExternalDataProvider provider(group);
    EXPECT_TRUE(provider.HasGroupXMLFromMyself());
    EXPECT_STREQ(provider.GetGroupXMLFromMyself().GetString(), "<group title=\"Fractions &amp; more\" id=\"group-7\"/>");
    COrvelFilePathArray files;
    provider.GetGalleryItemFiles(files);
    EXPECT_TRUE(files.IsEmpty());
    // A group has nothing to draw, and the caller gets an empty path instead of a picture.
    EXPECT_TRUE(provider.GetPreviewPNG().IsEmptyPath());
    EXPECT_FALSE(provider.HasPageXMLFromMyself());
}

TEST_F(ExternalDataProviderTest, SizeHtmlAndTextOfSingleObjects)
{
    CComPtr<CDrawnObject> table = MakeDrawn(ANNOTATION_TABLE, RectF(5, 6, 70, 40));
    table->html = "<table><tr><td>1</td></tr></table>";
    CExternalDataProvider one(Objects({table}), POINTER_ID(-1));
    float w = 0, h = 0;
    EXPECT_TRUE(one.QueryAnnotationSize(w, h));
    // The size is the width and height of the rectangle; its position (5, 6) plays no part.
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(70.0f, 40.0f));
    EXPECT_TRUE(one.HasTableHTML());
    EXPECT_STREQ(one.GetHTML().GetString(), "<table><tr><td>1</td></tr></table>");
    EXPECT_TRUE(one.GetRichText().IsEmpty());

    CComPtr<CDrawnObject> text = MakeDrawn(ANNOTATION_TEXT);
    text->strings[27] = L"Hello";
    // Adding a second object takes away the size and the table HTML, although the table is still
    // in the selection. The plain text of the text object is given all the same.
    CExternalDataProvider two(Objects({text, table}), POINTER_ID(-1));
    EXPECT_FALSE(two.QueryAnnotationSize(w, h));
    EXPECT_FALSE(two.HasTableHTML());
    EXPECT_TRUE(two.GetHTML().IsEmpty());
    EXPECT_EQ(QString(two.GetPlainText()), QStringLiteral("Hello"));

    // The URL is set from outside after construction and does not depend on the objects.
    two.SetUrl("https://example.org/");
    EXPECT_TRUE(two.HasUrl());
    EXPECT_TRUE(two.GetProcessIdentifier().IsEmpty());
    EXPECT_FALSE(two.CalculateIfHasDelegateDataObject());
}

} // namespace
