// LOM metadata as XML: the tree the writer makes, its empty markers and
// optional parts, what the reader takes back, the writer's failures, and
// the "metadata.xml" of gallery item files written whole or updated in
// place.
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryTestSupport.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <boost/shared_ptr.hpp>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kMarker[] = "\xEF\xBB\xBF";

// Writes the record to a string. The output is copied before the writer is released. The checks
// are EXPECT because ASSERT returns without a value and cannot be used in a function that returns
// one.
std::string Written(const CGalleryMetadata* metadata, bool embedded)
{
    IORVELXMLWriter* writer = nullptr;
    EXPECT_EQ(S_OK, IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer));
    EXPECT_EQ(S_OK, metadata->Write(writer, embedded));
    const std::string text(writer->get_output().GetString());
    writer->Release();
    return text;
}

// The document owns its elements, so a caller must hold the returned pointer for as long as it
// uses any of them. In a call such as Load(Parsed(text)->RootElement()) the temporary lives until
// the call is done.
boost::shared_ptr<TiXmlDocument> Parsed(const std::string& text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())) << text;
    return document;
}

// Walks down from root by child names; a shorter path leaves the remaining names null. The result
// is null when the path does not exist, which the tests use to show that an element was left out.
TiXmlElement* At(TiXmlElement* root, const char* a, const char* b = nullptr, const char* c = nullptr,
                 const char* d = nullptr)
{
    return CGallery::GetTiXmlChildElement(root, a, b, c, d, static_cast<const char*>(nullptr));
}

// Gives the empty string both for a missing element and for one without text, so absence has to be
// checked with At instead.
std::string TextAt(TiXmlElement* root, const char* a, const char* b = nullptr, const char* c = nullptr,
                   const char* d = nullptr)
{
    TiXmlElement* element = At(root, a, b, c, d);
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

// Keeps the order of the collection, so comparing the result also checks the order of the entries.
std::vector<std::pair<std::wstring, std::wstring>> Entries(const CGalleryLanguageStringCollection* strings)
{
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    for (uint32_t i = 0; i < strings->GetCount(); ++i)
        entries.emplace_back(WideOf(strings->GetLanguageAt(i)), WideOf(strings->GetStringAt(i)));
    return entries;
}

std::vector<std::pair<std::wstring, std::wstring>> Entries(const CGalleryKeyedStringCollection* pairs)
{
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    for (uint32_t i = 0; i < pairs->GetCount(); ++i)
        entries.emplace_back(WideOf(pairs->GetKeyAt(i)), WideOf(pairs->GetStringAt(i)));
    return entries;
}

// In the checks, Pairs{...} stands in an extra pair of parentheses: without them the preprocessor
// would take the commas inside the braces as separators of macro arguments.
typedef std::vector<std::pair<std::wstring, std::wstring>> Pairs;

// A record with every field set.
void FillIn(CGalleryMetadata* m)
{
    // The values are chosen to need care in XML: & in the identifiers and the version, angle
    // brackets in the French title, and a letter outside ASCII in the French keyword.
    m->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=file&id=7");
    m->GetTitle()->Add(L"de", L"Sonne");
    m->GetTitle()->Add(L"fr", L"Soleil <chaud>");
    m->GetKeywords()->Add(L"de", L"stern");
    m->GetKeywords()->Add(L"fr", L"\u00e9toile");
    m->SetSortOverride(L"0001");
    m->SetOriginalId(L"http://gallery.folioset.invalid/uniqueid?type=file&id=1");
    m->SetShowInLanguages(L"de;fr-CA");
    m->SetHideInLanguages(L"en");
    m->SetFormat(L"application/x-orveltech-galleryitem;x-original-type=image/png");
    m->SetVersion(L"2 & more");
    m->SetCreationDateTime(LocalTime(2011, 3, 5, 14, 7, 9));
    m->GetMinimumRequirements()->Add(L"a", L"9.5");
    m->GetMaximumRequirements()->Add(L"b", L"11");
    // "b" goes in before "a" on purpose, so that a reading that returns them sorted can be told
    // from one that keeps this order.
    m->GetMaximumRequirements()->Add(L"a", L"10");
}

// Counterpart of FillIn: a value changed there must be changed here too. Tests that write another
// identifier have to set this one again before they call it.
void ExpectFilledIn(const CGalleryMetadata* m)
{
    EXPECT_EQ(std::wstring(L"http://gallery.folioset.invalid/uniqueid?type=file&id=7"), WideOf(m->GetIdentifier()));
    EXPECT_EQ((Pairs{{L"de", L"Sonne"}, {L"fr", L"Soleil <chaud>"}}), Entries(m->GetTitle()));
    EXPECT_EQ((Pairs{{L"de", L"stern"}, {L"fr", L"\u00e9toile"}}), Entries(m->GetKeywords()));
    EXPECT_EQ(std::wstring(L"0001"), WideOf(m->GetSortOverride()));
    EXPECT_EQ(std::wstring(L"http://gallery.folioset.invalid/uniqueid?type=file&id=1"), WideOf(m->GetOriginalId()));
    EXPECT_EQ(std::wstring(L"de;fr-CA"), WideOf(m->GetShowInLanguages()));
    EXPECT_EQ(std::wstring(L"en"), WideOf(m->GetHideInLanguages()));
    EXPECT_EQ(std::wstring(L"application/x-orveltech-galleryitem;x-original-type=image/png"), WideOf(m->GetFormat()));
    EXPECT_EQ(std::wstring(L"2 & more"), WideOf(m->GetVersion()));
    EXPECT_EQ(LocalTime(2011, 3, 5, 14, 7, 9), m->GetCreationDateTime());
    EXPECT_EQ((Pairs{{L"a", L"9.5"}}), Entries(m->GetMinimumRequirements()));
    // Requirements come back in the order of their program names.
    EXPECT_EQ((Pairs{{L"a", L"10"}, {L"b", L"11"}}), Entries(m->GetMaximumRequirements()));
}

// --- The tree --------------------------------------------------------------

TEST(GalleryMetadataXml, AnEmptyRecordWritesEveryPartWithTheEmptyMarker)
{
    Metadata empty;
    const std::string text = Written(empty.p, false);
    // A missing language text is written under "en", with the marker as its content.
    const std::string marked = std::string("<lom:string language=\"en\">") + kMarker + "</lom:string>";
    for (const char* part : {"<lom:title>", "<lom:description>", "<lom:keyword>", "<lom:version>"}) {
        const size_t at = text.find(part);
        ASSERT_NE(std::string::npos, at) << part;
        // The marked string has to begin right where the part's start tag ends, so neither white
        // space nor another element may come between them.
        EXPECT_EQ(at + std::strlen(part), text.find(marked, at)) << part;
    }
    // The format holds its text directly, without the lom:string layer of the parts above.
    EXPECT_NE(std::string::npos, text.find(std::string("<lom:format>") + kMarker + "</lom:format>"));
    EXPECT_EQ(std::string::npos, text.find("creationdatetime"));
    EXPECT_EQ(std::string::npos, text.find("sortoverride"));
    EXPECT_EQ(std::string::npos, text.find("originalid"));
    EXPECT_EQ(std::string::npos, text.find("lom:requirement"));

    boost::shared_ptr<TiXmlDocument> document = Parsed(text);
    TiXmlElement* root = document->RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("lom:lom", root->Value());
    EXPECT_STREQ("http://ltsc.ieee.org/xsd/LOM", root->Attribute("xmlns:lom"));
    EXPECT_STREQ(CGalleryMetadata::GalleryNamespace, root->Attribute("xmlns:orvelgallery"));
    EXPECT_EQ("URI", TextAt(root, "lom:metaMetadata", "lom:identifier", "lom:catalog"));
    EXPECT_EQ("http://www.adlnet.org/metadata/MDO_01", TextAt(root, "lom:metaMetadata", "lom:identifier", "lom:entry"));
    EXPECT_EQ("URI", TextAt(root, "lom:general", "lom:identifier", "lom:category"));
    // The identifier under lom:general names its scheme in lom:category, the one under
    // lom:metaMetadata in lom:catalog. The two are not interchangeable.
    EXPECT_EQ(nullptr, At(root, "lom:general", "lom:identifier", "lom:catalog"));
    EXPECT_EQ("final", TextAt(root, "lom:lifeCycle", "lom:status", "lom:value"));
    EXPECT_EQ("no", TextAt(root, "lom:rights", "lom:cost", "lom:value"));
    EXPECT_EQ("yes", TextAt(root, "lom:rights", "lom:copyrightAndOtherRestrictions", "lom:value"));

    Metadata read;
    ASSERT_EQ(S_OK, read->Load(root));
    // The record had no title, but one round through XML gives it an entry: the marker in a title
    // is read as an empty text under "en".
    EXPECT_EQ((Pairs{{L"en", L""}}), Entries(read->GetTitle()));
    ASSERT_EQ(1u, read->GetKeywords()->GetCount());
    EXPECT_EQ(std::wstring(L"en"), WideOf(read->GetKeywords()->GetLanguageAt(0)));
    // A keyword keeps the marker itself as its text, and IsEmptyString counts that as empty.
    // Comparing with L"" as for the title would fail here.
    EXPECT_TRUE(CGallery::IsEmptyString(read->GetKeywords()->GetStringAt(0)));
    EXPECT_EQ(0u, read->GetCreationDateTime());

    // Inside a manifest the namespaces are the manifest's.
    boost::shared_ptr<TiXmlDocument> inside = Parsed(Written(empty.p, true));
    // TinyXML does not resolve prefixes, so the tree parses even though lom is not declared in
    // this text.
    TiXmlElement* embedded = inside->RootElement();
    ASSERT_NE(nullptr, embedded);
    EXPECT_EQ(nullptr, embedded->Attribute("xmlns:lom"));
    EXPECT_EQ(nullptr, embedded->Attribute("xmlns:orvelgallery"));
}

TEST(GalleryMetadataXml, EveryFieldReadsBackAsItWasWritten)
{
    Metadata written;
    FillIn(written.p);
    const std::string text = Written(written.p, false);
    EXPECT_NE(std::string::npos, text.find("<lom:string language=\"en\">2 &amp; more</lom:string>"));
    EXPECT_NE(std::string::npos, text.find("Soleil &lt;chaud&gt;"));
    // The date is written in local time without a zone, in the form that ParseDateTime takes back.
    EXPECT_NE(std::string::npos, text.find("<orvelgallery:creationdatetime>2011-03-05T14:07:09<"));

    boost::shared_ptr<TiXmlDocument> document = Parsed(text);
    TiXmlElement* root = document->RootElement();
    // The description is the first title, with its language.
    TiXmlElement* description = At(root, "lom:general", "lom:description", "lom:string");
    ASSERT_NE(nullptr, description);
    EXPECT_STREQ("de", description->Attribute("language"));
    EXPECT_STREQ("Sonne", description->GetText());
    // The sort override has no language of its own in the record; it is written as a lom:string
    // under "en".
    TiXmlElement* sortOverride = At(root, "lom:general", "orvelgallery:sortoverride", "lom:string");
    ASSERT_NE(nullptr, sortOverride);
    EXPECT_STREQ("en", sortOverride->Attribute("language"));

    // Minimum names first, then maximum names not seen before.
    TiXmlElement* first = At(root, "lom:technical", "lom:requirement");
    ASSERT_NE(nullptr, first);
    TiXmlElement* second = first->NextSiblingElement("lom:requirement");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(nullptr, second->NextSiblingElement("lom:requirement"));
    EXPECT_EQ("browser", TextAt(first, "lom:orComposite", "lom:type", "lom:value"));
    EXPECT_EQ("a", TextAt(first, "lom:orComposite", "lom:name", "lom:value"));
    EXPECT_EQ("9.5", TextAt(first, "lom:orComposite", "lom:minimumVersion"));
    EXPECT_EQ("10", TextAt(first, "lom:orComposite", "lom:maximumVersion"));
    EXPECT_EQ("b", TextAt(second, "lom:orComposite", "lom:name", "lom:value"));
    // A limit that is not set leaves out its element altogether, without an empty marker.
    EXPECT_EQ(nullptr, At(second, "lom:orComposite", "lom:minimumVersion"));
    EXPECT_EQ("11", TextAt(second, "lom:orComposite", "lom:maximumVersion"));

    Metadata read;
    ASSERT_EQ(S_OK, read->Load(root));
    ExpectFilledIn(read.p);
}

TEST(GalleryMetadataXml, TheReaderKeepsWhatIsMissingAndTakesOnlyKnownRequirementTypes)
{
    Metadata read;
    // The record is filled before loading, so a field that the reader leaves alone shows its old
    // value and one that it clears shows as empty.
    FillIn(read.p);
    const std::string text =
        "<lom:lom><lom:technical>"
        "<lom:requirement><lom:orComposite><lom:type><lom:value>Browser</lom:value></lom:type>"
        "<lom:name><lom:value>c</lom:value></lom:name><lom:minimumVersion>1</lom:minimumVersion>"
        "</lom:orComposite></lom:requirement>"
        "<lom:requirement><lom:orComposite><lom:type><lom:value>x-orveltech-folioset</lom:value></lom:type>"
        "<lom:name><lom:value>d</lom:value></lom:name><lom:maximumVersion>4</lom:maximumVersion>"
        "</lom:orComposite><lom:orComposite><lom:type><lom:value>browser</lom:value></lom:type>"
        "<lom:name><lom:value></lom:value></lom:name><lom:minimumVersion>2</lom:minimumVersion>"
        "</lom:orComposite></lom:requirement>"
        "</lom:technical><lom:lifeCycle><orvelgallery:creationdatetime>2011-02-30T00:00:00"
        "</orvelgallery:creationdatetime></lom:lifeCycle></lom:lom>";
    // Of the three entries only "d" is taken. "Browser" differs in case from the known type, so
    // "c" is dropped, and the last entry has a known type but an empty name. None of this is an
    // error: Load still returns S_OK.
    ASSERT_EQ(S_OK, read->Load(Parsed(text)->RootElement()));
    EXPECT_EQ((Pairs{{L"a", L"9.5"}}), Entries(read->GetMinimumRequirements()));
    // Requirements are added to those already in the record, so "d" follows the old "b" and "a".
    // Loading into a used record therefore gathers the requirements of both.
    EXPECT_EQ((Pairs{{L"b", L"11"}, {L"a", L"10"}, {L"d", L"4"}}), Entries(read->GetMaximumRequirements()));
    // A date element that is present but does not parse, here 30 February, sets the date to 0 and
    // does not keep the old one.
    EXPECT_EQ(0u, read->GetCreationDateTime());
    // No "lom:general", no format element: those fields stay.
    EXPECT_EQ(2u, read->GetTitle()->GetCount());
    EXPECT_EQ(2u, read->GetKeywords()->GetCount());
    EXPECT_EQ(std::wstring(L"0001"), WideOf(read->GetSortOverride()));
    // The lifeCycle part is there but has no version element, and the old version stays.
    EXPECT_EQ(std::wstring(L"2 & more"), WideOf(read->GetVersion()));
    EXPECT_EQ(std::wstring(L"application/x-orveltech-galleryitem;x-original-type=image/png"), WideOf(read->GetFormat()));

    // A general part without keywords clears them; an empty sort override
    // clears it; a marker leaves the original identifier as it was; a title
    // without a language is dropped.
    const std::string general =
        std::string("<lom:lom><lom:general><lom:title><lom:string>x</lom:string>"
                    "<lom:string language=\"it\">Sole</lom:string></lom:title>"
                    "<orvelgallery:sortoverride><lom:string language=\"en\"></lom:string></orvelgallery:sortoverride>"
                    "<orvelgallery:originalid>") +
        kMarker + "</orvelgallery:originalid></lom:general></lom:lom>";
    // The same record is loaded again, so what is checked next builds on the first load. The title
    // is replaced as a whole: both old entries go, and the Italian one is all that is left.
    ASSERT_EQ(S_OK, read->Load(Parsed(general)->RootElement()));
    EXPECT_EQ((Pairs{{L"it", L"Sole"}}), Entries(read->GetTitle()));
    EXPECT_EQ(0u, read->GetKeywords()->GetCount());
    EXPECT_TRUE(CGallery::IsEmptyString(read->GetSortOverride()));
    EXPECT_EQ(std::wstring(L"http://gallery.folioset.invalid/uniqueid?type=file&id=1"), WideOf(read->GetOriginalId()));

    // The casts choose among the overloads of Load and Write, which take an item file path as
    // well; a bare nullptr would not say which one is meant.
    EXPECT_EQ(E_INVALIDARG, read->Load(static_cast<TiXmlElement*>(nullptr)));
    EXPECT_EQ(E_INVALIDARG, read->Write(static_cast<IORVELXMLWriter*>(nullptr), true));
}

// The record that one writing and reading makes of the text, written again.
std::string Cycled(const std::string& text)
{
    // A new record for each round, so that nothing but the text itself carries over. A text that
    // comes out unchanged has settled, and further rounds would not change it either.
    Metadata read;
    EXPECT_EQ(S_OK, read->Load(Parsed(text)->RootElement())) << text;
    return Written(read.p, false);
}

// The language and text go in as they are, without escaping, so they must already be in the form
// they have in the XML.
std::string KeywordWith(const char* language, const std::string& text)
{
    return std::string("<lom:keyword><lom:string language=\"") + language + "\">" + text + "</lom:string></lom:keyword>";
}

TEST(GalleryMetadataXml, AWrittenRecordIsWrittenTheSameAfterReadingItBack)
{
    Metadata none;
    Metadata marked;
    marked->GetKeywords()->Add(L"fr", L"\uFEFF");
    Metadata filled;
    FillIn(filled.p);
    for (const Metadata* record : {&none, &marked, &filled}) {
        const std::string once = Written(record->p, false);
        // The filled record holds its maximums as b, a and reads them back as a, b. The text is
        // still the same, since "a" is also a minimum and is written first both times.
        EXPECT_EQ(once, Cycled(once));
    }
    EXPECT_NE(std::string::npos, Written(none.p, false).find(KeywordWith("en", kMarker)));

    Metadata read;
    ASSERT_EQ(S_OK, read->Load(Parsed(Written(none.p, false))->RootElement()));
    // The keyword list was empty and now has one entry, the marker. Both states are written alike,
    // which is why the text does not change even though the record does.
    EXPECT_EQ((Pairs{{L"en", L"\uFEFF"}}), Entries(read->GetKeywords()));

    // An empty keyword is written without text, which reads as the marker;
    // from then on it is written the same.
    Metadata empty;
    // An entry with an empty text is not the same as no entry. It takes one more round to settle:
    // the first text has an empty lom:string, the second has the marker, and the third equals the
    // second.
    empty->GetKeywords()->Add(L"en", L"");
    const std::string once = Written(empty.p, false);
    EXPECT_NE(std::string::npos, once.find(KeywordWith("en", "")));
    const std::string twice = Cycled(once);
    EXPECT_NE(std::string::npos, twice.find(KeywordWith("en", kMarker)));
    EXPECT_EQ(twice, Cycled(twice));
}

TEST(GalleryMetadataXml, AKeywordThatXmlCannotHoldSettlesAfterTheFirstRound)
{
    // Control characters cannot stand in XML: the writer leaves them out,
    // here the whole language, so the next reading drops that keyword and
    // the record is written with the marker keyword from then on.
    const std::string damaged =
        "<lom:lom><lom:general><lom:keyword><lom:string language=\"\x19\x19\x9b\x87\">"
        "\xEF\x15\xBB\xBF;</lom:string></lom:keyword></lom:general></lom:lom>";
    const std::string once = Cycled(damaged);
    // After the first round the language is empty and a lone semicolon is left of the text, so
    // this text still differs from what it settles to.
    EXPECT_NE(std::string::npos, once.find(KeywordWith("", ";")));
    const std::string twice = Cycled(once);
    // With its only keyword dropped for want of a language, the record has none, and the writer
    // puts the marker keyword in its place.
    EXPECT_NE(std::string::npos, twice.find(KeywordWith("en", kMarker)));
    EXPECT_EQ(twice, Cycled(twice));
}

// Fails from the nth start tag on, as the real writer fails every call
// after its first failure, and counts the calls made after that.
struct FailingWriter : CMyStringWriter
{
    // failAt is the number of start tags let through before the failure: 0 fails the very first, 5
    // lets five pass and fails the sixth.
    explicit FailingWriter(int failAt) : left(failAt) {}
    HRESULT startElement(const char* name) override
    {
        // The order matters. Count comes first, so once the writer has failed the call is counted
        // and left is no longer touched; otherwise left-- lets the call through until it finds 0.
        if (Count() || left-- == 0)
            return Fail();
        return CMyStringWriter::startElement(name);
    }
    // The other calls never start a failure. They pass through until a start tag has failed, and
    // from then on they are counted and refused.
    HRESULT endElement(const char* name) override { return Count() ? Fail() : CMyStringWriter::endElement(name); }
    HRESULT WriteTextAttribute(const char* name, const char* value) override
    {
        return Count() ? Fail() : CMyStringWriter::WriteTextAttribute(name, value);
    }
    HRESULT WriteEscapedElementContents(const char* text) override
    {
        return Count() ? Fail() : CMyStringWriter::WriteEscapedElementContents(text);
    }
    // Tells whether the writer has already failed and counts the call if so. The call that causes
    // the failure is not counted, since failed is still false when it gets here.
    bool Count()
    {
        if (failed)
            ++callsAfterFailure;
        return failed;
    }
    HRESULT Fail()
    {
        // Set on the first failure and never cleared, so every later call is refused too. The code
        // differs from the E_FAIL of the item file tests, which shows that Write returns the
        // writer's own error.
        failed = true;
        return E_ACCESSDENIED;
    }
    int left;
    bool failed = false;
    int callsAfterFailure = 0;
};

TEST(GalleryMetadataXml, TheWriterStopsAtTheFirstFailingCall)
{
    Metadata metadata;
    FillIn(metadata.p);
    // The root tag, one near the start and one deeper in the tree. The filled record must have
    // more than 30 start tags, or the last case would finish and return S_OK.
    for (int failAt : {0, 5, 30}) {
        // The writer is counted by references and starts with one for this test. It is read after
        // Write and only then released.
        FailingWriter* writer = new FailingWriter(failAt);
        EXPECT_EQ(E_ACCESSDENIED, metadata->Write(writer, false)) << failAt;
        // At most the rest of the one element call that failed.
        EXPECT_LE(writer->callsAfterFailure, 2) << failAt;
        writer->Release();
    }
}

TEST(GalleryMetadataXml, SettingAnElementTextReplacesItsFirstTextAndKeepsTheRest)
{
    boost::shared_ptr<TiXmlDocument> document = Parsed("<r><e><c/>old<d/>more</e><f><c/></f><g>x</g></r>");
    TiXmlElement* root = document->RootElement();
    // The first text, "old", is replaced where it stands between <c/> and <d/>, and "more" after
    // it is not touched. Element "f" has no text, so its new one goes behind the existing child.
    CGalleryMetadata::SetElementTextValue(At(root, "e"), L"n\u00e9w");
    CGalleryMetadata::SetElementTextValue(At(root, "f"), L"added");
    // An empty value is written as the marker, so the element does not lose its text node. The
    // null element in the next call is simply ignored.
    CGalleryMetadata::SetElementTextValue(At(root, "g"), L"");
    CGalleryMetadata::SetElementTextValue(nullptr, L"nothing");
    TiXmlPrinter printer;
    // Without indent and line breaks the whole tree prints as one line that can be compared
    // exactly.
    printer.SetIndent("");
    printer.SetLineBreak("");
    root->Accept(&printer);
    EXPECT_EQ(std::string("<r><e><c />n\xC3\xA9w<d />more</e><f><c />added</f><g>") + kMarker + "</g></r>",
              std::string(printer.CStr()));
}

// --- Item files ------------------------------------------------------------

class GalleryItemMetadata : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(place.isValid()); }

    // A null metadataXml makes an item file without a "metadata.xml" entry.
    COrvelFilePath Item(const char* metadataXml) { return MakeItemFile(place, metadataXml); }
    static void Put(const QString& path, const char* bytes) { PutFile(path, bytes); }
    static std::string Entry(const COrvelFilePath& item, const wchar_t* name)
    {
        BYTE* data = nullptr;
        DWORD size = 0;
        // An entry that cannot be read gives the empty string, the same as an empty entry would.
        if (!CZipHelper::UnzipToMemory(item, name, data, size))
            return std::string();
        // The bytes are copied by size, not up to a zero byte, and the buffer is then handed back
        // with free, as the caller owns it.
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        free(data);
        return bytes;
    }
    // Whether a file of the temporary folder still holds the text.
    static bool TemporaryFileHolds(const std::string& text)
    {
        // The temporary folder is not this test's own, so other files may match the pattern. Each
        // test therefore looks for an identifier that it alone writes, not for the mere presence
        // of a file.
        const QString folder = QString(COrvelDirectoryPath::GetFoliosetTempDirectoryPath().GetDirectoryPathString());
        QDirIterator files(folder, {QStringLiteral("metadata*.xml")}, QDir::Files);
        while (files.hasNext()) {
            if (ReadBytes(files.next()).find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // Every test has its own fixture and so its own folder, which is removed with its contents
    // when the fixture goes.
    QTemporaryDir place;
};

TEST_F(GalleryItemMetadata, AWholeEntryReplacesTheOldOneAndReadsBack)
{
    const COrvelFilePath item = Item("<lom:lom><lom:general><lom:title><lom:string language=\"en\">Old"
                                     "</lom:string></lom:title></lom:general></lom:lom>");
    Metadata written;
    FillIn(written.p);
    written->SetIdentifier(L"whole-7f3a91");
    // With true the old entry is not consulted: the title "Old" must be gone, while the other
    // entries of the item file, such as page0.svg, stay.
    ASSERT_EQ(S_OK, written->Write(item, true));
    const std::string entry = Entry(item, L"metadata.xml");
    // Position 0 means that nothing, not even a byte order mark, stands before the XML
    // declaration.
    EXPECT_EQ(0u, entry.find("<?xml"));
    EXPECT_NE(std::string::npos, entry.find("xmlns:orvelgallery="));
    EXPECT_EQ(std::string::npos, entry.find("Old"));
    EXPECT_EQ("<svg/>", Entry(item, L"page0.svg"));
    EXPECT_FALSE(TemporaryFileHolds("whole-7f3a91"));

    Metadata read;
    ASSERT_EQ(S_OK, read->Load(item));
    // The unique identifier served the search for leftover files. It gives way to the one that
    // ExpectFilledIn expects.
    read->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=file&id=7");
    ExpectFilledIn(read.p);
}

TEST_F(GalleryItemMetadata, AnUpdateSetsTheListedFieldsAndKeepsEverythingElse)
{
    // The old text mixes parts the update must replace (identifier, title, keyword, format,
    // requirement) with parts the record knows nothing of (the attributes, coverage, educational,
    // size). It has no lom:lifeCycle, so the update has to add that.
    const COrvelFilePath item = Item(
        "<?xml version=\"1.0\"?>\n<lom:lom xmlns:lom=\"urn:lom\" data-kept=\"1\">"
        "<lom:general structure=\"atomic\"><lom:identifier><lom:category>URI</lom:category>"
        "<lom:entry>old</lom:entry></lom:identifier>"
        "<lom:title><lom:string language=\"en\">Old</lom:string></lom:title>"
        "<lom:keyword><lom:string language=\"en\">stale</lom:string></lom:keyword>"
        "<lom:coverage><lom:string language=\"en\">Europe</lom:string></lom:coverage></lom:general>"
        "<lom:educational><lom:difficulty><lom:value>easy</lom:value></lom:difficulty></lom:educational>"
        "<lom:technical><lom:format>image/png</lom:format><lom:size>42</lom:size>"
        "<lom:requirement><lom:orComposite><lom:type><lom:value>browser</lom:value></lom:type>"
        "<lom:name><lom:value>gone</lom:value></lom:name></lom:orComposite></lom:requirement>"
        "</lom:technical></lom:lom>");
    Metadata written;
    FillIn(written.p);
    written->SetIdentifier(L"update-51c2d0");
    ASSERT_EQ(S_OK, written->Write(item, false));
    EXPECT_FALSE(TemporaryFileHolds("update-51c2d0"));

    const std::string entry = Entry(item, L"metadata.xml");
    boost::shared_ptr<TiXmlDocument> document = Parsed(entry);
    TiXmlElement* root = document->RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("1", root->Attribute("data-kept"));
    // The root keeps its own namespace address. The update finds its elements by their prefixed
    // names and does not depend on what the prefix is bound to.
    EXPECT_STREQ("urn:lom", root->Attribute("xmlns:lom"));
    EXPECT_STREQ("atomic", At(root, "lom:general")->Attribute("structure"));
    EXPECT_EQ("Europe", TextAt(root, "lom:general", "lom:coverage", "lom:string"));
    EXPECT_EQ("easy", TextAt(root, "lom:educational", "lom:difficulty", "lom:value"));
    EXPECT_EQ("42", TextAt(root, "lom:technical", "lom:size"));
    EXPECT_EQ("update-51c2d0", TextAt(root, "lom:general", "lom:identifier", "lom:entry"));
    EXPECT_EQ("2011-03-05T14:07:09", TextAt(root, "lom:lifeCycle", "orvelgallery:creationdatetime"));
    // Keywords and requirements are replaced as whole lists: "stale" and "gone" have no
    // counterpart in the record and would survive a merge. Reading is different, there
    // requirements are added to those present.
    EXPECT_EQ(std::string::npos, entry.find("stale"));
    EXPECT_EQ(std::string::npos, entry.find("gone"));

    Metadata read;
    ASSERT_EQ(S_OK, read->Load(item));
    read->SetIdentifier(L"http://gallery.folioset.invalid/uniqueid?type=file&id=7");
    ExpectFilledIn(read.p);
}

TEST_F(GalleryItemMetadata, AnUpdateWritesTheMarkerForEmptyFieldsAndTheEpochForNoDate)
{
    const COrvelFilePath item = Item("<lom:lom/>");
    Metadata written;
    // One field has a value, so the reading at the end can tell a written text from the empty
    // fields.
    written->SetSortOverride(L"0001");
    ASSERT_EQ(S_OK, written->Write(item, false));
    boost::shared_ptr<TiXmlDocument> document = Parsed(Entry(item, L"metadata.xml"));
    TiXmlElement* root = document->RootElement();
    ASSERT_NE(nullptr, root);
    for (const std::vector<const char*>& path : std::vector<std::vector<const char*>>{
             {"lom:general", "lom:identifier", "lom:entry"},
             {"lom:general", "orvelgallery:originalid"},
             {"lom:general", "orvelgallery:showinlanguages"},
             {"lom:technical", "lom:format"},
             {"lom:lifeCycle", "lom:version", "lom:string"}}) {
        // Paths of two names pass null as the third, which ends the walk at the second.
        TiXmlElement* element = At(root, path[0], path[1], path.size() > 2 ? path[2] : nullptr);
        EXPECT_NE(nullptr, element) << path.back();
    }
    // Unlike a whole writing, which leaves out a date of 0, the update writes the start of the
    // epoch in local time.
    EXPECT_EQ(CGalleryMetadata::FormatDateTime(0, true),
              CAtlString(TextAt(root, "lom:lifeCycle", "orvelgallery:creationdatetime").c_str()));
    EXPECT_EQ(nullptr, At(root, "lom:technical", "lom:requirement"));

    Metadata read;
    // A date other than 0 is set first, so the 0 after loading must come from the file. The epoch
    // text lies before 1971, the parser refuses it, and "no date" survives the round.
    read->SetCreationDateTime(12345);
    ASSERT_EQ(S_OK, read->Load(item));
    EXPECT_EQ(0u, read->GetCreationDateTime());
    EXPECT_EQ(std::wstring(L"0001"), WideOf(read->GetSortOverride()));
}

TEST_F(GalleryItemMetadata, ADamagedOrMissingEntryIsReplacedWhole)
{
    // Cut off, no XML, and no entry at all. The cast gives the list a single element type, which a
    // bare nullptr beside the literals would not.
    for (const char* metadataXml : {"<lom:lom><lom:general>", "not xml at all", static_cast<const char*>(nullptr)}) {
        const COrvelFilePath item = Item(metadataXml);
        Metadata written;
        FillIn(written.p);
        // An update was asked for, but there is no tree to update, so the entry is written whole
        // and the call still succeeds. The gallery namespace checked next is in none of the three
        // inputs.
        ASSERT_EQ(S_OK, written->Write(item, false)) << (metadataXml ? metadataXml : "none");
        EXPECT_NE(std::string::npos, Entry(item, L"metadata.xml").find("xmlns:orvelgallery="));
        Metadata read;
        ASSERT_EQ(S_OK, read->Load(item));
        ExpectFilledIn(read.p);
    }
}

TEST_F(GalleryItemMetadata, AnItemFileThatCannotBeUpdatedIsLeftAsItWas)
{
    Metadata written;
    written->SetIdentifier(L"missing-9e04b7");
    const COrvelFilePath missing = PathOf(place.path() + QStringLiteral("/missing.galleryitem"));
    // Neither mode creates the item file. The temporary metadata file must be gone after a failure
    // as well, not only after a success.
    EXPECT_EQ(E_FAIL, written->Write(missing, true));
    EXPECT_EQ(E_FAIL, written->Write(missing, false));
    EXPECT_FALSE(missing.FileExists());
    EXPECT_FALSE(TemporaryFileHolds("missing-9e04b7"));

    const COrvelFilePath notZip = PathOf(place.path() + QStringLiteral("/plain.galleryitem"));
    Put(QString(notZip.GetFilePathString()), "plain text");
    // The file exists but is no archive. Its content is compared in full afterwards, since a
    // writing that fails halfway could leave it shortened or mixed.
    EXPECT_EQ(E_FAIL, written->Write(notZip, true));
    EXPECT_EQ("plain text", ReadBytes(QString(notZip.GetFilePathString())));

    Metadata read;
    EXPECT_TRUE(FAILED(read->Load(missing)));
    // Reading needs the entry to be there, whereas writing to the same kind of item file succeeds
    // and adds it.
    EXPECT_TRUE(FAILED(read->Load(Item(nullptr))));
}

} // namespace
