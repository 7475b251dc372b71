#include "xmlschema.h"

#include "body.h"
#include "boundedentityparser.h"
#include "content.h"
#include "globals.h"
#include "headers.h"
#include "message.h"
#include "tags.h"
#include "xmloutputguard.h"

#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace xercesc;

namespace Tallix {

namespace {

const XMLCh kUtf8[] = u"UTF-8";
const XMLCh kVersion10[] = u"1.0";
const XMLSize_t kInitialCapacity = 1023;

std::string Utf8(const StringBuffer& text)
{
    const ByteBuffer bytes = UTF16to8(text);
    const char* data = bytes;
    return data ? std::string(data, bytes.Length) : std::string();
}

// Stands an empty entity in for every external DTD subset, external entity
// and other resource that a document names, so that parsing never reads a
// file or the network on the document's behalf.
class NoExternalResources : public DOMLSResourceResolver
{
public:
    DOMLSInput* resolveResource(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const,
                                const XMLCh* const) override
    {
        static const XMLByte kNothing[1] = {0};
        return new Wrapper4InputSource(new MemBufInputSource(kNothing, 0, "", false), true);
    }
};

// Remembers whether the document was well formed; stops at the first
// fatal error.
class FatalErrors : public DOMErrorHandler
{
public:
    bool handleError(const DOMError& error) override
    {
        if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING)
            return true;
        failed = true;
        return false;
    }

    bool failed = false;
};

void ConfigureParser(DOMLSParser* parser, FatalErrors& errors)
{
    static NoExternalResources resolver;
    DOMConfiguration* config = parser->getDomConfig();
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(XMLUni::fgDOMResourceResolver, static_cast<DOMLSResourceResolver*>(&resolver));
    config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(&errors));
}

// Hands the parser an open file piece by piece, so that the whole file is
// never copied first. Reads no more than the size the file had when it was
// opened; a failed read ends the input and is remembered.
class FileStream : public BinInputStream
{
public:
    FileStream(int descriptor, XMLFilePos size, bool& failed)
        : descriptor_(descriptor), left_(size), failed_(failed)
    {
    }

    XMLFilePos curPos() const override { return position_; }

    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        const XMLSize_t wanted = static_cast<XMLSize_t>(std::min<XMLFilePos>(maxToRead, left_));
        if (wanted == 0)
            return 0;
        ssize_t got = 0;
        do
            got = read(descriptor_, toFill, wanted);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            // The file was shorter than it said, or unreadable.
            failed_ = true;
            left_ = 0;
            return 0;
        }
        position_ += static_cast<XMLFilePos>(got);
        left_ -= static_cast<XMLFilePos>(got);
        return static_cast<XMLSize_t>(got);
    }

    const XMLCh* getContentType() const override { return nullptr; }

private:
    int descriptor_;
    XMLFilePos left_;
    XMLFilePos position_ = 0;
    bool& failed_;
};

class FileSource : public InputSource
{
public:
    FileSource(int descriptor, XMLFilePos size, const char* systemId, bool& failed)
        : InputSource(systemId), descriptor_(descriptor), size_(size), failed_(failed)
    {
    }

    BinInputStream* makeStream() const override { return new FileStream(descriptor_, size_, failed_); }

private:
    int descriptor_;
    XMLFilePos size_;
    bool& failed_;
};

std::string NewSystemId()
{
    return Utf8(NewId(U16(u"document.")));
}

// Parses with Xerces set up by the caller; no document when the input was
// not well formed or could not be read whole.
XmlDocumentPtr ParseSource(InputSource& source, const bool& readFailed)
{
    DOMLSParser* parser = nullptr;
    FatalErrors errors;
    try {
        Wrapper4InputSource input(&source, false);
        // What the implementation would make, with a bound on entity text.
        parser = new BoundedEntityParser();
        ConfigureParser(parser, errors);
        DOMDocument* document = parser->parse(&input);
        if (document && !errors.failed && !readFailed)
            return XmlDocumentPtr(new XmlDocument(document, parser, true));
    } catch (...) {
    }
    if (parser)
        parser->release();
    return XmlDocumentPtr();
}

XmlDocumentPtr Parse(const ByteBuffer& bytes)
{
    Globals guard;
    if (!guard.impl)
        return XmlDocumentPtr();
    const std::string systemId = NewSystemId();
    const bool readFailed = false;
    try {
        const XMLByte* data = static_cast<const unsigned char*>(bytes);
        static const XMLByte kNothing[1] = {0};
        MemBufInputSource source(data ? data : kNothing, bytes.Length, systemId.c_str(), false);
        return ParseSource(source, readFailed);
    } catch (...) {
        return XmlDocumentPtr();
    }
}

XmlDocumentPtr ParseFile(int descriptor, XMLFilePos size)
{
    Globals guard;
    if (!guard.impl)
        return XmlDocumentPtr();
    const std::string systemId = NewSystemId();
    bool readFailed = false;
    try {
        FileSource source(descriptor, size, systemId.c_str(), readFailed);
        return ParseSource(source, readFailed);
    } catch (...) {
        return XmlDocumentPtr();
    }
}

bool HasRoot(const XmlDocumentPtr& doc)
{
    return doc && doc->Document && doc->Document->getDocumentElement();
}

void MarkVersion(const XmlDocumentPtr& doc)
{
    doc->Document->setXmlVersion(kVersion10);
    doc->Document->setXmlStandalone(true);
}

void Configure(DOMLSSerializer* serializer, bool declaration)
{
    DOMConfiguration* config = serializer->getDomConfig();
    if (declaration)
        config->setParameter(XMLUni::fgDOMXMLDeclaration, true);
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    // No blank lines around the root's children.
    config->setParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false);
    config->setParameter(XMLUni::fgDOMWRTBOM, false);
}

// Serialises a node as UTF-8 into `target`; false on any failure, and for
// a tree that well-formed XML cannot carry.
bool Write(DOMImplementation* impl, const DOMNode* node, bool declaration, XMLFormatTarget& target)
{
    // Changes the tree only while it lives.
    XmlOutputGuard guard(const_cast<DOMNode*>(node));
    if (!guard.Writable())
        return false;
    DOMLSSerializer* serializer = impl->createLSSerializer();
    DOMLSOutput* output = impl->createLSOutput();
    bool written = false;
    try {
        Configure(serializer, declaration);
        output->setByteStream(&target);
        output->setEncoding(kUtf8);
        written = serializer->write(node, output);
        target.flush();
    } catch (...) {
        written = false;
    }
    output->release();
    serializer->release();
    return written;
}

bool WriteToMemory(const DOMNode* node, bool declaration, ByteBuffer& bytes)
{
    Globals guard;
    if (!guard.impl)
        return false;
    try {
        MemBufFormatTarget target(kInitialCapacity);
        if (!Write(guard.impl.get(), node, declaration, target))
            return false;
        bytes = ByteBuffer(target.getRawBuffer(), 0, static_cast<int>(target.getLen()));
        return true;
    } catch (...) {
        return false;
    }
}

StringBuffer NullString()
{
    StringBuffer text;
    text.setToBogus();
    return text;
}

} // namespace

// ---- XmlDocument -----------------------------------------------------------

XmlDocument::XmlDocument(DOMDocument* document, DOMLSParser* parser, bool owned)
    : Document(document), Parser(parser), Owned(owned)
{
}

XmlDocument::~XmlDocument()
{
    if (!Owned)
        return;
    if (Parser)
        Parser->release(); // frees the documents it produced
    else if (Document)
        Document->release();
}

// ---- Parsing ---------------------------------------------------------------

XmlDocumentPtr XmlSchema::NewDoc(const unsigned short* text)
{
    if (text)
        return Parse(UTF16to8(text));
    Globals guard;
    if (!guard.impl)
        return XmlDocumentPtr();
    return XmlDocumentPtr(new XmlDocument(guard.impl->createDocument(), nullptr, true));
}

XmlDocumentPtr XmlSchema::NewDoc(const ByteBuffer& bytes)
{
    if (bytes.Length < 1)
        return NewDoc(static_cast<const unsigned short*>(nullptr));
    return Parse(bytes);
}

XmlDocumentPtr XmlSchema::DocFromFile(const unsigned short* path)
{
    // Opened here so that the path reaches the file system as UTF-8 whatever
    // the process locale; a missing or empty file does not parse.
    const ByteBuffer name = UTF16to8(path);
    if (!name)
        return XmlDocumentPtr();
    const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return XmlDocumentPtr();
    XmlDocumentPtr doc;
    struct stat info;
    if (fstat(descriptor, &info) == 0 && info.st_size > 0 && info.st_size < kFileTooLarge)
        doc = ParseFile(descriptor, static_cast<XMLFilePos>(info.st_size));
    close(descriptor);
    return doc;
}

// ---- Serialising -----------------------------------------------------------

StringBuffer XmlSchema::PrintDoc(const XmlDocumentPtr& doc, bool declaration)
{
    if (!HasRoot(doc))
        return EmptyString;
    MarkVersion(doc);
    ByteBuffer bytes;
    if (!WriteToMemory(doc->Document, declaration, bytes))
        return NullString();
    return UTF8to16(bytes);
}

ByteBuffer XmlSchema::PrintDocUTF8(const XmlDocumentPtr& doc, bool declaration)
{
    ByteBuffer bytes;
    if (!HasRoot(doc))
        return bytes;
    MarkVersion(doc);
    if (!WriteToMemory(doc->Document, declaration, bytes))
        return ByteBuffer();
    return bytes;
}

StringBuffer XmlSchema::PrintElement(const DOMElement* element, bool asDocument)
{
    if (!element)
        return EmptyString;
    if (asDocument) {
        XmlDocumentPtr copy = NewDoc(static_cast<const unsigned short*>(nullptr));
        if (!Import(copy, element))
            return NullString();
        return PrintDoc(copy, true);
    }
    ByteBuffer bytes;
    if (!WriteToMemory(element, false, bytes))
        return NullString();
    return UTF8to16(bytes);
}

bool XmlSchema::DocToFile(const XmlDocumentPtr& doc, const unsigned short* path)
{
    if (!HasRoot(doc))
        return false;
    MarkVersion(doc);
    if (Utf8(StringBuffer(path)).empty())
        return false;
    // Printed first, so that a document that cannot be written leaves the
    // file alone; the write checks the final flush and close, where a full
    // disk shows for a small file.
    ByteBuffer bytes;
    if (!WriteToMemory(doc->Document, true, bytes))
        return false;
    return BytesToFile(bytes, path);
}

// ---- Responses and nodes ---------------------------------------------------

void XmlSchema::RespondWithXml(const boost::shared_ptr<Message>& message, const XmlDocumentPtr& doc)
{
    if (!message)
        return;
    boost::shared_ptr<Tallix::Content> content(new Tallix::Content(doc));
    if (!message->Response)
        message->Response.reset(new Body());
    message->Response->Content = content;
    message->Response->Headers[Header::ContentType] = Content::Types::TextXml;
    message->StatusCode = StatusCodes::OK;
}

DOMDocument* XmlSchema::DocumentNode(const XmlDocumentPtr& doc)
{
    return doc ? doc->Document : nullptr;
}

DOMElement* XmlSchema::DocumentElement(const XmlDocumentPtr& doc)
{
    return doc && doc->Document ? doc->Document->getDocumentElement() : nullptr;
}

DOMElement* XmlSchema::Import(const XmlDocumentPtr& doc, const DOMElement* element)
{
    if (!element || !doc || !doc->Document)
        return nullptr;
    try {
        DOMNode* copy = doc->Document->importNode(element, true);
        DOMElement* root = doc->Document->getDocumentElement();
        if (root)
            root->appendChild(copy);
        else
            doc->Document->appendChild(copy);
        return static_cast<DOMElement*>(copy);
    } catch (const DOMException&) {
        return nullptr;
    }
}

} // namespace Tallix
