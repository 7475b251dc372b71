// The package metadata: the file written, its empty markers and identifiers,
// and the requirement sets of documents with and without questions.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <tinyxml.h>

#include "GalleryItemFileHelper.h"
#include "PackageNamespaces.h"
#include "XMLHelper.h"

namespace {

// U+FEFF in UTF-8, three bytes. The tests expect it as the content of an element whose text is
// empty, so a written but empty title differs both from an element with no content at all and from
// one that Between does not find.
const char kMarker[] = "\xEF\xBB\xBF";

class PackageMetadataTest : public ::testing::Test
{
protected:
    COrvelFilePath File(const char* name) const { return COrvelFilePath(CAtlString(dir.path() + "/" + name)); }

    // Goes through a real file in the fixture's temporary folder, so the tests compare the bytes
    // as stored, encoding and escaping included. A failed write is recorded by EXPECT but does not
    // stop the test; if there is then no file to read, the result is empty and Between answers
    // with its missing text.
    QByteArray Write(const char* name, const CAtlString& format, const CAtlString& title,
                     const CAtlString& description, const CAtlString& version, const CStringList& keywords)
    {
        EXPECT_EQ(CGalleryItemFileHelper::WriteMetadataXml(File(name), format, title, description, version, keywords),
                  S_OK);
        QFile file(dir.path() + "/" + name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Puts the whole text into the failure message when it does not parse, and returns the
    // document even then, so a caller that reads on has to reckon with a document without a root.
    static boost::shared_ptr<TiXmlDocument> Parse(const QByteArray& text)
    {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.constData()), S_OK) << text.constData();
        return document;
    }

    // Searches for the first opening text at or after from and for the next closing text behind
    // it. An opening text of 3 bytes found at 10 with the closing one at 20 gives mid(13, 7). When
    // the opening text is absent the answer is a visible word and not an empty array, so an absent
    // element cannot pass for an empty one.
    static QByteArray Between(const QByteArray& text, const QByteArray& open, const QByteArray& close, int from = 0)
    {
        const int start = text.indexOf(open, from);
        if (start < 0)
            return "<missing>";
        const int end = text.indexOf(close, start + open.size());
        return text.mid(start + open.size(), end - start - open.size());
    }

    QTemporaryDir dir;
};

TEST_F(PackageMetadataTest, EmptyTextsAreWrittenAsTheMarker)
{
    // Only the version is given. Everything else is empty, which shows that an empty text still
    // gets its element, filled with the marker.
    const QByteArray text = Write("m.xml", CAtlString(), CAtlString(), CAtlString(), CAtlString(L"1.0"), CStringList());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><lom:lom xmlns:lom=\""));
    EXPECT_EQ(Between(text, "<lom:format>", "</lom:format>"), QByteArray(kMarker));
    EXPECT_EQ(Between(text, "<lom:title><lom:string language=\"en\">", "</lom:string>"), QByteArray(kMarker));
    // The count is taken inside the general section alone, because the rights section below
    // carries a marker of its own.
    EXPECT_EQ(Between(text, "<lom:general>", "</lom:general>").count("<lom:description>"), 1);
    // An empty keyword list still yields one keyword element; the next check finds the marker in
    // it.
    EXPECT_EQ(text.count("<lom:keyword>"), 1);
    EXPECT_EQ(Between(text, "<lom:keyword><lom:string language=\"en\">", "</lom:string>"), QByteArray(kMarker));
    EXPECT_EQ(Between(text, "<lom:rights>", "</lom:rights>").count(kMarker), 1);
    // Matching the requirement as one long run fixes the order of the elements and that nothing
    // stands between them, which separate checks for each element would not.
    EXPECT_TRUE(text.contains("<lom:requirement><lom:orComposite><lom:type><lom:source>LOMv1.0</lom:source>"
                              "<lom:value>browser</lom:value></lom:type><lom:name><lom:source>LOMv1.0</lom:source>"
                              "<lom:value>x-orveltech-folioset</lom:value></lom:name><lom:minimumVersion>"
                              "ms-windows:9.5;macos:9.5;unix:9.5</lom:minimumVersion></lom:orComposite>"));
    EXPECT_TRUE(text.contains("<lom:status><lom:source>LOMv1.0</lom:source><lom:value>final</lom:value>"));
    EXPECT_TRUE(text.contains("<lom:metadataSchema>LOMv1.0</lom:metadataSchema>"
                              "<lom:metadataSchema>SCORM_CAM_v1.3</lom:metadataSchema>"));
    // The result is dropped: the call is there for the check inside Parse that the text is well
    // formed.
    Parse(text);
}

TEST_F(PackageMetadataTest, TextsKeywordsAndVersion)
{
    CStringList keywords;
    keywords.Add(L"maths");
    // The empty keyword is counted as well: two keywords in, two elements out.
    keywords.Add(L"");
    const QByteArray text = Write("m.xml", CAtlString(L"application/x-orveltech-folioset"), CAtlString(L"A & B < C"),
                                  CAtlString(L"d\u00E9j\u00E0"), CAtlString(), keywords);
    EXPECT_EQ(Between(text, "<lom:title><lom:string language=\"en\">", "</lom:string>"),
              QByteArray("A &amp; B &lt; C"));
    EXPECT_EQ(Between(text, "<lom:description><lom:string language=\"en\">", "</lom:string>"),
              QByteArray("d\xC3\xA9j\xC3\xA0"));
    EXPECT_EQ(text.count("<lom:keyword>"), 2);
    // An empty version takes the creation time.
    const QByteArray created = Between(text, "<orvelgallery:creationdatetime>", "</orvelgallery:creationdatetime>");
    // This check also guards the last one. If both elements were absent, Between would answer the
    // same word for each and the two would compare equal, but that word does not match the
    // pattern.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(created).hasMatch())
        << created.constData();
    EXPECT_EQ(Between(text, "<lom:version><lom:string language=\"en\">", "</lom:string>"), created);
}

TEST_F(PackageMetadataTest, EachFileGetsItsOwnIdentifier)
{
    const QByteArray one = Write("1.xml", CAtlString(L"f"), CAtlString(L"t"), CAtlString(), CAtlString(L"1.0"),
                                 CStringList());
    const QByteArray two = Write("2.xml", CAtlString(L"f"), CAtlString(L"t"), CAtlString(), CAtlString(L"1.0"),
                                 CStringList());
    // A file holds two entries, told apart by the element just before them. The one after the
    // catalog element names the metadata object and is the same in both files; the one after the
    // category element differs from file to file.
    const QByteArray meta = Between(one, "<lom:catalog>URI</lom:catalog><lom:entry>", "</lom:entry>");
    EXPECT_EQ(meta, QByteArray(PackageNamespaces::kScormMetadataObject));
    EXPECT_EQ(Between(two, "<lom:catalog>URI</lom:catalog><lom:entry>", "</lom:entry>"), meta);
    const QByteArray first = Between(one, "<lom:category>URI</lom:category><lom:entry>", "</lom:entry>");
    const QByteArray second = Between(two, "<lom:category>URI</lom:category><lom:entry>", "</lom:entry>");
    EXPECT_NE(first, second);
    // The pattern is tied to the end of the entry only, so what comes before randomid is left
    // open. The id itself has to be upper-case hexadecimal in groups of 8, 4, 4, 4 and 12 digits.
    EXPECT_TRUE(QRegularExpression("randomid\\?id=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(first)
                    .hasMatch())
        << first.constData();
}

TEST_F(PackageMetadataTest, DefaultsFormAndFailures)
{
    // With the last three arguments left out the version is 1.0. That is not the same as passing
    // an empty version, which takes the creation time as the test of texts and keywords shows.
    ASSERT_EQ(CGalleryItemFileHelper::WriteMetadataXml(File("d.xml"), CAtlString(L"fmt"), CAtlString(L"T")), S_OK);
    QFile file(dir.path() + "/d.xml");
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    EXPECT_EQ(Between(text, "<lom:version><lom:string language=\"en\">", "</lom:string>"), QByteArray("1.0"));
    EXPECT_EQ(Between(text, "<lom:description><lom:string language=\"en\">", "</lom:string>"), QByteArray(kMarker));

    // A folder that does not exist makes the call fail; it is not created on the way.
    EXPECT_TRUE(FAILED(CGalleryItemFileHelper::WriteMetadataXml(File("no/such/m.xml"), CAtlString(L"f"),
                                                               CAtlString(L"t"))));
    EXPECT_FALSE(QFile::exists(dir.path() + "/no/such/m.xml"));
    // On Linux this device opens normally and refuses every write for lack of space, so here the
    // failure has to come from the writing and not from the opening. Systems without the device
    // skip the check.
    if (QFile::exists("/dev/full")) {
        EXPECT_TRUE(FAILED(CGalleryItemFileHelper::WriteMetadataXml(COrvelFilePath(L"/dev/full"), CAtlString(L"f"),
                                                                   CAtlString(L"t"))));
    }
}

// Gives one string per composite in document order, the type value and the minimum version with a
// bar between them. A document without the technical and requirement path gives an empty list.
// Each composite is expected to hold a type value with text and a minimumVersion element; an empty
// minimum leaves nothing after the bar.
std::vector<std::string> Composites(const boost::shared_ptr<TiXmlDocument>& document)
{
    std::vector<std::string> found;
    TiXmlElement* requirement =
        GetTiXmlChildElement(document->RootElement(), "lom:technical", "lom:requirement", nullptr);
    for (TiXmlElement* c = requirement ? requirement->FirstChildElement("lom:orComposite") : nullptr; c;
         c = c->NextSiblingElement("lom:orComposite")) {
        TiXmlElement* type = GetTiXmlChildElement(c, "lom:type", "lom:value", nullptr);
        TiXmlElement* minimum = GetTiXmlChildElement(c, "lom:minimumVersion", nullptr);
        found.push_back(std::string(type->GetText()) + "|" + (minimum->GetText() ? minimum->GetText() : ""));
    }
    return found;
}

TEST_F(PackageMetadataTest, RequirementsFollowTheQuestionPages)
{
    boost::shared_ptr<TiXmlDocument> metadata = CGalleryItemFileHelper::NewFoliosetMetadataXml();
    ASSERT_NE(metadata->RootElement(), nullptr);
    EXPECT_STREQ(GetTiXmlChildElement(metadata->RootElement(), "lom:technical", "lom:format", nullptr)->GetText(),
                 "application/x-orveltech-folioset");
    EXPECT_EQ(Composites(metadata), (std::vector<std::string>{"browser|ms-windows:9.5;macos:9.5;unix:9.5"}));

    // Question pages raise the browser minimum from 9.5 to 10.0 and add a second composite.
    CGalleryItemFileHelper::UpdateMetadataRequirements(metadata, true);
    EXPECT_EQ(Composites(metadata), (std::vector<std::string>{"browser|ms-windows:10.0;macos:10.0;unix:10.0",
                                                              "x-orveltech-folioset|ms-windows:2.1;macos:2.1;unix:2.1"}));
    // A second call with the same answer must replace the composites and not pile them up: two
    // stay two.
    CGalleryItemFileHelper::UpdateMetadataRequirements(metadata, true);
    EXPECT_EQ(Composites(metadata).size(), 2u);
    // Going back drops the second composite and lowers the browser minimum again.
    CGalleryItemFileHelper::UpdateMetadataRequirements(metadata, false);
    EXPECT_EQ(Composites(metadata), (std::vector<std::string>{"browser|ms-windows:9.5;macos:9.5;unix:9.5"}));

    // Two new documents differ in their identifiers.
    auto other = CGalleryItemFileHelper::NewFoliosetMetadataXml();
    EXPECT_STRNE(GetTiXmlChildElement(metadata->RootElement(), "lom:general", "lom:identifier", "lom:entry", nullptr)
                     ->GetText(),
                 GetTiXmlChildElement(other->RootElement(), "lom:general", "lom:identifier", "lom:entry", nullptr)
                     ->GetText());
}

TEST_F(PackageMetadataTest, MissingRequirementPathsAreCreated)
{
    boost::shared_ptr<TiXmlDocument> metadata(new TiXmlDocument());
    TiXmlHelper::InitializeTiXmlDocumentFromText(metadata, "<lom:lom><lom:general/></lom:lom>");
    CGalleryItemFileHelper::UpdateMetadataRequirements(metadata, false);
    // The created section is looked for as the last child of the root, behind the general section
    // that was there before.
    TiXmlElement* technical = metadata->RootElement()->LastChild()->ToElement();
    EXPECT_STREQ(technical->Value(), "lom:technical");
    EXPECT_EQ(Composites(metadata), (std::vector<std::string>{"browser|ms-windows:9.5;macos:9.5;unix:9.5"}));

    boost::shared_ptr<TiXmlDocument> empty(new TiXmlDocument());
    // Without a root there is nothing to hang the path on, and the document is left empty instead
    // of being given a root.
    CGalleryItemFileHelper::UpdateMetadataRequirements(empty, true);
    EXPECT_EQ(empty->FirstChild(), nullptr);
}

TEST(PackageMetadataHelpers, PathAndTextOperations)
{
    TiXmlElement composite("lom:orComposite");
    EXPECT_EQ(GetTiXmlChildElement(&composite, "lom:type", "lom:value", nullptr), nullptr);
    // A null parent gives null, even for the creating form.
    EXPECT_EQ(GetTiXmlChildElementCreate(nullptr, "a", nullptr), nullptr);
    TiXmlElement* value = GetTiXmlChildElementCreate(&composite, "lom:type", "lom:value", nullptr);
    ASSERT_NE(value, nullptr);
    // Finding the same pointer through the plain lookup proves that the created elements are
    // linked into the tree and not just returned.
    EXPECT_EQ(GetTiXmlChildElement(&composite, "lom:type", "lom:value", nullptr), value);

    SetTiXmlElementText(value, "one");
    SetTiXmlElementText(value, "two");
    EXPECT_STREQ(value->GetText(), "two");
    value->Clear();
    // LinkEndChild takes ownership of the new element, so replacing the content with text also has
    // to get rid of it. The checks below see the text and no child element.
    value->LinkEndChild(new TiXmlElement("child"));
    SetTiXmlElementText(value, "three");
    EXPECT_STREQ(value->GetText(), "three");
    EXPECT_EQ(value->FirstChildElement(), nullptr);
    SetTiXmlElementText(nullptr, "ignored");

    EXPECT_EQ(FormatUnicodeStrMetadataXml(CAtlString()), CAtlStringA(kMarker));
    EXPECT_EQ(FormatUnicodeStrMetadataXml(CAtlString(L"\u00E9")), CAtlStringA("\xC3\xA9"));
}

} // namespace
