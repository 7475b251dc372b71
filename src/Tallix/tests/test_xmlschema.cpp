/*
 * Checks the life of whole XML documents: parsing from text, bytes and files, printing, saving,
 * copying between documents and answering a message with XML. The tests go through NewDoc,
 * DocFromFile, the print functions and DocToFile, mostly writing a document and parsing or
 * searching the result. They tell three outcomes apart: a null document for a failed parse, an
 * empty string when there is nothing to print, and a bogus string when printing fails. The last
 * tests cover entities: external ones are not read, and internal ones are expanded only up to a
 * bound. File tests work in a temporary folder that is removed after each test.
 */
#include "body.h"
#include "content.h"
#include "headers.h"
#include "message.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;

namespace {

using TallixTest::Bytes;
using TallixTest::T;
using TallixTest::Utf8;

// A buffer without data may convert to a null pointer, from which a std::string must not be built.
std::string AsString(const ByteBuffer& bytes)
{
    const char* data = bytes;
    return data ? std::string(data, bytes.Length) : std::string();
}

std::string Name(const xercesc::DOMNode* node)
{
    return node ? Utf8(StringBuffer(AsUnits(node->getNodeName()))) : std::string("(null)");
}

// The text of the whole subtree, CDATA sections included, or "(null)" for a missing node.
std::string Text(const xercesc::DOMNode* node)
{
    return node ? Utf8(StringBuffer(AsUnits(node->getTextContent()))) : std::string("(null)");
}

// Version 1.0, encoding UTF-8 and standalone; the spacing is the serializer's.
bool HasDeclaration(const std::string& text)
{
    // Only the part before the first "?>" is searched, so an attribute in the body that looks the
    // same cannot pass for the declaration. The text must also begin with it, so a leading byte
    // order mark or space fails.
    const size_t end = text.find("?>");
    if (text.compare(0, 6, "<?xml ") != 0 || end == std::string::npos)
        return false;
    const std::string declaration = text.substr(0, end);
    return declaration.find("version=\"1.0\"") != std::string::npos &&
           declaration.find("encoding=\"UTF-8\"") != std::string::npos &&
           declaration.find("standalone=\"yes\"") != std::string::npos;
}

// Gives each test a new folder under /tmp and deletes it with its contents afterwards.
class XmlFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tallix-xml-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { boost::filesystem::remove_all(folder_); }

    // Binary mode keeps the bytes as given. Writing a name again replaces the earlier file, which
    // the entity test relies on when it reuses doc.xml.
    std::string Write(const std::string& name, const std::string& content)
    {
        const std::string path = folder_ + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        return path;
    }

    static std::string Read(const std::string& path)
    {
        return AsString(BytesFromFile(StringBuffer(path.c_str())));
    }

    std::string folder_;
};

TEST(XmlDocuments, EmptyDocumentsAndFailedParses)
{
    // The cast picks the overload for UTF-16 text. Null text makes a document with no root element
    // and no parser behind it.
    XmlDocumentPtr empty = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    ASSERT_TRUE(empty);
    EXPECT_NE(nullptr, XmlSchema::DocumentNode(empty));
    EXPECT_EQ(nullptr, XmlSchema::DocumentElement(empty));
    EXPECT_EQ(nullptr, empty->Parser);
    EXPECT_TRUE(empty->Owned);
    const StringBuffer printed = XmlSchema::PrintDoc(empty, true);
    // Not bogus but empty: a document without content has nothing to print, which is not a
    // failure.
    EXPECT_FALSE(printed.isBogus());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(0, XmlSchema::PrintDocUTF8(empty, true).Length);

    EXPECT_FALSE(XmlSchema::NewDoc(T(u"")));               // zero bytes do not parse
    XmlDocumentPtr fromNoBytes = XmlSchema::NewDoc(ByteBuffer());
    ASSERT_TRUE(fromNoBytes);                              // but no bytes make an empty document
    EXPECT_EQ(nullptr, XmlSchema::DocumentElement(fromNoBytes));

    // In turn: an unclosed element, a wrong end tag, text without an element, two root elements
    // and an undeclared prefix.
    const char16_t* malformed[] = {u"<a>", u"<a></b>", u"text", u"<a/><b/>", u"<p:a/>"};
    for (const char16_t* text : malformed)
        EXPECT_FALSE(XmlSchema::NewDoc(T(text)));
    // A high surrogate without its low half is not valid UTF-16, so this text has to be refused as
    // well.
    const unsigned short lone[] = {'<', 'a', '>', 0xD800, '<', '/', 'a', '>', 0};
    EXPECT_FALSE(XmlSchema::NewDoc(lone));

    // A null document pointer is accepted by these calls and prints as an empty string, like a
    // document without a root.
    XmlDocumentPtr none;
    EXPECT_EQ(nullptr, XmlSchema::DocumentNode(none));
    EXPECT_EQ(nullptr, XmlSchema::DocumentElement(none));
    EXPECT_TRUE(XmlSchema::PrintDoc(none, true).isEmpty());
    EXPECT_FALSE(XmlSchema::PrintDoc(none, true).isBogus());
}

TEST(XmlDocuments, ParsedTreeKeepsWhitespaceCommentsAndNamespaces)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(
        T(u"<r xmlns:t='urn:t'> <!--c--><t:a x='1'>\u00e9<![CDATA[<b>]]></t:a></r>"));
    ASSERT_TRUE(doc);
    EXPECT_NE(nullptr, doc->Parser);
    xercesc::DOMElement* root = XmlSchema::DocumentElement(doc);
    ASSERT_NE(nullptr, root);
    // The blank between the start tag and the comment has to survive as a text node of its own, or
    // the sibling steps below would land on other nodes.
    xercesc::DOMNode* space = root->getFirstChild();
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(xercesc::DOMNode::TEXT_NODE, space->getNodeType());
    EXPECT_EQ(xercesc::DOMNode::COMMENT_NODE, space->getNextSibling()->getNodeType());
    xercesc::DOMNode* a = space->getNextSibling()->getNextSibling();
    EXPECT_EQ("t:a", Name(a));
    EXPECT_EQ("urn:t", Utf8(StringBuffer(AsUnits(a->getNamespaceURI()))));
    // The CDATA section stays separate from the text before it; the text content then joins both,
    // which gives U+00E9 followed by the characters of the section.
    EXPECT_EQ(xercesc::DOMNode::CDATA_SECTION_NODE, a->getLastChild()->getNodeType());
    EXPECT_EQ("\xc3\xa9<b>", Text(a));
}

TEST(XmlDocuments, BytesAreDecodedByTheirDeclaration)
{
    // Byte 0xE9 is U+00E9 in ISO-8859-1 and comes out as the two UTF-8 bytes C3 A9. The second
    // document has no declaration, so its bytes are read as UTF-8, the XML default.
    XmlDocumentPtr latin = XmlSchema::NewDoc(Bytes("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9</a>"));
    ASSERT_TRUE(latin);
    EXPECT_EQ("\xc3\xa9", Text(XmlSchema::DocumentElement(latin)));
    XmlDocumentPtr utf8 = XmlSchema::NewDoc(Bytes("<a>\xc3\xa9</a>"));
    ASSERT_TRUE(utf8);
    EXPECT_EQ("\xc3\xa9", Text(XmlSchema::DocumentElement(utf8)));
    EXPECT_FALSE(XmlSchema::NewDoc(Bytes("<a>")));
}

TEST(XmlDocuments, PrintDocForcesVersionAndStandalone)
{
    // The input declares version 1.1 and standalone no, the opposite of what the output must say.
    XmlDocumentPtr doc =
        XmlSchema::NewDoc(T(u"<?xml version='1.1' standalone='no'?><quiz><q n='1'>caf\u00e9 &amp; \u4e2d</q></quiz>"));
    ASSERT_TRUE(doc);
    const std::string text = Utf8(XmlSchema::PrintDoc(doc, true));
    EXPECT_TRUE(HasDeclaration(text)) << text;
    EXPECT_NE(std::string::npos, text.find("caf\xc3\xa9 &amp; \xe4\xb8\xad"));
    // Printing changes the document itself and not just the output: afterwards the DOM reports
    // version 1.0 and standalone.
    EXPECT_EQ("1.0", Utf8(StringBuffer(AsUnits(doc->Document->getXmlVersion()))));
    EXPECT_TRUE(doc->Document->getXmlStandalone());

    const ByteBuffer bytes = XmlSchema::PrintDocUTF8(doc, true);
    // Both print functions have to give the same text, byte for byte once it is in UTF-8.
    EXPECT_EQ(text, AsString(bytes));

    // The printed text parses again to the same content.
    XmlDocumentPtr again = XmlSchema::NewDoc(XmlSchema::PrintDoc(doc, true));
    ASSERT_TRUE(again);
    xercesc::DOMElement* q = XmlSchema::DocumentElement(again)->getFirstElementChild();
    EXPECT_EQ(Text(XmlSchema::DocumentElement(doc)), Text(q));
}

TEST(XmlDocuments, UnwritableTextGivesNullString)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<a/>"));
    ASSERT_TRUE(doc);
    // Appended through the DOM because the parser would already refuse a lone surrogate.
    const XMLCh lone[] = {0xD800, 0};
    XmlSchema::DocumentElement(doc)->appendChild(doc->Document->createTextNode(lone));
    const StringBuffer printed = XmlSchema::PrintDoc(doc, true);
    EXPECT_TRUE(printed.isBogus());
    // A bogus string converts to a null pointer, so callers that take the raw pointer can notice
    // the failure as well.
    EXPECT_EQ(nullptr, static_cast<const unsigned short*>(printed));
    EXPECT_EQ(0, XmlSchema::PrintDocUTF8(doc, true).Length);
}

TEST(XmlDocuments, PrintElement)
{
    // Both namespaces are declared on the root only, while the element to be printed is its child
    // a.
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<r xmlns:t='urn:t' xmlns='urn:d'><t:a><b>x</b></t:a></r>"));
    ASSERT_TRUE(doc);
    auto* a = static_cast<xercesc::DOMElement*>(XmlSchema::DocumentElement(doc)->getFirstChild());

    const std::string fragment = Utf8(XmlSchema::PrintElement(a, false));
    EXPECT_EQ(std::string::npos, fragment.find("<?xml")) << fragment;
    // The fragment has to bring along the declarations it inherits. Without them the prefix t
    // would be unbound and b would lose the namespace urn:d when parsed alone.
    EXPECT_NE(std::string::npos, fragment.find("xmlns:t=\"urn:t\"")) << fragment;
    XmlDocumentPtr reparsed = XmlSchema::NewDoc(XmlSchema::PrintElement(a, false));
    ASSERT_TRUE(reparsed);
    xercesc::DOMElement* b = static_cast<xercesc::DOMElement*>(
        XmlSchema::DocumentElement(reparsed)->getElementsByTagName(u"b")->item(0));
    ASSERT_NE(nullptr, b);
    EXPECT_EQ("urn:d", Utf8(StringBuffer(AsUnits(b->getNamespaceURI()))));

    const std::string whole = Utf8(XmlSchema::PrintElement(a, true));
    EXPECT_TRUE(HasDeclaration(whole)) << whole;
    EXPECT_EQ(a, XmlSchema::DocumentElement(doc)->getFirstChild()); // stays in its document

    // No element gives an empty string that is not bogus, with or without a declaration.
    EXPECT_TRUE(XmlSchema::PrintElement(nullptr, true).isEmpty());
    EXPECT_FALSE(XmlSchema::PrintElement(nullptr, false).isBogus());
}

TEST(XmlDocuments, ImportCopiesDeep)
{
    XmlDocumentPtr source = XmlSchema::NewDoc(T(u"<s><item id='7'><sub>t</sub></item></s>"));
    ASSERT_TRUE(source);
    auto* item = static_cast<xercesc::DOMElement*>(XmlSchema::DocumentElement(source)->getFirstChild());

    XmlDocumentPtr target = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    // An empty target has no root yet, so the first copy becomes the document element.
    xercesc::DOMElement* root = XmlSchema::Import(target, item);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(root, XmlSchema::DocumentElement(target));
    EXPECT_EQ("t", Text(root));

    // A document can have only one root, so a second import is appended below the existing one.
    // The source item can be used again because it was copied, not moved.
    xercesc::DOMElement* second = XmlSchema::Import(target, item);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, root->getLastChild());
    EXPECT_EQ("7", Utf8(StringBuffer(AsUnits(second->getAttribute(u"id")))));
    // The copy has to belong to the target, since the DOM does not allow nodes of different
    // documents in one tree.
    EXPECT_EQ(target->Document, second->getOwnerDocument());

    EXPECT_EQ(nullptr, XmlSchema::Import(target, nullptr));
    EXPECT_EQ(nullptr, XmlSchema::Import(XmlDocumentPtr(), item));
}

TEST(XmlDocuments, RespondWithXml)
{
    // The new message has no response set up by the test, so RespondWithXml has to create the body
    // and its content.
    boost::shared_ptr<Message> message(new Message());
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<answer/>"));
    XmlSchema::RespondWithXml(message, doc);
    ASSERT_TRUE(message->Response);
    EXPECT_EQ(200, message->StatusCode);
    ASSERT_TRUE(message->Response->Content);
    // Compares the pointers: the content holds the same document and not a copy.
    EXPECT_EQ(doc, message->Response->Content->Xml);
    EXPECT_EQ("text/xml", Utf8(message->Response->Headers[Header::ContentType]));

    boost::shared_ptr<Message> emptyDoc(new Message());
    // Starts from a response that already has a header, a text and status 404, to show that old
    // state does not leak into the answer.
    emptyDoc->Response.reset(new Body());
    emptyDoc->Response->Headers[Header::ContentType] = StringBuffer("text/plain");
    emptyDoc->Response->Content.reset(new Content(T(u"old")));
    emptyDoc->StatusCode = 404;
    XmlSchema::RespondWithXml(emptyDoc, XmlDocumentPtr());
    EXPECT_EQ(200, emptyDoc->StatusCode);
    EXPECT_EQ("text/xml", Utf8(emptyDoc->Response->Headers[Header::ContentType]));
    // The content type was overwritten and not added a second time.
    EXPECT_EQ(1, emptyDoc->Response->Headers.Count);
    ASSERT_TRUE(emptyDoc->Response->Content);
    // A null document still gives a content object, but one with neither XML nor the old text.
    EXPECT_FALSE(emptyDoc->Response->Content->Xml);
    EXPECT_TRUE(emptyDoc->Response->Content->Text.isEmpty());
}

TEST_F(XmlFiles, SaveAndLoad)
{
    // The file name holds a non-ASCII character as UTF-8 bytes, so the path conversion is tested
    // too.
    const std::string path = folder_ + "/r\xc3\xa9sultats.xml";
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<?xml version='1.1'?><gradebook><s>\u00e9</s></gradebook>"));
    ASSERT_TRUE(XmlSchema::DocToFile(doc, StringBuffer(path.c_str())));
    const std::string saved = Read(path);
    EXPECT_TRUE(HasDeclaration(saved)) << saved;
    // The first three bytes must not be the UTF-8 byte order mark.
    EXPECT_NE("\xef\xbb\xbf", saved.substr(0, 3));

    XmlDocumentPtr loaded = XmlSchema::DocFromFile(StringBuffer(path.c_str()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ("\xc3\xa9", Text(XmlSchema::DocumentElement(loaded)->getFirstElementChild()));

    // Relative paths are taken against the current folder.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(folder_.c_str()));
    XmlDocumentPtr relative = XmlSchema::DocFromFile(StringBuffer("r\xc3\xa9sultats.xml"));
    // The current folder belongs to the whole process, so it is restored before the result is
    // checked; a failed check then cannot affect later tests.
    ASSERT_EQ(0, chdir(previous));
    free(previous);
    EXPECT_TRUE(relative);

    // Saving again replaces the file.
    XmlDocumentPtr smaller = XmlSchema::NewDoc(T(u"<g/>"));
    ASSERT_TRUE(XmlSchema::DocToFile(smaller, StringBuffer(path.c_str())));
    EXPECT_EQ(std::string::npos, Read(path).find("gradebook"));
}

TEST_F(XmlFiles, SaveAndLoadFailures)
{
    const std::string nothing = folder_ + "/nothing.xml";
    EXPECT_FALSE(XmlSchema::DocToFile(XmlDocumentPtr(), StringBuffer(nothing.c_str())));
    EXPECT_FALSE(XmlSchema::DocToFile(XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr)),
                                      StringBuffer(nothing.c_str())));
    // A null document and one without a root are both refused before a file comes into being.
    EXPECT_FALSE(boost::filesystem::exists(nothing));

    // A folder that does not exist: false, not an exception.
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<a/>"));
    EXPECT_FALSE(XmlSchema::DocToFile(doc, StringBuffer((folder_ + "/missing/a.xml").c_str())));
    EXPECT_FALSE(XmlSchema::DocToFile(doc, nullptr));

    EXPECT_FALSE(XmlSchema::DocFromFile(StringBuffer((folder_ + "/missing.xml").c_str())));
    // An empty file is a failed load, unlike an empty ByteBuffer, which makes an empty document.
    EXPECT_FALSE(XmlSchema::DocFromFile(StringBuffer(Write("empty.xml", "").c_str())));
    EXPECT_FALSE(XmlSchema::DocFromFile(StringBuffer(Write("broken.xml", "<a><b></a>").c_str())));
    // The path exists but names a folder, which cannot be read as a document.
    EXPECT_FALSE(XmlSchema::DocFromFile(StringBuffer(folder_.c_str())));
    EXPECT_FALSE(XmlSchema::DocFromFile(nullptr));
}

TEST_F(XmlFiles, ExternalEntitiesAreNeverRead)
{
    const std::string secret = Write("secret.txt", "TOP-SECRET");
    // The DTD in turn declares an entity for the text file, so loading the DTD alone would already
    // show.
    const std::string dtd = Write("evil.dtd", "<!ENTITY leak SYSTEM 'file://" + secret + "'>");
    // The ways of pointing outside the document: an entity with a file URL, one with a bare path,
    // a parameter entity that pulls in the DTD, the DTD as external subset, and an entity with a
    // web URL.
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'file://" + secret + "'>]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM '" + secret + "'>]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM 'file://" + dtd + "'> %p;]><r>x</r>",
        "<!DOCTYPE r SYSTEM 'file://" + dtd + "'><r>x</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'http://127.0.0.1:1/x'>]><r>&e;</r>",
    };
    // Each text goes through the three ways in, UTF-16 text, bytes and file, because each of them
    // has to apply the same rule.
    for (const std::string& text : documents) {
        XmlDocumentPtr fromText = XmlSchema::NewDoc(StringBuffer(text.c_str()));
        XmlDocumentPtr fromBytes = XmlSchema::NewDoc(Bytes(text));
        XmlDocumentPtr fromFile = XmlSchema::DocFromFile(StringBuffer(Write("doc.xml", text).c_str()));
        for (const XmlDocumentPtr& doc : {fromText, fromBytes, fromFile}) {
            ASSERT_TRUE(doc) << text; // the entity is read as empty
            EXPECT_EQ(std::string::npos, Text(XmlSchema::DocumentElement(doc)).find("TOP-SECRET")) << text;
            EXPECT_EQ(std::string::npos, Utf8(XmlSchema::PrintDoc(doc, true)).find("TOP-SECRET")) << text;
        }
    }
    // Internal entities still work.
    XmlDocumentPtr internal = XmlSchema::NewDoc(T(u"<!DOCTYPE r [<!ENTITY n 'name'>]><r>&n;</r>"));
    ASSERT_TRUE(internal);
    EXPECT_EQ("name", Text(XmlSchema::DocumentElement(internal)));
}

TEST(XmlDocuments, EntityExpansionIsLimited)
{
    // Entity a0 is a short text and each further one refers ten times to the one before it. So a1
    // stands for 10 copies, a2 for 100 and a9 for a billion, from a document of very modest size.
    std::string text = "<!DOCTYPE r [<!ENTITY a0 'lollollollollollollollollollol'>";
    for (int i = 1; i < 10; ++i) {
        text += "<!ENTITY a" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            text += "&a" + std::to_string(i - 1) + ";";
        text += "'>";
    }
    text += "]><r>&a9;</r>";
    // A refusal is not enough; it has to come early, before much of the text has been expanded.
    // The steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(XmlSchema::NewDoc(StringBuffer(text.c_str())));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(XmlDocuments, EntityExpansionIsBoundedByTheTextItMakes)
{
    // One entity of 100000 characters without any nesting, so a limit on depth alone would not
    // catch it. The 10000 references in the text would make a billion characters, and the 2000 in
    // the attribute 200 million.
    const std::string declaration = "<!DOCTYPE r [<!ENTITY big '" + std::string(100000, 'x') + "'>]>";
    std::string inText = declaration + "<r>";
    for (int i = 0; i < 10000; ++i)
        inText += "&big;";
    inText += "</r>";
    std::string inAttribute = declaration + "<r a='";
    for (int i = 0; i < 2000; ++i)
        inAttribute += "&big;";
    inAttribute += "'/>";
    // Nested entities count with everything they expand to.
    std::string nested = "<!DOCTYPE r [<!ENTITY big '" + std::string(100000, 'x') +
                         "'><!ENTITY four '&big;&big;&big;&big;'>]><r>";
    // Only 100 references, but each expands to four times 100000 characters, 40 million in total.
    // Counting references would miss this.
    for (int i = 0; i < 100; ++i)
        nested += "&four;";
    nested += "</r>";
    for (const std::string& text : {inText, inAttribute, nested}) {
        // The message shows just the first 40 characters because the texts are very long.
        EXPECT_FALSE(XmlSchema::NewDoc(StringBuffer(text.c_str()))) << text.substr(0, 40);
        EXPECT_FALSE(XmlSchema::NewDoc(Bytes(text))) << text.substr(0, 40);
    }

    // Ordinary use of internal entities stays accepted.
    std::string few = "<!DOCTYPE r [<!ENTITY n 'name'><!ENTITY both '&n; and &n;'>"
                      "<!ENTITY page '" + std::string(1000, 'p') + "'>]><r a='&both;'>&both;";
    // Thousands of references to a short entity are fine, since what counts is the text they make.
    for (int i = 0; i < 5000; ++i)
        few += "&n;";
    for (int i = 0; i < 20; ++i)
        few += "&page;";
    few += "</r>";
    XmlDocumentPtr doc = XmlSchema::NewDoc(StringBuffer(few.c_str()));
    ASSERT_TRUE(doc);
    const std::string text = Text(XmlSchema::DocumentElement(doc));
    // The 13 are "name and name" from the nested entity, then 5000 times 4 and 20 times 1000,
    // together 40013. The same entity in the attribute is not part of the element text.
    EXPECT_EQ(13u + 5000u * 4u + 20u * 1000u, text.size());
    EXPECT_EQ("name and name", text.substr(0, 13));
    // A larger entity may still be used a good number of times.
    std::string large = "<!DOCTYPE r [<!ENTITY big '" + std::string(100000, 'x') + "'>]><r>";
    // Makes 50 times 100000, that is 5 million characters, from the same entity size that is
    // refused above at higher counts.
    for (int i = 0; i < 50; ++i)
        large += "&big;";
    large += "</r>";
    doc = XmlSchema::NewDoc(StringBuffer(large.c_str()));
    ASSERT_TRUE(doc);
    // The full length shows that the text was expanded completely and not cut off at some limit.
    EXPECT_EQ(5000000u, Text(XmlSchema::DocumentElement(doc)).size());
}

} // namespace
