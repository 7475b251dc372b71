// The gallery item properties dialog: what it shows for files and folders,
// which fields may be edited, and what saving writes, in which language.
#include "GalleryWindowTestSupport.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "OVEditKeywordsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

class GalleryItemProperties : public GalleryWindowTest
{
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        folder = mine->tree->AddFolder(mine->organization, mine->top, L"folder-a", L"Animals");
        file = mine->AddItem(folder, L"file-fox", L"Fox", L"fox.galleryitem");
        ASSERT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"en", L"red"));
        ASSERT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"en", L"tail"));
        locked = stock->AddItem(stock->top, L"file-owl", L"Owl", L"owl.galleryitem");
        SaveAll();
        observer.calls.clear();
    }
    void TearDown() override
    {
        CGallery::SetCurrentLanguage(L"en", false);
        GalleryWindowTest::TearDown();
    }
    const Ui_EditKeywordsDialog& ui() const { return dialog.form(); }
    size_t Changes() const
    {
        size_t count = 0;
        for (const auto& call : observer.calls)
            count += call.first == GN_Changed;
        return count;
    }
    std::string Saved() const { return ReadBytes(mine->folder + "/imsmanifest.xml"); }

    OVEditKeywordsDialog dialog;
    CGalleryActivity* folder = nullptr;
    CGalleryFile* file = nullptr;
    CGalleryFile* locked = nullptr;
};

TEST_F(GalleryItemProperties, TheFormIsLaidOutAsNamed)
{
    EXPECT_EQ("EditKeywordsDialog", dialog.objectName());
    EXPECT_EQ("Gallery Item Properties", dialog.windowTitle());
    EXPECT_EQ("Keywords (one per line):", ui().label_2->text());
    EXPECT_EQ("Close", ui().closePushButton->text());
    EXPECT_TRUE(ui().Label->text().contains("Title:"));
    EXPECT_EQ(QFrame::Panel | QFrame::Sunken, ui().previewLabel->frameStyle());
}

TEST_F(GalleryItemProperties, WhatIsShownAndWhatMayBeEdited)
{
    struct Case {
        const char* name;
        CGalleryObject* object;
        bool autoDisable;
        QString title;
        QString keywords;
        bool titleEnabled;
        bool keywordsEnabled;
    };
    const std::vector<Case> cases = {
        {"a file", file, false, "Fox", "red\ntail\n", true, true},
        {"a file, shown read-only", file, true, "Fox", "red\ntail\n", false, false},
        {"a folder", folder, false, "Animals", "Not Applicable", true, false},
        {"My Content", mine->top, false, "Mine", "Not Applicable", false, false},
        {"a file of a read-only collection", locked, false, "Owl", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.onSelectedObjectChanged(nullptr, false);
        dialog.onSelectedObjectChanged(c.object, c.autoDisable);
        EXPECT_EQ(c.title, ui().titleLineEdit->text());
        EXPECT_EQ(c.keywords, ui().keywordsTextEdit->toPlainText());
        EXPECT_EQ(c.titleEnabled, ui().titleLineEdit->isEnabled());
        EXPECT_EQ(c.keywordsEnabled, ui().keywordsTextEdit->isEnabled());
    }
    EXPECT_EQ(0u, Changes());
}

TEST_F(GalleryItemProperties, BlankLinesAreDroppedAndTheCollectionSavedOnce)
{
    dialog.onSelectedObjectChanged(file, false);
    ui().keywordsTextEdit->setPlainText("fox\n\n  \nwild\n");
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
    ui().closePushButton->click();
    EXPECT_TRUE(accepted);

    CAtlArray<CAtlString> keywords;
    file->GetMetadata()->GetKeywords()->GetAllStringsForLanguage(L"en", keywords);
    ASSERT_EQ(3u, keywords.GetCount());
    EXPECT_EQ("fox", Q(keywords[0].GetString()));
    EXPECT_EQ("  ", Q(keywords[1].GetString()));
    EXPECT_EQ("wild", Q(keywords[2].GetString()));
    EXPECT_EQ(1u, Changes());
    EXPECT_NE(std::string::npos, Saved().find("wild"));
}

TEST_F(GalleryItemProperties, CloseWithNothingChangedOnlyCloses)
{
    dialog.onSelectedObjectChanged(file, false);
    const std::string before = Saved();
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
    ui().closePushButton->click();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(0u, Changes());
    EXPECT_EQ(before, Saved());
    // Without an object the dialog is not even closed.
    OVEditKeywordsDialog empty;
    bool closed = false;
    QObject::connect(&empty, &QDialog::accepted, [&closed] { closed = true; });
    empty.saveChanges(false);
    EXPECT_FALSE(closed);
}

TEST_F(GalleryItemProperties, AnEditedTitleIsSavedBeforeTheNextObjectIsShown)
{
    dialog.onSelectedObjectChanged(file, false);
    ui().titleLineEdit->setText("Arctic fox");
    dialog.onSelectedObjectChanged(folder, false);
    EXPECT_EQ("Arctic fox", Q(file->GetTitle()));
    EXPECT_EQ("Animals", ui().titleLineEdit->text());
    ASSERT_EQ(1u, Changes());
    EXPECT_EQ(std::vector<CGalleryObject*>({file}), observer.calls.back().second);
    EXPECT_NE(std::string::npos, Saved().find("Arctic fox"));
}

TEST_F(GalleryItemProperties, KeywordsReplaceTheGenericFormOfTheLanguageOnly)
{
    ASSERT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"fr", L"renard"));
    ASSERT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"fr-FR", L"goupil"));
    CGallery::SetCurrentLanguage(L"fr-CA", false);
    dialog.onSelectedObjectChanged(file, false);
    EXPECT_EQ("fr-CA", Q(dialog.language().GetString()));
    ui().keywordsTextEdit->setPlainText("roux");
    dialog.saveChanges(true);

    std::vector<std::pair<QString, QString>> stored;
    const CGalleryLanguageStringCollection* keywords = file->GetMetadata()->GetKeywords();
    for (uint32_t i = 0; i < keywords->GetCount(); ++i)
        stored.emplace_back(Q(keywords->GetLanguageAt(i)), Q(keywords->GetStringAt(i)));
    auto has = [&stored](const char* language, const char* text) {
        return std::find(stored.begin(), stored.end(), std::make_pair(QString(language), QString(text))) !=
               stored.end();
    };
    EXPECT_FALSE(has("fr", "renard"));
    EXPECT_TRUE(has("fr-FR", "goupil"));
    EXPECT_TRUE(has("en", "red"));
    EXPECT_TRUE(has("fr-CA", "roux") || has("fr", "roux"));
}

} // namespace
