// Language packs: reading, applying to installed manifests, collecting and
// writing them.
#include "GalleryTestSupport.h"

#include "GalleryI18N.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// The texts of a collection for one language exactly (level 3).
Texts TextsOf(const CGalleryLanguageStringCollection* strings, const wchar_t* language)
{
    // The result keeps collection order and duplicates, so comparing it with a whole list also
    // catches a leftover or doubled entry.
    Texts out;
    // The null test sits in the loop condition, so a missing collection simply gives an empty
    // list.
    for (uint32_t i = 0; strings && i < strings->GetCount(); ++i)
        if (CGallery::MatchLanguages(strings->GetLanguageAt(i), language) == 3)
            out.push_back(WideOf(strings->GetStringAt(i)));
    return out;
}

// Gives every test the same small package: organization, outer folder, inner folder and one file,
// with identifiers that the packs below refer to.
class LanguagePacks : public ::testing::Test
{
protected:
    LanguagePacks()
    {
        // The identifier set here is what a pack's manifest id has to match for Update to do
        // anything.
        Describe(tree.manifest, L"http://example.org/pack", L"Pack");
        // The package version is what collecting falls back on when the manifest has no string
        // version for the language.
        tree.manifest->GetMetadata()->SetVersion(L"7");
        organization = tree.AddOrganization(L"org", L"Science");
        folder = tree.AddFolder(organization, nullptr, L"folder-animals", L"Animals");
        inner = tree.AddFolder(organization, folder, L"folder-cats", L"Cats");
        file = tree.AddFile(inner, L"file-cat", L"Cat", L"cat.galleryitem");
    }
    QString Path(const QString& name) const { return root.path() + "/" + name; }
    // Overwrites the same pack.xml on every call and returns the result of Read unchanged, so
    // tests can check failures through it too.
    HRESULT ReadText(CGalleryI18N& pack, const char* xml)
    {
        PutFile(Path("pack.xml"), xml);
        return pack.Read(PathOf(Path("pack.xml")));
    }

    QTemporaryDir root;
    TestTree tree;
    // These four point into the tree and are filled in the constructor body. The fixture never
    // deletes them.
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* folder = nullptr;
    CGalleryActivity* inner = nullptr;
    CGalleryFile* file = nullptr;
};

TEST_F(LanguagePacks, ReadingTakesWhatIsInPlaceAndIgnoresWhatIsNot)
{
    // The text mixes valid entries with misplaced ones. An item or title outside a manifest is
    // dropped without failing the read, a repeated title keeps the last one, and keywords add up
    // in document order. The root here is i18n while the other tests use i18n2; both are read.
    CGalleryI18N pack;
    ASSERT_EQ(S_OK, ReadText(pack, "<?xml version=\"1.0\"?><i18n language=\"de\">"
                                   "<item id=\"stray\"><title>Lost</title></item><title>Lost too</title>"
                                   "<manifest id=\"m1\" languagestringversion=\"3\">"
                                   "<item id=\"a\"><title>Erste</title><keyword>eins</keyword><title>Zweite</title>"
                                   "<keyword>zwei</keyword></item><item id=\"b\"/></manifest>"
                                   "<manifest id=\"m2\"><item><keyword>&amp;</keyword></item></manifest></i18n>"));
    EXPECT_EQ(std::wstring(L"de"), std::wstring(pack.GetLanguage().GetString()));
    ASSERT_EQ(2u, pack.GetManifests().GetCount());
    const CGalleryI18N::ManifestMetadata& first = *pack.GetManifests()[0];
    EXPECT_EQ(CAtlString(L"m1"), first.identifier);
    EXPECT_EQ(CAtlString(L"3"), first.languageStringVersion);
    ASSERT_EQ(2u, first.items.GetCount());
    EXPECT_EQ(CAtlString(L"Zweite"), first.items[0]->title);
    ASSERT_EQ(2u, first.items[0]->keywords.GetCount());
    EXPECT_EQ(CAtlString(L"eins"), first.items[0]->keywords[0]);
    EXPECT_EQ(CAtlString(L"zwei"), first.items[0]->keywords[1]);
    // An item without children is still kept, with an empty title, so the count of two includes
    // it.
    EXPECT_TRUE(first.items[1]->title.IsEmpty());
    const CGalleryI18N::ManifestMetadata& second = *pack.GetManifests()[1];
    EXPECT_TRUE(second.languageStringVersion.IsEmpty());
    ASSERT_EQ(1u, second.items.GetCount());
    // A missing id does not drop the item either; it is read with an empty identifier.
    EXPECT_TRUE(second.items[0]->identifier.IsEmpty());
    EXPECT_EQ(CAtlString(L"&"), second.items[0]->keywords[0]);
}

TEST_F(LanguagePacks, FilesOfOtherKindsOrWithoutThePackAreRefused)
{
    CGalleryI18N pack;
    // The content would be a valid pack, so the refusal comes from the file extension alone.
    PutFile(Path("pack.txt"), "<i18n2 language=\"fr\"/>");
    EXPECT_EQ(E_FAIL, pack.Read(PathOf(Path("pack.txt"))));
    PutFile(Path("other.xml"), "<x/>");
    // A proper zip that holds some other entry, which separates "no pack inside" from "no such
    // file" two lines further on.
    ASSERT_TRUE(CZipHelper::ZipFileToFile(PathOf(Path("other.xml")), PathOf(Path("nopack.zip"))));
    EXPECT_EQ(E_FAIL, pack.Read(PathOf(Path("nopack.zip"))));
    EXPECT_EQ(E_FAIL, pack.Read(PathOf(Path("missing.zip"))));
    // Cut off: what came before the damage is kept.
    EXPECT_EQ(E_FAIL, ReadText(pack, "<i18n2 language=\"fr\"><manifest id=\"m\"><item id=\"a\"><title>T"));
    // Data and a failure code can occur together, so a caller has to test the result of Read and
    // not whether manifests are present.
    EXPECT_EQ(1u, pack.GetManifests().GetCount());
}

TEST_F(LanguagePacks, APackReplacesItsLanguageAndLeavesTheOthers)
{
    // Old French texts that must go and a German one that must stay. Without them the test could
    // not tell replacing from adding.
    EXPECT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"fr", L"vieux"));
    EXPECT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"de", L"alt"));
    EXPECT_EQ(S_OK, tree.manifest->GetStringVersions()->Add(L"fr", L"1"));
    CGalleryI18N pack;
    ASSERT_EQ(S_OK, ReadText(pack, "<i18n2 language=\"fr\"><manifest id=\"http://example.org/pack\" "
                                   "languagestringversion=\"2\"><item id=\"file-cat\"><title>Chat</title>"
                                   "<keyword>chat</keyword><keyword>animal</keyword></item>"
                                   "<item id=\"folder-cats\"><title></title></item>"
                                   "<item id=\"folder-animals\"><title>Animaux</title></item></manifest></i18n2>"));
    ASSERT_EQ(S_OK, pack.Update(tree.manifest));
    // Exactly one entry: version "1" was replaced by "2", not kept beside it.
    EXPECT_EQ((Texts{L"2"}), TextsOf(tree.manifest->GetStringVersions(), L"fr"));
    EXPECT_EQ((Texts{L"Chat"}), TextsOf(file->GetMetadata()->GetTitle(), L"fr"));
    EXPECT_EQ((Texts{L"chat", L"animal"}), TextsOf(file->GetMetadata()->GetKeywords(), L"fr"));
    EXPECT_EQ((Texts{L"alt"}), TextsOf(file->GetMetadata()->GetKeywords(), L"de"));
    EXPECT_EQ((Texts{L"Cat"}), TextsOf(file->GetMetadata()->GetTitle(), L"en"));
    EXPECT_EQ((Texts{L"Animaux"}), TextsOf(folder->GetMetadata()->GetTitle(), L"fr"));
    // An empty title in the pack is a title too.
    EXPECT_EQ((Texts{L""}), TextsOf(inner->GetMetadata()->GetTitle(), L"fr"));
}

TEST_F(LanguagePacks, AManifestThePackDoesNotNameIsLeftAlone)
{
    // The snapshot has to be taken before Update, as the comparison at the end is what proves that
    // nothing in the tree moved.
    const std::wstring before = DescribeTree(tree.manifest);
    CGalleryI18N pack;
    ASSERT_EQ(S_OK, ReadText(pack, "<i18n2 language=\"fr\"><manifest id=\"HTTP://example.org/pack\" "
                                   "languagestringversion=\"2\"><item id=\"file-cat\"><title>Chat</title></item>"
                                   "</manifest></i18n2>"));
    // The pack's id differs from the manifest's only in the case of "HTTP", and that is enough not
    // to match. S_FALSE still passes SUCCEEDED, so a caller that saves only after a change must
    // compare with S_OK.
    EXPECT_EQ(S_FALSE, pack.Update(tree.manifest));
    EXPECT_EQ(before, DescribeTree(tree.manifest));
}

TEST_F(LanguagePacks, ARegionalPackSplitsANeutralTitle)
{
    // A title in plain "zh" covers both regions. When the pack brings a zh-CN text, the old one
    // must remain readable for zh-TW, so it ends up there instead of being overwritten.
    EXPECT_EQ(S_OK, file->GetMetadata()->GetTitle()->Add(L"zh", L"old"));
    CGalleryI18N pack;
    // This manifest has no languagestringversion, and the update still counts as a change.
    ASSERT_EQ(S_OK, ReadText(pack, "<i18n2 language=\"zh-CN\"><manifest id=\"http://example.org/pack\">"
                                   "<item id=\"file-cat\"><title>new</title></item></manifest></i18n2>"));
    ASSERT_EQ(S_OK, pack.Update(tree.manifest));
    EXPECT_EQ((Texts{L"new"}), TextsOf(file->GetMetadata()->GetTitle(), L"zh-CN"));
    EXPECT_EQ((Texts{L"old"}), TextsOf(file->GetMetadata()->GetTitle(), L"zh-TW"));
}

TEST_F(LanguagePacks, CollectingTakesOnlyTheExactLanguage)
{
    // The file's only French text is regional, so it must give no entry when plain "fr" is
    // collected. That is why two items are expected below and not three.
    EXPECT_EQ(S_OK, file->GetMetadata()->GetTitle()->Add(L"fr-CA", L"Chat canadien"));
    // Two titles in the same language: the later one is expected in the pack.
    EXPECT_EQ(S_OK, inner->GetMetadata()->GetTitle()->Add(L"fr", L"Chats"));
    EXPECT_EQ(S_OK, inner->GetMetadata()->GetTitle()->Add(L"fr", L"Les chats"));
    // A keyword made only of a byte order mark counts as no text and is left out, so one keyword
    // remains.
    EXPECT_EQ(S_OK, folder->GetMetadata()->GetKeywords()->Add(L"fr", L"\uFEFF"));
    EXPECT_EQ(S_OK, folder->GetMetadata()->GetKeywords()->Add(L"fr", L"b\u00eate"));
    CGalleryI18N pack;
    // The language must be set before Add, which uses it to choose the texts.
    pack.SetLanguage(L"fr");
    ASSERT_EQ(S_OK, pack.Add(tree.manifest));
    ASSERT_EQ(1u, pack.GetManifests().GetCount());
    const CGalleryI18N::ManifestMetadata& entry = *pack.GetManifests()[0];
    EXPECT_EQ(CAtlString(L"http://example.org/pack"), entry.identifier);
    // No string version for the language: the package's own version.
    EXPECT_EQ(CAtlString(L"7"), entry.languageStringVersion);
    // Entries follow the tree from the outer folder inwards. The outer folder appears for its
    // keyword alone and so has an empty title.
    ASSERT_EQ(2u, entry.items.GetCount());
    EXPECT_EQ(CAtlString(L"folder-animals"), entry.items[0]->identifier);
    EXPECT_TRUE(entry.items[0]->title.IsEmpty());
    ASSERT_EQ(1u, entry.items[0]->keywords.GetCount());
    EXPECT_EQ(CAtlString(L"b\u00eate"), entry.items[0]->keywords[0]);
    EXPECT_EQ(CAtlString(L"folder-cats"), entry.items[1]->identifier);
    EXPECT_EQ(CAtlString(L"Les chats"), entry.items[1]->title);
}

TEST_F(LanguagePacks, AWrittenPackReadsBackInBothForms)
{
    // The angle brackets here and the ampersand in the title below would break the XML if they
    // were written without escaping.
    EXPECT_EQ(S_OK, tree.manifest->GetStringVersions()->Add(L"de", L"5 <neu>"));
    EXPECT_EQ(S_OK, file->GetMetadata()->GetTitle()->Add(L"de", L"Katze & Co"));
    EXPECT_EQ(S_OK, file->GetMetadata()->GetKeywords()->Add(L"de", L"Tier"));
    CGalleryI18N pack;
    pack.SetLanguage(L"de");
    ASSERT_EQ(S_OK, pack.Add(tree.manifest));
    EXPECT_EQ(E_FAIL, pack.Write(PathOf(Path("pack.txt"))));
    // Creating and removing the file leaves the path free, so the write below has to make a new
    // archive.
    PutFile(Path("pack.Zip"), "");
    QFile::remove(Path("pack.Zip"));
    // The mixed case in both names checks that the form is chosen by extension without regard to
    // case.
    for (const char* name : {"pack.XML", "pack.Zip"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(S_OK, pack.Write(PathOf(Path(name))));
        // A new object for each form, so nothing can be left from the pack that was written.
        CGalleryI18N read;
        ASSERT_EQ(S_OK, read.Read(PathOf(Path(name))));
        EXPECT_EQ(CAtlString(L"de"), read.GetLanguage());
        ASSERT_EQ(1u, read.GetManifests().GetCount());
        EXPECT_EQ(CAtlString(L"5 <neu>"), read.GetManifests()[0]->languageStringVersion);
        // Only the file has German texts, so the two folders must not appear as empty items.
        ASSERT_EQ(1u, read.GetManifests()[0]->items.GetCount());
        EXPECT_EQ(CAtlString(L"Katze & Co"), read.GetManifests()[0]->items[0]->title);
        EXPECT_EQ(CAtlString(L"Tier"), read.GetManifests()[0]->items[0]->keywords[0]);
    }
    // Into an existing zip the pack replaces its entry and keeps the rest.
    PutFile(Path("other.xml"), "<x/>");
    ASSERT_TRUE(CZipHelper::ZipFileToFile(PathOf(Path("other.xml")), PathOf(Path("item.zip"))));
    ASSERT_EQ(S_OK, pack.Write(PathOf(Path("item.zip"))));
    // Written twice on purpose: the second write meets its own entry already in the archive and
    // has to replace it.
    ASSERT_EQ(S_OK, pack.Write(PathOf(Path("item.zip"))));
    CGalleryI18N read;
    ASSERT_EQ(S_OK, read.Read(PathOf(Path("item.zip"))));
    EXPECT_EQ(1u, read.GetManifests().GetCount());
    // UnzipToMemory allocates the buffer and the caller releases it with free. Only the presence
    // of other.xml is checked, not its bytes.
    BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(CZipHelper::UnzipToMemory(PathOf(Path("item.zip")), L"other.xml", data, size));
    std::free(data);
}

} // namespace
