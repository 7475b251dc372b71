// Gallery item files: format strings of objects, classification, saving
// pages and objects as items, and taking things back out of items.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "DocumentTestSupport.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Parent.h"
#include "SDImage.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "WorkingFolderTestSupport.h"
#include "brushconfig.h"
#include "createorvelxmlwriter.h"
#include "ziphelper.h"

namespace {

using WorkingFolderTest::W;

// An object whose link, sound, image format, image path and stored
// metadata are set by the test, and whose element can be made to fail.
class CItemObject : public CPageObject
{
public:
    explicit CItemObject(ANNOTATION_TYPE type, RectF bounds = RectF(0, 0, 10, 10)) : CPageObject(type, bounds) {}

    // Answers by property number from the test's fields. A value left unset gives E_NOTIMPL, so a
    // fresh object offers no link, sound, image format, path or metadata until the test assigns
    // one.
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Shared by the string properties. A record of another type or an empty value is turned
        // down with E_NOTIMPL and the record is left as it was, so a test cannot make the object
        // report an empty string successfully.
        auto text = [&](const CAtlString& value) {
            CStringProp* record = dynamic_cast<CStringProp*>(property);
            if (!record || value.IsEmpty())
                return E_NOTIMPL;
            record->m_value = value;
            return S_OK;
        };
        switch (property->m_propertyID) {
        case 9: return text(link);
        case 12: return text(sound);
        case 37: return text(token);
        case 38: return text(imagePath);
        case 75: return text(metadataPath);
        case 59: {
            CLongProp* record = dynamic_cast<CLongProp*>(property);
            // Zero means that no image format was set, so a format of 0 can never be reported
            // through this property.
            if (!record || imageFormat == 0)
                return E_NOTIMPL;
            record->m_value = imageFormat;
            return S_OK;
        }
        default: return E_NOTIMPL;
        }
    }

    // Writes the position the object has at the moment of saving, which lets a test read from the
    // page whether the saver had moved it. With failSave set it returns before touching the
    // writer.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long) override
    {
        if (failSave)
            return E_FAIL;
        float l, t, r, b;
        // All four values have to be fetched, though only the left and top ones go into the
        // element.
        get_RawPosition(&l, &t, &r, &b);
        writer->startElement("item");
        writer->WriteLongAttribute("mode", mode);
        writer->WriteFloatAttribute("x", l);
        writer->WriteFloatAttribute("y", t);
        return writer->endElement("item");
    }

    // Stays an empty path until the test assigns movie.
    COrvelFilePath GetTempFilePath() override { return movie; }

    CAtlString link, sound, token, imagePath, metadataPath;
    COrvelFilePath movie;
    LONG imageFormat = 0;
    bool failSave = false;
};

// Attach takes over the reference the new object starts with. Plain assignment would add a second
// one and the object would never be freed.
CComPtr<CItemObject> MakeItemObject(ANNOTATION_TYPE type, RectF bounds = RectF(0, 0, 10, 10))
{
    CComPtr<CItemObject> object;
    object.Attach(new CItemObject(type, bounds));
    return object;
}

// An object with children of its own.
class CParentObject : public CItemObject, public IAnnotation4Parent
{
public:
    // The type is fixed to ANNOTATION_GRAPH2D; a test chooses only the bounds.
    explicit CParentObject(RectF bounds) : CItemObject(ANNOTATION_GRAPH2D, bounds) {}

    // Adds the parent interface to what CItemObject answers. The cast matters because the two
    // bases lie at different addresses within the object, so handing out a bare this would give
    // callers the wrong method table.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotation4Parent) {
            *ppvObject = static_cast<IAnnotation4Parent*>(this);
            // The caller receives a reference of its own and releases it later, as COM requires.
            AddRef();
            return S_OK;
        }
        return CItemObject::QueryInterface(riid, ppvObject);
    }
    // Both bases declare the reference methods. Forwarding them to CItemObject keeps one count for
    // the object, whichever interface a caller holds.
    ULONG AddRef() override { return CItemObject::AddRef(); }
    ULONG Release() override { return CItemObject::Release(); }

    unsigned GetCount() override { return static_cast<unsigned>(children.GetCount()); }
    // The index is not checked here, so callers must stay below GetCount.
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override { return children[index]; }
    // From here on the parent methods give fixed answers and do not look at children; only the
    // count and the access by index above do. Code under test that relied on, say,
    // RemoveAnnotation would get E_NOTIMPL.
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0; }
    HRESULT RemoveAnnotation(IAnnotation4Base*) override { return E_NOTIMPL; }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation(IAnnotation4Base*, int) override { return E_NOTIMPL; }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base*, int) override { return E_NOTIMPL; }
    HRESULT RemoveAll() override { return E_NOTIMPL; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }
    bool EnclosesAnnotation(IAnnotation4Base*) override { return false; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return true; }
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>&, bool) override { return E_NOTIMPL; }
    bool SupportsSnapTo() override { return false; }
    void highlightSnapLine(bool) override {}
    void setHighlightSnapPoint(const PointF&) override {}
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}

    // Filled directly by the test, since the insert methods above refuse.
    CAnnotationArray children;
};

// The helpers write loose files, zip them into items and read single entries back. googletest
// builds a new fixture object for each test, so each one starts with an empty folder of its own
// and can reuse file names freely.
class GalleryItemFileTest : public ::testing::Test
{
protected:
    GalleryItemFileTest() { EnsureDocumentTestEnvironment(); }

    QString Path(const QString& relative) const { return dir.path() + "/" + relative; }
    COrvelFilePath File(const QString& relative) const { return COrvelFilePath(W(Path(relative))); }
    COrvelDirectoryPath Folder(const QString& relative) const { return COrvelDirectoryPath(W(Path(relative))); }

    // Replaces a file that already exists. The QFile closes when the function returns, so the
    // bytes are on disk before a caller zips or copies them.
    void Write(const QString& relative, const QByteArray& bytes) const
    {
        // Opening a file for writing does not create its folders, so a path such as
        // work/flash/m1/sub/a.xml needs them made first.
        QDir().mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    // Zips the named entries into an item file.
    COrvelFilePath Item(const QString& name, const std::vector<std::pair<QString, QByteArray>>& entries)
    {
        // The build folder carries the item's name, so several items in one test do not mix their
        // entries. Using one name twice in a test would zip the earlier entries as well.
        const QString folder = "build-" + name;
        for (const auto& entry : entries)
            Write(folder + "/" + entry.first, entry.second);
        // An ASSERT macro cannot be used here, because it returns without a value and this
        // function returns a path.
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(Folder(folder), File(name)));
        return File(name);
    }

    // Gives an empty array both for an entry that cannot be read and for one without content. Use
    // HasEntry where that difference matters.
    QByteArray Entry(const COrvelFilePath& item, const wchar_t* name) const
    {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (!CZipHelper::UnzipToMemory(item, name, data, size))
            return QByteArray();
        // QByteArray copies the bytes, so the buffer, which belongs to the caller after a
        // successful read, can be freed straight away.
        QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
        free(data);
        return bytes;
    }

    bool HasEntry(const COrvelFilePath& item, const wchar_t* name) const
    {
        // Starting from null keeps the unconditional free below harmless when no buffer was handed
        // out.
        BYTE* data = nullptr;
        DWORD size = 0;
        const bool found = CZipHelper::UnzipToMemory(item, name, data, size);
        free(data);
        return found;
    }

    // Encodes a plain blue picture in memory. Tests tell such pictures apart by their size or
    // compare the encoded bytes.
    static QByteArray Png(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

// The expected strings show the order of the parameters: original type first, then animation,
// sound or content kind, and the link last. The whole string is compared, so a change of order
// fails just as a missing parameter does.
TEST_F(GalleryItemFileTest, FormatStringsOfObjects)
{
    const QString base = "application/x-orveltech-galleryitem";
    auto jpeg = MakeItemObject(ANNOTATION_RASTERIMAGE);
    jpeg->imageFormat = 1;
    auto gif = MakeItemObject(ANNOTATION_RASTERIMAGE);
    // Format 4 yields both image/gif and the animation parameter, while the http address makes the
    // link a web link.
    gif->imageFormat = 4;
    gif->link = L"http://example.org";
    auto shape = MakeItemObject(ANNOTATION_SHAPE);
    shape->link = L"nextPage();";
    auto voiced = MakeItemObject(ANNOTATION_RASTERIMAGE);
    // The image format is set on purpose although it must not show: with a sound present the
    // expected original type is audio/mp3, not an image type.
    voiced->imageFormat = 2;
    voiced->sound = L"sounds/a.mp3";
    voiced->link = L"file://attachments/a.pdf";
    auto text = MakeItemObject(ANNOTATION_TEXT);
    auto table = MakeItemObject(ANNOTATION_TABLE);
    auto model = MakeItemObject(ANNOTATION_3D);
    auto equation = MakeItemObject(ANNOTATION_EQUATION);
    auto ink = MakeItemObject(ANNOTATION_PEN);
    auto flash = MakeItemObject(ANNOTATION_FLASH);
    auto video = MakeItemObject(ANNOTATION_VIDEO);
    auto paged = MakeItemObject(ANNOTATION_SHAPE);
    paged->link = L"page://page3.svg";

    // The table holds plain pointers, so the smart pointers above have to stay alive until the
    // loops and checks below are done.
    const std::vector<std::pair<IAnnotation4Base*, QString>> cases = {
        {AsBase(jpeg), ";x-original-type=image/jpeg"},
        {AsBase(gif), ";x-original-type=image/gif;x-orveltech-folioset-animation=yes;x-orveltech-folioset-link=web"},
        {AsBase(shape), ";x-original-type=image/xml+svg;x-orveltech-folioset-link=page"},
        {AsBase(paged), ";x-original-type=image/xml+svg;x-orveltech-folioset-link=page"},
        {AsBase(voiced),
         ";x-original-type=audio/mp3;x-orveltech-folioset-sound=yes;x-orveltech-folioset-link=shortcut"},
        {AsBase(text), ";x-original-type=image/xml+svg;x-orveltech-folioset-text=yes"},
        {AsBase(table), ";x-original-type=image/xml+svg;x-orveltech-folioset-table=yes"},
        {AsBase(model), ";x-original-type=model/xml+collada;x-original-type=3DObject"},
        {AsBase(equation), ";x-original-type=image/xml+svg;x-original-type=math"},
        {AsBase(ink), ";x-original-type=image/xml+svg;x-orveltech-folioset-ink=yes"},
        {AsBase(flash), ";x-original-type=application/x-shockwave-flash"},
        {AsBase(video), ";x-original-type=flv-application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString(CGalleryItemFileHelper::GetAnnotationFormat(c.first)), base + c.second);
    // These checks take the finished format string, not the object, so they also hold for a string
    // read back from elsewhere.
    EXPECT_TRUE(CGalleryItemFileHelper::HasSoundInAnnotation(CGalleryItemFileHelper::GetAnnotationFormat(AsBase(voiced))));
    EXPECT_TRUE(CGalleryItemFileHelper::HasLinkInAnnotation(CGalleryItemFileHelper::GetAnnotationFormat(AsBase(gif))));
    EXPECT_FALSE(CGalleryItemFileHelper::HasLinkInAnnotation(CGalleryItemFileHelper::GetAnnotationFormat(AsBase(jpeg))));
}

// The cases fix which parameter wins. The gallery item prefix is required, text beats ink when
// both are present, and the sound parameter counts only together with an audio type, so sound=yes
// by itself stays unknown.
TEST_F(GalleryItemFileTest, ClassificationOfFormatStrings)
{
    const std::vector<std::pair<const wchar_t*, GalleryItemType>> cases = {
        {L"application/x-orveltech-galleryitem;x-original-type=image/xml+svg;x-orveltech-folioset-page=template",
         GALLERY_ITEM_PAGE_TEMPLATE},
        {L"x-original-type=image/xml+svg;x-orveltech-folioset-page=template", GALLERY_ITEM_UNKNOWN},
        {L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=background", GALLERY_ITEM_PAGE_BACKGROUND},
        {L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme", GALLERY_ITEM_THEME},
        {L"application/x-orveltech-galleryitem;x-orveltech-folioset-ink=yes;x-orveltech-folioset-text=yes",
         GALLERY_ITEM_TEXT},
        {L"application/x-orveltech-galleryitem;x-original-type=image/xml+svg;x-orveltech-folioset-table=yes",
         GALLERY_ITEM_IMAGE},
        {L"application/x-orveltech-galleryitem;x-original-type=image/jpeg", GALLERY_ITEM_IMAGE},
        {L"application/x-orveltech-galleryitem;x-original-type=audio/mp3;x-orveltech-folioset-sound=yes",
         GALLERY_ITEM_SOUND},
        {L"application/x-orveltech-galleryitem;x-orveltech-folioset-sound=yes", GALLERY_ITEM_UNKNOWN},
        {L"application/x-orveltech-galleryitem;x-original-type=application/x-shockwave-flash", GALLERY_ITEM_FLASH},
        {L"application/x-orveltech-galleryitem;x-original-type=flv-application/octet-stream", GALLERY_ITEM_VIDEO},
        {L"application/x-orveltech-galleryitem;x-original-type=model/xml+collada;x-original-type=3DObject",
         GALLERY_ITEM_3D},
        {L"application/x-orveltech-galleryitem;x-original-type=math", GALLERY_ITEM_MATH},
        // A parameter cut off by the end of the text is not taken.
        {L"application/x-orveltech-galleryitem;x-orveltech-folioset-te", GALLERY_ITEM_UNKNOWN},
        {L"application/x-orveltech-gallery", GALLERY_ITEM_UNKNOWN},
        {L"", GALLERY_ITEM_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(c.first), c.second) << QString::fromWCharArray(c.first).toStdString();
    // The cast selects the overload for strings, since the function also accepts a file path.
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(static_cast<const wchar_t*>(nullptr)), GALLERY_ITEM_UNKNOWN);

    // The table only from the file, where the metadata's bytes are searched.
    const COrvelFilePath table = Item("table.galleryitem",
                                      {{"metadata.xml", "<lom:format>application/x-orveltech-galleryitem;x-original-type="
                                                        "image/xml+svg;x-orveltech-folioset-table=yes</lom:format>"}});
    // The same parameters passed as a string in the list above give GALLERY_ITEM_IMAGE.
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(table), GALLERY_ITEM_TABLE);
    // An item without metadata.xml has nothing to be classified by; its page alone does not make
    // it a page item.
    const COrvelFilePath bare = Item("bare.galleryitem", {{"page0.svg", "<svg/>"}});
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(bare), GALLERY_ITEM_UNKNOWN);
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(File("absent.galleryitem")), GALLERY_ITEM_UNKNOWN);
}

// The end is exclusive and the position is both input and output. After a match it stands just
// past the matched text, and after a failed search it stands at the end.
TEST(GalleryItemSearch, ByteSearchStaysWithinItsEnd)
{
    const char text[] = "abcabcd";
    // Starting at 1 skips the first abc. The next one covers 3 to 5, which leaves the position at
    // 6.
    size_t position = 1;
    EXPECT_TRUE(_IsPageStringSearchHelper(text, position, 7, "abc"));
    EXPECT_EQ(position, 6u);
    position = 0;
    // The text bcd covers 4 to 6, but with an end of 6 the last readable character is the one at
    // 5, so there is no match.
    EXPECT_FALSE(_IsPageStringSearchHelper(text, position, 6, "bcd"));
    EXPECT_EQ(position, 6u);
    position = 2;
    // An empty pattern matches at once and leaves the position where it was.
    EXPECT_TRUE(_IsPageStringSearchHelper(text, position, 7, ""));
    EXPECT_EQ(position, 2u);
}

// FindToken gives the offset of the value's first character, past the opening quote, and 0 when
// there is none. Zero can serve as the failure value because a value never starts at the beginning
// of the text.
TEST(GalleryItemSearch, TokenValuesNeedALeadingBlank)
{
    // Room for 1000 characters and a terminator; the zero fill keeps the rest of the buffer
    // defined.
    char head[1001] = {};
    strcpy(head, "<?xml?>\n<svg stroke-width=\"3\" width = \"800\" height=\"600\">");
    // Index 13 is the s of stroke-width. The width inside that name follows a hyphen, not a blank,
    // so it is passed over and the real attribute is taken, even with blanks around its equals
    // sign.
    const size_t width = FindToken(head, 13, "width");
    ASSERT_NE(width, 0u);
    EXPECT_EQ(strtol(head + width, nullptr, 10), 800);
    char broken[1001] = {};
    strcpy(broken, "<svg width:\"800\" width=\"5\">");
    // The first width follows a blank but has a colon after it. That ends the search, so the
    // well-formed width of 5 further on is not used.
    EXPECT_EQ(FindToken(broken, 5, "width"), 0u);
    char late[1001] = {};
    memset(late, ' ', 1000);
    // The name and equals sign fill 993 to 998, leaving a single blank before the terminator at
    // 1000. A value that would begin at the very end of the buffer has to count as not found.
    memcpy(late + 993, "width=", 6);
    EXPECT_EQ(FindToken(late, 0, "width"), 0u);
}

// The display size comes from the attributes of the page's svg element, not from the preview
// picture, which is only 100 by 75 here.
TEST_F(GalleryItemFileTest, DisplaySizeAndScaledPreview)
{
    const COrvelFilePath item =
        Item("page.galleryitem", {{"page0.svg", "<?xml version=\"1.0\"?><svg stroke-width=\"2\" width=\"800\" "
                                                "height=\"600\"><rect/></svg>"},
                                  {"preview.png", Png(100, 75)}});
    // Values no page would give, so that an output left unwritten shows up in the checks.
    long width = -1, height = -1;
    ASSERT_TRUE(GetDisplaySizeOfPreviewImage(item, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // Without an XML declaration the svg element sits at offset 0. The call still succeeds, and
    // both outputs become 0 instead of keeping the 800 and 600 from the call before.
    const COrvelFilePath atStart = Item("start.galleryitem", {{"page0.svg", "<svg width=\"800\" height=\"600\"/>"}});
    ASSERT_TRUE(GetDisplaySizeOfPreviewImage(atStart, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(GetDisplaySizeOfPreviewImage(File("absent.galleryitem"), width, height));

    boost::shared_ptr<SDImage> scaled = CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(item, true, 1.0f);
    ASSERT_TRUE(scaled);
    // The scaled preview is 26 larger than the page in each direction: 800 + 26 = 826 and 600 + 26
    // = 626.
    EXPECT_EQ(scaled->GetWidth(), 826u);
    EXPECT_EQ(scaled->GetHeight(), 626u);
    boost::shared_ptr<SDImage> half = CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(item, true, 0.5f);
    ASSERT_TRUE(half);
    // The factor applies to the enlarged size: 826 / 2 = 413 and 626 / 2 = 313.
    EXPECT_EQ(half->GetWidth(), 413u);
    EXPECT_EQ(half->GetHeight(), 313u);
    // Without scaling the stored picture comes back in its own size, whatever the page measures.
    boost::shared_ptr<SDImage> plain = CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(item, false, 1.0f);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetWidth(), 100u);
    // This item holds only a page, so there is neither an image to scale nor a file to copy.
    EXPECT_FALSE(CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(atStart, true, 1.0f));
    EXPECT_TRUE(CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(atStart).IsEmptyPath());
}

// The preview copy is made exclusively in the user's private temporary
// folder, readable by the user alone, and nothing is left when the item has
// no preview.
TEST_F(GalleryItemFileTest, PreviewCopyIsAPrivateFileOfItsOwn)
{
    // A temporary folder of this test's own: tests running beside it make
    // preview copies too, and the check below wants the folder to itself.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Saved before the change. An empty result stands for a variable that was not set, and Restore
    // then removes it again.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // Restoring in a destructor also covers the early returns of the ASSERT macros. As restore is
    // declared after temp, it is destroyed first, and TMPDIR no longer names the folder when that
    // is deleted.
    struct Restore {
        QByteArray value;
        ~Restore() { value.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", value); }
    } restore{oldTemp};
    const QByteArray picture = Png(20, 10);
    const COrvelFilePath item = Item("preview.galleryitem", {{"page0.svg", "<svg/>"}, {"preview.png", picture}});
    const COrvelFilePath first = CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(item);
    // A second copy of the same item must not reuse or overwrite the first, so the two names have
    // to differ.
    const COrvelFilePath second = CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(item);
    ASSERT_FALSE(first.IsEmptyPath());
    ASSERT_FALSE(second.IsEmptyPath());
    EXPECT_NE(QString(first.GetFilePathString()), QString(second.GetFilePathString()));
    // Asked for only after TMPDIR has been changed, so that it reflects this test's folder.
    const QString private_ = QString(COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathString());
    for (const COrvelFilePath& copy : {first, second}) {
        const QFileInfo info(QString(copy.GetFilePathString()));
        EXPECT_EQ(QDir(private_).absolutePath(), info.absoluteDir().absolutePath());
        EXPECT_TRUE(info.fileName().startsWith("fskdroppreviewimage")) << qPrintable(info.fileName());
        EXPECT_TRUE(info.fileName().endsWith(".png"));
        // Qt reports the owner's rights and the current user's rights as separate flags. Comparing
        // the whole set, instead of testing single flags, also rules out any right for group or
        // others.
        EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser, info.permissions());
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(picture, file.readAll());
        file.close();
        // The copy belongs to whoever asked for it, so the test deletes it.
        QFile::remove(info.filePath());
    }
    // Listed before the two calls that must fail and compared after them, so a file left behind by
    // either would show.
    const QStringList before = QDir(private_).entryList(QStringList() << "fskdroppreviewimage*", QDir::Files);
    const COrvelFilePath none = Item("bare.galleryitem", {{"page0.svg", "<svg/>"}});
    EXPECT_TRUE(CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(none).IsEmptyPath());
    EXPECT_TRUE(CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(File("absent.galleryitem")).IsEmptyPath());
    EXPECT_EQ(before, QDir(private_).entryList(QStringList() << "fskdroppreviewimage*", QDir::Files));
}

// Saves one page in both forms, the full item with manifest, metadata and preview, and the compact
// one. Both the picture of an object and the texture of the background must travel with the page.
TEST_F(GalleryItemFileTest, PageItemNamesTheCopiesItHolds)
{
    Write("work/images/pic.png", Png(4, 4));
    Write("work/images/back.png", Png(4, 4));
    auto picture = MakeItemObject(ANNOTATION_RASTERIMAGE);
    picture->imagePath = W(Path("work/images/pic.png"));
    CAnnotationArray objects;
    objects.Add(AsBase(picture));
    SDBrushConfigure background;
    // With this brush type the texture path set on the next line counts, which is why back.png is
    // expected in the item.
    background.m_eBrushType = static_cast<eSDBrushType>(1);
    background.m_TextureBrush.m_strPath = W(Path("work/images/back.png"));
    boost::shared_ptr<SDImage> preview(new SDImage(QPixmap::fromImage(QImage::fromData(Png(8, 6)))));

    const COrvelFilePath item = File("out/page.galleryitem");
    // The saver needs an existing target folder; SaversReportFailedSteps shows that saving into a
    // missing one fails.
    QDir().mkpath(Path("out"));
    ASSERT_EQ(CGalleryItemFileHelper::SavePageToGalleryItemFile(item, CAtlStringA("<svg width=\"800\"/>"), objects,
                                                                 preview, background, Folder("assembly")),
              S_OK);
    EXPECT_EQ(Entry(item, L"page0.svg"), QByteArray("<svg width=\"800\"/>"));
    EXPECT_TRUE(HasEntry(item, L"preview.png"));
    EXPECT_TRUE(HasEntry(item, L"images/pic.png"));
    EXPECT_TRUE(HasEntry(item, L"images/back.png"));
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(item), GALLERY_ITEM_PAGE_TEMPLATE);
    const QByteArray manifest = Entry(item, L"imsmanifest.xml");
    // The complete resource element is matched, so the order of the files, back.png before
    // pic.png, is part of the check.
    EXPECT_TRUE(manifest.contains("<resource identifier=\"images\"><file href=\"images/back.png\"/>"
                                  "<file href=\"images/pic.png\"/></resource>"))
        << manifest.constData();
    EXPECT_TRUE(manifest.contains("href=\"page0.svg\""));

    // The compact form: the page and its files only.
    const COrvelFilePath compact = File("out/compact.galleryitem");
    // A file already at the target has to be replaced, not kept or added to. The entries read
    // below could not be found in the old contents.
    Write("out/compact.galleryitem", "old contents");
    // A background without a texture, so the object's picture is the only image to bring along.
    SDBrushConfigure plain;
    ASSERT_EQ(CGalleryItemFileHelper::SavePageToCompactGalleryItemFile(compact, CAtlStringA("<svg/>"), objects,
                                                                        preview, plain, Folder("compact")),
              S_OK);
    EXPECT_TRUE(HasEntry(compact, L"page0.svg"));
    EXPECT_TRUE(HasEntry(compact, L"images/pic.png"));
    // HasEntry is also false when the zip cannot be read at all, so these absences mean something
    // only because the two entries above were found.
    EXPECT_FALSE(HasEntry(compact, L"imsmanifest.xml"));
    EXPECT_FALSE(HasEntry(compact, L"preview.png"));
    EXPECT_FALSE(HasEntry(compact, L"metadata.xml"));
}

// A movie brings along the whole folder it lies in. The file sub/a.xml is named by no object, yet
// it must be copied and listed with the movie.
TEST_F(GalleryItemFileTest, MovieFoldersAreNamedAsCopiedIntoTheItem)
{
    Write("work/flash/m1/movie.swf", "FWS");
    Write("work/flash/m1/sub/a.xml", "<a/>");
    Write("work/v1/clip.flv", "FLV");
    auto flash = MakeItemObject(ANNOTATION_FLASH);
    flash->offersMovie = true;
    flash->movie = File("work/flash/m1/movie.swf");
    auto video = MakeItemObject(ANNOTATION_VIDEO);
    video->offersMovie = true;
    video->movie = File("work/v1/clip.flv");
    CAnnotationArray objects;
    objects.Add(AsBase(flash));
    objects.Add(AsBase(video));
    boost::shared_ptr<SDImage> preview(new SDImage(QPixmap::fromImage(QImage::fromData(Png(8, 6)))));

    const COrvelFilePath item = File("movies.galleryitem");
    ASSERT_EQ(CGalleryItemFileHelper::SavePageToGalleryItemFile(item, CAtlStringA("<svg/>"), objects, preview,
                                                                 SDBrushConfigure(), Folder("assembly")),
              S_OK);
    EXPECT_TRUE(HasEntry(item, L"flash/m1/movie.swf"));
    // The video's folder goes directly to the top of the item as v1, whereas the flash movie keeps
    // flash/ in front of its folder m1.
    EXPECT_TRUE(HasEntry(item, L"v1/clip.flv"));
    const QByteArray manifest = Entry(item, L"imsmanifest.xml");
    EXPECT_TRUE(manifest.contains("<resource identifier=\"flash\"><file href=\"flash/m1/movie.swf\"/>"
                                  "<file href=\"flash/m1/sub/a.xml\"/></resource>"))
        << manifest.constData();
    // The resource is called videos although the path in it starts with v1, so the identifier
    // cannot be derived from the folder name.
    EXPECT_TRUE(manifest.contains("<resource identifier=\"videos\"><file href=\"v1/clip.flv\"/></resource>"))
        << manifest.constData();
}

// Each call gets an assembly folder of its own, a1 to a3, so that what one failed save leaves
// there cannot influence the next.
TEST_F(GalleryItemFileTest, SaversReportFailedSteps)
{
    Write("work/images/pic.png", Png(4, 4));
    // No image path is set yet. The first three saves therefore have no dependent file to miss and
    // can fail only because of the target.
    auto picture = MakeItemObject(ANNOTATION_RASTERIMAGE);
    CAnnotationArray objects;
    objects.Add(AsBase(picture));
    SDBrushConfigure background;
    boost::shared_ptr<SDImage> preview(new SDImage(QPixmap::fromImage(QImage::fromData(Png(8, 6)))));

    // The zip cannot be written.
    EXPECT_TRUE(FAILED(CGalleryItemFileHelper::SavePageToGalleryItemFile(
        File("no/such/page.galleryitem"), CAtlStringA("<svg/>"), objects, preview, background, Folder("a1"))));
    EXPECT_TRUE(FAILED(CGalleryItemFileHelper::SavePageToCompactGalleryItemFile(
        File("no/such/page.galleryitem"), CAtlStringA("<svg/>"), objects, preview, background, Folder("a2"))));
    EXPECT_TRUE(FAILED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(AsBase(picture),
                                                                              File("no/such/o.galleryitem"))));
    // A dependent file that cannot be copied.
    picture->imagePath = W(Path("work/images/missing.png"));
    // This target could be written, so the failure comes from the missing picture. The check that
    // follows makes sure no partial item appears at the target.
    EXPECT_TRUE(FAILED(CGalleryItemFileHelper::SavePageToGalleryItemFile(
        File("page.galleryitem"), CAtlStringA("<svg/>"), objects, preview, background, Folder("a3"))));
    EXPECT_FALSE(QFile::exists(Path("page.galleryitem")));
}

// An object is saved with its own top left corner as the origin. Its children must move by the
// same distance, and all of them have to be back in place afterwards.
TEST_F(GalleryItemFileTest, ObjectWithChildrenIsWrittenAtTheOriginAndPutBack)
{
    CComPtr<CParentObject> parent;
    parent.Attach(new CParentObject(RectF(100, 50, 200, 100)));
    auto child = MakeItemObject(ANNOTATION_TEXT, RectF(120, 60, 30, 20));
    parent->children.Add(AsBase(child));

    const COrvelFilePath item = File("graph.galleryitem");
    ASSERT_EQ(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(AsBase(parent), item), S_OK);
    const QByteArray page = Entry(item, L"page0.svg");
    // The parent at 100, 50 is written at 0, 0, and the child at 120, 60 becomes 120 - 100 = 20
    // and 60 - 50 = 10. The page takes the parent's size of 200 by 100.
    EXPECT_TRUE(page.contains("<svg width=\"200.00\" height=\"100.00\"><item mode=\"5\" x=\"0.00\" y=\"0.00\"/>"
                              "<item mode=\"5\" x=\"20.00\" y=\"10.00\"/></svg>"))
        << page.constData();
    EXPECT_TRUE(HasEntry(item, L"preview.png"));
    EXPECT_TRUE(HasEntry(item, L"imsmanifest.xml"));
    EXPECT_TRUE(Entry(item, L"metadata.xml").contains("application/x-orveltech-galleryitem;x-original-type=image/xml+svg"));
    // The saver moves the live objects, not copies, so their bounds must match the starting values
    // again.
    EXPECT_EQ(parent->Bounds().X, 100.0f);
    EXPECT_EQ(child->Bounds().X, 120.0f);

    // A child that cannot be written: nothing stays moved and the save fails.
    child->failSave = true;
    const COrvelFilePath broken = File("broken.galleryitem");
    EXPECT_TRUE(FAILED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(AsBase(parent), broken)));
    EXPECT_FALSE(QFile::exists(Path("broken.galleryitem")));
    EXPECT_EQ(parent->Bounds().X, 100.0f);
    EXPECT_EQ(parent->Bounds().Y, 50.0f);
    EXPECT_EQ(child->Bounds().X, 120.0f);
    EXPECT_EQ(child->Bounds().Y, 60.0f);
}

// Stored metadata is reused when an object is saved, but its format has to describe the object as
// it is now. Here the file says image/png while the object's format 1 stands for image/jpeg.
TEST_F(GalleryItemFileTest, StoredMetadataGetsTheCurrentFormat)
{
    Write("stored.xml", "<lom:lom><lom:technical><lom:format>application/x-orveltech-galleryitem;x-original-type="
                        "image/png</lom:format></lom:technical><lom:title>Keep me</lom:title></lom:lom>");
    auto picture = MakeItemObject(ANNOTATION_RASTERIMAGE);
    picture->imageFormat = 1;
    picture->metadataPath = W(Path("stored.xml"));
    const COrvelFilePath item = File("pic.galleryitem");
    ASSERT_EQ(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(AsBase(picture), item), S_OK);
    // Compared byte for byte, so everything outside the format element, such as the title, must
    // survive unchanged.
    EXPECT_EQ(Entry(item, L"metadata.xml"),
              QByteArray("<lom:lom><lom:technical><lom:format>application/x-orveltech-galleryitem;x-original-type="
                         "image/jpeg</lom:format></lom:technical><lom:title>Keep me</lom:title></lom:lom>"));
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(item), GALLERY_ITEM_IMAGE);
}

// Uses a real text object from the factory instead of CItemObject, whose item element carries no
// text that could be read back.
TEST_F(GalleryItemFileTest, TextItemsGiveTheirTextBack)
{
    CComPtr<IAnnotation4Base> text = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    ASSERT_TRUE(text);
    CFontInfo font(L"Arial", 0, 20, false, false, false, 0);
    ASSERT_TRUE(SUCCEEDED(CTextHelper::SetText(text, CAtlString(L"Hello gallery"), &font, 800, 600, true)));
    const COrvelFilePath item = File("text.galleryitem");
    ASSERT_EQ(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(text, item), S_OK);
    EXPECT_EQ(CGalleryItemFileHelper::GetGalleryItemType(item), GALLERY_ITEM_TEXT);

    CAtlString plain, html;
    ASSERT_EQ(CGalleryItemFileHelper::ExtractTextFromFile(item, plain), S_OK);
    EXPECT_EQ(plain, CAtlString(L"Hello gallery"));
    ASSERT_EQ(CGalleryItemFileHelper::ExtractFontFromFile(item, html), S_OK);
    EXPECT_TRUE(QString(html).contains("Hello gallery")) << QString(html).toStdString();
    CAnnotationArray ink;
    // The item's type is checked before anything is taken out, so asking a text item for ink is an
    // invalid argument, not an empty result.
    EXPECT_EQ(CGalleryItemFileHelper::ExtractInkFromFile(item, ink), E_INVALIDARG);

    // The metadata claims a text item, so the type check passes and the extraction fails only when
    // the page is needed.
    const COrvelFilePath noPage = Item("nopage.galleryitem",
                                       {{"metadata.xml", "application/x-orveltech-galleryitem;x-orveltech-folioset-text=yes"}});
    EXPECT_EQ(CGalleryItemFileHelper::ExtractTextFromFile(noPage, plain), E_FAIL);
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    EXPECT_EQ(CGalleryItemFileHelper::GetDocumentForInternalXMLFile(noPage, L"PAGE0.svg", document), E_FAIL);
    // E_INVALIDARG marks a name the function does not accept, as opposed to E_FAIL for an accepted
    // name whose entry cannot be loaded.
    EXPECT_EQ(CGalleryItemFileHelper::GetDocumentForInternalXMLFile(noPage, L"METADATA.XML", document), E_INVALIDARG);
}

// A working folder whose objects made from files are scripted.
class CScriptedWorkingFolder : public CTempFileManager
{
public:
    using CTempFileManager::CTempFileManager;

    // Ignores what the file contains and appends the objects the test prepared in made. Exactly
    // one file is accepted per call.
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects) override
    {
        ++calls;
        if (files.GetCount() != 1)
            return E_INVALIDARG;
        for (size_t i = 0; i < made.GetCount(); ++i)
            objects.Add(made[i]);
        return result;
    }

    // Every token names its file below the working folder.
    COrvelFilePath GetPathNameForToken(const CAtlString& token) override
    {
        // Skips any lookup of registered tokens, so a test can use a relative path such as
        // flash/m.swf as a token without adding the file first.
        return CreateAbsoluteFilePathFromToken(token);
    }

    CAnnotationArray made;
    HRESULT result = S_OK;
    int calls = 0;
};

// Offers two working folders: the manager of the base fixture and a scripted one that decides
// which objects an item yields. This lets the checks on those objects be tested without real media
// items.
class GalleryItemMediaTest : public WorkingFolderTest::WorkingFolderFixture
{
protected:
    GalleryItemMediaTest()
    {
        // Built on the same folder that InWork refers to, so files a test writes there are found
        // through the tokens of the scripted objects.
        scripted.reset(new CScriptedWorkingFolder(&document, boost::shared_ptr<CAttachmentsController>(),
                                                  COrvelDirectoryPath(W(WorkPath())), COrvelFilePath(),
                                                  COrvelFilePath(), COrvelDirectoryPath()));
    }

    // The item holds nothing but metadata.xml. That is enough to give it a type, and any media has
    // to come from the scripted objects.
    COrvelFilePath ItemWithFormat(const QString& name, const QByteArray& format)
    {
        const QString folder = root.path() + "/build-" + name;
        QDir().mkpath(folder);
        QFile file(folder + "/metadata.xml");
        file.open(QIODevice::WriteOnly);
        file.write("<lom:format>" + format + "</lom:format>");
        // Closed before zipping, because bytes still in the file's buffer would be missing from
        // the item.
        file.close();
        const COrvelFilePath item(W(root.path() + "/" + name));
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(folder)), item));
        return item;
    }

    // As a member of the derived class it is destroyed before the base fixture, so the document it
    // points to outlives it.
    std::unique_ptr<CScriptedWorkingFolder> scripted;
};

// Three conditions must hold together: the item has the requested type, it yields exactly one
// object of that kind, and the object's token leads to an existing file. Each failing case below
// breaks one of them.
TEST_F(GalleryItemMediaTest, MediaFilesComeFromTheOneObjectOfTheirKind)
{
    const COrvelFilePath flashItem =
        ItemWithFormat("movie.galleryitem", "application/x-orveltech-galleryitem;x-original-type=application/x-shockwave-flash");
    QDir().mkpath(InWork("flash"));
    QFile movie(InWork("flash/m.swf"));
    movie.open(QIODevice::WriteOnly);
    movie.write("FWS");
    movie.close();

    auto flash = MakeItemObject(ANNOTATION_FLASH);
    flash->token = L"flash/m.swf";
    scripted->made.Add(AsBase(flash));
    COrvelFilePath path;
    ASSERT_EQ(CGalleryItemFileHelper::ExtractSWFFromFile(flashItem, path, scripted.get()), S_OK);
    EXPECT_EQ(path.GetFilePathString(), W(InWork("flash/m.swf")));

    // Wrong item type, wrong object type, two objects, a missing file.
    EXPECT_EQ(CGalleryItemFileHelper::ExtractFLVFromFile(flashItem, path, scripted.get()), E_INVALIDARG);
    const COrvelFilePath imageItem =
        ItemWithFormat("image.galleryitem", "application/x-orveltech-galleryitem;x-original-type=image/png");
    // Here the item's type is right, but the scripted folder still yields the flash object, so the
    // object's kind is what fails.
    EXPECT_EQ(CGalleryItemFileHelper::ExtractImageFromFile(imageItem, path, scripted.get()), E_INVALIDARG);
    scripted->made.Add(AsBase(MakeItemObject(ANNOTATION_FLASH)));
    EXPECT_EQ(CGalleryItemFileHelper::ExtractSWFFromFile(flashItem, path, scripted.get()), E_INVALIDARG);
    // Back to a single object, which leaves the missing file as the only reason for the next
    // failure.
    scripted->made.RemoveAt(1);
    flash->token = L"flash/gone.swf";
    // Starts with a recognisable value to show that a failed call does not change the caller's
    // path.
    COrvelFilePath untouched(L"/kept");
    EXPECT_EQ(CGalleryItemFileHelper::ExtractSWFFromFile(flashItem, untouched, scripted.get()), E_INVALIDARG);
    EXPECT_EQ(untouched.GetFilePathString(), CAtlString(L"/kept"));
}

// Uses the real manager, since the sound must actually be copied into the working folder and be
// found again through the token returned.
TEST_F(GalleryItemMediaTest, SoundOfAnItemEntersTheWorkingFolder)
{
    const QString folder = root.path() + "/build-sound";
    QDir().mkpath(folder + "/sounds");
    QFile sound(folder + "/sounds/bell.mp3");
    sound.open(QIODevice::WriteOnly);
    sound.write("ID3 bell");
    sound.close();
    const COrvelFilePath item(W(root.path() + "/bell.galleryitem"));
    // The item has no metadata.xml, so the sound has to be found by its entry in the zip and not
    // by the item's type.
    ASSERT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(W(folder)), item));

    CAtlString token;
    ASSERT_EQ(CGalleryItemFileHelper::ExtractSoundFromFile(item, token, manager.get()), S_OK);
    ASSERT_FALSE(token.IsEmpty());
    QFile copied(QString(manager->GetPathNameForToken(token).GetFilePathString()));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("ID3 bell"));

    const COrvelFilePath silent = ItemWithFormat("silent.galleryitem", "application/x-orveltech-galleryitem");
    CAtlString kept(L"kept");
    // An item without sound is not an error. Callers have to look at the token, which stays as it
    // was, because the result is S_OK in both cases.
    EXPECT_EQ(CGalleryItemFileHelper::ExtractSoundFromFile(silent, kept, manager.get()), S_OK);
    EXPECT_EQ(kept, CAtlString(L"kept"));
}

} // namespace
