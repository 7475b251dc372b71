/*
 * Checks which files and folders the manager reports as used by the pages, and which decoded
 * pictures it keeps or lets go. Scripted objects answer property queries from maps keyed by number
 * and are placed on one page, which the ordered page list hands to the manager. Files runs one
 * pass and returns the paths in the order reported, leaving flash and 3D folders in members for
 * the test to inspect. The last two tests watch the count of loaded images instead, which rises
 * when a picture is copied in or asked for and falls when pictures are flushed.
 */
#include <map>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AnnotationFactory.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "SDImage.h"
#include "WorkingFolderTestSupport.h"

using namespace WorkingFolderTest;

namespace {

// An object that reports file references through scripted properties.
class CFileUser : public CPageObject
{
public:
    explicit CFileUser(ANNOTATION_TYPE type) : CPageObject(type) {}

    // Tries the list type first, then the string type. An id that was not scripted fails instead
    // of returning an empty value, so the object looks like one that lacks the property, and a
    // test has to script only the ids it is about.
    HRESULT GetProperty(CAnnProp* property) override
    {
        const int id = static_cast<int>(property->GetPropertyID());
        if (CStringArrayProp* list = dynamic_cast<CStringArrayProp*>(property)) {
            auto found = lists.find(id);
            if (found == lists.end() || !list->m_value)
                return E_FAIL;
            // Entries are added to the array that came with the property, which is why a missing
            // array counts as a failure above.
            for (const CAtlString& entry : found->second)
                list->m_value->Add(entry);
            return S_OK;
        }
        if (CStringProp* text = dynamic_cast<CStringProp*>(property)) {
            auto found = strings.find(id);
            if (found == strings.end())
                return E_FAIL;
            text->m_value = found->second;
            return S_OK;
        }
        return E_FAIL;
    }

    // Both maps are keyed by the numeric property id and must be filled before the pass that is to
    // see them.
    std::map<int, CAtlString> strings;
    std::map<int, std::vector<CAtlString>> lists;
};

// Attach takes over the new object's pointer without adding a reference, so the returned pointer
// is what keeps the object alive until a page or group holds it.
CComPtr<CFileUser> MakeUser(ANNOTATION_TYPE type = ANNOTATION_SHAPE)
{
    CComPtr<CFileUser> object;
    object.Attach(new CFileUser(type));
    return object;
}

// The page list fake with its pages in order.
class COrderedPageList : public CFakePageListModel
{
public:
    // Clears the caller's array first, then follows `order`, so the sequence of pages is fixed by
    // the test.
    void GetPageIDs(CAtlArray<PAGE_ID>& ids) override
    {
        ids.RemoveAll();
        for (const std::wstring& page : order)
            ids.Add(PAGE_ID(page.c_str()));
    }

    std::vector<std::wstring> order;
};

class UsedFilesTest : public WorkingFolderFixture
{
protected:
    UsedFilesTest()
    {
        // The page has to be entered twice: in `pages` under its id, and in `order`, without which
        // GetPageIDs would not mention it.
        pages->pages[L"page0.svg"] = page;
        pages->order.push_back(L"page0.svg");
    }

    // The master list hands out the id that the foreground then needs, so the two calls cannot be
    // swapped. Each object goes on top of the earlier ones, and the expected lists below rely on
    // files being reported in the order of placing.
    void Place(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = page->AddToMasterList(object, true);
        EXPECT_EQ(page->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    }

    // Empties the three result arrays before each pass so that nothing from an earlier one is
    // mixed in. folders3D is cleared for the pass without 3D too; otherwise a test could not tell
    // that this pass adds no folders.
    std::vector<QString> Files(bool with3D = true)
    {
        files.RemoveAll();
        flash.RemoveAll();
        folders3D.RemoveAll();
        if (with3D)
            manager->CalculateUsedFiles(pages, files, flash, folders3D);
        else
            manager->CalculateNon3DUsedFiles(pages, files, flash);
        std::vector<QString> result;
        for (size_t i = 0; i < files.GetCount(); ++i)
            result.push_back(Q(files[i].GetFilePathString()));
        return result;
    }

    std::vector<QString> Folders(const COrvelDirectoryPathArray& folders)
    {
        std::vector<QString> result;
        for (size_t i = 0; i < folders.GetCount(); ++i)
            result.push_back(Q(folders[i].GetDirectoryPathString()));
        return result;
    }

    boost::shared_ptr<CNotePageModel> page{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<COrderedPageList> pages{new COrderedPageList()};
    COrvelFilePathArray files;
    COrvelDirectoryPathArray flash;
    COrvelDirectoryPathArray folders3D;
};

TEST_F(UsedFilesTest, AFileUsedTwiceIsListedOnceAtItsFirstUse)
{
    const CAtlString ball = Copy(Picture("ball.png"), L"ball");
    const CAtlString bell = Copy(Source("bell.mp3", "mp3"), L"bell");
    CComPtr<CFileUser> first = MakeUser(), second = MakeUser(), third = MakeUser();
    // The first and third objects name the same picture, with the sound between them. The result
    // is ball, bell, and not ball, bell, ball.
    first->strings[37] = ball;
    second->strings[12] = bell;
    third->strings[37] = ball;
    Place(first);
    Place(second);
    Place(third);
    EXPECT_EQ(Files(), std::vector<QString>({InWork("images/ball.png"), InWork("sounds/bell.mp3")}));
}

TEST_F(UsedFilesTest, NamesDifferingOnlyInCaseAreTwoFiles)
{
    CComPtr<CFileUser> first = MakeUser(), second = MakeUser();
    // This id carries an absolute path here instead of a token. Neither file is created, so both
    // are listed on the strength of their names, compared with case.
    first->strings[82] = W(InWork("images/Ball.png"));
    second->strings[82] = W(InWork("images/ball.png"));
    Place(first);
    Place(second);
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(UsedFilesTest, GroupsContributeTheirChildrenOnly)
{
    const CAtlString ball = Copy(Picture("ball.png"), L"ball");
    CComPtr<CFileUser> child = MakeUser();
    child->strings[37] = ball;
    // The child is reachable only through the group. The group itself must add nothing, not even
    // an empty path, so the list holds exactly one entry.
    CComPtr<IAnnotation4List> group = CreateCollectionObject(nullptr);
    ASSERT_TRUE(group != nullptr);
    group->InsertAnnotation2(child.p, -1);
    Place(PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base));
    EXPECT_EQ(Files(), std::vector<QString>({InWork("images/ball.png")}));
}

TEST_F(UsedFilesTest, PageScriptsNameImagesUntilAQuoteIsMissing)
{
    // The two pictures need different colours: with equal bytes the second copy would reuse the
    // first token and the script would name one file twice.
    const CAtlString a = Copy(Picture("a.png", 10, 10, Qt::red), L"a");
    const CAtlString b = Copy(Picture("b.png", 10, 10, Qt::blue), L"b");
    // The third value never closes its quote, so images/c.png is not taken as a name, while the
    // two complete values before it still count.
    EXPECT_TRUE(page->SetPageScript(L"x value='images/a.png' y value='images/b.png' z value='images/c.png"));
    EXPECT_EQ(Files(), std::vector<QString>({InWork("images/a.png"), InWork("images/b.png")}));
}

TEST_F(UsedFilesTest, ThreeDObjectsUseTheirResourceFoldersOrTheirColladaFolder)
{
    const COrvelFilePath model = Source("ship/ship.dae", "<COLLADA/>");
    CAtlString token = L"collada/ship/ship.dae";
    // Registers the model under its token first, so that the object's resource list can be
    // resolved to the folder where the model really lies.
    manager->CopyFileToWorkingSet(model, L"ship", token);
    const CAtlString ball = Copy(Picture("ball.png"), L"ball");

    CComPtr<CFileUser> mapped = MakeUser(ANNOTATION_3D), named = MakeUser(ANNOTATION_3D), crafted = MakeUser(ANNOTATION_3D);
    // A resource list wins over the name in 160, which is why "ignored" appears nowhere. Without a
    // list the name selects a folder under collada, giving collada/plane, and a name that climbs
    // out with ".." contributes nothing.
    mapped->lists[162] = {token};
    mapped->strings[160] = L"ignored";
    named->strings[160] = L"plane";
    crafted->strings[160] = L"../../elsewhere";
    CComPtr<CFileUser> picture = MakeUser();
    picture->strings[37] = ball;
    Place(mapped);
    Place(named);
    Place(crafted);
    Place(picture);

    // 3D objects report folders only, so the file list holds just the ordinary picture.
    EXPECT_EQ(Files(), std::vector<QString>({InWork("images/ball.png")}));
    EXPECT_EQ(Folders(folders3D),
              std::vector<QString>({Q(model.GetDirectoryPath().GetDirectoryPathString()), InWork("collada/plane")}));

    EXPECT_EQ(Files(false), std::vector<QString>({InWork("images/ball.png")}));
    EXPECT_TRUE(folders3D.IsEmpty());
}

TEST_F(UsedFilesTest, SideFilesAreListedOnlyWhenTheyExist)
{
    CComPtr<CFileUser> withSide = MakeUser(), without = MakeUser();
    // The value is a bare name, from which annotationmetadata/{1111}.xml is formed. The second
    // object's file is never created and must be left out; an empty file is enough for the first.
    withSide->strings[71] = L"{1111}";
    without->strings[71] = L"{2222}";
    QFile side(InWork("annotationmetadata/{1111}.xml"));
    side.open(QIODevice::WriteOnly);
    side.close();
    Place(withSide);
    Place(without);
    EXPECT_EQ(Files(), std::vector<QString>({InWork("annotationmetadata/{1111}.xml")}));
}

// The folder is read once per pass: each pass sees the folder as it is then,
// and names the listing cannot answer for are asked of the file system.
TEST_F(UsedFilesTest, SideFilesFollowTheFolderFromOnePassToTheNext)
{
    // Two plain names, one with a letter outside ASCII, one that becomes a link to nowhere, and
    // one with a backslash: the last three are where a plain comparison with a folder listing
    // could go wrong.
    const std::vector<std::wstring> guids = {L"{1111}", L"{2222}", L"{\u00dcber}", L"{dangling}", L"{a\\b}"};
    for (const std::wstring& guid : guids) {
        CComPtr<CFileUser> object = MakeUser();
        object->strings[71] = guid.c_str();
        Place(object);
    }
    auto side = [&](const std::wstring& guid) { return InWork("annotationmetadata/" + QString::fromStdWString(guid) + ".xml"); };
    auto make = [](const QString& path) {
        QFile file(path);
        // A fatal assertion leaves only this lambda, not the test, so the checks after a failed
        // call still run.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    };
    make(side(L"{1111}"));
    make(side(L"{\u00dcber}"));
    // The link's name is present in the folder but no file stands behind it, so it must not be
    // reported.
    ASSERT_TRUE(QFile::link(InWork("annotationmetadata/nowhere.xml"), side(L"{dangling}")));
    EXPECT_EQ(Files(), std::vector<QString>({side(L"{1111}"), side(L"{\u00dcber}")}));

    // One file comes and one goes between passes. A listing kept from the pass before would still
    // report {1111} and miss {2222}.
    make(side(L"{2222}"));
    ASSERT_TRUE(QFile::remove(side(L"{1111}")));
    EXPECT_EQ(Files(), std::vector<QString>({side(L"{2222}"), side(L"{\u00dcber}")}));
    EXPECT_EQ(Files(false), std::vector<QString>({side(L"{2222}"), side(L"{\u00dcber}")}));

    // A path that a backslash makes is the file system's to answer.
    ASSERT_TRUE(QDir().mkpath(InWork("annotationmetadata/{a")));
    // The backslash acts as a separator, so the name {a\b} leads to the file b}.xml inside the
    // folder {a.
    make(InWork("annotationmetadata/{a/b}.xml"));
    EXPECT_EQ(Files(), std::vector<QString>({side(L"{2222}"), side(L"{\u00dcber}"),
                                             InWork("annotationmetadata/{a/b}.xml")}));

    // With the whole folder gone the pass simply finds no side files.
    ASSERT_TRUE(QDir(InWork("annotationmetadata")).removeRecursively());
    EXPECT_TRUE(Files().empty());
}

TEST_F(UsedFilesTest, UnknownWebContentAddsAnEmptyPathAndNoPagesAddNothing)
{
    CComPtr<CFileUser> widget = MakeUser();
    // Web content whose token is not registered still takes a place in the list, as an empty path,
    // so whoever uses the list has to expect blank entries.
    widget->strings[169] = L"html/unknown";
    Place(widget);
    EXPECT_EQ(Files(), std::vector<QString>({QString()}));

    // A null page list, annotation or page returns without touching the arrays; the single entry
    // counted below is the one left from the pass before.
    manager->CalculateUsedFiles(boost::shared_ptr<IPageListModel>(), files, flash, folders3D);
    manager->CalculateUsedFilesInAnnotation(nullptr, files, flash, folders3D);
    manager->CalculateUsedFilesOnPage(boost::shared_ptr<INotePageModel>(), files, flash, folders3D);
    EXPECT_EQ(files.GetCount(), 1u);
}

} // namespace

TEST_F(UsedFilesTest, OnlyThePicturesThePageUsesStayDecoded)
{
    const CAtlString ball = Copy(Picture("ball.png", 40, 30, Qt::red), L"ball");
    const CAtlString sky = Copy(Picture("sky.png", 40, 30, Qt::blue), L"sky");
    const CAtlString sea = Copy(Picture("sea.png", 40, 30, Qt::green), L"sea");
    ASSERT_EQ(3u, manager->GetLoadedImageCount());
    CComPtr<CFileUser> user = MakeUser();
    user->strings[37] = ball;
    Place(user);

    // Only ball is named by an object on the page, so sky and sea are dropped and the count falls
    // from 3 to 1.
    manager->FlushImagesNotUsedOnPage(page);
    EXPECT_EQ(1u, manager->GetLoadedImageCount());
    // A dropped picture is decoded again when asked for.
    boost::shared_ptr<SDImage> again = manager->GetImage(sky);
    ASSERT_TRUE(again != nullptr);
    EXPECT_EQ(40u, again->GetWidth());
    EXPECT_EQ(2u, manager->GetLoadedImageCount());

    // Without a page nothing counts as used, so every decoded picture goes. The tokens stay valid,
    // and asking for sea decodes it afresh.
    manager->FlushImagesNotUsedOnPage(boost::shared_ptr<INotePageModel>());
    EXPECT_EQ(0u, manager->GetLoadedImageCount());
    EXPECT_TRUE(manager->GetImage(sea) != nullptr);
    EXPECT_EQ(1u, manager->GetLoadedImageCount());
}

TEST_F(UsedFilesTest, BackgroundPicturesDecodedAheadAreThoseOfThePagesAndAsDecodedAlone)
{
    struct Background {
        const char* name;
        Qt::GlobalColor colour;
    } const backgrounds[] = {{"sky.png", Qt::blue}, {"sea.png", Qt::green}, {"sand.png", Qt::yellow}};
    std::vector<boost::shared_ptr<INotePageModel>> models;
    std::vector<CAtlString> tokens;
    for (const Background& background : backgrounds) {
        // All three ask for the name "back"; their different colours keep them from being merged,
        // so each page gets a token of its own.
        const CAtlString token = Copy(Picture(background.name, 48, 36, background.colour), L"back");
        boost::shared_ptr<CNotePageModel> model(new CNotePageModel(&document, L"page.svg", L"Page"));
        SDBrushConfigure fill;
        fill.m_eBrushType = SDBrushTypeTextureFill;
        fill.m_TextureBrush.m_strToken = token;
        fill.m_TextureBrush.AttachTempFileManager(manager.get());
        fill.m_TextureBrush.Flush();
        EXPECT_TRUE(model->SetBackgroundBrush(fill));
        models.push_back(model);
        tokens.push_back(token);
    }
    // A picture no page shows, and pages without a picture behind them.
    const CAtlString ball = Copy(Picture("ball.png", 40, 30, Qt::red), L"ball");
    CComPtr<CFileUser> user = MakeUser();
    user->strings[37] = ball;
    Place(user);
    models.push_back(page);
    // A null entry among the pages must be passed over.
    models.push_back(boost::shared_ptr<INotePageModel>());
    // Copying has already decoded the pictures, so they are flushed first; otherwise the count
    // after decoding ahead would prove nothing.
    manager->FlushImagesNotUsedOnPage(boost::shared_ptr<INotePageModel>());
    ASSERT_EQ(0u, manager->GetLoadedImageCount());

    manager->DecodeBackgroundPictures(models);
    EXPECT_EQ(3u, manager->GetLoadedImageCount());
    for (size_t i = 0; i < tokens.size(); ++i) {
        const boost::shared_ptr<SDImage> image = manager->GetImage(tokens[i]);
        ASSERT_TRUE(image != nullptr) << i;
        // Decodes the same file directly, apart from the manager, as the reference: decoding ahead
        // must give the very same pixels.
        const boost::shared_ptr<SDImage> alone =
            SDImage::FromFile(manager->GetPathNameForToken(tokens[i]).GetFilePathString());
        EXPECT_EQ(alone->GetRawImage()->toImage(), image->GetRawImage()->toImage()) << i;
        ASSERT_TRUE(manager->GetThumbnail(tokens[i]) != nullptr) << i;
        // The thumbnail is 80 wide although the picture is only 48, so its width does not follow
        // the source.
        EXPECT_EQ(80u, manager->GetThumbnail(tokens[i])->GetWidth()) << i;
    }
    // Asking for them again decodes nothing more; the page's own picture
    // was not among them.
    EXPECT_EQ(3u, manager->GetLoadedImageCount());
    ASSERT_TRUE(manager->GetImage(ball) != nullptr);
    EXPECT_EQ(4u, manager->GetLoadedImageCount());

    // Decoded ahead, they are let go like any other.
    manager->DecodeBackgroundPictures(models);
    // Pictures already loaded are not counted again: three backgrounds and ball still make 4.
    EXPECT_EQ(4u, manager->GetLoadedImageCount());
    // A background counts as use by its page, so only the second page's picture stays; ball goes
    // too, as it is used on another page.
    manager->FlushImagesNotUsedOnPage(models[1]);
    EXPECT_EQ(1u, manager->GetLoadedImageCount());
}
