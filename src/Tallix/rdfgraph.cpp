#include "rdfgraph.h"

#include "globals.h"
#include "namespaces.h"
#include "rdftext.h"
#include "tags.h"
#include "xmlschema.h"

#include <boost/thread/lock_guard.hpp>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace Tallix {

namespace {

using RdfText::Bytes;
using RdfText::Utf8;

typedef boost::lock_guard<boost::recursive_mutex> WorldLock;
typedef RDF::Node Node;
typedef RDF::Node::Types Types;
typedef RDF::Triple Triple;
typedef boost::shared_ptr<Node> NodePtr;

// The storage choice of graphs made from now on.
std::atomic<int> graphStore(1);
std::atomic<bool> hashesIndexPredicates(false);

const char kFeaturePrefix[] = "http://feature.librdf.org/raptor-";

bool Present(const unsigned short* text)
{
    return !IsEmptyString(text);
}

// ---- Parsing ---------------------------------------------------------------

// librdf hands back a statement stream even for text that does not parse,
// and its serialisers skip statements they cannot write; both only report
// to the world's logger, so the errors of each parse and each serialisation
// are counted there. Guarded by RDF::worldMutex, like every call.
int libraryErrors = 0;

int CountErrors(void*, librdf_log_message* message)
{
    if (librdf_log_message_level(message) >= LIBRDF_LOG_ERROR)
        ++libraryErrors;
    return 1; // handled: nothing is printed
}

void SetFeature(librdf_parser* parser, const char* name, const char* value)
{
    const std::string uriText = std::string(kFeaturePrefix) + name;
    librdf_uri* uri = librdf_new_uri(RDF::world, Bytes(uriText));
    librdf_node* node =
        librdf_new_node_from_literal(RDF::world, reinterpret_cast<const unsigned char*>(value), nullptr, 0);
    if (uri && node)
        librdf_parser_set_feature(parser, uri, node);
    if (node)
        librdf_free_node(node);
    if (uri)
        librdf_free_uri(uri);
}

// The RDF/XML parser's XML reader loads external parameter entities through
// the process-wide loader, past the parser's own file and network options.
// While a text is parsed here, that loader answers every request with an
// empty entity; other users of the XML reader keep the loader they had.
thread_local bool refuseExternalEntities = false;
xmlExternalEntityLoader otherLoader = nullptr;

xmlParserInputPtr EmptyWhileParsing(const char* url, const char* id, xmlParserCtxtPtr context)
{
    if (refuseExternalEntities)
        return xmlNewStringInputStream(context, reinterpret_cast<const xmlChar*>(""));
    return otherLoader ? otherLoader(url, id, context) : nullptr;
}

class NoExternalEntities
{
public:
    NoExternalEntities()
    {
        static std::once_flag installed;
        std::call_once(installed, [] {
            otherLoader = xmlGetExternalEntityLoader();
            xmlSetExternalEntityLoader(EmptyWhileParsing);
        });
        refuseExternalEntities = true;
    }
    ~NoExternalEntities() { refuseExternalEntities = false; }
    NoExternalEntities(const NoExternalEntities&) = delete;
    NoExternalEntities& operator=(const NoExternalEntities&) = delete;
};

// The default (RDF/XML) parser, kept from reaching files, the network and
// external entities that a text names.
librdf_parser* NewParser()
{
    librdf_parser* parser = librdf_new_parser(RDF::world, nullptr, nullptr, nullptr);
    if (!parser)
        return nullptr;
    SetFeature(parser, "noNet", "1");
    SetFeature(parser, "noFile", "1");
    SetFeature(parser, "loadExternalEntities", "0");
    return parser;
}

// Owned copies of library statements; freed under the lock that made them.
class Statements
{
public:
    Statements() = default;
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;
    ~Statements()
    {
        for (librdf_statement* statement : items)
            librdf_free_statement(statement);
    }

    // Copies every statement of the stream and frees the stream.
    void Take(librdf_stream* stream)
    {
        for (; stream && !librdf_stream_end(stream); librdf_stream_next(stream)) {
            librdf_statement* copy = librdf_new_statement_from_statement(librdf_stream_get_object(stream));
            if (copy)
                items.push_back(copy);
        }
        if (stream)
            librdf_free_stream(stream);
    }

    std::vector<librdf_statement*> items;
};

// Whether the encoding an XML declaration names, from just after its
// "encoding", writes markup as ASCII does.
bool NamesAsciiMarkupEncoding(std::string_view rest)
{
    size_t at = rest.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos || rest[at] != '=')
        return false;
    at = rest.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (rest[at] != '"' && rest[at] != '\''))
        return false;
    const size_t end = rest.find(rest[at], at + 1);
    if (end == std::string_view::npos)
        return false;
    std::string name(rest.substr(at + 1, end - at - 1));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "utf-8" || name == "us-ascii" || name == "iso-8859-1";
}

// Whether the text may have a document type declaration, and with it
// entities of its own. False only for text that the RDF/XML parser reads as
// UTF-8, ASCII or Latin-1 and in which no "<!" opens anything but a comment
// or a CDATA section; any other text is taken to have one.
bool MayDeclareEntities(const unsigned char* bytes, size_t length)
{
    if (std::memchr(bytes, 0, length))
        return true;
    std::string_view text(reinterpret_cast<const char*>(bytes), length);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    if (text.empty() || text[0] != '<')
        return true;
    if (text.compare(0, 5, "<?xml") == 0) {
        const size_t end = text.find("?>");
        if (end == std::string_view::npos)
            return true;
        const std::string_view declaration = text.substr(0, end);
        const size_t encoding = declaration.find("encoding");
        if (encoding != std::string_view::npos && !NamesAsciiMarkupEncoding(declaration.substr(encoding + 8)))
            return true;
    }
    for (size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2)) {
        const std::string_view rest = text.substr(at + 2);
        if (rest.compare(0, 2, "--") != 0 && rest.compare(0, 7, "[CDATA[") != 0)
            return true;
    }
    return false;
}

// Parses RDF/XML text against `base`; false when it does not parse cleanly.
// The caller holds the lock.
bool Parse(const unsigned char* bytes, size_t length, librdf_uri* base, Statements& out)
{
    if (!RDF::world || !bytes || length == 0 || !base || length > static_cast<size_t>(INT_MAX))
        return false;
    // The RDF/XML parser's XML reader lets a few internal entities expand to
    // gigabytes of text. The document reader bounds that text, so a text
    // that may declare entities must read there first.
    if (MayDeclareEntities(bytes, length) && !XmlSchema::NewDoc(ByteBuffer(bytes, 0, static_cast<int>(length))))
        return false;
    librdf_world_set_logger(RDF::world, nullptr, CountErrors);
    librdf_parser* parser = NewParser();
    if (!parser)
        return false;
    libraryErrors = 0;
    NoExternalEntities guard;
    librdf_stream* stream = librdf_parser_parse_counted_string_as_stream(parser, bytes, length, base);
    const bool made = stream != nullptr;
    out.Take(stream);
    librdf_free_parser(parser);
    return made && libraryErrors == 0;
}

// Text against the response vocabulary's base URI.
bool ParseText(const ByteBuffer& rdfxml, Statements& out)
{
    const char* data = rdfxml;
    if (!data || rdfxml.Length <= 0)
        return false;
    // The text ends at its first zero byte, if any.
    const size_t length = strnlen(data, static_cast<size_t>(rdfxml.Length));
    const std::string baseText = Utf8(StringBuffer(Namespaces::Uri::Tallix));
    librdf_uri* base = librdf_new_uri(RDF::world, Bytes(baseText));
    const bool parsed = Parse(reinterpret_cast<const unsigned char*>(data), length, base, out);
    if (base)
        librdf_free_uri(base);
    return parsed;
}

// The number of statements in the model; the caller holds the lock.
size_t StatementCount(librdf_model* model)
{
    size_t count = 0;
    librdf_stream* stream = librdf_model_as_stream(model);
    for (; stream && !librdf_stream_end(stream); librdf_stream_next(stream))
        ++count;
    if (stream)
        librdf_free_stream(stream);
    return count;
}

// ---- Triples ---------------------------------------------------------------

StringBuffer Qualifier(const Node& object)
{
    if (object.Language.length() > 0)
        return object.Language;
    return object.Datatype;
}

// A new triple from the texts of a matched statement, with its own statement.
boost::shared_ptr<Triple> TripleFromMatch(librdf_statement* statement)
{
    const Node subject(librdf_statement_get_subject(statement), false);
    const Node predicate(librdf_statement_get_predicate(statement), false);
    const Node object(librdf_statement_get_object(statement), false);
    const StringBuffer qualifier = Qualifier(object);
    const Types::Enumeration subjectKind = subject.Type == Types::Blank ? Types::Blank : Types::Uri;
    boost::shared_ptr<Triple> triple(
        new Triple(subject.Value, subjectKind, predicate.Value, object.Value, object.Type,
                   qualifier.length() > 0 ? static_cast<const unsigned short*>(qualifier) : nullptr));
    triple->MakeStatement();
    return triple;
}

// A triple whose nodes hold their own references to the statement's terms,
// with the exact texts, kinds, language and datatype.
boost::shared_ptr<Triple> TripleFromStatement(librdf_statement* statement)
{
    NodePtr parts[3];
    librdf_node* nodes[3] = {librdf_statement_get_subject(statement), librdf_statement_get_predicate(statement),
                             librdf_statement_get_object(statement)};
    for (int i = 0; i < 3; ++i) {
        if (nodes[i])
            parts[i].reset(new Node(librdf_new_node_from_node(nodes[i]), true));
    }
    return boost::shared_ptr<Triple>(new Triple(parts[0], parts[1], parts[2]));
}

NodePtr PatternObject(const unsigned short* object, Types::Enumeration kind, const unsigned short* qualifier)
{
    if (!qualifier || kind != Types::Literal)
        return NodePtr(new Node(object, kind));
    return NodePtr(new Node(object, qualifier));
}

// ---- Describe --------------------------------------------------------------

// The (text, kind) pairs already expanded, keyed by a hash of both.
class SeenNodes
{
public:
    // False when the pair was there already.
    bool Insert(const StringBuffer& text, int kind)
    {
        std::vector<std::pair<StringBuffer, int>>& bucket = buckets_[Key(text, kind)];
        for (const auto& entry : bucket) {
            if (entry.second == kind && entry.first == text)
                return false;
        }
        bucket.emplace_back(text, kind);
        return true;
    }

private:
    static uint32_t Key(const StringBuffer& text, int kind)
    {
        uint32_t hash = 1315423911u;
        for (int i = 0; i < text.length(); ++i) {
            const uint32_t shifted = static_cast<uint32_t>(static_cast<int32_t>(hash) >> 2);
            hash ^= (hash << 5) + static_cast<uint32_t>(text[i]) + shifted;
        }
        return 37u * hash + 31u * static_cast<uint32_t>(kind) + 62u;
    }

    std::map<uint32_t, std::vector<std::pair<StringBuffer, int>>> buckets_;
};

} // namespace

void UseHashRDFGraphStore()
{
    graphStore = 0;
    hashesIndexPredicates = false;
}

void UseHashRDFGraphStoreWithIndexPredicate()
{
    graphStore = 0;
    hashesIndexPredicates = true;
}

void UseTreeRDFGraphStore()
{
    graphStore = 1;
    hashesIndexPredicates = false;
}

void UseDefaultRDFGraphStore()
{
    graphStore = 2;
    hashesIndexPredicates = false;
}

// ---- Making and copying ----------------------------------------------------

// The storage and model are made on first use: a document makes several
// graphs that most lessons never touch, or replace when a lesson is read.
RDF::Graph::Graph() : storage_(nullptr), model_(nullptr), store_(graphStore), indexPredicates_(hashesIndexPredicates)
{
}

RDF::Graph::Graph(const Triples& triples) : Graph()
{
    Add(triples);
}

RDF::Graph::Graph(const Graph& other) : Graph()
{
    Globals guard;
    WorldLock lock(worldMutex);
    CopyFrom(other);
}

RDF::Graph& RDF::Graph::operator=(const Graph& other)
{
    if (this == &other)
        return *this;
    Globals guard;
    WorldLock lock(worldMutex);
    Free();
    store_ = graphStore;
    indexPredicates_ = hashesIndexPredicates;
    CopyFrom(other);
    return *this;
}

RDF::Graph::~Graph()
{
    WorldLock lock(worldMutex);
    Free();
}

librdf_model* RDF::Graph::Model() const
{
    if (!model_ && !storage_)
        Create();
    return model_;
}

void RDF::Graph::Create() const
{
    Globals guard;
    if (!world)
        return;
    const std::string name = Utf8(NewId(U16(u"graph.")));
    const int store = store_;
    const char* kind = store == 0 ? "hashes" : (store == 2 ? "memory" : "trees");
    const char* options = nullptr;
    if (store == 0)
        options = indexPredicates_ ? "hash-type='memory',index-predicates=1" : "hash-type='memory'";
    storage_ = librdf_new_storage(world, kind, name.c_str(), options);
    // A librdf built without the chosen storage still has the plain one.
    if (!storage_ && store != 2)
        storage_ = librdf_new_storage(world, "memory", name.c_str(), nullptr);
    if (storage_)
        model_ = librdf_new_model(world, storage_, nullptr);
}

void RDF::Graph::Free()
{
    if (model_)
        librdf_free_model(model_);
    if (storage_)
        librdf_free_storage(storage_);
    model_ = nullptr;
    storage_ = nullptr;
}

void RDF::Graph::CopyFrom(const Graph& other)
{
    // A graph never used holds nothing to copy.
    if (!other.model_ || !Model())
        return;
    librdf_stream* stream = librdf_model_as_stream(other.model_);
    if (!stream)
        return;
    librdf_model_add_statements(Model(), stream);
    librdf_free_stream(stream);
}

RDF::Graph::operator librdf_storage*() const
{
    WorldLock lock(worldMutex);
    Model();
    return storage_;
}

RDF::Graph::operator librdf_model*() const
{
    WorldLock lock(worldMutex);
    return Model();
}

// ---- Parsing ---------------------------------------------------------------

bool RDF::Graph::Add(const ByteBuffer& rdfxml)
{
    Globals guard;
    WorldLock lock(worldMutex);
    Statements parsed;
    if (!Model() || !ParseText(rdfxml, parsed))
        return false;
    return AddAll(parsed.items);
}

bool RDF::Graph::AddAll(const std::vector<librdf_statement*>& statements)
{
    bool added = true;
    for (librdf_statement* statement : statements)
        added = librdf_model_add_statement(Model(), statement) == 0 && added;
    return added;
}

bool RDF::Graph::ifContains(const ByteBuffer& rdfxml)
{
    Globals guard;
    WorldLock lock(worldMutex);
    Statements parsed;
    if (!Model() || !ParseText(rdfxml, parsed))
        return false;
    for (librdf_statement* statement : parsed.items) {
        librdf_stream* matches = librdf_model_find_statements(Model(), statement);
        const bool found = matches && !librdf_stream_end(matches);
        if (matches)
            librdf_free_stream(matches);
        if (found)
            return true;
    }
    return false;
}

RDF::Graph::GraphPtr RDF::Graph::FromFile(const unsigned short* path, SerializationFormats::Enumeration format)
{
    if (format != SerializationFormats::RdfXml)
        return GraphPtr();
    Globals guard;
    GraphPtr graph(new Graph());
    const std::string name = Utf8(StringBuffer(path));
    if (name.empty())
        return GraphPtr();
    // Read here rather than by the parser, which is kept away from files.
    const ByteBuffer bytes = BytesFromFile(path);
    WorldLock lock(worldMutex);
    if (!graph->Model() || !world || bytes.Length <= 0)
        return GraphPtr();
    librdf_uri* base = librdf_new_uri_from_filename(world, name.c_str());
    Statements parsed;
    const char* data = bytes;
    const bool ok =
        Parse(reinterpret_cast<const unsigned char*>(data), static_cast<size_t>(bytes.Length), base, parsed) &&
        graph->AddAll(parsed.items);
    if (base)
        librdf_free_uri(base);
    return ok ? graph : GraphPtr();
}

RDF::Graph::GraphPtr RDF::Graph::FromXmlDocument(const XmlDocumentPtr& document)
{
    Globals guard;
    const ByteBuffer text = UTF16to8(XmlSchema::PrintDoc(document, true));
    if (text.Length <= 0)
        return GraphPtr();
    GraphPtr graph(new Graph());
    return graph->Add(text) ? graph : GraphPtr();
}

// ---- Changing --------------------------------------------------------------

int RDF::Graph::Add(const Triples& triples)
{
    Globals guard;
    WorldLock lock(worldMutex);
    if (!Model())
        return 0;
    int added = 0;
    for (const TriplePtr& triple : triples) {
        if (!triple || !triple->MakeStatement())
            continue;
        // The model keeps a copy of its own.
        if (librdf_model_add_statement(Model(), *triple) == 0)
            ++added;
    }
    return added;
}

int RDF::Graph::Remove(const Triples& triples)
{
    Globals guard;
    WorldLock lock(worldMutex);
    if (!Model())
        return 0;
    int removed = 0;
    for (const TriplePtr& triple : triples) {
        if (!triple || !triple->MakeStatement())
            continue;
        // Collected first: removing while the search runs would upset it.
        Statements matches;
        matches.Take(librdf_model_find_statements(Model(), *triple));
        for (librdf_statement* statement : matches.items) {
            if (librdf_model_remove_statement(Model(), statement) == 0)
                ++removed;
        }
    }
    return removed;
}

bool RDF::Graph::Remove(const unsigned short* subject)
{
    if (!Present(subject))
        return false;
    Triples pattern(1, TriplePtr(new Triple(NodePtr(new Node(subject, Types::Uri)), NodePtr(), NodePtr())));
    Globals guard;
    WorldLock lock(worldMutex);
    if (!pattern[0]->MakeStatement())
        return false;
    Remove(pattern);
    return true;
}

void RDF::Graph::RemoveAnswers()
{
    WorldLock lock(worldMutex);
    Triples answers;
    FindTriples(answers, nullptr, Types::Blank, U16(u"tallix:answer"), nullptr, Types::Literal, nullptr,
                LockWorldFlag::WorldLocked);
    Remove(answers);
    for (const TriplePtr& answer : answers) {
        const NodePtr& object = answer->ObjectNode;
        if (!object)
            continue;
        Triples details;
        FindTriples(details, object->Value, Types::Blank, nullptr, nullptr, Types::Literal, nullptr,
                    LockWorldFlag::WorldLocked);
        Remove(details);
    }
}

// ---- Searching -------------------------------------------------------------

int RDF::Graph::FindTriples(Triples& out, const unsigned short* subject, Node::Types::Enumeration subjectKind,
                            const unsigned short* predicate, const unsigned short* object,
                            Node::Types::Enumeration objectKind, const unsigned short* qualifier,
                            LockWorldFlag::Enumeration)
{
    // The lock is recursive, so it is taken whatever the caller says it holds.
    Globals guard;
    WorldLock lock(worldMutex);
    if (!Model())
        return 0;
    const size_t before = out.size();
    if (!Present(subject) && !Present(predicate) && !Present(object)) {
        librdf_stream* stream = librdf_model_as_stream(Model());
        for (; stream && !librdf_stream_end(stream); librdf_stream_next(stream))
            out.push_back(TripleFromStatement(librdf_stream_get_object(stream)));
        if (stream)
            librdf_free_stream(stream);
        return static_cast<int>(out.size() - before);
    }
    Triple pattern(Present(subject) ? NodePtr(new Node(subject, subjectKind)) : NodePtr(),
                   Present(predicate) ? NodePtr(new Node(predicate, Types::Uri)) : NodePtr(),
                   Present(object) ? PatternObject(object, objectKind, qualifier) : NodePtr());
    if (!pattern.MakeStatement())
        return 0;
    Statements matches;
    matches.Take(librdf_model_find_statements(Model(), pattern));
    for (librdf_statement* statement : matches.items)
        out.push_back(TripleFromMatch(statement));
    return static_cast<int>(out.size() - before);
}

RDF::Graph::TriplePtr RDF::Graph::FindOneTriple(const unsigned short* subject, const unsigned short* predicate,
                                                Node::Types::Enumeration subjectKind)
{
    if (!Present(subject) || !Present(predicate))
        return TriplePtr();
    Globals guard;
    WorldLock lock(worldMutex);
    if (!Model())
        return TriplePtr();
    Triple pattern(NodePtr(new Node(subject, subjectKind)), NodePtr(new Node(predicate, Types::Uri)), NodePtr());
    if (!pattern.MakeStatement())
        return TriplePtr();
    librdf_stream* stream = librdf_model_find_statements(Model(), pattern);
    TriplePtr found;
    if (stream && !librdf_stream_end(stream))
        found = TripleFromMatch(librdf_stream_get_object(stream));
    if (stream)
        librdf_free_stream(stream);
    return found;
}

RDF::Graph::TriplePtr RDF::Graph::FindOneTripleViaIntermediateBlankNode(const unsigned short* subject,
                                                                        const unsigned short* predicate1,
                                                                        const unsigned short* predicate2,
                                                                        Node::Types::Enumeration subjectKind)
{
    const TriplePtr first = FindOneTriple(subject, predicate1, subjectKind);
    if (!first || !first->ObjectNode)
        return TriplePtr();
    return FindOneTriple(first->ObjectNode->Value, predicate2, first->ObjectNode->Type);
}

int RDF::Graph::Describe(StringList& subjects, Kinds& kinds, const GraphPtr& out)
{
    SeenNodes seen;
    const int given = std::min(subjects.Count, static_cast<int>(kinds.size()));
    for (int i = 0; i < given; ++i)
        seen.Insert(subjects[i], kinds[i]);

    Globals guard;
    WorldLock lock(worldMutex);
    Triples found;
    int total = 0;
    for (int i = 0; i < subjects.Count && i < static_cast<int>(kinds.size()); ++i) {
        const size_t first = found.size();
        total += FindTriples(found, subjects[i], kinds[i], nullptr, nullptr, Types::Literal, nullptr,
                             LockWorldFlag::WorldLocked);
        for (size_t j = first; j < found.size(); ++j) {
            const NodePtr& object = found[j]->ObjectNode;
            if (!object || (object->Type != Types::Uri && object->Type != Types::Blank))
                continue;
            if (seen.Insert(object->Value, object->Type)) {
                subjects.Add(object->Value);
                kinds.push_back(object->Type);
            }
        }
    }
    if (out)
        out->Add(found);
    return total;
}

RDF::Graph::GraphPtr RDF::Graph::Describe(StringList& subjects, Kinds& kinds)
{
    GraphPtr out(new Graph());
    Describe(subjects, kinds, out);
    return out;
}

RDF::Graph::GraphPtr RDF::Graph::Describe(const unsigned short* subject, Node::Types::Enumeration kind)
{
    StringList subjects;
    subjects.Add(subject);
    Kinds kinds(1, kind);
    return Describe(subjects, kinds);
}

// ---- Serialising -----------------------------------------------------------

bool RDF::Graph::SerializeToString(int format, const XPathVariables& namespaces, bool declareXml, std::string& text)
{
    const char* name = nullptr;
    const char* mime = nullptr;
    if (format == SerializationFormats::RdfXml) {
        name = "rdfxml";
        mime = "application/rdf+xml";
    } else if (format == SerializationFormats::NTriples) {
        name = "ntriples";
    } else if (format == SerializationFormats::RdfXmlAbbrev) {
        name = "rdfxml-abbrev";
        mime = "application/rdf+xml";
    }
    if (!name || !Model() || !world)
        return false;
    librdf_serializer* serializer = librdf_new_serializer(world, name, mime, nullptr);
    if (!serializer)
        return false;
    if (format == SerializationFormats::RdfXmlAbbrev) {
        // Raptor 2 indents abbreviated RDF/XML by itself and may not know
        // the feature; it is asked for all the same.
        const std::string uriText = std::string(kFeaturePrefix) + "autoIndent";
        librdf_uri* feature = librdf_new_uri(world, Bytes(uriText));
        librdf_node* one = librdf_new_node_from_literal(world, Bytes("1"), nullptr, 0);
        if (feature && one)
            librdf_serializer_set_feature(serializer, feature, one);
        if (one)
            librdf_free_node(one);
        if (feature)
            librdf_free_uri(feature);
    }
    for (int i = 0; i < namespaces.Count; ++i) {
        const XPathVariables::Entry& entry = namespaces(i);
        if (!declareXml && entry.Name == StringBuffer(Namespaces::Prefix::Xml))
            continue;
        // The table's empty prefix stands for no namespace: nothing to declare.
        if (entry.Value.length() == 0)
            continue;
        const std::string uriText = Utf8(entry.Value);
        const std::string prefix = Utf8(entry.Name);
        librdf_uri* uri = librdf_new_uri(world, Bytes(uriText));
        if (uri) {
            librdf_serializer_set_namespace(serializer, uri, prefix.empty() ? nullptr : prefix.c_str());
            librdf_free_uri(uri);
        }
    }
    // A statement the format cannot carry (RDF/XML needs a predicate it can
    // split into a namespace and a name) is skipped with an error: the text
    // would lose it, so there is no text.
    librdf_world_set_logger(world, nullptr, CountErrors);
    libraryErrors = 0;
    unsigned char* serialized = librdf_serializer_serialize_model_to_string(serializer, nullptr, Model());
    bool complete = serialized != nullptr && libraryErrors == 0;
    if (serialized) {
        if (complete)
            text = reinterpret_cast<const char*>(serialized);
        librdf_free_memory(serialized);
    }
    librdf_free_serializer(serializer);
    // RDF/XML that does not read again as the same graph is no save: the
    // serialiser writes some names (an IRI as a namespace, white space in
    // one) that the reader refuses or reads as other names.
    if (complete && mime && StatementCount(Model()) > 0) {
        complete = ReadsBackTheSame(text);
        if (!complete)
            text.clear();
    }
    return complete;
}

bool RDF::Graph::ReadsBackTheSame(const std::string& rdfxml)
{
    Statements parsed;
    const std::string baseText = Utf8(StringBuffer(Namespaces::Uri::Tallix));
    librdf_uri* base = librdf_new_uri(world, Bytes(baseText));
    const bool read = Parse(Bytes(rdfxml), rdfxml.size(), base, parsed);
    if (base)
        librdf_free_uri(base);
    Graph back;
    if (!read || !back.Model() || !back.AddAll(parsed.items))
        return false;
    if (StatementCount(back.Model()) != StatementCount(Model()))
        return false;
    // Blank nodes come back under new names; every other statement is found.
    for (librdf_statement* statement : parsed.items) {
        const bool blank = librdf_node_is_blank(librdf_statement_get_subject(statement)) ||
                           librdf_node_is_blank(librdf_statement_get_object(statement));
        if (!blank && !librdf_model_contains_statement(Model(), statement))
            return false;
    }
    return true;
}

StringBuffer RDF::Graph::Serialize(int format, const XPathVariables& namespaces)
{
    Globals guard;
    WorldLock lock(worldMutex);
    std::string text;
    if (!SerializeToString(format, namespaces, false, text) || text.empty())
        return EmptyString;
    return UTF8to16(text.c_str(), 0, static_cast<int>(text.size()));
}

bool RDF::Graph::Serialize(FILE* file, SerializationFormats::Enumeration format, const XPathVariables& namespaces)
{
    if (!file || (format != SerializationFormats::RdfXml && format != SerializationFormats::NTriples))
        return false;
    Globals guard;
    WorldLock lock(worldMutex);
    std::string text;
    if (!SerializeToString(format, namespaces, true, text))
        return false;
    return fwrite(text.data(), 1, text.size(), file) == text.size();
}

} // namespace Tallix
