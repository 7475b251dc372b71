/*
 * Checks the capture gallery helper's manifest writer and reader separately. The writing tests
 * fill the fixture's lists, call Write and compare the element tree on disk with a hand-written
 * one, while the reading tests put raw XML on disk and look at the parsed lists. Several lists are
 * parallel: id, title and file list number i describe one group, and link i goes with description
 * i. Lists that do not pair up must give false and leave no file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tinyxml.h>

#include "CaptureGalleryItemFileHelper.h"
#include "CaptureManifestTree.h"
#include "PackageNamespaces.h"
#include "XMLHelper.h"

using CaptureGalleryHelper = capture::CGalleryItemFileHelper;

namespace {

// Going through std::wstring keeps letters outside ASCII in a folder name. The temporary wstring
// lives until the return expression ends, long enough for CAtlString to copy it.
CAtlString Wide(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

class CaptureManifestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The version string set below is static and outlives a test. Clearing it here keeps the
        // "capture 1.0" of the groups test out of the header the other tests expect.
        ASSERT_TRUE(folder.isValid());
        ::CGalleryItemFileHelper::SetClientSoftwareVersionInfo(CAtlStringA());
    }
    COrvelFilePath In(const QString& name) const { return COrvelFilePath(Wide(folder.filePath(name))); }
    QString ManifestPath() const { return folder.filePath("imsmanifest.xml"); }

    // Many of these parameters share a type, so swapping two, say images and sounds, would still
    // compile. A list the test leaves alone goes in empty.
    bool Write()
    {
        return CaptureGalleryHelper::WriteManifestXml(In("imsmanifest.xml"), pages, images, sounds, links,
                                                        descriptions, flash, videos, sideFiles, brushes,
                                                        dependencies, themes, groupIds, groupTitles, groupFiles);
    }

    // Each test has its own fixture object, and the folder is deleted with it, so no manifest
    // carries over to the next test.
    QTemporaryDir folder;
    COrvelFilePathArray pages, images, sounds, flash, videos, sideFiles, brushes;
    CStringList links, descriptions, groupIds, groupTitles;
    CStringToStringMap dependencies, themes;
    // One shared pointer per group id. A group without pages still needs an entry, pointing to an
    // empty array.
    CFilePathArrayList groupFiles;
};

} // namespace

TEST_F(CaptureManifestTest, ACapturedImageListsItsPictureAndEveryEmptyResource)
{
    pages.Add(In("page.svg"));
    // Neither file exists on disk, as the writer only lists them. Paths go in absolute and come
    // out relative to the manifest's folder: <folder>/images/capture.png becomes
    // images/capture.png.
    images.Add(In("images/capture.png"));
    ASSERT_TRUE(Write());
    const std::string expected = Header() +
                                 "<organizations><organization id=\"pagegroups\"/></organizations><resources>"
                                 "<resource identifier=\"pages\" href=\"page.svg\" type=\"webcontent\" "
                                 "adlcp:scormType=\"asset\"><file href=\"page.svg\"/></resource>"
                                 "<resource identifier=\"images\"><file href=\"images/capture.png\"/></resource>"
                                 "<resource identifier=\"sounds\"/><resource identifier=\"attachments\"/>"
                                 "<resource identifier=\"flash\"/><resource identifier=\"videos\"/>"
                                 "<resource identifier=\"annotationmetadata\"/><resource identifier=\"brush\"/>"
                                 "</resources></manifest>";
    EXPECT_EQ(TreeOfText(expected), TreeOfFile(ManifestPath()));
}

TEST_F(CaptureManifestTest, GroupsThemesAndAttachments)
{
    ::CGalleryItemFileHelper::SetClientSoftwareVersionInfo("capture 1.0");
    pages.Add(In("page.svg"));
    links.Add(L"file://attachments/notes.pdf");
    descriptions.Add(L"Notes & more");
    groupIds.Add(L"A");
    groupTitles.Add(L"First <group>");
    groupFiles.Add(boost::shared_ptr<COrvelFilePathArray>(new COrvelFilePathArray()));
    groupFiles[0]->Add(In("a1.svg"));
    // Group B has an empty file list. It still gets its item and its B_pages resource, with an
    // empty href and no file element.
    groupIds.Add(L"B");
    groupTitles.Add(L"Empty");
    groupFiles.Add(boost::shared_ptr<COrvelFilePathArray>(new COrvelFilePathArray()));
    // Themes are keyed by the href a page gets in the manifest, not by its full path. Dependencies
    // are keyed by group id, and the key "All Group" puts its value on the general pages resource.
    themes.SetAt(L"a1.svg", L"sky");
    dependencies.SetAt(L"A", L"sky");
    dependencies.SetAt(L"All Group", L"SKY");
    ASSERT_TRUE(Write());

    const std::string tree = TreeOfFile(ManifestPath());
    // One theme resource for values equal but for case; the map's order
    // decides which of them names it.
    const std::string theme = tree.find("identifier=\"sky\" href") != std::string::npos ? "sky" : "SKY";
    std::string header = Header();
    // The trees keep attributes in order, so the place matters: filesource comes just before the
    // default namespace. Searching for " xmlns=" with the equals sign skips prefixed ones such as
    // " xmlns:adlcp=".
    header.insert(header.find(" xmlns="), " orvelfolioset:filesource=\"capture 1.0\"");
    // Entities are decoded when this text is parsed, so what is compared is "First <group>" and
    // "Notes & more" on both sides. Group resources come before the general ones, and the theme
    // resource comes last.
    const std::string expected =
        header +
        "<organizations><organization id=\"pagegroups\">"
        "<item id=\"A\" identifierref=\"A_pages\"><title>First &lt;group&gt;</title></item>"
        "<item id=\"B\" identifierref=\"B_pages\"><title>Empty</title></item>"
        "</organization></organizations><resources>"
        "<resource identifier=\"A_pages\" href=\"a1.svg\" type=\"webcontent\" adlcp:scormType=\"asset\">"
        "<file href=\"a1.svg\" orvelfolioset:theme=\"sky\"/><dependency identifierref=\"sky\"/></resource>"
        "<resource identifier=\"B_pages\" href=\"\" type=\"webcontent\" adlcp:scormType=\"asset\"/>"
        "<resource identifier=\"pages\" href=\"page.svg\" type=\"webcontent\" adlcp:scormType=\"asset\">"
        "<file href=\"page.svg\"/><dependency identifierref=\"SKY\"/></resource>"
        "<resource identifier=\"images\"/><resource identifier=\"sounds\"/>"
        "<resource identifier=\"attachments\"><file href=\"file://attachments/notes.pdf\" "
        "orvelfolioset:description=\"Notes &amp; more\"/></resource>"
        "<resource identifier=\"flash\"/><resource identifier=\"videos\"/>"
        "<resource identifier=\"annotationmetadata\"/><resource identifier=\"brush\"/>"
        "<resource identifier=\"" + theme + "\" href=\"themes\\" + theme +
        "\\theme.galleryitem\" type=\"webcontent\" adlcp:scormType=\"asset\">"
        "<file href=\"themes\\" + theme + "\\theme.galleryitem\"/></resource>"
        "</resources></manifest>";
    EXPECT_EQ(TreeOfText(expected), tree);
}

// Covers an empty page list and each pairing of parallel lists where the second list is shorter
// than the first.
TEST_F(CaptureManifestTest, ListsTooShortForTheirPartnersGiveFalseAndNoFile)
{
    struct Case {
        const char* what;
        // Counts of entries to add. In {1, 2, 1, 2, 0, 0} there is one page, and the second of two
        // group ids finds no title, so the writer must refuse.
        int pages, ids, titles, files, links, descriptions;
    } cases[] = {
        {"no page", 0, 0, 0, 0, 0, 0},
        {"a group without a title", 1, 2, 1, 2, 0, 0},
        {"a group without a file list", 1, 2, 2, 1, 0, 0},
        {"an attachment without a description", 1, 0, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so lists left over from the case before would change the
        // counts.
        pages.RemoveAll();
        groupIds.RemoveAll();
        groupTitles.RemoveAll();
        groupFiles.RemoveAll();
        links.RemoveAll();
        descriptions.RemoveAll();
        for (int i = 0; i < c.pages; ++i)
            pages.Add(In("page.svg"));
        for (int i = 0; i < c.ids; ++i)
            groupIds.Add(L"G");
        for (int i = 0; i < c.titles; ++i)
            groupTitles.Add(L"T");
        for (int i = 0; i < c.files; ++i)
            groupFiles.Add(boost::shared_ptr<COrvelFilePathArray>(new COrvelFilePathArray()));
        for (int i = 0; i < c.links; ++i)
            links.Add(L"file://attachments/x");
        for (int i = 0; i < c.descriptions; ++i)
            descriptions.Add(L"d");
        EXPECT_FALSE(Write()) << c.what;
        // The folder is shared too, so a manifest written by one case would make this check fail
        // for the cases after it as well.
        EXPECT_FALSE(QFile::exists(ManifestPath())) << c.what;
    }
}

TEST_F(CaptureManifestTest, AManifestThatCannotBeCreatedGivesFalse)
{
    // An empty page list gives false by itself, so a page is needed for the uncreatable file to be
    // the cause. The folder "missing" is never made.
    pages.Add(In("page.svg"));
    EXPECT_FALSE(CaptureGalleryHelper::WriteManifestXml(
        In("missing/imsmanifest.xml"), pages, images, sounds, links, descriptions, flash, videos, sideFiles,
        brushes, dependencies, themes, groupIds, groupTitles, groupFiles));
}

TEST_F(CaptureManifestTest, TheReaderFindsGroupResourcesByIdentifier)
{
    QFile file(ManifestPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // B_pages stands before A_pages although the items name A first. "PageGroups" and "Pages"
    // differ in case from what the writer produces, and the orvelfolioset prefix is used without
    // being declared; the reader must accept all of this.
    file.write("<manifest><organizations><organization id=\"PageGroups\">"
               "<item identifierref=\"A_pages\"><title>Alpha \xc3\xa9</title></item>"
               "<item identifierref=\"B_pages\"><title>Beta</title></item></organization></organizations>"
               "<resources>"
               "<resource identifier=\"B_pages\"><file href=\"b.svg\" orvelfolioset:theme=\"dark\"/>"
               "<dependency identifierref=\"dark\"/></resource>"
               "<resource identifier=\"A_pages\"><file href=\"a1.svg\"/><file/><file href=\"a2.svg\"/></resource>"
               "<resource identifier=\"Pages\"><file href=\"p.svg\"/><dependency identifierref=\"all\"/></resource>"
               "<resource identifier=\"attachments\"><file href=\"file://attachments/n.pdf\" "
               "orvelfolioset:description=\"N\"/><file/></resource>"
               "</resources></manifest>");
    // Closing flushes the buffered text, so the reader sees the whole manifest.
    file.close();

    CStringList pagesRead, linksRead, descriptionsRead, titlesRead, dependenciesRead;
    CStringListList filesRead;
    CStringToStringMap themesRead;
    ASSERT_TRUE(CaptureGalleryHelper::ParseManifestXml(In("imsmanifest.xml"), pagesRead, linksRead,
                                                         descriptionsRead, titlesRead, filesRead,
                                                         dependenciesRead, themesRead));
    ASSERT_EQ(2u, titlesRead.GetCount());
    // The bytes c3 a9 are UTF-8 for é and must come back as the single character U+00E9.
    EXPECT_TRUE(titlesRead[0] == CAtlString(L"Alpha \u00e9"));
    ASSERT_EQ(2u, filesRead.GetCount()) << "a group out of turn keeps its files";
    // Group A has three file elements, but the one without an href is skipped.
    ASSERT_EQ(2u, filesRead[0]->GetCount());
    EXPECT_TRUE((*filesRead[0])[0] == CAtlString(L"a1.svg"));
    EXPECT_TRUE((*filesRead[0])[1] == CAtlString(L"a2.svg"));
    ASSERT_EQ(1u, filesRead[1]->GetCount());
    EXPECT_TRUE((*filesRead[1])[0] == CAtlString(L"b.svg"));
    // One entry per group in item order, then one for the general pages. A has no dependency and
    // gives an empty string, which keeps "dark" at B's index 1.
    ASSERT_EQ(3u, dependenciesRead.GetCount());
    EXPECT_TRUE(dependenciesRead[0].IsEmpty());
    EXPECT_TRUE(dependenciesRead[1] == CAtlString(L"dark"));
    EXPECT_TRUE(dependenciesRead[2] == CAtlString(L"all"));
    ASSERT_EQ(1u, pagesRead.GetCount());
    EXPECT_TRUE(pagesRead[0] == CAtlString(L"p.svg"));
    CAtlString theme;
    EXPECT_TRUE(themesRead.Lookup(L"b.svg", theme) && theme == CAtlString(L"dark"));
    // Unlike in a group, an attachment without an href is kept, as an empty link with an empty
    // description, so both lists stay the same length.
    ASSERT_EQ(2u, linksRead.GetCount());
    EXPECT_TRUE(linksRead[0] == CAtlString(L"file://attachments/n.pdf"));
    EXPECT_TRUE(descriptionsRead[0] == CAtlString(L"N"));
    EXPECT_TRUE(linksRead[1].IsEmpty() && descriptionsRead[1].IsEmpty());
}

TEST_F(CaptureManifestTest, TheReaderRefusesWhatItCannotParse)
{
    // The same lists go through both failing calls and must still be empty afterwards.
    CStringList a, b, c, d, e;
    CStringListList f;
    CStringToStringMap g;
    EXPECT_FALSE(CaptureGalleryHelper::ParseManifestXml(In("absent.xml"), a, b, c, d, f, e, g));
    QFile file(ManifestPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Neither element is closed, so the text is not well-formed XML.
    file.write("<manifest><resources>");
    file.close();
    EXPECT_FALSE(CaptureGalleryHelper::ParseManifestXml(In("imsmanifest.xml"), a, b, c, d, f, e, g));
    // Counts are unsigned, so the sum is zero only if the pages, titles, dependencies and file
    // lists are all empty.
    EXPECT_EQ(0u, a.GetCount() + d.GetCount() + e.GetCount() + f.GetCount());
}
