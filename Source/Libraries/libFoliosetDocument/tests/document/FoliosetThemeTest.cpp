/*
 * Checks how a theme is saved, cleaned up and applied to a page, using a real document and a
 * temporary root folder. The fixture creates and initializes the document, then keeps its first
 * page's ID and model. Tests build themes on that document, some with a folder on disk, and place
 * recording objects on the page. Applying a theme by page ID reaches the same model and objects,
 * so the effect is read from the page's patterns and from the fonts each object was given.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "DocumentFixtures.h"
#include "FontInfoProp.h"
#include "FoliosetTheme.h"
#include "NotePageModel.h"
#include "PageListModel.h"

namespace {

// Writes down the font put on it.
class CFontRecordingObject : public CPageObject
{
public:
    explicit CFontRecordingObject(ANNOTATION_TYPE type) : CPageObject(type) {}
    // Records instead of applying: the value is not passed on to the base class, and S_OK is
    // returned for properties of other kinds too, so the caller sees no failure.
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        const CFontInfoProp* font = dynamic_cast<const CFontInfoProp*>(&property);
        // The cast gives null for a property that is not a font, and a font under another ID is
        // passed over as well.
        if (font != nullptr && property.GetPropertyID() == 28)
            fonts.push_back(font->GetValue());
        return S_OK;
    }
    // One entry for each font stored, so the size tells how often a theme touched the object.
    std::vector<CFontInfo> fonts;
};

class FoliosetThemeTest : public TempRootFixture
{
protected:
    // Google Test's fatal assertions cannot be used in a constructor, so the result is only
    // expected here. Initialization has to come before index 0 is read, and the cast leaves the
    // model empty if the page is of another class.
    FoliosetThemeTest()
    {
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        model = boost::dynamic_pointer_cast<CNotePageModel>(document->GetPageListModel()->GetPageModel(page));
    }

    // A theme whose record folder holds a gallery item.
    boost::shared_ptr<CFoliosetTheme> ThemeWithItem(const CAtlString& id, const QString& folderName)
    {
        boost::shared_ptr<CFoliosetTheme> theme(new CFoliosetTheme(id, document.get()));
        const QString folder = root.path() + "/" + folderName;
        QDir().mkpath(folder);
        QFile item(folder + "/theme.galleryitem");
        item.open(QIODevice::WriteOnly);
        item.write("item");
        // Closed here so that the content is on disk before a test saves the theme.
        item.close();
        // From here on the folder belongs to the theme, which removes it when destroyed.
        theme->GetGalleryTheme().m_WorkingFolder = COrvelDirectoryPath(W(folder));
        return theme;
    }

    CComPtr<CFontRecordingObject> Place(ANNOTATION_TYPE type)
    {
        CComPtr<CFontRecordingObject> object;
        // Attach takes the new object over without adding a reference.
        object.Attach(new CFontRecordingObject(type));
        // The object must first be in the master list, which supplies the ID that the foreground
        // call needs.
        const ANNOTATION_ID id = model->AddToMasterList(object.p, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        return object;
    }

    boost::shared_ptr<CFoliosetDocument> document;
    PAGE_ID page;
    boost::shared_ptr<CNotePageModel> model;
};

TEST_F(FoliosetThemeTest, SavingTwoThemesOfOneNameGivesTwoFoldersAndAFailedCopyIsReported)
{
    const QString saved = root.path() + "/saved";
    QDir().mkpath(saved);
    boost::shared_ptr<CFoliosetTheme> a = ThemeWithItem(L"blue", "a");
    boost::shared_ptr<CFoliosetTheme> b = ThemeWithItem(L"blue", "b");
    EXPECT_EQ(a->GetThemeSaveName(), a->GetThemeID());
    EXPECT_EQ(a->SaveTheme(COrvelDirectoryPath(W(saved))), S_OK);
    // The name blue is already taken in the target folder, so this theme lands in blue1 and the
    // first copy stays in place.
    EXPECT_EQ(b->SaveTheme(COrvelDirectoryPath(W(saved))), S_OK);
    EXPECT_TRUE(QFile::exists(saved + "/blue/theme.galleryitem"));
    EXPECT_TRUE(QFile::exists(saved + "/blue1/theme.galleryitem"));

    // Nothing to copy: the saved document would lack the theme.
    CFoliosetTheme empty(L"red", document.get());
    EXPECT_EQ(empty.SaveTheme(COrvelDirectoryPath(W(saved))), E_FAIL);
    // Here the target folder is missing as well, and the call still answers with a failure code.
    EXPECT_EQ(empty.SaveTheme(COrvelDirectoryPath(W(root.path() + "/missing/deeper"))), E_FAIL);
}

TEST_F(FoliosetThemeTest, DestroyingAThemeRemovesItsRecordFolder)
{
    boost::shared_ptr<CFoliosetTheme> theme = ThemeWithItem(L"green", "record");
    // Confirms that the folder was there, since otherwise its absence after the reset would prove
    // nothing.
    ASSERT_TRUE(QDir(root.path() + "/record").exists());
    theme.reset();
    EXPECT_FALSE(QDir(root.path() + "/record").exists());
}

TEST_F(FoliosetThemeTest, AThemeWithoutPictureLeavesNoPatternAndItsFontGoesOnTextAndTablesOnly)
{
    ASSERT_TRUE(model);
    // A pattern is put in place first so that its removal by a theme without a picture can be
    // seen.
    EXPECT_EQ(model->SetProtectedNonRepeatingPattern(AsBase(MakeObject(ANNOTATION_RASTERIMAGE).p)), S_OK);
    CComPtr<CFontRecordingObject> text = Place(ANNOTATION_TEXT);
    CComPtr<CFontRecordingObject> table = Place(ANNOTATION_TABLE);
    CComPtr<CFontRecordingObject> graph = Place(ANNOTATION_GRAPHTABLE);
    CComPtr<CFontRecordingObject> shape = Place(ANNOTATION_SHAPE);

    CFoliosetTheme theme(L"plain", document.get());
    EXPECT_FALSE(theme.IsThemeBackgroundImage());
    EXPECT_EQ(theme.UseThemeOnAPage(page), S_OK);
    EXPECT_FALSE(model->GetProtectedNonRepeatingPattern());
    EXPECT_FALSE(model->GetProtectedRepeatingPattern());
    // With the theme's font left as constructed, applying it clears the patterns but stores no
    // font on the text object.
    EXPECT_TRUE(text->fonts.empty());

    theme.GetGalleryTheme().m_Font.m_strFace = L"Verdana";
    // The theme's own mask is zero, yet the objects below receive 0xE803000F: the valid fields are
    // set while applying, not taken from the theme.
    theme.GetGalleryTheme().m_Font.m_dwValidFields = 0;
    EXPECT_EQ(theme.UseThemeOnAPage(page), S_OK);
    for (CFontRecordingObject* object : {text.p, table.p, graph.p}) {
        // The theme has been applied twice by now, but the first pass stored no font, so there is
        // exactly one entry.
        ASSERT_EQ(object->fonts.size(), 1u);
        EXPECT_EQ(object->fonts[0].m_strFace, CAtlString(L"Verdana"));
        EXPECT_EQ(object->fonts[0].m_dwValidFields, 0xE803000Fu);
    }
    // The shape sits on the same page and was placed the same way; its type alone keeps the font
    // away from it.
    EXPECT_TRUE(shape->fonts.empty());
}

TEST_F(FoliosetThemeTest, ThePictureOfAThemeBecomesThePagesPattern)
{
    CFoliosetTheme theme(L"pictured", document.get());
    CComPtr<IAnnotation4Base> picture = AsBase(MakeObject(ANNOTATION_RASTERIMAGE).p);
    theme.GetGalleryTheme().m_pBackgroundImage = picture;
    EXPECT_TRUE(theme.IsThemeBackgroundImage());
    theme.UseThemeOnAPage(page);
    // Compares pointers: the page holds the very object the theme holds, not a copy of it.
    EXPECT_EQ(model->GetProtectedNonRepeatingPattern(), picture);
}

} // namespace
