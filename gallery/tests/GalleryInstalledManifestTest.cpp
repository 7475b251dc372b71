// Reading install records back and the map of one record folder.
#include "GalleryInstalledManifest.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace {

// Makes a record as the installer would find it. A null identifier or version leaves out that
// whole element, not just its text.
std::string Record(const char* identifier, const char* version, const char* between = "")
{
    // English comes twice with different texts, so a test can tell which of the two was kept.
    std::string xml = "<manifest><orvelgallery:stringversions><lom:string language=\"en\">1.0</lom:string>"
                      "<lom:string language=\"fr\">1,0</lom:string><lom:string language=\"en\">1.1</lom:string>"
                      "</orvelgallery:stringversions><metadata><lom:lom>";
    if (identifier)
        xml += std::string("<lom:general><lom:identifier><lom:catalog>URI</lom:catalog><lom:entry>") + identifier +
               "</lom:entry></lom:identifier></lom:general>";
    xml += between;
    if (version)
        xml += std::string("<lom:lifeCycle><lom:version><lom:string language=\"x-none\">") + version +
               "</lom:string></lom:version></lom:lifeCycle>";
    xml += "</lom:lom></metadata></manifest>";
    return xml;
}

TEST(InstalledManifest, ReadsWhenBothIdentifierAndVersionComeBeforeTheEndOfTheLom)
{
    // The first 200 characters end inside the opening metadata tag, before the identifier and the
    // version. The cut-off case therefore fails on a broken document that has given neither.
    struct Case {
        const char* name;
        std::string xml;
        HRESULT result;
    } cases[] = {
        {"both", Record("pack-1", "2.0"), S_OK},
        {"no version", Record("pack-1", nullptr), E_FAIL},
        {"no identifier", Record(nullptr, "2.0"), E_FAIL},
        {"not a manifest", "<other><metadata><lom:lom/></metadata></other>", E_FAIL},
        {"cut off", Record("pack-1", "2.0").substr(0, 200), E_FAIL},
    };
    QTemporaryDir root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.path() + "/imsmanifest1.xml";
        // Every case overwrites the same file, and a new record object keeps values of an earlier
        // case from showing through.
        PutFile(path, c.xml.c_str());
        CGalleryInstalledManifest record;
        EXPECT_EQ(c.result, record.Open(PathOf(path)));
        if (c.result == S_OK) {
            EXPECT_EQ(L"pack-1", std::wstring(record.GetIdentifier().GetString()));
            EXPECT_EQ(L"2.0", std::wstring(record.GetVersion().GetString()));
        }
    }
}

TEST(InstalledManifest, StringVersionsKeepTheLastOfEachLanguageAndSurviveCopies)
{
    QTemporaryDir root;
    const QString path = root.path() + "/imsmanifest1.xml";
    PutFile(path, Record("pack-1", "2.0").c_str());
    CGalleryInstalledManifest record;
    ASSERT_EQ(S_OK, record.Open(PathOf(path)));
    CGalleryInstalledManifest copy(record);
    CGalleryInstalledManifest assigned;
    // Assigned from the copy and not from the original, so a field lost by either way of copying
    // shows up in the loop.
    assigned = copy;
    for (CGalleryInstalledManifest* one : {&record, &copy, &assigned}) {
        CAtlString en, fr;
        // Three strings in the file, but two languages: the second English one replaces the first.
        EXPECT_EQ(2u, one->GetStringVersions().GetCount());
        EXPECT_TRUE(one->GetStringVersions().Lookup(L"en", en));
        EXPECT_TRUE(one->GetStringVersions().Lookup(L"fr", fr));
        EXPECT_EQ(L"1.1", std::wstring(en.GetString()));
        EXPECT_EQ(L"1,0", std::wstring(fr.GetString()));
        EXPECT_TRUE(one->GetFilePath().IsEqualPath(PathOf(path)));
    }
}

TEST(InstalledManifestMap, HoldsReadableRecordsByIdentifierTheLastReadWinning)
{
    QTemporaryDir root;
    PutFile(root.path() + "/imsmanifesta.xml", Record("pack-1", "1.0").c_str());
    PutFile(root.path() + "/imsmanifestb.xml", Record("pack-1", "2.0").c_str());
    // This record has no version and cannot be opened, so it gets no entry. The next one is whole,
    // but its file name lacks the prefix of a record.
    PutFile(root.path() + "/imsmanifestc.xml", Record("pack-2", nullptr).c_str());
    PutFile(root.path() + "/other.xml", Record("pack-3", "1.0").c_str());
    CGalleryInstalledManifestMap map;
    EXPECT_EQ(S_OK, map.Open(COrvelDirectoryPath(root.path().toStdWString().c_str())));
    EXPECT_EQ(1u, map.GetCount());
    // Asking for an unknown identifier gives null and must not add an entry, which is why the
    // count is checked again afterwards.
    EXPECT_EQ(nullptr, map[L"pack-2"]);
    EXPECT_EQ(nullptr, map[L"pack-3"]);
    EXPECT_EQ(1u, map.GetCount());

    // Whichever of the two the listing gives last is the one kept.
    COrvelFilePathArray listed;
    // The order of a directory listing is not fixed, so the expected winner is worked out from the
    // same kind of listing instead of being written down.
    COrvelDirectoryPath(root.path().toStdWString().c_str()).FindFilesInDirectory(L"imsmanifest*.xml", listed);
    CAtlString lastOfPack1;
    for (size_t i = 0; i < listed.GetCount(); ++i) {
        // The unreadable record is passed over, because it can never replace one for pack-1.
        if (listed[i].GetFileName() != L"imsmanifestc.xml")
            lastOfPack1 = listed[i].GetFileName();
    }
    const CGalleryInstalledManifest* kept = map[L"pack-1"];
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(std::wstring(lastOfPack1 == L"imsmanifestb.xml" ? L"2.0" : L"1.0"),
              std::wstring(kept->GetVersion().GetString()));
}

TEST(InstalledManifestMap, AMissingFolderGivesAnEmptyMap)
{
    CGalleryInstalledManifestMap map;
    // A folder that does not exist counts as one without records, not as a failure.
    EXPECT_EQ(S_OK, map.Open(COrvelDirectoryPath(L"/nonexistent/folder/for/records")));
    EXPECT_EQ(0u, map.GetCount());
}

} // namespace
