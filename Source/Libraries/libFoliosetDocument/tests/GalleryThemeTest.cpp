/*
 * Checks which page objects may go into a theme background, how a gallery item is loaded into a
 * theme record, and how a page is copied into the theme's design page. The fixture builds an empty
 * document and points the theme at its first page; tests put objects there through Place and then
 * call the helper on the theme. Loading gives the record a working folder on disk, which the tests
 * follow through reloading and through the end of the record.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "xmlannotation.h"
#include "DocumentFixtures.h"
#include "GalleryTheme.h"
#include "NotePageModel.h"
#include "PageListModel.h"

namespace {

// A page object that answers chosen text properties (sound, link).
class CPropertyObject : public CPageObject
{
public:
    explicit CPropertyObject(ANNOTATION_TYPE type) : CPageObject(type) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        CStringProp* text = dynamic_cast<CStringProp*>(property);
        // A stored text is answered only to a string property. An id that isn't stored, or a
        // property of another type, goes to CPageObject.
        const auto found = texts.find(property->GetPropertyID());
        if (text != nullptr && found != texts.end()) {
            text->m_value = found->second;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
    // A stored empty text still counts as found and is answered with S_OK, which is how a case
    // gets a link that is present but empty.
    std::map<PROPERTYID, CAtlString> texts;
};

// With no value nothing is stored, so the default id 0 never reaches the map. An empty value, by
// contrast, is stored.
CComPtr<CPropertyObject> MakePropertyObject(ANNOTATION_TYPE type, PROPERTYID id = 0, const wchar_t* value = nullptr)
{
    CComPtr<CPropertyObject> object;
    object.Attach(new CPropertyObject(type));
    if (value != nullptr)
        object->texts[id] = value;
    return object;
}

class GalleryThemeTest : public TempRootFixture
{
protected:
    // The checks here are EXPECT because ASSERT returns from the function, which a constructor
    // doesn't allow.
    GalleryThemeTest()
    {
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        // The cast is needed because Place uses AddToMasterList and AddToForeground of the
        // concrete model.
        model = boost::dynamic_pointer_cast<CNotePageModel>(document->GetPageListModel()->GetPageModel(page));
        theme.m_pDoc = document.get();
        theme.m_ThemePageID = page;
    }

    // Two steps in a fixed order: the master list hands out the id, and the foreground then refers
    // to the object by it. Each call places its object above the earlier ones.
    void Place(IAnnotation4Base* object)
    {
        const ANNOTATION_ID id = model->AddToMasterList(object, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    }

    boost::shared_ptr<CFoliosetDocument> document;
    PAGE_ID page;
    boost::shared_ptr<CNotePageModel> model;
    // Declared last so that it is destroyed first, while the document behind its raw m_pDoc
    // pointer still exists.
    CGalleryTheme theme;
};

} // namespace

TEST(ThemeBackgroundObjects, OnlyObjectsThatNeedNoPlayingOrFollowingAreValid)
{
    struct Case
    {
        const char* what;
        ANNOTATION_TYPE type;
        PROPERTYID property;
        const wchar_t* value;
        bool valid;
    };
    // The rows vary either the type or one text property. Picture and shape appear both plain and
    // with a property, so a false for the picture with a sound comes from the sound, and the last
    // row shows that an empty link counts as none.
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
    // A null object is answered with false rather than being read.
    EXPECT_FALSE(IsAnnotationValidForThemeBackground(nullptr));
}

TEST_F(GalleryThemeTest, APageWithALinkedTextHoldsAnInteractiveObject)
{
    Place(MakePropertyObject(ANNOTATION_RASTERIMAGE));
    Place(MakePropertyObject(ANNOTATION_SHAPE));
    // The plain objects are checked first, so the change to true below can only come from the
    // linked text.
    EXPECT_FALSE(CGalleryThemeHelper::ContainsInteractiveAnnotation(theme));
    Place(MakePropertyObject(ANNOTATION_TEXT, PROPID_LINK, L"page:2"));
    EXPECT_TRUE(CGalleryThemeHelper::ContainsInteractiveAnnotation(theme));
}

TEST_F(GalleryThemeTest, WithoutADesignPageNothingCountsAsInteractive)
{
    // The object would count as interactive if the helper fell back to the document's first page,
    // so both false answers show that no such fallback happens.
    Place(MakePropertyObject(ANNOTATION_FLASH));
    CGalleryTheme loose;
    EXPECT_FALSE(CGalleryThemeHelper::ContainsInteractiveAnnotation(loose));
    // Now the document is known but the page id is still unset, the second way of having no design
    // page.
    loose.m_pDoc = document.get();
    EXPECT_FALSE(CGalleryThemeHelper::ContainsInteractiveAnnotation(loose));
}

TEST_F(GalleryThemeTest, AMissingItemLoadsNothingAndLeavesNoFolder)
{
    const QString missing = root.path() + "/none.galleryitem";
    EXPECT_FALSE(CGalleryThemeHelper::LoadThemeFromGalleryItem(theme, COrvelFilePath(W(missing))));
    EXPECT_TRUE(theme.m_WorkingFolder.IsEmptyPath());
    EXPECT_TRUE(theme.m_strThemeName.IsEmpty());
    // No folder of this name is made in the test, so loading from a folioset has to fail as well.
    EXPECT_FALSE(CGalleryThemeHelper::LoadThemeFromFolioset(theme, COrvelDirectoryPath(W(root.path() + "/empty"))));
}

TEST_F(GalleryThemeTest, AnItemWithoutAThemePageLoadsAsAnEmptyThemeNamedAfterTheFile)
{
    const QString item = root.path() + "/Ocean Blue.galleryitem";
    QFile file(item);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content can't be unpacked, yet loading is expected to succeed: the copied file and the
    // name are enough for a theme without a page.
    file.write("not a zip");
    file.close();
    // A marker value: finding it unchanged after the load shows that an item without a theme page
    // leaves the font colour alone.
    theme.m_crFontColor = 0x123456;

    EXPECT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(theme, COrvelFilePath(W(item))));
    EXPECT_EQ(CAtlString(L"Ocean Blue"), theme.m_strThemeName);
    EXPECT_TRUE(theme.m_pBackgroundImage == nullptr);
    EXPECT_EQ(0x123456u, theme.m_crFontColor);
    const QString working = QString::fromStdWString(theme.m_WorkingFolder.GetDirectoryPathString().GetString());
    // The item is copied into the working folder under a fixed name, whatever the source file was
    // called.
    EXPECT_TRUE(QFile::exists(working + "/theme.galleryitem"));

    // Loading again moves the record to a fresh folder and drops the old one.
    EXPECT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(theme, COrvelFilePath(W(item))));
    const QString again = QString::fromStdWString(theme.m_WorkingFolder.GetDirectoryPathString().GetString());
    // The old path was saved before this second load, because the record now only knows the new
    // one. Both checks are needed: a new folder was made, and the earlier one is gone from disk.
    EXPECT_NE(working, again);
    EXPECT_FALSE(QDir(working).exists());
}

TEST_F(GalleryThemeTest, TheRecordRemovesItsWorkingFolderWhenItGoes)
{
    const QString item = root.path() + "/gone.galleryitem";
    QFile file(item);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    QString working;
    {
        // The inner scope ends the record's life before the last check. The folder is confirmed to
        // exist inside it, so its absence afterwards is the work of the record's destructor.
        CGalleryTheme record;
        record.m_pDoc = document.get();
        ASSERT_TRUE(CGalleryThemeHelper::LoadThemeFromGalleryItem(record, COrvelFilePath(W(item))));
        working = QString::fromStdWString(record.m_WorkingFolder.GetDirectoryPathString().GetString());
        ASSERT_TRUE(QDir(working).exists());
    }
    EXPECT_FALSE(QDir(working).exists());
}

TEST_F(GalleryThemeTest, CopyingAPageTakesItsFillAndClonesOnlyItsValidObjects)
{
    // One object made from XML, which can be cloned, and one flash object, which the background
    // rule refuses, so exactly one should arrive on the design page.
    CComPtr<IAnnotation4Base> box;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<rect x=\"5\" y=\"6\" width=\"50\" height=\"40\" stroke=\"#000000\"/>", nullptr, &box, false));
    Place(box);
    Place(MakePropertyObject(ANNOTATION_FLASH));
    SDBrushConfigure fill;
    // Arbitrary marks that a new page's brush is unlikely to carry, so finding them on the copy
    // shows that the fill was taken over.
    fill.m_nID = 4242;
    fill.m_Alpha = 77;
    model->SetBackgroundBrush(fill);

    tagGROUPID group;
    const PAGE_ID design = document->InsertNewPageAfterCurrent(group);
    ASSERT_FALSE(design.IsEmpty());
    // The copy goes to the page named in the theme, so it has to be moved off the source page
    // first.
    theme.m_ThemePageID = design;
    CGalleryThemeHelper::CopyPageInThemePage(page, theme);

    const boost::shared_ptr<INotePageModel> copy = document->GetPageListModel()->GetPageModel(design);
    CAnnotationArray objects;
    copy->GetAnnotationArray(objects);
    // An ASSERT, because the lines below read element 0, which must exist.
    ASSERT_EQ(1u, objects.GetCount());
    // A different pointer shows a clone: the two pages don't share one object.
    EXPECT_TRUE(objects[0].p != box.p);
    EXPECT_EQ(ANNOTATION_SHAPE, objects[0]->GetAnnotationType());
    EXPECT_EQ(4242, copy->GetBackgroundBrush().m_nID);
    EXPECT_EQ(77, copy->GetBackgroundBrush().m_Alpha);
    CAnnotationArray original;
    model->GetAnnotationArray(original);
    // The source page still holds both objects, the refused one included, so copying took nothing
    // away from it.
    EXPECT_EQ(2u, original.GetCount());
}
