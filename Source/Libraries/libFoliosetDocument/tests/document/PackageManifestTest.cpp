// The package manifest: what is written for documents and items, and what
// the reader takes back out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tinyxml.h>

#include "GalleryItemFileHelper.h"
#include "PackageNamespaces.h"
#include "XMLHelper.h"

namespace {

CAtlString W(const QString& text)
{
    return CAtlString(text);
}

// Holds the arguments of the manifest writer, all empty at first, so a test fills in only what it
// is about. Attachment references and descriptions belong together by index, and so do group ids,
// titles and page lists: add to each of them even when the entry is empty.
struct ManifestInputs {
    COrvelFilePathArray pages, images, sounds, flash, videos, metadata, brushes, files3D, html;
    CStringList attachmentRefs, attachmentDescriptions, groupIds, groupTitles;
    CStringToStringMap groupThemes, pageThemes;
    CFilePathArrayList groupPages;
};

// Each test works in a temporary folder of its own. It writes a manifest there and looks at the
// raw text, at the parsed elements, or at what the reader gives back.
class PackageManifestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The version text is static and ends up in the manifest, so it is cleared before and
        // after each test. Otherwise the value set by one test would show up in the next.
        CGalleryItemFileHelper::SetClientSoftwareVersionInfo(CAtlStringA());
    }
    void TearDown() override { CGalleryItemFileHelper::SetClientSoftwareVersionInfo(CAtlStringA()); }

    COrvelFilePath InDir(const QString& relative) const { return COrvelFilePath(W(dir.path() + "/" + relative)); }
    COrvelFilePath Manifest() const { return InDir("imsmanifest.xml"); }

    // Many neighbouring arguments have the same type, such as pages, images and sounds. The
    // compiler would not notice two of them swapped, so keep to the order of the writer's
    // parameters.
    bool Write(const ManifestInputs& in)
    {
        return CGalleryItemFileHelper::WriteManifestXml(
            Manifest(), in.pages, in.images, in.sounds, in.attachmentRefs, in.attachmentDescriptions, in.flash,
            in.videos, in.metadata, in.brushes, in.files3D, in.html, in.groupThemes, in.pageThemes, in.groupIds,
            in.groupTitles, in.groupPages);
    }

    // Gives the bytes as written, for checks on the order and spelling that a parsed document no
    // longer shows.
    QByteArray Text() const
    {
        QFile file(QString(Manifest().GetFilePathString()));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // A parse failure is reported here, but the document is returned all the same. Elements found
    // in it belong to it, so callers keep it in a variable while they use them.
    boost::shared_ptr<TiXmlDocument> Parsed() const
    {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, Manifest()), S_OK);
        return document;
    }

    // Compares the identifier exactly, upper and lower case included, and gives the first match or
    // null. The manifest must have a "resources" element.
    static TiXmlElement* Resource(const boost::shared_ptr<TiXmlDocument>& document, const char* identifier)
    {
        TiXmlElement* resources = document->RootElement()->FirstChildElement("resources");
        for (TiXmlElement* r = resources->FirstChildElement(); r; r = r->NextSiblingElement())
            if (r->Attribute("identifier") && strcmp(r->Attribute("identifier"), identifier) == 0)
                return r;
        return nullptr;
    }

    static std::vector<std::string> Hrefs(TiXmlElement* resource)
    {
        std::vector<std::string> hrefs;
        for (TiXmlElement* f = resource->FirstChildElement("file"); f; f = f->NextSiblingElement("file"))
            hrefs.push_back(f->Attribute("href") ? f->Attribute("href") : "<none>");
        return hrefs;
    }

    // Creates the folders on the way and replaces an older file. The file is closed on return, so
    // a parser started next sees all of it.
    void WriteFile(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(PackageManifestTest, OnePageDocumentWithoutGroups)
{
    ManifestInputs in;
    in.pages.Add(InDir("page1.svg"));
    ASSERT_TRUE(Write(in));

    const QByteArray text = Text();
    // The comparison stops where the first namespace begins; the namespaces are checked at the end
    // by their constants.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><manifest "
                                "identifier=\"id1\" version=\"2006-01\" xmlns=\""))
        << text.constData();
    // No version text is set, so the attribute must be left out altogether and not written empty.
    EXPECT_FALSE(text.contains("orvelfolioset:filesource"));
    EXPECT_TRUE(text.contains("<metadata><schema>ADL SCORM</schema><schemaversion>CAM 1.3</schemaversion>"
                              "<adlcp:location>metadata.xml</adlcp:location></metadata>"));
    // Without groups the organization is still written, only without items.
    EXPECT_TRUE(text.contains("<organizations><organization id=\"pagegroups\"/></organizations>"));
    // The usual resources appear even when they have no files, in this order. Web content and 3D
    // models are the exception: the checks below want them absent when there are none.
    EXPECT_TRUE(text.contains("<resource identifier=\"pages\" href=\"page1.svg\" type=\"webcontent\" "
                              "adlcp:scormType=\"asset\"><file href=\"page1.svg\"/></resource>"
                              "<resource identifier=\"images\"/><resource identifier=\"sounds\"/>"
                              "<resource identifier=\"attachments\"/><resource identifier=\"flash\"/>"
                              "<resource identifier=\"videos\"/><resource identifier=\"annotationmetadata\"/>"
                              "<resource identifier=\"brush\"/></resources></manifest>"))
        << text.constData();
    EXPECT_FALSE(text.contains("3D files"));
    EXPECT_FALSE(text.contains("\"html\""));
    EXPECT_TRUE(text.contains(QByteArray("xmlns:orvelfolioset=\"") + PackageNamespaces::kFoliosetDocument));
    EXPECT_TRUE(text.contains(QByteArray("xmlns:orvelgallery=\"") + PackageNamespaces::kFoliosetGallery));
}

TEST_F(PackageManifestTest, GroupsThemesAndFilesRoundTrip)
{
    CGalleryItemFileHelper::SetClientSoftwareVersionInfo(CAtlStringA("Folioset Linux 11.0"));
    ManifestInputs in;
    in.pages.Add(InDir("page1.svg"));
    in.pages.Add(InDir("page2.svg"));
    // The ampersand here, and the quotes and angle brackets in the texts below, must be escaped in
    // the file and come back unchanged.
    in.images.Add(InDir("images/a & b.png"));
    in.attachmentRefs.Add(L"attachments/notes.pdf");
    in.attachmentDescriptions.Add(L"Notes \"draft\"");
    // A reference may also point outside the package. Its empty description still takes a place,
    // so that both lists stay in step.
    in.attachmentRefs.Add(L"file:///home/t/x.doc");
    in.attachmentDescriptions.Add(L"");
    in.groupIds.Add(L"group1");
    in.groupTitles.Add(L"Fractions <one>");
    in.groupIds.Add(L"group2");
    in.groupTitles.Add(L"Empty");
    boost::shared_ptr<COrvelFilePathArray> first(new COrvelFilePathArray());
    first->Add(InDir("page1.svg"));
    first->Add(InDir("page2.svg"));
    in.groupPages.Add(first);
    // The second group has no pages but still needs its list, because groups and page lists are
    // matched by position.
    in.groupPages.Add(boost::shared_ptr<COrvelFilePathArray>(new COrvelFilePathArray()));
    // Themes are looked up by group id. The key "All Group" stands for no single group: its theme
    // T2 becomes the dependency of the "pages" resource.
    in.groupThemes.SetAt(L"group1", L"T1");
    in.groupThemes.SetAt(L"All Group", L"T2");
    // A page theme goes by the page's file name. Only page2.svg has one, so page1.svg must carry
    // no theme attribute.
    in.pageThemes.SetAt(L"page2.svg", L"T1");
    ASSERT_TRUE(Write(in));

    auto document = Parsed();
    EXPECT_STREQ(document->RootElement()->Attribute("orvelfolioset:filesource"), "Folioset Linux 11.0");
    TiXmlElement* group1 = Resource(document, "group1_pages");
    ASSERT_NE(group1, nullptr);
    // The address of a group is that of its first page. For the empty group below it is an empty
    // text, not a missing attribute.
    EXPECT_STREQ(group1->Attribute("href"), "page1.svg");
    EXPECT_EQ(Hrefs(group1), (std::vector<std::string>{"page1.svg", "page2.svg"}));
    EXPECT_EQ(group1->FirstChildElement("file")->Attribute("orvelfolioset:theme"), nullptr);
    EXPECT_STREQ(group1->FirstChildElement("file")->NextSiblingElement("file")->Attribute("orvelfolioset:theme"),
                 "T1");
    EXPECT_STREQ(group1->FirstChildElement("dependency")->Attribute("identifierref"), "T1");
    TiXmlElement* group2 = Resource(document, "group2_pages");
    ASSERT_NE(group2, nullptr);
    EXPECT_STREQ(group2->Attribute("href"), "");
    EXPECT_EQ(group2->FirstChildElement(), nullptr);
    TiXmlElement* pages = Resource(document, "pages");
    EXPECT_STREQ(pages->FirstChildElement("dependency")->Attribute("identifierref"), "T2");
    // The page theme goes on group resources only.
    EXPECT_EQ(pages->FirstChildElement("file")->NextSiblingElement("file")->Attribute("orvelfolioset:theme"),
              nullptr);
    EXPECT_EQ(Hrefs(Resource(document, "images")), (std::vector<std::string>{"images/a & b.png"}));
    TiXmlElement* theme = Resource(document, "T1");
    ASSERT_NE(theme, nullptr);
    // The theme path is written with backslashes, unlike the other paths in the manifest.
    EXPECT_STREQ(theme->Attribute("href"), "themes\\T1\\theme.galleryitem");
    ASSERT_NE(Resource(document, "T2"), nullptr);

    CStringList readPages, refs, descriptions, titles, themes;
    CStringListList groupPages;
    CStringToStringMap pageThemes;
    // Starts with a value of its own, so that the last check proves the reader has replaced it.
    CAtlString software(L"unchanged");
    ASSERT_TRUE(CGalleryItemFileHelper::ParseManifestXml(Manifest(), readPages, refs, descriptions, titles,
                                                         groupPages, themes, pageThemes, software));
    ASSERT_EQ(readPages.GetCount(), 2u);
    EXPECT_EQ(readPages[1], CAtlString(L"page2.svg"));
    ASSERT_EQ(refs.GetCount(), 2u);
    EXPECT_EQ(refs[1], CAtlString(L"file:///home/t/x.doc"));
    ASSERT_EQ(descriptions.GetCount(), 2u);
    EXPECT_EQ(descriptions[0], CAtlString(L"Notes \"draft\""));
    EXPECT_TRUE(descriptions[1].IsEmpty());
    ASSERT_EQ(titles.GetCount(), 2u);
    EXPECT_EQ(titles[0], CAtlString(L"Fractions <one>"));
    // An empty group still gets its own empty list, because its resource is in the file in the
    // right place.
    ASSERT_EQ(groupPages.GetCount(), 2u);
    EXPECT_EQ(groupPages[0]->GetCount(), 2u);
    EXPECT_EQ(groupPages[1]->GetCount(), 0u);
    // Group 1, group 2 (no dependency), then "pages".
    ASSERT_EQ(themes.GetCount(), 3u);
    EXPECT_EQ(themes[0], CAtlString(L"T1"));
    EXPECT_TRUE(themes[1].IsEmpty());
    EXPECT_EQ(themes[2], CAtlString(L"T2"));
    CAtlString pageTheme;
    EXPECT_TRUE(pageThemes.Lookup(CAtlString(L"page2.svg"), pageTheme));
    EXPECT_EQ(pageTheme, CAtlString(L"T1"));
    EXPECT_EQ(software, CAtlString(L"Folioset Linux 11.0"));
}

// The two groups name the same theme in different case, and only one theme resource may be written
// for them.
TEST_F(PackageManifestTest, ThemeResourcesAreDistinctWithoutCase)
{
    ManifestInputs in;
    in.pages.Add(InDir("page1.svg"));
    in.groupThemes.SetAt(L"group1", L"T1");
    in.groupThemes.SetAt(L"group2", L"t1");
    ASSERT_TRUE(Write(in));
    const QByteArray text = Text();
    EXPECT_EQ(text.count("theme.galleryitem\" type="), 1) << text.constData();
}

TEST_F(PackageManifestTest, WebContentAndModelsAreListed)
{
    WriteFile("html/widget/index.html", "x");
    WriteFile("html/widget/js/app.js", "x");
    WriteFile("html/widget/.hidden", "x");
    ManifestInputs in;
    in.pages.Add(InDir("page1.svg"));
    // The html entry is a folder whose files are listed one by one, down through its subfolders
    // and without the hidden one. The model entry below is a file.
    in.html.Add(InDir("html/widget"));
    in.files3D.Add(InDir("collada/m.dae"));
    ASSERT_TRUE(Write(in));
    auto document = Parsed();
    TiXmlElement* html = Resource(document, "html");
    ASSERT_NE(html, nullptr);
    auto hrefs = Hrefs(html);
    // Sorted before comparing, so the test does not depend on the order in which the folder is
    // read.
    std::sort(hrefs.begin(), hrefs.end());
    EXPECT_EQ(hrefs, (std::vector<std::string>{"html/widget/index.html", "html/widget/js/app.js"}));
    ASSERT_NE(Resource(document, "3D files"), nullptr);
    EXPECT_EQ(Hrefs(Resource(document, "3D files")), (std::vector<std::string>{"collada/m.dae"}));
}

TEST_F(PackageManifestTest, WriteFailuresAreReported)
{
    ManifestInputs in;
    in.pages.Add(InDir("page1.svg"));
    // The writer does not create a missing folder but reports failure. The call is spelled out
    // because Write always uses the usual path.
    EXPECT_FALSE(CGalleryItemFileHelper::WriteManifestXml(
        InDir("missing/imsmanifest.xml"), in.pages, in.images, in.sounds, in.attachmentRefs,
        in.attachmentDescriptions, in.flash, in.videos, in.metadata, in.brushes, in.files3D, in.html,
        in.groupThemes, in.pageThemes, in.groupIds, in.groupTitles, in.groupPages));
    // A full disk: the file is created but its contents do not arrive.
    if (QFile::exists("/dev/full")) {
        // On Linux this device can be opened, but writing to it fails for lack of space. A writer
        // that checks only the opening would report success.
        EXPECT_FALSE(CGalleryItemFileHelper::WriteManifestXml(
            COrvelFilePath(L"/dev/full"), in.pages, in.images, in.sounds, in.attachmentRefs,
            in.attachmentDescriptions, in.flash, in.videos, in.metadata, in.brushes, in.files3D, in.html,
            in.groupThemes, in.pageThemes, in.groupIds, in.groupTitles, in.groupPages));
    }
    // A document without a single page is refused too, even though its path is fine.
    ManifestInputs none;
    EXPECT_FALSE(Write(none));
}

TEST_F(PackageManifestTest, ReaderMatchesGroupsStrictlyInOrder)
{
    // Written by hand to hold what the writer would not produce: other spelling of the names, an
    // organization that must be ignored, resources out of order and files without an address. The
    // reader waits for the groups in the order of the organization. When g2_pages comes up it is
    // still waiting for g1_pages, so it passes over it and does not come back.
    WriteFile("imsmanifest.xml",
              "<manifest><organizations>"
              "<organization id=\"other\"><item identifierref=\"x_pages\"><title>X</title></item></organization>"
              "<organization id=\"PageGroups\">"
              "<item identifierref=\"g1_pages\"><title>One</title></item>"
              "<item identifierref=\"g2_pages\"/></organization></organizations>"
              "<resources>"
              "<resource identifier=\"g2_pages\"><file href=\"page3.svg\"/></resource>"
              "<resource identifier=\"g1_pages\"><file href=\"page1.svg\" orvelfolioset:theme=\"A\"/>"
              "<dependency identifierref=\"T\"/></resource>"
              "<resource identifier=\"PAGES\"><file href=\"page1.svg\"/><file/><dependency identifierref=\"D\"/>"
              "</resource>"
              "<resource identifier=\"Attachments\"><file href=\"attachments/a.txt\"/><file/></resource>"
              "</resources></manifest>");
    CStringList pages, refs, descriptions, titles, themes;
    CStringListList groupPages;
    CStringToStringMap pageThemes;
    CAtlString software(L"kept");
    ASSERT_TRUE(CGalleryItemFileHelper::ParseManifestXml(Manifest(), pages, refs, descriptions, titles, groupPages,
                                                         themes, pageThemes, software));
    ASSERT_EQ(titles.GetCount(), 2u);
    EXPECT_EQ(titles[0], CAtlString(L"One"));
    // An item without a title still adds an empty one, so the titles count the groups that were
    // announced.
    EXPECT_TRUE(titles[1].IsEmpty());
    // One page list for two titles: g2 was passed over. Code that uses the results cannot take it
    // for granted that both have the same length.
    ASSERT_EQ(groupPages.GetCount(), 1u);
    EXPECT_EQ((*groupPages[0])[0], CAtlString(L"page1.svg"));
    ASSERT_EQ(themes.GetCount(), 2u);
    EXPECT_EQ(themes[0], CAtlString(L"T"));
    // Themes follow the resources that were matched. The second entry comes from "PAGES", whose
    // name is found whatever its case, and not from the second group.
    EXPECT_EQ(themes[1], CAtlString(L"D"));
    // A page without an address is dropped, whereas an attachment without one is kept as an empty
    // reference, as the next checks show.
    ASSERT_EQ(pages.GetCount(), 1u);
    ASSERT_EQ(refs.GetCount(), 2u);
    EXPECT_EQ(descriptions.GetCount(), 2u);
    EXPECT_TRUE(refs[1].IsEmpty());
    // The manifest names no source software, so the reader leaves the caller's text alone.
    EXPECT_EQ(software, CAtlString(L"kept"));
    EXPECT_EQ(pageThemes.GetCount(), 1u);
}

// Tries a missing file, one that breaks off with its elements still open, and one that has a
// declaration but no root element.
TEST_F(PackageManifestTest, ReaderFailsWithoutReadableDocument)
{
    CStringList pages, refs, descriptions, titles, themes;
    CStringListList groupPages;
    CStringToStringMap pageThemes;
    CAtlString software;
    EXPECT_FALSE(CGalleryItemFileHelper::ParseManifestXml(InDir("none.xml"), pages, refs, descriptions, titles,
                                                          groupPages, themes, pageThemes, software));
    WriteFile("bad.xml", "<manifest><resources>");
    EXPECT_FALSE(CGalleryItemFileHelper::ParseManifestXml(InDir("bad.xml"), pages, refs, descriptions, titles,
                                                          groupPages, themes, pageThemes, software));
    WriteFile("empty.xml", "<?xml version=\"1.0\"?>");
    EXPECT_FALSE(CGalleryItemFileHelper::ParseManifestXml(InDir("empty.xml"), pages, refs, descriptions, titles,
                                                          groupPages, themes, pageThemes, software));
    // All three calls used the same lists, so this shows that none of the failures left anything
    // behind in them.
    EXPECT_EQ(pages.GetCount() + themes.GetCount() + titles.GetCount(), 0u);
}

} // namespace
