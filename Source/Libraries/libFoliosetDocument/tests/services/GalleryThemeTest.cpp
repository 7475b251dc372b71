/*
 * Checks how gallery themes are saved to zipped items, loaded back, edited and previewed, using a
 * real document and real files under the fixture's root folder. The base fixture builds a one-page
 * document and points a theme record at that page; tests put objects on it through the page model
 * and then call CGalleryThemeHelper or CreatePreviewImage. A second fixture derives from it and
 * adds builders for text, boxes and texture fills, for tests that go through complete items.
 * Document, page model and theme record refer to the same page, so what one step changes there is
 * seen by the next, and the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

#include <map>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "xmlannotation.h"
#include "DocumentFixtures.h"
#include "GalleryItemFileHelper.h"
#include "GalleryTheme.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageModel.h"
#include "PageListModel.h"
#include "TextSpansLinux.h"
#include "ThemeControllerFixture.h"
#include "ExternalDataTestSupport.h"
#include "ziphelper.h"

namespace {

// A page object that answers chosen text properties (sound, link).
class CPropertyObject : public CPageObject
{
public:
    explicit CPropertyObject(ANNOTATION_TYPE type) : CPageObject(type) {}
    // Answers from texts when the request is a string property with a stored ID, and otherwise
    // leaves it to the base class, so the object still behaves as a plain page object of its type.
    HRESULT GetProperty(CAnnProp* property) override
    {
        CStringProp* text = dynamic_cast<CStringProp*>(property);
        const auto found = texts.find(property->GetPropertyID());
        // Both conditions are needed: the cast gives null when a stored ID is asked for through
        // another property class, and that request must go on to the base class.
        if (text != nullptr && found != texts.end()) {
            text->m_value = found->second;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
    // Keyed by property ID. A stored empty string is still answered with S_OK, which differs from
    // having no entry.
    std::map<PROPERTYID, CAtlString> texts;
};

// With the default null value nothing is stored and id is ignored, giving an object with no sound
// or link of its own.
CComPtr<CPropertyObject> MakePropertyObject(ANNOTATION_TYPE type, PROPERTYID id = 0, const wchar_t* value = nullptr)
{
    CComPtr<CPropertyObject> object;
    // Attach takes over the raw pointer without an AddRef; a plain assignment would add a second
    // reference.
    object.Attach(new CPropertyObject(type));
    if (value != nullptr)
        object->texts[id] = value;
    return object;
}

class GalleryThemeTest : public TempRootFixture
{
protected:
    GalleryThemeTest()
    {
        // EXPECT is used because the fatal ASSERT macros of gtest cannot be used in a constructor.
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        // Place needs the concrete model class, not the interface that GetPageModel hands out. The
        // cast yields null if the page has a model of another class.
        model = boost::dynamic_pointer_cast<CNotePageModel>(document->GetPageListModel()->GetPageModel(page));
        theme.m_pDoc = document.get();
        theme.m_ThemePageID = page;
    }

    // A zipped theme item holding only its metadata: a theme without a page.
    QString PagelessThemeItem(const QString& name)
    {
        // The same folder serves repeated calls, so it is emptied first; otherwise files from an
        // earlier item could end up in the next zip.
        const QString folder = root.path() + "/pageless";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The part after the last equals sign gives the kind of item. The value "theme" is
        // accepted by the loader, while the value "template" used in another test is refused.
        EXPECT_EQ(S_OK, CGalleryItemFileHelper::WriteMetadataXml(
                            COrvelFilePath(W(folder + "/metadata.xml")),
                            L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme", L""));
        const QString item = root.path() + "/" + name + ".galleryitem";
        // The zip is written beside the folder, not inside it, so it cannot become part of its own
        // content.
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(folder)), COrvelFilePath(W(item))));
        return item;
    }

    // An object has to enter the master list first, because the foreground takes the ID which that
    // step returns. With kOnTop, later objects lie above earlier ones.
    void Place(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = model->AddToMasterList(object, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    }

    // Declared before theme and therefore destroyed after it: theme.m_pDoc is set from get() and
    // has no share in this ownership, so the document must outlive the record.
    boost::shared_ptr<CFoliosetDocument> document;
    PAGE_ID page;
    boost::shared_ptr<CNotePageModel> model;
    CGalleryTheme theme;
};

} // namespace

TEST(ThemeBackgroundObjects, OnlyObjectsThatNeedNoPlayingOrFollowingAreValid)
{
    // A row with a null value describes an object without extra properties; its property number is
    // then unused. The what text appears in the failure message.
    struct Case
    {
        const char* what;
        ANNOTATION_TYPE type;
        PROPERTYID property;
        const wchar_t* value;
        bool valid;
    };
    // The type alone does not decide: the plain picture is valid, while the same type with a sound
    // is not. Flash and video are refused without a property being set.
    const Case cases[] = {
        {"picture", ANNOTATION_RASTERIMAGE, 0, nullptr, true},
        {"text", ANNOTATION_TEXT, 0, nullptr, true},
        {"shape", ANNOTATION_SHAPE, 0, nullptr, true},
        {"flash", ANNOTATION_FLASH, 0, nullptr, false},
        {"video", ANNOTATION_VIDEO, 0, nullptr, false},
        {"picture with a sound", ANNOTATION_RASTERIMAGE, PROPID_SOUND, L"token.mp3", false},
        {"text with a link", ANNOTATION_TEXT, PROPID_LINK, L"http://127.0.0.1/", false},
        {"shape with an empty link", ANNOTATION_SHAPE, PROPID_LINK, L"", true},
    };
    for (const Case& c : cases) {
        CComPtr<CPropertyObject> object = MakePropertyObject(c.type, c.property, c.value);
        EXPECT_EQ(c.valid, IsAnnotationValidForThemeBackground(object)) << c.what;
    }
    // A null object is a permitted argument and counts as not valid.
    EXPECT_FALSE(IsAnnotationValidForThemeBackground(nullptr));
}

TEST_F(GalleryThemeTest, APageWithALinkedTextHoldsAnInteractiveObject)
{
    Place(MakePropertyObject(ANNOTATION_RASTERIMAGE));
    Place(MakePropertyObject(ANNOTATION_SHAPE));
    // Checked before the linked text is added, so the change from false to true can come only from
    // that third object.
    EXPECT_FALSE(CGalleryThemeHelper::ContainsInteractiveAnnotation(theme));
    Place(MakePropertyObject(ANNOTATION_TEXT, PROPID_LINK, L"page:2"));
    EXPECT_TRUE(CGalleryThemeHelper::ContainsInteractiveAnnotation(theme));
}

TEST_F(GalleryThemeTest, WithoutADesignPageNothingCountsAsInteractive)
{
    // The flash object lies on the page that the fixture's theme refers to. A lookup that fell
    // back to the document's first page would find it and return true.
    Place(MakePropertyObject(ANNOTATION_FLASH));
    CGalleryTheme loose;
    EXPECT_FALSE(CGalleryThemeHelper::ContainsInteractiveAnnotation(loose));
    // Second case: the record now has a document, but still names no design page.
    loose.m_pDoc = document.get();
    EXPECT_FALSE(CGalleryThemeHelper::ContainsInteractiveAnnotation(loose));
}

TEST_F(GalleryThemeTest, AFileThatIsNoThemeItemLoadsNothingAndLeavesNoFolder)
{
    // Missing, no zip at all, and a zipped item of another kind.
    const QString notZip = root.path() + "/garbage.galleryitem";
    QFile file(notZip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip");
    // Closing flushes the buffered text, so the loader finds the content on disk.
    file.close();
    const QString other = root.path() + "/other";
    QDir().mkpath(other);
    // This item is a proper zip with well-formed metadata and differs from a loadable one in its
    // kind, so the refusal has to come from reading the metadata.
    ASSERT_EQ(S_OK, CGalleryItemFileHelper::WriteMetadataXml(
                        COrvelFilePath(W(other + "/metadata.xml")),
                        L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=template", L""));
    const QString page = root.path() + "/page.galleryitem";
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(other)), COrvelFilePath(W(page))));
    // The same theme record goes through the three attempts, so a name or working folder left by
    // one failed load would show up here.
    for (const QString& item : {root.path() + "/none.galleryitem", notZip, page}) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_FALSE(CGalleryThemeHelper::LoadThemeFromGalleryItem(theme, COrvelFilePath(W(item))));
        EXPECT_TRUE(theme.m_WorkingFolder.IsEmptyPath());
        EXPECT_TRUE(theme.m_strThemeName.IsEmpty());
    }
    // The folder is not created here, so the loader for unpacked themes gets a path with nothing
    // behind it and has to report false.
    EXPECT_FALSE(CGalleryThemeHelper::LoadThemeFromFolioset(theme, COrvelDirectoryPath(W(root.path() + "/empty"))));
}

TEST_F(GalleryThemeTest, AnItemWithoutAThemePageLoadsAsAnEmptyThemeNamedAfterTheFile)
{
    const QString item = PagelessThemeItem("Ocean Blue");
    // Set before loading to show that an item without theme text leaves the record's font colour
    // as it was.
    theme.m_crFontColor = 0x123456;

    EXPECT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(theme, COrvelFilePath(W(item))));
    EXPECT_EQ(CAtlString(L"Ocean Blue"), theme.m_strThemeName);
    EXPECT_TRUE(theme.m_pBackgroundImage == nullptr);
    EXPECT_EQ(0x123456u, theme.m_crFontColor);
    // Kept as a string, because the second load replaces m_WorkingFolder and the old path could
    // not be asked for afterwards.
    const QString working = QString::fromStdWString(theme.m_WorkingFolder.GetDirectoryPathString().GetString());
    // The working copy has a fixed file name, so the theme name "Ocean Blue" has to come from the
    // source file and not from this copy.
    EXPECT_TRUE(QFile::exists(working + "/theme.galleryitem"));

    // Loading again moves the record to a fresh folder and drops the old one.
    EXPECT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(theme, COrvelFilePath(W(item))));
    const QString again = QString::fromStdWString(theme.m_WorkingFolder.GetDirectoryPathString().GetString());
    EXPECT_NE(working, again);
    EXPECT_FALSE(QDir(working).exists());
}

TEST_F(GalleryThemeTest, TheRecordRemovesItsWorkingFolderWhenItGoes)
{
    const QString item = PagelessThemeItem("gone");
    QString working;
    {
        // The inner block ends the record's life before the last check. The path is held outside,
        // since the record can no longer be asked for it then.
        CGalleryTheme record;
        record.m_pDoc = document.get();
        ASSERT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(record, COrvelFilePath(W(item))));
        working = QString::fromStdWString(record.m_WorkingFolder.GetDirectoryPathString().GetString());
        // Without this check, a folder that was never created would also pass the final test.
        ASSERT_TRUE(QDir(working).exists());
    }
    EXPECT_FALSE(QDir(working).exists());
}

TEST_F(GalleryThemeTest, CopyingAPageTakesItsFillAndClonesOnlyItsValidObjects)
{
    CComPtr<IAnnotation4Base> box;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<rect x=\"5\" y=\"6\" width=\"50\" height=\"40\" stroke=\"#000000\"/>", nullptr, &box, false));
    Place(box);
    // The flash object is the one that must stay behind: two objects go on the source page and one
    // is expected on the copy.
    Place(MakePropertyObject(ANNOTATION_FLASH));
    SDBrushConfigure fill;
    fill.m_nID = 4242;
    fill.m_Alpha = 77;
    EXPECT_TRUE(model->SetBackgroundBrush(fill));

    tagGROUPID group;
    const PAGE_ID design = document->InsertNewPageAfterCurrent(group);
    ASSERT_FALSE(design.IsEmpty());
    // Redirects the record to the new page, the target of the copy. The source is passed
    // separately as page, and model still belongs to that source.
    theme.m_ThemePageID = design;
    CGalleryThemeHelper::CopyPageInThemePage(page, theme);

    const boost::shared_ptr<INotePageModel> copy = document->GetPageListModel()->GetPageModel(design);
    CAnnotationArray objects;
    copy->GetAnnotationArray(objects);
    // Fatal on purpose, as objects[0] is read right after it.
    ASSERT_EQ(1u, objects.GetCount());
    // Different pointers show that the shape was cloned and is not shared by both pages.
    EXPECT_TRUE(objects[0].p != box.p);
    EXPECT_EQ(ANNOTATION_SHAPE, objects[0]->GetAnnotationType());
    EXPECT_EQ(4242, copy->GetBackgroundBrush().m_nID);
    EXPECT_EQ(77, copy->GetBackgroundBrush().m_Alpha);
    CAnnotationArray original;
    model->GetAnnotationArray(original);
    // Copying leaves the source alone, flash object included. Saving a theme differs: it takes
    // invalid objects off the design page itself.
    EXPECT_EQ(2u, original.GetCount());
}

namespace {

// A COLORREF has its bytes in the order 0x00BBGGRR, so this value is full blue with no green or
// red.
const COLORREF kBlueText = 0xFF0000;

// A design page of its own, saved as theme items and read back.
class ThemeItemTest : public GalleryThemeTest
{
protected:
    // One test sets the global tool manager. Clearing it here also works when an ASSERT ends that
    // test early, so it cannot reach the next test.
    ~ThemeItemTest() override { pGlobalToolManager.reset(); }

    QString Path(const COrvelFilePath& path) const
    {
        return QString::fromStdWString(path.GetFilePathString().GetString());
    }

    // Builds a real text object. Boolean property 90 marks it as the theme text, which gives a
    // theme its font and colour but is not drawn as background.
    CComPtr<IAnnotation4Base> Text(const CFontInfo& font, bool themeText)
    {
        CComPtr<IAnnotation4Base> text =
            CTextHelper::CreateTextAnnotation(L"Theme text style", &font, document->GetTempFileManager(), 800, 400, true);
        EXPECT_TRUE(text);
        if (themeText)
            text->PutProperty(CBoolProp(90, true));
        return text;
    }

    // A filled shape without sound or link, so it is valid for a background and stays on the page
    // when the theme is saved.
    CComPtr<IAnnotation4Base> Box()
    {
        CComPtr<IAnnotation4Base> box;
        EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                            "<rect x=\"10\" y=\"10\" width=\"300\" height=\"200\" stroke=\"#000000\" fill=\"#00FF00\"/>",
                            nullptr, &box, false));
        return box;
    }

    // A texture fill from a small picture of its own.
    void TextureFill(const QString& name)
    {
        const QString picture = root.path() + "/" + name;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(200, 30, 30));
        // An ASSERT in a helper returns from the helper alone; the calling test records the
        // failure but goes on.
        ASSERT_TRUE(image.save(picture));
        SDBrushConfigure fill;
        fill.m_eBrushType = SDBrushTypeTextureFill;
        ASSERT_EQ(S_OK, fill.m_TextureBrush.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(W(picture))));
        EXPECT_TRUE(model->SetBackgroundBrush(fill));
    }

    // Reads the model anew on each call, so a call after a save shows which objects the save took
    // off the page.
    size_t ObjectCount()
    {
        CAnnotationArray objects;
        model->GetAnnotationArray(objects);
        return objects.GetCount();
    }
};

} // namespace

TEST_F(ThemeItemTest, ASavedThemeItemHoldsThePageItsFilesAPreviewAndThemeMetadata)
{
    TextureFill("paper.png");
    Place(Box());
    // This object is there to be dropped. Its link text also serves as a marker that is later
    // searched for in the written page.
    Place(MakePropertyObject(ANNOTATION_TEXT, PROPID_LINK, L"http://example.invalid/"));
    theme.m_strThemeName = L"Paper";

    const COrvelFilePath item = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
    ASSERT_FALSE(item.IsEmptyPath());
    const QString path = Path(item);
    EXPECT_EQ(root.path() + "/Paper.galleryitem", path);
    const std::vector<std::string> entries = ZipEntries(path);
    for (const char* entry : {"page0.svg", "preview.png", "imsmanifest.xml", "metadata.xml"})
        EXPECT_TRUE(HasEntry(entries, entry)) << entry;

    const QByteArray metadata = ZipEntry(path, "metadata.xml");
    EXPECT_TRUE(metadata.contains("application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme")) << metadata.constData();
    // These three bytes are the UTF-8 byte order mark. The check accepts them anywhere in the
    // metadata.
    EXPECT_TRUE(metadata.contains("\xEF\xBB\xBF")) << metadata.constData();
    const QByteArray manifest = ZipEntry(path, "imsmanifest.xml");
    EXPECT_TRUE(manifest.contains("page0.svg")) << manifest.constData();
    // The texture picture travels in the item and the manifest names it
    // there, not in the working folder it came from.
    bool pictureInItem = false;
    // One entry that lies in images/ and is also named in the manifest is enough. The picture's
    // file name is left open, so it may be renamed on the way into the item.
    for (const std::string& entry : entries)
        pictureInItem = pictureInItem || (QString::fromStdString(entry).startsWith("images/") &&
                                          manifest.contains(QByteArray(entry.c_str())));
    EXPECT_TRUE(pictureInItem) << manifest.constData();
    EXPECT_FALSE(manifest.contains(root.path().toUtf8())) << manifest.constData();

    QImage preview;
    ASSERT_TRUE(preview.loadFromData(ZipEntry(path, "preview.png")));
    EXPECT_EQ(QSize(128, 128), preview.size());
    // The linked text left the design page before it was written.
    EXPECT_EQ(1u, ObjectCount());
    EXPECT_FALSE(ZipEntry(path, "page0.svg").contains("example.invalid"));
    // TextureFill set the brush on the page model, not on the record, so the record has it from
    // the save.
    EXPECT_EQ(SDBrushTypeTextureFill, theme.m_BackgroundBrush.GetActiveBrushType());

    // It reads back as a theme with that fill and a background picture.
    CGalleryTheme loaded;
    // A fresh record that is given nothing but the document, so the name, fill and picture checked
    // below have to come from the item.
    loaded.m_pDoc = document.get();
    ASSERT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(loaded, item));
    EXPECT_EQ(CAtlString(L"Paper"), loaded.m_strThemeName);
    EXPECT_EQ(SDBrushTypeTextureFill, loaded.m_BackgroundBrush.GetActiveBrushType());
    EXPECT_TRUE(loaded.m_pBackgroundImage != nullptr);
}

TEST_F(ThemeItemTest, TheItemIsNamedAfterTheThemeMadeLegalAndNeverOverwritten)
{
    struct Case
    {
        const wchar_t* name;
        const char* file;
    } cases[] = {{L"", "Custom.galleryitem"}, {L"a<b>:c\"d/e\\f|g?h*", "abcdefgh.galleryitem"},
                 {L"///", "Custom.galleryitem"}, {L"Sea", "Sea.galleryitem"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Two rows expect Custom.galleryitem. As saving does not overwrite, the later one would
        // get another name if the earlier file were still there.
        QFile::remove(root.path() + "/" + c.file);
        theme.m_strThemeName = c.name;
        const COrvelFilePath item = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
        EXPECT_EQ(root.path() + "/" + c.file, Path(item));
        EXPECT_TRUE(QFile::exists(Path(item)));
    }
    // Relies on Sea being the last row: the next save uses the name the loop left in the record,
    // and the item of that name already exists.
    EXPECT_EQ(CAtlString(L"Sea"), theme.m_strThemeName);
    // Saving again under the same name gives a second file.
    const COrvelFilePath again = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
    // The second file's name is not fixed here, only that it differs from the first.
    EXPECT_NE(root.path() + "/Sea.galleryitem", Path(again));
    EXPECT_TRUE(QFile::exists(Path(again)));
    EXPECT_TRUE(QFile::exists(root.path() + "/Sea.galleryitem"));
}

TEST_F(ThemeItemTest, SavingFailsWithoutADesignPageOrAPlaceForTheItem)
{
    CGalleryTheme none;
    // The record has a document but no design page; the failure is reported as an empty path.
    none.m_pDoc = document.get();
    EXPECT_TRUE(CGalleryThemeHelper::CreateNewGalleryThemeObject(none).IsEmptyPath());

    // The temporary-file folder lies below a plain file: no zip can be made.
    QFile blocker(root.path() + "/blocker");
    // Opening and closing creates an empty plain file. No directory can be made beneath it, so the
    // items folder set next cannot come into being.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This setting is static and not part of the theme record, so it has to be changed before the
    // save that should fail.
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(W(root.path() + "/blocker/items")));
    theme.m_strThemeName = L"Lost";
    EXPECT_TRUE(CGalleryThemeHelper::CreateNewGalleryThemeObject(theme).IsEmptyPath());
    EXPECT_FALSE(QFile::exists(root.path() + "/blocker/items/Lost.galleryitem"));
}

TEST_F(ThemeItemTest, TheThemeTextGivesTheLoadedThemeItsStyleAndIsNoPartOfTheBackground)
{
    const CFontInfo blue(CAtlString(L"DejaVu Serif"), 0, 24.0f, false, false, false, kBlueText);
    Place(Text(blue, true));
    theme.m_strThemeName = L"Styled";
    const COrvelFilePath styled = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
    ASSERT_FALSE(styled.IsEmptyPath());
    // The box joins the theme text on the same page between the two saves. The first item
    // therefore holds the text alone, the second both objects.
    Place(Box());
    theme.m_strThemeName = L"Boxed";
    const COrvelFilePath boxed = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
    ASSERT_FALSE(boxed.IsEmptyPath());

    CGalleryTheme loaded;
    loaded.m_pDoc = document.get();
    ASSERT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(loaded, styled));
    EXPECT_EQ(CAtlString(L"DejaVu Serif"), loaded.m_strFontName);
    EXPECT_EQ(kBlueText, loaded.m_crFontColor);
    EXPECT_EQ(CAtlString(L"DejaVu Serif"), loaded.m_Font.m_strFace);
    EXPECT_EQ(24.0f, loaded.m_Font.m_fSize);
    // With only the theme text there is nothing to draw as background.
    EXPECT_TRUE(loaded.m_pBackgroundImage == nullptr);

    CGalleryTheme withBox;
    withBox.m_pDoc = document.get();
    ASSERT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(withBox, boxed));
    // The style is still taken from the theme text when other objects share the page, and the box
    // now gives a background picture.
    EXPECT_EQ(kBlueText, withBox.m_crFontColor);
    ASSERT_TRUE(withBox.m_pBackgroundImage != nullptr);
}

TEST_F(ThemeItemTest, ThePreviewNeverShowsTheThemeText)
{
    // Colour 0 is black. Large black text on the white page set below leaves visible marks even in
    // a preview of 128 by 128 pixels.
    const CFontInfo big(CAtlString(L"DejaVu Sans"), 0, 200.0f, true, false, false, 0);
    // The second row is the control: the same text without the mark must show up, which proves
    // that the first row's plain preview is due to the mark.
    struct Case
    {
        bool themeText;
        bool plain;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themeText);
        // Takes the previous row's text off the page, which would otherwise colour this preview
        // too. The array is filled beforehand, so removing objects does not disturb the loop.
        CAnnotationArray objects;
        model->GetAnnotationArray(objects);
        for (size_t i = 0; i < objects.GetCount(); ++i)
            model->RemoveFromForeground(objects[i]);
        CComPtr<IAnnotation4Base> text = Text(big, c.themeText);
        text->put_RawPosition(RectF(0, 0, 800, 600));
        Place(text);
        EXPECT_TRUE(model->SetBackgroundColor(0xFFFFFF));
        // CreatePreviewImage is called directly here, without the save that would put the page's
        // brush into the record, so the test copies it over.
        theme.m_BackgroundBrush = model->GetBackgroundBrush();
        const QString file = root.path() + "/preview.png";
        ASSERT_EQ(S_OK, CreatePreviewImage(COrvelFilePath(W(file)), theme));
        QImage preview(file);
        ASSERT_EQ(QSize(128, 128), preview.size());
        QSet<QRgb> colours;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                colours.insert(preview.pixel(x, y) | 0xFF000000u);
        // Compares two truth values, so the unmarked text must give more than one colour, not
        // merely be allowed to.
        EXPECT_EQ(c.plain, colours.size() == 1) << colours.size();
    }
}

TEST_F(ThemeItemTest, ADesignPageFollowsTheCurrentPageWithTheThemeTextInTheTextToolsFont)
{
    boost::shared_ptr<CTextToolManager> tools(new CTextToolManager());
    // Has to be set before AddThemePage is called with true, as the new theme text takes its font
    // from this manager's text tool. The local pointer is kept for the comparison at the end.
    pGlobalToolManager = tools;
    // Two groups; the current page is the first page of the second group,
    // third in the order the user sees.
    const boost::shared_ptr<IPageListController> list = document->GetPageListController();
    list->AddPageWithGroup(document->GetGroupListModel()->GetGroupFromIndex(0), 0xFFFFFFFFu, false);
    const tagGROUPID second = document->GetGroupListController()->AddGroup(L"Two", 0xFFFFFFFFu);
    const PAGE_ID current = list->AddPageWithGroup(second, 0xFFFFFFFFu, false);
    list->AddPageWithGroup(second, 0xFFFFFFFFu, false);
    document->GetDocUIState()->SetCurrentPage(current, false, false);
    const boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    // Fetched once and asked again after each insertion, so the indexes below depend on this model
    // following the document.
    const boost::shared_ptr<IGroupModel> shown = document->GetGroupListModel()->GetAllGroups();
    // The first group shows indexes 0 and 1, the second 2 and 3, so the current page stands at 2.
    ASSERT_EQ(4u, pages->GetNumberOfPages());
    ASSERT_EQ(2u, shown->GetDisplayIndex(current));

    const PAGE_ID design = CGalleryThemeHelper::AddThemePage(document.get(), true);
    ASSERT_FALSE(design.IsEmpty());
    EXPECT_EQ(5u, pages->GetNumberOfPages());
    // Directly after the current page at 2; the page that stood at 3 moves on to 4.
    EXPECT_EQ(3u, shown->GetDisplayIndex(design));
    EXPECT_EQ(QString(design), QString(document->GetDocUIState()->GetCurrentPage()));
    const boost::shared_ptr<INotePageModel> made = pages->GetPageModel(design);
    EXPECT_TRUE(made->IsThemeDesignPage());
    CAnnotationArray objects;
    made->GetAnnotationArray(objects);
    ASSERT_EQ(1u, objects.GetCount());
    EXPECT_EQ(ANNOTATION_TEXT, objects[0]->GetAnnotationType());
    RectF where;
    objects[0]->get_RawPosition(&where);
    EXPECT_EQ(150.0f, where.X);
    EXPECT_EQ(30.0f, where.Y);
    EXPECT_GT(where.Width, 0.0f);
    // Starts as false, so a true value has to come from the object. It is the same property that
    // Text sets for theme text.
    CBoolProp flag(90, false);
    ASSERT_EQ(S_OK, objects[0]->GetProperty(&flag));
    EXPECT_TRUE(flag.m_value);
    CFontInfoProp font(28);
    ASSERT_EQ(S_OK, objects[0]->GetProperty(&font));
    EXPECT_EQ(tools->textFont.m_strFace, font.m_value.m_strFace);

    // Without the text the design page starts empty.
    const PAGE_ID bare = CGalleryThemeHelper::AddThemePage(document.get(), false);
    CAnnotationArray none;
    pages->GetPageModel(bare)->GetAnnotationArray(none);
    EXPECT_EQ(0u, none.GetCount());
    // The first call made its design page, at index 3, the current one, so the next design page
    // follows it at 4.
    EXPECT_EQ(4u, shown->GetDisplayIndex(bare));
}

TEST_F(ThemeItemTest, EditingAStoredThemeReadsItOntoTheDesignPage)
{
    // In COLORREF order this is red, the colour expected on the design page after the item is
    // read.
    EXPECT_TRUE(model->SetBackgroundColor(0x0000FF));
    Place(Box());
    theme.m_strThemeName = L"Red Box";
    const COrvelFilePath item = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
    ASSERT_FALSE(item.IsEmptyPath());

    tagGROUPID group;
    CGalleryTheme edit;
    edit.m_pDoc = document.get();
    // A page separate from the one that was saved, so what is found on it must have been read from
    // the item.
    edit.m_ThemePageID = document->InsertNewPageAfterCurrent(group);
    const boost::shared_ptr<INotePageModel> design = edit.GetDesignPageModel();
    ASSERT_TRUE(design);
    EXPECT_TRUE(CGalleryThemeHelper::EditTheme(item, edit));
    EXPECT_EQ(CAtlString(L"Red Box"), edit.m_strThemeName);
    EXPECT_EQ(0x0000FFu, design->GetBackgroundColor());
    CAnnotationArray objects;
    design->GetAnnotationArray(objects);
    EXPECT_EQ(1u, objects.GetCount());

    // An item without a page changes only the name.
    EXPECT_TRUE(design->SetBackgroundBrush(SDBrushConfigure()));
    // Read after the reset and compared later, so the test assumes no particular colour for a
    // default brush.
    const COLORREF before = design->GetBackgroundColor();
    EXPECT_TRUE(CGalleryThemeHelper::EditTheme(COrvelFilePath(W(PagelessThemeItem("Empty"))), edit));
    EXPECT_EQ(CAtlString(L"Empty"), edit.m_strThemeName);
    EXPECT_EQ(before, design->GetBackgroundColor());
    // An item that does not exist gives false, whereas the item without a page above counts as a
    // success.
    EXPECT_FALSE(CGalleryThemeHelper::EditTheme(COrvelFilePath(W(root.path() + "/none.galleryitem")), edit));
}
